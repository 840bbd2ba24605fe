// Rights of the authority groups: load, bulk set and clear, save of the changed rows in one
// transaction, the copy, and the refusal of anybody but the administrator.
#include "admin/rights.h"
#include "app/login.h"
#include "platform/middleware/connection.h"
#include "support/testdb.h"

#include <gtest/gtest.h>

namespace {

using dx::admin::RightsRow;
using dx::mw::Connection;

// The role name is derived from the user ID and the password is sent in upper case, so the case in
// which it is typed makes no difference.
void logIn(Connection& c, const QString& userId, const QString& password) {
    dx::mw::ConnectParams p;
    p.host = QString::fromStdString(dxtest::tcpHost());
    p.port = dxtest::tcpPort();
    p.dbname = QString::fromStdString(dxtest::dbName());
    p.user = dx::LoginRoleName(userId);
    p.password = password.toUpper();
    c.connect(p);
}

// Starts each test with group 09 present and without any rights rows. The cleaning is done before
// a test, not after it, so rows of the last test stay until the next SetUp. The column emp_no
// holds the group code in these rows.
struct Rights : ::testing::Test {
    Connection admin;
    void SetUp() override {
        dxtest::superExec("INSERT INTO dx_lookups (type_code, lookup_code, lookup_name, use_yn)"
                          " VALUES ('AUTH_GUB', '09', '시험그룹', 'Y') ON CONFLICT DO NOTHING");
        dxtest::superExec("DELETE FROM dx_role_user WHERE emp_no = '09'");
        logIn(admin, QString::fromStdString(dxtest::adminUserId()), QString::fromStdString(dxtest::adminPassword()));
    }
    // Gives "tag:flags" for each stored row in menu order, with the eight flags as show, append,
    // edit, delete, print, all, bnch, hot. A group without rows yields NULL from string_agg, which
    // the tests read as an empty string.
    std::string stored(const char* group) {
        return dxtest::superValue(std::string("SELECT string_agg(menu_tag || ':' || resp_show || resp_append || resp_edit"
                                              " || resp_delete || resp_print || resp_all || resp_bnch || resp_hot, ','"
                                              " ORDER BY menu_tag) FROM dx_role_user WHERE emp_no = '") + group + "'");
    }
};

TEST_F(Rights, NewGroupOneFlagThenBulkSetAndClear) {
    // The group has nothing stored yet, but loading still returns rows for menu entries, all flags
    // N. Two are needed because the tests index rows[0] and rows[1].
    QList<RightsRow> rows = dx::admin::LoadGroupRights(admin, "09", false, true);
    ASSERT_GE(rows.size(), 2);
    for (const RightsRow& r : rows)
        EXPECT_EQ(r.flags, "NNNNNNNN") << r.menuTag.toStdString();
    // Starts at -1 so that the 0 expected below must have been written by the save.
    int saved = -1;
    EXPECT_EQ(dx::admin::SaveGroupRights(admin, "09", rows, false, "ADMIN", &saved), "");
    EXPECT_EQ(saved, 0) << "nothing changed, nothing called";

    // Position 0 is resp_show, the first letter in stored(). The other rows are unchanged and must
    // not be written, so the group ends with a single row.
    rows[1].flags[0] = QChar('Y');
    EXPECT_EQ(dx::admin::SaveGroupRights(admin, "09", rows, false, "ADMIN", &saved), "");
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(stored("09"), rows[1].menuTag.toStdString() + ":YNNNNNNN");

    // A favourite flag on one row stays through the bulk set and clear.
    dxtest::superExec("UPDATE dx_role_user SET resp_hot = 'Y' WHERE emp_no = '09'");
    // The favourite was set directly in the table, so the rows are loaded again to carry it.
    rows = dx::admin::LoadGroupRights(admin, "09", false, true);
    dx::admin::SetAllFlags(rows, true);
    EXPECT_EQ(dx::admin::SaveGroupRights(admin, "09", rows, false, "ADMIN", &saved), "");
    // No row had all seven flags before, so each one counts as changed: the second goes from
    // YNNNNNNY to YYYYYYYY, the others from NNNNNNNN to YYYYYYYN.
    EXPECT_EQ(saved, rows.size());
    EXPECT_EQ(dxtest::superValue("SELECT count(*) FROM dx_role_user WHERE emp_no = '09' AND resp_show || resp_append"
                                 " || resp_edit || resp_delete || resp_print || resp_all || resp_bnch = 'YYYYYYY'"),
              std::to_string(rows.size()));
    EXPECT_EQ(dxtest::superValue("SELECT string_agg(menu_tag, ',') FROM dx_role_user WHERE emp_no = '09' AND resp_hot = 'Y'"),
              rows[1].menuTag.toStdString());
    // A count of 1 after this also shows that the successful save before it left its rows marked
    // as unchanged; otherwise they would all be sent again.
    dx::admin::SetRowFlags(rows[0], false);
    EXPECT_EQ(dx::admin::SaveGroupRights(admin, "09", rows, false, "ADMIN", &saved), "");
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(dxtest::superValue("SELECT resp_show || resp_bnch || resp_hot FROM dx_role_user WHERE emp_no = '09'"
                                 " AND menu_tag = '" + rows[0].menuTag.toStdString() + "'"),
              "NNN");
}

TEST_F(Rights, OneRefusalRollsTheWholeSaveBack) {
    QList<RightsRow> rows = dx::admin::LoadGroupRights(admin, "09", false, true);
    ASSERT_GE(rows.size(), 2);
    // A valid row comes first on purpose: it is accepted before the second is refused, so an empty
    // group afterwards proves the rollback.
    rows[0].flags = "YNNNNNNN";
    rows[1].flags = "XNNNNNNN"; // refused by the server
    EXPECT_EQ(dx::admin::SaveGroupRights(admin, "09", rows, false, "ADMIN"), " 권한은 Y 나 N 이어야 합니다. ");
    EXPECT_EQ(stored("09"), "") << "the first row went back with the refused one";
    EXPECT_TRUE(rows[0].changed()) << "still to be saved";
    // The save ends its own transaction on a refusal, leaving the connection ready for the next
    // statement.
    EXPECT_FALSE(admin.inTransaction());
}

TEST_F(Rights, CopyGivesExactlyTheSourceRights) {
    // A row that stands in the target before the copy; the comparison below fails if it is merely
    // added to instead of replaced.
    dxtest::superExec("INSERT INTO dx_role_user (emp_no, menu_tag, resp_show) VALUES ('09', '20001', 'Y')");
    EXPECT_EQ(dx::admin::CopyGroupRights(admin, "02", "09", "ADMIN"), "OK");
    EXPECT_EQ(stored("09"), stored("02"));
    // Copying a group onto itself is refused through the returned text, not by an exception.
    EXPECT_NE(dx::admin::CopyGroupRights(admin, "09", "09", "ADMIN"), "OK");
}

TEST_F(Rights, NoOneButTheAdministratorWritesAGroupsRows) {
    const char* id = getenv("DORVEX_TEST_STAFF_ID");
    const char* pw = getenv("DORVEX_TEST_STAFF_PASSWORD");
    // The staff login comes from the environment; without both variables the test fails here
    // instead of being skipped.
    ASSERT_TRUE(id && pw);
    Connection staff;
    logIn(staff, QString::fromUtf8(id), QString::fromUtf8(pw));
    QList<RightsRow> rows = dx::admin::LoadGroupRights(staff, "09", false, false);
    for (const RightsRow& r : rows)
        EXPECT_NE(r.menuTag, "20001") << "the password entry is the administrator's";
    // Saving unchanged or absent rows calls nothing and would not throw, so there must be rows to
    // change.
    ASSERT_FALSE(rows.isEmpty());
    dx::admin::SetAllFlags(rows, true);
    // The name "ADMIN" passed along does not help: the role of the connection decides. Unlike a
    // bad flag, which comes back as text, missing permission throws.
    EXPECT_THROW(dx::admin::SaveGroupRights(staff, "09", rows, false, "ADMIN"), std::exception);
    // The same write without the client functions, to show that the database itself holds the
    // rule.
    EXPECT_THROW(staff.exec("INSERT INTO dx_role_user (emp_no, menu_tag, resp_show) VALUES ('09', '20002', 'Y')"),
                 std::exception);
    EXPECT_THROW(dx::admin::CopyGroupRights(staff, "01", "09", "ADMIN"), std::exception);
    EXPECT_EQ(stored("09"), "");
}

} // namespace
