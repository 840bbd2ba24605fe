// The slip and receipt pages: how a group's rows fall onto pages, and print runs rendered to PDF
// files (one file a print job) whose pages are counted and read back.
#include "fixture.h"

#include "dayoutbound/slippages.h"
#include "dayoutbound/slipprintscreens.h"
#include "platform/grid/gridview.h"
#include "platform/report/printers.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace dx::dayoutbound;
using dx::PageSlice;

namespace {

// A group of n rows, the rows a page holds, and the slices expected. A slice reads first row, last
// row, page, page count, with rows counted from 0 and pages from 1: 41 rows at 40 a page give {0,
// 39, 1, 2} and {40, 40, 2, 2}.
struct SliceCase {
    int n, perPage;
    QList<PageSlice> pages;
};

class Slices : public ::testing::TestWithParam<SliceCase> {};

// pdftotext reads the letter-spaced captions with blanks of its own: compare the letters, digits
// and colons only.
QString squeezed(QString text) {
    // Dashes, blanks and Hangul all drop out, so two dates 2037-01-05 side by side become
    // 2037010520370105.
    return text.remove(QRegularExpression(QStringLiteral("[^0-9A-Za-z:]")));
}

// Runs pdftotext with "-" as its output, so the text arrives on standard output. The -layout
// option keeps a printed row on one line, which the subtotal pattern relies on. If the tool is
// missing, the result is empty and the checks for expected text fail.
QString pdfText(const QString& file) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Reads the count from pdfinfo's "Pages:" line, skipping the six characters of the label. Without
// that line the result is -1, which no real page count equals.
int pdfPages(const QString& file) {
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {file});
    p.waitForFinished(30000);
    const QString info = QString::fromUtf8(p.readAllStandardOutput());
    const qsizetype at = info.indexOf(QStringLiteral("Pages:"));
    return at < 0 ? -1 : info.mid(at + 6).section(u'\n', 0, 0).trimmed().toInt();
}

// n slips of a publisher, two copies and one box each.
void slips(const std::string& pub, int n, const std::string& cust = "DQ01", const std::string& deli = "1") {
    for (int i = 1; i <= n; ++i) {
        dofx::Slip s;
        s.pub = pub;
        // The slips are numbered from 1, so the rows of one call don't collide.
        s.num = i;
        s.cust = cust;
        s.deli = deli;
        s.totQty = 2;
        s.lump = 1;
        dofx::slip(s);
    }
}

} // namespace

// The whole list is compared, so a surplus or missing page fails as well as a wrong bound.
TEST_P(Slices, PagesOfAGroup) {
    EXPECT_EQ(dx::PageSlices(GetParam().n, GetParam().perPage), GetParam().pages);
}

// The cases sit on the page edges: an exactly full page, one row more, and two full pages without
// an empty third. 36 is the number of rows on a receipt page, as the receipts test below shows. No
// rows give no page at all.
INSTANTIATE_TEST_SUITE_P(
    Rows, Slices,
    ::testing::Values(SliceCase{40, 40, {{0, 39, 1, 1}}}, SliceCase{41, 40, {{0, 39, 1, 2}, {40, 40, 2, 2}}},
                      SliceCase{80, 40, {{0, 39, 1, 2}, {40, 79, 2, 2}}}, SliceCase{36, 36, {{0, 35, 1, 1}}},
                      SliceCase{37, 36, {{0, 35, 1, 2}, {36, 36, 2, 2}}}, SliceCase{5, 40, {{0, 4, 1, 1}}},
                      SliceCase{0, 40, {}}));

class PrintRuns : public dofx::DbTest {
protected:
    QTemporaryDir dir;
    // A PDF file destination: every print job writes a file of its own.
    int destination() { return dx::fileDestinationIndex(dir.filePath(QStringLiteral("page.pdf"))); }
    // A period of one day. Fields not set here keep their defaults.
    SlipCriteria period() {
        SlipCriteria c;
        c.grpCode = QStringLiteral("001");
        c.fromDate = c.toDate = QStringLiteral("20370105");
        return c;
    }
};

