// The period balances per partner (TPCP0060F) of a publisher with 5,000 partners over a year of
// 2,000,000 confirmed documents (three slips to a return; the first argument gives another count)
// and 20,000 collections and adjustments a month, January to November closed in the ledger:
// December searched through the screen (query, dataset, grid with its columns and footer sums,
// first paint) beside the bare balance query through libpq, which reads the same figures (the
// last closed month's balances, the movements since and the period's sums per partner, with the
// partner master). Both run as the staff user, under the same row policies.
#include "arbench.h"
#include "goal.h"
#include "paint.h"

#include "bases/pattern/lookupfield.h"
#include "core/common.h"
#include "core/dmf.h"
#include "core/session.h"
#include "inquiries/periodbalancescreens.h"

#include <QApplication>
#include <QDateEdit>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <libpq-fe.h>
#include <set>
#include <string>
#include <vector>

namespace {

// The last closed month before the period, read first (a client doing this by hand would), then
// the sums with every bound known: the closed month's balances, the movements after it up to the
// period's end split at its start, and the partner master.
const char* kLastClosed =
    "SELECT max(clos_mont) FROM io_close_cust_run WHERE pub_code = $1 AND clos_mont < substr($2, 1, 6)";
const char* kBare = R"(
WITH mv AS (
    SELECT c.cust_code, c.curr_left AS iw, 0::numeric AS mc, 0::numeric AS bi, 0::numeric AS sg, 0::numeric AS ct
      FROM io_close_cust c WHERE c.pub_code = $1 AND c.clos_mont = $4
    UNION ALL
    SELECT h.cust_code, CASE WHEN h.trx_date < $2 THEN h.tot_amt ELSE 0 END,
           CASE WHEN h.trx_date >= $2 THEN h.tot_amt ELSE 0 END, 0, 0, 0
      FROM dx_trx_hdr h WHERE h.pub_code = $1 AND h.trx_date > $5 AND h.trx_date <= $3
       AND h.comp_yn = 'Y' AND h.cancel_yn = 'N'
    UNION ALL
    SELECT h.cust_code, CASE WHEN h.ret_date < $2 THEN -h.tot_amt ELSE 0 END, 0,
           CASE WHEN h.ret_date >= $2 THEN h.tot_amt ELSE 0 END, 0, 0
      FROM dx_ret_hdr h WHERE h.pub_code = $1 AND h.ret_date > $5 AND h.ret_date <= $3
       AND h.comp_yn = 'Y' AND h.cancel_yn = 'N'
    UNION ALL
    SELECT e.cust_code, CASE WHEN e.coll_date < $2 THEN -e.coll_amt ELSE 0 END, 0, 0,
           CASE WHEN e.coll_date >= $2 THEN e.coll_amt ELSE 0 END, 0
      FROM ar_coll_tbl e WHERE e.pub_code = $1 AND e.coll_date > $5 AND e.coll_date <= $3 AND e.cancel_yn = 'N'
    UNION ALL
    SELECT e.cust_code, CASE WHEN e.ctrl_date < $2 THEN e.ctrl_amt ELSE 0 END, 0, 0, 0,
           CASE WHEN e.ctrl_date >= $2 THEN e.ctrl_amt ELSE 0 END
      FROM ar_pay_ctrl e WHERE e.pub_code = $1 AND e.ctrl_date > $5 AND e.ctrl_date <= $3 AND e.cancel_yn = 'N'),
per AS (SELECT cust_code, sum(iw) iw, sum(mc) mc, sum(bi) bi, sum(sg) sg, sum(ct) ct FROM mv GROUP BY cust_code)
SELECT $1, per.cust_code, c.cust_name, c.tel_num1, c.fax, per.iw, per.mc, per.bi, per.mc - per.bi, per.sg, per.ct,
       per.iw + per.mc + per.ct - per.bi - per.sg
  FROM per LEFT JOIN dx_cust_mst c ON c.pub_code = $1 AND c.cust_code = per.cust_code)";

// A partner's row as both sides give it: the code and the six figures, to the won.
std::string rowKey(const std::string& code, std::initializer_list<double> figures) {
    std::string key = code;
    for (const double f : figures) key += '|' + std::to_string(std::llround(f * 100));
    return key;
}

