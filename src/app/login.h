#pragma once
// The login and the password change, apart from their dialogs. The database decides who may
// connect: there is no session before the login, which proves the password by logging in as the
// user's own role (its password is the user's password in capitals) and reads the user's row as
// that role. Nothing tells an unknown ID from a wrong password.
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


// The checks of the login. db holds no session before. On None, db runs as the user's own role
// and row holds the user's row; on a refusal, and also when reading the row fails after the
// password check, db holds no session again. An unknown ID is refused as WrongPassword; Retired
// also stands for a publisher suspended when the server refuses the role's login before the row
// can be read. Failures other than the refusals (the server unreachable, the role's connection
// limit reached) raise mw::DxError.
LoginRefusal LoginCheck(mw::Connection& db, const QString& userField, const QString& password,
                        LoginUserRow* row);

// After LoginCheck: announces the session ("MSG") and writes the login-log row in one transaction,
// then fills the session state and remembers userField in Login.ini. On any failure nothing of it
// stays: db holds no session, the session state is empty and the error reaches the caller.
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
