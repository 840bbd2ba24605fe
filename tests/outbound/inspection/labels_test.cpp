// The address labels, the reprint dialog and combined packing on the test database.
#include "dialogs/labelforms.h"
#include "dialogs/labelprinter.h"
#include "outbound/fixture.h"
#include "outbound/inspection/combinedpackingdialog.h"
#include "outbound/inspection/inspectionclosedialog.h"
#include "outbound/inspection/labelreprintdialog.h"
#include "outbound/inspection/sliplabels.h"
#include "platform/report/formreport.h"
#include "platform/report/printers.h"
#include "support/onmodal.h"
#include "support/session.h"

#include <QCheckBox>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QGuiApplication>
#include <QScreen>
#include <QSpinBox>

namespace {

using namespace ofx;
namespace lb = dx::outbound::labels;

struct Printed {
    // An absent name gives an empty string, so a label that was not printed fails its comparison
    // with the expected text instead of crashing the test.
    QString text(const char* name) const { return captions.value(QString::fromLatin1(name)); }
    QMap<QString, QString> captions;
    QString barcode;
};

// Runs the label code without a user or a printer. SetUp replaces the popups, the find dialog, the
// label output, the printer list and the session with hooks that answer at once and record into
// said and printed. A test then fills a dialog's fields, calls its handlers directly and compares
// the records and the database rows.
class Labels : public ::testing::Test {
protected:
    void SetUp() override {
        dx::CommonObj = &common;
        // Popups are answered immediately, with Yes unless the exact message text is listed in
        // answerNo. The replaced responder is kept so that TearDown can put it back.
        previous = dx::SetPopupResponder([this](const dx::PopupRequest& r) {
            said << r.message;
            return dx::PopupAnswer{answerNo.contains(r.message) ? dx::mrNo : dx::mrYes, {}};
        });
        // Rows left by a run that stopped before its TearDown would clash with the slips made
        // here, so they are removed before the test as well as after it.
        clean();
        dxtest::loginAs(dm, "VT0001");
        dx::DMF = &dm;
        dx::pattern::Services s = dx::pattern::PatternServices();
        // Lookups take the first matching row in place of a user's choice, so a test's data has to
        // make that row the wanted one.
        s.showFindDialog = [this](const dx::pattern::FindRequest& r) { return firstRow(r); };
        s.showWorking = [] {};
        s.hideWorking = [] {};
        dx::pattern::SetPatternServices(s);
        // The sink stands in for the printer and adds one entry to printed per label. Captions are
        // copied out by label name, so the tests can read them after the form is gone.
        lb::SetLabelSink([this](const dx::FormReport& label, int) {
            Printed p;
            for (const dx::ReportLabel& l : label.labels())
                if (!l.name.isEmpty()) p.captions[l.name] = l.caption;
            printed.push_back(p);
        });
        // The order matters: printers are chosen by index, so Label-01 is 1 and Office is 0.
        dx::setPrinterNameSource([] { return QStringList{QStringLiteral("Office"), QStringLiteral("Label-01")}; });
        dx::LabelPrinter = QStringLiteral("Label-01");
    }
    void TearDown() override {
        // The popups usually tell why a dialog refused to go on, so they are written out, but only
        // for a failed test.
        if (HasFailure())
            for (const QString& m : said) std::fprintf(stderr, "said: %s\n", m.toUtf8().constData());
        // The sink, the popup responder and the find dialog hook capture this fixture, so they
        // have to be replaced before it is destroyed.
        lb::SetLabelSink({});
        dx::setPrinterNameSource({});
        dx::setPrintDialog({});
        dx::LabelPrinter.clear();
        dx::SetPopupResponder(previous);
        dx::pattern::InstallPatternServices();
        dx::DMF = nullptr;
        dx::CommonObj = nullptr;
        dx::ClearSession();
        clean();
    }
    // Packing rows are selected by their master slip, pack_order, so a row whose master lies
    // outside the prefix stays in the table.
    static void clean() {
        dxtest::superExec("DELETE FROM pack_hbox WHERE pack_order LIKE 'CH2024%'");
        cleanSlips();
    }
    // A printed, confirmed slip; inspected with lump bundles when lump >= 0.
    static void slip(const std::string& num, const char* salType, int lump, const std::string& cust = kCust) {
        // The slip is made first and then updated into the wanted state. A lump of 3 gives end_yn
        // Y and lump 3, and 0 gives Y and 0, which is inspected but without bundles. A negative
        // lump gives N and stores 0.
        makeSlip(num, 1, 2);
        dxtest::superExec("UPDATE dx_trx_hdr SET comp_yn = 'Y', jip_yn = 'Y', sal_type = '" + std::string(salType) +
                          "', cust_code = '" + cust + "', delivery_name = '김수령', delivery_addr = '서울시 중구 1',"
                          " end_yn = '" + (lump >= 0 ? "Y" : "N") + "', lump = " + std::to_string(lump < 0 ? 0 : lump) +
                          " WHERE header_id = '" + hid(num) + "'");
    }
    // Answers a find request by running its own SQL. Parameter names and values are parallel token
    // lists, and the requested return fields of the first row are joined with ^ in the order
    // asked. An empty result gives an empty string.
    QString firstRow(const dx::pattern::FindRequest& r) {
        dx::mw::Query q(&dm.Request1);
        q.setSql(r.sql);
        // Tokens count from 1, so both loops in this function include their upper bound.
        for (int i = 1; i <= r.paramCount; ++i) q.addParam(dx::GetToken(r.paramNames, i), dx::GetToken(r.paramValues, i));
        q.open();
        if (q.isEmpty()) return {};
        q.first();
        QStringList out;
        for (int i = 1; i <= dx::TokenCount(r.returnFields); ++i)
            out << q.fieldByName(dx::GetToken(r.returnFields, i)).asString();
        return out.join(u'^');
    }
    // Looks for part of a message among all popups since said was last cleared. Clear said before
    // a step whose own message is to be checked, or an older popup can satisfy the test.
    bool saidSomething(const QString& part) const {
        for (const QString& m : said)
            if (m.contains(part)) return true;
        return false;
    }
    // The text entered in the order fields is the header id without its first two characters.
    static QString bar(const std::string& num) { return QString::fromStdString(hid(num).substr(2)); }

