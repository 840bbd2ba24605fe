/*
 * Checks the ways a report leaves the program: PDF files, SVG pages, print jobs and single images
 * turned into PDF. The tests write real files, mostly into a temporary folder, then read them back
 * with the command line tools pdfinfo, pdftotext and pdfimages, which have to be on the search
 * path, or with Qt's SVG renderer. The fixture replaces the file opener with one that records
 * paths, so a test can tell whether a file would have been opened. Print jobs go to a PDF file and
 * must be finished before the file is read.
 */
#include "core/reportoutput.h"

#include "platform/report/printcanvas.h"
#include "platform/report/printers.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

using dx::mm;

// The arguments are passed as a list without a shell, so Korean names, blanks and brackets need no
// quoting. A tool that is not installed fails the wait, and one that hangs does so after 30
// seconds.
QString run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    EXPECT_TRUE(p.waitForFinished(30000)) << program.toStdString();
    EXPECT_EQ(p.exitCode(), 0) << program.toStdString() << ": " << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString pdfInfo(const QString& path, const char* key) {
    // The colon is part of the match, so a key does not match a longer one that starts alike. From
    // a line such as "Pages: 2" the key's 5 characters and the colon are cut, and trimming leaves
    // 2.
    for (const QString& line : run(QStringLiteral("pdfinfo"), {path}).split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String(key) + QLatin1Char(':')))
            return line.mid(int(qstrlen(key)) + 1).trimmed();
    return {};
}

QString pdfPageText(const QString& path, int page) {
    // Pages count from 1 here, unlike the page index the reports draw with. First and last page
    // are the same, and the final dash sends the text to standard output.
    const QString n = QString::number(page);
    return run(QStringLiteral("pdftotext"),
               {QStringLiteral("-f"), n, QStringLiteral("-l"), n, path, QStringLiteral("-")});
}

// A ledger of 30 rows over two A4 pages, with Korean text in every band.
dx::BandReport koreanLedger() {
    dx::BandReport r;
    r.rowCount = 30;
    // Wraps a function that makes a band's text into one that draws it in the band's rectangle.
    // The plain function pointer admits only lambdas without captures, so the text is made from
    // the context alone.
    auto text = [](QString (*make)(const dx::BandContext&)) {
        return [make](QPainter& p, const dx::BandContext& ctx) {
            p.setFont(dx::reportFontPt(QStringLiteral("NanumGothic"), 10));
            p.drawText(ctx.rect, Qt::AlignLeft | Qt::AlignVCenter, make(ctx));
        };
    };
    r.title = {200, text([](const dx::BandContext&) { return QStringLiteral("매출처원장"); })};
    r.pageHeader = {100, text([](const dx::BandContext&) { return QStringLiteral("도서명 수량 금액"); })};
    r.detail = {100,
                text([](const dx::BandContext& c) { return QStringLiteral("도서%1 한글").arg(c.row + 1); })};
    r.summary = {100, text([](const dx::BandContext&) { return QStringLiteral("합계 누계"); })};
    // Row and page count from 0, hence the + 1. The total has to be known when the first page is
    // drawn, since its footer already says 2.
    r.pageFooter = {100, text([](const dx::BandContext& c) {
                        return QStringLiteral("%1쪽 (전체 %2쪽)").arg(c.page + 1).arg(c.pageCount);
                    })};
    return r;
}

class ReportOutput : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        dx::setFileOpener([this](const QString& path) { opened << path; });
    }
    void TearDown() override {
        dx::setFileOpener(nullptr);
        dx::setPrinterNameSource(nullptr);
    }
    QString path(const QString& name) const { return dir.filePath(name); }
    QTemporaryDir dir;
    QStringList opened;
};

TEST_F(ReportOutput, PdfKeepsPagesAndKoreanText) {
    const QString file = path(QStringLiteral("원장.pdf"));
    QFile old(file);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("an older file that must be replaced");
    old.close();

    dx::QuickRepToPdf(koreanLedger(), file, 85, true);
    EXPECT_EQ(pdfInfo(file, "Pages"), QStringLiteral("2"));
    EXPECT_TRUE(pdfInfo(file, "Page size").contains(QLatin1String("(A4)")));
    EXPECT_EQ(opened, QStringList{file});

    const QString first = pdfPageText(file, 1);
    const QString second = pdfPageText(file, 2);
    // Title on the first page only, header and footer on both, summary after the last row. The
    // break falls after row 23, which leaves 7 of the 30 rows for the second page. The blank in
    // the row texts matters: without it row 1 would also match rows 10 to 19.
    const struct {
        QString text;
        bool onFirst, onSecond;
    } expectations[] = {
        {QStringLiteral("매출처원장"), true, false},     {QStringLiteral("도서명 수량 금액"), true, true},
        {QStringLiteral("도서1 한글"), true, false},     {QStringLiteral("도서23 한글"), true, false},
        {QStringLiteral("도서24 한글"), false, true},    {QStringLiteral("도서30 한글"), false, true},
        {QStringLiteral("합계 누계"), false, true},      {QStringLiteral("1쪽 (전체 2쪽)"), true, false},
        {QStringLiteral("2쪽 (전체 2쪽)"), false, true},
    };
    for (const auto& e : expectations) {
        EXPECT_EQ(first.contains(e.text), e.onFirst) << e.text.toStdString();
        EXPECT_EQ(second.contains(e.text), e.onSecond) << e.text.toStdString();
    }
}

