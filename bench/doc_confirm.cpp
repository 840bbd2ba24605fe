// Confirming a 5,000-line outbound slip (ledger rows, balance rows, header status in one call)
// through a staff user's own login with the client's time-outs, over ten years of the same books'
// movements before it; beside a bare INSERT ... SELECT of the same lines into a scratch table made
// like the ledger (a plain table with the ledger's defaults, check and indexes, written to the log
// as the ledger is) and a bare upsert of their copies into a copy of the balances. The ledger and
// balance rows of both are compared: none may differ. For comparison it also prints the same
// insert into a temporary table without the indexes.
#include "goal.h"
#include "stockbench.h"

namespace {

// Ten years of receipts of the slip's books at its prices, one a year, with their balances.
void addHistory(stockbench::Session& s, int lines) {
    s.exec("SET session_replication_role = replica; "
           "INSERT INTO dx_stock_io (loc_gu, pub_code, good_code, price, io_date, measure, qty, amt, header_id, line_num) "
           "SELECT '9', '001002', '01002' || lpad((1 + g % 150)::text, 7, '0'), 100000 + g, (2079 + y)::text || '0115', "
           "'IPGO', 100, 0, 'HIST9', '0001' FROM generate_series(1, " + std::to_string(lines) +
           ") g, generate_series(1, 10) y; "
           "INSERT INTO dx_stock_bal (loc_gu, pub_code, good_code, price, qty_a, qty_b, qty_c, qty_d) "
           "SELECT i.loc_gu, i.pub_code, i.good_code, i.price, sum(i.qty * m.a_sign), sum(i.qty * m.b_sign), "
           "sum(i.qty * m.c_sign), sum(i.qty * m.d_sign) FROM dx_stock_io i JOIN dx_stock_measure m USING (measure) "
           "WHERE i.loc_gu = '9' GROUP BY 1, 2, 3, 4; "
           "SET session_replication_role = origin; ANALYZE dx_stock_io; ANALYZE dx_stock_bal");
}

const char* kLedgerColumns = "loc_gu, pub_code, good_code, price, io_date, measure, qty, amt, header_id, line_num";

} // namespace

