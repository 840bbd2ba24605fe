// The first monthly stock closing of a publisher after ten years without one: DX_STOCK_MONTH_CLOSE
// for December 2089 over 10,000,000 ledger movements of warehouse '9' (the first argument gives
// another count) dated 2080 to 2089, 5,000 books at two prices, every kind of movement, no month
// closed before. It runs through the staff user's own login with that role's time-outs, as the
// client calls it, beside a bare INSERT ... SELECT of the same rows (the whole ledger summed once
// per warehouse class, book and price) into a table made like the closed stock, by the superuser.
// The rows of both are compared: none may differ. The closing must also end inside a quarter of
// the client's statement time-out.
#include "goal.h"
#include "stockbench.h"

#include <cstdio>

namespace {

void addLedger(stockbench::Session& s, long count) {
    s.exec("SET session_replication_role = replica;"
           "INSERT INTO dx_stock_io (loc_gu, pub_code, good_code, price, io_date, measure, qty, amt, header_id, line_num) "
           "SELECT '9', '001002', '01002' || lpad((1 + g % 5000)::text, 7, '0'), 10000 + (g / 5000) % 2 * 5000, "
           "to_char(DATE '2080-01-01' + (g::bigint * 3652 / " + std::to_string(count) + ")::int, 'YYYYMMDD'), "
           "(ARRAY['IPGO', 'CHULGO', 'CHULGO', 'BANPUM', 'MOV_GBA', 'MOV_GBB', 'MOV_GBC_A', 'MOV_GBC_B', 'MOV_CHUL',"
           "       'A_QTY_CNT', 'B_QTY_CNT', 'PYEGI'])[1 + (g / 10000) % 12], 1 + g % 7, 0, "
           "'CH20800101001002' || lpad((g % 9999)::text, 4, '0'), NULL FROM generate_series(0, " +
           std::to_string(count - 1) + ") g;"
           "SET session_replication_role = origin;"
           "ANALYZE dx_stock_io");
}

// The same rows by hand: the ledger through the month's end summed once per class, book and price.
const char* kBare = R"(
DELETE FROM bench_stock_month;
INSERT INTO bench_stock_month (yyyymm, pub_code, loc_gu, good_code, price, a_qty_pre, b_qty_pre, c_qty_pre,
                               ipgo, chulgo, banpum, heasong, mov_gba, mov_gbb, mov_gbc_a, mov_gbc_b, mov_chul,
                               a_qty_cnt, b_qty_cnt, a_qty_end, b_qty_end, c_qty_end,
                               ipgo_h, chulgo_h, banpum_h, mod_emp, mod_date)
SELECT '208912', '001002', i.loc_gu, i.good_code, i.price,
       COALESCE(sum(i.qty * s.a_sign) FILTER (WHERE i.io_date < '20891201'), 0),
       COALESCE(sum(i.qty * s.b_sign) FILTER (WHERE i.io_date < '20891201'), 0),
       COALESCE(sum(i.qty * s.c_sign) FILTER (WHERE i.io_date < '20891201'), 0),
       COALESCE(sum(i.qty) FILTER (WHERE i.measure = 'IPGO' AND i.io_date >= '20891201'), 0),
       COALESCE(sum(i.qty) FILTER (WHERE i.measure = 'CHULGO' AND i.io_date >= '20891201'), 0),
       COALESCE(sum(i.qty) FILTER (WHERE i.measure = 'BANPUM' AND i.io_date >= '20891201'), 0), 0,
       COALESCE(sum(i.qty) FILTER (WHERE i.measure = 'MOV_GBA' AND i.io_date >= '20891201'), 0),
       COALESCE(sum(i.qty) FILTER (WHERE i.measure = 'MOV_GBB' AND i.io_date >= '20891201'), 0),
       COALESCE(sum(i.qty) FILTER (WHERE i.measure = 'MOV_GBC_A' AND i.io_date >= '20891201'), 0),
       COALESCE(sum(i.qty) FILTER (WHERE i.measure = 'MOV_GBC_B' AND i.io_date >= '20891201'), 0),
       COALESCE(sum(i.qty) FILTER (WHERE i.measure = 'MOV_CHUL' AND i.io_date >= '20891201'), 0),
       COALESCE(sum(i.qty) FILTER (WHERE i.measure = 'A_QTY_CNT' AND i.io_date >= '20891201'), 0),
       COALESCE(sum(i.qty) FILTER (WHERE i.measure = 'B_QTY_CNT' AND i.io_date >= '20891201'), 0),
       sum(i.qty * s.a_sign), sum(i.qty * s.b_sign), sum(i.qty * s.c_sign),
       COALESCE(sum(i.qty) FILTER (WHERE i.measure = 'IPGO'), 0),
       COALESCE(sum(i.qty) FILTER (WHERE i.measure = 'CHULGO'), 0),
       COALESCE(sum(i.qty) FILTER (WHERE i.measure = 'BANPUM'), 0), 'VT0001', LOCALTIMESTAMP(0)
  FROM dx_stock_io i JOIN dx_stock_measure s ON s.measure = i.measure
 WHERE i.pub_code = '001002' AND i.io_date <= '20891299' AND i.measure <> 'PYEGI'
 GROUP BY i.loc_gu, i.good_code, i.price)";

