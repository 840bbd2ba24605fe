/*
 * Draws text and barcodes at logical coordinates, which toPaper turns into report units using the
 * printing offset, the window origin and the mapping mode. A print job object opens the painter on
 * the printer, scales it to report units and lends it to the canvas. Its destructor ends the job
 * and then mends the PDF text layer, so the canvas must not be used after the job object is gone.
 */
#include "platform/report/printcanvas.h"

#include "platform/report/barcode.h"
#include "platform/report/pdfblanks.h"
#include "platform/report/report.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>

#include <algorithm>

namespace dx {

// ascent_ starts empty and is measured when text is first drawn, unless setFont has filled it by
// then.
PrintCanvas::PrintCanvas(QPainter& painter, QPoint printingOffset)
    : painter_(painter), offset_(printingOffset), font_(reportFont(QString(), 30)) {}

QPoint PrintCanvas::printingOffsetOf(const QPrinter& printer) {
    const QRectF paper = printer.paperRect(QPrinter::Millimeter);
    const QRectF page = printer.pageRect(QPrinter::Millimeter);
    return ((page.topLeft() - paper.topLeft()) * kUnitsPerMm).toPoint();
}

PrintCanvas::MapMode PrintCanvas::setMapMode(MapMode mode) {
    return std::exchange(mode_, mode);
}

QPoint PrintCanvas::setWindowOrigin(QPoint origin) {
    return std::exchange(origin_, origin);
}

QPointF PrintCanvas::toPaper(QPointF logical) const {
    const double dx = logical.x() - origin_.x();
    const double dy = logical.y() - origin_.y();
    // With offset (50, 50), origin (0, 0) and the point (100, -200), LoMetricMode gives (150, 250)
    // and TextMode gives (150, -150).
    return QPointF(offset_.x() + dx, offset_.y() + (mode_ == LoMetricMode ? -dy : dy));
}

void PrintCanvas::setFont(const QString& family, double cellHeight, bool bold) {
    // Heights are compared exactly, so even a slightly different cellHeight is measured as a new
    // font.
    for (const SizedFont& f : fonts_)
        if (f.cellHeight == cellHeight && f.bold == bold && f.family == family) {
            font_ = f.font;
            ascent_ = f.ascent;
            return;
        }
    // The cell of the family at a large size gives the pixel size whose cell is cellHeight.
    auto scale = std::find_if(scales_.begin(), scales_.end(),
                              [&](const FamilyScale& s) { return s.bold == bold && s.family == family; });
    if (scale == scales_.end())
        scale = scales_.insert(scales_.end(),
                               {family, bold, QFontMetricsF(reportFont(family, 1000, bold)).height()});
    // If the cell at size 1000 is 1200 high, a cellHeight of 60 needs size 50. A cell of zero
    // falls back to cellHeight itself.
    const double cellAt1000 = scale->cellAt1000;
    font_ = reportFont(family, cellAt1000 > 0 ? cellHeight * 1000 / cellAt1000 : cellHeight, bold);
    ascent_ = QFontMetricsF(font_).ascent();
    fonts_.push_back({family, cellHeight, bold, font_, *ascent_});
}

double PrintCanvas::ascent() {
    if (!ascent_) ascent_ = QFontMetricsF(font_).ascent();
    return *ascent_;
}

void PrintCanvas::textOut(double x, double y, const QString& text) {
    if (text.isEmpty()) return;
    const QPointF at = toPaper(QPointF(x, y));
    painter_.save();
    painter_.setFont(font_);
    painter_.setPen(Qt::black);
    // drawText places the baseline, so the ascent is added to put the cell's top at the point. It
    // is added after the mapping, where y runs down in both modes.
    painter_.drawText(QPointF(at.x(), at.y() + ascent()), text);
    painter_.restore();
}

bool PrintCanvas::drawCode128(QPoint corner1, QPoint corner2, const QString& text, int angle) {
    // With y running up, the first corner can land below the second on paper; normalized keeps
    // width and height positive.
    const QRectF rect = QRectF(toPaper(corner1), toPaper(corner2)).normalized();
    return dx::drawCode128(painter_, rect, text, angle);
}

CanvasPrintJob::CanvasPrintJob(QPrinter& printer) : printer_(printer) {
    // Must be read before setFullPage: in full-page mode the page rectangle equals the paper and
    // the offset would be zero.
    const QPoint offset = PrintCanvas::printingOffsetOf(printer);
    printer.setFullPage(true);
    if (!painter_.begin(&printer)) throwCannotPrint(printer.printerName());
    // Maps one report unit to device dots; at 600 dpi and 10 units per millimetre that is about
    // 2.36.
    painter_.scale(printer.logicalDpiX() / (25.4 * kUnitsPerMm),
                   printer.logicalDpiY() / (25.4 * kUnitsPerMm));
    canvas_.emplace(painter_, offset);
}

CanvasPrintJob::~CanvasPrintJob() {
    if (!painter_.isActive()) return;
    // Ending the painter finishes the file, which must be complete before it is read back. A
    // ReportError is caught below because a destructor must not throw.
    painter_.end();
    try {
        restorePrintedPdfBlanks(printer_);
    } catch (const ReportError&) {
        // The file stands as written, readable; only its text layer keeps the odd blanks.
    }
}

void CanvasPrintJob::newPage() {
    // A new page resets nothing of the canvas's mapping; the painter keeps its scale.
    printer_.newPage();
}

} // namespace dx
