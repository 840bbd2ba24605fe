// The group-wide masters, the rate and quantity grid editors and the orderer codes against this
// program's copy of the test database, offscreen, as staff (VT0001) or a publisher's user
// (HB0001 of 001002).
#include "bases/pattern/patterntexts.h"
#include "bases/pattern/wiring.h"
#include "core/common.h"
#include "core/dmf.h"
#include "core/popups.h"
#include "core/session.h"
#include "masterdata/binderyscreens.h"
#include "masterdata/bookratesscreen.h"
#include "masterdata/firmpartnerscreens.h"
#include "masterdata/groupmasters.h"
#include "masterdata/newbookcopiesscreen.h"
#include "masterdata/orderercodescreens.h"
#include "masterdata/orderpia.h"
#include "masterdata/partnerratesscreen.h"
#include "masterdata/rategrids.h"
#include "masterdata/representativescreens.h"
#include "platform/grid/gridview.h"
#include "platform/middleware/dxerror.h"
#include "platform/middleware/query.h"
#include "support/onmodal.h"
#include "support/session.h"
#include "support/testdb.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace dx;
namespace rt = dx::rategrids::texts;
namespace ot = dx::orderpia::texts;

namespace {

std::string sv(const std::string& sql) {
    return dxtest::superValue(sql);
}
// Decodes the result as UTF-8, so Korean names and notes from the database can be compared
// directly with the screens' strings.
QString qv(const std::string& sql) {
    return QString::fromStdString(sv(sql));
}

// Runs real screens and dialogs without anyone at the keyboard. A test logs in, opens a list with
// open() or a dialog with runDialog(), acts on the widgets, then checks three things: the popup
// texts gathered in `said`, the shared globals such as ShareKey, and the rows the database now
// holds.
class Partners2 : public ::testing::Test {
protected:
    // The responder answers popups at once, so a message box cannot block a test. The previous
    // responder is kept and put back in TearDown.
    void SetUp() override {
        CommonObj = &common;
        previous = SetPopupResponder([this](const PopupRequest& r) {
            said << r.message;
            // An input prompt returns whatever `typed` holds when the prompt appears, so a test
            // must set it before the click. Other popups get OK, unless their exact text is listed
            // in answerNo.
            if (r.routine == PopupRoutine::InputBoxEx) return PopupAnswer{mrOk, typed};
            return PopupAnswer{answerNo.contains(r.message) ? mrCancel : mrOk, {}};
        });
    }
    // The order matters: the screen is deleted first, while the popup responder, DMF and CommonObj
    // it was working with are still in place, and the globals are cleared after that.
    void TearDown() override {
        delete screen;
        screen = nullptr;
        SetPopupResponder(previous);
        // The rate copy test replaces showFindDialog with a lambda that refers to one of its own
        // local strings. That string is gone by now, so the services are installed again before
        // another test can reach the lambda.
        pattern::InstallPatternServices();
        DMF = nullptr;
        CommonObj = nullptr;
        ClearSession();
        // Seeded rows are recognised by the creator ADMIN, and anything else is removed. IS
        // DISTINCT FROM also catches a null creator, which a plain <> would leave behind. Rows a
        // test inserts itself must therefore carry another creator, such as TEST. The one seeded
        // bindery the tests edit gets its note and start date back by hand.
        dxtest::superExec("DELETE FROM dx_bind_mst WHERE cre_emp IS DISTINCT FROM 'ADMIN';"
                          "UPDATE dx_bind_mst SET comments = NULL, start_date = '20180501' WHERE bind_code = '00100001';"
                          "DELETE FROM dx_cust_grp WHERE cre_emp IS DISTINCT FROM 'ADMIN';"
                          "DELETE FROM ba_cust_mst WHERE cre_emp IS DISTINCT FROM 'ADMIN';"
                          "DELETE FROM dx_sale_rate WHERE cre_emp IS DISTINCT FROM 'ADMIN';"
                          "DELETE FROM dx_newbook_tbl WHERE cre_emp IS DISTINCT FROM 'ADMIN';"
                          "DELETE FROM orderpia_match WHERE cre_emp IS DISTINCT FROM 'ADMIN'");
    }

    void login(const char* userId) {
        dxtest::loginAs(dm, userId);
        DMF = &dm;
    }

