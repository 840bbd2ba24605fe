// The session's time-outs and its recovery from a dropped connection.
#include "platform/middleware/middleware.h"
#include "platform/middleware/texts.h"
#include "support/testdb.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace dx::mw;

namespace {

// Roles belong to the whole cluster, not to one database, so the process id keeps test processes
// that run at the same time from sharing or dropping each other's role.
const std::string kRole = "mwt_sess_" + std::to_string(getpid());

class Session : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // CREATE ROLE has no IF NOT EXISTS, so the block looks in pg_roles first and a role left
        // by an earlier process with the same id does not stop the setup.
        dxtest::superExec("DO $$ BEGIN IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = '" + kRole +
                          "') THEN CREATE ROLE " + kRole + " LOGIN PASSWORD 'SESSION-PW'; END IF; END $$");
        dxtest::superExec("CREATE TABLE IF NOT EXISTS mw_sess (id integer PRIMARY KEY)");
        dxtest::superExec("GRANT SELECT, INSERT ON mw_sess TO " + kRole);
    }
    static void TearDownTestSuite() {
        // The table goes first: PostgreSQL refuses to drop a role that still holds rights on an
        // object.
        dxtest::superExec("DROP TABLE IF EXISTS mw_sess");
        dxtest::superExec("DROP ROLE IF EXISTS " + kRole);
    }
    // As a password login over TCP, the way the client connects.
    static ConnectParams params() {
        ConnectParams p;
        p.host = QString::fromStdString(dxtest::tcpHost());
        p.port = dxtest::tcpPort();
        p.dbname = QString::fromStdString(dxtest::dbName());
        p.user = QString::fromStdString(kRole);
        p.password = "SESSION-PW";
        return p;
    }
    static QString value(Connection& c, const QString& sql) {
        Query q(&c);
        q.setSql(sql);
        q.open();
        return q.field(0).asString();
    }
    // The connection is asked for its own backend's pid, then a separate superuser session ends
    // that backend. The Connection object is not told and finds out only with its next request.
    static void terminate(Connection& c) {
        const QString pid = value(c, "SELECT pg_backend_pid()::text");
        dxtest::superExec("SELECT pg_terminate_backend(" + pid.toStdString() + ")");
    }
    // Hands the error back so that a test can check both its text and its SQLSTATE. If nothing is
    // thrown, the test is marked failed and goes on with an empty error; an exception of another
    // type passes through.
    static DxError failure(const std::function<void()>& request) {
        try {
            request();
        } catch (const DxError& e) {
            return e;
        }
        ADD_FAILURE() << "the request succeeded";
        return DxError(QString());
    }
};

TEST_F(Session, SearchPathAndTimeOutsAreTheClientsOwn) {
    // A role's default takes effect when a session starts, so it must be set before connect().
    // Resetting it afterwards does not touch the open session, and "public" below can then only
    // come from the connection itself.
    dxtest::superExec("ALTER ROLE " + kRole + " SET search_path = nowhere");
    ConnectParams p = params();
    p.statementTimeoutMs = 4000;
    p.lockTimeoutMs = 1500;
    p.idleInTransactionTimeoutMs = 60000;
    Connection db;
    db.connect(p);
    dxtest::superExec("ALTER ROLE " + kRole + " RESET search_path");
    EXPECT_EQ(value(db, "SELECT current_setting('search_path')"), "public");
    // PostgreSQL shows a time in the largest unit that divides it evenly: 4000 ms is 4s and 60000
    // ms is 1min, but 1500 ms stays 1500ms.
    EXPECT_EQ(value(db, "SELECT current_setting('statement_timeout')"), "4s");
    EXPECT_EQ(value(db, "SELECT current_setting('lock_timeout')"), "1500ms");
    EXPECT_EQ(value(db, "SELECT current_setting('idle_in_transaction_session_timeout')"), "1min");
    // Needs the table still empty, so this test has to run before the one that commits id 2.
    EXPECT_EQ(value(db, "SELECT count(*)::text FROM mw_sess"), "0") << "tables found without a schema";
}

