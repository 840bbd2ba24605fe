// The inspection screen on this program's copy of the test database, driven offscreen as a staff
// member (VT0001) with scans typed into the scan field as key events.
#include "dialogs/labelforms.h"
#include "dialogs/labelprinter.h"
#include "outbound/fixture.h"
#include "outbound/inspection/inspection.h"
#include "outbound/inspection/inspectionclosedialog.h"
#include "outbound/inspection/inspectionscreen.h"
#include "outbound/inspection/slipfinddialog.h"
#include "outbound/inspection/sliplabels.h"
#include "platform/grid/gridview.h"
#include "platform/report/printers.h"
#include "core/gridstyles.h"
#include "support/fits.h"
#include "support/session.h"
#include "support/onmodal.h"
#include "support/shoot.h"

#include <QCheckBox>
#include <functional>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QMenu>
#include <QContextMenuEvent>
#include <QTimer>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>
#include <thread>

namespace {

using namespace ofx;
namespace in = dx::outbound::inspect;

// The barcode is read from the master row at the moment of the call, so a scan types what the
// database holds for book n and not a literal that could drift from it.
std::string barcodeOf(int n) {
    return sv("SELECT bar_code FROM dx_good_mst WHERE pub_code = '" + kPub + "' AND good_code = '" + book(n) + "'");
}
// Rows with good_code 'X' are left out because they are not copies of a book: the one written at
// the finish repeats the slip's total, so a slip of 4 copies would otherwise come out as 8.
// COALESCE gives stod a 0 to parse when nothing has been scanned.
double scanned(const std::string& num) {
    return std::stod(sv("SELECT COALESCE(sum(qty), 0) FROM dx_trx_cnf WHERE header_id = '" + hid(num) +
                        "' AND good_code <> 'X'"));
}

// Counts the events of one type that reach the watched object.
class EventCounter : public QObject {
public:
    // The count belongs to the caller and is only pointed at, so it has to outlive the filter.
    EventCounter(QEvent::Type type, int* count) : m_type(type), m_count(count) {}
    // Returning false lets the event go on to its object, so counting a close does not prevent it.
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == m_type) ++*m_count;
        return false;
    }

private:
    QEvent::Type m_type;
    int* m_count;
};

// The fixture gives each test the globals the screen works under and replaces what would wait for
// a person or a device: message boxes, lookup dialogs, the working indicator and label printing. A
// test makes a slip, opens the screen, opens the slip by a scan and goes on scanning; it then
// checks the recorded messages, the screen's lists and the rows in the database. SetUp must have
// run before a screen is created, and TearDown destroys the screen before it takes the globals
// away.
class Inspection : public ::testing::Test {
protected:
    void SetUp() override {
        dx::CommonObj = &common;
        // Message boxes are answered here without a window, so a test never blocks on one. A
        // question lands in both said and asked, other messages in said only. The input box
        // returns typed, a question follows answerYes, and other kinds get mrYes.
        previous = dx::SetPopupResponder([this](const dx::PopupRequest& r) {
            said << r.message;
            if (r.routine == dx::PopupRoutine::InputBoxEx) return dx::PopupAnswer{dx::mrOk, typed};
            if (r.kind == dx::MsgQuestion) asked << r.message;
            return dx::PopupAnswer{r.kind == dx::MsgQuestion && !answerYes ? dx::mrNo : dx::mrYes, {}};
        });
        // Cleaning before the test as well as after it removes the rows of a run that was broken
        // off before its TearDown.
        clean();
        dxtest::loginAs(dm, "VT0001");
        dx::DMF = &dm;
        dx::pattern::Services s = dx::pattern::PatternServices();
        // A lookup that would show a pick list runs its query and takes the first row. The request
        // is kept, so a test can check what was asked for and run it again to count its rows.
        s.showFindDialog = [this](const dx::pattern::FindRequest& r) {
            lookups << r;
            return firstRow(r);
        };
        s.showWorking = [] {};
        s.hideWorking = [] {};
        dx::pattern::SetPatternServices(s);
        // Labels end up as text, one entry a label, in the form name=caption|name=caption. Parts
        // without a name are skipped, since a test would have nothing to find them by.
        dx::outbound::labels::SetLabelSink([this](const dx::FormReport& label, int) {
            QStringList texts;
            for (const dx::ReportLabel& l : label.labels())
                if (!l.name.isEmpty()) texts << l.name + u'=' + l.caption;
            labelsPrinted << texts.join(u'|');
        });
        // The only printer offered is the one set as the label printer below, so the result does
        // not depend on the printers of the machine.
        dx::setPrinterNameSource([] { return QStringList{QStringLiteral("Label-01")}; });
        dx::LabelPrinter = QStringLiteral("Label-01");
    }
    void TearDown() override {
        // The recorded messages often tell why a scan was refused, which the failed check alone
        // does not show.
        if (HasFailure())
            for (const QString& m : said) std::fprintf(stderr, "said: %s\n", m.toUtf8().constData());
        // The screen goes first, while the data module and the services it was built with are
        // still in place. In tests that open no screen of the fixture the pointer is null and this
        // does nothing.
        delete screen;
        screen = nullptr;
        // An empty sink hands the labels back to real output; the PDF test below uses the same
        // call to get its files.
        dx::outbound::labels::SetLabelSink({});
        dx::setPrinterNameSource({});
        dx::LabelPrinter.clear();
        dx::SetPopupResponder(previous);
        dx::pattern::InstallPatternServices();
        dx::DMF = nullptr;
        dx::CommonObj = nullptr;
        dx::ClearSession();
        clean();
    }
    // Scans are found by the start of their header id, so a slip whose id does not begin with
    // CH2024 would leave its scans behind for the next test.
    static void clean() {
        dxtest::superExec("DELETE FROM dx_trx_cnf WHERE header_id LIKE 'CH2024%'");
        cleanSlips();
    }
    // A confirmed slip whose statement is printed: lines of books 1..n, qty copies each.
    static void printedSlip(const std::string& num, int lines, int qty, const char* salType = "1") {
        // The slip is made first and then marked, because the flags are set by an update of its
        // header row. The parcel test passes sale type "5"; the others keep "1".
        makeSlip(num, lines, qty);
        dxtest::superExec("UPDATE dx_trx_hdr SET comp_yn = 'Y', jip_yn = 'Y', sal_type = '" + std::string(salType) +
                          "' WHERE header_id = '" + hid(num) + "'");
    }
    // Stands for a user who takes the first row offered. Parameter names and values are two token
    // lists matched by position, counted from 1. The fields of the row are joined with '^' in the
    // order of returnFields, and a search without a result gives an empty string.
    QString firstRow(const dx::pattern::FindRequest& r) {
        dx::mw::Query q(&dm.Request1);
        q.setSql(r.sql);
        for (int i = 1; i <= r.paramCount; ++i) q.addParam(dx::GetToken(r.paramNames, i), dx::GetToken(r.paramValues, i));
        q.open();
        if (q.isEmpty()) return {};
        q.first();
        QStringList out;
        for (int i = 1; i <= dx::TokenCount(r.returnFields); ++i)
            out << q.fieldByName(dx::GetToken(r.returnFields, i)).asString();
        return out.join(u'^');
    }
    // The window has to be active before keys are sent to its scan field. A failed ASSERT leaves
    // only this helper and not the test that called it, so the steps after it still run.
    void open() {
        screen = new dx::TPBP0130F;
        screen->resize(1300, 800);
        screen->show();
        QApplication::setActiveWindow(screen);
        ASSERT_TRUE(QTest::qWaitForWindowActive(screen));
    }
    // What a keyboard-wedge scanner sends: one key event per character, then Enter.
    void scan(const std::string& text) {
        QTest::keyClicks(screen->edt_barcode, QString::fromStdString(text));
        QTest::keyClick(screen->edt_barcode, Qt::Key_Return);
    }
    // The slip's barcode is its header id without the two leading letters and with one digit
    // added: CH202403050010020101 is scanned as 2024030500100201011. The rule tests below check
    // the way back.
    void openSlip(const std::string& num) { scan(hid(num).substr(2) + "1"); }
    // The close dialog, answered by a script once it is up.
    void closeDialogAnswers(bool labels, int lump = -1) {
        // Has to be called before the scan that opens the dialog, because that scan does not
        // return until the dialog is closed. With lump at -1 the bundle count the dialog proposes
        // is left as it is.
        dxtest::onModal([labels, lump](QWidget* w) {
            auto* d = qobject_cast<dx::TPBP0131F*>(w);
            ASSERT_NE(d, nullptr);
            if (lump >= 0) d->edt_lump->setValue(lump);
            (labels ? d->btn_print : d->btn_noprint)->click();
        });
    }
    // Looks for a part of a message, so a test need not repeat the whole wording or know how many
    // messages came before.
    bool saidSomething(const QString& part) const {
        for (const QString& m : said)
            if (m.contains(part)) return true;
        return false;
    }

