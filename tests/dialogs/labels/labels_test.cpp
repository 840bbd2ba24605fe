#include "core/fonts.h"
#include "core/reportoutput.h"
#include "core/session.h"
#include "dialogs/labelforms.h"
#include "dialogs/labelprinter.h"
#include "platform/report/printers.h"

#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <set>

// Readable failure messages for texts.
void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

QString run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    EXPECT_TRUE(p.waitForFinished(30000)) << program.toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

class LabelForms : public ::testing::Test {
protected:
    static void SetUpTestSuite() { dx::InstallFontSubstitutions(); }
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // Prints the form through the real print path into a PDF file.
    QString printToPdf(const dx::FormReport& form, const QString& name) {
        const QString file = dir.filePath(name);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        form.PrintOn(printer);
        return file;
    }
    // The PDF's text with every blank and line break removed (long names wrap).
    static QString pdfText(const QString& file) {
        return run(QStringLiteral("pdftotext"), {file, QStringLiteral("-")})
            .remove(QRegularExpression(QStringLiteral("[\\s\\x{1}-\\x{1f}]")));
    }
    // The page size in millimetres, to the nearest half millimetre (PDF sizes are whole points).
    static QSizeF pageSizeMm(const QString& file) {
        const QRegularExpression re(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts"));
        const QRegularExpressionMatch m = re.match(run(QStringLiteral("pdfinfo"), {file}));
        auto toMm = [](const QString& pts) { return std::round(pts.toDouble() / 72 * 25.4 * 2) / 2; };
        return QSizeF(toMm(m.captured(1)), toMm(m.captured(2)));
    }
    // What a scanner reads over one barcode's place on the label (in millimetres within the band),
    // the place shown alone against white. The box labels put their lines closer to the bars than
    // a quiet zone, so the whole label is not a fair picture for a scanner.
    std::multiset<QString> barcodesAt(const dx::FormReport& form, const QRectF& placeMm) {
        constexpr double dpi = 300, dotsPerMm = dpi / 25.4;
        const QImage label = dx::renderReportImage(form, 0, dpi);
        const QRectF onPaper = placeMm.translated(form.marginsMm.left(), form.marginsMm.top());
        const QRect crop(QPointF(onPaper.topLeft() * dotsPerMm).toPoint(),
                         QPointF(onPaper.bottomRight() * dotsPerMm).toPoint());
        QImage padded(crop.width() + 120, crop.height() + 120, QImage::Format_RGB32);
        padded.fill(Qt::white);
        QPainter(&padded).drawImage(60, 60, label.copy(crop));
        const QString file = dir.filePath(QStringLiteral("barcode%1.png").arg(++shots));
        EXPECT_TRUE(padded.save(file));
        std::multiset<QString> found;
        for (const QString& line :
             run(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), file})
                 .split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            found.insert(line.trimmed());
        return found;
    }

    int shots = 0;
    QTemporaryDir dir;
};

// Names short enough for the designed font sizes (callers shrink the font for longer ones).
struct BoxTexts {
    QString cust = QStringLiteral("한빛서점");
    QString hp = QStringLiteral("서울 강남구");
    QString page = QStringLiteral("3");
    QString tel = QStringLiteral("02-555-1234");
    QString lump = QStringLiteral("12");
    QString pub = QStringLiteral("가람사");
    QString course = QStringLiteral("A17");
    QString qty = QStringLiteral("1,250");
    QString slip = QStringLiteral("20240115-P001-0042");
    QString comments = QStringLiteral("오전 배송 요망");
};

void fill(dx::TBoxLabelForm& f, const BoxTexts& t) {
    f.ql_cust_name->caption = t.cust;
    f.ql_hp->caption = t.hp;
    f.ql_page_no->caption = t.page;
    f.ql_tel_num->caption = t.tel;
    f.ql_lump->caption = t.lump;
    f.ql_pub_name->caption = t.pub;
    f.ql_course_no->caption = t.course;
    f.ql_qty->caption = t.qty;
    f.ql_slip_num->caption = t.slip;
    f.ql_comments->caption = t.comments;
}

TEST_F(LabelForms, BoxLabelsPrintEveryTextOnTheLabelStock) {
    dx::TFLabelNew labelNew;
    dx::TFLabel label;
    const std::vector<std::pair<const char*, dx::TBoxLabelForm*>> forms = {{"TFLabelNew", &labelNew},
                                                                           {"TFLabel", &label}};
    const BoxTexts t;
    for (const auto& [name, form] : forms) {
        fill(*form, t);
        const QString pdf = printToPdf(form->QuickRep1, QString::fromLatin1(name) + QStringLiteral(".pdf"));
        EXPECT_EQ(pageSizeMm(pdf), QSizeF(106, 76)) << name;
        EXPECT_EQ(form->QuickRep1.paperSource, QPrinter::FormSource) << name;
        const QString text = pdfText(pdf);
        for (const QString& s : {t.cust, t.hp, t.tel, t.lump, t.pub, t.course, t.qty, t.slip, t.comments,
                                 QStringLiteral("B0X"), QStringLiteral("QTY")})
            EXPECT_TRUE(text.contains(QString(s).remove(QLatin1Char(' '))))
                << name << ": " << s.toStdString();
    }
}

