// The billing screens on this program's copy of the test database, as a staff member (VT0001):
// the rate-card dialog's checks, the bill list's re-work answers and its password-guarded delete,
// the bill edit dialog's arithmetic and month rule, the deposit dialog, and the queries of the
// ledgers, the bill inquiry and the tax sheet (also as a publisher's user). Bills of the fixture
// are of March 2039 and removed after each test.
#include "bases/pattern/wiring.h"
#include "billing/billingtexts.h"
#include "billing/billinquiryscreens.h"
#include "billing/billprint.h"
#include "core/settings.h"
#include "billing/billeditdialog.h"
#include "billing/billlistscreen.h"
#include "billing/billsql.h"
#include "billing/contractimages.h"
#include "billing/depositscreen.h"
#include "billing/ratecardscreen.h"
#include "billing/taxsheet.h"
#include "platform/workbook/workbookreader.h"
#include "platform/desktopapp.h"
#include "core/export/xlsxsheet.h"
#include "platform/report/report.h"
#include "core/common.h"
#include "core/dmf.h"
#include "core/gridstyles.h"
#include "core/popups.h"
#include "dialogs/labelprinter.h"
#include "platform/report/printers.h"
#include "core/session.h"
#include "dialogs/calendarmonth.h"
#include "platform/middleware/connection.h"
#include "platform/grid/grid.h"
#include "platform/grid/gridview.h"
#include "platform/middleware/query.h"
#include "platform/middleware/texts.h"
#include "support/fits.h"
#include "support/session.h"
#include "support/shoot.h"
#include "support/onmodal.h"
#include "support/serverclock.h"
#include "support/testdb.h"

#include <QApplication>
#include <QComboBox>
#include <QCryptographicHash>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QLocale>
#include <QRegularExpression>
#include <QTableView>
#include <QToolButton>
#include <QGroupBox>
#include <QTest>
#include <gtest/gtest.h>
#include <xlsxwriter.h>

namespace bt = dx::billing::texts;
using namespace Qt::StringLiterals;

namespace {

// Runs one statement and hands back its value as text, so expectations compare strings: a count
// arrives as "1", not as a number. The tests also call it for the side effect of a function run
// through SELECT, as makeBill does, and drop the value then.
std::string sv(const std::string& sql) {
    return dxtest::superValue(sql);
}

// Turns a message constant of char16_t into a QString. Without a length, fromUtf16 reads up to the
// terminating zero, so the argument has to be a terminated literal or constant.
QString T(const char16_t* s) {
    return QString::fromUtf16(s);
}

// Removes the rows the tests leave behind. It deletes by month and date and not by publisher, so
// rows of those months that something else put there go as well. The rate cards in dx_bill_mst are
// not touched; a test that changes them lasting beyond its end has to undo that itself.
void clean() {
    // The months are text, so '203903' >= '2039' holds because the longer string with the same
    // start sorts after the shorter one. The month two months back is added because the test of
    // the too-old bill has to make one there, and that month moves with the server's date.
    dxtest::superExec("DELETE FROM dx_bill_chunggu WHERE clos_mont >= '2039' OR clos_mont = to_char(LOCALTIMESTAMP(0) - "
                      "interval '2 months', 'YYYYMM');"
                      "DELETE FROM dx_chunggu_tbl WHERE clos_mont >= '2039' OR clos_mont = to_char(LOCALTIMESTAMP(0) - "
                      "interval '2 months', 'YYYYMM');"
                      "DELETE FROM dx_payment_tbl WHERE pay_date >= '2039'");
}

// A bill of 001002 for a month, made by the server's builder.
void makeBill(const std::string& month, const std::string& from, const std::string& to) {
    // Opens the rate card wide, from 2020 to 2099, so that a bill month in 2039 lies inside its
    // period. The update stays in the rate card after the test, since clean() deletes bills and
    // payments and nothing else.
    dxtest::superExec("UPDATE dx_bill_mst SET bill_fymd = '20200101', bill_eymd = '20991231', bill_yymm = '202001'"
                      " WHERE pub_code = '001002'");
    // The three arrays run in parallel: the publisher, the first day and the last day at the same
    // position belong together. Dates are eight digits and the month six, as text. The builder is
    // a function called through SELECT, hence sv() with its result dropped.
    sv("SELECT dx_bill_build('" + month + "', '001', ARRAY['001002']::varchar[], ARRAY['" + from +
       "']::varchar[], ARRAY['" + to + "']::varchar[], 'VT0001')");
}

// Shared ground of the database tests. It stands in for the windows that would wait for a person:
// messages and questions land in said, typed and cancelInput answer the input box, and answer
// decides a yes/no question. A test makes its bills, drives a screen or dialog, then checks the
// texts in said and the rows through sv() or rows().
class BillingTest : public ::testing::Test {
protected:
    void SetUp() override {
        dx::CommonObj = &common;
        // Records the message and, if there is one, its detail as a separate entry, so a test can
        // look for either with contains(). The lambda holds this, which is why TearDown has to put
        // the previous responder back before the fixture is gone.
        previous = dx::SetPopupResponder([this](const dx::PopupRequest& r) {
            said << r.message;
            if (!r.detail.isEmpty()) said << r.detail;
            if (r.routine == dx::PopupRoutine::InputBoxEx) {
                // A cancel comes back with an empty text and mrCancel. A screen therefore has to
                // decide by the result code; the test of the re-work answers relies on the
                // difference between this and an unsuitable text.
                if (cancelInput) return dx::PopupAnswer{dx::mrCancel, {}};
                return dx::PopupAnswer{dx::mrOk, typed};
            }
            // Any popup other than the input box is answered Yes, so a confirmation shown this way
            // does not hold up a test.
            return dx::PopupAnswer{dx::mrYes, {}};
        });
        // Starts from a copy of the services in force and replaces five members, which leaves the
        // others working for real, among them getSqlValue. The test of the run in steps goes on in
        // the same way and wraps that one too.
        dx::pattern::Services s = dx::pattern::PatternServices();
        s.inform = [this](const QString& text) { said << text; };
        // Questions are recorded before they are answered, so a test can check the wording
        // whatever the answer was. With no answer function set the reply is Yes, which lets
        // deletions and runs go through without further preparation.
        s.ask = [this](const QString& text) {
            said << text;
            return answer ? answer(text) : true;
        };
        // The working window is replaced by nothing, so searches do not open a window between a
        // test's clicks.
        s.showWorking = [] {};
        s.hideWorking = [] {};
        // Stands in for a person picking a row in the find dialog. The reply is code and name
        // joined by ^; the ledger test presses F1 and expects the part before the ^ as the
        // publisher's code.
        s.showFindDialog = [](const dx::pattern::FindRequest&) { return QStringLiteral("001002^한빛나래출판"); };
        dx::pattern::SetPatternServices(s);
        // Cleaning before the test as well as after it matters when an earlier run was killed
        // before its TearDown: its rows would otherwise be counted here.
        clean();
        dx::DMF = &dm;
        loginAs("VT0001");
    }
    // Undoes SetUp. The screen goes first, while DMF, CommonObj and the responders it may still
    // use are in place; after that the lambdas holding this fixture are replaced and the globals
    // set to null, so nothing is left pointing at a fixture that no longer exists.
    void TearDown() override {
        // Prints what the screens said when an expectation failed. A refusal shown as a message
        // often explains a wrong count better than the count itself.
        if (HasFailure())
            for (const QString& m : said)
                std::fprintf(stderr, "said: %s\n", m.toUtf8().constData());
        // Tests that did not call openBills leave the pointer null, and deleting null does
        // nothing.
        delete screen;
        screen = nullptr;
        dx::SetPopupResponder(previous);
        dx::pattern::InstallPatternServices();
        dx::DMF = nullptr;
        dx::CommonObj = nullptr;
        dx::ClearSession();
        clean();
    }
    // Logs in through this fixture's dm. A test may call it again in its middle to change the
    // user; rows() then reads with the new user's session.
    void loginAs(const char* user) { dxtest::loginAs(dm, user); }
    // The bill list showing March 2039, its first row current.
    void openBills() {
        // The list is held by a plain pointer that TearDown deletes. A second call within one test
        // would overwrite the pointer and lose the first list, so call it once per test, after the
        // bills are made: the search runs right here.
        screen = new dx::TPDP0020F;
        common.SetDefaultStyle(screen);
        screen->resize(1300, 800);
        screen->show();
        screen->dtm_fdate->setText(QStringLiteral("203903"));
        screen->btn_openClick();
    }
    // Rows of a query as "a|b|c" lines, as the session's user.
    QStringList rows(const dx::mw::SqlRequest& r, const QStringList& fields) {
        // Goes through the request the user is logged in with, unlike sv(), so what the query
        // yields depends on who that is. The test of the publisher's user is built on this
        // difference.
        dx::mw::Query q(&dm.Request1);
        q.setSql(r.text());
        // Each parameter is a pair of name and value, added after the text is set and before the
        // query is opened.
        for (const auto& p : r.params)
            q.addParam(p.first, p.second);
        q.open();
        QStringList out;
        for (q.first(); !q.eof(); q.next()) {
            QStringList line;
            // Values are taken as text and in the order asked for, not in the order of the query.
            // A line then reads like "20390315|입금|0|500|..." and can be compared with a literal.
            for (const QString& f : fields)
                line << q.fieldByName(f).asString();
            out << line.join(u'|');
        }
        return out;
    }

