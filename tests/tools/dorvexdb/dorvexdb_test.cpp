// The database tool and the identity it keeps: schema bookkeeping, passwords as SCRAM verifiers of
// the upper-cased text, LOGIN following the user and publisher rows, no shared login, every user's
// role with its time-outs and connection limit.
#include "support/testdb.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <poll.h>
#include <unistd.h>

namespace {

// The outcome of one run of the tool. rc is its exit code, or -1 when the process crashed, so a
// check for 0 fails on a crash too.
struct ToolRun {
    int rc = -1;
    QString out, err;
};

// Runs dorvexdb from the test program's own folder as the superuser and waits up to two minutes. A
// password can go in by the environment or by standard input; with neither, the tool finds the
// variable unset and the input empty.
ToolRun runTool(const QStringList& args, const QByteArray& stdinText = {}, const QString& password = {}) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // A password left in the environment of the test run would otherwise reach the tool and hide
    // what the test passes.
    env.remove("DORVEX_PASSWORD");
    if (!password.isEmpty()) env.insert("DORVEX_PASSWORD", password);
    p.setProcessEnvironment(env);
    p.start(QCoreApplication::applicationDirPath() + "/dorvexdb",
            QStringList{"--dsn", QString::fromStdString(dxtest::superDsn())} + args);
    p.write(stdinText);
    // Gives the tool an end of input, so that a read of standard input cannot wait forever.
    p.closeWriteChannel();
    p.waitForFinished(120000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

// Cuts the five characters after the severity. In "FATAL:  28000: ..." the colon is at 5, so the
// state starts at 8. A message without that form gives "?", which is not empty and so never looks
// like a successful login.
std::string sqlStateOf(const std::string& message) {
    // Verbose messages read "FATAL:  28000: ..." or "ERROR:  42501: ...".
    const auto colon = message.find(":  ");
    if (colon == std::string::npos || message.size() < colon + 8) return "?";
    return message.substr(colon + 3, 5);
}

// A password login over TCP; empty when it succeeded, else the SQLSTATE.
std::string tryLogin(const std::string& role, const std::string& password, PGconn** keep = nullptr) {
    // Named strings, because the arrays below keep bare pointers into them until the connection
    // has been started.
    const std::string host = dxtest::tcpHost(), port = std::to_string(dxtest::tcpPort()),
                      db = dxtest::dbName();
    const char* keys[] = {"host", "port", "dbname", "user", "password", "connect_timeout", nullptr};
    const char* values[] = {host.c_str(), port.c_str(), db.c_str(), role.c_str(), password.c_str(), "10", nullptr};
    // The connection is started without blocking so that the verbosity can be set before the
    // server answers; an error message already built would lack the SQLSTATE.
    PGconn* c = PQconnectStartParams(keys, values, 0);
    PQsetErrorVerbosity(c, PQERRORS_VERBOSE); // so the server's SQLSTATE shows in the message
    // libpq asks callers to begin as if the last poll had said "writing", hence the initial state.
    for (PostgresPollingStatusType st = PGRES_POLLING_WRITING;;) {
        if (st == PGRES_POLLING_OK || st == PGRES_POLLING_FAILED) break;
        // The socket is asked for anew in each round, since libpq may change it while connecting,
        // for example when it tries another address.
        pollfd fd{PQsocket(c), short(st == PGRES_POLLING_READING ? POLLIN : POLLOUT), 0};
        poll(&fd, 1, 10000);
        st = PQconnectPoll(c);
    }
    std::string result;
    if (PQstatus(c) != CONNECTION_OK) result = sqlStateOf(PQerrorMessage(c));
    // The caller owns the connection handed out here and must call PQfinish. After a failed login
    // *keep is left as it was and the connection is closed below.
    if (keep && result.empty()) {
        *keep = c;
        return result;
    }
    PQfinish(c);
    return result;
}

// Runs one statement on an open connection: the first value, or "ERR:" + SQLSTATE.
std::string query(PGconn* c, const std::string& sql) {
    PGresult* r = PQexec(c, sql.c_str());
    std::string out;
    const auto st = PQresultStatus(r);
    // A result without rows and a NULL first value both give an empty text, the same as a command
    // that succeeded. A caller that must tell them apart has to look at the table afterwards.
    if (st == PGRES_TUPLES_OK)
        out = PQntuples(r) > 0 ? PQgetvalue(r, 0, 0) : "";
    else if (st != PGRES_COMMAND_OK) {
        // The field is null for errors that libpq raised itself, such as a lost connection.
        const char* s = PQresultErrorField(r, PG_DIAG_SQLSTATE);
        out = std::string("ERR:") + (s ? s : "?");
    }
    PQclear(r);
    return out;
}

// At most five digits of the process number: 1234567 gives "34567". It stays the same within one
// run, so names built in different tests agree, and it keeps programs running side by side apart.
std::string suffix() {
    return std::to_string(getpid() % 100000);
}

// Condenses the schema into one text to compare for equality: applied files with their hash and
// time, relations with their rights, functions with their text and rights, and the number of
// policies. The time shows a file applied again with the same content. The orderings make the text
// repeatable, and COALESCE keeps objects without explicit rights, which string_agg would skip as
// NULL.
std::string snapshot() {
    return dxtest::superValue(
               "SELECT string_agg(name || ':' || sha256 || ':' || applied_at, ',' ORDER BY name) "
               "FROM dx_schema_files") +
           "|" +
           dxtest::superValue("SELECT md5(string_agg(c.relname || ':' || c.relkind::text || ':' || "
                              "COALESCE(c.relacl::text, ''), ',' ORDER BY c.relname)) FROM pg_class c "
                              "WHERE c.relnamespace = 'public'::regnamespace") +
           "|" +
           dxtest::superValue(
               // An aggregate has no text of its own: its functions, state type and start value stand for it.
               "SELECT md5(string_agg(CASE WHEN p.prokind = 'a' THEN (SELECT a.aggtransfn::text || ' ' || "
               "a.aggfinalfn::text || ' ' || a.aggtranstype::regtype::text || ' ' || COALESCE(a.agginitval, '') "
               "FROM pg_aggregate a WHERE a.aggfnoid = p.oid) ELSE pg_get_functiondef(p.oid) END || "
               "COALESCE(p.proacl::text, ''), ',' ORDER BY p.oid::regprocedure::text)) FROM pg_proc p "
               "WHERE p.pronamespace = 'public'::regnamespace") +
           "|" + dxtest::superValue("SELECT count(*) FROM pg_policy");
}

// One publisher, one staff user and one publisher user serve the whole suite. Tests that change a
// password or disable a login must put it back, because later tests log in with the upper-cased
// forms of the passwords set here.
class DorvexDbTest : public ::testing::Test {
protected:
    // Users of our own: roles are cluster-wide and other test programs use the demo users.
    static inline std::string pub, staffId, pubUserId;

    // The publisher's row goes in first because the publisher user is added under its code. Both
    // users are made by the tool and not by SQL, so add-user itself is exercised and gives them
    // their passwords.
    static void SetUpTestSuite() {
        pub = "T" + suffix();
        staffId = "S" + suffix();
        pubUserId = "P" + suffix();
        dxtest::superExec("INSERT INTO dx_pub_mst (pub_code, grp_code, pub_name, use_yn, dist_yn) "
                          "VALUES ('" +
                          pub + "', '001', '시험출판', 'Y', 'N')");
        ASSERT_EQ(
            runTool({"add-user", QString::fromStdString(staffId), "시험직원", "001001", "01"}, {}, "Staff1x")
                .rc,
            0);
        ASSERT_EQ(runTool({"add-user", QString::fromStdString(pubUserId), "시험출판사",
                           QString::fromStdString(pub), "02"},
                          {}, "Pub1x")
                      .rc,
                  0);
    }
    static void TearDownTestSuite() {
        // Deleting the rows drops their login roles.
        dxtest::superExec("DELETE FROM dx_user WHERE user_id IN ('" + staffId + "', '" + pubUserId + "')");
        dxtest::superExec("DELETE FROM dx_pub_mst WHERE pub_code = '" + pub + "'");
    }
    // The login role of a user: "dxu_" and the ID in lower case, so P34567 logs in as dxu_p34567.
    // The cast is needed because tolower is undefined for negative char values.
    static std::string role(const std::string& id) {
        std::string r = "dxu_" + id;
        for (char& ch : r)
            ch = char(std::tolower(static_cast<unsigned char>(ch)));
        return r;
    }
};

// The tests' cluster runs the scheduler's jobs in database postgres, not in the one upgraded here:
// the upgrade goes on, and says that nothing bounds the users' transactions.
TEST_F(DorvexDbTest, UpgradeSaysWhenNoWatchdogRuns) {
    const ToolRun run = runTool({"upgrade"});
    ASSERT_EQ(run.rc, 0) << run.err.toStdString();
    // The exit code above stays 0, so the message on standard error is all that tells an
    // administrator.
    EXPECT_TRUE(run.err.contains("pg_cron runs the jobs of database postgres") &&
                run.err.contains("nothing ends users' transactions"))
        << run.err.toStdString();
}

TEST_F(DorvexDbTest, UpgradeTwiceChangesNothing) {
    const std::string before = snapshot();
    // Both runs are compared with the state before the first one, so a change made by either
    // shows.
    for (int i = 0; i < 2; ++i) {
        const ToolRun run = runTool({"upgrade"});
        ASSERT_EQ(run.rc, 0) << run.err.toStdString();
        EXPECT_TRUE(run.out.contains("schema is up to date")) << run.out.toStdString();
        EXPECT_EQ(snapshot(), before);
    }
}

// Upgrades from a folder of its own in two steps: a first run records the probe file's hash, then
// the same name returns with other text, followed by a new file.
TEST_F(DorvexDbTest, ChangedAppliedSchemaFileIsRefused) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkpath("schema"));
    // An ASSERT in here leaves the lambda and not the test. The file is closed when the lambda
    // ends, so the tool finds the text on disk.
    const auto write = [&](const QString& name, const QByteArray& text) {
        QFile f(dir.path() + "/schema/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    };
    const std::string table = "probe_" + suffix();
    write("0900_probe.sql", QByteArray::fromStdString("CREATE TABLE " + table + " (x int);"));
    ToolRun run = runTool({"--dir", dir.path(), "upgrade"});
    ASSERT_EQ(run.rc, 0) << run.err.toStdString();
    const std::string recorded =
        dxtest::superValue("SELECT sha256 FROM dx_schema_files WHERE name = '0900_probe.sql'");
    // Without this, the comparison of the hashes at the end could pass with two empty values.
    ASSERT_FALSE(recorded.empty());

    write("0900_probe.sql", QByteArray::fromStdString("CREATE TABLE " + table + " (x int, y int);"));
    write("0901_next.sql", QByteArray::fromStdString("CREATE TABLE " + table + "_next (x int);"));
    run = runTool({"--dir", dir.path(), "upgrade"});
    EXPECT_NE(run.rc, 0);
    EXPECT_TRUE(run.err.contains("0900_probe.sql")) << run.err.toStdString();
    // Nothing after the refusal ran: the next file is not applied, the record is unchanged.
    EXPECT_EQ(dxtest::superValue("SELECT count(*) FROM pg_class WHERE relname = '" + table + "_next'"), "0");
    EXPECT_EQ(dxtest::superValue("SELECT sha256 FROM dx_schema_files WHERE name = '0900_probe.sql'"),
              recorded);
    // The record has to go: the probe's text carries this process's suffix, so a later run on the
    // same database would find the name under another hash and be refused at its first upgrade.
    dxtest::superExec("DELETE FROM dx_schema_files WHERE name = '0900_probe.sql'");
}

// A firm's rows stored before a value check came stay as they are: the upgrade goes on, warns of
// the check they break and validates it once they are corrected.
TEST_F(DorvexDbTest, StoredRowsBreakingAValueCheckAreKeptWithAWarning) {
    const std::string check = "ar_coll_tbl_money_value_ck";
    // The definition is read from the catalog so that the check can be put back just as the schema
    // made it.
    const std::string expr =
        dxtest::superValue("SELECT pg_get_constraintdef(oid) FROM pg_constraint WHERE conname = '" + check + "'");
    ASSERT_FALSE(expr.empty());
    // The order matters: the row can go in only while the check is absent, and NOT VALID then lets
    // the check return without looking at stored rows. This is the state of a database that held
    // the row before the check came.
    dxtest::superExec("ALTER TABLE ar_coll_tbl DROP CONSTRAINT " + check);
    dxtest::superExec("INSERT INTO ar_coll_tbl (pub_code, coll_date, coll_num, coll_amt)"
                      " VALUES ('" + pub + "', '20300101', '0001', 'NaN')");
    dxtest::superExec("ALTER TABLE ar_coll_tbl ADD CONSTRAINT " + check + " " + expr + " NOT VALID");
    const auto validated = [&] {
        return dxtest::superValue("SELECT convalidated FROM pg_constraint WHERE conname = '" + check + "'");
    };

    ToolRun run = runTool({"upgrade"});
    EXPECT_EQ(run.rc, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QString::fromStdString(check))) << run.err.toStdString();
    // The check is still unvalidated, and the row that breaks it is still there.
    EXPECT_EQ(validated(), "f");
    EXPECT_EQ(dxtest::superValue("SELECT count(*) FROM ar_coll_tbl WHERE pub_code = '" + pub + "'"), "1");

    // With the row gone the next upgrade can validate the check, which also leaves the table as
    // the test found it.
    dxtest::superExec("DELETE FROM ar_coll_tbl WHERE pub_code = '" + pub + "'");
    run = runTool({"upgrade"});
    EXPECT_EQ(run.rc, 0) << run.err.toStdString();
    EXPECT_FALSE(run.err.contains(QString::fromStdString(check))) << run.err.toStdString();
    EXPECT_EQ(validated(), "t");
}

// A SECURITY DEFINER function whose search_path does not end with pg_temp, or that belongs to
// any role but the two function owners, stops the upgrade, in any schema; nothing of that run
// stays.
TEST_F(DorvexDbTest, UnsafeDefinerFunctionsAreRefused) {
    // settings is the SET clause put into the function, or nothing. An empty owner leaves the
    // function with the superuser who runs the tool, and schema is a prefix with its dot, empty
    // for the default schema.
    struct Case {
        const char* what;
        std::string settings, owner, schema = "";
    } cases[] = {
        {"no search_path", "", "dx_owner"},
        {"temporary schema searched first", "SET search_path = pg_temp, public, pg_catalog", "dx_owner"},
        {"temporary schema searched implicitly", "SET search_path = public, pg_catalog", "dx_owner"},
        {"owned by the superuser", "SET search_path = public, pg_catalog, pg_temp", ""},
        {"owned by a group role", "SET search_path = public, pg_catalog, pg_temp", "dx_staff"},
        {"in the stock packages' schema", "", "dx_owner", "pkg_stock_qty."},
    };
    // In the third case pg_temp is not named at all: PostgreSQL then searches it first for tables,
    // which is why it has to stand last explicitly.
    for (const Case& c : cases) {
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        // This folder stands in for the tool's own SQL folder; schema stays empty and functions
        // gets the one probe.
        ASSERT_TRUE(QDir(dir.path()).mkpath("schema") && QDir(dir.path()).mkpath("functions"));
        const std::string fn = c.schema + "probe_definer_" + suffix();
        std::string sql = "CREATE OR REPLACE FUNCTION " + fn +
                          "() RETURNS int LANGUAGE sql SECURITY DEFINER " + c.settings + " AS $$ SELECT 1 $$;";
        if (!c.owner.empty()) sql += " ALTER FUNCTION " + fn + "() OWNER TO " + c.owner + ";";
        QFile f(dir.path() + "/functions/0999_probe.sql");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray::fromStdString(sql));
        // The tool is another process, so the buffered text must be on disk before it starts.
        f.close();
        const ToolRun run = runTool({"--dir", dir.path(), "upgrade"});
        EXPECT_NE(run.rc, 0) << c.what;
        // pg_proc keeps names without their schema: "pkg_stock_qty.probe_definer_34567" is looked
        // up as "probe_definer_34567", which also finds it in any schema.
        const std::string name = fn.substr(c.schema.size());
        EXPECT_TRUE(run.err.contains(QString::fromStdString(name))) << c.what << ": " << run.err.toStdString();
        EXPECT_EQ(dxtest::superValue("SELECT count(*) FROM pg_proc WHERE proname = '" + name + "'"), "0") << c.what;
    }
}

