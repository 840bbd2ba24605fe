// Sales by book (TPCP0080F) of a publisher with 20,000 books over a year of 10,000,000 movements
// (the first argument gives another count): seven in ten are outbound slip lines (twenty a slip),
// three in twenty return lines (ten a return), the rest inbound ledger rows; every confirmed line
// has its ledger row. The year searched through the screen (statement, dataset, grid with its
// columns and footer sums, first paint of the master) beside a bare set-based statement of the
// same figures through libpq (the last stock closing read first, then the sales, returns, inbound
// copies and stock per book with every bound known). Both run as the staff user, under the same
// row policies. Then January to October are closed through the monthly stock closing and both
// are timed again, and every row of the screen's function is compared with the bare statement's.
#include "bookbench.h"
#include "goal.h"

#include "statistics/bookstatscreens.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QTimer>

namespace {

const std::string kPub = "009911";

// The year 2081, documents in date order (so the ledger is appended as it would be), every 25th
// slip or return left unconfirmed, every 40th cancelled and every 100th line cancelled; one slip in
// 97 a donation slip and one in 50 to each of the two named partners.
void addYear(stockbench::Session& s, long count) {
    const long outLines = count * 70 / 100, retLines = count * 15 / 100, inbound = count - outLines - retLines;
    const long slips = (outLines + 19) / 20, rets = (retLines + 9) / 10;
    const long slipsADay = (slips + 364) / 365, retsADay = (rets + 364) / 365, inADay = (inbound + 364) / 365;
    const std::string p = "'" + kPub + "'";
    auto day = [](const std::string& g, long perDay) {
        return "to_char(DATE '2081-01-01' + (" + g + " / " + std::to_string(perDay) + ")::int, 'YYYYMMDD')";
    };
    auto num = [](const std::string& g, long perDay) {
        return "lpad((1 + " + g + " % " + std::to_string(perDay) + ")::text, 4, '0')";
    };
    // Each book's lines fall on other slips from one round of the books to the next, so that every
    // book has some confirmed sales.
    const std::string book = "(1 + (k::bigint * 7919 + k / " + std::to_string(bookbench::kBooks) + ") % " +
                             std::to_string(bookbench::kBooks) + ")";
    const std::string price = "(10000 + (" + book + " % 50) * 500)";
    const std::string shop = "CASE WHEN g % 50 = 1 THEN 'S9999998' WHEN g % 50 = 2 THEN 'S9999999' "
                             "ELSE 'S' || lpad((1 + (g::bigint * 7919) % " + std::to_string(bookbench::kShops) +
                             ")::text, 7, '0') END";
    s.exec("SET session_replication_role = replica;"
           "INSERT INTO dx_trx_hdr (header_id, pub_code, trx_date, trx_num, cust_code, in_gb, trx_type_id, out_type,"
           "                        sal_type, ord_type, sel_type, comp_yn, cancel_yn, cre_date, cre_emp)"
           " SELECT 'CH' || d || " + p + " || n, " + p + ", d, n, " + shop + ", '1', '1',"
           "        CASE WHEN g % 97 = 5 THEN '04' ELSE '01' END, '1', '1', 'A',"
           "        CASE WHEN g % 25 = 0 THEN 'N' ELSE 'Y' END, CASE WHEN g % 40 = 3 THEN 'Y' ELSE 'N' END,"
           "        LOCALTIMESTAMP(0), 'VT0001'"
           "   FROM generate_series(0, " + std::to_string(slips - 1) + ") g,"
           "   LATERAL (SELECT " + day("g", slipsADay) + " d, " + num("g", slipsADay) + " n) x;"
           "INSERT INTO dx_trx_dtl (header_id, pub_code, trx_date, trx_num, line_num, good_code, loc_code, price, qty,"
           "                        out_rate, out_price, amt, tax_yn, tax_amt, cancel_yn, grade)"
           " SELECT 'CH' || d || " + p + " || n, " + p + ", d, n, lpad((1 + k % 20)::text, 4, '0'), " +
           bookbench::bookCodeSql(kPub, book) + ", '999999', " + price + ", 1 + k % 9, 60, " + price + " * 0.6,"
           "        (1 + k % 9) * " + price + " * 0.6, 'N', 0, CASE WHEN (k + k / 20000) % 100 = 7 THEN 'Y' ELSE 'N' END, 'A'"
           "   FROM generate_series(0, " + std::to_string(outLines - 1) + ") k,"
           "   LATERAL (SELECT " + day("(k / 20)", slipsADay) + " d, " + num("(k / 20)", slipsADay) + " n) x;"
           "INSERT INTO dx_ret_hdr (header_id, pub_code, ret_date, ret_num, cust_code, in_gb, ret_type, comp_yn,"
           "                        cancel_yn, cre_date, cre_emp)"
           " SELECT 'BP' || d || " + p + " || n, " + p + ", d, n, " + shop + ", '1', '1',"
           "        CASE WHEN g % 25 = 0 THEN 'N' ELSE 'Y' END, CASE WHEN g % 40 = 3 THEN 'Y' ELSE 'N' END,"
           "        LOCALTIMESTAMP(0), 'VT0001'"
           "   FROM generate_series(0, " + std::to_string(rets - 1) + ") g,"
           "   LATERAL (SELECT " + day("g", retsADay) + " d, " + num("g", retsADay) + " n) x;"
           "INSERT INTO dx_ret_dtl (header_id, pub_code, ret_date, ret_num, line_num, good_code, loc_code, price, qty,"
           "                        out_rate, out_price, amt, tax_yn, tax_amt, cancel_yn, grade)"
           " SELECT 'BP' || d || " + p + " || n, " + p + ", d, n, lpad((1 + k % 10)::text, 4, '0'), " +
           bookbench::bookCodeSql(kPub, book) + ", '999999', " + price + ", 1 + k % 4, 60, " + price + " * 0.6,"
           "        (1 + k % 4) * " + price + " * 0.6, 'N', 0, CASE WHEN (k + k / 20000) % 100 = 7 THEN 'Y' ELSE 'N' END, 'A'"
           "   FROM generate_series(0, " + std::to_string(retLines - 1) + ") k,"
           "   LATERAL (SELECT " + day("(k / 10)", retsADay) + " d, " + num("(k / 10)", retsADay) + " n) x;"
           // The ledger: a row per confirmed line and the inbound rows, in date order.
           "INSERT INTO dx_stock_io (loc_gu, pub_code, good_code, price, io_date, measure, qty, amt, header_id, line_num,"
           "                         cre_emp)"
           " SELECT * FROM ("
           "   SELECT h.in_gb, d.pub_code, d.good_code, d.price, d.trx_date, 'CHULGO', d.qty, d.amt, d.header_id,"
           "          d.line_num, 'VT0001'"
           "     FROM dx_trx_hdr h JOIN dx_trx_dtl d ON d.header_id = h.header_id"
           "    WHERE h.pub_code = " + p + " AND h.comp_yn = 'Y' AND h.cancel_yn = 'N' AND d.cancel_yn = 'N'"
           "   UNION ALL"
           "   SELECT h.in_gb, d.pub_code, d.good_code, d.price, d.ret_date, 'BANPUM', d.qty, d.amt, d.header_id,"
           "          d.line_num, 'VT0001'"
           "     FROM dx_ret_hdr h JOIN dx_ret_dtl d ON d.header_id = h.header_id"
           "    WHERE h.pub_code = " + p + " AND h.comp_yn = 'Y' AND h.cancel_yn = 'N' AND d.cancel_yn = 'N'"
           "   UNION ALL"
           "   SELECT '1', " + p + ", " + bookbench::bookCodeSql(kPub, book) + ", " + price + ", d, 'IPGO', 10 + k % 40,"
           "          0, 'IP' || d || " + p + " || n, '0001', 'VT0001'"
           "     FROM generate_series(0, " + std::to_string(inbound - 1) + ") k,"
           "     LATERAL (SELECT " + day("k", inADay) + " d, " + num("k", inADay) + " n) x) m"
           " ORDER BY 5;"
           "SET session_replication_role = origin;"
           "ANALYZE dx_trx_hdr; ANALYZE dx_trx_dtl; ANALYZE dx_ret_hdr; ANALYZE dx_ret_dtl; ANALYZE dx_stock_io");
}

// The same figures by hand. First the last stock closing before the day after the period (none
// here: the stock is then the whole ledger before that day), then one statement with every bound
// known: outbound copies per book and price with the donation and head-office parts, returned
// copies, inbound copies per book and the stock at the start of the day after.
const char* kLastClosed = "SELECT yyyymm, io_hwm FROM dx_stock_month_run WHERE pub_code = $1 AND yyyymm < substr($2, 1, 6) "
                          "ORDER BY yyyymm DESC LIMIT 1";
const char* kBare = R"(
WITH sold AS (
    SELECT d.good_code, d.price, sum(d.qty) AS mc,
           sum(d.qty) FILTER (WHERE h.out_type = '04' OR c.cust_name = '기증출고') AS gi,
           sum(d.qty) FILTER (WHERE c.cust_name = '본사출고') AS bon
      FROM dx_trx_hdr h
      JOIN dx_trx_dtl d ON d.header_id = h.header_id
      JOIN dx_cust_mst c ON c.pub_code = h.pub_code AND c.cust_code = h.cust_code
     WHERE h.pub_code = $1 AND h.trx_date BETWEEN $2 AND $3 AND h.in_gb = $5
       AND h.comp_yn = 'Y' AND h.cancel_yn = 'N' AND d.cancel_yn = 'N'
     GROUP BY 1, 2),
back AS (
    SELECT d.good_code, d.price, sum(d.qty) AS bp
      FROM dx_ret_hdr h JOIN dx_ret_dtl d ON d.header_id = h.header_id
     WHERE h.pub_code = $1 AND h.ret_date BETWEEN $2 AND $3 AND h.in_gb = $5
       AND h.comp_yn = 'Y' AND h.cancel_yn = 'N' AND d.cancel_yn = 'N'
     GROUP BY 1, 2),
books AS (
    SELECT COALESCE(s.good_code, b.good_code) AS good_code, COALESCE(s.price, b.price) AS price,
           COALESCE(s.mc, 0) AS mc, COALESCE(b.bp, 0) AS bp, COALESCE(s.gi, 0) AS gi, COALESCE(s.bon, 0) AS bon
      FROM sold s FULL JOIN back b ON b.good_code = s.good_code AND b.price = s.price),
inbound AS (
    SELECT i.good_code, sum(i.qty) AS qty FROM dx_stock_io i
     WHERE i.pub_code = $1 AND i.measure = 'IPGO' AND i.io_date BETWEEN $2 AND $3 AND i.loc_gu = $5
     GROUP BY 1),
stock AS (
    SELECT x.good_code, x.price, sum(x.a) AS a FROM (
        SELECT m.good_code, m.price, m.a_qty_end AS a FROM dx_stock_month m
         WHERE m.yyyymm = $6 AND m.pub_code = $1 AND m.loc_gu = $5
        UNION ALL
        SELECT i.good_code, i.price, i.qty * s.a_sign FROM dx_stock_io i JOIN dx_stock_measure s ON s.measure = i.measure
         WHERE i.pub_code = $1 AND i.io_date > $6::varchar || '99' AND i.io_date < $4 AND i.loc_gu = $5
        UNION ALL
        SELECT i.good_code, i.price, i.qty * s.a_sign FROM dx_stock_io i JOIN dx_stock_measure s ON s.measure = i.measure
         WHERE i.late AND i.pub_code = $1 AND i.io_id > $7 AND i.io_date <= $6::varchar || '99' AND i.loc_gu = $5) x
     GROUP BY 1, 2)
SELECT $1::varchar AS pub_code, b.good_code, b.price, g.bar_code, g.convert_code, g.book_name, COALESCE(n.qty, 0) AS ibgo_qty,
       b.mc, b.bp, b.mc - b.bp AS sun, b.gi, b.bon, b.mc - b.bp - b.gi - b.bon AS real, COALESCE(s.a, 0) AS st
  FROM books b
  JOIN dx_good_mst g ON g.pub_code = $1 AND g.good_code = b.good_code
  LEFT JOIN inbound n ON n.good_code = b.good_code
  LEFT JOIN stock s ON s.good_code = b.good_code AND s.price = b.price
 ORDER BY b.mc DESC, g.book_name, b.good_code, b.price)";

