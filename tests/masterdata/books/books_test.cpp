// The books list and the book dialog against this program's copy of the test database, driven
// offscreen as a staff member of the logistics firm (VT0001) or a publisher's user (HB0001).
#include "bases/pattern/patterntexts.h"
#include "bases/pattern/wiring.h"
#include "core/common.h"
#include "core/dmf.h"
#include "core/popups.h"
#include "core/session.h"
#include "dialogs/datafind.h"
#include "masterdata/bookscreen.h"
#include "masterdialogs/bookdialog.h"
#include "masterdialogs/books.h"
#include "masterdialogs/bookstexts.h"
#include "platform/grid/gridview.h"
#include "platform/middleware/dxerror.h"
#include "support/onmodal.h"
#include "support/session.h"
#include "support/testdb.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>
#include <thread>

using namespace dx;
namespace bt = dx::books::texts;

namespace {

// Reads as the superuser, outside the session the screen works with. The answer is therefore not
// narrowed to the rows the logged-in user may see.
std::string sv(const std::string& sql) {
    return dxtest::superValue(sql);
}
QString qv(const std::string& sql) {
    return QString::fromStdString(sv(sql));
}

using dxtest::connectAs;

// Drives the real screen and dialog without anyone at the keyboard: pop-ups go to a responder that
// notes the message and answers at once, and modal dialogs are handled by a script armed before
// they open. The program's global pointers lead to members of this fixture, so they are valid only
// between SetUp() and TearDown().
class Books : public ::testing::Test {
protected:
    void SetUp() override {
        CommonObj = &common;
        previous = SetPopupResponder([this](const PopupRequest& r) {
            said << r.message;
            // OK is the default answer, so questions are confirmed unless a test lists their text
            // in answerNo.
            return PopupAnswer{answerNo.contains(r.message) ? mrCancel : mrOk, {}};
        });
    }
    void TearDown() override {
        // The screen goes first, while DMF and CommonObj still point to the objects it was opened
        // with.
        delete screen;
        screen = nullptr;
        SetPopupResponder(previous);
        pattern::InstallPatternServices();
        DMF = nullptr;
        CommonObj = nullptr;
        ClearSession();
        // IS DISTINCT FROM also catches rows whose cre_emp is null, such as books a test inserts
        // directly; a plain <> would leave them. Books created by ADMIN stay, so a test that
        // deletes one has to put it back. The triggers are dropped after the delete, so a trigger
        // that refuses deletes must not match a row removed here.
        dxtest::superExec("DELETE FROM dx_good_mst WHERE cre_emp IS DISTINCT FROM 'ADMIN';"
                          "TRUNCATE dx_good_mst_save, po_rcv_trx, dx_trx_dtl, dx_ret_dtl;"
                          "DROP TRIGGER IF EXISTS refuse_delete ON dx_good_mst;"
                          "DROP TRIGGER IF EXISTS refuse_insert ON dx_good_mst");
    }

    void login(const char* userId) {
        dxtest::loginAs(dm, userId);
        DMF = &dm;
    }

    void openScreen() {
        screen = new TPAP0060F;
        CommonObj->SetDefaultStyle(screen);
        screen->resize(1100, 600);
        screen->show();
        QApplication::setActiveWindow(screen);
        // Focus checks and typed keys need an active window. A failed ASSERT leaves only this
        // helper; the calling test goes on.
        ASSERT_TRUE(QTest::qWaitForWindowActive(screen));
    }
    void choosePublisher(const char* pub) {
        // Takes the place of a choice from the lookup: code and stored name are set together and
        // the field is marked as validated by hand. An empty code stands for no publisher chosen.
        screen->edt_pub_name->setCodeAndText(
            QString::fromLatin1(pub),
            qv(std::string("SELECT pub_name FROM dx_pub_mst WHERE pub_code = '") + pub + "'"));
        screen->edt_pub_name->setValidated(true);
    }
    // The names come out in the order of the list below, not in the order of the screen, and the
    // expected lists must follow it.
    QStringList enabledButtons() const {
        QStringList on;
        for (QToolButton* b :
             {screen->btn_open, screen->btn_ins, screen->btn_edit, screen->btn_del, screen->btn_post,
              screen->btn_cancel, screen->btn_excel, screen->btn_print, screen->btn_all})
            if (b->isEnabled()) on << b->objectName();
        return on;
    }

    // Runs the dialog for mode and key; script fills it and clicks; a dialog still open after the
    // script is cancelled. True when it closed with OK.
    bool runDialog(const QString& mode, const QString& key, std::function<void(TPAP0061F*)> script) {
        // The dialog gets its mode and its key, publisher and book code joined by ^, through these
        // globals. After a save ShareKey holds the book's code, so a caller that needs it later
        // has to copy it before the next run.
        ShareMode = mode;
        ShareKey = key;
        TPAP0061F dialog(nullptr);
        CommonObj->SetDefaultStyle(&dialog);
        // Armed before prg_run(), which does not return until the dialog closes. The captured
        // reference stays valid because the dialog outlives that call.
        dxtest::onModal([&dialog, script](QWidget*) {
            script(&dialog);
            // A refused save leaves the dialog open; without this cancel prg_run() would never
            // return.
            if (dialog.isVisible()) dialog.btn_canc->click();
        });
        return dialog.prg_run() == QDialog::Accepted;
    }
    // The default price is above zero, so the question about a zero price does not come up in
    // tests about something else.
    static void fill(TPAP0061F* d, const QString& barCode, const QString& name,
                     const QString& price = "12000") {
        d->edt_bar_code->setText(barCode);
        d->edt_book_name->setText(name);
        d->edt_price->setText(price);
    }

