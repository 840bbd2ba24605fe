// The publishers and partners screens and dialogs against this program's copy of the test
// database, driven offscreen as staff of the logistics firm (VT0001 supervisor, VT0002 not) or a
// publisher's user (HB0001 of 001002).
#include "bases/pattern/patterntexts.h"
#include "bases/pattern/wiring.h"
#include "core/common.h"
#include "core/dmf.h"
#include "core/popups.h"
#include "core/session.h"
#include "masterdata/partnerscreen.h"
#include "masterdata/publisherdialog.h"
#include "masterdata/publishers.h"
#include "masterdata/publisherscreen.h"
#include "masterdialogs/partnerdialog.h"
#include "masterdialogs/partners.h"
#include "platform/grid/gridview.h"
#include "platform/middleware/dxerror.h"
#include "platform/middleware/query.h"
#include "platform/modelroles.h"
#include "support/onmodal.h"
#include "support/session.h"
#include "support/testdb.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <thread>

using namespace dx;
namespace pt = dx::partners::texts;
namespace ut = dx::publishers::texts;

namespace {

// Expected values are read through this shorthand, apart from the session under test, so that
// user's row filters cannot shrink both sides of a comparison.
std::string sv(const std::string& sql) {
    return dxtest::superValue(sql);
}
// QString::fromStdString reads the bytes as UTF-8, so Korean text compares correctly with
// QStringLiteral values.
QString qv(const std::string& sql) {
    return QString::fromStdString(sv(sql));
}

using dxtest::connectAs;

// Runs on the connection it is given, so the rights of that connection's user apply. Refusal tests
// rely on the DxError passing through here uncaught. Only the first field of the first row is
// read.
QString valueAs(mw::Connection& c, const QString& sql) {
    mw::Query q(&c);
    q.setSql(sql);
    q.open();
    return q.field(0).asString();
}

// A partner of the tests (removed again in TearDown).
void addPartner(const char* pub, const char* cust, const char* rate) {
    // The rate goes in without quotes, so "0" becomes a number and "NULL" becomes SQL null.
    // cre_emp 'TEST' is what the bulk rate test selects its rows by, and mod_emp has to be a real
    // user or the partner list would leave the row out.
    dxtest::superExec(std::string("INSERT INTO dx_cust_mst (pub_code, cust_code, cust_name, cust_name_alt, "
                                  "cust_type, out_type, start_date, out_rate, cre_emp, mod_emp) VALUES ('") +
                      pub + "', '" + cust + "', '시험거래처 " + cust + "', '시험', '01', '1', '20240102', " + rate +
                      ", 'TEST', 'VT0001')");
}

// Fixture that replaces popups with recorded answers. A test signs in with login(), then either
// opens a list screen or runs one dialog through runDialog(), and afterwards compares `said` and
// the database with what it expects.
class Masters : public ::testing::Test {
protected:
    void SetUp() override {
        CommonObj = &common;
        // Messages are recorded in the order they appear, so a test can check both the wording and
        // the sequence. An input box gets `typed` as its answer, and other popups get OK unless
        // their exact text is in `answerNo`.
        previous = SetPopupResponder([this](const PopupRequest& r) {
            said << r.message;
            if (r.routine == PopupRoutine::InputBoxEx) return PopupAnswer{mrOk, typed};
            return PopupAnswer{answerNo.contains(r.message) ? mrCancel : mrOk, {}};
        });
    }
    // The screens are deleted first, while DMF and CommonObj still point to live objects.
    // Installing the pattern services again replaces hooks set by a test, such as the find dialog
    // of the copy test.
    void TearDown() override {
        delete pubList;
        delete custList;
        pubList = nullptr;
        custList = nullptr;
        SetPopupResponder(previous);
        pattern::InstallPatternServices();
        DMF = nullptr;
        CommonObj = nullptr;
        ClearSession();
        // IS DISTINCT FROM also matches rows whose cre_emp is null, which <> would skip. Rows
        // created by ADMIN stay, and of their columns only ord_pw is reset here, so a test that
        // changes another one has to put it back if later tests depend on it.
        dxtest::superExec("DELETE FROM dx_cust_mst WHERE cre_emp IS DISTINCT FROM 'ADMIN';"
                          "DELETE FROM dx_pub_mst WHERE cre_emp IS DISTINCT FROM 'ADMIN';"
                          "DELETE FROM ba_cust_mst WHERE cre_emp IS DISTINCT FROM 'ADMIN';"
                          "TRUNCATE dx_cust_mst_save, dx_trx_hdr, dx_ret_hdr;"
                          "UPDATE dx_pub_mst SET ord_pw = NULL");
    }

    // Has to run before a screen or dialog is opened, because DMF is null until then.
    void login(const char* userId) {
        dxtest::loginAs(dm, userId);
        DMF = &dm;
    }

    // Takes the member pointer by reference, so the new screen is stored in pubList or custList
    // and TearDown deletes it. Call it once per member and test, as a second call would drop the
    // first pointer. Showing a window is asynchronous, hence the wait for it to become active.
    template <class Screen> Screen* open(Screen*& screen) {
        screen = new Screen;
        CommonObj->SetDefaultStyle(screen);
        screen->resize(1100, 600);
        screen->show();
        QApplication::setActiveWindow(screen);
        EXPECT_TRUE(QTest::qWaitForWindowActive(screen));
        return screen;
    }
    // Needs custList to be open. Code and name are set together and then marked as validated by
    // hand, because no lookup runs here.
    void choosePublisher(const char* pub) {
        custList->edt_pub_name->setCodeAndText(
            QString::fromLatin1(pub), qv(std::string("SELECT pub_name FROM dx_pub_mst WHERE pub_code = '") + pub + "'"));
        custList->edt_pub_name->setValidated(true);
    }

