/*
 * Tests the login, the password change and the login log against a real server, where each user
 * has a role of its own. LoginCheck opens the connection and reads the user's row; ApplyLogin then
 * fills the global session state and writes the log, and the two must run in that order on the
 * same connection. The dialogs are driven through their fields, with a PopupLog answering the
 * messages. Each test gets a new connection and settings folder, while the users are created once
 * for the whole suite. What the program reports is checked again from outside, by a direct connect
 * or a superuser query.
 */
#include "app/login.h"
#include "app/logindialog.h"
#include "app/passworddialog.h"
#include "identityfixture.h"
#include "platform/middleware/dxerror.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <libpq-fe.h>

using namespace dx;
using apptest::PopupLog;

namespace {

// In capitals because the login puts what is typed into capitals, while the fixture makes the
// verifier from this text as it stands.
const QString kPassword = "SECRET1";
const QString kSuspendedPub = "ZZ0001";

// One user for each state or test, so a test that changes a password or breaks a login cannot
// disturb the others. The publisher and the retired flag make the four combinations: both fine,
// publisher suspended, user retired, and both at once.
struct Users {
    apptest::TestUser staff{apptest::uniqueId('S'), "시험사용자", "001001", "01"};
    apptest::TestUser suspendedPub{apptest::uniqueId('P'), "정지업체사용자", kSuspendedPub, "02"};
    apptest::TestUser retired{apptest::uniqueId('R'), "퇴사사용자", "001001", "01", true};
    apptest::TestUser both{apptest::uniqueId('B'), "퇴사정지사용자", kSuspendedPub, "02", true};
    apptest::TestUser changer{apptest::uniqueId('C'), "변경사용자", "001001", "01"};
    apptest::TestUser scanned{apptest::uniqueId('N'), "검사사용자", "001001", "01"};
    apptest::TestUser unlogged{apptest::uniqueId('F'), "기록실패사용자", "001001", "01"};
    apptest::TestUser after{apptest::uniqueId('A'), "다음사용자", "001002", "02"};
};

// Built on the first call and then shared, so the suite's setup and the tests see the same IDs.
const Users& users() {
    static const Users u;
    return u;
}

std::string q(const QString& v) {
    return apptest::q(v);
}

// The computer name a login-log row carries: the workstation's own name when its lookup gives one,
// else the address the server sees (the tests connect over TCP to 127.0.0.1).
std::string expectedComputer() {
    // The computer name is the part of the session message before the first '^', so this needs a
    // SessionMsg that is already built.
    const QString local = SessionMsg.section('^', 0, 0);
    return local.isEmpty() ? dxtest::tcpHost() : local.toStdString();
}

class LoginTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The publisher comes before the users that name it. Its use_yn of 'N' is what suspends
        // them. An existing row is left alone, so the suite can run again on the same database.
        dxtest::superExec("INSERT INTO dx_pub_mst (pub_code, grp_code, pub_name, use_yn, dist_yn) VALUES (" +
                          q(kSuspendedPub) + ", '001', '정지출판사', 'N', 'N') ON CONFLICT DO NOTHING");
        const Users& u = users();
        for (const auto* user :
             {&u.staff, &u.suspendedPub, &u.retired, &u.both, &u.changer, &u.scanned, &u.unlogged, &u.after})
            apptest::createUser(*user, kPassword);
    }
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        apptest::useTestServer(dir);
    }
    void TearDown() override {
        // The ini path and the session are global, so they would otherwise carry over into the
        // next test, the path pointing into a folder that is removed with the fixture.
        SetLoginIniPath({});
        ClearSession();
    }

    QTemporaryDir dir;
    mw::Connection db;
};

// Connects as the user's role with a password; empty on success, else the SQLSTATE.
std::string tryConnect(const QString& userId, const QString& password) {
    // Goes round LoginCheck and its capitals: the password is sent exactly as given. The codes to
    // expect are 28P01 for a wrong password and 28000 for a role that may not log in.
    mw::ConnectParams p = ServerConnectParams();
    p.user = LoginRoleName(userId);
    p.password = password;
    try {
        mw::Connection c;
        c.connect(p);
        return "";
    } catch (const mw::DxError& e) {
        return e.sqlstate().toStdString();
    }
}

} // namespace

