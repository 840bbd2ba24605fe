// Copying the outbound rates of a partner with 50,000 books to another partner through the
// server procedure, beside a bare INSERT ... SELECT of the same rows, both as a staff user (the
// row policies apply to either side alike).
#include "goal.h"
#include "stockbench.h"

namespace {

const char* source = "ZB000001";
const char* target = "ZB000002";

// Resetting the authorization first matters after a throw between SET and RESET: the session is
// then still the staff user, and the delete would run under that user's row policies.
void clearRates(stockbench::Session& s) {
    s.exec("RESET SESSION AUTHORIZATION");
    s.exec(std::string("DELETE FROM dx_sale_rate WHERE pub_code = '001002' AND cust_code IN ('") + source + "', '" +
           target + "')");
}

} // namespace

int main(int argc, char** argv) {
    if (!benchdb::haveDsn()) {
        std::fprintf(stderr, "set DORVEX_BENCH_DSN to a database made by dorvexdb (demo data loaded)\n");
        return 2;
    }
    const int books = bench::rowsArg(argc, argv, 50000);
    stockbench::Session s;
    try {
        clearRates(s);
        // Rates cycle through 50 to 69: row 1 becomes good ZB0000000001 at 51, row 20 gets 50
        // again.
        s.exec("INSERT INTO dx_sale_rate (pub_code, cust_code, good_code, out_rate, cre_emp, mod_emp) "
               "SELECT '001002', '" + std::string(source) + "', 'ZB' || lpad(g::text, 10, '0'), 50 + g % 20, "
               "'BENCH', 'BENCH' FROM generate_series(1, " + std::to_string(books) + ") AS g");
        // Refreshes the planner's statistics after the bulk insert, so neither side is planned
        // from the table's earlier row counts.
        s.exec("ANALYZE dx_sale_rate");
        // Empties the target only; the source rows stay, since every round copies them again.
        const std::string clear = std::string("DELETE FROM dx_sale_rate WHERE pub_code = '001002' AND cust_code = '") +
                                  target + "'";
        const auto pair = bench::alternate(
            5,
            [&] {
                s.exec("SET SESSION AUTHORIZATION dxu_vt0001");
                // The clock covers the copy alone; switching users and emptying the target stay
                // outside it.
                const double ms = bench::timeMs([&] {
                    // The target partner is passed before the source.
                    const std::string m = s.value(std::string("SELECT err_msg FROM dx_sale_rate_cust_copy('001002', '") +
                                                  target + "', '" + source + "', 'VT0001')");
                    // The procedure reports its outcome in err_msg, so without this check a
                    // refused copy would be timed as a fast one.
                    if (m != "OK") throw std::runtime_error("copy: " + m);
                });
                s.exec("RESET SESSION AUTHORIZATION");
                s.exec(clear);
                return ms;
            },
            [&] {
                s.exec("SET SESSION AUTHORIZATION dxu_vt0001");
                const double ms = bench::timeMs([&] {
                    // Only the partner, the stamps and the employee are new; book and rate come
                    // from the source row.
                    s.exec("INSERT INTO dx_sale_rate (pub_code, cust_code, good_code, out_rate, cre_date, cre_emp, "
                           "mod_date, mod_emp) SELECT pub_code, '" + std::string(target) + "', good_code, out_rate, "
                           "LOCALTIMESTAMP(0), 'VT0001', LOCALTIMESTAMP(0), 'VT0001' FROM dx_sale_rate "
                           "WHERE pub_code = '001002' AND cust_code = '" + source + "'");
                });
                s.exec("RESET SESSION AUTHORIZATION");
                s.exec(clear);
                return ms;
            });
        std::printf("copy of %d rates: %.1f ms, bare insert of the rows: %.1f ms\n", books, pair.project,
                    pair.baseline);
        // The limit is a ratio: with a bare insert of 200 ms, the copy may take 300 ms.
        bench::atMost("rate_copy_" + bench::rowsLabel(books), pair.project, pair.baseline, "ms", 1.5);
        clearRates(s);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        clearRates(s);
        return 1;
    }
    return bench::printGoals();
}
