// The printed partner ledger: the lines with their month footers and every fifth rule, the PDF's
// text (title, partner, each month's footer with its sums, the summary), the balances left out on
// request, the rule drawn where the counter says, and the proposed file name.
#include "core/reportoutput.h"
#include "reports/ledgerreport.h"

#include <QImage>
#include <QRegularExpression>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using dx::LedgerForm;
using dx::LedgerLine;
using dx::LedgerPrint;
using dx::LedgerRow;

// The PDF's text without blanks: the text tool joins the spaced letters of a title and splits
// columns at will, so texts are compared without theirs.
QString pdfText(const QString& file) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    EXPECT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput())
        .normalized(QString::NormalizationForm_C)
        .remove(QRegularExpression(QStringLiteral("[\\s\\p{Cc}]")));
}
bool has(const QString& text, const char* expected) {
    return text.contains(QString::fromUtf8(expected).remove(u' '));
}

// Twelve sales in January 2039 and three rows in February: a collection, an adjustment and a
// return. Sales of 1,000 each; the running balance starts at 500,000.
LedgerPrint sample() {
    LedgerPrint p;
    p.pubName = QStringLiteral("한빛나래출판");
    p.partner = QStringLiteral("가람서점");
    p.period = QStringLiteral("2039-01-01 ~ 2039-02-28");
    p.tel = QStringLiteral("02-555-0101");
    p.fax = QStringLiteral("02-555-0102");
    p.address = QStringLiteral("서울시 마포구 1");
    p.userName = QStringLiteral("김담당");
    p.printedAt = QStringLiteral("2039-03-01 10:00:00");
    double gm = 500000;
    for (int i = 1; i <= 12; ++i) {
        LedgerRow r;
        r.trxDate = QStringLiteral("203901%1").arg(i, 2, 10, QLatin1Char('0'));
        r.trxNum = QStringLiteral("0001");
        r.gubn = QStringLiteral("매출");
        r.itemName = QStringLiteral("한울 국어 기본편");
        r.qty = 2;
        r.aa = r.mc = 1000;
        gm += 1000;
        r.gm = gm;
        p.rows.push_back(r);
    }
    auto add = [&](const char* date, const char* gubn, double sg, double ct, double bi) {
        LedgerRow r;
        r.trxDate = QString::fromLatin1(date);
        r.trxNum = QStringLiteral("0002");
        r.gubn = QString::fromUtf8(gubn);
        r.sg = sg;
        r.ct = ct;
        r.bi = r.bb = bi;
        gm += ct - sg - bi;
        r.gm = gm;
        p.rows.push_back(r);
    };
    add("20390203", "현금", 4000, 0, 0);
    add("20390210", "조정", 0, -300, 0);
    add("20390220", "반품", 0, 0, 700);
    p.netSales = 12000 - 700;
    p.collected = 4000;
    p.adjusted = -300;
    p.opening = 500000;
    p.closing = gm;
    return p;
}

TEST(LedgerReport, MonthFootersTakeACountAndTheRuleFallsOnEveryFifth) {
    const LedgerPrint p = sample();
    const std::vector<LedgerLine> lines = dx::LedgerLines(p.rows);
    ASSERT_EQ(lines.size(), size_t(17)) << "15 rows and two month footers";
    QList<int> ruled, footers;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].rule) ruled << int(i + 1);
        if (lines[i].row < 0) footers << int(i + 1);
    }
    // Rows 5 and 10 of January; the footer takes count 13, so February's second row is count 15.
    EXPECT_EQ(ruled, (QList<int>{5, 10, 15}));
    EXPECT_EQ(footers, (QList<int>{13, 17}));
    EXPECT_EQ(lines[12].month, QStringLiteral("203901"));
    EXPECT_EQ(lines[12].net, 12000);
    EXPECT_EQ(lines[16].net, -700);
    EXPECT_EQ(lines[16].ct, -300);
    EXPECT_EQ(lines[16].sg, 4000);
    EXPECT_EQ(dx::LedgerMonthCaption(QStringLiteral("203902")), QStringLiteral("2039년 02월 누계"));
    EXPECT_TRUE(dx::LedgerLines({}).empty());
}

