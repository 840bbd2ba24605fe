/*
 * Checks the instance lock between real processes rather than within one. The test program starts
 * itself again with a filter that runs only InstanceChild.Run, and environment variables tell that
 * child its folder and whether to stay alive. The child prints its answer on standard output,
 * where the parent looks for it after a fixed marker.
 */
#include "app/singleinstance.h"
#include "core/session.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

using namespace dx;

namespace {

// A non-empty value marks the process as a child; without it InstanceChild.Run skips itself.
const char* const ChildDir = "DX_INSTANCE_CHILD_DIR";
const char* const ChildHold = "DX_INSTANCE_CHILD_HOLD";

// Runs this test program again as another process that checks for a second instance.
QProcess* startChild(const QString& dir, bool hold) {
    // The caller owns the process object, and both callers put it in a unique_ptr.
    auto* p = new QProcess;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(ChildDir, dir);
    env.insert("XDG_RUNTIME_DIR", dir);
    if (hold) env.insert(ChildHold, "1");
    p->setProcessEnvironment(env);
    p->start(QCoreApplication::applicationFilePath(), {"--gtest_filter=InstanceChild.Run"});
    return p;
}

QString childAnswer(const QString& dir) {
    std::unique_ptr<QProcess> p(startChild(dir, false));
    if (!p->waitForFinished(30000)) return "timeout";
    const QString out = QString::fromLocal8Bit(p->readAllStandardOutput());
    // The marker is searched for because the test framework prints its own lines around it.
    // "SecondInstanceYn=" has 17 characters, so at + 17 is the Y or N. Without the marker the
    // whole output comes back and shows up in the failed comparison.
    const qsizetype at = out.indexOf("SecondInstanceYn=");
    return at < 0 ? out : out.mid(at + 17, 1);
}

} // namespace

// The other process's side; does nothing in an ordinary run.
TEST(InstanceChild, Run) {
    if (qEnvironmentVariableIsEmpty(ChildDir)) GTEST_SKIP() << "runs only as the child of InstanceLockTest";
    CheckSecondInstance();
    std::printf("SecondInstanceYn=%s\n", qPrintable(SecondInstanceYn));
    // Standard output to a pipe is buffered, so without the flush a holding child would sleep with
    // its answer unsent.
    std::fflush(stdout);
    if (!qEnvironmentVariableIsEmpty(ChildHold)) std::this_thread::sleep_for(std::chrono::seconds(60));
}

TEST(InstanceLockTest, SecondProcessIsASecondInstance) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    {
        // The inner block ends the lock's life before the second child asks.
        InstanceLock first(dir.path());
        EXPECT_TRUE(first.isFirst());
        EXPECT_EQ(childAnswer(dir.path()), "Y");
    }
    EXPECT_EQ(childAnswer(dir.path()), "N") << "the lock goes with its holder";
}

TEST(InstanceLockTest, LockDiesWithItsProcess) {
    QTemporaryDir dir;
    std::unique_ptr<QProcess> holder(startChild(dir.path(), true));
    QByteArray out;
    // Output arrives in pieces, so it is gathered until the marker shows or nothing more comes.
    while (!out.contains("SecondInstanceYn=") && holder->waitForReadyRead(30000))
        out += holder->readAll();
    ASSERT_TRUE(out.contains("SecondInstanceYn=N")) << out.toStdString();
    // This temporary lock is gone at the end of the statement and cannot affect the check after
    // the kill.
    EXPECT_FALSE(InstanceLock(dir.path()).isFirst());
    holder->kill();
    // kill() only sends the signal; the lock is free once the process has really ended.
    holder->waitForFinished(10000);
    EXPECT_TRUE(InstanceLock(dir.path()).isFirst());
}

TEST(InstanceLockTest, LockFolderIsNeverTheRoot) {
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR"), tmp = qgetenv("TMPDIR");
    const bool hadRuntime = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR"), hadTmp = qEnvironmentVariableIsSet("TMPDIR");
    qunsetenv("XDG_RUNTIME_DIR");
    // With no runtime folder set, an empty, root or nonexistent TMPDIR must all give the same
    // fallback: user 1000 gets /tmp/dorvex-1000.
    for (const char* value : {"", "/", "/no/such/folder"}) {
        qputenv("TMPDIR", value);
        EXPECT_EQ(InstanceLockDir(), QString("/tmp/dorvex-%1").arg(getuid())) << value;
    }
    // The environment belongs to the whole process, so later tests need the old values back.
    // XDG_RUNTIME_DIR is already unset here, while TMPDIR was set by the loop and may have to be
    // removed.
    if (hadRuntime) qputenv("XDG_RUNTIME_DIR", runtime);
    if (hadTmp)
        qputenv("TMPDIR", tmp);
    else
        qunsetenv("TMPDIR");
}
