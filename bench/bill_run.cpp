// The month's bill run for 300 publishers of one group: a month of 60 outbound slips a day each
// and a count of ledger movements (argument; 3,600,000 by default) in the month, ten years of
// history before it, first with no stock month closed and then with the month before closed. The
// run goes through a staff user's own login with the client's time-outs, as the bill screen drives
// it: a step a block of publishers, each its own statement, in one transaction. Against it a bare set-based statement of the same basis rows and bills (rates applied, the
// delivery kinds split, the opening stock from the closed month or the ledger) by the superuser;
// the rows of both are compared and none may differ.
// DORVEX_BENCH_KEEP=1 keeps the fixture in the database for the next run (it is large).
#include "billbench.h"
#include "goal.h"

#include <cstdlib>

namespace {

// The bills the bare statement makes of the basis rows, the trigger's arithmetic written out.
const char* kBareBills = R"(
INSERT INTO bench_bills (clos_mont, pub_code, start_date, end_date, ch_kp_ov_qty, ch_mt_ov_qty, ch_mt_jik_qty, ch_mt_jong_qty,
                         ch_mt_sugeo_qty, ch_bp_jong_qty, ch_bp_qty_qty, ch_bp_jaeseng_qty, ch_bp_jikjub_qty,
                         ch_bp_jibang_qty, ch_et_myung_qty, ch_et_daemji_qty, ch_et_paegi_qty, ch_hap_amt, ch_vat_amt,
                         ch_tot_amt)
SELECT '207906', x.*, trunc(x.hap * 10 / 100), x.hap + trunc(x.hap * 10 / 100)
  FROM (SELECT a.*, b.bill_kp_amt + dx_round_even(b.bill_kp_over * a.kp_ov) + b.bill_mt_amt
                    + dx_round_even(b.bill_mt_over * a.mt_ov) + dx_round_even(b.bill_mt_jik * a.jik)
                    + dx_round_even(b.bill_mt_jong * a.jong) + dx_round_even(b.bill_mt_sugeo * a.sugeo)
                    + dx_round_even(b.bill_bp_jong * a.ban_jong) + dx_round_even(b.bill_bp_qty * a.bp_gene)
                    + dx_round_even(b.bill_bp_jaeseng * a.jaeseng) + dx_round_even(b.bill_bp_jikjub * a.bp_dntn)
                    + dx_round_even(b.bill_bp_jibang * a.jibang) + dx_round_even(b.bill_et_myung * a.myung)
                    + dx_round_even(b.bill_et_daemji * a.daemji) + b.bill_program AS hap
          FROM (SELECT c.pub_code, min(c.trx_date), max(c.trx_date),
                       greatest(0, dx_round_even(sum(c.stock_a_h + c.stock_b_h) / count(*)) - 100) AS kp_ov,
                       greatest(0, sum(c.chulgo_h) - 100) AS mt_ov, sum(c.jiksong_h) AS jik, sum(c.chul_jong) AS jong,
                       sum(c.sugeo_ibgo) AS sugeo, sum(c.ban_jong) AS ban_jong, sum(c.bp_gene_h) AS bp_gene,
                       sum(c.jaeseng) AS jaeseng, sum(c.bp_dntn_h) AS bp_dntn, sum(c.bl_jibang) AS jibang,
                       sum(c.bl_myung) AS myung, sum(c.bl_daemji) AS daemji, sum(c.paegi) AS paegi
                  FROM bench_bill_days c GROUP BY c.pub_code) a
          JOIN dx_bill_mst b ON b.pub_code = a.pub_code) x)";

// The basis rows, each family as the bill run counts it, every bound known.
const char* kBareDays = R"(
INSERT INTO bench_bill_days (clos_mont, pub_code, trx_date, chulgo_h, jiksong_h, ch_etc_h, stock_a_h, stock_b_h,
       bl_myung, bl_daemji, bp_dntn_h, bp_gene_h, jaeseng, sugeo_ibgo, stock_a_j, stock_b_j, chul_jong, ban_jong,
       bl_jibang, paegi, end_chulgo, young, hwamul)
WITH g AS (
    SELECT pub_code, good_code, CASE WHEN change_num IS NULL OR change_num = 0 THEN 1 ELSE change_num END AS hwan,
           COALESCE(bill_yn, 'Y') AS bill_yn, COALESCE(good_type, '') AS good_type
      FROM dx_good_mst WHERE pub_code LIKE '7%'),
