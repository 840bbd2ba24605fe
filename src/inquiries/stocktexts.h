#pragma once
// Texts the users read on the stock inquiries, as the system words them (leading and trailing
// blanks included).
#include "core/commontexts.h"

#include <QString>

namespace dx::inquiries::texts {

// Current stock and book locations.
inline const QString currentStockCaption = QStringLiteral("현재고조회");
inline const QString locationCaption = QStringLiteral("도서위치관리");
inline const QString bookName = QStringLiteral("도서명");
inline const QString stockQty = QStringLiteral("재고부수");
inline const QString warehouse = QStringLiteral("창고구분");
inline const QString unusedOut = QStringLiteral("미사용도서제외");
inline const QString priceOut = QStringLiteral("정가하나이상인도서중 재고없는정가 제외 ");
inline const QString noStockOut = QStringLiteral("재고없는도서제외");
inline const QString& checkQty = commontexts::checkQtyBang;
inline const QString publisherCannotEdit = QStringLiteral(" 출판사는 수정할수 없습니다");
inline const QString operatorNone = QStringLiteral("None");

// The racks, in the order of the rack list.
inline const QString releLoc = QStringLiteral("출고랙");
inline const QString keepLoc = QStringLiteral("보관랙");
inline const QString bkeepLoc = QStringLiteral("반품보관랙");

// Receipts and issues by book.
inline const QString byBookCaption = QStringLiteral("도서별 수불현황");
inline const QString byPeriodCaption = QStringLiteral("기간별 재고현황");
inline const QString byPartnerCaption = QStringLiteral("도서별 수불현황(거래처별)");
inline const QString period = QStringLiteral("조회일자");
inline const QString convertedCheck = QStringLiteral("환산재고 확인");
inline const QString doubleClickHint = QStringLiteral("더블클릭 => 상세조회");
inline const QString detailCaption = QStringLiteral("출고반품조회");
inline const QString detailLayout = QStringLiteral("PCP0050");
inline const QString formulaA =
    QStringLiteral("정품재고 =  (정품이월 + 입고 + 반품이관 + 정품조정) - (출고 +정품이관 + 정품폐기)");
inline const QString formulaB =
    QStringLiteral("반품재고 =  (반품이월 + 반품 + 정품이관 + 반품조정) - (반품이관 + 반품폐기)");

} // namespace dx::inquiries::texts
