#include "app/mainwindow.h"
#include "app/singleinstance.h"
#include "app/startup.h"
#include "app/versionwindow.h"
#include "app/visualstyle.h"
#include "core/fonts.h"
#include "core/guard.h"
#include "core/numberfields.h"
#include "core/session.h"
#include "core/translations.h"
#include "platform/heaplimits.h"

#include <QApplication>

int main(int argc, char** argv) {
    // The update swap ends the run before any window exists.
    const dx::StartupDecision start = dx::RunStartup(argc, argv);
    if (start.outcome == dx::StartupOutcome::Exit) return 0;
    // Every search and print reuses the memory the last one freed.
    dx::keepLargeFreeBlocks();

    dx::TApplication app(argc, argv);
    if (!dx::LoadSettingsForStart()) return 1;
    dx::InstallFontSubstitutions();
    dx::InstallKoreanTranslations();
    dx::InstallNumberFieldSelection();
    dx::CheckSecondInstance();

    // Reads Login.ini, finds the server and makes the shared styling objects.
    dx::TMainF mainForm;
    dx::ApplyVisualStyle(dx::kSapphireKamri);

    // The version check reads the version row and the file store as the user, so it follows the
    // login; a verified download then takes over and this run ends.
    mainForm.AfterLogin = [&start] {
        if (start.versionCheck && dx::ServerConnected) dx::RunVersionCheck(dx::SecondInstanceYn);
        return dx::HandOverDownloadedExe();
    };

    // Showing the frame starts the login; the program ends when the frame closes.
    mainForm.show();
    const int rc = app.exec();
    dx::ClearSession();
    return rc;
}
