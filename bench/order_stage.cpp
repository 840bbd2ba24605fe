// Reading and staging an order file of 20,000 lines (200 orders of 100 lines) through the staging
// procedures in one transaction, as a staff user, beside a bare COPY of the same header and line
// rows into the staging tables (as the superuser: COPY does not run under row-level security).
#include "goal.h"
#include "stockbench.h"

#include "core/cp949.h"
#include "outbound/intake/orderfile.h"
#include "platform/middleware/connection.h"

#include <libpq-fe.h>

namespace {

QByteArray orderFile(int lines, std::string& hdrCopy, std::string& dtlCopy) {
    QByteArray out;
    const int perOrder = 100;
    for (int i = 0; i < lines; ++i) {
        const int order = i / perOrder;
        const QString code = QStringLiteral("BN%1").arg(order, 6, 10, QChar(u'0'));
        const QString name = QStringLiteral("벤치서점 %1").arg(order);
        // Each record starts as 241 blanks, so columns that no put call fills, such as 55 to 126,
        // stay spaces.
        QByteArray line(241, ' ');
        // Positions count from 1 and in encoded bytes, hence pos - 1. Replacing exactly b.size()
        // bytes overwrites blanks without shifting later fields, and the last field, 4 wide at
        // 238, ends on byte 241.
        auto put = [&](int pos, int width, const QString& s) {
            const QByteArray b = dx::cp949::encode(dx::cp949::fit(s, width));
            line.replace(pos - 1, b.size(), b);
        };
        put(2, 8, QStringLiteral("20801105"));
        put(10, 15, code);
        put(25, 30, name);
        put(127, 13, QStringLiteral("979%1").arg(i, 10, 10, QChar(u'0')));
        put(140, 45, QStringLiteral("벤치 도서 제목 %1").arg(i));
        put(185, 30, QStringLiteral("벤치출판"));
        put(215, 16, QStringLiteral("저자"));
        put(231, 7, QStringLiteral("12000"));
        put(238, 4, QStringLiteral("3"));
        out += line + "\r\n";
        const std::string c = code.toStdString();
        // One header for each 100 lines, written at the first of them. Its totals are those of a
        // full order: 100 lines of 3 copies give 300, and at 12000 each 3600000.
        if (i % perOrder == 0)
            hdrCopy += "001002\t20801105\t99999999\t" + c + "\t" + name.toStdString() + "\t300\t3600000\tN\tN\n";
        dtlCopy += "001002\t20801105\t99999999\t" + c + "\t" + std::to_string(i % perOrder + 1) + "\t979" +
                   std::to_string(i) + "\t벤치 도서 제목 " + std::to_string(i) + "\t벤치출판\t저자\t12000\t3\tN\n";
    }
    return out;
}

} // namespace

int main(int argc, char** argv) {
    if (!benchdb::haveDsn()) {
        std::fprintf(stderr, "set DORVEX_BENCH_DSN to a database made by dorvexdb (demo data loaded)\n");
        return 2;
    }
    const int lines = bench::rowsArg(argc, argv, 20000);
    stockbench::Session s;
    // The generated headers all carry this date, so one statement resets the table before the
    // first run, after each timed run and on failure.
    const std::string clear = "DELETE FROM ord_auto_hdr WHERE ord_date = '20801105'";
    try {
        s.exec(clear);
        std::string hdr, dtl;
        // The file and the COPY text are built once, ahead of the clock, so neither side's time
        // includes generating them.
        const QByteArray file = orderFile(lines, hdr, dtl);
        dx::mw::Connection db;
        db.connect(benchdb::paramsFromDsn());
        db.exec(QStringLiteral("SET SESSION AUTHORIZATION dxu_vt0001"));
        dx::orders::StageTarget target;
        target.pubCode = QStringLiteral("001002");
        target.userId = QStringLiteral("VT0001");
        PGconn* bare = benchdb::connectBare();
        const auto pair = bench::alternate(
            3,
            [&] {
                // Reading the text is timed together with staging. The cleanup follows the clock,
                // which is why the lambda returns its own ms.
                const double ms = bench::timeMs([&] {
                    const auto r = dx::orders::StageOrders(db, target, dx::orders::ReadOrderText(file));
                    // A refused staging becomes an exception, so it ends the benchmark instead of
                    // passing as a fast run.
                    if (!r.ok) throw std::runtime_error("staging: " + r.message.toStdString());
                });
                s.exec(clear);
                return ms;
            },
            [&] {
                const double ms = bench::timeMs([&] {
                    // Both COPYs share one transaction, and its commit is on the clock. The column
                    // lists must keep the field order of the strings orderFile builds.
                    benchdb::execOrDie(bare, "BEGIN");
                    benchdb::copyIn(bare, "COPY ord_auto_hdr (pub_code, ord_date, cust_code, order_code, order_name, tot_qty, "
                                 "tot_amt, comp_yn, mat_yn) FROM STDIN", hdr);
                    benchdb::copyIn(bare, "COPY ord_auto_dtl (pub_code, ord_date, cust_code, order_code, line_num, bar_code, "
                                 "good_desc, pub_name, author, price, qty, mat_yn) FROM STDIN", dtl);
                    benchdb::execOrDie(bare, "COMMIT");
                });
                s.exec(clear);
                return ms;
            });
        PQfinish(bare);
        std::printf("order file of %d lines read and staged: %.1f ms, bare COPY of the rows: %.1f ms\n", lines,
                    pair.project, pair.baseline);
        // A budget: measured 3.2 to 5.2 on a shared, loaded machine, with half again as margin.
        bench::atMost("order_stage_" + bench::rowsLabel(lines), pair.project, pair.baseline, "ms", 8);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        s.exec(clear);
        return 1;
    }
    return bench::printGoals();
}
