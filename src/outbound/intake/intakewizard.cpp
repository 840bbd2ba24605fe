/*
 * These functions do the reading, checking and arithmetic of order intake on queries and datasets
 * the caller passes in. CurrentOrder turns the row under the list's cursor into a key, and that
 * key picks either the unmatched or the matched rows of ORD_AUTO_DTL through one shared WHERE
 * clause. ApplyRate then changes the slip row under the cursor, and SlipLinesOf copies the rows
 * out with those changes in them. The checks hand back a message to show, or an empty string to go
 * on. No state is kept here between calls.
 */
#include "outbound/intake/intakewizard.h"

#include "core/helpers.h"
#include "platform/middleware/connection.h"
#include "platform/middleware/query.h"

#include <QLocale>

namespace dx::orders {

namespace texts {
// The C locale keeps the figures the same on each workstation and writes no group separators; with
// no decimals, 12000.0 appears as 12000.
QString PriceQuestion(double orderPrice, double bookPrice) {
    const QLocale c = QLocale::c();
    return QStringLiteral(" 주문   상품의 정가 : ") + c.toString(orderPrice, 'f', 0) + QStringLiteral(" 원 \n\n") +
           QStringLiteral(" 선택한 상품의 정가 : ") + c.toString(bookPrice, 'f', 0) + QStringLiteral(" 원 \n\n") +
           QStringLiteral(" 두상품의 정가가 틀립니다.. 주문상품정가를 선택상품정가로 변경하시겠습니까?");
}
QString AskDeleteLine(const QString& title) {
    return QStringLiteral("도서명 [ ") + title + QStringLiteral(" ] 을\n\n 삭제 하시겠습니까 ?");
}
} // namespace texts

namespace {

// The names must match the placeholders in orderWhere. Call it after reset, which drops the
// parameters bound before.
void bindOrder(mw::Query& q, const OrderKey& o) {
    q.addParam(QStringLiteral("PUB_CODE"), o.pubCode);
    q.addParam(QStringLiteral("ORD_DATE"), o.ordDate);
    q.addParam(QStringLiteral("CUST_CODE"), o.custCode);
    q.addParam(QStringLiteral("ORDER_CODE"), o.orderCode);
}

// Makes a query reusable for another statement. Parameters of the previous one are cleared first,
// so callers bind theirs only after this call.
void reset(mw::Query& q, const QString& sql) {
    q.close();
    q.clearParams();
    q.setSql(sql);
}

// A column missing from the result gives an empty string. The cast only allows findField to be
// called on a const dataset; the field is just read.
QString text(const mw::Dataset& d, const char* field) {
    auto& ds = const_cast<mw::Dataset&>(d);
    const mw::Field* f = ds.findField(QString::fromLatin1(field));
    return f ? f->asString() : QString();
}

// Expects ORD_AUTO_DTL under the alias D. All four columns together pick the order, so leaving one
// out could mix in lines of other orders.
const QString orderWhere = QStringLiteral(" WHERE D.PUB_CODE = :PUB_CODE AND D.ORD_DATE = :ORD_DATE"
                                          " AND D.CUST_CODE = :CUST_CODE AND D.ORDER_CODE = :ORDER_CODE");

} // namespace

std::optional<OrderRow> CurrentOrder(const mw::Dataset& orders) {
    // A dataset can hold rows while its cursor is on none of them, so the row number is tested as
    // well as emptiness.
    if (!orders.isOpen() || orders.isEmpty() || orders.currentRow() < 0) return std::nullopt;
    OrderRow r;
    r.key = {text(orders, "PUB_CODE"), text(orders, "ORD_DATE"), text(orders, "CUST_CODE"), text(orders, "ORDER_CODE")};
    r.orderName = text(orders, "ORDER_NAME");
    r.custName = text(orders, "CUST_NAME");
    r.matYn = text(orders, "MAT_YN");
    r.compYn = text(orders, "COMP_YN");
    r.comments = text(orders, "COMMENTS");
    return r;
}

// The left join keeps orders whose customer code has no partner row. Code 99999999 gets the
// unmatched text; another code without a partner gives a null CUST_NAME.
void OpenOrders(mw::Query& q, const QString& pubCode, const QString& ordDate, bool excludeDone) {
    reset(q, QStringLiteral("SELECT A.*, CASE WHEN A.CUST_CODE = '99999999' THEN :UNMATCHED ELSE B.CUST_NAME END"
                            " AS CUST_NAME FROM ORD_AUTO_HDR A LEFT JOIN DX_CUST_MST B ON B.CUST_CODE = A.CUST_CODE"
                            " AND B.PUB_CODE = A.PUB_CODE WHERE A.PUB_CODE = :PUB_CODE AND A.ORD_DATE = :ORD_DATE"));
    if (excludeDone) q.addSql(QStringLiteral(" AND A.COMP_YN = 'N'"));
    q.addParam(QStringLiteral("UNMATCHED"), texts::unmatchedName);
    q.addParam(QStringLiteral("PUB_CODE"), pubCode);
    q.addParam(QStringLiteral("ORD_DATE"), ordDate);
    q.open();
}

void OpenLinesToMatch(mw::Query& q, const OrderKey& order) {
    reset(q, QStringLiteral("SELECT D.PUB_CODE, D.ORD_DATE, D.CUST_CODE, D.ORDER_CODE, D.LINE_NUM, D.BAR_CODE,"
                            " D.GOOD_DESC, D.PUB_NAME, D.AUTHOR, D.PRICE, D.QTY, D.MAT_YN, D.GOOD_CODE, D.OUT_RATE,"
                            " D.AMT FROM ORD_AUTO_DTL D") +
                 orderWhere + QStringLiteral(" AND D.MAT_YN = 'N' ORDER BY D.LINE_NUM"));
    bindOrder(q, order);
    q.open();
    for (const char* shown : {"BAR_CODE", "GOOD_DESC", "PUB_NAME", "AUTHOR", "QTY"})
        q.fieldByName(QString::fromLatin1(shown)).setTag(1);
}

// The typed text is escaped before it is bound, so a % or _ in it is meant to match itself and not
// act as a wildcard. Empty text leaves a pattern of wildcards only, which lists the publisher's
// books unfiltered.
void OpenCandidates(mw::Query& q, const QString& pubCode, const QString& typed, bool byBarcode) {
    const QString head = QStringLiteral("SELECT GOOD_CODE, BAR_CODE, BOOK_NAME, PRICE, QTY_A AS QTY FROM DX_GOOD_MST_VIEW"
                                        " WHERE PUB_CODE = :PUB_CODE");
    if (byBarcode) {
        reset(q, head + QStringLiteral(" AND BAR_CODE LIKE concat(:TEXT, '%') ORDER BY BAR_CODE"));
        q.addParam(QStringLiteral("TEXT"), LikeEscape(Trim(typed)));
    } else {
        // Column and typed text must be reduced in the same way or they would not meet: "c++ pri"
        // becomes "C++PRI", which is found in "C++ Primer" reduced to "C++PRIMER".
        reset(q, head + QStringLiteral(" AND UPPER(REPLACE(BOOK_NAME, ' ', '')) LIKE concat('%', :TEXT, '%')"
                                       " ORDER BY BOOK_NAME"));
        q.addParam(QStringLiteral("TEXT"), LikeEscape(StripUpper(typed, QStringLiteral(" "))));
    }
    q.addParam(QStringLiteral("PUB_CODE"), pubCode);
    q.open();
}

// The inner join leaves out a matched line whose book is not in DX_GOOD_MST for that publisher.
// Null rates and amounts become 0, and an empty or null RELE_LOC becomes '999999'. OUT_PRICE is
// derived here: price 15000 at rate 65 gives 9750. TAX_AMT starts as 0 for taxed books too, and
// the cast makes that column numeric instead of integer.
void OpenSlipLines(mw::Query& q, const OrderKey& order) {
    reset(q, QStringLiteral("SELECT D.PUB_CODE, D.ORD_DATE, D.CUST_CODE, D.ORDER_CODE, D.LINE_NUM, D.BAR_CODE,"
                            " D.GOOD_DESC, D.GOOD_CODE, D.PRICE, D.QTY, COALESCE(D.OUT_RATE, 0) AS OUT_RATE,"
                            " COALESCE(D.AMT, 0) AS AMT, G.TAX_YN, 0::numeric AS TAX_AMT,"
                            " CASE WHEN COALESCE(D.OUT_RATE, 0) = 0 THEN 0::numeric"
                            " ELSE ROUND(D.PRICE * D.OUT_RATE / 100) END AS OUT_PRICE,"
                            " COALESCE(NULLIF(G.RELE_LOC, ''), '999999') AS LOC_CODE"
                            " FROM ORD_AUTO_DTL D JOIN DX_GOOD_MST G ON G.GOOD_CODE = D.GOOD_CODE"
                            " AND G.PUB_CODE = D.PUB_CODE") +
                 orderWhere + QStringLiteral(" AND D.MAT_YN = 'Y' ORDER BY D.LINE_NUM"));
    bindOrder(q, order);
    q.open();
}

// The tests on the row itself come first, so the partner is queried only for an order that passes
// them. Only status "2" blocks; a partner that is not found raises no refusal here.
QString NextRefusal(mw::Connection& db, const std::optional<OrderRow>& order) {
    if (!order) return texts::noOrder;
    if (order->matYn == u"N") return texts::notMatched;
    if (order->compYn == u"Y") return texts::alreadyRegistered;
    mw::Query q(&db);
    q.setSql(QStringLiteral("SELECT CUST_STATUS FROM DX_CUST_MST WHERE PUB_CODE = :PUB_CODE AND CUST_CODE = :CUST_CODE"));
    q.addParam(QStringLiteral("PUB_CODE"), order->key.pubCode);
    q.addParam(QStringLiteral("CUST_CODE"), order->key.custCode);
    q.open();
    if (!q.isEmpty() && q.field(0).asString() == u"2") return texts::custBlocked;
    return {};
}

// Today itself is accepted, since only an earlier date is refused. A distribution class of blanks
// counts as not chosen.
QString RegisterRefusal(const QString& salType, const QDate& saleDate, const QDate& today) {
    if (Trim(salType).isEmpty()) return texts::chooseSalType;
    if (saleDate < today) return texts::pastSaleDate;
    return {};
}

// Rounding comes after the multiplication by copies, so no rounding error is multiplied. Price
// 9950 at rate 65 is 6467.5 a copy; three copies make 19402.5, which rounds to 19402, whereas
// rounding the unit price first would give 19404.
double MatchedAmount(double price, double qty, double outRate) {
    return outRate == 0 ? 0 : RoundHalfEven(price * outRate / 100 * qty);
}

// Takes the discounted unit price and the copies, the same pair ApplyRate hands to its vat
// callback. No result row counts as 0.
double VatAmount(mw::Connection& db, double outPrice, double qty) {
    mw::Query q(&db);
    q.setSql(QStringLiteral("SELECT RESULT FROM FN_VAT_AMT(:P_PRICE, :P_QTY)"));
    q.addParam(QStringLiteral("P_PRICE"), outPrice);
    q.addParam(QStringLiteral("P_QTY"), qty);
    q.open();
    return q.isEmpty() ? 0 : q.field(0).asFloat();
}

// Works on the row under the cursor, so the caller must move there first. Tax is computed from the
// new unit price, not from the list price.
void ApplyRate(mw::Dataset& lines, double outRate, const std::function<double(double, double)>& vat) {
    const double price = lines.fieldByName(QStringLiteral("PRICE")).asFloat();
    const double qty = lines.fieldByName(QStringLiteral("QTY")).asFloat();
    const double net = NetPrice(price, outRate);
    const bool taxed = lines.fieldByName(QStringLiteral("TAX_YN")).asString() == u"Y";
    // Only a browsing dataset is switched to editing. A row already being edited keeps its pending
    // changes, and post() stores them together with the new values.
    if (lines.state() == mw::DatasetState::Browse) lines.edit();
    lines.fieldByName(QStringLiteral("OUT_RATE")).setValue(outRate);
    lines.fieldByName(QStringLiteral("OUT_PRICE")).setValue(net);
    lines.fieldByName(QStringLiteral("AMT")).setValue(net * qty);
    // An untaxed book, or a call without a callback, gets 0 written, so no tax from an earlier
    // rate stays behind.
    lines.fieldByName(QStringLiteral("TAX_AMT")).setValue(taxed && vat ? vat(net, qty) : 0.0);
    lines.post();
}

// Fields are read through the cursor, so it has to visit each row. A closed dataset gives an empty
// list.
std::vector<SlipLine> SlipLinesOf(mw::Dataset& lines) {
    std::vector<SlipLine> out;
    if (!lines.isOpen()) return out;
    const int keep = lines.currentRow();
    for (int r = 0; r < lines.recordCount(); ++r) {
        lines.moveTo(r);
        SlipLine l;
        l.goodCode = lines.fieldByName(QStringLiteral("GOOD_CODE")).asString();
        l.locCode = lines.fieldByName(QStringLiteral("LOC_CODE")).asString();
        l.taxYn = lines.fieldByName(QStringLiteral("TAX_YN")).asString();
        l.price = lines.fieldByName(QStringLiteral("PRICE")).asFloat();
        l.qty = lines.fieldByName(QStringLiteral("QTY")).asFloat();
        l.outRate = lines.fieldByName(QStringLiteral("OUT_RATE")).asFloat();
        l.amt = lines.fieldByName(QStringLiteral("AMT")).asFloat();
        l.outPrice = lines.fieldByName(QStringLiteral("OUT_PRICE")).asFloat();
        l.taxAmt = lines.fieldByName(QStringLiteral("TAX_AMT")).asFloat();
        out.push_back(l);
    }
    // Puts the cursor back on the row it came from; a negative value means there was no current
    // row to return to.
    if (keep >= 0) lines.moveTo(keep);
    return out;
}

// An unknown partner gives an empty class, which RegisterRefusal turns down until one is chosen.
QString PartnerSalType(mw::Connection& db, const QString& pubCode, const QString& custCode) {
    mw::Query q(&db);
    q.setSql(QStringLiteral("SELECT OUT_TYPE FROM DX_CUST_MST WHERE PUB_CODE = :PUB_CODE AND CUST_CODE = :CUST_CODE"));
    q.addParam(QStringLiteral("PUB_CODE"), pubCode);
    q.addParam(QStringLiteral("CUST_CODE"), custCode);
    q.open();
    return q.isEmpty() ? QString() : q.field(0).asString();
}

} // namespace dx::orders
