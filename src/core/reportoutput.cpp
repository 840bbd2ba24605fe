/*
 * Writes reports and pictures to PDF or SVG files and finds and aligns printers. Each file goes
 * through a QSaveFile, which collects the output under a temporary name and takes the target name
 * only in commit; a failure before that throws ReportError through fail and leaves an existing
 * file as it was. QuickRepToPdf builds the document in memory first, because restorePdfBlanks
 * works on the finished bytes, while QuickRepToWmf and ImageToPdf draw straight into the save
 * file.
 */
#include "core/reportoutput.h"

#include "platform/heaplimits.h"
#include "platform/report/pdfblanks.h"
#include "platform/report/printers.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSvgGenerator>

namespace dx {

namespace {
// Messages of the output routines.
namespace txt {
const char* const cannotWrite = "파일을 저장할 수 없습니다: %1";
const char* const badFileName = "파일명이 올바르지 않습니다: %1";
const char* const noPages = "출력할 내용이 없어 파일을 만들지 않았습니다: %1";
} // namespace txt

constexpr int kPdfResolution = 1200;
// The picture of ImageToPdf is stretched over this rectangle of the page, in 1/96 inch.
constexpr int kImageDpi = 96;
// At 96 units per inch an A4 page is about 794 by 1123 units, so the picture spans the full width
// and roughly the upper half. Its own proportions are not kept.
const QRectF kImageRect(0, 0, 800, 590);

[[noreturn]] void fail(const char* message, const QString& arg) {
    throw ReportError(QString::fromUtf8(message).arg(arg).toStdString());
}

void openForWrite(QSaveFile& file) {
    if (!file.open(QIODevice::WriteOnly)) fail(txt::cannotWrite, file.fileName());
}

void commit(QSaveFile& file) {
    if (!file.commit()) fail(txt::cannotWrite, file.fileName());
}

// With zero margins, painter coordinate (0, 0) is the corner of the paper.
QPageLayout a4Layout(QPageLayout::Orientation orientation) {
    return QPageLayout(QPageSize(QPageSize::A4), orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

// Both kinds of slash are refused on every platform, so "a/b.pdf" and "a\b.pdf" fail alike and the
// name cannot lead out of the target folder.
bool isPlainFileName(const QString& name) {
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}
} // namespace

void QuickRepToPdf(const Report& report, const QString& fileName, int jpegQuality, bool openAfter) {
    // Pages are written as vector drawings, not as pictures of the page, so there is no page
    // image for jpegQuality to apply to; pictures inside a page are compressed by the writer.
    Q_UNUSED(jpegQuality);
    // A PDF of no pages is a file no viewer opens, and one blank page would look printed: a
    // report without pages writes nothing and says so.
    const int pages = report.pageCount();
    if (pages <= 0) fail(txt::noPages, fileName);
    QSaveFile file(fileName);
    openForWrite(file);
    keepLargeFreeBlocks();

    const QSizeF pageMm = report.pageSizeMm();
    const bool landscape = pageMm.width() > pageMm.height();
    const QSizeF a4 = landscape ? QSizeF(297, 210) : QSizeF(210, 297);
    // The smaller ratio wins and 1.0 caps it, so pages shrink but never grow: 297 x 420 mm on
    // portrait A4 gives min(1, 210/297, 297/420) = 0.707, and 100 x 150 mm stays at 1.0. An empty
    // page size would divide by zero, hence the test.
    const double fit =
        pageMm.isEmpty() ? 1.0 : std::min({1.0, a4.width() / pageMm.width(), a4.height() / pageMm.height()});
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(kPdfResolution);
    writer.setCreator(QCoreApplication::applicationName());
    writer.setPageLayout(a4Layout(landscape ? QPageLayout::Landscape : QPageLayout::Portrait));
    QPainter painter;
    if (!painter.begin(&writer)) fail(txt::cannotWrite, fileName);
    for (int i = 0; i < pages; ++i) {
        // The writer starts with its first page open; a newPage before page 0 would put a blank
        // sheet in front.
        if (i > 0) writer.newPage();
        // Without save and restore the scale would multiply from page to page: 0.707, then 0.5,
        // and so on.
        painter.save();
        painter.scale(fit, fit);
        renderReportPage(report, painter, i);
        painter.restore();
    }
    // Ending the painter writes the closing parts of the PDF, so pdf is complete only from here
    // on.
    painter.end();
    restorePdfBlanks(pdf);
    if (file.write(pdf) != pdf.size()) fail(txt::cannotWrite, fileName);
    commit(file);
    if (openAfter) openWithDefaultApp(fileName);
}

QStringList wmfFileNames(const QString& fileName, int pageCount) {
    QString base = fileName;
    if (base.endsWith(QLatin1String(".wmf"), Qt::CaseInsensitive) ||
        base.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive))
        base.chop(4);
    QStringList names;
    for (int i = 0; i < pageCount; ++i)
        names << (i == 0 ? base + QLatin1String(".svg") : QStringLiteral("%1_%2.svg").arg(base).arg(i + 1));
    return names;
}

// Each page is a file of its own with its own commit, so an error on page 3 leaves the new pages 1
// and 2 in place. Unlike QuickRepToPdf, a report without pages writes nothing and raises no error.
void QuickRepToWmf(const Report& report, const QString& fileName) {
    const QSizeF pageMm = report.pageSizeMm();
    const QSize units = (pageMm * kUnitsPerMm).toSize();
    const QStringList names = wmfFileNames(fileName, report.pageCount());
    for (int i = 0; i < names.size(); ++i) {
        QSaveFile file(names.at(i));
        openForWrite(file);
        QSvgGenerator svg;
        svg.setOutputDevice(&file);
        // One SVG user unit per report unit; the declared size stays in real millimetres.
        svg.setResolution(qRound(25.4 * kUnitsPerMm));
        svg.setSize(units);
        svg.setViewBox(QRect(QPoint(0, 0), units));
        svg.setTitle(QFileInfo(names.at(i)).completeBaseName());
        QPainter painter;
        if (!painter.begin(&svg)) fail(txt::cannotWrite, names.at(i));
        renderReportPage(report, painter, i);
        // The generator writes the drawing to its device when the painter ends, so this must come
        // before the commit.
        painter.end();
        commit(file);
    }
}

void SetPrinterOrigin(PrintCanvas& canvas, QPoint origin, QPoint& oldOrigin) {
    const QPoint offset = canvas.printingOffset();
    // The two axes subtract in opposite order: a printing offset of (50, 40) and an origin of
    // (100, 100) set the window origin to (-50, 60).
    oldOrigin = canvas.setWindowOrigin(QPoint(offset.x() - origin.x(), origin.y() - offset.y()));
}

int FindPrinterBySuffix(const QString& suffix) {
    // A PDF file kept in place of a printer is a destination of its own.
    if (isFileDestinationName(suffix)) {
        // PrtDevice takes the file name whatever index the lookup then returns.
        PrtDevice = suffix;
        return printerIndexByName(suffix);
    }
    const QStringList names = installedPrinterNames();
    for (int i = 0; i < names.size(); ++i) {
        if (names.at(i).endsWith(suffix, Qt::CaseSensitive)) {
            PrtDevice = names.at(i);
            return i;
        }
    }
    return -1;
}

QString pdfFolder() {
    return QCoreApplication::applicationDirPath() + QLatin1String("/PDF");
}

void ImageToPdf(const QImage& image, const QString& fileName, const QString& openYn) {
    if (!isPlainFileName(fileName)) fail(txt::badFileName, fileName);
    const QString folder = pdfFolder();
    if (!QDir().mkpath(folder)) fail(txt::cannotWrite, folder);
    const QString path = folder + QLatin1Char('/') + fileName;
    QSaveFile file(path);
    openForWrite(file);
    {
        // The inner block destroys the writer before commit closes the file it writes to. At
        // kImageDpi one painter unit is 1/96 inch, so kImageRect needs no scaling. A null image
        // still produces a file, with a blank page.
        QPdfWriter writer(&file);
        writer.setResolution(kImageDpi);
        writer.setCreator(QCoreApplication::applicationName());
        writer.setPageLayout(a4Layout(QPageLayout::Portrait));
        QPainter painter;
        if (!painter.begin(&writer)) fail(txt::cannotWrite, path);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        if (!image.isNull()) painter.drawImage(kImageRect, image);
        painter.end();
    }
    commit(file);
    if (openYn == QLatin1String("Y")) openWithDefaultApp(path);
}

} // namespace dx