TEST_F(LabelForms, OlderBoxLabelCarriesSlipAndCourseBarcodes) {
    using Found = std::multiset<QString>;
    const QString slip = QStringLiteral("20240115P0010042-3");
    struct Case {
        const char* name;
        bool courseBarcode; // off for home deliveries
        Found course;
    };
    const std::vector<Case> cases = {
        {"partner delivery", true, {QStringLiteral("A17")}},
        {"home delivery", false, {}},
    };
    for (const Case& c : cases) {
        dx::TFLabel form;
        fill(form, BoxTexts());
        form.psQrBarcode1->text = slip;
        form.psQrBarcode2->text = QStringLiteral("A17");
        form.psQrBarcode2->enabled = c.courseBarcode;
        EXPECT_EQ(barcodesAt(form.QuickRep1, form.psQrBarcode1->rectMm), Found{slip}) << c.name;
        EXPECT_EQ(barcodesAt(form.QuickRep1, form.psQrBarcode2->rectMm), c.course) << c.name;
    }
}

TEST_F(LabelForms, LocationCodeLabelCarriesCodeAndBarcode) {
    dx::TFLocation3 form;
    form.psQrBarcode1->text = QStringLiteral("402-A99");
    form.ql_loc_code->caption = QStringLiteral("402-A99");
    const QString pdf = printToPdf(form.QuickRep1, QStringLiteral("loc3.pdf"));
    EXPECT_EQ(pageSizeMm(pdf), QSizeF(40, 20));
    EXPECT_EQ(form.QuickRep1.paperSource, QPrinter::Auto);
    EXPECT_EQ(pdfText(pdf), QStringLiteral("402-A99"));
    // The symbol reaches past the paper's right edge as placed; it is kept whole on the paper.
    EXPECT_EQ(barcodesAt(form.QuickRep1, QRectF(0, 0, 38, 16.9)),
              std::multiset<QString>{QStringLiteral("402-A99")});
}

// Columns and rows of an image that hold dark pixels.
QRect inkBox(const QImage& img) {
    QRect box;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 128) box |= QRect(x, y, 1, 1);
    return box;
}

TEST_F(LabelForms, LocationNumberFillsTheLabelWidthAtConstantHeight) {
    constexpr double dpi = 254;                // ten pixels per millimetre
    const double left = 2 + 2.6, width = 97.6; // page margin + label position, mm
    std::vector<int> heights;
    for (const QString& code :
         {QStringLiteral("402"), QStringLiteral("402-A99"), QStringLiteral("402-A9912")}) {
        dx::TFLocPrt form;
        form.ql_loc_name->caption = code;
        const QRect ink = inkBox(dx::renderReportImage(form.QuickRep1, 0, dpi));
        ASSERT_FALSE(ink.isNull()) << code.toStdString();
        // The text's advance spans the label exactly; only the outer glyphs' side bearings stay
        // blank, and they shrink with the scale.
        EXPECT_GE(ink.left() / 10.0, left - 0.1) << code.toStdString();
        EXPECT_LE((ink.right() + 1) / 10.0, left + width + 0.1) << code.toStdString();
        EXPECT_GE(ink.width() / 10.0, 0.9 * width) << code.toStdString();
        heights.push_back(ink.height());
        // The label does not print the number a second time on top of the stretched one.
        const QString pdf = printToPdf(form.QuickRep1, QStringLiteral("loc.pdf"));
        EXPECT_EQ(pdfText(pdf), code) << code.toStdString();
    }
    EXPECT_NEAR(heights.front(), heights.back(), 10); // within a millimetre

    dx::TFLocPrt empty;
    EXPECT_TRUE(inkBox(dx::renderReportImage(empty.QuickRep1, 0, dpi)).isNull());
}

class LabelPrinterChoice : public ::testing::Test {
protected:
    void SetUp() override {
        savedLabelPrinter = dx::LabelPrinter;
        savedDevice = dx::PrtDevice;
        dx::setPrinterNameSource([] {
            return QStringList{QStringLiteral("Office 거래명세서"), QStringLiteral("Zebra 라벨프린터")};
        });
    }
    void TearDown() override {
        dx::setPrinterNameSource(nullptr);
        dx::setPrintDialog(nullptr);
        dx::LabelPrinter = savedLabelPrinter;
        dx::PrtDevice = savedDevice;
    }
    QString savedLabelPrinter, savedDevice;
};

TEST_F(LabelPrinterChoice, NameFirstThenPrintDialog) {
    struct Case {
        const char* name;
        QString labelPrinter;
        int kept;         // the screen's index before the print
        int dialogAnswer; // -1: cancelled
        int expected;
        int dialogsShown;
    };
    const std::vector<Case> cases = {
        {"name ends a printer's name", QStringLiteral("라벨프린터"), -1, 0, 1, 0},
        {"name matches no printer, dialog cancelled", QStringLiteral("없는프린터"), -1, -1, -1, 1},
        {"name matches no printer, dialog picks", QStringLiteral("없는프린터"), -1, 0, 0, 1},
        {"no name, dialog picks", QString(), -1, 1, 1, 1},
        {"a kept index is used as it is", QString(), 0, 1, 0, 0},
    };
    for (const Case& c : cases) {
        dx::LabelPrinter = c.labelPrinter;
        int shown = 0;
        dx::setPrintDialog([&](QWidget*) {
            ++shown;
            return c.dialogAnswer;
        });
        int screenIndex = c.kept;
        EXPECT_EQ(dx::LabelPrinterIndex(screenIndex, nullptr), c.expected) << c.name;
        EXPECT_EQ(screenIndex, c.expected) << c.name;
        // The next label of the same screen asks nothing once a printer was found.
        dx::LabelPrinterIndex(screenIndex, nullptr);
        EXPECT_EQ(shown, c.dialogsShown * (c.expected == -1 ? 2 : 1)) << c.name;
    }
}

TEST_F(LabelPrinterChoice, PrintingOnAPrinterThatIsGoneFails) {
    dx::TFLocPrt form;
    form.ql_loc_name->caption = QStringLiteral("402-A99");
    form.QuickRep1.PrinterIndex = 2;
    EXPECT_THROW(form.QuickRep1.Print(), dx::ReportError);
}

} // namespace
