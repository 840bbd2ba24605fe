/*
 * Gives the program's title, without the ".exe" that appExeName() carries.
 */
#include "core/appname.h"

namespace dx {
QString appTitle() {
    return QStringLiteral("Dorvex");
}
} // namespace dx
