// The daily receipts-and-issues sheet (TPCP0120F) of a publisher with 20,000 books for 15 June
// 2082, with 10,000,000 ledger movements (the first argument gives another count) of every kind
// from January 2081 to that day in two warehouse classes and the stock closed for March 2082, three
// months back: the logistics warehouse searched through the screen (statement, dataset, banded
// grid with its columns and footer sums, first paint) beside a bare statement of the same figures
// through libpq (the closed month read first, then its stock, the movements after it and the
// month's by day, month so far and month, with every bound known). Both run as the staff user,
// under the same row policies.
#include "bookbench.h"
#include "goal.h"

#include "figures/dailysheetscreen.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>

namespace {

const std::string kPub = "009912";
constexpr int kDays = 531; // 2081-01-01 .. 2082-06-15

// count movements in date order (as the ledger is appended): of every measure (a little more than
// half outbound), one in ten in warehouse class '2'; then March 2082 closed by the staff user.
void addLedger(stockbench::Session& s, long count) {
    const std::string p = "'" + kPub + "'";
    const std::string book = "(1 + (k::bigint * 7919) % " + std::to_string(bookbench::kBooks) + ")";
    s.exec("SET session_replication_role = replica;"
           "INSERT INTO dx_stock_io (loc_gu, pub_code, good_code, price, io_date, measure, qty, amt, header_id, line_num,"
           "                         cre_emp)"
           " SELECT CASE WHEN (k + 7 * (k / 20000)) % 10 = 3 THEN '2' ELSE '1' END, " + p + ", " + bookbench::bookCodeSql(kPub, book) + ","
           "        10000 + (" + book + " % 50) * 500, d,"
           "        CASE WHEN r < 15 THEN 'IPGO' WHEN r < 70 THEN 'CHULGO' WHEN r < 85 THEN 'BANPUM' WHEN r < 89 THEN 'MOV_GBA'"
           "             WHEN r < 92 THEN 'MOV_GBB' WHEN r < 94 THEN 'MOV_GBC_A' WHEN r < 96 THEN 'MOV_GBC_B'"
           "             WHEN r < 97 THEN 'MOV_CHUL' WHEN r < 99 THEN 'A_QTY_CNT' ELSE 'B_QTY_CNT' END,"
           "        1 + k % 9, 0, 'IO' || d || " + p + " || lpad((k % 10000)::text, 4, '0'), '0001', 'VT0001'"
           "   FROM generate_series(0, " + std::to_string(count - 1) + ") k,"
           "   LATERAL (SELECT to_char(DATE '2081-01-01' + (k::bigint * " + std::to_string(kDays) + " / " +
           std::to_string(count) + ")::int, 'YYYYMMDD') d,"
           "                   (k + k / 20000) % 100 r) x;"
           "SET session_replication_role = origin;"
           "ANALYZE dx_stock_io");
    s.exec("SET SESSION AUTHORIZATION dxu_vt0001");
    const std::string m = s.value("SELECT err_msg FROM dx_stock_month_close('208203', " + p + ", 'VT0001', 'C')");
    s.exec("SET SESSION AUTHORIZATION DEFAULT; ANALYZE dx_stock_month; ANALYZE dx_stock_month_run");
    if (m != "OK") throw std::runtime_error("closing: " + m);
}

// The same figures by hand. First the closed month to start from (the last one of the logistics
// warehouse before the day's month; the fixture has one) and its closing run's mark, then one
// statement with every bound known: the closed stock; the movements after the closed month up to
// the month's end, summed per book, price and measure into the part before the month, the day,
// the month through the day and the whole month; the rows written late into the closed month;
// then per book and price the measures side by side and the stock classes moved by their signs.
const char* kBaseMonth = R"(
SELECT s.yyyymm, COALESCE(r.io_hwm, 0)
  FROM (SELECT m.yyyymm FROM dx_stock_month m WHERE m.pub_code = $1 AND m.loc_gu = '1' AND m.yyyymm < $2
         ORDER BY m.yyyymm DESC LIMIT 1) s
  LEFT JOIN dx_stock_month_run r ON r.pub_code = $1 AND r.yyyymm = s.yyyymm)";
const char* kBare = R"(
WITH mv AS (
    SELECT i.good_code, i.price, i.measure,
           COALESCE(sum(i.qty) FILTER (WHERE i.io_date < $6), 0) AS pre,
           COALESCE(sum(i.qty) FILTER (WHERE i.io_date = $3), 0) AS d0,
           COALESCE(sum(i.qty) FILTER (WHERE i.io_date >= $6 AND i.io_date <= $3), 0) AS d1,
           COALESCE(sum(i.qty) FILTER (WHERE i.io_date >= $6), 0) AS d2
      FROM dx_stock_io i
     WHERE i.pub_code = $1 AND i.loc_gu = $2 AND i.measure <> 'PYEGI' AND i.io_date > $4::varchar || '99' AND i.io_date <= $7
     GROUP BY 1, 2, 3
    UNION ALL
    SELECT i.good_code, i.price, i.measure, sum(i.qty), 0, 0, 0
      FROM dx_stock_io i
     WHERE i.late AND i.pub_code = $1 AND i.io_id > $5 AND i.io_date <= $4::varchar || '99' AND i.loc_gu = $2
       AND i.measure <> 'PYEGI'
     GROUP BY 1, 2, 3),
