#pragma once
// Disposal-planned documents and wrapped books without a window: the two families as the document
// screen sees them, their list and line queries, the book look-up of the line entry, the copies
// still available for disposal, the selection rule of the list, the registration run's document
// list and the date dialog's bound. The screens TPBP0200F and TPBP0240F and their dialogs call
// these.
#include "bases/docscreen/doclogic.h"
#include "bases/pattern/patternservices.h"

#include <QDate>

namespace dx::mw {
class Dataset;
}

namespace dx::disposal {

using docbase::Criteria;
using docbase::DocFamily;
using pattern::FindRequest;
using mw::SqlRequest;

DocFamily PyegiFamily();
DocFamily RappFamily();

// The header list: the family's header table with the publisher's and the last editor's names;
// disposal-planned documents also carry the screen-only selection flag CHK_YN ('N').
SqlRequest PlannedListSql(const DocFamily& family, const Criteria& criteria);
SqlRequest PlannedLinesSql(const DocFamily& family, const docbase::DocKey& key);

// The book look-up of a line: a barcode prefix (mode "N") or a name without blanks, upper-cased
// (mode "S"), in the book view of the document's warehouse class. For disposal in the logistics
// warehouse QTY_B is the figure of copies still available for disposal. The answer's 8th field
// is QTY_B.
FindRequest PlannedBookRequest(const DocFamily& family, const QString& inGb, const QString& grpCode,
                               const QString& pubCode, const QString& text, bool barcode);

// Copies of a book at a price that may still be planned for disposal: returned stock less the
// copies planned on confirmed and on open documents.
double AvailableForDisposal(const QString& grpCode, const QString& pubCode, const QString& goodCode,
                            double price);

// The copies a line of a disposal-planned document holds in the database (0 when none).
double SavedLineQty(const docbase::DocKey& key, const QString& lineNum);

// A row of the disposal list may hold the tick only while confirmed and not yet sent.
bool TickAllowed(const QString& compYn, const QString& sendYn);
// Ticks ("Y") or clears every row that may hold a tick; the current row stays current.
void TickAll(mw::Dataset& headers, bool tick);

// What the registration for disposal takes from the ticked rows, in list order.
struct DisposalRun {
    QString headerIds; // "|" + id1 + "|" + id2 + "|" ...
    QString pubCode;   // of the first ticked row
    QString inGb;      // of the first ticked row
    int ticked = 0;
    int otherPublishers = 0; // ticked rows of another publisher than the first
};
DisposalRun TickedForDisposal(mw::Dataset& headers);

// Empty when the registration date may be chosen; otherwise the message. No lower bound.
QString DisposalDateRefusal(const QDate& chosen, const QDate& today);

// Calls DX_PYEGI_SEND_MOVE: "OK" or the text to show.
QString SendToDisposal(const DisposalRun& run, const QString& trxDate, const QString& grpCode,
                       const QString& userId);

} // namespace dx::disposal