TEST(LedgerReport, PdfHoldsTheHeadEachMonthsFooterAndTheSummary) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("ledger.pdf"));
    dx::QuickRepToPdf(*dx::TPCR0010F(sample()), file, 85, false);
    const QString text = pdfText(file);
    for (const char* expected : {"매 출 처 원 장", "한빛나래출판", "거래처명: 가람서점", "[기 간] 2039-01-01 ~ 2039-02-28",
                                 "Tel. 02-555-0101", "Fax. 02-555-0102", "서울시 마포구 1", "잔 고",
                                 "2039년 01월 누계", "순매출 12,000원", "2039년 02월 누계", "순매출 -700원", "조정 -300원",
                                 "수금 4,000원", "순매출금액", "11,300", "기초잔고", "500,000", "기말잔고", "507,000",
                                 "처리자 : 김담당", "1 Page"})
        EXPECT_TRUE(has(text, expected)) << expected << "\n" << text.toStdString();
    // January's footer follows its last row and comes before February's first.
    const qsizetype january = text.indexOf(QStringLiteral("2039년01월누계"));
    EXPECT_GT(january, text.indexOf(QStringLiteral("2039-01-12")));
    EXPECT_LT(january, text.indexOf(QStringLiteral("2039-02-03")));

    // The group form names the group's code; the detailed form has no comment column.
    const QString group = dir.filePath(QStringLiteral("group.pdf"));
    LedgerPrint g = sample();
    g.groupCode = QStringLiteral("G007");
    dx::QuickRepToPdf(*dx::TPCR0210F(g), group, 85, false);
    const QString gt = pdfText(group);
    EXPECT_TRUE(has(gt, "매 출 처 원 장(그룹)"));
    EXPECT_TRUE(has(gt, "코    드: G007"));
    const QString detailed = dir.filePath(QStringLiteral("detailed.pdf"));
    dx::QuickRepToPdf(*dx::TPCR0230F(sample()), detailed, 85, false);
    const QString dt = pdfText(detailed);
    EXPECT_TRUE(has(dt, "매 출 처 원 장(상세)"));
    EXPECT_TRUE(has(dt, "율(%)"));
    EXPECT_FALSE(has(dt, "적요사항"));
}

TEST(LedgerReport, WithoutBalancesTheSubtotalsStay) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("nobalance.pdf"));
    LedgerPrint p = sample();
    p.hideBalance = true;
    dx::QuickRepToPdf(*dx::TPCR0010F(p), file, 85, false);
    const QString text = pdfText(file);
    for (const char* gone : {"잔 고", "500,000", "507,000", "501,000"})
        EXPECT_FALSE(has(text, gone)) << gone;
    for (const char* kept : {"2039년 01월 누계", "순매출 12,000원", "순매출금액", "11,300", "수금금액", "조정금액", "-300"})
        EXPECT_TRUE(has(text, kept)) << kept;
}

// The share of the columns' width along which a line lies at a row's bottom edge: the ink of the
// few pixel rows around it, added up per pixel column (a thin line falls on two rows, each light).
double ruledAlong(const QImage& page, double yMm, double dpi) {
    const double px = dpi / 25.4;
    const int y0 = int(yMm * px);
    int inked = 0, all = 0;
    for (int x = int((dx::kLedgerMarginMm + 2) * px); x < int((210 - dx::kLedgerMarginMm - 2) * px); ++x, ++all) {
        int ink = 0;
        for (int y = y0 - 2; y <= y0 + 2; ++y)
            ink += 255 - qGray(page.pixel(x, y));
        if (ink > 120) ++inked;
    }
    return double(inked) / all;
}

TEST(LedgerReport, TheRuleIsDrawnUnderRowsFiveAndTen) {
    const double dpi = 150;
    const QImage page = dx::renderReportImage(*dx::TPCR0010F(sample()), 0, dpi);
    auto bottomOf = [](int line) { return dx::kLedgerMarginMm + dx::kLedgerHeaderMm + line * dx::kLedgerRowMm; };
    // Up to row 11: the month's footer under row 12 draws its own frame.
    for (int line = 1; line <= 11; ++line) {
        const bool ruled = line == 5 || line == 10;
        EXPECT_EQ(ruledAlong(page, bottomOf(line), dpi) > 0.8, ruled) << "line " << line;
    }
}

TEST(LedgerReport, TheProposedFileNameIsPlainAndStaysInItsFolder) {
    struct Case {
        LedgerForm form;
        const char* pub;
        const char* partner;
        const char* expected;
    } cases[] = {
        {LedgerForm::Partner, "한빛나래출판", "가람서점", "2039-02-28일자=한빛나래출판(가람서점)매출처원장"},
        {LedgerForm::Group, "한빛나래출판", "서울권", "2039-02-28일자=한빛나래출판(서울권)매출처원장(그룹)"},
        {LedgerForm::Detailed, "한빛나래출판", "가람서점", "2039-02-28일자=한빛나래출판(가람서점)매출처원장(도서별)"},
        {LedgerForm::Partner, "A/../B", "C\\D:E\tF\nG", "2039-02-28일자=A..B(CDEFG)매출처원장"},
    };
    for (const Case& c : cases) {
        const QString name = dx::LedgerPdfName(c.form, QStringLiteral("20390228"), QString::fromUtf8(c.pub), QString::fromUtf8(c.partner));
        EXPECT_EQ(name, QString::fromUtf8(c.expected));
        EXPECT_FALSE(name.contains(u'/') || name.contains(u'\\'));
    }
}

} // namespace
