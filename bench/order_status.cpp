// The day's order and outbound status, search to first paint: one delivery day of 300 publishers
// with 500,000 order lines (the first argument gives another count) on 50,000 slips; through the
// screen (statement, dataset, grid with its footer sums and the processed share, first paint)
// beside the bare grouped statement through libpq. Both run as the staff user, under the same row
// policies.
#include "benchdb.h"
#include "goal.h"
#include "paint.h"

#include "core/common.h"
#include "core/dmf.h"
#include "core/session.h"
#include "dayoutbound/orderstatusscreen.h"
#include "platform/grid/gridview.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>

namespace {

// 300 publishers "B00001".. of group 001, a partner and 50 books each, and the lines on slips of
// ten lines dated 2091-01-05.
void addDay(PGconn* c, int lines) {
    // Lines go before slips, and books and partners before publishers, so no row is deleted while
    // generated rows still refer to it. The prefix B0 covers the whole range B00001 to B00300, and
    // clearing it first keeps leftovers of an earlier run out of the counts and away from the new
    // keys.
    benchdb::execOrDie(c, "DELETE FROM dx_trx_dtl WHERE pub_code LIKE 'B0%'; DELETE FROM dx_trx_hdr WHERE pub_code LIKE 'B0%';"
                          "DELETE FROM dx_good_mst WHERE pub_code LIKE 'B0%'; DELETE FROM dx_cust_mst WHERE pub_code LIKE 'B0%';"
                          "DELETE FROM dx_pub_mst WHERE pub_code LIKE 'B0%'");
    // The books come from a cross join: 300 publishers times 50 gives 15,000, with the codes
    // BG0001 to BG0050 repeated under each publisher.
    benchdb::execOrDie(c,
        "INSERT INTO dx_pub_mst (pub_code, grp_code, pub_name, store_gb, dist_yn, use_yn) "
        "SELECT 'B' || lpad(p::text, 5, '0'), '001', '벤치출판' || p, '1', 'N', 'Y' FROM generate_series(1, 300) p;"
        "INSERT INTO dx_cust_mst (pub_code, cust_code, cust_name, region, active_flag) "
        "SELECT 'B' || lpad(p::text, 5, '0'), 'BC01', '벤치서점', '서울', 'Y' FROM generate_series(1, 300) p;"
        "INSERT INTO dx_good_mst (pub_code, good_code, book_name, price, use_yn, change_num) "
        "SELECT 'B' || lpad(p::text, 5, '0'), 'BG' || lpad(b::text, 4, '0'), '벤치도서' || b, 10000, 'Y', 1 "
        "  FROM generate_series(1, 300) p, generate_series(1, 50) b");
    // Division drops a remainder: 25 lines make 2 slips and so 20 lines, while fewer than 10 still
    // make one slip. Slip s belongs to publisher 1 + s % 300 under number s / 300, so s = 601 is
    // number 0002 of B00002 and no pair repeats. The number has four digits, and lpad would cut a
    // longer one, so the scheme holds below 3,000,000 slips.
    const int slips = std::max(1, lines / 10);
    // Header totals follow the lines by trigger; writing them in bulk skips nothing the search reads.
    benchdb::execOrDie(c,
        "INSERT INTO dx_trx_hdr (header_id, pub_code, trx_date, trx_num, cust_code, in_gb, sal_type, ord_type, "
        "deli_gubun, comp_yn, end_yn, cancel_yn, inv_date, cre_date) "
        "SELECT 'CH20910105' || 'B' || lpad((1 + s % 300)::text, 5, '0') || lpad((s / 300)::text, 4, '0'), "
        "'B' || lpad((1 + s % 300)::text, 5, '0'), '20910105', lpad((s / 300)::text, 4, '0'), 'BC01', '1', "
        "(ARRAY['1', '2', '5', 'C'])[1 + s % 4], CASE WHEN s % 7 = 0 THEN '2' ELSE '1' END, '1', 'Y', "
        "CASE WHEN s % 2 = 0 THEN 'Y' ELSE 'N' END, 'N', '20910105', LOCALTIMESTAMP(0) "
        "FROM generate_series(0, " + std::to_string(slips - 1) + ") s");
    // The user triggers are off only for the bulk insert and on again before the tables are
    // analyzed, which gives the planner statistics for the new rows. Each slip gets ten different
    // books, because steps of 7 modulo 50 do not repeat within ten: slip number 0000 takes BG0008,
    // BG0015 and so on to BG0021. Its quantities, 1 + l % 5, add up to 30.
    benchdb::execOrDie(c,
        "ALTER TABLE dx_trx_dtl DISABLE TRIGGER USER;"
        "INSERT INTO dx_trx_dtl (header_id, pub_code, trx_date, trx_num, line_num, good_code, price, qty, amt, cancel_yn) "
        "SELECT h.header_id, h.pub_code, h.trx_date, h.trx_num, lpad(l::text, 4, '0'), "
        "'BG' || lpad((1 + (l * 7 + h.trx_num::int) % 50)::text, 4, '0'), 10000, 1 + l % 5, 10000, 'N' "
        "  FROM dx_trx_hdr h, generate_series(1, 10) l WHERE h.pub_code LIKE 'B0%';"
        "ALTER TABLE dx_trx_dtl ENABLE TRIGGER USER; ANALYZE dx_trx_hdr; ANALYZE dx_trx_dtl; ANALYZE dx_pub_mst");
}

// The filters match what addDay writes: group 001, invoice date 20910105, in_gb 1, confirmed and
// not cancelled. Order type 1 and the rest are summed apart, so the two sums add up to the total
// quantity. The result has a row for each publisher with lines that day, which takes in all 300
// generated ones from 3,000 lines up.
const char* kBare = R"(
SELECT A.PUB_CODE, P.PUB_NAME, COUNT(DISTINCT B.GOOD_CODE), SUM(B.QTY),
       SUM(CASE WHEN A.ORD_TYPE = '1' THEN B.QTY ELSE 0 END), SUM(CASE WHEN A.ORD_TYPE = '1' THEN 0 ELSE B.QTY END),
       SUM(CASE WHEN A.END_YN = 'Y' THEN B.QTY ELSE 0 END)
  FROM DX_TRX_HDR A JOIN DX_TRX_DTL B ON B.HEADER_ID = A.HEADER_ID JOIN DX_PUB_MST P ON P.PUB_CODE = A.PUB_CODE
 WHERE P.GRP_CODE = '001' AND A.INV_DATE = '20910105' AND A.COMP_YN = 'Y' AND A.CANCEL_YN = 'N'
   AND B.CANCEL_YN = 'N' AND A.IN_GB = '1'
 GROUP BY A.PUB_CODE, P.PUB_NAME ORDER BY A.PUB_CODE)";

} // namespace

