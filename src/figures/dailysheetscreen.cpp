/*
 * Turns one day, a warehouse and the publisher into the statement of figures::DailySheetSql and
 * lays the result out in a banded grid. One table of movements drives both the columns and the
 * bands, so InquiryColumns and ScreenShow have to walk it in the same order: a column carries only
 * a band number, which is an index into the list that ScreenShow sets. The publisher's code comes
 * from the base class.
 */
#include "figures/dailysheetscreen.h"

#include "bases/inquiryframe/criteriafields.h"
#include "bases/inquiryframe/inquirytexts.h"
#include "bases/pattern/patternservices.h"
#include "core/excelexport.h"
#include "core/registry.h"
#include "figures/figures.h"
#include "figures/figurestexts.h"
#include "platform/grid/gridview.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDateEdit>

namespace dx {

using inquiry::Col;
using inquiry::InquiryColumn;
namespace t = figures::texts;

namespace {

// field is the stem of three column names: IPGO stands for IPGO, IPGO1 and IPGO2. hidden takes the
// band and its three columns out of sight together.
struct MovementBand {
    const char16_t* caption;
    const char* field;
    bool hidden;
};

// The movement bands, in the grid's order: each shows the day, the month so far and the month.
const MovementBand kMovements[] = {
    {u"입고", "IPGO", false},          {u"출고", "CHULGO", false},       {u"반품", "BANPUM", false},
    {u"정품이관", "MOV_GBA", false},   {u"반품이관", "MOV_GBB", false},  {u"정품폐기", "MOV_GBC_A", false},
    {u"반품폐기", "MOV_GBC_B", false}, {u"출판이관", "MOV_CHUL", true},  {u"정품조정", "A_QTY_CNT", false},
    {u"반품조정", "B_QTY_CNT", false}};

InquiryColumn InBand(InquiryColumn c, int band) {
    c.column.band = band;
    return c;
}

} // namespace

TPCP0120F::TPCP0120F(QWidget* parent) : inquiry::TInquiryFrame(parent) {
    setObjectName(QStringLiteral("PCP0120F"));
    setWindowTitle(t::dailySheetCaption);
    options.searchNeedsPublisher = true;
    options.searchNeedsPublisherText = inquiry::texts::choosePublisherBang;
    dtm_date = AddDay(t::period, 0, "dtm_date");
    cmb_loc_gu = AddWarehouse(t::warehouse, true);
    // The first warehouse class, after "전체".
    if (cmb_loc_gu->count() > 1) cmb_loc_gu->setCurrentIndex(1);
    criteriaLayout()->addStretch();
}

void TPCP0120F::BuildSearch(mw::SqlRequest& sql) {
    // Takes over a day that was typed but not yet committed; without it date() could still give
    // the former day.
    dtm_date->interpretText();
    sql = figures::DailySheetSql(v_pub_code(), cmb_loc_gu->currentData().toString(), Ymd(dtm_date->date()));
}

QList<InquiryColumn> TPCP0120F::InquiryColumns() const {
    const QString movement = inquiry::fmtQtyBlank;
    const QString stock = inquiry::fmtQtyZero;
    QList<InquiryColumn> c;
    c << InBand(Col("BAR_CODE", u"바코드", 110).centre().count(QStringLiteral("[ ,0 ]건")), 0);
    c << InBand(Col("BOOK_NAME", u"도서명", 200), 0);
    c << InBand(Col("PRICE", u"정가", 70).right().format(stock), 0);
    c << InBand(Col("A_QTY_PRE", u"정품이월", 70).right().format(stock).sum().hidden(), 1);
    c << InBand(Col("B_QTY_PRE", u"반품이월", 70).right().format(stock).sum().hidden(), 1);
    // Bands 0 and 1 hold the book and the opening stock, so the ten movements get 2 to 11 and the
    // two closing stocks 12 and 13.
    int band = 2;
    for (const MovementBand& m : kMovements) {
        const QString f = QString::fromLatin1(m.field);
        for (const auto& [suffix, caption] : {std::pair{"", u"당일"}, {"1", u"누계"}, {"2", u"월계"}}) {
            InquiryColumn col = Col("", caption, 55).right().format(movement).sum().hidden(m.hidden);
            // The name is stem plus suffix, so A_QTY_CNT with "2" becomes A_QTY_CNT2; a name the
            // statement does not return would leave the column without data.
            col.column.fieldName = f + QString::fromLatin1(suffix);
            c << InBand(col, band);
        }
        ++band;
    }
    c << InBand(Col("A_QTY_END1", u"누계", 65).right().format(stock).sum(), band);
    c << InBand(Col("A_QTY_END2", u"월계", 65).right().format(stock).sum(), band);
    c << InBand(Col("B_QTY_END1", u"누계", 65).right().format(stock).sum(), band + 1);
    c << InBand(Col("B_QTY_END2", u"월계", 65).right().format(stock).sum(), band + 1);
    return c;
}

void TPCP0120F::ScreenShow() {
    QList<grid::GridBand> bands;
    // The position in this list is the band number used in InquiryColumns. A hidden band still has
    // to be listed, or the columns behind it would move under the wrong captions.
    bands << grid::GridBand{QString(), true};
    bands << grid::GridBand{QStringLiteral("이월재고"), false};
    for (const MovementBand& m : kMovements)
        bands << grid::GridBand{QString::fromUtf16(m.caption), !m.hidden};
    bands << grid::GridBand{QStringLiteral("정품재고"), true};
    bands << grid::GridBand{QStringLiteral("반품재고"), true};
    gridView()->setBands(bands);
}

void TPCP0120F::Export() {
    BandedGridToExcel(gridView(), 1);
}

QWidget* TPCP0120F::EscTarget() const {
    return dtm_date;
}

DX_REGISTER_SCREEN(TPCP0120F)

} // namespace dx
