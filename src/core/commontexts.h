/*
 * Fixed Korean message texts for the screens, held as inline constants so that the whole program
 * has one object for each, however many sources include the header. They run from the connection
 * failure through missing or wrong input to refusals, questions, save results and prompts. Several
 * differ from a neighbour only in spaces or closing punctuation, so replacing one by another
 * changes what the user sees. Code that compares a shown text with a constant has to match these
 * spaces too.
 */
#pragma once
// The messages the screens of several areas show in the same words, written once.
#include <QString>

namespace dx::commontexts {

inline const QString noConnection = QStringLiteral("서버와 접속이 안됩니다... 관리자에게 연락바랍니다 ");
// The four constants with this verb differ only in their ending: a trailing space here, then
// ".!!", ". " and nothing.
inline const QString choosePublisher = QStringLiteral(" 출판사를 선택하세요 ");
inline const QString choosePublisherBang = QStringLiteral(" 출판사를 선택하세요.!!");
inline const QString choosePublisherDot = QStringLiteral(" 출판사를 선택하세요. ");
inline const QString choosePublisherPlain = QStringLiteral(" 출판사를 선택하세요");
inline const QString selectPublisher = QStringLiteral(" 출판사를 선택바랍니다 ");
inline const QString needPublisher = QStringLiteral(" 출판사를 입력하세요.!!");
inline const QString checkPublisher = QStringLiteral(" 출판사를 확인하세요.!!");
inline const QString choosePartner = QStringLiteral(" 거래처를 선택하세요 ");
inline const QString choosePartnerDot = QStringLiteral(" 거래처를 선택하세요. ");
inline const QString selectPartner = QStringLiteral(" 거래처를 선택바랍니다 ");
inline const QString needPartner = QStringLiteral(" 거래처를 입력하세요.!!");
// Two spaces stand between the words, as in bookNamePrompt, and there is no leading space.
inline const QString partnerNamePrompt = QStringLiteral("거래처명을  입력하세요");
inline const QString needPartnerName = QStringLiteral(" 거래처명을 입력하세요.!!");
inline const QString needShortName = QStringLiteral(" 약식상호를 입력하세요.!!");
inline const QString needPartnerStatus = QStringLiteral(" 거래상태를 선택하세요.!!");
inline const QString needOutType = QStringLiteral(" 배본구분을 선택하세요.!!");
inline const QString needPartnerType = QStringLiteral(" 업체구분을 선택하세요.!!");
inline const QString chooseBook = QStringLiteral(" 도서를 선택하세요. ");
inline const QString bookNamePrompt = QStringLiteral("도서명을  입력하세요");
inline const QString needBookName = QStringLiteral(" 도서명을 입력하세요.!!");
inline const QString noBookForBarcode = QStringLiteral(" 바코드에 해당하는 도서정보가 없습니다 ");
inline const QString checkPrice = QStringLiteral(" 정가를 확인바랍니다.!! ");
inline const QString checkQty = QStringLiteral(" 부수를 확인바랍니다.!! ");
inline const QString checkQtyBang = QStringLiteral(" 부수를 확인하세요.!!");
inline const QString checkIssueDate = QStringLiteral(" 발행일자를 확인하세요.!!");
inline const QString digitsOnly = QStringLiteral(" 숫자만 입력가능합니다 ");
inline const QString digitsOnlyRetype = QStringLiteral(" 숫자만 입력가능합니다.. 다시입력해주세요.!!");
inline const QString badRate = QStringLiteral(" 잘못입력된 출고율입니다 ");
inline const QString newRatePrompt = QStringLiteral("변경할 출고율을 입력하세요");
// Refuses changing an unconfirmed slip; unconfirmedNoPrint refuses printing one.
inline const QString unconfirmedNoChange = QStringLiteral(" 미확정된 전표입니다.. 수정할수 없습니다 ");
inline const QString noStatementData = QStringLiteral(" 거래명세서 출력할 자료가 없습니다");
inline const QString unconfirmedNoPrint = QStringLiteral(" 미확정 자료는 출력할수 없습니다");
// The limit of 5 days is part of the sentence, so a screen that checks another number of days
// needs another text.
inline const QString tooLate = QStringLiteral(" 현재일기준 5 일 이후날짜로는 처리할수 없습니다 ");
inline const QString noneSelected = QStringLiteral(" 선택한 데이타가 없습니다");
inline const QString askDelete = QStringLiteral(" 데이타를 삭제하시겠습니까?");
// Asks about the selected rows, where askDelete does not mention a selection.
inline const QString askDeleteSelected = QStringLiteral(" 선택된 데이타를 삭제하시겠습니까?");
inline const QString askExcel = QStringLiteral("데이타를 엑셀로 변환하시겠습니까?");
inline const QString askCloseUnsaved = QStringLiteral("저장되지 않은 데이타가 존재합니다, 프로그램을 종료 하시겠습니까?");
inline const QString nothingToSave = QStringLiteral(" 저장할 항목이 없습니다");
inline const QString saved = QStringLiteral(" 저장이 완료되었습니다");
inline const QString saveFailed = QStringLiteral(" 데이타 저장중 에러가발생했습니다");
inline const QString pdfFilePrompt = QStringLiteral("저장할 PDF 파일명을 입력하세요.");

// The address search's keyword box.
inline const QString addressSearchCaption = QStringLiteral("주소조회");
// The place name after the closing bracket is a sample keyword inside the prompt, not a default
// value.
inline const QString addressSearchPrompt = QStringLiteral("검색명을 입력하세요 예)신사동");

// The prefix of a failed write's message; the failure's text and ")" follow.
inline const QString dataError = QStringLiteral("데이타처리에러!! (");

} // namespace dx::commontexts