    dx::TDMF dm;
    dx::TCommon common;
    dx::TPBP0130F* screen = nullptr;
    // Messages in the order they were put, questions among them. Tests clear the list just before
    // a step whose messages they count.
    QStringList said;
    QStringList asked;       // the questions put
    bool answerYes = true;   // how the user answers them
    // The text the input box returns; it must be set before the key or menu action that asks for
    // it.
    QString typed;
    QList<dx::pattern::FindRequest> lookups;
    QStringList labelsPrinted;
    // The responder found at SetUp, put back by TearDown so that a later test outside this fixture
    // does not call into a destroyed object.
    dx::PopupResponder previous;
};

TEST_F(Inspection, RefusalsThenTheLastCopyFinishesTheInspectionWithItsBundleAndLabels) {
    // Two books of two copies make four in all: two scans finish the first book, and the fourth
    // accepted copy finishes the slip.
    printedSlip("0101", 2, 2);
    open();
    openSlip("0101");
    ASSERT_TRUE(screen->slip().has_value());
    EXPECT_EQ(screen->lists().pending().size(), 2u);

    scan(barcodeOf(1));
    scan(barcodeOf(1));
    EXPECT_EQ(screen->lists().done().size(), 1u);
    EXPECT_EQ(scanned("0101"), 4 - 2);

    if (const QString shots = qEnvironmentVariable("DORVEX_SHOT_DIR"); !shots.isEmpty())
        screen->grab().save(shots + QStringLiteral("/inspection.png"));

    // Cleared so that the size check below counts this scan's messages only. Two ordered and two
    // counted leave no room, so the box reports one copy extra and nothing is written.
    said.clear();
    scan(barcodeOf(1)); // on the slip, but complete: the over-count box
    ASSERT_EQ(said.size(), 1);
    EXPECT_TRUE(said[0].contains(QStringLiteral("주문부수 : 2 개 \r\r검수부수 : 2 개 \r\r추가부수 : 1 개")));
    said.clear();
    scan(barcodeOf(5)); // not on the slip
    EXPECT_EQ(said, QStringList{QStringLiteral("출고정보에 없는 도서입니다 확인바랍니다..!!!")});
    EXPECT_EQ(scanned("0101"), 2);

    // One copy of the second book is still open after this scan, so the dialog does not come yet;
    // its answer is set up on the next line, in time for the copy that brings it up.
    scan(barcodeOf(2));
    closeDialogAnswers(true);
    scan(barcodeOf(2)); // the last copy: finished at once
    // end_yn is 'Y' and lump is 1, read as one text.
    EXPECT_EQ(sv("SELECT end_yn || lump FROM dx_trx_hdr WHERE header_id = '" + hid("0101") + "'"), "Y1");
    // The finish adds a row of its own with good_code 'X': 4 copies in bundle 1.
    EXPECT_EQ(sv("SELECT qty || '/' || dung_num FROM dx_trx_cnf WHERE header_id = '" + hid("0101") +
                 "' AND good_code = 'X'"),
              "4/1");
    ASSERT_EQ(labelsPrinted.size(), 1);
    EXPECT_TRUE(labelsPrinted[0].contains(QStringLiteral("ql_lump=1")));
    EXPECT_FALSE(screen->slip().has_value()); // reset after the finish

    // Reopened, the inspected slip takes no further change, not even a copy correction.
    openSlip("0101");
    // A short number corrects the copies only when a scan row is current; without one the "1"
    // below would be looked up as a book, and the test would miss the refusal it is after.
    screen->setCurrentScanRow(0);
    said.clear();
    scan("1");
    EXPECT_TRUE(saidSomething(QStringLiteral("검수완료된 전표입니다")));
    EXPECT_EQ(scanned("0101"), 4);
}

