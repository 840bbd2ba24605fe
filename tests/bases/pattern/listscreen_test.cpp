/*
 * Drives a list screen and its edit dialog as a user would, with keys, clicks and focus, and
 * checks the outcome in the recorded World. The usual path is to set the World flags, call open to
 * log in and show the screen, call search, then act. A dialog script must be set before the action
 * that opens the dialog, because that call returns only when the dialog has closed. Throughout,
 * mode 1000 means the focus is in the criteria and mode 10 that the user is browsing the grid.
 * Later fixtures vary the screen, the dialog and the manual link on the same base.
 */
#include "fixture.h"

#include "bases/pattern/manuallink.h"
#include "bases/pattern/patterntexts.h"
#include "core/excelexport.h"
#include "core/session.h"
#include "platform/grid/gridview.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QKeyEvent>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

using dx::mw::SqlRequest;

namespace {

// Sets only the two keys and the name. The other columns are absent and read as null.
fx::Row item(const char* pub, const char* code, const QString& name) {
    return {{QStringLiteral("PUB_CODE"), QString::fromLatin1(pub)},
            {QStringLiteral("ITEM_CODE"), QString::fromLatin1(code)},
            {QStringLiteral("ITEM_NAME"), name}};
}

// Used in both directions: value() finds a name by code and key() a code by name. An unknown entry
// gives an empty string either way.
const QHash<QString, QString> publishers = {{QStringLiteral("A01"), QStringLiteral("가출판")},
                                            {QStringLiteral("A02"), QStringLiteral("나출판")}};

class ListScreenTest : public ::testing::Test {
protected:
    // The session has to be filled before a screen is built, so this happens here and not in the
    // tests.
    void SetUp() override {
        dx::LoginGrpCode = QStringLiteral("A");
        dx::LoginPubCode = QStringLiteral("A01");
        dx::LoginPubName = QStringLiteral("가출판");
        dx::LoginUserId = QStringLiteral("U1");
        // Two rows belong to A01 and one to A02, so the row count alone shows which publisher was
        // searched.
        world.table = {item("A01", "I0001", QStringLiteral("사과")),
                       item("A01", "I0002", QStringLiteral("배")),
                       item("A02", "I0003", QStringLiteral("감"))};
        // Picks the answer by a fragment of the SQL text, so rewording those queries in the bases
        // means changing the fragments here. guardCount and manualName are read at each call, and
        // a test may set them after this point.
        world.valueOf = [this](const SqlRequest& r) -> QString {
            if (r.text().contains(QStringLiteral("SELECT PUB_NAME")))
                return publishers.value(r.param(QStringLiteral("PUB_CODE")).toString());
            if (r.text().contains(QStringLiteral("SELECT PUB_CODE")))
                return publishers.key(r.param(QStringLiteral("PUB_NAME")).toString());
            if (r.text().contains(QStringLiteral("COUNT(*)"))) return QString::number(guardCount);
            if (r.text().contains(QStringLiteral("OLD_PRG_NAME"))) return manualName;
            return {};
        };
        services = std::make_unique<fx::Services>(world);
    }
    void TearDown() override {
        // The screen goes first, while the services and the World it uses still exist. The script
        // is global and may refer to locals of a finished test, so it is cleared as well.
        delete screen;
        services.reset();
        fx::dialogScript = nullptr;
        dx::ClearSession();
    }

    void open(bool staff, bool escapeAndDelete = false) {
        // Staff or publisher user is decided by this session value, which is set before the screen
        // is constructed.
        dx::LoginDistYn = staff ? QStringLiteral("Y") : QStringLiteral("N");
        screen = new fx::DummyScreen(world, escapeAndDelete);
        screen->resize(800, 500);
        screen->show();
        // Focus and key events need an active window, and many tests depend on them. The assertion
        // below leaves only this helper, not the calling test.
        QApplication::setActiveWindow(screen);
        ASSERT_TRUE(QTest::qWaitForWindowActive(screen));
    }
    // Staff picks a publisher from the lookup and searches.
    void search(const char* pub = "A01") {
        // The lookup answers with code and name joined by '^', for example "A01^가출판".
        world.lookupAnswer = QString::fromLatin1(pub) + u'^' + publishers.value(QString::fromLatin1(pub));
        screen->edt_pub_name->openLookup();
        // Calls the handler directly, so it runs even while the button is disabled.
        // MissingRightTest relies on this.
        screen->btn_openClick();
    }
    QStringList enabledButtons() const {
        QStringList on;
        // The names come out in this fixed order, which expected lists have to follow.
        for (QToolButton* b :
             {screen->btn_open, screen->btn_ins, screen->btn_edit, screen->btn_del, screen->btn_post,
              screen->btn_cancel, screen->btn_excel, screen->btn_print, screen->btn_all})
            if (b->isEnabled()) on << b->objectName();
        return on;
    }
    QString currentCode() const { return screen->qr_main01().value(QStringLiteral("ITEM_CODE")).toString(); }
    // The key goes to whatever has the focus, so a test must place the focus first.
    void key(int k) { QTest::keyClick(QApplication::focusWidget(), Qt::Key(k)); }

