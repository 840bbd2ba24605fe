#pragma once
// A small libpq wrapper for the database tool: one connection, statements with bound text
// parameters, errors as exceptions that carry the server's message.
#include <libpq-fe.h>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace dxdb {

class DbError : public std::runtime_error {
public:
    DbError(const std::string& message, std::string sqlState = {})
        : std::runtime_error(message), m_sqlState(std::move(sqlState)) {}
    const std::string& sqlState() const { return m_sqlState; }

private:
    std::string m_sqlState;
};

// One result: rows of nullable text values.
struct Rows {
    std::vector<std::vector<std::optional<std::string>>> rows;
    bool empty() const { return rows.empty(); }
    // First field of the first row, or the empty text.
    std::string value() const;
};

class PgConn {
public:
    explicit PgConn(const std::string& conninfo);
    ~PgConn();
    PgConn(const PgConn&) = delete;
    PgConn& operator=(const PgConn&) = delete;

    // Runs a statement (several, when no parameter is given); throws DbError on failure.
    Rows exec(const std::string& sql, const std::vector<std::optional<std::string>>& params = {});
    // The SCRAM-SHA-256 verifier of a password, computed here so the clear text stays local.
    std::string scramVerifier(const std::string& password, const std::string& role);
    PGconn* raw() { return m_conn; }

private:
    PGconn* m_conn = nullptr;
};

// Runs fn inside BEGIN/COMMIT; rolls back and rethrows on any exception.
template <class Fn> void inTransaction(PgConn& db, Fn&& fn) {
    db.exec("BEGIN");
    try {
        fn();
        db.exec("COMMIT");
    } catch (...) {
        try {
            db.exec("ROLLBACK");
        } catch (...) {
        }
        throw;
    }
}

} // namespace dxdb
