// The privilege model, table-driven: every line of cases/*.tsv runs as one role (a login role in no
// group, a publisher user, a plain staff user, the administrator) in a transaction of its own that is rolled back,
// and must be allowed, refused or give the stated number of rows. Every table and callable function
// of the schema must appear in some case.
#include "support/testdb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <cctype>
#include <map>
#include <memory>
#include <set>
#include <unistd.h>

namespace {

struct Case {
    std::string file;
    int line = 0;
    std::string role, expect, sql;
};

QString casesDir() {
    return QFileInfo(QString::fromUtf8(__FILE__)).absolutePath() + QStringLiteral("/cases");
}

std::vector<Case> loadCases() {
    std::vector<Case> out;
    const QDir dir(casesDir());
    for (const QString& name : dir.entryList({QStringLiteral("*.tsv")}, QDir::Files, QDir::Name)) {
        QFile f(dir.filePath(name));
        if (!f.open(QIODevice::ReadOnly)) continue;
        int n = 0;
        for (const QByteArray& raw : f.readAll().split('\n')) {
            ++n;
            const QString line = QString::fromUtf8(raw).trimmed();
            if (line.isEmpty() || line.startsWith(u'#')) continue;
            const QStringList parts = QString::fromUtf8(raw).split(u'\t');
            Case c;
            c.file = name.toStdString();
            c.line = n;
            if (parts.size() >= 3) {
                c.role = parts[0].trimmed().toStdString();
                c.expect = parts[1].trimmed().toStdString();
                c.sql = parts.mid(2).join(u'\t').trimmed().toStdString();
            } else {
                c.expect = "malformed";
            }
            out.push_back(std::move(c));
        }
    }
    return out;
}

std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

struct Conn {
    PGconn* c = nullptr;
    ~Conn() {
        if (c) PQfinish(c);
    }
};

// Logs in over TCP, as the client does, so the server checks the password.
PGconn* login(const std::string& role, const std::string& password) {
    const std::string port = std::to_string(dxtest::tcpPort()), db = dxtest::dbName(), host = dxtest::tcpHost();
    const char* keys[] = {"host", "port", "dbname", "user", "password", "connect_timeout", nullptr};
    const char* values[] = {host.c_str(), port.c_str(), db.c_str(), role.c_str(), password.c_str(), "10", nullptr};
    PGconn* c = PQconnectdbParams(keys, values, 0);
    if (PQstatus(c) != CONNECTION_OK) {
        const std::string m = PQerrorMessage(c);
        PQfinish(c);
        throw std::runtime_error("login as " + role + " failed: " + m);
    }
    return c;
}

std::string lower(std::string s) {
    for (char& ch : s)
        ch = char(std::tolower(static_cast<unsigned char>(ch)));
    return s;
}

// A user's password is the upper-cased text (the login dialog and the database tool upper-case
// what is typed).
std::string upper(std::string s) {
    for (char& ch : s)
        ch = char(std::toupper(static_cast<unsigned char>(ch)));
    return s;
}

std::string userOf(const std::string& role) {
    if (role == "pub") return env("DORVEX_TEST_PUB_ID");
    if (role == "staff") return env("DORVEX_TEST_STAFF_ID");
    if (role == "admin") return dxtest::adminUserId();
    return {};
}

// A login role of the cluster that belongs to no group of ours: what any other login could do.
std::string noGroupRole() {
    return "dxtest_nogroup_" + std::to_string(getpid());
}
std::string noGroupPassword() {
    return "NoGroup-" + std::to_string(getpid());
}
struct NoGroupRole {
    NoGroupRole() {
        dxtest::superExec("DROP ROLE IF EXISTS " + noGroupRole());
        dxtest::superExec("CREATE ROLE " + noGroupRole() + " LOGIN PASSWORD '" + noGroupPassword() + "'");
    }
    ~NoGroupRole() {
        try {
            dxtest::superExec("DROP ROLE IF EXISTS " + noGroupRole());
        } catch (...) {
        }
    }
};

PGconn* connectionFor(const std::string& role) {
    static std::unique_ptr<NoGroupRole> noGroup;
    if (role == "nogroup" && !noGroup) noGroup = std::make_unique<NoGroupRole>();
    static std::map<std::string, std::unique_ptr<Conn>> open;
    auto& slot = open[role];
    if (slot && PQstatus(slot->c) == CONNECTION_OK) return slot->c;
    slot = std::make_unique<Conn>();
    if (role == "nogroup")
        slot->c = login(noGroupRole(), noGroupPassword());
    else if (role == "pub")
        slot->c = login("dxu_" + lower(userOf(role)), upper(env("DORVEX_TEST_PUB_PASSWORD")));
    else if (role == "staff")
        slot->c = login("dxu_" + lower(userOf(role)), upper(env("DORVEX_TEST_STAFF_PASSWORD")));
    else if (role == "admin")
        slot->c = login("dxu_" + lower(userOf(role)), upper(dxtest::adminPassword()));
    else
        throw std::runtime_error("unknown role " + role);
    return slot->c;
}

std::string replaceAll(std::string s, const std::string& from, const std::string& to) {
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
    return s;
}

std::string placeholders(const Case& c) {
    static const std::string pubA =
        dxtest::superValue("SELECT pub_code FROM dx_user WHERE user_id = '" + env("DORVEX_TEST_PUB_ID") + "'");
    static const std::string grp = dxtest::superValue("SELECT grp_code FROM dx_pub_mst WHERE pub_code = '" + pubA + "'");
    static const std::string pubB = dxtest::superValue(
        "SELECT pub_code FROM dx_pub_mst WHERE grp_code = '" + grp + "' AND dist_yn = 'N' AND pub_code <> '" + pubA +
        "' ORDER BY pub_code LIMIT 1");
    // The oldest day of the demo's last week of slips: each publisher's slips 0001 to 0006 of
    // that day are there, 0003 open. The demo dates them back from the server's day, so the cases
    // do too.
    static const std::string slipDay = dxtest::superValue("SELECT to_char(CURRENT_DATE - 7, 'YYYYMMDD')");
    std::string s = replaceAll(c.sql, "{PUB_A}", pubA);
    s = replaceAll(s, "{SLIP_DAY}", slipDay);
    s = replaceAll(s, "{PUB_B}", pubB);
    s = replaceAll(s, "{GRP}", grp);
    s = replaceAll(s, "{PUB_ROLE}", "dxu_" + lower(env("DORVEX_TEST_PUB_ID")));
    return replaceAll(s, "{USER}", userOf(c.role));
}

// What happened, in the words of the expectations: "ok rows=N" or "err=SQLSTATE message".
struct Outcome {
    bool ok = false;
    int rows = -1;
    std::string state, message;
};

Outcome run(PGconn* conn, const std::string& sql) {
    PQclear(PQexec(conn, "BEGIN"));
    Outcome o;
    PGresult* r = PQexec(conn, sql.c_str());
    const auto st = PQresultStatus(r);
    if (st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK) {
        o.ok = true;
        if (st == PGRES_TUPLES_OK) o.rows = PQntuples(r);
    } else {
        const char* s = PQresultErrorField(r, PG_DIAG_SQLSTATE);
        o.state = s ? s : "?";
        o.message = PQerrorMessage(conn);
    }
    PQclear(r);
    PQclear(PQexec(conn, "ROLLBACK"));
    return o;
}

class Privileges : public ::testing::TestWithParam<Case> {};

TEST_P(Privileges, Case) {
    const Case& c = GetParam();
    SCOPED_TRACE(c.file + ":" + std::to_string(c.line) + " as " + c.role + ": " + c.sql);
    ASSERT_NE(c.expect, "malformed") << "a case is role<TAB>expect<TAB>sql";
    ASSERT_TRUE(c.role == "nogroup" || c.role == "pub" || c.role == "staff" || c.role == "admin") << "role " << c.role;
    const Outcome o = run(connectionFor(c.role), placeholders(c));
    if (c.expect == "ok") {
        EXPECT_TRUE(o.ok) << o.state << " " << o.message;
    } else if (c.expect == "denied") {
        EXPECT_EQ(o.state, "42501") << (o.ok ? "allowed" : o.message);
    } else if (c.expect.rfind("rows=", 0) == 0) {
        ASSERT_TRUE(o.ok) << o.state << " " << o.message;
        EXPECT_EQ(o.rows, std::stoi(c.expect.substr(5)));
    } else if (c.expect.rfind("err=", 0) == 0) {
        EXPECT_EQ(o.state, c.expect.substr(4)) << (o.ok ? "allowed" : o.message);
    } else {
        FAIL() << "unknown expectation " << c.expect;
    }
}

std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    std::string n = info.param.file.substr(0, info.param.file.find('.')) + "_" + std::to_string(info.param.line);
    for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
}

