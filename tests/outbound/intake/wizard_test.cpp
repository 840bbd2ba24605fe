// The order intake wizard on this program's copy of the test database, driven offscreen as a
// staff member (VT0001): an order goes from the list through the book matching to a confirmed
// slip, and the refusals on the way keep it where it is. Orders and slips are dated in 2031.
#include "bases/pattern/lookupfield.h"
#include "bases/pattern/wiring.h"
#include "core/common.h"
#include "core/dmf.h"
#include "core/popups.h"
#include "core/session.h"
#include "outbound/intake/intakescreen.h"
#include "outbound/intake/intakewizard.h"
#include "outbound/qstringprint.h"
#include "platform/grid/gridview.h"
#include "support/session.h"
#include "support/testdb.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace dx;

namespace {

// Reads single values straight from the tables: barcodes and prices before a step, stored results
// after it, so the expectations rest on more than what the screen shows.
std::string sv(const std::string& sql) {
    return dxtest::superValue(sql);
}

const std::string kPub = "001002";
// The order day as text for SQL. open() sets the same day on the screen as a QDate, so the two
// have to change together.
const std::string kDate = "20310304";

// Pads the number to seven digits behind a fixed five, so book(3) is "010020000003".
std::string book(int n) {
    char b[16];
    std::snprintf(b, sizeof b, "01002%07d", n);
    return b;
}
// Takes the barcode from the book master, so a staged line carries one the server can match,
// without the tests fixing its value.
std::string barcode(int n) {
    return sv("SELECT bar_code FROM dx_good_mst WHERE pub_code = '" + kPub + "' AND good_code = '" + book(n) + "'");
}

// Runs before and after every test, so leftovers of an aborted run do no harm. Orders are deleted
// without a filter, slips only by the year 2031, so a slip dated in another year would stay
// behind. Slip lines go before their headers, which they refer to by header_id.
void cleanUp() {
    dxtest::superExec("DELETE FROM ord_auto_hdr;"
                      "DELETE FROM dx_trx_dtl WHERE trx_date LIKE '2031%';"
                      "DELETE FROM dx_trx_hdr WHERE trx_date LIKE '2031%';"
                      "UPDATE dx_cust_mst SET cust_status = '1' WHERE pub_code = '001002' AND cust_code = '00020003'");
}

// An order of the partner (or of no partner: "99999999") with lines of (barcode, list price, copies).
void stage(const std::string& cust, const std::string& code, const std::vector<std::tuple<std::string, int, int>>& lines,
           const std::string& compYn = "N") {
    // Customer "99999999" gives mat_yn 'N', any other customer 'Y'. The code is repeated in the
    // order name and the memo, so the slip page can be checked for the memo of the right order.
    dxtest::superExec("INSERT INTO ord_auto_hdr (pub_code, ord_date, cust_code, order_code, order_name, comp_yn, mat_yn,"
                      " comments) VALUES ('" + kPub + "', '" + kDate + "', '" + cust + "', '" + code + "', '주문처 " + code +
                      "', '" + compYn + "', '" + (cust == "99999999" ? "N" : "Y") + "', '메모 " + code + "')");
    // Lines are numbered from 1 in the order given: the third tuple becomes line_num 3, which the
    // matching test reads back.
    int n = 0;
    for (const auto& [bar, price, qty] : lines)
        dxtest::superExec("INSERT INTO ord_auto_dtl (pub_code, ord_date, cust_code, order_code, line_num, bar_code,"
                          " good_desc, price, qty) VALUES ('" + kPub + "', '" + kDate + "', '" + cust + "', '" + code +
                          "', " + std::to_string(++n) + ", '" + bar + "', '책 " + bar + "', " + std::to_string(price) +
                          ", " + std::to_string(qty) + ")");
}

// The globals CommonObj and DMF point at members of the fixture while a test runs, and TearDown
// clears them before the members go. Each test stages its orders first, then calls open(), which
// searches for them.
class Wizard : public ::testing::Test {
protected:
    void SetUp() override {
        cleanUp();
        CommonObj = &common;
        // Answers each popup in place of the user and records its message, so said.last() is the
        // latest one. The input box gets the text in typed, other popups get yes unless answerNo
        // is set. The lambda holds this, so TearDown has to put the previous responder back.
        previous = SetPopupResponder([this](const PopupRequest& r) {
            said << r.message;
            if (r.routine == PopupRoutine::InputBoxEx) return PopupAnswer{mrOk, typed};
            return PopupAnswer{answerNo ? mrNo : mrYes, {}};
        });
        dxtest::loginAs(dm, "VT0001");
        DMF = &dm;
    }
    void TearDown() override {
        // The messages are printed only after a failure; a refusal among them often tells why the
        // wizard stayed on a page.
        if (HasFailure())
            for (const QString& m : said)
                std::fprintf(stderr, "said: %s\n", m.toUtf8().constData());
        // The screen goes first, while the globals and the responder it may use still stand. If
        // the test never opened it, w is null and the delete does nothing.
        delete w;
        SetPopupResponder(previous);
        pattern::InstallPatternServices();
        DMF = nullptr;
        CommonObj = nullptr;
        ClearSession();
        cleanUp();
    }

