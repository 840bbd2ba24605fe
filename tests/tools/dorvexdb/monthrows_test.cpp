// The data closing's month rows of a year made by the database tool: twelve open months for every
// publisher, a second run leaves the rows as they are, and a year that is not one is refused.
#include "support/testdb.h"

#include <QCoreApplication>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

int monthRows(const QString& year) {
    QProcess p;
    p.start(QCoreApplication::applicationDirPath() + "/dorvexdb",
            {"--dsn", QString::fromStdString(dxtest::superDsn()), "month-rows", year});
    p.waitForFinished(120000);
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

std::string year2043() {
    return dxtest::superValue("SELECT count(*) || ' ' || count(DISTINCT pub_code) || ' ' ||"
                              " count(*) FILTER (WHERE status_code = 'N')"
                              " FROM dx_mon_closing WHERE period_name LIKE '2043%'");
}

TEST(MonthRows, TwelveOpenMonthsForEveryPublisherOnce) {
    const std::string publishers =
        dxtest::superValue("SELECT count(*) FROM dx_pub_mst WHERE COALESCE(dist_yn, 'N') <> 'Y'");
    ASSERT_EQ(monthRows(QStringLiteral("2043")), 0);
    EXPECT_EQ(year2043(), std::to_string(12 * std::stoi(publishers)) + " " + publishers + " 0");
    // A month closed since stays closed when the tool runs again.
    dxtest::superExec("SET session_replication_role = replica;"
                      "UPDATE dx_mon_closing SET status_code = 'N' WHERE period_name = '204301';"
                      "SET session_replication_role = origin");
    ASSERT_EQ(monthRows(QStringLiteral("2043")), 0);
    EXPECT_EQ(year2043(), std::to_string(12 * std::stoi(publishers)) + " " + publishers + " " + publishers);
    EXPECT_NE(monthRows(QStringLiteral("43")), 0);
    dxtest::superExec("SET session_replication_role = replica;"
                      "DELETE FROM dx_mon_closing WHERE period_name LIKE '2043%';"
                      "SET session_replication_role = origin");
}

} // namespace
