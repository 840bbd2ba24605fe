/*
 * Supplies what both screens share to the document base through overrides: the SQL for lists,
 * lines and book look-ups, the header columns, the line checks and the opening state. The family
 * passed to the constructor selects table and column names, so the code here does not ask which
 * screen is running. LoginDistYn decides what depends on the user: the publisher column, the
 * publisher field and the warehouse lock.
 */
#include "disposal/plannedscreen.h"

#include "bases/docscreen/doctexts.h"
#include "bases/pattern/lookupfield.h"
#include "core/session.h"
#include "disposal/disposaldoc.h"
#include "disposal/disposaltexts.h"
#include "platform/grid/gridview.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

namespace dx::disposal {

using namespace docbase;
namespace t = disposal::texts;

TPlannedDocScreen::TPlannedDocScreen(DocFamily family, const QString& confirmCaption,
                                     const QString& unconfirmCaption, QWidget* parent)
    : TDocScreen(std::move(family), parent) {
    act_confirm->setText(confirmCaption);
    act_confirm->setObjectName(QStringLiteral("com_yes"));
    act_unconfirm->setText(unconfirmCaption);
    act_unconfirm->setObjectName(QStringLiteral("com_no"));
}

mw::SqlRequest TPlannedDocScreen::ListSql(const Criteria& c) const {
    return PlannedListSql(family(), c);
}

mw::SqlRequest TPlannedDocScreen::LinesSql(const DocKey& key) const {
    return PlannedLinesSql(family(), key);
}

// Puts the screen's own columns between the shared ones, then sets editors, formats and sums in
// one pass by field name, so a column gets the same treatment in either list.
QList<grid::GridColumn> TPlannedDocScreen::HeaderColumnsWith(const QList<grid::GridColumn>& middle) const {
    using grid::SummaryKind;
    const Qt::Alignment c = Qt::AlignHCenter;
    const QString whole = QStringLiteral(",0.;-,0.");
    // Kept in named variables because constData() points into them; the pointers must stay valid
    // while the columns are made.
    const QByteArray date = family().dateColumn.toLatin1(), num = family().numColumn.toLatin1();
    QList<grid::GridColumn> cols{
        grid::MakeColumn(date.constData(), family().dateCaption, 80, c, {}, SummaryKind::Count,
                  QStringLiteral("[ ,0 ]건")),
        grid::MakeColumn(num.constData(), QStringLiteral("순번"), 50, c),
        grid::MakeColumn("PUB_NAME", QStringLiteral("출판사"), 120),
    };
    cols += middle;
    cols += {
        grid::MakeColumn("COMMENTS", QStringLiteral("비고"), 200),
        grid::MakeColumn("USER_NAME", QStringLiteral("처리사원"), 80),
        grid::MakeColumn("MOD_DATE", QStringLiteral("처리일자"), 130),
    };
    for (grid::GridColumn& g : cols) {
        if (g.fieldName == u"COMP_YN" || g.fieldName == u"SEND_YN" || g.fieldName == u"CHK_YN")
            g.editor = grid::EditorKind::CheckBox;
        if (g.fieldName == u"TOT_QTY" || g.fieldName == u"TOT_AMT") {
            g.alignment = Qt::AlignRight | Qt::AlignVCenter;
            g.displayFormat = whole;
            g.footer = {{SummaryKind::Sum, QStringLiteral(",0"), {}}};
        }
        // CHK_YN is the only column that can be edited or focused; the rest of the list is for
        // reading.
        g.editing = g.fieldName == u"CHK_YN";
        g.focusing = g.fieldName == u"CHK_YN";
        // Publisher users see only their own publisher.
        if (g.fieldName == u"PUB_NAME") g.visible = LoginDistYn == u"Y";
    }
    return cols;
}

QHash<QString, QString> TPlannedDocScreen::Masks() const {
    return {{family().dateColumn, QStringLiteral("9999-99-99")},
            {QStringLiteral("SEND_DATE"), QStringLiteral("9999-99-99")}};
}

QStringList TPlannedDocScreen::LineDisplayFields() const {
    return {QStringLiteral("BAR_CODE"), QStringLiteral("BOOK_NAME"), QStringLiteral("USER_NAME")};
}

pattern::FindRequest TPlannedDocScreen::BookLookup(const DocKey& key, const QString& text,
                                                   bool barcode) const {
    return PlannedBookRequest(family(), key.inGb, LoginGrpCode, key.pubCode, text, barcode);
}

// An empty result means the line may be saved, and focus is then left untouched. Quantity is
// checked before price, so a line failing both reports the quantity.
QString TPlannedDocScreen::LineEntryRefusal(QLineEdit** focus) {
    if (qr_main02.fieldByName(QStringLiteral("QTY")).asFloat() < 0) {
        *focus = lineEdits.value(QStringLiteral("QTY"));
        return docbase::texts::qtyCheck;
    }
    const double price = qr_main02.fieldByName(QStringLiteral("PRICE")).asFloat();
    // Both bounds are allowed: 0 and 5000000 pass, -1 and 5000001 are refused.
    if (price < 0 || price > 5000000) {
        *focus = nullptr;
        return t::checkPrice;
    }
    return {};
}

// Fills the derived columns of a line. GRADE is set on new lines only, so an edit keeps the stored
// value, and a dataset without that field is accepted. AMT is worked out anew each time, so it
// follows a changed quantity or price: 3 copies at 12000 give 36000.
void TPlannedDocScreen::BeforeLinePost() {
    auto& d = qr_main02;
    // Planned disposal always takes returned stock.
    if (d.state() == mw::DatasetState::Insert)
        if (mw::Field* g = d.findField(QStringLiteral("GRADE"))) g->setValue(QStringLiteral("B"));
    d.fieldByName(QStringLiteral("AMT"))
        .setValue(d.fieldByName(QStringLiteral("QTY")).asFloat() *
                  d.fieldByName(QStringLiteral("PRICE")).asFloat());
}

void TPlannedDocScreen::FormShowMember() {
    // Publisher users see their own publisher, which they cannot change.
    if (LoginDistYn != u"Y") {
        pn_pub_name->setVisible(true);
        edt_pub_name->setEnabled(false);
    }
    act_sel_unconfirm->setVisible(false);
}

// Returns the same class "1" for everybody; the user's kind decides only whether it is locked.
QString TPlannedDocScreen::InitialWarehouse(bool* locked) const {
    // The firm's own staff always work in the logistics warehouse.
    *locked = LoginDistYn == u"Y";
    return QStringLiteral("1");
}

} // namespace dx::disposal
