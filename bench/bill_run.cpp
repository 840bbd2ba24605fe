// The month's bill run for 300 publishers with a month of movements (argument: the count,
// 3,000,000 by default) in the ledger, every third of them outbound on slips of three delivery
// kinds; against a bare set-based INSERT ... SELECT of the same daily sums per publisher, day and
// movement kind (converted copies rounded up) into a table of its own.
#include "billbench.h"
#include "goal.h"

namespace {

double runBaseline(stockbench::Session& s) {
    s.exec("TRUNCATE bench_bill_days");
    return bench::timeMs([&] {
        s.exec("INSERT INTO bench_bill_days "
               "SELECT i.pub_code, i.io_date, i.measure, sum(i.qty), ceil(sum(i.qty * COALESCE(g.change_num, 1))) "
               "FROM dx_stock_io i JOIN dx_good_mst g ON g.pub_code = i.pub_code AND g.good_code = i.good_code "
               "WHERE i.pub_code LIKE '7%' AND i.io_date BETWEEN '20790601' AND '20790630' AND i.loc_gu = '1' "
               "GROUP BY 1, 2, 3");
    });
}

} // namespace

int main(int argc, char** argv) {
    if (!benchdb::haveDsn()) {
        std::fprintf(stderr, "set DORVEX_BENCH_DSN to a database made by dorvexdb (demo data loaded)\n");
        return 2;
    }
    const int movements = bench::rowsArg(argc, argv, 3000000);
    stockbench::Session s;
    try {
        billbench::removeFixture(s);
        billbench::addFixture(s, movements);
        s.exec("CREATE TABLE bench_bill_days (pub_code varchar, trx_date varchar, measure varchar, qty numeric,"
               " qh numeric)");
        const bench::Pair t = bench::alternate(
            3, [&] { return bench::timeMs([&] { billbench::runBills(s); }); }, [&] { return runBaseline(s); });
        const std::string bills =
            s.value("SELECT count(*) FROM dx_chunggu_tbl WHERE pub_code LIKE '7%' AND clos_mont = '207906'");
        std::printf("%d movements of 300 publishers: bill run %.0f ms (%s bills), daily sums %.0f ms\n", movements,
                    t.project, bills.c_str(), t.baseline);
        if (bills != "300") throw std::runtime_error("bill run made " + bills + " bills, not 300");
        bench::atMost("bill run", t.project, t.baseline, "ms", 2);
        billbench::removeFixture(s);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        billbench::removeFixture(s);
        return 1;
    }
    return bench::printGoals();
}
