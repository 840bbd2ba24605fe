#pragma once
// A demo user's session on this program's copy of the test database. The login roles are the
// cluster's, and other test programs bring their LOGIN attribute in step with the rows they
// change, so a session is the cluster's superuser handed over to the user's own role: the
// server's rights and row policies then apply as after a real login.
#include "platform/middleware/connection.h"

#include <QString>

namespace dx {
class TDMF;
}

namespace dxtest {

// Connects c as the user's own login role (dxu_<id>).
void connectAs(dx::mw::Connection& c, const QString& userId);
inline void connectAs(dx::mw::Connection& c, const char* userId) {
    connectAs(c, QString::fromLatin1(userId));
}

// Every Login* value read from the user's row as the login reads it: ID, name, group and group
// name, publisher and its name, distribution flag, authority group, interface and supervisor
// flags, department ("9" without one), level. A test that needs another value sets it after.
void fillSession(const QString& userId);

// The session of a user as the login makes it: the data module's connection as the user's role
// (a connection already open is closed first) and fillSession.
void loginAs(dx::TDMF& dm, const QString& userId);
inline void loginAs(dx::TDMF& dm, const char* userId) {
    loginAs(dm, QString::fromLatin1(userId));
}

} // namespace dxtest
