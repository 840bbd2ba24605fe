#pragma once
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace dx {

// The one registry of screen classes. Every screen unit registers its form class under its class
// name ("TPAP0060F") from a static registrar; the main window creates screens only through it.
// A screen may also live in a plugin beside the program (the folder "screens"): a Qt plugin of
// the interface kScreenPluginIid whose metadata lists its classes ({"screens": ["TPBP0050F"]}),
// with "glShareContext": true when it needs Qt's shared GL context (a browser does), which the
// program otherwise never makes. The registry reads that list without loading the plugin, and
// loads the plugin, whose screens then register themselves, when one of them is first created.
using ScreenFactory = std::function<QWidget*(QWidget* parent)>;
inline constexpr char kScreenPluginIid[] = "org.dorvex.ScreenPlugin";

bool RegisterScreenClass(const QString& className, ScreenFactory factory);
// Creates an instance of the class (loading its plugin first when it lives in one), or nullptr
// when no such class is registered or its plugin does not load.
QWidget* CreateScreen(const QString& className, QWidget* parent = nullptr);
bool IsScreenRegistered(const QString& className);
QStringList RegisteredScreenClasses();
// The object name a screen of the class gives itself in its constructor, so that it is named alike
// however it is made: the class name without its leading "T" ("TPAP0060F" -> "PAP0060F"), the
// name the main window's window list and the screen rights know it by. The registry keeps the
// name the screen gave itself.
QString ScreenObjectName(const QString& className);

// In a screen's .cpp:  DX_REGISTER_SCREEN(TPAP0060F)
// The class needs a constructor taking (QWidget* parent).
#define DX_REGISTER_SCREEN(Class)                                                                            \
    namespace {                                                                                              \
    const bool registered_##Class = ::dx::RegisterScreenClass(                                               \
        QStringLiteral(#Class), [](QWidget* p) -> QWidget* { return new Class(p); });                        \
    }

// A dialog that screens of other areas open by its class name ("TPBP0072F"): it runs modally on
// owner with one text argument and answers a modal result (mrOk, mrCancel).
using DialogRunner = std::function<int(QWidget* owner, const QString& argument)>;

bool RegisterDialogClass(const QString& className, DialogRunner run);
// The dialog's answer; 0 (mrNone) when no such class is registered.
int RunRegisteredDialog(const QString& className, QWidget* owner, const QString& argument);
bool IsDialogRegistered(const QString& className);

} // namespace dx
