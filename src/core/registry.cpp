#include "core/registry.h"

#include <QHash>
#include <QWidget>

namespace dx {
namespace {
// Function-local so registrars in other translation units may run before this file's statics.
QHash<QString, ScreenFactory>& registry() {
    static QHash<QString, ScreenFactory> r;
    return r;
}

QHash<QString, DialogRunner>& dialogs() {
    static QHash<QString, DialogRunner> d;
    return d;
}
} // namespace

bool RegisterScreenClass(const QString& className, ScreenFactory factory) {
    registry().insert(className.toUpper(), std::move(factory));
    return true;
}

QWidget* CreateScreen(const QString& className, QWidget* parent) {
    const auto it = registry().constFind(className.toUpper());
    if (it == registry().constEnd()) return nullptr;
    QWidget* w = (*it)(parent);
    if (w) w->setObjectName(className.mid(className.startsWith(QLatin1Char('T')) ? 1 : 0));
    return w;
}

bool IsScreenRegistered(const QString& className) {
    return registry().contains(className.toUpper());
}

QStringList RegisteredScreenClasses() {
    QStringList names = registry().keys();
    names.sort();
    return names;
}

bool RegisterDialogClass(const QString& className, DialogRunner run) {
    dialogs().insert(className.toUpper(), std::move(run));
    return true;
}

int RunRegisteredDialog(const QString& className, QWidget* owner, const QString& argument) {
    const auto it = dialogs().constFind(className.toUpper());
    return it == dialogs().constEnd() ? 0 : (*it)(owner, argument);
}

} // namespace dx
