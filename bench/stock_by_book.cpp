// Receipts and issues by book, search to first paint: 20 books chosen over one month, with
// 10,000,000 movements in the ledger (the first argument gives another count) over the ten years
// before, the month before the period closed; through the screen (statement, dataset, grid with its
// columns and footer sums, first paint) beside a bare statement of the same figures over the ledger
// and the closed month through libpq, every value of its rows read. Both run as the staff user,
// under the same row policies. The screen is painted in the program's own look, as the user sees
// it, and keeps the heap as the program does.
// DORVEX_BENCH_KEEP=1 keeps the fixture in the database for the next run (it takes minutes to write).
#include "goal.h"
#include "paint.h"
#include "stockbench.h"

#include "app/visualstyle.h"

#include "core/common.h"
#include "core/dmf.h"
#include "core/popups.h"
#include "core/session.h"
#include "bases/inquiryframe/bookselection.h"
#include "inquiries/stockmovescreens.h"
#include "platform/grid/gridview.h"
#include "platform/heaplimits.h"

#include <QApplication>
#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <string>
#include <QComboBox>
#include <QDateEdit>

namespace {

const char* kBooks = "20";

// count movements of warehouse '9' over 2080-01-01 .. 2089-12-31 for 150 books, then 3,000 in the
// period's month.
void addLedger(stockbench::Session& s, long count) {
    s.exec("INSERT INTO dx_stock_io (loc_gu, pub_code, good_code, price, io_date, measure, qty, amt, header_id, line_num) "
           "SELECT '9', '001002', '01002' || lpad((1 + g % 150)::text, 7, '0'), 10000, "
           "to_char(DATE '2080-01-01' + (g % 3652)::int, 'YYYYMMDD'), "
           "(ARRAY['IPGO', 'CHULGO', 'BANPUM', 'MOV_GBA'])[1 + (g / 150) % 4], 1 + g % 7, 0, "
           "'CH20800101001002' || lpad((g % 9999)::text, 4, '0'), NULL FROM generate_series(1, " +
           std::to_string(count) + ") g;"
           "INSERT INTO dx_stock_io (loc_gu, pub_code, good_code, price, io_date, measure, qty, amt, header_id) "
           "SELECT '9', '001002', '01002' || lpad((1 + g % 150)::text, 7, '0'), 10000, "
           "'209001' || lpad((1 + g % 31)::text, 2, '0'), (ARRAY['IPGO', 'CHULGO', 'BANPUM'])[1 + g % 3], 1 + g % 5, 0, "
           "'CH20900101001002' || lpad((g % 9999)::text, 4, '0') FROM generate_series(1, 3000) g;"
           "ANALYZE dx_stock_io");
    s.exec("SET SESSION AUTHORIZATION dxu_vt0001");
    const std::string m = s.value("SELECT err_msg FROM dx_stock_month_close('208912', '001002', 'VT0001', 'C')");
    s.exec("SET SESSION AUTHORIZATION DEFAULT; ANALYZE dx_stock_month");
    if (m != "OK") throw std::runtime_error("closing: " + m);
}

// The same figures by hand: the closed month's stock per book, the ledger after it, the running
// sums, for the 20 books; every figure the screen shows, each measure's own sum among them.
const char* kBare = R"(
WITH codes AS (SELECT '01002' || lpad(n::text, 7, '0') AS c FROM generate_series(1, 20) n),
pre AS (
    SELECT m.loc_gu, m.good_code, m.price, m.a_qty_end AS a, m.b_qty_end AS b
      FROM dx_stock_month m
     WHERE m.yyyymm = '208912' AND m.pub_code = '001002' AND m.loc_gu = '9' AND m.good_code IN (SELECT c FROM codes)),
mv AS (
    SELECT i.loc_gu, i.good_code, i.price, i.io_date AS d,
           sum(CASE WHEN i.measure = 'IPGO' THEN i.qty ELSE 0 END) AS ipgo,
           sum(CASE WHEN i.measure = 'CHULGO' THEN i.qty ELSE 0 END) AS chulgo,
           sum(CASE WHEN i.measure = 'BANPUM' THEN i.qty ELSE 0 END) AS banpum,
           sum(CASE WHEN i.measure = 'MOV_GBA' THEN i.qty ELSE 0 END) AS mov_gba,
           sum(CASE WHEN i.measure = 'MOV_GBB' THEN i.qty ELSE 0 END) AS mov_gbb,
           sum(CASE WHEN i.measure = 'MOV_GBC_A' THEN i.qty ELSE 0 END) AS mov_gbc_a,
           sum(CASE WHEN i.measure = 'MOV_GBC_B' THEN i.qty ELSE 0 END) AS mov_gbc_b,
           sum(CASE WHEN i.measure = 'MOV_CHUL' THEN i.qty ELSE 0 END) AS mov_chul,
           sum(CASE WHEN i.measure = 'A_QTY_CNT' THEN i.qty ELSE 0 END) AS a_qty_cnt,
           sum(CASE WHEN i.measure = 'B_QTY_CNT' THEN i.qty ELSE 0 END) AS b_qty_cnt,
           sum(i.qty * s.a_sign) AS a, sum(i.qty * s.b_sign) AS b
      FROM dx_stock_io i JOIN dx_stock_measure s ON s.measure = i.measure
     WHERE i.pub_code = '001002' AND i.loc_gu = '9' AND i.io_date BETWEEN '20900101' AND '20900131'
       AND i.good_code IN (SELECT c FROM codes)
     GROUP BY 1, 2, 3, 4),
r AS (
    SELECT loc_gu, good_code, price, '20891231' AS d, a AS pre_a, b AS pre_b, 0 AS ipgo, 0 AS chulgo, 0 AS banpum,
           0 AS mov_gba, 0 AS mov_gbb, 0 AS mov_gbc_a, 0 AS mov_gbc_b, 0 AS mov_chul, 0 AS a_qty_cnt, 0 AS b_qty_cnt,
           a, b FROM pre
    UNION ALL
    SELECT loc_gu, good_code, price, d, 0, 0, ipgo, chulgo, banpum, mov_gba, mov_gbb, mov_gbc_a, mov_gbc_b, mov_chul,
           a_qty_cnt, b_qty_cnt, a, b FROM mv)
SELECT g.bar_code, g.book_name, r.*, sum(r.a) OVER w AS da, sum(r.b) OVER w AS db, row_number() OVER w AS n
  FROM r JOIN dx_good_mst g ON g.pub_code = '001002' AND g.good_code = r.good_code
WINDOW w AS (PARTITION BY r.loc_gu, r.good_code, r.price ORDER BY r.d)
 ORDER BY g.book_name, r.good_code, r.price, r.d)";

