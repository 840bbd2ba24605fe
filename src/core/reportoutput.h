#pragma once
#include "platform/report/printcanvas.h"
#include "platform/report/report.h"

#include <QImage>
#include <QPoint>
#include <QString>

#include <vector>

namespace dx {

// One row of a printed transaction statement, in the order the statement screens fill it.
struct TrSale_Paper {
    QString Qr_No; // running number of the row, 1-based
    QString SALE_no;
    QString G_FULLNAME;
    QString BAR_CODE;
    double PRICE = 0;
    double OUT_RATE = 0;
    double OUT_PRICE = 0;
    double SALE_NUM = 0;
    double SALE_AMT = 0;
    double VAT_AMT = 0;
    QString SALE_Date; // "YYYYMMDD"
    QString CUST_Name;
    QString Tel_No;
    QString Fax_No;
    QString SLIP_BIGO;
    QString PUB_CODE;
};

// The statement rows the outbound and returns screens fill, in print order, for the statement
// form to read page by page.
inline std::vector<TrSale_Paper> SalePaperList;

// Full name of the printer that FindPrinterBySuffix last found.
inline QString PrtDevice;

// Writes the report as an A4 PDF, one report page per PDF page (a smaller page sits at the top
// left at its real size, a larger one is scaled down to fit). Text stays text, so it can be
// searched and copied. An existing file is replaced only once the new one is complete. Throws
// ReportError when the file cannot be written; nothing is opened then.
void QuickRepToPdf(const Report& report, const QString& fileName, int jpegQuality, bool openAfter);

// Writes the report's pages as SVG drawings: the first page under fileName with its extension
// made ".svg", every further page n as "<name>_<n>.svg" beside it. Throws ReportError.
void QuickRepToWmf(const Report& report, const QString& fileName);
// The files QuickRepToWmf writes for a report of `pageCount` pages.
QStringList wmfFileNames(const QString& fileName, int pageCount);

// Moves the canvas's window origin so that logical (0, 0) lies `origin` (tenths of a mm) from
// the paper's corner; the previous window origin comes back in oldOrigin.
void SetPrinterOrigin(PrintCanvas& canvas, QPoint origin, QPoint& oldOrigin);

// Index of the first installed printer whose name ends with suffix (letter case counting),
// copying its full name into PrtDevice; -1 when none does (PrtDevice is then left alone). A kept
// PDF file path (platform/report/printers.h) gives a file destination of that file.
int FindPrinterBySuffix(const QString& suffix);

// Writes a one-page A4 PDF of the picture into the folder "PDF" beside the executable and, when
// openYn is "Y", opens it. fileName must be a plain file name: a path, "." or ".." is refused
// with ReportError and nothing is written.
void ImageToPdf(const QImage& image, const QString& fileName, const QString& openYn);
// The folder ImageToPdf writes into.
QString pdfFolder();

} // namespace dx
