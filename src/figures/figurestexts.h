/*
 * Supplies the captions, labels and text fragments of the month and day figures as inline
 * constants, so that including units share one object for each. Some are whole texts, others are
 * pieces that figures.cpp joins to numbers or names; in those the blanks and brackets are part of
 * the result's layout.
 */
#pragma once
// Texts the users read on the month and day figures, as the system words them (leading and
// trailing blanks included).
#include <QString>

namespace dx::figures::texts {

inline const QString periodCaption = QStringLiteral("기간별 도서거래현황");
inline const QString monthsCaption = QStringLiteral("월별 도서거래현황");
inline const QString dailySheetCaption = QStringLiteral("도서 수불일보");
inline const QString dailyOutboundCaption = QStringLiteral("일자별 출고현황(청구)");
inline const QString reportCaption = QStringLiteral("청구서");

inline const QString publisher = QStringLiteral("출판사");
inline const QString warehouse = QStringLiteral("창고구분");
inline const QString all = QStringLiteral("전체");
inline const QString period = QStringLiteral("조회일자");
inline const QString months = QStringLiteral("조회년월");
inline const QString span = QStringLiteral("기간");
inline const QString unusedOut = QStringLiteral("미사용도서제외");
inline const QString bookName = QStringLiteral("도서명");
inline const QString subtotal = QStringLiteral("소 계");

inline const QString tabDaily = QStringLiteral("  일자별 출고 현황   ");
inline const QString tabBooks = QStringLiteral("  환산도서 리스트   ");
inline const QString plainTotal = QStringLiteral("일반합계");
inline const QString convertedTotal = QStringLiteral("환산합계");
inline const QString btnImage = QStringLiteral("이미지저장");
inline const QString imageTitle = QStringLiteral("저장할 WMF 파일명을 입력하세요.");
inline const QString imageFilter = QStringLiteral("SVG files (*.svg)");
// Closes the bracket that ImageFileName opens before the publisher, as in
// 202403월(publisher)일자별출고현황.
inline const QString imageNameTail = QStringLiteral(")일자별출고현황");

// The trailing blank here and in the next two parts the label from the number that
// ConversionLabels appends.
inline const QString setCopies = QStringLiteral("세트부수 ");
inline const QString convertedCopies = QStringLiteral("환산부수 ");
inline const QString convertedTitles = QStringLiteral("환산종수 ");
inline const QString totalOutbound = QStringLiteral("총출고부수 : ");
// Stands between the direct copies and the difference in TotalOutboundLine, and is left out when
// there are no direct copies.
inline const QString direct = QStringLiteral("(직송) = ");

} // namespace dx::figures::texts
