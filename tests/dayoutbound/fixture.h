/*
 * Writes publishers, partners, books and slips straight into the test database, and gives the
 * tests a fixture, DbTest, that logs in and puts recorders in place of the dialogs. A test makes
 * its publishers and books first and its slips after them, since slip() copies each line's price
 * from the book's row. It then runs the request under test through rows() and compares plain
 * strings. The cleaning runs both before and after a test, so rows left by an aborted run do not
 * reach the next one.
 */
#pragma once
// The day's outbound on this program's copy of the test database, as a staff member (VT0001).
// The fixture's publishers are "0099nn" of group 001, its books "DOQT...", its partners
// "DQ..."; documents are dated in 2037, away from every other test's; each test removes what it
// made.
#include "core/common.h"
#include "core/dmf.h"
#include "core/popups.h"
#include "core/session.h"
#include "bases/pattern/patternservices.h"
#include "bases/pattern/wiring.h"
#include "platform/middleware/query.h"
#include "support/session.h"
#include "support/testdb.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>
#include <string>

namespace dofx {

inline void sx(const std::string& sql) {
    dxtest::superExec(sql);
}
inline QString qv(const std::string& sql) {
    return QString::fromStdString(dxtest::superValue(sql));
}
inline std::string n(int i) {
    return std::to_string(i);
}

// Lines go before their headers, and goods and partners before the publisher, so no row is left
// behind its parent. Almost everything is found by the publisher prefix 0099; firm-wide partners
// carry no publisher and are found by DQG instead, so a test that uses another prefix for either
// leaves its rows behind.
inline void clean() {
    sx("DELETE FROM dx_trx_dtl_delete WHERE pub_code LIKE '0099%';"
       "DELETE FROM dx_trx_dtl WHERE pub_code LIKE '0099%'; DELETE FROM dx_trx_hdr WHERE pub_code LIKE '0099%';"
       "DELETE FROM dx_ret_dtl WHERE pub_code LIKE '0099%'; DELETE FROM dx_ret_hdr WHERE pub_code LIKE '0099%';"
       "DELETE FROM po_rcv_trx WHERE pub_code LIKE '0099%'; DELETE FROM po_rcv_hdr WHERE pub_code LIKE '0099%';"
       "DELETE FROM dx_stock_bal WHERE pub_code LIKE '0099%';"
       "DELETE FROM dx_good_mst WHERE pub_code LIKE '0099%'; DELETE FROM dx_cust_mst WHERE pub_code LIKE '0099%';"
       "DELETE FROM dx_cust_grp WHERE puch_code LIKE 'DQG%'; DELETE FROM dx_pub_mst WHERE pub_code LIKE '0099%'");
}

// The group is fixed at 001, which the criteria of a test must name too; store ends up in
// store_gb, the column for tests that narrow by store class.
inline void publisher(const std::string& code, const std::string& name, const std::string& store = "1") {
    sx("INSERT INTO dx_pub_mst (pub_code, grp_code, pub_name, store_gb, dist_yn, use_yn, tel_num1, fax_num, rep_name,"
       " email_addr, old_code) VALUES ('" + code + "', '001', '" + name + "', '" + store +
       "', 'N', 'Y', '02-111-2222', '02-111-3333', '대표', 'pub" + code + "@example.com', 'P" + code + "')");
}
// An empty bx is stored as NULL, not as an empty string. The convert and old codes are derived
// from cust: DQ01 gives CVDQ01 and OLDDQ01.
inline void partner(const std::string& pub, const std::string& cust, const std::string& name,
                    const std::string& region, const std::string& bx = "") {
    sx("INSERT INTO dx_cust_mst (pub_code, cust_code, cust_name, region, active_flag, convert_code, old_code, bx_cust)"
       " VALUES ('" + pub + "', '" + cust + "', '" + name + "', '" + region + "', 'Y', 'CV" + cust + "', 'OLD" + cust +
       "', " + (bx.empty() ? "NULL" : "'" + bx + "'") + ")");
}
// A partner of group 001 as a whole. The code has to start with DQG, or clean() will not remove
// it.
inline void firmPartner(const std::string& code, const std::string& name) {
    sx("INSERT INTO dx_cust_grp (grp_code, puch_code, puch_name, region, tel_num1, fax, address1, address2) VALUES "
       "('001', '" + code + "', '" + name + "', '서울', '02-9', '02-8', '중구', '1층')");
}
// The number i makes all the codes: 1 gives good code DOQT1, bar code 880001 and convert code BC1.
// slip() finds the book again by the same number.
inline void book(const std::string& pub, int i, const std::string& title, int price = 10000) {
    sx("INSERT INTO dx_good_mst (pub_code, good_code, bar_code, convert_code, book_name, price, use_yn, change_num) "
       "VALUES ('" + pub + "', 'DOQT" + n(i) + "', '88000" + n(i) + "', 'BC" + n(i) + "', '" + title + "', " +
       n(price) + ", 'Y', 1)");
}

// What a test may vary in a slip header; the defaults make one unprocessed order of publisher
// 009901. The totals are stored as given and not summed from the lines, so a test whose code reads
// them from the header has to set them itself.
struct Slip {
    std::string pub = "009901";
    std::string date = "20370105"; // slip date and delivery date
    int num = 1;
    std::string cust = "DQ01";
    std::string salType = "1";
    std::string ordType = "1";
    std::string outType = "01";
    std::string deli = "1";
    // "Y" is what the order status tests count as processed, "N" as remaining.
    std::string endYn = "N";
    double totQty = 0, totAmt = 0, lump = 0;
    std::string comp = "Y";
};

// CH, date, publisher and the number in four digits: the defaults give CH203701050099010001. Two
// publishers can therefore both have a slip 1 on the same day.
inline std::string hid(const Slip& s) {
    char num[8];
    std::snprintf(num, sizeof num, "%04d", s.num);
    return "CH" + s.date + s.pub + num;
}

// A confirmed slip header and its lines (book number, copies).
inline void slip(const Slip& s, std::initializer_list<std::pair<int, int>> lines = {}) {
    char num[8];
    std::snprintf(num, sizeof num, "%04d", s.num);
    // The creation time is fixed at 09:07 of 2037-01-05 whatever the slip's date is; the
    // drill-down test expects that time in its slip row.
    sx("INSERT INTO dx_trx_hdr (header_id, pub_code, trx_date, trx_num, cust_code, in_gb, out_type, sal_type, "
       "ord_type, deli_gubun, tot_qty, tot_amt, lump, comp_yn, end_yn, cancel_yn, inv_date, cre_date, pub_ordno) "
       "VALUES ('" + hid(s) + "', '" + s.pub + "', '" + s.date + "', '" + num + "', '" + s.cust + "', '1', '" +
       s.outType + "', '" + s.salType + "', '" + s.ordType + "', '" + s.deli + "', " + std::to_string(s.totQty) +
       ", " + std::to_string(s.totAmt) + ", " + std::to_string(s.lump) + ", '" + s.comp + "', '" + s.endYn +
       "', 'N', '" + s.date + "', TIMESTAMP '2037-01-05 09:07:00', 'PO" + num + "')");
    int line = 0;
    for (const auto& [b, q] : lines) {
        ++line;
        // INSERT from SELECT takes the price from the book's row and works out the amount from it,
        // 3 copies at 10000 giving 30000. If the publisher has no such book, the SELECT is empty
        // and the line is left out without an error.
        sx("INSERT INTO dx_trx_dtl (header_id, pub_code, trx_date, trx_num, line_num, good_code, price, qty, amt) "
           "SELECT '" + hid(s) + "', '" + s.pub + "', '" + s.date + "', '" + num + "', '" + (line < 10 ? "000" : "00") +
           n(line) + "', good_code, price, " + n(q) + ", price * " + n(q) + " FROM dx_good_mst WHERE pub_code = '" +
           s.pub + "' AND good_code = 'DOQT" + n(b) + "'");
    }
}

// Staff member VT0001 on the program's test database, with the pattern's services pointed at
// recorders: messages, questions answered Yes, the working pop-up counted.
class DbTest : public ::testing::Test {
protected:
    void SetUp() override {
        dx::CommonObj = &common;
        dx::DMF = &dm;
        previous = dx::SetPopupResponder([this](const dx::PopupRequest& r) {
            said << r.message;
            return dx::PopupAnswer{dx::mrYes, {}};
        });
        // A copy of the services in force: those not replaced below keep working as they were.
        dx::pattern::Services s = dx::pattern::PatternServices();
        s.inform = [this](const QString& text) { said << text; };
        s.ask = [this](const QString& text) {
            asked << text;
            return true;
        };
        s.showWorking = [this] { ++working; };
        s.hideWorking = [this] { --working; };
        s.showFindDialog = [this](const dx::pattern::FindRequest& r) {
            lookups << r;
            return findAnswer;
        };
        dx::pattern::SetPatternServices(s);
        clean();
        dxtest::loginAs(dm, "VT0001");
        // A user of no department: the screens start on every warehouse.
        dx::LoginDeptCode = QStringLiteral("9");
    }
    // The responder and the services hold lambdas that capture this fixture, so they are replaced
    // here, before it is destroyed. The messages are printed only on failure, as they often tell
    // why a screen stopped.
    void TearDown() override {
        if (HasFailure())
            for (const QString& m : said) std::fprintf(stderr, "said: %s\n", m.toUtf8().constData());
        dx::SetPopupResponder(previous);
        dx::pattern::InstallPatternServices();
        dx::DMF = nullptr;
        dx::CommonObj = nullptr;
        dx::ClearSession();
        clean();
    }

