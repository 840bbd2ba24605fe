/*
 * Loads a style sheet from the program's resources and lays it over Qt's Fusion style for the
 * whole application.
 */
#include "app/visualstyle.h"

#include "core/popups.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>

namespace dx {
namespace {
// Resource path of a style: its name in small letters without blanks.
QString stylePath(const QString& name) {
    // "Sapphire Kamri" becomes ":/styles/sapphirekamri.qss".
    return QStringLiteral(":/styles/") + name.toLower().remove(u' ') + QStringLiteral(".qss");
}
} // namespace

bool ApplyVisualStyle(const QString& name) {
    QFile f(stylePath(name));
    if (!f.open(QIODevice::ReadOnly)) {
        const QString message = QStringLiteral("Style '%1' not found").arg(name);
        // A responder that is set receives the message instead of a box, so no window waits for a
        // click.
        if (const PopupResponder& responder = CurrentPopupResponder()) {
            PopupRequest r;
            r.routine = PopupRoutine::MessageDlgDefault;
            r.message = message;
            r.kind = mtError;
            responder(r);
        } else {
            QMessageBox::critical(nullptr, QGuiApplication::applicationDisplayName(), message);
        }
        return false;
    }
    // Reached only once the sheet is open, so a wrong name changes nothing.
    qApp->setStyle(QStringLiteral("Fusion"));
    qApp->setStyleSheet(QString::fromUtf8(f.readAll()));
    return true;
}

} // namespace dx