const char* kCols = "loc_gu, good_code, price, a_qty_pre, b_qty_pre, c_qty_pre, ipgo, chulgo, banpum, mov_gba, mov_gbb, "
                    "mov_gbc_a, mov_gbc_b, mov_chul, a_qty_cnt, b_qty_cnt, a_qty_end, b_qty_end, c_qty_end, ipgo_h, "
                    "chulgo_h, banpum_h";

} // namespace

int main(int argc, char** argv) {
    if (!benchdb::haveDsn()) {
        std::fprintf(stderr, "set DORVEX_BENCH_DSN to a database made by dorvexdb (demo data loaded)\n");
        return 2;
    }
    const int movements = bench::rowsArg(argc, argv, 10000000);
    stockbench::Session s;
    try {
        stockbench::removeFixture(s);
        const double t0 = bench::seconds();
        addLedger(s, movements);
        s.exec("DROP TABLE IF EXISTS bench_stock_month; CREATE TABLE bench_stock_month (LIKE dx_stock_month INCLUDING ALL)");
        std::printf("generated %d movements in %.0f s\n", movements, bench::seconds() - t0);

        stockbench::RoleLogin login(s, "dxu_vt0001");
        stockbench::Session user("dxu_vt0001");
        std::printf("the staff user's session: statement_timeout %s, lock_timeout %s\n",
                    user.value("SHOW statement_timeout").c_str(), user.value("SHOW lock_timeout").c_str());
        // Each round closes the same month again: no month before it is closed, so every round is
        // the first closing's work.
        const auto times = bench::alternate(
            3,
            [&] {
                return bench::timeMs([&] {
                    const std::string m =
                        user.value("SELECT err_msg FROM dx_stock_month_close('208912', '001002', 'VT0001', 'C')");
                    if (m != "OK") throw std::runtime_error("closing: " + m);
                });
            },
            [&] { return bench::timeMs([&] { s.exec(kBare); }); });
        const std::string rows = s.value("SELECT count(*) FROM dx_stock_month WHERE yyyymm = '208912' AND pub_code = '001002'");
        const std::string differ = s.value(std::string("SELECT count(*) FROM ((SELECT ") + kCols +
                                           " FROM dx_stock_month WHERE yyyymm = '208912' AND pub_code = '001002' EXCEPT SELECT " +
                                           kCols + " FROM bench_stock_month) UNION ALL (SELECT " + kCols +
                                           " FROM bench_stock_month EXCEPT SELECT " + kCols +
                                           " FROM dx_stock_month WHERE yyyymm = '208912' AND pub_code = '001002')) d");
        std::printf("stock close: %s rows closed in %.1f ms, bare insert %.1f ms, %s rows differ\n", rows.c_str(),
                    times.project, times.baseline, differ.c_str());
        bench::atMost("stock close ten years", times.project, times.baseline, "ms", 1.5);
        bench::countAtMost("stock close ten years time", times.project / 1000.0, 15, "s");
        bench::countAtMost("stock close rows differing", std::stod(differ), 0, "rows");
        s.exec("DROP TABLE bench_stock_month");
        stockbench::removeFixture(s);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        s.exec("DROP TABLE IF EXISTS bench_stock_month");
        stockbench::removeFixture(s);
        return 1;
    }
    return bench::printGoals();
}