    dx::TDMF dm;
    dx::TCommon common;
    QStringList said;
    QStringList answerNo;
    std::vector<Printed> printed;
    dx::PopupResponder previous;
};

// Each row sits at a length where a size is expected to hold or change. At 17 bytes the receiver
// is still at 56 points and at 18 it drops to 54. The publisher shrinks from 52 at 13 bytes to 28
// at 20, and is still 28 at 30.
TEST(LabelRules, FontSizesByCp949Bytes) {
    struct Case {
        int bytes;
        double receiver;
        double publisher;
    } cases[] = {{13, 56, 52}, {14, 56, 48}, {15, 56, 44}, {17, 56, 40}, {18, 54, 36}, {20, 48, 28}, {30, 30, 28}};
    for (const Case& c : cases) {
        // Hangul syllables count two bytes each; an odd length ends in a Latin letter.
        const QString t = QString(c.bytes / 2, QChar(0xAC00)) + (c.bytes % 2 ? QStringLiteral("A") : QString());
        EXPECT_EQ(lb::ReceiverPoints(t), c.receiver) << c.bytes;
        EXPECT_EQ(lb::PublisherPoints(t), c.publisher) << c.bytes;
    }
    EXPECT_EQ(lb::ReceiverPoints(QStringLiteral("  가나다  ")), 56); // trimmed first
    // Three syllables and a letter are 7 bytes and get 48 points, while four syllables are 8 bytes
    // and drop to 36.
    EXPECT_EQ(lb::PackReceiverPoints(QStringLiteral("가나다A"), false), 48);
    EXPECT_EQ(lb::PackReceiverPoints(QStringLiteral("가나다라"), false), 36);
    EXPECT_EQ(lb::PackReceiverPoints(QStringLiteral("가나다라마바"), true), 28);
}

// Where the size the length table gives does not fit the box, the text is drawn smaller and
// shows whole; a text that fits keeps the table's size.
TEST(LabelRules, TextsTheirSizesDoNotFitAreDrawnSmallerAndWhole) {
    dx::TFLabelNew form;
    lb::LabelSlip slip;
    slip.custName = QStringLiteral("문고문고 부산점");
    slip.courseNo = QStringLiteral("007");
    slip.pubName = QStringLiteral("한빛나래출판");
    slip.salType = QStringLiteral("1");
    // Filling the form gives each label the font size that the length table sets for its text.
    // That size is the one the fitted font is compared with below.
    lb::FillLabel(form, slip, 1, 1, {});
    const QMarginsF margins = form.QuickRep1.marginsMm;
    struct Case {
        dx::ReportLabel* label;
        QString text;
        bool shrinks;
    } cases[] = {{form.ql_cust_name, slip.custName, true},
                 {form.ql_course_no, slip.courseNo, true},
                 {form.ql_pub_name, slip.pubName, true},
                 {form.ql_course_no, QStringLiteral("7"), false},
                 {form.ql_cust_name, QStringLiteral("문고"), false}};
    for (const Case& c : cases) {
        // The label's rectangle is relative to the page margins, so it is shifted by them before
        // its four values are converted from millimetres to drawing units.
        const QRectF mm = c.label->rectMm.translated(margins.left(), margins.top());
        const QRectF rect(dx::mm(mm.x()), dx::mm(mm.y()), dx::mm(mm.width()), dx::mm(mm.height()));
        // The text is passed separately from the label, so the last two cases can try a short text
        // against the size the label got for its longer one.
        const QFont font = dx::LabelFont(*c.label, rect, c.text);
        // Each of these fits on one line of its box.
        EXPECT_LE(QFontMetricsF(font).horizontalAdvance(c.text), rect.width() + 0.5) << c.text.toStdString();
        // QFont::pixelSize returns -1 for a font sized in points, so these comparisons mean
        // something only while both fonts are sized in pixels.
        if (c.shrinks)
            EXPECT_LT(font.pixelSize(), c.label->font().pixelSize()) << c.text.toStdString();
        else
            EXPECT_EQ(font.pixelSize(), c.label->font().pixelSize()) << c.text.toStdString();
    }
}

TEST_F(Labels, TheInspectionsRunPrintsOneLabelPerBundleWithTheParcelsReceiver) {
    slip("0201", "5", 3);
    // With a blank delivery address and deli_gubun 3, the label is expected to show the slip's
    // comments.
    dxtest::superExec("UPDATE dx_trx_hdr SET delivery_addr = '  ', deli_gubun = '3' WHERE header_id = '" + hid("0201") + "'");
    // The index is passed by reference and starts as not chosen. The configured name Label-01 is
    // found in the printer list, so it comes back as 1 without a print dialog.
    int printer = -1;
    lb::PrintSlipLabels(QString::fromStdString(hid("0201")), printer, nullptr);
    ASSERT_EQ(printed.size(), 3u);
    EXPECT_EQ(printer, 1);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(printed[size_t(i)].text("ql_page_no"), QString::number(i + 1));
        EXPECT_EQ(printed[size_t(i)].text("ql_lump"), "3");
        EXPECT_EQ(printed[size_t(i)].text("ql_cust_name"), "김수령");
        EXPECT_EQ(printed[size_t(i)].text("ql_comments"), QString::fromStdString(sv(
                                                               "SELECT comments FROM dx_trx_hdr WHERE header_id = '" +
                                                               hid("0201") + "'")));
        EXPECT_EQ(printed[size_t(i)].text("ql_slip_num"), "20240305-001002-0201");
    }
}