    // Called after stage(), because the search at its end reads the orders. A failed ASSERT in
    // here leaves only this helper, not the calling test.
    void open() {
        w = new TPBP0060F;
        common.SetDefaultStyle(w);
        w->resize(1200, 800);
        w->show();
        QApplication::setActiveWindow(w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        w->edt_pub_name->setCodeAndText(QString::fromStdString(kPub), QStringLiteral("한빛나래출판"));
        w->dtm_fdate->setDate(QDate(2031, 3, 4));
        // Slips of a later day than today are allowed; these keep to the test's own year.
        w->dtm_sale_date->setDate(QDate(2031, 3, 5));
        w->btn_openClick();
    }
    // Makes the order the current row of the list, which is the row the wizard's buttons work on.
    void pick(const char* orderCode) {
        ASSERT_TRUE(w->qr_main01.locate({QStringLiteral("ORDER_CODE")}, {QString::fromLatin1(orderCode)}));
    }
    // The page's object name shows where the wizard stands: P01 is the list, P02 the order, P03
    // the book matching, P04 the slip.
    QString page() const { return w->NB->currentWidget()->objectName(); }
    TDMF dm;
    TCommon common;
    TPBP0060F* w = nullptr;
    PopupResponder previous;
    QStringList said;
    QString typed;
    bool answerNo = false;
};

TEST_F(Wizard, AnOrderBecomesAConfirmedSlipThroughTheBookMatching) {
    // Two lines the server matches by barcode, one it cannot (its barcode names no book).
    stage("00020001", "OP1", {{barcode(1), 12000, 2}, {barcode(2), 9000, 3}, {"9999999999999", 7, 4}});
    open();
    ASSERT_EQ(w->qr_main01.recordCount(), 1);
    pick("OP1");
    w->btn_processClick();
    ASSERT_EQ(page(), u"P02");
    EXPECT_EQ(w->la_data->text(), orders::OrderDayText(QString::fromStdString(kDate)));

    w->btn_nextClick();
    ASSERT_EQ(page(), u"P03");
    // Only the line without a book is listed here. Once it is matched the count falls from 1 to 0,
    // and that enables btn_next3.
    EXPECT_EQ(w->qr_main02.recordCount(), 1);
    EXPECT_EQ(w->edt_barcode->text(), u"9999999999999");
    EXPECT_FALSE(w->btn_next3->isEnabled());

    // Matched by hand to book 3 by its title; its list price differs and the order takes it.
    const QString title = QString::fromStdString(
        sv("SELECT book_name FROM dx_good_mst WHERE pub_code = '" + kPub + "' AND good_code = '" + book(3) + "'"));
    w->edt_bookname->setText(title);
    w->TitleSearch();
    // The title search may list several books, so the wanted one is located by its code.
    ASSERT_TRUE(w->qr_main03.locate({QStringLiteral("GOOD_CODE")}, {QString::fromStdString(book(3))}));
    w->btn_selClick();
    EXPECT_TRUE(said.last().contains(u"두상품의 정가가 틀립니다"));
    EXPECT_EQ(w->qr_main02.recordCount(), 0);
    EXPECT_TRUE(w->btn_next3->isEnabled());
    const std::string bookPrice =
        sv("SELECT price FROM dx_good_mst WHERE pub_code = '" + kPub + "' AND good_code = '" + book(3) + "'");
    // The staged price of 7 must have given way to the book's own list price in the stored line as
    // well.
    EXPECT_EQ(sv("SELECT mat_yn || '/' || good_code || '/' || price FROM ord_auto_dtl WHERE line_num = 3"),
              "Y/" + book(3) + "/" + bookPrice);

    w->ShowSlipLines();
    ASSERT_EQ(page(), u"P04");
    ASSERT_EQ(w->qr_main04.recordCount(), 3);
    EXPECT_EQ(w->cmb_out_type->currentData().toString(), u"01");
    EXPECT_EQ(w->edt_comments->text(), u"메모 OP1");

    // Every line at 50 per cent, then the slip.
    typed = QStringLiteral("50");
    // The rate is asked for in the input box, which the responder answers with typed, so typed has
    // to be set before this call.
    w->N2Click();
    double total = 0;
    // The expected price comes from the same NetPrice function, so this checks that each line got
    // the rate. The amounts are summed to compare with the slip header below.
    for (const orders::SlipLine& l : orders::SlipLinesOf(w->qr_main04)) {
        EXPECT_EQ(l.outRate, 50);
        EXPECT_EQ(l.outPrice, orders::NetPrice(l.price, 50));
        total += l.amt;
    }
    w->btn_compClick();
    EXPECT_EQ(said.last(), orders::texts::registered);
    EXPECT_EQ(page(), u"P01");
    // The list row has to show the new state without another search by the test.
    EXPECT_EQ(w->qr_main01.fieldByName(QStringLiteral("COMP_YN")).asString(), u"Y");
    EXPECT_EQ(sv("SELECT comp_yn FROM ord_auto_hdr WHERE order_code = 'OP1'"), "Y");
    // Gives one row per slip: three lines and 2 + 3 + 4 = 9 copies, hence "3/9/". A second slip on
    // that day would add another row.
    const std::string made = sv("SELECT count(d.*) || '/' || h.tot_qty || '/' || h.tot_amt || '/' || h.comp_yn"
                                " FROM dx_trx_hdr h JOIN dx_trx_dtl d ON d.header_id = h.header_id"
                                " WHERE h.trx_date = '20310305' GROUP BY h.header_id, h.tot_qty, h.tot_amt, h.comp_yn");
    // The cast drops the decimals that std::to_string would write for a double.
    EXPECT_EQ(made, "3/9/" + std::to_string(static_cast<long long>(total)) + "/Y");

    // The order is done: going on with it again is refused.
    w->btn_processClick();
    EXPECT_EQ(said.last(), orders::texts::alreadyRegistered);
    EXPECT_EQ(page(), u"P01");
}

// With no line left to match, the next button leads from P02 directly to P04 and skips P03.
TEST_F(Wizard, AnOrderMatchedWhollyOnTheServerGoesStraightToTheSlipAndDroppedLinesStayOut) {
    stage("00020001", "OP^2", {{barcode(1), 12000, 1}, {barcode(2), 9000, 1}});
    open();
    pick("OP^2");
    w->btn_processClick();
    w->btn_nextClick();
    ASSERT_EQ(page(), u"P04");
    ASSERT_EQ(w->qr_main04.recordCount(), 2);
    // A line deleted on the slip page is gone from the order (the imported code holds a caret).
    w->qr_main04.first();
    w->btn_delClick();
    EXPECT_EQ(w->qr_main04.recordCount(), 1);
    // The line is gone from the table at once, before any slip is written; the count falls from 2
    // to 1.
    EXPECT_EQ(sv("SELECT count(*) FROM ord_auto_dtl WHERE order_code = 'OP^2'"), "1");
}

TEST_F(Wizard, OrdersThatCannotGoOnStayOnTheList) {
    stage("99999999", "NEW1", {{barcode(1), 12000, 1}});
    stage("00020002", "DONE", {{barcode(1), 12000, 1}}, "Y");
    stage("00020003", "STOP", {{barcode(1), 12000, 1}});
    // Makes this customer a blocked one for the STOP order; cleanUp() sets the status back to '1'.
    dxtest::superExec("UPDATE dx_cust_mst SET cust_status = '2' WHERE pub_code = '001002' AND cust_code = '00020003'");
    open();
    ASSERT_EQ(w->qr_main01.recordCount(), 3);
    pick("NEW1");
    EXPECT_EQ(w->qr_main01.fieldByName(QStringLiteral("CUST_NAME")).asString(), orders::texts::unmatchedName);
    // Each order breaks one condition only: NEW1 has no partner, DONE is registered already, STOP
    // has a blocked partner. So each message can be tied to its cause.
    for (const auto& [code, refusal] : {std::pair{"NEW1", orders::texts::notMatched},
                                        std::pair{"DONE", orders::texts::alreadyRegistered},
                                        std::pair{"STOP", orders::texts::custBlocked}}) {
        pick(code);
        w->btn_processClick();
        EXPECT_EQ(said.last(), refusal) << code;
        EXPECT_EQ(page(), u"P01") << code;
    }
    // The filter leaves the registered order out.
    w->chk_sale->setChecked(true);
    // The box takes effect with a new search; three orders less DONE leave two.
    w->btn_openClick();
    EXPECT_EQ(w->qr_main01.recordCount(), 2);
    // A matched order cannot be matched again.
    pick("STOP");
    // STOP counts as matched because stage() gave it mat_yn 'Y'; its blocked partner plays no part
    // in this refusal.
    w->N1Click();
    EXPECT_EQ(said.last(), orders::texts::alreadyMatched);
}

// The first line is valid and the second is not, so a header or first line already written has to
// be undone with it.
TEST_F(Wizard, ASlipThatFailsOnALineLeavesNoSlipAndTheOrderOpen) {
    stage("00020001", "OP3", {{barcode(1), 12000, 2}, {barcode(2), 9000, 3}});
    open();
    pick("OP3");
    w->btn_processClick();
    w->btn_nextClick();
    ASSERT_EQ(page(), u"P04");
    // The second line's copies are gone by the time the slip is written: the server refuses it.
    w->qr_main04.moveTo(1);
    // The second row is changed in the dataset itself rather than typed into the grid, so the zero
    // reaches the registration.
    w->qr_main04.edit();
    w->qr_main04.fieldByName(QStringLiteral("QTY")).setValue(0);
    w->qr_main04.post();
    w->btn_compClick();
    EXPECT_EQ(said.last(), u" 부수를 입력하세요 ");
    EXPECT_EQ(page(), u"P04");
    EXPECT_EQ(sv("SELECT comp_yn FROM ord_auto_hdr WHERE order_code = 'OP3'"), "N");
    // cleanUp() emptied the year beforehand, so 0 means that not even a header of this attempt
    // remained.
    EXPECT_EQ(sv("SELECT count(*) FROM dx_trx_hdr WHERE trx_date LIKE '2031%'"), "0");
}

struct RefusalCase {
    const char* salType;
    // Negative values lie in the past.
    int days; // sale date against today
    // An empty text means that the slip may be registered.
    QString expected;
};
class RegisterRefusals : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(RegisterRefusals, NeedADistributionClassAndNoPastDate) {
    // The day is passed in as an argument, so the result does not depend on the clock.
    const QDate today(2031, 3, 4);
    EXPECT_EQ(orders::RegisterRefusal(QString::fromLatin1(GetParam().salType), today.addDays(GetParam().days), today),
              GetParam().expected);
}

// The sale date may be today or later, and yesterday is already refused. The blank class is tried
// with a valid date, so only the class can cause its refusal.
INSTANTIATE_TEST_SUITE_P(Cases, RegisterRefusals,
                         ::testing::Values(RefusalCase{"1", 0, {}}, RefusalCase{"1", 3, {}},
                                           RefusalCase{"1", -1, orders::texts::pastSaleDate},
                                           RefusalCase{"", 0, orders::texts::chooseSalType}));

TEST(MatchedLine, AmountIsRoundedOnceHalfToEvenAndZeroWithoutRate) {
    // 1250 at 65 per cent is 812.5, which goes down to the even 812. For three copies 2437.5 goes
    // up to the even 2438; rounding each copy first would give 2436.
    EXPECT_EQ(orders::MatchedAmount(1250, 1, 65), 812);
    EXPECT_EQ(orders::MatchedAmount(1250, 3, 65), 2438); // 2437.5, not 3 x 812
    EXPECT_EQ(orders::MatchedAmount(12000, 5, 0), 0);
}

} // namespace
