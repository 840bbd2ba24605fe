#pragma once
// The ordering site's orderer codes tied to a publisher's trading partners (ORDERPIA_MATCH): the
// list's search, the dialog's row, and the duplicate check. Every value is bound.
#include "bases/pattern/listscreen.h"
#include "core/commontexts.h"
#include "platform/middleware/sqlrequest.h"

namespace dx::orderpia {

inline const QString table = QStringLiteral("ORDERPIA_MATCH");
inline const QString keys = QStringLiteral("PUB_CODE^CUST_CODE^ORDER_CODE");

namespace texts {
inline const QString listCaption = QStringLiteral("오더피아 거래처관리");
inline const QString dialogCaption = QStringLiteral("오더피아관리");
inline const QString insertCaption = QStringLiteral("오더피아코드 등록");
inline const QString editCaption = QStringLiteral("오더피아코드 수정");
inline const QString custLabel = QStringLiteral("거래처명");
inline const QString orderLabel = QStringLiteral("오더피아 코드");
inline const QString& choosePublisher = commontexts::choosePublisherBang;
inline const QString& needPartner = commontexts::needPartner;
inline const QString needOrderCode = QStringLiteral(" 오더피아코드를 입력하세요.!!");
inline const QString duplicate = QStringLiteral(" 이미등록된 정보입니다. 확인바랍니다");
} // namespace texts

// The publisher's codes whose creator and modifier are users; a partner-name filter ("contains")
// and an orderer-code filter (the whole code) when not blank.
mw::SqlRequest SearchSql(const QString& pubCode, const QString& custName, const QString& orderCode);
QList<pattern::ListColumn> ListColumns();
// The dialog's row with the publisher's and the partner's names.
mw::SqlRequest LoadSql(const QString& pubCode, const QString& custCode, const QString& orderCode);
// 1 when the three keys exist already.
mw::SqlRequest ExistsSql(const QString& pubCode, const QString& custCode, const QString& orderCode);

} // namespace dx::orderpia
