// Warehouse locations: the dialogs' checks, the stock guard on delete, and the labels as they come
// out of the two lists: text labels on the label printer, barcode labels one or all, rendered to
// PDF and PNG and read back (page size, text width, the barcode as a scanner reads it).
#include "bases/pattern/patterntexts.h"
#include "core/fonts.h"
#include "core/reportoutput.h"
#include "dialogs/labelforms.h"
#include "dialogs/labelprinter.h"
#include "fixture.h"
#include "masterdata/locations.h"
#include "platform/middleware/dxerror.h"
#include "platform/report/printers.h"

#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QProgressBar>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cmath>

using namespace dx;
using namespace setsloc_test;

namespace {

// Works the location screens and their dialogs, and catches each label at the label sink instead
// of a printer. capture() writes a label to PDF and PNG and reads it back with pdfinfo, pdftotext
// and zbarimg, which run() starts, waits on for up to 30 seconds and returns the standard output
// of. The results collect in printed in the order of printing, and the tests compare them with the
// list rows. The printer names, the print dialog and the sink are replaced in SetUp and cleared in
// TearDown, since two of them point into the fixture.
QString run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    EXPECT_TRUE(p.waitForFinished(30000)) << program.toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Columns and rows of an image that hold dark pixels.
QRect inkBox(const QImage& img) {
    // Starts as a null rectangle and stays null for a blank image, which the callers test for.
    // Dark pixels at (3,4) and (10,6) give left 3 and width 8.
    QRect box;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 128) box |= QRect(x, y, 1, 1);
    return box;
}

// One label as it left the screen: written to PDF and PNG, and what they show.
struct Printed {
    // Differs from -1, which a screen holds before it has chosen a printer, so an index that was
    // not copied stands out.
    int printerIndex = -2;
    QString pdf, png;
    QSizeF pageMm;
    QString text;       // the PDF's text, blanks removed
    QRect ink;          // at ten pixels per millimetre
    QString barcode;    // what zbarimg reads off the PNG
    QRectF barcodeRect; // millimetres within the band
    // Stay at -1 when no working window was up while the label was captured, as with a single
    // label.
    int progress = -1, progressMax = -1;
};

class Locations : public Screens {
public:
    void SetUp() override {
        Screens::SetUp();
        InstallFontSubstitutions();
        ASSERT_TRUE(dir.isValid());
        // LabelPrinter is a global that tests change; the saved value is put back in TearDown.
        savedLabelPrinter = LabelPrinter;
        // Only the second name contains 라벨, so a search for that word has to end at index 1.
        setPrinterNameSource([] { return QStringList{QStringLiteral("Office A4"), QStringLiteral("Zebra 라벨")}; });
        // Stands in for the print dialog: counts how often it was asked and returns the chosen
        // printer's index, or -1 for a cancel.
        setPrintDialog([this](QWidget*) {
            ++dialogs;
            return dialogAnswer;
        });
        locations::SetLabelSink([this](const FormReport& r) {
            // Throws in place of a printer that breaks down. With failAfter at 2, two labels pass
            // and the third throws; a negative value lets all of them through.
            if (failAfter >= 0 && int(printed.size()) >= failAfter) throw std::runtime_error("printer gone");
            printed.push_back(capture(r));
        });
    }
    void TearDown() override {
        locations::SetLabelSink(nullptr);
        setPrintDialog(nullptr);
        setPrinterNameSource(nullptr);
        LabelPrinter = savedLabelPrinter;
        Screens::TearDown();
    }