// Logs in over the network with the text just as given, so nothing on the way changes its case.
// 28P01 is the server's state for a wrong password: even the spelling given to add-user fails, and
// only its upper-case form works.
TEST_F(DorvexDbTest, PasswordIsTheUpperCasedText) {
    struct Case {
        const char* typed;
        const char* expect; // "" login works, else SQLSTATE
    };
    // add-user set "Pub1x".
    for (const Case& c : {Case{"PUB1X", ""}, Case{"Pub1x", "28P01"}, Case{"pub1x", "28P01"}})
        EXPECT_EQ(tryLogin(role(pubUserId), c.typed), c.expect) << c.typed;

    // A new password through standard input.
    const ToolRun run = runTool({"set-password", QString::fromStdString(pubUserId).toLower()}, "nEw9x\n");
    ASSERT_EQ(run.rc, 0) << run.err.toStdString();
    // Output may end up in logs, so the new password must not be echoed there.
    EXPECT_FALSE(run.out.contains("nEw9x") || run.err.contains("nEw9x") || run.out.contains("NEW9X"));
    for (const Case& c : {Case{"NEW9X", ""}, Case{"nEw9x", "28P01"}, Case{"PUB1X", "28P01"}})
        EXPECT_EQ(tryLogin(role(pubUserId), c.typed), c.expect) << c.typed;
    // Back to the suite's password; the tests that log in as this user rely on it.
    ASSERT_EQ(runTool({"set-password", QString::fromStdString(pubUserId)}, {}, "Pub1x").rc, 0);
}

