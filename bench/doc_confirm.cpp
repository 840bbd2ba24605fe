// Confirming a 5,000-line outbound slip (ledger rows, balance rows, header status in one call)
// beside a bare INSERT ... SELECT of the same lines into a scratch table made like the ledger: a
// plain table with the ledger's defaults, check and indexes, written to the log as the ledger is.
// For comparison it also prints the same insert into a temporary table without the indexes.
#include "goal.h"
#include "stockbench.h"

int main(int argc, char** argv) {
    if (!benchdb::haveDsn()) {
        std::fprintf(stderr, "set DORVEX_BENCH_DSN to a database made by dorvexdb (demo data loaded)\n");
        return 2;
    }
    const int lines = bench::rowsArg(argc, argv, 5000);
    stockbench::Session s;
    try {
        stockbench::removeFixture(s);
        const std::string hid = stockbench::makeSlip(s, "20900301", lines, 100000);
        const std::string lineRows =
            " (loc_gu, pub_code, good_code, price, io_date, measure, qty, amt, header_id, line_num) "
            "SELECT '9', d.pub_code, d.good_code, d.price, d.trx_date, 'CHULGO', d.qty, d.amt, d.header_id, "
            "d.line_num FROM dx_trx_dtl d WHERE d.header_id = '" + hid + "'";
        const auto bareInsert = [&](const char* table) {
            const double ms = bench::timeMs([&] { s.exec(std::string("INSERT INTO ") + table + lineRows); });
            s.exec(std::string("TRUNCATE ") + table);
            return ms;
        };
        s.exec("DROP TABLE IF EXISTS bench_scratch_io");
        s.exec("CREATE TABLE bench_scratch_io (LIKE dx_stock_io INCLUDING ALL)");
        s.exec("CREATE TEMP TABLE scratch_io (LIKE dx_stock_io INCLUDING DEFAULTS)");
        const auto pair = bench::alternate(
            5,
            [&] {
                const double ms = bench::timeMs([&] {
                    const std::string m = stockbench::confirm(s, hid, "Y");
                    if (m != "OK") throw std::runtime_error("confirm: " + m);
                });
                stockbench::confirm(s, hid, "N");
                return ms;
            },
            [&] { return bareInsert("bench_scratch_io"); });
        std::vector<double> temp;
        for (int i = 0; i < 5; ++i)
            temp.push_back(bareInsert("scratch_io"));
        std::printf("confirm %d lines: %.1f ms, bare insert of the lines into a table like the ledger: %.1f ms "
                    "(into a temporary table without indexes: %.1f ms)\n",
                    lines, pair.project, pair.baseline, bench::median(temp));
        bench::atMost("doc_confirm_" + bench::rowsLabel(lines), pair.project, pair.baseline, "ms", 2.0);
        s.exec("DROP TABLE bench_scratch_io");
        stockbench::removeFixture(s);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        try {
            s.exec("DROP TABLE IF EXISTS bench_scratch_io");
        } catch (const std::exception&) {
        }
        stockbench::removeFixture(s);
        return 1;
    }
    return bench::printGoals();
}
