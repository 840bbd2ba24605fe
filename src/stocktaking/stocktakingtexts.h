/*
 * Holds the Korean wording of the stock-taking screens and dialogs as inline constants, so every
 * source that includes it uses the same objects. A few names are references into
 * core/commontexts.h, and a change made there shows here too. Entries with %1 or %2 are templates
 * that a caller has to fill before showing them. Some words reach beyond display, such as the name
 * given to copied entries and the prefixes of the result pairs, so rewording those touches data or
 * column names.
 */
#pragma once
// Texts the users read on the stock-taking screens and dialogs, exactly as the system words them
// (blanks included).
#include "core/commontexts.h"

#include <QString>

namespace dx::stocktaking::texts {

// Stock-taking dates.
inline const QString datesScreen = QStringLiteral("재고실사일관리");
inline const QString enterDate = QStringLiteral(" 재고조사일을 입력하세요");
inline const QString checkDate = QStringLiteral(" 재고조사일 확인하세요");

// Count start.
inline const QString startDialog = QStringLiteral("재고실사");
inline const QString chooseDate = QStringLiteral(" 실사일자를 선택하세요 ");
// Refers to the common text instead of repeating it, so this prompt can only be reworded in
// commontexts, for its other users as well.
inline const QString& choosePublisher = commontexts::choosePublisher;
inline const QString chooseId = QStringLiteral(" 실사ID 를 선택하세요 ");
inline const QString enterName = QStringLiteral(" 실사사원을 입력하세요 ");
inline const QString kindCross = QStringLiteral("크로스");
inline const QString kindNormal = QStringLiteral("일반");
inline const QString teamA = QStringLiteral("A조");
inline const QString teamB = QStringLiteral("B조");

// Count entry.
inline const QString countGood = QStringLiteral("재고조사(정품)");
inline const QString countReturned = QStringLiteral("재고조사(반품)");
inline const QString labelGood = QStringLiteral("( 정품재고 )");
inline const QString labelReturned = QStringLiteral("( 반품재고 )");
inline const QString enterLocation = QStringLiteral(" 위치번호를 입력바랍니다 ");
inline const QString enterBookName = QStringLiteral(" 도서명을 입력바랍니다 ");
inline const QString& noBookForBarcode = commontexts::noBookForBarcode;
inline const QString& checkQty = commontexts::checkQty;
inline const QString& checkPrice = commontexts::checkPrice;
inline const QString askDeleteBook = QStringLiteral(" 도서명 : ");
inline const QString& askDeleteTail = commontexts::askDelete;
inline const QString& askExcel = commontexts::askExcel;
inline const QString bookSearch = QStringLiteral("도서조회");
inline const QString searchAfterEntry = QStringLiteral("등록후 도서검색");
inline const QString calculator = QStringLiteral("계산기(F2)");
// %1 takes the detail of the failure; for an entry that is no longer there, this is the entry
// number thrown by UpdateCountQty.
inline const QString writeError = QStringLiteral("데이타처리에러!! (%1)");

// Count edit and team copy.
inline const QString editDialog = QStringLiteral("재고실사수정");
inline const QString copyA = QStringLiteral("선택 A조 복사");
inline const QString copyB = QStringLiteral("선택 B조 복사");
inline const QString noTargetId = QStringLiteral(" 처리할 실사ID가 없습니다  ");
// The name CopySilsaStock's entries are kept under, so it is stored data as well as wording:
// entries already copied would keep the old name after a change.
inline const QString copiedUserName = QStringLiteral("재고처리");

// Counts by team.
inline const QString teamGood = QStringLiteral("조별재고조사현황(정품)");
inline const QString teamReturned = QStringLiteral("조별재고조사현황(반품)");
inline const QString chooseDateSearch = QStringLiteral(" 실사일자를 선택하세요.!!");
inline const QString& choosePublisherSearch = commontexts::choosePublisherBang;
inline const QString chooseTeam = QStringLiteral(" 재고조사조를 선택하세요.!!");
inline const QString crossOnly = QStringLiteral(" 크로스조만 처리가 가능합니다  ");
// Display text only. The team counts screen keeps "Y" and "N" as the items' data and decides by
// those, so rewording cannot change which teams are listed.
inline const QString kindCrossTeam = QStringLiteral("크로스조");
inline const QString kindNormalTeam = QStringLiteral("일반조");
inline const QString differOnly = QStringLiteral("차이나는 도서만조회");
// Ticking this leaves the counts off the printed sheet; the rows in the grid stay as they are.
inline const QString noCounts = QStringLiteral("부수미출력");
// Names the key handled in TTeamCountsScreen::MemberKeyDown; change both together.
inline const QString editHint = QStringLiteral("[ F5=>수정 ]");
inline const QString sheetCaption = QStringLiteral("조별재고조사현황");
inline const QString sheetGood = QStringLiteral("정 품 재 고 조 사");
inline const QString sheetReturned = QStringLiteral("반 품 재 고 조 사");

// Results and adjustment.
inline const QString resultsGood = QStringLiteral("재고조사결과(정품)");
inline const QString resultsReturned = QStringLiteral("재고조사결과(반품)");
inline const QString difference = QStringLiteral("차이부수 적용");
inline const QString enterDifference = QStringLiteral(" 차이부수를 입력하세요 ");
// %1 is the publisher and %2 the date. Fill both in one arg(name, date) call: with chained calls,
// a "%2" inside a publisher's name would be replaced too.
inline const QString askSystemStock = QStringLiteral("출판사 [ %1 ] 의 %2 일자 전산재고를 처리하시겠습니까?");
inline const QString askAdjust = QStringLiteral("출판사 [ %1 ] 의 %2 일자 재고조정을 처리하시겠습니까?");
inline const QString askNoCounts = QStringLiteral("실사데이타가 없습니다.. 재고조정을 처리하시겠습니까?");
inline const QString adjusted = QStringLiteral("재고조정이 완료되었습니다");
// The same when the stock of the date changed after it was recorded: the lines and the copies booked.
inline const QString adjustedOnStockNow = QStringLiteral(
    "재고조정이 완료되었습니다\n\n전산재고 처리 후 확정되거나 취소된 전표가 있어 현재 재고를 기준으로 조정되었습니다.\n"
    "조정 내역은 화면의 차이부수와 다릅니다 (조정 %1건, 조정부수 %2).");
inline const QString adjustDialog = QStringLiteral("조정반영일자");
inline const QString beforeDate = QStringLiteral(" 재고실사일 이전 날짜로 조정 처리할수 없습니다 ");
// Prefixes of the numbered pair columns of ResultsPivotSql: pair 2 is "위치번호2" and "부수2". They have
// to agree with the names the query gives its columns.
inline const QString locationPrefix = QStringLiteral("위치번호");
inline const QString copiesPrefix = QStringLiteral("부수");

} // namespace dx::stocktaking::texts
