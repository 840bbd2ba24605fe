#pragma once
// What the report forms of this folder share.
#include <QLocale>
#include <QString>

namespace dx::reportforms {

// The typeface of every form.
inline const QString kFace = QStringLiteral("굴림체");

// A whole figure with thousands separators, blank for zero ("#,###").
inline QString blankZero(double v) {
    return v == 0 ? QString() : QLocale(QLocale::English).toString(v, 'f', 0);
}

} // namespace dx::reportforms
