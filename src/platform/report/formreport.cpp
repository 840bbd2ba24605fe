#include "platform/report/formreport.h"

#include "platform/report/barcode.h"
#include "platform/report/printers.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

namespace dx {

namespace {
// Frames and lines are drawn as thin as the forms were designed with: one screen pixel.
constexpr double kShapePenMm = 0.26;
// The smallest size a shrinking label goes down to.
constexpr double kSmallestPoints = 4;

int wrapFlags(const ReportLabel& label) {
    return label.wordWrap ? int(Qt::TextWrapAnywhere) : int(Qt::TextSingleLine);
}

// Whole: no line wider than the rectangle, and no more lines than the rectangle holds (the first
// line always counts as held, as the forms were designed with it).
bool fits(const QFont& font, const QRectF& rect, const QString& value, bool wraps) {
    QTextLayout layout(value, font);
    QTextOption option;
    option.setWrapMode(wraps ? QTextOption::WrapAnywhere : QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    int lines = 0;
    double widest = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(rect.width());
        widest = qMax(widest, line.naturalTextWidth());
        ++lines;
    }
    layout.endLayout();
    const QFontMetricsF fm(font);
    const int room = 1 + qMax(0, int((rect.height() - fm.height()) / fm.lineSpacing()));
    constexpr double slack = 0.5; // report units: rounding of the glyph advances
    return widest <= rect.width() + slack && lines <= room;
}
} // namespace

QFont LabelFont(const ReportLabel& label, const QRectF& rect, const QString& value) {
    QFont font = label.font();
    if (!label.shrinkToFit || value.isEmpty()) return font;
    for (double points = label.fontPoints; points >= kSmallestPoints; points -= 1) {
        font = reportFontPt(label.fontFamily, points, label.bold);
        if (fits(font, rect, value, label.wordWrap)) break;
    }
    return font;
}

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
            painter.setFont(LabelFont(label, rect, value));
            painter.drawText(rect, int(label.alignment | Qt::AlignTop) | wrapFlags(label), value);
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
