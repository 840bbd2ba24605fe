#pragma once
#include <QString>
#include <QVariant>

namespace dx {
// Number masks as the screens, footers and exports write them ("#,##0", ",0.;-,0.", "[ ,0 ] 건"):
//   0  a digit, padded with zero      #  a digit, nothing when not significant
//   .  the decimal point (the first one counts; it is shown only when decimals follow)
//   ,  anywhere in a section: group thousands
//   'x' or "x"  literal text          ;  separates the sections for positive;negative;zero
// Every other character is copied as it stands. Halves round away from zero, on the value's
// 15 significant digits. A negative value formatted by the positive section gets a leading "-",
// unless it rounds to zero. The empty mask gives the shortest general form.
QString FormatFloat(const QString& mask, double value);

// A cell or footer value under a mask: numbers through FormatFloat, NULL as the empty text,
// anything else as its text.
QString FormatValue(const QString& mask, const QVariant& value);

// True for the QVariant types that FormatFloat applies to.
bool isNumericVariant(const QVariant& value);
} // namespace dx
