#pragma once
// The trading-partner master's queries and rules, shared by the partners list (TPAP0080F), the
// partner dialog (TPAP0081F, also the entry through which the order imports register a partner)
// and the tests. Every value is bound; nothing typed is spliced into SQL text.
#include "bases/pattern/listscreen.h"
#include "bases/pattern/patternservices.h"
#include "core/commontexts.h"
#include "platform/middleware/sqlrequest.h"

#include <QList>
#include <QString>
#include <optional>

namespace dx::partners {

inline const QString custTable = QStringLiteral("DX_CUST_MST");
inline const QString custKeys = QStringLiteral("PUB_CODE^CUST_CODE");

namespace texts {
inline const QString listCaption = QStringLiteral("거래처관리");
inline const QString dialogCaption = QStringLiteral("거래처등록");
inline const QString insertCaption = QStringLiteral("거래처 등록");
inline const QString editCaption = QStringLiteral("거래처 수정");
inline const QString nameLabel = QStringLiteral("거래처명");
inline const QString& needName = commontexts::needPartnerName;
inline const QString& needNameAlt = commontexts::needShortName;
inline const QString& needStatus = commontexts::needPartnerStatus;
inline const QString& needOutType = commontexts::needOutType;
inline const QString& needCustType = commontexts::needPartnerType;
inline const QString checkEndDate = QStringLiteral(" 거래종료일을 확인하세요.!!");
inline const QString usedBySales = QStringLiteral(" 매출자료에 존재하는 거래처입니다.  삭제불가");
inline const QString usedByReturns = QStringLiteral(" 반품자료에 존재하는 거래처입니다.  삭제불가");
inline const QString menuBulkRate = QStringLiteral("대표출고율 일괄 수정");
inline const QString menuRegister = QStringLiteral("대표거래처로등록");
inline const QString rateCaption = QStringLiteral("대표출고율수정");
inline const QString ratePrompt = QStringLiteral(" 수정할 대표출고율을 입력하시기 바랍니다. ");
inline const QString& rateNotNumeric = commontexts::digitsOnlyRetype;
inline const QString rateOutOfRange = QStringLiteral(" 대표출고율 확인바랍니다.");
inline const QString askBulkRate = QStringLiteral(" 대표출고율이 0 인 거래처의 대표출고율을 일괄 수정 하시겠습니까?");
inline const QString& saved = commontexts::saved;
inline const QString& saveFailed = commontexts::saveFailed;
inline const QString askRegister = QStringLiteral("대표 거래처로 등록하시겠습니까?");
inline const QString registered = QStringLiteral("대표 거래처 등록이 완료되었습니다");
inline const QString copyButton = QStringLiteral("대표거래처 조회(F5)");
inline const QString copyCaption = QStringLiteral("대표거래처조회");
inline const QString& copyPrompt = commontexts::partnerNamePrompt;
inline const QString copyLookupLayout = QStringLiteral("CUST_VIEW");
inline const QString copyLookupCaption = QStringLiteral("거래처조회");
inline const QString groupLookupLayout = QStringLiteral("CUST_GRP");
inline const QString groupLookupCaption = QStringLiteral("그룹거래처조회");
inline const QString firmLookupLayout = QStringLiteral("DX_CUST_GRP");
inline const QString firmLookupCaption = QStringLiteral("볼탄거래처조회");
inline const QString zipButton = QStringLiteral("우편번호");
inline const QString zipButton2 = QStringLiteral("우편번호2");
inline const QString checkCaption = QStringLiteral("(Y/N)");
inline const QString nameAltNote = QStringLiteral("(사업자등록증상호)");
inline const QString addr2Note = QStringLiteral("(기타)");
} // namespace texts

// The first four characters of a publisher's partner codes: PUB_CODE character 1, then 4 to 6.
QString CodePrefix(const QString& pubCode);

// The partners of the group's publishers whose modifier is a user; publisher and name (a
// "contains" filter) narrow it when not blank.
mw::SqlRequest SearchSql(const QString& grpCode, const QString& pubCode, const QString& name);
// The list's columns; the publisher's name only for the logistics firm's staff.
QList<pattern::ListColumn> ListColumns(bool staff);

// The one partner with its group's and its firm-wide partner's names.
mw::SqlRequest LoadSql(const QString& pubCode, const QString& custCode, const QString& grpCode);
// The next code of the publisher. Locks the publisher's allocation until the transaction ends.
mw::SqlRequest NewCodeSql(const QString& pubCode);

// What stops a delete: any outbound or return slip header of the partner, cancelled or not.
QList<pattern::DeleteGuard> DeleteGuards(const QString& pubCode, const QString& custCode);
// The archive copy of a partner about to be deleted, stamped with the server time and the user.
mw::SqlRequest ArchiveSql(const QString& pubCode, const QString& custCode, const QString& empNo);

// The bulk rate's answer: the rate, or the message that refuses it. Points are allowed as in a
// decimal number, but it must be one ("1.2.3" is refused as not numeric); 0 to 100.
struct RateAnswer {
    std::optional<double> rate;
    QString refusal;
};
RateAnswer ParseRate(const QString& answer);
// The rate of one partner that has none (0) yet.
mw::SqlRequest SetRateSql(const QString& pubCode, const QString& custCode, double rate);

// The register as a representative partner; its one value is the procedure's ERR_MSG.
mw::SqlRequest RegisterSql(const QString& pubCode, const QString& custCode, const QString& grpCode,
                                const QString& empNo);

// The copy from a representative partner: the lookup, the row, and the columns copied.
pattern::FindRequest RepresentativeLookup(const QString& grpCode, const QString& name);
mw::SqlRequest RepresentativeSql(const QString& grpCode, const QString& custCode);
const QStringList& CopiedColumns();

// Partner groups (the publisher's CUST_GRP list) and firm-wide partners (DX_CUST_GRP of the group).
pattern::FindRequest GroupLookup(const QString& pubCode, const QString& typed);
mw::SqlRequest GroupNameSql(const QString& pubCode, const QString& code);
mw::SqlRequest GroupCodeSql(const QString& pubCode, const QString& name);
pattern::FindRequest FirmLookup(const QString& grpCode, const QString& typed);
mw::SqlRequest FirmNameSql(const QString& grpCode, const QString& code);
mw::SqlRequest FirmCodeSql(const QString& grpCode, const QString& name);

// The save's checks in order, on the dialog's values.
struct Values {
    QString name, nameAlt, status, outType, custType, endDate;
};
struct SaveRule {
    QString field;
    QString message;
    bool (*applies)(const Values&) = nullptr;
};
const QList<SaveRule>& SaveRules();

// Columns only the logistics firm's staff change once the partner exists.
const QStringList& StaffOnlyFields();

} // namespace dx::partners
