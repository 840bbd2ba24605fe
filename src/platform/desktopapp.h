#pragma once
// Whether the desktop has an application for a kind of file. The desktop's own "open" reports
// success as soon as its helper starts, even when no application takes the file; asking which
// application is the default for the file's type first tells the user the truth.
#include <QString>
#include <functional>

namespace dx {

// The default application's name for the file's type ("libreoffice-calc.desktop"); empty when
// the desktop has none. Without a way to ask (no xdg-mime, no display), answers "unknown".
struct DesktopAnswer {
    bool known = false;
    QString application;
};
DesktopAnswer DefaultApplicationFor(const QString& path);

// True unless the desktop is known to have no application for the file.
bool DesktopCanOpen(const QString& path);

// Tests replace how the default application of a MIME type is asked (empty: the real desktop).
void SetDefaultApplicationLookup(std::function<QString(const QString& mimeType)> lookup);

} // namespace dx
