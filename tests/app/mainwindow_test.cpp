/*
 * Drives the main window against a live PostgreSQL test database, from menu tree, component rights
 * and favourites to opening, closing and surviving a lost connection. Suite setup plants a small
 * menu with the rights of group Z9 and creates one user in that group; before each fixture test
 * that user logs in and a fresh frame is built on the same connection. Small registered screens
 * give MDIRun something to open by class name, and PopupLog records the message boxes and answers
 * them. Tear-down resets the process-wide session state but not the database, so rows written by
 * one test are still there for the next.
 */
#include "app/mainwindow.h"
#include "app/menudata.h"
#include "app/passworddialog.h"
#include "core/registry.h"
#include "core/screenrights.h"
#include "identityfixture.h"
#include "support/onmodal.h"

#include <QAction>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <functional>
#include <gtest/gtest.h>

using namespace dx;
using apptest::PopupLog;

namespace {

// A screen with one button per tag of the rights table, named as a screen names itself.
class TZRIGHTSF : public QWidget {
public:
    // The object name is the class name without its leading T, the same text the planted menu rows
    // carry in menu_class. The two must stay in step, or the screen is not matched with its
    // rights.
    explicit TZRIGHTSF(QWidget* parent, const char* name = "ZRIGHTSF") : QWidget(parent) {
        setObjectName(QString::fromLatin1(name));
        setWindowTitle("권한시험");
        // Covers each kind of tag: 1 to 5 ask for one right, 11 asks for the same right as 1, 9
        // asks for all of them, 7 receives the menu tag as a hint, and 0 and 6 are left alone. The
        // tests find the buttons by the names b1, b11 and so on.
        for (int tag : {1, 2, 3, 4, 5, 11, 9, 7, 0, 6}) {
            auto* b = new QPushButton(QString::number(tag), this);
            b->setObjectName(QString("b%1").arg(tag));
            SetComponentTag(b, tag);
        }
        // An action is a QObject but no widget, so it shows that rights reach a screen's actions
        // as well as its buttons. Being a child of the screen, it can be found with findChild.
        auto* action = new QAction("삭제", this);
        action->setObjectName("a3");
        SetComponentTag(action, 3);
    }
};
// Needs a class of its own because the planted menu lists ZTWICEF under both Z0008 and Z0009,
// while ZRIGHTSF must stay under a single entry.
class TZTWICEF : public TZRIGHTSF {
public:
    explicit TZTWICEF(QWidget* parent) : TZRIGHTSF(parent, "ZTWICEF") {}
};
} // namespace
DX_REGISTER_SCREEN(TZRIGHTSF)
DX_REGISTER_SCREEN(TZTWICEF)