TEST_F(Labels, ReprintsNeedTheUpdateBoxAndACancelledPrintDialogMarksNothing) {
    slip("0202", "1", -1);
    // A name missing from the printer list makes the code fall back on the print dialog, whose
    // hook returns -1 for cancel. No label may come out, and end_yn has to stay N.
    dx::LabelPrinter = QStringLiteral("NoSuchPrinter");
    dx::setPrintDialog([](QWidget*) { return -1; });
    dx::TPBP0133F d(nullptr);
    d.edt_lump->setValue(2);
    d.edt_order->setText(bar("0202"));
    d.PrintClick();
    EXPECT_TRUE(printed.empty());
    EXPECT_EQ(sv("SELECT end_yn FROM dx_trx_hdr WHERE header_id = '" + hid("0202") + "'"), "N");

    // The dialog now picks printer 0. This hook stays in force for the remaining prints of the
    // test.
    dx::setPrintDialog([](QWidget*) { return 0; });
    d.edt_lump->setValue(2);
    d.chk_yongcha->setChecked(true);
    // Two pallets at five labels each give 10 labels, while the slip itself still stores the 2
    // bundles from edt_lump.
    d.edt_pallet->setValue(2);
    d.edt_order->setText(bar("0202"));
    d.PrintClick();
    EXPECT_EQ(sv("SELECT end_yn || lump FROM dx_trx_hdr WHERE header_id = '" + hid("0202") + "'"), "Y2");
    ASSERT_EQ(printed.size(), 10u); // chartered truck: five labels a pallet
    EXPECT_EQ(printed.back().text("ql_lump"), "2");
    EXPECT_FALSE(d.chk_yongcha->isChecked());

    printed.clear();
    // The slip is now closed with 2 bundles, so asking for 4 changes a stored count and is refused
    // until chk_update is checked. The chartered truck box was cleared by the print before, so the
    // accepted reprint gives 4 labels, one per bundle.
    d.edt_lump->setValue(4);
    d.edt_order->setText(bar("0202"));
    d.PrintClick();
    EXPECT_TRUE(saidSomething(QStringLiteral("덩이수수정 체크박스를 체크해야지만")));
    EXPECT_TRUE(printed.empty());
    d.chk_update->setChecked(true);
    d.edt_lump->setValue(4);
    d.edt_order->setText(bar("0202"));
    d.PrintClick();
    EXPECT_EQ(printed.size(), 4u);
    EXPECT_EQ(sv("SELECT lump FROM dx_trx_hdr WHERE header_id = '" + hid("0202") + "'"), "4");
}