INSTANTIATE_TEST_SUITE_P(Cases, Privileges, ::testing::ValuesIn(loadCases()), caseName);

// Every table, view and callable function of the schema (the packages' schemas too, but
// not an extension's functions) is named by some case.
TEST(PrivilegeCases, CoverEverySchemaObject) {
    std::string all;
    for (const Case& c : loadCases())
        all += lower(c.sql) + "\n";
    const std::string names = dxtest::superValue(
        "SELECT string_agg(n, ' ' ORDER BY n) FROM ("
        " SELECT c.relname::text AS n FROM pg_class c WHERE c.relnamespace = 'public'::regnamespace"
        "    AND c.relkind IN ('r', 'v', 'm', 'p')"
        " UNION SELECT p.proname::text FROM pg_proc p"
        "   WHERE p.pronamespace IN (SELECT oid FROM pg_namespace"
        "                             WHERE nspname IN ('public', 'pkg_curr_stock', 'pkg_stock_qty', 'pkg_balance'))"
        "    AND p.prorettype <> 'trigger'::regtype AND p.prokind IN ('f', 'p')"
        "    AND NOT EXISTS (SELECT 1 FROM pg_depend d WHERE d.classid = 'pg_proc'::regclass"
        "                       AND d.objid = p.oid AND d.deptype = 'e')) x");
    std::vector<std::string> missing;
    for (const QString& n : QString::fromStdString(names).split(u' ', Qt::SkipEmptyParts)) {
        const QRegularExpression word(QStringLiteral("\\b%1\\b").arg(QRegularExpression::escape(n)));
        if (!word.match(QString::fromStdString(all)).hasMatch()) missing.push_back(n.toStdString());
    }
    std::string list;
    for (const auto& m : missing)
        list += " " + m;
    EXPECT_TRUE(missing.empty()) << "no privilege case names:" << list;
}

