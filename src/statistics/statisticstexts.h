/*
 * Keeps the Korean captions, criteria labels, messages and total-row words of the statistics
 * screens as inline constants, so each source that includes them uses one shared object per text
 * and a wording changes in one place.
 */
#pragma once
// Texts the users read on the sales and document statistics, as the system words them (leading
// and trailing blanks included).
#include "core/commontexts.h"

#include <QString>

namespace dx::statistics::texts {

// Captions.
inline const QString salesLinesCaption = QStringLiteral("기간별 매출현황");
inline const QString bookSalesCaption = QStringLiteral("도서별 매출현황");
inline const QString bookReturnsCaption = QStringLiteral("도서별 반품현황");
inline const QString bookRecyclingCaption = QStringLiteral("도서별 재생현황");
inline const QString class2Caption = QStringLiteral("배본구분2 출고현황");
inline const QString periodReturnsCaption = QStringLiteral("기간별 반품현황");
inline const QString periodInboundCaption = QStringLiteral("기간별 입고현황");
inline const QString lineChangesCaption = QStringLiteral("삭제도서 현황");
inline const QString noOrdersCaption = QStringLiteral("일일 주문없음 현황");
inline const QString periodRecyclingCaption = QStringLiteral("기간별 재생현황");
inline const QString periodWrappingCaption = QStringLiteral("기간별 랩핑현황");
inline const QString partnerSalesCaption = QStringLiteral("도서별 거래처매출현황");
inline const QString rankingCaption = QStringLiteral("기간별 출고량 순위");

// Criteria.
inline const QString period = QStringLiteral("조회기간");
inline const QString day = QStringLiteral("조회일자");
inline const QString warehouse = QStringLiteral("창고구분");
// The wording of an unrestricted choice. DocListCriteria carries such a choice as an empty inGb or
// inType, not as this word.
inline const QString all = QStringLiteral("전체");
inline const QString bookName = QStringLiteral("도서명");
inline const QString barCode = QStringLiteral("바코드");
inline const QString custName = QStringLiteral("거래처명");
inline const QString qtyChoice = QStringLiteral("부수지정");
inline const QString inType = QStringLiteral("입고구분");
inline const QString changeKind = QStringLiteral("조회구분");
// The two kinds of line change as the user reads them. DocListCriteria::gub holds them as the
// codes "D" and "U", so these words are not what the criteria carry.
inline const QString deleted = QStringLiteral("삭제");
inline const QString modified = QStringLiteral("수정");
inline const QString rank = QStringLiteral("순위");

// Messages.
inline const QString& checkQty = commontexts::checkQtyBang;
inline const QString chooseBook = QStringLiteral(" 도서를 선택하세요.!!");
inline const QString checkRank = QStringLiteral(" 순위를 확인하세요. ");

// The book lookup of the sales by partner.
inline const QString bookLookupCaption = QStringLiteral("도서조회");
// An identifier rather than a text to read: it has to stay spelled like the layout that BookLookup
// asks for.
inline const QString bookLookupLayout = QStringLiteral("GOOD_MST_VIEW");

// Total rows computed by the database.
inline const QString subtotal = QStringLiteral("소 계");
inline const QString grandTotal = QStringLiteral("총 계");

// The ranking's footer lines.
inline const QString rankSubtotal = QStringLiteral("순위소계");
// Labels the line of RankingFooter::others. With a period total of 1000 and 640 in the rows shown,
// it stands beside 360.
inline const QString rankOthers = QStringLiteral("기타합계");
inline const QString rankTotal = QStringLiteral("전체합계");

} // namespace dx::statistics::texts