namespace {

// Also written out as 'Z9' in the planted rights rows; changing one without the other leaves the
// test user's group with no rights.
const QString kAuth = "Z9";
const QString kMenuPassword = "MENUPW1";

// Climbs from the node to its root and puts each name in front, so the result reads root first, as
// in "시험관리/시험중간". A null node gives an empty string.
QString path(const QTreeWidgetItem* node) {
    QStringList parts;
    for (const QTreeWidgetItem* n = node; n; n = n->parent())
        parts.prepend(n->text(0));
    return parts.join('/');
}

// Every node of the tree as its path, in tree order, "+" marking expanded nodes.
QStringList treePaths(QTreeWidget* tree) {
    QStringList out;
    // The iterator visits a parent before its children and siblings in order, so comparing the
    // lists also checks the sorting. Leaves never get a "+", whatever their expanded flag says.
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        out << path(*it) + ((*it)->childCount() && (*it)->isExpanded() ? "+" : "");
    return out;
}

class MainFTest : public ::testing::Test {
protected:
    // Runs once per suite, and again for the parameterized suite derived from this fixture, so the
    // inserts must tolerate rows that already exist. DO NOTHING also means that an edited value
    // here does not reach a database that already holds the row.
    static void SetUpTestSuite() {
        // A hierarchy of its own: Z1 > Z2 > Z3 > deep screen; Z1 > hidden screen 30078; the rights
        // screen under Z1; a screen under Z4 that the group may not see; one class under two entries.
        dxtest::superExec(R"(
            INSERT INTO dx_menu_mst (menu_tag, menu_name, menu_levl, menu_grp, exec_usyn, menu_class, menu_sort, mdif_usyn)
            VALUES ('Z0001', '시험관리', '1', '00000', 'N', NULL, 91, 'N'),
                   ('Z0002', '시험중간', '2', 'Z0001', 'N', NULL, 1, 'N'),
                   ('Z0003', '시험하위', '3', 'Z0002', 'N', NULL, 1, 'N'),
                   ('Z0004', '깊은출고화면', '4', 'Z0003', 'Y', 'ZDEEPF', 1, 'Y'),
                   ('Z0005', '권한화면', '2', 'Z0001', 'Y', 'ZRIGHTSF', 2, 'Y'),
                   ('30078', '숨김화면', '2', 'Z0001', 'Y', 'ZHIDDENF', 3, 'Y'),
                   ('Z0006', '금지그룹', '1', '00000', 'N', NULL, 92, 'N'),
                   ('Z0007', '금지출고화면', '2', 'Z0006', 'Y', 'ZDENIEDF', 1, 'Y'),
                   ('Z0008', '두번화면', '2', 'Z0001', 'Y', 'ZTWICEF', 4, 'Y'),
                   ('Z0009', '두번화면2', '3', 'Z0002', 'Y', 'ZTWICEF', 5, 'Y')
            ON CONFLICT (menu_tag) DO NOTHING;
            INSERT INTO dx_role_user (emp_no, menu_tag, resp_show, resp_append, resp_edit, resp_delete, resp_filter,
                                      resp_print, resp_all, resp_bnch, resp_hot)
            VALUES ('Z9', 'Z0004', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'N'),
                   ('Z9', 'Z0005', 'Y', 'Y', 'N', 'N', 'N', 'N', 'N', 'N', 'N'),
                   ('Z9', '30078', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'N'),
                   ('Z9', 'Z0007', 'N', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'N'),
                   ('Z9', 'Z0008', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'N'),
                   ('Z9', 'Z0009', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'N')
            ON CONFLICT (emp_no, menu_tag) DO NOTHING)");
        apptest::createUser({apptest::uniqueId('M'), "메뉴사용자", "001001", kAuth}, kMenuPassword);
    }
    // The order matters: the server settings must be in place before the login, and the session
    // must be filled before the frame is built. If an ASSERT fails here, the test body is skipped
    // but TearDown still runs, where resetting the null frame does no harm.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        apptest::useTestServer(dir);
        LoginUserRow row;
        ASSERT_EQ(LoginCheck(db, apptest::uniqueId('M'), kMenuPassword, &row), LoginRefusal::None);
        ApplyLogin(db, row, row.userId);
        frame = std::make_unique<TMainF>(db, nullptr);
    }
    // The frame goes first, while the connection and the session it was built on still exist.
    void TearDown() override {
        frame.reset();
        SetLoginIniPath({});
        ClearSession();
    }

    QTemporaryDir dir;
    mw::Connection db;
    // Declared after db, so that even without the explicit reset it would be destroyed before the
    // connection it uses.
    std::unique_ptr<TMainF> frame;
};

} // namespace

