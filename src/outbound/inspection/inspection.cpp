/*
 * Holds the database access and the rules for inspecting a slip: its header, the comparison of
 * ordered and scanned copies, the scan rows and the meaning of a scanned text. Most statements are
 * built as an SqlRequest and put by load into one of the data module's shared queries, qr_temp for
 * reading and qr_update for changes. Results are copied into plain structs before the function
 * returns, because the next call reuses the query. CompareLists keeps the compare lines in memory,
 * split by whether copies remain, and ScanQueue feeds scanned texts one after another to a
 * handler.
 */
#include "outbound/inspection/inspection.h"

#include "core/dmf.h"
#include "core/helpers.h"
#include "dialogs/lookupshared.h"
#include "outbound/inspection/inspectiontexts.h"
#include "outbound/outboundtexts.h"
#include "platform/middleware/query.h"

#include <stdexcept>

namespace dx::outbound::inspect {

using pattern::FindRequest;
using mw::SqlRequest;

namespace {

// Throws when there is no data module, so the callers get an exception rather than a null pointer.
TDMF& dm() {
    if (!DMF) throw std::runtime_error("no data module");
    return *DMF;
}

// A fresh query on the data module's session with the request's text and values.
void load(mw::Query& q, const SqlRequest& r) {
    // The shared queries still hold the text and parameters of the statement before, so all of it
    // has to go before the new values are added.
    q.close();
    q.clearSql();
    q.clearParams();
    q.setSql(r.lines);
    for (const auto& p : r.params) q.addParam(p.first, p.second);
}

QString s(mw::Query& q, const char* field) {
    return q.fieldByName(QString::fromLatin1(field)).asString();
}
double n(mw::Query& q, const char* field) {
    return q.fieldByName(QString::fromLatin1(field)).asFloat();
}

} // namespace

// Returns nothing when the slip does not exist or its publisher belongs to another group, as the
// group is part of the inner join. A missing customer leaves the name empty. Cancelled slips are
// returned too, so the caller has to look at cancelYn.
std::optional<SlipHeader> ReadSlipHeader(const QString& headerId, const QString& grpCode) {
    SqlRequest r;
    // SLIP_NUM joins the characters 3 to 10 and 17 to 20 of the id: CH202405010000000123 becomes
    // 20240501-0123.
    r.add(QStringLiteral("SELECT A.HEADER_ID, A.PUB_CODE, B.PUB_NAME, C.CUST_NAME, A.SAL_TYPE, A.COMP_YN, A.JIP_YN,"))
        .add(QStringLiteral("       A.END_YN, A.CANCEL_YN, SUBSTR(FN_LOOKUP_NAME('SAL_TYPE', A.SAL_TYPE, '2'), 1, 4) DELI_NAME,"))
        .add(QStringLiteral("       SUBSTR(A.HEADER_ID, 3, 8) || '-' || SUBSTR(A.HEADER_ID, 17, 4) SLIP_NUM,"))
        .add(QStringLiteral("       CASE WHEN A.END_YN = 'Y' THEN '완료' ELSE '' END END_NAME"))
        .add(QStringLiteral("  FROM DX_TRX_HDR A"))
        .add(QStringLiteral("  JOIN DX_PUB_MST B ON B.PUB_CODE = A.PUB_CODE AND B.GRP_CODE = :GRP_CODE"))
        .add(QStringLiteral("  LEFT JOIN DX_CUST_MST C ON C.PUB_CODE = A.PUB_CODE AND C.CUST_CODE = A.CUST_CODE"))
        .add(QStringLiteral(" WHERE A.HEADER_ID = :HEADER_ID"));
    r.bind(QStringLiteral("GRP_CODE"), grpCode);
    r.bind(QStringLiteral("HEADER_ID"), headerId);
    mw::Query& q = dm().qr_temp;
    load(q, r);
    q.open();
    if (q.isEmpty()) return std::nullopt;
    q.first();
    SlipHeader h;
    h.headerId = s(q, "HEADER_ID");
    h.pubCode = s(q, "PUB_CODE");
    h.pubName = s(q, "PUB_NAME");
    h.custName = s(q, "CUST_NAME");
    h.salType = s(q, "SAL_TYPE");
    h.compYn = s(q, "COMP_YN");
    h.jipYn = s(q, "JIP_YN");
    h.endYn = s(q, "END_YN");
    h.cancelYn = s(q, "CANCEL_YN");
    h.deliName = s(q, "DELI_NAME");
    h.slipNum = s(q, "SLIP_NUM");
    h.endName = s(q, "END_NAME");
    return h;
}

// Builds the 20-character header id from the first 18 characters of the barcode; anything after
// them is dropped. Shorter text is not rejected here and gives an id that is too short.
QString HeaderIdOfBarcode(const QString& text) {
    return QStringLiteral("CH") + text.trimmed().left(18);
}

// Joins code and price into the text by which compare lines are found. Whole prices get no
// decimals and others get two: 12000 becomes 12000 and 12000.5 becomes 12000.50. Both sides of a
// lookup must build their key here, or equal prices could differ as text.
QString MatchKey(const QString& goodCode, double price) {
    return goodCode + QString::number(price, 'f', price == qRound64(price) ? 0 : 2);
}

QString CompareLine::key() const {
    return MatchKey(goodCode, price);
}

// Adds up ordered and scanned copies per book and price. The union supplies each side with 0 for
// the other, so a book that was scanned without being ordered still gets a line, with 0 ordered
// and a negative rest.
SqlRequest CompareSql(const QString& headerId, bool remainingOnly) {
    SqlRequest r;
    r.add(QStringLiteral("SELECT X.PUB_CODE, X.GOOD_CODE, X.PRICE, G.BAR_CODE, G.BOOK_NAME, G.RELE_LOC,"))
        .add(QStringLiteral("       X.ORD_QTY, X.SCAN_QTY, X.ORD_QTY - X.SCAN_QTY REM_QTY"))
        .add(QStringLiteral("  FROM (SELECT U.PUB_CODE, U.GOOD_CODE, U.PRICE, SUM(U.ORD_QTY) ORD_QTY, SUM(U.SCAN_QTY) SCAN_QTY"))
        .add(QStringLiteral("          FROM (SELECT PUB_CODE, GOOD_CODE, PRICE, SUM(QTY) ORD_QTY, 0 SCAN_QTY FROM DX_TRX_DTL"))
        .add(QStringLiteral("                 WHERE HEADER_ID = :HEADER_ID AND CANCEL_YN = 'N' GROUP BY PUB_CODE, GOOD_CODE, PRICE"))
        .add(QStringLiteral("                UNION ALL"))
        .add(QStringLiteral("                SELECT PUB_CODE, GOOD_CODE, PRICE, 0, SUM(QTY) FROM DX_TRX_CNF"))
        .add(QStringLiteral("                 WHERE HEADER_ID = :HEADER_ID AND GOOD_CODE <> 'X' GROUP BY PUB_CODE, GOOD_CODE, PRICE) U"))
        .add(QStringLiteral("         GROUP BY U.PUB_CODE, U.GOOD_CODE, U.PRICE) X"))
        .add(QStringLiteral("  LEFT JOIN VIEW_GOOD_MST G ON G.PUB_CODE = X.PUB_CODE AND G.GOOD_CODE = X.GOOD_CODE"));
    // The test is for a difference and not for a positive rest: 10 ordered and 12 scanned give -2,
    // and that line is kept.
    if (remainingOnly) r.add(QStringLiteral(" WHERE X.ORD_QTY - X.SCAN_QTY <> 0"));
    r.add(QStringLiteral(" ORDER BY G.RELE_LOC, X.GOOD_CODE, X.PRICE"));
    r.bind(QStringLiteral("HEADER_ID"), headerId);
    return r;
}

std::vector<CompareLine> ReadCompareLines(const QString& headerId) {
    mw::Query& q = dm().qr_temp;
    load(q, CompareSql(headerId, false));
    q.open();
    std::vector<CompareLine> out;
    for (q.first(); !q.eof(); q.next()) {
        CompareLine l;
        l.pubCode = s(q, "PUB_CODE");
        l.goodCode = s(q, "GOOD_CODE");
        l.price = n(q, "PRICE");
        l.barCode = s(q, "BAR_CODE");
        l.bookName = s(q, "BOOK_NAME");
        l.releLoc = s(q, "RELE_LOC");
        l.ordQty = n(q, "ORD_QTY");
        l.scanQty = n(q, "SCAN_QTY");
        out.push_back(l);
    }
    return out;
}

// Replaces the earlier content. A line with any rest, also a negative one from too many scans, is
// pending; the order of the input is kept within each list.
void CompareLists::load(std::vector<CompareLine> lines) {
    clear();
    for (CompareLine& l : lines) (l.remQty() != 0 ? pending_ : done_).push_back(std::move(l));
}

void CompareLists::clear() {
    pending_.clear();
    done_.clear();
}

// The pointer goes into one of the two lists, so a later load, clear or addCopies can make it
// invalid. Null means that no line has the key.
const CompareLine* CompareLists::find(const QString& key) const {
    for (const auto* list : {&pending_, &done_})
        for (const CompareLine& l : *list)
            if (l.key() == key) return &l;
    return nullptr;
}

// For callers that need to know only whether the key was found.
bool CompareLists::add(const QString& key, double copies) {
    return addCopies(key, copies).has_value();
}

// Books copies on the first line with the key and moves it when its rest becomes zero or stops
// being zero. The result gives list and index before and after, so that a view can follow. With
// two pending lines and one done, completing the first gives from 0 in pending and to 1 in done.
// An unknown key changes nothing.
std::optional<CompareLists::LineMove> CompareLists::addCopies(const QString& key, double copies) {
    for (auto* list : {&pending_, &done_}) {
        for (auto it = list->begin(); it != list->end(); ++it) {
            if (it->key() != key) continue;
            LineMove m;
            m.fromPending = list == &pending_;
            m.from = int(it - list->begin());
            // Worked on as a copy because erase destroys the element. The iterator is invalid
            // after that too, and the function returns without touching it again.
            CompareLine l = *it;
            l.scanQty += copies;
            auto* to = l.remQty() != 0 ? &pending_ : &done_;
            m.toPending = to == &pending_;
            if (to == list) {
                *it = l;
                m.to = m.from;
            } else {
                list->erase(it);
                to->push_back(l);
                m.to = int(to->size()) - 1;
            }
            return m;
        }
    }
    return std::nullopt;
}

double CompareLists::ordered() const {
    double sum = 0;
    for (const auto* list : {&pending_, &done_})
        for (const CompareLine& l : *list) sum += l.ordQty;
    return sum;
}

double CompareLists::scanned() const {
    double sum = 0;
    for (const auto* list : {&pending_, &done_})
        for (const CompareLine& l : *list) sum += l.scanQty;
    return sum;
}

// Rows come in line order. Those with the code X are included here, unlike in the comparison, and
// carry a fixed label in place of a barcode.
std::vector<ScanRow> ReadScanRows(const QString& headerId) {
    SqlRequest r;
    r.add(QStringLiteral("SELECT A.HEADER_ID, A.LINE_NUM, A.PUB_CODE, A.GOOD_CODE, A.PRICE, A.QTY, A.DUNG_NUM, A.SCAN_YN,"))
        .add(QStringLiteral("       CASE WHEN A.GOOD_CODE = 'X' THEN '덩이분리' ELSE B.BAR_CODE END BAR_CODE, B.BOOK_NAME,"))
        .add(QStringLiteral("       TO_CHAR(A.CRE_DATE, 'YYYY-MM-DD HH24:MI:SS') CRE_DATE"))
        .add(QStringLiteral("  FROM DX_TRX_CNF A"))
        .add(QStringLiteral("  LEFT JOIN VIEW_GOOD_MST B ON B.PUB_CODE = A.PUB_CODE AND B.GOOD_CODE = A.GOOD_CODE"))
        .add(QStringLiteral(" WHERE A.HEADER_ID = :HEADER_ID ORDER BY A.LINE_NUM"));
    r.bind(QStringLiteral("HEADER_ID"), headerId);
    mw::Query& q = dm().qr_temp;
    load(q, r);
    q.open();
    std::vector<ScanRow> out;
    for (q.first(); !q.eof(); q.next()) {
        ScanRow row;
        row.headerId = s(q, "HEADER_ID");
        row.lineNum = s(q, "LINE_NUM");
        row.pubCode = s(q, "PUB_CODE");
        row.goodCode = s(q, "GOOD_CODE");
        row.price = n(q, "PRICE");
        row.qty = n(q, "QTY");
        row.dungNum = n(q, "DUNG_NUM");
        row.scanYn = s(q, "SCAN_YN");
        row.barCode = s(q, "BAR_CODE");
        row.bookName = s(q, "BOOK_NAME");
        row.creDate = s(q, "CRE_DATE");
        out.push_back(row);
    }
    return out;
}

// Stores one scan and returns the row completed with what the database stored. LINE_NUM goes in as
// 0000 and is read back by RETURNING together with the creation time, so the caller must go on
// with the returned row and not with its own.
ScanRow InsertScanRow(ScanRow row, const QString& userId) {
    SqlRequest r;
    r.add(QStringLiteral("INSERT INTO DX_TRX_CNF (HEADER_ID, LINE_NUM, PUB_CODE, GOOD_CODE, PRICE, QTY, DUNG_NUM, SCAN_YN,"))
        .add(QStringLiteral("                        CRE_DATE, CRE_EMP, MOD_DATE, MOD_EMP)"))
        .add(QStringLiteral("VALUES (:HEADER_ID, '0000', :PUB_CODE, :GOOD_CODE, :PRICE, :QTY, :DUNG_NUM, :SCAN_YN,"))
        .add(QStringLiteral("        LOCALTIMESTAMP(0), :EMP_NO, LOCALTIMESTAMP(0), :EMP_NO)"))
        .add(QStringLiteral("RETURNING LINE_NUM, TO_CHAR(CRE_DATE, 'YYYY-MM-DD HH24:MI:SS') CRE_DATE"));
    r.bind(QStringLiteral("HEADER_ID"), row.headerId);
    r.bind(QStringLiteral("PUB_CODE"), row.pubCode);
    r.bind(QStringLiteral("GOOD_CODE"), row.goodCode);
    r.bind(QStringLiteral("PRICE"), row.price);
    r.bind(QStringLiteral("QTY"), row.qty);
    r.bind(QStringLiteral("DUNG_NUM"), row.dungNum);
    r.bind(QStringLiteral("SCAN_YN"), row.scanYn);
    r.bind(QStringLiteral("EMP_NO"), userId);
    // Written at every scan: the statement stays prepared on the session.
    mw::Query q(&dm().Request1);
    q.setKeptPrepared(true);
    load(q, r);
    q.open();
    q.first();
    row.lineNum = s(q, "LINE_NUM");
    row.creDate = s(q, "CRE_DATE");
    return row;
}

void ReadyScanLookups(const QString& grpCode) {
    // The barcode look-ups asked for a publisher code no book has: the server parses and plans them
    // over the book view and the slip's lines, and keeps them prepared for the scans.
    const FindRequest lookups[] = {BookScanRequest(grpCode, QString(), QStringLiteral("-"), true, QStringLiteral("-")),
                                   BookScanRequest(grpCode, QString(), QStringLiteral("-"), true)};
    for (const FindRequest& f : lookups) {
        mw::Query probe(&dm().Request1);
        probe.setKeptPrepared(true);
        OpenLookupQuery(probe, f.sql, CaretParams(f.paramNames, f.paramValues, f.paramCount));
    }
}

// A statement that changes no row means the scan line has gone in the meantime, and this is raised
// as an error instead of passing for a stored quantity.
void UpdateScanQty(const QString& headerId, const QString& lineNum, double qty, const QString& userId) {
    SqlRequest r(QStringLiteral("UPDATE DX_TRX_CNF SET QTY = :QTY, MOD_EMP = :EMP_NO, MOD_DATE = LOCALTIMESTAMP(0)"
                                " WHERE HEADER_ID = :HEADER_ID AND LINE_NUM = :LINE_NUM"));
    r.bind(QStringLiteral("QTY"), qty);
    r.bind(QStringLiteral("EMP_NO"), userId);
    r.bind(QStringLiteral("HEADER_ID"), headerId);
    r.bind(QStringLiteral("LINE_NUM"), lineNum);
    mw::Query& q = dm().qr_update;
    load(q, r);
    if (q.execSql() == 0) throw std::runtime_error("검수데이타가 없습니다");
}

// The key columns and their values are passed as two arrays matched by position.
void DeleteScanRow(const QString& headerId, const QString& lineNum) {
    SqlRequest r(QStringLiteral("SELECT DX_ROW_DELETE('DX_TRX_CNF', ARRAY['HEADER_ID', 'LINE_NUM'],"
                                " ARRAY[:HEADER_ID, :LINE_NUM]::VARCHAR[])"));
    r.bind(QStringLiteral("HEADER_ID"), headerId);
    r.bind(QStringLiteral("LINE_NUM"), lineNum);
    mw::Query& q = dm().qr_update;
    load(q, r);
    q.execSql();
}

// Names only HEADER_ID as the key, so the call addresses the whole slip instead of one line.
void DeleteScanRows(const QString& headerId) {
    SqlRequest r(QStringLiteral("SELECT DX_ROW_DELETE('DX_TRX_CNF', ARRAY['HEADER_ID'], ARRAY[:HEADER_ID]::VARCHAR[])"));
    r.bind(QStringLiteral("HEADER_ID"), headerId);
    mw::Query& q = dm().qr_update;
    load(q, r);
    q.execSql();
}

// Returns the first two columns of the database function, or 0 and 1 when it yields no row.
std::pair<double, double> DungNum(const QString& headerId) {
    SqlRequest r(QStringLiteral("SELECT * FROM PKG_DUNG_NUM.FUN_DUNG_NUM(:HEADER_ID)"));
    r.bind(QStringLiteral("HEADER_ID"), headerId);
    mw::Query& q = dm().qr_temp;
    load(q, r);
    q.open();
    if (q.isEmpty()) return {0, 1};
    q.first();
    return {q.field(0).asFloat(), q.field(1).asFloat()};
}

// Reads the flag anew from the table, for callers whose SlipHeader may be out of date. An unknown
// slip gives an empty string.
QString EndYnNow(const QString& headerId) {
    SqlRequest r(QStringLiteral("SELECT END_YN FROM DX_TRX_HDR WHERE HEADER_ID = :HEADER_ID"));
    r.bind(QStringLiteral("HEADER_ID"), headerId);
    mw::Query& q = dm().qr_temp;
    load(q, r);
    q.open();
    if (q.isEmpty()) return {};
    q.first();
    return q.field(0).asString();
}

// The order of the tests decides. Empty text finishes and 18 or more characters open a slip. Up to
// five digits are a number of copies, provided there is a current row to apply them to. The rest
// is a book: 12 means copies with a current row and a book without one, and a 13-digit barcode is
// a book either way.
ScanKind ClassifyScan(const QString& t, bool hasCurrentRow) {
    if (t.isEmpty()) return ScanKind::Finish;
    if (t.size() >= 18) return ScanKind::OpenSlip;
    if (t.size() > 5 || !hasCurrentRow || !IsDigits(t)) return ScanKind::Book;
    return ScanKind::Copies;
}

QString OverCountText(const QString& bookName, double ordered, double scanned, double added) {
    const QString cr2 = QStringLiteral("\r\r");
    auto num = [](double v) { return QString::number(v, 'f', 0); };
    return QStringLiteral("도서명   : ") + bookName + QStringLiteral(" 은 ") + cr2 + QStringLiteral("주문부수 : ") +
           num(ordered) + QStringLiteral(" 개 ") + cr2 + QStringLiteral("검수부수 : ") + num(scanned) +
           QStringLiteral(" 개 ") + cr2 + QStringLiteral("추가부수 : ") + num(added) + QStringLiteral(" 개 ") + cr2 +
           texts::overOrder;
}

// Builds the look-up by barcode prefix or by a part of the title. A slipHeaderId narrows it to
// books on that slip's lines that are not cancelled.
FindRequest BookScanRequest(const QString& grpCode, const QString& pubCode, const QString& text, bool byBarcode,
                            const QString& slipHeaderId) {
    FindRequest f;
    f.fcId = QStringLiteral("GOOD_MST_VIEW");
    f.returnFields = QStringLiteral("GOOD_CODE^BOOK_NAME^PRICE^BUNCH_NUM^RELE_LOC^BAR_CODE^TAX_YN");
    // Names and values are parallel lists joined by carets, so paramCount and the order of both
    // must be kept in step, as the added HEADER_ID below does.
    f.paramNames = QStringLiteral("GRP_CODE^PUB_CODE^TEXT");
    f.paramValues = grpCode + u'^' + pubCode + u'^' + LikeEscape(text);
    f.paramCount = 3;
    QString onSlip;
    if (!slipHeaderId.isEmpty()) {
        f.paramNames += QStringLiteral("^HEADER_ID");
        f.paramValues += u'^' + slipHeaderId;
        f.paramCount = 4;
        // Code and price are compared as a pair, so the same book at another price than the one
        // ordered is not offered.
        onSlip = QStringLiteral(" AND (GOOD_CODE, PRICE) IN (SELECT D.GOOD_CODE, D.PRICE FROM DX_TRX_DTL D"
                                " WHERE D.HEADER_ID = CAST(:HEADER_ID AS text) AND D.CANCEL_YN = 'N')");
    }
    QString cond, order;
    if (byBarcode) {
        f.mode = QStringLiteral("N");
        f.caption = QStringLiteral("출고검수");
        cond = QStringLiteral("BAR_CODE LIKE concat(CAST(:TEXT AS text), '%')");
        order = QStringLiteral("QTY_A DESC");
    } else {
        f.mode = QStringLiteral("S");
        f.caption = QStringLiteral("도서조회");
        // Titles are compared in capitals and without spaces, so differences in spacing within the
        // stored title do not matter.
        cond = QStringLiteral("UPPER(REPLACE(BOOK_NAME, ' ', '')) LIKE concat('%', CAST(:TEXT AS text), '%')");
        order = QStringLiteral("BOOK_NAME, QTY_A DESC");
    }
    // The three-argument arg fills all markers in one pass, so the percent signs that cond brings
    // along are not taken for markers.
    f.sql = QStringLiteral("SELECT GOOD_CODE, BAR_CODE, BOOK_NAME, PUB_NAME, PRICE, BUNCH_NUM, QTY_A, QTY_B,"
                           " COALESCE(RELE_LOC, '999999') RELE_LOC, TAX_YN FROM DX_GOOD_MST_VIEW"
                           " WHERE GRP_CODE = :GRP_CODE AND PUB_CODE = :PUB_CODE AND USE_YN = 'Y' AND %1%2 ORDER BY %3")
                .arg(cond, onSlip, order);
    return f;
}

// Returns the message and the name of the field to correct, or an empty refusal when the input is
// acceptable. The lump must be 1 to 50; the boxes matter for parcels only.
CloseRefusal CloseDialogRefusal(int lump, bool parcel, const int boxes[4]) {
    if (lump <= 0 || lump > 50) return {outboundtexts::checkLump, QStringLiteral("lump")};
    if (!parcel) return {};
    // Runs before the test for negatives: 2 and -2 sum to 0 and are reported as no box, while 3
    // and -1 get past and are reported by the loop as negative.
    if (boxes[0] + boxes[1] + boxes[2] + boxes[3] == 0)
        return {outboundtexts::parcelNeedsBox, QStringLiteral("box4")};
    for (int i = 0; i < 4; ++i)
        if (boxes[i] < 0) return {outboundtexts::noNegative, QStringLiteral("box%1").arg(i + 1)};
    return {};
}

// Handles texts in order of arrival and one at a time. If the handler itself causes another push,
// for example while it shows a message box, that call merely queues its text and returns, and the
// outer loop takes it up next.
void ScanQueue::push(const QString& text) {
    queue_.push_back(text);
    if (busy_) return;
    busy_ = true;
    // Resets the flag also when the handler throws; otherwise later scans would be queued and not
    // processed. Texts still waiting then are handled by the next push, ahead of its own.
    struct Reset {
        bool& b;
        ~Reset() { b = false; }
    } reset{busy_};
    while (!queue_.empty()) {
        const QString next = queue_.front();
        // Removed before it is processed, so a text whose handling throws is not tried again.
        queue_.pop_front();
        process_(next);
    }
}

} // namespace dx::outbound::inspect