    TDMF dm;
    TCommon common;
    TPAP0060F* screen = nullptr;
    QStringList said;
    QStringList answerNo;
    PopupResponder previous;
};

TEST_F(Books, PublisherUserSeesOwnBooksWithoutThePublisherPanelAndOnlyOpensBeforeASearch) {
    login("HB0001");
    openScreen();
    EXPECT_TRUE(screen->pn_pub_name->isHidden());
    EXPECT_EQ(screen->v_pub_code(), QStringLiteral("001002"));
    // The mode is 1000 before a search and 10 once a list has been opened.
    EXPECT_EQ(screen->mode(), 1000);
    EXPECT_EQ(enabledButtons(), QStringList{QStringLiteral("btn_open")});
    // Before a search the grid sends the focus back to the title.
    screen->grid()->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), screen->edt_book_name);

    screen->btn_openClick();
    const int rows = screen->qr_main01().recordCount();
    EXPECT_EQ(QString::number(rows), qv("SELECT count(*) FROM dx_good_mst WHERE pub_code = '001002'"));
    // The count alone would also match a list of the right length holding another publisher's
    // book, so each row is checked.
    for (int r = 0; r < rows; ++r) {
        screen->qr_main01().setCurrentRow(r);
        ASSERT_EQ(screen->qr_main01().value("PUB_CODE").toString(), QStringLiteral("001002"));
    }
    EXPECT_EQ(screen->mode(), 10);
    grid::GridView* view = screen->gridView();
    EXPECT_EQ(view->footerText(view->columnIndex("BAR_CODE"), 0), QString::number(rows));
    EXPECT_EQ(view->footerText(view->columnIndex("BOOK_NAME"), 0), bt::footerDoubleClick);
}

TEST_F(Books, SearchCriteriaAreBoundAndNarrowTheList) {
    struct Case {
        const char* pub;
        QString name;
        QString bar;
        std::string expected;
    };
    // The expected counts come from plain statements. The title is compared without blanks, so a
    // typed title with blanks around and inside it still finds its books. The text with quotes
    // must find nothing: spliced into the statement instead of bound, it would change the
    // condition.
    const QList<Case> cases = {
        {"", "", "",
         "SELECT count(*) FROM dx_good_mst g JOIN dx_pub_mst p USING (pub_code) WHERE p.grp_code = '001'"},
        {"001003", "", "", "SELECT count(*) FROM dx_good_mst WHERE pub_code = '001003'"},
        {"001002", " 바다 의 ", "",
         "SELECT count(*) FROM dx_good_mst WHERE pub_code = '001002' AND replace(book_name, ' ', '') LIKE "
         "'%바다의%'"},
        {"", "", "9791152", "SELECT count(*) FROM dx_good_mst WHERE bar_code LIKE '9791152%'"},
        {"001002", "' OR '1'='1", "", "SELECT 0"},
    };
    login("VT0001");
    openScreen();
    for (const Case& c : cases) {
        choosePublisher(c.pub);
        screen->edt_book_name->setText(c.name);
        screen->edt_bar_code->setText(c.bar);
        screen->btn_openClick();
        EXPECT_EQ(QString::number(screen->qr_main01().recordCount()), qv(c.expected)) << c.expected;
    }
}

TEST_F(Books, EmptyResultDisablesEditDeleteExcelAndPrint) {
    login("VT0001");
    openScreen();
    choosePublisher("001002");
    screen->edt_book_name->setText(QStringLiteral("없는도서명"));
    screen->btn_openClick();
    EXPECT_EQ(screen->qr_main01().recordCount(), 0);
    // With no row there is nothing to edit, delete, export or print; opening, inserting and the
    // button for everything stay usable.
    EXPECT_EQ(enabledButtons(), (QStringList{QStringLiteral("btn_open"), QStringLiteral("btn_ins"),
                                             QStringLiteral("btn_all")}));
}

TEST_F(Books, BackspaceInACriterionEditsTheTextNotTheBook) {
    login("VT0001");
    openScreen();
    choosePublisher("001002");
    screen->btn_openClick();
    ASSERT_GT(screen->qr_main01().recordCount(), 0);
    // The working pop-up of the search may have taken the activation with it.
    QApplication::setActiveWindow(screen);
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen));
    bool dialogOpened = false;
    QTimer closer; // lives only as long as this test
    closer.setInterval(5);
    // If Backspace did open a dialog, its modal loop would hold up the test. The timer keeps
    // firing inside that loop, notes the dialog and closes it, so the test fails instead of
    // hanging.
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            dialogOpened = true;
            modal->close();
        }
    });
    closer.start();
    screen->edt_book_name->setFocus();
    QApplication::processEvents();
    QTest::keyClicks(screen->edt_book_name, "abc");
    QTest::keyClick(screen->edt_book_name, Qt::Key_Backspace);
    // Gives a dialog that opens late several turns of the 5 ms timer to be noticed.
    QTest::qWait(50);
    EXPECT_FALSE(dialogOpened);
    EXPECT_EQ(screen->edt_book_name->text(), QStringLiteral("ab"));
    // Editing a criterion takes the screen back from 10 to 1000, the mode before a search, since
    // the list no longer belongs to what is typed.
    EXPECT_EQ(screen->mode(), 1000);
}

