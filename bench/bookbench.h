#pragma once
// Shared by the per-book figure benchmarks: a publisher of their own (group 001) with 20,000 books
// at list prices of 10,000 to 34,500 won, 2,000 bookshops and the two partners the sales figures
// name ("기증출고", "본사출고"), written with the triggers off and removed again, with every document,
// ledger row and closed month of the publisher, before and after each run; the staff user's station
// the screens run on, beside a bare connection as the same user; the search timed to first paint.
#include "goal.h"
#include "paint.h"
#include "stockbench.h"

#include "bases/pattern/lookupfield.h"
#include "core/common.h"
#include "core/dmf.h"
#include "core/popups.h"
#include "core/session.h"
#include "platform/grid/gridview.h"

#include <QCoreApplication>
#include <cstdio>
#include <libpq-fe.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace bookbench {

constexpr int kBooks = 20000;
constexpr int kShops = 2000;

// The book of number n (1 .. kBooks) of publisher pub: its code.
inline std::string bookCodeSql(const std::string& pub, const std::string& n) {
    return "'" + pub.substr(2) + "' || lpad((" + n + ")::text, 8, '0')";
}

inline void removeFixture(stockbench::Session& s, const std::string& pub) {
    const std::string p = "'" + pub + "'";
    s.exec("SET session_replication_role = replica;"
           "DELETE FROM dx_stock_io WHERE pub_code = " + p + "; DELETE FROM dx_stock_bal WHERE pub_code = " + p + ";"
           "DELETE FROM dx_stock_month WHERE pub_code = " + p + "; DELETE FROM dx_stock_month_run WHERE pub_code = " + p + ";"
           "DELETE FROM dx_trx_dtl WHERE pub_code = " + p + "; DELETE FROM dx_trx_hdr WHERE pub_code = " + p + ";"
           "DELETE FROM dx_ret_dtl WHERE pub_code = " + p + "; DELETE FROM dx_ret_hdr WHERE pub_code = " + p + ";"
           "DELETE FROM dx_good_mst WHERE pub_code = " + p + "; DELETE FROM dx_cust_mst WHERE pub_code = " + p + ";"
           "DELETE FROM dx_pub_mst WHERE pub_code = " + p + ";"
           "SET session_replication_role = origin");
}

inline void makeBooks(stockbench::Session& s, const std::string& pub, const std::string& name) {
    const std::string p = "'" + pub + "'";
    s.exec("SET session_replication_role = replica;"
           "INSERT INTO dx_pub_mst (pub_code, grp_code, pub_name, dist_yn, use_yn) VALUES (" + p + ", '001', '" + name +
           "', 'N', 'Y');"
           "INSERT INTO dx_good_mst (pub_code, good_code, bar_code, convert_code, book_name, author, price, change_num,"
           "                         use_yn, cre_date, cre_emp)"
           " SELECT " + p + ", " + bookCodeSql(pub, "n") + ", '979' || lpad(n::text, 10, '0'),"
           "        'C' || lpad(n::text, 9, '0'), '벤치 도서 ' || n, '저자' || (n % 300), 10000 + (n % 50) * 500, 1,"
           "        'Y', LOCALTIMESTAMP(0), 'VT0001'"
           "   FROM generate_series(1, " + std::to_string(kBooks) + ") n;"
           "INSERT INTO dx_cust_mst (pub_code, cust_code, cust_name, active_flag)"
           " SELECT " + p + ", 'S' || lpad(i::text, 7, '0'), '벤치서점' || i, 'Y' FROM generate_series(1, " +
           std::to_string(kShops) + ") i;"
           "INSERT INTO dx_cust_mst (pub_code, cust_code, cust_name, active_flag) VALUES"
           " (" + p + ", 'S9999998', '기증출고', 'Y'), (" + p + ", 'S9999999', '본사출고', 'Y');"
           "SET session_replication_role = origin;"
           "ANALYZE dx_pub_mst; ANALYZE dx_good_mst; ANALYZE dx_cust_mst");
}

// The staff user's station (VT0001 of group 001): the data module on a connection of its own as
// dxu_vt0001, messages printed instead of shown; beside it a bare libpq connection as the same user.
class StaffStation {
public:
    StaffStation() : m_bare(benchdb::connectBare()) {
        benchdb::execOrDie(m_bare, "SET SESSION AUTHORIZATION dxu_vt0001");
        dx::CommonObj = &m_common;
        m_dm.Request1.connect(benchdb::paramsFromDsn());
        m_dm.Request1.exec(QStringLiteral("SET SESSION AUTHORIZATION dxu_vt0001"));
        dx::DMF = &m_dm;
        dx::LoginUserId = QStringLiteral("VT0001");
        dx::LoginGrpCode = QStringLiteral("001");
        dx::LoginDistYn = QStringLiteral("Y");
        dx::SetPopupResponder([](const dx::PopupRequest& q) {
            std::fprintf(stderr, "message: %s %s\n", qPrintable(q.message), qPrintable(q.detail));
            return dx::PopupAnswer{dx::mrOk, QString()};
        });
    }
    ~StaffStation() {
        dx::DMF = nullptr;
        PQfinish(m_bare);
    }
    StaffStation(const StaffStation&) = delete;
    StaffStation& operator=(const StaffStation&) = delete;

    PGconn* bare() const { return m_bare; }

    // A screen in the default style at a station's size, shown, with the publisher chosen.
    template <class Screen>
    void open(Screen& screen, const std::string& pub, const QString& pubName) {
        m_common.SetDefaultStyle(&screen);
        screen.resize(1300, 800);
        screen.show();
        QCoreApplication::processEvents();
        screen.edt_pub_name->setCodeAndText(QString::fromStdString(pub), pubName);
        screen.edt_pub_name->setValidated(true);
    }

private:
    dx::TCommon m_common;
    dx::TDMF m_dm;
    PGconn* m_bare;
};

// The screen's search until the event loop has painted its grid; the rows shown.
template <class Screen>
double searchMs(Screen& screen, int& shown) {
    return bench::timeMs([&] {
        screen.Search();
        if (!bench::paintShown(screen.gridView()->viewport(), screen.gridView()))
            throw std::runtime_error("grid not painted");
        shown = screen.qr_main01().recordCount();
    });
}

// A statement with text parameters, bare through libpq; throws unless it returns rows.
inline PGresult* query(PGconn* conn, const char* sql, const std::vector<const char*>& values) {
    PGresult* r = PQexecParams(conn, sql, int(values.size()), nullptr, values.data(), nullptr, nullptr, 0);
    if (PQresultStatus(r) != PGRES_TUPLES_OK) {
        const std::string m = PQerrorMessage(conn);
        PQclear(r);
        throw std::runtime_error(m);
    }
    return r;
}

// Where a screen's time goes: its own statement alone, bare (the median of three runs).
inline double aloneMs(PGconn* conn, const char* sql, const std::vector<const char*>& values) {
    std::vector<double> runs;
    for (int i = 0; i < 3; ++i)
        runs.push_back(bench::timeMs([&] { PQclear(query(conn, sql, values)); }));
    return bench::median(runs);
}

} // namespace bookbench
