/*
 * Builds an editing grid of the quantity each partner gets for one publisher and one new-book
 * class. The publisher chosen in the criteria decides which classes the combo box offers, and the
 * selected class code becomes the subject that the base screen hands to SearchFor. An edited cell
 * comes back through RowWrite as an upsert for the current row. The class list therefore has to be
 * refilled whenever the publisher changes.
 */
#include "masterdata/newbookcopiesscreen.h"

#include "core/caretlist.h"
#include "core/guard.h"
#include "core/registry.h"
#include "core/session.h"
#include "masterdata/rategrids.h"
#include "platform/grid/gridview.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace dx {

using namespace pattern;
namespace rt = rategrids::texts;

TPAP0170F::TPAP0170F(QWidget* parent) : TGridEditScreen(parent) {
    setObjectName(QStringLiteral("PAP0170F"));
    setWindowTitle(rt::quantityCaption);
    cmb_new_gub = new QComboBox(pnl_view);
    cmb_new_gub->setObjectName(QStringLiteral("cmb_new_gub"));
    cmb_new_gub->setMinimumWidth(160);
    QBoxLayout* c = criteriaLayout();
    c->addWidget(new QLabel(rt::classLabel, pnl_view));
    c->addWidget(cmb_new_gub);
    c->addStretch();

    // A publisher taken from the lookup, or the publisher field emptied, refills the classes.
    connect(edt_pub_name, &LookupField::picked, this, [this] { Guarded([this] { FillNewBookClasses(); }); });
    // textEdited fires for typing only, not for text set by the program, so a lookup filling the
    // field does not come through here. Blanks alone count as emptied. The code is cleared before
    // the refill because the refill asks for the current publisher.
    connect(edt_pub_name->edit(), &QLineEdit::textEdited, this, [this](const QString& text) {
        if (!Trim(text).isEmpty()) return;
        edt_pub_name->setCode(QString());
        Guarded([this] { FillNewBookClasses(); });
    });
}

void TPAP0170F::FormShowMember() {
    TGridEditScreen::FormShowMember();
    const int base = gridView()->columnIndex(QStringLiteral("BASE"));
    // The column is fetched, given its total and put back with setColumn. A negative index means
    // the grid has no BASE column, and then no total is added.
    if (base >= 0) {
        grid::GridColumn c = gridView()->column(base);
        c.footer.append({grid::SummaryKind::Sum, QStringLiteral(",0"), {}});
        gridView()->setColumn(base, c);
    }
    // With LoginDistYn at Y the box stays empty here and is filled once a publisher is picked.
    if (LoginDistYn != u"Y") Guarded([this] { FillNewBookClasses(); });
}

// Clearing comes before the publisher test, so without a publisher the box is left empty and
// CurrentSubject returns an empty string.
void TPAP0170F::FillNewBookClasses() {
    cmb_new_gub->clear();
    if (v_pub_code().isEmpty()) return;
    std::unique_ptr<PatternDataset> classes = PatternServices().newDataset();
    classes->open(rategrids::NewBookClassesSql(v_pub_code()));
    for (int r = 0; r < classes->recordCount(); ++r) {
        classes->setCurrentRow(r);
        cmb_new_gub->addItem(classes->value(QStringLiteral("ETC_NAME")).toString(),
                             classes->value(QStringLiteral("ETC_CODE")).toString());
    }
    // One more than the number of entries, so 14 classes give 15 and the popup needs no scrolling.
    cmb_new_gub->setMaxVisibleItems(cmb_new_gub->count() + 1);
    if (cmb_new_gub->count() > 0) cmb_new_gub->setCurrentIndex(0);
}

QList<ListColumn> TPAP0170F::Columns() const {
    ListColumn code{QStringLiteral("CUST_CODE"), QStringLiteral("코드"), QStringLiteral("[ ,0 ]")};
    code.alignment = Qt::AlignCenter;
    code.width = 100;
    ListColumn name{QStringLiteral("CUST_NAME"), QStringLiteral("거래처명"), {}, rt::qtyFooter};
    name.width = 260;
    ListColumn base{QStringLiteral("BASE"), QStringLiteral("부 수")};
    base.alignment = Qt::AlignRight | Qt::AlignVCenter;
    base.displayFormat = QStringLiteral(",0");
    base.editing = true;
    return {code, name, base};
}

// The partner comes from the dataset's current row, so that row must be the edited one when this
// is called.
mw::SqlRequest TPAP0170F::RowWrite(const QVariant& value) const {
    // Under the publisher and class the grid was searched for, whatever the criteria show now.
    return rategrids::UpsertQtySql(searchedPub(), searchedSubject(),
                                   qr_main01().value(QStringLiteral("CUST_CODE")).toString(), value, LoginUserId);
}

mw::SqlRequest TPAP0170F::SearchFor(const QString& pubCode, const QString& subject) const {
    return rategrids::NewBookQtySql(pubCode, subject);
}

// Returns the class code kept as item data, not the name shown. With nothing selected the index is
// -1 and the result is empty.
QString TPAP0170F::CurrentSubject() {
    return cmb_new_gub->currentIndex() < 0 ? QString() : cmb_new_gub->currentData().toString();
}

QString TPAP0170F::SubjectMissingText() const {
    return rt::chooseClass;
}

QWidget* TPAP0170F::SubjectField() const {
    return cmb_new_gub;
}

TGridEditScreen::Bulk TPAP0170F::BulkTexts() const {
    return {rt::bulkQtyCaption, rt::bulkQtyPrompt, rt::badQty, 10000};
}

DX_REGISTER_SCREEN(TPAP0170F)

} // namespace dx