// A print job whose destination is a PDF file keeps its blanks as blanks in the text layer, like
// the files the PDF button writes: a report printed, and a form drawn on the printer's canvas.
TEST_F(ReportOutput, PrintingIntoAFileKeepsTheBlanks) {
    const QString printed = path(QStringLiteral("인쇄.pdf")), canvas = path(QStringLiteral("전표.pdf"));
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printed);
        dx::printReport(koreanLedger(), printer);
    }
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(canvas);
        // Declared after the printer, so it is destroyed first, at the end of the block; both are
        // gone before the file is read.
        dx::CanvasPrintJob job(printer);
        job.canvas().setMapMode(dx::PrintCanvas::LoMetricMode);
        job.canvas().setFont(QStringLiteral("NanumGothic"), 40, false);
        job.canvas().textOut(200, -200, QStringLiteral("도서1 한글 10 부"));
    }
    for (const QString& file : {printed, canvas}) {
        const QString text = pdfPageText(file, 1);
        EXPECT_TRUE(text.contains(QStringLiteral("도서1 한글"))) << file.toStdString() << ": " << text.toStdString();
        EXPECT_FALSE(text.contains(QChar(1))) << file.toStdString();
    }
}

TEST_F(ReportOutput, PdfPageCountsAndOpening) {
    const struct {
        int pages;
        bool open;
    } cases[] = {{1, false}, {3, true}};
    for (const auto& c : cases) {
        opened.clear();
        const QString file = path(QStringLiteral("p%1.pdf").arg(c.pages));
        dx::PagedReport labels(QSizeF(106, 76), c.pages, [](QPainter& p, int i) {
            p.setFont(dx::reportFontPt(QStringLiteral("NanumGothic"), 20, true));
            p.drawText(QPointF(mm(5), mm(20)), QStringLiteral("라벨 %1").arg(i + 1));
        });
        dx::QuickRepToPdf(labels, file, 85, c.open);
        EXPECT_EQ(pdfInfo(file, "Pages"), QString::number(c.pages));
        EXPECT_EQ(opened.size(), c.open ? 1 : 0);
        EXPECT_EQ(pdfPageText(file, c.pages).trimmed(), QStringLiteral("라벨 %1").arg(c.pages));
    }
}

