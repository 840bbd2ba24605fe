/*
 * Gives the shared labels, messages and lookup names one definition for the source files that
 * include it. The inline variables are single objects across the program, and the reference
 * entries bind to wording owned by the common texts or the failure guard, so a change there shows
 * here too.
 */
#pragma once
// Texts the users read on every list screen and edit dialog, exactly as the system words them
// (leading and trailing blanks included).
#include "core/commontexts.h"
#include "core/guard.h"

#include <QString>

namespace dx::pattern::texts {

inline const QString btnOpen = QStringLiteral("   열기   ");
inline const QString btnIns = QStringLiteral("입력");
inline const QString btnEdit = QStringLiteral("수정");
inline const QString btnDel = QStringLiteral("삭제");
inline const QString btnPost = QStringLiteral("저장");
inline const QString btnCancel = QStringLiteral("취소");
inline const QString btnExcel = QStringLiteral("엑셀");
inline const QString btnPrint = QStringLiteral("인쇄");
inline const QString btnAll = QStringLiteral("ALL");
inline const QString btnClose = QStringLiteral("닫기");

inline const QString hintEnter = QStringLiteral("Enter");
inline const QString hintInsert = QStringLiteral("Insert");
inline const QString hintBackspace = QStringLiteral("BackSpace");
inline const QString hintDelete = QStringLiteral("Delete");
inline const QString hintF7 = QStringLiteral("F7");
inline const QString hintF9 = QStringLiteral("F9");

// Same words as btnPost and btnCancel but padded with blanks, which are part of the text, so the
// pairs are not interchangeable.
inline const QString dlgPost = QStringLiteral("  저장  ");
inline const QString dlgCancel = QStringLiteral(" 취소 ");

inline const QString& choosePublisher = commontexts::choosePublisherPlain;
inline const QString& askDelete = commontexts::askDelete;
inline const QString& askExcel = commontexts::askExcel;

inline const QString rowGone = QStringLiteral(" 삭제되었거나 존재하지 않는 자료입니다. 목록을 다시 조회합니다.");
inline const QString& noRight = dx::kRefusedRightText;

inline const QString manualCaption = QStringLiteral("사용설명서");
// Names the folder on disk, so changing it makes FindManual look elsewhere, while the equal
// caption above affects the link label.
inline const QString manualFolderName = QStringLiteral("사용설명서");
inline const QString manualServerCommand = QStringLiteral("Excel");

inline const QString publisherLabel = QStringLiteral("출판사");
inline const QString publisherLookupLayout = QStringLiteral("PUB_CODE");
inline const QString publisherLookupCaption = QStringLiteral("출판사조회");

} // namespace dx::pattern::texts