// Bundle splits stand out in the bundle style; the scan list's count at four digits and its times
// show whole.
TEST_F(Inspection, BundleSplitRowsAreDrawnInTheBundleStyleAndTheScanListsTextsFit) {
    printedSlip("0102", 2, 3);
    open();
    openSlip("0102");
    scan(barcodeOf(1));
    // Splitting between the two books puts the split row among the scans, so the list holds three
    // rows and there are book rows to compare it with.
    screen->btn_dung->click();
    scan(barcodeOf(2));
    dx::grid::GridView* v = screen->view_scan;
    ASSERT_EQ(v->rowCount(), 3);
    const int bar = v->columnIndex(QStringLiteral("BAR_CODE"));
    // The split is found by the text in its barcode column, and -1 remains if no row carries it,
    // which the check after the loop catches.
    int split = -1;
    for (int r = 0; r < v->rowCount(); ++r)
        if (v->displayText(r, bar) == QStringLiteral("덩이분리")) split = r;
    ASSERT_GE(split, 0);
    for (int current : {0, 1, 2}) {
        if (current == split) continue; // the focused row shows the selection
        screen->setCurrentScanRow(current);
        const dx::grid::CellStyle& bundle = dx::gridStyles().cx_dung;
        for (int c : v->visibleColumns()) {
            const dx::grid::CellStyle look = v->cellLook(split, c);
            EXPECT_EQ(look.color, bundle.color) << c;
            EXPECT_TRUE(look.font && look.font->bold()) << c;
            // The row indexes 0, 1 and 2 add up to 3, so taking away the split and the current row
            // leaves the other book's row: with the split at 1 and the current row at 0 it is row
            // 2.
            const int book = 3 - split - current;
            EXPECT_NE(v->cellLook(book, c).color, bundle.color) << c;
        }
    }
    dxtest::shoot(screen, "inspection-bundle.png");

    EXPECT_TRUE(dxtest::FitsColumn(v, v->columnIndex(QStringLiteral("QTY")), QStringLiteral("[ 1,001 ]"), true));
    EXPECT_TRUE(dxtest::FitsColumn(v, v->columnIndex(QStringLiteral("QTY")), QStringLiteral("[ 9,999 ]"), true));
    EXPECT_TRUE(dxtest::FitsColumn(v, v->columnIndex(QStringLiteral("CRE_DATE")), v->displayText(0, v->columnIndex(QStringLiteral("CRE_DATE")))));
    // A date and time down to the second takes 19 characters, as in 2024-03-05 09:30:15; a shorter
    // text would make the width check above pass too easily.
    EXPECT_EQ(v->displayText(0, v->columnIndex(QStringLiteral("CRE_DATE"))).size(), 19);
}

// A book kept at two prices: its barcode matches two rows of the book view, and a pick list would
// take the scanner's next scan as its Enter. The scan answers with the price on the slip instead.
TEST_F(Inspection, ABookKeptAtTwoPricesIsScannedAtThePriceOnTheSlipWithoutAPick) {
    printedSlip("0110", 1, 2);
    const std::string price = sv("SELECT price FROM dx_good_mst WHERE good_code = '" + book(1) + "'");
    // The second price stays an SQL expression, such as (12000 + 1000), so the insert and the
    // later delete work out the same value in the database.
    const std::string otherPrice = "(" + price + " + 1000)";
    dxtest::superExec("INSERT INTO dx_stock_bal (loc_gu, pub_code, good_code, price, qty_a) VALUES ('1', '" + kPub +
                      "', '" + book(1) + "', " + otherPrice + ", 999) ON CONFLICT DO NOTHING");
    // Removes the extra stock row when the test body is left, also when an ASSERT returns early.
    // Left behind, it would give this book two prices in later tests.
    struct Drop {
        std::string sql;
        ~Drop() { dxtest::superExec(sql); }
    } drop{"DELETE FROM dx_stock_bal WHERE loc_gu = '1' AND good_code = '" + book(1) + "' AND price = " + otherPrice};
    // Runs a recorded request again to learn how many rows a user would have been offered.
    auto rowsOf = [this](const dx::pattern::FindRequest& r) {
        dx::mw::Query q(&dm.Request1);
        q.setSql(r.sql);
        for (int i = 1; i <= r.paramCount; ++i) q.addParam(dx::GetToken(r.paramNames, i), dx::GetToken(r.paramValues, i));
        q.open();
        return q.recordCount();
    };
    open();
    openSlip("0110");
    // Opening the slip may have made requests of its own, so the records are cleared to leave
    // those of the book scan alone.
    lookups.clear();
    said.clear();
    scan(barcodeOf(1));
    EXPECT_TRUE(said.isEmpty()) << said.join(u'|').toStdString();
    // One entry means one row written, at the slip's price and for one copy; a row at the other
    // price would show up as a second entry.
    EXPECT_EQ(sv("SELECT string_agg(price::text || 'x' || qty, ',') FROM dx_trx_cnf WHERE header_id = '" + hid("0110") +
                 "' AND good_code <> 'X'"),
              price + "x1");
    ASSERT_EQ(lookups.size(), 1);
    EXPECT_EQ(rowsOf(lookups[0]), 1); // the slip's own price only: taken without a pick list
    // The wide form of the request finds both prices. This proves the second row is really there,
    // so the single row above comes from narrowing to the slip and not from a failed insert.
    const auto wide = in::BookScanRequest(QStringLiteral("001"), QString::fromStdString(kPub),
                                                                QString::fromStdString(barcodeOf(1)), true);
    EXPECT_EQ(rowsOf(wide), 2);
}

