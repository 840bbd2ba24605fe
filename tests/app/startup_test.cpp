/*
 * Checks what happens before the main program runs: reading the arguments, replacing the installed
 * executable with a downloaded one, handing over to a download, and loading the settings. The
 * update goes through two processes: HandOverDownload starts the download with a process id and
 * two paths, and DecideStartup in that new process waits, moves the file and starts the installed
 * path with the argument 1. That last start then deletes what is left of the download. Files are
 * real and live in temporary folders, while FakeEnv records process calls in order, so the tests
 * compare both the steps taken and the files left behind.
 */
#include "app/startup.h"
#include "app/updatesig.h"
#include "core/popups.h"
#include "core/session.h"
#include "core/settings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace dx;

namespace {

// A file that cannot be opened gives a marker text, so a comparison tells it from an empty file.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Creates the folders on the way and replaces earlier content. A failed assertion leaves only this
// helper; the calling test goes on.
void writeAll(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// The real file system, with processes and program starts stood in for.
struct FakeEnv : StartupEnv {
    bool alive = false;
    bool failMove = false;
    bool failStart = false;
    QStringList log;

    bool processAlive(qint64 pid) override {
        log << QStringLiteral("alive %1").arg(pid);
        return alive;
    }
    void waitForProcess(qint64 pid) override { log << QStringLiteral("wait %1").arg(pid); }
    bool moveFile(const QString& from, const QString& to) override {
        // The call is logged before the outcome is decided, so a refused move still appears in the
        // log. Unless told to fail, the real move runs and the files really change.
        log << QStringLiteral("move");
        return !failMove && StartupEnv::moveFile(from, to);
    }
    bool startDetached(const QString& program, const QStringList& args) override {
        // The program is logged by file name alone, which keeps the temporary folder out of it;
        // the arguments are logged in full.
        log << QStringLiteral("start %1 %2").arg(QFileInfo(program).fileName(), args.join(u' '));
        return !failStart;
    }
};

// Lays out an installation as app/Dorvex.exe holding "old", with its download in
// app/Download/Dorvex.exe holding "new". The contents tell later which file ended up where.
class StartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        installed = tmp.filePath("app/Dorvex.exe");
        download = tmp.filePath("app/Download/Dorvex.exe");
        writeAll(installed, "old");
        writeAll(download, "new");
    }
    QTemporaryDir tmp;
    QString installed, download;
};

} // namespace

TEST_F(StartupTest, ArgumentCounts) {
    const struct {
        const char* name;
        QStringList args;
        bool versionCheck;
        bool downloadLeft;
    } cases[] = {
        {"no argument", {}, true, true},
        {"one argument deletes the leftover download", {"1"}, false, false},
        {"two arguments", {"1", "2"}, false, true},
        {"four arguments", {"1", "2", "3", "4"}, false, true},
    };
    for (const auto& c : cases) {
        // The one-argument case deletes the download and its signature, so both are written again
        // for each case.
        writeAll(download, "new");
        writeAll(SignaturePathFor(download), "sig");
        FakeEnv env;
        const StartupDecision d = DecideStartup(c.args, installed, env);
        // DecideStartup also sets this global path from the running executable: app/Dorvex.exe
        // gives app/Download/Dorvex.exe.
        EXPECT_EQ(DownloadExePath, download) << c.name;
        EXPECT_EQ(d.outcome, StartupOutcome::Continue) << c.name;
        EXPECT_EQ(d.versionCheck, c.versionCheck) << c.name;
        EXPECT_EQ(QFile::exists(download), c.downloadLeft) << c.name;
        EXPECT_EQ(QFile::exists(SignaturePathFor(download)), c.downloadLeft) << c.name;
        // None of these argument counts may look at a process, move a file or start a program.
        EXPECT_TRUE(env.log.isEmpty()) << c.name << ": " << env.log.join(", ").toStdString();
        EXPECT_EQ(readAll(installed), "old") << c.name;
    }
    FakeEnv env;
    QFile::remove(download);
    EXPECT_EQ(DecideStartup({"1"}, installed, env).versionCheck, false) << "nothing to delete is fine";
}