// A publisher's user counts no row of another publisher in any table or view with a PUB_CODE
// column (or may not read it at all), while that publisher has rows in some of them.
TEST(PublisherRows, NoRowOfAnotherPublisherAnywhere) {
    const Case probe{"", 0, "pub", "", "{PUB_B}"};
    const std::string pubB = placeholders(probe);
    ASSERT_FALSE(pubB.empty());
    const std::string tables = dxtest::superValue(
        "SELECT string_agg(c.relname::text, ' ' ORDER BY c.relname) FROM pg_class c"
        "  JOIN pg_attribute a ON a.attrelid = c.oid AND a.attname = 'pub_code' AND NOT a.attisdropped"
        " WHERE c.relnamespace = 'public'::regnamespace AND c.relkind IN ('r', 'v', 'm', 'p')");
    int withRows = 0, checked = 0;
    for (const QString& t : QString::fromStdString(tables).split(u' ', Qt::SkipEmptyParts)) {
        const std::string sql = "SELECT 1 FROM " + t.toStdString() + " WHERE pub_code = '" + pubB + "'";
        if (dxtest::superValue("SELECT count(*) FROM (" + sql + ") x") != "0") ++withRows;
        const Outcome o = run(connectionFor("pub"), sql);
        if (o.ok)
            EXPECT_EQ(o.rows, 0) << t.toStdString();
        else
            EXPECT_EQ(o.state, "42501") << t.toStdString() << ": " << o.message;
        ++checked;
    }
    EXPECT_GT(checked, 20);
    EXPECT_GT(withRows, 3) << "the demo data gives the other publisher rows to hide";
}

