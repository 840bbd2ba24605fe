// Outbound inspection at a scanner's pace: 1,000 book scans (the first argument gives another
// count) typed into the inspection screen's scan field as a keyboard-wedge scanner types them, one
// key event per character and Enter after each, as fast as they can be delivered. Every scan is
// looked up, written and counted by the screen; the count of rows written must equal the scans.
// The baseline sends the same lookup and insert a scan costs, bare through libpq as the same staff
// user into the same table (its trigger and row policies apply).
#include "goal.h"
#include "stockbench.h"

#include "bases/pattern/wiring.h"
#include "core/common.h"
#include "core/dmf.h"
#include "core/popups.h"
#include "core/session.h"
#include "outbound/inspection/inspectionscreen.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <libpq-fe.h>

namespace {

// A scan through the screen (key events, lookup, write, lists and counts shown) may take this many
// times the bare lookup and insert: measured 1.7 to 2.3 on a shared, loaded machine, with half
// again as margin.
constexpr double kScanGoal = 3.5;

// The floor's limit: a scan's row is written this soon after its Enter (99th percentile).
constexpr double kPacedWriteLimitMs = 50;

// The keys of a scanner's run, each with the time it is due, and when each scan's Enter is due.
struct PacedRun {
    struct Key {
        double due;
        QChar ch; // null: Enter
    };
    std::vector<Key> keys;
    std::vector<double> enterDue;
};

PacedRun typeAtScannerPace(const std::vector<QString>& barcodes, int scans) {
    PacedRun run;
    double t = bench::seconds() + 0.2;
    for (int i = 0; i < scans; ++i) {
        const QString& code = barcodes[size_t(i) % barcodes.size()];
        const double step = 0.050 / (code.size() + 1);
        for (const QChar c : code) {
            run.keys.push_back({t, c});
            t += step;
        }
        run.keys.push_back({t, QChar()});
        run.enterDue.push_back(t);
        t += 0.100;
    }
    return run;
}

// Delivers the run's keys from a precise timer to the focus widget of the moment, then lets the
// screen finish what is queued.
void runPaced(const PacedRun& run) {
    size_t next = 0;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(1);
    QEventLoop loop;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const double now = bench::seconds();
        while (next < run.keys.size() && run.keys[next].due <= now) {
            QWidget* target = QApplication::focusWidget();
            if (!target) target = QApplication::activeWindow();
            const PacedRun::Key& k = run.keys[next++];
            if (!target) continue;
            if (k.ch.isNull()) {
                QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
                QApplication::sendEvent(target, &press);
                QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
                QApplication::sendEvent(target, &release);
            } else {
                QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(k.ch));
                QApplication::sendEvent(target, &press);
                QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(k.ch));
                QApplication::sendEvent(target, &release);
            }
        }
        if (next >= run.keys.size()) loop.quit();
    });
    tick.start();
    loop.exec();
    QApplication::processEvents();
}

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

        s.exec("DELETE FROM dx_trx_cnf WHERE header_id = '" + hid + "'");

        // The same scans at a scanner's pace through the event loop, as the window system delivers
        // them: each key goes to whatever widget has the focus when it is due (13 characters and
        // Enter within 50 ms, the next scan 100 ms later); a key due while the screen is busy waits
        // in the queue, as it would. Each scan's latency is from its Enter being due to its row
        // being written.
        const int saidBefore = said;
        screen.ResetInspection();
        QApplication::setActiveWindow(&screen);
        screen.edt_barcode->setFocus();
        QApplication::processEvents();
        type(screen.edt_barcode, QString::fromStdString(hid.substr(2)) + QStringLiteral("1"));
        const PacedRun paced = typeAtScannerPace(barcodes, scans);
        std::vector<double> writes;
        screen.afterScanWrite = [&writes] { writes.push_back(bench::seconds()); };
        runPaced(paced);
        screen.afterScanWrite = {};
        const int pacedWritten =
            std::stoi(s.value("SELECT count(*) FROM dx_trx_cnf WHERE header_id = '" + hid + "'"));
        std::vector<double> latency;
        for (size_t i = 0; i < writes.size() && i < paced.enterDue.size(); ++i)
            latency.push_back((writes[i] - paced.enterDue[i]) * 1000);
        std::sort(latency.begin(), latency.end());
        const double p99 = latency.empty() ? -1 : latency[std::min(latency.size() - 1, latency.size() * 99 / 100)];
        const int pacedSaid = said - saidBefore;
        s.exec("DELETE FROM dx_trx_cnf WHERE header_id = '" + hid + "'");

        // The baseline: the same two statements a scan costs the server, sent bare through libpq as
        // the same staff user (row policies and the scan table's trigger apply, as for the screen),
        // both prepared: the book found by its barcode as the screen's lookup asks, then the scan
        // row written and its number read back.
        PGconn* bare = benchdb::connectBare();
        benchdb::execOrDie(bare, "SET SESSION AUTHORIZATION dxu_vt0001");
        const auto prepare = [&](const char* name, const char* sql) {
            PGresult* r = PQprepare(bare, name, sql, 0, nullptr);
            const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
            PQclear(r);
            if (!ok) throw std::runtime_error(std::string("prepare: ") + PQerrorMessage(bare));
        };
        prepare("find", "SELECT GOOD_CODE, BAR_CODE, BOOK_NAME, PUB_NAME, PRICE, BUNCH_NUM, QTY_A, QTY_B,"
                        " COALESCE(RELE_LOC, '999999') RELE_LOC, TAX_YN FROM DX_GOOD_MST_VIEW"
                        " WHERE GRP_CODE = $1 AND PUB_CODE = $2 AND USE_YN = 'Y'"
                        " AND BAR_CODE LIKE concat(CAST($3 AS text), '%') ORDER BY QTY_A DESC");
        prepare("scan", "INSERT INTO DX_TRX_CNF (HEADER_ID, LINE_NUM, PUB_CODE, GOOD_CODE, PRICE, QTY, DUNG_NUM,"
                        " SCAN_YN, CRE_DATE, CRE_EMP, MOD_DATE, MOD_EMP) VALUES ($1, '0000', $2, $3, $4, 1, 0, 'Y',"
                        " LOCALTIMESTAMP(0), 'VT0001', LOCALTIMESTAMP(0), 'VT0001')"
                        " RETURNING LINE_NUM, TO_CHAR(CRE_DATE, 'YYYY-MM-DD HH24:MI:SS') CRE_DATE");
        std::vector<std::string> barText;
        for (const QString& b : barcodes)
            barText.push_back(b.toStdString());
        int bareFailed = 0;
        const double baseline = bench::timeMs([&] {
            for (int i = 0; i < scans; ++i) {
                const size_t b = size_t(i) % barcodes.size();
                const char* find[3] = {"001", pubCodes[b].c_str(), barText[b].c_str()};
                PGresult* r = PQexecPrepared(bare, "find", 3, find, nullptr, nullptr, 0);
                if (PQresultStatus(r) != PGRES_TUPLES_OK || PQntuples(r) < 1) ++bareFailed;
                // The screen keeps the found values; so does the baseline, from the first row.
                const std::string good = PQntuples(r) > 0 ? PQgetvalue(r, 0, 0) : goodCodes[b];
                const std::string price = PQntuples(r) > 0 ? PQgetvalue(r, 0, 4) : prices[b];
                PQclear(r);
                const char* row[4] = {hid.c_str(), pubCodes[b].c_str(), good.c_str(), price.c_str()};
                r = PQexecPrepared(bare, "scan", 4, row, nullptr, nullptr, 0);
                if (PQresultStatus(r) != PGRES_TUPLES_OK) {
                    if (!bareFailed) std::fprintf(stderr, "baseline: %s", PQerrorMessage(bare));
                    ++bareFailed;
                }
                PQclear(r);
            }
        });
        PQfinish(bare);
        const int bareWritten = std::stoi(s.value("SELECT count(*) FROM dx_trx_cnf WHERE header_id = '" + hid + "'"));
        s.exec("DELETE FROM dx_trx_cnf WHERE header_id = '" + hid + "'");
        stockbench::removeFixture(s);
        dx::DMF = nullptr;

        if (bareWritten != scans || bareFailed) {
            std::fprintf(stderr, "the baseline wrote %d rows of %d (%d statements failed)\n", bareWritten, scans,
                         bareFailed);
            return 1;
        }
        const double perScan = project / scans;
        const double perInsert = baseline / scans;
        std::printf("%d scans typed, %d rows written, %d messages shown; %.2f ms a scan, the same find and insert"
                    " bare %.2f ms (%d rows written)\n",
                    scans, written, said, perScan, perInsert, bareWritten);
        const std::string n = bench::rowsLabel(scans);
        bench::countAtMost("inspection_scans_lost_or_doubled_" + n, std::abs(written - scans), 0, "rows");
        bench::countAtMost("inspection_scans_messages_" + n, said, 0, "messages");
        bench::atMost("inspection_scan_time_" + n, perScan, perInsert, "ms", kScanGoal);
        std::printf("at a scanner's pace: %d scans typed, %d rows written, %d messages shown; write p99 %.1f ms after"
                    " Enter\n",
                    scans, pacedWritten, pacedSaid, p99);
        bench::countAtMost("inspection_paced_scans_lost_or_doubled_" + n, std::abs(pacedWritten - scans), 0, "rows");
        bench::countAtMost("inspection_paced_scans_messages_" + n, pacedSaid, 0, "messages");
        bench::countAtMost("inspection_paced_scan_write_p99_" + n, p99 < 0 ? 1e9 : p99, kPacedWriteLimitMs, "ms");
        return bench::printGoals();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        stockbench::removeFixture(s);
        return 1;
    }
}