TEST_F(Inspection, TheSlipLookupsPublisherFieldOpensItsLookupOnADoubleClick) {
    // The dialog is built directly and needs no slip, since only its publisher field is tried.
    dx::TPBP0134F d(nullptr);
    d.show();
    d.edt_pub_name->setText(QStringLiteral("한빛나래"));
    lookups.clear();
    QTest::mouseDClick(d.edt_pub_name, Qt::LeftButton);
    ASSERT_EQ(lookups.size(), 1);
    EXPECT_EQ(lookups[0].fcId, QStringLiteral("PUB_CODE"));
    // Only the beginning of the name was typed; the full name comes from the row the lookup
    // returned.
    EXPECT_EQ(d.edt_pub_name->text(), QStringLiteral("한빛나래출판"));
}

// F1, a double-click on the scan field and its button each search the typed name and scan the
// book found; in an empty field they search the name before again.
TEST_F(Inspection, F1ADoubleClickAndTheScanFieldsButtonSearchByName) {
    // Five copies a book leave room for the repeated search at the end, so no over-count box or
    // finish gets in the way.
    printedSlip("0111", 3, 5);
    open();
    openSlip("0111");
    // Hides the helper of the same name: this one counts a single book of the slip and returns the
    // sum as text.
    auto scanned = [](int n) {
        return sv("SELECT COALESCE(sum(qty), 0) FROM dx_trx_cnf WHERE header_id = '" + hid("0111") + "' AND good_code = '" +
                  book(n) + "'");
    };
    // One entry for each way to start the search. Book n is found by way n, so a way that does
    // nothing shows as a missing copy of its own book.
    const std::function<void()> acts[] = {
        [this] { QTest::keyClick(screen->edt_barcode, Qt::Key_F1); },
        [this] { QTest::mouseDClick(screen->edt_barcode, Qt::LeftButton); },
        [this] { QTest::mouseClick(screen->btn_find, Qt::LeftButton); },
    };
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        lookups.clear();
        // The name search takes the text as typed against the names without their blanks.
        screen->edt_barcode->setText(qv("SELECT replace(book_name, ' ', '') FROM dx_good_mst WHERE pub_code = '" + kPub +
                                        "' AND good_code = '" + book(n) + "'"));
        acts[n - 1]();
        ASSERT_EQ(lookups.size(), 1);
        EXPECT_EQ(lookups[0].mode, QStringLiteral("S"));
        EXPECT_EQ(scanned(n), "1");
        EXPECT_TRUE(screen->edt_barcode->text().isEmpty());
    }
    // The field was emptied by the third search, so this click has only the remembered name to go
    // by and adds a second copy of book 3.
    QTest::mouseClick(screen->btn_find, Qt::LeftButton);
    EXPECT_EQ(scanned(3), "2") << "the name before";
}

TEST_F(Inspection, FixedQuantityTenAgainstAnOrderOfSixIsRefused) {
    printedSlip("0102", 1, 6);
    open();
    openSlip("0102");
    // Set before the keys, because the input box they bring up is answered at once with this text.
    typed = QStringLiteral("10");
    QTest::keyClick(screen->edt_barcode, Qt::Key_F9);
    QTest::keyClick(screen->edt_barcode, Qt::Key_F5);
    ASSERT_TRUE(screen->chk_fix->isChecked());
    said.clear();
    scan(barcodeOf(1));
    ASSERT_EQ(said.size(), 1);
    // None of the six is counted yet, but ten at a time would pass the order, so the scan is
    // refused whole and not cut down to six.
    EXPECT_TRUE(said[0].contains(QStringLiteral("추가부수 : 10 개")));
    EXPECT_EQ(scanned("0102"), 0);
    EXPECT_EQ(screen->scanQty(), 10); // a fixed quantity stays
}

TEST_F(Inspection, CopyCorrectionsAndDeletesMoveLinesBetweenTheLists) {
    printedSlip("0103", 2, 3);
    open();
    openSlip("0103");
    scan(barcodeOf(1));
    // A correction replaces the count of the current row and does not add to it: after one scanned
    // copy the "3" gives 3, not 4.
    scan("3"); // the current row now counts 3: the line is done
    EXPECT_EQ(scanned("0103"), 3);
    EXPECT_EQ(screen->lists().done().size(), 1u);
    said.clear();
    scan("4"); // one copy too many
    EXPECT_TRUE(saidSomething(QStringLiteral("추가부수 : 1 개")));
    scan("0"); // nothing
    EXPECT_EQ(scanned("0103"), 3);
    // Delete takes away the whole current row with its three copies and not one copy of it. It is
    // the only row, so both books are pending again.
    QTest::keyClick(screen->edt_barcode, Qt::Key_Delete);
    EXPECT_EQ(scanned("0103"), 0);
    EXPECT_EQ(screen->lists().pending().size(), 2u);
    EXPECT_TRUE(screen->scans().empty());
}