TEST_F(ReportOutput, ReportWithoutPagesWritesNoFileAndSaysSo) {
    const QString file = path(QStringLiteral("none.pdf"));
    dx::PagedReport empty(QSizeF(106, 76), 0, [](QPainter&, int) {});
    EXPECT_THROW(dx::QuickRepToPdf(empty, file, 85, true), dx::ReportError);
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(ReportOutput, PdfIntoAMissingFolderFailsWithoutOpening) {
    EXPECT_THROW(dx::QuickRepToPdf(koreanLedger(), path(QStringLiteral("no/such/x.pdf")), 85, true),
                 dx::ReportError);
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(ReportOutput, MetafilesAreSvgOnePerPage) {
    const QString base = path(QStringLiteral("202401월(출판사)일자별출고현황"));
    dx::QuickRepToWmf(koreanLedger(), base + QStringLiteral(".wmf"));
    // The .wmf name is only a base: the ending becomes .svg, the first page takes no number and
    // the second takes _2.
    const QStringList files = {base + QStringLiteral(".svg"), base + QStringLiteral("_2.svg")};
    EXPECT_EQ(dx::wmfFileNames(base + QStringLiteral(".wmf"), 2), files);
    EXPECT_FALSE(QFile::exists(base + QStringLiteral(".wmf")));
    const QString texts[] = {QStringLiteral("도서1 한글"), QStringLiteral("도서30 한글")};
    for (int i = 0; i < 2; ++i) {
        QSvgRenderer svg(files[i]);
        EXPECT_TRUE(svg.isValid()) << files[i].toStdString();
        // The view box is in tenths of a millimetre, 2100 by 2970 for A4, while the width
        // attribute gives the true size of 210 mm.
        EXPECT_EQ(svg.viewBoxF(), QRectF(0, 0, 2100, 2970));
        QFile f(files[i]);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString xml = QString::fromUtf8(f.readAll());
        EXPECT_TRUE(xml.contains(QLatin1String("width=\"210mm\""))) << xml.left(400).toStdString();
        EXPECT_TRUE(xml.contains(texts[i]));
    }
}

TEST_F(ReportOutput, FindsPrinterBySuffix) {
    const QStringList installed = {QStringLiteral("Office 거래명세서"), QStringLiteral("라벨프린터")};
    // Only the end of a name counts, and case matters: 프린터 ends the second name and gives 1, while
    // 명세 stands inside the first and gives -1. A failed search must leave PrtDevice as it was,
    // hence the planted value.
    const struct {
        QStringList printers;
        QString suffix;
        int index;
        QString device; // PrtDevice afterwards
    } cases[] = {
        {installed, QStringLiteral("거래명세서"), 0, QStringLiteral("Office 거래명세서")},
        {installed, QStringLiteral("프린터"), 1, QStringLiteral("라벨프린터")},
        {installed, QStringLiteral("명세"), -1, QStringLiteral("before")},
        {installed, QStringLiteral("office 거래명세서"), -1, QStringLiteral("before")},
        {{}, QStringLiteral("거래명세서"), -1, QStringLiteral("before")},
    };
    for (const auto& c : cases) {
        dx::setPrinterNameSource([&] { return c.printers; });
        dx::PrtDevice = QStringLiteral("before");
        EXPECT_EQ(dx::FindPrinterBySuffix(c.suffix), c.index) << c.suffix.toStdString();
        EXPECT_EQ(dx::PrtDevice, c.device) << c.suffix.toStdString();
    }
}

TEST_F(ReportOutput, PrinterOriginAllowsForThePrintingOffset) {
    QImage img(10, 10, QImage::Format_RGB32);
    QPainter p(&img);
    dx::PrintCanvas canvas(p, QPoint(100, 120));
    canvas.setMapMode(dx::PrintCanvas::LoMetricMode);
    QPoint old(7, 7);
    dx::SetPrinterOrigin(canvas, QPoint(190, 130), old);
    // Offset minus wanted point across, wanted point minus offset down: 100 - 190 = -90 and 130 -
    // 120 = 10. So logical (1820, -270) lands at 1820 + 90 + 100 = 2010 and 270 + 10 + 120 = 400.
    // The old origin (0, 0) replaces the (7, 7) passed in.
    EXPECT_EQ(canvas.windowOrigin(), QPoint(-90, 10));
    EXPECT_EQ(old, QPoint(0, 0));
    // Logical (0, 0) is then 19 mm across and 13 mm down the paper, and y grows upwards.
    EXPECT_EQ(canvas.toPaper(QPointF(0, 0)), QPointF(190, 130));
    EXPECT_EQ(canvas.toPaper(QPointF(1820, -270)), QPointF(2010, 400));
}

TEST_F(ReportOutput, ImageToPdfWritesIntoThePdfFolderOnly) {
    // This is the real output folder, not the temporary one, so its state is noted to compare
    // against and to clean up by.
    const QString folder = dx::pdfFolder();
    const bool folderExisted = QDir(folder).exists();
    const QStringList before = QDir(folder).entryList(QDir::Files);
    QImage picture(400, 300, QImage::Format_RGB32);
    picture.fill(QColor(200, 30, 30));

    // A name has to be a plain file name: separators of either kind, the dot names and an empty
    // name all throw, and the folder's listing stays the same.
    const QString refused[] = {QStringLiteral("../DealImage.pdf"),
                               QStringLiteral("a/b.pdf"),
                               QStringLiteral("a\\b.pdf"),
                               QStringLiteral(".."),
                               QStringLiteral("."),
                               QString(),
                               QStringLiteral("/tmp/DealImage.pdf")};
    for (const QString& name : refused)
        EXPECT_THROW(dx::ImageToPdf(picture, name, QStringLiteral("Y")), dx::ReportError)
            << name.toStdString();
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), before);
    EXPECT_TRUE(opened.isEmpty());

    const QString name = QStringLiteral("DealImage-test-%1.pdf").arg(QCoreApplication::applicationPid());
    const QString file = folder + QLatin1Char('/') + name;
    dx::ImageToPdf(picture, name, QStringLiteral("N"));
    EXPECT_TRUE(opened.isEmpty());
    dx::ImageToPdf(picture, name, QStringLiteral("Y"));
    EXPECT_EQ(opened, QStringList{file});
    EXPECT_EQ(pdfInfo(file, "Pages"), QStringLiteral("1"));
    EXPECT_TRUE(pdfInfo(file, "Page size").contains(QLatin1String("(A4)")));
    const QStringList images = run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), file})
                                   .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    EXPECT_EQ(images.size(), 3)
        << images.join(QLatin1Char('\n')).toStdString(); // two heading lines, one image

    // rmdir removes the folder only if it is empty, and it is tried only if the folder was not
    // there before the test.
    QFile::remove(file);
    if (!folderExisted) QDir().rmdir(folder);
}

