#pragma once
// Whether a database server answers, before anybody logs in.
#include "platform/middleware/connection.h"

namespace dx::mw {

// True when a server accepts connections at params' host, port and database (libpq's ping): no
// login is made, the user and password are not used.
bool ServerAnswers(const ConnectParams& params);

} // namespace dx::mw
