#include "app/login.h"
#include "core/dmf.h"

#include "core/helpers.h"
#include "core/loginini.h"
#include "core/session.h"
#include "platform/middleware/dxerror.h"
#include "platform/middleware/query.h"

namespace dx {
namespace {

namespace text {
const QString emptyId = QStringLiteral(" 사원번호를 입력하십시오. ");
const QString unknownId = QStringLiteral("등록되지 않은 사원번호입니다.");
// An unknown ID and a wrong password look the same to whoever tries IDs.
const QString wrongPassword = QStringLiteral("사원번호 또는 패스워드가 일치하지 않습니다.");
const QString publisherSuspended = QStringLiteral(" 사용중지된 업체 아이디 입니다.");
const QString retired = QStringLiteral(" 사용중지된  아이디 입니다.");
const QString oldPassword = QStringLiteral(" 기존 비밀번호를 확인바랍니다.!!");
const QString newEmpty = QStringLiteral(" 변경할  비밀번호를 확인바랍니다.!!");
const QString confirmEmpty = QStringLiteral(" 비밀번호 확인을  확인바랍니다.!!");
const QString mismatch = QStringLiteral(" 변경할 비밀번호가 일치하지 않습니다.  확인바랍니다.!!");
} // namespace text

// The port the login-log rows of this program carry.
const QString kLoginPort = QStringLiteral("2020");

// SQLSTATEs of a refused login.
const QString kWrongPassword = QStringLiteral("28P01");
const QString kNotPermitted = QStringLiteral("28000");

const char* const kUserRowSql = R"(
SELECT u.user_id, u.user_name, p.grp_code, u.ret_yn, u.level1::varchar AS level1, g.grp_name, p.pub_code,
       p.pub_name, u.auth_gub, COALESCE(u.dept_code, '9') AS dept_code, p.use_yn, p.dist_yn, p.interface_yn,
       u.sup_yn
  FROM dx_user u
  JOIN dx_pub_mst p ON p.pub_code = u.pub_code
  LEFT JOIN dx_pub_grp g ON g.grp_code = p.grp_code
 WHERE upper(u.user_id) = upper(:USER_ID)
 ORDER BY u.user_id)";

// Ends the session after a login that the user's row refuses, or that failed after the password
// check: no session stays before the login, so the next attempt (as anybody) starts as the first.
void leaveSession(mw::Connection& db) {
    if (db.inTransaction()) {
        try {
            db.rollBack();
        } catch (const mw::DxError&) {
        }
    }
    db.disconnect();
}

void clearLoginState() {
    for (QString* v : {&LoginUserId, &LoginUserName, &LoginGrpCode, &LoginGrpName, &LoginPubCode, &LoginPubName,
                       &LoginAuthGub, &LoginDistYn, &LoginInterfaceYn, &LoginSupYn, &LoginDeptCode, &LoginLevel1})
        v->clear();
    LoggedIn = false;
}

bool readUserRow(mw::Connection& db, const QString& userId, LoginUserRow* row) {
    mw::Query q(&db);
    q.setSql(QString::fromUtf8(kUserRowSql));
    q.addParam(QStringLiteral("USER_ID"), userId);
    q.open();
    if (q.recordCount() == 0) return false;
    auto f = [&q](const char* name) { return q.fieldByName(QString::fromLatin1(name)).asString(); };
    *row = LoginUserRow{f("USER_ID"),  f("USER_NAME"), f("GRP_CODE"),  f("GRP_NAME"),    f("PUB_CODE"),
                        f("PUB_NAME"), f("AUTH_GUB"),  f("DEPT_CODE"), f("LEVEL1"),      f("SUP_YN"),
                        f("RET_YN"),   f("USE_YN"),    f("DIST_YN"),   f("INTERFACE_YN")};
    return true;
}

} // namespace

QString LoginRefusalText(LoginRefusal refusal) {
    switch (refusal) {
    case LoginRefusal::None:
        return {};
    case LoginRefusal::EmptyId:
        return text::emptyId;
    case LoginRefusal::UnknownId:
        return text::unknownId;
    case LoginRefusal::WrongPassword:
        return text::wrongPassword;
    case LoginRefusal::PublisherSuspended:
        return text::publisherSuspended;
    case LoginRefusal::Retired:
        return text::retired;
    }
    return {};
}

QString PasswordRefusalText(PasswordRefusal refusal) {
    switch (refusal) {
    case PasswordRefusal::None:
        return {};
    case PasswordRefusal::OldPassword:
        return text::oldPassword;
    case PasswordRefusal::NewEmpty:
        return text::newEmpty;
    case PasswordRefusal::ConfirmEmpty:
        return text::confirmEmpty;
    case PasswordRefusal::Mismatch:
        return text::mismatch;
    }
    return {};
}