// Word boxes of a PDF page, in points from the top-left corner.
std::map<QString, QRectF> wordBoxes(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    EXPECT_TRUE(p.waitForFinished(30000));
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    std::map<QString, QRectF> boxes;
    auto it = word.globalMatch(QString::fromUtf8(p.readAllStandardOutput()));
    while (it.hasNext()) {
        const auto m = it.next();
        // The boxes of all pages end up in one map keyed by the word, so a word that occurs twice
        // keeps its last box; the texts looked up must be unique in the file.
        boxes[m.captured(5)] = QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                      QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()));
    }
    return boxes;
}

// 72 points and 254 tenths of a millimetre both make an inch: 200 units are about 56.7 points.
constexpr double kPtPerUnit = 72.0 / 254.0;

TEST_F(ReportOutput, StatementCanvasPrintsFromTheShiftedOrigin) {
    const QString file = path(QStringLiteral("statement.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFileName(file);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageMargins(QMarginsF(10, 12, 10, 10), QPageLayout::Millimeter);
    {
        dx::CanvasPrintJob job(printer);
        dx::PrintCanvas& canvas = job.canvas();
        EXPECT_EQ(canvas.printingOffset(), QPoint(100, 120));
        canvas.setMapMode(dx::PrintCanvas::LoMetricMode);
        QPoint old;
        dx::SetPrinterOrigin(canvas, QPoint(190, 130), old);
        canvas.setFont(QStringLiteral("NanumGothicCoding"), 50, true);
        canvas.textOut(10, 0, QStringLiteral("20240115-0001"));
        canvas.setFont(QStringLiteral("NanumGothicCoding"), 40, false);
        canvas.textOut(-20, -980, QStringLiteral("첫째장"));
        // Map mode, origin and font carry over to the new page: the text drawn next is expected at
        // the shifted origin in the size 40 set before.
        job.newPage();
        canvas.textOut(330, -2090, QStringLiteral("둘째장"));
    }
    EXPECT_EQ(pdfInfo(file, "Pages"), QStringLiteral("2"));
    const auto boxes = wordBoxes(file);
    // Expected paper positions are the wanted origin plus the logical point with y turned: (-20,
    // -980) from (190, 130) gives (170, 1110), and (330, -2090) gives (520, 2220).
    const struct {
        QString word;
        QPointF paper; // where the text cell's top-left should be, in tenths of a mm
        double cell;
    } cases[] = {{QStringLiteral("20240115-0001"), {200, 130}, 50},
                 {QStringLiteral("첫째장"), {170, 1110}, 40},
                 {QStringLiteral("둘째장"), {520, 2220}, 40}};
    for (const auto& c : cases) {
        ASSERT_TRUE(boxes.count(c.word)) << c.word.toStdString();
        const QRectF box = boxes.at(c.word);
        EXPECT_NEAR(box.left(), c.paper.x() * kPtPerUnit, 1.0) << c.word.toStdString();
        // The box of a word need not match the text cell exactly, so top and height may be off by
        // 30 percent of the cell: for a cell of 40, which is 11.3 points, that is 3.4.
        EXPECT_NEAR(box.top(), c.paper.y() * kPtPerUnit, c.cell * kPtPerUnit * 0.3) << c.word.toStdString();
        EXPECT_NEAR(box.height(), c.cell * kPtPerUnit, c.cell * kPtPerUnit * 0.3) << c.word.toStdString();
    }
}

TEST_F(ReportOutput, PrintsLabelsOnTheirOwnPaper) {
    const QString file = path(QStringLiteral("labels.pdf"));
    dx::PagedReport labels(QSizeF(106, 76), 2, [](QPainter& p, int i) {
        p.setFont(dx::reportFontPt(QStringLiteral("NanumGothic"), 20, true));
        p.drawText(QPointF(mm(5), mm(20)), QStringLiteral("라벨-%1").arg(i + 1));
    });
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFileName(file);
    // The printer was given no page size here, so it comes from the report: 106 by 76 mm is 300.5
    // by 215.4 points.
    dx::printReport(labels, printer);
    EXPECT_EQ(pdfInfo(file, "Pages"), QStringLiteral("2"));
    EXPECT_TRUE(pdfInfo(file, "Page size").startsWith(QLatin1String("300 x 215 pts")))
        << pdfInfo(file, "Page size").toStdString();
    EXPECT_EQ(pdfPageText(file, 2).trimmed(), QStringLiteral("라벨-2"));
}

} // namespace