ln AS MATERIALIZED (
    SELECT i.pub_code, i.io_date, i.measure, i.header_id, i.good_code, i.price, sum(i.qty) AS q
      FROM dx_stock_io i
     WHERE i.pub_code LIKE '7%' AND i.io_date BETWEEN '20790601' AND '20790630' AND i.loc_gu = '1' AND i.measure <> 'PYEGI'
     GROUP BY i.pub_code, i.io_date, i.measure, i.header_id, i.line_num, i.good_code, i.price),
lg AS MATERIALIZED (
    SELECT ln.*, g.hwan, g.bill_yn, g.good_type, COALESCE(h.sal_type, '') AS sal_type, h.lump AS o_lump,
           COALESCE(r.ret_gubun, '') AS ret_gubun, r.lump AS r_lump, h.header_id IS NOT NULL AS o_found,
           r.header_id IS NOT NULL AS r_found, mh.header_id IS NOT NULL AS restore, ph.header_id IS NOT NULL AS pickup
      FROM ln JOIN g ON g.pub_code = ln.pub_code AND g.good_code = ln.good_code
      LEFT JOIN dx_trx_hdr h ON ln.measure = 'CHULGO' AND h.header_id = ln.header_id
      LEFT JOIN dx_ret_hdr r ON ln.measure = 'BANPUM' AND r.header_id = ln.header_id
      LEFT JOIN dx_move_hdr mh ON ln.measure = 'MOV_GBB' AND mh.header_id = ln.header_id AND mh.bill_yn = 'Y'
      LEFT JOIN po_rcv_hdr ph ON ln.measure = 'IPGO' AND ph.header_id = ln.header_id AND ph.in_type = '3'),
dy AS (
    SELECT pub_code, io_date,
           sum(ceil(q * hwan)) FILTER (WHERE measure = 'CHULGO' AND o_found AND q <> 0 AND bill_yn <> 'N'
                                         AND sal_type NOT IN ('6', '9', 'B')) AS chulgo_h,
           sum(ceil(q * hwan)) FILTER (WHERE measure = 'CHULGO' AND o_found AND q <> 0 AND bill_yn <> 'N'
                                         AND sal_type IN ('6', '9', 'B')) AS jiksong_h,
           sum(ceil(q * hwan)) FILTER (WHERE measure = 'CHULGO' AND o_found AND q <> 0 AND bill_yn = 'N') AS ch_etc_h,
           count(DISTINCT (good_code, price)) FILTER (WHERE measure = 'CHULGO' AND o_found AND q <> 0
                                                         AND bill_yn <> 'N') AS chul_jong,
           count(DISTINCT header_id) FILTER (WHERE measure = 'CHULGO' AND o_found AND q <> 0) AS myung,
           count(DISTINCT header_id) FILTER (WHERE measure = 'CHULGO' AND o_found AND q <> 0 AND sal_type = 'B') AS young,
           count(DISTINCT header_id) FILTER (WHERE measure = 'CHULGO' AND o_found AND q <> 0 AND sal_type = '4') AS hwamul,
           ceil(sum(q * hwan) FILTER (WHERE measure = 'BANPUM' AND r_found AND q <> 0)) AS bp_gene_h,
           ceil(sum(q * hwan) FILTER (WHERE measure = 'BANPUM' AND r_found AND q <> 0 AND ret_gubun = '1')) AS bp_dntn_h,
           count(DISTINCT (good_code, price)) FILTER (WHERE measure = 'BANPUM' AND r_found AND q <> 0
                                                         AND ret_gubun <> '6' AND good_type <> '5') AS ban_jong,
           ceil(sum(q * hwan) FILTER (WHERE measure = 'MOV_GBB' AND restore)) AS jaeseng,
           ceil(sum(q * hwan) FILTER (WHERE measure IN ('MOV_GBC_A', 'MOV_GBC_B'))) AS paegi,
           ceil(sum(q * hwan) FILTER (WHERE measure = 'MOV_CHUL')) AS end_chulgo,
           ceil(sum(q * hwan) FILTER (WHERE measure = 'IPGO' AND pickup)) AS sugeo
      FROM lg GROUP BY pub_code, io_date),
hd AS (
    SELECT pub_code, io_date, sum(o_lump) FILTER (WHERE measure = 'CHULGO') AS daemji,
           sum(r_lump) FILTER (WHERE measure = 'BANPUM' AND ret_gubun <> '1') AS jibang
      FROM (SELECT DISTINCT pub_code, io_date, measure, header_id, o_lump, r_lump, ret_gubun FROM lg
             WHERE q <> 0 AND ((measure = 'CHULGO' AND o_found) OR (measure = 'BANPUM' AND r_found))) x
     GROUP BY pub_code, io_date),
