#pragma once
// The login and the password change, apart from their dialogs. The database decides who may
// connect: before the login the session runs as the gate role, which can only resolve a typed
// name and tell whether an ID exists and whether it or its publisher is suspended; the password is
// proved by logging in as the user's own role, whose password is the user's password in capitals.
#include "core/loginrole.h"
#include "platform/middleware/connection.h"

#include <QString>

namespace dx {

// The refusals in the order they are checked.
enum class LoginRefusal { None, EmptyId, UnknownId, WrongPassword, PublisherSuspended, Retired };

// The message a refusal shows.
QString LoginRefusalText(LoginRefusal refusal);

// The user's row as the login reads it (DX_USER with its publisher and business group).
struct LoginUserRow {
    QString userId, userName, grpCode, grpName, pubCode, pubName, authGub, deptCode, level1, supYn, retYn,
        useYn, distYn, interfaceYn;
};


// The ID of the user whose name is typed, or whose ID is typed in any letter case; with several
// users of that name the first. Empty when there is none. Runs on the gate session.
QString ResolveLoginName(mw::Connection& db, const QString& typed);

// The checks of the login. db runs as the gate role. On None, db runs as the user's own role and
// row holds the user's row; on a refusal db is the gate session again, and also when reading the
// row fails after the password check. Failures other than the refusals (the server unreachable,
// a login refused for another reason) raise mw::DxError.
LoginRefusal LoginCheck(mw::Connection& db, const QString& userField, const QString& password,
                        LoginUserRow* row);

// After LoginCheck: announces the session ("MSG") and writes the login-log row in one transaction,
// then fills the session state and remembers userField in Login.ini. On any failure nothing of it
// stays: db is the gate session again (or closed when even that cannot be opened), the session
// state is empty and the error reaches the caller.
void ApplyLogin(mw::Connection& db, const LoginUserRow& row, const QString& userField);

// Closes this session's login-log row; never fails.
void LogoutUpdate(mw::Connection& db) noexcept;

// The refusals of the password change in the order they are checked.
enum class PasswordRefusal { None, OldPassword, NewEmpty, ConfirmEmpty, Mismatch };
QString PasswordRefusalText(PasswordRefusal refusal);

// Proves oldPassword by a connection of its own as the user's role at server. A wrong password
// gives OldPassword; any other failure of that connection raises mw::DxError.
PasswordRefusal CheckPasswordChange(const mw::ConnectParams& server, const QString& userId,
                                    const QString& oldPassword, const QString& newPassword,
                                    const QString& confirmation);

// Sets the password of db's own login role (the logged-in user): the verifier is computed here,
// so neither the server nor any log sees the password. Errors raise mw::DxError.
void SetOwnPassword(mw::Connection& db, const QString& userId, const QString& newPassword);

} // namespace dx