// No user can lock a table or view of ours in a mode that stops other users' reads and writes: every
// table and view of the schema (taken from the catalogue, so a new one is covered too), for each user
// role, in each mode above ROW EXCLUSIVE, is refused.
TEST(TableLocks, NoUserLocksAboveRowExclusive) {
    const std::string relations = dxtest::superValue(
        "SELECT string_agg(c.relname::text, ' ' ORDER BY c.relname) FROM pg_class c"
        " WHERE c.relnamespace = 'public'::regnamespace AND c.relkind IN ('r', 'v', 'm', 'p')");
    const std::vector<std::string> modes = {"SHARE", "SHARE ROW EXCLUSIVE", "EXCLUSIVE", "ACCESS EXCLUSIVE"};
    int checked = 0;
    for (const std::string role : {"pub", "staff"}) {
        for (const QString& t : QString::fromStdString(relations).split(u' ', Qt::SkipEmptyParts)) {
            for (const std::string& mode : modes) {
                const std::string sql = "LOCK TABLE " + t.toStdString() + " IN " + mode + " MODE NOWAIT";
                const Outcome o = run(connectionFor(role), sql);
                EXPECT_EQ(o.state, "42501") << role << ": " << sql << (o.ok ? " was allowed" : " " + o.message);
                ++checked;
            }
        }
    }
    EXPECT_GT(checked, 8 * 80);
    // What the users' writes still take: a row lock, and ROW EXCLUSIVE on a table they write.
    for (const std::string role : {"pub", "staff"}) {
        const Outcome rows = run(connectionFor(role), "SELECT 1 FROM dx_trx_hdr LIMIT 1 FOR UPDATE NOWAIT");
        EXPECT_TRUE(rows.ok) << role << ": " << rows.message;
        const Outcome table = run(connectionFor(role), "LOCK TABLE dx_trx_hdr IN ROW EXCLUSIVE MODE NOWAIT");
        EXPECT_TRUE(table.ok) << role << ": " << table.message;
    }
}

// The users' groups hold no table-wide UPDATE, DELETE or TRUNCATE on anything of ours, whoever
// granted it (a lock needs one of them on the table itself).
TEST(TableLocks, NoGroupHoldsTableWideWriteRights) {
    EXPECT_EQ(dxtest::superValue(
                  "SELECT string_agg(g.rolname || ' ' || a.privilege_type || ' ' || c.relname, ', ' ORDER BY c.relname)"
                  "  FROM pg_class c CROSS JOIN LATERAL aclexplode(c.relacl) a JOIN pg_roles g ON g.oid = a.grantee"
                  " WHERE c.relnamespace = 'public'::regnamespace AND g.rolname IN ('dx_staff', 'dx_publisher')"
                  "   AND a.privilege_type IN ('UPDATE', 'DELETE', 'TRUNCATE')"),
              "");
}

// With TEMP granted anyway (an administrator's slip), a temporary view named like a table that a
// SECURITY DEFINER function reads is not what the function reads.
TEST(TemporarySchema, ShadowingObjectsAreHarmless) {
    const std::string role = "dxu_" + lower(env("DORVEX_TEST_PUB_ID"));
    dxtest::superExec("GRANT TEMPORARY ON DATABASE \"" + dxtest::dbName() + "\" TO " + role);
    Conn user;
    user.c = login(role, upper(env("DORVEX_TEST_PUB_PASSWORD")));
    auto value = [&](const char* sql) {
        PGresult* r = PQexec(user.c, sql);
        std::string v = PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) > 0 && !PQgetisnull(r, 0, 0)
                            ? PQgetvalue(r, 0, 0)
                            : (PQresultStatus(r) == PGRES_TUPLES_OK ? "<null>" : std::string("ERR ") + PQerrorMessage(user.c));
        PQclear(r);
        return v;
    };
    EXPECT_EQ(value("CREATE TEMP VIEW dx_user AS SELECT 'EVIL'::varchar AS user_id, 'EVIL'::varchar AS user_name,"
                    " '001001'::varchar AS pub_code, 'N'::varchar AS ret_yn; SELECT 1"),
              "1");
    EXPECT_EQ(value("CREATE TEMP VIEW pg_roles AS SELECT 'x'::name AS rolname, true AS rolsuper; SELECT 1"), "1");
    EXPECT_EQ(value("SELECT dx_session_user_id()"), env("DORVEX_TEST_PUB_ID"));
    EXPECT_EQ(value("SELECT dx_admin_user_id()"), dxtest::adminUserId());
    dxtest::superExec("REVOKE TEMPORARY ON DATABASE \"" + dxtest::dbName() + "\" FROM " + role);
}

