// The close of a stock-taking for a publisher with 50,000 books and prices in the logistics
// warehouse (argument: another count): recording the system stock of the date and booking the
// adjustment (counted minus recorded, every row off by a copy or two) through the stock model,
// against the same rows written by bare INSERT ... SELECT statements into plain copies of the
// tables (the recorded stock from the ledger, the adjustment lines, their ledger rows and the
// balances). Both run in a transaction that is rolled back, and the tables are vacuumed between
// runs, so each round starts from the same state.
#include "goal.h"
#include "stockbench.h"

namespace {

const std::string kBooks = "FROM generate_series(1, $N) g CROSS JOIN (VALUES (10000), (12000)) v(p)";

std::string sized(std::string sql, int books) {
    for (size_t at = sql.find("$N"); at != std::string::npos; at = sql.find("$N"))
        sql.replace(at, 2, std::to_string(books));
    return sql;
}

void removeStocktaking(stockbench::Session& s) {
    s.exec(R"(
SET session_replication_role = replica;
DELETE FROM dx_move_dtl WHERE pub_code = '001002' AND mov_date >= '2081' AND mov_date < '2082';
DELETE FROM dx_move_hdr WHERE pub_code = '001002' AND mov_date >= '2081' AND mov_date < '2082';
DELETE FROM dx_stock_io WHERE pub_code = '001002' AND (header_id = 'BENCHST' OR io_date LIKE '2081%');
DELETE FROM dx_stock_bal WHERE pub_code = '001002' AND good_code LIKE '010020%' AND good_code >= '010020200000';
DELETE FROM dx_good_mst WHERE pub_code = '001002' AND good_code >= '010020200000';
DELETE FROM silsa_stock_invent WHERE trx_date LIKE '2081%';
DELETE FROM silsa_stock_control WHERE trx_date LIKE '2081%';
DELETE FROM silsa_stock_control_run WHERE trx_date LIKE '2081%';
DELETE FROM silsa_stock_complete WHERE trx_date LIKE '2081%';
DELETE FROM silsa_user WHERE user_name = 'BENCHST1';
DROP TABLE IF EXISTS bench_st_control, bench_st_dtl, bench_st_io, bench_st_bal;
SET session_replication_role = origin;
)");
}

void vacuum(stockbench::Session& s) {
    for (const char* t :
         {"dx_stock_io", "dx_stock_bal", "dx_move_hdr", "dx_move_dtl", "silsa_stock_invent",
          "silsa_stock_control", "bench_st_control", "bench_st_dtl", "bench_st_io", "bench_st_bal"})
        s.exec(std::string("VACUUM ANALYZE ") + t);
}

void makeFixture(stockbench::Session& s, int books) {
    s.exec(sized(R"(
SET session_replication_role = replica;
INSERT INTO dx_good_mst (pub_code, good_code, bar_code, book_name, price, use_yn, rele_loc)
SELECT '001002', '01002' || lpad((200000 + g)::text, 7, '0'), (9790000000000 + g)::text, '실사도서 ' || g, 10000,
       'Y', 'A01-01'
  FROM generate_series(1, $N) g;
INSERT INTO dx_stock_io (loc_gu, pub_code, good_code, price, io_date, measure, qty, amt, header_id)
SELECT '1', '001002', '01002' || lpad((200000 + g)::text, 7, '0'), p, '20810101', 'IPGO', 10, 0, 'BENCHST' )" +
                     kBooks + R"(;
INSERT INTO dx_stock_bal (loc_gu, pub_code, good_code, price, qty_a)
SELECT '1', '001002', '01002' || lpad((200000 + g)::text, 7, '0'), p, 10 )" +
                     kBooks + R"(;
INSERT INTO silsa_user (user_name, st_grade, cross_gub, sup_yn, crs_value, sort_num, st_yn)
VALUES ('BENCHST1', 'A', 'A', 'Y', 99, 1, 'Y');
INSERT INTO silsa_stock_invent (trx_date, user_name, trx_num, pub_code, good_code, loc_code, price, a_qty, b_qty,
                                crs_yn, crs_value, silsa_id)
SELECT '20810110', 'BENCH' || (k % 20), lpad((k / 20 + 1)::text, 5, '0'), '001002',
       '01002' || lpad((200000 + g)::text, 7, '0'), '101-A0' || (k % 7), p, 9 + (k % 3) * 2, 0, 'Y', 99, 'BENCHST1'
  FROM (SELECT g, p, row_number() OVER () AS k )" +
                     kBooks + R"() x;
SET session_replication_role = origin;
CREATE TABLE bench_st_control (LIKE silsa_stock_control INCLUDING ALL);
CREATE TABLE bench_st_dtl (LIKE dx_move_dtl INCLUDING ALL);
CREATE TABLE bench_st_io (LIKE dx_stock_io INCLUDING ALL);
CREATE TABLE bench_st_bal (LIKE dx_stock_bal INCLUDING ALL);
INSERT INTO bench_st_bal SELECT * FROM dx_stock_bal WHERE pub_code = '001002';
)",
                 books));
    vacuum(s);
}

