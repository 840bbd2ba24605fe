#pragma once
// The partner ledgers: one partner ('P', "매출처원장"), a partner group ('G', "매출처원장(그룹)")
// or one partner line by line ('D', "매출처원장(상세)") over a period, from the server's
// dx_cust_ledger; the summary of a result; the drill-down into a slip's lines; the reconciliation
// notes' cancel, the same statement and row policies as the notes screen's. Every value is bound.
#include "bases/inquiryframe/inquirycolumns.h"
#include "bases/pattern/patternservices.h"
#include "core/commontexts.h"
#include "platform/middleware/sqlrequest.h"

#include <QDate>

namespace dx::ledgers {

enum class Kind { Partner, Group, Detailed };

namespace texts {
inline const QString partnerCaption = QStringLiteral("매출처원장");
inline const QString groupCaption = QStringLiteral("매출처원장(그룹)");
inline const QString detailCaption = QStringLiteral("매출처원장(상세)");
inline const QString& choosePartner = commontexts::choosePartnerDot;
inline const QString chooseGroup = QStringLiteral(" 거래처 그룹을 선택하세요. ");
inline const QString& choosePublisher = commontexts::choosePublisherDot;
inline const QString askDeleteNote = QStringLiteral("장부대조 데이타를 삭제하시겠습니까?");
inline const QString noteHint = QStringLiteral("[ 장부대조 : 등록 => Insert, 수정 => BackSpace, 삭제 => Delete]");
inline const QString drillHint = QStringLiteral("더블클릭 => 상세조회");
inline const QString noBalance = QStringLiteral("잔고 미출력");
} // namespace texts

QString KindCode(Kind k);
mw::SqlRequest SearchSql(Kind k, const QString& pubCode, const QString& code, const QDate& from, const QDate& to);
QList<inquiry::InquiryColumn> Columns(Kind k);

// The summary panel: the sums of the result's rows.
struct Summary {
    double iw = 0, mc = 0, bi = 0, sg = 0, ct = 0;
    double sun() const { return mc - bi; }
    double gm() const { return iw + mc + ct - bi - sg; }
};

// The lines of a slip ("11") or a return ("12") for the drill-down, layout "PCP0010".
pattern::FindRequest LinesLookup(const QString& gubnIdx, const QString& pubCode, const QString& date, const QString& num);

// The reconciliation note's cancel (CANCEL_YN 'Y' and who and when).
mw::SqlRequest CancelNoteSql(const QString& pubCode, const QString& date, const QString& num);

// The partner's telephone, fax and address for the printed ledger; for a group the numbers of
// the first of its partners the database returns, and no address.
mw::SqlRequest ContactSql(Kind k, const QString& pubCode, const QString& code);

// The partner lookup (active partners, "CUST_VIEW") and the group lookup ("CUST_GRP").
pattern::FindRequest PartnerLookup(const QString& pubCode, const QString& typed);
pattern::FindRequest GroupLookup(const QString& pubCode, const QString& typed);
mw::SqlRequest PartnerNameSql(const QString& pubCode, const QString& code);
mw::SqlRequest PartnerCodeSql(const QString& pubCode, const QString& name);
mw::SqlRequest GroupNameSql(const QString& pubCode, const QString& code);
mw::SqlRequest GroupCodeSql(const QString& pubCode, const QString& name);

} // namespace dx::ledgers