// Both label dialogs open centred at the size they show with.
TEST_F(Labels, TheLabelDialogsOpenCentred) {
    const QPoint centre = QGuiApplication::primaryScreen()->availableGeometry().center();
    // Runs while the dialog is open and must close it, because prg_run does not return before
    // that. The few pixels of tolerance allow for rounding when the centre is halved.
    auto centred = [&](QWidget* w) {
        EXPECT_LE((w->frameGeometry().center() - centre).manhattanLength(), 4)
            << w->objectName().toStdString() << " at " << w->x() << "," << w->y() << " " << w->width() << "x" << w->height();
        w->close();
    };
    // The callback has to be registered before prg_run blocks, and again for the second dialog.
    dxtest::onModal(centred);
    dx::TPBP0133F reprint(nullptr);
    reprint.prg_run();
    slip("0203", "1", -1);
    // The slip and the shared key naming it are in place before the second dialog is built and
    // run.
    dx::ShareKey = QString::fromStdString(hid("0203")) + QStringLiteral("^1^1");
    dxtest::onModal(centred);
    dx::TPBP0131F close(nullptr);
    close.prg_run();
}

TEST_F(Labels, ACombinedPackIsSavedOnceAndLabelsEverySlipOfTheBox) {
    slip("0301", "5", 2);
    slip("0302", "5", 0);
    slip("0303", "5", 1, "00020002"); // another partner: accepted after the question
    slip("0304", "1", 1);             // not a parcel
    slip("0305", "5", -1);            // not inspected
    dx::TPBP0132F d(nullptr);
    d.ResetPacking();
    d.edt_order->setText(bar("0301"));
    d.MasterEntered();
    ASSERT_EQ(d.masterHeaderId(), QString::fromStdString(hid("0301")));
    // Enters one slip as a scan would. Clearing said first ties each expected message to this scan
    // alone.
    auto include = [&](const std::string& num) {
        said.clear();
        d.edt_include->setText(bar(num));
        d.ean_chk();
    };
    // The first scan is accepted, and the second one of the same slip has to be refused as a
    // duplicate.
    include("0302");
    include("0302");
    EXPECT_TRUE(saidSomething(QStringLiteral(" 이미등록되어 있는 주문번호입니다")));
    include("0301");
    EXPECT_TRUE(saidSomething(QStringLiteral(" 주문번호와 귀속주문번호는 같을수가 없습니다")));
    include("0304");
    EXPECT_TRUE(saidSomething(QStringLiteral(" 택배전표만 처리가 가능합니다 ")));
    include("0305");
    EXPECT_TRUE(saidSomething(QStringLiteral(" 검수가 미완료된 전표입니다 ")));
    include("0303");
    EXPECT_TRUE(saidSomething(QStringLiteral("거래처가 같지 않습니다")));
    // Only 0302 and 0303 remain: the repeat, the master itself, the slip that is not a parcel and
    // the uninspected one were all turned away.
    ASSERT_EQ(d.includedCount(), 2);
    // With slips already included, the master can no longer be changed under them.
    EXPECT_FALSE(d.edt_order->isEnabled());
    // Saves a picture of the filled dialog only when the variable names a directory. The result of
    // the test does not depend on it.
    if (const QString shots = qEnvironmentVariable("DORVEX_SHOT_DIR"); !shots.isEmpty()) {
        d.show();
        QApplication::processEvents();
        d.grab().save(shots + QStringLiteral("/packing.png"));
        d.hide();
    }

    said.clear();
    // With all four box counts at 0 the save must stop before writing a row. One count above 0 is
    // enough for the save below.
    for (QSpinBox* b : {d.edt_box1, d.edt_box2, d.edt_box3, d.edt_box4}) b->setValue(0);
    d.Save();
    EXPECT_TRUE(saidSomething(QStringLiteral(" 포장 사이즈값중 하나이상의 값을 입력하세요.!!")));
    EXPECT_EQ(sv("SELECT count(*) FROM pack_hbox WHERE pack_order = '" + hid("0301") + "'"), "0");

    d.edt_box2->setValue(1);
    d.Save();
    // chk_cnt numbers the included slips in the order they were scanned, starting at 1.
    EXPECT_EQ(sv("SELECT string_agg(pack_include || ':' || chk_cnt, ',' ORDER BY chk_cnt) FROM pack_hbox"),
              hid("0302") + ":1," + hid("0303") + ":2");
    ASSERT_EQ(printed.size(), 4u); // 2 + 1 (a slip without bundles gets one) + 1
    EXPECT_EQ(d.includedCount(), 0);

    // Both included slips are taken now: neither can be a master, nor be included again.
    said.clear();
    d.edt_order->setText(bar("0302"));
    d.MasterEntered();
    EXPECT_TRUE(saidSomething(QStringLiteral(" 이미 귀속주문번호로 처리된 주문번호입니다. 확인바랍니다")));
    // A fresh slip serves as master here, so the refusal that follows can only come from 0303
    // being packed already.
    slip("0306", "5", 1);
    d.edt_order->setText(bar("0306"));
    d.MasterEntered();
    said.clear();
    include("0303");
    EXPECT_TRUE(saidSomething(QStringLiteral(" 이미 귀속주문번호로 처리된 주문번호입니다. 확인바랍니다")));
    EXPECT_EQ(d.includedCount(), 0);
}