TEST(Rights, TagTable) {
    struct Case {
        int tag;
        bool granted; // the one right the tag asks for (all rights for the cases that ask none)
        // 99 marks a component whose right was refused. Tag 2 without its right becomes 99, while
        // tag 9 without all rights keeps its 9 and is merely disabled.
        int tagAfter;
        bool enabledAfter;
        QString hint;
    } cases[] = {
        {1, true, 1, true, ""},     {1, false, 99, false, ""}, {2, false, 99, false, ""},
        {3, false, 99, false, ""},  {4, false, 99, false, ""}, {5, false, 99, false, ""},
        {11, false, 99, false, ""}, {11, true, 11, true, ""},  {25, false, 99, false, ""},
        {9, false, 9, false, ""},   {9, true, 9, true, ""},    {7, false, 7, true, "30010"},
        {0, false, 0, true, ""},    {6, false, 6, true, ""},   {8, false, 8, true, ""},
        {-1, false, -1, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        SCOPED_TRACE(c.granted);
        // The last digit picks the right: 11 gives 1 and 25 gives 5. In C++ -1 % 10 is -1, which
        // matches no right, so such a component is left untouched.
        const int right = c.tag % 10;
        // Grants each right except the one under test, so a refusal can come from that one alone.
        auto flag = [&](int which) { return right == which ? c.granted : true; };
        QWidget widget;
        // Built without a text, because QAction::toolTip() falls back to the text when no tooltip
        // is set and the empty hints would then not match.
        QAction action(nullptr);
        for (QObject* o : {static_cast<QObject*>(&widget), static_cast<QObject*>(&action)}) {
            SetComponentTag(o, c.tag);
            EnableComponenet(o, flag(1), flag(2), flag(3), flag(4), flag(5), right == 9 ? c.granted : true,
                             "30010");
        }
        EXPECT_EQ(ComponentTag(&widget), c.tagAfter);
        EXPECT_EQ(ComponentTag(&action), c.tagAfter);
        EXPECT_EQ(widget.isEnabled(), c.enabledAfter);
        EXPECT_EQ(action.isEnabled(), c.enabledAfter);
        EXPECT_EQ(widget.toolTip(), c.hint);
        EXPECT_EQ(action.toolTip(), c.hint);
        // A component without its right stays disabled whatever the screen enables later.
        widget.setEnabled(true);
        action.setEnabled(true);
        // A refused tag 9 is expected to be enabled here: its tag is not 99, so nothing holds it
        // down once the screen enables it.
        EXPECT_EQ(widget.isEnabled(), c.tagAfter != 99);
        EXPECT_EQ(action.isEnabled(), c.tagAfter != 99);
    }
}

// Z0007 has resp_show 'N', so it is missing and so is its parent Z0006, which has no other child.
// Its name also contains the search word, so the third case shows that a search does not bring
// back a denied screen. The blanks around the word must not count.
TEST_F(MainFTest, TreeShowsGrantedScreensWithTheirAncestorsOnly) {
    struct Case {
        const char* what;
        QString level1, search;
        QStringList paths;
    } cases[] = {
        {"full tree",
         "1",
         "",
         {"시험관리", "시험관리/시험중간", "시험관리/시험중간/시험하위",
          "시험관리/시험중간/시험하위/깊은출고화면", "시험관리/시험중간/두번화면2", "시험관리/권한화면",
          "시험관리/숨김화면", "시험관리/두번화면"}},
        {"LEVEL1 0 hides 30078",
         "0",
         "",
         {"시험관리", "시험관리/시험중간", "시험관리/시험중간/시험하위",
          "시험관리/시험중간/시험하위/깊은출고화면", "시험관리/시험중간/두번화면2", "시험관리/권한화면",
          "시험관리/두번화면"}},
        {"search keeps ancestors, expanded",
         "1",
         " 출고 ",
         {"시험관리+", "시험관리/시험중간+", "시험관리/시험중간/시험하위+",
          "시험관리/시험중간/시험하위/깊은출고화면"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Must be set before the build, which takes the level from this global. The same frame is
        // rebuilt for each case, so nodes left over from the previous one would show up as extra
        // paths.
        LoginLevel1 = c.level1;
        frame->BuildMenuTree(kAuth, c.search);
        EXPECT_EQ(treePaths(frame->tvMenu), c.paths);
    }
    // Looks in the tree the last case left behind, so a case added at the end must still show
    // Z0004.
    const QTreeWidgetItem* deep = frame->FindMenuNode("Z0004");
    ASSERT_NE(deep, nullptr);
    const TInfo info = NodeInfo(deep);
    EXPECT_EQ(info.MenuClass, "ZDEEPF");
    EXPECT_EQ(info.MenuMdi, "Y");
    EXPECT_EQ(info.MenuExec, "Y");
}

TEST_F(MainFTest, SessionShownInStatusBarCaptionAndAdminItems) {
    // The status bar puts a dash after the eighth character, which leaves the ninth as a number of
    // its own.
    AppVersion = "202501150";
    frame->ShowSession();
    EXPECT_EQ(frame->Status_Msg[0]->text(), "볼탄종합물류");
    EXPECT_EQ(frame->Status_Msg[1]->text(), "[ 001001 ] 볼탄종합물류");
    EXPECT_EQ(frame->Status_Msg[2]->text(), "[ " + apptest::uniqueId('M') + " ] 메뉴사용자");
    EXPECT_EQ(frame->Status_Msg[4]->text(), "Ver. 20250115-0");
    EXPECT_EQ(frame->windowTitle(), "볼탄종합물류[ 볼탄종합물류 ]");
    // Visibility is a property of the QAction itself, so it can be checked although the frame is
    // never shown in this test.
    EXPECT_FALSE(frame->PAP0010F->isVisible()) << "not the administrator";
    LoginUserId = AppSettings().adminUserId;
    frame->ShowSession();
    for (QAction* a : {frame->PAP0010F, frame->PAP0020F, frame->GRP0010F})
        EXPECT_TRUE(a->isVisible());
}

TEST_F(MainFTest, FavouriteAddedTwiceMakesOneRow) {
    frame->BuildMenuTree(kAuth, "");
    // The click handlers take no argument; the tree's current item tells them which screen is
    // meant.
    frame->tvMenu->setCurrentItem(frame->FindMenuNode("Z0005"));
    // Packs the row count and three flags into one string: "1YYN" is one row, a favourite, with
    // the insert right and without the edit right. The user's own rows sit in the same table as
    // the group's, told apart by emp_no.
    const std::string rows =
        "SELECT count(*) || resp_hot || resp_append || resp_edit FROM dx_role_user WHERE emp_no = " +
        apptest::q(LoginUserId) + " AND menu_tag = 'Z0005' GROUP BY resp_hot, resp_append, resp_edit";
    {
        PopupLog popups(mrYes);
        frame->miAddClick();
        frame->miAddClick();
        EXPECT_EQ(popups.messages(), QStringList(2, "즐겨찾기에 추가하시겠습니까?    "));
    }
    EXPECT_EQ(dxtest::superValue(rows), "1YYN") << "a copy of the group's row";
    ASSERT_EQ(frame->pmFavMenu->actions().size(), 1);
    EXPECT_EQ(frame->pmFavMenu->actions()[0]->text(), "권한화면");
    // Straight to the database a second time too: still one row.
    AddFavorite(db, LoginUserId, kAuth, "Z0005");
    EXPECT_EQ(dxtest::superValue(rows), "1YYN");
    {
        PopupLog popups(mrNo);
        frame->miDeleteClick();
    }
    EXPECT_EQ(frame->pmFavMenu->actions().size(), 1) << "declined";
    {
        PopupLog popups(mrYes);
        frame->miDeleteClick();
    }
    // Removing a favourite clears resp_hot but keeps the row, so the rights copied from the group
    // stay as they were.
    EXPECT_EQ(dxtest::superValue(rows), "1NYN");
    EXPECT_TRUE(frame->pmFavMenu->actions().isEmpty());
    EXPECT_NE(frame->FindMenuNode("Z0005"), nullptr) << "the screen stays in the menu";
}

TEST_F(MainFTest, MDIRunOpensOneInstanceWithItsRights) {
    QWidget* first = frame->MDIRun("TZRIGHTSF");
    ASSERT_NE(first, nullptr);
    QWidget* second = frame->MDIRun("TZRIGHTSF");
    EXPECT_EQ(first, second);
    EXPECT_EQ(frame->dxTabbedMDIManager1->subWindowList().size(), 1);
    EXPECT_TRUE(frame->dxTabbedMDIManager1->subWindowList()[0]->isMaximized());
    ASSERT_EQ(frame->pmWindowsMenu->actions().size(), 1);
    // The window item is named "M" followed by the screen's object name.
    EXPECT_EQ(frame->pmWindowsMenu->actions()[0]->objectName(), "MZRIGHTSF");

    // The group's row grants the insert right only.
    auto tagOf = [first](const char* name) { return ComponentTag(first->findChild<QObject*>(name)); };
    EXPECT_EQ(tagOf("b1"), 1);
    EXPECT_EQ(tagOf("b11"), 11);
    for (const char* name : {"b2", "b3", "b4", "b5", "a3"})
        EXPECT_EQ(tagOf(name), 99) << name;
    // Tag 9 asks for all rights and the row grants just one, so the button is disabled.
    EXPECT_FALSE(first->findChild<QPushButton*>("b9")->isEnabled());
    EXPECT_EQ(first->findChild<QPushButton*>("b7")->toolTip(), "Z0005");
    EXPECT_TRUE(first->findChild<QPushButton*>("b1")->isEnabled());
    EXPECT_FALSE(first->findChild<QPushButton*>("b2")->isEnabled());

    // A class under two menu entries: two rows, no right at all.
    QWidget* twice = frame->MDIRun("TZTWICEF");
    ASSERT_NE(twice, nullptr);
    // Both planted rows grant these rights, so the refusal comes from the double entry and not
    // from the rows' content.
    for (const char* name : {"b1", "b2", "b3", "b4", "b5", "b11"})
        EXPECT_EQ(ComponentTag(twice->findChild<QObject*>(name)), 99) << name;
    EXPECT_EQ(twice->findChild<QPushButton*>("b7")->toolTip(), "");

    // Nothing is delivered by hand after this call, so the tabs and their window items must be
    // gone by the time it returns.
    frame->N1Click();
    EXPECT_TRUE(frame->dxTabbedMDIManager1->subWindowList().isEmpty());
    EXPECT_TRUE(frame->pmWindowsMenu->actions().isEmpty());
}

TEST_F(MainFTest, ClosingAScreenRemovesItsWindowItem) {
    QWidget* screen = frame->MDIRun("TZRIGHTSF");
    ASSERT_NE(screen, nullptr);
    screen->close();
    // No event loop runs in this test, so the deletion that closing the screen posts has to be
    // delivered by hand before the lists are checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(frame->pmWindowsMenu->actions().isEmpty());
    EXPECT_TRUE(frame->dxTabbedMDIManager1->subWindowList().isEmpty());
}

TEST_F(MainFTest, UnknownClassIsReported) {
    PopupLog popups;
    EXPECT_EQ(frame->MDIRun("TNOSUCHF"), nullptr);
    ASSERT_EQ(popups.seen.size(), 1u);
    EXPECT_EQ(popups.seen[0].message, "생성할수 있는 화면이 없습니다.");
    EXPECT_EQ(popups.seen[0].caption, "알림");
    EXPECT_TRUE(frame->dxTabbedMDIManager1->subWindowList().isEmpty());
}

TEST_F(MainFTest, DecliningTheEndKeepsTheProgram) {
    frame->show();
    frame->MDIRun("TZRIGHTSF");
    {
        PopupLog popups(mrNo);
        EXPECT_FALSE(frame->close());
        EXPECT_EQ(popups.messages(), QStringList{"프로그램을 종료 하시겠습니까?"});
    }
    // The question comes before any screen is closed, so declining it leaves the open screen in
    // place.
    EXPECT_EQ(frame->dxTabbedMDIManager1->subWindowList().size(), 1);
    PopupLog popups(mrYes);
    EXPECT_TRUE(frame->close());
    // SessionMsg identifies this session's log row, which an accepted close marks as logged out.
    EXPECT_EQ(dxtest::superValue("SELECT login_out FROM user_login_log WHERE login_msg = " +
                                 apptest::q(SessionMsg)),
              "Y");
}

namespace {

// The frame's actions with the server gone: each one says so in the program's message box and the
// frame, with its tree and open screens, carries on.
struct LostServerCase {
    const char* name;
    // Takes the frame as an argument because the cases are built when the tests are registered,
    // long before a fixture has a frame.
    std::function<void(TMainF*)> act;
};

class MainFLostServerTest : public MainFTest, public ::testing::WithParamInterface<LostServerCase> {};

TEST_P(MainFLostServerTest, ActionReportsTheLostConnectionAndTheFrameLivesOn) {
    frame->BuildMenuTree(kAuth, "");
    frame->BuildFavorites(LoginUserId);
    frame->tvMenu->setCurrentItem(frame->FindMenuNode("Z0005"));
    frame->show();
    ASSERT_NE(frame->MDIRun("TZRIGHTSF"), nullptr);
    // Taken while the server still answers, to show later that a failed search or favourite leaves
    // the tree, including its expanded nodes, unchanged.
    const QStringList treeBefore = treePaths(frame->tvMenu);
    // What a stopped server does to the session.
    dxtest::superExec("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE usename = " +
                      apptest::q(LoginRoleName(LoginUserId)));
    PopupLog popups(mrYes);
    QEventLoop loop;
    TMainF* f = frame.get();
    const auto act = GetParam().act;
    // Runs the action from inside an event loop, as a user's click would. The second timer ends
    // the loop; if the action blocks for longer than 50 ms, the quit simply comes after it.
    QTimer::singleShot(0, f, [f, act] { act(f); });
    QTimer::singleShot(50, &loop, &QEventLoop::quit);
    loop.exec();
    // The favourite actions may also ask for confirmation, which lands in the same log, so just
    // the error boxes are counted.
    std::vector<PopupRequest> errors;
    for (const PopupRequest& r : popups.seen)
        if (r.kind == mtError) errors.push_back(r);
    ASSERT_EQ(errors.size(), 1u) << popups.messages().join('|').toStdString();
    EXPECT_EQ(errors[0].message, "서버와 접속이 안됩니다... 관리자에게 연락바랍니다 ");
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(treePaths(frame->tvMenu), treeBefore);
    EXPECT_EQ(frame->dxTabbedMDIManager1->subWindowList().size(), 1);
}

// The cases go through the real key press and actions rather than the handlers, so the wiring is
// covered too. The names become part of the test names and must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Actions, MainFLostServerTest,
    ::testing::Values(
        LostServerCase{"MenuSearch", [](TMainF* f) { QTest::keyClick(f->edt_search, Qt::Key_Return); }},
        LostServerCase{"MenuSearchButton",
                       [](TMainF* f) { f->edt_search->actions().first()->trigger(); }},
        LostServerCase{"AddFavourite", [](TMainF* f) { f->miAdd->trigger(); }},
        LostServerCase{"RemoveFavourite", [](TMainF* f) { f->miDelete->trigger(); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainFTest, TheProgramEndsEvenWhenTheServerCannotRecordTheLogout) {
    frame->show();
    dxtest::superExec("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE usename = " +
                      apptest::q(LoginRoleName(LoginUserId)));
    PopupLog popups(mrYes);
    EXPECT_TRUE(frame->close());
    // The question is the sole popup: a logout that cannot be recorded neither raises an error box
    // nor holds up the close.
    EXPECT_EQ(popups.messages(), QStringList{"프로그램을 종료 하시겠습니까?"});
}

// A favourite opens as its tree entry does: the password entry opens its dialog, not a tab.
TEST_F(MainFTest, PasswordFavouriteOpensTheDialog) {
    dxtest::superExec(R"(
        INSERT INTO dx_menu_mst (menu_tag, menu_name, menu_levl, menu_grp, exec_usyn, menu_class, menu_sort, mdif_usyn)
        VALUES ('Z0010', '비밀번호변경', '2', 'Z0001', 'Y', 'PASWORDF', 6, 'N') ON CONFLICT (menu_tag) DO NOTHING)");
    // Written under the user's own id and not the group's, so the tree built for Z9 in other tests
    // does not change. The update turns an existing row into a favourite as well.
    dxtest::superExec("INSERT INTO dx_role_user (emp_no, menu_tag, resp_show, resp_append, resp_edit, resp_delete, "
                      "resp_filter, resp_print, resp_all, resp_bnch, resp_hot) VALUES (" +
                      apptest::q(LoginUserId) +
                      ", 'Z0010', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y') ON CONFLICT (emp_no, menu_tag) "
                      "DO UPDATE SET resp_hot = 'Y'");
    // The frame was built in SetUp, before these rows existed, so its favourites have to be read
    // again.
    frame->BuildFavorites(LoginUserId);
    QAction* favourite = nullptr;
    for (QAction* a : frame->pmFavMenu->actions())
        if (a->objectName() == "PASWORDF") favourite = a;
    ASSERT_NE(favourite, nullptr);
    PopupLog popups;
    bool opened = false;
    // Must be arranged before the trigger, which does not return until the modal dialog is closed;
    // closing it here is what lets the test go on.
    dxtest::onModal([&](QWidget* dialog) {
        opened = dynamic_cast<TPASWORDF*>(dialog) != nullptr;
        dialog->close();
    });
    favourite->trigger();
    EXPECT_TRUE(opened);
    EXPECT_TRUE(popups.seen.empty()) << popups.messages().join('|').toStdString();
    EXPECT_TRUE(frame->dxTabbedMDIManager1->subWindowList().isEmpty());
}

} // namespace
