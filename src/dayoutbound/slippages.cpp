/*
 * Builds the SQL for outbound slips and delivery receipts, then turns the results into print rows
 * and filled pages. Within each family the list, group and page requests share one set of joins
 * and filters, so a print run picks its slips by the same rules as the list. A run opens the group
 * query and, for each group, puts that group's code into a copy of the criteria, reads its rows,
 * cuts them into slices and hands a filled form to the caller's printPage. Nothing is kept between
 * calls, and the connection stays the caller's.
 */
#include "dayoutbound/slippages.h"

#include "platform/middleware/query.h"

#include <memory>

namespace dx::dayoutbound {
namespace {

// Blank and "0" both mean "no filter". Trimming serves the test only: the callers bind the value
// as it was given.
bool isChosen(const QString& v) {
    return !v.trimmed().isEmpty() && v != u"0";
}

// The counted slips of the period (A: the slip, C: its publisher).
void periodConditions(mw::SqlRequest& sql, const QString& grpCode, const QString& from, const QString& to) {
    // Opens the WHERE clause, so it must follow the joins, one of which has to supply alias C, and
    // precede every added AND. BETWEEN takes in both end days, so equal dates select one day.
    sql.add(QStringLiteral(" WHERE A.INV_DATE BETWEEN :F_DATE AND :T_DATE"))
        .add(QStringLiteral("   AND A.COMP_YN = 'Y' AND A.CANCEL_YN = 'N' AND A.IN_GB = '1'"))
        .add(QStringLiteral("   AND C.GRP_CODE = :GRP_CODE"));
    sql.bind(QStringLiteral("F_DATE"), from);
    sql.bind(QStringLiteral("T_DATE"), to);
    sql.bind(QStringLiteral("GRP_CODE"), grpCode);
}

void slipFilters(mw::SqlRequest& sql, const SlipCriteria& c) {
    periodConditions(sql, c.grpCode, c.fromDate, c.toDate);
    // Each optional condition adds its text and its parameter together, so no placeholder is left
    // without a value and no value without a placeholder.
    if (isChosen(c.salType)) {
        sql.add(QStringLiteral("   AND A.SAL_TYPE = :SAL_TYPE"));
        sql.bind(QStringLiteral("SAL_TYPE"), c.salType);
    }
    if (isChosen(c.deliGubun)) {
        sql.add(QStringLiteral("   AND A.DELI_GUBUN = :DELI_GUBUN"));
        sql.bind(QStringLiteral("DELI_GUBUN"), c.deliGubun);
    }
    if (!c.pubCode.trimmed().isEmpty()) {
        sql.add(QStringLiteral("   AND A.PUB_CODE = :PUB_CODE"));
        sql.bind(QStringLiteral("PUB_CODE"), c.pubCode);
    }
}

const QString slipColumns = QStringLiteral(
    "SELECT A.PUB_CODE, A.TRX_DATE, A.TRX_NUM, A.CUST_CODE, B.CUST_NAME, C.PUB_NAME, A.TOT_QTY, A.LUMP,"
    "       A.COMMENTS, B.REGION");
// Inner joins: a slip without a matching partner or publisher row drops out of the list, the
// groups and the pages alike.
const QString slipFrom = QStringLiteral(
    "  FROM DX_TRX_HDR A"
    "  JOIN DX_CUST_MST B ON B.PUB_CODE = A.PUB_CODE AND B.CUST_CODE = A.CUST_CODE"
    "  JOIN DX_PUB_MST C ON C.PUB_CODE = A.PUB_CODE");

// The receipt rows: the slips with their firm-wide partner, when the partner has one.
void receiptBase(mw::SqlRequest& sql, const ReceiptCriteria& c) {
    sql.add(QStringLiteral("  FROM DX_TRX_HDR A"))
        .add(QStringLiteral("  JOIN DX_CUST_MST B ON B.PUB_CODE = A.PUB_CODE AND B.CUST_CODE = A.CUST_CODE"))
        .add(QStringLiteral("  JOIN DX_PUB_MST C ON C.PUB_CODE = A.PUB_CODE"))
        .add(QStringLiteral("  LEFT JOIN DX_CUST_GRP D ON D.GRP_CODE = C.GRP_CODE AND D.PUCH_CODE = B.BX_CUST"));
    periodConditions(sql, c.grpCode, c.fromDate, c.toDate);
    // Tested on B and not on D, so the filter does not depend on the left join having found a
    // partner row.
    if (!c.puchCode.trimmed().isEmpty()) {
        sql.add(QStringLiteral("   AND B.BX_CUST = :PUCH_CODE"));
        sql.bind(QStringLiteral("PUCH_CODE"), c.puchCode);
    }
    if (isChosen(c.storeGb)) {
        sql.add(QStringLiteral("   AND C.STORE_GB = :STORE_GB"));
        sql.bind(QStringLiteral("STORE_GB"), c.storeGb);
    }
    if (isChosen(c.deliGubun)) {
        sql.add(QStringLiteral("   AND A.DELI_GUBUN = :DELI_GUBUN"));
        sql.bind(QStringLiteral("DELI_GUBUN"), c.deliGubun);
    } else {
        // No chosen class still means receipts only: "3" gives DELI_GUBUN = '3', while "0" or
        // blank gives both '3' and '4'.
        sql.add(QStringLiteral("   AND A.DELI_GUBUN IN ('3', '4')"));
    }
}

// N_CNT is 1 on a slip whose left join found no partner and 0 otherwise, so its sum is the number
// of unmatched slips.
const QString receiptColumns = QStringLiteral(
    "SELECT A.HEADER_ID, A.PUB_CODE, A.TRX_DATE, A.TRX_NUM, A.CUST_CODE, B.CUST_NAME, C.PUB_NAME, A.TOT_QTY, A.LUMP,"
    "       A.COMMENTS, D.REGION, D.PUCH_CODE, D.PUCH_NAME, CASE WHEN D.PUCH_CODE IS NULL THEN 1 ELSE 0 END AS N_CNT,"
    "       FN_HWAN_QTY(A.HEADER_ID) AS HWAN_QTY");

} // namespace

mw::SqlRequest SlipListSql(const SlipCriteria& c) {
    mw::SqlRequest sql;
    sql.add(slipColumns).add(slipFrom);
    slipFilters(sql, c);
    sql.add(QStringLiteral(" ORDER BY C.PUB_NAME, A.TRX_DATE, A.TRX_NUM"));
    return sql;
}

mw::SqlRequest SlipGroupsSql(const SlipCriteria& c) {
    mw::SqlRequest sql;
    sql.add(QStringLiteral("SELECT DISTINCT A.PUB_CODE, C.PUB_NAME")).add(slipFrom);
    slipFilters(sql, c);
    // The code after the name keeps two publishers of the same name in a fixed order.
    sql.add(QStringLiteral(" ORDER BY C.PUB_NAME, A.PUB_CODE"));
    return sql;
}

mw::SqlRequest SlipPageSql(const SlipCriteria& c, const QString& pubCode) {
    // Works on a copy, so the other filters stay and the caller's criteria are untouched. A blank
    // pubCode would drop the filter and bring back every publisher.
    SlipCriteria one = c;
    one.pubCode = pubCode;
    mw::SqlRequest sql;
    sql.add(slipColumns).add(slipFrom);
    slipFilters(sql, one);
    sql.add(QStringLiteral(" ORDER BY A.TRX_DATE, A.TRX_NUM"));
    return sql;
}

mw::SqlRequest ReceiptListSql(const ReceiptCriteria& c) {
    mw::SqlRequest sql;
    sql.add(receiptColumns);
    receiptBase(sql, c);
    sql.add(QStringLiteral(" ORDER BY D.PUCH_NAME, C.PUB_NAME, A.TRX_DATE, A.TRX_NUM"));
    return sql;
}

mw::SqlRequest ReceiptGroupsSql(const ReceiptCriteria& c) {
    mw::SqlRequest sql;
    sql.add(QStringLiteral("SELECT DISTINCT D.PUCH_CODE, D.PUCH_NAME, D.REGION, D.TEL_NUM1, D.FAX,"))
        .add(QStringLiteral("       concat(D.ADDRESS1, ' ', D.ADDRESS2) AS ADDRESS"));
    receiptBase(sql, c);
    // Unmatched slips have no partner to head a page and form no group. The condition can start
    // with AND because receiptBase has already opened the WHERE.
    sql.add(QStringLiteral("   AND D.PUCH_CODE IS NOT NULL"))
        .add(QStringLiteral(" ORDER BY D.PUCH_NAME, D.PUCH_CODE"));
    return sql;
}

mw::SqlRequest ReceiptPageSql(const ReceiptCriteria& c, const QString& puchCode) {
    ReceiptCriteria one = c;
    one.puchCode = puchCode;
    mw::SqlRequest sql;
    sql.add(receiptColumns);
    receiptBase(sql, one);
    sql.add(QStringLiteral(" ORDER BY D.PUCH_NAME, C.PUB_NAME, A.TRX_DATE, A.TRX_NUM"));
    return sql;
}

namespace {

// Binds the parameters by name before open() runs the statement. The caller owns the query and has
// to hold it while reading fields.
std::unique_ptr<mw::Query> run(mw::Connection& db, const mw::SqlRequest& sql) {
    auto q = std::make_unique<mw::Query>(&db);
    q->setSql(sql.text());
    for (const auto& p : sql.params) q->addParam(p.first, p.second);
    q->open();
    return q;
}

QString text(mw::Query& q, const char* field) {
    return q.fieldByName(QString::fromLatin1(field)).asString();
}
double number(mw::Query& q, const char* field) {
    return q.fieldByName(QString::fromLatin1(field)).asFloat();
}

} // namespace

std::vector<SlipPaperRow> SlipRows(mw::Connection& db, const SlipCriteria& c, const QString& pubCode) {
    auto q = run(db, SlipPageSql(c, pubCode));
    std::vector<SlipPaperRow> rows;
    rows.reserve(static_cast<size_t>(q->recordCount()));
    for (q->first(); !q->eof(); q->next()) {
        SlipPaperRow r;
        // Taken before the push, so the first row gets 0 + 1 = 1. The count runs on across the
        // pages of a group.
        r.pNo = QString::number(rows.size() + 1);
        r.pRegion = text(*q, "REGION");
        r.pCustName = text(*q, "CUST_NAME");
        r.pQty = number(*q, "TOT_QTY");
        r.pLump = number(*q, "LUMP");
        r.pPubName = text(*q, "PUB_NAME");
        // The whole period, the same on each row, not the slip's own TRX_DATE.
        r.pTrxDate = c.fromDate + QStringLiteral(" ~ ") + c.toDate;
        r.pPubCode = text(*q, "PUB_CODE");
        rows.push_back(r);
    }
    return rows;
}

// On a receipt the names change places: the customer column holds the publisher, and the publisher
// column holds the partner. Region, telephone, fax and address come from the group, so each row
// repeats them.
std::vector<ReceiptPaperRow> ReceiptRows(mw::Connection& db, const ReceiptCriteria& c, const ReceiptGroup& g) {
    auto q = run(db, ReceiptPageSql(c, g.puchCode));
    std::vector<ReceiptPaperRow> rows;
    rows.reserve(static_cast<size_t>(q->recordCount()));
    for (q->first(); !q->eof(); q->next()) {
        ReceiptPaperRow r;
        r.pNo = QString::number(rows.size() + 1);
        r.pRegion = g.region;
        r.pCustName = text(*q, "PUB_NAME");
        r.pQty = number(*q, "TOT_QTY");
        r.pLump = number(*q, "LUMP");
        r.pPubName = g.puchName;
        r.pTrxDate = c.toDate;
        r.pTel = QStringLiteral("전화: ") + g.tel + QStringLiteral(" 팩스: ") + g.fax;
        r.pAddress = g.address;
        rows.push_back(r);
    }
    return rows;
}

PrintRunResult PrintSlipPages(mw::Connection& db, const SlipCriteria& c, const PrintPage& printPage) {
    PrintRunResult result;
    // This query stays open while SlipRows opens another on the same connection for each group.
    auto groups = run(db, SlipGroupsSql(c));
    // Set before the loop, so it includes the groups skipped below.
    result.groups = groups->recordCount();
    // One form serves the whole run and SetPage refills it, so printPage must finish with a page
    // before it returns.
    TPCR0170F form;
    for (groups->first(); !groups->eof(); groups->next()) {
        const std::vector<SlipPaperRow> rows = SlipRows(db, c, text(*groups, "PUB_CODE"));
        // The rows are read by a later query than the groups, so a slip cancelled in between can
        // leave its group empty.
        if (rows.empty()) {
            result.emptyGroups << text(*groups, "PUB_NAME");
            continue;
        }
        for (const PageSlice& page : PageSlices(static_cast<int>(rows.size()), kSlipRowsPerPage)) {
            form.SetPage(rows, page);
            printPage(form);
            ++result.pages;
        }
    }
    return result;
}

PrintRunResult PrintReceiptPages(mw::Connection& db, const ReceiptCriteria& c, const PrintPage& printPage) {
    PrintRunResult result;
    auto groups = run(db, ReceiptGroupsSql(c));
    result.groups = groups->recordCount();
    TPCR0300F form;
    for (groups->first(); !groups->eof(); groups->next()) {
        // Filled by position, in the member order of ReceiptGroup. All six are strings, so the
        // compiler would not notice two that were swapped.
        const ReceiptGroup g{text(*groups, "PUCH_CODE"), text(*groups, "PUCH_NAME"), text(*groups, "REGION"),
                             text(*groups, "TEL_NUM1"),  text(*groups, "FAX"),       text(*groups, "ADDRESS")};
        const std::vector<ReceiptPaperRow> rows = ReceiptRows(db, c, g);
        if (rows.empty()) {
            result.emptyGroups << g.puchName;
            continue;
        }
        for (const PageSlice& page : PageSlices(static_cast<int>(rows.size()), kReceiptRowsPerPage)) {
            form.SetPage(rows, page);
            printPage(form);
            // Counted once printPage has returned. An exception from it ends the run, and the
            // result is lost with it.
            ++result.pages;
        }
    }
    return result;
}

} // namespace dx::dayoutbound
