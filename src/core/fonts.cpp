/*
 * Registers ordered substitutes with QFont: when a requested family is not installed, the first
 * listed family that is installed takes its place.
 */
#include "core/fonts.h"

#include <QFont>

namespace dx {
void InstallFontSubstitutions() {
    const QString gothic = QStringLiteral("NanumGothic");
    // The fixed-width face comes first to keep character columns aligned; proportional NanumGothic
    // is only the fallback.
    QFont::insertSubstitutions(QStringLiteral("굴림체"), {QStringLiteral("NanumGothicCoding"), gothic});
    for (const char* name : {"굴림", "돋움", "맑은 고딕"})
        QFont::insertSubstitution(QString::fromUtf8(name), gothic);
    QFont::insertSubstitutions(QStringLiteral("HY헤드라인M"), {QStringLiteral("NanumMyeongjo ExtraBold"),
                                                               QStringLiteral("NanumGothic ExtraBold"),
                                                               QStringLiteral("NanumMyeongjo"), gothic});
    QFont::insertSubstitutions(QStringLiteral("LAB매직"), {QStringLiteral("NanumPen"), gothic});
    QFont::insertSubstitutions(QStringLiteral("LAB튼튼"), {QStringLiteral("NanumBrush"), gothic});
}
} // namespace dx
