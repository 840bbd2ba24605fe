/*
 * Describes inbound receipts and customer returns to the shared document code: for each a
 * DocFamily with tables, key columns, policies and fields, the statements for list and lines, and
 * the search requests for books, binderies and partners. Beside these stand the rules of entry,
 * which check a typed rate or price without touching any state, and the loading of a return
 * statement into the global SalePaperList. A family and its list and line statements spell out the
 * same tables and key columns separately, so a renamed one has to be changed in each of them.
 */
#include "inbound/rcvdoc.h"

#include "bases/docscreen/booksearch.h"
#include "bases/docscreen/doctexts.h"
#include "bases/pattern/lookupfield.h"
#include "core/caretlist.h"
#include "core/helpers.h"
#include "core/lookupjoin.h"
#include "core/session.h"
#include "core/settings.h"
#include "dialogs/statementform.h"
#include "inbound/inboundtexts.h"

#include <QFileInfo>
#include <QSettings>
#include <cmath>
#include <stdexcept>

namespace dx::inbound {

namespace t = dx::inbound::texts;

namespace {

// Read from the settings file at first use and kept for the run; a later edit of the file shows
// only after a restart.
ReturnSettings& currentReturnSettings() {
    static ReturnSettings s = LoadReturnSettings();
    return s;
}

} // namespace

// ---- inbound receipts -------------------------------------------------------------------------

DocFamily ReceiptFamily() {
    // What is not assigned keeps DocFamily's default, so a changed default reaches this family
    // too.
    DocFamily f;
    f.kind = QStringLiteral("IB");
    f.headerTable = QStringLiteral("PO_RCV_HDR");
    f.lineTable = QStringLiteral("PO_RCV_TRX");
    f.dateColumn = QStringLiteral("TRX_DATE");
    f.numColumn = QStringLiteral("RCV_NUM");
    f.confirmProc = QStringLiteral("PO_RCV_HDR_COMP");
    f.confirmTakesGroup = false;
    f.stem = QStringLiteral("입고");
    f.screenCaption = t::receiptScreen;
    f.dateCaption = QStringLiteral("입고일자");
    f.warehouseCaption = QStringLiteral("입고창고");
    f.closing = docbase::ClosingPolicy::WarehouseOne;
    f.publisherUserGuard = true;
    f.f10Confirms = true;
    f.stockBox = false;
    // A book already on the receipt is turned down with the text of the next line.
    f.duplicates = docbase::DuplicatePolicy::Refuse;
    f.duplicateRefusal = t::alreadyOnReceipt;
    f.badCodeMessage = t::badItemCode;
    f.warehouseAll = false;
    f.partnerCriterion = false;
    f.multiPick = false;
    f.emptyNameRepeats = true;
    f.criteria = {
        {QStringLiteral("cmb_comp_yn"), QStringLiteral("확정구분"), QStringLiteral("COMP_YN"), QStringLiteral("COMP_YN")},
        {QStringLiteral("cmb_in_type"), QStringLiteral("입고구분"), QStringLiteral("IN_TYPE"), QStringLiteral("IN_TYPE")},
    };
    f.lineFields = {
        {QStringLiteral("edt_dung_qty"), QStringLiteral("속당부수"), QStringLiteral("DUNG_QTY"), 0, false, 0},
        {QStringLiteral("edt_dung"), QStringLiteral("덩이수"), QStringLiteral("DUNG"), 0, false, 0},
        {QStringLiteral("edt_bar_qty"), QStringLiteral("바부수"), QStringLiteral("BAR_QTY"), 0, false, 0},
        {QStringLiteral("edt_qty"), QStringLiteral("부수"), QStringLiteral("QTY"), 0, false, 0},
        {QStringLiteral("edt_price"), QStringLiteral("정가"), QStringLiteral("PRICE"), 0, false, 0},
        {QStringLiteral("edt_etc"), QStringLiteral("비고"), QStringLiteral("ETC"), -1, false, 50},
    };
    f.lineHelp = t::receiptHelp;
    return f;
}

mw::SqlRequest ReceiptListSql(const Criteria& c) {
    mw::SqlRequest r;
    r.add(QStringLiteral("SELECT A.*, B.PUB_NAME, C.BIND_NAME, D.USER_NAME,"));
    r.add(QStringLiteral("       SUBSTR(L1.LOOKUP_NAME, 1, 10) TYPE_NAME"));
    r.add(QStringLiteral("  FROM PO_RCV_HDR A"));
    r.add(QStringLiteral("  JOIN DX_PUB_MST B ON B.PUB_CODE = A.PUB_CODE"));
    // The group is tested in the join, not in WHERE, where it would drop the receipts that have no
    // bindery.
    r.add(QStringLiteral("  LEFT JOIN DX_BIND_MST C ON C.BIND_CODE = A.BIND_CODE AND C.GRP_CODE = :GRP_CODE"));
    // Receipts of users who no longer exist are listed with a blank name.
    r.add(QStringLiteral("  LEFT JOIN DX_USER_NAMES D ON D.USER_ID = A.MOD_EMP"));
    r.add(LookupJoin(QStringLiteral("L1"), QStringLiteral("IN_TYPE"), QStringLiteral("A.IN_TYPE")));
    r.add(QStringLiteral(" WHERE A.TRX_DATE BETWEEN :F_DATE AND :T_DATE"));
    r.add(QStringLiteral("   AND A.CANCEL_YN = 'N'"));
    // The group is that of the publisher, reached by an inner join, so a receipt whose publisher
    // has no master row is not listed.
    r.add(QStringLiteral("   AND B.GRP_CODE = :GRP_CODE"));
    r.bind(QStringLiteral("F_DATE"), c.fromDate).bind(QStringLiteral("T_DATE"), c.toDate);
    r.bind(QStringLiteral("GRP_CODE"), c.grpCode);
    // Works on a copy without the customer code, as the family has partnerCriterion off and this
    // statement joins no customers. The caller's criteria stay untouched, and AddOnlyDocument gets
    // them in full.
    Criteria only = c;
    only.custCode.clear();
    docbase::AddCriteria(ReceiptFamily(), only, r);
    docbase::AddOnlyDocument(ReceiptFamily(), c, r);
    r.add(QStringLiteral(" ORDER BY A.PUB_CODE, A.TRX_DATE, A.RCV_NUM"));
    return r;
}

mw::SqlRequest ReceiptLinesSql(const QString& pubCode, const QString& trxDate, const QString& rcvNum) {
    return docbase::DocLinesSql(QStringLiteral("PO_RCV_TRX"), QStringLiteral("TRX_DATE"),
                                QStringLiteral("RCV_NUM"), pubCode, trxDate, rcvNum);
}

FindRequest ReceiptBookRequest(const QString& inGb, const QString& grpCode, const QString& pubCode,
                               const QString& text, bool barcode) {
    FindRequest f;
    f.fcId = QStringLiteral("GOOD_MST_VIEW");
    f.caption = QStringLiteral("도서조회");
    // Names separated by carets; each has to occur in the select list below.
    f.returnFields = QStringLiteral("GOOD_CODE^BOOK_NAME^PRICE^BUNCH_NUM^RELE_LOC^BAR_CODE^TAX_YN");
    // The request itself is passed along with group and publisher, and no parameters are set in
    // this function, so the call must stay even if the condition were written out here.
    const QString cond = docbase::BookSearchCondition(f, QString(), grpCode, pubCode, text, barcode);
    // A book without a location is given 999999 instead of null. Books not in use are left out.
    f.sql = QStringLiteral("SELECT GOOD_CODE, BAR_CODE, BOOK_NAME, PUB_NAME, PRICE, BUNCH_NUM, QTY_A, QTY_B,"
                           " COALESCE(RELE_LOC, '999999') RELE_LOC, TAX_YN FROM %1"
                           " WHERE GRP_CODE = :GRP_CODE AND PUB_CODE = :PUB_CODE AND USE_YN = 'Y' AND %2"
                           " ORDER BY BOOK_NAME")
                .arg(docbase::BookViewOf(inGb), cond);
    return f;
}

// 5 bundles of 20 and 7 further copies make 5 * 20 + 7 = 107.
double BundleQty(double dung, double dungQty, double barQty) {
    return dung * dungQty + barQty;
}

// The code is compared as text, so "06" does not count as "6".
bool IsReturnKind(const QString& inType) {
    return inType == u"6" || inType == u"7";
}

// ---- customer returns -------------------------------------------------------------------------

DocFamily ReturnFamily() {
    // Built like the receipt's, but a duplicate book leads to a question instead of a refusal, and
    // the rate, amount and return price are line fields.
    DocFamily f;
    f.kind = QStringLiteral("BP");
    f.headerTable = QStringLiteral("DX_RET_HDR");
    f.lineTable = QStringLiteral("DX_RET_DTL");
    f.dateColumn = QStringLiteral("RET_DATE");
    f.numColumn = QStringLiteral("RET_NUM");
    f.confirmProc = QStringLiteral("DX_RET_HDR_COMP");
    f.stem = QStringLiteral("반품");
    f.screenCaption = t::returnScreen;
    f.dateCaption = QStringLiteral("반품일자");
    f.warehouseCaption = QStringLiteral("창고구분");
    f.closing = docbase::ClosingPolicy::WarehouseOne;
    f.publisherUserGuard = true;
    f.f10Confirms = true;
    f.stockBox = false;
    f.duplicates = docbase::DuplicatePolicy::AskAddOne;
    f.digitsOnlyCodes = false;
    f.warehouseAll = false;
    f.multiPick = false;
    f.emptyNameRepeats = true;
    f.criteria = {
        {QStringLiteral("cmb_comp_yn"), QStringLiteral("확정구분"), QStringLiteral("COMP_YN"), QStringLiteral("COMP_YN")},
        {QStringLiteral("cmb_ret_type"), QStringLiteral("반품구분"), QStringLiteral("RET_TYPE"), QStringLiteral("RET_TYPE")},
    };
    f.lineFields = {
        {QStringLiteral("edt_qty"), QStringLiteral("부 수"), QStringLiteral("QTY"), 0, false, 0},
        {QStringLiteral("edt_out_rate"), QStringLiteral("반품율"), QStringLiteral("OUT_RATE"), 2, false, 0},
        {QStringLiteral("edt_amt"), QStringLiteral("금 액"), QStringLiteral("AMT"), 0, true, 0},
        {QStringLiteral("edt_price"), QStringLiteral("정가"), QStringLiteral("PRICE"), 0, true, 0},
        {QStringLiteral("edt_out_price"), QStringLiteral("반품단가"), QStringLiteral("OUT_PRICE"), 0, false, 0},
        {QStringLiteral("edt_bigo"), QStringLiteral("비고"), QStringLiteral("BIGO"), -1, false, 50},
    };
    f.lineHelp = t::returnHelp;
    return f;
}

mw::SqlRequest ReturnListSql(const Criteria& c) {
    mw::SqlRequest r;
    r.add(QStringLiteral("SELECT A.*, B.PUB_NAME, C.CUST_NAME, D.USER_NAME, C.REGION,"));
    r.add(QStringLiteral("       SUBSTR(L1.LOOKUP_NAME, 1, 10) RET_NAME,"));
    r.add(QStringLiteral("       SUBSTR(L2.LOOKUP_NAME, 1, 10) GUB_NAME"));
    r.add(QStringLiteral("  FROM DX_RET_HDR A"));
    r.add(QStringLiteral("  JOIN DX_PUB_MST B ON B.PUB_CODE = A.PUB_CODE"));
    // The customer is matched within the publisher, since a code alone could hit another
    // publisher's customer and double the row. A return without a matching customer stays in the
    // list with name and region empty.
    r.add(QStringLiteral("  LEFT JOIN DX_CUST_MST C ON C.CUST_CODE = A.CUST_CODE AND C.PUB_CODE = A.PUB_CODE"));
    // Returns of users who no longer exist are listed with a blank name.
    r.add(QStringLiteral("  LEFT JOIN DX_USER_NAMES D ON D.USER_ID = A.MOD_EMP"));
    // The aliases L1 and L2 are the ones the SUBSTR columns above refer to, so they must change
    // together.
    r.add(LookupJoin(QStringLiteral("L1"), QStringLiteral("RET_TYPE"), QStringLiteral("A.RET_TYPE")));
    r.add(LookupJoin(QStringLiteral("L2"), QStringLiteral("RET_GUBUN"), QStringLiteral("A.RET_GUBUN")));
    r.add(QStringLiteral(" WHERE A.RET_DATE BETWEEN :F_DATE AND :T_DATE"));
    r.add(QStringLiteral("   AND A.CANCEL_YN = 'N'"));
    r.add(QStringLiteral("   AND B.GRP_CODE = :GRP_CODE"));
    r.bind(QStringLiteral("F_DATE"), c.fromDate).bind(QStringLiteral("T_DATE"), c.toDate);
    r.bind(QStringLiteral("GRP_CODE"), c.grpCode);
    // Unlike the receipts, the criteria go in unchanged, customer code included.
    docbase::AddCriteria(ReturnFamily(), c, r);
    docbase::AddOnlyDocument(ReturnFamily(), c, r);
    r.add(QStringLiteral(" ORDER BY A.PUB_CODE, A.RET_DATE, A.RET_NUM"));
    return r;
}

mw::SqlRequest ReturnLinesSql(const QString& pubCode, const QString& retDate, const QString& retNum) {
    // The last argument is an extra column for the select list; it brings its own leading comma
    // and relies on the alias B inside DocLinesSql.
    return docbase::DocLinesSql(QStringLiteral("DX_RET_DTL"), QStringLiteral("RET_DATE"),
                                QStringLiteral("RET_NUM"), pubCode, retDate, retNum,
                                QStringLiteral(", B.CONVERT_CODE"));
}

// Gives the field its three ways to a bindery: a search by part of the name, the name for a code
// and the code for a name. The lambdas capture nothing and read LoginGrpCode when they run, so
// they use the group logged in at that time.
void WireBinderyLookup(pattern::LookupField* field) {
    field->setLookup([](const QString& typed) {
        FindRequest r;
        r.fcId = QStringLiteral("BIND_CODE");
        // The search offers active binderies only. The resolvers below do not test the flag, so a
        // document with a bindery since deactivated still shows its name.
        r.sql = QStringLiteral("SELECT BIND_CODE, BIND_NAME FROM DX_BIND_MST WHERE GRP_CODE = :GRP_CODE"
                               " AND ACTIVE_FLAG = 'Y' AND BIND_NAME LIKE concat('%', :BIND_NAME, '%')"
                               " ORDER BY BIND_NAME");
        r.returnFields = QStringLiteral("BIND_CODE^BIND_NAME");
        r.caption = QStringLiteral("제본소조회");
        r.mode = QStringLiteral("S");
        r.paramNames = QStringLiteral("GRP_CODE^BIND_NAME");
        // The values follow the order of paramNames, and paramCount has to agree with both. The
        // typed text goes through LikeEscape because % and _ are wildcards in the LIKE pattern it
        // ends up in.
        r.paramValues = LoginGrpCode + u'^' + LikeEscape(typed.trimmed());
        r.paramCount = 2;
        return r;
    });
    field->setResolvers(
        [](const QString& code) {
            mw::SqlRequest q(QStringLiteral("SELECT BIND_NAME FROM DX_BIND_MST WHERE GRP_CODE = :GRP_CODE AND BIND_CODE = :BIND_CODE"));
            q.bind(QStringLiteral("GRP_CODE"), LoginGrpCode).bind(QStringLiteral("BIND_CODE"), code);
            return docbase::Value(q);
        },
        [](const QString& name) {
            // Compares the whole name, unlike the search, which finds parts of it.
            mw::SqlRequest q(QStringLiteral("SELECT BIND_CODE FROM DX_BIND_MST WHERE GRP_CODE = :GRP_CODE AND BIND_NAME = :BIND_NAME"));
            q.bind(QStringLiteral("GRP_CODE"), LoginGrpCode).bind(QStringLiteral("BIND_NAME"), name);
            return docbase::Value(q);
        });
}

// unused adds the inactive partners to the active ones; it does not show them alone.
FindRequest ReturnPartnerRequest(const QString& pubCode, bool unused, const QString& typed) {
    FindRequest r;
    r.fcId = QStringLiteral("CUST_VIEW");
    r.sql = QStringLiteral("SELECT CUST_CODE, CUST_NAME, REP_NAME, TEL_NUM1, FAX, CUST_STATUS, OUT_TYPE, REGION,"
                           " RET_REQ FROM DX_CUST_MST WHERE PUB_CODE = :PUB_CODE"
                           " AND (ACTIVE_FLAG = 'Y' OR :ALL_YN = 'Y')"
                           " AND UPPER(CUST_NAME) LIKE concat('%', :CUST_NAME, '%') ORDER BY CUST_NAME");
    r.returnFields = QStringLiteral("CUST_CODE^CUST_NAME^CUST_STATUS^OUT_TYPE^RET_REQ");
    r.caption = QStringLiteral("거래처조회");
    r.mode = QStringLiteral("S");
    r.paramNames = QStringLiteral("PUB_CODE^ALL_YN^CUST_NAME");
    // Both sides of the comparison are in capitals, so "abc" finds "Abc". Publisher, flag and name
    // stand in the order of paramNames.
    r.paramValues = pubCode + u'^' + (unused ? u'Y' : u'N') + u'^' + LikeEscape(typed.trimmed().toUpper());
    r.paramCount = 3;
    return r;
}

// Returns an empty text on success and otherwise the message to show; only on success does
// SalePaperList hold the document's lines.
QString ReadReturnStatement(const QString& headerId) {
    // The return price is computed from price and rate, 15000 at 62.5 giving 9375, not read from
    // the line. A note follows the title in square brackets; the null test is needed because
    // joining a null would blank the title as well. The inner joins leave out lines whose book or
    // customer has no master row.
    const QString sql = QStringList{
        QStringLiteral("SELECT A.PUB_CODE, A.RET_DATE, A.RET_NUM, B.LINE_NUM, B.GOOD_CODE, B.PRICE, B.TAX_AMT,"),
        QStringLiteral("       B.QTY, B.OUT_RATE, ROUND((B.PRICE * B.OUT_RATE) / 100) OUT_PRICE, B.AMT, C.BAR_CODE,"),
        QStringLiteral("       CASE WHEN B.BIGO IS NULL THEN C.BOOK_NAME ELSE C.BOOK_NAME || ' [' || B.BIGO || ']' END BOOK_NAME,"),
        QStringLiteral("       A.COMP_YN, A.COMMENTS, D.CUST_NAME, D.TEL_NUM1, D.FAX,"),
        QStringLiteral("       A.RET_DATE || '-' || A.PUB_CODE || '-' || A.RET_NUM SLIP_NUM"),
        QStringLiteral("  FROM DX_RET_HDR A"),
        QStringLiteral("  JOIN DX_RET_DTL B ON B.HEADER_ID = A.HEADER_ID"),
        QStringLiteral("  JOIN VIEW_GOOD_MST C ON C.PUB_CODE = A.PUB_CODE AND C.GOOD_CODE = B.GOOD_CODE"),
        QStringLiteral("  JOIN DX_CUST_MST D ON D.PUB_CODE = A.PUB_CODE AND D.CUST_CODE = A.CUST_CODE"),
        QStringLiteral(" WHERE A.HEADER_ID = :HEADER_ID AND B.CANCEL_YN = 'N'"),
        QStringLiteral(" ORDER BY B.LINE_NUM")}.join(u'\n');
    StatementRows read = ReadStatementRows(sql, headerId, QStringLiteral("RET_DATE"));
    // Emptied before the checks, so that a refusal cannot leave the lines of the previous
    // statement to be printed.
    SalePaperList.clear();
    if (read.rows.empty()) return texts::noStatementData;
    if (read.compYn == u"N") return texts::unconfirmedNoPrint;
    SalePaperList = std::move(read.rows);
    return {};
}

FindRequest ReturnBookRequest(const QString& inGb, const QString& grpCode, const QString& pubCode,
                              const QString& text, bool barcode, bool unused) {
    FindRequest f;
    f.fcId = QStringLiteral("GOOD_MST_VIEW");
    f.caption = QStringLiteral("반품도서조회");
    f.returnFields = QStringLiteral("GOOD_CODE^BOOK_NAME^PRICE^BUNCH_NUM^RELE_LOC^BAR_CODE^TAX_YN^GOOD_STATUS");
    // The alias V is passed because the joined DX_GOOD_MST has columns of the same names, which
    // would be ambiguous without it.
    const QString cond =
        docbase::BookSearchCondition(f, QStringLiteral("V"), grpCode, pubCode, text, barcode, true);
    // With unused set, the USE_YN test disappears and books in and out of use are both offered.
    // The inner join brings GOOD_STATUS and drops books missing from DX_GOOD_MST.
    f.sql =
        QStringLiteral(
            "SELECT V.GOOD_CODE, V.BAR_CODE, V.BOOK_NAME, V.PUB_NAME, V.PRICE, V.BUNCH_NUM, V.QTY_A,"
            " V.QTY_B, COALESCE(V.RELE_LOC, '999999') RELE_LOC, V.TAX_YN, G.GOOD_STATUS FROM %1 V"
            " JOIN DX_GOOD_MST G ON G.PUB_CODE = V.PUB_CODE AND G.GOOD_CODE = V.GOOD_CODE"
            " WHERE V.GRP_CODE = :GRP_CODE AND V.PUB_CODE = :PUB_CODE%2 AND %3"
            " ORDER BY V.BOOK_NAME")
            .arg(docbase::BookViewOf(inGb), unused ? QString() : QStringLiteral(" AND V.USE_YN = 'Y'"), cond);
    return f;
}

// Type "1" gives "1"; type "2" gives "8" when retReq is "Y" and "2" otherwise; other types, an
// empty one included, give "7".
QString RetGubunOfPartner(const QString& outType, const QString& retReq) {
    if (outType == u"1") return QStringLiteral("1");
    if (outType == u"2") return retReq == u"Y" ? QStringLiteral("8") : QStringLiteral("2");
    return QStringLiteral("7");
}

// The caller has to look at cancelled and refusal before value, which stays filled for a refused
// rate: 150 comes back as 150 with a refusal.
TypedValue ParseBulkRate(const QString& typed) {
    TypedValue v;
    const QString text = typed.trimmed();
    // "X" is compared before trimming and in capitals only, so " X" or "x" is no cancel and fails
    // the digits test instead.
    if (typed == u"X" || text.isEmpty()) {
        v.cancelled = true;
        return v;
    }
    if (!IsDigits(text)) {
        v.refusal = t::digitsOnly;
        return v;
    }
    v.value = text.toDouble();
    if (v.value < 0 || v.value > 100) v.refusal = t::bulkRange;
    return v;
}

// Kind 'D' changes the return price and is checked against price and currentOutPrice; any other
// kind changes the rate and is checked against currentRate only.
TypedValue ParseLineChange(char kind, const QString& typed, double currentRate, double price,
                           double currentOutPrice) {
    TypedValue v;
    const QString text = typed.trimmed();
    if (typed == u"X" || text.isEmpty()) {
        v.cancelled = true;
        return v;
    }
    if (kind == 'D') {
        if (!IsDigits(text)) {
            v.refusal = t::changeDigitsOnly;
            return v;
        }
        v.value = text.toDouble();
        // With a list price of 10000, 10000 is accepted and 10001 refused. A price of 0 passes
        // unless it is the current one.
        if (v.value > price)
            v.refusal = t::priceRange;
        else if (v.value == currentOutPrice)
            v.refusal = t::samePrice;
        return v;
    }
    // Digits once the decimal points are taken out; more than one point is no number either.
    if (!IsDigits(QString(text).remove(u'.')) || text.count(u'.') > 1) {
        v.refusal = t::changeDigitsOnly;
        return v;
    }
    v.value = text.toDouble();
    // Rates may have decimals, which binary numbers hold only nearly, so the comparison with the
    // current rate allows a difference below 0.0001 instead of asking for equality.
    if (v.value < 0 || v.value > 100)
        v.refusal = t::rateRange;
    else if (std::abs(v.value - currentRate) < 0.0001)
        v.refusal = t::sameRate;
    return v;
}

// An empty path means the default settings file. When the file does not exist the result is a
// default ReturnSettings, and no error is raised.
ReturnSettings LoadReturnSettings(const QString& path) {
    ReturnSettings s;
    const QString file = path.isEmpty() ? DefaultSettingsPath() : path;
    if (!QFileInfo::exists(file)) return s;
    QSettings ini(file, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("Returns"));
    // A missing key reads as an empty text; blanks around the code are cut off so that they cannot
    // spoil a comparison.
    s.secondWarehousePublisher = ini.value(QStringLiteral("SecondWarehousePublisher")).toString().trimmed();
    return s;
}

// Gives the copy shared by the whole run, whereas LoadReturnSettings reads the file again at each
// call and leaves this copy as it is.
const ReturnSettings& AppReturnSettings() {
    return currentReturnSettings();
}

} // namespace dx::inbound