    // The fixture keeps the pointer and deletes the screen in TearDown, so a test that deletes it
    // earlier must also set `screen` to null. The window is shown and activated, as it would be
    // for a user, before the test acts on it.
    template <class Screen> Screen* open() {
        auto* s = new Screen;
        screen = s;
        CommonObj->SetDefaultStyle(s);
        s->resize(1100, 600);
        s->show();
        QApplication::setActiveWindow(s);
        EXPECT_TRUE(QTest::qWaitForWindowActive(s));
        return s;
    }
    void choosePublisher(const char* pub) {
        screen->edt_pub_name->setCodeAndText(
            QString::fromLatin1(pub), qv(std::string("SELECT pub_name FROM dx_pub_mst WHERE pub_code = '") + pub + "'"));
        // Marks the code and name as already looked up, as if the user had picked the publisher
        // from the list. The query above fetches the real name so that the two agree.
        screen->edt_pub_name->setValidated(true);
    }
    static void pick(pattern::LookupField* f, const QString& code, const QString& name) {
        f->setCodeAndText(code, name);
        f->setValidated(true);
    }

    // ShareMode ("I" to insert, "U" to update) and ShareKey are globals that carry the input to
    // the dialog, so they are set before it is built. After a successful insert ShareKey holds the
    // new record's key, which several tests read. The result is true only when the dialog was
    // accepted.
    template <class Dialog>
    bool runDialog(const QString& mode, const QString& key, std::function<void(Dialog*)> script) {
        ShareMode = mode;
        ShareKey = key;
        Dialog dialog(nullptr);
        CommonObj->SetDefaultStyle(&dialog);
        // prg_run() blocks until the dialog closes, so the script has to be registered beforehand;
        // it then runs while the dialog is open.
        dxtest::onModal([&dialog, script](QWidget*) {
            script(&dialog);
            // A refused save leaves the dialog open. Cancelling it here ends the modal loop, so
            // the test does not hang and runDialog() returns false.
            if (dialog.isVisible()) dialog.btn_canc->click();
        });
        return dialog.prg_run() == QDialog::Accepted;
    }
    // Takes a plain QWidget because EditorOf() may hand back editors of other kinds. A wrong or
    // missing editor fails here instead of crashing, but the assertion leaves only this helper and
    // the calling script goes on.
    static void setText(QWidget* w, const QString& text) {
        auto* e = qobject_cast<QLineEdit*>(w);
        ASSERT_NE(e, nullptr);
        e->setText(text);
    }

    // Types a value into the grid's cell of the row whose field has the value, as the cell editor
    // hands it over.
    void typeCell(const QString& keyField, const QString& key, const QString& field, const QVariant& value) {
        grid::GridView* view = screen->gridView();
        const int keyColumn = view->columnIndex(keyField);
        const int column = view->columnIndex(field);
        ASSERT_GE(keyColumn, 0);
        ASSERT_GE(column, 0);
        QAbstractItemModel* m = view->model();
        for (int r = 0; r < m->rowCount(); ++r) {
            if (view->rawValue(r, keyColumn).toString() != key) continue;
            // The view's own column index serves for rawValue(), but the model needs its logical
            // column, so logicalOf() translates it.
            const QModelIndex index = m->index(r, view->logicalOf(column));
            // Calling setData() directly skips the check a view makes before it opens an editor,
            // so the editable flag is tested separately. Without this a read-only column could be
            // written unnoticed.
            ASSERT_TRUE(m->flags(index) & Qt::ItemIsEditable);
            ASSERT_TRUE(m->setData(index, value, Qt::EditRole));
            return;
        }
        FAIL() << "no row " << key.toStdString();
    }