y AS (
    SELECT m.good_code, m.price, NULL::varchar AS measure, m.a_qty_end AS a, m.b_qty_end AS b, m.c_qty_end AS c,
           0::numeric AS d0, 0::numeric AS d1, 0::numeric AS d2, 0 AS sa, 0 AS sb, 0 AS sc
      FROM dx_stock_month m WHERE m.yyyymm = $4 AND m.pub_code = $1 AND m.loc_gu = $2
    UNION ALL
    SELECT v.good_code, v.price, v.measure, v.pre * s.a_sign, v.pre * s.b_sign, v.pre * s.c_sign, v.d0, v.d1, v.d2,
           s.a_sign, s.b_sign, s.c_sign
      FROM mv v JOIN dx_stock_measure s ON s.measure = v.measure),
t AS (
    SELECT y.good_code, y.price, sum(y.a) AS a, sum(y.b) AS b, sum(y.c) AS c,
           sum(y.d0) FILTER (WHERE y.measure = 'IPGO') AS ipgo, sum(y.d1) FILTER (WHERE y.measure = 'IPGO') AS ipgo1,
           sum(y.d2) FILTER (WHERE y.measure = 'IPGO') AS ipgo2,
           sum(y.d0) FILTER (WHERE y.measure = 'CHULGO') AS chulgo, sum(y.d1) FILTER (WHERE y.measure = 'CHULGO') AS chulgo1,
           sum(y.d2) FILTER (WHERE y.measure = 'CHULGO') AS chulgo2,
           sum(y.d0) FILTER (WHERE y.measure = 'BANPUM') AS banpum, sum(y.d1) FILTER (WHERE y.measure = 'BANPUM') AS banpum1,
           sum(y.d2) FILTER (WHERE y.measure = 'BANPUM') AS banpum2,
           sum(y.d0) FILTER (WHERE y.measure = 'MOV_GBA') AS mov_gba, sum(y.d1) FILTER (WHERE y.measure = 'MOV_GBA') AS mov_gba1,
           sum(y.d2) FILTER (WHERE y.measure = 'MOV_GBA') AS mov_gba2,
           sum(y.d0) FILTER (WHERE y.measure = 'MOV_GBB') AS mov_gbb, sum(y.d1) FILTER (WHERE y.measure = 'MOV_GBB') AS mov_gbb1,
           sum(y.d2) FILTER (WHERE y.measure = 'MOV_GBB') AS mov_gbb2,
           sum(y.d0) FILTER (WHERE y.measure = 'MOV_GBC_A') AS mov_gbc_a,
           sum(y.d1) FILTER (WHERE y.measure = 'MOV_GBC_A') AS mov_gbc_a1,
           sum(y.d2) FILTER (WHERE y.measure = 'MOV_GBC_A') AS mov_gbc_a2,
           sum(y.d0) FILTER (WHERE y.measure = 'MOV_GBC_B') AS mov_gbc_b,
           sum(y.d1) FILTER (WHERE y.measure = 'MOV_GBC_B') AS mov_gbc_b1,
           sum(y.d2) FILTER (WHERE y.measure = 'MOV_GBC_B') AS mov_gbc_b2,
           sum(y.d0) FILTER (WHERE y.measure = 'MOV_CHUL') AS mov_chul, sum(y.d1) FILTER (WHERE y.measure = 'MOV_CHUL') AS mov_chul1,
           sum(y.d2) FILTER (WHERE y.measure = 'MOV_CHUL') AS mov_chul2,
           sum(y.d0) FILTER (WHERE y.measure = 'A_QTY_CNT') AS a_qty_cnt,
           sum(y.d1) FILTER (WHERE y.measure = 'A_QTY_CNT') AS a_qty_cnt1,
           sum(y.d2) FILTER (WHERE y.measure = 'A_QTY_CNT') AS a_qty_cnt2,
           sum(y.d0) FILTER (WHERE y.measure = 'B_QTY_CNT') AS b_qty_cnt,
           sum(y.d1) FILTER (WHERE y.measure = 'B_QTY_CNT') AS b_qty_cnt1,
           sum(y.d2) FILTER (WHERE y.measure = 'B_QTY_CNT') AS b_qty_cnt2,
           sum(y.d0 * y.sa) AS a0, sum(y.d0 * y.sb) AS b0, sum(y.d0 * y.sc) AS c0,
           sum(y.d1 * y.sa) AS a1, sum(y.d1 * y.sb) AS b1, sum(y.d1 * y.sc) AS c1,
           sum(y.d2 * y.sa) AS a2, sum(y.d2 * y.sb) AS b2, sum(y.d2 * y.sc) AS c2
      FROM y GROUP BY 1, 2)
