// Outbound inspection at a scanner's pace: 1,000 book scans (the first argument gives another
// count) typed into the inspection screen's scan field as a keyboard-wedge scanner types them, one
// key event per character and Enter after each, as fast as they can be delivered. Every scan is
// looked up, written and counted by the screen; the count of rows written must equal the scans.
// The baseline writes one bare INSERT per scan into a table of the same columns, no trigger.
#include "goal.h"
#include "stockbench.h"

#include "core/common.h"
#include "core/dmf.h"
#include "core/popups.h"
#include "core/session.h"
#include "masterdata/pattern/wiring.h"
#include "outbound/tpbp0130f.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

void type(QWidget* w, const QString& text) {
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &release);
    }
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(w, &enter);
}

} // namespace

int main(int argc, char** argv) {
    if (!benchdb::haveDsn()) {
        std::fprintf(stderr, "set DORVEX_BENCH_DSN to a database made by dorvexdb (demo data loaded)\n");
        return 2;
    }
    QApplication app(argc, argv);
    const int scans = bench::rowsArg(argc, argv, 1000);
    stockbench::Session s;
    try {
        stockbench::removeFixture(s);
        s.exec("DELETE FROM dx_trx_cnf WHERE header_id LIKE 'CH2085%'");
        // 150 books, each ordered often enough that no scan is refused; lines at the books' own
        // list prices, as the scans read them from the book master. Only books in use are scanned:
        // the screen rightly refuses the others (the demo has a few books out of use).
        const std::string hid = stockbench::makeSlip(s, "20850101", 150, 1000);
        const int inUse = std::stoi(s.value("SELECT count(*) FROM dx_trx_dtl d JOIN dx_good_mst g ON g.pub_code ="
                                            " d.pub_code AND g.good_code = d.good_code WHERE g.use_yn = 'Y'"
                                            " AND d.header_id = '" + hid + "'"));
        const int perBook = scans / std::max(inUse, 1) + 2;
        s.exec("UPDATE dx_trx_dtl d SET price = g.price, qty = " + std::to_string(perBook) +
               " FROM dx_good_mst g WHERE g.pub_code = d.pub_code AND g.good_code = d.good_code"
               " AND d.header_id = '" + hid + "';"
               "UPDATE dx_trx_hdr SET jip_yn = 'Y' WHERE header_id = '" + hid + "'");
        // The scanned books, with the codes and prices the baseline writes for them.
        std::vector<QString> barcodes;
        std::vector<std::string> pubCodes, goodCodes, prices;
        {
            PGconn* c = benchdb::connectBare();
            PGresult* r = PQexec(c, ("SELECT g.bar_code, d.pub_code, d.good_code, d.price FROM dx_trx_dtl d"
                                     " JOIN dx_good_mst g ON g.pub_code = d.pub_code AND g.good_code = d.good_code"
                                     " WHERE g.use_yn = 'Y' AND d.header_id = '" + hid + "' ORDER BY d.line_num").c_str());
            for (int i = 0; i < PQntuples(r); ++i) {
                barcodes.push_back(QString::fromUtf8(PQgetvalue(r, i, 0)));
                pubCodes.emplace_back(PQgetvalue(r, i, 1));
                goodCodes.emplace_back(PQgetvalue(r, i, 2));
                prices.emplace_back(PQgetvalue(r, i, 3));
            }
            PQclear(r);
            PQfinish(c);
        }

        dx::TCommon common;
        dx::CommonObj = &common;
        dx::TDMF dm;
        dm.Request1.connect(benchdb::paramsFromDsn());
        dm.Request1.exec(QStringLiteral("SET SESSION AUTHORIZATION dxu_vt0001"));
        dx::DMF = &dm;
        dx::LoginUserId = QStringLiteral("VT0001");
        dx::LoginGrpCode = QStringLiteral("001");
        dx::LoginDistYn = QStringLiteral("Y");
        dx::pattern::InstallPatternServices();
        int said = 0;
        dx::SetPopupResponder([&said](const dx::PopupRequest& r) {
            ++said;
            std::fprintf(stderr, "said: %s\n", r.message.toUtf8().constData());
            return dx::PopupAnswer{dx::mrNo, {}};
        });

        dx::TPBP0130F screen;
        screen.resize(1300, 800);
        screen.show();
        QApplication::processEvents();
        type(screen.edt_barcode, QString::fromStdString(hid.substr(2)) + QStringLiteral("1"));

        const double project = bench::timeMs([&] {
            for (int i = 0; i < scans; ++i) type(screen.edt_barcode, barcodes[size_t(i) % barcodes.size()]);
        });
        const int written = std::stoi(s.value("SELECT count(*) FROM dx_trx_cnf WHERE header_id = '" + hid + "'"));

        s.exec("DROP TABLE IF EXISTS bench_trx_cnf; CREATE TABLE bench_trx_cnf (LIKE dx_trx_cnf INCLUDING DEFAULTS"
               " INCLUDING CONSTRAINTS INCLUDING INDEXES)");
        // The same rows the screen wrote: each scan's book at its price, numbered as the server numbers them.
        PGconn* bare = benchdb::connectBare();
        const double baseline = bench::timeMs([&] {
            for (int i = 0; i < scans; ++i) {
                const size_t b = size_t(i) % barcodes.size();
                char line[16];
                std::snprintf(line, sizeof line, "%04d", i + 1);
                const std::string sql =
                    "INSERT INTO bench_trx_cnf (header_id, line_num, pub_code, good_code, price, qty, dung_num, scan_yn,"
                    " cre_date, cre_emp, mod_date, mod_emp) VALUES ('" + hid + "', '" + line + "', '" + pubCodes[b] +
                    "', '" + goodCodes[b] + "', " + prices[b] +
                    ", 1, 0, 'Y', LOCALTIMESTAMP(0), 'VT0001', LOCALTIMESTAMP(0), 'VT0001')";
                PQclear(PQexec(bare, sql.c_str()));
            }
        });
        PQfinish(bare);
        const int bareWritten = std::stoi(s.value("SELECT count(*) FROM bench_trx_cnf"));
        s.exec("DROP TABLE bench_trx_cnf; DELETE FROM dx_trx_cnf WHERE header_id = '" + hid + "'");
        stockbench::removeFixture(s);
        dx::DMF = nullptr;

        if (bareWritten != scans) {
            std::fprintf(stderr, "the baseline wrote %d rows of %d\n", bareWritten, scans);
            return 1;
        }
        const double perScan = project / scans;
        const double perInsert = baseline / scans;
        std::printf("%d scans typed, %d rows written, %d messages shown; %.2f ms a scan, bare insert %.2f ms"
                    " (%d rows written)\n",
                    scans, written, said, perScan, perInsert, bareWritten);
        std::printf("inspection_scans_written_%s: project %d rows, baseline %d rows, ratio %.2f (goal >= 1)\n",
                    bench::rowsLabel(scans).c_str(), written, scans, double(written) / scans);
        std::printf("inspection_scan_time_%s: project %.2f ms, baseline %.2f ms, ratio %.2f (goal <= 20)\n",
                    bench::rowsLabel(scans).c_str(), perScan, perInsert, perScan / perInsert);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        stockbench::removeFixture(s);
        return 1;
    }
}
