/*
 * Gathers the messages, captions and labels of receipts and returns, single and batch, as inline
 * constants. Wording shared with the rest of the program is not repeated: those names are
 * references to strings of commontexts, so a change there shows here too. In rcvdoc.cpp the
 * document families take captions and key help from these texts, and the parsing functions hand
 * back refusals from them. Some texts tell the user a key or a column order and have to change
 * together with the code that handles it.
 */
#pragma once
// Texts the users read on the inbound receipt and customer return screens and dialogs, exactly
// as the system words them (blanks included).
#include "core/commontexts.h"

#include <QString>

namespace dx::inbound::texts {

// Inbound receipts.
inline const QString receiptScreen = QStringLiteral("입고조회및 등록");
// Differs from the next text by the blank alone, so swapping the two changes what the user sees.
inline const QString receiptDialog = QStringLiteral("입고등록");
inline const QString receiptInsert = QStringLiteral("입고 등록");
inline const QString receiptEdit = QStringLiteral("입고 수정");
// A reference, not a copy: it names the object in commontexts, whose header has to be included
// first.
inline const QString& choosePublisher = commontexts::choosePublisher;
inline const QString chooseInType = QStringLiteral(" 입고구분을 선택하세요 ");
inline const QString checkBindery = QStringLiteral(" 제본소를 확인바랍니다 ");
inline const QString returnsElsewhere = QStringLiteral(" 회송입고나 반송입고는 반품에서 처리하시기 바랍니다 ");
inline const QString badItemCode = QStringLiteral("잘못된 품목코드입니다. 다시입력해주세요.!!");
// Used by ReceiptFamily together with the policy that refuses duplicates; returns have a policy of
// their own and do not use it.
inline const QString alreadyOnReceipt = QStringLiteral(" 해당도서는 이미등록되어 있습니다 ");
inline const QString& checkPrice = commontexts::checkPrice;
// F10 confirms here, in step with f10Confirms in ReceiptFamily.
inline const QString receiptHelp = QStringLiteral("[ 삭제 => Delete , 확정 => F10 ]");

// Batch receipts.
inline const QString selectInType = QStringLiteral(" 입고구분을 선택바랍니다 ");
inline const QString& selectPublisher = commontexts::selectPublisher;
inline const QString selectBindery = QStringLiteral(" 제본소를 선택바랍니다 ");
inline const QString selectWarehouse = QStringLiteral(" 창고구분을 선택바랍니다 ");
inline const QString askReceiptSave = QStringLiteral(" 조회된 도서를 입고등록 하시겠습니까?");
inline const QString receiptSaved = QStringLiteral(" 입고등록이 완료되었습니다 ");
inline const QString receiptSaveError = QStringLiteral(" 입고등록시 에러발생 ");
// Tells the user the order of the four sheet columns; the code reading the sheet must expect the
// same.
inline const QString receiptUploadOrder = QStringLiteral("엑셀순서 => 바코드  도서명  정가  부수");
// F10 saves in the batch, where it confirms on a single receipt, hence a text apart from
// receiptHelp.
inline const QString receiptBatchHelp = QStringLiteral("[ 삭제 => Delete , 저장 => F10 ]");

// Customer returns.
inline const QString returnScreen = QStringLiteral("반품조회및 등록");
inline const QString returnDialog = QStringLiteral("반품등록");
inline const QString returnInsert = QStringLiteral("반품 등록");
inline const QString returnEdit = QStringLiteral("반품 수정");
inline const QString& choosePartner = commontexts::choosePartner;
inline const QString chooseRetType = QStringLiteral(" 반품구분을 선택하세요 ");
inline const QString chooseRetGubun = QStringLiteral(" 배송굽분을 선택하세요 ");
inline const QString enterRcvDate = QStringLiteral(" 인수일자를 입력하세요 ");
inline const QString enterInvDate = QStringLiteral(" 명세서일자를 입력하세요 ");
inline const QString checkLump = QStringLiteral(" 덩이수를 확인하세요 ");
inline const QString checkRcvDate = QStringLiteral(" 인수일자를 확인하세요.!!");
inline const QString checkInvDate = QStringLiteral(" 명세서일자를 확인하세요.!!");
// The two carriage returns break the line twice and set the second sentence apart.
inline const QString partnerNoReturns =
    QStringLiteral("선택된 거래처는 반품불가상태입니다.\r\r관리자에게 문의하세요.");
inline const QString unusedPartners = QStringLiteral("미사용 거래처 조회");
// Has one key more than the receipt's help: F5 for changing the rates in one go.
inline const QString returnHelp = QStringLiteral("[ 삭제=>Delete , 확정=>F10, 반품율일괄수정=>F5 ]");
inline const QString rateFromTables = QStringLiteral("반품율 기준정보로 처리");
inline const QString postAtScan = QStringLiteral("등록후 도서검색");
inline const QString unusedBooks = QStringLiteral("미사용도서 조회");
inline const QString printButton = QStringLiteral("반품명세서");
inline const QString askPrint = QStringLiteral(" 반품명세서를 출력 하시겠습니까?");
inline const QString statementTitle = QStringLiteral("반 품 명 세 서");
// ReadReturnStatement returns this when the document has no printable line.
inline const QString& noStatementData = commontexts::noStatementData;
// Returned by ReadReturnStatement for a document whose confirmation flag is N.
inline const QString& unconfirmedNoPrint = commontexts::unconfirmedNoPrint;
inline const QString menuPartner = QStringLiteral("거래처 변경");
inline const QString menuRate = QStringLiteral("반품율 변경");
inline const QString menuPrice = QStringLiteral("반품단가 변경");
inline const QString bulkCaption = QStringLiteral("반품율일괄변경");
inline const QString bulkPrompt = QStringLiteral("변경할 반품율을  입력하세요");
// The refusal of ParseBulkRate, which takes digits only, so a rate such as 62.5 gets this message.
inline const QString& digitsOnly = commontexts::digitsOnly;
// Shown for a bulk rate outside 0 to 100; both ends are accepted.
inline const QString bulkRange = QStringLiteral(" 반품율을 확인하세요 ");
inline const QString partnerCaption = QStringLiteral("거래처조회");
inline const QString& partnerPrompt = commontexts::partnerNamePrompt;
inline const QString deletedDocument = QStringLiteral(" 삭제된 전표입니다. ");
inline const QString& unconfirmedNoChange = commontexts::unconfirmedNoChange;
inline const QString rateCaption = QStringLiteral("반품율수정");
inline const QString ratePrompt = QStringLiteral(" 수정할 반품율을 입력하시기 바랍니다. ");
inline const QString priceCaption = QStringLiteral("반품단가수정");
inline const QString pricePrompt = QStringLiteral(" 수정할 반품단가를 입력하시기 바랍니다. ");
// The digits message for changing a single line, worded apart from digitsOnly. For a rate one
// decimal point is still accepted, for a price none.
inline const QString& changeDigitsOnly = commontexts::digitsOnlyRetype;
inline const QString rateRange = QStringLiteral(" 변경 반품율을 확인바랍니다.");
// Also given when the two rates differ by less than 0.0001.
inline const QString sameRate = QStringLiteral(" 변경할 반품율이 현재 반품율과 같습니다.");
// Given when the new return price is above the list price; an equal one passes.
inline const QString priceRange = QStringLiteral(" 변경 반품단가를 확인바랍니다.");
inline const QString samePrice = QStringLiteral(" 변경할 반품단가가 현재 반품단가와 같습니다.");

// Batch returns.
inline const QString& selectPartner = commontexts::selectPartner;
inline const QString selectRetType = QStringLiteral(" 반품구분을 선택바랍니다 ");
inline const QString selectRetGubun = QStringLiteral(" 배송구분을 선택바랍니다 ");
inline const QString enterBarcode = QStringLiteral("바코드를 입력바랍니다.!!");
inline const QString askReturnSave = QStringLiteral(" 조회된 도서를 반품등록 하시겠습니까?");
inline const QString returnSaved = QStringLiteral(" 반품등록이 완료되었습니다 ");
inline const QString returnSaveError = QStringLiteral(" 반품 등록시 에러발생 ");
// Five columns, with the rate between price and copies, so a receipt sheet of four does not fit
// here.
inline const QString returnUploadOrder = QStringLiteral("엑셀순서 => 바코드  도서명  정가  반품율 부수");
inline const QString keepPublisher = QStringLiteral("출판사 고정");
inline const QString keepPartner = QStringLiteral("거래처 고정");
inline const QString rateOver100 = QStringLiteral("반품율100%이상");

} // namespace dx::inbound::texts
