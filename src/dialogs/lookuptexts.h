/*
 * Keeps the wording of the lookup dialogs in one place, as inline constants that every including
 * source shares. Some entries are more than wording: lookupshared.cpp formats numbers with the
 * masks and builds a file path from the sound names, so editing those changes behaviour.
 */
#pragma once
// The texts users read in the lookup dialogs.
#include <QString>

namespace dx::lookuptexts {

inline const QString defaultCaption = QStringLiteral("Help");
// Passed to FormatFloat, so the number pattern must stay intact when the words around it change.
inline const QString countMask = QStringLiteral("검색수: #,##0건");
// Used by the grid's footer items and not by FormatFloat, as is the mask below.
inline const QString countFooterMask = QStringLiteral("[ ,0]건");
inline const QString numberFooterMask = QStringLiteral(",0");
inline const QString takeButton = QStringLiteral("  확인  ");
inline const QString cancelButton = QStringLiteral("취소");
inline const QString toExcel = QStringLiteral("엑셀변경");
inline const QString tickAll = QStringLiteral("전체선택");
inline const QString untickAll = QStringLiteral("전체선택취소");
// Folder and file name must match what is on disk beside the program; on a mismatch PlayWaveAsync
// returns false and no sound is heard.
inline const QString soundFolder = QStringLiteral("WAV");
inline const QString soundFile = QStringLiteral("선택하세요.wav");

// Single pick.
inline const QString findNoRows = QStringLiteral(" 검색조건에 맞는 자료가 없습니다. ");
// Captions the single pick treats specially.
inline const QString priceCheckCaption = QStringLiteral("도서정가확인");
inline const QString duplicateCaption = QStringLiteral("상품중복");
inline const QString inspectionCaption = QStringLiteral("출고검수");
inline const QString returnBooksCaption = QStringLiteral("반품도서조회");
// The book layout whose empty filter would list the whole book table.
inline const QString bookLayout = QStringLiteral("SA_GOOD_MST");

// Multi pick.
inline const QString multiNoRows = QStringLiteral("검색조건에 맞는 자료가 없습니다. ");
inline const QString multiHint = QStringLiteral(" 부수가 0 보다 큰도서만 처리됩니다..");
inline const QString nothingTicked = QStringLiteral("선택한 항목이 없습니다. ");
inline const QString enterQuantity = QStringLiteral(" 수량을 입력바랍니다 ");
inline const QString checkRate = QStringLiteral(" 출고율을 확인바랍니다 ");
// The sale, return and branch texts each cover too large a quantity and a missing one. Returns and
// branch transfers also cover a supplier whose dealings have ended or who refuses returns.
inline const QString saleOverStock = QStringLiteral(" 판매가능부수를 초과하였습니다. 판매하실수 없습니다.");
inline const QString saleNoQuantity = QStringLiteral(" 판매할  부수를 입력바랍니다.");
inline const QString returnTerminated = QStringLiteral("거래종료된 매입처입니다. 반품하실수 없습니다. ");
inline const QString returnRefused = QStringLiteral("반품 불가 매입처입니다. 반품하실수 없습니다. ");
inline const QString returnOverStock = QStringLiteral("반품가능부수를 초과하였습니다. 반품하실수 없습니다.");
inline const QString returnNoQuantity = QStringLiteral("반품할 부수를 입력바랍니다.");
// Exists only for the branch case: the supplier does not deal directly with the logistics branch.
inline const QString branchNotDirect =
    QStringLiteral(" 매입처가 물류지점 직거래가 아닙니다  대체출고 하실수 없습니다.");
inline const QString branchTerminated =
    QStringLiteral("거래종료된 매입처입니다. 물류지점으로 대체출고 하실수 없습니다.");
inline const QString branchRefused =
    QStringLiteral("반품 불가 매입처입니다. 물류지점으로 대체출고 하실수 없습니다.");
inline const QString branchOverStock =
    QStringLiteral("대체출고가능부수를 초과하였습니다. 대체출고하실수 없습니다.");
inline const QString branchNoQuantity = QStringLiteral("대체출고할  부수를 입력바랍니다.");

} // namespace dx::lookuptexts
