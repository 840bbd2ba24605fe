// The stock box of a publisher with 48 open outbound slips and again with 42,000 (argument: the
// larger count), asked as the staff user with the client's time-outs. The books asked stand on
// the same 48 slips both times; the other open slips (a large publisher's day and backlog) hold
// ten lines each of the publisher's other books, and 100,000 confirmed lines of every book are
// history both times. A best-seller stands on every open slip as its eleventh line: 48 lines of
// it, then 42,000. The reserved copies of every book asked are compared with a bare sum over the
// open slips' lines.
#include "goal.h"
#include "stockbench.h"

#include <map>

namespace {

constexpr int askedBooks = 30;
// The best-seller: on every open slip, so its open lines are as many as the slips.
constexpr int bestSeller = 151;

std::string book(int k) {
    std::string n = std::to_string(k);
    return "01002" + std::string(7 - n.size(), '0') + n;
}

// Open slips `from` .. `to` - 1 of warehouse '9', 700 a day from 2090-03-01, ten lines each and
// the best-seller's, written bare (triggers off) with the rows and the partial sums the triggers
// keep for their live lines. The first 48 hold the books asked, the others the publisher's other
// 120 books.
void addOpenSlips(stockbench::Session& s, long from, long to) {
    const std::string slips = "FROM generate_series(" + std::to_string(from) + ", " + std::to_string(to - 1) +
                              ") k CROSS JOIN LATERAL (SELECT to_char(DATE '2090-03-01' + (k / 700)::int, 'YYYYMMDD') AS d, "
                              "lpad((1 + k % 700)::text, 4, '0') AS n) x";
    s.exec("SET session_replication_role = replica;"
           "INSERT INTO dx_trx_hdr (header_id, pub_code, trx_date, trx_num, cust_code, in_gb, comp_yn, cancel_yn) "
           "SELECT 'CH' || x.d || '001002' || x.n, '001002', x.d, x.n, '00020001', '9', "
           "CASE WHEN k % 5 = 0 THEN 'C' ELSE 'N' END, 'N' " + slips + ";"
           "INSERT INTO dx_trx_dtl (header_id, pub_code, trx_date, trx_num, line_num, good_code, price, qty, cancel_yn) "
           "SELECT 'CH' || x.d || '001002' || x.n, '001002', x.d, x.n, lpad(l::text, 4, '0'), "
           "'01002' || lpad((CASE WHEN l = 11 THEN " + std::to_string(bestSeller) + " WHEN k < 48 THEN 1 + (k * 10 + l) % " +
           std::to_string(askedBooks) + " ELSE " + std::to_string(askedBooks + 1) +
           " + (k * 10 + l) % 120 END)::text, 7, '0'), 10000, 1 + (k + l) % 5, "
           "CASE WHEN l = 10 AND k % 7 = 0 THEN 'Y' ELSE 'N' END " + slips + " CROSS JOIN generate_series(1, 11) l;"
           // The rows the triggers keep for the live lines of open slips.
           "INSERT INTO dx_trx_open_line (header_id, line_num, pub_code, good_code, price, qty, in_gb) "
           "SELECT d.header_id, d.line_num, d.pub_code, d.good_code, d.price, d.qty, '9' FROM dx_trx_dtl d "
           "WHERE d.cancel_yn = 'N' AND d.header_id IN (SELECT 'CH' || x.d || '001002' || x.n " + slips + ");"
           "SET session_replication_role = origin;" + stockbench::openSumsAgain("001002") +
           "ANALYZE dx_trx_hdr; ANALYZE dx_trx_dtl; ANALYZE dx_trx_open_line; ANALYZE dx_trx_open_sum");
}

// 10,000 confirmed slips of ten lines from 2080-01-01, 60 a day, every book, written bare (a
// confirmed slip's lines have no open rows); and the balances of every book.
void addHistory(stockbench::Session& s) {
    const std::string slips = "FROM generate_series(0, 9999) k CROSS JOIN LATERAL (SELECT to_char(DATE '2080-01-01' + "
                              "(k / 60)::int, 'YYYYMMDD') AS d, lpad((1 + k % 60)::text, 4, '0') AS n) x";
    s.exec("SET session_replication_role = replica;"
           "INSERT INTO dx_trx_hdr (header_id, pub_code, trx_date, trx_num, cust_code, in_gb, comp_yn, cancel_yn) "
           "SELECT 'CH' || x.d || '001002' || x.n, '001002', x.d, x.n, '00020001', '9', 'Y', 'N' " + slips + ";"
           "INSERT INTO dx_trx_dtl (header_id, pub_code, trx_date, trx_num, line_num, good_code, price, qty, cancel_yn) "
           "SELECT 'CH' || x.d || '001002' || x.n, '001002', x.d, x.n, lpad(l::text, 4, '0'), "
           "'01002' || lpad((1 + (k * 10 + l) % 150)::text, 7, '0'), 10000, 1, 'N' " + slips +
           " CROSS JOIN generate_series(1, 10) l;"
           "INSERT INTO dx_stock_bal (loc_gu, pub_code, good_code, price, qty_a, qty_b, qty_c, qty_d) "
           "SELECT '9', '001002', '01002' || lpad(g::text, 7, '0'), 10000, 5000 + g, g % 3, 0, 0 "
           "FROM generate_series(1, " + std::to_string(bestSeller) + ") g;"
           "SET session_replication_role = origin");
}

// The reserved copies of a book, by a bare sum over the open slips' lines.
std::string bareReserved(stockbench::Session& s, const std::string& code) {
    return s.value("SELECT COALESCE(sum(d.qty), 0) FROM dx_trx_hdr h JOIN dx_trx_dtl d ON d.header_id = h.header_id "
                   "WHERE h.pub_code = '001002' AND h.in_gb = '9' AND h.cancel_yn = 'N' AND h.comp_yn <> 'Y' "
                   "AND d.cancel_yn = 'N' AND d.price = 10000 AND d.good_code = $1",
                   code);
}

struct Run {
    double ms;
    double bestSellerMs;
    int differing;
};

// The box asked 3 times for each book and 30 times for the best-seller, as the staff user with
// the client's time-outs; the medians.
Run measure(stockbench::Session& s) {
    std::map<std::string, std::string> want;
    for (int k = 1; k <= askedBooks; ++k)
        want[book(k)] = bareReserved(s, book(k));
    want[book(bestSeller)] = bareReserved(s, book(bestSeller));
    s.exec("SET SESSION AUTHORIZATION dxu_vt0001; SET statement_timeout = '60s'; SET lock_timeout = '10s'");
    std::vector<double> times, bestTimes;
    int differing = 0;
    auto ask = [&](const std::string& code, std::vector<double>& into) {
        std::string got;
        into.push_back(bench::timeMs([&] {
            got = s.value("SELECT qty_rsv FROM pkg_curr_stock.fun_curr_stock('9', '001002', $1, 10000)", code);
        }));
        if (got != want.at(code)) ++differing;
    };
    s.value("SELECT qty_rsv FROM pkg_curr_stock.fun_curr_stock('9', '001002', $1, 10000)", book(1));
    for (int round = 0; round < 3; ++round)
        for (int k = 1; k <= askedBooks; ++k) {
            ask(book(k), times);
            ask(book(bestSeller), bestTimes);
        }
    s.exec("RESET statement_timeout; RESET lock_timeout; SET SESSION AUTHORIZATION DEFAULT");
    return {bench::median(times), bench::median(bestTimes), differing};
}

} // namespace