TEST_F(StartupTest, Swap) {
    const QString otherInstall = tmp.filePath("other/Dorvex.exe");
    const QString notInDownload = tmp.filePath("app/Copy/Dorvex.exe");
    writeAll(otherInstall, "other");
    writeAll(notInDownload, "copy");
    // The offset keeps the number positive and different from our own id, which is refused.
    // FakeEnv answers for it, so no real process is looked up.
    const QString pid = QString::number(::getpid() + 1000000);
    const QString startOne = "start Dorvex.exe 1";

    // The three arguments are the process to wait for, the installed file to replace and the
    // download to put there. An empty expected log means the arguments are refused before even the
    // first question, whether the process is alive.
    const struct {
        const char* name;
        QStringList args;
        QString running; // the executable that runs the swap
        bool alive, failMove, failStart;
        bool swapped;
        QStringList log;
    } cases[] = {
        {"live process: wait, move, restart",
         {pid, installed, download},
         download,
         true,
         false,
         false,
         true,
         {"alive " + pid, "wait " + pid, "move", startOne}},
        {"ended process: move and restart at once",
         {pid, installed, download},
         download,
         false,
         false,
         false,
         true,
         {"alive " + pid, "move", startOne}},
        {"not a number", {"abc", installed, download}, download, true, false, false, false, {}},
        {"zero", {"0", installed, download}, download, true, false, false, false, {}},
        {"negative is a process group", {"-7", installed, download}, download, true, false, false, false, {}},
        {"our own process",
         {QString::number(::getpid()), installed, download},
         download,
         true,
         false,
         false,
         false,
         {}},
        {"installed file missing",
         {pid, tmp.filePath("app/none.exe"), download},
         download,
         true,
         false,
         false,
         false,
         {}},
        {"another installation's file",
         {pid, otherInstall, download},
         download,
         true,
         false,
         false,
         false,
         {}},
        {"a download that is not the running copy",
         {pid, installed, notInDownload},
         download,
         true,
         false,
         false,
         false,
         {}},
        {"running copy outside a Download folder",
         {pid, installed, notInDownload},
         notInDownload,
         true,
         false,
         false,
         false,
         {}},
        {"failed move keeps the installed version",
         {pid, installed, download},
         download,
         false,
         true,
         false,
         false,
         {"alive " + pid, "move"}},
        {"failed restart keeps this copy running",
         {pid, installed, download},
         download,
         false,
         false,
         true,
         false,
         {"alive " + pid, "move", startOne}},
    };
    for (const auto& c : cases) {
        // A case that moves the file leaves no download and a changed installed file, so both
        // start afresh.
        writeAll(installed, "old");
        writeAll(download, "new");
        FakeEnv env;
        env.alive = c.alive;
        env.failMove = c.failMove;
        env.failStart = c.failStart;
        const StartupDecision d = DecideStartup(c.args, c.running, env);
        EXPECT_EQ(env.log, c.log) << c.name << ": " << env.log.join(", ").toStdString();
        // Exit is expected only when the move and the restart both worked; otherwise the running
        // copy carries on.
        EXPECT_EQ(d.outcome, c.swapped ? StartupOutcome::Exit : StartupOutcome::Continue) << c.name;
        EXPECT_FALSE(d.versionCheck) << c.name;
        // Whether the file moved is not the same as a completed swap. With a failed restart the
        // log holds "move" and failMove is false, so the installed file must already be "new" and
        // the download gone, although the outcome is Continue. With a failed move both files stay
        // as they were.
        const bool moved = c.log.contains("move") && !c.failMove;
        EXPECT_EQ(readAll(installed), moved ? "new" : "old") << c.name;
        EXPECT_EQ(QFile::exists(download), !moved) << c.name;
        // A path into another installation must never be written, whichever case runs.
        EXPECT_EQ(readAll(otherInstall), "other") << c.name;
    }
}

