/*
 * Gathers the wording of the stock transfer screens as header-only constants. Being inline, each
 * string is one object shared by the translation units that include the header. Entries declared
 * as references take their text from commontexts; the rest are literals. Blanks inside the quotes
 * belong to the message, so trimming one changes what the user sees.
 */
#pragma once
// Texts the users read on the stock transfer screens, dialogs and the disposal work order,
// exactly as the system words them (blanks included).
#include "core/commontexts.h"

#include <QString>

namespace dx::transfer::texts {

inline const QString screen = QStringLiteral("재고이관조회및 등록");
inline const QString batchScreen = QStringLiteral("재고이관등록");
inline const QString dialog = QStringLiteral("이관등록");
inline const QString dialogInsert = QStringLiteral("이관 등록");
inline const QString dialogEdit = QStringLiteral("이관 수정");
// Bound as a reference, so the wording is kept in commontexts and a change there shows here too.
inline const QString& choosePublisher = commontexts::choosePublisher;
inline const QString chooseMovType = QStringLiteral(" 이관구분을 선택하세요 ");
inline const QString chooseBillYn = QStringLiteral(" 청구구분을 선택하세요 ");
inline const QString& choosePublisherBatch = commontexts::selectPublisher;
// The batch screen words this request differently from chooseMovType, so the two cannot be merged.
inline const QString chooseMovTypeBatch = QStringLiteral(" 이관구분을 선택바랍니다 ");
inline const QString chooseBillYnBatch = QStringLiteral(" 청구구분을 선택바랍니다 ");
inline const QString& checkPrice = commontexts::checkPrice;
inline const QString entryHelp = QStringLiteral("[ 삭제 => Delete , F2 => 일괄등록,  확정 => F10 ]");
// Differs from entryHelp in one word: F10 is labelled as saving here and as confirming there.
inline const QString batchHelp = QStringLiteral("[ 삭제 => Delete , F2 => 일괄등록,  저장 => F10 ]");
inline const QString setHint = QStringLiteral("[ F5 => 세트도서처리 ]");
inline const QString gradeCaption = QStringLiteral("재고구분");
inline const QString gradeA = QStringLiteral("정품재고");
inline const QString gradeB = QStringLiteral("반품재고");
inline const QString btnPreview = QStringLiteral("화면");
inline const QString btnPrint = QStringLiteral("인쇄");

// Set books.
inline const QString setDialog = QStringLiteral("세트도서처리");
inline const QString setLookup = QStringLiteral("세트도서조회");
inline const QString assemble = QStringLiteral("세트조립");
inline const QString takeApart = QStringLiteral("세트해체");
inline const QString chooseSet = QStringLiteral(" 세트도서를 선택바랍니다");
inline const QString setQtyPositive = QStringLiteral(" 처리부수는 0보다 커야됩니다");
// With the set name "ABC" and the work assemble this gives "ABC 의[ 세트조립 ] 작업을 처리하시겠습니까?".
inline QString askSetWork(const QString& setName, const QString& work) {
    return setName + QStringLiteral(" 의[ ") + work + QStringLiteral(" ] 작업을 처리하시겠습니까?");
}
// Ends after a colon and a blank, open for the book concerned to be appended.
inline const QString noSetBook = QStringLiteral("도서정보가 없습니다 : ");
// Fractions get their own message; zero and negative quantities are the case of setQtyPositive.
inline const QString wholeCopies = QStringLiteral(" 처리부수는 정수로 입력하세요 ");

// The disposal work order.
inline const QString disposalOnly = QStringLiteral(" 폐기전표만 출력가능합니다 ");
inline const QString workOrderTitle = QStringLiteral("폐 기 작 업 지 시 서");

// The batch transfer screen.
inline const QString askSave = QStringLiteral(" 조회된 도서를 이관등록 하시겠습니까?");
inline const QString saved = QStringLiteral(" 이관등록이 완료되었습니다 ");
inline const QString saveError = QStringLiteral(" 이관 등록시 에러발생 ");
inline const QString uploadLabel = QStringLiteral("엑셀순서 => 바코드  도서명  정가  부수");

} // namespace dx::transfer::texts