int main(int argc, char** argv) {
    if (!benchdb::haveDsn()) {
        std::fprintf(stderr, "set DORVEX_BENCH_DSN to a database made by dorvexdb (demo data loaded)\n");
        return 2;
    }
    const int big = bench::rowsArg(argc, argv, 42000);
    const int small = 48;
    stockbench::Session s;
    try {
        stockbench::removeFixture(s);
        addHistory(s);
        addOpenSlips(s, 0, small);
        const Run r1 = measure(s);
        std::printf("%d open slips: stock box %.3f ms, best-seller (%d lines) %.3f ms\n", small, r1.ms, small,
                    r1.bestSellerMs);
        addOpenSlips(s, small, big);
        const Run r2 = measure(s);
        std::printf("%d open slips: stock box %.3f ms, best-seller (%d lines) %.3f ms\n", big, r2.ms, big,
                    r2.bestSellerMs);
        bench::atMost("stock_box_" + std::to_string(big) + "_open_slips_vs_" + std::to_string(small), r2.ms, r1.ms, "ms",
                      1.5);
        bench::atMost("stock_box_best_seller_" + std::to_string(big) + "_lines_vs_" + std::to_string(small),
                      r2.bestSellerMs, r1.bestSellerMs, "ms", 1.5);
        bench::countAtMost("stock_box_best_seller_" + std::to_string(big) + "_lines_ms", r2.bestSellerMs, 15, "ms");
        bench::countAtMost("stock_box_reserved_differing", r1.differing + r2.differing, 0, "asks");
        stockbench::removeFixture(s);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        stockbench::removeFixture(s);
        return 1;
    }
    return bench::printGoals();
}
