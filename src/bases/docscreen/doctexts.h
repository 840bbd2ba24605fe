/*
 * Supplies the button captions, field labels, questions and refusals of the document screens as
 * header-only constants and small builder functions. Fixed wording is a constant, some of it taken
 * from commontexts so that a change there also shows here. Wording that depends on the document
 * family comes from a function that joins the stem into the sentence by plain concatenation. The
 * functions keep no state and check nothing, so an empty stem simply leaves a gap in the sentence.
 */
#pragma once
// Texts the users read on every inquiry-and-registration screen, exactly as the system words
// them (blanks included). Those naming the document family take its stem ("출고", "입고", ...).
#include "core/commontexts.h"

#include <QString>

namespace dx::docbase::texts {

inline const QString btnOpen = QStringLiteral("   열기   ");
inline const QString btnIns = QStringLiteral("입력");
inline const QString btnEdit = QStringLiteral("수정");
inline const QString btnDel = QStringLiteral("삭제");
inline const QString btnPost = QStringLiteral("확인");
inline const QString btnCancel = QStringLiteral("취소");
inline const QString btnExcel = QStringLiteral("엑셀");
inline const QString btnPrint = QStringLiteral("거래명세서");
inline const QString btnCopy = QStringLiteral("전표복사");
inline const QString btnSelect = QStringLiteral("선택확정");
inline const QString btnAllConf = QStringLiteral("전체확정");
inline const QString btnClose = QStringLiteral("닫기");

inline const QString all = QStringLiteral("전체");
inline const QString publisher = QStringLiteral("출판사");
inline const QString partner = QStringLiteral("거래처");
inline const QString bookSearch = QStringLiteral("도서검색");
inline const QString stockGroup = QStringLiteral("재고정보");

inline const QString closedDate = QStringLiteral(" 마감된 날짜입니다.. 관리자에게 문의바랍니다 ");
inline const QString closedDateDelete = QStringLiteral(" 마감된 날짜입니다.. 삭제할수 없습니다 ");
inline const QString publisherUserRefused = QStringLiteral(" 출판사 사용자는 물류창고 작업을 할수 없습니다. ");
inline const QString& askDelete = commontexts::askDeleteSelected;
inline const QString askFinish = QStringLiteral(" 해당자료를 미확정완료 하시겠습니까?");
inline const QString& qtyCheck = commontexts::checkQty;
inline const QString badBarcode = QStringLiteral("잘못된 바코드입니다. 다시입력해주세요.!!");
inline const QString& noBook = commontexts::noBookForBarcode;
inline const QString& choosePublisher = commontexts::choosePublisher;
inline const QString& choosePublisherDot = commontexts::choosePublisherDot;
inline const QString& noneSelected = commontexts::noneSelected;
// The text stops at an open bracket, so it is a prefix and not a whole message: the detail and the
// closing bracket have to follow it.
inline const QString dataError = QStringLiteral("데이타처리에러!! (");

// The leading blank is added here, so the stem is passed without one: "출고" gives " 출고창고를
// 선택바랍니다.!!".
inline QString chooseWarehouse(const QString& stem) {
    return u' ' + stem + QStringLiteral("창고를 선택바랍니다.!!");
}
inline QString confirmedNoAdd(const QString& stem) {
    return u' ' + stem + QStringLiteral("확정된 전표입니다.. 데이타를 추가할수 없습니다 ");
}
inline QString confirmedNoEdit(const QString& stem) {
    return u' ' + stem + QStringLiteral("확정된 전표입니다.. 데이타를 수정할수 없습니다 ");
}
inline QString confirmedNoDelete(const QString& stem) {
    return u' ' + stem + QStringLiteral("확정된 전표입니다.. 데이타를 삭제할수 없습니다 ");
}
// The stem runs straight into the word for rate: "출고" gives " 출고율을 확인바랍니다.!! ", with a blank at
// both ends.
inline QString rateCheck(const QString& stem) {
    return u' ' + stem + QStringLiteral("율을 확인바랍니다.!! ");
}
inline QString askEntryConfirm(const QString& stem) {
    return QStringLiteral(" 해당자료를 ") + stem + QStringLiteral("확정하시겠습니까?");
}
inline QString askConfirm(const QString& stem) {
    return QStringLiteral(" 선택된 전표를 ") + stem + QStringLiteral("확정하시겠습니까?");
}
inline QString askUnconfirm(const QString& stem) {
    return QStringLiteral(" 선택된 전표의 ") + stem + QStringLiteral("확정을 취소하시겠습니까?");
}
// Unlike the messages, the three captions start without a blank: "출고" gives "출고확정", "출고확정취소" and
// "출고확정선택취소".
inline QString confirmCaption(const QString& stem) {
    return stem + QStringLiteral("확정");
}
inline QString unconfirmCaption(const QString& stem) {
    return stem + QStringLiteral("확정취소");
}
inline QString selectedUnconfirmCaption(const QString& stem) {
    return stem + QStringLiteral("확정선택취소");
}
inline const QString askSelectedConfirm = QStringLiteral(" 선택된 모든 전표를 확정처리 하시겠습니까?");
inline const QString askAllConfirm = QStringLiteral(" 조회된 모든 전표를 확정처리 하시겠습니까?");
// The two blanks before the last word belong to the wording; joining them would change what users
// read.
inline QString askSelectedUnconfirm(const QString& stem) {
    return QStringLiteral(" 선택된 모든 전표를 ") + stem + QStringLiteral("확정취소  하시겠습니까?");
}
// The count stands between blanks inside the brackets, 3 giving "[ 3 ]". Zero gives a sentence
// too, so whether there were failures is for the caller to test.
inline QString selectedFailures(int n) {
    return QStringLiteral(" 확정 미처리된 에러건수가 [ ") + QString::number(n) +
           QStringLiteral(" ] 건 존재합니다.. 확인바랍니다");
}
// Differs from selectedFailures only by a second blank before the closing bracket, so merging the
// two would alter one of the texts.
inline QString allFailures(int n) {
    return QStringLiteral(" 확정 미처리된 에러건수가 [ ") + QString::number(n) +
           QStringLiteral("  ] 건 존재합니다.. 확인바랍니다");
}
inline QString unconfirmFailures(int n) {
    return QStringLiteral(" 취소 미처리된 에러건수가 [ ") + QString::number(n) +
           QStringLiteral(" ] 건 존재합니다.. 확인바랍니다");
}
// Lines are parted by bare carriage returns, not line feeds, so whatever shows the text must break
// on "\r". The title is concatenated rather than put in with arg(), so a "%1" inside a book name
// stays as it is.
inline QString alreadyOnDocument(const QString& bookName, const QString& stem) {
    return QStringLiteral(" 도서명 : ") + bookName + QStringLiteral("\r\r 은 현재 ") + stem +
           QStringLiteral("정보에 등록된 도서입니다 \r\r 부수를 추가등록하시겠습니까 ?");
}

} // namespace dx::docbase::texts
