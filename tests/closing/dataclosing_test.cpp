// The data closing screen offscreen against this program's copy of the test database, as a
// manager (VT0001): the year of the chosen month listed, a status chosen in the grid's drop-down
// written with who and when, "N" finishing the month (and nothing else doing so), and the
// publisher choice kept from staff who are not supervisors.
#include "bases/pattern/lookupfield.h"
#include "bases/pattern/patternservices.h"
#include "bases/pattern/wiring.h"
#include "closing/closingscreens.h"
#include "core/common.h"
#include "core/dmf.h"
#include "core/popups.h"
#include "core/session.h"
#include "dialogs/calendarmonth.h"
#include "platform/grid/gridview.h"
#include "support/session.h"
#include "support/shoot.h"
#include "support/testdb.h"

#include <QApplication>
#include <QComboBox>
#include <QTest>
#include <gtest/gtest.h>

using namespace dx;

namespace {

QString scalar(const std::string& sql) {
    return QString::fromStdString(dxtest::superValue(sql));
}

class DataClosing : public ::testing::Test {
protected:
    // Popups and the pattern services' inform both write to said, so a test sees every message of
    // either kind in one list. The services are copied and only three are replaced, which leaves
    // the others working as before.
    void SetUp() override {
        CommonObj = &common;
        previous = SetPopupResponder([this](const PopupRequest& r) {
            said << r.message;
            return PopupAnswer{mrOk, {}};
        });
        pattern::Services s = pattern::PatternServices();
        s.inform = [this](const QString& text) { said << text; };
        // Goes up on show and down on hide, so 0 at the end means that no working notice was left
        // standing.
        s.showWorking = [this] { ++working; };
        s.hideWorking = [this] { --working; };
        pattern::SetPatternServices(s);
        dxtest::loginAs(dm, "VT0001");
        DMF = &dm;
        LoginUserName = QStringLiteral("시험관리자");
        // Both years get twelve open, unfinished months. Those of 2040 are there only to show that
        // a search for 2039 leaves them out.
        dxtest::superExec("INSERT INTO dx_pub_mst (pub_code, grp_code, pub_name, dist_yn, use_yn)"
                          " VALUES ('00199D', '001', '마감시험출판', 'N', 'Y') ON CONFLICT DO NOTHING;"
                          "SET session_replication_role = replica;"
                          "INSERT INTO dx_mon_closing (period_name, pub_code, status_code, fin_sts, cre_emp, mod_emp)"
                          " SELECT y || lpad(m::text, 2, '0'), '00199D', 'Y', 'N', 'ADMIN', 'ADMIN'"
                          "   FROM (VALUES ('2039'), ('2040')) v(y) CROSS JOIN generate_series(1, 12) m;"
                          "SET session_replication_role = origin");
    }
    void TearDown() override {
        if (HasFailure())
            for (const QString& m : said)
                std::fprintf(stderr, "said: %s\n", m.toUtf8().constData());
        // The screen goes first, while the globals and services it was built with are still in
        // place. If open was never called the pointer is null, and deleting null does nothing.
        delete screen;
        SetPopupResponder(previous);
        pattern::InstallPatternServices();
        DMF = nullptr;
        CommonObj = nullptr;
        ClearSession();
        dxtest::superExec("SET session_replication_role = replica;"
                          "DELETE FROM dx_mon_closing WHERE pub_code = '00199D';"
                          "DELETE FROM io_close_cust_run WHERE pub_code = '00199D';"
                          "DELETE FROM io_close_cust WHERE pub_code = '00199D';"
                          "DELETE FROM dx_stock_month WHERE pub_code = '00199D';"
                          "DELETE FROM dx_pub_mst WHERE pub_code = '00199D';"
                          "SET session_replication_role = origin");
    }
    // Called by each test and not by SetUp, so that a test can change the login before the screen
    // is built.
    void open() {
        screen = new TPMP0010F;
        CommonObj->SetDefaultStyle(screen);
        screen->resize(900, 600);
        screen->show();
        QApplication::setActiveWindow(screen);
        ASSERT_TRUE(QTest::qWaitForWindowActive(screen));
    }
    // Takes a month as yyyymm, though the list covers its whole year. Events are processed
    // afterwards so that queued work is done before the grid is read.
    void search(const char* month) {
        screen->edt_pub_name->setCodeAndText(QStringLiteral("00199D"), QStringLiteral("마감시험출판"));
        screen->edt_pub_name->setValidated(true);
        screen->dtm_fdate->setText(QString::fromLatin1(month));
        screen->Search();
        QApplication::processEvents();
    }
    // The grid row of a month (the list has no order of its own).
    int rowOf(const char* period) {
        grid::GridView* view = screen->gridView();
        // Compares the raw value, because the shown text differs: 203911 is displayed as 2039-11.
        // An unknown month gives -1, which choose rejects.
        for (int r = 0; r < view->rowCount(); ++r)
            if (view->rawValue(r, 0).toString() == QLatin1String(period)) return r;
        return -1;
    }
    // Chooses a status in the drop-down of the month's row, as the user does.
    void choose(const char* period, const char* code) {
        grid::GridView* view = screen->gridView();
        const int row = rowOf(period);
        ASSERT_GE(row, 0) << period;
        const QModelIndex cell = view->model()->index(row, view->logicalOf(1));
        view->setFocus();
        view->setCurrentIndex(cell);
        // Called through QAbstractItemView, where edit with a single index is a public slot. It
        // creates the drop-down as a child of the viewport, where the next line looks for it.
        static_cast<QAbstractItemView*>(view)->edit(cell);
        auto* box = view->viewport()->findChild<QComboBox*>();
        ASSERT_NE(box, nullptr);
        const int index = box->findData(QString::fromLatin1(code));
        ASSERT_GE(index, 0) << code;
        box->setCurrentIndex(index);
        // setCurrentIndex does not emit activated, which Qt keeps for a user's choice, so it is
        // sent by hand.
        emit box->activated(index);
        QApplication::processEvents();
        // processEvents alone does not carry out deleteLater here. Without this line the old
        // drop-down could survive, and the next call might find it in place of its own.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Joins the named columns with spaces. concat_ws skips NULL values, so a missing one shortens
    // the text and does not empty it.
    QString month(const char* period, const char* columns) {
        return scalar(std::string("SELECT concat_ws(' ', ") + columns + ") FROM dx_mon_closing WHERE pub_code = '00199D'"
                  " AND period_name = '" + period + "'");
    }

    TDMF dm;
    TCommon common;
    TPMP0010F* screen = nullptr;
    QStringList said;
    int working = 0;
    PopupResponder previous;
};

TEST_F(DataClosing, ListsTheYearAndAClosedMonthIsWrittenAndFinished) {
    open();
    search("203907");
    ASSERT_EQ(screen->qr_main01().recordCount(), 12) << "every month of 2039, none of 2040";
    EXPECT_EQ(screen->gridView()->displayText(0, 1), QStringLiteral("처리가능"));
    EXPECT_EQ(screen->gridView()->displayText(rowOf("203911"), 0), QStringLiteral("2039-11"));

    choose("203903", "N");
    EXPECT_EQ(month("203903", "status_code, fin_sts, mod_emp"), QStringLiteral("N Y VT0001")) << "written and finished";
    // The finish leaves one run record for the month, a second sign besides fin_sts that it really
    // ran.
    EXPECT_EQ(scalar("SELECT count(*) FROM io_close_cust_run WHERE pub_code = '00199D' AND clos_mont = '203903'"),
              QStringLiteral("1"));
    EXPECT_EQ(working, 0);
    EXPECT_TRUE(said.isEmpty()) << "the finish answered OK";
    // The grid shows the user's name, while the table holds the code VT0001.
    EXPECT_EQ(screen->gridView()->displayText(rowOf("203903"), 3), QStringLiteral("시험관리자"));
    EXPECT_EQ(screen->gridView()->displayText(rowOf("203903"), 1), QStringLiteral("마감"));
    dxtest::shoot(screen, "data_closing.png");

    // Opening a month again only writes its row: no finish runs.
    dxtest::superExec("SET session_replication_role = replica;"
                      "UPDATE dx_mon_closing SET fin_sts = 'N' WHERE pub_code = '00199D';"
                      "SET session_replication_role = origin");
    // Showing the working notice counts as the sign of a finish. Because fin_sts was set back to N
    // just before, reading N afterwards confirms that none ran.
    int finishes = 0;
    pattern::Services s = pattern::PatternServices();
    s.showWorking = [&] { ++finishes; };
    s.hideWorking = [] {};
    pattern::SetPatternServices(s);
    choose("203903", "Y");
    EXPECT_EQ(month("203903", "status_code, fin_sts"), QStringLiteral("Y N"));
    EXPECT_EQ(finishes, 0);
}

TEST_F(DataClosing, AFailedWriteKeepsTheStatusAndSaysSo) {
    open();
    search("203901");
    ASSERT_EQ(screen->qr_main01().recordCount(), 12);
    // Without the data closing's edit right the server refuses the row.
    dxtest::superExec("UPDATE dx_role_user SET resp_edit = 'N' WHERE emp_no = '01'"
                      " AND menu_tag = (SELECT menu_tag FROM dx_menu_mst WHERE menu_class = 'PMP0010F')");
    choose("203905", "N");
    // The right is given back before the checks, since a failing ASSERT would leave the test at
    // once and TearDown does not restore it.
    dxtest::superExec("UPDATE dx_role_user SET resp_edit = 'Y' WHERE emp_no = '01'"
                      " AND menu_tag = (SELECT menu_tag FROM dx_menu_mst WHERE menu_class = 'PMP0010F')");
    EXPECT_EQ(month("203905", "status_code, fin_sts"), QStringLiteral("Y N"));
    ASSERT_EQ(said.size(), 1);
    // Only the beginning is compared, because further text follows the opening bracket.
    EXPECT_TRUE(said[0].startsWith(QStringLiteral("데이타처리에러!! ("))) << said[0].toStdString();
    // The grid has to return to the stored status and not keep the choice that was refused.
    EXPECT_EQ(screen->gridView()->displayText(rowOf("203905"), 1), QStringLiteral("처리가능"));
}

TEST_F(DataClosing, StaffWhoAreNotSupervisorsCannotChooseAPublisher) {
    // Set after the login in SetUp and before open, so the screen is built for a user who is not a
    // supervisor.
    LoginSupYn = QStringLiteral("N");
    open();
    EXPECT_TRUE(screen->pn_pub_name->isHidden());
    // With the publisher field hidden and nothing chosen, the search stops at its own check and
    // the dataset is never opened.
    screen->Search();
    QApplication::processEvents();
    EXPECT_EQ(said, QStringList{QStringLiteral(" 출판사를 선택하세요.!!")});
    EXPECT_FALSE(screen->qr_main01().isOpen());
}

} // namespace