    // Declared before services, which keeps references to it and must be destroyed earlier.
    fx::World world;
    std::unique_ptr<fx::Services> services;
    fx::DummyScreen* screen = nullptr;
    int guardCount = 0;
    QString manualName;
};

TEST_F(ListScreenTest, PublisherUserWorksOnOwnPublisherAndOnlyOpensBeforeASearch) {
    open(false);
    EXPECT_TRUE(screen->pn_pub_name->isHidden());
    EXPECT_EQ(screen->v_pub_code(), QStringLiteral("A01"));
    EXPECT_EQ(screen->mode(), 1000);
    // Before the first search nothing but the search itself is on offer.
    EXPECT_EQ(enabledButtons(), QStringList{QStringLiteral("btn_open")});

    screen->btn_openClick();
    // The publisher comes from the login, as no lookup was made.
    EXPECT_EQ(world.lastSearch.param(QStringLiteral("PUB_CODE")).toString(), QStringLiteral("A01"));
    EXPECT_EQ(screen->qr_main01().recordCount(), 2);
    EXPECT_EQ(screen->mode(), 10);
}

TEST_F(ListScreenTest, StaffChoosesAnyPublisher) {
    open(true);
    EXPECT_FALSE(screen->pn_pub_name->isHidden());
    // Staff start without a publisher of their own, so one must be picked before A02's single row
    // can be found.
    EXPECT_TRUE(screen->v_pub_code().isEmpty());
    EXPECT_TRUE(screen->edt_pub_name->text().isEmpty());
    search("A02");
    EXPECT_EQ(screen->qr_main01().recordCount(), 1);
}

TEST_F(ListScreenTest, EmptyResultLeavesOnlyOpenInsertAndAllUntilAnInsert) {
    open(true);
    // Emptied after the screen is up but before the search, so the search succeeds and finds
    // nothing.
    world.table.clear();
    search();
    EXPECT_EQ(screen->mode(), 10);
    EXPECT_EQ(enabledButtons(), (QStringList{QStringLiteral("btn_open"), QStringLiteral("btn_ins"),
                                             QStringLiteral("btn_all")}));

    fx::dialogScript = [](fx::DummyDialog* d) {
        d->edt_item_name->setText(QStringLiteral("새항목"));
        d->btn_post->click();
    };
    screen->btn_insClick();
    // Saving makes the screen search again. The new row is then current and the row buttons come
    // back.
    EXPECT_EQ(screen->qr_main01().recordCount(), 1);
    EXPECT_TRUE(screen->btn_edit->isEnabled());
    EXPECT_TRUE(screen->btn_del->isEnabled());
    EXPECT_TRUE(screen->btn_excel->isEnabled());
}

class MissingRightTest : public ListScreenTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(MissingRightTest, ButtonWithoutItsRightStaysDisabled) {
    open(true);
    auto* button = screen->findChild<QToolButton*>(QString::fromLatin1(GetParam()));
    ASSERT_NE(button, nullptr);
    // The tag marks a right the user lacks. It is set before the search, since the search is what
    // would otherwise enable the button.
    dx::pattern::SetTag(button, dx::kMissingRightTag);
    search();
    EXPECT_FALSE(button->isEnabled());
    // Moving into the criteria changes the mode and updates the buttons once more, and that must
    // not switch the button on either.
    screen->edt_item_name->setFocus();
    EXPECT_FALSE(button->isEnabled());
    if (button == screen->btn_open) {
        // The search handler was called directly, so the missing right has to stop it there and
        // not only grey out the button. The button for everything depends on the same right.
        EXPECT_EQ(world.searches, 0);
        EXPECT_FALSE(screen->btn_all->isEnabled());
    }
}

INSTANTIATE_TEST_SUITE_P(Rights, MissingRightTest,
                         ::testing::Values("btn_open", "btn_ins", "btn_edit", "btn_del", "btn_print",
                                           "btn_all"));

TEST_F(ListScreenTest, BackspaceInACriterionEditsTheTextNotTheRow) {
    open(true);
    search();
    ASSERT_EQ(screen->mode(), 10);
    // In the grid Backspace opens the edit dialog. Here the search has left the screen browsing,
    // and moving the focus must be enough to give the key back to the text.
    screen->edt_item_name->setFocus();
    QTest::keyClicks(screen->edt_item_name, QStringLiteral("abc"));
    key(Qt::Key_Backspace);
    EXPECT_EQ(world.dialogsCreated, 0);
    EXPECT_EQ(screen->edt_item_name->text(), QStringLiteral("ab"));
}

// One key press and its effect. searches counts only those caused by the key, while dialogs and
// questions are totals, which start at zero because the preparing search causes none.
struct KeyCase {
    const char* name;
    int key;
    bool inGrid;
    bool bindsEscAndDelete;
    int searches;
    int dialogs;
    int questions;
    int modeAfter;
};

class KeyModeTest : public ListScreenTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyModeTest, KeyActsOnlyInItsMode) {
    const KeyCase& c = GetParam();
    open(true, c.bindsEscAndDelete);
    search();
    // Questions are refused, so a key that asks is counted without the delete or export being
    // carried out.
    world.answerYes = false;
    // The focus decides the mode: the grid gives 10, the criteria 1000.
    if (c.inGrid)
        screen->grid()->setFocus();
    else
        screen->edt_item_name->setFocus();
    const int searchesBefore = world.searches;
    key(c.key);
    EXPECT_EQ(world.searches - searchesBefore, c.searches);
    EXPECT_EQ(world.dialogsCreated, c.dialogs);
    EXPECT_EQ(world.asked.size(), c.questions);
    EXPECT_EQ(screen->mode(), c.modeAfter);
}

