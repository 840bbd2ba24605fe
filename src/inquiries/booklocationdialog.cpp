/*
 * Builds the rack dialog of one book and ties each editor to its column. The order of RackFields
 * drives everything: the constructor creates, labels and binds the editors by position in that
 * list, LoadSql selects the same columns, and SavedKey joins their values in the same sequence.
 */
#include "inquiries/booklocationdialog.h"

#include "core/caretlist.h"
#include "inquiries/currentstock.h"
#include "inquiries/stocktexts.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace dx {

namespace {

QLineEdit* rackEdit(QWidget* parent, const QString& name) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setInputMethodHints(Qt::ImhLatinOnly | Qt::ImhPreferUppercase);
    // Racks are stored in upper case, whatever is typed.
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& text) {
        const QString upper = text.toUpper();
        if (upper == text) return;
        // setText moves the cursor to the end, so the position is put back. Typing "a" after the B
        // of "B12" gives "BA12" with the cursor still behind the A.
        const int at = e->cursorPosition();
        e->setText(upper);
        e->setCursorPosition(at);
    });
    return e;
}

} // namespace

TPCP0021F::TPCP0021F(QWidget* owner) : pattern::TEditDialog(owner) {
    setObjectName(QStringLiteral("TPCP0021F"));
    auto* grid = new QGridLayout(body());
    edt_book_name = new QLineEdit(body());
    edt_book_name->setObjectName(QStringLiteral("edt_book_name"));
    edt_book_name->setEnabled(false);
    grid->addWidget(new QLabel(inquiries::texts::bookName, body()), 0, 0);
    grid->addWidget(edt_book_name, 0, 1);
    const QStringList fields = inquiries::RackFields();
    QList<QLineEdit*> edits;
    for (const QString& f : fields)
        edits << rackEdit(body(), QStringLiteral("edt_") + f.toLower());
    // These indexes assume the twelve entries of RackFields in their present order. A column added
    // or moved there must be followed here, in the caption rule and bar position below, and in
    // RackEdits.
    edt_rele_loc = edits[0];
    edt_keep_loc = edits[1];
    edt_keep_loc1 = edits[2];
    edt_keep_loc2 = edits[3];
    edt_keep_loc3 = edits[4];
    edt_keep_loc4 = edits[5];
    edt_keep_loc5 = edits[6];
    edt_bkeep_loc1 = edits[7];
    edt_bkeep_loc2 = edits[8];
    edt_bkeep_loc3 = edits[9];
    edt_bkeep_loc4 = edits[10];
    edt_bkeep_loc5 = edits[11];
    int row = 1;
    for (int i = 0; i < edits.size(); ++i) {
        if (i == 7) {
            // The racks of returned stock below a thin coloured bar.
            auto* bar = new QFrame(body());
            bar->setFixedHeight(3);
            bar->setStyleSheet(QStringLiteral("background-color: rgb(0, 128, 192);"));
            grid->addWidget(bar, row++, 0, 1, 2);
        }
        // The number restarts for each group: index 2 gives keepLoc with 1, index 6 gives 5, index
        // 7 gives bkeepLoc with 1 and index 11 gives 5.
        const QString caption = i == 0   ? inquiries::texts::releLoc
                                : i == 1 ? inquiries::texts::keepLoc
                                : i < 7  ? inquiries::texts::keepLoc + QString::number(i - 1)
                                         : inquiries::texts::bkeepLoc + QString::number(i - 6);
        grid->addWidget(new QLabel(caption, body()), row, 0);
        grid->addWidget(edits[i], row++, 1);
    }
    Bind(edt_book_name, QStringLiteral("BOOK_NAME"));
    for (int i = 0; i < edits.size(); ++i)
        Bind(edits[i], fields[i]);
}

QList<QLineEdit*> TPCP0021F::RackEdits() const {
    return {edt_rele_loc,   edt_keep_loc,   edt_keep_loc1,  edt_keep_loc2,  edt_keep_loc3,  edt_keep_loc4,
            edt_keep_loc5,  edt_bkeep_loc1, edt_bkeep_loc2, edt_bkeep_loc3, edt_bkeep_loc4, edt_bkeep_loc5};
}

mw::SqlRequest TPCP0021F::LoadSql(const QString& shareKey) const {
    // The rack names come from the fixed list and can be joined into the text; the two key parts
    // are bound. Both key columns are selected as well, since KeyNames refers to them.
    mw::SqlRequest sql(QStringLiteral("SELECT PUB_CODE, GOOD_CODE, BOOK_NAME, ") + inquiries::RackFields().join(QStringLiteral(", ")) +
                       QStringLiteral(" FROM DX_GOOD_MST WHERE PUB_CODE = :PUB_CODE AND GOOD_CODE = :GOOD_CODE"));
    sql.bind(QStringLiteral("PUB_CODE"), GetToken(shareKey, 1)).bind(QStringLiteral("GOOD_CODE"), GetToken(shareKey, 2));
    return sql;
}

QString TPCP0021F::InsertCaption() const {
    return inquiries::texts::locationCaption;
}

QString TPCP0021F::EditCaption() const {
    return inquiries::texts::locationCaption;
}

// An empty rack still keeps its place between the carets, so a reader can pick racks by position:
// with only the first two filled, the result is "A1^B2" followed by ten carets.
QString TPCP0021F::SavedKey() const {
    QStringList racks;
    for (const QString& f : inquiries::RackFields())
        racks << qr_main01().value(f).toString();
    return racks.join(u'^');
}

QWidget* TPCP0021F::FirstEditor() const {
    return edt_rele_loc;
}

} // namespace dx
