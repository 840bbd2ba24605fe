/*
 * Describes transfers to the shared document-screen code, builds their SQL and reads the results.
 * The functions ending in Sql only build a statement and run nothing; the Read functions run one
 * through openRows on the data module's shared query and copy the rows out before they return. For
 * sets, ParseSetAnswer checks the dialog's text, ReadSetLines turns it into signed quantities per
 * book, and ReadSetBook looks up the details of a single book. RuleOf and LineRefusal work without
 * the database.
 */
#include "transfer/movedoc.h"

#include "bases/docscreen/booksearch.h"
#include "core/caretlist.h"
#include "core/commontexts.h"
#include "core/dmf.h"
#include "core/helpers.h"
#include "core/lookupjoin.h"
#include "platform/middleware/query.h"
#include "transfer/transfertexts.h"

#include <QLocale>
#include <cmath>
#include <stdexcept>

namespace dx::transfer {

namespace t = dx::transfer::texts;

namespace {

// Runs a request on the shared query qr_temp and returns that query itself, not a copy. The next
// openRows call replaces its rows, so a caller must copy what it needs before anything else is
// read. Throws std::runtime_error when there is no data module.
mw::Query& openRows(const mw::SqlRequest& r) {
    if (!DMF) throw std::runtime_error("no data module");
    mw::Query& q = DMF->qr_temp;
    // The query still carries its previous use, so its text and parameters are cleared before the
    // new ones go in.
    q.close();
    q.clearSql();
    q.clearParams();
    q.setSql(r.lines);
    for (const auto& [name, value] : r.params)
        q.addParam(name, value);
    q.open();
    return q;
}

} // namespace

// The flag changes only the code list behind the kind criterion. The rows themselves are
// restricted in TransferListSql, so both functions must be given the same flag.
DocFamily TransferFamily(bool publisherUser) {
    DocFamily f;
    f.kind = QStringLiteral("IG");
    f.headerTable = QStringLiteral("DX_MOVE_HDR");
    f.lineTable = QStringLiteral("DX_MOVE_DTL");
    f.dateColumn = QStringLiteral("MOV_DATE");
    f.numColumn = QStringLiteral("MOV_NUM");
    f.confirmProc = QStringLiteral("DX_MOVE_HDR_COMP");
    f.stem = QStringLiteral("이관");
    f.questionStem = QString();
    f.screenCaption = t::screen;
    f.dateCaption = QStringLiteral("이관일자");
    f.warehouseCaption = QStringLiteral("창고구분");
    f.closing = docbase::ClosingPolicy::Always;
    f.publisherUserGuard = true;
    f.f10Confirms = true;
    f.stockBox = false;
    // Yes adds a copy to the line; No adds nothing.
    f.duplicates = docbase::DuplicatePolicy::AskAddOneOnly;
    f.warehouseAll = false;
    f.partnerCriterion = false;
    f.multiPick = true;
    f.multiPickNegative = true;
    // Its several-books pick has a layout of its own (no rate column) and job "N"; there is no
    // series search, and F1 in an empty field repeats the last name.
    f.multiLayout = {QStringLiteral("GOOD_MST_VIEW_V"), QStringLiteral("N")};
    f.seriesSearch = false;
    f.emptyNameRepeats = true;
    f.doubleClickRepeatsPick = true;
    // For publisher users the kind's choices come from another code list, while the column
    // compared stays MOV_TYPE.
    f.criteria = {
        {QStringLiteral("cmb_comp_yn"), QStringLiteral("확정구분"), QStringLiteral("COMP_YN"), QStringLiteral("COMP_YN")},
        {QStringLiteral("cmb_mov_type"), QStringLiteral("이관구분"),
         publisherUser ? QStringLiteral("MOV_TYPE_P") : QStringLiteral("MOV_TYPE"), QStringLiteral("MOV_TYPE")},
        {QStringLiteral("cmb_bill_yn"), QStringLiteral("청구구분"), QStringLiteral("BILL_YN"), QStringLiteral("BILL_YN")},
    };
    f.lineFields = {
        {QStringLiteral("edt_qty"), QStringLiteral("부 수"), QStringLiteral("QTY"), 0, false, 0},
        {QStringLiteral("edt_price"), QStringLiteral("정가"), QStringLiteral("PRICE"), 0, false, 0},
        {QStringLiteral("edt_amt"), QStringLiteral("금 액"), QStringLiteral("AMT"), 0, true, 0},
    };
    f.lineHelp = t::entryHelp;
    return f;
}

// Both dates are inclusive and cancelled transfers are left out. The customer group is tested on
// the publisher, so the inner join to DX_PUB_MST is part of the filter and not just the source of
// the name.
mw::SqlRequest TransferListSql(const Criteria& c, bool publisherUser) {
    mw::SqlRequest r;
    r.add(QStringLiteral("SELECT A.*, B.PUB_NAME, C.USER_NAME,"));
    r.add(QStringLiteral("       SUBSTR(L1.LOOKUP_NAME, 1, 10) MOV_NAME,"));
    r.add(QStringLiteral("       SUBSTR(L2.LOOKUP_NAME, 1, 10) BILL_NAME,"));
    r.add(QStringLiteral("       FN_MOVE_HWAN_QTY(A.HEADER_ID) HWAN_QTY"));
    r.add(QStringLiteral("  FROM DX_MOVE_HDR A"));
    r.add(QStringLiteral("  JOIN DX_PUB_MST B ON B.PUB_CODE = A.PUB_CODE"));
    // Transfers of users who no longer exist are listed with a blank name.
    r.add(QStringLiteral("  LEFT JOIN DX_USER_NAMES C ON C.USER_ID = A.MOD_EMP"));
    r.add(LookupJoin(QStringLiteral("L1"), QStringLiteral("MOV_TYPE"), QStringLiteral("A.MOV_TYPE")));
    r.add(LookupJoin(QStringLiteral("L2"), QStringLiteral("BILL_YN"), QStringLiteral("A.BILL_YN")));
    r.add(QStringLiteral(" WHERE A.MOV_DATE BETWEEN :F_DATE AND :T_DATE"));
    r.add(QStringLiteral("   AND A.CANCEL_YN = 'N'"));
    r.add(QStringLiteral("   AND B.GRP_CODE = :GRP_CODE"));
    r.bind(QStringLiteral("F_DATE"), c.fromDate).bind(QStringLiteral("T_DATE"), c.toDate);
    r.bind(QStringLiteral("GRP_CODE"), c.grpCode);
    // This condition stands beside the kind criterion, which can therefore narrow a publisher
    // user's list but not widen it.
    if (publisherUser) r.add(QStringLiteral("   AND A.MOV_TYPE IN ('2', '5')"));
    // The filters are built from a trimmed copy. Transfers have no partner criterion, so the
    // customer code is emptied, and the billing class is removed because the family still lists it
    // among its combos and it would otherwise be offered to AddCriteria as a filter.
    Criteria only = c;
    only.custCode.clear();
    only.combos.remove(QStringLiteral("BILL_YN"));
    docbase::AddCriteria(TransferFamily(publisherUser), only, r);
    // This call gets the untrimmed criteria, unlike the one before it.
    docbase::AddOnlyDocument(TransferFamily(publisherUser), c, r);
    r.add(QStringLiteral(" ORDER BY A.PUB_CODE, A.MOV_DATE, A.MOV_NUM"));
    return r;
}

// The last argument extends the select list, hence its leading comma, and relies on the aliases A
// and B of the statement DocLinesSql builds. CEIL rounds upwards: 3 copies at a factor of 0.5 give
// 2, and -3 copies give -1.
mw::SqlRequest TransferLinesSql(const QString& pubCode, const QString& movDate, const QString& movNum) {
    return docbase::DocLinesSql(QStringLiteral("DX_MOVE_DTL"), QStringLiteral("MOV_DATE"),
                                QStringLiteral("MOV_NUM"), pubCode, movDate, movNum, {},
                                QStringLiteral(", CEIL(A.QTY * FN_HWAN_CNT(B.CHANGE_NUM)) HWAN_QTY"));
}

FindRequest TransferBookRequest(const QString& inGb, const QString& grpCode, const QString& pubCode,
                                const QString& text, bool barcode) {
    FindRequest f;
    f.fcId = QStringLiteral("GOOD_MST_VIEW");
    f.caption = QStringLiteral("도서조회");
    f.returnFields = QStringLiteral("GOOD_CODE^BOOK_NAME^PRICE^BUNCH_NUM^RELE_LOC^BAR_CODE^TAX_YN");
    // Nothing below sets the mode or the parameter values, so the request depends on this call for
    // them as well as for the condition text.
    const QString cond = docbase::BookSearchCondition(f, QString(), grpCode, pubCode, text, barcode);
    // View name and condition are filled in by one arg call, so a place marker inside the
    // condition would not be replaced in turn. A book without a shelf location gets '999999'
    // instead of null.
    f.sql = QStringLiteral("SELECT GOOD_CODE, BAR_CODE, BOOK_NAME, PUB_NAME, PRICE, BUNCH_NUM, QTY_A, QTY_B,"
                           " COALESCE(RELE_LOC, '999999') RELE_LOC, TAX_YN FROM %1"
                           " WHERE GRP_CODE = :GRP_CODE AND PUB_CODE = :PUB_CODE AND %2")
                .arg(docbase::BookViewOf(inGb), cond);
    return f;
}

// Returns bare text: the caller has to supply GRP_CODE, PUB_CODE and BOOK_NAME. Only the column is
// put in upper case, so the name must arrive in upper case to match Latin letters. SEL_QTY starts
// at 0 for each book. The percent signs survive arg because no digit follows them.
QString TransferMultiSql(const QString& inGb) {
    return QStringLiteral("SELECT GOOD_CODE, BAR_CODE, BOOK_NAME, PUB_NAME, PRICE, BUNCH_NUM, QTY_A, QTY_B,"
                          " COALESCE(RELE_LOC, '999999') RELE_LOC, TAX_YN, 0 SEL_QTY FROM %1"
                          " WHERE GRP_CODE = :GRP_CODE AND PUB_CODE = :PUB_CODE"
                          " AND UPPER(BOOK_NAME) LIKE concat('%', :BOOK_NAME, '%')")
        .arg(docbase::BookViewOf(inGb));
}

// Kind "6" offers the grade starting at "A", opens the price and allows negative copies; "5"
// offers it starting at "B"; "1" sets "A" without a choice; "2", "3" and "4" set "B" and bill "Y".
// An empty or unknown kind falls through to "B", bill "N" and everything else off.
KindRule RuleOf(const QString& movType) {
    KindRule r;
    r.gradeShown = movType == u"5" || movType == u"6";
    r.grade = movType == u"1" || movType == u"6" ? QStringLiteral("A") : QStringLiteral("B");
    r.priceEditable = movType == u"6";
    r.negativeQty = movType == u"6";
    r.billYn = movType == u"2" || movType == u"3" || movType == u"4" ? QStringLiteral("Y") : QStringLiteral("N");
    return r;
}

// The quantity is tested first, so it is the field named when both values are wrong. Zero is
// refused for every kind; -3 passes for kind "6" and is refused for "2". The pointer may be null,
// and it is left untouched when the line is accepted.
QString LineRefusal(const QString& movType, double qty, double price, QString* which) {
    const bool negative = RuleOf(movType).negativeQty;
    if (qty == 0 || (qty < 0 && !negative)) {
        if (which) *which = QStringLiteral("QTY");
        return commontexts::checkQty;
    }
    // Both limits are allowed values, and the range applies even to kinds whose price cannot be
    // edited.
    if (price < 0 || price > 5000000) {
        if (which) *which = QStringLiteral("PRICE");
        return t::checkPrice;
    }
    return {};
}

// ---- set books ----------------------------------------------------------------------------------

SetAnswer ParseSetAnswer(const QString& answer) {
    // Set code and work kind are taken over as they come; only the copies are checked here.
    SetAnswer a;
    a.setCode = GetToken(answer, 1);
    a.work = GetToken(answer, 2);
    bool ok = false;
    const double q = QLocale::c().toDouble(GetToken(answer, 3), &ok);
    // An empty or unreadable token and a fraction such as "2.5" are refused, while "3.0" passes as
    // 3. The limit of 1e12 keeps the conversion to qint64 in range and exact. Zero and negative
    // numbers pass; the dialog refuses those before it answers.
    if (!ok || q != std::floor(q) || std::fabs(q) > 1e12) throw std::invalid_argument(t::wholeCopies.toStdString());
    a.copies = qint64(q);
    return a;
}

// Assembling 10 copies (work "1") gives the set +10 and each component -10; work "2" gives the set
// -10 and each component +10. Any work value other than "1" counts as taking apart. No row order
// is requested, so GUB is what tells the set from its components.
mw::SqlRequest SetLinesSql(const QString& pubCode, const SetAnswer& a) {
    mw::SqlRequest r;
    r.add(QStringLiteral("SELECT 'M' GUB, A.GOOD_CODE, A.PRICE,"));
    r.add(QStringLiteral("       CASE WHEN :GUB = '1' THEN 1 ELSE -1 END * CAST(:QTY AS numeric) PRS_QTY"));
    r.add(QStringLiteral("  FROM DX_GOOD_MST A WHERE A.PUB_CODE = :PUB_CODE AND A.GOOD_CODE = :GOOD_CODE"));
    // ALL keeps equal rows apart; a plain UNION would merge two identical component rows and lose
    // copies.
    r.add(QStringLiteral("UNION ALL"));
    r.add(QStringLiteral("SELECT 'D' GUB, B.GOOD_CODE, B.PRICE,"));
    r.add(QStringLiteral("       CASE WHEN :GUB = '1' THEN -1 ELSE 1 END * CAST(:QTY AS numeric) PRS_QTY"));
    r.add(QStringLiteral("  FROM DX_SET_MST A"));
    r.add(QStringLiteral("  JOIN DX_GOOD_MST B ON B.PUB_CODE = A.PUB_CODE AND B.GOOD_CODE = A.GOOD_CODE"));
    r.add(QStringLiteral(" WHERE A.PUB_CODE = :PUB_CODE AND A.SET_CODE = :GOOD_CODE"));
    r.bind(QStringLiteral("PUB_CODE"), pubCode).bind(QStringLiteral("GOOD_CODE"), a.setCode);
    r.bind(QStringLiteral("GUB"), a.work).bind(QStringLiteral("QTY"), double(a.copies));
    return r;
}

// Returns finished copies, so the caller may call ReadSetBook for each line although that reuses
// the same query. PRICE is not carried over, as SetLine has no price; ReadSetBook supplies one.
std::vector<SetLine> ReadSetLines(const QString& pubCode, const SetAnswer& answer) {
    std::vector<SetLine> lines;
    mw::Query& q = openRows(SetLinesSql(pubCode, answer));
    for (q.first(); !q.eof(); q.next())
        lines.push_back({q.fieldByName(QStringLiteral("GUB")).asString(),
                         q.fieldByName(QStringLiteral("GOOD_CODE")).asString(),
                         q.fieldByName(QStringLiteral("PRS_QTY")).asFloat()});
    return lines;
}

// The view can list a book once per price. With 8 copies at 10000 and 5 at 12000 the first is
// taken; with 5 at each, the one at 12000. The view is fixed here and does not follow the
// warehouse class as in the other look-ups.
mw::SqlRequest SetBookSql(const QString& grpCode, const QString& pubCode, const QString& goodCode) {
    mw::SqlRequest r;
    r.add(QStringLiteral("SELECT GOOD_CODE, BAR_CODE, BOOK_NAME, COALESCE(RELE_LOC, '999999') RELE_LOC, PRICE"));
    r.add(QStringLiteral("  FROM DX_GOOD_MST_VIEW"));
    r.add(QStringLiteral(" WHERE GRP_CODE = :GRP_CODE AND PUB_CODE = :PUB_CODE AND GOOD_CODE = :GOOD_CODE"));
    r.add(QStringLiteral(" ORDER BY QTY_A DESC, PRICE DESC LIMIT 1"));
    r.bind(QStringLiteral("GRP_CODE"), grpCode).bind(QStringLiteral("PUB_CODE"), pubCode);
    r.bind(QStringLiteral("GOOD_CODE"), goodCode);
    return r;
}

SetBook ReadSetBook(const QString& grpCode, const QString& pubCode, const QString& goodCode) {
    SetBook b;
    mw::Query& q = openRows(SetBookSql(grpCode, pubCode, goodCode));
    // Without a row there are no fields to read, so the blank book goes back; an empty goodCode
    // tells the caller that nothing was found.
    if (q.isEmpty()) return b;
    b.goodCode = q.fieldByName(QStringLiteral("GOOD_CODE")).asString();
    b.barCode = q.fieldByName(QStringLiteral("BAR_CODE")).asString();
    b.bookName = q.fieldByName(QStringLiteral("BOOK_NAME")).asString();
    b.relLoc = q.fieldByName(QStringLiteral("RELE_LOC")).asString();
    b.price = q.fieldByName(QStringLiteral("PRICE")).asFloat();
    return b;
}

// ---- the disposal work order --------------------------------------------------------------------

mw::SqlRequest DisposalRowsSql(const QString& headerId) {
    mw::SqlRequest r;
    r.add(QStringLiteral("SELECT A.*, B.BAR_CODE, B.BOOK_NAME, B.RELE_LOC, G.KEEP_LOC, B.BUNCH_NUM, B.QTY_A, B.QTY_B,"));
    // CHK_NUM reads "bundle size:full bundles:loose copies": 25 copies in bundles of 10 give
    // "10:2:5". A missing or zero bundle size gives "0:0:25", and the CASE also prevents a
    // division by zero.
    r.add(QStringLiteral("       COALESCE(B.BUNCH_NUM, 0)::text || ':' ||"));
    r.add(QStringLiteral("       (CASE WHEN COALESCE(B.BUNCH_NUM, 0) = 0 THEN 0 ELSE TRUNC(A.QTY / B.BUNCH_NUM) END)::text"));
    r.add(QStringLiteral("       || ':' || (CASE WHEN COALESCE(B.BUNCH_NUM, 0) = 0 THEN A.QTY"));
    r.add(QStringLiteral("                       ELSE MOD(A.QTY, B.BUNCH_NUM) END)::text CHK_NUM,"));
    // CHK_STQTY puts QTY_A and QTY_B in one text, such as "1,234/56". FM removes the padding
    // blanks, and the pattern has room for six digits.
    r.add(QStringLiteral("       TO_CHAR(COALESCE(B.QTY_A, 0), 'FM999,999') || '/' ||"));
    r.add(QStringLiteral("       TO_CHAR(COALESCE(B.QTY_B, 0), 'FM999,999') CHK_STQTY,"));
    r.add(QStringLiteral("       CASE WHEN A.GRADE = 'A' THEN '정품' ELSE '반품' END ST_NAME"));
    r.add(QStringLiteral("  FROM DX_MOVE_DTL A"));
    // The price belongs to the join because the view can hold several prices of a book; without it
    // a line would be repeated for each of them.
    r.add(QStringLiteral("  JOIN DX_GOOD_MST_VIEW B ON B.GOOD_CODE = A.GOOD_CODE AND B.PRICE = A.PRICE"));
    r.add(QStringLiteral("                         AND B.PUB_CODE = A.PUB_CODE"));
    // The shelf KEEP_LOC is taken from the book master, the other location from the view.
    r.add(QStringLiteral("  JOIN DX_GOOD_MST G ON G.PUB_CODE = A.PUB_CODE AND G.GOOD_CODE = A.GOOD_CODE"));
    r.add(QStringLiteral(" WHERE A.HEADER_ID = :HEADER_ID AND A.CANCEL_YN = 'N'"));
    r.add(QStringLiteral(" ORDER BY A.LINE_NUM"));
    r.bind(QStringLiteral("HEADER_ID"), headerId);
    return r;
}

// Rows keep the line order of the transfer. Bundles and stock arrive as finished text, while
// copies and price stay numbers so that the report can format and add them.
std::vector<DisposalRow> ReadDisposalRows(const QString& headerId) {
    std::vector<DisposalRow> rows;
    mw::Query& q = openRows(DisposalRowsSql(headerId));
    auto s = [&q](const char* f) { return q.fieldByName(QString::fromLatin1(f)).asString(); };
    for (q.first(); !q.eof(); q.next()) {
        DisposalRow r;
        r.releLoc = s("RELE_LOC");
        r.keepLoc = s("KEEP_LOC");
        r.bookName = s("BOOK_NAME");
        r.stName = s("ST_NAME");
        r.chkNum = s("CHK_NUM");
        r.chkStqty = s("CHK_STQTY");
        r.qty = q.fieldByName(QStringLiteral("QTY")).asFloat();
        r.price = q.fieldByName(QStringLiteral("PRICE")).asFloat();
        rows.push_back(r);
    }
    return rows;
}

} // namespace dx::transfer
