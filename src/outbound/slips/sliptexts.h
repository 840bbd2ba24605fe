/*
 * Holds the Korean wording for the outbound slip screen: captions, prompts, questions and refusals
 * for registering slips, changing finished ones, copying them and printing the statement. Some
 * texts are strings of their own; the others are references to entries of commontexts or
 * outboundtexts, so an edit there also changes what is read here. Since the names are inline,
 * units that include the header share one object per name.
 */
#pragma once
// Texts the users read on the outbound slip screen and its dialogs, exactly as the system words
// them (blanks included).
#include "core/commontexts.h"
#include "outbound/outboundtexts.h"

#include <QString>

namespace dx::outbound::texts {

inline const QString screenCaption = QStringLiteral("출고조회및 등록");
// The key names are plain text inside the caption, so a change to the key handling does not reach
// them; the wording has to be changed along with it.
inline const QString lineHelp =
    QStringLiteral("[ 삭제 => Delete , 미확정완료 => F10,   F1 => 검색,  F2 => 일괄등록,  F3 => 시리즈조회 ]");

// Header dialog.
inline const QString dialogTitle = QStringLiteral("출고등록");
// Differs from dialogTitle only by the blank between the two words, so the two are not
// interchangeable where the wording must stay exact.
inline const QString insertCaption = QStringLiteral("출고 등록");
inline const QString editCaption = QStringLiteral("출고 수정");
inline const QString deliveryPanel = QStringLiteral("택 배 정 보");
// Worded as a question, not a refusal: it says that the sale date lies before today and asks
// whether to register anyway.
inline const QString askPastDate = QStringLiteral(" 매출일자가 현재일자보다 이전날짜입니다.  출고등록 하시겠습니까?");
inline const QString& choosePublisher = commontexts::choosePublisher;
inline const QString& choosePartner = commontexts::choosePartner;
inline const QString chooseOutType = QStringLiteral(" 출고굽분을 선택하세요 ");
inline const QString chooseSalType = QStringLiteral(" 배본굽분을 선택하세요 ");
inline const QString& partnerBlocked = outboundtexts::partnerBlockedAskAdmin;
inline const QString addressCaption = QStringLiteral("주소조회");
inline const QString addressPrompt = QStringLiteral("검색명을 입력하세요 예)신사동");

// Changes of finished slips.
inline const QString rateCaption = QStringLiteral("출고율수정");
// A reference makes no copy: this is the very string of outboundtexts, while the prompt for
// changing all rates below has its own wording.
inline const QString& ratePrompt = outboundtexts::ratePrompt;
inline const QString allRateCaption = QStringLiteral("일괄 출고율수정");
inline const QString allRatePrompt = QStringLiteral(" 일괄 변경할 출고율을 입력하시기 바랍니다. ");
inline const QString priceCaption = QStringLiteral("출고단가수정");
inline const QString pricePrompt = QStringLiteral(" 수정할 출고단가를 입력하시기 바랍니다. ");
inline const QString& digitsOnly = commontexts::digitsOnlyRetype;
inline const QString& rateRange = outboundtexts::checkNewRate;
inline const QString& sameRate = outboundtexts::sameRate;
inline const QString priceRange = QStringLiteral(" 변경 출고단가를 확인바랍니다.");
// Refuses a new unit price equal to the current one; sameRate is the counterpart for rates.
inline const QString samePrice = QStringLiteral(" 변경할 출고단가가 현재 출고단가와 같습니다.");
inline const QString& unconfirmedNoChange = commontexts::unconfirmedNoChange;
inline const QString& printedNotInspected = outboundtexts::printedNotInspected;
inline const QString partnerCaption = QStringLiteral("거래처조회");
inline const QString& partnerPrompt = commontexts::partnerNamePrompt;
inline const QString menuRate = QStringLiteral("출고율 변경");
inline const QString menuPrice = QStringLiteral("출고단가 변경");
inline const QString menuAllRate = QStringLiteral("출고율 일괄변경");
inline const QString menuPartner = QStringLiteral("거래처 변경");

// Copy and statement.
inline const QString noData = QStringLiteral(" 데이타가 없습니다 ");
inline const QString unconfirmedNoCopy = QStringLiteral(" 미확정된 자료는 처리할수 없습니다 ");
inline const QString askPrint = QStringLiteral(" 거래명세서를 출력 하시겠습니까?");
inline const QString& noStatementData = commontexts::noStatementData;
inline const QString& unconfirmedNoPrint = commontexts::unconfirmedNoPrint;
inline const QString copyTitle = QStringLiteral("전표복사");
inline const QString copyCheckPublisher = QStringLiteral(" 출판사를 확인바랍니다 ");
inline const QString copyNeedName = QStringLiteral(" 거래처명을 입력바랍니다 ");
inline const QString& copyAskDeleteAll = outboundtexts::askDeleteAll;
inline const QString copyAskSave = QStringLiteral(" 조회된 거래처로  전표복사  하시겠습니까?");
inline const QString copyError = QStringLiteral(" 전표복사시 에러발생 ");
inline const QString copyDone = QStringLiteral(" 전표복사가 완료되었습니다 ");
inline const QString& copyAskClose = commontexts::askCloseUnsaved;
// %1 telephone, %2 fax.
inline const QString partnerPhones = QStringLiteral("전화번호 : %1\r팩스번호 : %2");
inline const QString copyHelp = QStringLiteral("[ 삭제 => Delete , 저장 => F10 ]");

} // namespace dx::outbound::texts
