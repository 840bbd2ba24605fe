/*
 * Decides how the program starts and carries out the replacement of its own executable. The
 * installed copy verifies the file in its Download folder and starts it with three arguments; that
 * copy waits for the first process to end, moves itself over the installed file and starts it with
 * one argument. The number of arguments alone selects the branch, so the starting and the started
 * side must agree on it. File and process operations of the decision go through StartupEnv, and
 * settings are loaded here as well.
 */
#include "app/startup.h"
#include "core/popups.h"
#include "core/settings.h"

#include "app/updatesig.h"
#include "core/exepath.h"
#include "core/session.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace dx {
namespace {

QByteArray native(const QString& path) {
    return QFile::encodeName(path);
}

// Canonical paths resolve symbolic links and dot segments, so different spellings of one file
// compare equal. A missing file has an empty canonical path; without the test for that, two
// missing files would count as the same.
bool samePath(const QString& a, const QString& b) {
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

// The installation a download belongs to: <install>/Download/<name> belongs to <install>/<name>.
QString installedPathFor(const QString& downloadPath) {
    const QFileInfo exe(downloadPath);
    const QDir folder = exe.absoluteDir();
    if (folder.dirName() != QStringLiteral("Download")) return {};
    // For /opt/x/Download/app the folder is /opt/x/Download, its parent is /opt/x, and the result
    // is /opt/x/app.
    return QFileInfo(folder.absolutePath()).absolutePath() + u'/' + exe.fileName();
}

// Writes a temporary file beside the target, so that the final rename stays within one file system
// and replaces the target in one step. Until then the target is untouched, and a failure removes
// the temporary file.
bool copyThenRename(const QString& from, const QString& to) {
    const int in = ::open(native(from).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return false;
    struct stat st {};
    if (::fstat(in, &st) != 0) {
        ::close(in);
        return false;
    }
    QByteArray tmp = native(QFileInfo(to).absolutePath() + QStringLiteral("/.") + QFileInfo(to).fileName() +
                            QStringLiteral(".XXXXXX"));
    // mkostemp writes the chosen name into tmp, which the later rename and unlink depend on.
    const int out = ::mkostemp(tmp.data(), O_CLOEXEC);
    if (out < 0) {
        ::close(in);
        return false;
    }
    bool ok = true;
    char buf[1 << 16];
    for (;;) {
        const ssize_t n = ::read(in, buf, sizeof buf);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        // A write may take less than it was given: if 40000 of 65536 bytes go out, done becomes
        // 40000 and the next round offers the remaining 25536.
        for (ssize_t done = 0; ok && done < n;) {
            const ssize_t w = ::write(out, buf + done, n - done);
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0)
                ok = false;
            else
                done += w;
        }
        if (!ok) break;
    }
    // mkostemp creates the file for the owner without execute rights, so the source's mode is
    // copied. The sync puts the contents on disk before the rename makes them the target.
    ok = ok && ::fchmod(out, st.st_mode & 07777) == 0 && ::fsync(out) == 0;
    // The close stands first so that it also runs after an earlier failure; its own error counts,
    // since it can report a failed write.
    ok = (::close(out) == 0) && ok;
    ::close(in);
    ok = ok && ::rename(tmp.constData(), native(to).constData()) == 0;
    if (!ok) {
        ::unlink(tmp.constData());
        return false;
    }
    // The copy is in place; a source that cannot be removed is deleted by the restart.
    ::unlink(native(from).constData());
    return true;
}

} // namespace

bool StartupEnv::fileExists(const QString& path) {
    return QFileInfo(path).isFile();
}

bool StartupEnv::removeFile(const QString& path) {
    return QFile::remove(path);
}

bool StartupEnv::processAlive(qint64 pid) {
    if (pid <= 0) return false;
    ::waitpid(static_cast<pid_t>(pid), nullptr, WNOHANG); // reaps it when it was our own child
    // Signal 0 delivers nothing and just tests for existence. EPERM means that the process exists
    // but may not be signalled by this user.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

// Looks again every tenth of a second, with no time limit.
void StartupEnv::waitForProcess(qint64 pid) {
    while (processAlive(pid))
        ::usleep(100 * 1000);
}

bool StartupEnv::moveFile(const QString& from, const QString& to) {
    return MoveReplacing(from, to);
}

bool StartupEnv::startDetached(const QString& program, const QStringList& args) {
    return QProcess::startDetached(program, args);
}

// Only a move between file systems (EXDEV) falls back to copying; after other rename errors both
// files are as they were.
bool MoveReplacing(const QString& from, const QString& to) {
    if (::rename(native(from).constData(), native(to).constData()) == 0) return true;
    if (errno != EXDEV) return false;
    return copyThenRename(from, to);
}

QString DownloadPathFor(const QString& exePath) {
    const QFileInfo exe(exePath);
    return exe.absolutePath() + QStringLiteral("/Download/") + exe.fileName();
}

// No argument asks for the version check, one cleans up after an update, three carry out an
// update. Other counts, and an update that is refused or fails, return the default decision
// without a version check. DownloadExePath is set in each case.
StartupDecision DecideStartup(const QStringList& args, const QString& exePath, StartupEnv& env) {
    DownloadExePath = DownloadPathFor(exePath);
    StartupDecision d;
    if (args.isEmpty()) {
        d.versionCheck = true;
        return d;
    }
    // The argument's value is not looked at; its presence alone marks the start after an update.
    if (args.size() == 1) {
        if (env.fileExists(DownloadExePath)) {
            env.removeFile(DownloadExePath);
            env.removeFile(SignaturePathFor(DownloadExePath));
        }
        return d;
    }
    if (args.size() != 3) return d;

    bool isNumber = false;
    const qint64 pid = args[0].toLongLong(&isNumber);
    const QString& installed = args[1];
    const QString& download = args[2];
    // Only a positive process ID: 0 and negative numbers name process groups, not a process, and
    // waiting for ourselves would never end.
    if (!isNumber || pid <= 0 || pid == ::getpid()) return d;
    if (!env.fileExists(installed) || !env.fileExists(download)) return d;
    // Only this installation's own files: the running copy must be the download, and the target
    // the installed executable it was downloaded for.
    const QString ownInstall = installedPathFor(exePath);
    if (ownInstall.isEmpty() || !samePath(download, exePath) || !samePath(installed, ownInstall)) return d;

    if (env.processAlive(pid)) env.waitForProcess(pid);
    // A failed move leaves the installed version as it was; starting it as if updated would hide
    // that, so this copy runs on as a start with arguments.
    if (!env.moveFile(download, installed)) return d;
    // The single argument brings the new process into the one-argument branch above. Exit is set
    // only once it has started; otherwise this copy keeps running.
    if (!env.startDetached(installed, {QStringLiteral("1")})) return d;
    d.outcome = StartupOutcome::Exit;
    return d;
}

StartupDecision RunStartup(int argc, char** argv) {
    QStringList args;
    // Starts at 1 because argv[0] is the program name and would shift the argument counts.
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    StartupEnv env;
    return DecideStartup(args, ExePath(), env);
}

// True only when the download was started. A file that fails verification is deleted with its
// signature, so the next start does not meet it again.
bool HandOverDownload(const QString& exePath, StartupEnv& env, bool (*verify)(const QString& file)) {
    const QString download = DownloadPathFor(exePath);
    if (!env.fileExists(download)) return false;
    if (!verify(download)) {
        env.removeFile(download);
        env.removeFile(SignaturePathFor(download));
        return false;
    }
    // A file fetched over the network arrives without the execute bits.
    QFile::setPermissions(download, QFile::permissions(download) | QFileDevice::ExeOwner |
                                        QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // The order must match args[0] to args[2] in DecideStartup: the process to wait for, the file
    // to replace, the file to move.
    return env.startDetached(download, {QString::number(::getpid()), exePath, download});
}

bool HandOverDownloadedExe() {
    StartupEnv env;
    return HandOverDownload(ExePath(), env, &VerifyUpdateFile);
}

// False means that the settings file was reported as exposed: the user has been told, and the
// loaded values are not put into use.
bool LoadSettingsForStart(const QString& path) {
    bool exposed = false;
    const QString file = path.isEmpty() ? DefaultSettingsPath() : path;
    const Settings s = LoadSettings(file, &exposed);
    if (exposed) {
        ShowMsgBox(ExposedSettingsText(file), MsgError);
        return false;
    }
    SetAppSettings(s);
    return true;
}

} // namespace dx
