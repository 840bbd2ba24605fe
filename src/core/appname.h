#pragma once
#include <QString>

namespace dx {
// The program's own name, as the update and login texts use it.
inline QString appExeName() {
    return QStringLiteral("Dorvex.exe");
}
QString appTitle();
} // namespace dx