TEST(StartupEnvTest, WaitsForARealProcess) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child becomes a plain sleep of 0.3 seconds. If that program cannot be started, _exit
    // ends the child at once, so it does not run on through the tests as a second copy.
    if (child == 0) {
        ::execlp("sleep", "sleep", "0.3", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    StartupEnv env;
    EXPECT_TRUE(env.processAlive(child));
    QElapsedTimer t;
    t.start();
    env.waitForProcess(child);
    // An ended child keeps its process id as a zombie until its parent collects it. The
    // environment must therefore either collect it or not count a zombie as alive.
    EXPECT_FALSE(env.processAlive(child));
    // The sleep lasts 300 ms but began before the timer did, so 200 ms leaves room for that and
    // still proves a real wait.
    EXPECT_GE(t.elapsed(), 200);

    // For kill() zero means the caller's own process group and -1 means all processes it may
    // signal, so neither names a single process.
    EXPECT_FALSE(env.processAlive(0));
    EXPECT_FALSE(env.processAlive(-1));
}

TEST(MoveReplacingTest, ReplacesOrLeavesTheTargetAsItWas) {
    QTemporaryDir tmp;
    const QString to = tmp.filePath("Dorvex.exe");
    struct Case {
        const char* name;
        QString from;
        bool ok;
    };
    // Where ok is false the source is never written, and the target must keep its old content.
    std::vector<Case> cases = {
        {"same file system", tmp.filePath("Download/Dorvex.exe"), true},
        {"missing source", tmp.filePath("Download/none.exe"), false},
    };
    // A tmpfs apart from the test folder exercises the copy across file systems.
    QTemporaryDir shm(QStringLiteral("/dev/shm/dxmoveXXXXXX"));
    // Without a usable /dev/shm this case is left out rather than failed.
    if (shm.isValid()) cases.push_back({"across file systems", shm.filePath("Dorvex.exe"), true});
    for (const auto& c : cases) {
        writeAll(to, "old");
        if (c.ok) {
            writeAll(c.from, "new");
            // A newly written file is not executable, so the right to run is given to the source
            // and looked for on the target after the move.
            QFile::setPermissions(c.from,
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        }
        EXPECT_EQ(MoveReplacing(c.from, to), c.ok) << c.name;
        EXPECT_EQ(readAll(to), c.ok ? "new" : "old") << c.name;
        EXPECT_FALSE(QFile::exists(c.from)) << c.name;
        if (c.ok) {
            EXPECT_TRUE(QFileInfo(to).isExecutable()) << c.name;
        }
        // Hidden files are listed too, so a temporary file left beside the target would show,
        // after a failure as well as a success.
        EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Dorvex.exe"})
            << c.name;
    }

    // Onto a folder that holds files: refused, the folder untouched.
    const QString dir = tmp.filePath("busy");
    // writeAll makes the folder on the way to its file, so the target path is a folder that is not
    // empty.
    writeAll(dir + "/keep", "k");
    writeAll(tmp.filePath("src"), "new");
    EXPECT_FALSE(MoveReplacing(tmp.filePath("src"), dir));
    EXPECT_EQ(readAll(dir + "/keep"), "k");
}

TEST_F(StartupTest, HandOver) {
    // The new process gets our id to wait for, then the installed path and the download path, in
    // the order the swap reads them.
    const QString self = QString::number(::getpid());
    const struct {
        const char* name;
        // The first three fields set up the case; handed and downloadLeft are what must come of
        // it. A failed start leaves the download in place, while one that does not verify is
        // removed.
        bool present, valid, failStart;
        bool handed, downloadLeft;
        QStringList log;
    } cases[] = {
        {"nothing downloaded", false, true, false, false, false, {}},
        {"unsigned download is deleted", true, false, false, false, false, {}},
        {"signed download is started",
         true,
         true,
         false,
         true,
         true,
         {QStringLiteral("start Dorvex.exe %1 %2 %3").arg(self, installed, download)}},
        {"a failed start goes on normally",
         true,
         true,
         true,
         false,
         true,
         {QStringLiteral("start Dorvex.exe %1 %2 %3").arg(self, installed, download)}},
    };
    for (const auto& c : cases) {
        QFile::remove(download);
        if (c.present) {
            writeAll(download, "new");
            writeAll(SignaturePathFor(download), "sig");
        }
        FakeEnv env;
        env.failStart = c.failStart;
        // Each lambda has its own type. The plus sign turns both into plain function pointers, so
        // that the conditional has one type to give.
        auto verify = c.valid ? +[](const QString&) { return true; } : +[](const QString&) { return false; };
        EXPECT_EQ(HandOverDownload(installed, env, verify), c.handed) << c.name;
        EXPECT_EQ(env.log, c.log) << c.name << ": " << env.log.join(", ").toStdString();
        EXPECT_EQ(QFile::exists(download), c.downloadLeft) << c.name;
        // The signature shares the fate of its download: both stay or both go.
        EXPECT_EQ(QFile::exists(SignaturePathFor(download)), c.downloadLeft) << c.name;
        if (c.handed) {
            // writeAll sets no right to run, so HandOverDownload must have added it before the
            // start.
            EXPECT_TRUE(QFileInfo(download).isExecutable()) << c.name;
        }
    }
}

// A settings file with a password that others may read stops the start with the program's own
// message box; readable by its owner only, it becomes the run's settings.
TEST(StartupSettings, AnExposedPasswordFileIsRefused) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString conf = dir.filePath("Dorvex.conf");
    QFile f(conf);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // StatementTimeout is left out on purpose of the later check, which expects the default of 60
    // for it.
    f.write("[Database]\nHost=db.example\nSslMode=verify-full\nLockTimeout=3\n[Mail]\nPassword=secret\n");
    f.close();
    std::vector<dx::PopupRequest> seen;
    // The message is kept and answered with OK at once, so no box waits for a user.
    const dx::PopupResponder previous = dx::SetPopupResponder([&](const dx::PopupRequest& r) {
        seen.push_back(r);
        return dx::PopupAnswer{dx::mrOk, {}};
    });
    // Reading by others is the only difference from the accepted run below; the content stays the
    // same.
    ASSERT_TRUE(f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther));
    EXPECT_FALSE(dx::LoadSettingsForStart(conf));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(seen[0].message.contains("chmod 600")) << seen[0].message.toStdString();
    // The message may explain how to fix the file but must not show the password it holds.
    EXPECT_FALSE(seen[0].message.contains("secret"));

    seen.clear();
    ASSERT_TRUE(f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    EXPECT_TRUE(dx::LoadSettingsForStart(conf));
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(dx::AppSettings().dbHost, "db.example");
    EXPECT_EQ(dx::AppSettings().dbSslMode, "verify-full");
    EXPECT_EQ(dx::AppSettings().lockTimeout, 3);
    EXPECT_EQ(dx::AppSettings().statementTimeout, 60) << "the default";
    // The responder and the settings are shared by the whole process, so both are put back for
    // later tests.
    dx::SetPopupResponder(previous);
    dx::SetAppSettings(dx::Settings{});
}
