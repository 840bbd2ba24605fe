/*
 * Tests the report code by drawing into images and looking at what comes out. Page breaks are
 * compared as row ranges, and the bands' places through callbacks that record the context they are
 * given. Barcodes are rendered and read back by the external program zbarimg, and text and bars on
 * the canvas are located by their dark pixels. The preview is driven through its named actions and
 * judged by its page label and image width.
 */
#include "platform/report/barcode.h"
#include "platform/report/preview.h"
#include "platform/report/printcanvas.h"
#include "platform/report/report.h"

#include <QAction>
#include <QLabel>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using dx::mm;

// A page is expected as its first and last row, counted from 0 and both included. A last row one
// below the first means a page without rows, as {0, -1} or {23, 22}. An empty rowHeight leaves
// each row at the detail band's height.
struct PaginationCase {
    const char* name;
    int rows;
    std::function<double(int)> rowHeight;
    std::function<bool(int)> breakBefore;
    double summaryHeight;
    std::vector<dx::PageRows> expected;
};

// A4 with 10 mm margins: 2570 units between the title/header block (300 on page 1, 100 after)
// and the footer (100); rows of 100 units fit 23 on the first page and 25 on the others.
dx::BandReport ledger(int rows) {
    // In tenths of a millimetre, 2770 lie between the margins. Page 1 keeps 2770 - 300 - 100 =
    // 2370 for rows, so 23 fit; a later page keeps 2770 - 100 - 100 = 2570, so 25 fit.
    dx::BandReport r;
    r.title.height = 200;
    r.pageHeader.height = 100;
    r.detail.height = 100;
    r.pageFooter.height = 100;
    r.rowCount = rows;
    return r;
}

TEST(BandReport, Paginates) {
    // With 22 rows the summary ends at 2200 + 100 = 2300, within the 2370 of page 1; with 23 it
    // would end at 2400 and moves on. The break rule is true for row 0 as well, which must not
    // leave an empty page in front. The row of 5000 fits nowhere, so it gets a page to itself and
    // the rows after it still follow.
    const std::vector<PaginationCase> cases = {
        {"flowing rows", 30, nullptr, nullptr, 0, {{0, 22}, {23, 29}}},
        {"no rows still gives a page", 0, nullptr, nullptr, 0, {{0, -1}}},
        {"forced breaks", 25, nullptr, [](int r) { return r % 10 == 0; }, 0, {{0, 9}, {10, 19}, {20, 24}}},
        {"summary that fits", 22, nullptr, nullptr, 100, {{0, 21}}},
        {"summary moves to a page of its own", 23, nullptr, nullptr, 100, {{0, 22}, {23, 22}}},
        {"row taller than a page",
         3,
         [](int r) { return r == 1 ? 5000.0 : 100.0; },
         nullptr,
         0,
         {{0, 0}, {1, 1}, {2, 2}}},
    };
    for (const auto& c : cases) {
        dx::BandReport r = ledger(c.rows);
        r.rowHeight = c.rowHeight;
        r.breakBefore = c.breakBefore;
        r.summary.height = c.summaryHeight;
        EXPECT_EQ(r.paginate(), c.expected) << c.name;
        EXPECT_EQ(r.pageCount(), int(c.expected.size())) << c.name;
    }
}

TEST(BandReport, BandsGetTheirPlaceAndPage) {
    dx::BandReport r = ledger(30);
    r.summary.height = 100;
    std::vector<std::pair<QString, dx::BandContext>> seen;
    auto record = [&](const char* band) {
        // The band's name is captured by value because the callback runs long after record() has
        // returned; the list is shared by reference.
        return [&seen, band](QPainter&, const dx::BandContext& ctx) { seen.emplace_back(band, ctx); };
    };
    r.title.draw = record("title");
    r.pageHeader.draw = record("header");
    r.detail.draw = record("detail");
    r.summary.draw = record("summary");
    r.pageFooter.draw = record("footer");
    // The callbacks paint nothing, so the size of the image does not matter.
    QImage img(10, 10, QImage::Format_RGB32);
    QPainter p(&img);
    // Pages count from 0, so this is the second one, and the title, which belongs to the first
    // page, must not be drawn.
    r.drawPage(p, 1);
    ASSERT_EQ(seen.size(), size_t(1 + 7 + 1 + 1)); // header, rows 23..29, summary, footer
    EXPECT_EQ(seen.front().first, "header");
    EXPECT_EQ(seen.front().second.rect, QRectF(mm(10), mm(10), mm(190), 100));
    EXPECT_EQ(seen[1].second.row, 23);
    EXPECT_EQ(seen[1].second.rect.top(), mm(10) + 100);
    EXPECT_EQ(seen[8].first, "summary");
    // The summary follows straight after the seven rows, while the footer stands on the bottom
    // margin at 297 - 10 = 287 mm however few rows there are.
    EXPECT_EQ(seen[8].second.rect.top(), mm(10) + 100 + 7 * 100);
    EXPECT_EQ(seen[9].first, "footer");
    EXPECT_EQ(seen[9].second.rect.bottom(), mm(287));
    EXPECT_EQ(seen[9].second.page, 1);
    EXPECT_EQ(seen[9].second.pageCount, 2);
    EXPECT_EQ(seen[9].second.firstRow, 23);
    EXPECT_EQ(seen[9].second.lastRow, 29);
}

