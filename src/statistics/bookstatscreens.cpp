/*
 * Implements four inquiry screens in which a master list is broken down by its current row.
 * BuildSearch fixes the criteria at the moment of the search and makes the master's SQL; DetailSql
 * later combines those kept criteria with fields of the current row. Edits to the criteria
 * therefore do not reach the breakdown until the next search. The three per-book screens share
 * fields and criteria handling through TBookStatsScreen and differ in SQL and columns. TPCP0270F
 * works on the login's business group instead and keeps just the two dates.
 */
#include "statistics/bookstatscreens.h"

#include "bases/inquiryframe/inquirytexts.h"
#include "bases/pattern/lookupfield.h"
#include "core/caretlist.h"
#include "core/gridstyles.h"
#include "core/registry.h"
#include "core/session.h"
#include "platform/grid/gridview.h"
#include "statistics/criteria.h"
#include "statistics/statisticstexts.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>

namespace dx {

using inquiry::Col;
using inquiry::fmtQtyZero;
using inquiry::InquiryColumn;
namespace t = statistics::texts;

namespace statistics {

// The withAll flag is kept because it decides more than the combo's first entry: ScreenShow uses
// it to preset or lock the combo, and Criteria to choose how the combo is read.
TBookStatsScreen::TBookStatsScreen(QWidget* parent, bool withAll) : TMasterDetailScreen(parent), m_withAll(withAll) {
    options.searchNeedsPublisher = true;
    options.searchNeedsPublisherText = inquiry::texts::choosePublisherBang;
    edt_book_name = AddText(t::bookName, "edt_book_name");
    const PeriodEdits period = AddPeriod(t::period);
    dtm_fdate = period.from;
    dtm_tdate = period.to;
    cmb_loc_gu = AddWarehouse(t::warehouse, withAll);
    criteriaLayout()->addStretch();
}

// With the "전체" entry, staff are moved to class "1" but may change it, and the selection of other
// users is left alone.
void TBookStatsScreen::ScreenShow() {
    const bool staff = LoginDistYn == u"Y";
    if (m_withAll) {
        if (staff) SelectValue(cmb_loc_gu, QStringLiteral("1"));
    } else {
        // The logistics firm lists its own warehouse, the first class; a publisher chooses.
        cmb_loc_gu->setEnabled(!staff);
    }
}

// Reads the fields as they stand, without parsing date text still being typed; TakeCriteria does
// that first. A combo with the "전체" entry is read through WarehouseValue, the other one directly
// from its item data.
BookStatsCriteria TBookStatsScreen::Criteria() const {
    BookStatsCriteria c;
    c.pubCode = v_pub_code();
    c.fromDate = Ymd(dtm_fdate->date());
    c.toDate = Ymd(dtm_tdate->date());
    c.inGb = m_withAll ? WarehouseValue(cmb_loc_gu) : cmb_loc_gu->currentData().toString();
    c.bookName = edt_book_name->text();
    return c;
}

// Has to run at the start of a search. interpretText turns typed text into the date value; without
// it a search started while the cursor is still in a date field could use the previous date. The
// dates are also stored in v_fdate and v_tdate.
void TBookStatsScreen::TakeCriteria() {
    dtm_fdate->interpretText();
    dtm_tdate->interpretText();
    searched_ = Criteria();
    v_fdate = searched_.fromDate;
    v_tdate = searched_.toDate;
}

QWidget* TBookStatsScreen::EscTarget() const {
    return edt_book_name;
}

} // namespace statistics

namespace {

// The master's book columns of the three per-book screens.
QList<InquiryColumn> BookColumns() {
    QList<InquiryColumn> c;
    c << Col("BAR_CODE", u"바코드", 110).centre().count();
    c << Col("CONVERT_CODE", u"변환코드", 100).centre();
    c << Col("BOOK_NAME", u"도 서 명", 240);
    c << Col("PRICE", u"정가", 70).right().format(fmtQtyZero);
    return c;
}

// A quantity or amount column with a total. PRICE in BookColumns has the same format but no sum,
// since adding up unit prices would mean nothing.
InquiryColumn Qty(const char* field, QStringView caption, int width = 80) {
    return Col(field, caption, width).right().format(fmtQtyZero).sum();
}


} // namespace

// ---- sales by book -----------------------------------------------------------------------------

TPCP0080F::TPCP0080F(QWidget* parent) : statistics::TBookStatsScreen(parent, true) {
    setObjectName(QStringLiteral("PCP0080F"));
    setWindowTitle(t::bookSalesCaption);
}

// The SQL is built from searched_, so TakeCriteria must come first; otherwise the previous search
// would be repeated.
void TPCP0080F::BuildSearch(mw::SqlRequest& sql) {
    TakeCriteria();
    sql = statistics::BookSalesSql(searched_);
}

QList<InquiryColumn> TPCP0080F::InquiryColumns() const {
    QList<InquiryColumn> c = BookColumns();
    c << Qty("IBGO_QTY", u"입고부수") << Qty("MC_QTY", u"매출부수") << Qty("BP_QTY", u"반품부수")
      << Qty("SUN_QTY", u"순매출부수") << Qty("GI_QTY", u"기증부수") << Qty("BON_QTY", u"본사출고")
      << Qty("REAL_QTY", u"실출고부수") << Qty("ST_QTY", u"재고수량");
    return c;
}

QList<InquiryColumn> TPCP0080F::DetailColumns() const {
    QList<InquiryColumn> c;
    // The count sits on the first column, so the footer shows how many partners the breakdown
    // lists.
    c << Col("CUST_CODE", u"코드", 90).centre().count();
    c << Col("CUST_NAME", u"거래처명", 200);
    c << Qty("MC_QTY", u"매출부수") << Qty("MC_AMT", u"매출금액", 100) << Qty("BP_QTY", u"반품부수")
      << Qty("BP_AMT", u"반품금액", 100) << Qty("SUN_QTY", u"순매출부수") << Qty("SUN_AMT", u"순매출금액", 100)
      << Qty("GI_QTY", u"기증부수") << Qty("BON_QTY", u"본사출고") << Qty("REAL_QTY", u"실출고부수");
    return c;
}

// Works on a copy of the kept criteria, so putting in the row's publisher leaves searched_ as the
// search set it. Period, warehouse and title part still come from the search; the row's GOOD_CODE
// picks the book.
mw::SqlRequest TPCP0080F::DetailSql() {
    statistics::BookStatsCriteria c = searched_;
    c.pubCode = CurrentValue(QStringLiteral("PUB_CODE")).toString();
    return statistics::BookSalesPartnersSql(c, CurrentValue(QStringLiteral("GOOD_CODE")).toString());
}

DX_REGISTER_SCREEN(TPCP0080F)

// ---- returns by book ---------------------------------------------------------------------------

TPCP0100F::TPCP0100F(QWidget* parent) : statistics::TBookStatsScreen(parent, true) {
    setObjectName(QStringLiteral("PCP0100F"));
    setWindowTitle(t::bookReturnsCaption);
}

void TPCP0100F::BuildSearch(mw::SqlRequest& sql) {
    TakeCriteria();
    sql = statistics::BookReturnsSql(searched_);
}

QList<InquiryColumn> TPCP0100F::InquiryColumns() const {
    // MC_QTY carries returned copies here, while in TPCP0080F the same field name carries sales
    // and BP_QTY the returns.
    return BookColumns() << Qty("MC_QTY", u"반품부수");
}

QList<InquiryColumn> TPCP0100F::DetailColumns() const {
    QList<InquiryColumn> c;
    c << Col("CUST_CODE", u"코드", 90).centre().count();
    c << Col("CUST_NAME", u"거래처명", 200);
    c << Qty("MC_QTY", u"반품부수");
    return c;
}

// Same pattern as TPCP0080F::DetailSql: kept criteria, with publisher and book taken from the
// current row.
mw::SqlRequest TPCP0100F::DetailSql() {
    statistics::BookStatsCriteria c = searched_;
    c.pubCode = CurrentValue(QStringLiteral("PUB_CODE")).toString();
    return statistics::BookReturnsPartnersSql(c, CurrentValue(QStringLiteral("GOOD_CODE")).toString());
}

DX_REGISTER_SCREEN(TPCP0100F)

// ---- recycling by book -------------------------------------------------------------------------

TPCP0260F::TPCP0260F(QWidget* parent) : statistics::TBookStatsScreen(parent, false) {
    // This screen passes withAll as false, so ScreenShow disables the warehouse combo for staff
    // and Criteria reads its item data directly.
    setObjectName(QStringLiteral("PCP0260F"));
    setWindowTitle(t::bookRecyclingCaption);
}

void TPCP0260F::BuildSearch(mw::SqlRequest& sql) {
    TakeCriteria();
    sql = statistics::BookRecyclingSql(searched_);
}

QList<InquiryColumn> TPCP0260F::InquiryColumns() const {
    return BookColumns() << Qty("JS_QTY", u"재생부수");
}

QList<InquiryColumn> TPCP0260F::DetailColumns() const {
    QList<InquiryColumn> c;
    // The breakdown goes by date instead of by partner, so the footer counts dates.
    c << Col("MOV_DATE", u"재생일자", 100).centre().count();
    c << Qty("JS_QTY", u"재생부수");
    return c;
}

// The row supplies publisher and book, the kept criteria the period whose dates are listed.
mw::SqlRequest TPCP0260F::DetailSql() {
    statistics::BookStatsCriteria c = searched_;
    c.pubCode = CurrentValue(QStringLiteral("PUB_CODE")).toString();
    return statistics::BookRecyclingDaysSql(c, CurrentValue(QStringLiteral("GOOD_CODE")).toString());
}

DX_REGISTER_SCREEN(TPCP0260F)

// ---- outbound by distribution class 2 ----------------------------------------------------------

TPCP0270F::TPCP0270F(QWidget* parent) : statistics::TMasterDetailScreen(parent) {
    setObjectName(QStringLiteral("PCP0270F"));
    setWindowTitle(t::class2Caption);
    // The search is bound to LoginGrpCode, so no publisher is asked for.
    options.publisherCriterion = false;
    // The total row stays under the days.
    frame.sortingOff = true;
    const PeriodEdits period = AddPeriod(t::period);
    dtm_fdate = period.from;
    // Rows whose GRP_ID is "1" get the style; null leaves the others as they are.
    dtm_tdate = period.to;
    criteriaLayout()->addStretch();
    // The total row in the data module's light red.
    statistics::StyleRowsBy(gridView(), qr_main01().model(), QStringLiteral("GRP_ID"),
                            [](const QString& v) { return v == u"1" ? &gridStyles().cx_ex3 : nullptr; });
}

// The dates are parsed first and then kept in v_fdate and v_tdate, because DetailSql needs the
// searched period again for the total row.
void TPCP0270F::BuildSearch(mw::SqlRequest& sql) {
    dtm_fdate->interpretText();
    dtm_tdate->interpretText();
    v_fdate = Ymd(dtm_fdate->date());
    v_tdate = Ymd(dtm_tdate->date());
    sql = statistics::Class2OutboundSql(LoginGrpCode, v_fdate, v_tdate);
}

QList<InquiryColumn> TPCP0270F::InquiryColumns() const {
    QList<InquiryColumn> c;
    c << Col("DTRX_DATE", u"출고일자", 100).centre();
    // These columns have no footer sum: the result already contains a total row, which a sum would
    // count a second time.
    c << Col("TQTY", u"총매출부수", 90).right().format(fmtQtyZero);
    c << Col("YCHA", u"용차", 80).right().format(fmtQtyZero);
    c << Col("REGION", u"지방", 80).right().format(fmtQtyZero);
    c << Col("DTOWN", u"시내", 80).right().format(fmtQtyZero);
    c << Col("BOLTAN", u"볼탄", 80).right().format(fmtQtyZero);
    c << Col("DTOWN_RATE", u"시내%", 70).right().format(inquiry::fmtRate);
    c << Col("VELMO_RATE", u"벨모%", 70).right().format(inquiry::fmtRate);
    // Not shown to the user, but the row style and DetailSql both depend on this field.
    c << Col("GRP_ID", u"GRP_ID", 40).hidden();
    return c;
}

QList<InquiryColumn> TPCP0270F::DetailColumns() const {
    QList<InquiryColumn> c;
    c << Col("PUB_NAME", u"출판사", 140).count();
    c << Col("CUST_CODE", u"코드", 90).centre();
    c << Col("CUST_NAME", u"거래처명", 200);
    // The partner rows contain no total row of this kind, so these columns are summed in the
    // footer.
    c << Qty("TQTY", u"매출부수") << Qty("TLUMP", u"덩이수");
    return c;
}

mw::SqlRequest TPCP0270F::DetailSql() {
    // A day's row: that day; the total row: the period of the search.
    if (CurrentValue(QStringLiteral("GRP_ID")).toString() == u"0") {
        // The query takes TRX_DATE, not the DTRX_DATE shown in the list. Passing the day as both
        // start and end narrows the period query to that day.
        const QString day = CurrentValue(QStringLiteral("TRX_DATE")).toString();
        return statistics::Class2PartnersSql(LoginGrpCode, day, day);
    }
    // Reached for each GRP_ID other than "0", an empty one included.
    return statistics::Class2PartnersSql(LoginGrpCode, v_fdate, v_tdate);
}

// There is no title field on this screen, so the start date takes its place.
QWidget* TPCP0270F::EscTarget() const {
    return dtm_fdate;
}

DX_REGISTER_SCREEN(TPCP0270F)

} // namespace dx
