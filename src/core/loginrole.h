#pragma once
#include <QString>

namespace dx {

// The login role of a user: "dxu_" + the ID in small letters.
QString LoginRoleName(const QString& userId);

} // namespace dx
