// The stock box and stock at a date for one book over 10,000,000 ledger movements (the argument
// gives another count), generated set-based over ten years before the latest closed month, and
// 2,000 in the month after it. The stock box also reads the outbound slips: 2,200,000 confirmed
// slip lines (ten years at 60 slips a day) and 20 unconfirmed slips. Stock at a date is timed after
// the closed month and at a date with no closed month before it, as the inquiries ask it for
// chosen books (pkg_stock_qty.fun_stock_qty_books, which DX_BOOK_MOVES reads for them). Each is
// timed as the staff user beside a bare statement of the same figures through libpq, and their
// rows are compared.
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

// One figure of each kind for a book, as the screens ask it and bare: the stock box (current
// stock and what open slips hold of it), stock at a date after the closed month, and stock at a
// date before any closed month. The bare statements read the same rows with every bound known:
// the balance row and the open slips' line rows; the closed month's row and the ledger after it;
// the next closed month's row and the ledger from the date to its end.
struct Ask {
    const char* project;
    const char* bare;
};
const Ask kBox{"SELECT qty_a, qty_b, qty_d, qty_rsv, qty_rem FROM pkg_curr_stock.fun_curr_stock('9', '001002', $1, 10003)",
               "SELECT COALESCE(b.qty_a, 0), COALESCE(b.qty_b, 0), COALESCE(b.qty_d, 0), r.q, COALESCE(b.qty_a, 0) - r.q "
               "FROM (SELECT COALESCE(sum(o.qty), 0) AS q FROM dx_trx_open_line o WHERE o.pub_code = '001002' "
               "AND o.good_code = $1 AND o.price = 10003 AND o.in_gb = '9') r "
               "LEFT JOIN dx_stock_bal b ON b.loc_gu = '9' AND b.pub_code = '001002' AND b.good_code = $1 AND b.price = 10003 "
               "WHERE b.qty_a IS NOT NULL OR r.q <> 0"};
// The stock function leaves out a price whose classes are all 0; the bare sums do so per price too.
const Ask kAtDate{"SELECT sum(a_qty_end), sum(b_qty_end) "
                  "FROM pkg_stock_qty.fun_stock_qty_books('001002', '20900120', '9', ARRAY[$1]::varchar[])",
                  "SELECT sum(y.a), sum(y.b) FROM (SELECT x.price, sum(x.a) AS a, sum(x.b) AS b FROM ("
                  "SELECT s.price, s.a_qty_end AS a, s.b_qty_end AS b, s.c_qty_end AS c FROM dx_stock_month s "
                  "WHERE s.yyyymm = '208912' AND s.pub_code = '001002' AND s.loc_gu = '9' AND s.good_code = $1 "
                  "UNION ALL SELECT i.price, i.qty * m.a_sign, i.qty * m.b_sign, i.qty * m.c_sign FROM dx_stock_io i "
                  "JOIN dx_stock_measure m ON m.measure = i.measure WHERE i.pub_code = '001002' AND i.good_code = $1 "
                  "AND i.loc_gu = '9' AND i.io_date > '20891299' AND i.io_date < '20900120') x "
                  "GROUP BY x.price HAVING sum(x.a) <> 0 OR sum(x.b) <> 0 OR sum(x.c) <> 0) y"};
// A date with no closed month before it: the next closed month's row less what it counted from
// the date to its end (every movement here was written before the closing).
const Ask kUnclosed{"SELECT sum(a_qty_end), sum(b_qty_end) "
                    "FROM pkg_stock_qty.fun_stock_qty_books('001002', '20891120', '9', ARRAY[$1]::varchar[])",
                    "SELECT sum(y.a), sum(y.b) FROM (SELECT x.price, sum(x.a) AS a, sum(x.b) AS b FROM ("
                    "SELECT s.price, s.a_qty_end AS a, s.b_qty_end AS b, s.c_qty_end AS c FROM dx_stock_month s "
                    "WHERE s.yyyymm = '208912' AND s.pub_code = '001002' AND s.loc_gu = '9' AND s.good_code = $1 "
                    "UNION ALL SELECT i.price, -i.qty * m.a_sign, -i.qty * m.b_sign, -i.qty * m.c_sign FROM dx_stock_io i "
                    "JOIN dx_stock_measure m ON m.measure = i.measure WHERE i.pub_code = '001002' AND i.good_code = $1 "
                    "AND i.loc_gu = '9' AND i.io_date >= '20891120' AND i.io_date <= '20891299') x "
                    "GROUP BY x.price HAVING sum(x.a) <> 0 OR sum(x.b) <> 0 OR sum(x.c) <> 0) y"};