// With 40 rows a page, 5, 45 and 2 slips make 1 + 2 + 1 = 4 pages. The numbering restarts with
// each publisher, so the files in print order read 1, 1, 2, 1.
TEST_F(PrintRuns, EveryPublisherGetsItsPagesNumberedFromOne) {
    for (const auto& [code, name, n] : {std::tuple{"009901", "가람출판", 5}, std::tuple{"009902", "나래출판", 45},
                                        std::tuple{"009903", "다온출판", 2}}) {
        dofx::publisher(code, name);
        dofx::partner(code, "DQ01", "한빛서점", "서울");
        slips(code, n);
    }
    const int printer = destination();
    // PrintSlipPages hands each page to the callback and leaves the output to it. Here that is a
    // PDF file, while the next test only counts.
    const PrintRunResult r = PrintSlipPages(dm.Request1, period(), [&](const dx::FormReport& page) { PrintFormPage(page, printer); });
    EXPECT_EQ(r.groups, 3);
    EXPECT_EQ(r.pages, 4);
    EXPECT_TRUE(r.emptyGroups.isEmpty());
    const QStringList files = dx::fileDestinationFiles(printer);
    ASSERT_EQ(files.size(), 4);
    QStringList pages;
    for (const QString& f : files) {
        EXPECT_EQ(pdfPages(f), 1) << f.toStdString();
        const QString text = pdfText(f);
        // Without a match, captured(1) is an empty string, so a page lacking its number shows up
        // in the comparison below instead of being passed over.
        pages << QRegularExpression(QStringLiteral("Page:(\\d+)")).match(squeezed(text)).captured(1);
        EXPECT_TRUE(squeezed(text).contains(QStringLiteral("2037010520370105"))) << text.toStdString();
    }
    EXPECT_EQ(pages, (QStringList{QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("1")}));
    // The second page of the 45 holds rows 41 to 45: its subtotal is theirs alone.
    const QString second = pdfText(files[2]);
    // The third file is the second publisher's second page: one page of the first publisher and
    // one of its own come before it.
    EXPECT_TRUE(second.contains(QStringLiteral("45"))) << second.toStdString();
    // The word boundaries keep a 40 inside a longer number from matching. A row 40 here would mean
    // that the pages overlap.
    EXPECT_FALSE(second.contains(QRegularExpression(QStringLiteral("\\b40\\b"))));
    // Five slips of 2 copies and 1 box give 10 and 5, where the publisher's total would be 90 and
    // 45. MultilineOption lets $ match at the end of any line, not just of the text.
    EXPECT_TRUE(second.contains(QRegularExpression(QStringLiteral("\\b10\\s+5\\s*$"), QRegularExpression::MultilineOption)))
        << second.toStdString();
}

// Shows that the groups are fixed when the run starts, but the rows of a group are read when its
// turn comes. The second publisher therefore counts among the 3 groups yet yields no page.
TEST_F(PrintRuns, GroupWithoutRowsIsSkippedAndTheLaterGroupsPrint) {
    for (const auto& [code, name] : {std::pair{"009901", "가람출판"}, std::pair{"009902", "나래출판"},
                                     std::pair{"009903", "다온출판"}}) {
        dofx::publisher(code, name);
        dofx::partner(code, "DQ01", "한빛서점", "서울");
        slips(code, 2);
    }
    int printed = 0;
    // The second publisher's slips are cancelled while the first one prints.
    const PrintRunResult r = PrintSlipPages(dm.Request1, period(), [&](const dx::FormReport&) {
        // Two slips fit on one page, so the first call belongs to the first publisher and the
        // update falls before the second one is read.
        if (printed++ == 0) dofx::sx("UPDATE dx_trx_hdr SET cancel_yn = 'Y' WHERE pub_code = '009902'");
    });
    EXPECT_EQ(r.groups, 3);
    EXPECT_EQ(r.pages, 2);
    EXPECT_EQ(r.emptyGroups, QStringList{QStringLiteral("나래출판")});
    said.clear();
    ReportPrintRun(r);
    EXPECT_EQ(said, QStringList{QStringLiteral(" 출력할 자료가 없습니다 (나래출판)")});
    said.clear();
    // A run without groups gets a different message from a run that had groups but found some
    // empty.
    ReportPrintRun(PrintRunResult{});
    EXPECT_EQ(said, QStringList{QStringLiteral(" 출고증  데이타가 없습니다.!!")});
}

