/*
 * Fixed Korean captions, prompts and the file filter of the batch screen, held as inline constants
 * so that including the header in several sources still yields one object each. Wording shared
 * with other screens is taken from commontexts.
 */
#pragma once
// The batch registration screen's own texts.
#include "core/commontexts.h"

#include <QString>

namespace dx::batchbase::texts {

inline const QString btnDelAll = QStringLiteral("전체삭제");
inline const QString btnSave = QStringLiteral("저장");
inline const QString btnExcel = QStringLiteral("엑셀");
inline const QString btnClose = QStringLiteral("닫기");
inline const QString btnUpload = QStringLiteral("엑셀등록");
inline const QString keysHelp =
    QStringLiteral("[ 삭제 => Delete , 저장 => F10,   F1 => 검색,  F2 => 일괄등록,  F3 => 시리즈조회 ]");
inline const QString deliveryGroup = QStringLiteral("택배정보");

// A reference binds to the shared string itself, so a change of wording in commontexts shows here
// too.
inline const QString& choosePublisher = commontexts::choosePublisher;
inline const QString& choosePartner = commontexts::choosePartner;
inline const QString uploadError = QStringLiteral(" Excel자료 등록 오류 ");
// The number replaces %1, so 7 gives "(7번째 행)" after the same words as uploadError.
inline QString uploadErrorAt(int sheetRow) {
    return QStringLiteral(" Excel자료 등록 오류 (%1번째 행)").arg(sheetRow);
}
inline const QString unmatchedRows = QStringLiteral(" 미처리된 자료가 존재합니다 ");
inline const QString askDeleteAll = QStringLiteral(" 모든 도서를 삭제하시겠습니까?");
inline const QString& askExcel = commontexts::askExcel;
inline const QString askCloseUnsaved =
    commontexts::askCloseUnsaved;
inline const QString excelFilter = QStringLiteral("Excel File (*.XLS *.XLSX *.xls *.xlsx)");

} // namespace dx::batchbase::texts