    // DMF and CommonObj point at this member and the next one, which is why TearDown clears both
    // pointers before the fixture is destroyed.
    TDMF dm;
    TCommon common;
    pattern::TListScreen* screen = nullptr;
    // Popup texts in the order they appeared, prompts and questions included. The list grows
    // through the whole test, so it is cleared before a step whose messages are compared exactly.
    QStringList said;
    QStringList answerNo;
    QString typed;
    PopupResponder previous;
};

// ---- group-wide masters --------------------------------------------------------------------------

TEST_F(Partners2, NewBinderyGetsTheGroupsNextCodeAndTheShownStartDateOnEverySave) {
    login("VT0001");
    // Worked out before the dialog inserts its row. The code is the group's three digits plus a
    // five-digit number: if the highest code is 00100012, the part from position 4 is 12, the next
    // number is 13 and the expected code is 00100013.
    const QString next = QStringLiteral("001") +
                         QStringLiteral("%1").arg(qv("SELECT max(substr(bind_code, 4))::int + 1 FROM dx_bind_mst "
                                                     "WHERE grp_code = '001'"),
                                                  5, QLatin1Char('0'));
    EXPECT_TRUE(runDialog<TPAP0131F>("I", "xxxxx", [](TPAP0131F* d) {
        setText(d->EditorOf("BIND_NAME"), QStringLiteral("시험제본"));
        d->btn_post->click(); // the display name is missing
        setText(d->EditorOf("BIND_NAME_ALT"), QStringLiteral("시험"));
        d->dtm_start_date->setDate(QDate(2024, 3, 5));
        d->btn_post->click();
    }));
    // Exactly one message: the first click was refused and left the dialog open, and the second
    // click saved without any popup.
    EXPECT_EQ(said, QStringList{QStringLiteral(" 표기명칭을 입력하세요.!!")});
    EXPECT_EQ(ShareKey, next);
    // The columns are joined into one string to check them together. In SQL a null in any of them
    // makes the whole result null, so a column left unset fails the comparison too.
    EXPECT_EQ(qv("SELECT grp_code || active_flag || start_date || cre_emp || mod_emp FROM dx_bind_mst "
                 "WHERE bind_code = '" + next.toStdString() + "'"),
              QStringLiteral("001Y20240305VT0001VT0001"));

    // Editing only the note still writes the date the editor shows.
    dxtest::superExec("UPDATE dx_bind_mst SET start_date = 'nonsense' WHERE bind_code = '00100001'");
    EXPECT_TRUE(runDialog<TPAP0131F>("U", "00100001", [](TPAP0131F* d) {
        EXPECT_EQ(d->dtm_start_date->date(), QDate::currentDate()); // not a date: today
        setText(d->EditorOf("COMMENTS"), QStringLiteral("메모"));
        d->btn_post->click();
    }));
    EXPECT_EQ(qv("SELECT start_date || comments || mod_emp FROM dx_bind_mst WHERE bind_code = '00100001'"),
              QDate::currentDate().toString("yyyyMMdd") + QStringLiteral("메모VT0001"));
}

TEST_F(Partners2, RepresentativePartnerNeedsItsFieldsInOrderAFirmWidePartnerOnlyItsName) {
    login("VT0001");
    EXPECT_FALSE(runDialog<TPAP0251F>("I", "xxxxxx", [](TPAP0251F* d) {
        setText(d->EditorOf("CUST_NAME"), QStringLiteral("시험문고"));
        setText(d->EditorOf("CUST_NAME_ALT"), QStringLiteral("시험"));
        // Index -1 clears the selection. Both names are already filled in, so the missing status
        // is the first thing the dialog can complain about.
        qobject_cast<QComboBox*>(d->EditorOf("CUST_STATUS"))->setCurrentIndex(-1);
        d->btn_post->click();
    }));
    EXPECT_EQ(said, QStringList{QStringLiteral(" 거래상태를 선택하세요.!!")});
    EXPECT_EQ(sv("SELECT count(*) FROM ba_cust_mst WHERE cust_name = '시험문고'"), "0");

    said.clear();
    EXPECT_TRUE(runDialog<TPAP0241F>("I", "xxxxx", [](TPAP0241F* d) {
        setText(d->EditorOf("PUCH_NAME"), QStringLiteral("시험통합"));
        d->btn_post->click();
    }));
    EXPECT_TRUE(said.isEmpty());
    // ShareKey was "xxxxx" going in, so finding the row by it also proves that the dialog put the
    // new code there.
    EXPECT_EQ(qv("SELECT puch_name FROM dx_cust_grp WHERE puch_code = '" + ShareKey.toStdString() + "'"),
              QStringLiteral("시험통합"));
}

TEST_F(Partners2, OnlyRepresentativePartnersAreDeletedAndTheirCopiesStay) {
    login("VT0001");
    // The creator is TEST, so TearDown removes this row even if the deletion below does not work.
    dxtest::superExec("INSERT INTO ba_cust_mst (grp_code, cust_code, cust_name, cre_emp, mod_emp) "
                      "VALUES ('001', '00199001', '지울거래처', 'TEST', 'VT0001')");
    for (auto* list : std::initializer_list<pattern::TListScreen*>{new TPAP0240F, new TPAP0130F}) {
        screen = list;
        CommonObj->SetDefaultStyle(list);
        list->show();
        list->btn_openClick();
        ASSERT_GT(list->qr_main01().recordCount(), 0);
        EXPECT_TRUE(list->btn_del->isHidden()) << list->objectName().toStdString();
        const int rows = list->qr_main01().recordCount();
        // Hiding the button is not enough, because the Delete key is another way in. It must
        // neither remove a row nor bring up a question.
        QTest::keyClick(list->grid(), Qt::Key_Delete);
        EXPECT_EQ(list->qr_main01().recordCount(), rows);
        EXPECT_TRUE(said.isEmpty());
        delete list;
        // Set to null at once, because TearDown would otherwise delete the same list a second
        // time.
        screen = nullptr;
    }
    // Counted before the deletion, so that the last check can show the partners in dx_cust_mst
    // were left alone when the representative went.
    const std::string partners = sv("SELECT count(*) FROM dx_cust_mst");
    auto* reps = open<TPAP0250F>();
    reps->btn_openClick();
    ASSERT_TRUE(reps->qr_main01().locate("CUST_CODE", "00199001"));
    reps->btn_delClick();
    // The responder answers this question with OK, so the deletion goes ahead.
    EXPECT_EQ(said, QStringList{pattern::texts::askDelete});
    EXPECT_EQ(sv("SELECT count(*) FROM ba_cust_mst WHERE cust_code = '00199001'"), "0");
    EXPECT_EQ(sv("SELECT count(*) FROM dx_cust_mst"), partners);
}

// ---- grid editors --------------------------------------------------------------------------------

struct BulkCase {
    const char* answer;
    // The largest accepted value. The test also picks the out-of-range text by it: 100 means a
    // rate, and any other limit means a quantity.
    double max;
    const char* refusal; // null: accepted
};

// Needs no login, screen or database, since it calls ParseBulk() directly; hence a separate class
// instead of Partners2.
class BulkAnswers : public ::testing::TestWithParam<BulkCase> {};

TEST_P(BulkAnswers, WholeNumbersInRangeOnly) {
    const BulkCase c = GetParam();
    const QString outOfRange = c.max == 100 ? rt::badRate : rt::badQty;
    const rategrids::BulkAnswer a = rategrids::ParseBulk(QString::fromLatin1(c.answer), c.max, outOfRange);
    if (!c.refusal) {
        ASSERT_TRUE(a.value.has_value());
        EXPECT_EQ(*a.value, QString::fromLatin1(c.answer).trimmed().toDouble());
    } else {
        EXPECT_FALSE(a.value.has_value());
        EXPECT_EQ(a.refusal, QString::fromUtf8(c.refusal));
    }
}

// Signs and decimal points are refused as not numeric, before any range check. Both ends of the
// range, 0 and the maximum, are accepted, and blanks around the number are ignored. The
// twenty-digit answer is too large for a 64-bit integer, yet it must be reported as out of range
// and not as "numbers only".
INSTANTIATE_TEST_SUITE_P(Rates, BulkAnswers,
                         ::testing::Values(BulkCase{"12.5", 100, " 숫자만 입력가능합니다 "},
                                           BulkCase{"-5", 100, " 숫자만 입력가능합니다 "},
                                           BulkCase{"101", 100, " 잘못입력된 출고율입니다 "},
                                           BulkCase{" 100 ", 100, nullptr}, BulkCase{"0", 100, nullptr},
                                           BulkCase{"10001", 10000, " 잘못입력된 부수입니다 "},
                                           BulkCase{"99999999999999999999", 10000, " 잘못입력된 부수입니다 "},
                                           BulkCase{"10000", 10000, nullptr}));

TEST(RateValues, TwoEmptyValuesAreEqualAndNumbersCompareAsNumbers) {
    EXPECT_FALSE(rategrids::ValuesDiffer(QVariant(), QVariant()));
    EXPECT_FALSE(rategrids::ValuesDiffer(QVariant(), QStringLiteral("")));
    // Zero is a real value and must not count as empty, or a rate changed from nothing to 0 would
    // go unnoticed.
    EXPECT_TRUE(rategrids::ValuesDiffer(QVariant(0), QVariant()));
    EXPECT_FALSE(rategrids::ValuesDiffer(QVariant(60.0), QStringLiteral("60")));
    EXPECT_TRUE(rategrids::ValuesDiffer(QVariant(60.5), QVariant(60)));
}

TEST_F(Partners2, PartnerRatesSaveOnlyChangedRowsAndAStoredZeroBeatsThePartnersDefault) {
    // Partner 00020002 has rates for the first books only.
    dxtest::superExec("DELETE FROM dx_sale_rate WHERE pub_code = '001002' AND cust_code = '00020002' "
                      "AND good_code > '010020000002'");
    login("HB0001");
    auto* s = open<TPAP0180F>();
    EXPECT_TRUE(s->pn_pub_name->isHidden());
    pick(s->edt_cust_name, "00020002", qv("SELECT cust_name FROM dx_cust_mst WHERE cust_code = '00020002'"));
    s->btn_openClick();
    // The list holds every book of the publisher that is in use, including those without a stored
    // rate for this partner.
    ASSERT_EQ(QString::number(s->qr_main01().recordCount()).toStdString(),
              sv("SELECT count(*) FROM dx_good_mst WHERE pub_code = '001002' AND use_yn = 'Y'"));
    EXPECT_TRUE(s->btn_post->isEnabled());
    // typeCell() finds a row by one of the grid's columns, so the good code is turned into the bar
    // code shown there.
    auto bar = [](const char* good) {
        return qv(std::string("SELECT bar_code FROM dx_good_mst WHERE good_code = '") + good + "'");
    };
    typeCell("BAR_CODE", bar("010020000001"), "OUT_RATE", 0.0);
    typeCell("BAR_CODE", bar("010020000002"), "OUT_RATE", 72.5);
    // A book without a rate shows 0; typed away and back, it writes nothing.
    typeCell("BAR_CODE", bar("010020000003"), "OUT_RATE", 5.0);
    // Back to the value the search showed, so the row no longer counts as changed and the save
    // must skip it.
    typeCell("BAR_CODE", bar("010020000003"), "OUT_RATE", 0.0);
    said.clear();
    s->btn_postClick();
    EXPECT_EQ(said, QStringList{rt::saved});
    // The filter on mod_emp keeps just the rows written under this login. Each is shown as the
    // last digit of its good code and its rate, so books 1 and 2 give "1=0,2=72.5"; the cast to
    // float8 drops trailing zeros.
    const std::string written = "SELECT string_agg(right(good_code, 1) || '=' || out_rate::float8, ',' ORDER BY good_code) "
                                "FROM dx_sale_rate WHERE pub_code = '001002' AND cust_code = '00020002' AND mod_emp = 'HB0001'";
    EXPECT_EQ(sv(written), "1=0,2=72.5");
    EXPECT_EQ(sv("SELECT count(*) FROM dx_sale_rate WHERE pub_code = '001002' AND cust_code = '00020002' "
                 "AND good_code = '010020000003'"),
              "0");
    const double fallback =
        qv("SELECT out_rate FROM dx_cust_mst WHERE pub_code = '001002' AND cust_code = '00020002'").toDouble();
    // With a default of 0 the checks below could not tell a stored zero from the fallback.
    ASSERT_GT(fallback, 0);
    // Three cases: a stored rate wins even when it is 0, a partner without a rate for the book
    // gets its own default, and an unknown partner gets 0.
    EXPECT_EQ(dm.GetOutRate("001002", "00020002", "010020000001"), 0.0);
    EXPECT_EQ(dm.GetOutRate("001002", "00020002", "010020000003"), fallback);
    EXPECT_EQ(dm.GetOutRate("001002", "NOSUCH", "010020000003"), 0.0);

    // A second save without a search writes the same rows again.
    dxtest::superExec("DELETE FROM dx_sale_rate WHERE pub_code = '001002' AND cust_code = '00020002' "
                      "AND mod_emp = 'HB0001'");
    // The written rows were deleted first, so only a real second write can bring them back. Saving
    // therefore does not make the current values the new starting point; a search does that.
    s->btn_postClick();
    EXPECT_EQ(sv(written), "1=0,2=72.5");
}

TEST_F(Partners2, AFailingRowRollsBackTheWholeSave) {
    // Starts with no rates for this book, so that a count of 0 after the save can only mean
    // nothing was kept.
    dxtest::superExec("DELETE FROM dx_sale_rate WHERE pub_code = '001002' AND good_code = '010020000005'");
    login("VT0001");
    auto* s = open<TPAP0190F>();
    choosePublisher("001002");
    pick(s->edt_book_name, "010020000005", qv("SELECT book_name FROM dx_good_mst WHERE good_code = '010020000005'"));
    s->btn_openClick();
    ASSERT_GT(s->qr_main01().recordCount(), 3);
    typeCell("CUST_CODE", "00020001", "OUT_RATE", 61.0);
    typeCell("CUST_CODE", "00020002", "OUT_RATE", 62.0);
    // The second row's key no longer fits its column: its write fails after the first one ran.
    ASSERT_TRUE(s->qr_main01().locate("CUST_CODE", "00020002"));
    // Changes the dataset directly, because a key is not something typeCell() would be used to
    // edit.
    s->qr_main01().edit();
    s->qr_main01().setValue("CUST_CODE", QStringLiteral("000200029999"));
    s->qr_main01().post();
    said.clear();
    s->btn_postClick();
    EXPECT_EQ(said, QStringList{rt::saveFailed});
    EXPECT_EQ(SaveErrYn, QStringLiteral("Y"));
    // Partner 00020001 was written before the failure, so a count of 0 shows that its row was
    // undone as well.
    EXPECT_EQ(sv("SELECT count(*) FROM dx_sale_rate WHERE pub_code = '001002' AND good_code = '010020000005'"), "0");
    // The rollback must also end the transaction, or the next statement on this connection would
    // still run inside the failed save.
    EXPECT_FALSE(dm.Request1.inTransaction());
}

TEST_F(Partners2, BulkRateChangeWritesEveryListedRowAndRefusesBadAnswers) {
    login("VT0001");
    auto* s = open<TPAP0190F>();
    choosePublisher("001002");
    pick(s->edt_book_name, "010020000001", qv("SELECT book_name FROM dx_good_mst WHERE good_code = '010020000001'"));
    s->btn_openClick();
    const int rows = s->qr_main01().recordCount();
    ASSERT_GT(rows, 0);
    const std::string count = "SELECT count(*) FROM dx_sale_rate WHERE pub_code = '001002' AND good_code = "
                              "'010020000001' AND out_rate = 65 AND mod_emp = 'VT0001'";
    for (const char* bad : {"12.5", "101"}) {
        typed = QString::fromLatin1(bad);
        said.clear();
        s->N1Click();
        EXPECT_EQ(said.size(), 2) << bad; // the prompt and the refusal
    }
    EXPECT_EQ(sv(count), "0");
    typed = QStringLiteral("65");
    said.clear();
    s->N1Click();
    EXPECT_EQ(said, (QStringList{rt::bulkRatePrompt, rt::saved}));
    // No cell was edited beforehand: unlike the ordinary save, the bulk change does not look for
    // changed rows but writes all that are listed.
    EXPECT_EQ(sv(count), std::to_string(rows));
    EXPECT_EQ(s->qr_main01().value("OLD_RATE").toDouble(), 65.0); // searched again
}

TEST_F(Partners2, RateCopyRefusesItselfAndRunsTheProcedureForTheSearchedPartner) {
    dxtest::superExec("DELETE FROM dx_sale_rate WHERE pub_code = '001002' AND cust_code = '00020009';"
                      "INSERT INTO dx_sale_rate (pub_code, cust_code, good_code, out_rate, cre_emp, mod_emp) "
                      "VALUES ('001002', '00020008', '010020000007', 44, 'TEST', 'TEST')");
    login("HB0001");
    auto* s = open<TPAP0180F>();
    pick(s->edt_cust_name, "00020009", qv("SELECT cust_name FROM dx_cust_mst WHERE cust_code = '00020009'"));
    s->btn_openClick();
    QString answer = QStringLiteral("00020009^같은거래처");
    // Answers in place of the find dialog, in the form code^name. The string is captured by
    // reference, so assigning `answer` again later changes what the next call returns.
    pattern::PatternServices().showFindDialog = [&answer](const pattern::FindRequest&) { return answer; };
    said.clear();
    s->N2Click();
    // Choosing the searched partner itself stops with a refusal, before the question that confirms
    // a copy.
    EXPECT_EQ(said, (QStringList{rt::custCopyPrompt, rt::sameCust}));

    // The criteria changed since the search: the copy still goes to the grid's partner.
    pick(s->edt_cust_name, "00020010", QStringLiteral("다른거래처"));
    answer = QStringLiteral("00020008^원본거래처");
    said.clear();
    s->N2Click();
    EXPECT_EQ(said, (QStringList{rt::custCopyPrompt, rt::askCustCopy(QStringLiteral("원본거래처"))}));
    // The rate 44 comes from partner 00020008, but mod_emp is the user who ran the copy and not
    // the TEST of the source row.
    EXPECT_EQ(sv("SELECT out_rate::float8 || mod_emp FROM dx_sale_rate WHERE pub_code = '001002' "
                 "AND cust_code = '00020009' AND good_code = '010020000007'"),
              "44HB0001");
    ASSERT_TRUE(s->qr_main01().locate("GOOD_CODE", "010020000007"));
    EXPECT_EQ(s->qr_main01().value("OUT_RATE").toDouble(), 44.0);
    // The list was read again after the copy, and still for partner 00020009, although the
    // criteria field now names 00020010.
    EXPECT_EQ(s->qr_main01().value("CUST_CODE").toString(), QStringLiteral("00020009"));
}

TEST_F(Partners2, QuantitiesListNewBookPartnersAndSaveUnderTheSearchedClass) {
    login("VT0001");
    auto* s = open<TPAP0170F>();
    choosePublisher("001002");
    // The publisher was set directly on the field, so the test fills the class list itself. At
    // least two classes are needed, because the combo is switched to the second one later.
    s->FillNewBookClasses();
    ASSERT_GE(s->cmb_new_gub->count(), 2);
    EXPECT_EQ(s->cmb_new_gub->currentData().toString(), QStringLiteral("0001"));
    s->btn_openClick();
    EXPECT_EQ(QString::number(s->qr_main01().recordCount()).toStdString(),
              sv("SELECT count(*) FROM dx_cust_mst WHERE pub_code = '001002' AND new_yn = 'Y' AND active_flag = 'Y'"));
    EXPECT_FALSE(s->qr_main01().locate("CUST_CODE", "00020004")); // NEW_YN 'N'
    EXPECT_FALSE(s->qr_main01().locate("CUST_CODE", "00020023")); // not active
    typeCell("CUST_CODE", "00020022", "BASE", 7);
    // The grid refuses an emptied cell: the column is not nullable.
    grid::GridView* view = s->gridView();
    // setData() returns false for the empty value, so the refusal comes from the grid itself and
    // not from a later database error.
    EXPECT_FALSE(view->model()->setData(view->model()->index(0, view->logicalOf(view->columnIndex("BASE"))), QVariant(),
                                        Qt::EditRole));

    s->cmb_new_gub->setCurrentIndex(1); // criteria changed after the search
    said.clear();
    s->btn_postClick();
    EXPECT_EQ(said, QStringList{rt::saved});
    // One row in all: only the edited partner was written, and under 0001, the class that was
    // searched, not the one the combo shows now.
    EXPECT_EQ(sv("SELECT string_agg(new_gub || ':' || cust_code || '=' || base, ',') FROM dx_newbook_tbl "
                 "WHERE mod_emp = 'VT0001'"),
              "0001:00020022=7");

    typed = QStringLiteral("10001");
    said.clear();
    s->N1Click();
    EXPECT_EQ(said, (QStringList{rt::bulkQtyPrompt, rt::badQty}));
    // The limit itself is accepted. The combo still shows the other class, so this also checks
    // that the bulk change keeps to the searched one.
    typed = QStringLiteral("10000");
    s->N1Click();
    EXPECT_EQ(sv("SELECT count(*) FROM dx_newbook_tbl WHERE mod_emp = 'VT0001' AND new_gub = '0001' AND base = 10000"),
              std::to_string(s->qr_main01().recordCount()));
    EXPECT_EQ(sv("SELECT count(*) FROM dx_newbook_tbl WHERE new_gub = '0002'"), "0");
}

// ---- orderer codes -------------------------------------------------------------------------------

TEST_F(Partners2, PublisherUserListsOwnCodesAndTheSamePartnerAndCodeOnlyOnce) {
    login("HB0001");
    auto* s = open<TPAP0140F>();
    EXPECT_TRUE(s->pnl_view->isHidden());
    // No search was clicked: for a publisher's user the list fills itself on opening, limited to
    // that publisher's codes.
    EXPECT_EQ(QString::number(s->qr_main01().recordCount()).toStdString(),
              sv("SELECT count(*) FROM orderpia_match WHERE pub_code = '001002'"));

    // A second partner may take a code already tied to another; the same pair twice is refused.
    const QString name = qv("SELECT cust_name FROM dx_cust_mst WHERE pub_code = '001002' AND cust_code = '00020006'");
    // The same entry is made twice: the first attempt is saved silently, and the second is refused
    // as a duplicate and cancelled by runDialog().
    for (int attempt = 0; attempt < 2; ++attempt) {
        said.clear();
        // The key has four parts joined by ^: publisher code, partner code, order code and
        // publisher name.
        const bool ok = runDialog<TPAP0141F>("I", "001002^xxx^xxx^" + LoginPubName, [&](TPAP0141F* d) {
            EXPECT_EQ(d->edt_pub_name->text(), LoginPubName);
            d->edt_cust_name->setText(name);
            // Only the name is given and it is marked as not looked up, as when a user types it
            // and saves straight away. The dialog must find the code itself, which the 00020006 in
            // ShareKey confirms below.
            d->edt_cust_name->setValidated(false);
            setText(d->edt_order_code, QStringLiteral("OP100003"));
            d->btn_post->click();
        });
        EXPECT_EQ(ok, attempt == 0);
        EXPECT_EQ(said, attempt == 0 ? QStringList{} : QStringList{ot::duplicate});
        if (attempt == 0) { EXPECT_EQ(ShareKey, QStringLiteral("00020006^OP100003")); }
    }
    EXPECT_EQ(sv("SELECT count(*) FROM orderpia_match WHERE pub_code = '001002' AND order_code = 'OP100003'"), "3");

    // Editing changes the note only.
    EXPECT_TRUE(runDialog<TPAP0141F>("U", "001002^00020006^OP100003^" + LoginPubName, [](TPAP0141F* d) {
        // Partner and order code identify the row, so they are locked while editing.
        EXPECT_FALSE(d->edt_cust_name->isEnabled());
        EXPECT_FALSE(d->edt_order_code->isEnabled());
        setText(d->edt_comments, QStringLiteral("메모"));
        d->btn_post->click();
    }));
    EXPECT_EQ(qv("SELECT comments || cre_emp || mod_emp FROM orderpia_match WHERE cust_code = '00020006'"),
              QStringLiteral("메모HB0001HB0001"));

    // The code filter matches whole codes; rows whose creator is no user are not listed.
    dxtest::superExec("UPDATE orderpia_match SET cre_emp = 'GONE' WHERE cust_code = '00020004'");
    auto* staffList = s;
    // The start of OP100003 without its last digit: a filter that matched prefixes would find rows
    // here.
    staffList->edt_order_code->setText(QStringLiteral("OP10000"));
    staffList->OpenList();
    EXPECT_EQ(staffList->qr_main01().recordCount(), 0);
    staffList->edt_order_code->setText(QStringLiteral("OP100003"));
    staffList->OpenList();
    EXPECT_EQ(staffList->qr_main01().recordCount(), 2); // 00020003 and the new 00020006
    // Must be put back before TearDown, which deletes rows whose creator is not ADMIN; the seeded
    // row would otherwise be lost to later tests.
    dxtest::superExec("UPDATE orderpia_match SET cre_emp = 'ADMIN' WHERE cust_code = '00020004'");
}

TEST_F(Partners2, OrdererCodeDialogNeedsPartnerAndCode) {
    login("VT0001");
    EXPECT_FALSE(runDialog<TPAP0141F>("I", "001002^xxx^xxx^x", [](TPAP0141F* d) {
        // With nothing filled in, the partner is asked for first, and each click gives one message
        // at most.
        d->btn_post->click();
        d->edt_cust_name->setCodeAndText("00020006", "x");
        d->edt_cust_name->setValidated(true);
        // Blanks alone count as no code, so the second click is refused as well and the dialog
        // ends by being cancelled.
        setText(d->edt_order_code, QStringLiteral("   "));
        d->btn_post->click();
    }));
    EXPECT_EQ(said, (QStringList{ot::needPartner, ot::needOrderCode}));
}

} // namespace
