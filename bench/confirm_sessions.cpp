// Eight sessions confirming 1,000 outbound slips between them: every session tries every slip,
// each in its own order, so each slip is fought over. Prints slips per second beside one session
// alone, and the duplicates (a slip confirmed twice) and lost confirmations (a slip left
// unconfirmed, or its stock not moved exactly once), which must be 0.
#include "goal.h"
#include "stockbench.h"

#include <atomic>
#include <thread>
#include <vector>

namespace {

// The 5 passed for each slip has to agree with the 5 ledger rows per slip that the check after the
// run counts.
std::vector<std::string> makeSlips(stockbench::Session& s, int count, const std::string& date) {
    std::vector<std::string> ids;
    for (int i = 0; i < count; ++i)
        ids.push_back(stockbench::makeSlip(s, date, 5, 20000 + (i % 40) * 10));
    return ids;
}

} // namespace

int main(int argc, char** argv) {
    if (!benchdb::haveDsn()) {
        std::fprintf(stderr, "set DORVEX_BENCH_DSN to a database made by dorvexdb (demo data loaded)\n");
        return 2;
    }
    const int docs = bench::rowsArg(argc, argv, 1000);
    const int sessions = 8;
    // Declared outside the try block so that the catch handler can still remove the fixture
    // through it.
    stockbench::Session s;
    try {
        stockbench::removeFixture(s);
        // One session alone, for the baseline.
        const auto solo = makeSlips(s, docs, "20900401");
        double t0 = bench::seconds();
        for (const auto& id : solo)
            if (stockbench::confirm(s, id, "Y") != "OK") throw std::runtime_error("solo confirmation failed");
        const double soloRate = docs / (bench::seconds() - t0);

        // A date of its own keeps the solo slips, already confirmed, out of the two counts below.
        const auto ids = makeSlips(s, docs, "20900402");
        std::atomic<long> oks{0}, errors{0};
        std::vector<std::thread> threads;
        // The clock starts before the threads do, so the rate includes opening eight sessions.
        t0 = bench::seconds();
        for (int k = 0; k < sessions; ++k) {
            threads.emplace_back([&, k] {
                stockbench::Session me;
                for (int i = 0; i < docs; ++i) {
                    // Stepping by 7 reaches every slip once as long as docs is not a multiple of
                    // 7; the offset spreads the starts. With 1,000 slips, session 1 takes 125,
                    // 132, 139 and so on, while session 2 starts at 250.
                    const auto& id = ids[(i * 7 + k * (docs / sessions)) % docs];
                    try {
                        const std::string m = stockbench::confirm(me, id, "Y");
                        // Any other answer, as for a slip another session got first, counts
                        // neither as OK nor as an error; only exceptions do.
                        if (m == "OK") ++oks;
                    } catch (const std::exception& e) {
                        ++errors;
                        std::fprintf(stderr, "session %d: %s\n", k, e.what());
                    }
                }
            });
        }
        for (auto& t : threads) t.join();
        // Counts slips, not attempts: 1,000 slips mean 8,000 calls.
        const double rate = docs / (bench::seconds() - t0);
        const long confirmed = std::stol(s.value(
            "SELECT count(*) FROM dx_trx_hdr WHERE pub_code = '001002' AND trx_date = '20900402' AND comp_yn = 'Y'"));
        // The left join keeps slips without ledger rows, which count 0; a slip moved twice has 10
        // rows, so both fall out of the total.
        const long moved = std::stol(s.value(
            "SELECT count(*) FROM (SELECT h.header_id FROM dx_trx_hdr h LEFT JOIN dx_stock_io i ON i.header_id = h.header_id "
            "WHERE h.pub_code = '001002' AND h.trx_date = '20900402' GROUP BY h.header_id HAVING count(i.*) = 5) x"));
        // 1,003 OK answers for 1,000 slips make 3 duplicates; a shortfall gives 0 here.
        const long duplicates = oks > docs ? oks - docs : 0;
        // A slip neither confirmed nor moved adds 2.
        const long lost = (docs - confirmed) + (docs - moved);
        std::printf("%d slips, %d sessions: %.0f slips/s (one session alone %.0f slips/s); "
                    "answers OK %ld, errors %ld, duplicates %ld, lost %ld\n",
                    docs, sessions, rate, soloRate, oks.load(), errors.load(), duplicates, lost);
        bench::atLeast("confirm_8_sessions_" + bench::rowsLabel(docs), rate, soloRate, "slips/s", 1.0);
        bench::countAtMost("confirm_8_sessions_duplicates_lost", double(duplicates + lost + errors), 0, "slips");
        stockbench::removeFixture(s);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        stockbench::removeFixture(s);
        return 1;
    }
    return bench::printGoals();
}
