/*
 * Prints sales statements from made-up rows and checks them at three levels: the captions set on
 * the form, the text in the resulting PDF, and the barcodes read back from a rendered image. rows
 * fills the global SalePaperList, PrintStatementForm hands each filled page to a callback, and the
 * fixture's print keeps that page in all three forms for pdfText and barcodes to examine. The
 * fixture also connects the global DMF to the test database, from which the supplier's details
 * come. The external programs pdftotext and zbarimg must be installed for the tests that read
 * printed output.
 */
#include "core/dmf.h"
#include "core/fonts.h"
#include "core/reportoutput.h"
#include "dialogs/statementform.h"
#include "platform/report/printers.h"
#include "platform/report/report.h"
#include "support/testdb.h"

#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Lets googletest show a QString as readable text in failure messages. It finds this function
// through the argument's namespace, so it has to stay in the global one, outside the anonymous
// namespace below.
void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

QString run(const QString& program, const QStringList& args) {
    // Waits up to 30 seconds and returns standard output only. A program that cannot be started or
    // does not finish is reported as a test failure, but the function still returns, usually with
    // an empty string that fails the caller's check too.
    QProcess p;
    p.start(program, args);
    EXPECT_TRUE(p.waitForFinished(30000)) << program.toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// n lines of one slip of the demo publisher 001002; line i has i copies at 1,000 won a copy.
std::vector<dx::TrSale_Paper> rows(int n) {
    std::vector<dx::TrSale_Paper> out;
    for (int i = 1; i <= n; ++i) {
        dx::TrSale_Paper p;
        p.Qr_No = QString::number(i);
        p.SALE_no = QStringLiteral("20240305-001002-0042");
        p.G_FULLNAME = QStringLiteral("도서 %1").arg(i);
        p.BAR_CODE = QStringLiteral("97911520%1").arg(i, 5, 10, QLatin1Char('0'));
        p.PRICE = 10000;
        // The half is deliberate: it shows which way the printed rate is rounded.
        p.OUT_RATE = 65.5;
        p.OUT_PRICE = 6550;
        p.SALE_NUM = i;
        p.SALE_AMT = 1000.0 * i;
        // Only even lines carry tax, which gives both taxed lines and lines whose tax cell must
        // stay empty.
        p.VAT_AMT = i % 2 ? 0 : 10;
        p.SALE_Date = QStringLiteral("20240305");
        p.CUST_Name = QStringLiteral("한빛서점");
        p.Fax_No = QStringLiteral("02-555-0001");
        p.SLIP_BIGO = QStringLiteral("오전 배송");
        p.PUB_CODE = QStringLiteral("001002");
        out.push_back(p);
    }
    return out;
}

// The captions of one filled page, by component name.
using Page = std::map<QString, QString>;

// Gives each test its own database connection, temporary directory and page images. print has to
// run before pdfText or barcodes, which read what it left behind, and their page numbers start at
// 1.
class StatementForm : public ::testing::Test {
protected:
    static void SetUpTestSuite() { dx::InstallFontSubstitutions(); }
    void SetUp() override {
        // A fatal failure here makes googletest skip the test body, so no test runs without a
        // place for its files.
        ASSERT_TRUE(dir.isValid());
        dm.Request1.connect(dxtest::superParams());
        // The global points at a member of this fixture, so TearDown clears it before that member
        // is destroyed.
        dx::DMF = &dm;
    }
    void TearDown() override {
        dx::DMF = nullptr;
        dx::SalePaperList.clear();
    }

    // Runs the print as the callers do; every page is kept as its captions and as a PDF file.
    std::vector<Page> print(int n, const QString& title = {}) {
        dx::SalePaperList = rows(n);
        std::vector<Page> pages;
        dx::PrintStatementForm(-1, title, [&](dx::TPBR0030F& form) {
            Page p;
            // Labels without a name cannot be looked up and are left out of the map.
            for (const dx::ReportLabel& l : form.QuickRep1.labels())
                if (!l.name.isEmpty()) p[l.name] = l.caption;
            // The barcodes are separate components, not labels, so their texts are added to the
            // map by hand.
            p[QStringLiteral("QrBarcode1")] = form.QrBarcode1->text;
            p[QStringLiteral("QrBarcode2")] = form.QrBarcode2->text;
            // Added before the file is named, so the size is already this page's number and the
            // first file is page1.pdf.
            pages.push_back(p);
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(dir.filePath(QStringLiteral("page%1.pdf").arg(pages.size())));
            form.QuickRep1.PrintOn(printer);
            // The resolution of 300 must match the one barcodes uses to turn millimetres into
            // pixels.
            images.push_back(dx::renderReportImage(form.QuickRep1, 0, 300));
        });
        return pages;
    }
    // Blanks and the control characters pdftotext puts between glyphs.
    const QRegularExpression blanks{QStringLiteral("[\\s\\x{1}-\\x{1f}\\x{200b}\\x{feff}]"),
                                    QRegularExpression::UseUnicodePropertiesOption};
    QString pdfText(int page) {
        // The text as composed syllables: the PDF's text may give Hangul as separate letters.
        return run(QStringLiteral("pdftotext"), {dir.filePath(QStringLiteral("page%1.pdf").arg(page)), QStringLiteral("-")})
            .normalized(QString::NormalizationForm_KC);
    }
    // What a scanner reads over the page's upper and lower barcode places, each shown alone.
    QStringList barcodes(int page) {
        QStringList found;
        for (double topMm : {6.0, 154.0}) {
            // About 11.81 pixels to the millimetre. The upper crop therefore starts at pixel (94,
            // 70) and measures 566 by 106; the lower one starts at row 1818.
            const double dpmm = 300 / 25.4;
            const QImage crop = images[size_t(page - 1)].copy(QRect(int(8 * dpmm), int(topMm * dpmm), int(48 * dpmm),
                                                                    int(9 * dpmm)));
            // Adds 60 white pixels on each side, since a barcode reader needs a quiet zone around
            // the bars.
            QImage padded(crop.width() + 120, crop.height() + 120, QImage::Format_RGB32);
            padded.fill(Qt::white);
            // The painter is a temporary that ends with this statement, so the image is no longer
            // being painted on when it is saved.
            QPainter(&padded).drawImage(60, 60, crop);
            const QString file = dir.filePath(QStringLiteral("code%1_%2.png").arg(page).arg(int(topMm)));
            EXPECT_TRUE(padded.save(file));
            // --raw leaves out the symbology prefix. An unreadable code adds an empty string, so
            // the list still has one entry for each place.
            found << run(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), file}).trimmed();
        }
        return found;
    }

    dx::TDMF dm;
    QTemporaryDir dir;
    // One image for each printed page, in order: page n is at index n - 1.
    std::vector<QImage> images;
};

