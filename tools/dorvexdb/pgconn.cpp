/*
 * Wraps one libpq connection: the constructor opens it or throws, exec runs SQL on it and copies
 * the result into plain C++ values, and the destructor closes it. Each PGresult is cleared before
 * exec returns or throws, so callers never hold libpq memory. Failures leave as DbError, with the
 * SQLSTATE where the server gave one. Server notices take a separate path, through a receiver
 * installed once the connection stands, and only warnings reach standard error.
 */
#include "pgconn.h"

#include <cstring>

namespace dxdb {

namespace {

void noticeToStderr(void*, const PGresult* res) {
    // Notices of the applied files (e.g. "already exists, skipping") help nobody; warnings do.
    const char* severity = PQresultErrorField(res, PG_DIAG_SEVERITY_NONLOCALIZED);
    // The non-localized severity is compared because the ordinary one is translated with the
    // server's message language.
    if (severity && std::strcmp(severity, "WARNING") == 0)
        fprintf(stderr, "dorvexdb: server warning: %s", PQresultErrorMessage(res));
}

} // namespace

std::string Rows::value() const {
    // No row, no column and SQL NULL all give the empty text, so a caller that must tell them
    // apart has to look at rows itself.
    if (rows.empty() || rows.front().empty() || !rows.front().front()) return {};
    return *rows.front().front();
}

PgConn::PgConn(const std::string& conninfo) {
    // expand_dbname: dbname holds the whole connection string; it comes last so that what it
    // says wins over these defaults.
    const char* keys[] = {"application_name", "connect_timeout", "dbname", nullptr};
    const char* values[] = {"dorvexdb", "10", conninfo.c_str(), nullptr};
    m_conn = PQconnectdbParams(keys, values, 1);
    if (PQstatus(m_conn) != CONNECTION_OK) {
        // The message is copied before PQfinish frees the connection that owns it. The connection
        // must be finished here, since the destructor does not run when a constructor throws.
        std::string msg = PQerrorMessage(m_conn);
        PQfinish(m_conn);
        m_conn = nullptr;
        while (!msg.empty() && (msg.back() == '\n' || msg.back() == ' '))
            msg.pop_back();
        throw DbError("cannot connect to the database: " + msg);
    }
    PQsetNoticeReceiver(m_conn, noticeToStderr, nullptr);
}

PgConn::~PgConn() {
    if (m_conn) PQfinish(m_conn);
}

Rows PgConn::exec(const std::string& sql, const std::vector<std::optional<std::string>>& params) {
    PGresult* res;
    // PQexec accepts several statements separated by semicolons and returns the last result;
    // PQexecParams accepts just one. That is why whole scripts must be passed without parameters.
    if (params.empty()) {
        res = PQexec(m_conn, sql.c_str());
    } else {
        // The array only points into params, which outlives the call; a null pointer sends SQL
        // NULL, while an empty string stays an empty string.
        std::vector<const char*> values;
        values.reserve(params.size());
        for (const auto& p : params)
            values.push_back(p ? p->c_str() : nullptr);
        res = PQexecParams(m_conn, sql.c_str(), int(values.size()), nullptr, values.data(), nullptr, nullptr,
                           0);
    }
    const auto status = PQresultStatus(res);
    // Any other status counts as failure, including that of an empty query string.
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        // Message and SQLSTATE are copied before PQclear, which frees the memory they lie in. When
        // the connection is lost there may be no SQLSTATE, and the code stays empty.
        std::string msg = PQresultErrorMessage(res);
        const char* state = PQresultErrorField(res, PG_DIAG_SQLSTATE);
        std::string sqlState = state ? state : "";
        PQclear(res);
        while (!msg.empty() && (msg.back() == '\n' || msg.back() == ' '))
            msg.pop_back();
        if (msg.empty()) msg = PQerrorMessage(m_conn);
        throw DbError(msg, sqlState);
    }
    Rows out;
    const int n = PQntuples(res), f = PQnfields(res);
    out.rows.resize(n);
    for (int r = 0; r < n; ++r) {
        out.rows[r].reserve(f);
        for (int c = 0; c < f; ++c)
            out.rows[r].push_back(PQgetisnull(res, r, c) ? std::nullopt
                                                         : std::optional<std::string>(PQgetvalue(res, r, c)));
    }
    PQclear(res);
    return out;
}

std::string PgConn::scramVerifier(const std::string& password, const std::string& role) {
    // Naming the algorithm keeps libpq from asking the server for its password_encryption setting.
    // The returned string belongs to libpq's allocator, hence PQfreemem.
    char* v = PQencryptPasswordConn(m_conn, password.c_str(), role.c_str(), "scram-sha-256");
    if (!v) throw DbError(std::string("cannot compute the password verifier: ") + PQerrorMessage(m_conn));
    std::string out = v;
    PQfreemem(v);
    return out;
}

} // namespace dxdb
