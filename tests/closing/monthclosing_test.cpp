// The monthly stock and ledger closings and the opening balances offscreen against this program's
// copy of the test database, as a manager (VT0001): what their footers sum, the question the close
// asks, and the row being edited in the opening balances.
#include "bases/pattern/lookupfield.h"
#include "bases/pattern/patternservices.h"
#include "bases/pattern/patterntexts.h"
#include "bases/pattern/wiring.h"
#include "closing/closingscreens.h"
#include "core/common.h"
#include "core/dmf.h"
#include "core/gridstyles.h"
#include "core/popups.h"
#include "core/session.h"
#include "dialogs/calendarmonth.h"
#include "platform/grid/gridview.h"
#include "support/searchpaths.h"
#include "support/session.h"
#include "support/shoot.h"
#include "support/testdb.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <sstream>

using namespace dx;

namespace {

// The order is part of the data: SetUp gives the i-th name, counted from 1, a value computed from
// i, and the stock test expects a sum computed from the same i. Both loops run to a literal 15, so
// a name added here needs both of them changed.
const char* const kQuantities[] = {"A_QTY_PRE", "B_QTY_PRE", "C_QTY_PRE", "IPGO",      "CHULGO",
                                   "BANPUM",    "MOV_GBA",   "MOV_GBB",   "MOV_GBC_A", "MOV_GBC_B",
                                   "A_QTY_CNT", "B_QTY_CNT", "A_QTY_END", "B_QTY_END", "C_QTY_END"};
// Position matters here as in kQuantities, with 6 as the literal bound in SetUp and in the ledger
// test.
const char* const kAmounts[] = {"PREV_LEFT", "SALE_AMUT", "RETU_AMUT", "COLL_AMUT", "CTRL_AMUT", "CURR_LEFT"};

// Seeds one publisher with closed figures for January 2039, opens a closing screen on it and
// records what the program says and asks. Popups get mrNo and pattern questions get false, so a
// test can press the close button and look at the question without agreeing to it.
class MonthClosing : public ::testing::Test {
protected:
    // Globals, popup responder and pattern services are in place before a test builds its screen;
    // the rows are written last because they need locGu.
    void SetUp() override {
        CommonObj = &common;
        // The responder that was set before is kept for TearDown, since this lambda captures the
        // fixture and must not outlive it.
        previous = SetPopupResponder([this](const PopupRequest& r) {
            said << r.message;
            return PopupAnswer{mrNo, {}};
        });
        // Starts from the services in force and replaces four of them, so the others go on working
        // as installed.
        pattern::Services s = pattern::PatternServices();
        s.inform = [this](const QString& text) { said << text; };
        s.ask = [this](const QString& text) {
            asked << text;
            return false;
        };
        s.showWorking = [] {};
        s.hideWorking = [] {};
        pattern::SetPatternServices(s);
        dxtest::loginAs(dm, "VT0001");
        DMF = &dm;
        LoginUserName = QStringLiteral("시험관리자");
        // The same code goes into the stock rows and is later picked in the combo box by findData,
        // so the search matches whatever codes the database holds.
        locGu = dxtest::superValue("SELECT min(lookup_code) FROM dx_lookups WHERE type_code = 'IN_GB' AND use_yn = 'Y'");
        // Two books and two partners of a publisher of the test's own, with a closed month each.
        std::string stock = "INSERT INTO dx_stock_month (yyyymm, pub_code, loc_gu, good_code, price";
        for (const char* f : kQuantities) stock += std::string(", ") + f;
        stock += ") VALUES ";
        // Book 1 gets 1000 * i and book 2 gets 100 * i + 1 in column i, so each column has a sum
        // of its own, 1100 * i + 1. IPGO is column 4: 4000 + 401 = 4401. A footer placed under the
        // wrong column therefore shows a wrong number.
        for (int book = 1; book <= 2; ++book) {
            stock += std::string(book > 1 ? ", " : "") + "('203901', '00199E', '" + locGu + "', 'MCTB0000000" +
                     std::to_string(book) + "', 10000";
            for (int i = 1; i <= 15; ++i) stock += ", " + std::to_string(book == 1 ? 1000 * i : 100 * i + 1);
            stock += ")";
        }
        std::string ledger = "INSERT INTO io_close_cust (pub_code, clos_mont, cust_code";
        for (const char* f : kAmounts) ledger += std::string(", ") + f;
        ledger += ", cre_emp, mod_emp) VALUES ";
        // Partner 2 is negative, so the sums also prove that signs are kept: SALE_AMUT, with i =
        // 2, is 2000000 - 20 = 1999980.
        for (int cust = 1; cust <= 2; ++cust) {
            ledger += std::string(cust > 1 ? ", " : "") + "('00199E', '203901', 'MCTC000" + std::to_string(cust) + "'";
            for (int i = 1; i <= 6; ++i) ledger += ", " + std::to_string(cust == 1 ? 1000000 * i : -(10 * i));
            ledger += ", 'VT0001', 'VT0001')";
        }
        // The replica role keeps ordinary triggers and foreign key checks from running while the
        // closed figures go in; the last statement switches them on again for this session. The
        // start date of 1 February 2039 makes January the month before the start, which the
        // opening balances test relies on.
        dxtest::superExec("INSERT INTO dx_pub_mst (pub_code, grp_code, pub_name, start_date, dist_yn, use_yn)"
                          " VALUES ('00199E', '001', '월마감시험출판', '20390201', 'N', 'Y') ON CONFLICT DO NOTHING;"
                          "INSERT INTO dx_good_mst (pub_code, good_code, bar_code, book_name, price, use_yn, change_num)"
                          " VALUES ('00199E', 'MCTB00000001', '8809991000011', '월마감 도서 1', 10000, 'Y', 1),"
                          "        ('00199E', 'MCTB00000002', '8809991000028', '월마감 도서 2', 10000, 'Y', 1);"
                          "INSERT INTO dx_cust_mst (pub_code, cust_code, cust_name)"
                          " VALUES ('00199E', 'MCTC0001', '월마감서점 1'), ('00199E', 'MCTC0002', '월마감서점 2');"
                          "SET session_replication_role = replica;" +
                          stock + ";" + ledger + ";SET session_replication_role = origin");
    }
    void TearDown() override {
        // The collected messages are printed just for a failed test, where they often tell why a
        // search brought no rows.
        if (HasFailure())
            for (const QString& m : said) std::fprintf(stderr, "said: %s\n", m.toUtf8().constData());
        // The screen goes first, while DMF and CommonObj still point to live objects. If no screen
        // was opened the pointer is null and nothing happens.
        delete screen;
        SetPopupResponder(previous);
        pattern::InstallPatternServices();
        DMF = nullptr;
        CommonObj = nullptr;
        ClearSession();
        // Deletes by publisher code, so a row a test added under it goes too. With triggers off,
        // the order of the tables is not checked by foreign keys.
        dxtest::superExec("SET session_replication_role = replica;"
                          "DELETE FROM io_close_cust WHERE pub_code = '00199E';"
                          "DELETE FROM io_close_cust_run WHERE pub_code = '00199E';"
                          "DELETE FROM dx_stock_month WHERE pub_code = '00199E';"
                          "DELETE FROM dx_cust_mst WHERE pub_code = '00199E';"
                          "DELETE FROM dx_good_mst WHERE pub_code = '00199E';"
                          "DELETE FROM dx_pub_mst WHERE pub_code = '00199E';"
                          "SET session_replication_role = origin");
    }
    // Builds a screen, styles it, shows it and fills in the publisher. Screen must derive from
    // TListScreen if footer() is to be used afterwards.
    template <class Screen> Screen* open() {
        auto* s = new Screen;
        // Stored at once, so TearDown deletes the screen even when the test stops early.
        screen = s;
        CommonObj->SetDefaultStyle(s);
        s->resize(1400, 600);
        s->show();
        // Key presses and focus need an active window, hence the wait before anything is typed.
        QApplication::setActiveWindow(s);
        EXPECT_TRUE(QTest::qWaitForWindowActive(s));
        s->edt_pub_name->setCodeAndText(QStringLiteral("00199E"), QStringLiteral("월마감시험출판"));
        s->edt_pub_name->setValidated(true);
        return s;
    }
    // The footer under the column of a field.
    QString footer(const char* field, int footerRow = 0) {
        // The cast is unchecked: it holds because the screens opened here are list screens.
        grid::GridView* v = static_cast<pattern::TListScreen*>(screen)->gridView();
        const int c = v->columnIndex(QString::fromLatin1(field));
        EXPECT_GE(c, 0) << field;
        // A column without a footer yields "(none)", which then shows up in the failed comparison.
        return v->footerText(c, footerRow).value_or(QStringLiteral("(none)"));
    }