int main(int argc, char** argv) {
    if (!benchdb::haveDsn()) {
        std::fprintf(stderr, "set DORVEX_BENCH_DSN to a database made by dorvexdb (demo data loaded)\n");
        return 2;
    }
    const int lines = bench::rowsArg(argc, argv, 5000);
    stockbench::Session s;
    try {
        stockbench::removeFixture(s);
        addHistory(s, lines);
        const std::string hid = stockbench::makeSlip(s, "20900301", lines, 100000);
        const std::string lineRows =
            " (loc_gu, pub_code, good_code, price, io_date, measure, qty, amt, header_id, line_num) "
            "SELECT '9', d.pub_code, d.good_code, d.price, d.trx_date, 'CHULGO', d.qty, d.amt, d.header_id, "
            "d.line_num FROM dx_trx_dtl d WHERE d.header_id = '" + hid + "'";
        // The lines' copies added to the balances as a posting does: one upsert of the summed rows.
        const std::string balanceRows =
            "INSERT INTO bench_scratch_bal AS b (loc_gu, pub_code, good_code, price, qty_a, qty_b, qty_c, qty_d) "
            "SELECT '9', d.pub_code, d.good_code, d.price, -sum(d.qty), 0, 0, 0 FROM dx_trx_dtl d "
            "WHERE d.header_id = '" + hid + "' GROUP BY d.pub_code, d.good_code, d.price "
            "ON CONFLICT (loc_gu, pub_code, good_code, price) DO UPDATE SET qty_a = b.qty_a + EXCLUDED.qty_a";
        const auto bareInsert = [&](const char* table) {
            const double ms = bench::timeMs([&] { s.exec(std::string("INSERT INTO ") + table + lineRows); });
            s.exec(std::string("TRUNCATE ") + table);
            return ms;
        };
        const auto bare = [&] {
            s.exec("TRUNCATE bench_scratch_io, bench_scratch_bal; INSERT INTO bench_scratch_bal "
                   "SELECT * FROM dx_stock_bal WHERE loc_gu = '9'; ANALYZE bench_scratch_bal");
            return bench::timeMs([&] {
                s.exec("BEGIN; INSERT INTO bench_scratch_io" + lineRows + "; " + balanceRows + "; COMMIT");
            });
        };
        s.exec("DROP TABLE IF EXISTS bench_scratch_io, bench_scratch_bal");
        s.exec("CREATE TABLE bench_scratch_io (LIKE dx_stock_io INCLUDING ALL)");
        s.exec("CREATE TABLE bench_scratch_bal (LIKE dx_stock_bal INCLUDING ALL)");
        s.exec("CREATE TEMP TABLE scratch_io (LIKE dx_stock_io INCLUDING DEFAULTS)");
        stockbench::UserLogin user(s, "ZBENCHDC");
        stockbench::Session login(user.dsn());
        const auto confirm = [&](const char* compYn) {
            const std::string m = stockbench::confirmAs(login, hid, compYn, user.id());
            if (m != "OK") throw std::runtime_error(std::string("confirm ") + compYn + ": " + m);
        };
        const auto pair = bench::alternate(
            5,
            [&] {
                const double ms = bench::timeMs([&] { confirm("Y"); });
                confirm("N");
                return ms;
            },
            bare);
        std::vector<double> temp;
        for (int i = 0; i < 5; ++i)
            temp.push_back(bareInsert("scratch_io"));
        // The rows of the last bare round against the slip confirmed once more: its movements net of
        // the rounds taken back, and the balances of the warehouse.
        s.exec("TRUNCATE bench_scratch_io, bench_scratch_bal; INSERT INTO bench_scratch_bal "
               "SELECT * FROM dx_stock_bal WHERE loc_gu = '9'");
        s.exec("INSERT INTO bench_scratch_io" + lineRows + "; " + balanceRows);
        confirm("Y");
        const std::string cols = kLedgerColumns;
        const std::string net = "SELECT loc_gu, pub_code, good_code, price, io_date, measure, sum(qty), sum(amt), header_id, "
                                "line_num FROM dx_stock_io WHERE header_id = '" + hid +
                                "' GROUP BY loc_gu, pub_code, good_code, price, io_date, measure, header_id, line_num "
                                "HAVING sum(qty) <> 0 OR sum(amt) <> 0";
        const std::string bal = "SELECT loc_gu, pub_code, good_code, price, qty_a, qty_b, qty_c, qty_d FROM ";
        const std::string differ = s.value(
            "SELECT (SELECT count(*) FROM (" + net + " EXCEPT SELECT " + cols + " FROM bench_scratch_io) a) "
            "+ (SELECT count(*) FROM (SELECT " + cols + " FROM bench_scratch_io EXCEPT " + net + ") b) "
            "+ (SELECT count(*) FROM (" + bal + "dx_stock_bal WHERE loc_gu = '9' EXCEPT " + bal + "bench_scratch_bal) c) "
            "+ (SELECT count(*) FROM (" + bal + "bench_scratch_bal EXCEPT " + bal + "dx_stock_bal WHERE loc_gu = '9') d)");
        confirm("N");
        std::printf("confirm %d lines: %.1f ms, bare insert of the lines into a table like the ledger and upsert of "
                    "their balances: %.1f ms (the insert into a temporary table without indexes: %.1f ms); "
                    "rows differing: %s\n",
                    lines, pair.project, pair.baseline, bench::median(temp), differ.c_str());
        bench::atMost("doc_confirm_" + bench::rowsLabel(lines), pair.project, pair.baseline, "ms", 1.5);
        bench::countAtMost("doc_confirm_" + bench::rowsLabel(lines) + " rows differing", std::stod(differ), 0, "rows");
        s.exec("DROP TABLE bench_scratch_io, bench_scratch_bal");
        stockbench::removeFixture(s);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        try {
            s.exec("DROP TABLE IF EXISTS bench_scratch_io, bench_scratch_bal");
        } catch (const std::exception&) {
        }
        stockbench::removeFixture(s);
        return 1;
    }
    return bench::printGoals();
}
