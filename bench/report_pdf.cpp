// A long ledger written as PDF: rows (default 100,000; the first argument gives another count) of
// Korean text, 30 a page, through the band report and its PDF output, beside a bare QPdfWriter
// painting the same texts at the same places on the same pages. Medians of alternated runs.
#include "core/reportoutput.h"
#include "goal.h"
#include "platform/report/report.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr double kTitle = 200, kHeader = 100, kFooter = 100, kRow = 80;

QString rowText(int row) {
    return QStringLiteral("%1  도서명 한글 제목 %1   12,300   40%  1,234,000").arg(row + 1);
}

// The same pages drawn straight onto a PDF writer: A4, the rows where the report puts them.
bool barePdf(const dx::BandReport& r, const QString& file) {
    // Into memory and then the file at once, as the report's output does.
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(1200);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                                     QPageLayout::Millimeter));
    QPainter p;
    if (!p.begin(&writer)) return false;
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.scale(writer.logicalDpiX() / (25.4 * dx::kUnitsPerMm), writer.logicalDpiY() / (25.4 * dx::kUnitsPerMm));
    p.setFont(dx::reportFontPt(QStringLiteral("NanumGothic"), 9));
    const double left = dx::mm(r.marginsMm.left());
    const double width = dx::mm(r.paperMm.width() - r.marginsMm.left() - r.marginsMm.right());
    const std::vector<dx::PageRows> pages = r.paginate();
    for (size_t i = 0; i < pages.size(); ++i) {
        if (i > 0) writer.newPage();
        double y = dx::mm(r.marginsMm.top()) + (i == 0 ? kTitle : 0) + kHeader;
        for (int row = pages[i].first; row <= pages[i].last; ++row, y += kRow)
            p.drawText(QRectF(left, y, width, kRow), Qt::AlignVCenter, rowText(row));
    }
    if (!p.end()) return false;
    QFile out(file);
    return out.open(QIODevice::WriteOnly) && out.write(pdf) == pdf.size();
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rows = bench::rowsArg(argc, argv);
    dx::BandReport r;
    r.title.height = kTitle;
    r.pageHeader.height = kHeader;
    r.pageFooter.height = kFooter;
    r.detail.height = kRow;
    r.rowCount = rows;
    r.detail.draw = [](QPainter& p, const dx::BandContext& c) {
        p.setFont(dx::reportFontPt(QStringLiteral("NanumGothic"), 9));
        p.drawText(c.rect, Qt::AlignVCenter, rowText(c.row));
    };
    QTemporaryDir dir;
    const QString projectFile = dir.filePath(QStringLiteral("ledger.pdf"));
    const QString bareFile = dir.filePath(QStringLiteral("bare.pdf"));
    const int rounds = rows >= 500000 ? 3 : 5;
    const bench::Pair t = bench::alternate(
        rounds, [&] { return bench::timeMs([&] { dx::QuickRepToPdf(r, projectFile, 85, false); }); },
        [&] {
            return bench::timeMs([&] {
                if (!barePdf(r, bareFile)) std::exit(1);
            });
        });
    std::printf("%d rows on %d pages, median of %d alternated runs\n", rows, r.pageCount(), rounds);
    std::printf("band report to PDF:   %8.1f ms, %lld KB\n", t.project, QFileInfo(projectFile).size() / 1024);
    std::printf("bare QPdfWriter:      %8.1f ms, %lld KB\n", t.baseline, QFileInfo(bareFile).size() / 1024);
    bench::atMost("report pdf " + bench::rowsLabel(rows) + " rows", t.project, t.baseline, "ms", 1.2);
    return bench::printGoals();
}