// A page holds 14 lines, so 15 is the smallest count that needs a second page. That separates the
// page subtotal (15 copies) from the running total (120), which page one leaves empty.
TEST_F(StatementForm, FifteenLinesGiveASecondPageWithLineFifteenItsSubtotalAndTheRunningTotal) {
    const std::vector<Page> pages = print(15);
    ASSERT_EQ(pages.size(), 2u);
    const Page& p1 = pages[0];
    const Page& p2 = pages[1];
    // The upper and lower copies use the same component names with different prefixes and must
    // show the same values.
    for (const char* copy : {"A_", "B_"}) {
        const QString c = QString::fromLatin1(copy);
        EXPECT_EQ(p1.at(c + "Qr_No14"), "14");
        EXPECT_EQ(p1.at(c + "Qr_Tot_No"), "105"); // 1 + ... + 14
        EXPECT_EQ(p1.at(c + "Total_No"), "");    // the running total shows on the last page only
        EXPECT_EQ(p2.at(c + "Qr_No1"), "15");
        EXPECT_EQ(p2.at(c + "RET_NUM1"), "15");
        EXPECT_EQ(p2.at(c + "Qr_No2"), "");
        EXPECT_EQ(p2.at(c + "G_FULLNAME14"), "");
        EXPECT_EQ(p2.at(c + "Qr_Tot_No"), "15");
        EXPECT_EQ(p2.at(c + "Qr_Tot_RetAmt"), "15,000");
        EXPECT_EQ(p2.at(c + "Total_No"), "120");
        EXPECT_EQ(p2.at(c + "Total_RetAmt"), "120,000");
        EXPECT_EQ(p2.at(c + "Total_VatAmt"), "70"); // 7 even lines of 10
        EXPECT_EQ(p2.at(c + "Qr_Tot_VatAmt"), "");  // line 15 has no tax: empty, not 0
        EXPECT_EQ(p2.at(c + "RET_RATE1"), "66");    // 65.5, a half away from zero
        EXPECT_EQ(p2.at(c + "VAT_AMT1"), "");
        EXPECT_EQ(p2.at(c + "YYYY"), "2024");
        EXPECT_EQ(p2.at(c + "DD"), "05");
        EXPECT_EQ(p2.at(c + "PCH_NAME"), "한빛서점");
    }
    EXPECT_EQ(p1.at("ql_page"), "1 / 2");
    EXPECT_EQ(p2.at("ql_page1"), "2 / 2");
    EXPECT_EQ(p2.at("QRLabel57"), "  Fax. 02-555-0001"); // a fax without a phone
    // The slip number without its hyphens, followed by the page number: 20240305, 001002, 0042 and
    // then 2.
    EXPECT_EQ(p2.at("QrBarcode1"), "2024030500100200422");
    // The expected name is read from the test database, so the check does not depend on what the
    // demo publisher is called there.
    EXPECT_EQ(p2.at("A_Com_nm_lbl"), QString::fromStdString(dxtest::superValue(
                                         "SELECT pub_name FROM dx_pub_mst WHERE pub_code = '001002'")));

    // What the printed pages say, and what a scanner reads from both copies.
    const QString text2 = pdfText(2).remove(blanks);
    // One title for each copy. On failure the message lists the first twelve character codes,
    // which shows whether the text came out as composed syllables.
    EXPECT_EQ(text2.count(QStringLiteral("거래명세서")), 2) << [&] {
        std::string codes;
        for (int i = 0; i < qMin(12, int(text2.size())); ++i) codes += QString::number(text2[i].unicode(), 16).toStdString() + " ";
        return codes;
    }();
    EXPECT_TRUE(text2.contains(QStringLiteral("공급받는자보관용")));
    EXPECT_TRUE(text2.contains(QStringLiteral("120,000")));
    EXPECT_TRUE(text2.contains(QStringLiteral("도서15")));
    EXPECT_FALSE(text2.contains(QStringLiteral("도서14")));
    EXPECT_EQ(barcodes(1), QStringList({"2024030500100200421", "2024030500100200421"}));
    EXPECT_EQ(barcodes(2), QStringList({"2024030500100200422", "2024030500100200422"}));
}

