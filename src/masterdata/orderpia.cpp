/*
 * Supplies the SQL and the grid columns for the table that matches orderer codes to a publisher's
 * partners. The search takes optional filters, while loading and the existence test address one
 * record by its full key of publisher, partner and order code. Values typed by the user travel as
 * bound parameters and are not put into the SQL text.
 */
#include "masterdata/orderpia.h"

#include "core/caretlist.h"
#include "core/helpers.h"

namespace dx::orderpia {

using pattern::ListColumn;
using mw::SqlRequest;

namespace {

// Takes the request by value, so the caller's copy stays unchanged. The SQL text must contain all
// three placeholders under exactly these names.
SqlRequest byKeys(SqlRequest sql, const QString& pubCode, const QString& custCode, const QString& orderCode) {
    sql.bind(QStringLiteral("PUB_CODE"), pubCode)
        .bind(QStringLiteral("CUST_CODE"), custCode)
        .bind(QStringLiteral("ORDER_CODE"), orderCode);
    return sql;
}

} // namespace

// Only the publisher is always applied; a blank filter adds no condition. The joins are inner
// ones, so a row is listed only if its publisher, its partner and both user names are found.
SqlRequest SearchSql(const QString& pubCode, const QString& custName, const QString& orderCode) {
    SqlRequest sql;
    sql.add(QStringLiteral("SELECT A.PUB_CODE, B.PUB_NAME, A.CUST_CODE, C.CUST_NAME, A.ORDER_CODE, A.COMMENTS,"))
        .add(QStringLiteral("       D.USER_NAME AS CRE_NAME, A.CRE_DATE, E.USER_NAME AS MOD_NAME, A.MOD_DATE"))
        .add(QStringLiteral("  FROM ORDERPIA_MATCH A"))
        .add(QStringLiteral("  JOIN DX_PUB_MST B ON B.PUB_CODE = A.PUB_CODE"))
        .add(QStringLiteral("  JOIN DX_CUST_MST C ON C.PUB_CODE = A.PUB_CODE AND C.CUST_CODE = A.CUST_CODE"))
        .add(QStringLiteral("  JOIN DX_USER_NAMES D ON D.USER_ID = A.CRE_EMP"))
        .add(QStringLiteral("  JOIN DX_USER_NAMES E ON E.USER_ID = A.MOD_EMP"))
        .add(QStringLiteral(" WHERE A.PUB_CODE = :PUB_CODE"));
    sql.bind(QStringLiteral("PUB_CODE"), pubCode);
    // Each clause is added together with its binding, so no parameter is bound without a
    // placeholder. The text is trimmed and escaped before the wildcards go round it: " Kim "
    // becomes "%Kim%" and matches anywhere in the name.
    if (!Trim(custName).isEmpty()) {
        sql.add(QStringLiteral("   AND C.CUST_NAME LIKE :CUST_NAME"));
        sql.bind(QStringLiteral("CUST_NAME"), u'%' + LikeEscape(Trim(custName)) + u'%');
    }
    // The order code is compared whole, unlike the name: "A1" does not find "A12".
    if (!Trim(orderCode).isEmpty()) {
        sql.add(QStringLiteral("   AND A.ORDER_CODE = :ORDER_CODE"));
        sql.bind(QStringLiteral("ORDER_CODE"), Trim(orderCode));
    }
    return sql;
}

QList<ListColumn> ListColumns() {
    const auto left = Qt::AlignLeft | Qt::AlignVCenter;
    const auto centre = Qt::AlignCenter;
    QList<ListColumn> cols = {
        {QStringLiteral("CUST_CODE"), QStringLiteral("코드"), QStringLiteral(",0"), {}, centre},
        {QStringLiteral("CUST_NAME"), QStringLiteral("거래처명"), {}, {}, left},
        {QStringLiteral("ORDER_CODE"), QStringLiteral("오더피아코드"), {}, {}, centre},
        {QStringLiteral("COMMENTS"), QStringLiteral("메모"), {}, {}, left},
        {QStringLiteral("CRE_NAME"), QStringLiteral("등록사원"), {}, {}, left},
        {QStringLiteral("CRE_DATE"), QStringLiteral("등록일자"), {}, {}, centre},
        {QStringLiteral("MOD_NAME"), QStringLiteral("수정사원"), {}, {}, left},
        {QStringLiteral("MOD_DATE"), QStringLiteral("수정일자"), {}, {}, centre},
    };
    // Matched to the columns by position, so a column added, removed or moved above needs the same
    // change here. The loop runs over the columns, and a shorter array would be read past its end.
    const int widths[] = {80, 200, 100, 220, 80, 130, 80, 130};
    for (int i = 0; i < cols.size(); ++i)
        cols[i].width = widths[i];
    return cols;
}

// The left joins let a record load for editing even when its publisher or partner row is not
// found; the name is then null. A.* brings in the table's own columns, and the two names are added
// for display.
SqlRequest LoadSql(const QString& pubCode, const QString& custCode, const QString& orderCode) {
    SqlRequest sql;
    sql.add(QStringLiteral("SELECT A.*, B.PUB_NAME, C.CUST_NAME"))
        .add(QStringLiteral("  FROM ORDERPIA_MATCH A"))
        .add(QStringLiteral("  LEFT JOIN DX_PUB_MST B ON B.PUB_CODE = A.PUB_CODE"))
        .add(QStringLiteral("  LEFT JOIN DX_CUST_MST C ON C.PUB_CODE = A.PUB_CODE AND C.CUST_CODE = A.CUST_CODE"))
        .add(QStringLiteral(" WHERE A.PUB_CODE = :PUB_CODE AND A.CUST_CODE = :CUST_CODE AND A.ORDER_CODE = :ORDER_CODE"));
    return byKeys(sql, pubCode, custCode, orderCode);
}

// Yields a single 1 if the key is taken and no row otherwise, which TPAP0141F::DuplicateCheck
// tells apart by testing for an empty value.
SqlRequest ExistsSql(const QString& pubCode, const QString& custCode, const QString& orderCode) {
    return byKeys(SqlRequest(QStringLiteral("SELECT 1 FROM ORDERPIA_MATCH WHERE PUB_CODE = :PUB_CODE"
                                            " AND CUST_CODE = :CUST_CODE AND ORDER_CODE = :ORDER_CODE")),
                  pubCode, custCode, orderCode);
}

} // namespace dx::orderpia