    Printed capture(const FormReport& r) {
        Printed p;
        p.printerIndex = r.PrinterIndex;
        // The label joins printed only after capture() returns, so the size is its own number.
        // After printed.clear() the numbers start again and the files are overwritten.
        const int n = int(printed.size());
        p.pdf = dir.filePath(QStringLiteral("label%1.pdf").arg(n));
        {
            // The inner block destroys the printer, so the PDF is complete before pdfinfo opens
            // it.
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(p.pdf);
            r.PrintOn(printer);
        }
        const QRegularExpression size(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts"));
        const QRegularExpressionMatch m = size.match(run(QStringLiteral("pdfinfo"), {p.pdf}));
        // Turns points into millimetres, rounded to the nearest half. A page reported as 300
        // points is 105.83 mm and becomes 106, so rounding inside the PDF does not upset an exact
        // comparison.
        auto mm = [](const QString& pts) { return std::round(pts.toDouble() / 72 * 25.4 * 2) / 2; };
        p.pageMm = QSizeF(mm(m.captured(1)), mm(m.captured(2)));
        p.text = run(QStringLiteral("pdftotext"), {p.pdf, QStringLiteral("-")})
                     .remove(QRegularExpression(QStringLiteral("[\\s\\x{1}-\\x{1f}]")));
        // 254 dots per inch are ten per millimetre, so ink positions divided by ten are
        // millimetres. The ink is measured before the border is added, which would shift it.
        const QImage image = renderReportImage(r, 0, 254);
        p.ink = inkBox(image);
        // A white border gives the scanner its quiet zone.
        QImage padded(image.width() + 200, image.height() + 200, QImage::Format_RGB32);
        padded.fill(Qt::white);
        // The temporary painter ends with this statement, so the image is finished when it is
        // saved.
        QPainter(&padded).drawImage(100, 100, image);
        p.png = dir.filePath(QStringLiteral("label%1.png").arg(n));
        EXPECT_TRUE(padded.save(p.png));
        // With --raw the tool prints the content without the name of the barcode type; trimmed()
        // takes off the line end.
        p.barcode = run(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), p.png}).trimmed();
        if (FWorking && FWorking->pgb) {
            p.progress = FWorking->pgb->value();
            p.progressMax = FWorking->pgb->maximum();
        }
        return p;
    }

    void activate() {
        // The working pop-up of a search may have taken the activation with it.
        QApplication::setActiveWindow(screen);
        // Key presses need an active window to reach the grid, so this waits until the activation
        // has really happened.
        ASSERT_TRUE(QTest::qWaitForWindowActive(screen));
    }
    // The tables take different columns. A master row carries the stamp TEST, by which TearDown
    // removes it; a row in dx_loc_temp is removed because its code is not among those kept there.
    static void addLocation(const char* table, const char* code) {
        dxtest::superExec(std::string("INSERT INTO ") + table + " (grp_code, loc_code" +
                          (std::string(table) == "dx_loc_mst" ? ", loc_gub, cre_emp, mod_emp) VALUES ('001', '" +
                                                                    std::string(code) + "', '1', 'TEST', 'TEST')"
                                                              : ") VALUES ('001', '" + std::string(code) + "')"));
    }

    QTemporaryDir dir;
    std::vector<Printed> printed;
    int dialogs = 0;
    int dialogAnswer = 1;
    int failAfter = -1;
    QString savedLabelPrinter;
};