    dx::TDMF dm;
    dx::TCommon common;
    // Pop-up messages and inform texts together, in the order they came.
    QStringList said;
    QStringList asked;
    // Shows minus hides: back at 0 when each pop-up shown was also hidden.
    int working = 0;
    // What the find dialog returns; a test sets it before the step that opens the dialog.
    QString findAnswer;
    QList<dx::pattern::FindRequest> lookups;
    dx::PopupResponder previous;
};

} // namespace dofx

namespace dofx {

// A picture of a window into DORVEX_SHOT_DIR when it is set (for looking at the screens under a
// virtual display); nothing otherwise.
inline void shoot(QWidget* w, const char* name) {
    const QString dir = qEnvironmentVariable("DORVEX_SHOT_DIR");
    if (!dir.isEmpty()) w->grab().save(dir + u'/' + QString::fromLatin1(name));
}

// The rows of a request, each its fields joined by "|".
inline QStringList rows(dx::mw::Connection& db, const dx::mw::SqlRequest& sql, const QStringList& fields) {
    dx::mw::Query q(&db);
    q.setSql(sql.text());
    for (const auto& p : sql.params) q.addParam(p.first, p.second);
    q.open();
    QStringList out;
    for (q.first(); !q.eof(); q.next()) {
        QStringList f;
        for (const QString& name : fields) f << q.fieldByName(name).asString();
        out << f.join(u'|');
    }
    return out;
}

} // namespace dofx
