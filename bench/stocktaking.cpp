// The close of a stock-taking for a publisher with 100,000 books at two prices in the logistics
// warehouse (argument: another count of book-price rows) and ten years of ledger history, some
// books moved again after the count date: recording the system stock of the date ("전산재고")
// and booking the adjustment (counted minus the stock of the date, every row off by a copy or
// two) through the stock model, each as the staff user logs in (its own login role, the client's
// statement and lock time-outs), against the same rows written by bare INSERT ... SELECT
// statements into plain copies of the tables (the stock of the date from the balances and the
// movements after it, the adjustment lines, their ledger rows and the balances). The rows of both
// are compared, and the stock of the date after the adjustment against the counts. Both run in a
// transaction that is rolled back, and the tables are vacuumed between runs, so each round starts
// from the same state.
#include "goal.h"
#include "stockbench.h"

#include <libpq-fe.h>
#include <memory>

namespace {

const std::string kBooks = "FROM generate_series(1, $N) g CROSS JOIN (VALUES (10000), (12000)) v(p)";
constexpr double kQuarterTimeoutMs = 15000;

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
DROP TABLE IF EXISTS bench_st_control, bench_st_dtl, bench_st_io, bench_st_bal, bench_st_want_control,
                     bench_st_want_dtl;
SET session_replication_role = origin;
)");
}

void vacuum(stockbench::Session& s) {
    for (const char* t :
         {"dx_stock_io", "dx_stock_bal", "dx_move_hdr", "dx_move_dtl", "silsa_stock_invent",
          "silsa_stock_control", "bench_st_control", "bench_st_dtl", "bench_st_io", "bench_st_bal"})
        s.exec(std::string("VACUUM ANALYZE ") + t);
}

// Each book and price: ten years of receipts and outbound (2071 to 2080, stock 10 at the count
// date 2081-01-10), every tenth one sent out once more after the count date, and one count entry.
void makeFixture(stockbench::Session& s, int books) {
    s.exec(sized(R"(
SET session_replication_role = replica;
INSERT INTO dx_good_mst (pub_code, good_code, bar_code, book_name, price, use_yn, rele_loc)
SELECT '001002', '01002' || lpad((200000 + g)::text, 7, '0'), (9790000000000 + g)::text, '실사도서 ' || g, 10000,
       'Y', 'A01-01'
  FROM generate_series(1, $N) g;
INSERT INTO dx_stock_io (loc_gu, pub_code, good_code, price, io_date, measure, qty, amt, header_id)
SELECT '1', '001002', '01002' || lpad((200000 + g)::text, 7, '0'), p, (2071 + y)::text || '0' || (1 + g % 9) || '15',
       m.measure, m.qty, 0, 'BENCHST' )" +
                     kBooks + R"( CROSS JOIN generate_series(0, 9) y
 CROSS JOIN (VALUES ('IPGO', 3), ('CHULGO', 2)) m(measure, qty);
INSERT INTO dx_stock_io (loc_gu, pub_code, good_code, price, io_date, measure, qty, amt, header_id)
SELECT '1', '001002', '01002' || lpad((200000 + g)::text, 7, '0'), p, '20810115', 'CHULGO', 1, 0, 'BENCHST' )" +
                     kBooks + R"( WHERE g % 10 = 0;
INSERT INTO dx_stock_bal (loc_gu, pub_code, good_code, price, qty_a)
SELECT '1', '001002', '01002' || lpad((200000 + g)::text, 7, '0'), p, CASE WHEN g % 10 = 0 THEN 9 ELSE 10 END )" +
                     kBooks + R"(;
INSERT INTO silsa_user (user_name, st_grade, cross_gub, sup_yn, crs_value, sort_num, st_yn)
VALUES ('BENCHST1', 'A', 'A', 'Y', 99, 1, 'Y');
INSERT INTO silsa_stock_invent (grp_code, trx_date, user_name, trx_num, pub_code, good_code, loc_code, price, a_qty,
                                b_qty, crs_yn, crs_value, silsa_id)
SELECT (SELECT grp_code FROM dx_pub_mst WHERE pub_code = '001002'), '20810110', 'BENCH' || (k % 20),
       lpad((k / 20 + 1)::text, 5, '0'), '001002',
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