    // Owns the connection of the test: Request1 is what rows() and the simulated time-out use, and
    // dx::DMF points here from SetUp to TearDown.
    dx::TDMF dm;
    dx::TCommon common;
    // The responder found by SetUp, kept so that TearDown can put it back.
    dx::PopupResponder previous;
    // Everything shown to the user, in order. Tests clear it between steps when a message of an
    // earlier step would satisfy, or spoil, a later check.
    QStringList said;
    // The text the input box returns; set it before the click that opens the box.
    QString typed;
    bool cancelInput = false;
    std::function<bool(const QString&)> answer; // the answer to a question; none: Yes
    // The list shown in an active window, so that keys reach it as they reach a user's.
    void activate(QWidget* w) {
        // The wait is an assertion inside a helper: when the window does not become active, the
        // failure is recorded and the helper returns, but the calling test runs on.
        QApplication::setActiveWindow(w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }
    // Made by openBills and deleted by TearDown; null in tests that use other screens.
    dx::TPDP0020F* screen = nullptr;
};

// Tries to add a second rate card for a publisher that has one, then the same with month 13. On
// the second try the publisher is still a duplicate, so the month's message has to appear in spite
// of that.
TEST_F(BillingTest, RateCardRefusesDuplicatePublisherAndMonth13) {
    dx::TPDP0011F dialog(nullptr);
    dx::ShareMode = QStringLiteral("I");
    dx::ShareKey = QStringLiteral("xxxxx");
    // prg_run() does not return until the dialog closes, so the steps are handed over beforehand
    // and run once the modal window is up. Each such script has to end with the dialog closed,
    // here by the cancel button, or prg_run() would keep waiting.
    dxtest::onModal([&](QWidget*) {
        dialog.edt_Pub_name->setCodeAndText(QStringLiteral("001002"), QStringLiteral("한빛나래출판"));
        dialog.edt_bill_yymm->setText(QStringLiteral("202401"));
        dialog.btn_postClick();
        dialog.edt_bill_yymm->setText(QStringLiteral("202413"));
        dialog.btn_postClick();
        dialog.btn_cancClick();
    });
    dialog.prg_run();
    EXPECT_TRUE(said.contains(T(bt::duplicatePublisher)));
    EXPECT_TRUE(said.contains(T(bt::badMonth)));
    // Still one row: neither refused attempt wrote a card.
    EXPECT_EQ(sv("SELECT count(*) FROM dx_bill_mst WHERE pub_code = '001002'"), "1");
}

// Walks the checks of the input box from the outside in: characters, then calendar date, then
// cancel, then an answer that is carried out. The messages are cleared in between because several
// steps look for the same text.
TEST_F(BillingTest, ReworkAnswersAreCheckedBeforeAnythingIsSent) {
    makeBill("203903", "20390301", "20390331");
    openBills();
    ASSERT_EQ(screen->qr_main01().recordCount(), 1);
    typed = QStringLiteral("2039-03-05");
    screen->ReworkClick(dx::billing::Rework::NewStart);
    EXPECT_TRUE(said.contains(QStringLiteral(" 숫자만 입력하세요 ")));
    said.clear();
    // Eight digits pass the check for digits, but February has no 31st, so the date check has to
    // stop this one with its own message.
    typed = QStringLiteral("20390231");
    screen->ReworkClick(dx::billing::Rework::NewStart);
    EXPECT_TRUE(said.contains(QStringLiteral(" 시작일자 입력오류 ")));
    said.clear();
    typed = QStringLiteral("X");
    screen->ReworkClick(dx::billing::Rework::NewStart);
    EXPECT_TRUE(said.contains(QStringLiteral(" 숫자만 입력하세요 "))) << "a typed X is no cancel";
    said.clear();
    cancelInput = true;
    screen->ReworkClick(dx::billing::Rework::NewStart);
    EXPECT_FALSE(said.contains(QStringLiteral(" 숫자만 입력하세요 "))) << "a cancel stops silently";
    cancelInput = false;
    // The new period is two dates parted by a blank. The blank therefore has to be acceptable
    // here, although "2039-03-05" was refused for its hyphens above.
    typed = QStringLiteral("20390305 20390320");
    screen->ReworkClick(dx::billing::Rework::NewPeriod);
    EXPECT_EQ(sv("SELECT start_date || '~' || end_date FROM dx_chunggu_tbl WHERE clos_mont = '203903'"),
              "20390305~20390320");
    // After the re-work the list still has a current row for the same publisher; a reload that
    // lost the row would give an empty value.
    EXPECT_EQ(screen->qr_main01().value(QStringLiteral("PUB_CODE")).toString(), QStringLiteral("001002"));
}

// Tries the delete with a wrong password and then with the right one. The first attempt has to
// leave the bill in place, which is why the row is counted after each.
TEST_F(BillingTest, DeleteNeedsThePassword) {
    makeBill("203903", "20390301", "20390331");
    // The password is the order password of a publisher, and which publisher that is stands in
    // dx_bill_setting. The test stores a known one there, encrypted with the key from dx_secret,
    // so that the check has something to decrypt and compare.
    dxtest::superExec("UPDATE dx_pub_mst SET ord_pw = pgp_sym_encrypt('Pw-7', (SELECT value FROM dx_secret"
                      " WHERE name = 'order_site_key')) WHERE pub_code = (SELECT value FROM dx_bill_setting"
                      " WHERE name = 'delete_pw_pub_code')");
    openBills();
    typed = QStringLiteral("wrong");
    screen->btn_deleteClick();
    EXPECT_TRUE(said.contains(T(bt::wrongPassword)));
    EXPECT_EQ(sv("SELECT count(*) FROM dx_chunggu_tbl WHERE clos_mont = '203903'"), "1");
    // The blanks around the password do not count: this attempt deletes the bill.
    typed = QStringLiteral(" Pw-7 ");
    screen->btn_deleteClick();
    EXPECT_EQ(sv("SELECT count(*) FROM dx_chunggu_tbl WHERE clos_mont = '203903'"), "0");
    // A bill is one row in dx_chunggu_tbl and its days in dx_bill_chunggu; both have to go, or day
    // rows would stay behind without their bill.
    EXPECT_EQ(sv("SELECT count(*) FROM dx_bill_chunggu WHERE clos_mont = '203903'"), "0");
    EXPECT_EQ(screen->qr_main01().recordCount(), 0) << "the row leaves the list without a new search";
}

// Changes a rate and a quantity, ticks the VAT box and saves, then compares both the amount shown
// in the dialog and the row stored.
TEST_F(BillingTest, BillEditRecomputesAndSaves) {
    makeBill("203903", "20390301", "20390331");
    dx::TPDP0021F dialog(nullptr);
    dx::ShareMode = QStringLiteral("U");
    // The key carries five parts joined by ^: month, publisher code, publisher name, first day and
    // last day. The dialog reads it and ShareMode when it runs, so both are set before prg_run().
    dx::ShareKey = QStringLiteral("203903^001002^한빛나래출판^20390301^20390331");
    QString shownAmount, shownVat;
    dxtest::onModal([&](QWidget*) {
        auto type = [&](const char* field, const QString& text) {
            QLineEdit* e = dialog.editorOf(QString::fromLatin1(field));
            e->setText(text);
            // setText() alone does not emit textEdited, which Qt sends for a user's typing.
            // Emitting it by hand makes the dialog recompute its amounts as it does for keys.
            emit e->textEdited(text);
        };
        // 2.5 times 1 gives 2.5, and the expected amount is 2: the half goes to the even number.
        // Rounding halves up would show 3, so this pair of values tells the two rules apart.
        type("CH_KP_OVER", QStringLiteral("2.5"));
        type("CH_KP_OV_QTY", QStringLiteral("1"));
        shownAmount = dialog.editorOf(QStringLiteral("CH_KP_OV_AMT"))->text();
        // With the box ticked the bill carries no VAT: the stored VAT is 0 and the month's total
        // equals the sum before VAT.
        dialog.chk_vat->setChecked(true);
        dialog.btn_postClick();
    });
    EXPECT_EQ(dialog.prg_run(), int(QDialog::Accepted));
    EXPECT_EQ(shownAmount, QStringLiteral("2"));
    // Three facts in one text. Joined to a text with ||, a boolean of PostgreSQL reads "true", not
    // "t", which is why the expected value ends that way.
    EXPECT_EQ(sv("SELECT ch_kp_ov_amt || ' ' || ch_vat_amt || ' ' || (ch_tot_amt = ch_hap_amt)"
                 " FROM dx_chunggu_tbl WHERE clos_mont = '203903'"),
              "2 0 true");
}

// Values typed by the user show grouped, as the computed ones do, once the focus leaves them; Tab
// walks the typed fields and never stops in a computed amount.
TEST_F(BillingTest, BillDialogTypedValuesKeepTheFormatAndTabSkipsTheAmounts) {
    makeBill("203903", "20390301", "20390331");
    dx::TPDP0021F dialog(nullptr);
    dx::ShareMode = QStringLiteral("U");
    dx::ShareKey = QStringLiteral("203903^001002^한빛나래출판^20390301^20390331");
    QStringList shown, walked;
    int stopsInComputed = 0;
    // Uses real key events and Tab, unlike the test above, since the grouping of digits happens
    // when the focus leaves the field. The texts are read after the Tab for the same reason.
    dxtest::onModal([&](QWidget*) {
        struct Typed {
            const char* field;
            const char* text;
        };
        // The four values cover a plain amount, a rate, a negative quantity and a rate with
        // decimals, so the separator has to cope with the sign and the decimal point.
        for (const Typed& t : {Typed{"CH_PROGRAM", "60000"}, Typed{"CH_ET_MYUNG", "1500"},
                               Typed{"CH_ET_MYUNG_QTY", "-1234"}, Typed{"CH_KP_OVER", "1200.5"}}) {
            QLineEdit* e = dialog.editorOf(QString::fromLatin1(t.field));
            e->setFocus(Qt::TabFocusReason);
            // Selecting the old text makes the typed keys replace it; otherwise they would be
            // inserted into the value already there.
            e->selectAll();
            QTest::keyClicks(e, QString::fromLatin1(t.text));
            QTest::keyClick(e, Qt::Key_Tab);
            shown << e->text();
        }
        // 1,500 times -1,234 is -1,851,000: the computed amount follows the typed rate and
        // quantity and keeps both sign and separators.
        shown << dialog.editorOf(QStringLiteral("CH_ET_MYUNG_AMT"))->text();
        dxtest::shoot(&dialog, "bill_edit_typed.png");
        // Four stops from here: rate and quantity of one charge, then rate and quantity of the
        // next. Were the amount between them a tab stop, its name would be the third entry.
        dialog.editorOf(QStringLiteral("CH_MT_JIK"))->setFocus(Qt::TabFocusReason);
        for (int i = 0; i < 4; ++i) {
            auto* at = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            // A focus outside a line edit is noted as "?", so the list keeps its four entries and
            // the difference shows where the walk went astray.
            walked << (at ? at->objectName() : QStringLiteral("?"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        // Every field of the charges, from the first on.
        dialog.editorOf(QStringLiteral("CH_KP_QTY"))->setFocus(Qt::TabFocusReason);
        // Computed amounts are recognised by being read-only. The loop looks before each Tab, so
        // the starting field is examined too.
        for (int i = 0; i < 120; ++i) {
            if (auto* at = qobject_cast<QLineEdit*>(QApplication::focusWidget()); at && at->isReadOnly())
                ++stopsInComputed;
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        dialog.btn_cancClick();
    });
    dialog.prg_run();
    EXPECT_EQ(shown, (QStringList{u"60,000"_s, u"1,500"_s, u"-1,234"_s, u"1,200.5"_s, u"-1,851,000"_s}));
    EXPECT_EQ(walked, (QStringList{u"edt_ch_mt_jik"_s, u"edt_ch_mt_jik_qty"_s, u"edt_ch_mt_jong"_s,
                                   u"edt_ch_mt_jong_qty"_s}));
    EXPECT_EQ(stopsInComputed, 0);
}

// Compares the list's footers with sums made by the server, for two bills, so that a footer
// showing just one row's value would not pass.
TEST_F(BillingTest, BillListSumsEveryNumberColumn) {
    dxtest::superExec("UPDATE dx_bill_mst SET bill_fymd = '20200101', bill_eymd = '20991231', bill_yymm = '202001'"
                      " WHERE pub_code = '001002'");
    sv("SELECT dx_bill_build('203903', '001', ARRAY['001002', '001003']::varchar[],"
       " ARRAY['20390301', '20390301']::varchar[], ARRAY['20390331', '20390331']::varchar[], 'VT0001')");
    openBills();
    ASSERT_EQ(screen->qr_main01().recordCount(), 2);
    dx::grid::GridView* v = screen->gridView();
    // A column without a footer yields "(none)", which makes the failure readable instead of
    // looking like an empty sum.
    auto footer = [&](const char* field) {
        return v->footerText(v->columnIndex(QString::fromLatin1(field)), 0).value_or(QStringLiteral("(none)"));
    };
    // The server's own sum in the footer's format. FM drops the padding blanks, and the closing 0
    // in the pattern makes a sum of nothing but zeros print as "0" and not as an empty text.
    auto total = [&](const char* field) {
        return QString::fromStdString(sv(std::string("SELECT to_char(sum(") + field +
                                         "), 'FM999,999,999,990') FROM dx_chunggu_tbl WHERE clos_mont = '203903'"));
    };
    EXPECT_EQ(footer("PUB_CODE"), QStringLiteral("[ 2 ] 건"));
    for (const char* f : {"CH_HAP_AMT", "CH_TOT_SUM", "CH_KP_OVER", "CH_ET_BOX4_AMT", "CH_OTHER_AMT"})
        EXPECT_EQ(footer(f), total(f)) << f;
}

// Takes the month from the server's clock, because the rule depends on the age of the bill: on a
// day in May the bill is of March. clean() works out the same month in order to remove it.
TEST_F(BillingTest, BillTwoMonthsOldIsNotSaved) {
    const std::string old = sv("SELECT to_char(LOCALTIMESTAMP(0) - interval '2 months', 'YYYYMM')");
    // Day 28 is used as the last day because it exists in any month, whichever one the calculation
    // yields.
    makeBill(old, old + "01", old + "28");
    dx::TPDP0021F dialog(nullptr);
    dx::ShareMode = QStringLiteral("U");
    dx::ShareKey = QString::fromStdString(old) + QStringLiteral("^001002^한빛나래출판^") + QString::fromStdString(old) +
                   QStringLiteral("01^") + QString::fromStdString(old) + QStringLiteral("28");
    // The refused save leaves the dialog open, so the cancel is what ends prg_run().
    dxtest::onModal([&](QWidget*) {
        dialog.btn_postClick();
        dialog.btn_cancClick();
    });
    dialog.prg_run();
    EXPECT_TRUE(said.contains(T(bt::tooOld)));
}

// Makes three attempts in one dialog: amount zero, then blank comments, then a valid deposit. Each
// refusal keeps the dialog open for the next attempt, and the last one closes it as accepted.
TEST_F(BillingTest, DepositDialogChecksAndServerNumbers) {
    dx::TPDP0031F dialog(nullptr);
    dx::ShareMode = QStringLiteral("I");
    // A new deposit has no key yet; the text merely has the three parts of one. After saving,
    // ShareKey holds the real key, as checked below.
    dx::ShareKey = QStringLiteral("xxxxx^xxx^xxx");
    dxtest::onModal([&](QWidget*) {
        dialog.dtm_pay_date->setDate(QDate(2039, 3, 31));
        dialog.edt_pub_name->setCodeAndText(QStringLiteral("001002"), QStringLiteral("한빛나래출판"));
        dialog.edt_pay_amt->setText(QStringLiteral("0"));
        dialog.edt_comments->setText(QStringLiteral("입금"));
        dialog.btn_postClick();
        // A negative amount with a separator is accepted as a refund and stored as -1500. The
        // comments made of two blanks are what stops this attempt, so blanks count as no comment.
        dialog.edt_pay_amt->setText(QStringLiteral("-1,500"));
        dialog.edt_comments->setText(QStringLiteral("  "));
        dialog.btn_postClick();
        dialog.edt_comments->setText(QStringLiteral("환불"));
        dialog.btn_postClick();
    });
    EXPECT_EQ(dialog.prg_run(), int(QDialog::Accepted));
    EXPECT_TRUE(said.contains(T(bt::checkAmount)));
    EXPECT_TRUE(said.contains(T(bt::checkComments)));
    // The new key is publisher, date and number. The number comes from the server: 0001, as this
    // is the first deposit of that day.
    EXPECT_EQ(dx::ShareKey, QStringLiteral("001002^20390331^0001"));
    EXPECT_EQ(sv("SELECT pay_amt || ' ' || comments FROM dx_payment_tbl WHERE pay_date = '20390331'"), "-1500 환불");
}

// Sets up two deposits on the 15th with the same comment, and a valid and a cancelled one on the
// 31st, the day the bill is dated, to check merging, order and omission in one query.
TEST_F(BillingTest, LedgerPutsTheDepositBeforeTheBillOfTheSameDay) {
    makeBill("203903", "20390301", "20390331");
    dxtest::superExec("INSERT INTO dx_payment_tbl (pub_code, pay_date, pay_num, pay_amt, comments, cancel_yn) VALUES"
                      " ('001002', '20390331', '0001', 1000, '월말', 'N'), ('001002', '20390331', '0002', 500, '취소', 'Y'),"
                      " ('001002', '20390315', '0001', 200, '중순', 'N'), ('001002', '20390315', '0002', 300, '중순', 'N')");
    // The unformatted figure from the database, without separators, as the ledger's rows give
    // their amounts too.
    const QString total = QString::fromStdString(sv("SELECT ch_tot_amt FROM dx_chunggu_tbl WHERE clos_mont = '203903'"));
    const QStringList lines = rows(dx::billing::PublisherLedgerSql(QStringLiteral("001002")),
                                   {QStringLiteral("TRX_DATE"), QStringLiteral("GUB_NAME"), QStringLiteral("MC_AMT"),
                                    QStringLiteral("SG_AMT"), QStringLiteral("GM_JAN")});
    // Keeps the lines of March 2039, so lines of other dates in the publisher's ledger do not
    // disturb the count of three.
    const QStringList march = lines.filter(QRegularExpression(QStringLiteral("^203903")));
    ASSERT_EQ(march.size(), 3) << march.join(u' ').toStdString();
    // 200 and 300 of the 15th have the same date and comment and come out as one line of 500.
    // Sales stand in MC_AMT and deposits in SG_AMT, so a deposit line has 0 in the first of them.
    EXPECT_TRUE(march[0].startsWith(QStringLiteral("20390315|입금|0|500|"))) << "equal lines merged";
    EXPECT_TRUE(march[1].startsWith(QStringLiteral("20390331|입금|0|1000|"))) << "the deposit first, the cancelled one left out";
    EXPECT_TRUE(march[2].startsWith(QStringLiteral("20390331|매출|") + total));
}

// Runs three queries over the bills of February and March 2039. February has 28 days in that year,
// which shows that the tax sheet's date is the last day of the month and not a fixed number.
TEST_F(BillingTest, PeriodLedgerAndInquiryAndTaxSheet) {
    makeBill("203902", "20390201", "20390228");
    makeBill("203903", "20390301", "20390331");
    // From-month after to-month: the opening balances only.
    const QStringList openings = rows(dx::billing::PeriodLedgerSql(QStringLiteral("203904"), QStringLiteral("203903"),
                                                                   QStringLiteral("001"), QString(), false),
                                      {QStringLiteral("PUB_CODE"), QStringLiteral("MC_AMT"), QStringLiteral("SG_AMT")});
    // An empty period contains no sale and no deposit, so both movement columns have to be 0 on
    // whatever opening lines appear.
    for (const QString& l : openings)
        EXPECT_TRUE(l.endsWith(QStringLiteral("|0|0"))) << l.toStdString();
    const QStringList inquiry = rows(dx::billing::BillInquirySql(QStringLiteral("203902"), QStringLiteral("203903"),
                                                                 QStringLiteral("001"), QString()),
                                     {QStringLiteral("DCLOS_MONT"), QStringLiteral("DPUB_NAME")});
    // The publisher's name stands on its first line and is left blank on the next. The subtotal
    // and total have their captions in the month column, so code that reads DCLOS_MONT cannot
    // expect a month in each row.
    EXPECT_EQ(inquiry, QStringList({QStringLiteral("2039.02|한빛나래출판"), QStringLiteral("2039.03|"),
                                    QStringLiteral("소 계|"), QStringLiteral("총 계|")}));
    // The query's columns carry Korean names and are fetched by them. The date appears whole and
    // as the bare day: 20390228 and 28.
    const QStringList sheet = rows(dx::billing::TaxSheetSql(QStringLiteral("203902"), QStringLiteral("001")),
                                   {QStringLiteral("작성일자"), QStringLiteral("일자1"), QStringLiteral("계산서종류"),
                                    QStringLiteral("청구")});
    EXPECT_EQ(sheet, QStringList({QStringLiteral("20390228|28|02|02")}));
}

// Checks that the queries themselves limit a publisher's user to its own rows; no screen is
// involved that could hide the others.
TEST_F(BillingTest, PublisherUserListsOnlyItsOwn) {
    makeBill("203903", "20390301", "20390331");
    // A bill of another publisher in the same month. Without it the lists would hold one row in
    // any case and the test would prove nothing.
    dxtest::superExec("INSERT INTO dx_chunggu_tbl (clos_mont, pub_code) VALUES ('203903', '001003')");
    loginAs("HB0001");
    const QStringList bills = rows(dx::billing::BillListSql(QStringLiteral("203903"), QStringLiteral("001"), QString()),
                                   {QStringLiteral("PUB_CODE")});
    EXPECT_EQ(bills, QStringList({QStringLiteral("001002")}));
    const QStringList ledger = rows(dx::billing::PeriodLedgerSql(QStringLiteral("203903"), QStringLiteral("203903"),
                                                                 QStringLiteral("001"), QString(), false),
                                    {QStringLiteral("PUB_CODE")});
    EXPECT_EQ(ledger, QStringList({QStringLiteral("001002")}));
}

// Retires one of the two publishers with a rate card and counts the list with the box unticked and
// ticked.
TEST_F(BillingTest, RateCardListLeavesRetiredPublishersOutUnlessAsked) {
    dxtest::superExec("UPDATE dx_pub_mst SET use_yn = 'N' WHERE pub_code = '001003'");
    auto list = std::make_unique<dx::TPDP0010F>();
    list->show();
    list->btn_openClick();
    const int trading = list->qr_main01().recordCount();
    list->chk_use_yn->setChecked(true);
    list->btn_openClick();
    const int all = list->qr_main01().recordCount();
    // Puts the publisher back before the counts are judged, so that the later parts and the other
    // tests find it trading again. Both counts have been taken by then.
    dxtest::superExec("UPDATE dx_pub_mst SET use_yn = 'Y' WHERE pub_code = '001003'");
    EXPECT_EQ(trading, 1);
    EXPECT_EQ(all, 2);
    // The class names whole, in columns as wide as their longest names.
    dx::grid::GridView* view = list->gridView();
    for (const auto& [field, type] : {std::pair{"UP_NAME", "BILL_UP"}, std::pair{"GUBUN_NAME", "BILL_GUBUN"}}) {
        const int col = view->columnIndex(QString::fromLatin1(field));
        // The names are joined with | by the server and split at | again here, so this works as
        // long as no name contains that character.
        const QStringList names = QString::fromStdString(sv(std::string("SELECT string_agg(lookup_name, '|') FROM dx_lookups"
                                                                        " WHERE type_code = '") + type + "'"))
                                      .split(u'|');
        for (const QString& name : names)
            EXPECT_TRUE(dxtest::FitsColumn(view, col, name)) << field;
    }
    list->qr_main01().setCurrentRow(0);
    // The list shows the name, the rate card stores the code. The server's join of the two is the
    // reference for the first row's text.
    EXPECT_EQ(list->qr_main01().value(QStringLiteral("UP_NAME")).toString(),
              QString::fromStdString(sv("SELECT lookup_name FROM dx_lookups l JOIN dx_bill_mst b ON b.bill_up = l.lookup_code"
                                        " WHERE l.type_code = 'BILL_UP' AND b.pub_code = '" +
                                        list->qr_main01().value(QStringLiteral("PUB_CODE")).toString().toStdString() + "'")));
}

// The rate-card list stands under six bands, the first and the last without a caption; its export
// merges each band's caption over the band's columns above the column captions.
TEST_F(BillingTest, RateCardListIsBandedAndExportsItsBandRow) {
    QTemporaryDir tmp;
    const QByteArray oldTmp = qgetenv("TMPDIR");
    // Qt takes its temporary folder from TMPDIR on Unix. Pointing it at a QTemporaryDir keeps the
    // exported workbook inside a folder that is removed with the test; the old value is put back
    // after the export.
    qputenv("TMPDIR", QFile::encodeName(tmp.path()));
    QStringList opened;
    // Records the path of the exported file instead of starting a program for it. That is also how
    // the test learns where the file is.
    dx::setFileOpener([&opened](const QString& path) { opened << path; });
    auto list = std::make_unique<dx::TPDP0010F>();
    list->show();
    list->btn_openClick();
    ASSERT_GE(list->qr_main01().recordCount(), 1);

    const dx::grid::GridView* view = list->gridView();
    // For each band: its caption, the number of its columns, and the captions of its first and
    // last column. The blank at the end of the second caption belongs to the text. The counts add
    // up to 37, which matches the last column AK of the export.
    const struct {
        const char16_t* band;
        int columns;
        const char16_t* first;
        const char16_t* last;
    } bands[] = {
        {u"", 5, u"출판사명", u"재고할증"},
        {u"보관수수료 ", 3, u"기본부수", u"추가권당금액"},
        {u"관리대행료", 6, u"기본부수", u"본사수거권당금액"},
        {u"반품관리수수료", 7, u"반품권당금액", u"랩핑부수당금액"},
        {u"기타소요비", 10, u"명세서장당금액", u"프로그램비"},
        {u"", 6, u"별도월청구", u"처리일자"},
    };
    ASSERT_EQ(view->bandCount(), 6);
    // The column at which the next band has to start. It is moved past each band in turn, so a gap
    // or an overlap shows at once, and at the end it has to equal the number of shown columns.
    int next = 0;
    for (int b = 0; b < 6; ++b) {
        const QList<int> columns = view->bandColumns(b);
        EXPECT_EQ(view->band(b).caption, T(bands[b].band)) << b;
        ASSERT_EQ(columns.size(), bands[b].columns) << b;
        EXPECT_EQ(columns.first(), next) << "the bands follow each other without a gap";
        EXPECT_EQ(view->column(columns.first()).caption, T(bands[b].first)) << b;
        EXPECT_EQ(view->column(columns.last()).caption, T(bands[b].last)) << b;
        next = columns.last() + 1;
    }
    EXPECT_EQ(next, view->visibleColumns().size());
    EXPECT_EQ(view->columnIndex(QStringLiteral("BILL_ET_BOX4")), -1) << "the fourth box size is not listed";
    EXPECT_EQ(view->column(view->columnIndex(QStringLiteral("BILL_BP_JONG"))).caption, QStringLiteral("반품종당금액"));

    list->btn_excelClick();
    dx::setFileOpener(nullptr);
    qputenv("TMPDIR", oldTmp);
    ASSERT_EQ(opened.size(), 1);
    const dxtest::XlsxSheet merged(opened[0]);
    EXPECT_EQ(merged.merges(), QStringList({QStringLiteral("A1:E1"), QStringLiteral("F1:H1"), QStringLiteral("I1:N1"),
                                            QStringLiteral("O1:U1"), QStringLiteral("V1:AE1"), QStringLiteral("AF1:AK1")}));
    EXPECT_EQ(merged.cell(0, 5).align, QStringLiteral("center"));
    const dx::workbook::Sheet sheet = dx::workbook::ReadActiveSheet(opened[0]);
    // Columns count from 0 here, and a merged range keeps its text in its first cell: 5, then 5 +
    // 3 = 8, then 8 + 6 = 14, then 14 + 7 = 21.
    for (const auto& [column, text] : {std::pair{5, u"보관수수료 "}, {8, u"관리대행료"}, {14, u"반품관리수수료"}, {21, u"기타소요비"}})
        EXPECT_EQ(sheet.cell(0, column), T(text)) << column;
    EXPECT_EQ(sheet.cell(0, 0), QString());
    EXPECT_EQ(sheet.cell(1, 0), QStringLiteral("출판사명"));
    EXPECT_EQ(sheet.cell(1, 14), QStringLiteral("반품권당금액"));
    EXPECT_EQ(sheet.cell(1, 36), QStringLiteral("처리일자"));
    EXPECT_EQ(sheet.cell(2, 0), list->gridView()->displayText(0, 0)) << "the rows from row 3";
}

// Adds a deposit through the list's own dialog and then deletes it. The row leaves the list, yet
// it stays in the table marked as cancelled.
TEST_F(BillingTest, DepositListInsertsAgainAndDeletesLogically) {
    auto list = std::make_unique<dx::TPDP0030F>();
    list->show();
    // This script gets the dialog as a plain widget because the list creates it; the cast tells
    // whether it is the expected one.
    dxtest::onModal([&](QWidget* w) {
        auto* d = qobject_cast<dx::TPDP0031F*>(w);
        ASSERT_NE(d, nullptr);
        d->dtm_pay_date->setDate(QDate(2039, 3, 20));
        d->edt_pub_name->setCodeAndText(QStringLiteral("001002"), QStringLiteral("한빛나래출판"));
        d->edt_pay_amt->setText(QStringLiteral("1,000"));
        d->edt_comments->setText(QStringLiteral("3월 입금"));
        // The next deposit's dialog opens at once; it is cancelled.
        dxtest::onModal([](QWidget* next) { qobject_cast<dx::TPDP0031F*>(next)->btn_cancClick(); });
        // The script for the following dialog has to be registered before this click, since the
        // list opens that dialog straight after the saved one closes.
        d->btn_postClick();
    });
    list->btn_insClick();
    // Both ends of the list's period were moved to the day of the new deposit, so the new row is
    // in view without another search.
    EXPECT_EQ(list->dtm_fdate->date(), QDate(2039, 3, 20));
    EXPECT_EQ(list->dtm_tdate->date(), QDate(2039, 3, 20));
    ASSERT_EQ(list->qr_main01().recordCount(), 1);
    EXPECT_EQ(list->qr_main01().value(QStringLiteral("PAY_NUM")).toString(), QStringLiteral("0001"));
    list->btn_delClick();
    EXPECT_EQ(list->qr_main01().recordCount(), 0);
    // The flag and the user read as one text: "Y" followed by "VT0001". The row records who
    // cancelled it.
    EXPECT_EQ(sv("SELECT cancel_yn || mod_emp FROM dx_payment_tbl WHERE pay_date = '20390320'"), "YVT0001");
}

// Takes the four inquiry screens through a search each and checks the property peculiar to it:
// coloured lines, the row it stops at, and the layout of the exported sheet.
TEST_F(BillingTest, InquiryScreensSearchAndTheSheetExports) {
    makeBill("203903", "20390301", "20390331");
    auto bills = std::make_unique<dx::TPDP0060F>();
    bills->show();
    bills->dtm_fdate->setText(QStringLiteral("203903"));
    bills->dtm_tdate->setText(QStringLiteral("203903"));
    bills->btn_openClick();
    ASSERT_EQ(bills->qr_main01().recordCount(), 3) << "the bill, its publisher's subtotal and the total";
    // The subtotal and the total lines are painted in their own colours; the bill line is not.
    EXPECT_EQ(bills->LineStyle(0), nullptr);
    // The styles are compared by address: the screen hands out the shared style objects, not
    // copies of them.
    EXPECT_EQ(bills->LineStyle(1), &dx::gridStyles().cx_subhap1);
    EXPECT_EQ(bills->LineStyle(2), &dx::gridStyles().cx_priceback);
    {
        QTableView* view = bills->gridView();
        const QImage shot = view->viewport()->grab().toImage();
        // The point is near the left edge, two pixels below the row's top, where the ground is
        // expected and not the text. It is multiplied by the device pixel ratio because the
        // grabbed image counts in device pixels.
        for (const auto& [row, colour] : {std::pair{1, QColor(255, 238, 255)}, std::pair{2, QColor(255, 215, 255)}})
            EXPECT_EQ(shot.pixelColor(QPoint(5, view->rowViewportPosition(row) + 2) * shot.devicePixelRatio()), colour) << row;
    }
    bills->qr_main01().setCurrentRow(2);
    EXPECT_EQ(bills->qr_main01().value(QStringLiteral("DCLOS_MONT")).toString(), QStringLiteral("총 계"));

    auto ledger = std::make_unique<dx::TPDP0040F>();
    ledger->show();
    ledger->edt_pub_name->setCodeAndText(QStringLiteral("001002"), QStringLiteral("한빛나래출판"));
    ledger->btn_openClick();
    ASSERT_GE(ledger->qr_main01().recordCount(), 1);
    // The ledger runs by date, and the search ends on its last row, so the user sees the latest
    // balance first.
    EXPECT_EQ(ledger->qr_main01().currentRow(), ledger->qr_main01().recordCount() - 1) << "the balance of today";

    auto period = std::make_unique<dx::TPDP0070F>();
    period->show();
    period->dtm_fdate->setText(QStringLiteral("203903"));
    period->dtm_tdate->setText(QStringLiteral("203903"));
    period->btn_openClick();
    EXPECT_GE(period->qr_main01().recordCount(), 1);

    auto sheet = std::make_unique<dx::TPDP0050F>();
    sheet->show();
    sheet->dtm_fdate->setText(QStringLiteral("203903"));
    sheet->btn_openClick();
    ASSERT_EQ(sheet->qr_main01().recordCount(), 1);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("tax.xlsx"));
    sheet->ExportTaxSheet(file);
    const dx::workbook::Sheet read = dx::workbook::ReadActiveSheet(file);
    // Rows count from 0: row 5 here is row 6 of the sheet with the headings, and row 6 is the
    // first line of data. "02" keeps its leading zero, so the value was written as text.
    EXPECT_EQ(read.cell(5, 0), QStringLiteral("계산서종류"));
    EXPECT_EQ(read.cell(5, 58), QStringLiteral("청구"));
    EXPECT_EQ(read.cell(6, 0), QStringLiteral("02"));
    EXPECT_EQ(read.cell(6, 1), QStringLiteral("20390331"));
    EXPECT_EQ(read.cell(6, 10), QStringLiteral("2148612345"));
}

// Extracts a PDF's text with the tool pdftotext, which has to be installed; "-" sends the text to
// standard output. If the tool is missing or fails, the text is empty and the checks for contents
// fail.
QString pdfText(const QString& file) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Checks the data prepared for the print and then the file made from it. The firm's lines come
// from the settings, which the test sets first and puts back to empty ones at its end.
TEST_F(BillingTest, BillPdfHoldsTheFirmLinesTheTotalsAndEveryDay) {
    makeBill("203904", "20390401", "20390430");
    dx::Settings settings = dx::AppSettings();
    settings.billFirmName = QStringLiteral("볼탄종합물류");
    settings.billBankAccount = QStringLiteral("국민은행 123-456-7890");
    settings.billHeadName = QStringLiteral("김볼탄");
    settings.billAddress = QStringLiteral("경기도 파주시 회동길 101");
    dx::SetAppSettings(settings);
    // The third part is used for the file's name. Here it contains ../ on purpose, to see that the
    // file still lands directly in the folder given.
    dx::billing::BillKey key{QStringLiteral("203904"), QStringLiteral("001002"), QStringLiteral("../x/y"),
                             QStringLiteral("25"), QStringLiteral("20390401"), QStringLiteral("20390430")};
    const dx::BillPrint print = dx::billing::PrepareBillPrint(key);
    // April has 30 days, and the total follows them as one more entry, hence 31. The total line is
    // found by its flag and stands last.
    ASSERT_EQ(print.days.size(), size_t(31)) << "30 day lines and the total line";
    EXPECT_TRUE(print.days.back().total);
    EXPECT_EQ(print.days.back().label, QStringLiteral("합 계"));
    // The six subtotals and the other charge add up to the month's sum.
    double parts = print.bill.value(QStringLiteral("CH_OTHER_AMT")).toDouble();
    for (const char* f : {"KP_HAP_AMT", "MT_HAP_AMT", "BP_HAP_AMT", "BP_HAP_AMT2", "ET_HAP_AMT", "SEND_HAP_AMT"})
        parts += print.bill.value(QString::fromLatin1(f)).toDouble();
    // Compares doubles for equality, which holds for whole amounts: sums of whole numbers of this
    // size are exact.
    EXPECT_EQ(parts, print.bill.value(QStringLiteral("CH_HAP_AMT")).toDouble());

    QTemporaryDir dir;
    const QStringList files = dx::billing::WriteBillPdfs({key}, dir.path(), 85, {});
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(QFileInfo(files[0]).absolutePath(), QDir(dir.path()).absolutePath()) << "a name with ../ stays inside";
    const QString text = pdfText(files[0]);
    EXPECT_TRUE(text.contains(QStringLiteral("볼탄종합물류"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("123-456-7890")));
    EXPECT_TRUE(text.contains(QStringLiteral("김볼탄")));
    // The print groups digits by thousands, so the expected sum is formatted in the same manner,
    // without decimals, before it is looked for.
    const QString sum = QLocale(QLocale::English).toString(print.bill.value(QStringLiteral("CH_TOT_SUM")).toDouble(), 'f', 0);
    EXPECT_TRUE(text.contains(sum)) << sum.toStdString();
    dx::SetAppSettings(dx::Settings{});
}

// The printed bill's "인쇄일자" is the server's time, whatever the workstation's clock says.
TEST_F(BillingTest, BillPrintsTheServersTime) {
    makeBill("203904", "20390401", "20390430");
    // Moves the server's time away from the workstation's. With both alike, a print that took the
    // local clock would pass unnoticed.
    dxtest::FarServerClock(dm.Request1);
    dx::billing::BillKey key{QStringLiteral("203904"), QStringLiteral("001002"), QStringLiteral("bill"),
                             QStringLiteral("25"), QStringLiteral("20390401"), QStringLiteral("20390430")};
    QTemporaryDir dir;
    const QStringList files = dx::billing::WriteBillPdfs({key}, dir.path(), 85, {});
    ASSERT_EQ(files.size(), 1);
    const QString text = pdfText(files[0]);
    // Captures date and time to the minute, with any run of blanks after the label, since the
    // layout mode of the text extraction pads with them.
    const QRegularExpression printed(QStringLiteral("인쇄일자:\\s*(\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d)"));
    const QRegularExpressionMatch m = printed.match(text);
    ASSERT_TRUE(m.hasMatch()) << text.toStdString();
    EXPECT_TRUE(dxtest::IsServerTime(m.captured(1), QStringLiteral("yyyy-MM-dd HH:mm"), dm.Request1));
}

// A JPEG file of the given size, filled with one colour; its bytes.
QByteArray writeJpeg(const QString& path, QSize size, QColor colour) {
    // Returns the bytes read back from the file and not the pixels, because the upload is checked
    // for storing the file unchanged.
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    image.save(path, "JPEG", 90);
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// Gives lower-case hex digits, the same form as PostgreSQL's md5(), so the two can be compared as
// text.
std::string md5(const QByteArray& bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex().toStdString();
}

// Uploads to a publisher without a contract row, then to the row this created, and finally empties
// the first page to see what the viewer does. The rows of this publisher are deleted before and
// after.
TEST_F(BillingTest, ContractUploadStoresTheChosenFileInTheChosenPage) {
    dxtest::superExec("DELETE FROM dx_pub_mst_img WHERE pub_code = '001003'");
    QTemporaryDir dir;
    const QString first = dir.filePath(QStringLiteral("first.jpg")), third = dir.filePath(QStringLiteral("third.jpg"));
    const QString text = dir.filePath(QStringLiteral("notes.jpg"));
    const QByteArray firstBytes = writeJpeg(first, {40, 60}, Qt::red);
    const QByteArray thirdBytes = writeJpeg(third, {60, 40}, Qt::blue);
    {
        QFile f(text);
        f.open(QIODevice::WriteOnly);
        f.write("not a picture\n");
    }
    // For this dialog ShareKey is the bare publisher code and ShareMode carries the publisher's
    // name, not an "I" or "U" as for the others.
    dx::ShareKey = QStringLiteral("001003");
    dx::ShareMode = QStringLiteral("세종문화사");

    // No row yet: only page 1; a text file named .jpg is refused, and without a file nothing is saved.
    {
        dx::TPDP0015F dialog(nullptr);
        QString chosen = text;
        // Replaces the file chooser and captures chosen by reference, so changing that variable
        // between two clicks changes what the next pick returns.
        dialog.chooseFile = [&](QWidget*) { return chosen; };
        // Starts with the opposite of what is expected. If the script did not run, the value would
        // stay true and the check below would fail.
        bool pagesOffered = true;
        dxtest::onModal([&](QWidget*) {
            pagesOffered = dialog.cmb_cnt->isEnabled();
            dialog.edt_selectPropertiesButtonClick();
            // The text file was refused at the pick, so this send finds no file and has to say so.
            // The dialog stays open for the second pick, which succeeds.
            dialog.btn_sendClick();
            chosen = first;
            dialog.edt_selectPropertiesButtonClick();
            dialog.btn_sendClick();
        });
        dialog.prg_run();
        EXPECT_FALSE(pagesOffered);
        EXPECT_TRUE(said.contains(T(bt::contractNotJpeg)));
        EXPECT_TRUE(said.contains(T(bt::chooseFileFirst))) << "the refused file was not taken";
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    EXPECT_EQ(sv("SELECT md5(contract_img) FROM dx_pub_mst_img WHERE pub_code = '001003'"), md5(firstBytes));

    // The row exists: page 3 chosen after looking at other pages gets the file's own bytes, and
    // the other pages stay as they were.
    {
        dx::TPDP0015F dialog(nullptr);
        dialog.chooseFile = [&](QWidget*) { return third; };
        bool pagesOffered = false;
        dxtest::onModal([&](QWidget*) {
            pagesOffered = dialog.cmb_cnt->isEnabled();
            dialog.edt_selectPropertiesButtonClick();
            // Leafs through pages 2 and 1 before settling on page 3. The file was chosen before
            // that, so it has to survive the change of page and go where the box stands at the
            // time of sending.
            dialog.cmb_cnt->setCurrentIndex(1);
            dialog.cmb_cnt->setCurrentIndex(0);
            dialog.cmb_cnt->setCurrentIndex(2);
            dialog.btn_sendClick();
        });
        dialog.prg_run();
        EXPECT_TRUE(pagesOffered);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    // Page 1 is stored in contract_img and page 3 in contract_img2, so the column's number is one
    // less than the page's. The three other page columns are still null, which reads
    // "truetruetrue" when joined.
    EXPECT_EQ(sv("SELECT md5(contract_img) || ' ' || md5(contract_img2) || ' ' || (contract_img1 IS NULL)::text ||"
                 " (contract_img3 IS NULL)::text || (contract_img4 IS NULL)::text || ' ' || mod_emp"
                 " FROM dx_pub_mst_img WHERE pub_code = '001003'"),
              md5(firstBytes) + " " + md5(thirdBytes) + " truetruetrue VT0001");

    // The viewer shows nothing without a first page, whatever the later pages hold.
    dxtest::superExec("UPDATE dx_pub_mst_img SET contract_img = NULL WHERE pub_code = '001003'");
    auto list = std::make_unique<dx::TPDP0010F>();
    list->show();
    list->btn_openClick();
    bool located = false;
    // Makes the publisher's row current, because the viewer works on the list's current row. The
    // loop stops at the first match and leaves that row current.
    for (int i = 0; i < list->qr_main01().recordCount() && !located; ++i) {
        list->qr_main01().setCurrentRow(i);
        located = list->qr_main01().value(QStringLiteral("PUB_CODE")).toString() == u"001003";
    }
    ASSERT_TRUE(located);
    said.clear();
    list->btn_showClick();
    EXPECT_TRUE(said.contains(T(bt::noContract)));
    dxtest::superExec("DELETE FROM dx_pub_mst_img WHERE pub_code = '001003'");
}

// The bounding box of what is not white on a page.
QRect inkBox(const QImage& page) {
    // Starts with the bounds turned inside out, so the first coloured pixel sets all four. A page
    // without ink leaves right at -1 and yields a null rectangle. The corners count as inside: ink
    // from 0 to 74 is 75 wide.
    int left = page.width(), top = page.height(), right = -1, bottom = -1;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (page.pixel(x, y) != qRgb(255, 255, 255)) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

TEST(ContractImages, TallAndWideScansAreFittedUndistorted) {
    // picture, page, fitted size
    const struct {
        // The tall picture gets 100 * 300 / 400 = 75 across, the wide one 100 * 200 / 400 = 50
        // down. For 3 by 7 the result is 3 * 1000 / 7 = 428; dividing first would give 142 * 3 =
        // 426.
        QSize image, page, fitted;
    } cases[] = {
        {{100, 400}, {200, 300}, {75, 300}},    // tall: the full page height
        {{400, 100}, {200, 300}, {200, 50}},    // wide: the full page width
        {{200, 300}, {200, 300}, {200, 300}},   // the page's own proportions
        {{3, 7}, {1000, 1000}, {428, 1000}},    // whole numbers, multiplied before divided
    };
    for (const auto& c : cases) {
        EXPECT_EQ(dx::billing::FitImageSize(c.image, c.page), c.fitted) << c.image.width() << "x" << c.image.height();
        QImage picture(c.image, QImage::Format_RGB32);
        picture.fill(Qt::black);
        QImage page(c.page, QImage::Format_RGB32);
        // Black on white makes the ink box equal to the area drawn. It has to start at the top
        // left corner and have the computed size.
        page.fill(Qt::white);
        QPainter painter(&page);
        dx::billing::DrawImageFitted(painter, picture, page.size());
        // The painter has to let go of the image before its pixels are read.
        painter.end();
        EXPECT_EQ(inkBox(page), QRect(QPoint(0, 0), c.fitted));
    }
    // The last argument is a percentage of the fitted size: 200 by 50 at 50 becomes 100 by 25. A
    // picture without width gives an empty size and no division by zero.
    EXPECT_EQ(dx::billing::FitImageSize({400, 100}, {200, 300}, 50), QSize(100, 25));
    EXPECT_TRUE(dx::billing::FitImageSize({0, 10}, {200, 300}).isEmpty());
}

// The print of the viewer on a PDF file: the picture's resolution is the same across and down
// (no distortion), and it spans the printable width of a wide scan and the height of a tall one.
TEST(ContractImages, ViewerPrintsThePageFitted) {
    QTemporaryDir dir;
    // One tall and one wide scan, each far from the proportions of A4, so the first is limited by
    // the page's height and the second by its width.
    for (const QSize size : {QSize(300, 1200), QSize(1200, 300)}) {
        const QString jpg = dir.filePath(QStringLiteral("scan.jpg"));
        const QByteArray bytes = writeJpeg(jpg, size, Qt::darkGreen);
        dx::billing::ContractPages pages;
        pages.exists = true;
        pages.pages[0] = bytes;
        dx::TPDP0014F viewer(nullptr, pages);
        dxtest::onModal([&](QWidget*) { viewer.btn_closeClick(); });
        // Running the viewer loads the picture and the script closes it again. The object itself
        // lives on, so it can still print afterwards.
        viewer.prg_run();
        ASSERT_FALSE(viewer.picture().isNull());
        const QString pdf = dir.filePath(QStringLiteral("scan.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setPageSize(QPageSize(QPageSize::A4));
        viewer.PrintImageFitted(printer, 100);
        // The printable area in inches, from the printer's own margins. The expected resolution is
        // worked out from it and not from the full sheet.
        const QRectF paint = printer.pageLayout().paintRect(QPageLayout::Inch);

        QProcess p;
        // The tool pdfimages lists the pictures in a PDF with their resolution. Two heading lines
        // come first, so the third line is the first picture; its fields 12 and 13, counted from
        // 0, are the pixels per inch across and down.
        p.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
        ASSERT_TRUE(p.waitForFinished(30000));
        const QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        ASSERT_GE(lines.size(), 3) << "one picture on the page";
        const QStringList f = lines[2].simplified().split(u' ');
        ASSERT_GE(f.size(), 14);
        const double xppi = f[12].toDouble(), yppi = f[13].toDouble();
        EXPECT_NEAR(xppi, yppi, 1.0) << lines[2].toStdString();
        // The long side of 1200 pixels fills the printable length on that side: over 8 inches, for
        // example, that makes 150 pixels per inch. The small tolerances allow for rounding in the
        // file and the listing.
        const double expected = size.width() > size.height() ? size.width() / paint.width() : size.height() / paint.height();
        EXPECT_NEAR(xppi, expected, 2.0) << lines[2].toStdString();
    }
}

// Prints a rate card with chosen values into a file and looks for its texts. It changes a card
// that other tests use, so the old values are saved first and put back at the end.
TEST_F(BillingTest, RateCardPrintsItsAmountsAsWholeNumbers) {
    // Lets the server write the statement that restores the card. %L quotes each value as a
    // literal and turns a null into NULL, so texts with quotes and empty fields come back as they
    // were.
    const std::string kept = sv("SELECT format('UPDATE dx_bill_mst SET bill_kp_over = %L, bill_yymm = %L, comments = %L,"
                                " bill_et_box4 = %L, bill_rapping = %L WHERE pub_code = %L', bill_kp_over, bill_yymm,"
                                " comments, bill_et_box4, bill_rapping, pub_code) FROM dx_bill_mst WHERE pub_code = '001002'");
    // The values aim at the format: 12.7 has to print as 13 and 1234.5 as 1,235. The half goes up
    // here, unlike in the bill dialog, where 2.5 becomes 2.
    dxtest::superExec("UPDATE dx_bill_mst SET bill_kp_over = 12.7, bill_yymm = '202405', comments = '월말 정산',"
                      " bill_et_box4 = 500, bill_rapping = 1234.5 WHERE pub_code = '001002'");
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("card.pdf"));
    // Makes a file available as a print destination and returns its index. The replaced print
    // dialog then answers with that index, as if the user had picked it.
    const int destination = dx::fileDestinationIndex(file);
    dx::setPrintDialog([&](QWidget*) { return destination; });
    auto list = std::make_unique<dx::TPDP0010F>();
    list->show();
    list->btn_openClick();
    EXPECT_TRUE(list->btn_print->isEnabled() && list->btn_preview->isEnabled() && list->btn_send->isEnabled());
    bool located = false;
    for (int i = 0; i < list->qr_main01().recordCount() && !located; ++i) {
        list->qr_main01().setCurrentRow(i);
        located = list->qr_main01().value(QStringLiteral("PUB_CODE")).toString() == u"001002";
    }
    ASSERT_TRUE(located);
    list->btn_printClick();
    dx::setPrintDialog({});
    const QStringList written = dx::fileDestinationFiles(destination);
    ASSERT_EQ(written.size(), 1);
    // The printer's file keeps the texts, not always their blanks: compared without them.
    const QString text = pdfText(written[0]).remove(QRegularExpression(QStringLiteral("[\\s\\p{Cc}]")));
    EXPECT_TRUE(text.contains(QStringLiteral("출판사:한빛나래출판"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("적용년월:2024.05")));
    EXPECT_TRUE(text.contains(QStringLiteral("특이사항:월말정산")));
    EXPECT_TRUE(text.contains(QStringLiteral("추가권당금액:13"))) << "12.7 prints rounded";
    // The expected texts contain no blanks because the extracted text was stripped of them; a
    // caption written with one here would not be found.
    for (const char16_t* group : {u"보관수수료", u"관리대행료", u"반품관리수수료", u"기타소요비", u"극소:500", u"랩핑부수당금액:1,235"})
        EXPECT_TRUE(text.contains(QString::fromUtf16(group))) << QString::fromUtf16(group).toStdString();

    // An empty result offers no print-out.
    list->edt_cust_name->setText(QStringLiteral("없는출판사이름"));
    list->btn_openClick();
    EXPECT_FALSE(list->btn_print->isEnabled() || list->btn_preview->isEnabled() || list->btn_show->isEnabled());
    // Runs the statement built at the start, which gives the card its former values.
    dxtest::superExec(kept);
}

// Writes a small sheet without database or screen and reads it back. It shows where the form
// starts and that texts looking like numbers or formulas remain texts.
TEST(TaxSheet, HeadingsInRowSixTextKeptAsText) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("sheet.xlsx"));
    dx::billing::WriteTaxSheet(file, {QStringLiteral("공급받는자등록번호"), QStringLiteral("상호"), QStringLiteral("공급가액")},
                               {{QStringLiteral("0123456789"), QStringLiteral("=1+1"), 237246.0},
                                {QVariant(), QStringLiteral("둘째"), 0.0}},
                               QStringLiteral("굴림체"));
    const dx::workbook::Sheet sheet = dx::workbook::ReadActiveSheet(file);
    // The reader may return fewer rows or none for the blank part, so a missing row counts as
    // empty as well as one whose cells are.
    for (int r = 0; r < 5; ++r)
        EXPECT_TRUE(sheet.rows.size() <= size_t(r) || sheet.rows[size_t(r)].join(QString()).isEmpty()) << r;
    EXPECT_EQ(sheet.cell(5, 0), QStringLiteral("공급받는자등록번호"));
    EXPECT_EQ(sheet.cell(6, 0), QStringLiteral("0123456789"));
    // Stored as a text, the value is shown as it is and not calculated to 2.
    EXPECT_EQ(sheet.cell(6, 1), QStringLiteral("=1+1"));
    EXPECT_EQ(sheet.cell(6, 2), QStringLiteral("237246"));
    EXPECT_EQ(sheet.cell(7, 1), QStringLiteral("둘째"));
}

// A part of the workbook's package, as written.
QByteArray packagePart(const QString& file, const QString& name) {
    // An xlsx file is a zip archive; unzip -p writes one member to standard output without
    // unpacking the rest. The tool has to be installed, or the result is empty and the comparison
    // fails.
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), file, name});
    unzip.waitForFinished(60000);
    return unzip.readAllStandardOutput();
}

// The parts the sheet's cells, texts and fonts are in, byte for byte as the form has been
// written: the headings bold, one table of the workbook's strings, numbers as numbers, an empty
// value no cell and an empty text a blank cell, each column as wide as its widest heading or value,
// in the font asked for.
TEST(TaxSheet, TheSheetsPartsAreWrittenAsTheFormHasAlwaysBeen) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("sheet.xlsx"));
    // The rows hold the special cases: a text used twice, a null at the start and at the end of a
    // row, an empty text, a negative decimal and an integer among the doubles.
    dx::billing::WriteTaxSheet(file,
                               {QStringLiteral("공급받는자등록번호"), QStringLiteral("상호"), QStringLiteral("공급가액"),
                                QStringLiteral("세액")},
                               {{QStringLiteral("0123456789"), QStringLiteral("=1+1"), 237246.0, 23724.6},
                                {QVariant(), QStringLiteral("둘째"), 0.0, QVariant()},
                                {QStringLiteral("0123456789"), QStringLiteral(""), -12.5, 3}},
                               QStringLiteral("바탕체"));
    // The expected text is compared to the byte, including the line break after the XML
    // declaration, so these literals must not be reformatted. Eight string cells share seven
    // strings, as one number text occurs twice; A8 and D8 are absent for the nulls, while B9 is a
    // styled cell without a value for the empty text.
    const std::pair<const char*, const char*> parts[] = {
        {"xl/worksheets/sheet1.xml",
         R"xml(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><dimension ref="A6:D9"/><sheetViews><sheetView tabSelected="1" workbookViewId="0"/></sheetViews><sheetFormatPr defaultRowHeight="15"/><cols><col min="1" max="1" width="17.42578125" customWidth="1"/><col min="2" max="2" width="5.42578125" customWidth="1"/><col min="3" max="3" width="8.85546875" customWidth="1"/><col min="4" max="4" width="8" customWidth="1"/></cols><sheetData><row r="6" spans="1:4"><c r="A6" s="1" t="s"><v>0</v></c><c r="B6" s="1" t="s"><v>1</v></c><c r="C6" s="1" t="s"><v>2</v></c><c r="D6" s="1" t="s"><v>3</v></c></row><row r="7" spans="1:4"><c r="A7" s="2" t="s"><v>4</v></c><c r="B7" s="2" t="s"><v>5</v></c><c r="C7" s="2"><v>237246</v></c><c r="D7" s="2"><v>23724.6</v></c></row><row r="8" spans="1:4"><c r="B8" s="2" t="s"><v>6</v></c><c r="C8" s="2"><v>0</v></c></row><row r="9" spans="1:4"><c r="A9" s="2" t="s"><v>4</v></c><c r="B9" s="2"/><c r="C9" s="2"><v>-12.5</v></c><c r="D9" s="2"><v>3</v></c></row></sheetData><pageMargins left="0.7" right="0.7" top="0.75" bottom="0.75" header="0.3" footer="0.3"/></worksheet>)xml"},
        {"xl/sharedStrings.xml",
         R"xml(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count="8" uniqueCount="7"><si><t>공급받는자등록번호</t></si><si><t>상호</t></si><si><t>공급가액</t></si><si><t>세액</t></si><si><t>0123456789</t></si><si><t>=1+1</t></si><si><t>둘째</t></si></sst>)xml"},
        {"xl/styles.xml",
         R"xml(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><fonts count="3"><font><sz val="11"/><color theme="1"/><name val="Calibri"/><family val="2"/><scheme val="minor"/></font><font><b/><sz val="9"/><color theme="1"/><name val="바탕체"/><family val="2"/></font><font><sz val="9"/><color theme="1"/><name val="바탕체"/><family val="2"/></font></fonts><fills count="2"><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill></fills><borders count="1"><border><left/><right/><top/><bottom/><diagonal/></border></borders><cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs><cellXfs count="3"><xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/><xf numFmtId="0" fontId="1" fillId="0" borderId="0" xfId="0" applyFont="1"/><xf numFmtId="0" fontId="2" fillId="0" borderId="0" xfId="0" applyFont="1"/></cellXfs><cellStyles count="1"><cellStyle name="Normal" xfId="0" builtinId="0"/></cellStyles><dxfs count="0"/><tableStyles count="0" defaultTableStyle="TableStyleMedium9" defaultPivotStyle="PivotStyleLight16"/></styleSheet>)xml"},
    };
    for (const auto& [name, expected] : parts)
        EXPECT_EQ(packagePart(file, QString::fromLatin1(name)).toStdString(), std::string(expected)) << name;
}

// A sheet that cannot be written says so with the file's name and the writer's reason, and
// leaves no file.
TEST(TaxSheet, AFileThatCannotBeWrittenIsRefusedWithItsNameAndLeftOut) {
    QTemporaryDir dir;
    // The folder in the path does not exist, so creating the workbook fails when it is written to
    // disk.
    const QString file = dir.filePath(QStringLiteral("no-such-folder/sheet.xlsx"));
    try {
        dx::billing::WriteTaxSheet(file, {QStringLiteral("상호")}, {{QStringLiteral("둘째")}}, QStringLiteral("굴림체"));
        // Reached when no exception was thrown, which is a failure of its own; without this line
        // the test would pass silently.
        ADD_FAILURE() << "written";
    } catch (const std::runtime_error& e) {
        // The message is the path, a colon and the text the workbook library has for this error.
        // The text is fetched from the library, so its wording is not repeated here.
        EXPECT_EQ(QString::fromUtf8(e.what()),
                  file + QStringLiteral(": ") + QString::fromUtf8(lxw_strerror(LXW_ERROR_CREATING_XLSX_FILE)));
    }
    EXPECT_FALSE(QFile::exists(file));
}

} // namespace

// ---- what the bill screens show ------------------------------------------------------------------

namespace {

// Bills of March 2039 for the two demo publishers with rate cards.
void makeTwoBills() {
    // Opens both rate cards over the years, as makeBill does for one, so the builder can make a
    // bill for each in a single call.
    dxtest::superExec("UPDATE dx_bill_mst SET bill_fymd = '20200101', bill_eymd = '20991231', bill_yymm = '202001'"
                      " WHERE pub_code IN ('001002', '001003')");
    sv("SELECT dx_bill_build('203903', '001', ARRAY['001002', '001003']::varchar[],"
       " ARRAY['20390301', '20390301']::varchar[], ARRAY['20390331', '20390331']::varchar[], 'VT0001')");
}

// The toolbar's shown buttons, left to right.
QStringList shownButtons(QWidget* bar) {
    // Takes direct children and skips those hidden explicitly. isHidden() is used instead of
    // isVisible(), which would also be false for buttons of a bar that is not on screen.
    QList<QToolButton*> buttons;
    for (QToolButton* b : bar->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly))
        if (!b->isHidden()) buttons << b;
    // The children come in the order they were added to the bar, which need not be the order seen.
    // Sorting by x gives the order from left to right.
    std::sort(buttons.begin(), buttons.end(), [](QToolButton* a, QToolButton* b) { return a->x() < b->x(); });
    QStringList names;
    for (QToolButton* b : buttons)
        names << b->objectName();
    return names;
}

// The captions of a grid's shown columns from the first figure on.
QStringList captionsFrom(const dx::grid::GridView* v, const QString& firstField) {
    // The flag turns on at the named field and stays on, so that column and those after it are
    // collected. A field that is not shown gives an empty list; upper and lower case are treated
    // alike.
    QStringList out;
    bool on = false;
    for (int c : v->visibleColumns()) {
        on = on || v->column(c).fieldName.compare(firstField, Qt::CaseInsensitive) == 0;
        if (on) out << v->column(c).caption;
    }
    return out;
}

// The figures' captions in the order the bill list shows them (after "종료일").
QStringList listFigureCaptions(bool wrapping) {
    // One list serves two screens, so a caption or its place cannot differ between them without a
    // test failing. The last columns that belong to one screen alone are added by the caller or by
    // the flag.
    QStringList c = {u"당월합계"_s, u"부가세"_s, u"당월총계"_s, u"전월미수금"_s, u"청구합계"_s, u"보관기본부수"_s,
                     u"보관기본금액"_s, u"보관초과부수"_s, u"보관초과단가"_s, u"보관초과금액"_s, u"출고기본부수"_s,
                     u"출고기본금액"_s, u"출고초과수량"_s, u"출고초과단가"_s, u"출고초과금액"_s, u"출고직송수량"_s,
                     u"출고직송단가"_s, u"출고직송금액"_s, u"출고종수"_s, u"출고종당단가"_s, u"출고종당금액"_s,
                     u"본사수거수량"_s, u"본사수거단가"_s, u"본사수거금액"_s, u"반품입고종수"_s, u"반품종당단가"_s,
                     u"반품종당금액"_s, u"반품수량"_s, u"반품단가"_s, u"반품금액"_s, u"재생수량"_s, u"재생단가"_s,
                     u"재생금액"_s, u"시내반품수량"_s, u"시내반품단가"_s, u"시내반품금액"_s, u"지방반품수량"_s,
                     u"지방반품단가"_s, u"지방반품금액"_s, u"택배금액"_s, u"용차금액"_s, u"화물금액"_s, u"명세서수량"_s,
                     u"명세서단가"_s, u"명세서금액"_s, u"댐지수량"_s, u"댐지단가"_s, u"댐지금액"_s};
    // Four sizes with three captions each, size by size: quantity, rate and amount of the large
    // box come before those of the medium one.
    for (const QString& size : {u"대"_s, u"중"_s, u"소"_s, u"극소"_s})
        for (const QString& part : {u"수량"_s, u"단가"_s, u"금액"_s})
            c << u"박스("_s + size + u")"_s + part;
    c << u"라벨수량"_s << u"라벨단가"_s << u"라벨금액"_s << u"폐기수량"_s << u"폐기단가"_s << u"폐기금액"_s
      << u"종료수량"_s << u"종료단가"_s << u"종료금액"_s << u"루마수량"_s << u"루마단가"_s << u"루마금액"_s;
    if (wrapping) c << u"랩핑수량"_s << u"랩핑단가"_s << u"랩핑금액"_s;
    c << u"프로그램비"_s << u"기타월청구"_s << u"기타청구내용"_s << u"기타청구금액"_s;
    return c;
}

} // namespace

// Covers the toolbar's order, then printing one bill and printing them all through real mouse
// clicks, with the print going into files.
TEST_F(BillingTest, BillListShowsItsPrintButtonsAndPrintsOneBillAndAll) {
    makeTwoBills();
    openBills();
    ASSERT_EQ(screen->qr_main01().recordCount(), 2);
    EXPECT_EQ(shownButtons(screen->ToolBar1),
              QStringList({u"btn_open"_s, u"btn_edit"_s, u"btn_delete"_s, u"btn_excel"_s, u"btn_preview"_s, u"btn_print"_s,
                           u"btn_print_all"_s, u"btn_image"_s, u"btn_imageAll"_s, u"btn_bach"_s, u"btn_close"_s}));
    for (QToolButton* b : screen->ToolBar1->findChildren<QToolButton*>())
        EXPECT_EQ(dx::pattern::Tag(b), 0) << b->objectName().toStdString() << ": no button carries a rights Tag";
    EXPECT_TRUE(screen->btn_print->isVisible() && screen->btn_print->isEnabled());
    EXPECT_TRUE(screen->btn_all->isVisible() && screen->btn_all->isEnabled());
    EXPECT_EQ(screen->btn_print->text(), u"출력"_s);
    EXPECT_EQ(screen->btn_all->text(), u"전체출력"_s);
    EXPECT_EQ(screen->dtm_fdate->displayText(), u"2039-03"_s);
    EXPECT_TRUE(dxtest::FitsEdit(screen->dtm_fdate)) << "the month shows whole";
    dxtest::shoot(screen, "tpdp0020f.png");

    QTemporaryDir dir;
    QString destination = dir.filePath(u"one.pdf"_s);
    int asked = 0, chosen = -1;
    // The lambda reads destination when it is called, so the same replacement serves both prints
    // after the variable is changed. It notes the index in chosen, from which the written files
    // are fetched.
    dx::setPrintDialog([&](QWidget*) {
        ++asked;
        return chosen = dx::fileDestinationIndex(destination);
    });
    const QString first = screen->qr_main01().value(u"PUB_NAME"_s).toString();
    QTest::mouseClick(screen->btn_print, Qt::LeftButton);
    const QStringList one = dx::fileDestinationFiles(chosen);
    ASSERT_EQ(one.size(), 1);
    EXPECT_TRUE(pdfText(one[0]).contains(first)) << "the current row's bill";

    destination = dir.filePath(u"all.pdf"_s);
    said.clear();
    QTest::mouseClick(screen->btn_all, Qt::LeftButton);
    EXPECT_TRUE(said.contains(u" 조회된 모든자료를 출력하시겠습니까?"_s));
    // The single destination collected one file per bill. They have to come in the order of the
    // list's rows, which the loop below checks by the publisher's name in each.
    const QStringList all = dx::fileDestinationFiles(chosen);
    dx::setPrintDialog({});
    EXPECT_EQ(asked, 2) << "one print dialog for all the bills";
    ASSERT_EQ(all.size(), 2) << "one print job per bill";
    for (int i = 0; i < 2; ++i) {
        screen->qr_main01().setCurrentRow(i);
        const QString name = screen->qr_main01().value(u"PUB_NAME"_s).toString();
        EXPECT_TRUE(pdfText(all[i]).contains(name)) << name.toStdString() << " in the list's order";
    }
}

TEST_F(BillingTest, BillListAndInquiryNameTheirColumnsInTheirOrder) {
    makeBill("203903", "20390301", "20390331");
    openBills();
    // The bill list ends with the processing date after the figures, while the inquiry ends with
    // the figures; hence the one caption added here.
    EXPECT_EQ(captionsFrom(screen->gridView(), u"CH_HAP_AMT"_s), listFigureCaptions(true) << u"처리일자"_s);
    const dx::grid::GridView* list = screen->gridView();
    // The rate may show up to two decimals, the amount none. Each format has a part for positive
    // and one for negative numbers.
    EXPECT_EQ(list->column(list->columnIndex(u"CH_KP_OVER"_s)).displayFormat, u",0.##.;-,0.##."_s);
    EXPECT_EQ(list->column(list->columnIndex(u"CH_HAP_AMT"_s)).displayFormat, u",0.;-,0."_s);

    auto bills = std::make_unique<dx::TPDP0060F>();
    bills->show();
    bills->dtm_fdate->setText(u"203903"_s);
    bills->dtm_tdate->setText(u"203903"_s);
    bills->btn_openClick();
    EXPECT_EQ(captionsFrom(bills->gridView(), u"CH_HAP_AMT"_s), listFigureCaptions(false))
        << "the inquiry: the list's captions and order, without wrapping";
    for (QToolButton* b : bills->ToolBar1->findChildren<QToolButton*>())
        EXPECT_EQ(dx::pattern::Tag(b), 0) << b->objectName().toStdString();
}

// Backspace, Insert, Delete and F9 click nothing on the bill list; in the name criterion
// Backspace still edits the text.
TEST_F(BillingTest, BillListKeysThatDoNothing) {
    makeBill("203903", "20390301", "20390331");
    openBills();
    activate(screen);
    screen->grid()->setFocus();
    ASSERT_TRUE(screen->browsing());
    int printDialogs = 0;
    // Counts calls and returns -1, which is no destination, so that a key that did start a print
    // would be noticed without printing anything.
    dx::setPrintDialog([&](QWidget*) {
        ++printDialogs;
        return -1;
    });
    {
        // Watches for a modal window and closes it, so an unexpected dialog cannot hold up the
        // test. The wait of 400 below outlasts the 300 given here, and the block ends the watch
        // before the test goes on.
        dxtest::ModalScript anyWindow([](QWidget* w) { w->close(); }, 300);
        for (Qt::Key key : {Qt::Key_Backspace, Qt::Key_Insert, Qt::Key_Delete, Qt::Key_F9})
            QTest::keyClick(screen->grid(), key);
        QTest::qWait(400);
        EXPECT_FALSE(anyWindow.ran) << "no dialog opened";
    }
    dx::setPrintDialog({});
    EXPECT_EQ(printDialogs, 0);
    EXPECT_EQ(screen->qr_main01().recordCount(), 1);
    EXPECT_TRUE(said.isEmpty()) << said.join(u'|').toStdString();

    screen->edt_cust_name->setFocus();
    // The same Backspace has to work as an editing key in the text field: "ab" becomes "a".
    QTest::keyClicks(screen->edt_cust_name, u"ab"_s);
    QTest::keyClick(screen->edt_cust_name, Qt::Key_Backspace);
    EXPECT_EQ(screen->edt_cust_name->text(), u"a"_s);
}

// The edit dialog at its natural size: every value whole, also after a change, with thousands
// separators; the daily grid with its captions, sums and averages.
TEST_F(BillingTest, BillDialogShowsEveryValueWholeAtItsNaturalSize) {
    makeBill("203903", "20390301", "20390331");
    // Wide values where the report found them cut: a returned-titles rate of 200 on 6,000 titles,
    // the extra-storage rate's hundredths, a month's stock worth of nine digits.
    dxtest::superExec("UPDATE dx_chunggu_tbl SET ch_bp_jong = 200, ch_bp_jong_qty = 6000, ch_kp_over = 0.25,"
                      " ch_kp_ov_qty = 1234567, ch_kp_amt = 123456789, ch_misu_amt = 987654321 WHERE clos_mont = '203903'");
    // The remainder by 7 makes the stock value differ from day to day, so the footer's average is
    // a real calculation: 20390301 leaves 1, which gives 400000001.
    dxtest::superExec("UPDATE dx_bill_chunggu SET stock_a_j = 400000000 + trx_date::int % 7 WHERE clos_mont = '203903'");
    dx::TPDP0021F dialog(nullptr);
    common.SetDefaultStyle(&dialog);
    dx::ShareMode = u"U"_s;
    dx::ShareKey = u"203903^001002^한빛나래출판^20390301^20390331"_s;
    // Looks at the visible edits that have a text. The minimum of 60 guards the check itself,
    // since a loop that skipped everything would otherwise succeed.
    auto allWhole = [&](const char* when) {
        int checked = 0;
        for (QLineEdit* e : dialog.findChildren<QLineEdit*>()) {
            if (!e->isVisible() || e->text().isEmpty()) continue;
            EXPECT_TRUE(dxtest::FitsEdit(e)) << when;
            ++checked;
        }
        EXPECT_GE(checked, 60) << when;
    };
    QStringList captions, footers, amounts;
    int rowsInView = 0, days = 0;
    dxtest::onModal([&](QWidget*) {
        allWhole("as opened");
        dxtest::shoot(&dialog, "tpdp0021f.png");
        EXPECT_EQ(dialog.editorOf(u"CH_BP_JONG"_s)->text(), u"200"_s);
        EXPECT_EQ(dialog.editorOf(u"CH_BP_JONG_QTY"_s)->text(), u"6,000"_s);
        EXPECT_EQ(dialog.editorOf(u"CH_KP_OVER"_s)->text(), u"0.25"_s);
        // 200 times 6,000. The update above set rate and quantity but not this amount, so the
        // dialog worked it out when it opened.
        EXPECT_EQ(dialog.editorOf(u"CH_BP_JONG_AMT"_s)->text(), u"1,200,000"_s);
        dx::grid::GridView* v = dialog.gr_main01->view();
        // Checks each cell of each shown column and then the footer, which can be the widest text
        // of its column because it holds a sum.
        for (int c : v->visibleColumns()) {
            captions << v->column(c).caption;
            footers << v->footerText(c, 0).value_or(QString());
            for (int r = 0; r < v->rowCount(); ++r)
                EXPECT_TRUE(dxtest::FitsColumn(v, c, v->displayText(r, c))) << r;
            EXPECT_TRUE(dxtest::FitsColumn(v, c, footers.last(), true));
        }
        days = v->rowCount();
        rowsInView = v->viewport()->height() / v->rowHeight(0);
        // A rate typed: its amount and every total keep their separators.
        QLineEdit* rate = dialog.editorOf(u"CH_BP_JONG"_s);
        // 250 times the 6,000 titles makes 1,500,000. The signal is sent by hand, as setText()
        // does not send it, and the totals that depend on the amount are read right after.
        rate->setText(u"250"_s);
        emit rate->textEdited(rate->text());
        for (const char* f : {"CH_BP_JONG_AMT", "CH_HAP_AMT", "CH_VAT_AMT", "CH_TOT_AMT", "CH_TOT_SUM"})
            amounts << dialog.editorOf(QString::fromLatin1(f))->text();
        allWhole("after a change");
        dialog.btn_cancClick();
    });
    dialog.prg_run();
    EXPECT_EQ(captions, QStringList({u"일자"_s, u"출고계"_s, u"일반출고"_s, u"직송출고"_s, u"비청구"_s, u"정품재고"_s,
                                     u"반품재고"_s, u"명세서"_s, u"댐지"_s, u"시내반품"_s, u"반품입고"_s, u"재생"_s,
                                     u"택배"_s, u"수거"_s, u"재고금액"_s, u"박스1"_s, u"박스2"_s, u"박스3"_s, u"박스4"_s}));
    EXPECT_EQ(days, 31);
    EXPECT_GE(rowsInView, 8) << "the days can be read without scrolling row by row";
    // The server calculates the reference for a footer from the same day rows, in the footer's
    // format.
    auto server = [](const std::string& expr) {
        return QString::fromStdString(sv("SELECT to_char(" + expr + ", 'FM9,999,999,999,990') FROM dx_bill_chunggu"
                                         " WHERE clos_mont = '203903' AND pub_code = '001002'"));
    };
    ASSERT_EQ(footers.size(), captions.size());
    EXPECT_EQ(footers[0], u"합 계"_s);
    EXPECT_EQ(footers[1], server("sum(chulgo_h + jiksong_h + ch_etc_h)"));
    // Stocks are averaged over the days, since adding up the stock of 31 evenings would mean
    // nothing, while movements such as the boxes are summed. The cast to numeric keeps the
    // fraction that integer division would drop before the rounding.
    EXPECT_EQ(footers[5], server("dx_round_even(sum(stock_a_h)::numeric / count(*))")) << "정품재고: the average";
    EXPECT_EQ(footers[6], server("dx_round_even(sum(stock_b_h)::numeric / count(*))"));
    EXPECT_EQ(footers[14], server("dx_round_even(sum(stock_a_j + stock_b_j)::numeric / count(*))")) << "재고금액";
    EXPECT_EQ(footers[15], server("sum(bl_box1)"));
    EXPECT_EQ(amounts[0], u"1,500,000"_s);
    for (const QString& a : amounts)
        EXPECT_TRUE(a.contains(u',')) << a.toStdString();
}

// The cancelled 777 counts neither in the number of rows nor in the sum: 1,000,000 - 250 = 999,750
// from two deposits.
TEST_F(BillingTest, DepositListSumsItsAmounts) {
    dxtest::superExec("INSERT INTO dx_payment_tbl (pub_code, pay_date, pay_num, pay_amt, comments, cancel_yn, mod_emp) VALUES"
                      " ('001002', '20390320', '0001', 1000000, '3월', 'N', 'VT0001'),"
                      " ('001002', '20390321', '0001', -250, '환불', 'N', 'VT0001'),"
                      " ('001002', '20390321', '0002', 777, '취소', 'Y', 'VT0001')");
    auto list = std::make_unique<dx::TPDP0030F>();
    list->show();
    list->dtm_fdate->setDate(QDate(2039, 3, 1));
    list->dtm_tdate->setDate(QDate(2039, 3, 31));
    list->btn_openClick();
    const dx::grid::GridView* v = list->gridView();
    EXPECT_EQ(v->footerText(v->columnIndex(u"PAY_DATE"_s), 0).value_or(QString()), u"[ 2 ] 건"_s);
    EXPECT_EQ(v->footerText(v->columnIndex(u"PAY_AMT"_s), 0).value_or(QString()), u"999,750"_s);
    list->resize(1000, 560);
    dxtest::shoot(list.get(), "tpdp0030f.png");
}

// The publisher ledger: the panel shows for every user and starts empty; a pick searches at once;
// a name that is no publisher empties the field and the grid.
TEST_F(BillingTest, LedgerPublisherPickAndUnknownName) {
    makeBill("203903", "20390301", "20390331");
    {
        // Logs in as a publisher's user for this block and returns to the staff member at its end,
        // since the rest of the test runs as staff.
        loginAs("HB0001");
        dx::LoginPubName = u"한빛나래출판"_s;
        auto own = std::make_unique<dx::TPDP0040F>();
        own->show();
        EXPECT_TRUE(own->pn_pub_name->isVisible()) << "also for a publisher's user";
        EXPECT_TRUE(own->edt_pub_name->text().isEmpty());
        EXPECT_TRUE(own->v_pub_code().isEmpty());
        loginAs("VT0001");
    }
    auto ledger = std::make_unique<dx::TPDP0040F>();
    ledger->show();
    activate(ledger.get());
    EXPECT_TRUE(ledger->pn_pub_name->isVisible());
    EXPECT_TRUE(ledger->edt_pub_name->text().isEmpty());
    QLineEdit* name = ledger->edt_pub_name->edit();
    name->setFocus();
    // F1 opens the find dialog, which the fixture answers with 001002. No search button is pressed
    // afterwards, so the rows found come from the pick itself.
    QTest::keyClick(name, Qt::Key_F1);
    EXPECT_EQ(ledger->v_pub_code(), u"001002"_s);
    ASSERT_GE(ledger->qr_main01().recordCount(), 1) << "the pick searched at once";
    ledger->resize(1000, 560);
    dxtest::shoot(ledger.get(), "tpdp0040f.png");

    name->setFocus();
    // Setting the text starts nothing yet; moving the focus to the grid is what makes the field
    // check the name and clear itself.
    name->setText(u"없는출판사"_s);
    ledger->grid()->setFocus();
    EXPECT_TRUE(name->text().isEmpty());
    EXPECT_EQ(ledger->qr_main01().recordCount(), 0) << "the grid empties";
    // Clearing the field must not start a search either, as that would ask the user to choose a
    // publisher.
    EXPECT_FALSE(said.contains(u" 출판사를 선택하세요.!!"_s));
}

TEST_F(BillingTest, TaxSheetExportSaysWhenNoSpreadsheetOpensIt) {
    makeBill("203903", "20390301", "20390331");
    QTemporaryDir tmp;
    const QByteArray oldTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(tmp.path()));
    // Pretends that no program is set up for the file, whatever the machine running the test has
    // installed.
    dx::SetDefaultApplicationLookup([](const QString&) { return QString(); });
    auto sheet = std::make_unique<dx::TPDP0050F>();
    sheet->show();
    sheet->dtm_fdate->setText(u"203903"_s);
    sheet->btn_openClick();
    sheet->btn_excelFrameClick();
    dx::SetDefaultApplicationLookup({});
    qputenv("TMPDIR", oldTmp);
    EXPECT_TRUE(said.contains(u"Excel이 설치 되지 않았습니다."_s)) << said.join(u'|').toStdString();
    // The message consists of a label and the path. filter() finds it by the label, and cutting
    // off the label's length leaves the path, which is then opened to show that the file was
    // really saved.
    const QStringList saved = said.filter(u"저장된 파일: "_s);
    ASSERT_EQ(saved.size(), 1) << "the saved file is named";
    const QString file = saved[0].mid(QStringLiteral("저장된 파일: ").size());
    EXPECT_TRUE(file.startsWith(tmp.path())) << file.toStdString();
    EXPECT_EQ(dx::workbook::ReadActiveSheet(file).cell(5, 0), u"계산서종류"_s);
}

// The sheet is written as the grid shows it: sorted by the user either way, its rows follow.
TEST_F(BillingTest, TaxSheetRowsFollowTheGridsSort) {
    makeTwoBills();
    auto sheet = std::make_unique<dx::TPDP0050F>();
    sheet->show();
    sheet->dtm_fdate->setText(u"203903"_s);
    sheet->btn_openClick();
    ASSERT_EQ(sheet->qr_main01().recordCount(), 2);
    dx::grid::GridView* view = sheet->gridView();
    // The column's position in the grid is also used for the sheet below, which holds as long as
    // the export writes its columns in the grid's order.
    const int code = view->columnIndex(u"공급가액"_s);
    ASSERT_GE(code, 0);
    QTemporaryDir dir;
    QStringList firsts;
    // The order's number goes into the file name, 0 for ascending and 1 for descending, so the
    // second export does not overwrite the first.
    for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
        view->sortByGridColumn(code, order);
        const QString file = dir.filePath(QStringLiteral("tax%1.xlsx").arg(int(order)));
        sheet->ExportTaxSheet(file);
        const dx::workbook::Sheet read = dx::workbook::ReadActiveSheet(file);
        QStringList shown, written;
        for (int r = 0; r < 2; ++r) {
            shown << view->rawValue(r, code).toString();
            written << read.cell(6 + r, code);
        }
        EXPECT_EQ(written, shown) << int(order);
        EXPECT_EQ(read.cell(5, code), u"공급가액"_s);
        firsts << written[0];
    }
    // Makes sure the two amounts differ and the sorting took effect; with equal amounts the
    // comparisons above would pass even for an unsorted sheet.
    EXPECT_NE(firsts[0], firsts[1]) << "the sort turned the rows round";
}

// A second run of a month whose bills carry hand edits asks first, naming how many; No keeps them.
TEST_F(BillingTest, SecondRunAsksBeforeReplacingEditedBills) {
    makeTwoBills();
    // One bill edited by hand after the run that made it.
    dxtest::superExec("UPDATE dx_chunggu_tbl SET ch_other_memo = '손수정', cre_date = cre_date - interval '1 hour'"
                      " WHERE clos_mont = '203903' AND pub_code = '001002'");
    openBills();
    const auto memo = [] { return sv("SELECT COALESCE(ch_other_memo, '-') FROM dx_chunggu_tbl WHERE clos_mont = '203903'"
                                     " AND pub_code = '001002'"); };
    const QString question = T(bt::editedBills).arg(1);
    // No comes first because Yes replaces the edited bill, after which there would be nothing left
    // to ask about.
    for (const bool yes : {false, true}) {
        said.clear();
        // Decides on the question about edited bills alone and agrees to others, such as the run's
        // own confirmation.
        answer = [&](const QString& text) { return text.contains(question) ? yes : true; };
        screen->btn_bachClick();
        EXPECT_TRUE(said.filter(question).size() == 1) << yes << ": " << said.join(u'|').toStdString();
        if (!yes) {
            EXPECT_EQ(memo(), "손수정") << "No keeps the edited bill";
            EXPECT_FALSE(said.contains(T(bt::runDone)));
        } else {
            EXPECT_EQ(memo(), "-") << "Yes runs the month again";
            EXPECT_TRUE(said.contains(T(bt::runDone)));
        }
    }
    // Without edits the run asks only its own question.
    said.clear();
    // The run confirmed just before made the bills anew, so they carry no edit and the question
    // must not come again.
    screen->btn_bachClick();
    EXPECT_TRUE(said.filter(u"수정된 청구서"_s).isEmpty());
}

// The run goes a block of publishers a statement under the progress bar, all in one transaction:
// a step that fails (here the second, ended by the statement time-out) stops the run, says so and
// leaves the month's earlier bills as they were; a run whose steps all pass replaces them.
TEST_F(BillingTest, RunInStepsShowsItsProgressAndKeepsTheBillsWhenAStepFails) {
    // Every publisher of the group gets a rate card, so that the run takes more than one block.
    const std::string added = sv("WITH a AS (INSERT INTO dx_bill_mst (pub_code, bill_yymm, bill_fymd, bill_eymd)"
                                 " SELECT p.pub_code, '202001', '20200101', '20991231' FROM dx_pub_mst p"
                                 "  WHERE p.grp_code = '001' AND COALESCE(p.dist_yn, 'N') = 'N'"
                                 " ON CONFLICT DO NOTHING RETURNING pub_code) SELECT string_agg(pub_code, ',') FROM a");
    // Deletes the added rate cards when the test is left, also when an ASSERT returns early. The
    // insert returned just the rows it really made, so cards that existed before are not in the
    // list and stay.
    struct Remove {
        std::string codes;
        ~Remove() {
            dxtest::superExec("DELETE FROM dx_bill_mst WHERE pub_code = ANY (string_to_array('" + codes + "', ','))");
        }
    } remove{added};
    makeTwoBills();
    dxtest::superExec("UPDATE dx_chunggu_tbl SET ch_other_memo = '이전' WHERE clos_mont = '203903'");
    const int targets = std::stoi(sv("SELECT count(*) FROM dx_bill_run_targets('203903', '001')"));
    // More targets than one block holds means at least two steps, which the failure in the second
    // step needs.
    ASSERT_GT(targets, dx::billing::kBillRunBlock);
    // Number of bills and number of those with the marker, as "2:2". One text shows both whether
    // bills were added or lost and whether the old ones were replaced.
    const auto bills = [] {
        return sv("SELECT count(*) || ':' || count(*) FILTER (WHERE ch_other_memo = '이전') FROM dx_chunggu_tbl"
                  " WHERE clos_mont = '203903'");
    };
    const std::string before = bills();
    ASSERT_EQ(before, "2:2");

    dx::pattern::Services s = dx::pattern::PatternServices();
    // Puts the services back on every way out of the test. The replacement below refers to local
    // variables and must not outlive them.
    struct Restore {
        dx::pattern::Services services;
        ~Restore() { dx::pattern::SetPatternServices(services); }
    } restore{s};
    const auto real = s.getSqlValue;
    int steps = 0, failAt = 0;
    QStringList progress; // the bar as each step was sent
    // Wraps the real call: a statement that carries out a step is counted and the bar is read
    // before the step is sent, so the entry shows what was done up to then. Other statements pass
    // through unchanged.
    s.getSqlValue = [&](const dx::mw::SqlRequest& r) {
        if (r.text().contains(u"DX_BILL_RUN_STEP"_s)) {
            ++steps;
            progress << (dx::FWorking && dx::FWorking->isVisible()
                             ? u"%1/%2"_s.arg(dx::FWorking->pgb->value()).arg(dx::FWorking->pgb->maximum())
                             : u"none"_s);
            // SET LOCAL holds until the end of the current transaction, so it takes effect because
            // the steps run inside one, and it is gone after the rollback. One millisecond is too
            // short for the step, which then fails at the server.
            if (steps == failAt) dm.Request1.exec(u"SET LOCAL statement_timeout = '1ms'"_s);
        }
        return real(r);
    };
    dx::pattern::SetPatternServices(s);
    openBills();
    // The bar counts publishers, not steps: nothing at the first step, one block at the second.
    // Two entries are expected, so the targets have to fit into two blocks.
    const QString bar0 = u"0/%1"_s.arg(targets), bar1 = u"%1/%2"_s.arg(dx::billing::kBillRunBlock).arg(targets);

    failAt = 2;
    screen->btn_bachClick();
    EXPECT_EQ(progress, QStringList({bar0, bar1}));
    // The first step had succeeded by then, so unchanged bills show that its work was rolled back
    // along with the second's.
    EXPECT_EQ(bills(), before) << "the failed run leaves the earlier bills";
    EXPECT_EQ(said.filter(T(bt::runStopped)).size(), 1) << said.join(u'|').toStdString();
    EXPECT_EQ(said.filter(QString::fromUtf8(dx::mw::texts::kStatementTimeout)).size(), 1) << "the reason is shown";
    EXPECT_FALSE(said.contains(T(bt::runDone)));
    // After a failure the progress window has to be gone and the transaction closed, or the next
    // run would start inside the failed one.
    EXPECT_EQ(dx::FWorking, nullptr);
    EXPECT_FALSE(dm.Request1.inTransaction());

    said.clear();
    progress.clear();
    steps = 0;
    failAt = 0;
    screen->btn_bachClick();
    EXPECT_EQ(progress, QStringList({bar0, bar1}));
    EXPECT_TRUE(said.contains(T(bt::runDone))) << said.join(u'|').toStdString();
    // One bill per target and none with the old marker: the two earlier bills were replaced, not
    // kept beside the new ones.
    EXPECT_EQ(bills(), std::to_string(targets) + ":0") << "the run replaced the month's bills";
    // March has 31 days, and each bill has a row for each of them.
    EXPECT_EQ(sv("SELECT count(*) FROM dx_bill_chunggu WHERE clos_mont = '203903'"), std::to_string(targets * 31));
    EXPECT_EQ(dx::FWorking, nullptr);
}