// The fixture of an earlier run with the same count, kept.
bool haveLedger(stockbench::Session& s, long count) {
    return s.value("SELECT count(*) FROM dx_stock_io WHERE loc_gu = '9'") == std::to_string(count + 3000) &&
           s.value("SELECT count(*) FROM dx_stock_month_run WHERE pub_code = '001002' AND yyyymm = '208912'") == "1";
}

// The bare side reads what it got as the data layer stores it: every value of every row, numbers
// parsed into doubles and texts copied as their bytes.
double readRows(const PGresult* r) {
    double sum = 0;
    const int rows = PQntuples(r), fields = PQnfields(r);
    std::vector<bool> text(static_cast<size_t>(fields));
    for (int f = 0; f < fields; ++f) {
        const Oid type = PQftype(r, f);
        text[size_t(f)] = type == 25 || type == 1043 || type == 1042; // text, varchar, bpchar
    }
    std::string bytes;
    for (int i = 0; i < rows; ++i)
        for (int f = 0; f < fields; ++f) {
            if (PQgetisnull(r, i, f)) continue;
            const char* v = PQgetvalue(r, i, f);
            const int n = PQgetlength(r, i, f);
            if (text[size_t(f)]) {
                bytes.append(v, size_t(n));
            } else {
                double d = 0;
                std::from_chars(v, v + n, d);
                sum += d;
            }
        }
    return sum + double(bytes.size());
}

} // namespace

