#pragma once
// What a run of the program does before any window exists, decided from its arguments:
//   none  - a normal start with the version check;
//   one   - the restart after an update: the leftover download is deleted;
//   three - the update swap (old process ID, installed executable, downloaded executable): wait
//           for the old process, move the download over the installed file, start that with "1"
//           and end;
//   other - a start without the version check.
#include <QString>
#include <QStringList>

namespace dx {

// The operating system as the start-up sees it, so that tests can stand in for it.
class StartupEnv {
public:
    virtual ~StartupEnv() = default;
    virtual bool fileExists(const QString& path);
    virtual bool removeFile(const QString& path);
    virtual bool processAlive(qint64 pid);
    virtual void waitForProcess(qint64 pid); // returns once the process has ended
    virtual bool moveFile(const QString& from, const QString& to);
    virtual bool startDetached(const QString& program, const QStringList& args);
};

enum class StartupOutcome { Continue, Exit };

struct StartupDecision {
    StartupOutcome outcome = StartupOutcome::Continue;
    bool versionCheck = false; // only a start without arguments looks for updates
};

// <folder of exePath>/Download/<file name of exePath>.
QString DownloadPathFor(const QString& exePath);

// Sets DownloadExePath and decides; args are the arguments after the program name, exePath the
// running executable.
StartupDecision DecideStartup(const QStringList& args, const QString& exePath, StartupEnv& env);

// With the running executable and real operating system.
StartupDecision RunStartup(int argc, char** argv);

// When a downloaded executable waits in DownloadExePath: one whose signature does not verify is
// deleted (false); a verified one is started with the relaunch arguments (own process ID, the
// installed executable, the download), and true says this process must end now.
bool HandOverDownload(const QString& exePath, StartupEnv& env, bool (*verify)(const QString& file));
bool HandOverDownloadedExe();

// Moves from onto to, replacing it; across file systems through a temporary copy in to's folder,
// so that to is either the old file or the whole new one. False (and to unchanged) on failure.
bool MoveReplacing(const QString& from, const QString& to);

// Loads the settings file (default: Dorvex.conf beside the executable) as this run's settings.
// A file that holds a password or key and that others can read is refused: the program's message
// box says so and the result is false (the program then ends).
bool LoadSettingsForStart(const QString& path = {});

} // namespace dx
