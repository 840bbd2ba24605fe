// The privilege model, table-driven: every line of cases/*.tsv runs as one role (gate, a publisher
// user, a plain staff user, the administrator) in a transaction of its own that is rolled back,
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
// what is typed); the gate password is taken as it stands.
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

PGconn* connectionFor(const std::string& role) {
    static std::map<std::string, std::unique_ptr<Conn>> open;
    auto& slot = open[role];
    if (slot && PQstatus(slot->c) == CONNECTION_OK) return slot->c;
    slot = std::make_unique<Conn>();
    if (role == "gate")
        slot->c = login("dx_gate", dxtest::gatePassword());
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
    std::string s = replaceAll(c.sql, "{PUB_A}", pubA);
    s = replaceAll(s, "{PUB_B}", pubB);
    s = replaceAll(s, "{GRP}", grp);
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
    ASSERT_TRUE(c.role == "gate" || c.role == "pub" || c.role == "staff" || c.role == "admin") << "role " << c.role;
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

// Every table, view and callable function of the schema (the stock packages' schemas too, but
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
        "                             WHERE nspname IN ('public', 'pkg_curr_stock', 'pkg_stock_qty'))"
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

// With TEMP granted anyway (an administrator's slip), a temporary view named like a table that a
// SECURITY DEFINER function reads is not what the function reads.
TEST(TemporarySchema, ShadowingObjectsAreHarmless) {
    dxtest::superExec("GRANT TEMPORARY ON DATABASE \"" + dxtest::dbName() + "\" TO dx_gate");
    Conn gate;
    gate.c = login("dx_gate", dxtest::gatePassword());
    auto value = [&](const char* sql) {
        PGresult* r = PQexec(gate.c, sql);
        std::string v = PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) > 0 && !PQgetisnull(r, 0, 0)
                            ? PQgetvalue(r, 0, 0)
                            : (PQresultStatus(r) == PGRES_TUPLES_OK ? "<null>" : std::string("ERR ") + PQerrorMessage(gate.c));
        PQclear(r);
        return v;
    };
    EXPECT_EQ(value("CREATE TEMP VIEW dx_user AS SELECT 'EVIL'::varchar AS user_id, 'EVIL'::varchar AS user_name,"
                    " '001001'::varchar AS pub_code, 'N'::varchar AS ret_yn; SELECT 1"),
              "1");
    EXPECT_EQ(value("CREATE TEMP VIEW pg_roles AS SELECT 'x'::name AS rolname, true AS rolsuper; SELECT 1"), "1");
    EXPECT_EQ(value("SELECT dx_gate_user_id('EVIL')"), "<null>");
    EXPECT_EQ(value("SELECT dx_gate_login_status('EVIL')"), "NONE");
    EXPECT_EQ(value("SELECT dx_gate_user_id('ADMIN')"), "ADMIN");
    dxtest::superExec("REVOKE TEMPORARY ON DATABASE \"" + dxtest::dbName() + "\" FROM dx_gate");
}

} // namespace
