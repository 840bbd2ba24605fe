// The receivable entry dialogs and lists against this program's copy of the test database,
// offscreen, as a manager (VT0001): the dialogs' checks, the numbers, the bill dates, the
// re-closing of past months and the reconciliation dialog opened with a partner.
#include "bases/pattern/wiring.h"
#include "billing/receivables.h"
#include "billing/receivablescreens.h"
#include "core/common.h"
#include "core/dmf.h"
#include "core/popups.h"
#include "core/session.h"
#include "platform/grid/gridview.h"
#include "support/onmodal.h"
#include "support/searchpaths.h"
#include "support/session.h"
#include "support/shoot.h"
#include "support/testdb.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QToolButton>
#include <QTest>
#include <gtest/gtest.h>
#include <sstream>

using namespace dx;
namespace rt = dx::receivables::texts;

namespace {

// Hands back the single value of a query as text, so tests compare saved rows as one string and
// also take inputs such as names and the server's date from it.
QString qv(const std::string& sql) {
    return QString::fromStdString(dxtest::superValue(sql));
}

class Receivables : public ::testing::Test {
protected:
    // The globals point at members of this fixture, and the popup responder answers mrOk at once,
    // so a message never waits for a user. The responder captures this, which is why TearDown has
    // to put the old one back before the fixture is destroyed.
    void SetUp() override {
        CommonObj = &common;
        previous = SetPopupResponder([this](const PopupRequest& r) {
            said << r.message;
            return PopupAnswer{mrOk, {}};
        });
        dxtest::loginAs(dm, "VT0001");
        DMF = &dm;
    }
    void TearDown() override {
        SetPopupResponder(previous);
        pattern::InstallPatternServices();
        DMF = nullptr;
        CommonObj = nullptr;
        ClearSession();
        // In PostgreSQL the replica role keeps ordinary triggers and foreign key checks from
        // firing, so rows can go in any order; origin turns them on again. Rows are recognised by
        // date alone, so a test that saves under other dates has to delete them itself.
        dxtest::superExec("SET session_replication_role = replica;"
                          "DELETE FROM ar_coll_tbl WHERE coll_date LIKE '2040%' OR coll_date LIKE '2041%';"
                          "DELETE FROM ar_pay_ctrl WHERE ctrl_date LIKE '2040%';"
                          "DELETE FROM ar_con_trx WHERE cont_date LIKE '2040%' OR cont_date >= to_char(CURRENT_DATE, 'YYYYMMDD');"
                          "SET session_replication_role = origin");
    }

    // ShareMode and ShareKey are how a dialog receives its mode and key, so they are set before it
    // is constructed. The result is true only when the dialog closes as accepted; after a save the
    // tests read the new key back from ShareKey.
    template <class Dialog> bool runDialog(const QString& mode, const QString& key, std::function<void(Dialog*)> script) {
        ShareMode = mode;
        ShareKey = key;
        Dialog dialog(nullptr);
        CommonObj->SetDefaultStyle(&dialog);
        // The hook has to be in place before prg_run, which returns only with the dialog's result.
        dxtest::onModal([&dialog, script](QWidget*) {
            script(&dialog);
            // A refused entry leaves the dialog open. Cancelling it here lets prg_run return, and
            // the run then counts as not saved.
            if (dialog.isVisible()) dialog.btn_canc->click();
        });
        return dialog.prg_run() == QDialog::Accepted;
    }
    // Fills in a partner without a lookup: the code is given, the name is read from the partners
    // of publisher 001002, and the field is then marked validated by hand.
    static void partner(TEntryDialog* d, const char* code) {
        d->edt_cust_name->setCodeAndText(QString::fromLatin1(code),
                                         qv(std::string("SELECT cust_name FROM dx_cust_mst WHERE pub_code = '001002' AND cust_code = '") +
                                            code + "'"));
        d->edt_cust_name->setValidated(true);
    }