// Each plan entry gives the first and last row, both counted from 0, then the page number and a
// flag that is "Y" on the last page only. 28 rows fill exactly two pages without an empty third,
// and no rows give no page.
TEST_F(StatementForm, PagePlans) {
    struct Case {
        int rows;
        std::vector<dx::StatementFormPage> pages;
    };
    const Case cases[] = {
        {0, {}},
        {14, {{0, 13, 1, "Y"}}},
        {15, {{0, 13, 1, "N"}, {14, 14, 2, "Y"}}},
        {28, {{0, 13, 1, "N"}, {14, 27, 2, "Y"}}},
    };
    for (const Case& c : cases) EXPECT_EQ(dx::StatementFormPages(c.rows), c.pages) << c.rows;
    // The page number is appended without padding, so page 10 makes the code 20 digits long
    // instead of 19.
    EXPECT_EQ(dx::StatementBarcode(QStringLiteral("20240305-001002-0042"), 10), "20240305001002004210");
    // A fax number of only blanks counts as missing, and its caption is dropped with it.
    EXPECT_EQ(dx::StatementContactLine(QStringLiteral("02-1"), QStringLiteral(" ")), "Tel. 02-1");
    EXPECT_EQ(dx::StatementContactLine(QStringLiteral("02-1"), QStringLiteral("02-2")), "Tel. 02-1  Fax. 02-2");
}

