#pragma once
// The ordering site's order file and the one-partner order workbook: reading them into order
// lines, and staging the lines into ORD_AUTO_HDR / ORD_AUTO_DTL through the staging procedures.
// Nothing here needs a window; the reader dialog (TPBP0061F) drives it.
#include "outbound/outboundtexts.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <vector>

namespace dx::mw {
class Connection;
}

namespace dx::orders {

namespace texts {
inline const QString& noData = outboundtexts::noData;
inline const QString excelError = QStringLiteral(" Excel자료 등록 오류");
inline const QString noInfo = QStringLiteral("정보없음");
inline const QString editorial = QStringLiteral("편집부");
inline const QString unmatched = QStringLiteral("99999999");
} // namespace texts

// One line of an order, as read.
struct OrderLine {
    int lineNo = 0; // line of the text file / row of the worksheet, 1-based
    QString ordDate;
    QString orderCode;
    QString orderName;
    QString barCode;
    QString bookName;
    QString pubName;
    QString author;
    double price = 0;
    double qty = 0;
};

// The order file's lines: CP949 text (or the encoding a byte-order mark names), one order line a
// text line, fields by byte position. Throws DxError naming the line of the first malformed
// record: a line too short to hold the price and quantity, a price or quantity that is not a
// number, a byte that is not CP949, an orderer code longer than the 8 characters an order keeps.
std::vector<OrderLine> ReadOrderText(const QByteArray& content);

// Rows 2, 3, ... of a worksheet (rows[r][c], 0-based) up to the first whose first cell is empty:
// barcode, title, list price, copies; empty numbers are 0. The order fields stay empty.
// Throws DxError (" Excel자료 등록 오류" with the row) for a price or copies that is not a number.
std::vector<OrderLine> ReadOrderSheet(const std::vector<QStringList>& rows);

// The lines of a file: a workbook (.xls, .xlsx) when sheet is true, else the order text file.
std::vector<OrderLine> LoadOrderFile(const QString& path, bool sheet);

// What the staging is for.
struct StageTarget {
    QString pubCode;
    QString userId;
    // Workbook orders: all lines are one order of this partner, date and displayed name, under
    // the orderer code "1"; the publisher name stands for the book's publisher.
    bool sheet = false;
    QString sheetDate;
    QString sheetCustCode;
    QString sheetCustName;
    QString pubName;
};

struct StageResult {
    bool ok = false;
    QString message;   // the failure to show; empty on success
    int processed = 0; // lines gone through, staged or skipped
    QString firstDate; // text file: the date of the first line; workbook: the chosen date
};

// Stages the lines in one transaction: a failure rolls everything of the run back; no lines at
// all are refused with texts::noData. An order
// starts where the date, orderer code or orderer name changes; the staging procedure clears an
// earlier staging of its key first, except when the same key already came up in this run, whose
// lines then go on after those staged so far. The lines reach the server in blocks; progress(done,
// total) runs after every line read.
StageResult StageOrders(mw::Connection& db, const StageTarget& target, const std::vector<OrderLine>& lines,
                        const std::function<void(int, int)>& progress = {});

} // namespace dx::orders