// Every refusal with its message: an unknown ID and a wrong password look alike, so nobody can
// try out which IDs exist; the password is checked before the publisher and the user, whose
// suspension the server tells only after a right password.
TEST_F(LoginTest, RefusalsWithTheirMessages) {
    const Users& u = users();
    // A suspended or retired user with a wrong password gets this text too, so the other message
    // is seen only by someone who knows the password.
    const QString badLogin = "사원번호 또는 패스워드가 일치하지 않습니다.";
    const QString stopped = " 사용중지된  아이디 입니다.";
    struct Case {
        const char* what;
        QString user, password, message;
    } cases[] = {
        {"unknown ID", "ZNOBODY1", kPassword, badLogin},
        {"wrong password", u.staff.id, "WRONG", badLogin},
        {"password before publisher", u.suspendedPub.id, "WRONG", badLogin},
        {"suspended publisher", u.suspendedPub.id, kPassword, stopped},
        {"password before retirement", u.retired.id, "WRONG", badLogin},
        {"retired", u.retired.id, kPassword, stopped},
        {"retired at a suspended publisher", u.both.id, kPassword, stopped},
        {"empty password", u.staff.id, "", badLogin},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Must exist before the click, as it answers the pop-up the login raises. A new one for
        // each case keeps the earlier messages out of the comparison.
        PopupLog popups;
        TFLogin login(db);
        login.show();
        login.Edit1->setText(c.user);
        login.Edit2->setText(c.password);
        QTest::mouseClick(login.btn_ok, Qt::LeftButton);
        // The whole list is compared, so a second pop-up would fail the case just as a wrong text
        // would.
        EXPECT_EQ(popups.messages(), QStringList{c.message});
        EXPECT_NE(login.result(), QDialog::Accepted);
        EXPECT_EQ(login.Edit1->text(), c.user) << "the ID stays for another try";
        EXPECT_TRUE(login.Edit2->text().isEmpty());
        EXPECT_FALSE(LoggedIn);
        // All cases share this connection, so one left open would also spoil the case after it.
        EXPECT_FALSE(db.isConnected()) << "a refused login leaves no session";
    }
    // With no ID entered the dialog asks for it, and this is the only message: the attempt does
    // not go on to a password error.
    PopupLog popups;
    TFLogin login(db);
    login.show();
    QTest::mouseClick(login.btn_ok, Qt::LeftButton);
    EXPECT_EQ(popups.messages(), QStringList{" 사원번호를 입력하십시오. "});
}

// When the row refuses a login the server let in (the role's LOGIN out of step with the rows),
// the row's own message is shown and the session ends.
TEST_F(LoginTest, TheRowDecidesAfterTheServerLetsTheUserIn) {
    const Users& u = users();
    // Lets the role in although its publisher is suspended, which brings about the mismatch
    // between server and row.
    dxtest::superExec("ALTER ROLE " + LoginRoleName(u.suspendedPub.id).toStdString() + " LOGIN");
    // The right password, so the server accepts the connection and only the row read afterwards
    // can refuse. The null pointer shows that the row itself need not be asked for.
    EXPECT_EQ(LoginCheck(db, u.suspendedPub.id, kPassword, nullptr), LoginRefusal::PublisherSuspended);
    EXPECT_FALSE(db.isConnected());
    // Brings the role back in line with the row. The next check confirms it, and the test after
    // this one relies on this user being refused by the server.
    dxtest::superExec("SELECT dx_sync_user_role(" + q(u.suspendedPub.id) + ")");
    EXPECT_EQ(tryConnect(u.suspendedPub.id, kPassword), "28000");
}