TEST_F(Books, InsertedBookIsTheCurrentRowOfTheListSearchedAgain) {
    login("VT0001");
    openScreen();
    choosePublisher("001002");
    screen->btn_openClick();
    const int before = screen->qr_main01().recordCount();
    // The script is armed before the button is pressed, because btn_insClick() returns only after
    // the dialog has closed.
    dxtest::onModal([](QWidget* w) {
        auto* d = qobject_cast<TPAP0061F*>(w);
        fill(d, "8801234500011", QStringLiteral("새로 온 책"));
        d->btn_post->click();
    });
    screen->btn_insClick();
    // The publisher's highest serial is 150, so the new book gets 151. The dialog leaves the code
    // in ShareKey, by which the new row is checked below.
    EXPECT_EQ(ShareKey, QStringLiteral("010020000151"));
    EXPECT_EQ(screen->qr_main01().recordCount(), before + 1);
    EXPECT_EQ(screen->qr_main01().value("GOOD_CODE").toString(), ShareKey);
    // The dataset's current row and the grid's focused row must agree, or edit and delete would
    // act on a book other than the one highlighted.
    EXPECT_EQ(screen->gridView()->focusedRow(), screen->qr_main01().currentRow());
    EXPECT_EQ(sv("SELECT cre_emp || mod_emp || (cre_date IS NOT NULL)::text FROM dx_good_mst "
                 "WHERE good_code = '010020000151'"),
              "VT0001VT0001true");
}

// The server refuses the new book, at once or only when the transaction commits: the dialog
// stays open with what was typed, nothing is written and no transaction is left open.
struct Refusal {
    const char* name;
    const char* trigger;
};

// The same test runs once for each moment of refusal; only the trigger differs.
class BookRefusal : public Books, public ::testing::WithParamInterface<Refusal> {};

