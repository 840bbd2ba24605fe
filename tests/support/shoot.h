#pragma once
// A picture of a window into DORVEX_SHOT_DIR when it is set (for looking at the screens under a
// virtual display); nothing otherwise.
#include <QString>
#include <QWidget>

namespace dxtest {

inline void shoot(QWidget* w, const char* name) {
    const QString dir = qEnvironmentVariable("DORVEX_SHOT_DIR");
    if (!dir.isEmpty()) w->grab().save(dir + u'/' + QString::fromLatin1(name));
}

} // namespace dxtest
