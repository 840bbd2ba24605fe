#pragma once
// Stock-taking without a window: the count context a count screen is bound to, the lists of the
// start dialog, what a scan is, the checks of a typed quantity, the count entries' reads and
// writes, the teams of a cross group and their counts side by side, the team copy, and the results
// with their location pairs, the recording of the system stock and the adjustment. The screens
// TPEP0010F to TPEP0070F and their dialogs call these; all of them run on the data module's session.
#include "bases/pattern/patternservices.h"
#include "platform/middleware/sqlrequest.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

namespace dx::stocktaking {

using mw::SqlRequest;

// Good stock (grade "A", counted in A_QTY) or returned stock (grade "B", in B_QTY).
enum class Grade { Good, Returned };
inline QString Letter(Grade g) {
    return g == Grade::Good ? QStringLiteral("A") : QStringLiteral("B");
}
inline QString QtyColumn(Grade g) {
    return g == Grade::Good ? QStringLiteral("A_QTY") : QStringLiteral("B_QTY");
}

// What the start dialog fixes for the whole life of one count screen.
struct CountContext {
    Grade grade = Grade::Good;
    QString date; // "YYYYMMDD"
    QString pubCode;
    QString pubName;
    QString silsaId;
    QString userName; // the counting employee, trimmed
    QString crsYn;    // SUP_YN of the ID: "Y" cross, "N" normal
    double crsValue = 0;
};

struct Choice {
    QString value;
    QString text;
};

// ---- the start dialog ----
// The open dates of the business group's publishers, newest first, shown "YYYY.MM.DD".
std::vector<Choice> OpenDates(const QString& grpCode);
// The publishers open on the date.
std::vector<Choice> OpenPublishers(const QString& grpCode, const QString& date);
// The IDs of the grade, team ("A" / "B") and kind ("Y" cross / "N" normal), in their order.
QStringList CountIds(Grade grade, const QString& team, const QString& supYn);
// SUP_YN and CRS_VALUE of an ID into the context.
void ReadIdTeam(CountContext& context);

// ---- count entry ----
enum class ScanKind { Location, Barcode };
// A scan of at most ten characters (trimmed) that is not all digits names a location; anything
// else is a barcode. An empty scan is a location: it clears the current one.
ScanKind ClassifyScan(const QString& text);
// The check of a confirmed quantity: empty when it may be written.
QString QtyRefusal(const QString& typed);
// The check of the entry's list price: empty when it may be written.
QString PriceRefusal(const QVariant& price);
// A typed book name as the name column is matched: blanks removed, upper case.
QString NormalizedName(const QString& typed);

struct CountRow {
    QString trxNum;
    QString locCode;
    QString goodCode;
    QString barCode;
    QString bookName;
    QString pubName;
    QString silsaId;
    double qty = 0;
    double price = 0;
    QDateTime modDate;
};
// The entries of the employee under the ID on the date, of the grade, in number order.
std::vector<CountRow> ReadCounts(const CountContext& context);
// The book look-up of a scan: a barcode prefix (mode "N") or a name (mode "S").
pattern::FindRequest BookRequest(const QString& grpCode, const QString& pubCode, const QString& text,
                                 bool barcode);
// Writes a new entry (quantity 1 unless given) and returns the number the server gave it.
QString InsertCount(const CountContext& context, const CountRow& row, const QString& description);
// A confirmed quantity of an entry. An entry no longer there throws its number, which the screen
// shows inside its write-error text (so do the other writes of a row below, with their keys).
void UpdateCountQty(const CountContext& context, const QString& trxNum, double qty,
                    const QString& description);
// Takes an entry out through the server, which keeps the workstation's name; ERR_MSG.
QString DeleteCount(const QString& date, const QString& userName, const QString& trxNum,
                    const QString& modelName);

// ---- counts by team and the edit dialog ----
struct TeamItem {
    QString value; // CRS_VALUE of a cross group, the ID of a normal team
    QString text;  // "ID1^ID2" of a cross group (kept whole), the ID of a normal team
};
std::vector<TeamItem> TeamItems(Grade grade, const QString& date, const QString& pubCode, bool cross);
// Per location, book, price and cross flag: AQTY counted by id1, BQTY by id2.
SqlRequest TeamCountsSql(Grade grade, const QString& date, const QString& pubCode, const QString& id1,
                         const QString& id2, bool differOnly);
// Every entry of the book by the ID on the date, with BOOK_NAME and PUB_NAME.
SqlRequest TeamEntriesSql(Grade grade, const QString& date, const QString& pubCode, const QString& silsaId,
                          const QString& goodCode);
// A corrected location and quantity of an entry.
void CorrectEntry(Grade grade, const QString& date, const QString& userName, const QString& trxNum,
                  const QString& locCode, const QVariant& qty);
// One entry copied to the other team under the name "재고처리" (CRS_YN "Y").
struct CopySource {
    QString date, pubCode, goodCode, locCode, description;
    double qty = 0, price = 0, crsValue = 0;
};
void CopySilsaStock(Grade grade, const CopySource& source, const QString& targetId);

// ---- results and the adjustment ----
// The dates counted for the publisher (any grade), newest first, shown "YYYY-MM-DD".
std::vector<Choice> SessionDates(const QString& pubCode);
// sort "1": the largest count of a book first; "2": location order. chkQty > 0: only rows whose
// difference is at least that many copies.
SqlRequest ResultsSql(Grade grade, const QString& date, const QString& pubCode, const QString& sort,
                      double chkQty);
// The number of location pairs the results need (chk_record), and the results with that many
// pairs "위치번호n" / "부수n" between PRICE and SL_QTY.
int PairsNeeded(Grade grade, const QString& date, const QString& pubCode);
SqlRequest ResultsPivotSql(Grade grade, const QString& date, const QString& pubCode, const QString& sort,
                           double chkQty, int pairs);
// Counts that would make the result (of IDs whose ST_YN is "Y"), of the grade.
bool HasCounts(Grade grade, const QString& date, const QString& pubCode);
QString RecordSystemStock(const QString& date, const QString& pubCode);
QString CompleteAdjustment(Grade grade, const QString& silsaDate, const QString& pubCode,
                           const QString& adjDate, const QString& empNo, const QString& grpCode);
// What the adjustment of a stock-taking booked: its lines and their copies, and whether every
// book's booked copies are what the results show (counted less the recorded system stock). The
// adjustment reads the stock of the date as it is when it books, so a document confirmed or taken
// back after the stock was recorded makes the two differ.
struct BookedAdjustment {
    int lines = 0;
    double qty = 0;
    bool asShown = true;
};
BookedAdjustment ReadBookedAdjustment(Grade grade, const QString& silsaDate, const QString& pubCode);
// The adjustment date dialog's check: empty when adjDate ("YYYYMMDD") may be taken.
QString AdjustDateRefusal(const QString& silsaDate, const QString& adjDate);

// ---- the dates screen ----
SqlRequest DatesSql(const QString& grpCode, const QString& pubName);
// An empty date becomes today's ("YYYYMMDD"); a date the screen refuses gives its message.
QString DateRefusal(const QString& date);
// Writes a publisher's date and status: a new row when it has none (dataGub "I"), else its row.
void SaveVersion(const QString& pubCode, const QString& date, const QString& status, bool insert);

} // namespace dx::stocktaking