TEST_F(LoginTest, SuspendedIdsCannotConnectAtAll) {
    const Users& u = users();
    // The active user connects by the same path, which shows that the two refusals below are not
    // due to the path itself.
    EXPECT_EQ(tryConnect(u.staff.id, kPassword), "");
    EXPECT_EQ(tryConnect(u.retired.id, kPassword), "28000");
    EXPECT_EQ(tryConnect(u.suspendedPub.id, kPassword), "28000");

    // A plain client, without the program's layer.
    const std::string dsn = "host=" + dxtest::tcpHost() + " port=" + std::to_string(dxtest::tcpPort()) +
                            " dbname=" + dxtest::dbName() +
                            " user=" + LoginRoleName(u.retired.id).toStdString() +
                            " password=" + kPassword.toStdString();
    // libpq returns a connection object even when the connect fails. The error text is read from
    // it, and it still has to be freed with PQfinish.
    PGconn* c = PQconnectdb(dsn.c_str());
    EXPECT_NE(PQstatus(c), CONNECTION_OK);
    EXPECT_NE(std::string(PQerrorMessage(c)).find("not permitted to log in"), std::string::npos)
        << PQerrorMessage(c);
    PQfinish(c);
}

// Before the login nobody is connected, so the field takes the ID, in any letter case; Enter
// moves on to the password.
TEST_F(LoginTest, LoginByIdFillsTheSession) {
    const Users& u = users();
    struct Case {
        const char* what;
        QString text;
    } cases[] = {{"ID in small letters", u.staff.id.toLower()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearSession();
        apptest::useTestServer(dir);
        mw::Connection session;
        // The login appends the user's and the publisher's name to this message, so it has to be
        // built first.
        SessionMsg = BuildSessionMsg();
        PopupLog popups;
        TFLogin login(session);
        login.show();
        login.activateWindow();
        // Keyboard focus exists only in an active window; without the wait the focus checks below
        // could fail on a slow display.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&login));
        EXPECT_EQ(QApplication::focusWidget(), login.Edit1) << "no last user yet";
        QTest::keyClicks(login.Edit1, c.text);
        // Return is pressed as a user would, since leaving the field this way is what moves the
        // focus on; the ID typed in small letters must now stand in capitals.
        QTest::keyClick(login.Edit1, Qt::Key_Return);
        EXPECT_EQ(login.Edit1->text(), u.staff.id) << "the field shows the ID in capitals";
        EXPECT_EQ(QApplication::focusWidget(), login.Edit2);
        // Typed in small letters while the stored password is in capitals, so the login passes
        // only if the case is evened out on the way.
        QTest::keyClicks(login.Edit2, kPassword.toLower());
        QTest::keyClick(login.Edit2, Qt::Key_Return);
        // On failure the pop-ups seen are printed, which gives the reason for the refusal.
        ASSERT_EQ(login.result(), QDialog::Accepted) << popups.messages().join('|').toStdString();

        EXPECT_EQ(session.user(), LoginRoleName(u.staff.id)) << "the session runs as the user's role";
        EXPECT_TRUE(LoggedIn);
        EXPECT_TRUE(ServerConnected);
        EXPECT_EQ(LoginUserId, u.staff.id);
        EXPECT_EQ(LoginUserName, u.staff.name);
        EXPECT_EQ(LoginPubCode, "001001");
        EXPECT_EQ(LoginPubName, "볼탄종합물류");
        EXPECT_EQ(LoginGrpCode, "001");
        EXPECT_EQ(LoginGrpName, "볼탄종합물류");
        EXPECT_EQ(LoginAuthGub, "01");
        EXPECT_EQ(LoginDistYn, "Y");
        // The fixture inserts a NULL dept_code, and the session turns that into "9".
        EXPECT_EQ(LoginDeptCode, "9") << "no store class on the row";
        EXPECT_EQ(LoginLevel1, "1");
        EXPECT_EQ(SessionMsg.section('^', 2, 2), ProgramExeName);
        EXPECT_TRUE(SessionMsg.endsWith("@시험사용자@볼탄종합물류")) << SessionMsg.toStdString();
        // The accepted ID is kept in Login.ini; the check on the first focus above depends on this
        // entry still being absent.
        EXPECT_EQ(IniReadString("LOGIN", "USERID"), u.staff.id);

        // Taken after the login, when the names have been appended. The full message is the key by
        // which the rows of both logs are found below.
        const std::string msg = q(SessionMsg);
        // The sender is the role of the session, not the program or a shared account.
        EXPECT_EQ(dxtest::superValue(
                      "SELECT count(*) FROM dx_server_msg_log WHERE command = 'MSG' AND message = " + msg +
                      " AND sender = " + q(LoginRoleName(u.staff.id))),
                  "1");
        // A NULL login_out is shown as "-", meaning that the session has not been logged out yet.
        // Without the COALESCE the NULL would make the whole joined text NULL.
        EXPECT_EQ(
            dxtest::superValue("SELECT login_port || '|' || login_comname || '|' || login_program || '|' ||"
                               " login_username || '|' || COALESCE(login_out, '-') FROM user_login_log"
                               " WHERE login_msg = " +
                               msg),
            "2020|" + expectedComputer() + "|Dorvex.exe|시험사용자|-");
        // The row names the session's user; without a local address the server's view of the
        // connection stands in, whatever the machine's name service says.
        EXPECT_EQ(dxtest::superValue("SELECT login_user_id || '|' || (login_ip <> '')::text || '|' || login_server_ip"
                                     " FROM user_login_log WHERE login_msg = " + msg),
                  u.staff.id.toStdString() + "|true|" + dxtest::tcpHost())
            << "beside the address the workstation reports, the one the server sees";
        // Needs the connection still open. It completes the row written at login: "Y" and a filled
        // out_date together read "Ytrue".
        LogoutUpdate(session);
        EXPECT_EQ(dxtest::superValue("SELECT login_out || (out_date IS NOT NULL)::text FROM user_login_log"
                                     " WHERE login_msg = " +
                                     msg),
                  "Ytrue");
    }
}

TEST_F(LoginTest, PasswordChangeProvesTheOldPasswordAndSetsTheNew) {
    const Users& u = users();
    LoginUserRow row;
    // The dialog takes the ID and name it shows from the session state, so the user is logged in
    // completely before it is created.
    ASSERT_EQ(LoginCheck(db, u.changer.id, kPassword, &row), LoginRefusal::None);
    ApplyLogin(db, row, u.changer.id);

    TPASWORDF dialog(db);
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    EXPECT_EQ(QApplication::focusWidget(), dialog.edt_password);
    EXPECT_EQ(dialog.edt_username->text(), u.changer.id);
    EXPECT_EQ(dialog.edt_description->text(), u.changer.name);
    // Ten letters typed one by one, as the limit works on input: the last two are dropped.
    QTest::keyClicks(dialog.edt_newpassword, "abcdefghij");
    EXPECT_EQ(dialog.edt_newpassword->text(), "ABCDEFGH") << "capitals, at most 8 characters";

    const QString next = "NEWPW1";
    struct Step {
        const char* what;
        QString old, fresh, confirm;
        int answer;
        QStringList messages;
        // A pointer to the dialog's member, so the table can say which field must have the focus
        // after the message. Null leaves the focus unchecked, as after a declined question.
        QLineEdit* TPASWORDF::*focus;
    } steps[] = {
        {"wrong old password",
         "WRONG",
         next,
         next,
         mrYes,
         {" 기존 비밀번호를 확인바랍니다.!!"},
         &TPASWORDF::edt_password},
        {"no new password",
         kPassword,
         "",
         "",
         mrYes,
         {" 변경할  비밀번호를 확인바랍니다.!!"},
         &TPASWORDF::edt_newpassword},
        {"no confirmation",
         kPassword,
         next,
         "",
         mrYes,
         {" 비밀번호 확인을  확인바랍니다.!!"},
         &TPASWORDF::edt_comppassword},
        {"mismatch",
         kPassword,
         next,
         "NEWPW2",
         mrYes,
         {" 변경할 비밀번호가 일치하지 않습니다.  확인바랍니다.!!"},
         &TPASWORDF::edt_comppassword},
        {"declined", kPassword, next, next, mrNo, {" 비밀번호를 변경하시겠습니까?"}, nullptr},
    };
    // One dialog serves all steps, so each step fills all three fields anew. The steps follow the
    // order of the checks: old password, new one, confirmation, equality, and last the question.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        // The answer matters only in the "declined" step, where No must stop the change; the other
        // pop-ups just inform.
        PopupLog popups(s.answer);
        dialog.edt_password->setText(s.old);
        dialog.edt_newpassword->setText(s.fresh);
        dialog.edt_comppassword->setText(s.confirm);
        dialog.btn_postClick();
        EXPECT_EQ(popups.messages(), s.messages);
        if (s.focus) { EXPECT_EQ(QApplication::focusWidget(), dialog.*(s.focus)); }
        EXPECT_TRUE(dialog.isVisible());
        // Asked of the server and not of the dialog, after every step, so the step that changed
        // the password too early is the one that fails.
        EXPECT_EQ(tryConnect(u.changer.id, kPassword), "") << "the password is unchanged";
    }

    // The same entries as in the declined step, now answered with Yes: the question is followed by
    // the confirmation and the dialog closes.
    PopupLog popups(mrYes);
    dialog.edt_password->setText(kPassword);
    dialog.edt_newpassword->setText(next);
    dialog.edt_comppassword->setText(next);
    dialog.btn_postClick();
    EXPECT_EQ(popups.messages(),
              (QStringList{" 비밀번호를 변경하시겠습니까?", " 비밀번호가 변경되었습니다.!!"}));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(tryConnect(u.changer.id, next), "");
    // 28P01 and not 28000: the role may still log in, only the old password no longer fits.
    EXPECT_EQ(tryConnect(u.changer.id, kPassword), "28P01");

    // The same through the program's own check and in small letters. The refused attempt comes
    // first, so the second also shows that the connection can be used again after it.
    mw::Connection again;
    EXPECT_EQ(LoginCheck(again, u.changer.id, kPassword.toLower(), nullptr), LoginRefusal::WrongPassword);
    EXPECT_EQ(LoginCheck(again, u.changer.id, next.toLower(), nullptr), LoginRefusal::None);
}

