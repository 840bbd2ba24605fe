/*
 * Keeps the Korean wording of the books list and the book dialog in one place, as inline constants
 * that any including source file shares. Most entries are complete texts, and their leading spaces
 * and punctuation are part of what is shown.
 */
#pragma once
// Texts the users read on the books list and the book dialog, exactly as the system words them.
#include "core/commontexts.h"

#include <QString>

namespace dx::books::texts {

inline const QString listCaption = QStringLiteral("도서등록관리");
inline const QString dialogCaption = QStringLiteral("도서등록");
inline const QString insertCaption = QStringLiteral("도서정보 등록");
inline const QString editCaption = QStringLiteral("도서정보 수정");

inline const QString bookNameLabel = QStringLiteral("도서명");
inline const QString barCodeLabel = QStringLiteral("바코드");
inline const QString footerDoubleClick = QStringLiteral("더블클릭 => 수정");

inline const QString needBarCode = QStringLiteral(" 바코드를 입력하세요.!!");
// A reference, not a copy: the wording lives in commontexts, so a change there reaches every
// screen that uses it. checkPublishDate below works the same way.
inline const QString& needBookName = commontexts::needBookName;
inline const QString checkPrice = QStringLiteral(" 정가를 확인하세요.!!");
inline const QString checkBunchNum = QStringLiteral(" 속당부수를 확인하세요.!!");
inline const QString& checkPublishDate = commontexts::checkIssueDate;
inline const QString askZeroPrice = QStringLiteral(" 정가가 0 원입니다 도서를 저장 하시겠습니까?");
inline const QString askKnownBarCode =
    QStringLiteral(" 이미 등록되어 있는 바코드입니다.   도서를 저장 하시겠습니까?");

inline const QString usedByInbound = QStringLiteral(" 입고자료에 존재하는 상품입니다.  삭제불가");
inline const QString usedByOutbound = QStringLiteral(" 매출자료에 존재하는 상품입니다.  삭제불가");
inline const QString usedByReturns = QStringLiteral(" 반품자료에 존재하는 상품입니다.  삭제불가");

// The two layout entries are identifiers rather than wording, with the same values as bookClass
// and bookSeries in books.h. Translate the captions, not these.
inline const QString classLookupLayout = QStringLiteral("BOOK_CLASS");
inline const QString classLookupCaption = QStringLiteral("도서분류조회");
inline const QString seriesLookupLayout = QStringLiteral("BOOK_SERIES");
inline const QString seriesLookupCaption = QStringLiteral("시리즈명조회");

inline const QString taxCheckCaption = QStringLiteral("(Y/N)");

} // namespace dx::books::texts
