/*
 * Creates this program's database when its name is first needed and runs superuser SQL on it.
 * superDsn goes through dbName, so superExec, superValue and superParams bring the copy into being
 * by themselves. Each statement has a connection of its own, so no SET, open transaction or
 * temporary table lasts from one call to the next.
 */
#include "support/testdb.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <libpq-fe.h>
#include <stdexcept>
#include <unistd.h>

namespace dxtest {
namespace {

std::string env(const char* name) {
    const char* v = std::getenv(name);
    if (!v || !*v)
        throw std::runtime_error(std::string("test environment variable ") + name +
                                 " is not set: run the tests through scripts/test.sh");
    return v;
}

// Quotes a value for a libpq connection string, where a blank would otherwise end it and a quote
// or backslash inside needs a backslash before it.
std::string quoteConn(const std::string& v) {
    std::string out = "'";
    for (char c : v) {
        if (c == '\'' || c == '\\') out += '\\';
        out += c;
    }
    return out + "'";
}

std::string clusterDsn(const std::string& db) {
    return "host=" + quoteConn(env("DORVEX_TEST_PGSOCKET")) + " port=" + env("DORVEX_TEST_PGPORT") +
           " user=dxsuper dbname=" + quoteConn(db);
}

std::string g_db;

void execOn(const std::string& dsn, const std::string& sql, std::string* value = nullptr) {
    PGconn* c = PQconnectdb(dsn.c_str());
    if (PQstatus(c) != CONNECTION_OK) {
        std::string m = PQerrorMessage(c);
        PQfinish(c);
        throw std::runtime_error("test database: " + m);
    }
    PGresult* r = PQexec(c, sql.c_str());
    auto st = PQresultStatus(r);
    if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) {
        // The message belongs to the connection, so it is copied before PQfinish frees it.
        std::string m = PQerrorMessage(c);
        PQclear(r);
        PQfinish(c);
        throw std::runtime_error("test database: " + m + " in: " + sql);
    }
    // No row and a NULL field both give an empty string.
    if (value) *value = (PQntuples(r) > 0 && PQnfields(r) > 0) ? PQgetvalue(r, 0, 0) : "";
    PQclear(r);
    PQfinish(c);
}

} // namespace

std::string dbName() {
    if (g_db.empty()) {
        std::string exe = QFileInfo(QCoreApplication::applicationFilePath()).baseName().toStdString();
        // The process ID keeps two runs of the same program apart.
        std::string name = "t_" + exe + "_" + std::to_string(getpid());
        execOn(clusterDsn("postgres"),
               "CREATE DATABASE \"" + name + "\" TEMPLATE \"" + env("DORVEX_TEST_TEMPLATE") + "\"");
        // A copy does not take over the template's database rights (dorvexdb upgrade revokes TEMP).
        execOn(clusterDsn("postgres"), "REVOKE TEMPORARY ON DATABASE \"" + name + "\" FROM PUBLIC");
        // Kept once both statements have succeeded, so a half-made copy is not taken for a ready
        // one.
        g_db = name;
    }
    return g_db;
}

std::string superDsn() { return clusterDsn(dbName()); }
dx::mw::ConnectParams superParams() { return dx::mw::ParseConnInfo(QByteArray::fromStdString(superDsn())); }
std::string tcpHost() { return "127.0.0.1"; }
int tcpPort() { return std::stoi(env("DORVEX_TEST_PGPORT")); }
std::string adminUserId() { return env("DORVEX_TEST_ADMIN_ID"); }
std::string adminPassword() { return env("DORVEX_TEST_ADMIN_PASSWORD"); }

void superExec(const std::string& sql) { execOn(superDsn(), sql); }

std::string superValue(const std::string& sql) {
    std::string v;
    execOn(superDsn(), sql, &v);
    return v;
}

void dropTestDatabase() {
    if (g_db.empty()) return;
    try {
        // Sent through the postgres database, as a session cannot drop the one it is connected to;
        // FORCE ends sessions still open. A failure is swallowed.
        execOn(clusterDsn("postgres"), "DROP DATABASE IF EXISTS \"" + g_db + "\" WITH (FORCE)");
    } catch (...) {
    }
    g_db.clear();
}

} // namespace dxtest
