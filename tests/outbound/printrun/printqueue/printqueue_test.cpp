// The statement print queue and its history on the test database, as staff member VT0001.
#include "outbound/fixture.h"
#include "outbound/printrun/printqueue.h"
#include "outbound/printrun/printqueuescreen.h"
#include "support/session.h"

#include <QAction>

namespace {

using namespace ofx;
namespace pq = dx::outbound;

// Two staff members share the queue and its history, while the tests look at them as VT0001, so
// both the limits between users and the edges of a day can be checked.
class PrintQueue : public ::testing::Test {
protected:
    void SetUp() override {
        dx::CommonObj = &common;
        previous = dx::SetPopupResponder([this](const dx::PopupRequest& r) {
            said << r.message;
            return dx::PopupAnswer{dx::mrYes, {}};
        });
        // Cleaning comes before the slips are made as well as after each test, so rows left by an
        // aborted run cannot disturb the counts.
        clean();
        for (const char* n : {"0401", "0402", "0403"}) makeSlip(n, 1, 1);
        // The two underscores stand for one character each, so the pattern takes 0401 to 0403. All
        // three become confirmed, and 0402 alone starts with its statement flag at Y.
        dxtest::superExec("UPDATE dx_trx_hdr SET comp_yn = 'Y', jip_yn = CASE WHEN trx_num = '0402' THEN 'Y' ELSE 'N' END"
                          " WHERE header_id LIKE 'CH20240305%04__'");
        dxtest::superExec("INSERT INTO print_slip (emp_no, header_id, cre_date) VALUES"
                          " ('VT0001', '" + hid("0401") + "', '2024-03-05 09:00'),"
                          " ('VT0001', '" + hid("0402") + "', '2024-03-05 09:01'),"
                          " ('VT0002', '" + hid("0403") + "', '2024-03-05 09:02')");
        // Moved out by later runs: one at the first moment of the day, one at the next midnight.
        dxtest::superExec("INSERT INTO print_slip_temp (prt_date, emp_no, header_id, cre_date) VALUES"
                          " ('2024-03-06 10:00', 'VT0002', '" + hid("0403") + "', '2024-03-05 00:00:00'),"
                          " ('2024-03-06 10:00', 'VT0001', '" + hid("0401") + "', '2024-03-06 00:00:00')");
        // The login comes after the superuser's loading, so the requests under test run with the
        // rights of VT0001.
        dxtest::loginAs(dm, "VT0001");
        dx::DMF = &dm;
    }
    void TearDown() override {
        // The responder and both global pointers refer to members of this fixture, so they are
        // reset before it is destroyed.
        dx::SetPopupResponder(previous);
        dx::DMF = nullptr;
        dx::CommonObj = nullptr;
        dx::ClearSession();
        clean();
    }
    static void clean() {
        dxtest::superExec("DELETE FROM print_slip WHERE header_id LIKE 'CH2024%';"
                          "DELETE FROM print_slip_temp WHERE header_id LIKE 'CH2024%'");
        cleanSlips();
    }
    // Runs a request with its named parameters on the staff member's connection and gives one
    // column in the order of the rows, so the comparisons check sorting as well as content.
    QStringList rows(const dx::mw::SqlRequest& r, const char* field) {
        dx::mw::Query q(&dm.Request1);
        q.setSql(r.lines);
        for (const auto& p : r.params) q.addParam(p.first, p.second);
        q.open();
        QStringList out;
        for (q.first(); !q.eof(); q.next()) out << q.fieldByName(QString::fromLatin1(field)).asString();
        return out;
    }
    std::string jip(const std::string& num) {
        return sv("SELECT jip_yn FROM dx_trx_hdr WHERE header_id = '" + hid(num) + "'");
    }

    dx::TDMF dm;
    dx::TCommon common;
    QStringList said;
    dx::PopupResponder previous;
};

TEST_F(PrintQueue, AUserSeesOnlyTheSlipsOfHisOwnLatestRun) {
    EXPECT_EQ(rows(pq::PrintQueueSql(QStringLiteral("VT0001")), "HEADER_ID"),
              QStringList({QString::fromStdString(hid("0401")), QString::fromStdString(hid("0402"))}));
    // The rows are numbered from 1 within the user's own queue.
    EXPECT_EQ(rows(pq::PrintQueueSql(QStringLiteral("VT0001")), "R_NO"), QStringList({"1", "2"}));
    // Asking for another user's queue gives nothing: the rows are his own.
    EXPECT_TRUE(rows(pq::PrintQueueSql(QStringLiteral("VT0002")), "HEADER_ID").isEmpty());
}

TEST_F(PrintQueue, TheHistoryOfADayEndsBeforeTheNextMidnight) {
    // Both history rows were moved out on 6 March at 10:00, yet they fall on different days: the
    // day is taken from cre_date. It includes its first moment and leaves out the next midnight.
    // 0403 is another user's slip and still appears, so the history is not limited to one's own.
    EXPECT_EQ(rows(pq::PrintHistorySql(QStringLiteral("001"), QDate(2024, 3, 5)), "HEADER_ID"),
              QStringList{QString::fromStdString(hid("0403"))});
    EXPECT_EQ(rows(pq::PrintHistorySql(QStringLiteral("001"), QDate(2024, 3, 6)), "HEADER_ID"),
              QStringList{QString::fromStdString(hid("0401"))});
    EXPECT_EQ(rows(pq::PrintHistorySql(QStringLiteral("001"), QDate(2024, 3, 5)), "USER_NAME"),
              QStringList{QStringLiteral("김작업")});
}

TEST_F(PrintQueue, TheFlagIsSetOnTickedSlipsStillInTheQueueOnly) {
    // Each pair is a slip and the flag the caller holds for it. 0401 goes from N to Y. 0402 has Y
    // already and 0403 is in another user's queue, so both count as skipped, not failed.
    const pq::FlagResult r = pq::SetStatementFlag({{QString::fromStdString(hid("0401")), QStringLiteral("N")},
                                                   {QString::fromStdString(hid("0402")), QStringLiteral("Y")},
                                                   {QString::fromStdString(hid("0403")), QStringLiteral("N")}},
                                                  QStringLiteral("Y"), QStringLiteral("VT0001"));
    EXPECT_EQ(r.changed, 1);
    EXPECT_EQ(r.skipped, 2);
    EXPECT_EQ(r.failed, 0);
    EXPECT_EQ(jip("0401"), "Y");
    EXPECT_EQ(jip("0403"), "N"); // another user's queue
}

TEST_F(PrintQueue, TheScreenRefusesWithoutATickAndReadsTheListAgainAfterARun) {
    dx::TPBP0210F screen;
    screen.show();
    // Events posted while the screen was being shown are handled before the list is counted.
    QApplication::processEvents();
    ASSERT_EQ(screen.qr_main01().recordCount(), 2);
    screen.mi_set->trigger();
    EXPECT_EQ(said, QStringList{QStringLiteral(" 선택한 데이타가 없습니다")});
    // With every row ticked, clearing turns 0402 from Y to N and leaves 0401 at N. Both slips stay
    // in the queue, so the list still holds two.
    screen.mi_all->trigger();
    screen.mi_clear->trigger();
    EXPECT_EQ(jip("0402"), "N");
    EXPECT_EQ(jip("0401"), "N");
    ASSERT_EQ(screen.qr_main01().recordCount(), 2);
    screen.qr_main01().setCurrentRow(0);
    EXPECT_EQ(screen.qr_main01().value(QStringLiteral("CHK_YN")).toString(), "N"); // read again: unticked
}

} // namespace