LoginRefusal LoginCheck(mw::Connection& db, const QString& userField, const QString& password,
                        LoginUserRow* row) {
    const QString userId = userField.trimmed().toUpper();
    if (userId.isEmpty()) return LoginRefusal::EmptyId;

    // An empty password is never a user's; sending none would let libpq fall back to a password file.
    const QString secret = password.trimmed().toUpper();
    if (secret.isEmpty()) return LoginRefusal::WrongPassword;

    // The server checks the password first and answers an unknown role as a wrong password; only
    // after a right one does it tell that the role may not log in (the user retired, or its
    // publisher suspended: the role's LOGIN follows both rows).
    mw::ConnectParams p = ServerConnectParams();
    p.user = LoginRoleName(userId);
    p.password = secret;
    try {
        db.connect(p);
    } catch (const mw::DxError& e) {
        db.disconnect();
        if (e.sqlstate() == kWrongPassword) return LoginRefusal::WrongPassword;
        if (e.sqlstate() == kNotPermitted) return LoginRefusal::Retired;
        throw;
    }

    // The role's LOGIN attribute follows the rows; the row decides should the two ever disagree.
    LoginUserRow found;
    LoginRefusal refusal = LoginRefusal::None;
    bool haveRow = false;
    try {
        haveRow = readUserRow(db, userId, &found);
    } catch (...) {
        leaveSession(db);
        throw;
    }
    if (!haveRow)
        refusal = LoginRefusal::UnknownId;
    else if (found.useYn == QLatin1String("N"))
        refusal = LoginRefusal::PublisherSuspended;
    else if (found.retYn == QLatin1String("Y"))
        refusal = LoginRefusal::Retired;
    if (refusal != LoginRefusal::None) {
        leaveSession(db);
        return refusal;
    }
    if (row) *row = found;
    return LoginRefusal::None;
}

void ApplyLogin(mw::Connection& db, const LoginUserRow& row, const QString& userField) {
    // The session message names the workstation and the run, then the user: built from its first
    // part on every attempt, so a failed attempt leaves nothing appended.
    QString base = SessionMsg.section(u'@', 0, 0);
    if (base.isEmpty()) base = BuildSessionMsg();
    const QString message = base + u'@' + row.userName + u'@' + row.pubName;

    // The announcement and the login-log row go together or not at all; any failure ends the
    // session, so the next attempt (as anybody) starts as the first did.
    try {
        db.startTransaction();
        db.sendMsgToServerNoResult(QStringLiteral("MSG"), message);
        mw::Query q(&db);
        q.setSql(QStringLiteral("SELECT dx_login_log_write(:LOGIN_PORT, :LOGIN_MSG, :LOGIN_IP, :LOGIN_COMNAME,"
                                " :LOGIN_PROGRAM)"));
        q.addParam(QStringLiteral("LOGIN_PORT"), kLoginPort);
        q.addParam(QStringLiteral("LOGIN_MSG"), message);
        q.addParam(QStringLiteral("LOGIN_IP"), GetLocalIP());
        q.addParam(QStringLiteral("LOGIN_COMNAME"), message.section(u'^', 0, 0));
        q.addParam(QStringLiteral("LOGIN_PROGRAM"), ProgramExeName);
        q.execSql();
        db.commit();
    } catch (...) {
        leaveSession(db);
        clearLoginState();
        SessionMsg = base;
        throw;
    }

    SessionMsg = message;
    LoginUserId = row.userId;
    LoginUserName = row.userName;
    LoginGrpCode = row.grpCode;
    LoginGrpName = row.grpName;
    LoginPubCode = row.pubCode;
    LoginPubName = row.pubName;
    LoginAuthGub = row.authGub;
    LoginDistYn = row.distYn;
    LoginInterfaceYn = row.interfaceYn;
    LoginSupYn = row.supYn;
    LoginDeptCode = row.deptCode.isEmpty() ? QStringLiteral("9") : row.deptCode;
    LoginLevel1 = row.level1;

    WriteUserName(userField.trimmed(), QString());

    LoggedIn = true;
    ServerConnected = true;
}

void LogoutUpdate(mw::Connection& db) noexcept {
    try {
        mw::Query q(&db);
        q.setSql(QStringLiteral("SELECT dx_login_log_close(:LOGIN_PORT, :LOGIN_MSG)"));
        q.addParam(QStringLiteral("LOGIN_PORT"), kLoginPort);
        q.addParam(QStringLiteral("LOGIN_MSG"), SessionMsg);
        q.execSql();
    } catch (...) {
        // The program must always be able to end.
    }
}

PasswordRefusal CheckPasswordChange(const mw::ConnectParams& server, const QString& userId,
                                    const QString& oldPassword, const QString& newPassword,
                                    const QString& confirmation) {
    const QString old = oldPassword.trimmed().toUpper();
    if (old.isEmpty()) return PasswordRefusal::OldPassword;
    mw::ConnectParams proof = server;
    proof.user = LoginRoleName(userId);
    proof.password = old;
    try {
        mw::Connection probe;
        probe.connect(proof);
    } catch (const mw::DxError& e) {
        if (e.sqlstate() == kWrongPassword) return PasswordRefusal::OldPassword;
        throw;
    }
    const QString next = newPassword.trimmed();
    const QString again = confirmation.trimmed();
    if (next.isEmpty()) return PasswordRefusal::NewEmpty;
    if (again.isEmpty()) return PasswordRefusal::ConfirmEmpty;
    if (next != again) return PasswordRefusal::Mismatch;
    return PasswordRefusal::None;
}

void SetOwnPassword(mw::Connection& db, const QString& userId, const QString& newPassword) {
    const QString verifier = db.encryptPassword(LoginRoleName(userId), newPassword.trimmed().toUpper());
    mw::Query q(&db);
    q.setSql(QStringLiteral("SELECT dx_set_own_password(:VERIFIER)"));
    q.addParam(QStringLiteral("VERIFIER"), verifier);
    q.open();
}

} // namespace dx
