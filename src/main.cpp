#include "app/singleinstance.h"
#include "app/startup.h"
#include "core/appname.h"

#include <QApplication>
#include <QLabel>

int main(int argc, char** argv) {
    // The update swap ends the run before any window exists.
    const dx::StartupDecision start = dx::RunStartup(argc, argv);
    if (start.outcome == dx::StartupOutcome::Exit) return 0;

    QApplication app(argc, argv);
    dx::CheckSecondInstance();

    // The main window, the connection and (when start.versionCheck) the version check come here.
    if (dx::HandOverDownloadedExe()) return 0;

    QLabel w(dx::appTitle());
    w.show();
    return app.exec();
}