    TDMF dm;
    TCommon common;
    // Owned by the fixture through open() and deleted in TearDown.
    QWidget* screen = nullptr;
    std::string locGu;
    // Takes popup messages and pattern notices alike, in the order they came.
    QStringList said;
    // Questions are kept apart from said, so a test can compare the whole list and notice an extra
    // one.
    QStringList asked;
    PopupResponder previous;
};

TEST_F(MonthClosing, TheStockClosingSumsEveryQuantityUnderItsColumn) {
    auto* s = open<TPMP0020F>();
    s->dtm_fdate->setText(QStringLiteral("203901"));
    s->cmb_loc_gu->setCurrentIndex(s->cmb_loc_gu->findData(QString::fromStdString(locGu)));
    s->btn_openClick();
    // Lets queued events run before the footers are read.
    QApplication::processEvents();
    // Stops here on a wrong row count, as the sums below would then say nothing.
    ASSERT_EQ(s->qr_main01().recordCount(), 2);
    EXPECT_EQ(footer("BAR_CODE"), QStringLiteral("[ 2 ] 건"));
    // The English locale groups thousands with commas, as the footer does: column 15 must read
    // 16,501.
    for (int i = 1; i <= 15; ++i)
        EXPECT_EQ(footer(kQuantities[i - 1]), QLocale(QLocale::English).toString(1100 * i + 1)) << kQuantities[i - 1];
    dxtest::shoot(s, "stock_closing.png");

    // The question names the month as its text holds it.
    s->btn_bach->click();
    // Comparing the whole list proves that the click asked exactly once.
    EXPECT_EQ(asked, QStringList{QStringLiteral(" 마감년월 : 203901 월을 마감처리 하시겠습니까?")});
}

TEST_F(MonthClosing, TheLedgerClosingSumsEveryAmountUnderItsColumn) {
    auto* s = open<TPMP0030F>();
    s->dtm_fdate->setText(QStringLiteral("203901"));
    s->btn_openClick();
    QApplication::processEvents();
    ASSERT_EQ(s->qr_main01().recordCount(), 2);
    EXPECT_EQ(footer("CUST_NAME"), QStringLiteral("[ 2 ] 건"));
    // The first column must read 999,990, the last 5,999,940.
    for (int i = 1; i <= 6; ++i)
        EXPECT_EQ(footer(kAmounts[i - 1]), QLocale(QLocale::English).toString(1000000 * i - 10 * i)) << kAmounts[i - 1];
    dxtest::shoot(s, "ledger_closing.png");
    s->btn_bach->click();
    EXPECT_EQ(asked, QStringList{QStringLiteral(" 마감년월 : 203901 월을 마감처리 하시겠습니까?")});
}

// However the search was started, the rows it lists bring 엑셀 and F7 with them.
class MonthClosingSearch : public MonthClosing, public ::testing::WithParamInterface<dxtest::SearchPath> {};

TEST_P(MonthClosingSearch, TheFirstSearchEnablesTheExportWhateverStartedIt) {
    auto* s = open<TPMP0030F>();
    // Takes out the publisher that open() filled in, because here the name has to arrive by way of
    // the search itself.
    s->edt_pub_name->setCodeAndText({}, {});
    s->dtm_fdate->setText(QStringLiteral("203901"));
    dxtest::searchBy(s, GetParam(), QStringLiteral("월마감시험출판"));
    ASSERT_EQ(s->qr_main01().recordCount(), 2) << said.join(u'|').toStdString();
    EXPECT_TRUE(s->btn_excel->isEnabled());
    if (GetParam() == dxtest::SearchPath::TabThenClick) dxtest::shoot(s, "ledger_closing_tab_then_click.png");
    dxtest::pressWhereTheFocusIs(s, Qt::Key_F7);
    // The question shows that F7 reached the export; it is answered with no.
    EXPECT_EQ(asked, QStringList{pattern::texts::askExcel});
}

INSTANTIATE_TEST_SUITE_P(Paths, MonthClosingSearch,
                         ::testing::Values(dxtest::SearchPath::Enter, dxtest::SearchPath::Click,
                                           dxtest::SearchPath::TabThenClick),
                         [](const auto& info) {
                             // The suffix comes from the stream operator of SearchPath; googletest
                             // requires it to be unique and made of letters, digits or
                             // underscores.
                             std::ostringstream name;
                             name << info.param;
                             return name.str();
                         });

// The balances of the month before the start sum in the footer; the balance of the row being
// edited, and only that one, is drawn in the edit style.
TEST_F(MonthClosing, TheOpeningBalancesSumTheirBalancesAndMarkTheRowBeingEdited) {
    auto* s = open<TPMP0040F>();
    s->OpeningMonth();
    QApplication::processEvents();
    // The last day of the month before the seeded start date, 20390201.
    ASSERT_EQ(s->dtm_fdate->date(), QDate(2039, 1, 31));
    ASSERT_EQ(s->qr_main01().recordCount(), 2);
    // The CURR_LEFT seeds, 6000000 and -60, add up to this.
    EXPECT_EQ(footer("JANGO"), QStringLiteral("5,999,940"));
    grid::GridView* v = s->gridView();
    const int jango = v->columnIndex(QStringLiteral("JANGO"));
    const QColor edit = gridStyles().cx_edit.color;
    // Focuses each row in turn and looks at all visible cells of both rows. The second round also
    // proves that the first row loses the edit style when the focus leaves it.
    for (int row : {0, 1}) {
        v->setFocusedRow(row);
        for (int r = 0; r < v->rowCount(); ++r)
            for (int c : v->visibleColumns())
                EXPECT_EQ(v->cellLook(r, c).color == edit, r == row && c == jango) << row << " " << r << " " << c;
    }
}

} // namespace
