#pragma once
#include <QFont>
#include <QPainter>
#include <QPoint>
#include <QString>

#include <optional>
#include <vector>

class QPrinter;

namespace dx {

// The surface that forms drawn straight onto the printer use, with the mapping of a printer's
// device context: a mapping mode and a window origin. The device unit is a tenth of a
// millimetre measured from the corner of the printable area, which lies `printingOffset` from
// the paper's corner. The painter given must be in report units (see report.h), origin at the
// paper's corner.
class PrintCanvas {
public:
    enum MapMode {
        TextMode,    // device units, y down (the device's initial mode)
        LoMetricMode // 0.1 mm, y up: rows below the origin have negative y
    };

    PrintCanvas(QPainter& painter, QPoint printingOffset);
    // The printing offset of a printer, in tenths of a millimetre.
    static QPoint printingOffsetOf(const QPrinter& printer);

    QPainter& painter() { return painter_; }
    QPoint printingOffset() const { return offset_; }
    MapMode mapMode() const { return mode_; }
    MapMode setMapMode(MapMode mode); // returns the previous mode
    QPoint windowOrigin() const { return origin_; }
    QPoint setWindowOrigin(QPoint origin); // returns the previous origin

    // Where a logical point lies on the paper, in report units.
    QPointF toPaper(QPointF logical) const;

    // `cellHeight` is in logical units: the text cell from the top of the ascent to the bottom
    // of the descent.
    void setFont(const QString& family, double cellHeight, bool bold);
    const QFont& font() const { return font_; }
    // Draws text upright with the top-left of its cell at the logical point.
    void textOut(double x, double y, const QString& text);
    // A Code 128 symbol filling the logical rectangle given by two opposite corners.
    bool drawCode128(QPoint corner1, QPoint corner2, const QString& text, int angle);

private:
    // A form sets a handful of fonts over and over: each is measured once for the canvas.
    struct SizedFont {
        QString family;
        double cellHeight;
        bool bold;
        QFont font;
        double ascent;
    };
    struct FamilyScale {
        QString family;
        bool bold;
        double cellAt1000;
    };
    double ascent();

    QPainter& painter_;
    QPoint offset_;
    MapMode mode_ = TextMode;
    QPoint origin_;
    QFont font_;
    std::optional<double> ascent_; // of font_
    std::vector<SizedFont> fonts_;
    std::vector<FamilyScale> scales_;
};

// One print job drawn straight onto the printer's canvas. The printing offset is taken from the
// printer as it is set up; the job ends when the object goes, also when drawing failed.
class CanvasPrintJob {
public:
    explicit CanvasPrintJob(QPrinter& printer); // throws ReportError when the job cannot start
    ~CanvasPrintJob();
    CanvasPrintJob(const CanvasPrintJob&) = delete;
    CanvasPrintJob& operator=(const CanvasPrintJob&) = delete;

    PrintCanvas& canvas() { return *canvas_; }
    void newPage();

private:
    QPrinter& printer_;
    QPainter painter_;
    std::optional<PrintCanvas> canvas_;
};

} // namespace dx
