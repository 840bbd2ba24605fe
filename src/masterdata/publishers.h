#pragma once
// The publisher master's queries and save rules, shared by the publishers list (TPAP0070F), the
// publisher dialog (TPAP0071F) and the tests. The ordering-site password is never part of a
// row's query: it is read and written only through the server's two functions for it.
#include "bases/pattern/listscreen.h"
#include "platform/middleware/sqlrequest.h"

#include <QList>
#include <QString>

namespace dx::publishers {

inline const QString pubTable = QStringLiteral("DX_PUB_MST");
inline const QString pubKeys = QStringLiteral("PUB_CODE");

namespace texts {
inline const QString listCaption = QStringLiteral("출판사관리");
inline const QString dialogCaption = QStringLiteral("출판사등록");
inline const QString insertCaption = QStringLiteral("출판사 등록");
inline const QString editCaption = QStringLiteral("출판사 수정");
inline const QString nameLabel = QStringLiteral("출판사명");
inline const QString storeLabel = QStringLiteral("창고구분");
inline const QString storeAll = QStringLiteral("전체");
inline const QString needStore = QStringLiteral(" 창고구분을 선택하세요.!!");
inline const QString needName = QStringLiteral(" 출판사명을 입력하세요.!!");
inline const QString needNameAlt = QStringLiteral(" 표기명칭을 입력하세요.!!");
inline const QString needTaxRegNum = QStringLiteral(" 사업자번호를 입력하세요.!!");
inline const QString needRepName = QStringLiteral(" 대표자명을 입력하세요.!!");
inline const QString statementHeading = QStringLiteral("거 래 명 세 서");
inline const QString zipButton = QStringLiteral("우편번호");
} // namespace texts

// Every column of DX_PUB_MST but the ordering-site password, in table order.
const QStringList& RowColumns();

// The publishers of the group (never the logistics firm's own row) whose modifier is a user;
// name and store class as criteria ("0" or empty: every class).
mw::SqlRequest SearchSql(const QString& grpCode, const QString& name, const QString& storeGb);
QList<pattern::ListColumn> ListColumns();

mw::SqlRequest LoadSql(const QString& pubCode);
// The next code of the group. Locks the group's allocation until the transaction ends.
mw::SqlRequest NewCodeSql(const QString& grpCode);
// The ordering-site password in clear (for the users the server allows), and its change.
mw::SqlRequest OrderPasswordSql(const QString& pubCode);
mw::SqlRequest SetOrderPasswordSql(const QString& pubCode, const QString& password);

// The save's checks in order: a refusal when the value (trimmed; the registration number also
// without blanks) is empty. field names the column whose editor takes the focus.
struct Required {
    QString field;
    QString message;
};
const QList<Required>& RequiredFields();
bool IsMissing(const QString& field, const QString& value);

// Columns only the logistics firm's staff change; a publisher's own user never writes them.
const QStringList& StaffOnlyFields();

} // namespace dx::publishers