TEST_F(LoginTest, NoTableHoldsAPasswordOrItsHash) {
    const Users& u = users();
    LoginUserRow row;
    ASSERT_EQ(LoginCheck(db, u.scanned.id, kPassword, &row), LoginRefusal::None);
    ApplyLogin(db, row, u.scanned.id);
    // A login and a password change both run before the search, so anything either of them writes
    // to a table would be found.
    SetOwnPassword(db, u.scanned.id, "SCANPW9");

    // First the column names: none may even sound like a password store. With no match string_agg
    // gives NULL, which COALESCE turns into the empty text the comparison needs.
    EXPECT_EQ(dxtest::superValue("SELECT COALESCE(string_agg(table_name || '.' || column_name, ', '), '')"
                                 "  FROM information_schema.columns WHERE table_schema = 'public'"
                                 "   AND column_name ~* '(pass|pwd|hash|verifier|secret)'"),
              "");
    // Every text value of every table: neither the clear text nor a verifier.
    dxtest::superExec(R"(
        CREATE OR REPLACE FUNCTION zt_find_text(p_needles text[]) RETURNS text LANGUAGE plpgsql AS $$
        DECLARE c record; hit text := ''; n bigint;
        BEGIN
            FOR c IN SELECT table_name, column_name FROM information_schema.columns
                      WHERE table_schema = 'public' AND data_type IN ('character varying', 'text', 'bytea')
            LOOP
                EXECUTE format('SELECT count(*) FROM %I WHERE EXISTS (SELECT 1 FROM unnest($1) x'
                               ' WHERE position(x IN %I::text) > 0)', c.table_name, c.column_name)
                   INTO n USING p_needles;
                IF n > 0 THEN hit := hit || c.table_name || '.' || c.column_name || ' '; END IF;
            END LOOP;
            RETURN hit;
        END $$)");
    // Looks for both passwords and for the prefix with which every SCRAM verifier of the server
    // begins. The function returns the table and column of each hit, so a failure names the place.
    EXPECT_EQ(dxtest::superValue("SELECT zt_find_text(ARRAY['" + kPassword.toStdString() +
                                 "', 'SCANPW9', 'SCRAM-SHA-256$'])"),
              "");
}