// No login is shared: every role of ours that can log in is one user's own, and the groups and
// function owners cannot log in at all.
TEST(LoginRoles, OnlyTheUsersOwnRolesLogIn) {
    EXPECT_EQ(dxtest::superValue("SELECT string_agg(rolname, ' ') FROM pg_roles"
                                 " WHERE rolname IN ('dx_staff', 'dx_publisher', 'dx_admin', 'dx_owner',"
                                 "                   'dx_role_owner') AND rolcanlogin"),
              "");
    // Members of the groups, and roles holding rights on our tables or functions, are users' roles
    // (of this database or, the cluster's roles being shared, of another one).
    EXPECT_EQ(dxtest::superValue(
                  "SELECT string_agg(r.rolname, ' ') FROM pg_roles r"
                  " WHERE r.rolcanlogin AND NOT r.rolsuper"
                  "   AND (EXISTS (SELECT 1 FROM pg_auth_members m JOIN pg_roles g ON g.oid = m.roleid"
                  "                 WHERE m.member = r.oid AND g.rolname IN ('dx_staff', 'dx_publisher', 'dx_admin'))"
                  "        OR EXISTS (SELECT 1 FROM information_schema.role_table_grants t"
                  "                    WHERE t.grantee = r.rolname AND t.table_schema = 'public')"
                  "        OR EXISTS (SELECT 1 FROM information_schema.role_routine_grants f"
                  "                    WHERE f.grantee = r.rolname AND f.routine_schema = 'public'))"
                  "   AND r.rolname NOT LIKE 'dxu\\_%'"),
              "");
    // Each user's role: its time-outs and a connection limit.
    EXPECT_EQ(dxtest::superValue(
                  "SELECT string_agg(r.rolname, ' ') FROM dx_user u JOIN pg_roles r ON r.rolname = 'dxu_' || lower(u.user_id)"
                  " WHERE r.rolconnlimit < 1 OR NOT EXISTS ("
                  "   SELECT 1 FROM pg_db_role_setting s WHERE s.setrole = r.oid AND s.setdatabase = 0"
                  "      AND s.setconfig @> ARRAY['statement_timeout=60s', 'lock_timeout=10s',"
                  "                               'idle_in_transaction_session_timeout=10min'])"),
              "");
}

std::string valueOf(PGconn* c, const std::string& sql) {
    PGresult* r = PQexec(c, sql.c_str());
    std::string v;
    if (PQresultStatus(r) == PGRES_TUPLES_OK)
        v = PQntuples(r) > 0 && !PQgetisnull(r, 0, 0) ? PQgetvalue(r, 0, 0) : "<null>";
    else if (PQresultStatus(r) == PGRES_COMMAND_OK)
        v = "ok";
    else {
        const char* st = PQresultErrorField(r, PG_DIAG_SQLSTATE);
        v = std::string("err=") + (st ? st : "?");
    }
    PQclear(r);
    return v;
}

// Two users of one publisher made for this test, with passwords of their own.
struct TwoUsers {
    std::string a = "ZA" + std::to_string(getpid() % 1000000), b = "ZB" + std::to_string(getpid() % 1000000);
    std::string pwA = "PA" + std::to_string(getpid()), pwB = "PB" + std::to_string(getpid());
    TwoUsers() {
        const Case probe{"", 0, "pub", "", "{PUB_A}"};
        const std::string pub = placeholders(probe);
        for (const auto& [id, pw] : {std::pair{a, pwA}, std::pair{b, pwB}}) {
            dxtest::superExec("INSERT INTO dx_user (user_id, user_name, pub_code, auth_gub, level1, ret_yn) VALUES ('" +
                              id + "', '" + id + "', '" + pub + "', '01', 1, 'N') ON CONFLICT (user_id) DO NOTHING");
            setPassword(id, pw);
        }
    }
    ~TwoUsers() {
        for (const std::string& id : {a, b}) {
            try {
                dxtest::superExec("DELETE FROM dx_user WHERE user_id = '" + id + "'");
            } catch (...) {
            }
        }
    }
    static std::string role(const std::string& id) { return "dxu_" + lower(id); }
    static void setPassword(const std::string& id, const std::string& pw) {
        PGconn* c = PQconnectdb(dxtest::superDsn().c_str());
        char* v = PQencryptPasswordConn(c, upper(pw).c_str(), role(id).c_str(), "scram-sha-256");
        const std::string verifier = v ? v : "";
        PQfreemem(v);
        PQfinish(c);
        dxtest::superExec("SELECT dx_set_user_password('" + id + "', '" + verifier + "')");
    }
    static std::string settings(const std::string& id) {
        return dxtest::superValue("SELECT array_to_string(s.setconfig, ',') FROM pg_db_role_setting s"
                                  " JOIN pg_roles r ON r.oid = s.setrole WHERE r.rolname = '" + role(id) +
                                  "' AND s.setdatabase = 0");
    }
};