// 16 rows force a second page, so the test shows that the title is set again for each page and not
// just for the first.
TEST_F(StatementForm, TheReturnsStatementCarriesItsTitleOnEveryPageOfBothCopies) {
    const std::vector<Page> pages = print(16, QStringLiteral("반 품 명 세 서"));
    ASSERT_EQ(pages.size(), 2u);
    for (const Page& p : pages) {
        EXPECT_EQ(p.at("QRLabel1"), "반 품 명 세 서");
        EXPECT_EQ(p.at("QRLabel27"), "반 품 명 세 서");
    }
    // Removing the blanks also closes the gaps inside the spaced title, so it is searched for as
    // one word.
    const QString text = pdfText(2).remove(blanks);
    EXPECT_EQ(text.count(QStringLiteral("반품명세서")), 2);
    EXPECT_FALSE(text.contains(QStringLiteral("거래명세서")));
}

// Fills the form directly instead of going through PrintStatementForm, so the test sets the
// last-page flag and the last row index, 0 for a single row, itself. An unknown publisher blanks
// the supplier's labels, while the totals are still filled in.
TEST_F(StatementForm, APublisherNotOnFileLeavesTheSupplierEmpty) {
    dx::SalePaperList = rows(1);
    dx::SalePaperList[0].PUB_CODE = QStringLiteral("999999");
    dx::TPBR0030F form;
    form.Tot_gub = QStringLiteral("Y");
    form.prt_Max = 0;
    form.QuickRep1BeforePrint();
    EXPECT_EQ(form.label(QStringLiteral("A_Com_nm_lbl"))->caption, "");
    EXPECT_EQ(form.label(QStringLiteral("B_ACCO_NUMB"))->caption, "");
    EXPECT_EQ(form.label(QStringLiteral("B_Total_No"))->caption, "1");
}

// A PDF file chosen in place of a printer: the statement's pages go into that one file, and the
// next statement into a file beside it, never over it.
TEST_F(StatementForm, IntoAFileDestinationEveryPageGoesIntoOneFileAndTheNextStatementBesideIt) {
    const QString file = dir.filePath(QStringLiteral("명세서.pdf"));
    // The file is addressed by an index that PrintStatementForm accepts in the same place as a
    // printer's.
    const int destination = dx::fileDestinationIndex(file);
    dx::SalePaperList = rows(15);
    dx::PrintStatementForm(destination);
    // The same destination is used again with new rows, which must leave the first file intact and
    // create "명세서-2.pdf".
    dx::SalePaperList = rows(2);
    dx::PrintStatementForm(destination);
    const QStringList files = dx::fileDestinationFiles(destination);
    ASSERT_EQ(files.size(), 2);
    EXPECT_EQ(files[0], QFileInfo(file).absoluteFilePath());
    EXPECT_EQ(QFileInfo(files[1]).fileName(), QStringLiteral("명세서-2.pdf"));
    QString first = run(QStringLiteral("pdftotext"), {files[0], QStringLiteral("-")})
                        .normalized(QString::NormalizationForm_KC);
    // pdftotext ends each page with a form feed, so counting them counts pages. This has to come
    // before the blanks are removed, because that pattern matches form feeds too.
    EXPECT_EQ(first.count(u'\f'), 2) << "two pages";
    first.remove(blanks);
    EXPECT_TRUE(first.contains(QStringLiteral("한빛서점"))) << first.toStdString();
    EXPECT_TRUE(first.contains(QStringLiteral("120,000"))); // the running total of the last page
    EXPECT_EQ(run(QStringLiteral("pdftotext"), {files[1], QStringLiteral("-")}).count(u'\f'), 1);
}

} // namespace