// Needs zbarimg on the search path; without it the wait fails and the result is empty. --raw
// leaves out the symbol type in front of the text, and trimmed() removes the line end after it.
QString decodeBarcode(const QImage& image, const QString& dir) {
    const QString path = dir + QStringLiteral("/code.png");
    EXPECT_TRUE(image.save(path));
    QProcess zbar;
    zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), path});
    EXPECT_TRUE(zbar.waitForFinished(30000));
    return QString::fromUtf8(zbar.readAllStandardOutput()).trimmed();
}

// Rows that change between two prints: the pages drawn are those of the last count, not the
// ones found when the report was first drawn.
TEST(BandReport, DrawsThePagesOfTheLastCount) {
    dx::BandReport r = ledger(30);
    std::vector<int> rows;
    r.detail.draw = [&rows](QPainter&, const dx::BandContext& ctx) { rows.push_back(ctx.row); };
    QImage img(10, 10, QImage::Format_RGB32);
    QPainter p(&img);
    ASSERT_EQ(r.pageCount(), 2);
    r.drawPage(p, 1);
    EXPECT_EQ(rows.front(), 23);
    EXPECT_EQ(rows.back(), 29);
    // 60 rows make 23 + 25 + 12, so page 1 now runs from 23 to 47. Page ranges kept from the first
    // count would stop it at row 29. The new row count is followed by pageCount() before anything
    // is drawn.
    r.rowCount = 60;
    ASSERT_EQ(r.pageCount(), 3);
    rows.clear();
    r.drawPage(p, 1);
    EXPECT_EQ(rows.front(), 23);
    EXPECT_EQ(rows.back(), 47);
    rows.clear();
    r.drawPage(p, 2);
    EXPECT_EQ(rows.front(), 48);
    EXPECT_EQ(rows.back(), 59);
}

TEST(Code128, DecodesToItsText) {
    struct Case {
        QString text;
        int angle;
        QRectF rect; // mm on an 80 x 80 mm page
    };
    // For the quarter turns the rectangles are taller than wide, since the bars then follow one
    // another down the page.
    const std::vector<Case> cases = {
        {QStringLiteral("20240115A010000001-1"), 0, {5, 30, 70, 15}},
        {QStringLiteral("20240115A010000001-12"), 90, {30, 5, 12, 70}},
        {QStringLiteral("402-A99"), 270, {30, 10, 10, 40}},
        {QStringLiteral("abc 123"), 180, {10, 30, 50, 12}},
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        // Set by the page's callback, which runs inside renderReportImage(), so it can be checked
        // only after that call.
        bool drawn = false;
        dx::PagedReport page(QSizeF(80, 80), 1, [&](QPainter& p, int) {
            drawn = dx::drawCode128(
                p, QRectF(mm(c.rect.x()), mm(c.rect.y()), mm(c.rect.width()), mm(c.rect.height())), c.text,
                c.angle);
        });
        const QImage image = dx::renderReportImage(page, 0, 300);
        EXPECT_TRUE(drawn) << c.text.toStdString();
        EXPECT_EQ(decodeBarcode(image, dir.path()), c.text) << c.text.toStdString() << " at " << c.angle;
    }
}

TEST(Code128, RefusesWhatItCannotEncode) {
    QImage img(100, 100, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    // Code 128 has symbols for ASCII characters but none for Hangul, and an empty text leaves
    // nothing to encode.
    for (const QString& text : {QString(), QStringLiteral("거래명세서")}) {
        EXPECT_FALSE(dx::drawCode128(p, QRectF(0, 0, 100, 50), text)) << text.toStdString();
    }
    p.end();
    // The middle of the rectangle is still white, so a refused text left no bars there.
    EXPECT_EQ(img.pixelColor(50, 25), QColor(Qt::white));
}

// Bounding box of the dark pixels of an image.
QRect inkBox(const QImage& img) {
    // Starts as a null rectangle, which |= replaces with the first dark pixel; an image without
    // ink therefore gives an empty box. The box's right() and bottom() are the last dark pixels
    // themselves, not one past them.
    QRect box;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 128) box |= QRect(x, y, 1, 1);
    return box;
}

