/*
 * Korean becomes the default locale before the load, so it stays in force even when the result is
 * false.
 */
#include "core/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace dx {

bool InstallKoreanTranslations() {
    const QLocale korean(QLocale::Korean, QLocale::SouthKorea);
    QLocale::setDefault(korean);
    // The application is the parent and deletes the translator; installing it does not pass on
    // ownership.
    auto* qt = new QTranslator(QCoreApplication::instance());
    if (!qt->load(korean, QStringLiteral("qtbase"), QStringLiteral("_"),
                  QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete qt;
        return false;
    }
    QCoreApplication::installTranslator(qt);
    return true;
}

} // namespace dx
