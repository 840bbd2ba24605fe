/*
 * Turns one criteria panel into three inquiries on the receipts and issues of books: by day, by
 * period and by document. The shared base builds the fields and gathers them in Criteria; each
 * screen commits its dates, hands the criteria to its own statement and lists the columns that
 * read the result. Measures supplies the middle block of columns to all three, so a change there
 * shows on every screen. Column names must match the fields of the statement: the day screen's
 * select names its fields one by one, so a new column there needs a new field too.
 */
#include "inquiries/stockmovescreens.h"

#include "bases/inquiryframe/criteriafields.h"
#include "bases/inquiryframe/inquirytexts.h"
#include "bases/pattern/lookupfield.h"
#include "bases/pattern/patternservices.h"
#include "core/caretlist.h"
#include "core/dbhelpers.h"
#include "core/dmf.h"
#include "core/gridstyles.h"
#include "core/registry.h"
#include "core/session.h"
#include "inquiries/stocktexts.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>

namespace dx {

using inquiry::Col;
using inquiry::fmtQtyBlank;
using inquiry::fmtQtyZero;
using inquiry::InquiryColumn;
namespace t = inquiries::texts;

namespace {

// The carry-over and the ten measures, in the grid's order (the fixed ones of every member).
QList<InquiryColumn> Measures(const QString& format, bool amounts) {
    // The amounts flag adds the money columns right after issues and returns. The two carry-overs
    // must stay first: the period screen reaches them as entries 0 and 1.
    QList<InquiryColumn> c;
    // The carry-overs get no total here; a caller that wants one adds it.
    c << Col("A_QTY_PRE", u"정품이월", 70).right().format(format);
    c << Col("B_QTY_PRE", u"반품이월", 70).right().format(format);
    c << Col("IPGO", u"입고", 60).right().format(format).sum();
    c << Col("CHULGO", u"출고", 60).right().format(format).sum();
    if (amounts) c << Col("CHULGO_AMT", u"출고금액", 80).right().format(format).sum();
    c << Col("BANPUM", u"반품", 60).right().format(format).sum();
    if (amounts) c << Col("BANPUM_AMT", u"반품금액", 80).right().format(format).sum();
    c << Col("MOV_GBA", u"정품이관", 70).right().format(format).sum();
    c << Col("MOV_GBB", u"반품이관", 70).right().format(format).sum();
    c << Col("MOV_GBC_A", u"정품폐기", 70).right().format(format).sum();
    c << Col("MOV_GBC_B", u"반품폐기", 70).right().format(format).sum();
    // Hidden at the start, though the day statement still reads it.
    c << Col("MOV_CHUL", u"출판이관", 70).right().format(format).sum().hidden();
    c << Col("A_QTY_CNT", u"정품조정", 70).right().format(format).sum();
    c << Col("B_QTY_CNT", u"반품조정", 70).right().format(format).sum();
    return c;
}

} // namespace

namespace inquiries {

StockMovesScreen::StockMovesScreen(QWidget* parent) : inquiry::TInquiryFrame(parent) {
    options.searchNeedsPublisher = true;
    options.searchNeedsPublisherText = inquiry::texts::choosePublisher;

    // The period starts on the first of the server's month and ends on the server's day.
    const PeriodEdits period = AddPeriod(t::period);
    dtm_fdate = period.from;
    dtm_tdate = period.to;
    // The warehouses of the common codes, without "전체".
    cmb_loc_gu = AddWarehouse(t::warehouse, false);
    books = AddBooks(t::bookName);
    chk_use_yn = new QCheckBox(t::unusedOut);
    chk_use_yn->setObjectName(QStringLiteral("chk_use_yn"));
    criteriaLayout()->addWidget(chk_use_yn);
    // The stretch must stay the last item, as the period screen places its own tick box just
    // before it.
    criteriaLayout()->addStretch();

    // Both formula lines are made for each screen but start hidden; the period screen shows them.
    lbl_formula_a = new QLabel(t::formulaA, this);
    lbl_formula_b = new QLabel(t::formulaB, this);
    lbl_formula_a->setVisible(false);
    lbl_formula_b->setVisible(false);
    layout()->addWidget(lbl_formula_a);
    layout()->addWidget(lbl_formula_b);
}

// Typed date text is not committed here; each BuildSearch does that before it calls this.
StockMovesCriteria StockMovesScreen::Criteria() const {
    StockMovesCriteria c;
    c.pubCode = v_pub_code();
    c.locGu = cmb_loc_gu->currentData().toString();
    c.fromDate = Ymd(dtm_fdate->date());
    c.toDate = Ymd(dtm_tdate->date());
    c.codes = books->codesParam();
    c.unusedOut = chk_use_yn->isChecked();
    return c;
}

QWidget* StockMovesScreen::EscTarget() const {
    return dtm_fdate;
}

} // namespace inquiries

// ---- by day ------------------------------------------------------------------------------------

TPCP0050F::TPCP0050F(QWidget* parent) : inquiries::StockMovesScreen(parent) {
    setObjectName(QStringLiteral("PCP0050F"));
    setWindowTitle(t::byBookCaption);
}

void TPCP0050F::BuildSearch(mw::SqlRequest& sql) {
    // A date still being typed is taken over before Criteria reads it; otherwise the search could
    // run with the previous date.
    dtm_fdate->interpretText();
    dtm_tdate->interpretText();
    sql = inquiries::BookStockDaysSql(Criteria());
}

// The keys GOOD_CODE, PUB_CODE, LOC_GU and TRX_DATE and the row number R_CNT come with each row
// but get no column here; GridDoubleClick reads them from the current row.
QList<InquiryColumn> TPCP0050F::InquiryColumns() const {
    QList<InquiryColumn> c;
    c << Col("DBAR_CODE", u"바코드", 110).centre();
    c << Col("DBOOK_NAME", u"도서명", 220).footerText(t::doubleClickHint);
    c << Col("DPRICE", u"정가", 70).right().format(fmtQtyBlank);
    c << Col("DTRX_DATE", u"수불일자", 80).centre();
    c << Measures(fmtQtyBlank, false);
    // Closing stock is a standing figure for its day and gets no total: 90 on one day and 80 on
    // the next are not 170 copies.
    c << Col("DA_QTY_END", u"정품재고", 70).right().format(fmtQtyBlank).style(gridStyles().cx_ex2);
    c << Col("DB_QTY_END", u"반품재고", 70).right().format(fmtQtyBlank).style(gridStyles().cx_ex3);
    return c;
}

void TPCP0050F::GridDoubleClick() {
    const QString goodCode = Trim(CurrentValue(QStringLiteral("GOOD_CODE")).toString());
    // A book's first row (normally its carry-over) opens nothing.
    if (goodCode.isEmpty() || CurrentValue(QStringLiteral("R_CNT")).toInt() == 1) return;
    // The keys come from the row, not from the criteria, so the details fit the row even when the
    // panel was changed after the search.
    LookupResult = pattern::PatternServices().showFindDialog(inquiries::DayPartnersLookup(
        CurrentValue(QStringLiteral("PUB_CODE")).toString(), CurrentValue(QStringLiteral("LOC_GU")).toString(),
        goodCode, CurrentValue(QStringLiteral("TRX_DATE")).toString()));
}

DX_REGISTER_SCREEN(TPCP0050F)

// ---- by period ---------------------------------------------------------------------------------

TPCP0030F::TPCP0030F(QWidget* parent) : inquiries::StockMovesScreen(parent) {
    setObjectName(QStringLiteral("PCP0030F"));
    setWindowTitle(t::byPeriodCaption);
    chk_change = new QCheckBox(t::convertedCheck);
    chk_change->setObjectName(QStringLiteral("chk_change"));
    // Goes in before the closing stretch: with eight items in the row the stretch has index 7, so
    // the box takes 7 and the stretch moves to 8.
    criteriaLayout()->insertWidget(criteriaLayout()->count() - 1, chk_change);
    // The formulas explain the closing columns of this grid. With 100 carried over, 20 received,
    // 30 issued and nothing else, the first gives 90.
    lbl_formula_a->setVisible(true);
    lbl_formula_b->setVisible(true);
    // Ticking only shows or hides the three columns and needs no new search, because the box is
    // not part of the criteria and the statement reads every field in either case.
    connect(chk_change, &QCheckBox::toggled, this, [this](bool on) {
        for (const char* f : {"HWAN_CNT", "A_QTY_END_H", "B_QTY_END_H"})
            SetColumnVisible(QString::fromLatin1(f), on);
    });
}

void TPCP0030F::BuildSearch(mw::SqlRequest& sql) {
    dtm_fdate->interpretText();
    dtm_tdate->interpretText();
    sql = inquiries::BookStockPeriodSql(Criteria());
}

QList<InquiryColumn> TPCP0030F::InquiryColumns() const {
    QList<InquiryColumn> c;
    c << Col("BAR_CODE", u"바코드", 110).centre().count();
    c << Col("CONVERT_CODE", u"변환코드", 100).centre();
    c << Col("BOOK_NAME", u"도서명", 220);
    c << Col("PRICE", u"정가", 70).right().format(fmtQtyZero).sum();
    c << Col("HWAN_CNT", u"환산부수", 70).right().format(inquiry::fmtRate);
    QList<InquiryColumn> measures = Measures(fmtQtyZero, false);
    // There is one row per book and price, so each carry-over counts once and can be totalled,
    // unlike on the other two screens.
    measures[0].sum();
    measures[1].sum();
    c << measures;
    c << Col("A_QTY_END", u"정품재고", 70).right().format(fmtQtyZero).sum();
    c << Col("B_QTY_END", u"반품재고", 70).right().format(fmtQtyZero).sum();
    c << Col("A_QTY_END_H", u"정품재고(환산)", 90).right().format(fmtQtyZero).sum();
    c << Col("B_QTY_END_H", u"반품재고(환산)", 90).right().format(fmtQtyZero).sum();
    c << Col("STOC_AMT", u"재고금액", 100).right().format(fmtQtyZero).sum();
    c << Col("RELE_LOC", u"출고랙", 80).centre();
    c << Col("KEEP_LOC", u"보관랙", 80).centre();
    return c;
}

// The toggled signal fires only on a change, so without this the box's starting state would not
// reach the columns.
void TPCP0030F::ScreenShow() {
    // The converted figures show exactly while "환산재고 확인" is ticked.
    for (const char* f : {"HWAN_CNT", "A_QTY_END_H", "B_QTY_END_H"})
        SetColumnVisible(QString::fromLatin1(f), chk_change->isChecked());
}

DX_REGISTER_SCREEN(TPCP0030F)

// ---- by document -------------------------------------------------------------------------------

TPCP0290F::TPCP0290F(QWidget* parent) : inquiries::StockMovesScreen(parent) {
    setObjectName(QStringLiteral("PCP0290F"));
    setWindowTitle(t::byPartnerCaption);
}

void TPCP0290F::BuildSearch(mw::SqlRequest& sql) {
    dtm_fdate->interpretText();
    dtm_tdate->interpretText();
    sql = inquiries::BookStockDocsSql(Criteria());
}

QList<InquiryColumn> TPCP0290F::InquiryColumns() const {
    QList<InquiryColumn> c;
    c << Col("DBAR_CODE", u"바코드", 110).centre();
    c << Col("DBOOK_NAME", u"도서명", 220);
    c << Col("DPRICE", u"정가", 70).right().format(fmtQtyBlank);
    c << Col("DTRX_DATE", u"수불일자", 80).centre();
    c << Col("CUST_NAME", u"거래처명", 150);
    // Passing true adds the amounts of issues and returns, which the other two screens leave out.
    c << Measures(fmtQtyBlank, true);
    c << Col("DA_QTY_END", u"정품재고", 70).right().format(fmtQtyBlank).style(gridStyles().cx_ex2);
    c << Col("DB_QTY_END", u"반품재고", 70).right().format(fmtQtyBlank).style(gridStyles().cx_ex3);
    return c;
}

DX_REGISTER_SCREEN(TPCP0290F)

} // namespace dx