// Every field of every row, "|"-joined, with a PQexecParams of one parameter.
std::string rowsOf(PGconn* c, const char* sql, const std::string& book) {
    const char* values[1] = {book.c_str()};
    PGresult* r = PQexecParams(c, sql, 1, nullptr, values, nullptr, nullptr, 0);
    if (PQresultStatus(r) != PGRES_TUPLES_OK) {
        const std::string m = PQerrorMessage(c);
        PQclear(r);
        throw std::runtime_error(m + " in: " + std::string(sql).substr(0, 200));
    }
    std::string out;
    for (int i = 0; i < PQntuples(r); ++i)
        for (int f = 0; f < PQnfields(r); ++f)
            out += std::string(PQgetisnull(r, i, f) ? "-" : PQgetvalue(r, i, f)) + "|";
    PQclear(r);
    return out;
}

struct Result {
    bench::Pair time;
    int differing = 0;
};

// 42 books asked in turn, the project's statement and the bare one alternated on each, as the
// staff user; each book whose rows differ from the bare ones counts.
Result measure(stockbench::Session& s, const Ask& ask) {
    s.exec("SET SESSION AUTHORIZATION dxu_vt0001");
    Result out;
    int i = 0;
    std::string project, bare;
    out.time = bench::alternate(
        42,
        [&] {
            const std::string book = "0100200000" + std::to_string(10 + (i / 2) % 50);
            const double ms = bench::timeMs([&] { project = rowsOf(s.raw(), ask.project, book); });
            if (++i % 2 == 0 && project != bare) ++out.differing;
            return ms;
        },
        [&] {
            const std::string book = "0100200000" + std::to_string(10 + (i / 2) % 50);
            const double ms = bench::timeMs([&] { bare = rowsOf(s.raw(), ask.bare, book); });
            if (++i % 2 == 0 && project != bare) ++out.differing;
            return ms;
        });
    s.exec("SET SESSION AUTHORIZATION DEFAULT");
    return out;
}

} // namespace

int main(int argc, char** argv) {
    if (!benchdb::haveDsn()) {
        std::fprintf(stderr, "set DORVEX_BENCH_DSN to a database made by dorvexdb (demo data loaded)\n");
        return 2;
    }
    const int big = bench::rowsArg(argc, argv, 10000000);
    const int slipLines = 2200000;
    stockbench::Session s;
    try {
        stockbench::removeFixture(s);
        const double t0 = bench::seconds();
        addHistory(s, big);
        // The month after the closed one.
        s.exec("INSERT INTO dx_stock_io (loc_gu, pub_code, good_code, price, io_date, measure, qty, amt, header_id) "
               "SELECT '9', '001002', '01002' || lpad((1 + g % 150)::text, 7, '0'), 10000 + g % 10, "
               "'209001' || lpad((1 + g % 28)::text, 2, '0'), 'IPGO', 1, 0, 'BENCH' FROM generate_series(1, 2000) g");
        addSlipHistory(s, 0, slipLines);
        for (int i = 0; i < 20; ++i)
            stockbench::makeSlip(s, "209002" + std::string(i < 9 ? "0" : "") + std::to_string(i + 1), 10, 9994);
        rebuildBalances(s);
        closeDecember(s);
        std::printf("generated %d movements and %d slip lines and closed the month in %.0f s\n", big, slipLines,
                    bench::seconds() - t0);
        const Result box = measure(s, kBox), at = measure(s, kAtDate), unclosed = measure(s, kUnclosed);
        std::printf("%d movements, %d slip lines: stock box %.3f ms (bare %.3f), stock at a date %.3f ms (bare %.3f), "
                    "at a date before any closed month %.3f ms (bare %.3f); books whose figures differ from the bare "
                    "ones: %d, %d, %d\n",
                    big, slipLines, box.time.project, box.time.baseline, at.time.project, at.time.baseline,
                    unclosed.time.project, unclosed.time.baseline, box.differing, at.differing, unclosed.differing);

        const std::string size = bench::rowsLabel(big);
        bench::atMost("stock_box_" + size + "_and_2.2m_slip_lines", box.time.project, box.time.baseline, "ms", 1.5);
        bench::atMost("stock_at_date_" + size, at.time.project, at.time.baseline, "ms", 1.5);
        bench::atMost("stock_at_unclosed_date_" + size, unclosed.time.project, unclosed.time.baseline, "ms", 1.5);
        bench::countAtMost("stock_at_date_" + size + " rows differing",
                           double(box.differing + at.differing + unclosed.differing), 0, "rows");
        stockbench::removeFixture(s);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        stockbench::removeFixture(s);
        return 1;
    }
    return bench::printGoals();
}