// Asks the server from within each user's own session. The ID comes back in its stored upper case
// although the role's name is in lower case, and neither user is a member of the administrators'
// group.
TEST_F(DorvexDbTest, SessionRunsAsTheUsersGroup) {
    struct Case {
        std::string id, password, group;
    };
    for (const Case& c : {Case{staffId, "STAFF1X", "dx_staff"}, Case{pubUserId, "PUB1X", "dx_publisher"}}) {
        PGconn* conn = nullptr;
        ASSERT_EQ(tryLogin(role(c.id), c.password, &conn), "") << c.id;
        EXPECT_EQ(query(conn, "SELECT dx_session_user_id()"), c.id);
        EXPECT_EQ(query(conn, "SELECT pg_has_role('" + c.group + "', 'MEMBER')"), "t");
        EXPECT_EQ(query(conn, "SELECT pg_has_role('dx_admin', 'MEMBER')"), "f");
        PQfinish(conn);
    }
}

// Changes the rows by plain SQL, without running the tool, and expects the very next login to
// follow. The publisher case leaves the user's own row alone, so the refusal comes from the firm.
TEST_F(DorvexDbTest, LoginFollowsUserAndPublisherRows) {
    struct Case {
        const char* what;
        std::string disable, enable;
    };
    const std::vector<Case> cases = {
        {"retired user",
         "UPDATE dx_user SET ret_yn = 'Y', ret_dt = '20240101' WHERE user_id = '" + pubUserId + "'",
         "UPDATE dx_user SET ret_yn = 'N', ret_dt = NULL WHERE user_id = '" + pubUserId + "'"},
        {"suspended publisher", "UPDATE dx_pub_mst SET use_yn = 'N' WHERE pub_code = '" + pub + "'",
         "UPDATE dx_pub_mst SET use_yn = 'Y' WHERE pub_code = '" + pub + "'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Proves that the login works before the change, so that the refusal below is due to it.
        ASSERT_EQ(tryLogin(role(pubUserId), "PUB1X"), "");
        dxtest::superExec(c.disable);
        EXPECT_EQ(tryLogin(role(pubUserId), "PUB1X"), "28000");
        // A disabled login still answers a wrong password with 28P01 and not 28000, so the state
        // of an account shows only to someone who knows its password.
        EXPECT_EQ(tryLogin(role(pubUserId), "WRONG"), "28P01") << "the password is checked first";
        dxtest::superExec(c.enable);
        EXPECT_EQ(tryLogin(role(pubUserId), "PUB1X"), "");
    }
}

// The role all clients once shared goes with the upgrade, rights and all; every user's role gets
// its time-outs and connection limit, and gets them back after the user reset its own.
TEST_F(DorvexDbTest, UpgradeDropsTheSharedLoginAndLimitsEveryUsersRole) {
    dxtest::superExec("DO $$ BEGIN IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'dx_gate') THEN"
                      " CREATE ROLE dx_gate LOGIN PASSWORD 'shared'; END IF; END $$");
    // A right held in the database makes a plain DROP ROLE fail, so the upgrade has to take the
    // rights away first.
    dxtest::superExec("GRANT SELECT ON app_version TO dx_gate");
    PGconn* conn = nullptr;
    ASSERT_EQ(tryLogin(role(staffId), "STAFF1X", &conn), "");
    // A role may reset its own settings, so this wipes the time-outs that the upgrade is expected
    // to bring back.
    EXPECT_EQ(query(conn, "ALTER ROLE CURRENT_USER RESET ALL"), "");
    PQfinish(conn);

    const ToolRun run = runTool({"upgrade"});
    ASSERT_EQ(run.rc, 0) << run.err.toStdString();
    EXPECT_EQ(dxtest::superValue("SELECT count(*) FROM pg_roles WHERE rolname = 'dx_gate'"), "0");
    // The server gives a missing role the same answer as a wrong password, hence 28P01; the count
    // above is what proves that the role is gone.
    EXPECT_EQ(tryLogin("dx_gate", "shared"), "28P01");
    for (const std::string& id : {staffId, pubUserId}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(dxtest::superValue("SELECT rolconnlimit FROM pg_roles WHERE rolname = '" + role(id) + "'"), "10");
        // The settings are compared as one text, so an additional setting or another order fails
        // as well.
        EXPECT_EQ(dxtest::superValue("SELECT array_to_string(s.setconfig, ',') FROM pg_db_role_setting s"
                                     " JOIN pg_roles r ON r.oid = s.setrole WHERE r.rolname = '" + role(id) + "'"),
                  "statement_timeout=60s,lock_timeout=10s,idle_in_transaction_session_timeout=10min");
    }
    // Role settings take effect when a session starts, so this needs a new login. jit is not in
    // the list checked above and is set elsewhere.
    ASSERT_EQ(tryLogin(role(pubUserId), "PUB1X", &conn), "");
    EXPECT_EQ(query(conn, "SHOW lock_timeout"), "10s");
    EXPECT_EQ(query(conn, "SHOW jit"), "off");
    PQfinish(conn);
}

// A user changes the password with a verifier computed on the client, so the plain text does not
// travel to the server. Plain text is refused with 22023, an invalid parameter value.
TEST_F(DorvexDbTest, OwnPasswordChangeTakesOnlyAVerifier) {
    PGconn* conn = nullptr;
    ASSERT_EQ(tryLogin(role(staffId), "STAFF1X", &conn), "");
    EXPECT_EQ(query(conn, "SELECT dx_set_own_password('STAFF2X')"), "ERR:22023");
    // The verifier is built from letters, digits and a few signs, none of them a quote, so it can
    // stand in the SQL text below as it is.
    char* v = PQencryptPasswordConn(conn, "STAFF2X", role(staffId).c_str(), "scram-sha-256");
    ASSERT_NE(v, nullptr);
    const std::string verifier = v;
    // Memory from libpq goes back through libpq; the text was copied before.
    PQfreemem(v);
    EXPECT_EQ(query(conn, "SELECT dx_set_own_password('" + verifier + "')"), "");
    PQfinish(conn);
    EXPECT_EQ(tryLogin(role(staffId), "STAFF2X"), "");
    EXPECT_EQ(tryLogin(role(staffId), "STAFF1X"), "28P01");
    // The other tests log in as STAFF1X.
    ASSERT_EQ(runTool({"set-password", QString::fromStdString(staffId)}, {}, "Staff1x").rc, 0);
}

TEST_F(DorvexDbTest, RightsAndAdministratorRowsAreGuarded) {
    // expect is what query returns: empty for a statement that went through or touched no row,
    // "ERR:42501" for one refused for lack of rights.
    struct Case {
        const char* what;
        std::string id, password, sql, expect;
    };
    const std::string admin = dxtest::adminUserId();
    const std::vector<Case> cases = {
        {"own favourite", pubUserId, "PUB1X",
         "INSERT INTO dx_role_user (emp_no, menu_tag, resp_show, resp_hot) VALUES ('" + pubUserId +
             "', '20002', 'Y', 'Y')",
         ""},
        {"a group's rights", pubUserId, "PUB1X",
         "INSERT INTO dx_role_user (emp_no, menu_tag, resp_show) VALUES ('02', '99999', 'Y')", "ERR:42501"},
        {"a group's rights, staff", staffId, "STAFF1X",
         "UPDATE dx_role_user SET resp_delete = 'Y' WHERE emp_no = '02' RETURNING emp_no", ""},
        {"the administrator's row", staffId, "STAFF1X",
         "UPDATE dx_user SET ret_yn = 'Y' WHERE user_id = '" + admin + "'", "ERR:42501"},
        {"a user ID", staffId, "STAFF1X",
         "UPDATE dx_user SET user_id = 'X" + suffix() + "' WHERE user_id = '" + pubUserId + "'", "ERR:42501"},
        {"users of a publisher", pubUserId, "PUB1X", "UPDATE dx_user SET user_name = 'x'", "ERR:42501"},
    };
    // A new session for each case, so that every statement runs under the rights of the user it
    // names.
    for (const Case& c : cases) {
        PGconn* conn = nullptr;
        ASSERT_EQ(tryLogin(role(c.id), c.password, &conn), "") << c.what;
        EXPECT_EQ(query(conn, c.sql), c.expect) << c.what;
        PQfinish(conn);
    }
    // The staff member's update gave an empty answer instead of "02", meaning that the row was
    // filtered out and not refused. Only the table can confirm that it is unchanged.
    EXPECT_EQ(
        dxtest::superValue("SELECT resp_delete FROM dx_role_user WHERE emp_no = '02' AND menu_tag = '20002'"),
        "N");
    EXPECT_EQ(dxtest::superValue("SELECT ret_yn FROM dx_user WHERE user_id = '" + admin + "'"), "N");
}

// Goes by column names in the public schema. With no match the list is NULL and reads as empty; on
// a failure it names the columns found.
TEST_F(DorvexDbTest, NoTableHoldsAPassword) {
    EXPECT_EQ(dxtest::superValue("SELECT string_agg(table_name || '.' || column_name, ', ') "
                                 "FROM information_schema.columns "
                                 "WHERE table_schema = 'public' AND column_name ILIKE 'pass%'"),
              "");
}

} // namespace
