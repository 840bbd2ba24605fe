#pragma once
// What the batch registration screen does without a window: the local row list, the reading of
// an upload workbook, the books an upload row matches, and the save that writes the header,
// every line and the confirmation in one transaction.
#include "bases/batchscreen/batchfamily.h"
#include "platform/middleware/sqlrequest.h"

#include <QPair>
#include <QVariant>
#include <optional>
#include <vector>

namespace dx::mw {
class Connection;
class Dataset;
} // namespace dx::mw

namespace dx::workbook {
struct Sheet;
}

namespace dx::batchbase {

using mw::SqlRequest;

// Empties the row list and gives it the family's fields. Nothing in it ever reaches the
// database by itself: the save sends the rows through the line procedure.
void OpenRowList(mw::Dataset& rows, const BatchFamily& family);

// One row of an upload workbook.
struct UploadRow {
    int sheetRow = 0; // 1-based, as the spreadsheet shows it
    QString barcode, title, priceText, qtyText, rateText;
    double price = 0, qty = 0, rate = 0;
};
struct UploadRead {
    std::vector<UploadRow> rows;
    int badRow = 0; // 1-based sheet row of the first bad row; 0 when every row reads
};
// The rows from row 2 up to the first blank barcode. Price, rate and quantity lose their blanks
// and thousands separators and must be numbers; a quantity of 0 is refused too. A bad row stops
// the reading and is named in badRow.
UploadRead ReadUploadRows(const workbook::Sheet& sheet, const UploadLayout& layout);

// The in-memory list of upload rows that matched no book (BAR_CODE, BOOK_NAME, PRICE, QTY as
// read), emptied; AddUnmatched appends one row to it.
void OpenUnmatchedList(mw::Dataset& list, bool withRate = false);
void AddUnmatched(mw::Dataset& list, const UploadRow& row);

// A book an add or an upload row found.
struct BookRow {
    QString goodCode, bookName, relLoc, barCode, taxYn;
    double price = 0;
    double bunchNum = 0; // copies a bundle, where the look-up gives them
    double rate = -1; // SEL_RATE where the query reads one; -1 otherwise
};
// The book of the current row of a book query or of the multi pick: GOOD_CODE, BOOK_NAME, PRICE,
// RELE_LOC, BAR_CODE, TAX_YN and SEL_RATE where the rows have one.
BookRow ReadBookRow(mw::Dataset& rows);
// The rows of a book query (those fields), on the data module's qr_temp.
std::vector<BookRow> ReadBooks(const SqlRequest& request);

// The header procedure's inputs, by name.
using ProcInputs = QList<QPair<QString, QVariant>>;

struct SaveOutcome {
    bool ok = false;
    QString message; // what to show after a failure
    QString number, headerId;
};
// Writes one document: the header procedure, the line procedure for every row of the list in
// list order (lines numbered 1, 2, ...), then the confirming procedure, inside one transaction
// on db. The first ERR_MSG other than "OK" rolls everything back and is returned as it came; any
// other failure rolls back with the family's save error. The row list is never changed.
SaveOutcome SaveBatch(mw::Connection& db, const BatchFamily& family, const ProcInputs& header,
                      mw::Dataset& rows, const QString& userId, const QString& grpCode);

} // namespace dx::batchbase
