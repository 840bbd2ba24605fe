// The stock-taking IDs loaded by the database tool from a tab-separated file: the file is the
// whole list, and a file without an ID or with a line the table refuses changes nothing.
#include "support/testdb.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

int loadTeams(const QByteArray& content) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("teams.tsv"));
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly)) return -2;
    f.write(content);
    f.close();
    QProcess p;
    p.start(QCoreApplication::applicationDirPath() + "/dorvexdb",
            {"--dsn", QString::fromStdString(dxtest::superDsn()), "load-teams", file});
    p.waitForFinished(120000);
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

std::string teams() {
    return dxtest::superValue(
        "SELECT string_agg(user_name || ':' || st_grade || cross_gub || sup_yn || crs_value || st_yn,"
        " ',' ORDER BY user_name) FROM silsa_user");
}

TEST(LoadTeams, TheFileIsTheWholeList) {
    const std::string before = teams();
    EXPECT_EQ(loadTeams("# ID\tgrade\tteam\tcross\tgroup\torder\tcounts\n"
                        "T1-A\tA\tA\tY\t1\t1\tY\nT1-B\ta\tb\ty\t1\t2\tn\n\nTR-A\tB\tA\tN\t2\t\tY\n"),
              0);
    EXPECT_EQ(teams(), "T1-A:AAY1Y,T1-B:ABY1N,TR-A:BAN2Y");
    EXPECT_NE(loadTeams("# nothing\n\n"), 0);
    EXPECT_NE(loadTeams("T9-A\tC\tA\tY\t1\t1\tY\n"), 0) << "a grade the table refuses";
    EXPECT_NE(loadTeams("T9-A\tA\tA\n"), 0) << "a short line";
    EXPECT_EQ(teams(), "T1-A:AAY1Y,T1-B:ABY1N,TR-A:BAN2Y");
    dxtest::superExec("DELETE FROM silsa_user");
    EXPECT_FALSE(before.empty());
}

} // namespace