SELECT $1::varchar AS pub_code, $2::varchar AS loc_gu, t.good_code, t.price, g.bar_code, g.book_name, t.a, t.b, t.c,
       COALESCE(t.ipgo, 0), COALESCE(t.ipgo1, 0), COALESCE(t.ipgo2, 0),
       COALESCE(t.chulgo, 0), COALESCE(t.chulgo1, 0), COALESCE(t.chulgo2, 0),
       COALESCE(t.banpum, 0), COALESCE(t.banpum1, 0), COALESCE(t.banpum2, 0),
       COALESCE(t.mov_gba, 0), COALESCE(t.mov_gba1, 0), COALESCE(t.mov_gba2, 0),
       COALESCE(t.mov_gbb, 0), COALESCE(t.mov_gbb1, 0), COALESCE(t.mov_gbb2, 0),
       COALESCE(t.mov_gbc_a, 0), COALESCE(t.mov_gbc_a1, 0), COALESCE(t.mov_gbc_a2, 0),
       COALESCE(t.mov_gbc_b, 0), COALESCE(t.mov_gbc_b1, 0), COALESCE(t.mov_gbc_b2, 0),
       COALESCE(t.mov_chul, 0), COALESCE(t.mov_chul1, 0), COALESCE(t.mov_chul2, 0),
       COALESCE(t.a_qty_cnt, 0), COALESCE(t.a_qty_cnt1, 0), COALESCE(t.a_qty_cnt2, 0),
       COALESCE(t.b_qty_cnt, 0), COALESCE(t.b_qty_cnt1, 0), COALESCE(t.b_qty_cnt2, 0),
       t.a + t.a0, t.b + t.b0, t.c + t.c0, t.a + t.a1, t.b + t.b1, t.c + t.c1, t.a + t.a2, t.b + t.b2, t.c + t.c2
  FROM t JOIN dx_good_mst g ON g.pub_code = $1 AND g.good_code = t.good_code
 ORDER BY g.book_name, t.good_code, t.price)";

double bare(PGconn* conn, int& rows) {
    return bench::timeMs([&] {
        PGresult* r = bookbench::query(conn, kBaseMonth, {kPub.c_str(), "208206"});
        if (PQntuples(r) != 1) throw std::runtime_error("no closed month");
        const std::string month = PQgetvalue(r, 0, 0), hwm = PQgetvalue(r, 0, 1);
        PQclear(r);
        r = bookbench::query(conn, kBare,
                             {kPub.c_str(), "1", "20820615", month.c_str(), hwm.c_str(), "20820601", "20820630"});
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
        bookbench::makeBooks(s, kPub, "벤치수불출판");
        addLedger(s, movements);
        std::printf("generated %d movements of %d books and closed March in %.0f s\n", movements, bookbench::kBooks,
                    bench::seconds() - t0);

        bookbench::StaffStation station;
        dx::TPCP0120F screen;
        station.open(screen, kPub, QStringLiteral("벤치수불출판"));
        screen.cmb_loc_gu->setCurrentIndex(screen.cmb_loc_gu->findData(QStringLiteral("1")));
        screen.dtm_date->setDate(QDate(2082, 6, 15));

        int shown = 0, bareRows = 0;
        const auto t = bench::alternate(
            5, [&] { return bookbench::searchMs(screen, shown); }, [&] { return bare(station.bare(), bareRows); });
        if (shown == 0 || shown != bareRows)
            throw std::runtime_error("the screen shows " + std::to_string(shown) + " rows, the bare statement " +
                                     std::to_string(bareRows));
        const double alone = bookbench::aloneMs(
            station.bare(),
            "SELECT * FROM dx_book_stock_daily($1, $2, $3) ORDER BY book_name, good_code, price, loc_gu",
            {kPub.c_str(), "1", "20820615"});
        std::printf("daily sheet of %d books with %d movements, March closed: %d rows shown in %.1f ms (the "
                    "screen's statement alone %.1f ms), bare statement %d rows in %.1f ms\n",
                    bookbench::kBooks, movements, shown, t.project, alone, bareRows, t.baseline);
        bench::atMost("daily receipts", t.project, t.baseline, "ms", 1.5);
        bookbench::removeFixture(s, kPub);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        bookbench::removeFixture(s, kPub);
        return 1;
    }
    return bench::printGoals();
}
