/*
 * Describes two kinds of planned document, "FG" and "RP", to the shared document code and supplies
 * the queries and steps around them. PyegiFamily and RappFamily build the descriptors, from which
 * the list, line and book queries take their table and column names. For disposal, the list
 * carries a tick column: TickAll sets it, TickedForDisposal gathers the ticked rows into a
 * DisposalRun, and SendToDisposal passes that run to a stored procedure. The stock functions work
 * out how much of a book can still be planned.
 */
#include "disposal/disposaldoc.h"

#include "bases/docscreen/booksearch.h"
#include "core/dmf.h"
#include "core/helpers.h"
#include "disposal/disposaltexts.h"
#include "platform/middleware/dataset.h"
#include "platform/middleware/storedproc.h"

#include <stdexcept>

namespace dx::disposal {

namespace t = dx::disposal::texts;

namespace {

// Holds the settings both families share. Kind, tables, columns and captions are still unset here,
// so the result is not usable until one of the two functions below completes it.
DocFamily commonFamily() {
    DocFamily f;
    f.closing = docbase::ClosingPolicy::Always;
    f.publisherUserGuard = true;
    f.f10Confirms = true;
    f.stockBox = false;
    f.duplicates = docbase::DuplicatePolicy::AskAddOneOnly;
    f.warehouseAll = false;
    f.partnerCriterion = false;
    f.multiPick = false;
    f.emptyNameRepeats = true;
    f.manualLink = false;
    // The messages of both families name no kind: " 확정된 전표입니다.. ".
    f.stem.clear();
    f.lineFields = {
        {QStringLiteral("edt_qty"), QStringLiteral("부 수"), QStringLiteral("QTY"), 0, false, 0},
        {QStringLiteral("edt_price"), QStringLiteral("정가"), QStringLiteral("PRICE"), 0, true, 0},
        {QStringLiteral("edt_amt"), QStringLiteral("금 액"), QStringLiteral("AMT"), 0, true, 0},
    };
    f.lineHelp = t::lineHelp;
    return f;
}

// The kind code decides whether a list gets the tick column and whether warehouse stock is reduced
// by quantities already planned.
bool isDisposal(const DocFamily& f) {
    return f.kind == u"FG";
}

} // namespace

DocFamily PyegiFamily() {
    DocFamily f = commonFamily();
    f.kind = QStringLiteral("FG");
    f.headerTable = QStringLiteral("DX_PYEGI_HDR");
    f.lineTable = QStringLiteral("DX_PYEGI_DTL");
    f.dateColumn = QStringLiteral("MOV_DATE");
    f.numColumn = QStringLiteral("MOV_NUM");
    f.confirmProc = QStringLiteral("DX_PYEGI_HDR_COMP");
    f.screenCaption = t::disposalScreen;
    f.dateCaption = t::disposalDate;
    f.warehouseCaption = QStringLiteral("창고구분");
    f.duplicateQuestion = t::alreadyOnDisposal;
    // This family has a second filter, on SEND_YN, the same column TickAllowed looks at; the other
    // family filters on COMP_YN alone.
    f.criteria = {
        {QStringLiteral("cmb_comp_yn"), QStringLiteral("확정구분"), QStringLiteral("COMP_YN"),
         QStringLiteral("COMP_YN")},
        {QStringLiteral("cmb_send_yn"), t::sendCriterion, QStringLiteral("SEND_YN"),
         QStringLiteral("SEND_YN")},
    };
    return f;
}

DocFamily RappFamily() {
    DocFamily f = commonFamily();
    f.kind = QStringLiteral("RP");
    f.headerTable = QStringLiteral("DX_RAPP_HDR");
    f.lineTable = QStringLiteral("DX_RAPP_DTL");
    f.dateColumn = QStringLiteral("TRX_DATE");
    f.numColumn = QStringLiteral("TRX_NUM");
    f.confirmProc = QStringLiteral("DX_RAPP_HDR_COMP");
    f.screenCaption = t::wrapScreen;
    f.dateCaption = t::wrapDate;
    f.warehouseCaption = QStringLiteral("창고구분");
    f.duplicateQuestion = t::alreadyOnWrap;
    f.criteria = {
        {QStringLiteral("cmb_comp_yn"), QStringLiteral("확정구분"), QStringLiteral("COMP_YN"),
         QStringLiteral("COMP_YN")},
    };
    return f;
}

mw::SqlRequest PlannedListSql(const DocFamily& family, const Criteria& c) {
    // Table and column names come from the family descriptors above, never from input.
    const QString date = family.dateColumn, num = family.numColumn;
    mw::SqlRequest r;
    // CHK_YN is a constant in the result, not a table column: each listing starts unticked.
    // TickAll and TickedForDisposal need it, so they work on the disposal list only.
    r.add(isDisposal(family) ? QStringLiteral("SELECT A.*, B.PUB_NAME, C.USER_NAME, 'N' CHK_YN")
                             : QStringLiteral("SELECT A.*, B.PUB_NAME, C.USER_NAME"));
    r.add(QStringLiteral("  FROM %1 A").arg(family.headerTable));
    r.add(QStringLiteral("  JOIN DX_PUB_MST B ON B.PUB_CODE = A.PUB_CODE"));
    // Documents of users who no longer exist are listed with a blank name.
    r.add(QStringLiteral("  LEFT JOIN DX_USER_NAMES C ON C.USER_ID = A.MOD_EMP"));
    r.add(QStringLiteral(" WHERE A.%1 BETWEEN :F_DATE AND :T_DATE").arg(date));
    r.add(QStringLiteral("   AND A.CANCEL_YN = 'N'"));
    r.add(QStringLiteral("   AND B.GRP_CODE = :GRP_CODE"));
    r.bind(QStringLiteral("F_DATE"), c.fromDate).bind(QStringLiteral("T_DATE"), c.toDate);
    r.bind(QStringLiteral("GRP_CODE"), c.grpCode);
    // The customer code is blanked in a copy, so AddCriteria gets none to filter on, while
    // AddOnlyDocument still receives the caller's criteria unchanged.
    Criteria only = c;
    only.custCode.clear();
    docbase::AddCriteria(family, only, r);
    docbase::AddOnlyDocument(family, c, r);
    r.add(QStringLiteral(" ORDER BY A.PUB_CODE, A.%1, A.%2").arg(date, num));
    return r;
}

mw::SqlRequest PlannedLinesSql(const DocFamily& family, const docbase::DocKey& key) {
    return docbase::DocLinesSql(family.lineTable, family.dateColumn, family.numColumn, key.pubCode, key.date,
                                key.num);
}

FindRequest PlannedBookRequest(const DocFamily& family, const QString& inGb, const QString& grpCode,
                               const QString& pubCode, const QString& text, bool barcode) {
    FindRequest f;
    f.fcId = QStringLiteral("GOOD_MST_VIEW");
    f.caption = QStringLiteral("도서조회");
    f.returnFields = QStringLiteral("GOOD_CODE^BOOK_NAME^PRICE^BUNCH_NUM^RELE_LOC^BAR_CODE^TAX_YN^QTY_B");
    // The condition becomes part of the SQL below. No values are bound in this function itself; f
    // is handed over together with both codes.
    const QString cond =
        docbase::BookSearchCondition(f, QStringLiteral("A"), grpCode, pubCode, text, barcode);
    const bool warehouse = inGb == u"1";
    // Warehouse stock for a disposal is what remains after QTY_D and the FN_PYEGI_QTY figure: 100
    // - 10 - 25 leaves 65. AvailableForDisposal uses the same expression, so change both together
    // or the search will show another quantity than the check.
    const QString qtyB = warehouse && isDisposal(family)
                             ? QStringLiteral("A.QTY_B - A.QTY_D - FN_PYEGI_QTY(A.GOOD_CODE, A.PRICE) QTY_B")
                             : QStringLiteral("A.QTY_B");
    // The three texts go in with a single arg() call, so a percent sign followed by a digit inside
    // the condition isn't taken for a placeholder.
    f.sql = QStringLiteral(
                "SELECT A.GOOD_CODE, A.BAR_CODE, A.BOOK_NAME, A.PUB_NAME, A.PRICE, A.BUNCH_NUM, A.QTY_A, %1,"
                " COALESCE(A.RELE_LOC, '999999') RELE_LOC, A.TAX_YN FROM %2 A"
                " WHERE A.GRP_CODE = :GRP_CODE AND A.PUB_CODE = :PUB_CODE AND %3"
                " ORDER BY A.BOOK_NAME")
                .arg(qtyB,
                     warehouse ? QStringLiteral("DX_GOOD_MST_VIEW") : QStringLiteral("DX_GOOD_MST_OFFICE_V"),
                     cond);
    return f;
}

// Price is part of the lookup, as the same book can have stock under several prices; the cast
// makes the bound number compare as numeric.
double AvailableForDisposal(const QString& grpCode, const QString& pubCode, const QString& goodCode,
                            double price) {
    mw::SqlRequest r(
        QStringLiteral("SELECT A.QTY_B - A.QTY_D - FN_PYEGI_QTY(A.GOOD_CODE, A.PRICE) ST_QTY"
                       "  FROM DX_GOOD_MST_VIEW A WHERE A.GRP_CODE = :GRP_CODE AND A.PUB_CODE = :PUB_CODE"
                       "   AND A.GOOD_CODE = :GOOD_CODE AND A.PRICE = CAST(:PRICE AS numeric)"));
    r.bind(QStringLiteral("GRP_CODE"), grpCode).bind(QStringLiteral("PUB_CODE"), pubCode);
    r.bind(QStringLiteral("GOOD_CODE"), goodCode).bind(QStringLiteral("PRICE"), price);
    return docbase::Value(r).toDouble();
}

// Reads the disposal line table by its fixed name, so it doesn't serve documents of the "RP"
// family.
double SavedLineQty(const docbase::DocKey& key, const QString& lineNum) {
    mw::SqlRequest r(
        QStringLiteral("SELECT QTY FROM DX_PYEGI_DTL WHERE PUB_CODE = :PUB_CODE AND MOV_DATE = :MOV_DATE"
                       "   AND MOV_NUM = :MOV_NUM AND LINE_NUM = :LINE_NUM"));
    r.bind(QStringLiteral("PUB_CODE"), key.pubCode).bind(QStringLiteral("MOV_DATE"), key.date);
    r.bind(QStringLiteral("MOV_NUM"), key.num).bind(QStringLiteral("LINE_NUM"), lineNum);
    return docbase::Value(r).toDouble();
}

// A document can be ticked once it is confirmed and as long as it isn't sent; any SEND_YN other
// than "Y", including an empty one, counts as not sent.
bool TickAllowed(const QString& compYn, const QString& sendYn) {
    return compYn == u"Y" && sendYn != u"Y";
}

void TickAll(mw::Dataset& headers, bool tick) {
    if (!headers.isOpen() || headers.isEmpty()) return;
    // The loop moves the dataset's current row, so the position is kept and restored at the end.
    // Rows that may not be ticked are left as they are, also when unticking.
    const int current = headers.currentRow();
    for (int row = 0; row < headers.recordCount(); ++row) {
        headers.moveTo(row);
        if (!TickAllowed(headers.fieldByName(QStringLiteral("COMP_YN")).asString(),
                         headers.fieldByName(QStringLiteral("SEND_YN")).asString()))
            continue;
        headers.edit();
        headers.fieldByName(QStringLiteral("CHK_YN"))
            .setValue(tick ? QStringLiteral("Y") : QStringLiteral("N"));
        headers.post();
    }
    headers.moveTo(current);
}

// Collects the ticked rows without moving the current row. Ids are enclosed in bars on both sides:
// 12 and 15 give "|12|15|", and no ticks give "|". An id can then be searched as "|12|" without
// also matching 112.
DisposalRun TickedForDisposal(mw::Dataset& headers) {
    DisposalRun run;
    run.headerIds = QStringLiteral("|");
    if (!headers.isOpen()) return run;
    const int chk = headers.fieldByName(QStringLiteral("CHK_YN")).index();
    const int id = headers.fieldByName(QStringLiteral("HEADER_ID")).index();
    const int pub = headers.fieldByName(QStringLiteral("PUB_CODE")).index();
    const int inGb = headers.fieldByName(QStringLiteral("IN_GB")).index();
    for (int row = 0; row < headers.recordCount(); ++row) {
        if (headers.valueAt(row, chk).toString() != u"Y") continue;
        run.headerIds += headers.valueAt(row, id).toString() + u'|';
        // The first ticked row sets the publisher and IN_GB for the run. Later rows of another
        // publisher are counted by row, so A, B, B gives 2; the caller has to decide what to do
        // about them.
        if (run.ticked++ == 0) {
            run.pubCode = headers.valueAt(row, pub).toString();
            run.inGb = headers.valueAt(row, inGb).toString();
        } else if (headers.valueAt(row, pub).toString() != run.pubCode) {
            ++run.otherPublishers;
        }
    }
    return run;
}

QString DisposalDateRefusal(const QDate& chosen, const QDate& today) {
    const QString ymd = QStringLiteral("yyyyMMdd");
    // Texts in year, month, day order sort like dates, so a plain comparison works. Five days
    // ahead still passes and six is refused; there is no lower limit.
    return chosen.toString(ymd) > today.addDays(5).toString(ymd) ? t::tooLate : QString();
}

// Sends the whole run in one procedure call. What the procedure reports in ERR_MSG comes back as
// the return value and not as an exception, so callers must look at it.
QString SendToDisposal(const DisposalRun& run, const QString& trxDate, const QString& grpCode,
                       const QString& userId) {
    if (!DMF) throw std::runtime_error("no data module");
    mw::StoredProc p(&DMF->Request1, QStringLiteral("DX_PYEGI_SEND_MOVE"));
    p.addParam(QStringLiteral("P_HEADER_ID"), run.headerIds);
    p.addParam(QStringLiteral("P_PUB_CODE"), run.pubCode);
    p.addParam(QStringLiteral("P_TRX_DATE"), trxDate);
    p.addParam(QStringLiteral("P_GRP_CODE"), grpCode);
    p.addParam(QStringLiteral("P_IN_GB"), run.inGb);
    p.addParam(QStringLiteral("P_EMP_NO"), userId);
    p.execProc();
    return p.paramByName(QStringLiteral("ERR_MSG")).toString();
}

} // namespace dx::disposal