TEST_F(Locations, TheLocationDialogRefusesWhatIsMissingOrKnownAndStampsTheRow) {
    login("VT0001");
    struct Case {
        QString code;
        int gub; // combo index; -1 none
        QString refusal;
    };
    // Each case breaks one rule only: a blank code, no rack class, and a code that is already
    // known. Exactly one message is expected for each.
    const QList<Case> cases = {
        {QStringLiteral("  "), 0, locations::needLocCode},
        {QStringLiteral("501-Z01"), -1, locations::needLocGub},
        {QStringLiteral("101-A01"), 0, locations::knownLocCode},
    };
    for (const Case& c : cases) {
        said.clear();
        EXPECT_FALSE(runDialog<TPAP0151F>("I", "xxx", [&](TPAP0151F* d) {
            EXPECT_EQ(d->cmb_loc_gub->currentData().toString(), QStringLiteral("1"));
            d->edt_loc_code->setText(c.code);
            d->cmb_loc_gub->setCurrentIndex(c.gub);
            d->btn_post->click();
        }));
        EXPECT_EQ(said, QStringList{c.refusal}) << c.code.toStdString();
    }
    EXPECT_EQ(sv("SELECT count(*) FROM dx_loc_mst WHERE loc_code = '501-Z01'"), "0");

    auto* list = open<TPAP0150F>();
    // The filter finds nothing yet, so the single row seen after the insert must be the new one.
    list->edt_loc_code->setText(QStringLiteral("501"));
    list->btn_openClick();
    EXPECT_EQ(rows(), 0);
    // Registered before the insert button is clicked, because the click returns only when the
    // dialog has closed.
    dxtest::onModal([](QWidget* w) {
        auto* d = qobject_cast<TPAP0151F*>(w);
        d->edt_loc_code->setText(QStringLiteral("501-Z01"));
        d->cmb_loc_gub->setCurrentIndex(d->cmb_loc_gub->findData(QStringLiteral("2")));
        d->btn_post->click();
    });
    list->btn_insClick();
    EXPECT_EQ(ShareKey, QStringLiteral("501-Z01"));
    ASSERT_EQ(rows(), 1);
    EXPECT_EQ(list->qr_main01().value("GUB_NAME").toString(), QStringLiteral("파렛트랙"));
    EXPECT_EQ(list->qr_main01().value("CRE_NAME").toString(), QStringLiteral("이물류"));
    // Reads as group 001, rack class 2, then creator and modifier VT0001.
    EXPECT_EQ(sv("SELECT grp_code || loc_gub || cre_emp || mod_emp FROM dx_loc_mst WHERE loc_code = '501-Z01'"),
              "0012VT0001VT0001");

    // An edit changes the rack class only and keeps the creation stamp.
    dxtest::superExec("UPDATE dx_loc_mst SET cre_emp = 'ADMIN', cre_date = '2001-02-03 04:05:06' "
                      "WHERE loc_code = '501-Z01'");
    EXPECT_TRUE(runDialog<TPAP0151F>("U", "501-Z01", [](TPAP0151F* d) {
        EXPECT_FALSE(d->edt_loc_code->isEnabled());
        d->cmb_loc_gub->setCurrentIndex(d->cmb_loc_gub->findData(QStringLiteral("3")));
        d->btn_post->click();
    }));
    EXPECT_EQ(sv("SELECT loc_gub || cre_emp || cre_date::text || mod_emp FROM dx_loc_mst WHERE loc_code = '501-Z01'"),
              "3ADMIN2001-02-03 04:05:06VT0001");
    // The row now carries the creator ADMIN, which TearDown spares, so the test removes it itself.
    dxtest::superExec("DELETE FROM dx_loc_mst WHERE loc_code = '501-Z01'");
}

TEST_F(Locations, ALocationWithStockInAnyGroupCannotBeDeleted) {
    addLocation("dx_loc_mst", "777-X01");
    // The stock row belongs to group 009 while the location is in 001, and its quantity is 0. The
    // mere existence of a row blocks the delete, whatever its group or amount.
    dxtest::superExec("INSERT INTO dx_stock_dtl (grp_code, loc_code, pub_code, good_code, qty) "
                      "VALUES ('009', '777-X01', '001002', '010020000001', 0)");
    login("VT0001");
    auto* list = open<TPAP0150F>();
    list->edt_loc_code->setText(QStringLiteral("777"));
    list->btn_openClick();
    ASSERT_EQ(rows(), 1);
    said.clear();
    activate();
    list->grid()->setFocus();
    QApplication::processEvents();
    QTest::keyClick(list->grid(), Qt::Key_Delete);
    EXPECT_EQ(said, (QStringList{pattern::texts::askDelete, locations::inStock}));
    EXPECT_EQ(sv("SELECT count(*) FROM dx_loc_mst WHERE loc_code = '777-X01'"), "1");
    EXPECT_EQ(rows(), 1);

    // With the stock row gone the same delete goes through, this time by direct call instead of
    // the key.
    dxtest::superExec("TRUNCATE dx_stock_dtl");
    list->btn_delClick();
    EXPECT_EQ(sv("SELECT count(*) FROM dx_loc_mst WHERE loc_code = '777-X01'"), "0");
    EXPECT_EQ(rows(), 0);
}

