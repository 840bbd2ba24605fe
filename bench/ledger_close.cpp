// The monthly ledger closing of a publisher with 5,000 partners: IO_CLOSE_CUST_CONF for a month of
// 200,000 confirmed documents (three slips to a return; the first argument gives another count)
// and 50,000 collections and adjustments, the month before closed, through the staff user's own
// login with that role's time-outs (as the client calls it; it must end inside a quarter of the
// statement time-out), beside a bare INSERT ... SELECT of the same sums into a table made like the
// closed balances (logged, with its indexes), by the superuser. The rows of both are compared: none
// may differ.
#include "arbench.h"
#include "goal.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (!benchdb::haveDsn()) {
        std::fprintf(stderr, "set DORVEX_BENCH_DSN to a database made by dorvexdb (demo data loaded)\n");
        return 2;
    }
    const int docs = bench::rowsArg(argc, argv, 200000);
    stockbench::Session s;
    try {
        stockbench::RoleLogin login(s, "dxu_vt0001");
        stockbench::Session staff("dxu_vt0001");
        std::printf("the staff user's session: statement_timeout %s, lock_timeout %s\n",
                    staff.value("SHOW statement_timeout").c_str(), staff.value("SHOW lock_timeout").c_str());
        arbench::removeFixture(s);
        arbench::makePartners(s);
        arbench::makeMonths(s, 5, 5, 20000, 5000, 5000);
        arbench::closeMonth(staff, "208705");
        arbench::makeMonths(s, 6, 6, docs * 3 / 4, docs / 4, 25000);
        s.exec("DROP TABLE IF EXISTS bench_close_cust; CREATE TABLE bench_close_cust (LIKE io_close_cust INCLUDING ALL)");

        const std::string bare = R"(
DELETE FROM bench_close_cust WHERE pub_code = '009901' AND clos_mont = '208706';
INSERT INTO bench_close_cust (pub_code, clos_mont, cust_code, prev_left, sale_amut, retu_amut, coll_amut, ctrl_amut,
                              curr_left, open_yn, cre_date, cre_emp, mod_date, mod_emp)
SELECT '009901', '208706', x.cust_code, sum(x.prev), sum(x.sale), sum(x.retu), sum(x.coll), sum(x.ctrl),
       sum(x.prev + x.sale - x.retu - x.coll + x.ctrl), 'N', LOCALTIMESTAMP(0), 'VT0001', LOCALTIMESTAMP(0), 'VT0001'
  FROM (SELECT cust_code, curr_left AS prev, 0::numeric AS sale, 0::numeric AS retu, 0::numeric AS coll, 0::numeric AS ctrl
          FROM io_close_cust WHERE pub_code = '009901' AND clos_mont = '208705'
        UNION ALL
        SELECT cust_code, 0, tot_amt, 0, 0, 0 FROM dx_trx_hdr
         WHERE pub_code = '009901' AND trx_date BETWEEN '20870601' AND '20870699' AND comp_yn = 'Y' AND cancel_yn = 'N'
        UNION ALL
        SELECT cust_code, 0, 0, tot_amt, 0, 0 FROM dx_ret_hdr
         WHERE pub_code = '009901' AND ret_date BETWEEN '20870601' AND '20870699' AND comp_yn = 'Y' AND cancel_yn = 'N'
        UNION ALL
        SELECT cust_code, 0, 0, 0, coll_amt, 0 FROM ar_coll_tbl
         WHERE pub_code = '009901' AND coll_date BETWEEN '20870601' AND '20870699' AND cancel_yn = 'N'
        UNION ALL
        SELECT cust_code, 0, 0, 0, 0, ctrl_amt FROM ar_pay_ctrl
         WHERE pub_code = '009901' AND ctrl_date BETWEEN '20870601' AND '20870699' AND cancel_yn = 'N') x
 GROUP BY x.cust_code
HAVING sum(x.prev) <> 0 OR sum(x.sale) <> 0 OR sum(x.retu) <> 0 OR sum(x.coll) <> 0 OR sum(x.ctrl) <> 0)";
        const auto times = bench::alternate(
            5, [&] { return bench::timeMs([&] { arbench::closeMonth(staff, "208706"); }); },
            [&] { return bench::timeMs([&] { s.exec(bare); }); });
        const std::string rows =
            s.value("SELECT count(*) FROM io_close_cust WHERE pub_code = '009901' AND clos_mont = '208706'");
        const std::string differ = s.value(R"(
SELECT count(*) FROM (
  (SELECT cust_code, prev_left, sale_amut, retu_amut, coll_amut, ctrl_amut, curr_left FROM io_close_cust
    WHERE pub_code = '009901' AND clos_mont = '208706'
   EXCEPT SELECT cust_code, prev_left, sale_amut, retu_amut, coll_amut, ctrl_amut, curr_left FROM bench_close_cust)
  UNION ALL
  (SELECT cust_code, prev_left, sale_amut, retu_amut, coll_amut, ctrl_amut, curr_left FROM bench_close_cust
   EXCEPT SELECT cust_code, prev_left, sale_amut, retu_amut, coll_amut, ctrl_amut, curr_left FROM io_close_cust
    WHERE pub_code = '009901' AND clos_mont = '208706')) d)");
        std::printf("ledger close: %s partners closed in %.1f ms, bare insert %.1f ms, %s rows differ\n", rows.c_str(),
                    times.project, times.baseline, differ.c_str());
        bench::atMost("ledger close", times.project, times.baseline, "ms", 1.5);
        bench::countAtMost("ledger close time", times.project / 1000.0, 15, "s");
        bench::countAtMost("ledger close rows differing", std::stod(differ), 0, "rows");
        s.exec("DROP TABLE bench_close_cust");
        arbench::removeFixture(s);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        s.exec("DROP TABLE IF EXISTS bench_close_cust");
        arbench::removeFixture(s);
        return 1;
    }
    return bench::printGoals();
}