// 37 slips are one more than a receipt page holds, so the second page carries row 37 alone.
TEST_F(PrintRuns, ReceiptRowsContinueOntoTheSecondPage) {
    dofx::publisher("009901", "가람출판");
    dofx::firmPartner("DQG01", "교보통합");
    // The fifth argument ties DQ01 to the firm-wide partner created just above. DQ02 is left
    // without one for the last part of the test.
    dofx::partner("009901", "DQ01", "한빛서점", "서울", "DQG01");
    dofx::partner("009901", "DQ02", "외톨서점", "부산");
    slips("009901", 37, "DQ01", "3");
    ReceiptCriteria c;
    c.grpCode = QStringLiteral("001");
    c.fromDate = c.toDate = QStringLiteral("20370105");
    const int printer = destination();
    // If this variable names a directory, each page is also saved there as an image. The checks
    // don't depend on it.
    const QString shots = qEnvironmentVariable("DORVEX_SHOT_DIR");
    int shot = 0;
    const PrintRunResult r = PrintReceiptPages(dm.Request1, c, [&](const dx::FormReport& page) {
        PrintFormPage(page, printer);
        if (!shots.isEmpty())
            dx::renderReportImage(page, 0, 100).save(shots + QStringLiteral("/TPCR0300F-%1.png").arg(++shot));
    });
    EXPECT_EQ(r.pages, 2);
    const QStringList files = dx::fileDestinationFiles(printer);
    ASSERT_EQ(files.size(), 2);
    const QString second = pdfText(files[1]);
    EXPECT_TRUE(second.contains(QRegularExpression(QStringLiteral("\\b37\\b")))) << second.toStdString();
    EXPECT_TRUE(second.contains(QStringLiteral("2037-01-05")));
    EXPECT_EQ(squeezed(second).count(QStringLiteral("Page:2")), 2); // both copies
    EXPECT_FALSE(second.contains(QRegularExpression(QStringLiteral("\\b36\\b"))));

    // A slip whose partner has no firm-wide partner is listed as unmatched and prints nowhere.
    dofx::Slip lone;
    // 99 lies outside the numbers 1 to 37 already taken.
    lone.num = 99;
    lone.cust = "DQ02";
    lone.deli = "3";
    dofx::slip(lone);
    const QStringList listed = dofx::rows(dm.Request1, ReceiptListSql(c), {QStringLiteral("N_CNT")});
    // N_CNT is 1 for the unmatched slip alone. It still has a row in the list, so the 37 matched
    // ones become 38.
    EXPECT_EQ(listed.count(QStringLiteral("1")), 1);
    EXPECT_EQ(listed.size(), 38);
}

TEST_F(PrintRuns, TheSlipListShowsItsDatesThroughTheMask) {
    dofx::publisher("009901", "가람출판");
    dofx::partner("009901", "DQ01", "한빛서점", "서울");
    slips("009901", 1);
    auto screen = std::make_unique<dx::TPCP0170F>();
    common.SetDefaultStyle(screen.get());
    screen->show();
    screen->dtm_fdate->setDate(QDate(2037, 1, 5));
    screen->dtm_tdate->setDate(QDate(2037, 1, 5));
    screen->btn_openClick();
    ASSERT_EQ(screen->qr_main01().recordCount(), 1);
    dx::grid::GridView* view = screen->gridView();
    // The criteria use the form 20370105. The test asks for the display text, since only there
    // does the mask add the dashes.
    EXPECT_EQ(view->displayText(0, view->columnIndex(QStringLiteral("TRX_DATE"))), QStringLiteral("2037-01-05"));
}