TEST_F(Inspection, TheScreenReadiesTheScanLookupsWhenItOpens) {
    printedSlip("0104", 2, 3);
    // PostgreSQL lists in pg_prepared_statements only the statements of the session that asks, so
    // the query has to run on the data module's own connection.
    auto prepared = [this](const char* like) {
        dx::mw::Query q(&dm.Request1);
        q.setSql("SELECT count(*)::int FROM pg_prepared_statements WHERE statement LIKE :L");
        q.addParam("L", like);
        q.open();
        return q.field(0).asInteger();
    };
    // Taken before the screen exists, so statements already prepared on this connection do not
    // count towards the two the screen adds. LIKE minds upper and lower case, so the patterns
    // follow the spelling of the statements.
    const qint64 lookups = prepared("%FROM DX_GOOD_MST_VIEW%");
    open();
    EXPECT_EQ(prepared("%FROM DX_GOOD_MST_VIEW%"), lookups + 2);
    EXPECT_EQ(prepared("%DX_TRX_DTL D WHERE D.HEADER_ID%"), 1); // the look-up among the slip's own books
    openSlip("0104");
    scan(barcodeOf(1));
    EXPECT_EQ(scanned("0104"), 1);
}

// 닫기 inside the main window closes the screen, with its slip open, and nothing else.
TEST_F(Inspection, CloseInsideTheMainWindowClosesTheScreenOnly) {
    printedSlip("0105", 2, 3);
    QMainWindow main;
    auto* area = new QMdiArea(&main);
    main.setCentralWidget(area);
    // Counts attempts to close the main window. One that was refused would leave the window
    // visible, so the visibility check alone would miss it.
    int mainCloses = 0;
    EventCounter counter(QEvent::Close, &mainCloses);
    main.installEventFilter(&counter);
    main.resize(1400, 900);
    main.show();
    QApplication::setActiveWindow(&main);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    // As the main window opens a screen: freed on closing, with its tab.
    auto* inspection = new dx::TPBP0130F;
    // This screen belongs to the main window's tab and frees itself; the fixture's pointer stays
    // null, so TearDown does not delete it a second time.
    inspection->setAttribute(Qt::WA_DeleteOnClose);
    QMdiSubWindow* tab = area->addSubWindow(inspection);
    tab->setAttribute(Qt::WA_DeleteOnClose);
    tab->showMaximized();
    // Turns null when the screen is destroyed, which a plain pointer could not show.
    QPointer<dx::TPBP0130F> alive(inspection);
    // Typed here step by step because the fixture's scan helper types into its own screen, which
    // this test does not have.
    QTest::keyClicks(inspection->edt_barcode, QString::fromStdString(hid("0105").substr(2) + "1"));
    QTest::keyClick(inspection->edt_barcode, Qt::Key_Return);
    ASSERT_FALSE(inspection->edt_slip_num->text().isEmpty());
    dxtest::shoot(&main, "inspection_in_main_window.png");
    asked.clear();
    inspection->btn_close->click();
    // Closing only schedules the deletion. No event loop runs at this point of the test, so the
    // deferred deletes are sent by hand before the checks.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    EXPECT_TRUE(alive.isNull());
    EXPECT_TRUE(area->subWindowList().isEmpty());
    EXPECT_TRUE(main.isVisible());
    EXPECT_EQ(mainCloses, 0);
    EXPECT_TRUE(asked.isEmpty()) << asked.join(u'|').toStdString();
    dxtest::shoot(&main, "inspection_closed_main_window.png");
}

TEST_F(Inspection, AScanTypedWhileTheWriteIsPendingIsQueuedAndWrittenAfterIt) {
    printedSlip("0104", 3, 2);
    open();
    openSlip("0104");
    // Remains -1 if the hook never runs, so a missing call is not taken for an empty queue.
    int waitingSeen = -1;
    bool fed = false;
    screen->afterScanWrite = [&] {
        // The queued scan is written too and calls the hook again; without this guard each write
        // would feed another scan.
        if (fed) return;
        fed = true;
        scan(barcodeOf(2)); // the scanner goes on typing before the first scan is counted
        waitingSeen = screen->scanQueue().waiting();
    };
    scan(barcodeOf(1));
    EXPECT_EQ(waitingSeen, 1);
    ASSERT_EQ(screen->scans().size(), 2u);
    EXPECT_EQ(screen->scans()[0].goodCode, QString::fromStdString(book(1)));
    EXPECT_EQ(screen->scans()[1].goodCode, QString::fromStdString(book(2)));
    // The line numbers show the order of writing: the scan that waited became 0002, after the one
    // it interrupted.
    EXPECT_EQ(sv("SELECT string_agg(line_num || good_code, ',' ORDER BY line_num) FROM dx_trx_cnf WHERE header_id = '" +
                 hid("0104") + "'"),
              "0001" + book(1) + ",0002" + book(2));
    EXPECT_EQ(screen->edt_barcode->text(), "");
}

// Each row of a grid's model as text, in the model's order.
QStringList gridRows(dx::grid::GridView* view) {
    // Reading the source model keeps the comparison free of any arrangement the view lays over its
    // rows.
    const QAbstractItemModel* m = view->sourceModel();
    QStringList rows;
    for (int r = 0; r < m->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < m->columnCount(); ++c) cells << m->data(m->index(r, c), Qt::DisplayRole).toString();
        rows << cells.join(u'|');
    }
    return rows;
}

