/*
 * Asks which application the desktop would use for a file, through an installed lookup or else the
 * xdg-mime tool. The answer keeps "no application" apart from "could not ask", and DesktopCanOpen
 * refuses only on the first.
 */
#include "platform/desktopapp.h"

#include <QGuiApplication>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>

namespace dx {

namespace {

std::function<QString(const QString&)>& lookupHook() {
    static std::function<QString(const QString&)> hook;
    return hook;
}

} // namespace

void SetDefaultApplicationLookup(std::function<QString(const QString& mimeType)> lookup) {
    lookupHook() = std::move(lookup);
}

DesktopAnswer DefaultApplicationFor(const QString& path) {
    // Matching by extension goes by the name alone, so the file need not exist yet.
    const QString mime = QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension).name();
    if (lookupHook()) return {true, lookupHook()(mime).trimmed()};
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal")) return {};
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (tool.isEmpty()) return {};
    QProcess p;
    p.start(tool, {QStringLiteral("query"), QStringLiteral("default"), mime});
    // Also false when the tool fails to start; the wait blocks the caller for up to three seconds.
    if (!p.waitForFinished(3000)) {
        p.kill();
        p.waitForFinished(1000);
        return {};
    }
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return {};
    return {true, QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed()};
}

bool DesktopCanOpen(const QString& path) {
    const DesktopAnswer a = DefaultApplicationFor(path);
    return !a.known || !a.application.isEmpty();
}

} // namespace dx