sm AS (
    SELECT lg.pub_code, lg.io_date, sum(lg.qh * m.a_sign) AS da_h, sum(lg.qh * m.b_sign) AS db_h,
           sum(lg.qj * m.a_sign) AS da_j, sum(lg.qj * m.b_sign) AS db_j
      FROM (SELECT pub_code, io_date, measure, ceil(sum(q * hwan)) AS qh, sum(q * price) AS qj FROM lg
             GROUP BY pub_code, io_date, measure) lg
      JOIN dx_stock_measure m ON m.measure = lg.measure
     GROUP BY lg.pub_code, lg.io_date),
-- Stock at the start of the month: the closed month before it and the movements after that, or
-- with none closed the ledger from its start.
lc AS (SELECT max(r.yyyymm) AS m FROM dx_stock_month_run r WHERE r.pub_code LIKE '7%' AND r.yyyymm < '207906'),
os AS (
    SELECT s.pub_code, s.good_code, s.a_qty_end AS a, s.b_qty_end AS b, s.price
      FROM dx_stock_month s WHERE s.yyyymm = (SELECT m FROM lc) AND s.pub_code LIKE '7%' AND s.loc_gu = '1'
    UNION ALL
    SELECT i.pub_code, i.good_code, i.qty * m.a_sign, i.qty * m.b_sign, i.price
      FROM dx_stock_io i JOIN dx_stock_measure m ON m.measure = i.measure
     WHERE i.pub_code LIKE '7%' AND i.loc_gu = '1' AND i.io_date < '20790601'
       AND i.io_date > COALESCE((SELECT m FROM lc), '000000') || '99'),
op AS (
    SELECT os.pub_code, ceil(sum(os.a * g.hwan)) AS a_h, ceil(sum(os.b * g.hwan)) AS b_h, sum(os.a * os.price) AS a_j,
           sum(os.b * os.price) AS b_j
      FROM os JOIN g ON g.pub_code = os.pub_code AND g.good_code = os.good_code GROUP BY os.pub_code)
SELECT '207906', p.pub_code, d.trx_date, COALESCE(dy.chulgo_h, 0), COALESCE(dy.jiksong_h, 0), COALESCE(dy.ch_etc_h, 0),
       op.a_h + sum(COALESCE(sm.da_h, 0)) OVER w, op.b_h + sum(COALESCE(sm.db_h, 0)) OVER w,
       COALESCE(dy.myung, 0), COALESCE(hd.daemji, 0), COALESCE(dy.bp_dntn_h, 0), COALESCE(dy.bp_gene_h, 0),
       COALESCE(dy.jaeseng, 0), COALESCE(dy.sugeo, 0),
       op.a_j + sum(COALESCE(sm.da_j, 0)) OVER w, op.b_j + sum(COALESCE(sm.db_j, 0)) OVER w,
       COALESCE(dy.chul_jong, 0), COALESCE(dy.ban_jong, 0), COALESCE(hd.jibang, 0), COALESCE(dy.paegi, 0),
       COALESCE(dy.end_chulgo, 0), COALESCE(dy.young, 0), COALESCE(dy.hwamul, 0)
  FROM dx_pub_mst p
 CROSS JOIN (SELECT to_char(d, 'YYYYMMDD')::varchar AS trx_date
               FROM generate_series(DATE '2079-06-01', DATE '2079-06-30', interval '1 day') d) d
  JOIN op ON op.pub_code = p.pub_code
  LEFT JOIN dy ON dy.pub_code = p.pub_code AND dy.io_date = d.trx_date
  LEFT JOIN hd ON hd.pub_code = p.pub_code AND hd.io_date = d.trx_date
  LEFT JOIN sm ON sm.pub_code = p.pub_code AND sm.io_date = d.trx_date
 WHERE p.pub_code LIKE '7%'
WINDOW w AS (PARTITION BY p.pub_code ORDER BY d.trx_date))";

// One list serves both sides of the comparison because EXCEPT matches columns by position.
// clos_mont is left out: the run's rows are filtered on the month and the bare ones carry it as a
// constant. The stock columns are running sums, the opening stock plus the movements up to that
// day, so one wrong movement shows in the rest of that publisher's days as well.
const char* kDayColumns = "pub_code, trx_date, chulgo_h, jiksong_h, ch_etc_h, stock_a_h, stock_b_h, bl_myung, bl_daemji, "
                          "bp_dntn_h, bp_gene_h, jaeseng, sugeo_ibgo, stock_a_j, stock_b_j, chul_jong, ban_jong, "
                          "bl_jibang, paegi, end_chulgo, young, hwamul";