double project(stockbench::Session& s) {
    s.exec("BEGIN; SET SESSION AUTHORIZATION dxu_vt0001");
    std::string control, complete;
    const double ms = bench::timeMs([&] {
        control = s.value("SELECT err_msg FROM silsa_stock_control_ins('20810110', '001002')");
        complete = s.value("SELECT err_msg FROM silsa_stock_complete('20810110', '001002', 'A', '20810110', "
                           "'VT0001', '001')");
    });
    s.exec("ROLLBACK; RESET SESSION AUTHORIZATION");
    if (control != "OK" || complete != "OK")
        throw std::runtime_error("stock-taking: " + control + " / " + complete);
    vacuum(s);
    return ms;
}

double baseline(stockbench::Session& s) {
    s.exec("BEGIN");
    const double ms = bench::timeMs([&] {
        s.exec(R"(
INSERT INTO bench_st_control (trx_date, pub_code, good_code, price, a_qty, b_qty)
SELECT '20810110', i.pub_code, i.good_code, i.price, sum(i.qty * m.a_sign), sum(i.qty * m.b_sign)
  FROM dx_stock_io i JOIN dx_stock_measure m ON m.measure = i.measure
 WHERE i.pub_code = '001002' AND i.loc_gu = '1' AND i.io_date < '20810111'
 GROUP BY i.pub_code, i.good_code, i.price;
INSERT INTO bench_st_dtl (header_id, pub_code, mov_date, mov_num, line_num, good_code, loc_code, price, qty, amt, grade)
SELECT 'IG20810110001002' || lpad((a.n / 9999 + 1)::text, 4, '0'), '001002', '20810110',
       lpad((a.n / 9999 + 1)::text, 4, '0'), lpad((a.n % 9999 + 1)::text, 4, '0'), a.good_code, '999999', a.price,
       a.q, a.q * a.price, 'A'
  FROM (SELECT row_number() OVER () - 1 AS n, x.good_code, x.price, sum(x.q) AS q
          FROM (SELECT good_code, price, a_qty AS q FROM silsa_stock_invent WHERE trx_date = '20810110' AND pub_code = '001002'
                UNION ALL
                SELECT good_code, price, -a_qty FROM bench_st_control) x
         GROUP BY x.good_code, x.price HAVING sum(x.q) <> 0) a;
INSERT INTO bench_st_io (loc_gu, pub_code, good_code, price, io_date, measure, qty, amt, header_id, line_num)
SELECT '1', pub_code, good_code, price, mov_date, 'A_QTY_CNT', qty, amt, header_id, line_num FROM bench_st_dtl;
UPDATE bench_st_bal b SET qty_a = b.qty_a + d.qty FROM bench_st_dtl d
 WHERE b.loc_gu = '1' AND b.pub_code = d.pub_code AND b.good_code = d.good_code AND b.price = d.price;
)");
    });
    s.exec("ROLLBACK");
    vacuum(s);
    return ms;
}

} // namespace

int main(int argc, char** argv) {
    if (!benchdb::haveDsn()) {
        std::fprintf(stderr, "set DORVEX_BENCH_DSN to a database made by dorvexdb (demo data loaded)\n");
        return 2;
    }
    const int rows = bench::rowsArg(argc, argv, 50000);
    const int books = rows / 2;
    stockbench::Session s;
    try {
        removeStocktaking(s);
        makeFixture(s, books);
        const bench::Pair t = bench::alternate(
            3, [&] { return project(s); }, [&] { return baseline(s); });
        std::printf("%d book-price rows: recording and adjustment %.0f ms, bare statements %.0f ms\n",
                    books * 2, t.project, t.baseline);
        bench::atMost("stock-taking", t.project, t.baseline, "ms", 2);
        removeStocktaking(s);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        removeStocktaking(s);
        return 1;
    }
    return bench::printGoals();
}