TEST_F(Locations, TextLabelsFillTheirWidthAndTheLabelPrinterIsFoundOnce) {
    addLocation("dx_loc_mst", "402");
    addLocation("dx_loc_mst", "402-A9912");
    login("VT0001");
    auto* list = open<TPAP0150F>();
    list->edt_loc_code->setText(QStringLiteral("402"));
    list->btn_openClick();
    ASSERT_EQ(rows(), 3);

    // No prints nothing and chooses no printer.
    answerNo << locations::askPrintAllText;
    list->btn_printClick();
    EXPECT_TRUE(printed.empty());
    EXPECT_EQ(list->prt_idx, -1);
    answerNo.clear();

    // Part of a name is enough: 라벨 is found in the second printer name, so index 1 is used and the
    // dialog stays closed.
    LabelPrinter = QStringLiteral("라벨");
    activate();
    list->grid()->setFocus();
    QApplication::processEvents();
    QTest::keyClick(list->grid(), Qt::Key_F9);
    EXPECT_EQ(dialogs, 0);
    ASSERT_EQ(printed.size(), 3u);
    // The text may cover 4.6 mm to 102.2 mm from the page's left edge; the checks below allow 0.1
    // mm, one pixel, on either side.
    const double left = 2 + 2.6, width = 97.6; // page margin + label position, mm
    std::vector<int> heights;
    const QStringList expected = {QStringLiteral("402"), QStringLiteral("402-A99"), QStringLiteral("402-A9912")};
    for (size_t i = 0; i < printed.size(); ++i) {
        const Printed& p = printed[i];
        SCOPED_TRACE(expected[int(i)].toStdString());
        EXPECT_EQ(p.printerIndex, 1);
        EXPECT_EQ(p.pageMm, QSizeF(106, 76));
        EXPECT_EQ(p.text, expected[int(i)]);
        ASSERT_FALSE(p.ink.isNull());
        EXPECT_GE(p.ink.left() / 10.0, left - 0.1);
        // right() is the last dark column itself, so one is added to get the outer edge.
        EXPECT_LE((p.ink.right() + 1) / 10.0, left + width + 0.1);
        EXPECT_GE(p.ink.width() / 10.0, 0.9 * width); // three characters as wide as nine
        heights.push_back(p.ink.height());
    }
    // Ten pixels are one millimetre: short and long codes are stretched in width but stay about
    // equally high.
    EXPECT_NEAR(heights.front(), heights.back(), 10);

    // Later prints of the screen reuse the printer.
    LabelPrinter = QStringLiteral("없는프린터");
    // The new name matches no printer, so a fresh search would have opened the dialog. The count
    // staying at 0 shows that the earlier choice was kept.
    list->btn_printClick();
    EXPECT_EQ(dialogs, 0);
    EXPECT_EQ(printed.size(), 6u);
}

TEST_F(Locations, WithoutAMatchingLabelPrinterTheDialogAsksOncePerScreen) {
    login("VT0001");
    LabelPrinter = QStringLiteral("없는프린터");
    auto* list = open<TPAP0150F>();
    list->btn_openClick();
    ASSERT_GT(rows(), 0);
    dialogAnswer = -1; // cancelled: nothing printed, asked again next time
    list->btn_printClick();
    EXPECT_TRUE(printed.empty());
    dialogAnswer = 0;
    list->btn_printClick();
    list->btn_printClick();
    // Three clicks ask twice: the cancelled one, then the one answered with printer 0. The third
    // reuses that answer.
    EXPECT_EQ(dialogs, 2);
    EXPECT_EQ(int(printed.size()), 2 * rows());
    EXPECT_EQ(printed.front().printerIndex, 0);
}