TEST_P(BookRefusal, KeepsTheTypedInputAndWritesNothing) {
    login("VT0001");
    openScreen();
    choosePublisher("001002");
    screen->btn_openClick();
    // The function is created first because the trigger text that follows refers to it. TearDown()
    // drops the trigger but not the function, hence OR REPLACE for the next run.
    dxtest::superExec(std::string(R"(
        CREATE OR REPLACE FUNCTION refuse_insert_trg() RETURNS trigger LANGUAGE plpgsql AS $$
        BEGIN RAISE EXCEPTION 'refused by the server'; END $$;
        )") + GetParam().trigger);
    bool stillOpen = false;
    QString typedName;
    dxtest::onModal([&](QWidget* w) {
        auto* d = qobject_cast<TPAP0061F*>(w);
        fill(d, "8801234500011", QStringLiteral("거절될 책"));
        d->btn_post->click();
        // Visibility and text are read between the refused save and the cancel; afterwards the
        // dialog is closed whatever happened.
        stillOpen = d->isVisible();
        typedName = d->edt_book_name->text();
        d->btn_canc->click();
    });
    said.clear();
    screen->btn_insClick();
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(typedName, QStringLiteral("거절될 책"));
    // Exactly one message: the refusal must be neither swallowed nor reported twice.
    EXPECT_EQ(said.filter(QStringLiteral("refused by the server")).size(), 1) << said.join('|').toStdString();
    // PostgreSQL rejects further statements in a failed transaction until it is rolled back, so a
    // transaction left open here would also break the next statement of the session.
    EXPECT_FALSE(dm.Request1.inTransaction());
    EXPECT_EQ(sv("SELECT count(*) FROM dx_good_mst WHERE book_name = '거절될 책'"), "0");
    // The session goes on: the next statement runs.
    mw::Query q(&dm.Request1);
    q.setSql(QStringLiteral("SELECT 1"));
    EXPECT_NO_THROW(q.open());
}

// A deferred constraint trigger lets the INSERT succeed and raises its error only at COMMIT. The
// second case therefore catches a save that counts as done before the commit has gone through. The
// function at the end gives each case its readable name.
INSTANTIATE_TEST_SUITE_P(
    Server, BookRefusal,
    ::testing::Values(Refusal{"AtTheInsert", "CREATE TRIGGER refuse_insert BEFORE INSERT ON dx_good_mst "
                                             "FOR EACH ROW EXECUTE FUNCTION refuse_insert_trg()"},
                      Refusal{"AtTheCommit", "CREATE CONSTRAINT TRIGGER refuse_insert AFTER INSERT ON dx_good_mst "
                                             "DEFERRABLE INITIALLY DEFERRED FOR EACH ROW "
                                             "EXECUTE FUNCTION refuse_insert_trg()"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Books, EditKeepsTheCreationStampAndSetsTheModifier) {
    // Old, fixed stamps make any overwriting visible: a creation date set anew could not be 2001,
    // and the modifier has to change from ADMIN to VT0001.
    dxtest::superExec("UPDATE dx_good_mst SET cre_date = '2001-02-03 04:05:06', cre_emp = 'ADMIN', "
                      "mod_emp = 'ADMIN' WHERE good_code = '010020000007'");
    login("VT0001");
    const bool saved = runDialog("U", "001002^010020000007", [](TPAP0061F* d) {
        d->edt_comments->setText(QStringLiteral("고침"));
        d->btn_post->click();
    });
    EXPECT_TRUE(saved);
    EXPECT_EQ(ShareKey, QStringLiteral("010020000007"));
    EXPECT_EQ(sv("SELECT cre_date::text || '|' || cre_emp || '|' || mod_emp || '|' || comments "
                 "FROM dx_good_mst WHERE good_code = '010020000007'"),
              "2001-02-03 04:05:06|ADMIN|VT0001|고침");
}

// The conversion quantity takes the fraction the user types, below 1 and above.
TEST_F(Books, TheConversionQuantityTakesAFraction) {
    // The old value is put back into the UPDATE at the end as bare text, so a null is read as the
    // word NULL and restored as a null.
    const std::string before = sv("SELECT COALESCE(change_num::text, 'NULL') FROM dx_good_mst WHERE good_code = '010020000007'");
    login("VT0001");
    for (const char* typed : {"0.5", "2.25"}) {
        SCOPED_TRACE(typed);
        QString shown;
        const bool saved = runDialog("U", "001002^010020000007", [&](TPAP0061F* d) {
            d->edt_change_num->setFocus();
            d->edt_change_num->selectAll();
            // Typed key by key, because setText() would pass over what the field does with each
            // keystroke, including the unfinished states such as 0. before the 5.
            QTest::keyClicks(d->edt_change_num, QString::fromLatin1(typed));
            shown = d->edt_change_num->text();
            d->btn_post->click();
        });
        EXPECT_TRUE(saved);
        EXPECT_EQ(shown, QString::fromLatin1(typed));
        // The cast to float8 drops trailing zeros, so the stored number can be compared with the
        // typed text.
        EXPECT_EQ(sv("SELECT change_num::float8 FROM dx_good_mst WHERE good_code = '010020000007'"), typed);
    }
    dxtest::superExec("UPDATE dx_good_mst SET change_num = " + before + " WHERE good_code = '010020000007'");
}

TEST_F(Books, CancellingTheDialogDoesNotSearchAgain) {
    login("VT0001");
    openScreen();
    choosePublisher("001002");
    screen->btn_openClick();
    const int before = screen->qr_main01().recordCount();
    // This book is written behind the screen's back. A search run after the cancelled dialog would
    // find it and the count would rise by one; an unchanged count proves there was none.
    dxtest::superExec("INSERT INTO dx_good_mst (pub_code, good_code, book_name, mod_emp) "
                      "VALUES ('001002', '010029999999', '몰래 들어온 책', 'ADMIN')");
    for (QToolButton* button : {screen->btn_ins, screen->btn_edit}) {
        dxtest::onModal([](QWidget* w) { qobject_cast<TPAP0061F*>(w)->btn_canc->click(); });
        button->click();
        EXPECT_EQ(screen->qr_main01().recordCount(), before) << button->objectName().toStdString();
    }
    dxtest::superExec("DELETE FROM dx_good_mst WHERE good_code = '010029999999'");
}

TEST_F(Books, DeleteIsRefusedWhileADocumentNamesTheBook) {
    struct Case {
        std::string line;
        QString message;
    };
    // One case for each kind of document. The return line belongs to publisher 001003 although the
    // book is one of 001002's: the check has to go by the book code, whatever publisher the
    // document has.
    const QList<Case> cases = {
        {"INSERT INTO po_rcv_trx (pub_code, trx_date, rcv_num, line_num, good_code) "
         "VALUES ('001002', '20240101', '0001', '1', '010020000003')",
         bt::usedByInbound},
        {"INSERT INTO dx_trx_dtl (header_id, pub_code, trx_date, trx_num, line_num, good_code) "
         "VALUES ('CH', '001002', '20240101', '0001', '1', '010020000003')",
         bt::usedByOutbound},
        {"INSERT INTO dx_ret_dtl (header_id, pub_code, ret_date, ret_num, line_num, good_code) "
         "VALUES ('RH', '001003', '20240101', '0001', '1', '010020000003')",
         bt::usedByReturns},
    };
    login("VT0001");
    openScreen();
    choosePublisher("001002");
    screen->btn_openClick();
    for (const Case& c : cases) {
        // Empties all three tables before adding the one line, so the message can come only from
        // the check under test.
        dxtest::superExec("TRUNCATE po_rcv_trx, dx_trx_dtl, dx_ret_dtl;" + c.line);
        ASSERT_TRUE(screen->qr_main01().locate("GOOD_CODE", "010020000003"));
        const int rows = screen->qr_main01().recordCount();
        said.clear();
        screen->btn_delClick();
        // The question comes first and is confirmed; the refusal follows. The book then has to be
        // still there, with no copy in the archive.
        EXPECT_EQ(said, (QStringList{pattern::texts::askDelete, c.message}));
        EXPECT_EQ(sv("SELECT count(*) FROM dx_good_mst WHERE good_code = '010020000003'"), "1");
        EXPECT_EQ(sv("SELECT count(*) FROM dx_good_mst_save"), "0");
        EXPECT_EQ(screen->qr_main01().recordCount(), rows);
    }
}

TEST_F(Books, DeleteArchivesTheBookOrKeepsBothWhenTheDeleteFails) {
    login("VT0001");
    openScreen();
    choosePublisher("001002");
    screen->btn_openClick();
    const int rows = screen->qr_main01().recordCount();

    // The trigger refuses this one book only, so the second half of the test can delete another
    // one while it is still in place.
    dxtest::superExec(R"(
        CREATE OR REPLACE FUNCTION refuse_delete_trg() RETURNS trigger LANGUAGE plpgsql AS $$
        BEGIN RAISE EXCEPTION 'refused'; END $$;
        CREATE TRIGGER refuse_delete BEFORE DELETE ON dx_good_mst FOR EACH ROW
            WHEN (OLD.good_code = '010020000004') EXECUTE FUNCTION refuse_delete_trg();)");
    ASSERT_TRUE(screen->qr_main01().locate("GOOD_CODE", "010020000004"));
    screen->btn_delClick();
    EXPECT_EQ(SaveErrYn, QStringLiteral("Y"));
    EXPECT_TRUE(said.last().startsWith(QStringLiteral("데이타처리에러!! ("))) << said.last().toStdString();
    EXPECT_EQ(sv("SELECT count(*) FROM dx_good_mst WHERE good_code = '010020000004'"), "1");
    // The archive copy and the delete stand or fall together: when the delete fails, no copy may
    // remain, or the book would be both listed and archived.
    EXPECT_EQ(sv("SELECT count(*) FROM dx_good_mst_save"), "0");
    EXPECT_EQ(screen->qr_main01().recordCount(), rows);
    EXPECT_FALSE(dm.Request1.inTransaction());

    ASSERT_TRUE(screen->qr_main01().locate("GOOD_CODE", "010020000005"));
    const std::string name = sv("SELECT book_name FROM dx_good_mst WHERE good_code = '010020000005'");
    screen->btn_delClick();
    EXPECT_EQ(SaveErrYn, QStringLiteral("N"));
    EXPECT_EQ(sv("SELECT count(*) FROM dx_good_mst WHERE good_code = '010020000005'"), "0");
    // The archive holds just this one row, since the refused delete above left none, so the query
    // needs no condition.
    EXPECT_EQ(
        sv("SELECT del_emp || '|' || book_name || '|' || (del_date IS NOT NULL)::text FROM dx_good_mst_save"),
        "VT0001|" + name + "|true");
    EXPECT_EQ(screen->qr_main01().recordCount(), rows - 1);
    // Puts the deleted book back for the tests that count this publisher's books. The columns are
    // named because the archive also has del_date and del_emp, which the book table lacks.
    dxtest::superExec(
        "INSERT INTO dx_good_mst SELECT pub_code, good_code, bar_code, convert_code, book_name, author,"
        " writer, price, bunch_num, publish_date, change_num, use_yn, tax_yn, good_type, good_status,"
        " class_code, series_code, set_barcode, bill_yn, rele_loc, keep_loc, keep_loc1, keep_loc2,"
        " keep_loc3, keep_loc4, keep_loc5, book_width, book_length, book_height, book_weight, stamp_yn,"
        " comments, isbn, pre_price, safe_num, new_date, cre_date, cre_emp, mod_date, mod_emp"
        " FROM dx_good_mst_save");
}

TEST_F(Books, NewCodeIsThePrefixAndTheSerialAfterTheHighest) {
    // TearDown() does not remove this publisher, hence ON CONFLICT DO NOTHING for the next run.
    dxtest::superExec("INSERT INTO dx_pub_mst (pub_code, grp_code, pub_name, dist_yn, use_yn) "
                      "VALUES ('001009', '001', '새출판', 'N', 'Y') ON CONFLICT DO NOTHING");
    struct Case {
        const char* pub;
        std::string before; // run as superuser first
        QString expected;
    };
    // A code is the publisher's code without its first digit, then a serial of seven digits:
    // 001009 gives 01009 and 0000001. The cases build on each other: no book yet gives 1, a
    // highest serial of 41 gives 42, although most numbers below it are free, and 150 gives 151.
    const QList<Case> cases = {
        {"001009", "SELECT 1", "010090000001"},
        {"001009", "INSERT INTO dx_good_mst (pub_code, good_code) VALUES ('001009', '010090000041')",
         "010090000042"},
        {"001002", "SELECT 1", "010020000151"},
    };
    login("VT0001");
    int n = 0;
    for (const Case& c : cases) {
        dxtest::superExec(c.before);
        const QString barCode = QStringLiteral("55500000000%1").arg(++n);
        // As the order imports call it: "I" and the publisher with a placeholder.
        EXPECT_TRUE(runDialog("I", QString::fromLatin1(c.pub) + "^xxxxxx", [&](TPAP0061F* d) {
            fill(d, barCode, QStringLiteral("첫 책"));
            d->btn_post->click();
        }));
        // The placeholder passed in has been replaced by the real code, which is what an import
        // has to read afterwards.
        EXPECT_EQ(ShareKey, c.expected);
        EXPECT_EQ(qv("SELECT pub_code FROM dx_good_mst WHERE good_code = '" + c.expected.toStdString() + "'"),
                  QString::fromLatin1(c.pub));
    }
}

TEST_F(Books, TwoSessionsAddingABookAtOnceGetDifferentCodes) {
    // Two connections are needed because a session is never blocked by a lock it holds itself.
    mw::Connection first, second;
    connectAs(first, "VT0001");
    connectAs(second, "VT0001");
    auto allocateAndInsert = [](mw::Connection& c, const QString& name) {
        // Finding the code and inserting the book run in one transaction of the caller's. The lock
        // that comes with the code is held until that transaction ends, so nobody else can be
        // given the same serial in between.
        const mw::SqlRequest codeSql = books::NewCodeSql(QStringLiteral("001003"));
        mw::Query q(&c);
        q.setSql(codeSql.lines);
        for (const auto& [p, v] : codeSql.params)
            q.addParam(p, v);
        q.open();
        const QString code = q.field(0).asString();
        mw::Query ins(&c);
        ins.setSql(
            QStringLiteral("INSERT INTO dx_good_mst (pub_code, good_code, book_name, cre_emp, mod_emp) "
                           "VALUES ('001003', :CODE, :NAME, 'VT0001', 'VT0001')"));
        ins.addParam("CODE", code);
        ins.addParam("NAME", name);
        ins.execSql();
        return code;
    };
    // The process id is read before the thread starts, since afterwards the second connection is
    // in use by that thread.
    mw::Query pidQuery(&second);
    pidQuery.setSql(QStringLiteral("SELECT pg_backend_pid()"));
    pidQuery.open();
    const std::string secondPid = pidQuery.field(0).asString().toStdString();
    // This transaction stays open on purpose while the other session tries; its commit further
    // down is what lets the other one go on.
    first.startTransaction();
    const QString firstCode = allocateAndInsert(first, QStringLiteral("먼저"));
    QString secondCode;
    std::string secondError;
    // The second session runs in its own thread because its query blocks. Exceptions are caught
    // there, as one that leaves a std::thread ends the whole program, and the results are read
    // only after join().
    std::thread other([&] {
        try {
            second.startTransaction();
            secondCode = allocateAndInsert(second, QStringLiteral("나중"));
            second.commit();
        } catch (const std::exception& e) {
            secondError = e.what();
        }
    });
    // The second session waits on the first one's lock until it commits.
    bool waited = false;
    // Asks the server up to 1000 times, 10 ms apart, so about ten seconds at the least before
    // giving up, and stops as soon as the session is seen waiting on a lock.
    for (int i = 0; i < 1000 && !waited; ++i) {
        waited = sv("SELECT count(*) FROM pg_stat_activity WHERE pid = " + secondPid +
                    " AND wait_event_type = 'Lock'") == "1";
        if (!waited) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // EXPECT and not ASSERT: returning here would destroy a thread that has not been joined, which
    // ends the program.
    EXPECT_TRUE(waited) << "the second session never waited for the first";
    first.commit();
    other.join();
    EXPECT_EQ(secondError, "");
    EXPECT_EQ(firstCode, QStringLiteral("010030000151"));
    // The second session computes its serial after the first has committed, so it counts 151 as
    // taken and gets 152.
    EXPECT_EQ(secondCode, QStringLiteral("010030000152"));
    EXPECT_EQ(sv("SELECT string_agg(book_name, ',' ORDER BY good_code) FROM dx_good_mst "
                 "WHERE good_code IN ('010030000151', '010030000152')"),
              "먼저,나중");
}

TEST_F(Books, SaveChecksRefuseOrAskInOrder) {
    struct Case {
        QString price;
        QString bunch;
        QString date;
        bool sayNo;
        QStringList expectedSaid;
        bool saved;
    };
    // A negative price or bunch number is refused, while a zero or empty price only asks. The
    // publishing date may be empty; the last day of 2050 passes, the day after it and the last day
    // of 1989 do not. The last case has a bad price and a bad date: only the price is reported, so
    // the price is checked first and the first refusal ends the save.
    const QList<Case> cases = {
        {"-1", "0", "", false, {bt::checkPrice}, false},
        {"12000", "-1", "", false, {bt::checkBunchNum}, false},
        {"0", "0", "", false, {bt::askZeroPrice}, true},
        {"0", "0", "", true, {bt::askZeroPrice}, false},
        {"", "0", "", false, {bt::askZeroPrice}, true},
        {"12000", "0", "20501231", false, {}, true},
        {"12000", "0", "20510101", false, {bt::checkPublishDate}, false},
        {"12000", "0", "19891231", false, {bt::checkPublishDate}, false},
        {"-1", "0", "20510101", false, {bt::checkPrice}, false},
    };
    login("VT0001");
    int n = 0;
    for (const Case& c : cases) {
        said.clear();
        answerNo = c.sayNo ? QStringList{bt::askZeroPrice} : QStringList{};
        // A new bar code for each case finds exactly the row that case saved and keeps the
        // question about known bar codes out of the messages.
        const QString barCode = QStringLiteral("66600000000%1").arg(++n);
        const bool saved = runDialog("I", "001003^xxxxxx", [&](TPAP0061F* d) {
            fill(d, barCode, QStringLiteral("검사"), c.price);
            d->edt_bunch_num->setText(c.bunch);
            d->edt_publish_date->setText(c.date);
            d->btn_post->click();
        });
        EXPECT_EQ(said, c.expectedSaid) << n;
        EXPECT_EQ(saved, c.saved) << n;
        if (saved) {
            // A date left empty may be stored as null or as an empty text; coalesce makes both
            // match the typed one.
            EXPECT_EQ(qv("SELECT coalesce(publish_date, '') FROM dx_good_mst WHERE bar_code = '" +
                         barCode.toStdString() + "'"),
                      c.date)
                << n;
        }
    }
    said.clear();
    // A single blank counts as empty. Both refusals happen in one open dialog, each moving the
    // focus to the field at fault, and runDialog() cancels it in the end, hence false.
    EXPECT_FALSE(runDialog("I", "001003^xxxxxx", [&](TPAP0061F* d) {
        fill(d, QStringLiteral(" "), QStringLiteral("제목"));
        d->btn_post->click();
        EXPECT_EQ(d->focusWidget(), d->edt_bar_code);
        fill(d, QStringLiteral("6660001"), QStringLiteral(" "));
        d->btn_post->click();
        EXPECT_EQ(d->focusWidget(), d->edt_book_name);
    }));
    EXPECT_EQ(said, (QStringList{bt::needBarCode, bt::needBookName}));
}

TEST_F(Books, AKnownBarcodePrefixAsksOnInsertOnly) {
    // The first nine characters of a bar code held by publisher 001003, typed below for a book of
    // 001002: the start of a known bar code is enough, and it need not be the same publisher's.
    const QString known = qv("SELECT left(bar_code, 9) FROM dx_good_mst WHERE good_code = '010030000010'");
    login("VT0001");
    answerNo = {bt::askKnownBarCode};
    EXPECT_FALSE(runDialog("I", "001002^xxxxxx", [&](TPAP0061F* d) {
        fill(d, known, QStringLiteral("겹치는 책"));
        d->btn_post->click();
    }));
    EXPECT_EQ(said, QStringList{bt::askKnownBarCode});

    said.clear();
    // The same bar code on an existing book is saved without a question, although the answer would
    // still be no.
    EXPECT_TRUE(runDialog("U", "001002^010020000020", [&](TPAP0061F* d) {
        d->edt_bar_code->setText(known);
        d->btn_post->click();
    }));
    EXPECT_EQ(said, QStringList{});
    EXPECT_EQ(qv("SELECT bar_code FROM dx_good_mst WHERE good_code = '010020000020'"), known);
}

TEST_F(Books, APublisherUserIsAskedAboutABarcodeOnlyAnotherPublisherHolds) {
    // A barcode of another group's publisher, which neither the user's rows nor its group show.
    const QString known = qv("SELECT left(min(bar_code), 9) FROM dx_good_mst g"
                             " WHERE bar_code <> '' AND pub_code <> '001002' AND NOT EXISTS"
                             " (SELECT 1 FROM dx_good_mst o WHERE o.pub_code = '001002'"
                             "     AND o.bar_code LIKE left(g.bar_code, 9) || '%')");
    ASSERT_FALSE(known.isEmpty());
    login("HB0001");
    answerNo = {bt::askKnownBarCode};
    // The user's own session does not show the other publisher's book, so the question can come up
    // only if the check reaches beyond the rows this user can read.
    EXPECT_FALSE(runDialog("I", "001002^xxxxxx", [&](TPAP0061F* d) {
        fill(d, known, QStringLiteral("다른 출판사와 겹치는 책"));
        d->btn_post->click();
    }));
    EXPECT_EQ(said, QStringList{bt::askKnownBarCode});
    // The question was answered with no, so no book may carry the typed bar code.
    EXPECT_EQ(qv("SELECT count(*) FROM dx_good_mst WHERE bar_code = '" + known.toStdString() + "'"),
              QStringLiteral("0"));
}

TEST_F(Books, PublisherUserAddsBooksButCannotChangeTheStaffOnlyFields) {
    login("HB0001");
    QStringList enabledOnInsert;
    EXPECT_TRUE(runDialog("I", "001002^xxxxxx", [&](TPAP0061F* d) {
        for (const QString& f : books::StaffOnlyFields())
            if (d->EditorOf(f)->isEnabled()) enabledOnInsert << f;
        fill(d, QStringLiteral("8809990001112"), QStringLiteral("출판사가 올린 책"));
        d->btn_post->click();
    }));
    // Of the staff-only fields a publisher's user can fill in just the bar code, and only while
    // inserting, where a save without one is refused. Once the book exists that field is closed as
    // well.
    EXPECT_EQ(enabledOnInsert, QStringList{QStringLiteral("BAR_CODE")});
    // Copied because the next runDialog() writes its own key into ShareKey.
    const QString code = ShareKey;

    QStringList enabledOnEdit;
    EXPECT_TRUE(runDialog("U", "001002^" + code, [&](TPAP0061F* d) {
        for (const QString& f : books::StaffOnlyFields())
            if (d->EditorOf(f)->isEnabled()) enabledOnEdit << f;
        d->edt_comments->setText(QStringLiteral("출판사 메모"));
        d->btn_post->click();
    }));
    EXPECT_EQ(enabledOnEdit, QStringList{});
    EXPECT_EQ(qv("SELECT comments FROM dx_good_mst WHERE good_code = '" + code.toStdString() + "'"),
              QStringLiteral("출판사 메모"));

    // The server holds to the same line, and to the user's own publisher.
    const QStringList refused = {
        "UPDATE dx_good_mst SET bar_code = '1' WHERE good_code = :CODE",
        "UPDATE dx_good_mst SET change_num = 9 WHERE good_code = :CODE",
        "UPDATE dx_good_mst SET bill_yn = 'N' WHERE good_code = :CODE",
        "UPDATE dx_good_mst SET bunch_num = 9 WHERE good_code = :CODE",
        "UPDATE dx_good_mst SET rele_loc = 'Z' WHERE good_code = :CODE",
        "UPDATE dx_good_mst SET keep_loc = 'Z' WHERE good_code = :CODE",
        "INSERT INTO dx_good_mst (pub_code, good_code, mod_emp) VALUES ('001003', :CODE, 'HB0001')",
    };
    // These statements go straight through the user's session, past the dialog and its disabled
    // fields, so the errors come from the server itself.
    for (const QString& sql : refused) {
        mw::Query q(&dm.Request1);
        q.setSql(sql);
        q.addParam("CODE", code);
        EXPECT_THROW(q.execSql(), mw::DxError) << sql.toStdString();
    }
    mw::Query other(&dm.Request1);
    other.setSql(QStringLiteral("UPDATE dx_good_mst SET comments = 'x' WHERE pub_code = '001003'"));
    // Unlike the statements above, changing another publisher's books raises no error: the rows
    // are simply out of reach for this user, so none is updated.
    EXPECT_EQ(other.execSql(), 0);
}

TEST_F(Books, EditingTheCommentsLeavesEveryOtherColumnAsStored) {
    // A rack longer than the dialog used to hold, a retired status and a type no list offers.
    dxtest::superExec("INSERT INTO dx_lookups (type_code, lookup_code, lookup_name, use_yn, sort1) "
                      "VALUES ('GOOD_STATUS', '8', '구분폐지', 'N', 8) ON CONFLICT DO NOTHING;"
                      "UPDATE dx_good_mst SET rele_loc = 'A-01-02-03-04-05-06', keep_loc = 'KEEP-0123456789ABC',"
                      " good_status = '8', good_type = '7', price = 12000, mod_emp = 'VT0001'"
                      " WHERE good_code = '010020000007'");
    // Turns the whole row into JSON and takes out the two columns the save may change, so a column
    // added to the table later is compared as well. The modifier stays in because it was set to
    // VT0001 above, the user who saves.
    const std::string row = "SELECT (to_jsonb(g) - 'comments' - 'mod_date')::text FROM dx_good_mst g "
                            "WHERE good_code = '010020000007'";
    const std::string before = sv(row);
    login("VT0001");
    QString rack, status, price;
    EXPECT_TRUE(runDialog("U", "001002^010020000007", [&](TPAP0061F* d) {
        rack = d->edt_rele_loc->text();
        status = d->cmb_good_status->currentText();
        price = d->edt_price->text();
        d->edt_comments->setText(QStringLiteral("비고만 고침"));
        d->btn_post->click();
    }));
    EXPECT_EQ(rack, QStringLiteral("A-01-02-03-04-05-06"));
    // No list entry is offered for the retired status, so its code is shown instead. A blank here
    // would be saved as a blank and the stored status would be lost.
    EXPECT_EQ(status, QStringLiteral("8"));
    // The price is shown with a separator but has to go back as the plain number, or the row
    // comparison below would fail.
    EXPECT_EQ(price, QStringLiteral("12,000"));
    EXPECT_EQ(sv(row), before);
    EXPECT_EQ(qv("SELECT comments FROM dx_good_mst WHERE good_code = '010020000007'"),
              QStringLiteral("비고만 고침"));

    // A price typed with separators is stored as the number.
    EXPECT_TRUE(runDialog("U", "001002^010020000007", [](TPAP0061F* d) {
        d->edt_price->setText(QStringLiteral("13,500"));
        d->btn_post->click();
    }));
    EXPECT_EQ(sv("SELECT price::text FROM dx_good_mst WHERE good_code = '010020000007'"), "13500");

    // A short rack is typed up to the dialog's ten characters, in capitals.
    dxtest::superExec("UPDATE dx_good_mst SET keep_loc = 'K1' WHERE good_code = '010020000007'");
    EXPECT_TRUE(runDialog("U", "001002^010020000007", [](TPAP0061F* d) {
        // end(false) puts the cursor behind the stored text without selecting it, so the keys add
        // to K1 and do not replace it.
        d->edt_keep_loc->end(false);
        QTest::keyClicks(d->edt_keep_loc, "-abcdefghijk");
        d->btn_post->click();
    }));
    // K1 leaves room for eight of the twelve typed characters: K1-ABCDEFG is ten long and hijk is
    // dropped. The limit applies to typing only; the longer rele_loc comes through the same save
    // uncut.
    EXPECT_EQ(sv("SELECT keep_loc || ' ' || rele_loc FROM dx_good_mst WHERE good_code = '010020000007'"),
              "K1-ABCDEFG A-01-02-03-04-05-06");
    dxtest::superExec("DELETE FROM dx_lookups WHERE type_code = 'GOOD_STATUS' AND lookup_code = '8'");
}

TEST_F(Books, EveryLookupOfTheScreenAndTheDialogHasItsLayout) {
    login("VT0001");
    openScreen();
    QStringList seen;
    // Arms the check for one lookup that is about to open, so it is called again before every
    // openLookup(). The field is noted only if the list really has that column; the window is
    // closed either way so that openLookup() returns.
    auto inspect = [&seen](const char* field) {
        dxtest::onModal([&seen, field](QWidget* w) {
            auto* find = qobject_cast<TfmDataFind*>(w);
            if (find && find->gr_main01view->columnIndex(QString::fromLatin1(field)) >= 0)
                seen << QString::fromLatin1(field);
            w->close();
        });
    };
    inspect("PUB_NAME");
    screen->edt_pub_name->openLookup();
    EXPECT_TRUE(runDialog("U", "001002^010020000007", [&](TPAP0061F* d) {
        // Empty fields list every code (a single match would be taken without showing the list).
        d->edt_class_name->setCodeAndText({}, {});
        d->edt_series_name->setCodeAndText({}, {});
        inspect("ETC_NAME");
        d->edt_class_name->openLookup();
        inspect("ETC_NAME");
        d->edt_series_name->openLookup();
        // The dialog is left without saving the two emptied fields, so runDialog() gives false.
        d->btn_canc->click();
    }) == false);
    EXPECT_EQ(seen, (QStringList{QStringLiteral("PUB_NAME"), QStringLiteral("ETC_NAME"), QStringLiteral("ETC_NAME")}));
}

TEST_F(Books, EditingABookAnotherUserDeletedSaysSoAndSearchesAgain) {
    login("VT0001");
    openScreen();
    choosePublisher("001002");
    screen->btn_openClick();
    const int rows = screen->qr_main01().recordCount();
    ASSERT_GT(rows, 0);
    const QString code = screen->qr_main01().value(QStringLiteral("GOOD_CODE")).toString();
    // The book is deleted while the screen still lists it, with a copy kept in the archive for the
    // restore at the end.
    dxtest::superExec("INSERT INTO dx_good_mst_save SELECT LOCALTIMESTAMP(0), 'ADMIN', g.* FROM dx_good_mst g "
                      "WHERE good_code = '" + code.toStdString() + "';"
                      "DELETE FROM dx_good_mst WHERE good_code = '" + code.toStdString() + "'");
    said.clear();
    // No script is armed for a dialog: the screen has to notice that the book is gone, say so and
    // search again, which leaves one row less.
    screen->btn_editClick();
    EXPECT_EQ(said, QStringList{pattern::texts::rowGone});
    EXPECT_EQ(screen->qr_main01().recordCount(), rows - 1);
    // The row is rebuilt by column name through JSON, so the archive's two extra columns are
    // ignored and no column list has to be kept up to date here.
    dxtest::superExec("INSERT INTO dx_good_mst SELECT (s).* FROM (SELECT jsonb_populate_record(NULL::dx_good_mst, "
                      "to_jsonb(x)) AS s FROM dx_good_mst_save x) t");
}

} // namespace