double bare(PGconn* conn, int& rows, std::multiset<std::string>& keys) {
    return bench::timeMs([&] {
        const char* first[2] = {"009901", "20871201"};
        PGresult* r = PQexecParams(conn, kLastClosed, 2, nullptr, first, nullptr, nullptr, 0);
        if (PQresultStatus(r) != PGRES_TUPLES_OK) throw std::runtime_error(PQerrorMessage(conn));
        const std::string month = PQgetisnull(r, 0, 0) ? "" : PQgetvalue(r, 0, 0);
        PQclear(r);
        const std::string after = month.empty() ? "" : month + "99";
        const char* values[5] = {"009901", "20871201", "20871231", month.c_str(), after.c_str()};
        r = PQexecParams(conn, kBare, 5, nullptr, values, nullptr, nullptr, 0);
        if (PQresultStatus(r) != PGRES_TUPLES_OK) throw std::runtime_error(PQerrorMessage(conn));
        rows = PQntuples(r);
        keys.clear();
        for (int i = 0; i < rows; ++i)
            keys.insert(rowKey(PQgetvalue(r, i, 1), {std::atof(PQgetvalue(r, i, 5)), std::atof(PQgetvalue(r, i, 6)),
                                                      std::atof(PQgetvalue(r, i, 7)), std::atof(PQgetvalue(r, i, 9)),
                                                      std::atof(PQgetvalue(r, i, 10)), std::atof(PQgetvalue(r, i, 11))}));
        PQclear(r);
    });
}

} // namespace

int main(int argc, char** argv) {
    if (!benchdb::haveDsn()) {
        std::fprintf(stderr, "set DORVEX_BENCH_DSN to a database made by dorvexdb (demo data loaded)\n");
        return 2;
    }
    QApplication app(argc, argv);
    const int docs = bench::rowsArg(argc, argv, 2000000);
    stockbench::Session s;
    stockbench::Session staff;
    try {
        arbench::removeFixture(s);
        arbench::makePartners(s);
        arbench::makeMonths(s, 1, 12, docs / 16, docs / 48, 10000);
        staff.exec("SET SESSION AUTHORIZATION dxu_vt0001");
        for (int m = 1; m <= 11; ++m)
            arbench::closeMonth(staff, "2087" + std::string(m < 10 ? "0" : "") + std::to_string(m));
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
        dx::TPCP0060F screen;
        common.SetDefaultStyle(&screen);
        screen.resize(1300, 800);
        screen.show();
        QCoreApplication::processEvents();
        screen.edt_pub_name->setCodeAndText(QString::fromStdString(arbench::kPub), QStringLiteral("벤치출판"));
        screen.edt_pub_name->setValidated(true);
        screen.dtm_fdate->setDate(QDate(2087, 12, 1));
        screen.dtm_tdate->setDate(QDate(2087, 12, 31));
        int shown = 0, bareRows = 0;
        std::multiset<std::string> bareKeys;
        const auto times = bench::alternate(
            5,
            [&] {
                return bench::timeMs([&] {
                    screen.OpenList();
                    if (!bench::paintShown(screen.grid()->viewport(), screen.grid()))
                        throw std::runtime_error("list not painted");
                    shown = screen.qr_main01().recordCount();
                });
            },
            [&] { return bare(conn, bareRows, bareKeys); });
        // The rows of one side that the other lacks, both ways.
        std::multiset<std::string> shownKeys;
        auto& q = screen.qr_main01();
        const auto figure = [&q](const char* field) { return q.value(QString::fromLatin1(field)).toDouble(); };
        for (int row = 0; row < q.recordCount(); ++row) {
            q.setCurrentRow(row);
            shownKeys.insert(rowKey(q.value(QStringLiteral("CUST_CODE")).toString().toStdString(),
                                    {figure("IW_AMT"), figure("MC_AMT"), figure("BI_AMT"), figure("SG_AMT"),
                                     figure("CT_AMT"), figure("JAN_AMT")}));
        }
        std::vector<std::string> differing;
        std::set_symmetric_difference(shownKeys.begin(), shownKeys.end(), bareKeys.begin(), bareKeys.end(),
                                      std::back_inserter(differing));
        std::printf("period balances: %d partners shown in %.1f ms, bare query %d rows in %.1f ms, rows differing %zu\n",
                    shown, times.project, bareRows, times.baseline, differing.size());
        bench::atMost("period balances", times.project, times.baseline, "ms", 1.5);
        bench::countAtMost("period balances rows differing", double(differing.size()), 0, "rows");
        dx::DMF = nullptr;
        staff.exec("SET SESSION AUTHORIZATION DEFAULT");
        arbench::removeFixture(s);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        arbench::removeFixture(s);
        return 1;
    }
    return bench::printGoals();
}