TEST_F(Inspection, TheGridsShowWhatTheScansCountedAsTheSlipReadAgainShowsIt) {
    printedSlip("0107", 3, 2);
    open();
    openSlip("0107");
    scan(barcodeOf(1));
    scan(barcodeOf(1)); // the line is done: it leaves the pending list
    scan(barcodeOf(2));
    QTest::keyClick(screen->edt_barcode, Qt::Key_Insert); // a bundle split among the scans
    scan(barcodeOf(3));
    // Two copies of book 1, one of book 2, the split and one of book 3 make five rows, so the
    // current row below is 4, counted from 0.
    ASSERT_EQ(screen->scans().size(), 5u);
    QStringList pending = gridRows(screen->view_pending), done = gridRows(screen->view_done);
    const QStringList scans = gridRows(screen->view_scan);
    EXPECT_EQ(pending.size(), 2);
    EXPECT_EQ(done.size(), 1);
    EXPECT_EQ(screen->currentScanRow(), 4);
    EXPECT_EQ(screen->view_scan->currentIndex().row(), 4);
    EXPECT_EQ(screen->view_done->currentIndex().row(), 0);

    // Up to here the grids were kept up to date scan by scan. Both calls load them from the
    // database again, and the two results have to agree.
    screen->LoadCompareLists(screen->slip()->headerId);
    screen->act_qury(screen->slip()->headerId);
    QStringList pendingRead = gridRows(screen->view_pending), doneRead = gridRows(screen->view_done);
    // The pending lines are compared without regard to their order. The scans keep theirs, since
    // the order of scanning is part of what that list shows.
    pending.sort();
    pendingRead.sort();
    EXPECT_EQ(pending, pendingRead);
    EXPECT_EQ(done, doneRead);
    EXPECT_EQ(scans, gridRows(screen->view_scan));
}

TEST_F(Inspection, TwoStationsScanningOneSlipNeverPassItsQuantity) {
    printedSlip("0105", 1, 3);
    open();
    openSlip("0105"); // this station has counted nothing yet
    // Another station scans every copy; this one, unaware, scans once more.
    dx::mw::Connection other;
    connectAs(other, "VT0001");
    for (int i = 0; i < 3; ++i) {
        dx::mw::Query q(&other);
        // Written past the screen, one copy at a time, so the screen still believes that none of
        // the three is counted.
        q.setSql(QStringLiteral("INSERT INTO dx_trx_cnf (header_id, line_num, pub_code, good_code, price, qty, scan_yn)"
                                " SELECT header_id, '0000', pub_code, good_code, price, 1, 'Y' FROM dx_trx_dtl WHERE header_id = :H"));
        q.addParam(QStringLiteral("H"), QString::fromStdString(hid("0105")));
        q.execSql();
    }
    said.clear();
    scan(barcodeOf(1));
    // By the screen's own count this copy fits, so the refusal comes from the write itself. The
    // screen then reads the slip again and shows the other station's three rows.
    EXPECT_TRUE(saidSomething(QStringLiteral("검수부수가 주문부수를 초과할수 없습니다")));
    EXPECT_EQ(scanned("0105"), 3);
    EXPECT_TRUE(screen->lists().pending().empty()); // read again from the database
    EXPECT_EQ(screen->scans().size(), 3u);

    // At the same moment: the second write waits for the first and is then refused.
    dxtest::superExec("DELETE FROM dx_trx_cnf WHERE header_id = '" + hid("0105") + "'");
    // This connection writes all three copies in an open transaction and holds it, so the second
    // writer meets rows that are not yet committed.
    dx::mw::Connection a;
    connectAs(a, "VT0001");
    a.exec(QStringLiteral("BEGIN"));
    a.exec(QStringLiteral("INSERT INTO dx_trx_cnf (header_id, line_num, pub_code, good_code, price, qty, scan_yn)"
                          " SELECT header_id, '0000', pub_code, good_code, price, 3, 'Y' FROM dx_trx_dtl WHERE header_id = '") +
           QString::fromStdString(hid("0105")) + QStringLiteral("'"));
    std::string second;
    // The second writer uses a connection of its own, made inside the thread. The exception is
    // caught there because one that left the thread would end the program, and its text is read
    // only after join.
    std::thread b([&] {
        try {
            dx::mw::Connection c;
            connectAs(c, "VT0001");
            c.exec(QStringLiteral("INSERT INTO dx_trx_cnf (header_id, line_num, pub_code, good_code, price, qty, scan_yn)"
                                  " SELECT header_id, '0000', pub_code, good_code, price, 1, 'Y' FROM dx_trx_dtl"
                                  " WHERE header_id = '") +
                   QString::fromStdString(hid("0105")) + QStringLiteral("'"));
            second = "written";
        } catch (const std::exception& e) {
            second = e.what();
        }
    });
    // Gives the second insert time to reach its wait before the commit. If it did not wait, it
    // would find no committed copy, count 0 + 1 as fitting into 3, and the slip would end with 4.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    a.exec(QStringLiteral("COMMIT"));
    b.join();
    EXPECT_NE(second.find("검수부수가 주문부수를 초과할수 없습니다"), std::string::npos) << second;
    EXPECT_EQ(scanned("0105"), 3);
}

TEST(InspectionRules, WhatAScanMeans) {
    // Length, digits and the current row decide together: 18 or 19 digits open a slip, "12" is a
    // copy count with a current row and a book without one, and six digits or a letter make it a
    // book in either case.
    struct Case {
        const char* text;
        bool currentRow;
        in::ScanKind kind;
    } cases[] = {
        {"", true, in::ScanKind::Finish},
        {"202403050010020101", false, in::ScanKind::OpenSlip},
        {"2024030500100201011", true, in::ScanKind::OpenSlip},
        {"9791152000013", true, in::ScanKind::Book},
        {"123456", true, in::ScanKind::Book},
        {"12", true, in::ScanKind::Copies},
        {"12", false, in::ScanKind::Book},
        {"1a", true, in::ScanKind::Book},
    };
    for (const Case& c : cases)
        EXPECT_EQ(in::ClassifyScan(QString::fromLatin1(c.text), c.currentRow), c.kind) << c.text;
    // Blanks around the scan are dropped and the last digit is cut whatever it is, here a 9 where
    // the screen tests add a 1.
    EXPECT_EQ(in::HeaderIdOfBarcode(QStringLiteral(" 2024030500100201019 ")), "CH202403050010020101");
}