TEST_F(Locations, BarcodeLabelsReadBackAsTheirCodesAndShortCodesMoveRight) {
    const struct {
        QString code;
        bool moved;
    } cases[] = {{QStringLiteral("101-A01"), true}, {QStringLiteral("101-A012"), false}, {QStringLiteral("402-A9912"), false}};
    for (const auto& c : cases) {
        TFLocation3 form;
        const QRectF before = form.psQrBarcode1->rectMm;
        locations::FillBarcodeLabel(form, c.code);
        EXPECT_EQ(form.ql_loc_code->caption, c.code);
        EXPECT_EQ(form.psQrBarcode1->text, c.code);
        // A seven-character code moves the left edge to 20 pixels at 96 per inch, about 5.29 mm;
        // eight or nine characters leave it alone. The right edge stays in both cases, so the
        // barcode's field changes its width with the move.
        EXPECT_NEAR(form.psQrBarcode1->rectMm.left(), c.moved ? 20 * 25.4 / 96 : before.left(), 1e-9)
            << c.code.toStdString();
        EXPECT_NEAR(form.psQrBarcode1->rectMm.right(), before.right(), 1e-9);
    }

    addLocation("dx_loc_temp", "101-A012");
    login("VT0001");
    auto* list = open<TPAP0230F>();
    list->edt_loc_code->setText(QStringLiteral("101"));
    list->btn_openClick();
    ASSERT_EQ(rows(), 3);
    for (const QString& code : {QStringLiteral("101-A01"), QStringLiteral("101-A012")}) {
        // The button prints the current row only, so the cursor is set before each print.
        ASSERT_TRUE(list->qr_main01().locate("LOC_CODE", code));
        list->btn_printClick();
    }
    ASSERT_EQ(printed.size(), 2u);
    for (const Printed& p : printed) {
        EXPECT_EQ(p.printerIndex, 1);
        EXPECT_EQ(p.pageMm, QSizeF(40, 20));
        EXPECT_EQ(p.barcode, p.text); // the scanner reads what the label says
    }
    EXPECT_EQ(printed[0].barcode, QStringLiteral("101-A01"));
    EXPECT_EQ(printed[1].barcode, QStringLiteral("101-A012"));
    EXPECT_EQ(dialogs, 2); // the barcode label asks for its printer every time

    dialogAnswer = -1;
    list->btn_printClick();
    EXPECT_EQ(printed.size(), 2u);
}

TEST_F(Locations, PrintAllShowsProgressAndSaysHowFarItCame) {
    login("VT0001");
    auto* list = open<TPAP0230F>();
    // An empty list prints nothing and asks nothing.
    list->edt_loc_code->setText(QStringLiteral("없음"));
    // No row matches this filter. PrintAll() returns 0 before its question, so said stays empty.
    list->btn_openClick();
    EXPECT_EQ(list->PrintAll(), 0);
    EXPECT_EQ(said, QStringList{});

    list->edt_loc_code->clear();
    list->btn_openClick();
    const int n = rows();
    ASSERT_EQ(n, 5);
    said.clear();
    EXPECT_EQ(list->PrintAll(), n);
    EXPECT_EQ(said, (QStringList{locations::askPrintAllBarcodes, locations::printDone}));
    ASSERT_EQ(int(printed.size()), n);
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(printed[i].progressMax, n);
        // The sink runs before the bar is moved on, so the first label sees 0 and the fifth sees
        // 4, with the maximum at 5 throughout.
        EXPECT_EQ(printed[i].progress, i); // the bar moves after each label
        list->qr_main01().setCurrentRow(i);
        // Row i is compared with label i, so the order of printing is checked as well as the
        // content.
        EXPECT_EQ(printed[i].barcode, list->qr_main01().value("LOC_CODE").toString());
    }
    EXPECT_EQ(FWorking, nullptr);

    // A printer that fails half way stops the run and says so, with the count.
    printed.clear();
    // The third of five labels throws. PrintAll() catches it, returns 2, and reports the error
    // text followed by the total 5 and the count 2.
    failAfter = 2;
    said.clear();
    EXPECT_EQ(list->PrintAll(), 2);
    EXPECT_EQ(said, (QStringList{locations::askPrintAllBarcodes,
                                 QStringLiteral("printer gone\n") + locations::printStopped.arg(n).arg(2)}));
    EXPECT_EQ(FWorking, nullptr);

    // No, a cancelled print dialog or a missing right print nothing.
    failAfter = -1;
    printed.clear();
    answerNo << locations::askPrintAllBarcodes;
    EXPECT_EQ(list->PrintAll(), 0);
    answerNo.clear();
    dialogAnswer = -1;
    EXPECT_EQ(list->PrintAll(), 0);
    // The print dialog would now be answered again, so only the missing right can keep the labels
    // back.
    dialogAnswer = 1;
    pattern::SetTag(list->btn_print, kMissingRightTag);
    list->UpdateButtons();
    EXPECT_EQ(list->PrintAll(), 0);
    EXPECT_TRUE(printed.empty());
}

