/*
 * Supplies the wording the print run shows to its user as shared constants: refusals, questions,
 * input captions and information blocks. Because each constant is inline, the source files that
 * include the header share one object for it. Texts with %1, %2 or %3 are templates: QString::arg
 * returns a filled copy, so the constant itself stays unchanged and can be used again.
 */
#pragma once
// The messages of the print run's screens and dialogs.
#include <QString>

namespace dx::outbound::printrun::texts {

inline const QString chooseWarehouse = QStringLiteral(" 창고구분을 선택바랍니다");
inline const QString enterFirstSlip = QStringLiteral(" 시작전표번호를 입력바랍니다 ");
inline const QString enterLastSlip = QStringLiteral(" 종료전표번호를 입력바랍니다 ");
inline const QString nothingToProcess = QStringLiteral(" 처리할 데이타가 없습니다 ");
inline const QString severalNotes = QStringLiteral(" 비고사항이 하나 이상입니다 ");
inline const QString askBatchInspect = QStringLiteral("조회된 데이타를 일괄검수처리하시겠습니까?");
inline const QString batchInspected = QStringLiteral(" 일괄검수처리가 완료되었습니다 ");
// TPBP0071F shows this when a search for an earlier receiver is asked for with a blank name; no
// search runs then.
inline const QString checkCustomerName = QStringLiteral(" 고객명을 확인하세요 ");
// TPBP0071F shows this when the partner text is blank on saving, before the server is called.
inline const QString checkPartner = QStringLiteral(" 거래처를 확인하세요 ");
inline const QString noRows = QStringLiteral(" 데이타가 없습니다");
inline const QString askReprint = QStringLiteral(" 이미출력된전표입니다  재출력하시겠습니까?");
inline const QString askPrintStatement = QStringLiteral(" 거래명세서를 출력하시겠습니까?");
// For a single statement; the text after it takes a count through %1.
inline const QString statementNotPrinted = QStringLiteral(" 명세서를 출력하지 못했습니다. ");
// %1: how many statements did not print.
inline const QString statementsNotPrinted = QStringLiteral(" %1 건의 명세서를 출력하지 못했습니다. ");
inline const QString askPrintSelected = QStringLiteral(" 선택된 모든 전표를 출력하시겠습니까?");
inline const QString askPrintAll = QStringLiteral(" 조회된 모든 전표를 출력하시겠습니까?");
// This text and the next refuse opposite steps, confirming and cancelling, on a slip whose
// inspection is complete.
inline const QString inspectedNoConfirm = QStringLiteral(" 검수완료된 전표입니다. 명세서 확정할수 없습니다");
inline const QString inspectedNoCancel = QStringLiteral(" 검수완료된 전표입니다. 명세서 취소할수 없습니다");
// %1: the partner's name.
inline const QString askConfirmStatement = QStringLiteral("거래처 : %1 의 명세서를 확정하시겠습니까?");
// %1: the partner's name.
inline const QString askCancelStatement = QStringLiteral("거래처 : %1 의 명세서처리를 취소하시겠습니까?");
inline const QString statementDone = QStringLiteral(" 명세서 처리된 전표입니다");
inline const QString notInspected = QStringLiteral(" 검수 미완료된 전표입니다");
// %1: the partner's name.
inline const QString askCancelInspection = QStringLiteral("거래처 : %1 의 검수를 취소하시겠습니까?");
inline const QString inspectedNoChange = QStringLiteral(" 검수완료된 전표는 처리할수 없습니다");
// %1 code, %2 telephone, %3 fax.
inline const QString publisherInfo = QStringLiteral("코    드 : %1\r전화번호 : %2\r팩스번호 : %3");
// %1 course, %2 telephone, %3 fax.
inline const QString partnerInfo = QStringLiteral("코스번호 : %1\r전화번호 : %2\r팩스번호 : %3");
// A question, unlike inspectedNoChange, which refuses outright: the user may still choose to edit
// the note.
inline const QString askEditInspectedNote = QStringLiteral("검수완료된 전표입니다 비고수정을 실행하시겠습니까?");
// %1: the book's title.
inline const QString askDeleteBook = QStringLiteral(" 도서명  : %1 - 을 삭제하시겠습니까?");
inline const QString deleteReasonCaption = QStringLiteral("삭제내용확인");
inline const QString deleteReasonPrompt = QStringLiteral(" 삭제 내용을 입력하시기 바랍니다. ");
inline const QString quantityCaption = QStringLiteral("부수수정");
inline const QString quantityPrompt = QStringLiteral(" 수정할 부수을 입력하시기 바랍니다. ");
inline const QString rateCaption = QStringLiteral("출고율수정");
inline const QString enterDeleteReason = QStringLiteral(" 삭제내용을 입력바랍니다 ");
// %1: the partner's name.
inline const QString askDeletePartner = QStringLiteral(" 거래처  : %1 - 을 삭제하시겠습니까?");

} // namespace dx::outbound::printrun::texts
