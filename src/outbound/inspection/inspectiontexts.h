/*
 * Keeps the inspection's message texts as constants, grouped in one nested namespace per screen or
 * dialog so that the same short name can stand for different wording in each. Being inline, a
 * constant is one object however many sources include the header. Names declared as references
 * hold no text of their own: they stand for a text defined elsewhere, and rewording that text
 * changes each place that shares it.
 */
#pragma once
// The texts the users read on the inspection screens and dialogs, in one place.
#include "core/commontexts.h"
#include "outbound/outboundtexts.h"

#include <QString>

namespace dx::outbound::inspect::texts {

// The server's refusal of copies beyond the order, which the inspection also words itself.
inline const QString overOrder = QStringLiteral("검수부수가 주문부수를 초과할수 없습니다");

// The slip finder.
inline const QString noSlipPicked = QStringLiteral(" 선택된 데이타가 없습니다");

// The inspection screen.
namespace screen {
inline const QString caption = QStringLiteral("출고검수");
// Shown when no header is found for the slip; the slip already open is left as it is.
inline const QString noSlip = QStringLiteral(" 주문번호에 해당하는 데이타가 없습니다 ");
inline const QString notPrinted = QStringLiteral(" 명세서 미출력된 전표입니다 ");
inline const QString inspected = QStringLiteral(" 검수완료된 전표입니다.. 데이타를 수정할수 없습니다");
inline const QString inspectedNoDelete = QStringLiteral(" 검수완료된 전표입니다... 삭제할수 없습니다 ");
inline const QString& noBook = commontexts::noBookForBarcode;
inline const QString notOnSlip = QStringLiteral("출고정보에 없는 도서입니다 확인바랍니다..!!!");
// %1 is a placeholder to be filled with arg(); it has to stay in the text when the wording
// changes.
inline const QString askDelete = QStringLiteral("[ %1 ] 데이타를 삭제하시겠습니까?");
inline const QString askDeleteAll = QStringLiteral(" 검수데이타를 전체  삭제하시겠습니까?");
inline const QString askDeleteLine = QStringLiteral(" 선택된 검수데이타를 삭제하시겠습니까?");
inline const QString copiesCaption = QStringLiteral("부수수정");
inline const QString copiesPrompt = QStringLiteral(" 수정할 부수를 입력 바랍니다. ");
inline const QString& digitsOnly = commontexts::digitsOnlyRetype;
inline const QString badCopies = QStringLiteral(" 변경 부수를 확인바랍니다.");
inline const QString sameCopies = QStringLiteral(" 변경할 부수와 현재 부수가 같습니다.");
inline const QString noScans = QStringLiteral(" 검수데이타가 존재하지 않습니다.. 덩이분리를 추가할수 없습니다 ");
inline const QString lastIsSplit = QStringLiteral(" 마지막자료가 덩이분리입니다.. 덩이분리를 추가할수 없습니다 ");
// More than a caption: the scan grid compares a row's BAR_CODE with this text to style the split
// rows. If the two differ by even one character, the row is drawn plain.
inline const QString split = QStringLiteral("덩이분리");
inline const QString noName = QStringLiteral(" 검색명을 입력바랍니다 ");
inline const QString qtyCaption = QStringLiteral("수량수정");
inline const QString qtyPrompt = QStringLiteral("수정할 수량을 입력하세요");
// Asked for in two steps: letters get this message, while a typed 0 consists of digits and gets
// the next one.
inline const QString qtyDigits = QStringLiteral(" 숫자만 입력가능합니다.. 확인바랍니다");
inline const QString qtyPositive = QStringLiteral(" 0 보다 큰 숫자만 가능합니다.. 확인바랍니다");
inline const QString writeError = QStringLiteral("데이타처리에러!! (%1)");
// File names, not wording: they must agree with the names of the sound files to the letter.
inline const QString wavNotOnSlip = QStringLiteral("주문에없는도서입니다.wav");
inline const QString wavDone = QStringLiteral("완료.wav");
// Short outcomes for the scan history: written, not written, error, and copies changed.
inline const QString historyWritten = QStringLiteral("기록");
inline const QString historyNotWritten = QStringLiteral("기록안됨");
inline const QString historyFailed = QStringLiteral("오류");
inline const QString historyCopies = QStringLiteral("부수수정");
} // namespace screen

// The combined packing dialog.
namespace packing {
inline const QString noOrder = QStringLiteral(" 주문번호를 입력바랍니다 ");
// Refers to the screen's text, so the screen namespace has to stand before this one.
inline const QString& noSlip = screen::noSlip;
inline const QString notInspected = QStringLiteral(" 검수가 미완료된 전표입니다 ");
inline const QString masterNotParcel = QStringLiteral(" 택배전표만 합포장 처리가 가능합니다 ");
inline const QString alreadyIncluded = QStringLiteral(" 이미 귀속주문번호로 처리된 주문번호입니다. 확인바랍니다");
inline const QString checkNumber = QStringLiteral(" 주문번호를 확인바랍니다 ");
inline const QString inList = QStringLiteral(" 이미등록되어 있는 주문번호입니다");
inline const QString same = QStringLiteral(" 주문번호와 귀속주문번호는 같을수가 없습니다");
inline const QString otherPub = QStringLiteral(" 주문번호의 출판사와 귀속주문번호의 출판사가 같지 않습니다");
// Worded as a question, unlike the differing publisher above, which is a plain statement.
inline const QString askOtherCust = QStringLiteral("주문번호의 거래처와 귀속주문번호의 거래처가 같지 않습니다 합포장을 처리하시겠습니까?");
inline const QString includeNotParcel = QStringLiteral(" 택배전표만 처리가 가능합니다 ");
inline const QString pairDone = QStringLiteral(" 이미 주문번호와 귀속주문번호가 처리되어 있습니다. 확인바랍니다");
inline const QString& askDelete = commontexts::askDeleteSelected;
inline const QString& askDeleteAll = outboundtexts::askDeleteAll;
inline const QString askSave = QStringLiteral("조회된 주문번호를 합포장처리  하시겠습니까?");
inline const QString noBoxes = QStringLiteral(" 포장 사이즈값중 하나이상의 값을 입력하세요.!!");
inline const QString& negative = outboundtexts::noNegative;
inline const QString saveError = QStringLiteral(" 합포장 등록시 에러발생 ");
inline const QString saved = QStringLiteral(" 합포장등록이 완료되었습니다 ");
inline const QString& askClose = commontexts::askCloseUnsaved;
} // namespace packing

// The label reprint dialog.
namespace reprint {
inline const QString& badLump = outboundtexts::checkLump;
inline const QString noOrder = QStringLiteral(" 주문번호를 입력하세요.!!");
inline const QString noPallet = QStringLiteral(" 파레트 수량을 입력하세요.!!");
// Speaks of the slip number, where the screen's noSlip speaks of the order number; the two are
// separate texts and are changed separately.
inline const QString noSlip = QStringLiteral(" 전표번호에 해당하는 데이타가 없습니다");
inline const QString& notPrinted = outboundtexts::statementNotPrinted;
inline const QString askReprint = QStringLiteral(" 이미 라벨출력된 전표입니다..  재출력하시겠습니까?");
inline const QString needUpdate = QStringLiteral(" 라벨 재출력시 덩이수수정 체크박스를 체크해야지만 출력이 가능합니다");
inline const QString zeroLump = QStringLiteral(" 덩이수 0 입니다.  확인바랍니다  ");
} // namespace reprint

// The slip labels.
namespace labels {
inline const QString askNotInspected = QStringLiteral("검수 미완료된 전표입니다 라벨 출력하시겠습니까?");
inline const QString zeroLump = QStringLiteral(" 덩이수가 0 인 전표입니다.  확인바랍니다  ");
// Shares the reprint dialog's wording, not the screen's, and so needs the reprint namespace before
// it.
inline const QString& noSlip = reprint::noSlip;
inline const QString& notPrinted = outboundtexts::statementNotPrinted;
} // namespace labels

} // namespace dx::outbound::inspect::texts
