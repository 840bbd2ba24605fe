#pragma once
#include <QString>

namespace dx {

// The program's look.
inline const QString kSapphireKamri = QStringLiteral("Sapphire Kamri");

// Applies the named visual style from the program's resources to the whole application. A style
// that is not among them is named in an error box and the default look stays. True when applied.
bool ApplyVisualStyle(const QString& name);

} // namespace dx
