// The privilege cases of this area (tests/privileges/cases/setsloc.tsv), run here as each role
// until the shared runner takes them over: each case in its own transaction, rolled back.
#include "fixture.h"
#include "platform/middleware/dxerror.h"

#include <QFile>

using namespace dx;
using namespace setsloc_test;

namespace {

// A case line has three tab-separated fields: role, expected outcome and SQL. The outcome is one
// of rows=N, ok, denied, or err= with the SQLSTATE, and is compared as plain text. A malformed
// line or an unknown role ends the test at once, while a wrong outcome is reported and the next
// case still runs.
TEST(SetsLocPrivileges, EveryCaseGetsWhatItExpects) {
    QFile file(QStringLiteral(QT_TESTCASE_SOURCEDIR "/tests/privileges/cases/setsloc.tsv"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QHash<QString, std::string> roles = {{"pub", "dxu_hb0001"},
                                               {"staff", "dxu_vt0002"},
                                               {"admin", "dxu_admin"},
                                               {"gate", "dx_gate"}};
    const QHash<QString, QString> users = {{"pub", "HB0001"}, {"staff", "VT0002"}, {"admin", "ADMIN"}, {"gate", ""}};
    int cases = 0;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        if (line.trimmed().isEmpty() || line.startsWith(u'#')) continue;
        const QStringList f = line.split(u'\t');
        ASSERT_EQ(f.size(), 3) << line.toStdString();
        ASSERT_TRUE(roles.contains(f[0])) << line.toStdString();
        QString sql = f[2];
        sql.replace("{PUB_A}", "001002").replace("{PUB_B}", "001003").replace("{GRP}", "001");
        sql.replace("{USER}", users.value(f[0]));
        mw::Connection c;
        connectAs(c, roles.value(f[0]));
        c.startTransaction();
        QString outcome;
        try {
            const mw::Result r = c.exec(sql);
            // Rows are counted only for a case that expects a count: with rows=2 expected, three
            // rows give rows=3 and fail, but with ok expected any number of rows passes.
            outcome = r.hasRows() && f[1].startsWith("rows=") ? QStringLiteral("rows=%1").arg(r.rowCount())
                                                                : QStringLiteral("ok");
        } catch (const mw::DxError& e) {
            // 42501 is PostgreSQL's SQLSTATE for insufficient privilege.
            outcome = e.sqlstate() == u"42501" ? QStringLiteral("denied") : QStringLiteral("err=") + e.sqlstate();
        }
        c.rollBack();
        EXPECT_EQ(outcome.toStdString(), f[1].toStdString()) << f[0].toStdString() << ": " << sql.toStdString();
        ++cases;
    }
    // Keeps an empty or mostly commented-out file from passing: at least 21 cases must have run.
    EXPECT_GT(cases, 20);
}

} // namespace