int main(int argc, char** argv) {
    if (!benchdb::haveDsn()) {
        std::fprintf(stderr, "set DORVEX_BENCH_DSN to a database made by dorvexdb (demo data loaded)\n");
        return 2;
    }
    QApplication app(argc, argv);
    // Started as the program starts: its look and its heap limits.
    if (!dx::ApplyVisualStyle(dx::kSapphireKamri)) return 1;
    dx::keepLargeFreeBlocks();
    const int movements = bench::rowsArg(argc, argv, 10000000);
    const bool keep = std::getenv("DORVEX_BENCH_KEEP") != nullptr;
    stockbench::Session s;
    try {
        if (!keep || !haveLedger(s, movements)) {
            stockbench::removeFixture(s);
            const double t0 = bench::seconds();
            addLedger(s, movements);
            std::printf("generated %d movements and closed the month in %.0f s\n", movements, bench::seconds() - t0);
        }

        dx::TCommon common;
        dx::CommonObj = &common;
        dx::TDMF dm;
        dm.Request1.connect(benchdb::paramsFromDsn());
        dm.Request1.exec(QStringLiteral("SET SESSION AUTHORIZATION dxu_vt0001"));
        PGconn* conn = benchdb::sameSession(dm.Request1);
        dx::DMF = &dm;
        dx::LoginUserId = QStringLiteral("VT0001");
        dx::LoginGrpCode = QStringLiteral("001");
        dx::LoginDistYn = QStringLiteral("Y");
        // The 20 books are ticked in the multi-pick.
        dx::inquiry::SetBookPicker([](const dx::mw::SqlRequest&) {
            QList<dx::inquiry::PickedBook> picked;
            for (int n = 1; n <= 20; ++n)
                picked << dx::inquiry::PickedBook{QStringLiteral("01002%1").arg(n, 7, 10, QLatin1Char('0')), {}};
            return std::optional<QList<dx::inquiry::PickedBook>>(picked);
        });
        dx::TPCP0050F screen;
        common.SetDefaultStyle(&screen);
        screen.resize(1300, 800);
        screen.show();
        QCoreApplication::processEvents();
        screen.edt_pub_name->setCodeAndText(QStringLiteral("001002"), QStringLiteral("한빛나래출판"));
        screen.edt_pub_name->setValidated(true);
        screen.cmb_loc_gu->addItem(QStringLiteral("9"), QStringLiteral("9"));
        screen.cmb_loc_gu->setCurrentIndex(screen.cmb_loc_gu->count() - 1);
        screen.dtm_fdate->setDate(QDate(2090, 1, 1));
        screen.dtm_tdate->setDate(QDate(2090, 1, 31));
        dx::SetPopupResponder([](const dx::PopupRequest&) { return dx::PopupAnswer{dx::mrOk, QStringLiteral("x")}; });
        screen.books->Pick();

        int shown = 0, bareRows = 0;
        double bareRead = 0; // what the bare side read, kept so that the reading is not left out
        // Fifteen rounds: a search is short, and the median of five was left to the machine's noise.
        const auto t = bench::alternate(
            15,
            [&] {
                return bench::timeMs([&] {
                    screen.Search();
                    if (!bench::paintShown(screen.gridView()->viewport(), screen.gridView()))
                        throw std::runtime_error("grid not painted");
                    shown = screen.qr_main01().recordCount();
                });
            },
            [&] {
                return bench::timeMs([&] {
                    PGresult* r = PQexec(conn, kBare);
                    bareRows = PQntuples(r);
                    bareRead += readRows(r);
                    PQclear(r);
                });
            });
        // The rows shown against the bare rows, in the same order: the book, the day and the figures.
        int differing = std::abs(shown - bareRows);
        {
            PGresult* r = PQexec(conn, kBare);
            auto& data = screen.qr_main01();
            for (int i = 0; i < std::min(shown, PQntuples(r)); ++i) {
                data.setCurrentRow(i);
                const auto text = [&](const char* f) { return data.value(QString::fromLatin1(f)).toString().trimmed(); };
                const auto number = [&](const char* f) { return data.value(QString::fromLatin1(f)).toDouble(); };
                const auto bare = [&](const char* f) { return QString::fromUtf8(PQgetvalue(r, i, PQfnumber(r, f))); };
                const auto bareNumber = [&](const char* f) { return std::atof(PQgetvalue(r, i, PQfnumber(r, f))); };
                const bool same = text("GOOD_CODE") == bare("good_code") && text("TRX_DATE") == bare("d") &&
                                  number("A_QTY_PRE") == bareNumber("pre_a") && number("B_QTY_PRE") == bareNumber("pre_b") &&
                                  number("IPGO") == bareNumber("ipgo") && number("CHULGO") == bareNumber("chulgo") &&
                                  number("BANPUM") == bareNumber("banpum") && number("MOV_GBA") == bareNumber("mov_gba") &&
                                  number("MOV_GBB") == bareNumber("mov_gbb") &&
                                  number("MOV_GBC_A") == bareNumber("mov_gbc_a") &&
                                  number("MOV_GBC_B") == bareNumber("mov_gbc_b") &&
                                  number("MOV_CHUL") == bareNumber("mov_chul") &&
                                  number("A_QTY_CNT") == bareNumber("a_qty_cnt") &&
                                  number("B_QTY_CNT") == bareNumber("b_qty_cnt") && number("DA_QTY_END") == bareNumber("da") &&
                                  number("DB_QTY_END") == bareNumber("db") && number("R_CNT") == bareNumber("n");
                if (!same) ++differing;
            }
            PQclear(r);
        }
        std::printf("%s books over a month with %d movements: %d rows shown in %.1f ms, bare statement %d rows in "
                    "%.1f ms, rows differing %d (bare values read: %.0f)\n",
                    kBooks, movements, shown, t.project, bareRows, t.baseline, differing, bareRead);
        bench::atMost("stock by book", t.project, t.baseline, "ms", 1.5);
        bench::countAtMost("stock by book rows differing", double(differing), 0, "rows");
        dx::DMF = nullptr;
        if (!keep) stockbench::removeFixture(s);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        if (!keep) stockbench::removeFixture(s);
        return 1;
    }
    return bench::printGoals();
}
