#include "app/mainwindow.h"
#include "app/singleinstance.h"
#include "app/startup.h"
#include "app/versionwindow.h"
#include "app/visualstyle.h"
#include "core/fonts.h"
#include "core/guard.h"
#include "core/session.h"

#include <QApplication>

int main(int argc, char** argv) {
    // The update swap ends the run before any window exists.
    const dx::StartupDecision start = dx::RunStartup(argc, argv);
    if (start.outcome == dx::StartupOutcome::Exit) return 0;

    // The embedded browser of the ordering-site page shares its GL context with the windows.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    dx::TApplication app(argc, argv);
    if (!dx::LoadSettingsForStart()) return 1;
    dx::InstallFontSubstitutions();
    dx::CheckSecondInstance();

    // Reads Login.ini, connects as the gate role and makes the shared styling objects.
    dx::TMainF mainForm;
    if (start.versionCheck && dx::ServerConnected) dx::RunVersionCheck(dx::SecondInstanceYn);
    dx::ApplyVisualStyle(dx::kSapphireKamri);

    // A verified download takes over; this run ends without a login.
    if (dx::HandOverDownloadedExe()) return 0;

    // Showing the frame starts the login; the program ends when the frame closes.
    mainForm.show();
    const int rc = app.exec();
    dx::ClearSession();
    return rc;
}
