/*
 * Provides two inquiry screens that list the confirmed slips of a period and print them page by
 * page. Criteria() reads the widgets into a plain struct, and both the search and the print go
 * through it, so a print follows what the widgets hold at the click and queries the database anew
 * instead of reusing the listed rows. The receipt screen also counts listed slips without a
 * firm-wide partner: it warns after a search and refuses to print while there are some. Both
 * screens send their pages through PrintFormPage and report the outcome through ReportPrintRun.
 */
#include "dayoutbound/slipprintscreens.h"

#include "bases/pattern/lookupfield.h"
#include "bases/pattern/patternservices.h"
#include "core/caretlist.h"
#include "core/dbhelpers.h"
#include "core/dmf.h"
#include "core/helpers.h"
#include "core/registry.h"
#include "core/session.h"
#include "dayoutbound/dayouttexts.h"
#include "dialogs/labelprinter.h"
#include "platform/report/printers.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPrinter>

namespace dx {

using inquiry::Col;
namespace t = dayoutbound::texts;

namespace {

// The combo has no parent yet; the constructors hand it to AddCriterion, which places it on the
// screen.
QComboBox* slipCombo(const char* name) {
    auto* c = new QComboBox;
    c->setObjectName(QString::fromLatin1(name));
    return c;
}

} // namespace

namespace dayoutbound {

void PrintFormPage(const FormReport& page, int printerIndex) {
    // A new QPrinter for each call is what makes each page a print job of its own.
    QPrinter device(QPrinter::HighResolution);
    // The paper source and the printing below need a selected device, so an index that cannot be
    // selected ends here with the error.
    if (!selectPrinterByIndex(device, printerIndex)) throwCannotPrint(QString::number(printerIndex));
    // The print system takes the bin where the printer has it and keeps its default otherwise.
    if (device.outputFormat() == QPrinter::NativeFormat) device.setPaperSource(page.paperSource);
    printReport(page, device);
}

void ReportPrintRun(const PrintRunResult& result) {
    // Without groups there can be no skipped ones either, so this message stands alone. Pages that
    // did print are not reported.
    if (result.groups == 0) {
        pattern::Inform(t::noSlipData);
        return;
    }
    for (const QString& group : result.emptyGroups)
        pattern::Inform(t::nothingToPrint + QStringLiteral(" (") + group + u')');
}

} // namespace dayoutbound

// ---- outbound slip pages ------------------------------------------------------------------------

TPCP0170F::TPCP0170F(QWidget* parent) : inquiry::TInquiryFrame(parent) {
    setObjectName(QStringLiteral("PCP0170F"));
    setWindowTitle(t::slipCaption);
    frame.printButton = true;
    // The server's day.
    frame.criteriaInRow = true;
    // The criteria appear in the order of these calls, and the stretch added last takes up the
    // remaining width.
    const PeriodEdits period = AddPeriodOfDay(QStringLiteral("배본일자"));
    dtm_fdate = period.from;
    dtm_tdate = period.to;
    cmb_sal_type = slipCombo("cmb_sal_type");
    AddCriterion(QStringLiteral("배본구분"), {cmb_sal_type});
    cmb_deli_gubun = slipCombo("cmb_deli_gubun");
    AddCriterion(QStringLiteral("배송구분"), {cmb_deli_gubun});
    criteriaLayout()->addStretch();
    // Without DMF the combos stay empty. Their currentData() then reads as an empty string, which
    // the slip SQL takes as "no filter".
    if (DMF) {
        FillLookupImageComboAll(QStringLiteral("전체"), QStringLiteral("SAL_TYPE"), cmb_sal_type);
        FillLookupImageComboAll(QStringLiteral("전체"), QStringLiteral("DELI_GUBUN"), cmb_deli_gubun);
    }
    // Entry 0 is "전체". An empty combo is left alone.
    for (QComboBox* b : {cmb_sal_type, cmb_deli_gubun})
        if (b->count() > 0) b->setCurrentIndex(0);
}

dayoutbound::SlipCriteria TPCP0170F::Criteria() const {
    dayoutbound::SlipCriteria c;
    // Binds each search and each print run to the group of the logged-in user.
    c.grpCode = LoginGrpCode;
    c.fromDate = Ymd(dtm_fdate->date());
    c.toDate = Ymd(dtm_tdate->date());
    c.pubCode = v_pub_code();
    // The code stored with the entry, not the label the user sees.
    c.salType = cmb_sal_type->currentData().toString();
    c.deliGubun = cmb_deli_gubun->currentData().toString();
    return c;
}

bool TPCP0170F::SearchChecks() {
    // The publisher is resolved again before every search, focused or not.
    if (!pn_pub_name->isHidden()) {
        edt_pub_name->setValidated(false);
        edt_pub_name->recheck();
    }
    // Has to follow the recheck, which can change the publisher code. With one publisher chosen
    // the column would repeat the same name on each row, so it shows only when the code is empty.
    SetColumnVisible(QStringLiteral("PUB_NAME"), v_pub_code().isEmpty());
    return true;
}

void TPCP0170F::BuildSearch(mw::SqlRequest& sql) {
    // Replaces the whole request, so anything put into sql beforehand is lost.
    sql = dayoutbound::SlipListSql(Criteria());
}

QList<inquiry::InquiryColumn> TPCP0170F::InquiryColumns() const {
    // The first argument of each Col must match a column of SlipListSql; SearchChecks also finds
    // PUB_NAME by that name.
    QList<inquiry::InquiryColumn> c;
    c << Col("TRX_DATE", u"출고일자", 90).centre().mask(QStringLiteral("9999-99-99")).count();
    c << Col("TRX_NUM", u"순번", 50).centre();
    c << Col("PUB_NAME", u"출판사", 140);
    c << Col("CUST_NAME", u"거래처명", 180);
    c << Col("REGION", u"지역", 70);
    c << Col("TOT_QTY", u"부수", 70).right().format(inquiry::fmtQtyZero).sum();
    c << Col("LUMP", u"BOX", 60).right().format(inquiry::fmtQtyZero).sum();
    c << Col("COMMENTS", u"비 고", 220);
    return c;
}

QWidget* TPCP0170F::EscTarget() const {
    return dtm_fdate;
}

void TPCP0170F::btn_printClick() {
    // A blank date in the current row means that nothing is listed, so there is nothing to print.
    if (Trim(CurrentValue(QStringLiteral("TRX_DATE")).toString()).isEmpty()) return;
    if (!pattern::Ask(t::askSlipPrint)) return;
    const int printer = prnt_dg(this);
    // A negative index means no printer was picked; the run ends without a message.
    if (printer < 0) return;
    // The printer index is captured by value, so one choice in the dialog serves each page of the
    // run.
    dayoutbound::ReportPrintRun(dayoutbound::PrintSlipPages(
        DMF->Request1, Criteria(), [printer](const FormReport& page) { dayoutbound::PrintFormPage(page, printer); }));
}

// ---- delivery receipts --------------------------------------------------------------------------

TPCP0300F::TPCP0300F(QWidget* parent) : inquiry::TInquiryFrame(parent) {
    setObjectName(QStringLiteral("PCP0300F"));
    setWindowTitle(t::receiptCaption);
    // The receipts are grouped by firm-wide partner, so the partner lookup below takes the place
    // of the publisher criterion.
    options.publisherCriterion = false;
    frame.printButton = true;
    // The server's day.
    frame.criteriaInRow = true;
    const PeriodEdits period = AddPeriodOfDay(QStringLiteral("배본일자"));
    dtm_fdate = period.from;
    dtm_tdate = period.to;
    edt_cust_name = AddLookupField(QStringLiteral("서점"), "edt_cust_name");
    cmb_store_gb = slipCombo("cmb_store_gb");
    AddCriterion(QStringLiteral("창고구분"), {cmb_store_gb});
    cmb_deli_gubun = slipCombo("cmb_deli_gubun");
    AddCriterion(QStringLiteral("배송구분"), {cmb_deli_gubun});
    criteriaLayout()->addStretch();

    // Names and values are '^'-separated lists matched by position: GRP_CODE with the login group,
    // PUCH_NAME with the typed text. paramCount must equal their length, here 2.
    edt_cust_name->setLookup([](const QString& typed) {
        pattern::FindRequest r;
        r.fcId = QStringLiteral("DX_CUST_GRP");
        r.caption = t::firmPartnerLookup;
        r.sql = QStringLiteral("SELECT PUCH_CODE, PUCH_NAME FROM DX_CUST_GRP WHERE GRP_CODE = :GRP_CODE"
                               "   AND PUCH_NAME LIKE concat('%', :PUCH_NAME, '%') ORDER BY PUCH_NAME");
        r.returnFields = QStringLiteral("PUCH_CODE^PUCH_NAME");
        r.mode = QStringLiteral("S");
        r.paramNames = QStringLiteral("GRP_CODE^PUCH_NAME");
        // Escaped because the text ends up inside a LIKE pattern, where a typed % or _ would
        // otherwise match other characters.
        r.paramValues = LoginGrpCode + u'^' + LikeEscape(Trim(typed));
        r.paramCount = 2;
        return r;
    });
    // Two directions: the first function turns a code into its name, the second a name into its
    // code. Both stay within the login group.
    edt_cust_name->setResolvers(
        [](const QString& code) {
            mw::SqlRequest s(QStringLiteral("SELECT PUCH_NAME FROM DX_CUST_GRP WHERE GRP_CODE = :GRP_CODE AND PUCH_CODE = :CODE"));
            s.bind(QStringLiteral("GRP_CODE"), LoginGrpCode).bind(QStringLiteral("CODE"), code);
            return pattern::PatternServices().getSqlValue(s);
        },
        [](const QString& name) {
            // Several partners may carry the same name; the lowest code wins, so the same name
            // gives the same partner each time.
            mw::SqlRequest s(QStringLiteral("SELECT PUCH_CODE FROM DX_CUST_GRP WHERE GRP_CODE = :GRP_CODE AND PUCH_NAME = :NAME"
                                            " ORDER BY PUCH_CODE LIMIT 1"));
            s.bind(QStringLiteral("GRP_CODE"), LoginGrpCode).bind(QStringLiteral("NAME"), name);
            return pattern::PatternServices().getSqlValue(s);
        });

    if (DMF) {
        FillLookupImageComboAll(QStringLiteral("전체"), QStringLiteral("STORE_GB"), cmb_store_gb);
        FillLookupImageComboAll(QStringLiteral("전체"), QStringLiteral("DELI_GUBUN3"), cmb_deli_gubun);
    }
    // Must come after the combo is filled. findData gives -1 for a department that is not in the
    // list, which falls back to entry 0, "전체"; a department found at 2 selects entry 2.
    const int dept = cmb_store_gb->findData(LoginDeptCode);
    if (cmb_store_gb->count() > 0) cmb_store_gb->setCurrentIndex(dept > 0 ? dept : 0);
    // The first delivery class after "전체".
    if (cmb_deli_gubun->count() > 0) cmb_deli_gubun->setCurrentIndex(cmb_deli_gubun->count() > 1 ? 1 : 0);
}

QString TPCP0300F::v_puch_code() const {
    return edt_cust_name->code();
}

dayoutbound::ReceiptCriteria TPCP0300F::Criteria() const {
    dayoutbound::ReceiptCriteria c;
    c.grpCode = LoginGrpCode;
    c.fromDate = Ymd(dtm_fdate->date());
    c.toDate = Ymd(dtm_tdate->date());
    // Empty when no partner is chosen, which lists every partner. In the same way "전체" as delivery
    // class still restricts the SQL to classes '3' and '4'.
    c.puchCode = v_puch_code();
    c.storeGb = cmb_store_gb->currentData().toString();
    c.deliGubun = cmb_deli_gubun->currentData().toString();
    return c;
}

void TPCP0300F::BuildSearch(mw::SqlRequest& sql) {
    sql = dayoutbound::ReceiptListSql(Criteria());
}

QList<inquiry::InquiryColumn> TPCP0300F::InquiryColumns() const {
    QList<inquiry::InquiryColumn> c;
    c << Col("TRX_DATE", u"출고일자", 90).centre().count();
    c << Col("TRX_NUM", u"순번", 50).centre();
    c << Col("PUCH_NAME", u"볼탄거래처명", 150);
    c << Col("CUST_NAME", u"거래처명", 150);
    c << Col("PUB_NAME", u"출판사", 130);
    c << Col("REGION", u"지역", 70);
    c << Col("TOT_QTY", u"부수", 70).right().format(inquiry::fmtQtyZero).sum();
    c << Col("LUMP", u"BOX", 60).right().format(inquiry::fmtQtyZero).sum();
    c << Col("HWAN_QTY", u"환산수량", 80).right().format(inquiry::fmtQtyZero).sum();
    c << Col("COMMENTS", u"비 고", 200);
    // Hidden from the user but needed in the list, because UnmatchedCount() reads this field row
    // by row.
    c << Col("N_CNT", u"N_CNT", 40).sum().hidden();
    return c;
}

QWidget* TPCP0300F::EscTarget() const {
    return dtm_fdate;
}

// Adds up N_CNT over the listed rows: values 0, 1, 1 give 2. A dataset that is not open counts as
// 0.
int TPCP0300F::UnmatchedCount() const {
    int n = 0;
    pattern::PatternDataset& d = qr_main01();
    if (!d.isOpen()) return 0;
    // Reading a row means moving the dataset's current row, which the screen shares, so the
    // position is kept here and put back after the loop.
    const int current = d.currentRow();
    for (int r = 0; r < d.recordCount(); ++r) {
        d.setCurrentRow(r);
        n += d.value(QStringLiteral("N_CNT")).toInt();
    }
    if (current >= 0) d.setCurrentRow(current);
    return n;
}

void TPCP0300F::Searched() {
    // Only a notice: the list stays, so the user can see which slips lack a partner.
    if (qr_main01().isOpen() && UnmatchedCount() > 0) pattern::Inform(t::unmatched);
}

void TPCP0300F::btn_printClick() {
    if (Trim(CurrentValue(QStringLiteral("TRX_DATE")).toString()).isEmpty()) return;
    // The receipt groups leave unmatched slips out, so they would be missing from the pages
    // without a word. That is why the print is refused before the question and the printer dialog.
    if (UnmatchedCount() > 0) {
        pattern::Inform(t::unmatchedRefused);
        return;
    }
    if (!pattern::Ask(t::askReceiptPrint)) return;
    const int printer = prnt_dg(this);
    if (printer < 0) return;
    dayoutbound::ReportPrintRun(dayoutbound::PrintReceiptPages(
        DMF->Request1, Criteria(), [printer](const FormReport& page) { dayoutbound::PrintFormPage(page, printer); }));
}

DX_REGISTER_SCREEN(TPCP0170F)
DX_REGISTER_SCREEN(TPCP0300F)

} // namespace dx