// The charges for the separate services are not compared one by one, but each enters ch_hap_amt,
// so a wrong one changes the sum. The tax is a tenth with the fraction cut off: 12,345 gives 1,234
// and a total of 13,579. The two overage quantities start above 100: an average stock of 250 over
// the month's days gives a ch_kp_ov_qty of 150, an average of 80 gives 0.
const char* kBillColumns = "pub_code, start_date, end_date, ch_kp_ov_qty, ch_mt_ov_qty, ch_mt_jik_qty, ch_mt_jong_qty, "
                           "ch_mt_sugeo_qty, ch_bp_jong_qty, ch_bp_qty_qty, ch_bp_jaeseng_qty, ch_bp_jikjub_qty, "
                           "ch_bp_jibang_qty, ch_et_myung_qty, ch_et_daemji_qty, ch_et_paegi_qty, ch_hap_amt, "
                           "ch_vat_amt, ch_tot_amt";

// The bare statements run with the planner settings the run's daily rows are read with
// (dx_bill_days), so that both sides may use the same parallel workers.
double runBaseline(stockbench::Session& s) {
    // measure runs twice on the same tables, so the rows of the first variant have to go before
    // the second adds its own.
    s.exec("TRUNCATE bench_bill_days, bench_bills");
    // With both costs at zero the planner charges nothing for starting workers or passing rows
    // between processes, which makes parallel plans likely. The settings belong to the session and
    // stay in force until they are reset.
    s.exec("SET max_parallel_workers_per_gather = 4; SET parallel_setup_cost = 0; SET parallel_tuple_cost = 0");
    const double ms = bench::timeMs([&] {
        // The order matters: the bills are summed from bench_bill_days, which this statement fills
        // with a row for each day of the month, also for days without movements. The average stock
        // divides by that count of rows, so leaving out quiet days would change the bills.
        s.exec(kBareDays);
        s.exec(kBareBills);
    });
    // The same session goes on to compare the rows and prepare the next variant, which should run
    // with the server's ordinary settings again.
    s.exec("RESET max_parallel_workers_per_gather; RESET parallel_setup_cost; RESET parallel_tuple_cost");
    return ms;
}

// The rows of one side that the other lacks, both ways, basis rows and bills.
long rowsDiffering(stockbench::Session& s) {
    const std::string days = kDayColumns, bills = kBillColumns;
    // The filter keeps to the fixture's publishers and the month billed, as the real table may
    // hold other rows. The bench tables need no filter, since they hold nothing but the bare
    // statements' result. The brackets let the same text stand on either side of EXCEPT.
    const std::string project = "(SELECT " + days + " FROM dx_bill_chunggu WHERE pub_code LIKE '7%' AND clos_mont = '" +
                                billbench::kMonth + "')";
    const std::string projectBills = "(SELECT " + bills + " FROM dx_chunggu_tbl WHERE pub_code LIKE '7%' AND clos_mont = '" +
                                     billbench::kMonth + "')";
    return std::stol(s.value("SELECT (SELECT count(*) FROM (" + project + " EXCEPT SELECT " + days +
                             " FROM bench_bill_days) a) + (SELECT count(*) FROM (SELECT " + days +
                             " FROM bench_bill_days EXCEPT " + project + ") b) + (SELECT count(*) FROM (" +
                             projectBills + " EXCEPT SELECT " + bills + " FROM bench_bills) c) + (SELECT count(*) FROM (SELECT " +
                             bills + " FROM bench_bills EXCEPT " + projectBills + ") d)"));
}