int main(int argc, char** argv) {
    if (!benchdb::haveDsn()) {
        std::fprintf(stderr, "set DORVEX_BENCH_DSN to a database made by dorvexdb (demo data loaded)\n");
        return 2;
    }
    // Created after the connection check, so a run without a DSN ends before Qt needs a display.
    QApplication app(argc, argv);
    const int lines = bench::rowsArg(argc, argv, 500000);
    try {
        // This connection keeps its own login for making and removing the data; the switch to the
        // staff user below is made on another one.
        PGconn* super = benchdb::connectBare();
        const double t0 = bench::seconds();
        addDay(super, lines);
        std::printf("generated %d order lines of 300 publishers in %.0f s\n", lines, bench::seconds() - t0);

        dx::TCommon common;
        dx::CommonObj = &common;
        dx::TDMF dm;
        dm.Request1.connect(benchdb::paramsFromDsn());
        dm.Request1.exec(QStringLiteral("SET SESSION AUTHORIZATION dxu_vt0001"));
        // Taken after the authorization switch, because the bare statement has to run as the staff
        // user too.
        PGconn* conn = benchdb::sameSession(dm.Request1);
        // The data module and the login values are in place before the screen is constructed. The
        // screen is also declared after common and dm, so it is destroyed before them.
        dx::DMF = &dm;
        dx::LoginUserId = QStringLiteral("VT0001");
        dx::LoginGrpCode = QStringLiteral("001");
        dx::LoginDistYn = QStringLiteral("Y");
        dx::TPCP0040F screen;
        common.SetDefaultStyle(&screen);
        screen.resize(1300, 800);
        screen.show();
        // Handles the events of the first showing now, so that they do not fall into the first
        // timed search.
        QCoreApplication::processEvents();
        // The day must equal the generated inv_date, 20910105, or the search would find none of
        // these lines.
        screen.dtm_date->setDate(QDate(2091, 1, 5));
        screen.cmb_sal_type->setCurrentIndex(screen.cmb_sal_type->findData(QStringLiteral("9")));
        screen.cmb_store_gb->setCurrentIndex(0);

        int shown = 0, bareRows = 0;
        const auto t = bench::alternate(
            5,
            [&] {
                return bench::timeMs([&] {
                    screen.Search();
                    // The clock runs until the grid has painted. If it did not, the throw ends the
                    // run, so a search without its paint never counts as a time.
                    if (!bench::paintShown(screen.gridView()->viewport(), screen.gridView()))
                        throw std::runtime_error("grid not painted");
                    shown = screen.qr_main01().recordCount();
                });
            },
            [&] {
                return bench::timeMs([&] {
                    // PQexec returns once the whole result has reached the client, so the bare
                    // time covers the transfer of the rows as well as the query.
                    PGresult* r = PQexec(conn, kBare);
                    bareRows = PQntuples(r);
                    PQclear(r);
                });
            });
        std::printf("a day of %d order lines: %d publishers shown in %.1f ms (share %s), bare statement %d rows in "
                    "%.1f ms\n",
                    lines, shown, t.project, qPrintable(screen.ProcessedShareText()), bareRows, t.baseline);
        bench::atMost("order status", t.project, t.baseline, "ms", 1.5);
        // dm is destroyed at the end of this block, so the global pointer is cleared while its
        // target still exists.
        dx::DMF = nullptr;
        // The same child-first order as in addDay, again over the superuser connection, leaves the
        // database without the generated publishers.
        benchdb::execOrDie(super, "DELETE FROM dx_trx_dtl WHERE pub_code LIKE 'B0%'; DELETE FROM dx_trx_hdr WHERE pub_code LIKE 'B0%';"
                                  "DELETE FROM dx_good_mst WHERE pub_code LIKE 'B0%'; DELETE FROM dx_cust_mst WHERE pub_code LIKE 'B0%';"
                                  "DELETE FROM dx_pub_mst WHERE pub_code LIKE 'B0%'");
        PQfinish(super);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return bench::printGoals();
}
