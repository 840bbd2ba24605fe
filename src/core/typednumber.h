#pragma once
// The one reading of a number as the user types it or a grid or sheet shows it.
#include <QString>
#include <optional>

namespace dx {

// The number a text stands for: blanks and group separators (",") are ignored, a leading sign and
// one decimal point "." are allowed. Nothing when the text holds no number: empty or only blanks,
// letters, two points, a sign alone, or a value beyond what a double holds.
std::optional<double> ParseTypedNumber(const QString& text);

} // namespace dx
