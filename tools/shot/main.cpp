// dorvex_shot: the program as it ships, for screenshots only, built with the tests and never
// installed. It logs in by itself from a file named by DORVEX_SHOT_LOGIN_FILE (readable by its
// owner only: the user ID and the password on two lines) by typing into the login dialog.
#include "app/mainwindow.h"
#include "app/singleinstance.h"
#include "app/startup.h"
#include "app/versionwindow.h"
#include "app/visualstyle.h"
#include "core/fonts.h"
#include "core/session.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

// Fills the login dialog once it shows, then presses its OK button.
void typeLoginWhenAsked() {
    QFile f(qEnvironmentVariable("DORVEX_SHOT_LOGIN_FILE"));
    if (f.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther) || !f.open(QIODevice::ReadOnly)) return;
    const QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n');
    if (lines.size() < 2) return;
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, id = lines.at(0).trimmed(), pw = lines.at(1).trimmed()] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog || dialog->objectName() != QLatin1String("FLogin")) return;
        timer->stop();
        timer->deleteLater();
        dialog->findChild<QLineEdit*>(QStringLiteral("Edit1"))->setText(id);
        dialog->findChild<QLineEdit*>(QStringLiteral("Edit2"))->setText(pw);
        dialog->findChild<QPushButton*>(QStringLiteral("btn_ok"))->click();
    });
    timer->start(100);
}

} // namespace

int main(int argc, char** argv) {
    const dx::StartupDecision start = dx::RunStartup(argc, argv);
    if (start.outcome == dx::StartupOutcome::Exit) return 0;

    QApplication app(argc, argv);
    if (!dx::LoadSettingsForStart()) return 1;
    dx::InstallFontSubstitutions();
    dx::CheckSecondInstance();

    dx::TMainF mainForm;
    dx::ApplyVisualStyle(dx::kSapphireKamri);
    typeLoginWhenAsked();
    mainForm.show();
    const int rc = app.exec();
    dx::ClearSession();
    return rc;
}