TEST(InspectionRules, TheCloseDialogsChecksInOrder) {
    // Bundles may run from 1 to 50, so 0 and 51 are refused and 50 passes. For a parcel a negative
    // box count is refused at its own field even if other boxes are filled; with no box at all the
    // refusal names box4, and one filled box is enough. An empty field name means accepted.
    struct Case {
        int lump;
        bool parcel;
        int boxes[4];
        const char* field;
    } cases[] = {
        {0, false, {0, 0, 0, 0}, "lump"},   {51, false, {0, 0, 0, 0}, "lump"}, {50, false, {0, 0, 0, 0}, ""},
        {3, true, {0, 0, 0, 0}, "box4"},    {3, true, {1, -1, 0, 3}, "box2"},  {3, true, {0, 0, 3, 0}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(in::CloseDialogRefusal(c.lump, c.parcel, c.boxes).field, QString::fromLatin1(c.field)) << c.lump;
}

TEST_F(Inspection, TheCloseDialogRefusesBadCountsAndWritesNothing) {
    printedSlip("0106", 1, 1, "5");
    // The dialog learns its slip from ShareKey and leaves its answer there as well. The middle
    // part repeats the sale type given to the slip, which makes it a parcel.
    dx::ShareKey = QString::fromStdString(hid("0106")) + QStringLiteral("^5^1");
    dx::TPBP0131F dialog(nullptr);
    // Runs while prg_run below holds the dialog open. A refused press does not close it, so the
    // script can correct one value after another in the same dialog.
    dxtest::onModal([&](QWidget*) {
        dialog.edt_lump->setValue(51);
        dialog.btn_print->click(); // refused: the dialog stays
        dialog.edt_lump->setValue(2);
        dialog.btn_print->click(); // a parcel with no boxes: refused
        dialog.edt_box3->setValue(2);
        dialog.btn_noprint->click();
    });
    dialog.prg_run();
    EXPECT_TRUE(saidSomething(QStringLiteral(" 덩이수를 확인하세요.!!")));
    EXPECT_TRUE(saidSomething(QStringLiteral(" 택배는 포장 사이즈값중 하나이상의 값을 입력하세요.!!")));
    // "N" is the answer of the button that closes without labels.
    EXPECT_EQ(dx::ShareKey, "N");
    // end_yn 'Y', two bundles and two boxes of the third size, read as one text; neither refused
    // attempt left its values behind.
    EXPECT_EQ(sv("SELECT end_yn || lump || deli_boxnum3 FROM dx_trx_hdr WHERE header_id = '" + hid("0106") + "'"),
              "Y22");
}

// Every question of the screen, answered yes and answered no: yes does what it asked, no leaves
// the scans as they were.
struct Question {
    // Besides naming the case, this text decides the expected rest of the scans and the name of
    // the generated test, so a new question needs both places looked at.
    const char* name;
    const char* asks;
    void (*ask)(dx::TPBP0130F*);
};

class InspectionQuestion : public Inspection, public ::testing::WithParamInterface<std::tuple<Question, bool>> {};

TEST_P(InspectionQuestion, YesDoesWhatItAskedNoChangesNothing) {
    const auto& [q, yes] = GetParam();
    printedSlip("0120", 2, 3);
    open();
    openSlip("0120");
    scan(barcodeOf(1));
    scan(barcodeOf(2));
    ASSERT_EQ(scanned("0120"), 2);
    // Set after the scans, so only the question under test gets this answer.
    answerYes = yes;
    asked.clear();
    q.ask(screen);
    ASSERT_EQ(asked.size(), 1) << q.name;
    EXPECT_TRUE(asked[0].contains(QString::fromUtf8(q.asks))) << asked[0].toStdString();
    // Deleting everything leaves none of the two scans; the other two questions delete the current
    // row and leave one.
    const double left = std::string(q.name) == "전체삭제" ? 0 : 1;
    EXPECT_EQ(scanned("0120"), yes ? left : 2);
    EXPECT_EQ(screen->scans().size(), size_t(yes ? left : 2));
}

INSTANTIATE_TEST_SUITE_P(
    EveryQuestion, InspectionQuestion,
    ::testing::Combine(
        ::testing::Values(Question{"전체삭제", "전체  삭제하시겠습니까", [](dx::TPBP0130F* s) { s->btn_del_all->click(); }},
                          Question{"Delete", "데이타를 삭제하시겠습니까",
                                   [](dx::TPBP0130F* s) { QTest::keyClick(s->edt_barcode, Qt::Key_Delete); }},
                          Question{"도서 삭제", "선택된 검수데이타를 삭제하시겠습니까",
                                   [](dx::TPBP0130F* s) { s->ChangeScanLine(true); }}),
        ::testing::Bool()),
    [](const auto& info) {
        // Test names may hold only ASCII letters, digits and underscores, so the Korean labels are
        // replaced. What is neither of the first two becomes DeleteLine; a fourth question without
        // a branch of its own would repeat that name.
        const Question& q = std::get<0>(info.param);
        const std::string n = std::string(q.name) == "Delete" ? "DeleteKey" : std::string(q.name) == "전체삭제" ? "DeleteAll" : "DeleteLine";
        return n + (std::get<1>(info.param) ? "Yes" : "No");
    });

// The scan list's pop-up, opened at a point of the list, with one of its actions chosen by key.
void popUp(dx::grid::GridView* view, const QPoint& at, const QString& action) {
    // The menu blocks inside sendEvent until it is closed, so the choice has to come from a timer
    // started beforehand. It tries again every 20 ms until the menu is up.
    QTimer pick;
    pick.setInterval(20);
    QObject::connect(&pick, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        // Stopped before the key is sent, because the chosen action may run events of its own and
        // the timer would fire into them.
        pick.stop();
        for (QAction* a : menu->actions())
            if (a->text() == action) menu->setActiveAction(a);
        QTest::keyClick(menu, Qt::Key_Return);
    });
    pick.start();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, view->viewport()->mapToGlobal(at));
    QApplication::sendEvent(view->viewport(), &event);
}