// One session holds the book-code lock of a publisher; another waiting for it fails in seconds,
// in Korean, and its connection stays usable.
TEST_F(Session, AHeldLockFailsTheWaitingRequestInSeconds) {
    Connection holder;
    holder.connect(dxtest::superParams());
    // The lock lasts as long as the transaction. Without one it would be gone when the SELECT
    // ended, and the waiter would have nothing to wait for.
    holder.startTransaction();
    value(holder, "SELECT fn_new_good_code('001002', '10002')");

    ConnectParams p = dxtest::superParams();
    p.lockTimeoutMs = 1000;
    Connection waiter;
    waiter.connect(p);
    QElapsedTimer clock;
    clock.start();
    const DxError e = failure([&] { value(waiter, "SELECT fn_new_good_code('001002', '10002')"); });
    EXPECT_LT(clock.elapsed(), 8000);
    EXPECT_EQ(e.sqlstate(), "55P03");
    EXPECT_EQ(e.message(), QString::fromUtf8(texts::kLockTimeout));
    holder.rollBack();
    // The waiter opened no transaction, so its failed statement left none in the aborted state,
    // and the same call works once the holder has rolled back.
    EXPECT_FALSE(value(waiter, "SELECT fn_new_good_code('001002', '10002')").isEmpty());
}

TEST_F(Session, AStatementOverItsTimeIsCancelledInKorean) {
    ConnectParams p = params();
    p.statementTimeoutMs = 300;
    Connection db;
    db.connect(p);
    const DxError e = failure([&] { value(db, "SELECT pg_sleep(3)::text"); });
    EXPECT_EQ(e.sqlstate(), "57014");
    EXPECT_EQ(e.message(), QString::fromUtf8(texts::kStatementTimeout));
    EXPECT_EQ(value(db, "SELECT 'still here'"), "still here");
}

// After the server ends the session, the next request reports in Korean that nothing was done and
// the one after it runs on a new session of the same role, without the program keeping a password.
TEST_F(Session, ADroppedConnectionIsOpenedAgainAsTheSameRole) {
    Connection db;
    db.connect(params());
    const QString before = value(db, "SELECT pg_backend_pid()::text");
    terminate(db);
    // The request that meets the dead session is not repeated on the new one; it fails, and the
    // caller decides whether to send it again.
    const DxError e = failure([&] { value(db, "SELECT 1"); });
    EXPECT_EQ(e.message(), QString::fromUtf8(texts::kReconnected));
    // Class 08 holds the connection exceptions; only the class is checked, not the exact code.
    EXPECT_TRUE(e.sqlstate().startsWith("08"));
    EXPECT_EQ(value(db, "SELECT current_user::text"), QString::fromStdString(kRole));
    EXPECT_NE(value(db, "SELECT pg_backend_pid()::text"), before);
}

TEST_F(Session, ATransactionCutByADroppedConnectionLeavesNothingAndEndsCleanly) {
    Connection db;
    db.connect(params());
    db.startTransaction();
    Params one;
    one.add("ID", 1);
    // The server accepts this row but it is never committed, so ending the session takes it away
    // again.
    db.exec("INSERT INTO mw_sess (id) VALUES (:ID)", one);
    terminate(db);
    Params two;
    two.add("ID", 2);
    EXPECT_EQ(failure([&] { db.exec("INSERT INTO mw_sess (id) VALUES (:ID)", two); }).message(),
              QString::fromUtf8(texts::kTransactionLost));
    // On a new session this insert would commit by itself and keep half of the caller's work.
    EXPECT_EQ(failure([&] { db.exec("INSERT INTO mw_sess (id) VALUES (:ID)", two); }).message(),
              QString::fromUtf8(texts::kTransactionLost))
        << "nothing more runs in the lost transaction";
    // A commit that returned normally would tell the caller that id 1 was saved. It throws, yet
    // still closes the transaction on the client's side, which lets startTransaction() work again
    // below.
    EXPECT_EQ(failure([&] { db.commit(); }).message(), QString::fromUtf8(texts::kTransactionLost));
    EXPECT_FALSE(db.inTransaction());
    EXPECT_EQ(dxtest::superValue("SELECT count(*) FROM mw_sess"), "0");

    // The caller's usual rollback after a failure is harmless, and the next transaction works.
    db.startTransaction();
    terminate(db);
    EXPECT_EQ(failure([&] { db.exec("INSERT INTO mw_sess (id) VALUES (:ID)", two); }).message(),
              QString::fromUtf8(texts::kTransactionLost));
    // The server has already undone the work, so a rollback gets what it asks for and, unlike
    // commit(), does not throw.
    EXPECT_NO_THROW(db.rollBack());
    db.startTransaction();
    db.exec("INSERT INTO mw_sess (id) VALUES (:ID)", two);
    db.commit();
    EXPECT_EQ(dxtest::superValue("SELECT string_agg(id::text, ',') FROM mw_sess"), "2");
}

} // namespace
