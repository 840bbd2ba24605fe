/*
 * Builds the SQL for a day's slips at two depths and formats the share of them already processed.
 * The summary request gives one row per publisher of a group; the detail request takes one
 * publisher and returns its slips, their lines and a grand total. Both pass through
 * slipConditions(), so they share the same conditions on date, status, kind and store class.
 * Nothing here runs a query: callers open the requests and read the columns by their aliases.
 */
#include "dayoutbound/orderstatus.h"

#include "platform/formatfloat.h"

namespace dx::dayoutbound {
namespace {

// The condition each kind puts on the slip's distribution class; fixed texts only.
QString kindCondition(const QString& kind) {
    if (kind == u"1") return QStringLiteral("A.SAL_TYPE IN ('1', '6', '8', '9')");
    if (kind == u"2" || kind == u"3" || kind == u"4" || kind == u"5") return QStringLiteral("A.SAL_TYPE = '%1'").arg(kind);
    // Excludes the classes the other kinds name, so kinds 1 to 7 never overlap: class '6', for
    // example, counts under kind "1", not here. A null SAL_TYPE fails NOT IN as well, so such a
    // slip appears only when no kind is applied.
    if (kind == u"6") return QStringLiteral("A.SAL_TYPE NOT IN ('1', '2', '3', '4', '5', '6', '8', 'C', '9')");
    if (kind == u"7") return QStringLiteral("A.SAL_TYPE = 'C'");
    // Kind "9" and unknown values end here, and slipConditions() then adds no SAL_TYPE condition.
    return {};
}

// Blank text and "0" both mean no restriction, so a combo without entries, whose data reads as an
// empty string, filters nothing.
bool chosen(const QString& v) {
    return !v.trimmed().isEmpty() && v != u"0";
}

// The counted slips of the day, with the criteria's conditions and their values.
void slipConditions(mw::SqlRequest& sql, const OrderStatusCriteria& c) {
    // Each fragment opens with AND, so the caller must already have written a WHERE with a first
    // condition, and must use the aliases A for the header, B for the line and P for the
    // publisher.
    sql.add(QStringLiteral("   AND A.INV_DATE = :TRX_DATE AND A.COMP_YN = 'Y' AND A.CANCEL_YN = 'N'"))
        .add(QStringLiteral("   AND B.CANCEL_YN = 'N' AND A.IN_GB = '1'"));
    sql.bind(QStringLiteral("TRX_DATE"), c.invDate);
    const QString k = kindCondition(c.kind);
    if (!k.isEmpty()) sql.add(QStringLiteral("   AND ") + k);
    // The delivery class belongs to "시내" alone.
    if (c.kind == u"1" && chosen(c.deliGubun)) {
        // Text and value are added together, so the placeholder is in the request only when its
        // value is bound.
        sql.add(QStringLiteral("   AND A.DELI_GUBUN = :DELI_GUBUN"));
        sql.bind(QStringLiteral("DELI_GUBUN"), c.deliGubun);
    }
    if (chosen(c.storeGb)) {
        sql.add(QStringLiteral("   AND P.STORE_GB = :STORE_GB"));
        sql.bind(QStringLiteral("STORE_GB"), c.storeGb);
    }
}

} // namespace

// The values are the keys of kindCondition(): a new entry needs a branch there, or it filters
// nothing, just like "9".
QList<QPair<QString, QString>> DeliveryKinds() {
    return {{QStringLiteral("시내"), QStringLiteral("1")}, {QStringLiteral("지방"), QStringLiteral("2")},
            {QStringLiteral("철도"), QStringLiteral("3")}, {QStringLiteral("화물"), QStringLiteral("4")},
            {QStringLiteral("택배"), QStringLiteral("5")}, {QStringLiteral("기타"), QStringLiteral("6")},
            {QStringLiteral("루마"), QStringLiteral("7")}, {QStringLiteral("전체"), QStringLiteral("9")}};
}

mw::SqlRequest OrderSummarySql(const OrderStatusCriteria& c) {
    mw::SqlRequest sql;
    // The outer SELECT is needed because MI_QTY is computed from aliases the inner one defines.
    // With 30 ordered, 20 new and 35 processed it gives 30 + 20 - 35 = 15. An ORD_TYPE other than
    // '1', null included, counts as new.
    sql.add(QStringLiteral("SELECT X.*, X.ORD_QTY + X.NEW_QTY - X.PRS_QTY AS MI_QTY FROM ("))
        .add(QStringLiteral("SELECT A.PUB_CODE, P.PUB_NAME, COUNT(DISTINCT B.GOOD_CODE) AS JONG_QTY,"))
        .add(QStringLiteral("       SUM(B.QTY) AS TOT_QTY,"))
        .add(QStringLiteral("       SUM(CASE WHEN A.ORD_TYPE = '1' THEN B.QTY ELSE 0 END) AS ORD_QTY,"))
        .add(QStringLiteral("       SUM(CASE WHEN A.ORD_TYPE = '1' THEN 0 ELSE B.QTY END) AS NEW_QTY,"))
        .add(QStringLiteral("       SUM(CASE WHEN A.END_YN = 'Y' THEN B.QTY ELSE 0 END) AS PRS_QTY"))
        .add(QStringLiteral("  FROM DX_TRX_HDR A"))
        .add(QStringLiteral("  JOIN DX_TRX_DTL B ON B.HEADER_ID = A.HEADER_ID"))
        .add(QStringLiteral("  JOIN DX_PUB_MST P ON P.PUB_CODE = A.PUB_CODE"))
        .add(QStringLiteral(" WHERE P.GRP_CODE = :GRP_CODE"));
    sql.bind(QStringLiteral("GRP_CODE"), c.grpCode);
    // Has to stay between the WHERE above and the GROUP BY below.
    slipConditions(sql, c);
    sql.add(QStringLiteral(" GROUP BY A.PUB_CODE, P.PUB_NAME) X"))
        .add(QStringLiteral(" ORDER BY X.PUB_CODE"));
    return sql;
}

mw::SqlRequest OrderDetailSql(const OrderStatusCriteria& c, const QString& pubCode, DrillKind kind) {
    mw::SqlRequest sql;
    // GRD tells the levels apart: GROUPING sets one bit each for a rolled-up HEADER_ID and
    // BOOK_NAME, giving 0 for a line, 1 for a slip row and 3 for the grand total. CUST_CODE is
    // null on rolled-up rows, which is how DPUB_NAME shows the slip's number on a slip row and the
    // publisher on a line. DST_QTY carries a figure on lines alone.
    sql.add(QStringLiteral("SELECT Y.*,"))
        .add(QStringLiteral("       CASE WHEN Y.GRD = 0 THEN Y.ST_QTY ELSE 0 END AS DST_QTY,"))
        .add(QStringLiteral("       CASE WHEN Y.END_YN = 'Y' THEN '출고' WHEN Y.JIP_YN = 'Y' THEN '명세서' END AS END_NAME,"))
        .add(QStringLiteral("       substr(FN_LOOKUP_NAME('SAL_TYPE', Y.SAL_TYPE, '2'), 1, 6) AS SAL_NAME,"))
        .add(QStringLiteral("       CASE WHEN Y.CUST_CODE IS NULL THEN Y.DISP_SLIP ELSE Y.PUB_NAME END AS DPUB_NAME"))
        .add(QStringLiteral("  FROM ("))
        .add(QStringLiteral("SELECT L.HEADER_ID, L.TRX_DATE, L.TRX_NUM, L.DISP_SLIP, L.CUST_CODE, L.CUST_NAME, L.BAR_CODE,"))
        .add(QStringLiteral("       L.BOOK_NAME, L.PUB_NAME, L.REGION, L.END_YN, L.COMMENTS, L.SAL_TYPE, L.JIP_YN,"))
        .add(QStringLiteral("       SUM(L.QTY) AS QTY, SUM(L.QTY_A) AS ST_QTY,"))
        .add(QStringLiteral("       GROUPING(L.HEADER_ID, L.BOOK_NAME) AS GRD,"))
        .add(QStringLiteral("       -ROW_NUMBER() OVER (PARTITION BY L.HEADER_ID ORDER BY L.BOOK_NAME) AS R_CNT,"))
        .add(QStringLiteral("       ROW_NUMBER() OVER (PARTITION BY L.HEADER_ID ORDER BY L.BOOK_NAME DESC) AS T_CNT"))
        .add(QStringLiteral("  FROM (SELECT A.HEADER_ID, A.TRX_DATE, A.TRX_NUM,"))
        .add(QStringLiteral("               concat(A.TRX_DATE, '-', A.TRX_NUM, '(', to_char(A.CRE_DATE, 'HH24:MI'), ')') AS DISP_SLIP,"))
        .add(QStringLiteral("               A.CUST_CODE, C.CUST_NAME, C.REGION, G.BAR_CODE, G.BOOK_NAME, P.PUB_NAME,"))
        .add(QStringLiteral("               A.END_YN, A.JIP_YN, A.COMMENTS, A.SAL_TYPE, B.QTY, G.QTY_A"))
        .add(QStringLiteral("          FROM DX_TRX_HDR A"))
        .add(QStringLiteral("          JOIN DX_TRX_DTL B ON B.HEADER_ID = A.HEADER_ID"))
        .add(QStringLiteral("          JOIN DX_PUB_MST P ON P.PUB_CODE = A.PUB_CODE"))
        .add(QStringLiteral("          JOIN DX_GOOD_MST_VIEW G ON G.PUB_CODE = B.PUB_CODE AND G.GOOD_CODE = B.GOOD_CODE"))
        .add(QStringLiteral("                                 AND G.PRICE = B.PRICE"))
        .add(QStringLiteral("          JOIN DX_CUST_MST C ON C.PUB_CODE = A.PUB_CODE AND C.CUST_CODE = A.CUST_CODE"))
        .add(QStringLiteral("         WHERE A.PUB_CODE = :PUB_CODE"));
    sql.bind(QStringLiteral("PUB_CODE"), pubCode);
    slipConditions(sql, c);
    // The END_YN test is the one PRS_QTY is summed by in the summary; DrillKind::All adds no
    // condition.
    if (kind == DrillKind::Processed) sql.add(QStringLiteral("   AND A.END_YN = 'Y'"));
    if (kind == DrillKind::Remaining) sql.add(QStringLiteral("   AND A.END_YN = 'N'"));
    // Each bracketed list rolls up as a unit, which leaves just three levels: line, slip and
    // everything. In the ORDER BY, R_CNT * GRD is 0 on a line and negative on the slip's own row,
    // which puts that row ahead of its lines.
    sql.add(QStringLiteral("       ) L"))
        .add(QStringLiteral(" GROUP BY ROLLUP ((L.HEADER_ID, L.TRX_DATE, L.TRX_NUM, L.DISP_SLIP),"))
        .add(QStringLiteral("                  (L.CUST_CODE, L.CUST_NAME, L.BAR_CODE, L.BOOK_NAME, L.PUB_NAME, L.REGION,"))
        .add(QStringLiteral("                   L.END_YN, L.COMMENTS, L.SAL_TYPE, L.JIP_YN))"))
        .add(QStringLiteral(") Y"))
        // The slip row first, its lines by descending title; the grand total last.
        .add(QStringLiteral(" ORDER BY Y.HEADER_ID, Y.R_CNT * Y.GRD, Y.T_CNT"));
    return sql;
}

QString ProcessedShare(double processed, double ordered, double newBooks) {
    // 35 processed of 30 ordered plus 20 new gives 35 / 50 * 100 = 70. The zero test avoids a
    // division by zero when there are no quantities.
    const double base = ordered + newBooks;
    const double share = base == 0 ? 0 : processed / base * 100;
    return FormatFloat(QStringLiteral("#,##0.##"), share) + QStringLiteral("(%)");
}

} // namespace dx::dayoutbound
