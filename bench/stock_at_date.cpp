// The stock box and stock at a date for one book, with 10,000 movements in the ledger and again
// with 10,000,000 (argument: the larger count), generated set-based over ten years before the
// latest closed month; the month after it holds the same 2,000 movements both times. The stock
// box also reads the outbound slips: 10,000 confirmed slip lines the first time, 2,200,000 the
// second (ten years at 60 slips a day), and the same 20 unconfirmed slips both times. Stock at a
// date is timed after the closed month and at a date with no closed month before it.
#include "goal.h"
#include "stockbench.h"

namespace {

// count movements of warehouse '9' dated 2080-01-01 .. 2089-12-31, and their balances.
void addHistory(stockbench::Session& s, long count) {
    s.exec("INSERT INTO dx_stock_io (loc_gu, pub_code, good_code, price, io_date, measure, qty, amt, header_id, line_num) "
           "SELECT '9', '001002', '01002' || lpad((1 + g % 150)::text, 7, '0'), 10000 + (g / 150) % 10, "
           "to_char(DATE '2080-01-01' + (g % 3652)::int, 'YYYYMMDD'), "
           "(ARRAY['IPGO', 'CHULGO', 'BANPUM', 'MOV_GBA'])[1 + (g / 1500) % 4], 1 + g % 7, 0, 'BENCH', NULL "
           "FROM generate_series(1, " + std::to_string(count) + ") g");
}

// Confirmed outbound slips of warehouse '9' from line `from` up to `to`, ten lines a slip and 60
// slips a day from 2080-01-01, written bare (triggers off) as history is (a confirmed slip's
// lines have no open rows).
void addSlipHistory(stockbench::Session& s, long from, long to) {
    const std::string slips = "FROM generate_series(" + std::to_string(from / 10) + ", " + std::to_string(to / 10 - 1) +
                              ") k CROSS JOIN LATERAL (SELECT to_char(DATE '2080-01-01' + (k / 60)::int, 'YYYYMMDD') AS d, "
                              "lpad((1 + k % 60)::text, 4, '0') AS n) x";
    s.exec("SET session_replication_role = replica;"
           "INSERT INTO dx_trx_hdr (header_id, pub_code, trx_date, trx_num, cust_code, in_gb, comp_yn, cancel_yn) "
           "SELECT 'CH' || x.d || '001002' || x.n, '001002', x.d, x.n, '00020001', '9', 'Y', 'N' " + slips + ";"
           "INSERT INTO dx_trx_dtl (header_id, pub_code, trx_date, trx_num, line_num, good_code, price, qty, cancel_yn) "
           "SELECT 'CH' || x.d || '001002' || x.n, '001002', x.d, x.n, lpad(l::text, 4, '0'), "
           "'01002' || lpad((1 + (k * 10 + l) % 150)::text, 7, '0'), 10000 + ((k * 10 + l) / 150) % 10, 1, 'N' " +
           slips + " CROSS JOIN generate_series(1, 10) l;"
           "SET session_replication_role = origin; ANALYZE dx_trx_hdr; ANALYZE dx_trx_dtl");
}

void rebuildBalances(stockbench::Session& s) {
    s.exec("DELETE FROM dx_stock_bal WHERE loc_gu = '9';"
           "INSERT INTO dx_stock_bal (loc_gu, pub_code, good_code, price, qty_a, qty_b, qty_c, qty_d) "
           "SELECT i.loc_gu, i.pub_code, i.good_code, i.price, sum(i.qty * m.a_sign), sum(i.qty * m.b_sign), "
           "sum(i.qty * m.c_sign), sum(i.qty * m.d_sign) FROM dx_stock_io i JOIN dx_stock_measure m USING (measure) "
           "WHERE i.loc_gu = '9' GROUP BY 1, 2, 3, 4; ANALYZE dx_stock_io; ANALYZE dx_stock_bal");
}

void closeDecember(stockbench::Session& s) {
    s.exec("SET SESSION AUTHORIZATION dxu_vt0001");
    const std::string m = s.value("SELECT err_msg FROM dx_stock_month_close('208912', '001002', 'VT0001', 'C')");
    s.exec("SET SESSION AUTHORIZATION DEFAULT");
    if (m != "OK") throw std::runtime_error("closing: " + m);
}

struct Times {
    double box, atDate, unclosed;
};

Times measure(stockbench::Session& s) {
    s.exec("SET SESSION AUTHORIZATION dxu_vt0001");
    std::vector<double> box, at, unclosed;
    for (int i = 0; i < 21; ++i) {
        const std::string book = "0100200000" + std::to_string(10 + i % 50);
        box.push_back(bench::timeMs([&] {
            s.value("SELECT qty_a FROM pkg_curr_stock.fun_curr_stock('9', '001002', $1, 10003)", book);
        }));
        at.push_back(bench::timeMs([&] {
            s.value("SELECT sum(a_qty_end) FROM pkg_stock_qty.fun_stock_qty('001002', '20900120', '9') "
                    "WHERE good_code = $1",
                    book);
        }));
        // A date with no closed month before it: the ledger from its start up to the date.
        unclosed.push_back(bench::timeMs([&] {
            s.value("SELECT sum(a_qty_end) FROM pkg_stock_qty.fun_stock_qty('001002', '20891120', '9') "
                    "WHERE good_code = $1",
                    book);
        }));
    }
    s.exec("SET SESSION AUTHORIZATION DEFAULT");
    return {bench::median(box), bench::median(at), bench::median(unclosed)};
}

} // namespace