TEST_F(Locations, TheNumberListHasNoEditAndBackspaceOpensNothing) {
    login("VT0001");
    auto* list = open<TPAP0230F>();
    list->btn_openClick();
    ASSERT_GT(rows(), 0);
    EXPECT_TRUE(list->btn_edit->isHidden());
    EXPECT_EQ(list->btn_print->text(), QStringLiteral("바코드"));
    bool opened = false;
    QTimer closer;
    closer.setInterval(5);
    // A modal dialog opened by the key would hold up the test inside keyClick(). The timer still
    // fires in the dialog's own event loop, notes that it opened and closes it.
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            opened = true;
            modal->close();
        }
    });
    closer.start();
    activate();
    list->grid()->setFocus();
    QApplication::processEvents();
    QTest::keyClick(list->grid(), Qt::Key_Backspace);
    // Leaves time for a dialog that opens only after the key event has been handled.
    QTest::qWait(50);
    EXPECT_FALSE(opened);
    // Has to stop here, or it would close the dialogs that the rest of the test opens on purpose.
    closer.stop();

    // A number is added through its dialog, refused when known.
    said.clear();
    EXPECT_FALSE(runDialog<TPAP0231F>("I", "xxx", [](TPAP0231F* d) {
        d->edt_loc_code->setText(QStringLiteral("101-A01"));
        d->btn_post->click();
    }));
    EXPECT_EQ(said, QStringList{locations::knownLocCode});
    EXPECT_TRUE(runDialog<TPAP0231F>("I", "xxx", [](TPAP0231F* d) {
        d->edt_loc_code->setText(QStringLiteral("900-Q01"));
        d->btn_post->click();
    }));
    // The group is not entered in the dialog, yet the row gets 001. TearDown removes it, as its
    // code is not among those kept.
    EXPECT_EQ(sv("SELECT grp_code FROM dx_loc_temp WHERE loc_code = '900-Q01'"), "001");
}

TEST_F(Locations, PublisherUsersSeeNoLocations) {
    mw::Connection c;
    connectAs(c, "HB0001");
    for (const char* sql : {"SELECT 1 FROM dx_loc_mst", "SELECT 1 FROM dx_loc_temp", "SELECT fn_loc_in_stock('x')"}) {
        try {
            c.exec(QString::fromLatin1(sql));
            ADD_FAILURE() << sql;
        } catch (const mw::DxError& e) {
            // 42501 is PostgreSQL's code for insufficient privilege. The refusal has to be an
            // error, since an empty result would count as a failure here, and it covers the stock
            // function as well as the tables.
            EXPECT_EQ(e.sqlstate(), QStringLiteral("42501")) << sql;
        }
    }
}

} // namespace
