#pragma once
#include <QFont>
#include <QMarginsF>
#include <QPageLayout>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <functional>
#include <stdexcept>
#include <vector>

class QPainter;
class QPaintDevice;
class QPrinter;
class QImage;
class QWidget;

namespace dx {

// Every printed form draws in tenths of a millimetre, measured from the paper's top-left corner,
// y growing downwards; the engine scales to the device.
inline constexpr double kUnitsPerMm = 10.0;
inline double mm(double millimetres) {
    return millimetres * kUnitsPerMm;
}

// Failure of a render or a file write; the message is shown to the user as it is.
class ReportError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

[[noreturn]] void throwCannotPrint(const QString& printerName);

// A font for report drawing. Sizes are in report units (pixel size under the engine's scale);
// a family missing on the workstation, or a glyph missing in it, falls back to NanumGothic.
QFont reportFont(const QString& family, double heightUnits, bool bold = false);
QFont reportFontPt(const QString& family, double points, bool bold = false);

// A prepared report: a number of pages of one paper size, each drawn on request.
class Report {
public:
    virtual ~Report() = default;
    virtual QSizeF pageSizeMm() const = 0;
    virtual int pageCount() const = 0;
    // The painter is set to report units with its origin at the paper's corner.
    virtual void drawPage(QPainter& painter, int pageIndex) const = 0;
};

// A report whose pages a callback draws: canvas-drawn statements, labels, one-page forms.
class PagedReport : public Report {
public:
    using DrawPage = std::function<void(QPainter&, int pageIndex)>;
    PagedReport(QSizeF pageSizeMm, int pageCount, DrawPage draw);
    QSizeF pageSizeMm() const override { return size_; }
    int pageCount() const override { return pages_; }
    void drawPage(QPainter& painter, int pageIndex) const override;

private:
    QSizeF size_;
    int pages_;
    DrawPage draw_;
};

// What a band's drawing callback is told. `rect` is the band's area in report units;
// `row` is the detail row (or -1); `firstRow`/`lastRow` are the detail rows on this page
// (lastRow < firstRow when none).
struct BandContext {
    int page = 0; // 0-based
    int pageCount = 0;
    int row = -1;
    int firstRow = 0;
    int lastRow = -1;
    QRectF rect;
};

struct Band {
    double height = 0; // report units; a band of height 0 is absent
    std::function<void(QPainter&, const BandContext&)> draw;
    bool present() const { return height > 0; }
};

// The rows that fall on each page of a band report.
struct PageRows {
    int first = 0;
    int last = -1; // inclusive
    bool operator==(const PageRows&) const = default;
};

// A band report: title on the first page, page header on every page, detail rows flowing over
// pages, summary after the last row, page footer at the bottom of every page.
class BandReport : public Report {
public:
    QSizeF paperMm{210, 297};
    QMarginsF marginsMm{10, 10, 10, 10};
    Band title;
    Band pageHeader;
    Band detail; // drawn once per row
    Band summary;
    Band pageFooter;
    int rowCount = 0;
    // Optional: a row's own height (default detail.height) and a forced page break before a row.
    std::function<double(int row)> rowHeight;
    std::function<bool(int row)> breakBefore;

    QSizeF pageSizeMm() const override { return paperMm; }
    // Paginates afresh (callers may change rows between prints); drawPage uses the pages found
    // by the last pageCount().
    int pageCount() const override;
    void drawPage(QPainter& painter, int pageIndex) const override;
    std::vector<PageRows> paginate() const;

private:
    mutable std::vector<PageRows> pages_;
};

// Draws page `pageIndex` of the report on an already begun painter whose device is the page.
void renderReportPage(const Report& report, QPainter& painter, int pageIndex);
// One page as a white image at the given resolution.
QImage renderReportImage(const Report& report, int pageIndex, double dpi);
// A page layout of that paper size, no margins (forms place everything themselves).
QPageLayout pageLayoutForMm(QSizeF sizeMm);
// Prints every page on the printer as it is set up (printer name, copies); one job.
void printReport(const Report& report, QPrinter& printer);
// Prints on installed printer `printerIndex` (see printers.h); false when there is no such printer.
bool printReport(const Report& report, int printerIndex);
// The preview window: page images, zoom, page turning and a print button. Modal.
void previewReport(const Report& report, QWidget* parent = nullptr, const QString& title = {});

// Opens a file with the desktop's default application; tests replace it. Nothing is started
// without a display (offscreen or minimal platform) or while DORVEX_NO_OPEN is set. False when
// the desktop has no application for the file.
bool openWithDefaultApp(const QString& path);
void setFileOpener(std::function<void(const QString&)> opener);

} // namespace dx
