#pragma once
#include "platform/report/report.h"

#include <QColor>
#include <QLineF>
#include <QPrinter>

#include <deque>

namespace dx {

// A text placed on a form's band. Positions are millimetres within the band.
struct ReportLabel {
    QString name;
    QRectF rectMm;
    QString caption;
    QString fontFamily;
    double fontPoints = 9;
    bool bold = false;
    QColor fontColor = Qt::black;
    QColor color = Qt::transparent; // background; transparent leaves the band as it is
    Qt::Alignment alignment = Qt::AlignLeft;
    bool wordWrap = false; // wraps anywhere, not only between words
    bool enabled = true;
    // A text that does not fit the rectangle whole at fontPoints is drawn smaller, at the largest
    // size at which it fits.
    bool shrinkToFit = false;
    // The label's print event: runs just before the text is printed, with the painter in report
    // units and the label's rectangle in them; it may draw on its own and change the text that
    // is printed after it (an empty text prints nothing).
    std::function<void(QPainter& painter, const ReportLabel& label, const QRectF& rect, QString& value)>
        onPrint;

    QFont font() const { return reportFontPt(fontFamily, fontPoints, bold); }
};

// The font a label draws value in within rect (report units): its own, or for a label that
// shrinks to fit, the largest size not above its own at which value fits whole.
QFont LabelFont(const ReportLabel& label, const QRectF& rect, const QString& value);

// A Code 128 symbol stretched over its rectangle, no human-readable line.
struct ReportBarcode {
    QString name;
    QRectF rectMm;
    QString text;
    int angle = 0; // counter-clockwise as seen on the page
    bool enabled = true;
};

// A rectangle frame or a straight line, millimetres within the band.
struct ReportShape {
    enum Kind { Frame, Line };
    Kind kind = Line;
    QRectF rectMm; // Frame
    QLineF lineMm; // Line
};

// A one-band form: a page of a custom size holding one detail band with components placed on
// it. Printed once per print call; callers change the components between prints.
class FormReport : public Report {
public:
    QSizeF paperMm{210, 297};
    QMarginsF marginsMm; // the band starts at the left and top margin
    QSizeF bandMm;
    QPrinter::PaperSource paperSource = QPrinter::Auto;
    // The installed printer to print on (printers.h); -1 is the system's default printer.
    int PrinterIndex = -1;

    ReportLabel* addLabel(ReportLabel label);
    ReportBarcode* addBarcode(ReportBarcode barcode);
    void addFrame(QRectF rectMm);
    void addLine(QPointF fromMm, QPointF toMm);

    QSizeF pageSizeMm() const override { return paperMm; }
    int pageCount() const override { return 1; }
    void drawPage(QPainter& painter, int pageIndex) const override;

    // One print job of one page on PrinterIndex; throws ReportError when that printer is not
    // installed or cannot print.
    void Print() const;
    // The same on a printer the caller has set up (a file, in tests).
    void PrintOn(QPrinter& printer) const;

    const std::deque<ReportLabel>& labels() const { return labels_; }

private:
    QRectF toUnits(const QRectF& rectMm) const;

    // Deques keep the components where they are, so the forms can hand out pointers to them.
    std::deque<ReportLabel> labels_;
    std::deque<ReportBarcode> barcodes_;
    std::vector<ReportShape> shapes_;
};

} // namespace dx
