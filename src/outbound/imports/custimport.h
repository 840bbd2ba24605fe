#pragma once
// Customers' own order files turned into outbound slips: the fixed-position order text file and
// three workbook layouts. One flow for all of them: read the file into rows, match each row's
// partner and book by lookups that must find exactly one row, refuse the save while a row is
// unmatched, and save every order as one slip (header, lines, confirmation) in one transaction
// that the first refusal rolls back. Nothing here needs a window.
#include "outbound/imports/importtexts.h"

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <functional>
#include <vector>

namespace dx::mw {
class Connection;
}
namespace dx::workbook {
struct Sheet;
}

namespace dx::imports {

// The four layouts: the order text file (TPBP0072F), the education publisher's workbook
// (TPBP0073F), the listed publishers' workbook of the same layout (TPBP0076F) and the customer's
// outbound registrations (TPBP0250F).
enum class Layout { OrderText, BelkoSheet, ListedSheet, Registration };

// One grid row. Texts and numbers as the grid shows them; match flags "Y" / "N".
struct Row {
    QString ordDate, dordNo, ordNo, chkNo, custYn, oldCode, custName, bookYn, barCode, bookName;
    QString outType, salType, comments, slipNum, custCode, goodCode;
    QString takName, takHp, takTel, takPost, bigo, trxDate;
    QString rateText; // the order text file's rate as written (part of the merge key)
    QString slipDate; // the order's slip date on every row of it, "YYYYMMDD"
    double price = 0, qty = 0, outRate = 0, amt = 0, outPrice = 0, deliveryAmt = 0;
    bool matched() const { return custYn != u"N" && bookYn != u"N"; }
};

// A grid field of a row by its column name ("ORD_NO", "QTY", ...); "MATCH_YN" is "N" when the
// partner or the book is unmatched.
QVariant RowValue(const Row& row, const QString& field);

struct ReadRequest {
    Layout layout = Layout::OrderText;
    QString fileName; // shown in messages
    QString grpCode;  // the user's business group (text file: the publisher lookup)
    QString heldPub;  // the publisher the user is held to; empty: any of the group
    QString pubCode;  // workbooks: the publisher the rows belong to
};

struct ReadResult {
    bool ok = false;
    QString message; // the failure, naming the file, row and column
    QString caption; // the box's caption ("오류" for workbook rows), empty for an information box
    std::vector<Row> rows;
    int unmatched = 0;
    QString pubCode, pubName; // text file: its publisher
};

using Progress = std::function<void(int done, int total)>;

// The order text file (CP949, or what a byte-order mark names). A failure keeps no row.
ReadResult ReadOrderText(mw::Connection& db, const ReadRequest& request, const QByteArray& content,
                         const Progress& progress = {});
// The rows of a workbook's sheet in one of the workbook layouts. A failure keeps no row.
ReadResult ReadOrderSheet(mw::Connection& db, const ReadRequest& request, const workbook::Sheet& sheet,
                          const Progress& progress = {});
// Reads the file at path in the request's layout; an unreadable file is a failure naming it.
ReadResult LoadImportFile(mw::Connection& db, const ReadRequest& request, const QString& path,
                          const Progress& progress = {});

// The refusal before a save: empty grid, unmatched partner, unmatched book (row: the first such
// row, -1 for none).
struct Refusal {
    QString message;
    int row = -1;
};
Refusal CheckBeforeSave(const std::vector<Row>& rows, Layout layout);

struct SaveContext {
    Layout layout = Layout::OrderText;
    QString pubCode, userId, grpCode;
    QString custCode; // workbook layouts: the partner of every slip
    QString outType;  // listed publishers' workbook: the outbound class code
    double rate = 0;  // education publisher: 90 for its web-shop partner, else 0
    QString slipDate; // outbound registrations: the slip date of the run
    QString compYn = QStringLiteral("Y");
};

struct SaveResult {
    bool ok = false;
    QString message, detail; // the refusal or error to show; detail: the database's text
    int slips = 0;
};

// Saves the rows (in their order: a slip starts where the order number changes) as slips in one
// transaction; a transaction found open is rolled back first, and the first refusal or error
// rolls back the whole run.
SaveResult SaveImport(mw::Connection& db, const std::vector<Row>& rows, const SaveContext& context,
                      const Progress& progress = {});

// The rate of the education publisher's run for the chosen partner.
double BelkoRate(const QString& custCode, const QString& siteCustCode);

} // namespace dx::imports