TEST_F(Labels, APackRefusedByTheServerWritesNothing) {
    slip("0311", "5", 1);
    slip("0312", "5", 1);
    slip("0313", "5", 1);
    dx::TPBP0132F d(nullptr);
    d.ResetPacking();
    d.edt_order->setText(bar("0311"));
    d.MasterEntered();
    d.edt_include->setText(bar("0312"));
    d.ean_chk();
    d.edt_include->setText(bar("0313"));
    d.ean_chk();
    ASSERT_EQ(d.includedCount(), 2);
    // Another station packs the second slip meanwhile: the whole save rolls back.
    dxtest::superExec("INSERT INTO pack_hbox (pack_order, pack_include, pub_code, chk_cnt) VALUES ('" + hid("0306") +
                      "', '" + hid("0313") + "', '" + kPub + "', 1)");
    d.edt_box1->setValue(1);
    d.Save();
    EXPECT_TRUE(saidSomething(QStringLiteral(" 이미 귀속주문번호로 처리된 주문번호입니다. 확인바랍니다")));
    // The count also covers 0312, which had no conflict of its own: one refused slip must leave no
    // row for the others.
    EXPECT_EQ(sv("SELECT count(*) FROM pack_hbox WHERE pack_order = '" + hid("0311") + "'"), "0");
    EXPECT_EQ(d.includedCount(), 2); // kept for the worker to correct
    EXPECT_TRUE(printed.empty());
}

TEST_F(Labels, PackLabelsCarryTheBoxBarcodeWithThePageNumber) {
    slip("0321", "1", 2);
    int printer = -1;
    // The slip has two bundles, so two labels are expected, with the page number counting from 1.
    lb::PrintPackLabels(QString::fromStdString(hid("0321")), printer, nullptr);
    ASSERT_EQ(printed.size(), 2u);
    // The box barcode's text is not a caption; check it through a form filled the same way.
    const auto s = lb::ReadLabelSlip(QString::fromStdString(hid("0321")), true);
    // Has to be an ASSERT, as the optional is dereferenced just below and the test must stop if
    // the slip was not read.
    ASSERT_TRUE(s.has_value());
    dx::TFLabel form;
    lb::FillPackLabel(form, *s, 2, QStringLiteral("택배"));
    // The page number passed to FillPackLabel ends the barcode, so page 2 gives the order number
    // followed by -2.
    EXPECT_EQ(form.psQrBarcode1->text, bar("0321") + "-2");
    EXPECT_TRUE(form.psQrBarcode2->enabled);
    EXPECT_EQ(printed[1].text("ql_page_no"), "2");
}

} // namespace
