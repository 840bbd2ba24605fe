/*
 * Trims and lower-cases the ID: " Ab01 " becomes dxu_ab01.
 */
#include "core/loginrole.h"

namespace dx {

QString LoginRoleName(const QString& userId) {
    return QStringLiteral("dxu_") + userId.trimmed().toLower();
}

} // namespace dx