// Enter in the criteria is the one case there that ends in mode 10, because a search moves on to
// the grid. Escape, when bound, goes the other way, from 10 to 1000.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyModeTest,
    ::testing::Values(KeyCase{"EnterInCriteriaSearches", Qt::Key_Return, false, false, 1, 0, 0, 10},
                      KeyCase{"EnterInGridDoesNothing", Qt::Key_Return, true, false, 0, 0, 0, 10},
                      KeyCase{"InsertInCriteriaDoesNothing", Qt::Key_Insert, false, false, 0, 0, 0, 1000},
                      KeyCase{"InsertInGridInserts", Qt::Key_Insert, true, false, 0, 1, 0, 10},
                      KeyCase{"BackspaceInGridEdits", Qt::Key_Backspace, true, false, 0, 1, 0, 10},
                      KeyCase{"F7InCriteriaDoesNothing", Qt::Key_F7, false, false, 0, 0, 0, 1000},
                      KeyCase{"F7InGridAsksForExcel", Qt::Key_F7, true, false, 0, 0, 1, 10},
                      KeyCase{"DeleteUnboundDoesNothing", Qt::Key_Delete, true, false, 0, 0, 0, 10},
                      KeyCase{"DeleteBoundAsks", Qt::Key_Delete, true, true, 0, 0, 1, 10},
                      KeyCase{"DeleteInCriteriaDoesNothing", Qt::Key_Delete, false, true, 0, 0, 0, 1000},
                      KeyCase{"EscBoundReturnsToCriteria", Qt::Key_Escape, true, true, 0, 0, 0, 1000},
                      KeyCase{"EscUnboundDoesNothing", Qt::Key_Escape, true, false, 0, 0, 0, 10}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ListScreenTest, InsertSearchesAgainAndSelectsTheSavedRow) {
    open(true);
    search();
    // A search selects the first row, so ending up on I0004 later must come from the relocation.
    ASSERT_EQ(currentCode(), QStringLiteral("I0001"));
    fx::dialogScript = [](fx::DummyDialog* d) {
        d->edt_item_name->setText(QStringLiteral("새항목"));
        d->btn_post->click();
    };
    screen->btn_insClick();
    // Three rows in the whole table give the number 4, while the grid shows only A01's rows, 2 + 1
    // = 3.
    EXPECT_EQ(dx::ShareKey, QStringLiteral("I0004"));
    EXPECT_EQ(screen->qr_main01().recordCount(), 3);
    EXPECT_EQ(currentCode(), QStringLiteral("I0004"));
    // The grid's current row must follow the dataset's, or the next edit would open another row
    // than the one marked.
    EXPECT_EQ(screen->grid()->currentIndex().row(), screen->qr_main01().currentRow());
}

TEST_F(ListScreenTest, EditLeavesTheCreationStampAloneAndSelectsTheRowAgain) {
    open(true);
    search();
    // Selecting in the grid moves the dataset's current row. The second row is used because a
    // fresh search would select the first by itself.
    screen->grid()->setCurrentIndex(screen->grid()->model()->index(1, 0));
    ASSERT_EQ(currentCode(), QStringLiteral("I0002"));
    QString loaded;
    fx::dialogScript = [&](fx::DummyDialog* d) {
        loaded = d->edt_item_name->text();
        d->edt_item_name->setText(QStringLiteral("큰배"));
        d->btn_post->click();
    };
    screen->btn_editClick();
    EXPECT_EQ(loaded, QStringLiteral("배"));
    // Tag 1 keeps a field out of the update, so who created the record and when stays as stored.
    EXPECT_EQ(world.tagsDuringUpdate.value(QStringLiteral("CRE_DATE")), 1);
    EXPECT_EQ(world.tagsDuringUpdate.value(QStringLiteral("CRE_EMP")), 1);
    EXPECT_EQ(currentCode(), QStringLiteral("I0002"));
    EXPECT_EQ(screen->qr_main01().value(QStringLiteral("ITEM_NAME")).toString(), QStringLiteral("큰배"));
}

TEST_F(ListScreenTest, CancellingTheDialogDoesNotSearchAgain) {
    open(true);
    search();
    screen->grid()->setCurrentIndex(screen->grid()->model()->index(1, 0));
    // No script is set, so each dialog cancels itself as soon as it is shown.
    const int before = world.searches;
    screen->btn_insClick();
    screen->btn_editClick();
    EXPECT_EQ(world.dialogsCreated, 2);
    EXPECT_EQ(world.searches, before);
    // Without a new search the selected row must also stay where it was.
    EXPECT_EQ(currentCode(), QStringLiteral("I0002"));
    EXPECT_EQ(world.table.size(), 3);
}

TEST_F(ListScreenTest, FailedSearchHidesTheWorkingPopupAndSaysWhy) {
    open(true);
    world.failSearch = true;
    search();
    // The pop-up has to go away on the failing path too. The exception ends the search, yet "hide"
    // must still follow "show".
    EXPECT_EQ(world.working, (QStringList{QStringLiteral("show"), QStringLiteral("hide")}));
    // The error reaches the failure box through the boundary, with its own text.
    EXPECT_EQ(world.failed, QStringList{QStringLiteral("relation does not exist")});
    EXPECT_FALSE(screen->btn_edit->isEnabled());
}

TEST_F(ListScreenTest, InsertNeedsAPublisher) {
    open(true);
    screen->btn_insClick();
    // The check comes before the dialog is created, not when it is saved.
    EXPECT_EQ(world.dialogsCreated, 0);
    EXPECT_EQ(world.informed, QStringList{QStringLiteral(" 출판사를 선택하세요")});
}

// guard is the count the usage query returns, and deletes the number of calls that reached the
// delete service, whether or not they succeeded.
struct DeleteCase {
    const char* name;
    bool yes;
    int guard;
    bool fails;
    int rowsInTable; // rows of publisher A01 before the delete
    int deletes;
    int rowsAfter;
    bool editAfter;
};