    // Runs one dialog from start to finish and returns true only if it ended as Accepted. Mode and
    // key travel in the globals ShareMode and ShareKey, which are set before the dialog is
    // constructed. After a save, tests read the resulting code from ShareKey.
    template <class Dialog>
    bool runDialog(const QString& mode, const QString& key, std::function<void(Dialog*)> script) {
        ShareMode = mode;
        ShareKey = key;
        Dialog dialog(nullptr);
        CommonObj->SetDefaultStyle(&dialog);
        // The script is registered before prg_run(), which blocks until the dialog closes. If the
        // script leaves the dialog open, for example after a refused save, it is cancelled here,
        // as the modal loop would otherwise never return.
        dxtest::onModal([&dialog, script](QWidget*) {
            script(&dialog);
            if (dialog.isVisible()) dialog.btn_canc->click();
        });
        return dialog.prg_run() == QDialog::Accepted;
    }
    // Does nothing if the widget is null or not a line edit, so a wrong field name shows up only
    // in a later check.
    static void setText(QWidget* w, const QString& text) {
        if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(text);
    }
    // A failed ASSERT here leaves only this helper, and the calling test goes on. An unknown code
    // gives index -1, which clears the selection.
    static void setCombo(QWidget* w, const QString& code) {
        auto* c = qobject_cast<QComboBox*>(w);
        ASSERT_NE(c, nullptr);
        c->setCurrentIndex(c->findData(code));
    }
    // Fills the five fields that the save checks ask for, so that posting goes through.
    static void fillPublisher(TPAP0071F* d, const QString& name) {
        setCombo(d->EditorOf("STORE_GB"), "1");
        setText(d->EditorOf("PUB_NAME"), name);
        setText(d->EditorOf("PUB_NAME_ALT"), name);
        setText(d->EditorOf("TAX_REG_NUM"), "1234567890");
        setText(d->EditorOf("REP_NAME"), QStringLiteral("홍대표"));
    }
    // CUST_STATUS is left out because a new partner already has a value there. The check test has
    // to empty it before that refusal can appear.
    static void fillPartner(TPAP0081F* d, const QString& name) {
        setText(d->EditorOf("CUST_NAME"), name);
        setText(d->EditorOf("CUST_NAME_ALT"), name);
        setCombo(d->EditorOf("OUT_TYPE"), "1");
        setCombo(d->EditorOf("CUST_TYPE"), "01");
    }

