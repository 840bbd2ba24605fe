// Pictures of the outbound screens: the slip screen browsing and in line entry with its header
// dialog, the parcel screens and the new-book distribution, and the order import screens with
// rows read from files.
#include "shots.h"

#include "core/fonts.h"
#include "outbound/fixture.h"
#include "outbound/imports/orderfiles.h"
#include "outbound/imports/importpane.h"
#include "outbound/newbooks/newbooks.h"
#include "outbound/slips/slipheaderdialog.h"
#include "outbound/imports/ordertextdialog.h"
#include "outbound/parcels/parcelregisterscreen.h"
#include "outbound/parcels/parceldialog.h"
#include "outbound/parcels/parcelinquiryscreen.h"
#include "outbound/newbooks/distributionscreen.h"
#include "outbound/imports/customerregistrationscreen.h"
#include "core/settings.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QTemporaryDir>

using namespace ofx;
using shots::take;
using shots::takeDialog;

namespace {

// The three fixtures here build on Screen and differ in where their rows come from. Slips drives
// the fixture's own slip screen, Parcels puts each screen on the stack and adds one new-book row
// itself, and Imports writes order files to a temporary folder and has the import panes read them.
class Slips : public Screen {};

TEST_F(Slips, ScreenEntryAndHeader) {
    dx::InstallFontSubstitutions();
    openScreen();
    // Read once, so the search range and the dialog key agree even if midnight passes during the
    // test.
    const QDate today = QDate::currentDate();
    screen->edt_fdate->setDate(today.addDays(-1));
    screen->edt_tdate->setDate(today);
    search();
    take(screen, "tpbp0030f.png");
    // The same slip number goes into the header dialog's key below.
    screen->qr_main01.locate({QStringLiteral("TRX_NUM")}, {QStringLiteral("0003")});
    screen->OpenLines();
    toLines();
    screen->btn_insClick();
    take(screen, "tpbp0030f_entry.png");
    // Line entry is cancelled once pictured, before the header dialog runs.
    screen->btn_cancelClick();
    // On 6 March 2031 the second part of the key would be 20310306, followed by slip 0003.
    takeDialog<dx::TPBP0031F>(
        "U", QStringLiteral("001002^") + today.toString("yyyyMMdd") + QStringLiteral("^0003^한빛나래출판^1"),
        "tpbp0031f.png");
}

class Parcels : public Screen {
protected:
    // The result of the wait is dropped, so a window that never becomes active does not fail the
    // test, unlike in ListShots::open.
    template <class S> void show(S* s) {
        common.SetDefaultStyle(s);
        s->resize(1300, 700);
        s->show();
        QApplication::setActiveWindow(s);
        (void)QTest::qWaitForWindowActive(s);
    }
};

TEST_F(Parcels, ConsignmentsAndNewBooks) {
    dx::InstallFontSubstitutions();
    {
        // Each block destroys its screen before the next one is shown.
        dx::TPBP0140F s;
        show(&s);
        s.btn_openClick();
        take(&s, "tpbp0140f.png");
    }
    {
        dx::TPBP0150F s;
        show(&s);
        s.btn_openClick();
        take(&s, "tpbp0150f.png");
    }
    {
        dx::TPBP0141F d(nullptr);
        dx::ShareMode = QStringLiteral("U");
        dx::ShareKey = ofx::qv("SELECT min(deli_no) FROM dx_delivery_tbl WHERE grp_code = '001'");
        // Registered before prg_run, since the script has to be waiting when the dialog shows;
        // reject() then closes it so that prg_run can return.
        dxtest::onModal([&](QWidget*) {
            take(&d, "tpbp0141f.png", 50);
            d.reject();
        });
        d.prg_run();
    }
    const QDate today = QDate::currentDate();
    namespace nb = dx::newbook;
    // Gives the distribution screen a row for today. Any answer but OK ends the test here, before
    // the screen is built.
    ASSERT_EQ(nb::AddBook(dm.Request1, QStringLiteral("001002"), today.toString("yyyyMMdd"),
                          nb::NewBook{QStringLiteral("010020000005"), QStringLiteral("0001"), 0, 18000, 40},
                          QStringLiteral("VT0001")),
              QStringLiteral("OK"));
    dx::TPBP0190F s;
    show(&s);
    s.edt_pub_name->setCodeAndText(QStringLiteral("001002"), QStringLiteral("한빛나래출판"));
    s.edt_fr_date->setDate(today);
    s.edt_to_date->setDate(today);
    s.btn_openClick();
    s.LoadLines();
    take(&s, "tpbp0190f.png");
    // Takes the added row out again, matched by day and book. A picture that fails to save is only
    // an EXPECT failure, so this still runs.
    dxtest::superExec("DELETE FROM newbook_delivery_tbl WHERE trx_date = '" + today.toString("yyyyMMdd").toStdString() +
                      "' AND good_code = '010020000005'");
}

class Imports : public Screen {
protected:
    void SetUp() override {
        orderfiles::prepareMasters();
        Screen::SetUp();
        dx::Settings s = dx::AppSettings();
        s.belkoPubCode = QStringLiteral("001002");
        s.belkoSiteCustCode = QStringLiteral("00020001");
        s.belkoParcelCustCode = QStringLiteral("00020002");
        dx::SetAppSettings(s);
        // A failure here skips the test body, but TearDown still runs.
        ASSERT_TRUE(dir.isValid());
    }
    void TearDown() override {
        Screen::TearDown();
        orderfiles::cleanSlips();
    }
    QString file(const char* name) { return dir.filePath(QString::fromLatin1(name)); }
    // Made anew for each test and removed with its files when the fixture is destroyed.
    QTemporaryDir dir;
};

TEST_F(Imports, OrderTextAndRegistrationWorkbook) {
    QFile f(file("order.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(orderfiles::twoOrders());
    // Closing flushes the buffered text, so the pane reads the whole file.
    f.close();
    dx::TPBP0072F text(nullptr);
    common.SetDefaultStyle(&text);
    text.show();
    text.pane->readFile(f.fileName());
    take(&text, "pbp0072f.png");
    dx::TPBP0250F reg;
    common.SetDefaultStyle(&reg);
    reg.resize(1200, 500);
    reg.show();
    // findData gives -1 for a code not in the list, which would leave the box with nothing
    // selected.
    reg.cmb_pub_code->setCurrentIndex(reg.cmb_pub_code->findData(QStringLiteral("001002")));
    // Three rows make two orders: 20310306-1 has two rows, 20310306-2 has one, and that last row
    // ends in an empty QVariant instead of a number.
    reg.pane->readFile(orderfiles::writeBook(
        file("shot.xlsx"), 22,
        {orderfiles::regRow("20310306-1", "MR-001", 12000, 2, "MC-1", 3000.0),
         orderfiles::regRow("20310306-1", "MR-002", 11111, 1, "MC-2", 2500.0),
         orderfiles::regRow("20310306-2", "MR-001", 12000, 1, "MC-2", QVariant())}));
    take(&reg, "pbp0250f.png");
}

} // namespace