// The pop-up acts on the row the user chose, by a click or by the arrow keys, whatever row the
// last scan left current.
TEST_F(Inspection, ThePopUpActsOnTheRowTheUserChose) {
    printedSlip("0122", 3, 3);
    open();
    openSlip("0122");
    for (int n = 1; n <= 3; ++n) scan(barcodeOf(n));
    ASSERT_EQ(screen->scans().size(), 3u);
    dx::grid::GridView* view = screen->view_scan;
    const QPoint second = view->visualRect(view->model()->index(1, 0)).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, second);
    EXPECT_EQ(screen->currentScanRow(), 1);
    asked.clear();
    popUp(view, second, QStringLiteral("도서 삭제"));
    ASSERT_EQ(asked.size(), 1);
    // Line numbers keep their gap after the deletion: 0001 and 0003 stay, and the last row is not
    // renumbered to 0002.
    EXPECT_EQ(sv("SELECT string_agg(line_num || good_code, ',' ORDER BY line_num) FROM dx_trx_cnf WHERE header_id = '" +
                 hid("0122") + "'"),
              "0001" + book(1) + ",0003" + book(3));
    ASSERT_EQ(screen->scans().size(), 2u);
    EXPECT_EQ(screen->scans()[1].goodCode, QString::fromStdString(book(3)));

    // Up in the scan field to the first row; the pop-up opened below the rows changes that row.
    QTest::keyClick(screen->edt_barcode, Qt::Key_Up);
    QTest::keyClick(screen->edt_barcode, Qt::Key_Up);
    EXPECT_EQ(view->currentIndex().row(), 0);
    typed = QStringLiteral("2");
    // Five pixels above the lower edge there is no row under the pointer, so the action can only
    // take the current one. It sets book 1 from 1 to 2 and leaves book 3 alone.
    popUp(view, QPoint(5, view->viewport()->height() - 5), QStringLiteral("부수 수정"));
    EXPECT_EQ(sv("SELECT string_agg(good_code || '=' || qty, ',' ORDER BY line_num) FROM dx_trx_cnf WHERE header_id = '" +
                 hid("0122") + "'"),
              book(1) + "=2," + book(3) + "=1");
}

// A scan is marked written by its own write, also the one that completes the slip and ends the
// inspection; a refused scan is marked in red.
TEST_F(Inspection, TheHistoryMarksTheScanThatCompletesTheSlipAsWritten) {
    printedSlip("0123", 1, 1);
    open();
    openSlip("0123");
    scan(barcodeOf(5)); // not on the slip
    closeDialogAnswers(false);
    scan(barcodeOf(1)); // the last copy: written, then the inspection ends
    // The slip is gone from the screen after the finish while the history stays, which is why the
    // mark of the last scan can still be checked.
    ASSERT_FALSE(screen->slip().has_value());
    ASSERT_GE(screen->lst_history->count(), 2);
    // The newest entry comes first, so the completing scan is item 0 and the refusal before it is
    // item 1.
    const QListWidgetItem* last = screen->lst_history->item(0);
    const QListWidgetItem* refused = screen->lst_history->item(1);
    EXPECT_TRUE(last->text().endsWith(QStringLiteral("기록"))) << last->text().toStdString();
    EXPECT_NE(last->foreground().color(), QColor(Qt::red));
    EXPECT_FALSE(refused->text().endsWith(QStringLiteral("기록"))) << refused->text().toStdString();
    EXPECT_EQ(refused->foreground().color(), QColor(Qt::red));
}

// The labels of a slip not yet inspected are printed only when the user says yes.
TEST_F(Inspection, LabelsOfAnUninspectedSlipAskFirst) {
    printedSlip("0121", 1, 1);
    // Two bundles mean two labels. end_yn is left alone, so the slip still counts as not inspected
    // and the question comes.
    dxtest::superExec("UPDATE dx_trx_hdr SET lump = 2 WHERE header_id = '" + hid("0121") + "'");
    // No goes first: it prints nothing, and the question is put again when the same slip is tried
    // a second time.
    for (const bool yes : {false, true}) {
        answerYes = yes;
        asked.clear();
        labelsPrinted.clear();
        int printer = -1;
        dx::outbound::labels::PrintSlipLabels(QString::fromStdString(hid("0121")), printer, nullptr);
        ASSERT_EQ(asked.size(), 1);
        EXPECT_EQ(labelsPrinted.size(), yes ? 2 : 0) << yes;
    }
}

// Labels printed into a PDF file chosen in place of the label printer: one file a label, each
// with text that pdftotext reads.
TEST_F(Inspection, LabelsIntoAFileDestinationAreWrittenAndReadable) {
    printedSlip("0122", 1, 1);
    // Marked as inspected, the slip prints without a question; its two bundles account for the two
    // files.
    dxtest::superExec("UPDATE dx_trx_hdr SET lump = 2, end_yn = 'Y' WHERE header_id = '" + hid("0122") + "'");
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The fixture's sink would catch the labels as text and no file would be written.
    dx::outbound::labels::SetLabelSink({});
    // The file takes the place of a printer number, so the printing code is called just as for a
    // device.
    int printer = dx::fileDestinationIndex(dir.filePath(QStringLiteral("labels.pdf")));
    dx::outbound::labels::PrintSlipLabels(QString::fromStdString(hid("0122")), printer, nullptr);
    const QStringList files = dx::fileDestinationFiles(printer);
    ASSERT_EQ(files.size(), 2);
    for (const QString& f : files) {
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {f, QStringLiteral("-")});
        ASSERT_TRUE(p.waitForFinished(30000));
        // pdftotext ends a page with a form feed even when the page has no text. Blanks and
        // control characters are removed, so such a page counts as empty.
        const QString text = QString::fromUtf8(p.readAllStandardOutput())
                                 .normalized(QString::NormalizationForm_KC)
                                 .remove(QRegularExpression(QStringLiteral("[\\s\\x{1}-\\x{1f}]")));
        EXPECT_FALSE(text.isEmpty()) << f.toStdString() << " holds no text pdftotext reads";
    }
}

} // namespace