// The bare statements: the stock of the date, the adjustment lines, their ledger rows and the
// balances.
const char* kBare = R"(
INSERT INTO bench_st_control (trx_date, pub_code, good_code, price, a_qty, b_qty)
SELECT '20810110', '001002', x.good_code, x.price, sum(x.a), sum(x.b)
  FROM (SELECT good_code, price, qty_a AS a, qty_b AS b FROM dx_stock_bal WHERE loc_gu = '1' AND pub_code = '001002'
        UNION ALL
        SELECT i.good_code, i.price, -i.qty * m.a_sign, -i.qty * m.b_sign
          FROM dx_stock_io i JOIN dx_stock_measure m ON m.measure = i.measure
         WHERE i.pub_code = '001002' AND i.io_date > '20810110' AND i.loc_gu = '1') x
 GROUP BY x.good_code, x.price HAVING sum(x.a) <> 0 OR sum(x.b) <> 0;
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
)";

// A staff user of the run's own, as the client logs in: its login role with a password of this
// run, the role's session defaults and the client's time-outs.
PGconn* staffLogin(const stockbench::UserLogin& user) {
    const std::string dsn = user.dsn().text + " application_name=DXW";
    PGconn* c = PQconnectdb(dsn.c_str());
    if (PQstatus(c) != CONNECTION_OK) throw std::runtime_error(std::string("staff login: ") + PQerrorMessage(c));
    return c;
}

std::string one(PGconn* c, const std::string& sql) {
    PGresult* r = PQexec(c, sql.c_str());
    if (PQresultStatus(r) != PGRES_TUPLES_OK && PQresultStatus(r) != PGRES_COMMAND_OK) {
        std::string m = PQerrorMessage(c);
        PQclear(r);
        throw std::runtime_error(m + " in: " + sql.substr(0, 200));
    }
    std::string v = PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) > 0 ? PQgetvalue(r, 0, 0) : "";
    PQclear(r);
    return v;
}

struct Run {
    double startMs = 0, adjustMs = 0;
    double controlDiffer = 0, linesDiffer = 0, stockOff = 0;
};

