/*
 * Lays out, draws and prints paged reports measured in tenths of a millimetre. Printing asks the
 * report for its page count, sets the printer up for the report's paper and draws each page
 * through renderReportPage(), which scales report units to device dots; images take the same path
 * on a white canvas. For band reports, paginate() splits the rows into pages, and the list it
 * leaves in pages_ is what drawPage() follows. Opening a file goes through one replaceable
 * callback shared by the whole process.
 */
#include "platform/report/report.h"

#include "platform/heaplimits.h"
#include "platform/report/pdfblanks.h"
#include "platform/report/printers.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QUrl>

namespace dx {

namespace {
constexpr double kPointsPerInch = 72.0;
constexpr double kMmPerInch = 25.4;

std::function<void(const QString&)>& fileOpener() {
    static std::function<void(const QString&)> opener;
    return opener;
}

// Both paginate() and drawPage() take heights from here, so rowHeight must give the same answer
// for a row in both passes, or rows drift away from the page breaks.
double heightOf(const BandReport& r, int row) {
    return r.rowHeight ? r.rowHeight(row) : r.detail.height;
}
} // namespace

void throwCannotPrint(const QString& printerName) {
    throw ReportError(QStringLiteral("프린터 %1 에 인쇄할 수 없습니다").arg(printerName).toStdString());
}

QFont reportFont(const QString& family, double heightUnits, bool bold) {
    QFont f;
    const QString fallback = QStringLiteral("NanumGothic");
    f.setFamilies(family.isEmpty() ? QStringList{fallback} : QStringList{family, fallback});
    // QFont refuses a pixel size below 1, hence the floor.
    f.setPixelSize(qMax(1, qRound(heightUnits)));
    f.setBold(bold);
    // Glyph advances must scale with the page, not snap to whole report units.
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

QFont reportFontPt(const QString& family, double points, bool bold) {
    // 10 points are 10 / 72 * 25.4 * 10 = 35.28 units, which reportFont() rounds to 35.
    return reportFont(family, points / kPointsPerInch * kMmPerInch * kUnitsPerMm, bold);
}

PagedReport::PagedReport(QSizeF pageSizeMm, int pageCount, DrawPage draw)
    : size_(pageSizeMm), pages_(qMax(0, pageCount)), draw_(std::move(draw)) {}

void PagedReport::drawPage(QPainter& painter, int pageIndex) const {
    if (draw_) draw_(painter, pageIndex);
}

// Fills each page until the next row would cross the limit. On default A4 with no other bands the
// space runs from 100 to 2870, so with rows of 100 units page one takes rows 0 to 26 and row 27
// starts page two.
std::vector<PageRows> BandReport::paginate() const {
    const double top = mm(marginsMm.top());
    const double limit = mm(paperMm.height() - marginsMm.bottom()) - pageFooter.height;
    std::vector<PageRows> pages;
    PageRows cur{0, -1};
    double y = top + title.height + pageHeader.height;
    auto newPage = [&](int firstRow) {
        pages.push_back(cur);
        cur = PageRows{firstRow, firstRow - 1};
        y = top + pageHeader.height;
    };
    for (int row = 0; row < rowCount; ++row) {
        const double h = heightOf(*this, row);
        // A page without rows ignores both reasons to break, so a forced break before row 0 leaves
        // no blank first page.
        const bool hasRows = cur.last >= cur.first;
        // A row taller than a whole page still goes on a page of its own rather than looping.
        if (hasRows && ((breakBefore && breakBefore(row)) || y + h > limit)) newPage(row);
        cur.last = row;
        y += h;
    }
    // A summary that doesn't fit gets a page recorded as {rowCount, rowCount - 1}, for which the
    // row loop in drawPage() runs zero times.
    if (summary.present() && y + summary.height > limit && cur.last >= cur.first) newPage(rowCount);
    // Pushed even when rowCount is 0, so there is at least one page for the title, header and
    // footer.
    pages.push_back(cur);
    return pages;
}

int BandReport::pageCount() const {
    pages_ = paginate();
    return int(pages_.size());
}

void BandReport::drawPage(QPainter& painter, int pageIndex) const {
    // Serves a caller that never asked for the page count. A list already there is reused, even if
    // rows have changed since.
    if (pages_.empty()) pages_ = paginate();
    const std::vector<PageRows>& pages = pages_;
    if (pageIndex < 0 || pageIndex >= int(pages.size())) return;
    const PageRows& pr = pages[size_t(pageIndex)];
    const double left = mm(marginsMm.left());
    const double width = mm(paperMm.width() - marginsMm.left() - marginsMm.right());
    BandContext ctx;
    ctx.page = pageIndex;
    ctx.pageCount = int(pages.size());
    ctx.firstRow = pr.first;
    ctx.lastRow = pr.last;
    double y = mm(marginsMm.top());
    // save() and restore() keep one band's pen, font or transform from reaching the next.
    auto put = [&](const Band& band, double height, double at, int row) {
        if (!band.draw || height <= 0) return;
        ctx.row = row;
        ctx.rect = QRectF(left, at, width, height);
        painter.save();
        band.draw(painter, ctx);
        painter.restore();
    };
    if (pageIndex == 0) {
        put(title, title.height, y, -1);
        y += title.height;
    }
    put(pageHeader, pageHeader.height, y, -1);
    y += pageHeader.height;
    for (int row = pr.first; row <= pr.last; ++row) {
        const double h = heightOf(*this, row);
        put(detail, h, y, row);
        y += h;
    }
    if (pageIndex == ctx.pageCount - 1) put(summary, summary.height, y, -1);
    put(pageFooter, pageFooter.height, mm(paperMm.height() - marginsMm.bottom()) - pageFooter.height, -1);
}

void renderReportPage(const Report& report, QPainter& painter, int pageIndex) {
    QPaintDevice* dev = painter.device();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // At 600 dpi the factor is 600 / 254, about 2.36 dots per unit.
    painter.scale(dev->logicalDpiX() / (kMmPerInch * kUnitsPerMm),
                  dev->logicalDpiY() / (kMmPerInch * kUnitsPerMm));
    report.drawPage(painter, pageIndex);
    painter.restore();
}

QImage renderReportImage(const Report& report, int pageIndex, double dpi) {
    const QSizeF size = report.pageSizeMm();
    const double dotsPerMm = dpi / kMmPerInch;
    QImage image(qMax(1, qRound(size.width() * dotsPerMm)), qMax(1, qRound(size.height() * dotsPerMm)),
                 QImage::Format_RGB32);
    // Must be set before the painter begins, because renderReportPage() takes its scale from the
    // image's dpi.
    image.setDotsPerMeterX(qRound(dotsPerMm * 1000));
    image.setDotsPerMeterY(qRound(dotsPerMm * 1000));
    image.fill(Qt::white);
    QPainter painter(&image);
    renderReportPage(report, painter, pageIndex);
    return image;
}

QPageLayout pageLayoutForMm(QSizeF sizeMm) {
    // QPageSize gets the upright size and the orientation turns it: 297 x 210 becomes 210 x 297
    // with Landscape.
    const bool landscape = sizeMm.width() > sizeMm.height();
    const QSizeF portrait = landscape ? sizeMm.transposed() : sizeMm;
    return QPageLayout(QPageSize(portrait, QPageSize::Millimeter),
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                       QPageLayout::Millimeter);
}

void printReport(const Report& report, QPrinter& printer) {
    const int pages = report.pageCount();
    if (pages <= 0) return;
    keepLargeFreeBlocks();
    // Puts the painter's origin at the paper's corner instead of the printable area, as report
    // coordinates expect.
    printer.setFullPage(true);
    printer.setPageLayout(pageLayoutForMm(report.pageSizeMm()));
    QPainter painter;
    if (!painter.begin(&printer)) throwCannotPrint(printer.printerName());
    for (int i = 0; i < pages; ++i) {
        // begin() has already opened the first page.
        if (i > 0) printer.newPage();
        renderReportPage(report, painter, i);
    }
    painter.end();
    restorePrintedPdfBlanks(printer);
}

bool printReport(const Report& report, int printerIndex) {
    QPrinter printer(QPrinter::HighResolution);
    if (!selectPrinterByIndex(printer, printerIndex)) return false;
    printReport(report, printer);
    return true;
}

bool openWithDefaultApp(const QString& path) {
    if (fileOpener()) {
        fileOpener()(path);
        return true;
    }
    // Without a desktop there is nobody to show the file to, and starting a handler would only
    // leave stray processes behind (test runs, headless batch jobs).
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal") ||
        !qEnvironmentVariableIsEmpty("DORVEX_NO_OPEN"))
        return true;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void setFileOpener(std::function<void(const QString&)> opener) {
    // An empty function brings the desktop handler back.
    fileOpener() = std::move(opener);
}

} // namespace dx