double bare(PGconn* conn, int& rows) {
    return bench::timeMs([&] {
        PGresult* r = bookbench::query(conn, kLastClosed, {kPub.c_str(), "20820101"});
        const bool closed = PQntuples(r) > 0;
        const std::string month = closed ? PQgetvalue(r, 0, 0) : "000000";
        const std::string hwm = closed ? PQgetvalue(r, 0, 1) : "0";
        PQclear(r);
        r = bookbench::query(conn, kBare,
                             {kPub.c_str(), "20810101", "20811231", "20820101", "1", month.c_str(), hwm.c_str()});
        rows = PQntuples(r);
        PQclear(r);
    });
}

} // namespace

int main(int argc, char** argv) {
    if (!benchdb::haveDsn()) {
        std::fprintf(stderr, "set DORVEX_BENCH_DSN to a database made by dorvexdb (demo data loaded)\n");
        return 2;
    }
    QApplication app(argc, argv);
    const int movements = bench::rowsArg(argc, argv, 10000000);
    stockbench::Session s;
    try {
        bookbench::removeFixture(s, kPub);
        const double t0 = bench::seconds();
        bookbench::makeBooks(s, kPub, "벤치매출출판");
        addYear(s, movements);
        std::printf("generated %d movements of %d books in %.0f s\n", movements, bookbench::kBooks,
                    bench::seconds() - t0);

        bookbench::StaffStation station;
        dx::TPCP0080F screen;
        station.open(screen, kPub, QStringLiteral("벤치매출출판"));
        screen.cmb_loc_gu->setCurrentIndex(screen.cmb_loc_gu->findData(QStringLiteral("1")));
        screen.dtm_fdate->setDate(QDate(2081, 1, 1));
        screen.dtm_tdate->setDate(QDate(2081, 12, 31));

        int shown = 0, bareRows = 0;
        const auto t = bench::alternate(
            5,
            [&] {
                const double ms = bookbench::searchMs(screen, shown);
                // The detail of the first row follows half a second later, off the clock: it must
                // not land in the next run of either side.
                screen.Timer1->stop();
                return ms;
            },
            [&] { return bare(station.bare(), bareRows); });
        if (shown == 0 || shown != bareRows)
            throw std::runtime_error("the screen shows " + std::to_string(shown) + " rows, the bare statement " +
                                     std::to_string(bareRows));
        const double alone = bookbench::aloneMs(
            station.bare(),
            "SELECT * FROM dx_book_sales($1, $2, $3, $4, $5, $6) ORDER BY mc_qty DESC, book_name, good_code, price",
            {kPub.c_str(), "20810101", "20811231", "20820101", "1", nullptr});
        std::printf("book sales of %d books over a year of %d movements: %d rows shown in %.1f ms (the screen's "
                    "statement alone %.1f ms), bare statement %d rows in %.1f ms\n",
                    bookbench::kBooks, movements, shown, t.project, alone, bareRows, t.baseline);
        bench::atMost("book sales", t.project, t.baseline, "ms", 2);

        // January to October closed through the monthly stock closing, November and December open:
        // the screen reads the closed months' rows and the documents of the rest, the bare statement
        // still every document of the year.
        const double c0 = bench::seconds();
        for (int m = 1; m <= 10; ++m) {
            const std::string month = (m < 10 ? "20810" : "2081") + std::to_string(m);
            s.exec("SELECT dx_stock_month_close_run('" + month + "', '" + kPub + "', 'VT0001')");
        }
        std::printf("closed January to October in %.1f s\n", bench::seconds() - c0);
        const auto tc = bench::alternate(
            3,
            [&] {
                const double ms = bookbench::searchMs(screen, shown);
                screen.Timer1->stop();
                return ms;
            },
            [&] { return bare(station.bare(), bareRows); });
        if (shown == 0 || shown != bareRows)
            throw std::runtime_error("with months closed the screen shows " + std::to_string(shown) +
                                     " rows, the bare statement " + std::to_string(bareRows));
        const double closedAlone = bookbench::aloneMs(
            station.bare(),
            "SELECT * FROM dx_book_sales($1, $2, $3, $4, $5, $6) ORDER BY mc_qty DESC, book_name, good_code, price",
            {kPub.c_str(), "20810101", "20811231", "20820101", "1", nullptr});
        // Every row of the screen's function against the bare statement's, either way.
        const std::string bareRowsSql = std::string("(") + kBare + ")";
        const std::string differSql =
            "WITH a AS MATERIALIZED (SELECT * FROM dx_book_sales($1, $2, $3, $4, $5, NULL)),"
            " b AS MATERIALIZED (SELECT * FROM " + bareRowsSql + " x)"
            " SELECT count(*) FROM ((SELECT * FROM a EXCEPT ALL SELECT * FROM b)"
            "                       UNION ALL (SELECT * FROM b EXCEPT ALL SELECT * FROM a)) d";
        PGresult* lr = bookbench::query(station.bare(), kLastClosed, {kPub.c_str(), "20820101"});
        const std::string month = PQgetvalue(lr, 0, 0), hwm = PQgetvalue(lr, 0, 1);
        PQclear(lr);
        PGresult* dr = bookbench::query(station.bare(), differSql.c_str(),
                                        {kPub.c_str(), "20810101", "20811231", "20820101", "1", month.c_str(),
                                         hwm.c_str()});
        const double differing = std::stod(PQgetvalue(dr, 0, 0));
        PQclear(dr);
        std::printf("book sales with January to October closed: %d rows shown in %.1f ms (the screen's statement "
                    "alone %.1f ms), bare statement over the documents %d rows in %.1f ms, rows differing %.0f\n",
                    shown, tc.project, closedAlone, bareRows, tc.baseline, differing);
        bench::atMost("book sales ten months closed", tc.project, tc.baseline, "ms", 2);
        bench::countAtMost("book sales ten months closed time", tc.project / 1000.0, 15, "s");
        bench::countAtMost("book sales ten months closed rows differing", differing, 0, "rows");
        bookbench::removeFixture(s, kPub);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        bookbench::removeFixture(s, kPub);
        return 1;
    }
    return bench::printGoals();
}
