/*
 * Holds the wording of the administration screens as inline constants, so the whole program shares
 * one object per text although many sources include the header. Messages that carry a name are
 * small functions that join the name between fixed parts. The screens and the checks in
 * adminsql.cpp return or show these texts as they stand. One of them, wholeTree, is also compared
 * with a tree selection, so its wording affects a query.
 */
#pragma once
// Texts the users read on the administration screens, exactly as the system words them (leading
// and trailing blanks included).
#include <QString>

namespace dx::admin::texts {

// Menu maintenance.
inline const QString menuCaption = QStringLiteral("메뉴관리");
inline const QString menuInsertCaption = QStringLiteral("메뉴등록");
inline const QString menuEditCaption = QStringLiteral("메뉴수정");
inline const QString btnMenuIns = QStringLiteral("  등록  ");
inline const QString noChildDesktop = QStringLiteral(" 하위메뉴를 등록할수 없습니다");
// Differs from the desktop text only in lacking the leading blank; merging the two would change
// what one of the menus shows.
inline const QString noChildMobile = QStringLiteral("하위메뉴를 등록할수 없습니다");
// Not for the menu screen alone: TPAP0040F::ExcelClick asks the same question before it exports
// types and codes.
inline const QString askMenuExcel = QStringLiteral(" 데이타를 엑셀로 변경하시겠습니까?");
inline const QString needClass = QStringLiteral(" 실행폼은 클래스명을 입력해야됩니다.");
inline const QString checkMenuName = QStringLiteral(" 메뉴명을 확인바랍니다 .");
inline const QString checkSort = QStringLiteral(" 정렬순서를  확인바랍니다 .");
inline const QString hasChildren = QStringLiteral(" 하위메뉴가 존재합니다 실행메뉴로 변경불가");
// The name goes between the brackets unchanged: "A" gives "상위메뉴 [A] 실행메뉴입니다 메뉴수정불가..".
inline QString targetExecutable(const QString& name) {
    return QStringLiteral("상위메뉴 [") + name + QStringLiteral("] 실행메뉴입니다 메뉴수정불가..");
}
// Joined with + rather than filled in through arg, so a menu name that happens to contain %1 is
// shown literally.
inline QString askMove(const QString& name) {
    return QStringLiteral("메뉴 [") + name + QStringLiteral("]의 상위 메뉴를 수정하시겠습니까?");
}
inline const QString noMenuTag = QStringLiteral(" 메뉴번호를 더 만들수 없습니다.");

// Rights maintenance.
inline const QString rightsCaption = QStringLiteral("권한관리");
inline const QString btnRightsCopy = QStringLiteral("권한복사");
inline const QString rightsSaved = QStringLiteral(" 저장이 완료되었습니다.!!");
// The same message as rightsSaved without the closing exclamation marks, kept apart so each screen
// has its own wording.
inline const QString rightsSavedMobile = QStringLiteral(" 저장이 완료되었습니다.");
inline const QString selectAll = QStringLiteral("전체선택");
inline const QString clearAll = QStringLiteral("전체선택취소");
inline const QString selectRow = QStringLiteral("메뉴전체권한선택");
inline const QString clearRow = QStringLiteral("메뉴전체권한선택취소");
// The order of the arguments matters: the first is the user whose rights are read, the second the
// one who receives them. Only the second bracket has blanks inside, so "A" and "B" give "[A]" and
// "[ B ]".
inline QString askCopy(const QString& from, const QString& to) {
    return QStringLiteral("사원명 [") + from + QStringLiteral("] 님의 권한을 사원명 [ ") + to +
           QStringLiteral(" ] 님 에게 복사하시겠습니까?");
}

// Business groups and users.
inline const QString groupCaption = QStringLiteral("그룹관리");
inline const QString groupDialogCaption = QStringLiteral("그룹등록");
inline const QString groupInsertCaption = QStringLiteral("그룹 등록");
inline const QString groupEditCaption = QStringLiteral("그룹 수정");
inline const QString checkGroupName = QStringLiteral(" 그룹명칭을 확인바랍니다.!!");
inline const QString adminOnly = QStringLiteral(" 관리자만 사용할 수 있는 화면입니다.");
inline const QString userCaption = QStringLiteral("사용자관리");
inline const QString userDialogCaption = QStringLiteral("사용자등록");
inline const QString userInsertCaption = QStringLiteral("사용자 등록");
inline const QString userEditCaption = QStringLiteral("사용자 수정");
// Reads the same as wholeTree but is a separate constant, so either can be reworded without
// touching the other.
inline const QString statusAll = QStringLiteral("전체");
inline const QString statusWorking = QStringLiteral("근무자");
inline const QString statusRetired = QStringLiteral("퇴사자");
inline const QString checkUserId = QStringLiteral(" 사원번호를 확인바랍니다.!!");
inline const QString duplicateUserId = QStringLiteral(" 기존에 등록된 사원번호입니다..확인바랍니다!!");
inline const QString checkUserName = QStringLiteral(" 사용자명을  확인바랍니다.!!");
inline const QString checkPassword = QStringLiteral(" 패스워드를  확인바랍니다.!!");
inline const QString chooseAuth = QStringLiteral(" 권한구분을 선택하세요.!!");
inline const QString checkJoinDate = QStringLiteral(" 입사일을  확인바랍니다.!!");
inline const QString checkRetDate = QStringLiteral(" 퇴사일을  확인바랍니다.!!");
// Stops at an open bracket, so it is the beginning of a message and not a whole sentence like its
// neighbours.
inline const QString writeError = QStringLiteral("데이타처리에러!! (");

// Lookup columns and common codes.
inline const QString columnsCaption = QStringLiteral("검색필드관리");
inline const QString columnDialogCaption = QStringLiteral("검색필드등록");
inline const QString columnInsertCaption = QStringLiteral("검색필드 등록");
inline const QString columnEditCaption = QStringLiteral("검색필드 수정");
inline const QString checkHelpId = QStringLiteral(" 코드를 확인바랍니다.!!");
inline const QString checkFieldName = QStringLiteral(" 필드명을 확인바랍니다.!!");
inline const QString checkFieldCaption = QStringLiteral(" 필드명설명을 확인바랍니다.!!");
inline const QString codesCaption = QStringLiteral("공통코드관리");
inline const QString codeInsertCaption = QStringLiteral("공통코드등록");
inline const QString codeEditCaption = QStringLiteral("공통코드수정");
inline const QString checkTypeCode = QStringLiteral(" 대분류코드를 확인바랍니다.!!");
inline const QString checkTypeName = QStringLiteral(" 대분류명을 확인바랍니다.!!");
// Shown by TPAP0041F::DuplicateCheck for a type; duplicateCode is its counterpart for a code
// within one type.
inline const QString duplicateType = QStringLiteral(" 기존에 등록된 유형코드입니다.. 확인바랍니다");
inline const QString checkLookupCode = QStringLiteral(" 소분류코드를 확인바랍니다.!!");
inline const QString checkLookupName = QStringLiteral(" 소분류명을 확인바랍니다.!!");
inline const QString duplicateCode = QStringLiteral(" 이미 등록된 코드입니다 확인바랍니다.!!");
// Warns that the codes go too: after a yes, TPAP0040F::DeleteClick removes all codes of the type
// before the type itself.
inline const QString askDeleteType = QStringLiteral(" 소분류데이타 전체가 삭제됩니다.. 삭제하시겠습니까?");
inline const QString askDeleteCode = QStringLiteral(" 데이타를  삭제하시겠습니까?");

// Schedule and manuals.
inline const QString scheduleCaption = QStringLiteral("개발일정관리");
inline const QString scheduleDialogCaption = QStringLiteral("일정수정");
// Compared in ColumnListSql as well as shown: a layout id equal to this text means no filter. A
// node meant to list everything has to carry exactly this constant.
inline const QString wholeTree = QStringLiteral("전체");
inline const QString checkScheDate = QStringLiteral(" 개발예정일을  확인바랍니다.!!");
inline const QString checkDeptDate = QStringLiteral(" 개발완료일을  확인바랍니다.!!");
inline const QString checkCompDate = QStringLiteral(" 검수완료일을  확인바랍니다.!!");
inline const QString serverCheckFailed = QStringLiteral(" 서버파일체크중 오류발생");
inline const QString fileExists = QStringLiteral(" 서버에 이미 파일이 존재합니다 ");
// Answers two cases in ManualUploadRefusal: a name that is not of a document type, and a file
// whose first bytes mark a program or script. The types are listed here as words only;
// pattern::IsManualFileName decides, so a new type needs a change in both places.
inline const QString notDocument = QStringLiteral(" 문서 파일(xlsx, xls, hwp, doc, docx, ppt, pptx, pdf, txt)만 전송할 수 있습니다.");
// One text for an empty name, one over 30 characters, one with a backslash and one that begins
// with a dot.
inline const QString badFileName = QStringLiteral(" 파일명을 확인바랍니다.!!");
inline const QString btnUpload = QStringLiteral("파일전송");
// Qt's file dialog format: entries are separated by two semicolons and the patterns stand in
// brackets. The All File entry lets any file be picked, so the refusal of other types rests on
// ManualUploadRefusal and not on this filter.
inline const QString uploadFilter = QStringLiteral(
    "Excel File (*.xlsx);;HWP File(*.hwp);;All File(*.*);;Excel File (*.xls);;Word File(*.doc);;Word File(*.docx)");
inline const QString noScan = QStringLiteral(" 자료가 없습니다 ");

} // namespace dx::admin::texts
