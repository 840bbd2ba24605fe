#include "core/registry.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QOpenGLContext>
#include <QPluginLoader>
#include <QWidget>

// Sets the context that Qt shares between the GL contexts of windows (QOpenGLContext::
// globalShareContext, what Qt::AA_ShareOpenGLContexts makes at the application's start); exported
// by Qt GUI but not declared in its public headers.
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);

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

struct PluginFile {
    QString path;
    bool glShareContext = false; // its metadata's "glShareContext": it needs Qt's shared GL context
};

// The screen classes of the plugins beside the program (the folder "screens"), each with its
// plugin's file: read once from the plugins' metadata, which Qt reads without loading them.
const QHash<QString, PluginFile>& pluginScreens() {
    static const QHash<QString, PluginFile> screens = [] {
        QHash<QString, PluginFile> found;
        if (!QCoreApplication::instance()) return found;
        const QDir dir(QCoreApplication::applicationDirPath() + QStringLiteral("/screens"));
        for (const QFileInfo& f : dir.entryInfoList({QStringLiteral("*.so")}, QDir::Files)) {
            const QJsonObject meta = QPluginLoader(f.absoluteFilePath()).metaData();
            if (meta.value(QLatin1String("IID")).toString() != QLatin1String(kScreenPluginIid)) continue;
            const QJsonObject own = meta.value(QLatin1String("MetaData")).toObject();
            const PluginFile file{f.absoluteFilePath(), own.value(QLatin1String("glShareContext")).toBool()};
            for (const auto& c : own.value(QLatin1String("screens")).toArray())
                found.insert(c.toString().toUpper(), file);
        }
        return found;
    }();
    return screens;
}

// The program makes no shared GL context at its start, which would load the GL driver into every
// station (with software GL some 50 MB); a plugin that needs one (a browser) gets it made before
// it first loads.
void makeGlShareContext() {
    if (QOpenGLContext::globalShareContext()) return;
    auto* context = new QOpenGLContext(QCoreApplication::instance());
    context->setFormat(QSurfaceFormat::defaultFormat());
    context->create();
    qt_gl_set_global_share_context(context);
    // Qt would otherwise keep pointing at it once the application has deleted it.
    QObject::connect(context, &QObject::destroyed, [] { qt_gl_set_global_share_context(nullptr); });
}

// Loads the plugin that holds the class; its screens register themselves as it loads.
bool loadPluginOf(const QString& upperName) {
    const auto it = pluginScreens().constFind(upperName);
    if (it == pluginScreens().constEnd()) return false;
    if (it->glShareContext) makeGlShareContext();
    QPluginLoader loader(it->path);
    if (!loader.load()) {
        qWarning("%s", qPrintable(loader.errorString()));
        return false;
    }
    return registry().contains(upperName);
}
} // namespace

bool RegisterScreenClass(const QString& className, ScreenFactory factory) {
    registry().insert(className.toUpper(), std::move(factory));
    return true;
}

QWidget* CreateScreen(const QString& className, QWidget* parent) {
    const QString name = className.toUpper();
    auto it = registry().constFind(name);
    if (it == registry().constEnd()) {
        if (!loadPluginOf(name)) return nullptr;
        it = registry().constFind(name);
    }
    return (*it)(parent);
}

QString ScreenObjectName(const QString& className) {
    return className.mid(className.startsWith(QLatin1Char('T')) ? 1 : 0);
}

bool IsScreenRegistered(const QString& className) {
    const QString name = className.toUpper();
    return registry().contains(name) || pluginScreens().contains(name);
}

QStringList RegisteredScreenClasses() {
    QStringList names = registry().keys();
    for (auto it = pluginScreens().constBegin(); it != pluginScreens().constEnd(); ++it)
        if (!names.contains(it.key())) names << it.key();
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

bool IsDialogRegistered(const QString& className) {
    return dialogs().contains(className.toUpper());
}

} // namespace dx