Run project(stockbench::Session& s, PGconn* staff, const std::string& emp) {
    Run r;
    one(staff, "BEGIN");
    std::string control, complete;
    r.startMs = bench::timeMs([&] { control = one(staff, "SELECT err_msg FROM silsa_stock_control_ins('20810110', '001002')"); });
    r.controlDiffer = std::stod(one(staff, R"(
SELECT count(*) FROM (
  (SELECT good_code, price, a_qty, b_qty FROM silsa_stock_control WHERE trx_date = '20810110' AND pub_code = '001002'
   EXCEPT SELECT good_code, price, a_qty, b_qty FROM bench_st_want_control)
  UNION ALL
  (SELECT good_code, price, a_qty, b_qty FROM bench_st_want_control
   EXCEPT SELECT good_code, price, a_qty, b_qty FROM silsa_stock_control WHERE trx_date = '20810110' AND pub_code = '001002')) d)"));
    r.adjustMs = bench::timeMs([&] {
        complete = one(staff, "SELECT err_msg FROM silsa_stock_complete('20810110', '001002', 'A', '20810110', '" +
                                  emp + "', '001')");
    });
    r.linesDiffer = std::stod(one(staff, R"(
SELECT count(*) FROM (
  (SELECT good_code, price, qty FROM dx_move_dtl WHERE pub_code = '001002' AND mov_date = '20810110'
   EXCEPT ALL SELECT good_code, price, qty FROM bench_st_want_dtl)
  UNION ALL
  (SELECT good_code, price, qty FROM bench_st_want_dtl
   EXCEPT ALL SELECT good_code, price, qty FROM dx_move_dtl WHERE pub_code = '001002' AND mov_date = '20810110')) d)"));
    // The stock of the count date after the adjustment, book by book, against the counts.
    r.stockOff = std::stod(one(staff, R"(
SELECT count(*) FROM (
    SELECT x.good_code, x.price, sum(x.q) AS q
      FROM (SELECT good_code, price, qty_a AS q FROM dx_stock_bal WHERE loc_gu = '1' AND pub_code = '001002'
                                                                    AND good_code >= '010020200000'
            UNION ALL
            SELECT i.good_code, i.price, -i.qty * m.a_sign FROM dx_stock_io i JOIN dx_stock_measure m ON m.measure = i.measure
             WHERE i.pub_code = '001002' AND i.loc_gu = '1' AND i.io_date > '20810110' AND i.good_code >= '010020200000'
            UNION ALL
            SELECT good_code, price, -a_qty FROM silsa_stock_invent WHERE trx_date = '20810110' AND pub_code = '001002') x
     GROUP BY x.good_code, x.price HAVING sum(x.q) <> 0) d)"));
    one(staff, "ROLLBACK");
    if (control != "OK" || complete != "OK") throw std::runtime_error("stock-taking: " + control + " / " + complete);
    vacuum(s);
    return r;
}

double baseline(stockbench::Session& s) {
    s.exec("BEGIN");
    const double ms = bench::timeMs([&] { s.exec(kBare); });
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
    const int rows = bench::rowsArg(argc, argv, 200000);
    const int books = rows / 2;
    stockbench::Session s;
    PGconn* staff = nullptr;
    std::unique_ptr<stockbench::UserLogin> user;
    try {
        removeStocktaking(s);
        makeFixture(s, books);
        // The rows the bare statements make, kept for the comparisons.
        s.exec("BEGIN");
        s.exec(kBare);
        s.exec("CREATE TABLE bench_st_want_control AS SELECT * FROM bench_st_control;"
               "CREATE TABLE bench_st_want_dtl AS SELECT * FROM bench_st_dtl;"
               "GRANT SELECT ON bench_st_want_control, bench_st_want_dtl TO dx_staff");
        s.exec("TRUNCATE bench_st_control, bench_st_dtl, bench_st_io; DELETE FROM bench_st_bal;"
               "INSERT INTO bench_st_bal SELECT * FROM dx_stock_bal WHERE pub_code = '001002'");
        s.exec("COMMIT");
        vacuum(s);
        user = std::make_unique<stockbench::UserLogin>(s, "ZBENCHST");
        staff = staffLogin(*user);
        std::printf("staff login: statement_timeout %s, lock_timeout %s\n", one(staff, "SHOW statement_timeout").c_str(),
                    one(staff, "SHOW lock_timeout").c_str());
        std::vector<double> start, adjust;
        Run worst;
        const bench::Pair t = bench::alternate(
            3,
            [&] {
                const Run r = project(s, staff, user->id());
                start.push_back(r.startMs);
                adjust.push_back(r.adjustMs);
                worst.controlDiffer = std::max(worst.controlDiffer, r.controlDiffer);
                worst.linesDiffer = std::max(worst.linesDiffer, r.linesDiffer);
                worst.stockOff = std::max(worst.stockOff, r.stockOff);
                return r.startMs + r.adjustMs;
            },
            [&] { return baseline(s); });
        const double startMs = bench::median(start), adjustMs = bench::median(adjust);
        std::printf("%d book-price rows, ten years of history: recording %.0f ms, adjustment %.0f ms "
                    "(together %.0f ms), bare statements %.0f ms; recorded rows differing %.0f, adjustment lines "
                    "differing %.0f, books whose stock of the date is not the count %.0f\n",
                    books * 2, startMs, adjustMs, t.project, t.baseline, worst.controlDiffer, worst.linesDiffer,
                    worst.stockOff);
        bench::atMost("stock-taking", t.project, t.baseline, "ms", 1.5);
        bench::countAtMost("stock-taking start (quarter of the time-out)", startMs, kQuarterTimeoutMs, "ms");
        bench::countAtMost("stock-taking adjustment (quarter of the time-out)", adjustMs, kQuarterTimeoutMs, "ms");
        bench::countAtMost("stock-taking rows differing", worst.controlDiffer + worst.linesDiffer, 0, "rows");
        bench::countAtMost("stock-taking stock of the date off the counts", worst.stockOff, 0, "rows");
        PQfinish(staff);
        user.reset();
        removeStocktaking(s);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        if (staff) PQfinish(staff);
        user.reset();
        removeStocktaking(s);
        return 1;
    }
    return bench::printGoals();
}
