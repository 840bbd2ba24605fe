#include "platform/report/formreport.h"

#include "platform/report/barcode.h"
#include "platform/report/printers.h"

#include <QPainter>

namespace dx {

namespace {
// Frames and lines are drawn as thin as the forms were designed with: one screen pixel.
constexpr double kShapePenMm = 0.26;
} // namespace

ReportLabel* FormReport::addLabel(ReportLabel label) {
    labels_.push_back(std::move(label));
    return &labels_.back();
}

ReportBarcode* FormReport::addBarcode(ReportBarcode barcode) {
    barcodes_.push_back(std::move(barcode));
    return &barcodes_.back();
}

void FormReport::addFrame(QRectF rectMm) {
    shapes_.push_back({ReportShape::Frame, rectMm, {}});
}

void FormReport::addLine(QPointF fromMm, QPointF toMm) {
    shapes_.push_back({ReportShape::Line, {}, QLineF(fromMm, toMm)});
}

QRectF FormReport::toUnits(const QRectF& r) const {
    return QRectF(mm(marginsMm.left() + r.x()), mm(marginsMm.top() + r.y()), mm(r.width()), mm(r.height()));
}

void FormReport::drawPage(QPainter& painter, int pageIndex) const {
    if (pageIndex != 0) return;
    const QPointF origin(mm(marginsMm.left()), mm(marginsMm.top()));

    painter.save();
    painter.setPen(QPen(Qt::black, mm(kShapePenMm)));
    painter.setBrush(Qt::NoBrush);
    for (const ReportShape& s : shapes_) {
        if (s.kind == ReportShape::Frame)
            painter.drawRect(toUnits(s.rectMm));
        else
            painter.drawLine(
                QLineF(origin + s.lineMm.p1() * kUnitsPerMm, origin + s.lineMm.p2() * kUnitsPerMm));
    }
    painter.restore();

    for (const ReportLabel& label : labels_) {
        if (!label.enabled) continue;
        const QRectF rect = toUnits(label.rectMm);
        painter.save();
        painter.setClipRect(rect, Qt::IntersectClip);
        if (label.color.alpha() > 0) painter.fillRect(rect, label.color);
        painter.setFont(label.font());
        painter.setPen(label.fontColor);
        QString value = label.caption;
        if (label.onPrint) {
            painter.save();
            label.onPrint(painter, label, rect, value);
            painter.restore();
        }
        if (!value.isEmpty()) {
            const int wrap = label.wordWrap ? int(Qt::TextWrapAnywhere) : int(Qt::TextSingleLine);
            painter.drawText(rect, int(label.alignment | Qt::AlignTop) | wrap, value);
        }
        painter.restore();
    }

    // A symbol cut off at the paper's edge cannot be scanned: one that would run over the edge is
    // fitted into the part of its place that lies on the paper.
    const QRectF paper(0, 0, mm(paperMm.width()), mm(paperMm.height()));
    for (const ReportBarcode& b : barcodes_)
        if (b.enabled) drawCode128(painter, toUnits(b.rectMm) & paper, b.text, b.angle);
}

void FormReport::Print() const {
    QPrinter printer(QPrinter::HighResolution);
    if (PrinterIndex >= 0 && !selectPrinterByIndex(printer, PrinterIndex))
        throwCannotPrint(QString::number(PrinterIndex));
    PrintOn(printer);
}

void FormReport::PrintOn(QPrinter& printer) const {
    printer.setPaperSource(paperSource);
    printReport(*this, printer);
}

} // namespace dx
