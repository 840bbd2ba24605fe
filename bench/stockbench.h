#pragma once
// Shared by the document and stock benchmarks: a bare libpq session on DORVEX_BENCH_DSN (the
// cluster's superuser on a database made by dorvexdb, demo data loaded), and the fixture they
// write: documents of publisher 001002 in warehouse class '9' dated 2080 to 2090, removed again
// (triggers off for the clean-up) before and after each run.
#include "benchdb.h"
#include "core/settings.h"

#include <cctype>
#include <utility>

#include <cstdio>
#include <cstdlib>
#include <libpq-fe.h>
#include <stdexcept>
#include <string>

namespace stockbench {

// A whole libpq connection string.
struct Conninfo {
    std::string text;
};

class Session {
public:
    Session() : Session(Conninfo{benchdb::dsn()}) {}
    explicit Session(const Conninfo& conninfo) : m_conn(PQconnectdb(conninfo.text.c_str())) {
        if (PQstatus(m_conn) != CONNECTION_OK) {
            std::fprintf(stderr, "connection: %s", PQerrorMessage(m_conn));
            std::exit(2);
        }
        exec("SET client_min_messages = warning");
    }
    // A session on the same database logged in as the given role (a user's own role, as the client
    // logs in): the role's settings hold, its statement and lock time-outs among them.
    explicit Session(const std::string& role)
        : m_conn(PQconnectdb((std::string(benchdb::dsn()) + " user=" + role).c_str())) {
        if (PQstatus(m_conn) != CONNECTION_OK) {
            std::fprintf(stderr, "connection as %s: %s", role.c_str(), PQerrorMessage(m_conn));
            std::exit(2);
        }
        exec("SET client_min_messages = warning");
    }
    ~Session() { PQfinish(m_conn); }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Runs SQL (one or more statements); throws with the server's message on failure.
    void exec(const std::string& sql) {
        PGresult* r = PQexec(m_conn, sql.c_str());
        const auto st = PQresultStatus(r);
        if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) {
            std::string m = PQerrorMessage(m_conn);
            PQclear(r);
            throw std::runtime_error(m + " in: " + sql.substr(0, 200));
        }
        PQclear(r);
    }
    // First field of the first row ("" when none).
    std::string value(const std::string& sql, const std::string& param = std::string()) {
        const char* values[1] = {param.c_str()};
        PGresult* r = param.empty() ? PQexec(m_conn, sql.c_str())
                                    : PQexecParams(m_conn, sql.c_str(), 1, nullptr, values, nullptr, nullptr, 0);
        if (PQresultStatus(r) != PGRES_TUPLES_OK) {
            std::string m = PQerrorMessage(m_conn);
            PQclear(r);
            throw std::runtime_error(m + " in: " + sql.substr(0, 200));
        }
        std::string v = PQntuples(r) > 0 ? PQgetvalue(r, 0, 0) : "";
        PQclear(r);
        return v;
    }

    PGconn* raw() { return m_conn; }

private:
    PGconn* m_conn;
};

// A staff user's own login role, made for the run like VT0001 (publisher, group and authority
// group) with a password of its own, and removed again: a session on dsn() runs as the client's
// do, under the role's time-outs and the client's own (core/settings.h) asked at connection.
class UserLogin {
public:
    UserLogin(Session& super, std::string id) : m_super(super), m_id(std::move(id)) {
        unsigned char bytes[12] = {};
        if (FILE* f = std::fopen("/dev/urandom", "rb")) {
            if (std::fread(bytes, 1, sizeof bytes, f) != sizeof bytes) bytes[0] = 1;
            std::fclose(f);
        }
        for (unsigned char b : bytes)
            m_password += "0123456789ABCDEF"[b % 16];
        remove();
        m_super.exec("INSERT INTO dx_user (user_id, user_name, pub_code, auth_gub, dept_code, level1, ret_yn) "
                     "SELECT '" + m_id + "', user_name, pub_code, auth_gub, dept_code, level1, 'N' FROM dx_user "
                     "WHERE user_id = 'VT0001'");
        char* v = PQencryptPasswordConn(m_super.raw(), m_password.c_str(), role().c_str(), "scram-sha-256");
        if (!v) throw std::runtime_error("no password verifier");
        const std::string verifier = v;
        PQfreemem(v);
        m_super.exec("SELECT dx_set_user_password('" + m_id + "', '" + verifier + "')");
    }
    ~UserLogin() {
        try {
            remove();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
        }
    }
    UserLogin(const UserLogin&) = delete;
    UserLogin& operator=(const UserLogin&) = delete;

    const std::string& id() const { return m_id; }
    std::string role() const {
        std::string r = "dxu_";
        for (char c : m_id)
            r += char(std::tolower(static_cast<unsigned char>(c)));
        return r;
    }
    Conninfo dsn() const {
        const dx::Settings client;
        return {std::string(benchdb::dsn()) + " user=" + role() + " password=" + m_password +
                " options='-c statement_timeout=" + std::to_string(client.statementTimeout * 1000) +
                " -c lock_timeout=" + std::to_string(client.lockTimeout * 1000) +
                " -c idle_in_transaction_session_timeout=" + std::to_string(client.idleInTransactionTimeout * 1000) +
                "'"};
    }

private:
    void remove() {
        m_super.exec("DELETE FROM dx_user WHERE user_id = '" + m_id + "'; DELETE FROM dx_role_password WHERE role_name = '" +
                     role() + "'; DROP ROLE IF EXISTS " + role());
    }
    Session& m_super;
    std::string m_id, m_password;
};