// The login log cannot be written for one user: the attempt fails with the server's message and
// leaves nothing behind (no session announcement, no session state, no session), so the next
// attempt, as the same or another user, starts as the first did.
TEST_F(LoginTest, AFailureAfterThePasswordCheckLeavesNoSession) {
    const Users& u = users();
    // The trigger refuses the log row of this one user name only. The other user at the end can
    // therefore log in while it is still in place.
    dxtest::superExec(R"(
        CREATE OR REPLACE FUNCTION t_refuse_login_log() RETURNS trigger LANGUAGE plpgsql AS $$
        BEGIN
            IF NEW.login_username = '기록실패사용자' THEN RAISE EXCEPTION 'login log refused'; END IF;
            RETURN NEW;
        END $$;
        CREATE OR REPLACE TRIGGER t_refuse_login_log BEFORE INSERT ON user_login_log
            FOR EACH ROW EXECUTE FUNCTION t_refuse_login_log();)");
    SessionMsg = BuildSessionMsg();
    // The message before any login, against which the failed and the successful attempts are
    // compared.
    const QString base = SessionMsg;
    // The second round shows that the first left nothing that stands in the way of the same user.
    for (int attempt = 0; attempt < 2; ++attempt) {
        LoginUserRow row;
        ASSERT_EQ(LoginCheck(db, u.unlogged.id, kPassword, &row), LoginRefusal::None);
        // At this point the password is accepted and the session is open as the user, so it is
        // ApplyLogin that has to close it when it fails.
        EXPECT_EQ(db.user(), LoginRoleName(u.unlogged.id));
        try {
            ApplyLogin(db, row, u.unlogged.id);
            // Reached only when nothing was thrown. The exception itself is expected, and its text
            // must be the trigger's, so that another error does not pass for it.
            ADD_FAILURE() << "the login went through";
        } catch (const mw::DxError& e) {
            EXPECT_TRUE(e.message().contains("login log refused")) << e.message().toStdString();
        }
        EXPECT_FALSE(db.isConnected());
        EXPECT_FALSE(LoggedIn);
        EXPECT_TRUE(LoginUserId.isEmpty());
        EXPECT_EQ(SessionMsg, base) << "nothing appended to the session message";
    }
    // The announcement would carry the user's name at its end, so a count of 0 shows that none of
    // the attempts left one behind.
    EXPECT_EQ(dxtest::superValue("SELECT count(*) FROM dx_server_msg_log WHERE message LIKE '%기록실패사용자%'"), "0");

    // Another user on the same connection object, straight after the two failures.
    LoginUserRow row;
    ASSERT_EQ(LoginCheck(db, u.after.id, kPassword, &row), LoginRefusal::None);
    ApplyLogin(db, row, u.after.id);
    EXPECT_TRUE(LoggedIn);
    EXPECT_EQ(LoginUserId, u.after.id);
    // Exactly one pair of names after the base. Had a failed attempt left its own, they would
    // stand between the two.
    EXPECT_EQ(SessionMsg, base + "@다음사용자@한빛나래출판");
    // The trigger belongs to the database and not to this connection, so it would outlive the
    // test.
    dxtest::superExec("DROP TRIGGER t_refuse_login_log ON user_login_log");
}
