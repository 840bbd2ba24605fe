// The closings against this program's copy of the test database, as a manager (VT0001): the
// ledger closing through its logic, the opening balances' date and save (one transaction, then
// the start month closed) and the closing screens' refusals.
#include "bases/pattern/wiring.h"
#include "closing/closings.h"
#include "core/common.h"
#include "core/dmf.h"
#include "core/popups.h"
#include "core/session.h"
#include "platform/middleware/query.h"
#include "support/session.h"
#include "support/testdb.h"

#include <gtest/gtest.h>

using namespace dx;

namespace {

// Returns one value as text; several rows are first joined in SQL, so a single comparison covers
// them all.
QString qv(const std::string& sql) {
    return QString::fromStdString(dxtest::superValue(sql));
}

class Closings : public ::testing::Test {
protected:
    // Publisher 00199A starts on 2015-03-10 and 00199B has no start date, which gives the opening
    // date both of its cases. Partners K0000001 to K0000006 belong to 00199A. ON CONFLICT lets
    // rows left by an interrupted run stand.
    void SetUp() override {
        dxtest::loginAs(dm, "VT0001");
        DMF = &dm;
        dxtest::superExec("INSERT INTO dx_pub_mst (pub_code, grp_code, pub_name, start_date, dist_yn, use_yn)"
                          " VALUES ('00199A', '001', '기초시험출판', '20150310', 'N', 'Y'),"
                          "        ('00199B', '001', '기초시험출판2', NULL, 'N', 'Y') ON CONFLICT DO NOTHING;"
                          "INSERT INTO dx_cust_mst (pub_code, cust_code, cust_name)"
                          " SELECT '00199A', 'K' || lpad(i::text, 7, '0'), '기초거래처' || i FROM generate_series(1, 6) i"
                          " ON CONFLICT DO NOTHING");
    }
    void TearDown() override {
        DMF = nullptr;
        ClearSession();
        // The 00199 prefix marks this fixture's own publishers. The replica role switches off
        // ordinary triggers and foreign key checks during the deletes, and origin restores them.
        dxtest::superExec("SET session_replication_role = replica;"
                          "DELETE FROM io_close_cust WHERE pub_code LIKE '00199%';"
                          "DELETE FROM io_close_cust_run WHERE pub_code LIKE '00199%';"
                          "DELETE FROM dx_cust_mst WHERE pub_code LIKE '00199%';"
                          "DELETE FROM dx_pub_mst WHERE pub_code LIKE '00199%';"
                          "SET session_replication_role = origin");
    }
    TDMF dm;
};

// A start of 20150310 gives the day before 1 March 2015, whatever the default is. Without a start
// date the default's month counts instead: 20140623 gives 31 May 2014, and 20200101 crosses into
// the previous year.
TEST_F(Closings, OpeningDateIsTheLastDayBeforeTheStartMonthOrTheDefaultsStart) {
    EXPECT_EQ(closings::OpeningDate(QStringLiteral("00199A"), QStringLiteral("20140623")), QDate(2015, 2, 28));
    EXPECT_EQ(closings::OpeningDate(QStringLiteral("00199B"), QStringLiteral("20140623")), QDate(2014, 5, 31));
    EXPECT_EQ(closings::OpeningDate(QStringLiteral("00199B"), QStringLiteral("20200101")), QDate(2019, 12, 31));
}

TEST_F(Closings, OpeningBalancesAreFebruarysRowsAndMarchIsClosedFromThem) {
    // One positive, one negative and one zero balance: the zero must leave no row at all, while
    // the negative is kept as it is.
    const QList<closings::Balance> first = {{QStringLiteral("K0000001"), 1000}, {QStringLiteral("K0000002"), -250},
                                            {QStringLiteral("K0000003"), 0}};
    EXPECT_EQ(closings::SaveOpeningBalances(QStringLiteral("00199A"), QStringLiteral("201502"), first), QStringLiteral("OK"));
    // The February rows are marked Y as opening balances. The March rows, marked N, come from the
    // closing that the save runs and carry the same amounts on.
    EXPECT_EQ(qv("SELECT string_agg(clos_mont || ' ' || cust_code || ' ' || curr_left::int || ' ' || open_yn, ', '"
                 " ORDER BY clos_mont, cust_code) FROM io_close_cust WHERE pub_code = '00199A'"),
              QStringLiteral("201502 K0000001 1000 Y, 201502 K0000002 -250 Y, 201503 K0000001 1000 N, 201503 K0000002 -250 N"));
    // 0 deletes a saved balance; March follows.
    EXPECT_EQ(closings::SaveOpeningBalances(QStringLiteral("00199A"), QStringLiteral("201502"),
                                            {{QStringLiteral("K0000001"), 0}, {QStringLiteral("K0000002"), -300}}),
              QStringLiteral("OK"));
    // The second save replaces the balance, so K0000002 stands at -300 and not at -550. K0000001
    // has also gone from March, which shows that the month is built anew.
    EXPECT_EQ(qv("SELECT string_agg(clos_mont || ' ' || cust_code || ' ' || curr_left::int, ', ' ORDER BY clos_mont, cust_code)"
                 " FROM io_close_cust WHERE pub_code = '00199A'"),
              QStringLiteral("201502 K0000002 -300, 201503 K0000002 -300"));
}

TEST_F(Closings, AFailureAtTheFifthPartnerLeavesNothing) {
    QList<closings::Balance> list;
    // The fifth code has 13 characters and the other five are valid. Four good partners come
    // before the failure, so a save without a rollback would leave rows to count.
    for (int i = 1; i <= 6; ++i)
        list.append({i == 5 ? QStringLiteral("TOO-LONG-CODE") : QStringLiteral("K000000%1").arg(i), 100.0 * i});
    EXPECT_ANY_THROW(closings::SaveOpeningBalances(QStringLiteral("00199A"), QStringLiteral("201502"), list));
    EXPECT_EQ(qv("SELECT count(*) FROM io_close_cust WHERE pub_code = '00199A'"), QStringLiteral("0"));
    // A transaction left open would carry over into the next work on this connection.
    EXPECT_FALSE(dm.Request1.inTransaction());
}

// The save closes 201503, and the explicit closing then adds 201504. The balance of 5 passes
// through both months and appears as the amount brought forward.
TEST_F(Closings, TheLedgerClosingRefusesAnEmptyPublisherAndListsTheClosedMonth) {
    EXPECT_EQ(closings::CloseLedger(QStringLiteral("201503"), QString()), QStringLiteral(" 출판사를 선택하세요. "));
    EXPECT_EQ(closings::SaveOpeningBalances(QStringLiteral("00199A"), QStringLiteral("201502"), {{QStringLiteral("K0000004"), 5}}),
              QStringLiteral("OK"));
    EXPECT_EQ(closings::CloseLedger(QStringLiteral("201504"), QStringLiteral("00199A")), QStringLiteral("OK"));
    mw::Query q(&dm.Request1);
    const mw::SqlRequest sql = closings::LedgerSql(QStringLiteral("00199A"), QStringLiteral("201504"));
    q.setSql(sql.lines);
    // The statement's parameters are bound by name after its text is set and before it is opened.
    for (const auto& [n, v] : sql.params)
        q.addParam(n, v);
    q.open();
    // The five partners without a balance are not listed.
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.fieldByName(QStringLiteral("CUST_NAME")).asString(), QStringLiteral("기초거래처4"));
    EXPECT_EQ(q.fieldByName(QStringLiteral("PREV_LEFT")).asString(), QStringLiteral("5"));
}

} // namespace