// Lets a user's role log in for the time of a benchmark (a user without a password yet is NOLOGIN;
// the benchmark cluster trusts local connections) and gives it back as it was afterwards.
class RoleLogin {
public:
    RoleLogin(Session& admin, const std::string& role) : m_admin(admin), m_role(role) {
        m_was = admin.value("SELECT rolcanlogin::text FROM pg_roles WHERE rolname = $1", role) == "true";
        if (!m_was) admin.exec("ALTER ROLE " + role + " LOGIN");
    }
    ~RoleLogin() {
        try {
            if (!m_was) m_admin.exec("ALTER ROLE " + m_role + " NOLOGIN");
        } catch (...) {
        }
    }
    RoleLogin(const RoleLogin&) = delete;
    RoleLogin& operator=(const RoleLogin&) = delete;

private:
    Session& m_admin;
    std::string m_role;
    bool m_was = false;
};

// SQL that makes the partial sums of a publisher's open lines again from their rows, after a
// load or a clean-up that wrote the rows bare (triggers off). The publisher is a code of ours.
inline std::string openSumsAgain(const std::string& pub) {
    return "DELETE FROM dx_trx_open_sum WHERE pub_code = '" + pub + "';"
           "UPDATE dx_stock_bal SET open_qty = 0, open_lines = 0 WHERE pub_code = '" + pub +
           "' AND (open_qty <> 0 OR open_lines <> 0);"
           "INSERT INTO dx_trx_open_sum (pub_code, good_code, price, in_gb, qty, lines) "
           "SELECT pub_code, good_code, price, in_gb, sum(qty), count(*) FROM dx_trx_open_line "
           "WHERE pub_code = '" + pub + "' AND price IS NOT NULL AND in_gb IS NOT NULL AND qty IS NOT NULL "
           "GROUP BY 1, 2, 3, 4;";
}

inline void removeFixture(Session& s) {
    s.exec(R"(
SET session_replication_role = replica;
DELETE FROM dx_trx_dtl WHERE pub_code = '001002' AND trx_date >= '2080' AND trx_date < '2091';
DELETE FROM dx_trx_hdr WHERE pub_code = '001002' AND trx_date >= '2080' AND trx_date < '2091';
DELETE FROM dx_trx_open_line WHERE pub_code = '001002' AND header_id >= 'CH2080' AND header_id < 'CH2091';
DELETE FROM dx_stock_io WHERE loc_gu = '9';
DELETE FROM dx_stock_bal WHERE loc_gu = '9';
DELETE FROM dx_stock_month WHERE pub_code = '001002' AND yyyymm >= '2080';
DELETE FROM dx_stock_month_run WHERE pub_code = '001002' AND yyyymm >= '2080';
SET session_replication_role = origin;
)" + openSumsAgain("001002"));
}

// An outbound slip of warehouse '9' with the given lines (books of the demo publisher, one list
// price per line so that every line has its own balance row), written as the staff user through
// the batch procedures; returns its HEADER_ID.
inline std::string makeSlip(Session& s, const std::string& date, int lines, int priceBase) {
    s.exec("SET SESSION AUTHORIZATION dxu_vt0001");
    const std::string hid = s.value(
        "SELECT r_header_id FROM dx_trx_hdr_imsi_ins($1, '001002', '00020001', '01', '1', '1', 'A', '9', "
        "NULL, NULL, NULL, NULL, NULL, NULL, 'VT0001')",
        date);
    s.exec("SET SESSION AUTHORIZATION DEFAULT");
    // The lines in one statement, as the superuser (the guards still apply).
    s.exec("INSERT INTO dx_trx_dtl (header_id, pub_code, trx_date, trx_num, line_num, good_code, loc_code, price, "
           "qty, out_rate, out_price, amt, tax_yn, tax_amt, cancel_yn, grade) "
           "SELECT h.header_id, h.pub_code, h.trx_date, h.trx_num, lpad(g::text, 4, '0'), "
           "'01002' || lpad((1 + g % 150)::text, 7, '0'), '999999', " + std::to_string(priceBase) +
           " + g, 1 + g % 5, 60, 100, (1 + g % 5) * 100, 'N', 0, 'N', 'A' "
           "FROM dx_trx_hdr h, generate_series(1, " + std::to_string(lines) + ") g WHERE h.header_id = '" + hid + "'");
    return hid;
}

inline std::string confirm(Session& s, const std::string& hid, const char* compYn) {
    s.exec("SET SESSION AUTHORIZATION dxu_vt0001");
    const std::string msg = s.value(std::string("SELECT err_msg FROM dx_trx_hdr_comp($1, '") + compYn +
                                        "', '001', 'VT0001')",
                                    hid);
    s.exec("SET SESSION AUTHORIZATION DEFAULT");
    return msg;
}

// Confirms (compYn 'Y') or takes back ('N') a document through a user's own login (user ID id).
inline std::string confirmAs(Session& login, const std::string& hid, const char* compYn, const std::string& id) {
    return login.value(std::string("SELECT err_msg FROM dx_trx_hdr_comp($1, '") + compYn + "', '001', '" + id + "')", hid);
}

} // namespace stockbench
