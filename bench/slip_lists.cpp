// The outbound slip screen's two lists, search to first paint: the header list over 100,000 slips
// (the first argument gives another count) and the line list of a 5,000-line slip, each through
// the screen (query, dataset, grid with its columns and footer sums, first paint) beside the same
// query run bare through libpq. Both run as the staff user, under the same row policies.
#include "goal.h"
#include "paint.h"
#include "stockbench.h"

#include "core/common.h"
#include "core/dmf.h"
#include "core/session.h"
#include "outbound/slips/slips.h"
#include "outbound/slips/slipscreen.h"
#include "platform/middleware/sqltranslate.h"

#include "bases/pattern/lookupfield.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QPixmap>
#include <libpq-fe.h>

namespace {

// The request run bare: its text in $n form, every value bound as text.
double bare(PGconn* conn, const dx::mw::SqlRequest& r, int& rows) {
    const dx::mw::TranslatedSql t = dx::mw::translateParams(r.text());
    std::vector<std::string> values;
    for (const QString& n : t.names)
        values.push_back(r.param(n).toString().toStdString());
    std::vector<const char*> ptrs;
    for (const std::string& v : values)
        ptrs.push_back(v.c_str());
    const std::string sql = t.sql.toStdString();
    return bench::timeMs([&] {
        PGresult* res =
            PQexecParams(conn, sql.c_str(), int(ptrs.size()), nullptr, ptrs.data(), nullptr, nullptr, 0);
        rows = PQntuples(res);
        PQclear(res);
    });
}

void makeHeaders(stockbench::Session& s, int count) {
    // As many dates as needed for four-digit numbers, 5,000 slips a date.
    s.exec("SET session_replication_role = replica;"
           "INSERT INTO dx_trx_hdr (header_id, pub_code, trx_date, trx_num, cust_code, in_gb, trx_type_id, "
           "out_type,"
           " sal_type, ord_type, sel_type, tot_qty, tot_amt, tot_vat, comp_yn, jip_yn, end_yn, cancel_yn, "
           "comments,"
           " cre_date, cre_emp, mod_date, mod_emp)"
           " SELECT 'CH' || d || '001002' || n, '001002', d, n, '0002' || lpad((1 + g % 22)::text, 4, '0'), "
           "'9', '1',"
           " '01', '1', '1', 'A', g % 50, g * 10, 0, 'N', 'N', 'N', 'N', 'memo ' || g, LOCALTIMESTAMP(0), "
           "'VT0001',"
           " LOCALTIMESTAMP(0), 'VT0001'"
           " FROM generate_series(0, " +
           std::to_string(count - 1) +
           ") g,"
           " LATERAL (SELECT to_char(DATE '2085-01-01' + g / 5000, 'YYYYMMDD') d, lpad((1 + g % 5000)::text, "
           "4, '0') n) k;"
           "SET session_replication_role = origin; ANALYZE dx_trx_hdr; ANALYZE dx_trx_dtl;");
}

} // namespace

int main(int argc, char** argv) {
    if (!benchdb::haveDsn()) {
        std::fprintf(stderr, "set DORVEX_BENCH_DSN to a database made by dorvexdb (demo data loaded)\n");
        return 2;
    }
    QApplication app(argc, argv);
    const int slips = bench::rowsArg(argc, argv, 100000);
    stockbench::Session s;
    try {
        stockbench::removeFixture(s);
        makeHeaders(s, slips);
        const std::string big = stockbench::makeSlip(s, "20900301", 5000, 100000);
        s.exec("SET SESSION AUTHORIZATION dxu_vt0001");
        PGconn* conn = benchdb::connectBare();
        benchdb::execOrDie(conn, "SET SESSION AUTHORIZATION dxu_vt0001");

        dx::TCommon common;
        dx::CommonObj = &common;
        dx::TDMF dm;
        dm.Request1.connect(benchdb::paramsFromDsn());
        dm.Request1.exec(QStringLiteral("SET SESSION AUTHORIZATION dxu_vt0001"));
        dx::DMF = &dm;
        dx::LoginUserId = QStringLiteral("VT0001");
        dx::LoginGrpCode = QStringLiteral("001");
        dx::LoginDistYn = QStringLiteral("Y");
        dx::TPBP0030F screen;
        common.SetDefaultStyle(&screen);
        screen.resize(1300, 800);
        screen.show();
        QCoreApplication::processEvents();
        screen.edt_pub_name->setCodeAndText(QStringLiteral("001002"), QStringLiteral("한빛나래출판"));
        screen.cmb_in_gb->setCurrentIndex(0);

        // The header list.
        screen.edt_fdate->setDate(QDate(2085, 1, 1));
        screen.edt_tdate->setDate(QDate(2085, 12, 31));
        int shown = 0, bareRows = 0;
        const auto lists = bench::alternate(
            5,
            [&] {
                return bench::timeMs([&] {
                    screen.OpenList();
                    if (!bench::paintShown(screen.view01->viewport(), screen.view01))
                        throw std::runtime_error("header list not painted");
                    shown = screen.qr_main01.recordCount();
                });
            },
            [&] { return bare(conn, dx::outbound::SlipListSql(screen.criteria()), bareRows); });
        std::printf("header list: %d slips shown in %.1f ms, bare query %d rows in %.1f ms\n", shown,
                    lists.project, bareRows, lists.baseline);

        // The lines of the 5,000-line slip.
        screen.edt_fdate->setDate(QDate(2090, 3, 1));
        screen.edt_tdate->setDate(QDate(2090, 3, 1));
        screen.OpenList();
        const QString hid = QString::fromStdString(big);
        screen.qr_main01.locate({QStringLiteral("HEADER_ID")}, {hid});
        const dx::docbase::DocKey k = screen.currentKey();
        int lines = 0;
        const auto detail = bench::alternate(
            5,
            [&] {
                return bench::timeMs([&] {
                    screen.OpenLines();
                    if (!bench::paintShown(screen.view02->viewport(), screen.view02))
                        throw std::runtime_error("line list not painted");
                    lines = screen.qr_main02.recordCount();
                });
            },
            [&] { return bare(conn, dx::outbound::SlipLinesSql(k.pubCode, k.date, k.num), bareRows); });
        std::printf("line list: %d lines shown in %.1f ms, bare query %d rows in %.1f ms\n", lines,
                    detail.project, bareRows, detail.baseline);
        bench::atMost("slip_header_list_" + bench::rowsLabel(slips), lists.project, lists.baseline, "ms",
                      1.5);
        bench::atMost("slip_line_list_5k", detail.project, detail.baseline, "ms", 1.5);
        PQfinish(conn);
        dx::DMF = nullptr;
        s.exec("SET SESSION AUTHORIZATION DEFAULT");
        stockbench::removeFixture(s);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        s.exec("SET SESSION AUTHORIZATION DEFAULT");
        stockbench::removeFixture(s);
        return 1;
    }
    return bench::printGoals();
}