class DeleteTest : public ListScreenTest, public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(DeleteTest, RowLeavesTheGridOnlyWhenTheTableLostIt) {
    const DeleteCase& c = GetParam();
    // Index 1 is I0002, so A01 is left with I0001 alone. The row of A02 stays but is not in the
    // grid.
    if (c.rowsInTable == 1) world.table.removeAt(1);
    open(true);
    search();
    world.answerYes = c.yes;
    // Set after the search. The guard query reads it only when a delete is tried.
    guardCount = c.guard;
    world.failWrites = c.fails;
    screen->btn_delClick();
    // Asked once in each case, so the question comes before the guard.
    EXPECT_EQ(world.asked, QStringList{QStringLiteral(" 데이타를 삭제하시겠습니까?")});
    EXPECT_EQ(world.deletes.size(), c.deletes);
    if (c.deletes) {
        EXPECT_EQ(world.deletes[0], QStringLiteral("DX_ITEM_MST|PUB_CODE^ITEM_CODE|A01^I0001"));
    }
    EXPECT_EQ(screen->qr_main01().recordCount(), c.rowsAfter);
    // The guard is consulted only after a yes. Refusing the question must not bring up its
    // message.
    EXPECT_EQ(world.informed.contains(QStringLiteral(" 사용중인 항목입니다.  삭제불가")),
              c.guard > 0 && c.yes);
    // The row buttons stay enabled as long as a row is left, and go off when the last one is
    // deleted.
    EXPECT_EQ(screen->btn_edit->isEnabled(), c.editAfter);
    EXPECT_EQ(screen->btn_excel->isEnabled(), c.editAfter);
}

