/*
 * Tests each candidate folder afresh on every call with one shared check, so a changed TMPDIR or a
 * lost permission shows in the next answer.
 */
#include "core/tempfolder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <unistd.h>

namespace dx {
namespace {

bool usable(const QString& path) {
    if (path.isEmpty()) return false;
    const QFileInfo info(path);
    // With links and ".." resolved, a TMPDIR of "/.." is refused as the root too.
    const QString canonical = info.canonicalFilePath();
    return info.isDir() && canonical != QLatin1String("/") &&
           ::access(QFile::encodeName(path).constData(), W_OK | X_OK) == 0;
}

} // namespace

QString TempFolder() {
    const QString fromEnvironment = qEnvironmentVariable("TMPDIR");
    if (usable(fromEnvironment)) return QDir::cleanPath(fromEnvironment);
    if (usable(QStringLiteral("/tmp"))) return QStringLiteral("/tmp");
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (!cache.isEmpty() && QDir().mkpath(cache) && usable(cache)) return cache;
    return {};
}

} // namespace dx
