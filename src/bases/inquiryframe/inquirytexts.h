#pragma once
// Texts the users read on the inquiry frame and its book selection, as the system words them
// (leading and trailing blanks included).
#include "core/commontexts.h"

#include <QString>

namespace dx::inquiry::texts {

inline const QString btnLoc = QStringLiteral("위치관리");
inline const QString btnPreview = QStringLiteral("화면");
inline const QString btnPdf = QStringLiteral("PDF");
inline const QString hintF8 = QStringLiteral("F8");

// The first item of a combo that lists every class.
inline const QString all = QStringLiteral("전체");

inline const QString& choosePublisherBang = commontexts::choosePublisherBang;
inline const QString& choosePublisher = commontexts::choosePublisherDot;

// The multi-book selection.
inline const QString bookPrompt = QStringLiteral("F1 키나 버튼을 클릭하세요");
inline const QString bookCaption = QStringLiteral("도서조회");
inline const QString& bookAsk = commontexts::bookNamePrompt;
inline const QString bookLayout = QStringLiteral("GOOD_MST_CHK");
inline const QString btnClear = QStringLiteral("Clear");
inline const QString more = QStringLiteral("외");
inline const QString items = QStringLiteral("건");

} // namespace dx::inquiry::texts