// A failed delete still shows one call but keeps both rows, because the screen looks at
// dx::SaveErrYn before it drops the row. A refusing guard or a "no" makes no call at all.
INSTANTIATE_TEST_SUITE_P(Deletes, DeleteTest,
                         ::testing::Values(DeleteCase{"Deleted", true, 0, false, 2, 1, 1, true},
                                           DeleteCase{"DeleteFailed", true, 0, true, 2, 1, 2, true},
                                           DeleteCase{"GuardRefuses", true, 3, false, 2, 0, 2, true},
                                           DeleteCase{"NotConfirmed", false, 0, false, 2, 0, 2, true},
                                           DeleteCase{"LastRowDeleted", true, 0, false, 1, 1, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// typed is what the script enters and said the one message expected. A said that begins with its
// terminator means no message.
struct SaveCase {
    const char* name;
    const char* typed;
    bool yes;
    bool fails;
    bool closes;
    const char* said;
};

class DialogSaveTest : public ListScreenTest, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(DialogSaveTest, ChecksRunInOrderAndAFailedSaveKeepsTheDialogOpen) {
    const SaveCase& c = GetParam();
    open(true);
    search();
    world.answerYes = c.yes;
    world.failWrites = c.fails;
    // The script writes its findings into these locals, because the dialog can no longer be asked
    // once the insert returns.
    bool stillOpen = false;
    QWidget* focused = nullptr;
    QWidget* nameEditor = nullptr; // the dialog is gone when the checks below run
    fx::dialogScript = [&](fx::DummyDialog* d) {
        nameEditor = d->edt_item_name;
        d->edt_item_name->setText(QString::fromUtf8(c.typed));
        d->btn_post->click();
        stillOpen = d->isVisible();
        focused = d->focusWidget();
    };
    dx::ShareKey.clear();
    screen->btn_insClick();
    EXPECT_EQ(stillOpen, !c.closes);
    // Refusals go to informed and questions to asked. No case fills both, so the joined list holds
    // one text at most.
    const QStringList said = world.informed + world.asked;
    EXPECT_EQ(said, c.said[0] ? QStringList{QString::fromUtf8(c.said)} : QStringList{});
    if (c.said[0] && !c.closes) {
        // Compares addresses only. The editor no longer exists, so neither pointer may be
        // dereferenced.
        EXPECT_EQ(focused, nameEditor);
    }
    // One row joins the three only when the dialog closed by saving.
    EXPECT_EQ(world.table.size(), c.closes ? 4 : 3);
}

// Two blanks are trimmed to nothing and refused. A name starting with '?' brings the question, and
// the answer decides. A failed write keeps the dialog open without using either of the two message
// lists.
INSTANTIATE_TEST_SUITE_P(
    Saves, DialogSaveTest,
    ::testing::Values(SaveCase{"Saved", "새항목", true, false, true, ""},
                      SaveCase{"EmptyNameRefused", "  ", true, false, false, " 항목명을 입력하세요.!!"},
                      SaveCase{"QuestionAnsweredNo", "?항목", false, false, false, " 저장 하시겠습니까?"},
                      SaveCase{"QuestionAnsweredYes", "?항목", true, false, true, " 저장 하시겠습니까?"},
                      SaveCase{"WriteFailed", "새항목", true, true, false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The keys are sent to the editor, so the dialog has to act on them while the editor has the
// focus. The second dialog must leave the count at 4.
TEST_F(ListScreenTest, EnterSavesAndEscapeCancelsInTheDialog) {
    open(true);
    search();
    fx::dialogScript = [](fx::DummyDialog* d) {
        d->edt_item_name->setText(QStringLiteral("엔터"));
        QTest::keyClick(d->edt_item_name, Qt::Key_Return);
    };
    screen->btn_insClick();
    EXPECT_EQ(world.table.size(), 4);
    fx::dialogScript = [](fx::DummyDialog* d) {
        d->edt_item_name->setText(QStringLiteral("취소됨"));
        QTest::keyClick(d->edt_item_name, Qt::Key_Escape);
    };
    screen->btn_insClick();
    EXPECT_EQ(world.table.size(), 4);
}

// ---- what a member can vary ------------------------------------------------------------------

// A dialog that hands back "ITEM_NAME^ITEM_CODE" and whose F5 copies a fixed name in.
class VariedDialog : public fx::DummyDialog {
public:
    using DummyDialog::DummyDialog;

protected:
    // The parts must come in the order of VariedScreen::LocateFields, which is how the screen
    // matches them to columns.
    QString SavedKey() const override {
        return qr_main01().value(QStringLiteral("ITEM_NAME")).toString() + u'^' +
               qr_main01().value(QStringLiteral("ITEM_CODE")).toString();
    }
    bool MemberKeyDown(QKeyEvent* event) override {
        // Answering false leaves the key to the base, so Enter and Escape keep working.
        if (event->key() != Qt::Key_F5) return false;
        edt_item_name->setText(QStringLiteral("사과"));
        return true;
    }
};

// A member that uses every extension: a required subject, Ctrl+Enter, its own delete key, a
// two-field relocation, a hidden edit button and a "저장" of its own while browsing.
class VariedScreen : public fx::DummyScreen {
public:
    // The base keeps its World reference private, so this class stores one of its own. The save
    // button is shown and the edit button hidden to test that keys follow what is visible.
    VariedScreen(fx::World& world, bool ctrlEnter) : DummyScreen(world), m_world(world) {
        options.ctrlEnterSearches = ctrlEnter;
        edt_subject = new QLineEdit(pnl_view);
        edt_subject->setObjectName(QStringLiteral("edt_subject"));
        criteriaLayout()->addWidget(edt_subject);
        btn_post->setVisible(true);
        btn_edit->setVisible(false);
    }
    QLineEdit* edt_subject;
    int posts = 0;

protected:
    // Answering false stops the search before any request is made, so the message and the focus
    // must be dealt with here.
    bool BeforeSearch() override {
        if (!edt_subject->text().isEmpty()) return true;
        dx::pattern::Inform(QStringLiteral(" 거래처를 선택하세요. "));
        FocusInto(edt_subject);
        return false;
    }
    // The reverse of KeyFields, so the delete log shows which of the two lists was used.
    QStringList DeleteKeyFields() const override {
        return {QStringLiteral("ITEM_CODE"), QStringLiteral("PUB_CODE")};
    }
    // Two fields, for records whose names are not unique.
    QStringList LocateFields() const override {
        return {QStringLiteral("ITEM_NAME"), QStringLiteral("ITEM_CODE")};
    }
    dx::pattern::TEditDialog* CreateDialog() override {
        ++m_world.dialogsCreated;
        return new VariedDialog(this, m_world);
    }
    // Decides only by mode and row count. A missing right still wins over this, as the test of the
    // save button shows.
    void UpdateButtonsMember() override {
        btn_post->setEnabled(browsing() && qr_main01().recordCount() > 0);
    }
    void btn_postClick() override { ++posts; }
    // Runs before the row is deleted. When it throws, the delete must not happen. The replaced
    // execSql does not look at the SQL, so any text will do.
    void ArchiveCopy() override {
        dx::pattern::PatternServices().execSql(SqlRequest(QStringLiteral("INSERT INTO DX_ITEM_SAVE SELECT 1")));
    }

private:
    fx::World& m_world;
};

class VariedScreenTest : public ListScreenTest {
protected:
    void openVaried(bool ctrlEnter = false) {
        // A publisher user has a publisher from the start, so these tests need no lookup before
        // searching.
        dx::LoginDistYn = QStringLiteral("N");
        varied = new VariedScreen(world, ctrlEnter);
        // Both pointers name the same object. TearDown deletes it through screen, so varied must
        // not be deleted separately.
        screen = varied;
        screen->resize(800, 500);
        screen->show();
        QApplication::setActiveWindow(screen);
        ASSERT_TRUE(QTest::qWaitForWindowActive(screen));
    }
    void searchWithSubject() {
        varied->edt_subject->setText(QStringLiteral("C1"));
        screen->btn_openClick();
    }
    // The same screen under its own type, for edt_subject and posts.
    VariedScreen* varied = nullptr;
};

TEST_F(VariedScreenTest, SearchWaitsForItsSubject) {
    openVaried();
    screen->btn_openClick();
    EXPECT_EQ(world.searches, 0);
    // A search refused by the member must not count as done.
    EXPECT_FALSE(screen->searched());
    EXPECT_EQ(world.informed, QStringList{QStringLiteral(" 거래처를 선택하세요. ")});
    EXPECT_EQ(QApplication::focusWidget(), varied->edt_subject);
    // The same screen works once the subject is filled in, so the refusal leaves nothing behind.
    searchWithSubject();
    EXPECT_EQ(world.searches, 1);
    EXPECT_EQ(screen->mode(), 10);
}

struct SearchKeyCase {
    const char* name;
    bool ctrlEnterSearches;
    bool withCtrl;
    int searches;
};

class SearchKeyTest : public VariedScreenTest, public ::testing::WithParamInterface<SearchKeyCase> {};

TEST_P(SearchKeyTest, OnlyTheMembersSearchKeySearches) {
    const SearchKeyCase& c = GetParam();
    openVaried(c.ctrlEnterSearches);
    // The subject is filled in so that a count of zero can only come from the key and not from
    // BeforeSearch.
    varied->edt_subject->setText(QStringLiteral("C1"));
    varied->edt_subject->setFocus();
    // Search keys count only in the criteria, so the mode is confirmed before the key is sent.
    ASSERT_EQ(screen->mode(), 1000);
    QTest::keyClick(varied->edt_subject, Qt::Key_Return, c.withCtrl ? Qt::ControlModifier : Qt::NoModifier);
    EXPECT_EQ(world.searches, c.searches);
}

// Each member has exactly one search key: with the option on, plain Enter does nothing, and with
// it off, Ctrl+Enter does nothing.
INSTANTIATE_TEST_SUITE_P(Keys, SearchKeyTest,
                         ::testing::Values(SearchKeyCase{"CtrlEnterMember_CtrlEnter", true, true, 1},
                                           SearchKeyCase{"CtrlEnterMember_Enter", true, false, 0},
                                           SearchKeyCase{"EnterMember_CtrlEnter", false, true, 0},
                                           SearchKeyCase{"EnterMember_Enter", false, false, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(VariedScreenTest, MembersSaveButtonFollowsBrowsingAndItsRight) {
    openVaried();
    EXPECT_FALSE(screen->btn_post->isEnabled()); // criteria panel
    searchWithSubject();
    EXPECT_TRUE(screen->btn_post->isEnabled());
    // A real click, which shows that the button is connected to the overridden handler.
    screen->btn_post->click();
    EXPECT_EQ(varied->posts, 1);
    world.table.clear();
    screen->btn_openClick();
    EXPECT_FALSE(screen->btn_post->isEnabled()); // empty grid
    // The right is taken away and a row added, so the new search would enable the button if the
    // tag did not prevent it.
    dx::pattern::SetTag(screen->btn_post, dx::kMissingRightTag);
    world.table << item("A01", "I0009", QStringLiteral("귤"));
    screen->btn_openClick();
    EXPECT_FALSE(screen->btn_post->isEnabled());
}

TEST_F(VariedScreenTest, HiddenEditButtonIgnoresBackspaceButInsertStillWorks) {
    openVaried();
    searchWithSubject();
    // With the focus in the grid both keys could act. Backspace follows the hidden edit button and
    // Insert the visible one.
    screen->grid()->setFocus();
    key(Qt::Key_Backspace);
    EXPECT_EQ(world.dialogsCreated, 0);
    key(Qt::Key_Insert);
    EXPECT_EQ(world.dialogsCreated, 1);
}

TEST_F(VariedScreenTest, DeleteUsesItsOwnKeyColumns) {
    openVaried();
    searchWithSubject();
    screen->btn_delClick();
    // Names and values must be in the same order: ITEM_CODE goes with I0001 and PUB_CODE with A01.
    EXPECT_EQ(world.deletes, QStringList{QStringLiteral("DX_ITEM_MST|ITEM_CODE^PUB_CODE|I0001^A01")});
}

TEST_F(VariedScreenTest, RefusedRightSaysSoInTheSystemsWords) {
    openVaried();
    searchWithSubject();
    world.refuseArchive = true;
    // The archive copy throws inside this handler, and the test goes on only because the handler
    // catches it.
    screen->btn_delClick();
    EXPECT_EQ(world.failed, QStringList{dx::pattern::texts::noRight});
    // The failure came before the delete, so no call was made and both rows remain in the grid.
    EXPECT_TRUE(world.deletes.isEmpty());
    EXPECT_EQ(screen->qr_main01().recordCount(), 2);
}

TEST_F(VariedScreenTest, SavedRowIsFoundByAllItsKeyFields) {
    openVaried();
    searchWithSubject();
    screen->grid()->setCurrentIndex(screen->grid()->model()->index(1, 0));
    ASSERT_EQ(currentCode(), QStringLiteral("I0002"));
    // The dialog's own F5 renames the second row after the first; only both fields find it.
    fx::dialogScript = [](fx::DummyDialog* d) {
        // After this both rows of A01 are named 사과. A match by name alone would stop at I0001 in
        // row 0.
        QTest::keyClick(d->edt_item_name, Qt::Key_F5);
        d->btn_post->click();
    };
    screen->btn_editClick();
    EXPECT_EQ(dx::ShareKey, QStringLiteral("사과^I0002"));
    EXPECT_EQ(currentCode(), QStringLiteral("I0002"));
    EXPECT_EQ(screen->grid()->currentIndex().row(), 1);
}

// ---- the dialog never damages what the user did not touch ---------------------------------------

// Editors of every kind over the wider columns; the rack editor is shorter than its column.
class WideDialog : public fx::DummyDialog {
public:
    WideDialog(QWidget* owner, fx::World& world) : DummyDialog(owner, world) {
        rack = new QLineEdit(body());
        // Half the declared length of 20, so a stored value of 19 characters would be cut unless
        // binding or loading raises the limit.
        rack->setMaxLength(10);
        kind = new QComboBox(body());
        // The label is what the user sees and the data is what gets stored: choosing 특별 writes
        // "2".
        kind->addItem(QStringLiteral("일반"), QStringLiteral("1"));
        kind->addItem(QStringLiteral("특별"), QStringLiteral("2"));
        check = new QCheckBox(body());
        price = new QLineEdit(body());
        comments = new QLineEdit(body());
        Bind(rack, QStringLiteral("ITEM_RACK"));
        Bind(kind, QStringLiteral("ITEM_KIND"));
        Bind(check, QStringLiteral("ITEM_CHECK"));
        // Shown without decimals and with separators: 12000.0 appears as "12,000".
        BindNumber(price, QStringLiteral("ITEM_PRICE"), 0);
        Bind(comments, QStringLiteral("COMMENTS"));
    }
    QLineEdit* rack;
    QComboBox* kind;
    QCheckBox* check;
    QLineEdit* price;
    QLineEdit* comments;
};

class UntouchedTest : public ListScreenTest {
protected:
    // Each value is one its editor cannot hold as it is: too long, not in the list, neither
    // checked nor unchecked, or a number shown as formatted text. Writing back what the editor
    // shows would change them.
    fx::Row stored() {
        fx::Row r = item("A01", "I0001", QStringLiteral("사과"));
        r[QStringLiteral("ITEM_RACK")] = QStringLiteral("R-01-02-03-04-05-06"); // 19 characters
        r[QStringLiteral("ITEM_KIND")] = QStringLiteral("9");                   // retired: not listed
        r[QStringLiteral("ITEM_CHECK")] = QVariant();                           // neither Y nor N
        r[QStringLiteral("ITEM_PRICE")] = 12000.0;
        r[QStringLiteral("COMMENTS")] = QStringLiteral("처음");
        return r;
    }
    // Edits the stored row with the script; true when the dialog saved.
    bool edit(const std::function<void(WideDialog*)>& script) {
        // The dialog takes its mode and key from these globals, so they are set before prg_run.
        dx::ShareMode = QStringLiteral("U");
        dx::ShareKey = QStringLiteral("A01^I0001");
        WideDialog dialog(nullptr, world);
        // The cast holds because the only dialog shown here is the one created above.
        fx::dialogScript = [&](fx::DummyDialog* d) { script(static_cast<WideDialog*>(d)); };
        // A script that does not save leaves the dialog to cancel itself, which gives false.
        return dialog.prg_run() == QDialog::Accepted;
    }
};

TEST_F(UntouchedTest, ChangingOneFieldWritesBackEveryOtherAsStored) {
    world.table = {stored()};
    // Copied inside the script, as the dialog is destroyed before edit returns.
    QString rack, kind, price;
    int maxLength = 0;
    EXPECT_TRUE(edit([&](WideDialog* d) {
        rack = d->rack->text();
        maxLength = d->rack->maxLength();
        kind = d->kind->currentText();
        price = d->price->text();
        d->comments->setText(QStringLiteral("고침"));
        d->btn_post->click();
    }));
    EXPECT_EQ(rack, QStringLiteral("R-01-02-03-04-05-06"));
    // The limit has grown from the editor's own 10 to the column's 20, so the whole text fits.
    EXPECT_EQ(maxLength, 20);
    // A code missing from the list is shown as it is stored and not replaced by the first entry.
    EXPECT_EQ(kind, QStringLiteral("9"));
    EXPECT_EQ(price, QStringLiteral("12,000"));
    fx::Row expected = stored();
    expected[QStringLiteral("COMMENTS")] = QStringLiteral("고침");
    // Compares the whole row, so the price must still be the number and the check still null. The
    // creation stamp must not appear as a new entry either, which its tag of 1 ensures.
    EXPECT_EQ(world.table.value(0), expected);
}

TEST_F(UntouchedTest, WhatTheUserChangesIsWritten) {
    world.table = {stored()};
    EXPECT_TRUE(edit([](WideDialog* d) {
        // Chosen by stored code, so the test does not depend on the order of the entries.
        d->kind->setCurrentIndex(d->kind->findData(QStringLiteral("2")));
        d->check->setChecked(true);
        d->price->setText(QStringLiteral("13,500"));
        d->rack->setText(QStringLiteral("B-1"));
        d->btn_post->click();
    }));
    const fx::Row r = world.table.value(0);
    EXPECT_EQ(r.value(QStringLiteral("ITEM_KIND")).toString(), QStringLiteral("2"));
    EXPECT_EQ(r.value(QStringLiteral("ITEM_CHECK")).toString(), QStringLiteral("Y"));
    // The separator is taken out again before writing: "13,500" is stored as 13500.
    EXPECT_EQ(r.value(QStringLiteral("ITEM_PRICE")).toString(), QStringLiteral("13500"));
    EXPECT_EQ(r.value(QStringLiteral("ITEM_RACK")).toString(), QStringLiteral("B-1"));
    // The one field not touched here must keep its text even though its neighbours changed.
    EXPECT_EQ(r.value(QStringLiteral("COMMENTS")).toString(), QStringLiteral("처음"));
}

TEST_F(ListScreenTest, EditingARowAnotherUserDeletedSaysSoAndSearchesAgain) {
    open(true);
    search();
    const int before = world.searches;
    // Removed behind the screen's back. The grid still shows I0001, but the dialog's load no
    // longer finds it.
    world.table.removeAt(0);
    screen->btn_editClick();
    EXPECT_EQ(world.informed, QStringList{dx::pattern::texts::rowGone});
    // One search more brings the grid up to date, leaving only I0002 for A01.
    EXPECT_EQ(world.searches, before + 1);
    EXPECT_EQ(screen->qr_main01().recordCount(), 1);
}

// The name comes from the database and ends up in a path, so it must be a bare file name.
// Separators, a drive prefix, control characters, doubled dots and a missing base name are
// refused. The last extension counts, so "a.pdf.sh" fails, and its case does not matter, so ".HWP"
// passes.
TEST(ManualLink, AcceptsOnlyBareDocumentNames) {
    const struct {
        const char* name;
        bool ok;
    } cases[] = {{"a.pdf", true},       {"도서등록.HWP", true}, {"m.docx", true},  {"m.txt", true},
                 {"../x.pdf", false},   {"/etc/x.pdf", false},  {"a.exe", false},  {"a.pdf.sh", false},
                 {"dir\\x.pdf", false}, {"C:x.pdf", false},     {".pdf", false},   {"pdf", false},
                 {"", false},           {"a\n.pdf", false},     {"a..pdf", false}, {"x.lnk", false}};
    for (const auto& c : cases)
        EXPECT_EQ(dx::pattern::IsManualFileName(QString::fromUtf8(c.name)), c.ok) << c.name;
}

// hint becomes the link's tooltip and oldPrgName the file name the query returns. ticksUntilStop
// is the tick on which the timer handler stops its own timer.
struct ManualCase {
    const char* name;
    const char* hint;
    const char* oldPrgName;
    bool onDisk;
    bool serverHasFile;
    int ticksUntilStop;
    bool shown;
    int downloads;
};

class ManualLinkTest : public ListScreenTest, public ::testing::WithParamInterface<ManualCase> {};

TEST_P(ManualLinkTest, LinkAppearsOnlyForAManualItCouldFind) {
    const ManualCase& c = GetParam();
    // The folder is cleared before and after, so a file fetched in one case cannot pass for one
    // already on disk in the next.
    QDir(dx::pattern::ManualFolder()).removeRecursively();
    manualName = QString::fromUtf8(c.oldPrgName);
    if (c.onDisk) {
        QDir().mkpath(dx::pattern::ManualFolder());
        // An empty file is enough, as only its presence counts.
        QFile f(dx::pattern::ManualFilePath(manualName));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    world.serverHasFile = c.serverHasFile;
    open(true);
    ASSERT_TRUE(screen->Timer2->isActive());
    screen->Timer2->stop(); // ticks are driven by hand below
    screen->LinkLabel1->setToolTip(QString::fromUtf8(c.hint));
    int ticks = 0;
    do {
        // Started again before each tick, so being inactive afterwards can only mean that the
        // handler stopped it. The limit of 20 keeps a handler that never stops from hanging the
        // test.
        screen->Timer2->start();
        screen->Timer2Timer();
        ++ticks;
    } while (screen->Timer2->isActive() && ticks < 20);
    EXPECT_EQ(ticks, c.ticksUntilStop);
    EXPECT_EQ(screen->LinkLabel1->isVisible(), c.shown);
    // Counts attempts, so a fetch that fails is included.
    EXPECT_EQ(world.downloads.size(), c.downloads);
    if (c.shown) {
        screen->LinkLabel1LinkClick();
        // The link opens the local copy, whether it was fetched or already there.
        EXPECT_EQ(world.opened, QStringList{dx::pattern::ManualFilePath(manualName)});
    }
    QDir(dx::pattern::ManualFolder()).removeRecursively();
}

// Without a hint the timer gives up on tick 10, otherwise one tick settles it. A file the server
// lacks costs one attempt and shows no link. The two unacceptable names are turned away before any
// download is tried.
INSTANTIATE_TEST_SUITE_P(
    Manuals, ManualLinkTest,
    ::testing::Values(ManualCase{"HintNeverArrives", "", "m.pdf", false, true, 10, false, 0},
                      ManualCase{"NoManualRow", "30010", "", false, true, 1, false, 0},
                      ManualCase{"AlreadyOnDisk", "30010", "m.pdf", true, true, 1, true, 0},
                      ManualCase{"Fetched", "30010", "m.pdf", false, true, 1, true, 1},
                      ManualCase{"NotInTheStore", "30010", "m.pdf", false, false, 1, false, 1},
                      ManualCase{"NameWithAFolder", "30010", "../m.pdf", false, true, 1, false, 0},
                      ManualCase{"NotADocument", "30010", "setup.exe", false, true, 1, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

// A workbook that cannot be written: the screen says why and stays usable.
TEST_F(ListScreenTest, AFailedExportIsReportedAndTheScreenLivesOn) {
    open(true);
    search();
    ASSERT_TRUE(screen->btn_excel->isEnabled());
    // A reference to the installed services, so the export can be swapped while the screen is in
    // use.
    dx::pattern::Services& live = dx::pattern::PatternServices();
    const auto keepExport = live.gridToExcel;
    live.gridToExcel = [](QTableView*) { throw dx::ExcelExportError(QStringLiteral("엑셀 파일을 쓸 수 없습니다")); };
    QEventLoop loop;
    // The click comes from a timer, so the exception is thrown inside the event loop, where Qt
    // does not allow one to pass through. The second timer ends the loop after 30 ms.
    QTimer::singleShot(0, screen, [this] { screen->btn_excel->click(); });
    QTimer::singleShot(30, &loop, &QEventLoop::quit);
    loop.exec();
    // Puts the counting export back before the second click, which must reach it and bring the
    // count to 1.
    live.gridToExcel = keepExport;
    EXPECT_EQ(world.failed, QStringList{QStringLiteral("엑셀 파일을 쓸 수 없습니다")});
    EXPECT_TRUE(screen->isVisible());
    EXPECT_EQ(screen->qr_main01().recordCount(), 2) << "the rows stay";
    screen->btn_excel->click();
    EXPECT_EQ(world.exports, 1) << "the next export works";
}

TEST_F(ListScreenTest, NoHeaderStripBeforeTheFirstSearch) {
    open(true);
    // Before a search the grid has no columns to name, so the strip stays hidden until the first
    // one has run.
    EXPECT_FALSE(screen->gridView()->horizontalHeader()->isVisible());
    search();
    EXPECT_TRUE(screen->gridView()->horizontalHeader()->isVisible());
}