int main(int argc, char** argv) {
    if (!benchdb::haveDsn()) {
        std::fprintf(stderr, "set DORVEX_BENCH_DSN to a database made by dorvexdb (demo data loaded)\n");
        return 2;
    }
    const int big = bench::rowsArg(argc, argv, 10000000);
    const int small = 10000;
    const int slipLines = 2200000;
    stockbench::Session s;
    try {
        stockbench::removeFixture(s);
        addHistory(s, small);
        // The month after the closed one: the same movements in both runs.
        s.exec("INSERT INTO dx_stock_io (loc_gu, pub_code, good_code, price, io_date, measure, qty, amt, header_id) "
               "SELECT '9', '001002', '01002' || lpad((1 + g % 150)::text, 7, '0'), 10000 + g % 10, "
               "'209001' || lpad((1 + g % 28)::text, 2, '0'), 'IPGO', 1, 0, 'BENCH' FROM generate_series(1, 2000) g");
        addSlipHistory(s, 0, small);
        for (int i = 0; i < 20; ++i)
            stockbench::makeSlip(s, "209002" + std::string(i < 9 ? "0" : "") + std::to_string(i + 1), 10, 9994);
        rebuildBalances(s);
        closeDecember(s);
        const Times t1 = measure(s);
        std::printf("%d movements, %d slip lines: stock box %.3f ms, stock at a date %.3f ms, at a date before any"
                    " closed month %.3f ms\n",
                    small, small, t1.box, t1.atDate, t1.unclosed);

        const double t0 = bench::seconds();
        addHistory(s, big - small);
        addSlipHistory(s, small, slipLines);
        rebuildBalances(s);
        closeDecember(s);
        std::printf("generated %d movements and closed the month in %.0f s\n", big, bench::seconds() - t0);
        const Times t2 = measure(s);
        std::printf("%d movements, %d slip lines: stock box %.3f ms, stock at a date %.3f ms, at a date before any"
                    " closed month %.3f ms\n",
                    big, slipLines, t2.box, t2.atDate, t2.unclosed);

        bench::atMost("stock_box_" + bench::rowsLabel(big) + "_and_2.2m_slip_lines_vs_10k", t2.box, t1.box, "ms", 1.5);
        bench::atMost("stock_at_date_" + bench::rowsLabel(big) + "_vs_10k", t2.atDate, t1.atDate, "ms", 1.5);
        bench::atMost("stock_at_unclosed_date_" + bench::rowsLabel(big) + "_vs_10k", t2.unclosed, t1.unclosed, "ms",
                      1.5);
        stockbench::removeFixture(s);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        stockbench::removeFixture(s);
        return 1;
    }
    return bench::printGoals();
}
