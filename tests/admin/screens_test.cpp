// The administration screens and dialogs against this program's copy of the test database,
// offscreen, as the administrator (ADMIN) or a manager of the firm (VT0001, not the administrator).
#include "admin/adminsql.h"
#include "admin/admintexts.h"
#include "admin/codescreens.h"
#include "admin/columnscreens.h"
#include "admin/groupscreens.h"
#include "admin/manuals.h"
#include "admin/menudialogs.h"
#include "admin/menuscreens.h"
#include "admin/rightsscreens.h"
#include "admin/schedulescreens.h"
#include "admin/userscreens.h"
#include "app/login.h"
#include "bases/pattern/wiring.h"
#include "core/common.h"
#include "core/dbhelpers.h"
#include "core/dmf.h"
#include "core/popups.h"
#include "core/session.h"
#include "core/settings.h"
#include "platform/editmask.h"
#include "platform/grid/gridview.h"
#include "platform/middleware/dataset.h"
#include "support/onmodal.h"
#include "support/session.h"
#include "support/testdb.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace dx;

namespace {

std::string sv(const std::string& sql) {
    return dxtest::superValue(sql);
}

// Only fills in the parameters; the caller connects. The password goes in upper case, which the
// user test below relies on.
mw::ConnectParams loginAs(const QString& userId, const QString& password) {
    mw::ConnectParams p;
    p.host = QString::fromStdString(dxtest::tcpHost());
    p.port = dxtest::tcpPort();
    p.dbname = QString::fromStdString(dxtest::dbName());
    p.user = LoginRoleName(userId);
    p.password = password.toUpper();
    return p;
}

// Any exception counts as a refused login, an unreachable server included, so false alone does not
// tell why.
bool canLogIn(const QString& userId, const QString& password) {
    try {
        mw::Connection c;
        c.connect(loginAs(userId, password));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Runs one screen against the test database. SetUp installs the globals the screens read and a
// responder in place of the message boxes; a test then calls login(), open() and, before each
// action that opens a dialog, inDialog(). TearDown takes it all down and removes the test rows by
// their marks.
class Admin : public ::testing::Test {
public:
    void SetUp() override {
        CommonObj = &common;
        Settings s = AppSettings();
        s.adminUserId = QString::fromStdString(dxtest::adminUserId());
        SetAppSettings(s);
        // Popups never block: the text is recorded in said and answered with OK, or with Cancel
        // when it is listed in answerNo. The lambda holds this fixture, so TearDown must put the
        // former responder back.
        previous = SetPopupResponder([this](const PopupRequest& r) {
            said << r.message;
            return PopupAnswer{answerNo.contains(r.message) ? mrCancel : mrOk, {}};
        });
    }
    void TearDown() override {
        // The screen is destroyed first, while DMF and CommonObj still point to live objects.
        delete widget;
        widget = nullptr;
        SetPopupResponder(previous);
        pattern::InstallPatternServices();
        DMF = nullptr;
        CommonObj = nullptr;
        ClearSession();
        // Entry 20160 goes back under 10001 because the drop test moves it. dx_dept_mst is emptied
        // without a filter. Users and handheld menu entries are not covered here; the tests that
        // add them delete them.
        dxtest::superExec("DELETE FROM dx_menu_mst WHERE menu_name IN ('시험그룹', '하위') OR cre_emp = 'TEST';"
                          "UPDATE dx_menu_mst SET menu_grp = '10001', menu_levl = '2' WHERE menu_tag = '20160';"
                          "DELETE FROM dx_role_user WHERE emp_no IN ('08', '09');"
                          "DELETE FROM dx_lookups WHERE type_code IN ('ZZ_TEST', 'ZZ_OTHER') OR"
                          " (type_code = 'AUTH_GUB' AND lookup_code IN ('08', '09'));"
                          "DELETE FROM dx_lookup_types WHERE type_code IN ('ZZ_TEST', 'ZZ_OTHER');"
                          "DELETE FROM find_column WHERE fc_id = 'ZZ_LAYOUT';"
                          "DELETE FROM dx_dept_mst; DELETE FROM dx_file_store WHERE file_name LIKE 'zz%';"
                          "DELETE FROM dx_pub_grp WHERE grp_name = '시험그룹'");
    }

    // Has to run before open(), since it connects the data module and publishes it as DMF for the
    // screens.
    void login(const char* userId) {
        const QString id = QString::fromLatin1(userId);
        // The administrator over TCP with its password, anybody else as its role.
        if (id == QString::fromStdString(dxtest::adminUserId()))
            dm.Request1.connect(loginAs(id, QString::fromStdString(dxtest::adminPassword())));
        else
            dxtest::connectAs(dm.Request1, id);
        dxtest::fillSession(id);
        DMF = &dm;
    }

    template <class Screen> Screen* open() {
        auto* s = new Screen;
        // The fixture owns the screen from here on. A second open() in one test would overwrite
        // this pointer, so the former screen must be deleted first.
        widget = s;
        CommonObj->SetDefaultStyle(s);
        s->resize(1100, 600);
        s->show();
        QApplication::setActiveWindow(s);
        EXPECT_TRUE(QTest::qWaitForWindowActive(s));
        return s;
    }

    // Runs the script in the next modal dialog; one still open after it is cancelled.
    template <class Dialog> void inDialog(std::function<void(Dialog*)> script) {
        // Registered before the action that opens the dialog, because a modal dialog blocks that
        // call until it closes. The script is captured by value as it runs after this function has
        // returned. The final reject keeps a refused dialog from blocking the test for good.
        dxtest::onModal([script](QWidget* w) {
            auto* d = qobject_cast<Dialog*>(w);
            ASSERT_NE(d, nullptr);
            script(d);
            if (d->isVisible()) d->reject();
        });
    }

    TDMF dm;
    TCommon common;
    QWidget* widget = nullptr;
    // Popup texts in the order they appeared. Tests clear it between steps so that a comparison
    // with the whole list also proves nothing else was said.
    QStringList said;
    QStringList answerNo;
    PopupResponder previous;
};

// ---- menus ---------------------------------------------------------------------------------------

TEST_F(Admin, MenuEntriesAreNumberedByLevelAndRefusedUnderAScreen) {
    login("ADMIN");
    auto* s = open<TPAP0010F>();
    ASSERT_NE(s->FindMenuEditNode("10001"), nullptr) << "the tree is built on showing";
    s->SelectMenuEditNode("10002");
    EXPECT_EQ(s->qr_main01().value("MENU_TAG").toString(), "20002") << "children of the selected entry";

    // A group under 10002: the level's next serial, counted across the whole level.
    const std::string next = "2" + sv("SELECT lpad((max(substr(menu_tag, 2)::int) + 1)::text, 4, '0')"
                                      " FROM dx_menu_mst WHERE menu_tag LIKE '2%'");
    inDialog<TMenuDialog>([](TMenuDialog* d) {
        d->edt_menu_name->setText(QStringLiteral("시험그룹"));
        // A class is typed although the entry is left as a group; the stored row must come out
        // without it.
        d->edt_menu_class->setText(QStringLiteral("SHOULDGO"));
        d->edt_menu_sort->setValue(0);
        d->btn_post->click();
        EXPECT_TRUE(d->isVisible()) << "sort 0 refused";
        d->edt_menu_sort->setValue(150);
        d->btn_post->click();
    });
    s->btn_insClick();
    EXPECT_EQ(said.value(0), admin::texts::checkSort);
    // Reads as level 2, parent 10002, not executable, and "-" for the NULL class.
    EXPECT_EQ(sv("SELECT menu_levl || menu_grp || exec_usyn || coalesce(menu_class, '-') FROM dx_menu_mst"
                 " WHERE menu_tag = '" + next + "'"),
              "210002N-")
        << "a group keeps no class";
    // After the insert the tree stays on the parent while the list stands on the new entry.
    EXPECT_EQ(s->lastTag(), "10002");
    EXPECT_EQ(s->qr_main01().value("MENU_TAG").toString(), QString::fromStdString(next));

    // An entry with children cannot become a screen (desktop).
    said.clear();
    s->SelectMenuEditNode("10002");
    ASSERT_TRUE(s->qr_main01().locate("MENU_TAG", "20002"));
    // Inserted past the screen, after its tree was loaded, so the refusal below cannot rest on
    // what the screen already holds. The mark TEST lets TearDown find the row.
    dxtest::superExec("INSERT INTO dx_menu_mst (menu_tag, menu_name, menu_levl, menu_grp, exec_usyn, menu_sort,"
                      " cre_emp) VALUES ('30999', '하위', '3', '" + next + "', 'Y', 1, 'TEST')");
    ASSERT_TRUE(s->qr_main01().locate("MENU_TAG", QString::fromStdString(next)));
    inDialog<TMenuDialog>([](TMenuDialog* d) {
        d->chk_exec_usyn->setChecked(true);
        d->edt_menu_class->setText(QStringLiteral("PAP9999F"));
        d->btn_post->click();
    });
    s->btn_editClick();
    EXPECT_EQ(said, QStringList{admin::texts::hasChildren});

    // Nothing is added under a screen.
    said.clear();
    // 20002 is a screen itself. No dialog script is registered, as the refusal has to come before
    // any dialog opens.
    s->SelectMenuEditNode("20002");
    s->btn_insClick();
    EXPECT_EQ(said, QStringList{admin::texts::noChildDesktop});
}

TEST_F(Admin, MenuDropsMoveThroughTheServerAndRefuseScreensAndOwnSubtree) {
    login("ADMIN");
    auto* s = open<TPAP0010F>();
    // DropAllowed judges the position in the tree alone. That the target is a screen, and the
    // question to the user, are left to DropEntry below.
    EXPECT_FALSE(s->DropAllowed("00000", "10002")) << "the root";
    EXPECT_FALSE(s->DropAllowed("10001", "10001")) << "itself";
    EXPECT_FALSE(s->DropAllowed("10001", "20160")) << "its own subtree";
    EXPECT_TRUE(s->DropAllowed("20160", "10002"));

    EXPECT_FALSE(s->DropEntry("20160", "20002"));
    EXPECT_EQ(said, QStringList{admin::texts::targetExecutable(QStringLiteral("도서등록관리"))});
    said.clear();
    // The responder answers this one question with Cancel; clearing the list afterwards lets the
    // same drop go through.
    answerNo << admin::texts::askMove(QStringLiteral("메뉴관리"));
    EXPECT_FALSE(s->DropEntry("20160", "10002")) << "cancelled";
    answerNo.clear();
    EXPECT_TRUE(s->DropEntry("20160", "10002"));
    // Read from the table, to show that the move was stored and not just drawn in the tree.
    EXPECT_EQ(sv("SELECT menu_grp FROM dx_menu_mst WHERE menu_tag = '20160'"), "10002");
    EXPECT_EQ(s->lastTag(), "10002") << "the target is selected";
    EXPECT_TRUE(s->qr_main01().locate("MENU_TAG", "20160"));
}

TEST_F(Admin, HandheldMenuAddsScreensAndNeverMoves) {
    login("ADMIN");
    auto* s = open<TPAP0100F>();
    s->SelectMenuEditNode("10001");
    inDialog<TMenuDialog>([](TMenuDialog* d) {
        EXPECT_TRUE(d->chk_exec_usyn->isChecked()) << "a handheld entry starts as a screen";
        // The class is still empty at the first post, which gives the one message expected below;
        // the second post has it.
        d->edt_menu_name->setText(QStringLiteral("시험화면"));
        d->btn_post->click();
        EXPECT_TRUE(d->isVisible()) << "a screen needs its class";
        d->edt_menu_class->setText(QStringLiteral("MTEST0010F"));
        d->edt_menu_sort->setValue(9);
        d->btn_post->click();
    });
    s->btn_insClick();
    EXPECT_EQ(said, QStringList{admin::texts::needClass});
    // The tag is a fixed 20003, so this depends on the handheld entries in the test database:
    // another one on level 2 would shift it. P and N are stored without the script choosing them.
    EXPECT_EQ(sv("SELECT menu_tag || orient || muse_yn FROM mobile_menu_mst WHERE menu_class = 'MTEST0010F'"),
              "20003PN");
    // The same kind of drop that the desktop menu accepts is refused here.
    EXPECT_FALSE(s->DropEntry("20001", "10001"));
    // TearDown leaves mobile_menu_mst alone, so the entry is removed here.
    dxtest::superExec("DELETE FROM mobile_menu_mst WHERE menu_class = 'MTEST0010F'");
}

// ---- rights --------------------------------------------------------------------------------------

class RightsScreens : public Admin {
public:
    // Adds group 09 in use and group 08 out of use. The update on conflict sets both right even
    // when a row was left by an earlier run, perhaps with another use_yn.
    void SetUp() override {
        Admin::SetUp();
        dxtest::superExec("INSERT INTO dx_lookups (type_code, lookup_code, lookup_name, use_yn) VALUES"
                          " ('AUTH_GUB', '09', '시험그룹', 'Y'), ('AUTH_GUB', '08', '안쓰는그룹', 'N')"
                          " ON CONFLICT (type_code, lookup_code) DO UPDATE SET use_yn = EXCLUDED.use_yn,"
                          " lookup_name = EXCLUDED.lookup_name");
    }
    // Gives "count:flags", and "0:" for a group without rows. The flags are joined in no fixed
    // order, so they can be compared as text only when there is at most one row.
    std::string stored(const char* group) {
        return sv(std::string("SELECT count(*) || ':' || coalesce(string_agg(resp_show || resp_append || resp_edit"
                              " || resp_delete || resp_print || resp_all || resp_bnch || resp_hot, ','), '')"
                              " FROM dx_role_user WHERE emp_no = '") +
                  group + "'");
    }
};

TEST_F(RightsScreens, ChangedRowsOnlyAreSavedBulkActionsLeaveFavourites) {
    login("ADMIN");
    auto* s = open<TPAP0020F>();
    ASSERT_NE(s->FindNode("08"), nullptr) << "the administrator sees groups not in use";
    s->SelectGroupNode("09");
    RightsModel& m = s->model();
    ASSERT_GE(m.rowCount(), 3);
    for (const auto& r : m.rows)
        EXPECT_EQ(r.flags, "NNNNNNNN");
    s->btn_saveClick();
    EXPECT_TRUE(said.isEmpty()) << "nothing changed, nothing saved, nothing said";

    // One ticked box through the grid's model: exactly one row.
    const int bnch = s->gridView()->columnIndex("RESP_BNCH");
    ASSERT_GT(bnch, 0);
    EXPECT_TRUE(s->gridView()->model()->setData(s->gridView()->model()->index(1, bnch), "Y", Qt::EditRole));
    s->btn_saveClick();
    EXPECT_EQ(said, QStringList{admin::texts::rightsSaved});
    // One row stored, with the seventh flag, resp_bnch, set.
    EXPECT_EQ(stored("09"), "1:NNNNNNYN");

    // Select all: seven flags on every row, the favourite untouched.
    said.clear();
    dxtest::superExec("UPDATE dx_role_user SET resp_hot = 'Y' WHERE emp_no = '09'");
    // Leaving the group and returning makes the screen load it again, which brings in the
    // favourite set in the table.
    s->SelectGroupNode("08");
    s->SelectGroupNode("09");
    s->N1Click();
    s->btn_saveClick();
    EXPECT_EQ(sv("SELECT count(*) FROM dx_role_user WHERE emp_no = '09' AND resp_show || resp_append || resp_edit"
                 " || resp_delete || resp_print || resp_all || resp_bnch = 'YYYYYYY'"),
              std::to_string(m.rowCount()));
    EXPECT_EQ(sv("SELECT count(*) FROM dx_role_user WHERE emp_no = '09' AND resp_hot = 'Y'"), "1");

    // The copy by dragging one group onto another replaces the target's rows.
    said.clear();
    // A drop onto the same group is turned down without a question; the list of messages below
    // holds only the one for the real copy.
    EXPECT_FALSE(s->DropGroup("09", "09"));
    EXPECT_TRUE(s->DropGroup("09", "08"));
    EXPECT_EQ(said, QStringList{admin::texts::askCopy(QStringLiteral("시험그룹"), QStringLiteral("안쓰는그룹"))});
    EXPECT_EQ(s->loadedGroup(), "08");
    // Three characters cover the row count, such as "12:". The flags behind it are left out
    // because their order is not fixed and one row differs by its favourite.
    EXPECT_EQ(stored("08").substr(0, 3), stored("09").substr(0, 3));
}

TEST_F(RightsScreens, NonAdministratorSeesLessAndTheServerRefusesTheSave) {
    login("VT0001");
    auto* s = open<TPAP0020F>();
    EXPECT_EQ(s->FindNode("08"), nullptr) << "groups not in use are the administrator's";
    s->SelectGroupNode("09");
    for (const auto& r : s->model().rows)
        EXPECT_NE(r.menuTag, "20001") << "the password entry is the administrator's";
    // The client lets this user tick and save; it is the server that turns the rows down.
    s->N1Click();
    s->btn_save->click();
    // Exactly one message, whose wording is the server's, so the test checks just that it is not
    // the success text.
    ASSERT_EQ(said.size(), 1);
    EXPECT_NE(said.first(), admin::texts::rightsSaved);
    EXPECT_EQ(stored("09"), "0:");
}

// ---- groups and users ----------------------------------------------------------------------------

TEST_F(Admin, GroupScreenOpensForTheAdministratorOnly) {
    login("VT0001");
    {
        // The refused screen may delete itself, in which case QPointer turns null and the fixture
        // is handed nullptr instead of a dangling pointer. The short wait lets the events behind
        // that run.
        QPointer<TGRP0010F> s = new TGRP0010F;
        s->show();
        QTest::qWait(50);
        EXPECT_EQ(said, QStringList{admin::texts::adminOnly});
        EXPECT_TRUE(s.isNull() || !s->isVisible());
        widget = s.data();
    }
    said.clear();
    delete widget;
    widget = nullptr;
    // The second login uses the same connection object, so the manager's connection is closed
    // before the administrator connects.
    DMF = nullptr;
    dm.Request1.disconnect();
    login("ADMIN");
    auto* s = open<TGRP0010F>();
    EXPECT_GT(s->qr_main01().recordCount(), 0) << "searched on showing";
    // Group codes are three digits with leading zeros: after 007 comes 008.
    const std::string next = sv("SELECT lpad((max(grp_code::int) + 1)::text, 3, '0') FROM dx_pub_grp");
    inDialog<TGRP0011F>([](TGRP0011F* d) {
        // Posted with the name empty: refused with one message and the dialog stays open for the
        // second try.
        d->btn_post->click();
        EXPECT_TRUE(d->isVisible());
        d->edt_grp_name->setText(QStringLiteral("시험그룹"));
        d->btn_post->click();
    });
    s->btn_insClick();
    EXPECT_EQ(said, QStringList{admin::texts::checkGroupName});
    EXPECT_EQ(sv("SELECT grp_name FROM dx_pub_grp WHERE grp_code = '" + next + "'"), "시험그룹");
    EXPECT_EQ(s->qr_main01().value("GRP_CODE").toString(), QString::fromStdString(next));
}

TEST_F(Admin, UserAddedHereLogsInWithItsPasswordAndTheListShowsNone) {
    // Built from the process ID so that runs side by side rarely meet: 42 gives ZS000042, 1234567
    // gives ZS234567. The remainder keeps it at eight characters.
    const QString id = QStringLiteral("ZS%1").arg(getpid() % 1000000, 6, 10, QChar('0'));
    login("ADMIN");
    auto* s = open<TPAP0050F>();
    inDialog<TPAP0051F>([id](TPAP0051F* d) {
        d->edt_user_id->setText(QStringLiteral("VT0001"));
        // The ID is refused before the empty name is.
        d->btn_post->click();
        d->edt_user_name->setText(QStringLiteral("시험"));
        d->edt_pass_no->setText(QStringLiteral("Secret42"));
        d->btn_post->click();
        EXPECT_TRUE(d->isVisible()) << "the ID exists";
        d->edt_user_id->setText(id);
        d->edt_join_dt->setText(QStringLiteral("2024-02-30"));
        d->btn_post->click();
        EXPECT_TRUE(d->isVisible()) << "no 30 February";
        d->edt_join_dt->setText(QStringLiteral("2024-02-29"));
        d->btn_post->click();
    });
    s->btn_insClick();
    EXPECT_EQ(said, (QStringList{admin::texts::duplicateUserId, admin::texts::duplicateUserId,
                                 admin::texts::checkJoinDate}));
    // Entered as Secret42 and tried as secret42: loginAs sends SECRET42, so this works only if the
    // account was created with the upper-case form as well.
    EXPECT_TRUE(canLogIn(id, QStringLiteral("secret42")));
    // The joining date is stored without its dashes, 2024-02-29 as 20240229, and with no leaving
    // date ret_yn is N.
    EXPECT_EQ(sv("SELECT pub_code || auth_gub || join_dt || ret_yn FROM dx_user WHERE user_id = '" + id.toStdString() +
                 "'"),
              "00100101" "20240229" "N");
    // Looks at the columns the list actually loaded, so a password field hidden in the grid would
    // fail too.
    for (int i = 0; i < s->qr_main01().model()->columnCount(); ++i)
        EXPECT_FALSE(s->qr_main01().model()->headerData(i, Qt::Horizontal).toString().contains("PASS"));

    // A change without a password keeps it; a leaving date closes the login.
    said.clear();
    ASSERT_TRUE(s->qr_main01().locate("USER_ID", id));
    // An existing user is opened with the password blank and the ID locked; only the leaving date
    // is filled in.
    inDialog<TPAP0051F>([](TPAP0051F* d) {
        EXPECT_TRUE(d->edt_pass_no->text().isEmpty());
        EXPECT_FALSE(d->edt_user_id->isEnabled());
        d->edt_ret_dt->setText(QStringLiteral("2024-12-31"));
        d->btn_post->click();
    });
    s->btn_editClick();
    EXPECT_TRUE(said.isEmpty()) << said.join('|').toStdString();
    // ret_yn is not entered in the dialog; it follows from the leaving date.
    EXPECT_EQ(sv("SELECT ret_yn FROM dx_user WHERE user_id = '" + id.toStdString() + "'"), "Y");
    EXPECT_FALSE(canLogIn(id, QStringLiteral("secret42")));
    // TearDown does not delete users, so the test removes its own.
    dxtest::superExec("DELETE FROM dx_user WHERE user_id = '" + id.toStdString() + "'");
}

// ---- lookup columns and common codes -------------------------------------------------------------

TEST_F(Admin, LayoutColumnsNumberInTwoDigitsAndTheNextLookupReadsTheChange) {
    login("VT0001");
    // Seeds 09 as the highest number, the point where the next one needs both digits.
    dxtest::superExec("INSERT INTO find_column (fc_id, fc_code, fc_fieldname, fc_displayname) VALUES"
                      " ('ZZ_LAYOUT', '09', 'BAR_CODE', '바코드')");
    auto* s = open<TPAP0030F>();
    s->cmb_fc_id->setCurrentText("ZZ_LAYOUT");
    int dialogs = 0;
    // Posting opens the next dialog at once, within the same InsertColumns call, so one handler
    // serves both and registers itself again. It captures by reference and must stay alive until
    // that call returns.
    std::function<void(QWidget*)> next = [&](QWidget* w) {
        auto* d = qobject_cast<TPAP0031F*>(w);
        ASSERT_NE(d, nullptr);
        ++dialogs;
        if (dialogs == 1) {
            EXPECT_EQ(d->edt_fc_id->text(), "ZZ_LAYOUT") << "the chosen layout";
            d->edt_fc_fieldname->setText(QStringLiteral("GOOD_NAME"));
            d->edt_fc_displayname->setText(QStringLiteral("도서명"));
            d->edt_fc_editmask->setText(QStringLiteral("999-99;0;_"));
            // The first choice stands for no footer, hence the N and the NULL type expected below.
            d->combo_footertype->setCurrentIndex(0);
            d->btn_post->click();
            dxtest::onModal(next);
        } else {
            d->reject(); // the second dialog came at once; cancelling ends the entry
        }
    };
    dxtest::onModal(next);
    s->InsertColumns();
    EXPECT_EQ(dialogs, 2);
    EXPECT_EQ(sv("SELECT fc_code || fc_footer || coalesce(fc_footertype, '-') FROM find_column WHERE fc_id = 'ZZ_LAYOUT'"
                 " AND fc_fieldname = 'GOOD_NAME'"),
              "10N-")
        << "after 09 comes 10; no footer, no footer type";
    EXPECT_EQ(s->qr_main01().value("FC_CODE").toString(), "10");

    // The lookup dialogs read the layout each time: a text column shows through its edit mask.
    mw::Dataset rows;
    rows.setFieldDefs({{"GOOD_NAME", mw::FieldType::String, 20}});
    rows.open();
    rows.append();
    rows.fieldByName("GOOD_NAME").setValue("12345");
    rows.post();
    // The mask comes from the row the dialog just stored. It affects the display only: the field
    // still holds 12345 and shows 123-45.
    SetFieldFormat(rows, "GOOD_NAME", sv("SELECT fc_editmask FROM find_column WHERE fc_id = 'ZZ_LAYOUT'"
                                         " AND fc_code = '10'").c_str());
    EXPECT_EQ(rows.fieldByName("GOOD_NAME").displayText(), "123-45");
}

TEST_F(Admin, NewTypeLeadsIntoItsFirstCodeDuplicatesRefusedDeleteTakesTheCodes) {
    login("VT0001");
    // Type ZZ_OTHER serves three checks: its code is refused as a duplicate type, its lookup code
    // A may be used again under another type, and it must survive the deletion at the end.
    dxtest::superExec("INSERT INTO dx_lookup_types VALUES ('ZZ_OTHER', '다른유형', '1');"
                      "INSERT INTO dx_lookups (type_code, lookup_code, lookup_name) VALUES ('ZZ_OTHER', 'A', '가')");
    auto* s = open<TPAP0040F>();
    s->edt_code->setText("ZZ_");
    s->btn_openClick();
    int step = 0;
    // One handler walks through the chain of dialogs: the new type, its first code, then a further
    // code that is refused.
    std::function<void(QWidget*)> script = [&](QWidget* w) {
        auto* d = qobject_cast<TPAP0041F*>(w);
        ASSERT_NE(d, nullptr);
        ++step;
        if (step == 1) {
            // Mode 1 enters a type and hides the part for codes; mode 3 in the next step enters a
            // code under the type just made.
            EXPECT_EQ(d->codeMode(), "1");
            EXPECT_FALSE(d->pnl_edit02->isVisible());
            d->edt_type_code->setText("ZZ_OTHER");
            d->edt_type_Name->setText("시험유형");
            d->btn_post->click();
            EXPECT_TRUE(d->isVisible()) << "the type exists";
            // Only the code is corrected; the name typed before the refusal is still in the
            // dialog.
            d->edt_type_code->setText("ZZ_TEST");
            d->btn_post->click();
        } else if (step == 2) {
            EXPECT_EQ(d->codeMode(), "3");
            EXPECT_EQ(d->edt_type_Name->text(), "시험유형");
            EXPECT_TRUE(d->chk_use_yn->isChecked());
            d->edt_lookup_code->setText("A"); // the same code under another type is fine
            d->edt_lookup_name->setText("첫째");
            d->btn_post->click();
        } else if (step == 3) {
            d->edt_lookup_code->setText("A");
            d->edt_lookup_name->setText("둘째");
            d->btn_post->click();
            EXPECT_TRUE(d->isVisible()) << "the code exists under this type";
            d->reject();
        }
        // Registered again for the second and third dialog only. The third ends the entry, and a
        // handler left over would wait for some later dialog.
        if (step < 3) dxtest::onModal(script);
    };
    dxtest::onModal(script);
    s->InsertClick();
    EXPECT_EQ(step, 3);
    EXPECT_EQ(said, (QStringList{admin::texts::duplicateType, admin::texts::duplicateCode}));
    EXPECT_EQ(sv("SELECT type_gub || lookup_name || use_yn FROM dx_lookup_types JOIN dx_lookups USING (type_code)"
                 " WHERE type_code = 'ZZ_TEST'"),
              "1첫째Y");

    // Deleting a type takes its codes.
    ASSERT_TRUE(s->qr_main01().locate("TYPE_CODE", "ZZ_TEST"));
    // Deleting acts on the active grid, so the type list has to be active; with the detail active
    // the step would not concern the type.
    s->EnterMaster();
    ASSERT_FALSE(s->detailActive());
    s->DeleteClick();
    // Two counts joined as text: "00" means no codes and no type are left.
    EXPECT_EQ(sv("SELECT count(*) FROM dx_lookups WHERE type_code = 'ZZ_TEST'") +
                  sv("SELECT count(*) FROM dx_lookup_types WHERE type_code = 'ZZ_TEST'"),
              "00");
    EXPECT_EQ(sv("SELECT count(*) FROM dx_lookups WHERE type_code = 'ZZ_OTHER'"), "1");
}

TEST(EditMask, TextThroughTheMask) {
    struct Case {
        const char* mask;
        const char* text;
        const char* shown;
    };
    // The part after the first semicolon tells whether the text carries the literals: with 0 they
    // are put in, with 1 they are already there. ">" gives upper case and a backslash makes the
    // next character a literal. Short text ends the output early, 1234 as 123-4, and empty text
    // stays empty.
    const Case cases[] = {
        {"9999-99-99;0;_", "20240115", "2024-01-15"}, {"9999-99-99;1;_", "2024-01-15", "2024-01-15"},
        {"999-99-99999;0;_", "1234567890", "123-45-67890"}, {"999-99;0", "1234", "123-4"},
        {">LL-999", "ab123", "AB-123"},             {"\\A-999", "123", "A-123"},
        {"", "abc", "abc"},                         {"999-99", "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatMaskText(c.mask, c.text), c.shown) << c.mask << " " << c.text;
}

// ---- schedule and manuals ------------------------------------------------------------------------

TEST(ManualUpload, RefusesProgramsAndPathLikeNames) {
    QTemporaryDir dir;
    // Writes the given first bytes and 64 filler bytes. The file is closed when the lambda
    // returns, so its content is on disk before the check reads it.
    auto file = [&dir](const QString& name, const QByteArray& head) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(head + QByteArray(64, 'x'));
        return f.fileName();
    };
    const QString pdf = file("manual.pdf", "%PDF-1.4");
    EXPECT_EQ(admin::ManualUploadRefusal(pdf), "");
    EXPECT_EQ(admin::ManualUploadRefusal(file("setup.exe", "MZ")), admin::texts::notDocument);
    EXPECT_EQ(admin::ManualUploadRefusal(file("run.sh", "#!/bin/sh")), admin::texts::notDocument);
    // Here the name passes and the content decides. The literal is split because E is a
    // hexadecimal digit and would otherwise be read as part of the escape.
    EXPECT_EQ(admin::ManualUploadRefusal(file("guide.pdf", "\x7f" "ELF")), admin::texts::notDocument)
        << "a program renamed as a document";
    // On Linux a backslash is an ordinary character, so this is a single file name; it is refused
    // because it reads as a path elsewhere.
    EXPECT_EQ(admin::ManualUploadRefusal(file("C:\\manuals\\a.xlsx", "PK")), admin::texts::badFileName);
    EXPECT_EQ(admin::ManualUploadRefusal(file(".hidden.pdf", "%PDF")), admin::texts::badFileName);
    // 31 letters and the extension make 35 characters.
    EXPECT_EQ(admin::ManualUploadRefusal(file(QString(31, 'a') + ".pdf", "%PDF")), admin::texts::badFileName)
        << "longer than the schedule row keeps";
    EXPECT_EQ(admin::ManualFileName(dir.path() + "/sub/../manual.pdf"), "manual.pdf");
}

TEST_F(Admin, ManualGoesIntoTheStoreOnceAndTheScheduleRowKeepsItsName) {
    login("ADMIN");
    QTemporaryDir dir;
    QFile f(dir.filePath("zz_manual.pdf"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The marker with its blank is 9 bytes, so the file has 300009, the size expected in the
    // store.
    f.write("%PDF-1.4 " + QByteArray(300000, 'm'));
    // Closing flushes the buffer; the dialog reads the file by its path later.
    f.close();

    auto* s = open<TPDEPTF>();
    s->btn_openClick();
    EXPECT_EQ(QString::number(s->qr_main01().recordCount()).toStdString(),
              sv("SELECT count(*) FROM dx_menu_mst WHERE exec_usyn = 'Y'"))
        << "every executable entry of the whole tree";
    ASSERT_TRUE(s->qr_main01().locate("MENU_TAG", "20002"));
    EXPECT_TRUE(s->qr_main01().value("DEPT_NAME").toString().isEmpty());
    inDialog<TDEPT_REGF>([&](TDEPT_REGF* d) {
        d->edt_dept_name->setText("홍길동");
        d->edt_sche_date->setText("2024-04-31");
        d->edt_filename->setText(f.fileName());
        // In this dialog btn_cancelClick takes the file into the store and fills in its name.
        // Called again with the same name, it reports that the file exists.
        d->btn_cancelClick();
        EXPECT_EQ(d->edt_old_prg_name->text(), "zz_manual.pdf");
        d->btn_cancelClick(); // the same name again
        d->btn_post->click();
        EXPECT_TRUE(d->isVisible()) << "no 31 April";
        d->edt_sche_date->setText("2024-04-30");
        d->btn_post->click();
    });
    s->EditClick();
    EXPECT_EQ(said, (QStringList{admin::texts::fileExists, admin::texts::checkScheDate}));
    EXPECT_EQ(sv("SELECT file_size FROM dx_file_store WHERE file_name = 'zz_manual.pdf'"), "300009");
    // The date is stored as 20240430 without dashes, the row keeps the manual's bare name and not
    // its path, and dept_date is still NULL.
    EXPECT_EQ(sv("SELECT dept_name || sche_date || old_prg_name || coalesce(dept_date, '-') FROM dx_dept_mst"
                 " WHERE menu_tag = '20002'"),
              "홍길동20240430zz_manual.pdf-");
    // The list shows the stored date with dots.
    EXPECT_EQ(s->qr_main01().value("SCHE_DAY").toString(), "2024.04.30");
}

} // namespace
