#pragma once
#include "platform/middleware/connection.h"

#include <string>

// The test programs' database. scripts/test.sh starts a private cluster and loads a template
// database (schema, demo data, the demo administrator); each test program gets its own copy,
// made on first use and dropped when the program ends, so programs can run side by side.
namespace dxtest {

// libpq connection string of this program's database, as the cluster's superuser (socket).
std::string superDsn();
// The same, as the middleware's connection parameters.
dx::mw::ConnectParams superParams();
// Name of this program's database.
std::string dbName();
// Address for logins over TCP (password checked by the server).
std::string tcpHost();
int tcpPort();
// The demo administrator and its password, as the test script set them.
std::string adminUserId();
std::string adminPassword();

// Runs one statement as superuser on this program's database; throws std::runtime_error on failure.
void superExec(const std::string& sql);
// First field of the first row (empty when no row), as superuser.
std::string superValue(const std::string& sql);

void dropTestDatabase();

} // namespace dxtest
