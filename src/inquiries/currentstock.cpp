/*
 * Turns the search criteria into one statement with two levels. The inner query joins stock, book
 * and class names and computes the derived columns; the outer one filters on those columns, which
 * cannot be named in the WHERE of the level that defines them. The small helpers decide how the
 * search text and the comparison are read before they reach the statement.
 */
#include "inquiries/currentstock.h"

#include "core/caretlist.h"
#include "core/helpers.h"

namespace dx::inquiries {

QStringList QtyOperators() {
    return {QStringLiteral("X"), QStringLiteral(">"), QStringLiteral("<"), QStringLiteral("="), QStringLiteral(">="),
            QStringLiteral("<=")};
}

QString QtyOperatorSql(const QString& value) {
    for (const QString& op : QtyOperators())
        if (op != u"X" && op == value) return op;
    return {};
}

bool QtyRefused(const CurrentStockCriteria& c) {
    // A quantity of -1 is refused with ">" but accepted with "X", where it never reaches the
    // statement.
    return c.qty < 0 && !QtyOperatorSql(c.qtyOperator).isEmpty();
}

bool IsBarcodePrefix(const QString& trimmedText) {
    if (trimmedText.size() < 12) return false;
    for (const QChar ch : trimmedText)
        if (ch < u'0' || ch > u'9') return false;
    return true;
}

QStringList RackFields() {
    return {QStringLiteral("RELE_LOC"),   QStringLiteral("KEEP_LOC"),   QStringLiteral("KEEP_LOC1"),
            QStringLiteral("KEEP_LOC2"),  QStringLiteral("KEEP_LOC3"),  QStringLiteral("KEEP_LOC4"),
            QStringLiteral("KEEP_LOC5"),  QStringLiteral("BKEEP_LOC1"), QStringLiteral("BKEEP_LOC2"),
            QStringLiteral("BKEEP_LOC3"), QStringLiteral("BKEEP_LOC4"), QStringLiteral("BKEEP_LOC5")};
}

// Stock columns by example: QTY_A 5, QTY_B 10 and QTY_D 3 give QTY_S 7 and ST_QTY 15. PRICE_CHK is
// Y for a book's only row even without stock; with several rows, those with both quantities 0 get
// N.
mw::SqlRequest CurrentStockSql(const CurrentStockCriteria& c) {
    mw::SqlRequest sql;
    sql.add(QStringLiteral("SELECT X.* FROM ("))
        .add(QStringLiteral("SELECT A.PUB_CODE, A.GOOD_CODE, A.BAR_CODE, A.CONVERT_CODE, G.SET_BARCODE, A.BOOK_NAME,"))
        .add(QStringLiteral("       A.PUB_NAME, A.AUTHOR, A.PRICE, A.USE_YN, A.QTY_A, A.QTY_B, A.QTY_D,"))
        .add(QStringLiteral("       A.QTY_B - A.QTY_D AS QTY_S, A.QTY_A + A.QTY_B AS ST_QTY,"))
        // A book is its publisher and code: a code repeats across publishers.
        .add(QStringLiteral("       CASE WHEN COUNT(*) OVER (PARTITION BY A.PUB_CODE, A.GOOD_CODE) = 1 THEN 'Y'"))
        .add(QStringLiteral("            WHEN A.QTY_A = 0 AND A.QTY_B = 0 THEN 'N' ELSE 'Y' END AS PRICE_CHK,"))
        .add(QStringLiteral("       G.RELE_LOC, G.KEEP_LOC, G.KEEP_LOC1, G.KEEP_LOC2, G.KEEP_LOC3, G.KEEP_LOC4, G.KEEP_LOC5,"))
        .add(QStringLiteral("       G.BKEEP_LOC1, G.BKEEP_LOC2, G.BKEEP_LOC3, G.BKEEP_LOC4, G.BKEEP_LOC5,"))
        .add(QStringLiteral("       A.CHANGE_NUM, A.BUNCH_NUM, B.ETC_NAME AS CLASS_NAME, C.ETC_NAME AS SERIES_NAME,"))
        .add(QStringLiteral("       substr(FN_LOOKUP_NAME('GOOD_TYPE', G.GOOD_TYPE, '2'), 1, 10) AS TYPE_NAME,"))
        .add(QStringLiteral("       substr(FN_LOOKUP_NAME('GOOD_STATUS', G.GOOD_STATUS, '2'), 1, 10) AS STATUS_NAME,"))
        .add(QStringLiteral("       substr(FN_DAY_ADD_DOT(G.PUBLISH_DATE), 1, 10) AS PUBL_DATE"));
    sql.add(c.locGu == u"1" ? QStringLiteral("  FROM DX_GOOD_MST_VIEW A") : QStringLiteral("  FROM DX_GOOD_MST_VIEW2 A"))
        .add(QStringLiteral("  JOIN DX_GOOD_MST G ON G.PUB_CODE = A.PUB_CODE AND G.GOOD_CODE = A.GOOD_CODE"))
        .add(QStringLiteral("  LEFT JOIN DX_ETC_MST B ON B.PUB_CODE = A.PUB_CODE AND B.TYPE_CODE = 'BOOK_CLASS'"))
        .add(QStringLiteral("                        AND B.ETC_CODE = G.CLASS_CODE"))
        .add(QStringLiteral("  LEFT JOIN DX_ETC_MST C ON C.PUB_CODE = A.PUB_CODE AND C.TYPE_CODE = 'BOOK_SERIES'"))
        .add(QStringLiteral("                        AND C.ETC_CODE = A.SERIES_CODE"))
        .add(QStringLiteral(" WHERE A.GRP_CODE = :GRP_CODE"));
    sql.bind(QStringLiteral("GRP_CODE"), c.grpCode);
    // This filter sits in the inner query, so rows it drops do not count in PRICE_CHK. If a book
    // has one unused row and one row in use without stock, the latter is alone and keeps Y; with
    // unused books included there are two rows and it gets N.
    if (c.unusedOut) sql.add(QStringLiteral("   AND A.USE_YN = 'Y'"));
    if (!Trim(c.pubCode).isEmpty()) {
        sql.add(QStringLiteral("   AND A.PUB_CODE = :PUB_CODE"));
        sql.bind(QStringLiteral("PUB_CODE"), c.pubCode);
    }
    const QString text = Trim(c.bookText);
    // Eleven digits are still searched as a title. A barcode needs no LikeEscape, as digits
    // contain no LIKE wildcards.
    if (IsBarcodePrefix(text)) {
        sql.add(QStringLiteral("   AND A.BAR_CODE LIKE concat(:BAR_CODE, '%')"));
        sql.bind(QStringLiteral("BAR_CODE"), text);
    } else if (!text.isEmpty()) {
        // Spaces are removed and case is levelled on both sides, so "harry potter" becomes
        // "HARRYPOTTER" and also finds a title written without the space.
        QString part = text;
        part.remove(u' ');
        sql.add(QStringLiteral("   AND UPPER(REPLACE(A.BOOK_NAME, ' ', '')) LIKE concat('%', :BOOK_NAME, '%')"));
        sql.bind(QStringLiteral("BOOK_NAME"), LikeEscape(part.toUpper()));
    }
    // The constant condition lets each optional filter below begin with AND, whichever of them
    // apply.
    sql.add(QStringLiteral(") X WHERE 1 = 1"));
    if (c.priceOut) sql.add(QStringLiteral("   AND X.PRICE_CHK = 'Y'"));
    if (c.noStockOut) sql.add(QStringLiteral("   AND X.ST_QTY <> 0"));
    // An operator cannot be a bound parameter, so it is placed in the text, while the quantity is
    // bound.
    const QString op = QtyOperatorSql(c.qtyOperator);
    if (!op.isEmpty()) {
        // The operator comes from the fixed list above, never from what the combo shows.
        sql.add(QStringLiteral("   AND X.QTY_A %1 CAST(:QTY AS numeric)").arg(op));
        sql.bind(QStringLiteral("QTY"), c.qty);
    }
    // Code and price settle the order of rows with the same title.
    sql.add(QStringLiteral(" ORDER BY X.BOOK_NAME, X.PUB_CODE, X.GOOD_CODE, X.PRICE"));
    return sql;
}

} // namespace dx::inquiries
