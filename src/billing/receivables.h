#pragma once
// The receivable entries staff record by hand: collections (AR_COLL_TBL), balance adjustments
// (AR_PAY_CTRL) and ledger reconciliation notes (AR_CON_TRX). One family: each kind states its
// table, its columns, its texts and whether a saved or cancelled entry of a past month closes the
// partner's month again. The lists' search, the dialogs' row, the numbers, the cancel and the
// re-closing are here, callable without a window; every value is bound.
#include "bases/pattern/listscreen.h"
#include "bases/pattern/lookupfield.h"
#include "core/commontexts.h"
#include "platform/middleware/sqlrequest.h"

#include <QDate>

namespace dx::receivables {

enum class Kind { Collection, Adjustment, Note };

struct EntryKind {
    Kind kind;
    QString table;      // AR_COLL_TBL ...
    QString dateField;  // COLL_DATE ...
    QString numField;   // COLL_NUM ...
    QString gbType;     // the common-code type of the class column shown as GB_NAME
    QString gbField;    // COLL_GB, CTRL_GB, CONT_GB
    QString amountField; // COLL_AMT, CTRL_AMT; empty for notes
    int gbNameLength;   // characters of the class name shown
    bool recloses;      // a saved or cancelled entry of a past month closes the month again
    QString listCaption;
    QString insertCaption;
    QString editCaption;
    QString dateCaption; // the list's and dialog's date caption
    QString gbCaption;
    QString keyNames() const { return QStringLiteral("PUB_CODE^") + dateField + u'^' + numField; }
};

const EntryKind& Collections();
const EntryKind& Adjustments();
const EntryKind& Notes();

namespace texts {
inline const QString& choosePublisher = commontexts::choosePublisherBang;
inline const QString checkPartner = QStringLiteral(" 거래처를 확인하세요.!!");
inline const QString checkCollAmount = QStringLiteral(" 수금금액을 확인하세요.!!");
inline const QString& checkIssueDate = commontexts::checkIssueDate;
inline const QString checkMaturityDate = QStringLiteral(" 만기일자를 확인하세요.!!");
inline const QString chooseCtrlGb = QStringLiteral(" 조정구분을 선택하세요.!!");
inline const QString checkCtrlAmount = QStringLiteral(" 조정금액을 확인하세요.!!");
inline const QString chooseContGb = QStringLiteral(" 대조구분을 선택하세요.!!");
inline const QString needComments = QStringLiteral(" 비고사항을 입력하세요.!!");
inline const QString recloseFailed = QStringLiteral("장부 월마감 처리시 에러가 발생했습니다.. 전산팀에 확인요청 바랍니다");
inline const QString& askDelete = commontexts::askDelete;
inline const QString partnerLabel = QStringLiteral("거래처명");
inline const QString periodLabel = QStringLiteral("조회일자");
inline const QString partnerLookupCaption = QStringLiteral("거래처조회");
} // namespace texts

// The list: the publisher's live entries of the period with the partner's name, the last
// editor's name (blank when that user is gone: the entry is still listed and summed) and the class
// names; a partner-name filter ("contains", trimmed) when not blank.
mw::SqlRequest SearchSql(const EntryKind& k, const QString& pubCode, const QString& custName, const QDate& from,
                         const QDate& to);
QList<pattern::ListColumn> ListColumns(const EntryKind& k);

// The dialog's row: the live entry of the key with its partner's name (no row for a key that
// matches nothing, as an insert's "xxx" or "99999").
mw::SqlRequest LoadSql(const EntryKind& k, const QString& pubCode, const QString& date, const QString& num);
// The next number of the date and publisher, cancelled entries counted, from the server.
mw::SqlRequest NextNumberSql(const EntryKind& k, const QString& date, const QString& pubCode);

// The logical cancel of one entry.
mw::SqlRequest CancelSql(const EntryKind& k, const QString& pubCode, const QString& date, const QString& num);

// Whether an entry of entryDate lies in a month before the server's current month.
bool MonthIsPast(const QString& entryDate, const QDate& serverToday);
// Closes the partner's month of the entry and the later closed months again (IO_CLOSE_CUST_CODE);
// answers ERR_MSG ("OK" on success).
QString CloseMonthAgain(const QString& month, const QString& pubCode, const QString& custCode);
// After a save or cancel of an entry: for the kinds that re-close and a past month, the re-close;
// its failure is shown with the family's message. The entry is not touched either way.
void AfterEntryWritten(const EntryKind& k, const QString& entryDate, const QString& pubCode,
                       const QString& custCode);

// The partner lookup of the dialogs (active partners, layout "CUST_VIEW") and the name resolvers.
pattern::FindRequest PartnerLookup(const QString& pubCode, const QString& typed);
mw::SqlRequest PartnerNameSql(const QString& pubCode, const QString& custCode);
mw::SqlRequest PartnerCodeSql(const QString& pubCode, const QString& custName);

// The common codes of a type in use, ordered by code: code and name.
QList<QPair<QString, QString>> CodeList(const QString& type);

// Collections of these types are bills: only they keep an issue and a due date.
bool IsBill(const QString& collType);

} // namespace dx::receivables
