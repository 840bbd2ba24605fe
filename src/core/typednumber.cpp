/*
 * Drops commas and blanks wherever they stand, then converts by C-locale rules whatever the
 * default locale: "1,2 3" gives 123.
 */
#include "core/typednumber.h"

#include <QLocale>
#include <cmath>

namespace dx {

std::optional<double> ParseTypedNumber(const QString& text) {
    QString plain = text;
    plain.remove(u',');
    plain.remove(u' ');
    plain = plain.trimmed();
    if (plain.isEmpty()) return std::nullopt;
    bool ok = false;
    const double value = QLocale::c().toDouble(plain, &ok);
    // The conversion also accepts "inf" and "nan"; the finite test turns them away.
    if (!ok || !std::isfinite(value)) return std::nullopt;
    return value;
}

} // namespace dx
