#pragma once
// The transaction statement of the print run, drawn straight onto the printer's canvas in tenths
// of a millimetre: on each sheet the picking part on top and two statement copies below, ten
// lines a sheet, each part with the slip header and a vertical Code 128 of the slip and page.
// Loading and drawing are apart so that a test or a benchmark draws onto a PDF.
#include "platform/report/printcanvas.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <vector>

class QPrinter;

namespace dx::outbound {

struct StatementMaster {
    bool found = false;
    QString trxDate, trxNum, pubCode;
    double totQty = 0, totAmt = 0, totVat = 0;
    QString pubName, taxRegNum, pubTel, pubFax, address, repName, accoNumb;
    QString custName, region, telNum1, courseNo;
    QString comments, salType, selType, deliGubun, ordType, deliveryStr, outName, salName;
};

struct StatementLine {
    QString releLoc, keepLoc, bookName, bookName2, barCode, chkNum, chkStqty, bigo;
    double qty = 0, price = 0, outRate = 0, amt = 0, taxAmt = 0, qtyA = 0;
};

struct StatementSlip {
    StatementMaster master;
    std::vector<StatementLine> lines; // in picking order
};

// What the run adds to a slip's statement.
struct StatementRun {
    int writeCnt = 1;           // the statement's number in the run
    QString slipMsg, slipMsg2;  // the group's two message lines
    QDateTime printedAt;        // "발행:" time
};

inline constexpr int kStatementLinesPerPage = 10;
inline const QPoint kStatementOrigin{190, 130};

// The slip's header row and its lines (only lines whose book has a row at the line's price).
StatementSlip OpenStatementPrintData(const QString& headerId, const QString& grpCode);

// Pages of a slip of n lines: n / 10 rounded up, at least 1.
int StatementPageCount(int lines);
// The barcode of a page: the slip's date, publisher and number, "-", the page.
QString StatementSlipBarcode(const StatementMaster& m, int page);
// A number as the statement prints it: thousands separators, nothing for zero, right-aligned to
// width characters.
QString StatementNumber(double value, int width);
// The note of the copies (the picking part shows the note without the VAT suffix).
QString StatementNote(const StatementMaster& m, bool withVat);

// Draws every page of the slip on a canvas already in the 0.1-mm mapping with its origin set;
// newPage starts the next sheet. Nothing is drawn when the slip's total copies are 0.
void DrawStatement(PrintCanvas& canvas, const StatementSlip& slip, const StatementRun& run,
                   const std::function<void()>& newPage);

// One print job of the slip on the printer as it is set up: the 0.1-mm mapping, the origin moved
// to (190, 130), the pages drawn, mapping and origin restored also after a failure. Throws
// ReportError when the job cannot start.
void PrintStatementSlip(QPrinter& printer, const StatementSlip& slip, const StatementRun& run);

} // namespace dx::outbound
