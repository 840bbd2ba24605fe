/*
 * Holds message texts as inline constants, so every source file that includes them shares one
 * object per text. The blanks at the ends, the double blanks and the repeated punctuation belong
 * to the texts and appear on screen as written.
 */
#pragma once
// The messages the screens of several outbound workflows show in the same words, written once.
#include <QString>

namespace dx::outboundtexts {

inline const QString noLinesToSave = QStringLiteral("저장할 자료가  없습니다. ");
inline const QString savedDot = QStringLiteral("저장이 완료되었습니다.");
inline const QString checkLump = QStringLiteral(" 덩이수를 확인하세요.!!");
inline const QString noNegative = QStringLiteral(" 0 보다 작은수는 입력할수 없습니다");
inline const QString parcelNeedsBox = QStringLiteral(" 택배는 포장 사이즈값중 하나이상의 값을 입력하세요.!!");
inline const QString statementNotPrinted = QStringLiteral(" 명세서 미출력된 전표입니다");
inline const QString printedNotInspected = QStringLiteral(" 명세서 출력후 검수미완료된 전표입니다.. 수정할수 없습니다 ");
inline const QString booksMissing = QStringLiteral(" 도서정보가 없는 자료가 존재합니다 ");
inline const QString unregisteredBooks = QStringLiteral("도서정보에 미등록된 자료가 존재합니다.. 등록후 저장하시기 바랍니다 ");
inline const QString askRegisterOrders = QStringLiteral(" 주문자료를 등록하시겠습니까?");
inline const QString noData = QStringLiteral(" 처리할 데이타가 없습니다");
inline const QString chooseSalType = QStringLiteral(" 배본구분을 선택바랍니다 ");
inline const QString askRegisterBooks = QStringLiteral(" 조회된 도서를 출고등록 하시겠습니까?");
inline const QString partnerBlocked = QStringLiteral("선택된 거래처는 출고불가상태입니다.");
inline const QString askAdmin = QStringLiteral("관리자에게 문의하세요.");
// Repeats partnerBlocked and askAdmin word for word with two carriage returns between them. It is
// not built from those constants, so a new wording of either has to be entered here as well.
inline const QString partnerBlockedAskAdmin = QStringLiteral("선택된 거래처는 출고불가상태입니다.\r\r관리자에게 문의하세요.");
inline const QString ratePrompt = QStringLiteral(" 수정할 출고율을 입력하시기 바랍니다. ");
inline const QString checkNewRate = QStringLiteral(" 변경 출고율을 확인바랍니다.");
inline const QString sameRate = QStringLiteral(" 변경할 출고율이 현재 출고율과 같습니다.");
inline const QString askDeleteAll = QStringLiteral(" 모든 자료를 삭제하시겠습니까?");

} // namespace dx::outboundtexts