    TDMF dm;
    TCommon common;
    // Messages in the order they appeared. Nothing clears the list between two runs in one test
    // unless the test does so itself.
    QStringList said;
    PopupResponder previous;
};

// The collection dialog's checks, in the dialog's order, one row each.
struct CollCase {
    const char* name;
    const char* partner; // "" for none
    const char* amount;
    const char* type;    // COLL_TYPE
    const char* issue;   // typed issue date
    bool saved;
    // An empty text also matches a run without any message, because said.value(0) gives an empty
    // string for an empty list.
    const char* message; // the refusal, "" when saved
};

// Deriving from both gives the parameterised cases the fixture's login, cleanup and runDialog.
class CollectionChecks : public Receivables, public ::testing::WithParamInterface<CollCase> {};

TEST_P(CollectionChecks, RefusesOrSaves) {
    const CollCase c = GetParam();
    // The key's parts are separated by '^'. The first is the publisher, under which the saved row
    // is read back below.
    const bool ok = runDialog<TPBP0161F>("I", "001002^xxx^xxx", [&c](TPBP0161F* d) {
        d->dtm_date->setDate(QDate(2040, 1, 15));
        if (*c.partner) partner(d, c.partner);
        d->edt_amt->setText(QString::fromLatin1(c.amount));
        // Typed as a bill first, then the case's type chosen.
        d->cmb_coll_type->setCurrentIndex(d->cmb_coll_type->findData(QStringLiteral("3")));
        // These fields are filled while type 3 is selected, so a later switch to type 2 leaves
        // text in them. The saved row then shows what is dropped: a transfer stores no issue date
        // but keeps the number, the issuer and the bank.
        d->edt_note_no->setText(QStringLiteral("N-77"));
        d->edt_issuer->setText(QStringLiteral("발행인"));
        d->edt_pay_bank->setText(QStringLiteral("국민은행"));
        d->edt_issue_date->setText(QString::fromLatin1(c.issue));
        d->cmb_coll_type->setCurrentIndex(d->cmb_coll_type->findData(QString::fromLatin1(c.type)));
        // Checked after the last change of type, so it shows that the field follows the type
        // chosen now and not the one chosen first.
        EXPECT_EQ(d->edt_issue_date->isEnabled(), receivables::IsBill(QString::fromLatin1(c.type)));
        dxtest::shoot(d, "collection_dialog.png");
        d->btn_post->click();
    });
    EXPECT_EQ(ok, c.saved);
    EXPECT_EQ(said.value(0), QString::fromUtf8(c.message));
    if (c.saved) {
        // COALESCE matters because one NULL would turn the whole joined text into NULL. The two
        // saved cases expect "-5000/2/-/N-77/발행인/국민은행" and "7000/3/20400110/N-77/발행인/국민은행": the
        // amount loses its comma, and the date its dashes.
        EXPECT_EQ(qv("SELECT coll_amt::int || '/' || coll_type || '/' || COALESCE(issue_date, '-') || '/' || note_no || '/' || COALESCE(issuer, '-')"
                     " || '/' || COALESCE(pay_bank, '-') FROM ar_coll_tbl WHERE pub_code = '001002' AND coll_date = '20400115'"),
                  QString::fromLatin1(c.amount).remove(u',') + u'/' + QString::fromLatin1(c.type) + u'/' +
                      (QString::fromLatin1(c.type) == u"3" ? QString::fromLatin1(c.issue).remove(u'-') : QStringLiteral("-")) +
                      QStringLiteral("/N-77/발행인/국민은행"));
    }
}

// Each refused case passes the checks before its own. 2040-02-30 is no calendar day, as February
// 2040 has 29 days, and it is refused only because type 3 uses the date. Zero is refused as an
// amount, while -5,000 is saved.
INSTANTIATE_TEST_SUITE_P(Cases, CollectionChecks,
                         ::testing::Values(CollCase{"NoPartner", "", "1000", "2", "2040-01-10", false, " 거래처를 확인하세요.!!"},
                                           CollCase{"ZeroAmount", "00020001", "0", "2", "2040-01-10", false, " 수금금액을 확인하세요.!!"},
                                           CollCase{"BadIssueDate", "00020001", "1000", "3", "2040-02-30", false,
                                                    " 발행일자를 확인하세요.!!"},
                                           CollCase{"TransferNegativeSavedWithoutDates", "00020001", "-5,000", "2", "2040-01-10", true, ""},
                                           CollCase{"BillKeepsDates", "00020001", "7000", "3", "2040-01-10", true, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

// Three saves on one day take the numbers 0001 to 0003. With 0002 then cancelled, the next has to
// be 0004: counting only the two live rows would give 0003 again, which is already taken.
TEST_F(Receivables, NumbersCountCancelledEntriesAndTheSavedKeyComesBack) {
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(runDialog<TPBP0171F>("I", "001002^xxx^xxx", [](TPBP0171F* d) {
            d->dtm_date->setDate(QDate(2040, 3, 3));
            partner(d, "00020002");
            d->cmb_gb->setCurrentIndex(0);
            d->edt_amt->setText(QStringLiteral("-300"));
            d->btn_post->click();
        }));
    EXPECT_EQ(ShareKey, QStringLiteral("20400303^0003"));
    dxtest::superExec("UPDATE ar_pay_ctrl SET cancel_yn = 'Y' WHERE pub_code = '001002' AND ctrl_date = '20400303' AND ctrl_num = '0002'");
    ASSERT_TRUE(runDialog<TPBP0171F>("I", "001002^xxx^xxx", [](TPBP0171F* d) {
        d->dtm_date->setDate(QDate(2040, 3, 3));
        partner(d, "00020002");
        // Both refusals leave the dialog open with its fields intact, so the third click can save
        // within the same run.
        d->btn_post->click(); // no class chosen
        d->cmb_gb->setCurrentIndex(0);
        d->btn_post->click(); // no amount
        d->edt_amt->setText(QStringLiteral("10"));
        d->btn_post->click();
    }));
    // The list was never cleared, so this equality also proves that the first three saves showed
    // no message.
    EXPECT_EQ(said, (QStringList{rt::chooseCtrlGb, rt::checkCtrlAmount}));
    EXPECT_EQ(ShareKey, QStringLiteral("20400303^0004"));
}

// The re-closing runs for a collection or adjustment of a past month (by the server's clock), and
// never for a note or an entry of the current month. A user the server does not know as the
// session's makes it answer other than OK, so its message shows whenever it runs.
TEST_F(Receivables, ClosesOnlyPastMonthsOfCollectionsAndAdjustments) {
    LoginUserId = QStringLiteral("SOMEONE");
    // Today comes from the database server because the dialog judges past months by that clock;
    // the local date could already lie in another month.
    const QDate today = QDate::fromString(qv("SELECT to_char(CURRENT_DATE, 'YYYYMMDD')"), "yyyyMMdd");
    auto collection = [&](const QDate& day) {
        // Cleared first, so the returned copy holds the messages of this one entry alone.
        said.clear();
        EXPECT_TRUE(runDialog<TPBP0161F>("I", "001002^xxx^xxx", [day](TPBP0161F* d) {
            d->dtm_date->setDate(day);
            partner(d, "00020003");
            d->edt_amt->setText(QStringLiteral("1000"));
            d->btn_post->click();
        }));
        return said;
    };
    EXPECT_EQ(collection(QDate(2040, 5, 5)), QStringList{}) << "a later month is not past";
    // addMonths lands in the previous month whatever the day is, since Qt shortens the day when
    // needed: 31 March becomes the last day of February.
    EXPECT_EQ(collection(today.addMonths(-1)), QStringList{rt::recloseFailed}) << "the previous month is";
    EXPECT_EQ(collection(today), QStringList{}) << "nor is the current one";
    said.clear();
    EXPECT_TRUE(runDialog<TPBP0181F>("I", "001002^20000101^99999^00020003", [today](TPBP0181F* d) {
        d->dtm_date->setDate(today.addMonths(-1));
        d->edt_comments->setText(QStringLiteral("대조"));
        d->btn_post->click();
    }));
    EXPECT_EQ(said, QStringList{}) << "a note never closes a month";
    // The entries dated today and a month ago lie outside the dates TearDown deletes, so they are
    // removed here by partner, amount and missing comment.
    dxtest::superExec("DELETE FROM ar_coll_tbl WHERE cust_code = '00020003' AND coll_amt = 1000 AND comments IS NULL");
}

// A key with a partner as its fourth part opens the note with that partner filled in and locked
// and with class 1 chosen. The first three checks run before anything is typed, so they see what
// the dialog took from the key itself.
TEST_F(Receivables, NoteFromALedgerBelongsToItsPartner) {
    ASSERT_TRUE(runDialog<TPBP0181F>("I", "001002^20400601^99999^00020004", [](TPBP0181F* d) {
        EXPECT_FALSE(d->edt_cust_name->isEnabled());
        EXPECT_EQ(d->edt_cust_name->code(), QStringLiteral("00020004"));
        EXPECT_EQ(d->cmb_gb->currentData().toString(), QStringLiteral("1"));
        d->dtm_date->setDate(QDate(2040, 6, 1));
        d->edt_comments->setText(QStringLiteral("잔액 확인"));
        d->btn_post->click();
    }));
    EXPECT_EQ(ShareKey, QStringLiteral("20400601^0001^장부대조^잔액 확인"));
    // Partner and class are joined without a separator: 00020004 followed by 1.
    EXPECT_EQ(qv("SELECT cust_code || cont_gb FROM ar_con_trx WHERE pub_code = '001002' AND cont_date = '20400601'"),
              QStringLiteral("000200041"));
}

// The lists count their rows and sum their amounts under the amount column (cancelled entries are
// not listed, so not summed); the notes carry no amount and no sum.
// However the first search was started, the rows it lists bring 입력 and 엑셀 with them.
class CollectionSearch : public Receivables, public ::testing::WithParamInterface<dxtest::SearchPath> {};

TEST_P(CollectionSearch, TheFirstSearchEnablesTheRowButtonsWhateverStartedIt) {
    dxtest::superExec("SET session_replication_role = replica;"
                      "INSERT INTO ar_coll_tbl (pub_code, coll_date, coll_num, cust_code, coll_amt, cancel_yn) VALUES"
                      " ('001002', '20400710', '0001', '00020003', 12000, 'N');"
                      "SET session_replication_role = origin");
    // The name is read from the database because the search helper is given the publisher as text.
    const QString publisher = qv("SELECT pub_name FROM dx_pub_mst WHERE pub_code = '001002'");
    TPBP0160F list;
    CommonObj->SetDefaultStyle(&list);
    list.resize(1200, 500);
    list.show();
    // Keyboard focus needs an active window, and some of the search paths go through the keyboard.
    QApplication::setActiveWindow(&list);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&list));
    list.dtm_fdate->setDate(QDate(2040, 7, 1));
    list.dtm_tdate->setDate(QDate(2040, 7, 31));
    // The buttons have to start disabled, or finding them enabled afterwards would prove nothing.
    ASSERT_FALSE(list.btn_ins->isEnabled());
    dxtest::searchBy(&list, GetParam(), publisher);
    ASSERT_EQ(list.qr_main01().recordCount(), 1) << said.join(u'|').toStdString();
    for (QToolButton* b : {list.btn_ins, list.btn_edit, list.btn_del, list.btn_excel})
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
    if (GetParam() == dxtest::SearchPath::TabThenClick) dxtest::shoot(&list, "collections_tab_then_click.png");
}

INSTANTIATE_TEST_SUITE_P(Paths, CollectionSearch,
                         ::testing::Values(dxtest::SearchPath::Enter, dxtest::SearchPath::Click,
                                           dxtest::SearchPath::TabThenClick),
                         [](const auto& info) {
                             // The path is printed through its stream operator, since gtest needs
                             // a string to name the case.
                             std::ostringstream name;
                             name << info.param;
                             return name.str();
                         });

// Of the three collections the cancelled 70000 is left out, so the footers show 2 rows and 12000 -
// 5000 = 7,000.
TEST_F(Receivables, ListsSumTheirAmounts) {
    dxtest::superExec("SET session_replication_role = replica;"
                      "INSERT INTO ar_coll_tbl (pub_code, coll_date, coll_num, cust_code, coll_amt, cancel_yn) VALUES"
                      " ('001002', '20400710', '0001', '00020003', 12000, 'N'),"
                      " ('001002', '20400711', '0001', '00020003', -5000, 'N'),"
                      " ('001002', '20400712', '0001', '00020003', 70000, 'Y');"
                      "INSERT INTO ar_pay_ctrl (pub_code, ctrl_date, ctrl_num, cust_code, ctrl_gb, ctrl_amt, cancel_yn) VALUES"
                      " ('001002', '20400710', '0001', '00020003', '1', 1500, 'N');"
                      "INSERT INTO ar_con_trx (pub_code, cont_date, cont_num, cust_code, cont_gb, cancel_yn) VALUES"
                      " ('001002', '20400710', '0001', '00020003', '1', 'N');"
                      "SET session_replication_role = origin");
    // Takes the lists' common base, so the same steps serve all three screens. Each footer comes
    // back as FIELD=text in column order.
    auto footers = [](TEntryList& list) {
        list.edt_pub_name->setCodeAndText(QStringLiteral("001002"), QStringLiteral("x"));
        list.edt_pub_name->setValidated(true);
        list.dtm_fdate->setDate(QDate(2040, 7, 1));
        list.dtm_tdate->setDate(QDate(2040, 7, 31));
        list.OpenList();
        QStringList out;
        grid::GridView* view = list.gridView();
        // Columns without a footer add nothing, so the single entry expected for the notes also
        // proves that they show no sum.
        for (int c = 0; c < view->columnCount(); ++c)
            if (const std::optional<QString> t = view->footerText(c, 0)) out << view->column(c).fieldName + u'=' + *t;
        return out;
    };
    TPBP0160F collections;
    collections.resize(1200, 500);
    collections.show();
    EXPECT_EQ(footers(collections), (QStringList{QStringLiteral("COLL_DATE=[ 2 ] 건"), QStringLiteral("COLL_AMT=7,000")}));
    dxtest::shoot(&collections, "collections.png");
    TPBP0170F adjustments;
    EXPECT_EQ(footers(adjustments), (QStringList{QStringLiteral("CTRL_DATE=[ 1 ] 건"), QStringLiteral("CTRL_AMT=1,500")}));
    TPBP0180F notes;
    EXPECT_EQ(footers(notes), QStringList{QStringLiteral("CONT_DATE=[ 1 ] 건")});
}

} // namespace