// One variant: the run through the user's login (a time-out is a failed run, -1) beside the bare
// statements, in turn; then the rows of the last of each compared.
void measure(stockbench::Session& s, const stockbench::UserLogin& user, const std::string& name) {
    // Set inside the first lambda and read after both have run; an empty text means that the run
    // succeeded.
    std::string failure;
    // Filled in by runBillsAs through the pointer, in seconds, while the time of the whole run
    // comes back in milliseconds.
    double longestStep = 0;
    const bench::Pair t = bench::alternate(
        1,
        [&] {
            // Opened before the clock starts, so connecting is not part of the time. It also
            // stands outside the try, so a login that fails is an error of the benchmark and is
            // not reported as a failed bill run.
            stockbench::Session u(user.dsn());
            try {
                return bench::timeMs([&] { billbench::runBillsAs(u, user.id(), &longestStep); });
            } catch (const std::exception& e) {
                failure = e.what();
                // Server messages can run over several lines; the first is kept so that the report
                // stays on one line. Without a line break find returns npos and the whole text is
                // kept.
                failure = failure.substr(0, failure.find('\n'));
                // No real time can be negative, so this value cannot be taken for a measurement.
                return -1.0;
            }
        },
        [&] { return runBaseline(s); });
    // The failure text decides, not the sign of the time; the division turns milliseconds into
    // seconds for the report and the goals.
    const double project = failure.empty() ? t.project / 1000 : -1;
    // By now both sides have finished and the user's session is closed, so this reads the rows the
    // run left in the real tables. It uses the superuser's session, outside both timings.
    const long differ = rowsDiffering(s);
    std::printf("%s: bill run %s, bare statements %.1f s\n", name.c_str(),
                failure.empty() ? (bench::figure(project) + " s").c_str() : ("failed: " + failure).c_str(),
                t.baseline / 1000);
    // The time-out applies to a single statement, so the longest step shows how near the run came
    // to being cut off; the total time cannot show that.
    std::printf("longest statement of the run %.1f s (statement time-out %d s)\n", longestStep,
                dx::Settings{}.statementTimeout);
    std::printf("rows differing: %ld\n", differ);
    bench::atMost(name, project, t.baseline / 1000, "s", 2);
    // A third of the client's statement time-out.
    bench::countAtMost(name + " time", failure.empty() ? project : 60, dx::Settings{}.statementTimeout / 3.0, "s");
    // The limit is zero: one differing row on either side is enough to miss this goal, however
    // fast the run was.
    bench::countAtMost(name + " rows differing", double(differ), 0, "rows");
}

} // namespace

int main(int argc, char** argv) {
    if (!benchdb::haveDsn()) {
        std::fprintf(stderr, "set DORVEX_BENCH_DSN to a database made by dorvexdb (demo data loaded)\n");
        return 2;
    }
    const int movements = bench::rowsArg(argc, argv, 3600000);
    // The variable counts as set whatever it holds, so DORVEX_BENCH_KEEP=0 keeps the fixture too.
    const bool keep = std::getenv("DORVEX_BENCH_KEEP") != nullptr;
    stockbench::Session s;
    try {
        // Without keep the fixture is built anew and haveMonthEnd is not even asked. With keep it
        // is reused if it matches this number of movements and the 120 months of history;
        // otherwise it is removed and built again, so a changed argument does not measure old
        // data.
        if (!keep || !billbench::haveMonthEnd(s, movements, 120)) {
            billbench::removeFixture(s);
            billbench::addMonthEnd(s, movements, 120);
        }
        // The first variant needs the month before open. A kept fixture may still have it closed
        // if an earlier run broke off during the second variant.
        billbench::reopenMonthBefore(s);
        // Dropped first because a run that failed leaves these tables behind. LIKE copies no
        // triggers, which is why kBareBills has to work out the amounts itself. INCLUDING ALL
        // gives the basis rows the real table's indexes, so the bare insert has them to maintain
        // as well; INCLUDING DEFAULTS fills the bill columns that the statement does not name.
        s.exec("DROP TABLE IF EXISTS bench_bill_days, bench_bills; "
               "CREATE TABLE bench_bill_days (LIKE dx_bill_chunggu INCLUDING ALL); "
               "CREATE TABLE bench_bills (LIKE dx_chunggu_tbl INCLUDING DEFAULTS)");
        // One login serves both variants; measure opens a new session with it for each run.
        stockbench::UserLogin user(s, "ZBENCHBL");
        measure(s, user, "bill run 300 publishers");
        // Changes where the opening stock comes from. With 207905 closed, the bare statement takes
        // that month's end quantities and adds ledger rows dated after '20790599' and before
        // '20790601', of which there are none. With no month closed the lower bound is '00000099',
        // so the whole ledger before June is summed. Both ways have to give the same bills.
        billbench::closeMonthBefore(s);
        measure(s, user, "bill run 300 publishers after a closed month");
        // Puts a kept fixture back into the state in which the next run expects it.
        billbench::reopenMonthBefore(s);
        s.exec("DROP TABLE IF EXISTS bench_bill_days, bench_bills");
        if (!keep) billbench::removeFixture(s);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        // Keeping applies after an error too, as building the fixture takes long. The bench tables
        // are not dropped on this path; the next run does that before it makes its own.
        if (!keep) billbench::removeFixture(s);
        return 1;
    }
    return bench::printGoals();
}
