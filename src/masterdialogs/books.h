#pragma once
// The book master's queries and save rules, shared by the books list (TPAP0060F), the book dialog
// (TPAP0061F) and the tests. Every value is bound; nothing typed is spliced into SQL text.
#include "bases/pattern/listscreen.h"
#include "bases/pattern/patternservices.h"
#include "platform/middleware/sqlrequest.h"

#include <QList>
#include <QString>

namespace dx::books {

inline const QString goodTable = QStringLiteral("DX_GOOD_MST");
inline const QString goodKeys = QStringLiteral("PUB_CODE^GOOD_CODE");
inline const QString bookClass = QStringLiteral("BOOK_CLASS");
inline const QString bookSeries = QStringLiteral("BOOK_SERIES");

// The first five characters of a publisher's book codes: PUB_CODE character 1, then 3 to 6.
QString CodePrefix(const QString& pubCode);

// The list's criteria: empty (after trimming) leaves a criterion out.
struct Criteria {
    QString grpCode;
    QString pubCode;
    QString bookName;
    QString barCode;
};
mw::SqlRequest SearchSql(const Criteria& criteria);
// The list's columns and footers, in order.
QList<pattern::ListColumn> ListColumns();

// The one book with its class and series names.
mw::SqlRequest LoadSql(const QString& pubCode, const QString& goodCode);
// The next code of the publisher. Locks the publisher's allocation until the transaction ends:
// run it in the transaction that inserts the book.
mw::SqlRequest NewCodeSql(const QString& pubCode);
// 1 when a book of any publisher has a barcode that begins with barCode, else 0.
mw::SqlRequest BarcodeTakenSql(const QString& barCode);

// What stops a delete: inbound, outbound and return lines that name the book.
QList<pattern::DeleteGuard> DeleteGuards(const QString& pubCode, const QString& goodCode);
// The archive copy of a book about to be deleted, stamped with the server time and the user.
mw::SqlRequest ArchiveSql(const QString& pubCode, const QString& goodCode, const QString& empNo);

// Class and series: name by code, code by exact name, and the lookup of a publisher's list.
mw::SqlRequest EtcNameSql(const QString& pubCode, const QString& typeCode, const QString& etcCode);
mw::SqlRequest EtcCodeSql(const QString& pubCode, const QString& typeCode, const QString& etcName);
pattern::FindRequest EtcLookup(const QString& pubCode, const QString& typeCode, const QString& typed);

// The values the save's checks look at, as the dialog holds them (numbers as text, empty when
// the field is empty; the date as "YYYYMMDD").
struct BookValues {
    QString barCode;
    QString bookName;
    QString price;
    QString bunchNum;
    QString publishDate;
};

// One check of the save, in order: a refusal stops it, a question stops it on No. field names the
// column whose editor takes the focus.
struct SaveRule {
    bool question = false;
    QString field;
    QString message;
    bool (*applies)(const BookValues&) = nullptr;
};
const QList<SaveRule>& SaveRules();

// Columns only the logistics firm's staff may change once the book exists.
const QStringList& StaffOnlyFields();

} // namespace dx::books