TEST(PrintCanvas, MetricTextAndBarcodeLandWhereTheFormSays) {
    // 254 dpi: one pixel per tenth of a millimetre, so pixel positions are paper positions.
    QTemporaryDir dir;
    const QPoint offset(40, 30);
    auto render = [&](auto draw) {
        dx::PagedReport page(QSizeF(210, 120), 1, [&](QPainter& p, int) {
            dx::PrintCanvas canvas(p, offset);
            canvas.setMapMode(dx::PrintCanvas::LoMetricMode);
            // The offset is taken out here because the canvas adds it again. With (40, 30) the
            // window origin is (-150, 100): logical x 0 lands at 150 + 40 = 190, and logical y 0,
            // with y pointing up, at 100 + 30 = 130.
            canvas.setWindowOrigin(QPoint(offset.x() - 190, 130 - offset.y())); // origin 19 mm, 13 mm
            draw(canvas);
        });
        return dx::renderReportImage(page, 0, 254);
    };
    const QImage text = render([](dx::PrintCanvas& c) {
        c.setFont(QStringLiteral("NanumGothicCoding"), 50, true);
        c.textOut(0, -100, QStringLiteral("가"));
    });
    const QRect box = inkBox(text);
    ASSERT_FALSE(box.isEmpty());
    EXPECT_GE(box.left(), 190);
    EXPECT_LT(box.left(), 200);
    EXPECT_GE(box.top(), 230); // 10 mm below the origin, as y points up
    EXPECT_LT(box.top(), 245);
    EXPECT_LE(box.bottom(), 280); // within the 5 mm cell

    const QImage code = render([](dx::PrintCanvas& c) {
        EXPECT_TRUE(
            c.drawCode128(QPoint(1500, -50), QPoint(1590, -570), QStringLiteral("20240115A010000001-2"), 90));
    });
    const QRect bars = inkBox(code);
    // The corners given become x 190 + 1500 = 1690 to 190 + 1590 = 1780, and y 130 + 50 = 180 to
    // 130 + 570 = 700.
    EXPECT_GE(bars.left(), 1690);
    EXPECT_LE(bars.right(), 1780);
    EXPECT_GE(bars.top(), 180);
    EXPECT_LE(bars.bottom(), 700);
    EXPECT_EQ(decodeBarcode(code, dir.path()), QStringLiteral("20240115A010000001-2"));
}

TEST(ReportPreview, TurnsPagesAndZooms) {
    dx::BandReport r = ledger(30);
    r.detail.draw = [](QPainter& p, const dx::BandContext& ctx) {
        p.setFont(dx::reportFont(QStringLiteral("NanumGothic"), 40));
        p.drawText(ctx.rect, QString::number(ctx.row));
    };
    dx::ReportPreview preview(r);
    auto trigger = [&](const char* name) {
        // The actions are found by object name, so renaming one in the preview makes findChild()
        // return null here.
        preview.findChild<QAction*>(QString::fromLatin1(name))->trigger();
    };
    auto pageLabel = [&] { return preview.findChild<QLabel*>(QStringLiteral("pageLabel"))->text(); };
    EXPECT_EQ(pageLabel(), QStringLiteral("1 / 2"));
    // A second "next" on the last page and a second "prev" on the first must leave the page where
    // it is.
    const struct {
        const char* action;
        const char* label;
    } steps[] = {{"next", "2 / 2"}, {"next", "2 / 2"}, {"prev", "1 / 2"},
                 {"prev", "1 / 2"}, {"last", "2 / 2"}, {"first", "1 / 2"}};
    for (const auto& s : steps) {
        trigger(s.action);
        EXPECT_EQ(pageLabel(), QString::fromLatin1(s.label)) << s.action;
    }
    auto imageWidth = [&] {
        const QList<QLabel*> labels = preview.findChildren<QLabel*>();
        // The preview has other labels too, such as the page number; the page image is the first
        // one that holds a pixmap.
        for (QLabel* l : labels)
            if (!l->pixmap().isNull()) return l->pixmap().width();
        return 0;
    };
    const int normal = imageWidth();
    preview.setZoom(2.0);
    // Both widths are whole pixels. Half a pixel of rounding in the first is doubled and the
    // second adds its own half, so they can differ by up to 1.5.
    EXPECT_NEAR(imageWidth(), 2 * normal, 2);
}

} // namespace