// What a user may still do to its own role (its defaults, its password) stays with its own
// sessions: the other user logs in and works as before, keeps its time-outs, cannot be ended by
// the first, and the next synchronisation of the roles restores the first's defaults.
TEST(LoginRoles, AUsersChangesToItsOwnRoleReachNoOtherUser) {
    TwoUsers u;
    const std::string before = TwoUsers::settings(u.b);
    ASSERT_NE(before, "");
    Conn a, b;
    a.c = login(TwoUsers::role(u.a), upper(u.pwA));
    b.c = login(TwoUsers::role(u.b), upper(u.pwB));
    const std::string pidB = valueOf(b.c, "SELECT pg_backend_pid()");

    EXPECT_EQ(valueOf(a.c, "ALTER ROLE CURRENT_USER RESET ALL"), "ok");
    EXPECT_EQ(valueOf(a.c, "ALTER ROLE CURRENT_USER SET statement_timeout = 0"), "ok");
    EXPECT_EQ(valueOf(a.c, "ALTER ROLE CURRENT_USER PASSWORD 'CHANGED-BY-A'"), "ok");
    EXPECT_EQ(valueOf(a.c, "ALTER ROLE " + TwoUsers::role(u.b) + " PASSWORD 'x'"), "err=42501");
    EXPECT_EQ(valueOf(a.c, "ALTER ROLE " + TwoUsers::role(u.b) + " RESET ALL"), "err=42501");
    EXPECT_EQ(valueOf(a.c, "ALTER ROLE CURRENT_USER CONNECTION LIMIT -1"), "err=42501");
    EXPECT_EQ(valueOf(a.c, "SELECT pg_terminate_backend(" + pidB + ")"), "err=42501");
    EXPECT_EQ(valueOf(a.c, "SELECT pg_cancel_backend(" + pidB + ")"), "err=42501");

    EXPECT_EQ(valueOf(b.c, "SELECT 1"), "1") << "the other user's session lives on";
    EXPECT_EQ(TwoUsers::settings(u.b), before);
    Conn again;
    again.c = login(TwoUsers::role(u.b), upper(u.pwB));
    EXPECT_EQ(valueOf(again.c, "SHOW statement_timeout"), "1min");
    EXPECT_EQ(valueOf(again.c, "SHOW idle_in_transaction_session_timeout"), "10min");

    // The role's own defaults come back with the next synchronisation (every upgrade runs one).
    EXPECT_NE(TwoUsers::settings(u.a), before);
    dxtest::superExec("SELECT dx_sync_user_role('" + u.a + "')");
    EXPECT_EQ(TwoUsers::settings(u.a), before);
}

// A user cannot take more connections than its role's limit.
TEST(LoginRoles, TheConnectionLimitHolds) {
    TwoUsers u;
    const int limit = std::stoi(dxtest::superValue("SELECT rolconnlimit FROM pg_roles WHERE rolname = '" +
                                                   TwoUsers::role(u.a) + "'"));
    ASSERT_GT(limit, 0);
    ASSERT_LE(limit, 20);
    std::vector<std::unique_ptr<Conn>> open;
    for (int i = 0; i < limit; ++i) {
        open.push_back(std::make_unique<Conn>());
        open.back()->c = login(TwoUsers::role(u.a), upper(u.pwA));
    }
    try {
        Conn extra;
        extra.c = login(TwoUsers::role(u.a), upper(u.pwA));
        ADD_FAILURE() << "connection " << limit + 1 << " was let in";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("too many connections"), std::string::npos) << e.what();
    }
    // The other user of the same publisher still gets in.
    Conn other;
    EXPECT_NO_THROW(other.c = login(TwoUsers::role(u.b), upper(u.pwB)));
}

} // namespace
