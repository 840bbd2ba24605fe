// Pictures of the document screens of the warehouse: receipts, returns, transfers, disposal and
// wrapping, each browsing the demo documents, in line entry and with its header dialog, and the
// batch screens with a few scanned rows.
#include "shots.h"

#include "core/fonts.h"
#include "disposal/fixture.h"
#include "disposal/nonrecyclablescreen.h"
#include "disposal/plannedheaderdialog.h"
#include "disposal/disposaldatedialog.h"
#include "disposal/wrappingscreen.h"
#include "disposal/wrappingheaderdialog.h"
#include "inbound/fixture.h"
#include "inbound/receiptscreen.h"
#include "inbound/receiptheaderdialog.h"
#include "inbound/receiptbatchscreen.h"
#include "inbound/returnscreen.h"
#include "inbound/returnheaderdialog.h"
#include "inbound/returnbatchscreen.h"
#include "transfer/transferscreen.h"
#include "transfer/transferheaderdialog.h"
#include "transfer/transferbatchscreen.h"

#include <QDateEdit>
#include <QLineEdit>

using namespace ifx;
using shots::take;
using shots::takeDialog;

namespace {

// The header key of the first document of a kind on the day, of the publisher named.
QString headerKey(const char* pub, const QDate& day, const char* publisherName) {
    // Joins publisher code, day, document number 0001, publisher name and a closing 1 with "^":
    // code 001002 on 5 April 2024 gives "001002^20240405^0001^", then the name and "^1". The name
    // goes through fromUtf8 because it is Korean and Latin-1 would garble it.
    return QString::fromLatin1(pub) + u'^' + day.toString("yyyyMMdd") + QStringLiteral("^0001^") +
           QString::fromUtf8(publisherName) + QStringLiteral("^1");
}

// These classes only fix the screen type of the shared fixtures; the separate names let each
// screen have its own group of tests.
class Receipts : public ScreenTest<dx::TPBP0010F> {};
class Returns : public ScreenTest<dx::TPBP0080F> {};
class Transfers : public ScreenTest<dx::TPBP0100F> {};
class Disposal : public dfx::PlannedTest<dx::TPBP0200F> {};
class Wrapping : public dfx::PlannedTest<dx::TPBP0240F> {};

// The order matters: the list is searched, a document is located and its lines are opened before
// line entry starts. Entry is cancelled again before the header dialog opens, so the dialog does
// not meet a half-entered line.
TEST_F(Receipts, ScreenEntryAndHeader) {
    dx::InstallFontSubstitutions();
    openScreen();
    const QDate today = serverToday();
    // The search covers the last ten days up to the server's day, both ends included as criteria:
    // on 15 April it runs from 5 April to 15 April.
    screen->edt_fdate->setDate(today.addDays(-10));
    screen->edt_tdate->setDate(today);
    search();
    // Moves to a receipt of IN_TYPE 1, and OpenLines then loads the lines for the row that is now
    // current.
    screen->qr_main01.locate({QStringLiteral("IN_TYPE")}, {QStringLiteral("1")});
    screen->OpenLines();
    take(screen, "tpbp0010f.png");
    startEntry();
    take(screen, "tpbp0010f_entry.png");
    screen->btn_cancelClick();
    takeDialog<dx::TPBP0011F>("U", headerKey("001002", today, "한빛나래출판"), "tpbp0011f.png");
}

TEST_F(Returns, ScreenEntryAndHeader) {
    dx::InstallFontSubstitutions();
    openScreen();
    const QDate today = serverToday();
    // Two days are enough here: yesterday and the server's day.
    screen->edt_fdate->setDate(today.addDays(-1));
    screen->edt_tdate->setDate(today);
    search();
    take(screen, "tpbp0080f.png");
    // The list is pictured first; only then does the cursor move to a document with COMP_YN "N",
    // the one used for line entry.
    screen->qr_main01.locate({QStringLiteral("COMP_YN")}, {QStringLiteral("N")});
    screen->OpenLines();
    startEntry();
    take(screen, "tpbp0080f_entry.png");
    screen->btn_cancelClick();
    takeDialog<dx::TPBP0081F>("U", headerKey("001002", today, "한빛나래출판"), "tpbp0081f.png");
}

TEST_F(Transfers, ScreenEntryHeaderAndBatch) {
    dx::InstallFontSubstitutions();
    openScreen();
    // The demo transfers are dated on the server's day.
    const QDate today = dm.GetServerDate().date();
    screen->edt_fdate->setDate(today);
    screen->edt_tdate->setDate(today);
    search();
    // Picks a transfer of MOV_TYPE 5 before the picture, so the lines shown below the list are
    // those of that document.
    screen->qr_main01.locate({QStringLiteral("MOV_TYPE")}, {QStringLiteral("5")});
    screen->OpenLines();
    take(screen, "tpbp0100f.png");
    startEntry();
    take(screen, "tpbp0100f_entry.png");
    screen->btn_cancelClick();
    takeDialog<dx::TPBP0101F>("U", headerKey("001002", today, "한빛나래출판"), "tpbp0101f.png");
    // The batch screen is a local object next to the fixture's own screen and is destroyed when
    // the test ends. It gets the default style and a fixed size before it is shown, which keeps
    // the picture's size the same from run to run.
    dx::TPBP0110F batch;
    common.SetDefaultStyle(&batch);
    batch.resize(1300, 800);
    batch.show();
    take(&batch, "tpbp0110f.png");
}

TEST_F(Disposal, ScreenEntryAndDialogs) {
    dx::InstallFontSubstitutions();
    openScreen();
    // The demo documents are dated on the server's day.
    const QDate today = dm.GetServerDate().date();
    screen->edt_fdate->setDate(today);
    screen->edt_tdate->setDate(today);
    // Empties the publisher criterion, code and name, before the search; the header dialog further
    // down belongs to publisher 001003.
    screen->edt_pub_name->setCodeAndText({}, {});
    search();
    take(screen, "tpbp0200f.png");
    startEntry();
    take(screen, "tpbp0200f_entry.png");
    screen->btn_cancelClick();
    takeDialog<dx::TPBP0201F>("U", headerKey("001003", today, "푸른솔출판사"), "tpbp0201f.png");
    // The dialog is built here and not through takeDialog, since it is opened by prg_run without a
    // mode or key.
    dx::TPBP0202F date(nullptr);
    common.SetDefaultStyle(&date);
    // Set up before prg_run, which opens the dialog. Capturing date by reference works because it
    // outlives that call, and the picture is taken of date itself, so the widget passed in is not
    // needed. Pressing the dialog's own close button lets prg_run return.
    dxtest::onModal([&](QWidget*) {
        take(&date, "tpbp0202f.png", 50);
        date.btn_close->click();
    });
    date.prg_run();
}

// Follows the disposal test's order, with the search left on the publisher the fixture starts
// with.
TEST_F(Wrapping, ScreenEntryAndHeader) {
    dx::InstallFontSubstitutions();
    openScreen();
    // The demo documents are dated on the server's day.
    const QDate today = dm.GetServerDate().date();
    screen->edt_fdate->setDate(today);
    screen->edt_tdate->setDate(today);
    search();
    take(screen, "tpbp0240f.png");
    startEntry();
    take(screen, "tpbp0240f_entry.png");
    screen->btn_cancelClick();
    takeDialog<dx::TPBP0241F>("U", headerKey("001002", today, "한빛나래출판"), "tpbp0241f.png");
}

// A batch screen on the fixture's day and publisher, with rows entered by scanning.
template <class S> class Batch : public ScreenTest<S> {
protected:
    // Builds the screen here with its style and size and waits until its window is active, because
    // scanBook sets the focus and sends key presses. The members are reached through this-> since
    // the base class depends on the template parameter.
    void openBatch() {
        dx::InstallFontSubstitutions();
        this->screen = new S;
        this->common.SetDefaultStyle(this->screen);
        this->screen->resize(1300, 800);
        this->screen->show();
        QApplication::setActiveWindow(this->screen);
        ASSERT_TRUE(QTest::qWaitForWindowActive(this->screen));
        // The date field's name differs between the batch families, so it is asked from the
        // screen. The day is fixed and does not follow the server's.
        this->screen->dateEdit(this->screen->family().dateParam)->setDate(QDate(2024, 4, 5));
        this->screen->lookup("P_PUB_CODE")->setCodeAndText(QString::fromStdString(kPub), QStringLiteral("한빛나래출판"));
    }
    // Looks up the bar code of the fixture's n-th book, puts it in the bar code field and presses
    // Return, as a scanner does at the end of a code. The other fields of the line are filled
    // after this.
    void scanBook(int n) {
        this->screen->edt_barcode->setFocus();
        this->screen->edt_barcode->setText(QString::fromStdString(
            sv("SELECT bar_code FROM dx_good_mst WHERE pub_code = '" + kPub + "' AND good_code = '" + book(n) + "'")));
        QTest::keyClick(this->screen->edt_barcode, Qt::Key_Return);
    }
    // Sets the field by its column name without pressing Return; the line is entered only when the
    // test calls LineEnter. The column must be a key of lineEdits, since value() gives a null
    // pointer for an unknown name.
    void enterIn(const char* column, const QString& text) {
        QLineEdit* e = this->screen->lineEdits.value(QString::fromLatin1(column));
        e->setFocus();
        e->setText(text);
    }
};

class BatchReceipts : public Batch<dx::TPBP0020F> {};
class BatchReturns : public Batch<dx::TPBP0090F> {};

// The header value is set before the first scan. Books 1, 2 and 3 then get a DUNG of 1, 2 and 3,
// so the rows can be told apart in the picture.
TEST_F(BatchReceipts, ThreeScannedRows) {
    openBatch();
    screen->setHeaderValue("P_IN_TYPE", QStringLiteral("2"));
    for (int n : {1, 2, 3}) {
        scanBook(n);
        enterIn("DUNG", QString::number(n));
        screen->LineEnter();
    }
    take(screen, "tpbp0020f.png");
}

TEST_F(BatchReturns, ThreeScannedRows) {
    openBatch();
    // The customer's name is read with both publisher and customer code, because the customer is
    // looked up within its publisher.
    screen->lookup("P_CUST_CODE")->setCodeAndText(
        QString::fromStdString(kCust),
        qv("SELECT cust_name FROM dx_cust_mst WHERE pub_code = '" + kPub + "' AND cust_code = '" + kCust + "'"));
    screen->setHeaderValue("P_RET_GUBUN", QStringLiteral("2"));
    // The same day as the one openBatch puts in the date field, written as yyyyMMdd.
    screen->setHeaderValue("P_INV_DATE", QStringLiteral("20240405"));
    // The quantity is one more than the book's number, giving 2, 3 and 4, while the rate is 60 on
    // all three rows. Each LineEnter closes one row before the next book is scanned.
    for (int n : {1, 2, 3}) {
        scanBook(n);
        enterIn("QTY", QString::number(n + 1));
        enterIn("OUT_RATE", "60");
        screen->LineEnter();
    }
    take(screen, "tpbp0090f.png");
}

} // namespace
