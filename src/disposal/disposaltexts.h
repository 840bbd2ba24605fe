/*
 * Holds the wording of both screens as inline constants, plus small functions that join a book
 * name and figures into one question. The screens and dialogs use the constants as titles,
 * captions and messages; callers turn numbers into text first, because the functions only
 * concatenate. Wording shared with the rest of the program is bound by reference to commontexts,
 * so a change there shows here as well.
 */
#pragma once
// Texts the users read on the non-recyclable stock and wrapped-book screens and their dialogs,
// exactly as the system words them (blanks included).
#include "core/commontexts.h"

#include <QString>

namespace dx::disposal::texts {

// Disposal-planned documents.
inline const QString disposalScreen = QStringLiteral("재생불가조회및 등록");
inline const QString disposalDialog = QStringLiteral("폐기예정등록");
inline const QString disposalInsert = QStringLiteral("재생불가 등록");
inline const QString disposalEdit = QStringLiteral("재생불가 수정");
inline const QString disposalDate = QStringLiteral("이관일자");
inline const QString dateDialog = QStringLiteral("폐기등록일자");
inline const QString dateCaption = QStringLiteral("등록일자");
inline const QString btnOk = QStringLiteral("  확인   ");
inline const QString btnShut = QStringLiteral(" 닫기 ");
inline const QString& tooLate = commontexts::tooLate;
inline const QString btnDispose = QStringLiteral("폐기등록");
inline const QString sendCriterion = QStringLiteral("폐기등록구분");
inline const QString confirmCaption = QStringLiteral("폐기예정확정");
inline const QString unconfirmCaption = QStringLiteral("폐기예정확정취소");
inline const QString selectAll = QStringLiteral("전체선택");
inline const QString selectNone = QStringLiteral("전체선택취소");
inline const QString noneTicked =
    QStringLiteral(" 폐기등록할 데이타가 선택되지 않핬습니다.. 확인바랍니다.!!");
inline const QString severalPublishers = QStringLiteral(" 선택된 데이타의 출판사 정보가 하나 이상입니다");
// The caller puts the chosen date directly in front, so the leading blank is what separates the
// two.
inline const QString askDisposeOn = QStringLiteral(" 일자로 폐기 등록하시겠습니까?");
inline const QString lineHelp = QStringLiteral("[ 삭제 => Delete , 확정 => F10 ]");

// The name is joined by concatenation, not through numbered placeholders, so a title that contains
// "%1" appears unchanged.
inline QString alreadyOnDisposal(const QString& bookName) {
    return QStringLiteral(" 도서명 : ") + bookName +
           QStringLiteral("\r\r 은 현재 이관정보에 등록된 도서입니다 \r\r 부수를 추가등록하시겠습니까 ?");
}
// For a book with no whole copy available. The figure arrives as finished text: 0.6 copies reach
// this function as "0".
inline QString noneAvailable(const QString& bookName, const QString& available) {
    return QStringLiteral(" 도서명 : [ ") + bookName +
           QStringLiteral(" ] 은 \r\r 재생불가처리 가능한부수가  : [ ") + available +
           QStringLiteral(" ] 부 입니다 \r\r 재생불가 등록을 허용하시겠습니까?");
}
// "more" is the number of copies added to the line, not its new total: a line raised from 5 to 12
// with 4 copies available is worded with "4" and "7".
inline QString notEnoughAvailable(const QString& bookName, const QString& available, const QString& more) {
    return QStringLiteral(" 도서명 : [ ") + bookName +
           QStringLiteral(" ] 은 \r\r 재생불가처리 가능한부수가  : [ ") + available +
           QStringLiteral(" ] 부 이고 \r\r 추가로 등록할부수는  : [ ") + more +
           QStringLiteral(" ] 부 입니다 \r\r 재생불가 등록을 허용하시겠습니까?");
}

// Wrapped books.
inline const QString wrapScreen = QStringLiteral("랩핑도서조회및 등록");
inline const QString wrapDialog = QStringLiteral("랩핑도서등록");
inline const QString wrapInsert = QStringLiteral("랩핑도서 등록");
inline const QString wrapEdit = QStringLiteral("랩핑도서 수정");
inline const QString wrapDate = QStringLiteral("등록일자");
inline const QString wrapConfirm = QStringLiteral("랩핑확정");
inline const QString wrapUnconfirm = QStringLiteral("랩핑확정취소");
inline const QString btnUpload = QStringLiteral("엑셀등록");
inline const QString uploadLabel = QStringLiteral("엑셀순서 => 바코드  도서명  정가  부수");
inline const QString unusedBooks = QStringLiteral("미사용도서 조회");

inline QString alreadyOnWrap(const QString& bookName) {
    return QStringLiteral(" 도서명 : ") + bookName +
           QStringLiteral("\r\r 은 등록된 도서입니다 \r\r 부수를 추가등록하시겠습니까 ?");
}

// Both.
inline const QString& choosePublisher = commontexts::choosePublisher;
inline const QString& checkPrice = commontexts::checkPrice;

} // namespace dx::disposal::texts
