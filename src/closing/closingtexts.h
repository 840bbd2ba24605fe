/*
 * Holds the wording of the closing screens as inline variables, one shared copy for the whole
 * program. Texts that other screens use too are references into commontexts, so a change there
 * shows here as well.
 */
#pragma once
// The texts the users read on the closing screens, in one place.
#include "core/commontexts.h"

#include <QString>

namespace dx::closings::texts {

inline const QString stockCaption = QStringLiteral("재고월마감");
inline const QString ledgerCaption = QStringLiteral("장부월마감");
inline const QString openingCaption = QStringLiteral("기초잔액등록");
inline const QString monthLabel = QStringLiteral("마감년월");
inline const QString locLabel = QStringLiteral("창고구분");
inline const QString dateLabel = QStringLiteral("조회일자");
inline const QString partnerLabel = QStringLiteral("거래처명");
inline const QString btnClose = QStringLiteral("마감");
inline const QString btnSave = QStringLiteral("저장");
inline const QString& choosePublisher = commontexts::choosePublisherDot;
inline const QString& choosePublisherBang = commontexts::choosePublisherBang;
inline const QString dataCaption = QStringLiteral("데이타마감관리");
// Ends in an open bracket on purpose: StatusChanged appends the failure text and the closing one.
inline const QString saveError = QStringLiteral("데이타처리에러!! (");
inline const QString closed = QStringLiteral(" 마감처리가 완료되었습니다 ");
inline const QString& nothingToSave = commontexts::nothingToSave;
inline const QString& saveFailed = commontexts::saveFailed;
inline const QString& saved = commontexts::saved;
// The month is inserted as given, so "202402" appears in the question without a dash.
inline QString askClose(const QString& month) {
    return QStringLiteral(" 마감년월 : ") + month + QStringLiteral(" 월을 마감처리 하시겠습니까?");
}

} // namespace dx::closings::texts
