#pragma once
// The grid editors of outbound rates (by partner, by book) and of new-book quantities: their
// queries, the one upsert per changed row, the bulk change's answer, the rate copies and the
// pickers. Every value is bound; nothing typed is spliced into SQL text.
#include "bases/pattern/listscreen.h"
#include "bases/pattern/patternservices.h"
#include "core/commontexts.h"
#include "platform/middleware/sqlrequest.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

namespace dx::rategrids {

namespace texts {
inline const QString partnerCaption = QStringLiteral("거래처별 출고율관리");
inline const QString bookCaption = QStringLiteral("도서별 출고율 관리");
inline const QString quantityCaption = QStringLiteral("신간배본정보관리");
inline const QString partnerLabel = QStringLiteral("거래처");
inline const QString bookLabel = QStringLiteral("도서명");
inline const QString classLabel = QStringLiteral("신간구분");
inline const QString& choosePublisher = commontexts::choosePublisherDot;
inline const QString& choosePartner = commontexts::choosePartnerDot;
inline const QString chooseBookSearch = QStringLiteral(" 도서명을 선택하세요. ");
inline const QString& chooseBook = commontexts::chooseBook;
inline const QString chooseClass = QStringLiteral(" 신간구분을 선택하세요. ");
inline const QString& nothingToSave = commontexts::nothingToSave;
inline const QString& saved = commontexts::saved;
inline const QString& saveFailed = commontexts::saveFailed;
inline const QString menuBulkRate = QStringLiteral("출고율 일괄변경");
inline const QString menuBulkQty = QStringLiteral("부수 일괄변경");
inline const QString menuCustCopy = QStringLiteral("거래처 출고율 복사");
inline const QString menuGoodCopy = QStringLiteral("도서 출고율 복사");
inline const QString bulkRateCaption = QStringLiteral("출고율변경");
inline const QString& bulkRatePrompt = commontexts::newRatePrompt;
inline const QString bulkQtyCaption = QStringLiteral("부수변경");
inline const QString bulkQtyPrompt = QStringLiteral("변경할 부수를 입력하세요");
inline const QString& digitsOnly = commontexts::digitsOnly;
inline const QString& badRate = commontexts::badRate;
inline const QString badQty = QStringLiteral(" 잘못입력된 부수입니다 ");
inline const QString custCopyCaption = QStringLiteral("거래처출고율복사");
inline const QString custCopyPrompt = QStringLiteral("복사할 거래처명을 입력하세요");
inline const QString goodCopyCaption = QStringLiteral("도서출고율복사");
inline const QString goodCopyPrompt = QStringLiteral("복사할 도서명을 입력하세요");
inline const QString sameCust = QStringLiteral(" 복사할 거래처와 현재 거래처가 동일합니다 ");
inline const QString sameGood = QStringLiteral(" 복사할 도서와 현재 도서가 동일합니다 ");
inline QString askCustCopy(const QString& name) {
    return QStringLiteral("거래처 [ ") + name + QStringLiteral(" ] 의 출고율자료를 복사하시겠습니까?");
}
inline QString askGoodCopy(const QString& name) {
    return QStringLiteral("도서명 [ ") + name + QStringLiteral(" ] 의 출고율자료를 복사하시겠습니까?");
}
inline const QString qtyFooter = QStringLiteral("일괄변경=>오른쪽마우스클릭");
} // namespace texts

// The columns of a rate grid: the key (with the row count), the name, and the edited rate.
QList<pattern::ListColumn> RateColumns(const char* keyField, const char16_t* keyCaption, const char* nameField,
                                       const char16_t* nameCaption);

// The grid's queries. Each row carries its keys and its value as read (OLD_RATE, OLD_QTY).
mw::SqlRequest PartnerRatesSql(const QString& pubCode, const QString& custCode, const QString& bookName);
mw::SqlRequest BookRatesSql(const QString& pubCode, const QString& goodCode, const QString& custName);
mw::SqlRequest NewBookQtySql(const QString& pubCode, const QString& newGub);

// One row's write: inserted, or updated when the keys exist.
mw::SqlRequest UpsertRateSql(const QString& pubCode, const QString& custCode, const QString& goodCode,
                                  const QVariant& rate, const QString& empNo);
mw::SqlRequest UpsertQtySql(const QString& pubCode, const QString& newGub, const QString& custCode,
                                 const QVariant& base, const QString& empNo);

// Whether an edited value differs from its value as read; two empty values are equal.
bool ValuesDiffer(const QVariant& value, const QVariant& asRead);

// The bulk change's answer: whole numbers only, 0 to max.
struct BulkAnswer {
    std::optional<double> value;
    QString refusal;
};
BulkAnswer ParseBulk(const QString& answer, double max, const QString& outOfRange);

// The statements in one transaction of the data module: all written, or none (the transaction is
// rolled back and the failure thrown on).
void WriteAll(const QList<mw::SqlRequest>& statements);

// The copies; their one value is the procedure's ERR_MSG.
mw::SqlRequest CustCopySql(const QString& pubCode, const QString& target, const QString& source,
                                const QString& empNo);
mw::SqlRequest GoodCopySql(const QString& pubCode, const QString& target, const QString& source,
                                const QString& empNo);

// Pickers: partners of the publisher (active ones in the lookup), books of the group's
// publisher in the book view, and the publisher's new-book classes.
pattern::FindRequest PartnerLookup(const QString& pubCode, const QString& typed);
mw::SqlRequest PartnerNameSql(const QString& pubCode, const QString& code);
mw::SqlRequest PartnerCodeSql(const QString& pubCode, const QString& name);
pattern::FindRequest BookLookup(const QString& grpCode, const QString& pubCode, const QString& typed);
mw::SqlRequest BookNameSql(const QString& pubCode, const QString& code);
mw::SqlRequest BookCodeSql(const QString& pubCode, const QString& name);
mw::SqlRequest NewBookClassesSql(const QString& pubCode);

} // namespace dx::rategrids