    TDMF dm;
    TCommon common;
    // Owned by the fixture. They stay null in tests that only run dialogs, and deleting null is
    // harmless.
    TPAP0070F* pubList = nullptr;
    TPAP0080F* custList = nullptr;
    // Collects popup messages over the whole test, so tests clear it just before the action whose
    // messages they compare.
    QStringList said;
    QStringList answerNo;
    QString typed;
    PopupResponder previous;
};

// ---- publishers ---------------------------------------------------------------------------------

TEST(PublisherCodes, FirstIsGroupAnd001AndTheNextFollowsTheHighestWithoutFillingGaps) {
    // ON CONFLICT lets the test start even if the group is still there from an interrupted run.
    dxtest::superExec("INSERT INTO dx_pub_grp (grp_code, grp_name) VALUES ('009', '시험그룹') ON CONFLICT DO NOTHING");
    struct Case {
        std::string before;
        std::string expected;
    };
    // The cases build on each other, so their order matters. With 009001 present the next code is
    // 009002. Once 009041 is added it is 009042, and the free serials 002 to 040 are not used.
    const std::vector<Case> cases = {
        {"SELECT 1", "009001"},
        {"INSERT INTO dx_pub_mst (pub_code, grp_code, cre_emp) VALUES ('009001', '009', 'TEST')", "009002"},
        {"INSERT INTO dx_pub_mst (pub_code, grp_code, cre_emp) VALUES ('009041', '009', 'TEST')", "009042"},
    };
    for (const Case& c : cases) {
        dxtest::superExec(c.before);
        EXPECT_EQ(sv("SELECT fn_new_pub_code('009')"), c.expected);
    }
    // Serial 999 is the last: the next insert fails on the key instead of taking a wrong code.
    dxtest::superExec("INSERT INTO dx_pub_mst (pub_code, grp_code, cre_emp) VALUES ('009999', '009', 'TEST')");
    EXPECT_ANY_THROW(sv("SELECT fn_new_pub_code('009')"));
    // This is a plain TEST without the fixture's TearDown, so it removes its own rows, the
    // publishers before their group.
    dxtest::superExec("DELETE FROM dx_pub_mst WHERE grp_code = '009'; DELETE FROM dx_pub_grp WHERE grp_code = '009'");
}

TEST_F(Masters, PublisherListLeavesOutThePasswordTheFirmAndRowsWithoutAKnownModifier) {
    // No user has the id 'GONE', so the list has to drop this publisher although its other values
    // fit.
    dxtest::superExec("UPDATE dx_pub_mst SET mod_emp = 'GONE' WHERE pub_code = '001007'");
    login("VT0001");
    open(pubList);
    EXPECT_TRUE(pubList->pn_pub_name->isHidden());
    EXPECT_TRUE(pubList->btn_del->isHidden());
    pubList->btn_openClick();
    pattern::PatternDataset& d = pubList->qr_main01();
    // The expected count states the list's rule: group 001, not the firm itself (dist_yn 'N') and
    // not the row whose modifier is unknown.
    EXPECT_EQ(QString::number(d.recordCount()),
              qv("SELECT count(*) FROM dx_pub_mst WHERE grp_code = '001' AND dist_yn = 'N' AND pub_code <> '001007'"));
    QAbstractItemModel* model = d.model();
    // Makes sure that the loop below really walks through the columns. With an empty model it
    // would pass without checking anything.
    ASSERT_GT(model->columnCount(), 40);
    for (int c = 0; c < model->columnCount(); ++c)
        EXPECT_NE(model->headerData(c, Qt::Horizontal, FieldNameRole).toString().toUpper(), "ORD_PW");
    EXPECT_TRUE(d.value("ORD_PW").isNull());
    // 001001 is missing because of the dist_yn condition and 001007 because of its modifier.
    EXPECT_FALSE(d.locate("PUB_CODE", "001001"));
    EXPECT_FALSE(d.locate("PUB_CODE", "001007"));

    pubList->cmb_store_gb->setCurrentIndex(pubList->cmb_store_gb->findData("2"));
    // The blanks around the text are dropped and the rest matches anywhere in the name, which is
    // why the expected count uses '%북스%'. It is combined with the store filter.
    pubList->edt_cust_name->setText(QStringLiteral(" 북스 "));
    pubList->btn_openClick();
    EXPECT_EQ(QString::number(d.recordCount()),
              qv("SELECT count(*) FROM dx_pub_mst WHERE grp_code = '001' AND dist_yn = 'N' AND store_gb = '2' "
                 "AND pub_name LIKE '%북스%' AND pub_code <> '001007'"));
    // TearDown does not restore mod_emp, and without this line later tests would also miss the
    // publisher.
    dxtest::superExec("UPDATE dx_pub_mst SET mod_emp = 'ADMIN' WHERE pub_code = '001007'");
}

TEST_F(Masters, InsertedPublisherTakesTheNextCodeOfTheGroupAndBecomesTheCurrentRow) {
    login("VT0001");
    open(pubList);
    pubList->btn_openClick();
    // Worked out before the insert, since the new row would raise the maximum. If the highest code
    // were 001041, substr from position 4 gives 041, plus one is 42, and padding makes it 001042.
    const std::string expected = sv("SELECT '001' || lpad((max(substr(pub_code, 4))::int + 1)::text, 3, '0') "
                                    "FROM dx_pub_mst WHERE grp_code = '001'");
    // Registered before btn_insClick(), because that call returns only after the modal dialog has
    // closed.
    dxtest::onModal([](QWidget* w) {
        auto* d = qobject_cast<TPAP0071F*>(w);
        EXPECT_EQ(d->windowTitle(), ut::insertCaption);
        EXPECT_EQ(d->dtm_start_date->date(), QDate::currentDate());
        fillPublisher(d, QStringLiteral("새내기출판"));
        d->btn_post->click();
    });
    pubList->btn_insClick();
    // The dialog hands the saved code back in ShareKey, and the list then stands on the row with
    // that code.
    EXPECT_EQ(ShareKey.toStdString(), expected);
    EXPECT_EQ(pubList->qr_main01().value("PUB_CODE").toString().toStdString(), expected);
    // The fields are joined into one string: group 001, then N, Y, N for the three flags, VT0001
    // as creator and as modifier, today's date, and true for no password. A null in any joined
    // column would make the whole string null and fail the comparison too.
    EXPECT_EQ(sv("SELECT grp_code || dist_yn || use_yn || interface_yn || cre_emp || mod_emp || start_date || "
                 "(ord_pw IS NULL)::text FROM dx_pub_mst WHERE pub_code = '" + expected + "'"),
              "001NYNVT0001VT0001" + QDate::currentDate().toString("yyyyMMdd").toStdString() + "true");
}

TEST_F(Masters, PublisherChecksRefuseInOrderAndFocusTheirField) {
    login("VT0001");
    said.clear();
    EXPECT_FALSE(runDialog<TPAP0071F>("I", "xxxxx", [](TPAP0071F* d) {
        const QList<QPair<const char*, QString>> steps = {
            {"STORE_GB", ut::needStore},     {"PUB_NAME", ut::needName}, {"PUB_NAME_ALT", ut::needNameAlt},
            {"TAX_REG_NUM", ut::needTaxRegNum}, {"REP_NAME", ut::needRepName}};
        // Each round presses save, expects the focus on the first field still missing, and fills
        // only that field. The next press therefore stops one check later. Nothing is posted after
        // the last field is filled, so the dialog is cancelled and the run returns false.
        for (const auto& [field, message] : steps) {
            d->btn_post->click();
            EXPECT_EQ(d->focusWidget(), d->EditorOf(field)) << field;
            if (QString(field) == "STORE_GB")
                setCombo(d->EditorOf(field), "1");
            else
                setText(d->EditorOf(field), field == QString("TAX_REG_NUM") ? "1112233333" : "이름");
        }
    }));
    EXPECT_EQ(said, (QStringList{ut::needStore, ut::needName, ut::needNameAlt, ut::needTaxRegNum, ut::needRepName}));
}

TEST_F(Masters, EditKeepsTheCreationStampAndThePasswordUnlessItIsTyped) {
    // A fixed old stamp makes it visible if saving an edit overwrites the creation date or user.
    dxtest::superExec("UPDATE dx_pub_mst SET cre_date = '2001-02-03 04:05:06', cre_emp = 'ADMIN' WHERE pub_code = '001002'");
    login("VT0001");
    // ASSERT, because the rest of the test reads the password that this run stores. On failure the
    // recorded popups show which check refused.
    ASSERT_TRUE(runDialog<TPAP0071F>("U", "001002", [](TPAP0071F* d) {
        EXPECT_EQ(d->edt_ord_pw->echoMode(), QLineEdit::Password);
        EXPECT_EQ(d->edt_ord_pw->text(), QString());
        d->edt_ord_pw->setText("Abc!2345");
        d->btn_post->click();
    })) << said.join(u'|').toStdString();
    EXPECT_EQ(ShareKey, QStringLiteral("001002"));
    EXPECT_EQ(sv("SELECT cre_date::text || '|' || cre_emp || '|' || mod_emp FROM dx_pub_mst WHERE pub_code = '001002'"),
              "2001-02-03 04:05:06|ADMIN|VT0001");
    // At rest the table holds ciphertext only.
    const std::string raw = sv("SELECT encode(ord_pw, 'hex') FROM dx_pub_mst WHERE pub_code = '001002'");
    // The typed password has 8 bytes, or 16 hex digits, so more than 40 digits cannot be the plain
    // text alone.
    EXPECT_GT(raw.size(), 40u);
    EXPECT_EQ(raw.find("4162632132333435"), std::string::npos); // "Abc!2345" in hex
    // The escape format shows printable bytes as they are, so this looks for the plain text in a
    // second encoding.
    EXPECT_EQ(sv("SELECT encode(ord_pw, 'escape') LIKE '%Abc!2345%' FROM dx_pub_mst WHERE pub_code = '001002'"),
              "f");

    // Saved again without touching the password: the ciphertext stays as it is.
    ASSERT_TRUE(runDialog<TPAP0071F>("U", "001002", [](TPAP0071F* d) {
        // The stored password is loaded back in readable form. Untouched therefore means equal to
        // the loaded text, not an empty field.
        EXPECT_EQ(d->edt_ord_pw->text(), QStringLiteral("Abc!2345"));
        setText(d->EditorOf("ETC"), QStringLiteral("비고 고침"));
        d->btn_post->click();
    }));
    EXPECT_EQ(sv("SELECT encode(ord_pw, 'hex') || etc FROM dx_pub_mst WHERE pub_code = '001002'"),
              raw + "비고 고침");
}

TEST_F(Masters, OnlyGroupStaffAndThePublishersOwnUsersReadThePasswordBack) {
    login("VT0001");
    // Stored through the program's own SQL under VT0001, so the cases below read what a real save
    // would have written.
    pattern::PatternServices().execSql(publishers::SetOrderPasswordSql("001002", "pw-0102"));
    struct Case {
        const char* user;
        const char* pub;
        const char* expected; // nullptr: refused
    };
    const std::vector<Case> cases = {
        {"VT0001", "001002", "pw-0102"},
        {"VT0002", "001002", "pw-0102"},
        {"ADMIN", "001002", "pw-0102"},
        {"HB0001", "001002", "pw-0102"},
        {"PS0001", "001002", nullptr},
        {"HB0001", "001003", nullptr},
    };
    for (const Case& c : cases) {
        mw::Connection db;
        connectAs(db, c.user);
        // coalesce turns a missing password into an empty string, so null cannot pass for a
        // refusal. A user without the right has to get an error.
        const QString sql = QStringLiteral("SELECT coalesce(dx_pub_ord_pw('%1'), '')").arg(c.pub);
        if (c.expected)
            EXPECT_EQ(valueAs(db, sql), QString::fromUtf8(c.expected)) << c.user << c.pub;
        else
            EXPECT_THROW(valueAs(db, sql), mw::DxError) << c.user << c.pub;
    }
    // The same user can neither set a password nor read the dx_secret table directly.
    mw::Connection other;
    connectAs(other, "PS0001");
    EXPECT_THROW(valueAs(other, "SELECT dx_pub_ord_pw_set('001002', 'x')"), mw::DxError);
    EXPECT_THROW(valueAs(other, "SELECT value FROM dx_secret"), mw::DxError);
}

TEST_F(Masters, PublisherUserChangesOnlyItsOwnRowAndNotTheStaffOnlyFields) {
    login("HB0001");
    open(pubList);
    pubList->btn_openClick();
    EXPECT_EQ(pubList->qr_main01().recordCount(), 1);
    EXPECT_TRUE(runDialog<TPAP0071F>("U", "001002", [](TPAP0071F* d) {
        // A staff-only field without an editor in this dialog is skipped. Those that have one must
        // be disabled for a publisher's user.
        for (const QString& f : publishers::StaffOnlyFields())
            if (QWidget* w = d->EditorOf(f)) {
                EXPECT_FALSE(w->isEnabled()) << f.toStdString();
            }
        setText(d->EditorOf("ETC"), QStringLiteral("출판사 메모"));
        d->btn_post->click();
    }));
    EXPECT_EQ(qv("SELECT etc || dist_yn || grp_code FROM dx_pub_mst WHERE pub_code = '001002'"),
              QStringLiteral("출판사 메모N001"));
    // The disabled editors are only the screen's side of the rule. Here the same session sends the
    // UPDATE directly, and the database has to refuse it.
    mw::Query q(&dm.Request1);
    q.setSql(QStringLiteral("UPDATE dx_pub_mst SET dist_yn = 'Y' WHERE pub_code = '001002'"));
    EXPECT_THROW(q.execSql(), mw::DxError);
    mw::Query other(&dm.Request1);
    other.setSql(QStringLiteral("UPDATE dx_pub_mst SET etc = 'x' WHERE pub_code = '001003'"));
    // Another publisher's row does not raise an error: the statement simply matches no row, so the
    // count is 0.
    EXPECT_EQ(other.execSql(), 0);
}

// ---- partners -----------------------------------------------------------------------------------

TEST(PartnerRates, AnswersAreNumbersFrom0To100) {
    struct Case {
        const char* answer;
        std::optional<double> rate;
        QString refusal;
    };
    // Blanks around the number are dropped and both limits are allowed. 101 is a number outside
    // the range, while -5 is refused as not numeric because of its sign.
    const std::vector<Case> cases = {
        {"12.5", 12.5, {}},       {" 70 ", 70, {}},          {"0", 0, {}},
        {"100", 100, {}},         {"101", {}, pt::rateOutOfRange}, {"1a", {}, pt::rateNotNumeric},
        {"1.2.3", {}, pt::rateNotNumeric}, {"-5", {}, pt::rateNotNumeric}, {".", {}, pt::rateNotNumeric},
    };
    for (const Case& c : cases) {
        // Each answer yields either a rate or a refusal text, with the other one left empty.
        const partners::RateAnswer a = partners::ParseRate(QString::fromUtf8(c.answer));
        EXPECT_EQ(a.rate, c.rate) << c.answer;
        EXPECT_EQ(a.refusal, c.refusal) << c.answer;
    }
}

TEST_F(Masters, PartnerCodesStartAtPrefix0001AndFollowTheHighestAlsoForTheImports) {
    login("VT0001");
    struct Case {
        const char* pub;
        std::string before;
        QString expected;
    };
    // A code is the last four characters of the publisher code plus a four-digit serial, so 001006
    // starts at 00060001. In the second case X0060041 supplies the serial 41, and the next code is
    // 00060042 with the regular prefix. The cases share the table, so their order counts.
    const QList<Case> cases = {
        {"001006", "SELECT 1", "00060001"},
        {"001006", "INSERT INTO dx_cust_mst (pub_code, cust_code, cre_emp, mod_emp) VALUES "
                   "('001006', 'X0060041', 'TEST', 'VT0001')",
         "00060042"},
        {"001002", "SELECT 1", "00020026"},
    };
    for (const Case& c : cases) {
        dxtest::superExec(c.before);
        // As the order imports call it: "I" and the publisher with a placeholder.
        EXPECT_TRUE(runDialog<TPAP0081F>("I", QString::fromLatin1(c.pub) + "^xxxxxx", [](TPAP0081F* d) {
            fillPartner(d, QStringLiteral("수입 거래처"));
            d->btn_post->click();
        }));
        EXPECT_EQ(ShareKey, c.expected);
        // After the publisher code, 1YY1N stands for cust_status 1, active_flag Y, new_yn Y,
        // direct_gb 1 and ret_req N. fillPartner() sets none of these, so they are the defaults of
        // a new partner.
        EXPECT_EQ(qv("SELECT pub_code || cust_status || active_flag || new_yn || direct_gb || ret_req || start_date "
                     "FROM dx_cust_mst WHERE cust_code = '" + c.expected.toStdString() + "'"),
                  QString::fromLatin1(c.pub) + "1YY1N" + QDate::currentDate().toString("yyyyMMdd"));
    }
    // "U" with "pub^cust" changes that partner under its own publisher.
    dxtest::superExec("UPDATE dx_cust_mst SET limit_amt = 8000000, out_rate = 62.5 WHERE cust_code = '00060042'");
    EXPECT_TRUE(runDialog<TPAP0081F>("U", "001006^00060042", [](TPAP0081F* d) {
        EXPECT_EQ(d->windowTitle(), pt::editCaption);
        // Numbers are loaded as plain text, without thousands separators or padded decimals.
        EXPECT_EQ(qobject_cast<QLineEdit*>(d->EditorOf("LIMIT_AMT"))->text(), QStringLiteral("8000000"));
        EXPECT_EQ(qobject_cast<QLineEdit*>(d->EditorOf("OUT_RATE"))->text(), QStringLiteral("62.5"));
        setText(d->EditorOf("COMMENTS"), QStringLiteral("수정됨"));
        d->btn_post->click();
    }));
    EXPECT_EQ(ShareKey, QStringLiteral("00060042"));
    EXPECT_EQ(qv("SELECT comments FROM dx_cust_mst WHERE pub_code = '001006' AND cust_code = '00060042'"),
              QStringLiteral("수정됨"));
}

TEST_F(Masters, TwoSessionsAddingAPartnerAtOnceBothSucceed) {
    mw::Connection first, second;
    connectAs(first, "VT0001");
    connectAs(second, "HB0001");
    // Takes a code and inserts the partner within the caller's open transaction. Committing is
    // left to the caller, so the test decides how long the first session holds its new code.
    auto allocateAndInsert = [](mw::Connection& c, const QString& who) {
        const mw::SqlRequest codeSql = partners::NewCodeSql(QStringLiteral("001002"));
        mw::Query q(&c);
        q.setSql(codeSql.lines);
        for (const auto& [p, v] : codeSql.params)
            q.addParam(p, v);
        q.open();
        const QString code = q.field(0).asString();
        mw::Query ins(&c);
        ins.setSql(QStringLiteral("INSERT INTO dx_cust_mst (pub_code, cust_code, cust_name, cre_emp, mod_emp) "
                                  "VALUES ('001002', :CODE, :NAME, :WHO, :WHO)"));
        ins.addParam("CODE", code);
        ins.addParam("NAME", who);
        ins.addParam("WHO", who);
        ins.execSql();
        return code;
    };
    // The first session has inserted 00020026 but not committed. The second must wait for it when
    // it asks for a code: otherwise it would also work out 00020026 and fail on the key.
    first.startTransaction();
    const QString firstCode = allocateAndInsert(first, QStringLiteral("VT0001"));
    QString secondCode;
    std::string secondError;
    // Exceptions are caught inside the thread, because one that left the thread function would end
    // the whole program. The text is handed over and checked after the join.
    std::thread other([&] {
        try {
            second.startTransaction();
            secondCode = allocateAndInsert(second, QStringLiteral("HB0001"));
            second.commit();
        } catch (const std::exception& e) {
            secondError = e.what();
        }
    });
    // Gives the second session time to reach its allocation while the first transaction is still
    // open. If it arrives later it sees the committed row, and the expected codes stay the same.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    first.commit();
    // The thread writes secondCode and secondError without a lock, so they may be read only after
    // this join.
    other.join();
    EXPECT_EQ(secondError, "");
    EXPECT_EQ(firstCode, QStringLiteral("00020026"));
    EXPECT_EQ(secondCode, QStringLiteral("00020027"));
}

TEST_F(Masters, PartnerChecksRefuseInOrderAndEndDateMustBeADate) {
    struct Case {
        QString endDate;
        QStringList expectedSaid;
        bool saved;
    };
    // An end date is optional. 20240229 passes because 2024 is a leap year, 20230231 is no
    // calendar day, and 2024 alone is not a full date.
    const QList<Case> cases = {
        {"", {}, true},
        {"20240229", {}, true},
        {"20230231", {pt::checkEndDate}, false},
        {"2024", {pt::checkEndDate}, false},
    };
    login("VT0001");
    for (const Case& c : cases) {
        said.clear();
        const bool saved = runDialog<TPAP0081F>("I", "001003^xxxxxx", [&](TPAP0081F* d) {
            fillPartner(d, QStringLiteral("종료일 검사"));
            setText(d->EditorOf("END_DATE"), c.endDate);
            d->btn_post->click();
        });
        EXPECT_EQ(said, c.expectedSaid) << c.endDate.toStdString();
        EXPECT_EQ(saved, c.saved) << c.endDate.toStdString();
    }
    said.clear();
    EXPECT_FALSE(runDialog<TPAP0081F>("I", "001003^xxxxxx", [](TPAP0081F* d) {
        const QList<QPair<const char*, const char*>> steps = {
            {"CUST_NAME", "이름"}, {"CUST_NAME_ALT", "상호"}, {"CUST_STATUS", "1"}, {"OUT_TYPE", "1"}, {"CUST_TYPE", "01"}};
        // The status arrives preset, so it is emptied here. Otherwise its check would pass and the
        // third expected message would be missing.
        setCombo(d->EditorOf("CUST_STATUS"), "");
        // As in the publisher test, each press of save is refused by the next field in turn. The
        // editor's type decides whether the value is chosen by code or typed.
        for (const auto& [field, value] : steps) {
            d->btn_post->click();
            EXPECT_EQ(d->focusWidget(), d->EditorOf(field)) << field;
            if (qobject_cast<QComboBox*>(d->EditorOf(field)))
                setCombo(d->EditorOf(field), value);
            else
                setText(d->EditorOf(field), QString::fromUtf8(value));
        }
    }));
    EXPECT_EQ(said, (QStringList{pt::needName, pt::needNameAlt, pt::needStatus, pt::needOutType, pt::needCustType}));
}

TEST_F(Masters, DeleteIsRefusedForAnySlipHeaderCancelledOrNotAndArchivesOtherwise) {
    addPartner("001004", "00049001", "0");
    // Both slips have cancel_yn 'Y', the weaker case: if a cancelled slip blocks the delete, the
    // check does not look at that flag.
    const QList<QPair<std::string, QString>> cases = {
        {"INSERT INTO dx_trx_hdr (header_id, pub_code, trx_date, trx_num, cust_code, cancel_yn) "
         "VALUES ('CH', '001004', '20240101', '0001', '00049001', 'Y')",
         pt::usedBySales},
        {"INSERT INTO dx_ret_hdr (header_id, pub_code, ret_date, ret_num, cust_code, cancel_yn) "
         "VALUES ('RH', '001004', '20240101', '0001', '00049001', 'Y')",
         pt::usedByReturns},
    };
    login("VT0001");
    open(custList);
    choosePublisher("001004");
    custList->btn_openClick();
    for (const auto& [slip, message] : cases) {
        // Both tables are emptied first, so only the slip of this case can cause the refusal.
        dxtest::superExec("TRUNCATE dx_trx_hdr, dx_ret_hdr;" + slip);
        ASSERT_TRUE(custList->qr_main01().locate("CUST_CODE", "00049001"));
        said.clear();
        custList->btn_delClick();
        // The question comes first and is answered with OK. The refusal follows after that, so it
        // does not depend on what the user answers.
        EXPECT_EQ(said, (QStringList{pattern::texts::askDelete, message}));
        EXPECT_EQ(sv("SELECT count(*) FROM dx_cust_mst WHERE cust_code = '00049001'"), "1");
        // A refused delete must not leave a copy in the archive table either.
        EXPECT_EQ(sv("SELECT count(*) FROM dx_cust_mst_save"), "0");
    }
    dxtest::superExec("TRUNCATE dx_trx_hdr, dx_ret_hdr");
    const int rows = custList->qr_main01().recordCount();
    // Deleting works on the current row, so the partner is located again before the click.
    ASSERT_TRUE(custList->qr_main01().locate("CUST_CODE", "00049001"));
    custList->btn_delClick();
    EXPECT_EQ(SaveErrYn, QStringLiteral("N"));
    EXPECT_EQ(sv("SELECT count(*) FROM dx_cust_mst WHERE cust_code = '00049001'"), "0");
    // The archive row carries the partner's own values plus the user and time of the deletion.
    EXPECT_EQ(sv("SELECT del_emp || '|' || pub_code || '|' || cust_name || '|' || (del_date IS NOT NULL)::text "
                 "FROM dx_cust_mst_save"),
              "VT0001|001004|시험거래처 00049001|true");
    EXPECT_EQ(custList->qr_main01().recordCount(), rows - 1);
    // The session's connection is shared, so a transaction left open would take in whatever runs
    // on it next.
    EXPECT_FALSE(dm.Request1.inTransaction());
}

TEST_F(Masters, BulkRateChangesOnlyRateZeroRowsUnderEachRowsOwnPublisherOrNothing) {
    // Covers zero, another rate and no rate at all, plus a zero under a second publisher. Only the
    // two zeros may change, since null does not count as zero.
    addPartner("001004", "00049001", "0");
    addPartner("001004", "00049002", "7");
    addPartner("001004", "00049003", "NULL");
    addPartner("001005", "00059001", "0");
    login("VT0001");
    open(custList);
    // The names given by addPartner() start with this text, so the filter keeps the test data's
    // other partners out of the bulk change.
    custList->edt_cust_name->setText(QStringLiteral("시험거래처"));
    custList->btn_openClick(); // every publisher of the group
    ASSERT_EQ(custList->qr_main01().recordCount(), 4);
    // Puts the rates into one line ordered by code, with '-' for null, so a single comparison
    // covers changed and unchanged rows.
    const std::string rates = "SELECT string_agg(cust_code || '=' || coalesce(out_rate::text, '-'), ',' "
                              "ORDER BY cust_code) FROM dx_cust_mst WHERE cre_emp = 'TEST'";
    const std::string before = sv(rates);
    for (const char* bad : {"1.2.3", "1a", "101"}) {
        typed = QString::fromLatin1(bad);
        said.clear();
        custList->N1Click();
        EXPECT_EQ(said.size(), 2) << bad; // the prompt and the refusal, no question
        EXPECT_EQ(sv(rates), before) << bad;
    }
    typed = QStringLiteral("12.5");
    said.clear();
    custList->N1Click();
    EXPECT_EQ(said, (QStringList{pt::ratePrompt, pt::askBulkRate, pt::saved}));
    EXPECT_EQ(sv(rates), "00049001=12.5,00049002=7,00049003=-,00059001=12.5");

    // A failure on the way writes nothing.
    dxtest::superExec("UPDATE dx_cust_mst SET out_rate = 0 WHERE cust_code IN ('00049001', '00059001');"
                      "ALTER TABLE dx_cust_mst ADD CONSTRAINT test_rate CHECK (cust_code <> '00059001' OR out_rate = 0)");
    // Searches again so that the list holds the rates just set back to 0. `typed` is still 12.5,
    // which the new constraint refuses for 00059001 only. 00049001 could be updated on its own, so
    // its 0 afterwards shows that the change is all or nothing.
    custList->btn_openClick();
    said.clear();
    custList->N1Click();
    EXPECT_EQ(said.last(), pt::saveFailed);
    EXPECT_EQ(SaveErrYn, QStringLiteral("Y"));
    EXPECT_EQ(sv(rates), "00049001=0,00049002=7,00049003=-,00059001=0");
    EXPECT_FALSE(dm.Request1.inTransaction());
    // TearDown deletes rows but not constraints, so this one has to be dropped here.
    dxtest::superExec("ALTER TABLE dx_cust_mst DROP CONSTRAINT test_rate");
}

TEST_F(Masters, NonSupervisorStaffListsAllPublishersButCannotAddAPartner) {
    login("VT0002");
    open(custList);
    EXPECT_TRUE(custList->pn_pub_name->isHidden());
    custList->btn_openClick();
    // The join with dx_user repeats the list's rule that a partner appears only if its last
    // modifier is a known user.
    EXPECT_EQ(QString::number(custList->qr_main01().recordCount()),
              qv("SELECT count(*) FROM dx_cust_mst c JOIN dx_pub_mst p USING (pub_code) JOIN dx_user u "
                 "ON u.user_id = c.mod_emp WHERE p.grp_code = '001'"));
    said.clear();
    // No publisher has been chosen and the panel for it is hidden, so adding stops with this one
    // message.
    custList->btn_insClick();
    EXPECT_EQ(said, QStringList{pattern::texts::choosePublisher});
}

TEST_F(Masters, RegisterAsRepresentativePartnerReportsTheProceduresAnswer) {
    login("VT0001");
    open(custList);
    choosePublisher("001003");
    custList->btn_openClick();
    ASSERT_TRUE(custList->qr_main01().locate("CUST_CODE", "00030005"));
    EXPECT_TRUE(custList->N2->isVisible());
    said.clear();
    custList->N2Click();
    EXPECT_EQ(said, (QStringList{pt::askRegister, pt::registered}));
    // The copy is matched by name and tax number, because the representative partner has a code of
    // its own. Exactly one row may exist after the first click.
    EXPECT_EQ(sv("SELECT count(*) FROM ba_cust_mst b JOIN dx_cust_mst c USING (cust_name, tax_reg_num) "
                 "WHERE c.pub_code = '001003' AND c.cust_code = '00030005' AND b.cre_emp = 'VT0001'"),
              "1");
    said.clear();
    // The second click asks again, and the last message is then the text returned by the
    // procedure.
    custList->N2Click();
    ASSERT_EQ(said.size(), 2);
    EXPECT_EQ(said.last(), QStringLiteral("이미 대표거래처로 등록된 거래처입니다"));
    // The procedure takes the group and user of the session, whatever a caller hands it.
    mw::Connection other;
    connectAs(other, "VT0001");
    // The call names ADMIN while the connection belongs to VT0001. The refusal comes back as a
    // value in err_msg, not as a database error, so it is compared as text.
    EXPECT_EQ(valueAs(other, "SELECT err_msg FROM ba_cust_mst_ins('001003', '00030006', '001', 'ADMIN')"),
              QStringLiteral("대표거래처를 등록할 권한이 없습니다"));
}

TEST_F(Masters, CopyFromARepresentativePartnerKeepsTheNewRowsDefaults) {
    login("VT0001");
    // Stands in for the search dialog. It checks that the search gets the group and the typed text
    // without its blanks, joined by ^, and then answers with a partner code before the ^.
    pattern::PatternServices().showFindDialog = [](const pattern::FindRequest& r) {
        EXPECT_EQ(r.paramValues, QStringLiteral("001^문고"));
        return QStringLiteral("00100003^x");
    };
    typed = QStringLiteral(" 문고 ");
    EXPECT_TRUE(runDialog<TPAP0081F>("I", "001003^xxxxxx", [](TPAP0081F* d) {
        // No fillPartner() here: the save succeeds only if the copy fills the required fields
        // itself.
        d->CopyFromRepresentative();
        EXPECT_FALSE(d->edt_puch_name->text().isEmpty());
        d->btn_post->click();
    }));
    const std::string code = ShareKey.toStdString();
    // Comparing null with anything gives null, not true, so the result is "t" only if each of
    // these columns is filled and equal on both sides.
    EXPECT_EQ(sv("SELECT c.cust_name = b.cust_name AND c.old_code = b.old_code AND c.hp_num = b.hp_num AND "
                 "c.bx_cust = b.bx_cust AND c.deli_gubun = b.deli_gubun FROM dx_cust_mst c, ba_cust_mst b "
                 "WHERE c.cust_code = '" + code + "' AND b.cust_code = '00100003'"),
              "t");
    // Status, flags and start date must be those of a new partner and not come from the copied
    // one.
    EXPECT_EQ(sv("SELECT cust_status || active_flag || new_yn || ret_req || start_date FROM dx_cust_mst "
                 "WHERE cust_code = '" + code + "'"),
              "1YYN" + QDate::currentDate().toString("yyyyMMdd").toStdString());
}

TEST_F(Masters, PublisherUserSeesOwnPartnersAndCannotChangeTheStaffOnlyFields) {
    addPartner("001002", "00029001", "0");
    login("HB0001");
    open(custList);
    EXPECT_TRUE(custList->pn_pub_name->isHidden());
    EXPECT_FALSE(custList->N2->isVisible());
    custList->btn_openClick();
    EXPECT_EQ(QString::number(custList->qr_main01().recordCount()),
              qv("SELECT count(*) FROM dx_cust_mst WHERE pub_code = '001002'"));
    // An index below zero means that the grid has no such column. A publisher's user sees one
    // publisher only.
    EXPECT_LT(custList->gridView()->columnIndex("PUB_NAME"), 0);
    EXPECT_TRUE(runDialog<TPAP0081F>("U", "001002^00029001", [](TPAP0081F* d) {
        for (const QString& f : partners::StaffOnlyFields())
            EXPECT_FALSE(d->EditorOf(f)->isEnabled()) << f.toStdString();
        setText(d->EditorOf("COMMENTS"), QStringLiteral("출판사 메모"));
        d->btn_post->click();
    })) << said.join(u'|').toStdString();
    EXPECT_EQ(qv("SELECT comments FROM dx_cust_mst WHERE cust_code = '00029001'"), QStringLiteral("출판사 메모"));
    // Sent past the dialog on the user's own connection: two staff-only columns of its own partner
    // and a new partner under another publisher. The database has to refuse each of them with an
    // error.
    for (const char* sql : {"UPDATE dx_cust_mst SET ret_req = 'Y' WHERE cust_code = '00029001'",
                            "UPDATE dx_cust_mst SET old_code = 'Z' WHERE cust_code = '00029001'",
                            "INSERT INTO dx_cust_mst (pub_code, cust_code, mod_emp) VALUES ('001003', 'Z', 'HB0001')"}) {
        mw::Query q(&dm.Request1);
        q.setSql(QString::fromLatin1(sql));
        EXPECT_THROW(q.execSql(), mw::DxError) << sql;
    }
}

} // namespace
