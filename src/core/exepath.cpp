/*
 * Resolves the /proc/self/exe link once per process and derives the folder from it.
 */
#include "core/exepath.h"

#include <QFileInfo>

namespace dx {

QString ExePath() {
    static const QString path = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    return path;
}

QString ExeDir() {
    return QFileInfo(ExePath()).absolutePath();
}

} // namespace dx
