// Users kept by the administrator: the password set here opens the user's own login, no table
// holds it, and retiring the user closes the door at once, open sessions included.
#include "admin/users.h"
#include "app/login.h"
#include "platform/middleware/connection.h"
#include "support/testdb.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace {

using dx::mw::Connection;

// Connection parameters for the user's own role over TCP. The password is put in capitals here, so
// a test may pass it in any letter case: "geheim4711" and "GEHEIM4711" are sent alike.
dx::mw::ConnectParams userLogin(const QString& userId, const QString& password) {
    dx::mw::ConnectParams p;
    p.host = QString::fromStdString(dxtest::tcpHost());
    p.port = dxtest::tcpPort();
    p.dbname = QString::fromStdString(dxtest::dbName());
    p.user = dx::LoginRoleName(userId);
    p.password = password.toUpper();
    return p;
}

// The process ID, cut to its last six digits and padded with zeros: 4321 gives "ZU004321". Every
// call in one process gives the same ID, so the tests of this fixture share it and rely on
// TearDown to remove the row between them.
QString uniqueUser() {
    return QStringLiteral("ZU%1").arg(getpid() % 1000000, 6, 10, QChar('0'));
}

// Whatever exception the connect throws counts as a refusal, the reason being dropped. A false
// result therefore tells something only beside a true one for the same user.
bool userCanLogIn(const QString& userId, const QString& password) {
    try {
        Connection c;
        c.connect(userLogin(userId, password));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

struct Users : ::testing::Test {
    Connection admin;
    QString id = uniqueUser();
    void SetUp() override {
        admin.connect(userLogin(QString::fromStdString(dxtest::adminUserId()),
                              QString::fromStdString(dxtest::adminPassword())));
    }
    // Runs as the superuser, so the row goes even when the test has left the administrator's
    // connection in a bad state.
    void TearDown() override { dxtest::superExec("DELETE FROM dx_user WHERE user_id = '" + id.toStdString() + "'"); }
};

TEST_F(Users, PasswordSetHereLogsInAndRetiringEndsTheSession) {
    dx::admin::UserRow u{id, QStringLiteral("시험사용자"), QStringLiteral("001002"), QStringLiteral("02"),
                         QStringLiteral("20240102"), QString(), QStringLiteral("N"), QString()};
    // The first save carries a password and true; the two later ones carry an empty password and
    // false, and the last login below shows that they leave the password as it was.
    dx::admin::SaveUser(admin, u, QStringLiteral("Geheim4711"), true, QStringLiteral("ADMIN"));

    EXPECT_TRUE(userCanLogIn(id, QStringLiteral("geheim4711"))) << "letter case ignored";
    EXPECT_FALSE(userCanLogIn(id, QStringLiteral("wrong")));
    // The three columns run together: "N" for not retired, "02" for the authority group, "001002"
    // for the publisher.
    EXPECT_EQ(dxtest::superValue("SELECT ret_yn || auth_gub || pub_code FROM dx_user WHERE user_id = '" +
                                 id.toStdString() + "'"),
              "N02001002");

    // No table holds the password, in any letter case.
    EXPECT_EQ(dxtest::superValue(
                  "SELECT count(*) FROM information_schema.tables t WHERE t.table_schema = 'public'"
                  " AND t.table_type = 'BASE TABLE' AND query_to_xml(format('SELECT 1 FROM %I x"
                  " WHERE upper(x::text) LIKE ''%%GEHEIM4711%%''', t.table_name), false, true, '')::text <> ''"),
              "0");

    // Opened and used before the user is retired, so that the exception further down can only come
    // from the retirement and not from a session that never worked.
    Connection open;
    open.connect(userLogin(id, QStringLiteral("GEHEIM4711")));
    open.exec(QStringLiteral("SELECT 1"));

    u.retDt = QStringLiteral("20241231");
    dx::admin::SaveUser(admin, u, QString(), false, QStringLiteral("ADMIN"));
    EXPECT_EQ(dxtest::superValue("SELECT ret_yn FROM dx_user WHERE user_id = '" + id.toStdString() + "'"), "Y");
    EXPECT_THROW(open.exec(QStringLiteral("SELECT 1")), std::exception) << "the open session is gone";
    // The right password, so the refusal is due to the retirement alone.
    EXPECT_FALSE(userCanLogIn(id, QStringLiteral("GEHEIM4711")));

    // Clearing the leaving date opens the door again with the same password.
    u.retDt.clear();
    dx::admin::SaveUser(admin, u, QString(), false, QStringLiteral("ADMIN"));
    EXPECT_TRUE(userCanLogIn(id, QStringLiteral("GEHEIM4711")));
}

TEST_F(Users, RefusedUserLeavesNothingBehind) {
    // An ID equal to an authority-group code is refused, and so is a second user of the same ID in
    // another letter case; neither leaves a row or a role.
    for (const QString& bad : {QStringLiteral("03"), QStringLiteral("vt0001")}) {
        dx::admin::UserRow u{bad, QStringLiteral("x"), QStringLiteral("001001"), QStringLiteral("03"),
                             QStringLiteral("20240102"), QString(), QStringLiteral("N"), QString()};
        EXPECT_THROW(dx::admin::SaveUser(admin, u, QStringLiteral("pw"), true, QStringLiteral("ADMIN")),
                     std::exception)
            << bad.toStdString();
        // Both rounds use the same connection. A transaction left open by the first refusal would
        // make the second one fail for the wrong reason.
        EXPECT_FALSE(admin.inTransaction());
    }
    EXPECT_EQ(dxtest::superValue("SELECT count(*) FROM pg_roles WHERE rolname = 'dxu_03'"), "0");
}

TEST_F(Users, OnlyTheAdministratorSavesUsers) {
    const char* staffId = getenv("DORVEX_TEST_STAFF_ID");
    const char* staffPw = getenv("DORVEX_TEST_STAFF_PASSWORD");
    // Stops the test here when either variable is unset, before the null pointers are turned into
    // strings.
    ASSERT_TRUE(staffId && staffPw);
    Connection staff;
    staff.connect(userLogin(QString::fromUtf8(staffId), QString::fromUtf8(staffPw)));
    dx::admin::UserRow u{id, QStringLiteral("x"), QStringLiteral("001001"), QStringLiteral("01"),
                         QStringLiteral("20240102"), QString(), QStringLiteral("N"), QString()};
    // The last argument still says "ADMIN", yet the save is refused: what counts is the
    // connection's own role, not the name handed over.
    EXPECT_THROW(dx::admin::SaveUser(staff, u, QStringLiteral("pw"), true, QStringLiteral("ADMIN")), std::exception);
    EXPECT_EQ(dxtest::superValue("SELECT count(*) FROM dx_user WHERE user_id = '" + id.toStdString() + "'"), "0");

    // The login log: staff read their own rows only, the administrator every row.
    dxtest::superExec("INSERT INTO user_login_log (login_port, login_msg, login_user_id, login_date)"
                      " VALUES ('9988', 'zz-admin-test', 'HB0001', LOCALTIMESTAMP(0))");
    // One query for both connections, so a difference in the count comes from who asks. It selects
    // a constant per row, and the number of rows is the answer.
    auto count = [](Connection& c) {
        const auto r = c.exec(QStringLiteral("SELECT 1 FROM user_login_log WHERE login_msg = 'zz-admin-test'"));
        return r.rowCount();
    };
    EXPECT_EQ(count(staff), 0);
    EXPECT_EQ(count(admin), 1);
    // Without this a later run would find two rows where the administrator is expected to see one.
    dxtest::superExec("DELETE FROM user_login_log WHERE login_msg = 'zz-admin-test'");
}

} // namespace
