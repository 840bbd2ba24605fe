#pragma once
// What the inquiry-and-registration screen does with the database, without a window: the
// criteria's conditions, the guards before a change (closing check, status read again, the
// publisher-user refusal), line numbering, the whole-document delete, the confirmation runs and
// the matching of a book already on the document. Every request goes through the data module's
// session; values are always bound.
#include "bases/docscreen/docfamily.h"
#include "platform/middleware/sqlrequest.h"

#include <QMap>
#include <functional>

namespace dx::mw {
class Dataset;
}

namespace dx::docbase {

using mw::SqlRequest;

// The criteria panel's values.
struct Criteria {
    QString fromDate; // "YYYYMMDD"
    QString toDate;
    QString grpCode;
    QString pubCode;  // empty: every publisher of the group
    QString custCode; // empty: every partner
    QString inGb;     // "0": every warehouse class
    QMap<QString, QString> combos; // column -> value of the family's criteria combos ("0": all)
    // After a confirmation from the line entry the list holds only that document: its date and
    // number (empty otherwise).
    QString onlyDate;
    QString onlyNum;
};

// The optional conditions of a header search: warehouse class, publisher, partner and the
// family's combos, each only when set, all bound. Columns come from the family, never typed.
void AddCriteria(const DocFamily& family, const Criteria& criteria, SqlRequest& sql);

// First field of the first row (empty without a row), on the data module's qr_temp.
QString Value(const SqlRequest& request);
// The condition of Criteria::onlyDate / onlyNum, when set.
void AddOnlyDocument(const DocFamily& family, const Criteria& criteria, SqlRequest& sql);

// A statement on qr_update; the number of rows it changed.
int Exec(const SqlRequest& request);

// The key of a header row as the guards need it.
struct DocKey {
    QString headerId;
    QString pubCode;
    QString date;
    QString num;
    QString inGb;
    QString compYn; // as the list shows it
};

// The live lines of one document of lineTable keyed by publisher, dateColumn and numColumn, with the
// book's barcode and name and the last editor's name (blank when the user no longer exists), in
// line order. bookColumns and moreColumns (each led by ", ") add B.* columns after the book's name
// and further columns at the end.
SqlRequest DocLinesSql(const QString& lineTable, const QString& dateColumn, const QString& numColumn,
                       const QString& pubCode, const QString& date, const QString& num,
                       const QString& bookColumns = {}, const QString& moreColumns = {});

bool ClosingApplies(const DocFamily& family, const QString& inGb);
// CLOSING_CHK answered "Y" for the date and publisher (asked only where the family's policy says).
bool DateClosed(const DocFamily& family, const DocKey& key);
// COMP_YN of the header as the database holds it now; empty when the header is gone.
QString StatusNow(const DocFamily& family, const DocKey& key);

enum class LineOp { Add, Edit };
// Empty when lines may be added or changed; otherwise the refusal to show.
QString LineChangeRefusal(const DocFamily& family, const DocKey& key, LineOp op);
// True when a publisher user must not change this document (warehouse "1", or the screen's
// warehouse criterion "1"), on families with that guard.
bool PublisherUserRefused(const DocFamily& family, const QString& docInGb, const QString& criterionInGb);

enum class DeleteOutcome { Deleted, Cancelled, Failed };
// Removes a whole document in one transaction: lines and header are cancelled when any line
// row exists (cancelled ones included), else the header row is deleted. A failure has shown its
// message and written nothing.
DeleteOutcome DeleteDocument(const DocFamily& family, const DocKey& key, const QString& userId);
// Cancels one line, in a transaction of its own unless one is open; false when the generic routine
// failed (it has said why).
bool CancelLine(const DocFamily& family, const DocKey& key, const QString& lineNum, const QString& userId);
// Locks the document's header row to the end of the open transaction. Every writer of a document
// takes the header before any of its lines (a line's UPDATE locks the line before the server's
// guard reaches the header), so a line write of the screens comes after this: two stations on one
// document then wait for each other and never deadlock.
void HoldDocument(const DocFamily& family, const QString& headerId);

// The next line number of a document, from the server (cancelled lines count). Call it in the
// transaction that inserts the line.
QString NextLineNum(const QString& headerId);

// Runs the family's confirming procedure once: "OK" or the text to show.
QString RunConfirm(const DocFamily& family, const QString& headerId, const QString& compYn,
                   const QString& grpCode, const QString& userId);

// A confirmation run over several documents, one call each and outside any transaction: one
// failure does not stop the others.
struct BatchResult {
    int done = 0;
    int failed = 0;
};
BatchResult ConfirmEach(const DocFamily& family, const QStringList& headerIds, const QString& compYn,
                        const QString& grpCode, const QString& userId,
                        const std::function<void(int doneSoFar)>& progress = {});

// Which documents of the list a run takes: 선택확정 the ticked ones not yet confirmed, 전체확정
// those still entered ("N"), the selected un-confirmation the ticked ones not "N".
enum class BatchKind { SelectedConfirm, AllConfirm, SelectedUnconfirm };
QStringList BatchTargets(mw::Dataset& headers, BatchKind kind);
// True when some row of the list is ticked (CHK_YN "Y").
bool AnyTicked(mw::Dataset& headers);

// The row of the line list with this book at this price, -1 when none.
int FindSameBook(mw::Dataset& lines, const QString& goodCode, double price);
// The row of the line list with this book at any price, -1 when none.
int FindSameCode(mw::Dataset& lines, const QString& goodCode);

} // namespace dx::docbase
