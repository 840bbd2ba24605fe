// Current stock: the filters of the search as a table of cases over a few books and balances, the
// refused negative quantity, the warehouse's view, and the rack dialog as staff and as a
// publisher's user.
#include "fixture.h"

#include "bases/pattern/patternservices.h"
#include "inquiries/booklocationdialog.h"
#include "inquiries/currentstock.h"
#include "inquiries/currentstockscreen.h"
#include "inquiries/stocktexts.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>

namespace {

using dx::inquiries::CurrentStockCriteria;

// The books: 1 with stock at one price, 2 with a second price that has stock while its list price
// has none, 3 with -2 good and 2 returned, 4 with 2 good, 5 not in use, 6 without any stock.
void books() {
    // The helper builds the barcode from the number: book 1 gets 8809990000011, so the twelve
    // digits 880999000001 are the start of that barcode and of no other book's.
    qfx::book(1, "Alpha QBook", 10000);
    qfx::book(2, "Beta QBook", 12000);
    qfx::book(3, "Gamma QBook", 9000);
    qfx::book(4, "Delta QBook", 8000);
    qfx::book(5, "Epsilon QBook", 7000, false);
    qfx::book(6, "Zeta QBook", 6000);
    // The last two numbers are the good and the returned quantity. Book 2 has its balance at 15000
    // while its list price is 12000, so it can give two rows. Book 3 adds up to zero although
    // neither part is zero. Book 6 gets no balance row at all.
    qfx::balance(1, 10000, 5, 0);
    qfx::balance(2, 15000, 3, 0);
    qfx::balance(3, 9000, -2, 2);
    qfx::balance(4, 8000, 2, 0);
    qfx::balance(5, 7000, 1, 0);
}

// One search and the rows it must give. The cases fill the fields by position, so a new field
// belongs at the end or every case must change.
struct FilterCase {
    const char* name;
    const char* text;
    const char* op;
    double qty;
    bool unusedOut, priceOut, noStockOut;
    const char* rows; // "book/price ..." in the order of the list
};

// Joins the screen fixture with the table of cases, so each case starts with the fixture's rows
// removed and a staff login. No screen is opened here, so the member stays null.
class CurrentStockFilterTest : public qfx::ScreenTest<dx::TPCP0020F>,
                               public ::testing::WithParamInterface<FilterCase> {};

// Runs the statement built from the criteria directly on the session's connection. A failure here
// therefore lies in the statement or its parameters, not in how the screen collects its filters.
TEST_P(CurrentStockFilterTest, FiltersGiveTheRows) {
    const FilterCase& c = GetParam();
    books();
    CurrentStockCriteria k;
    k.grpCode = QStringLiteral("001");
    k.pubCode = QStringLiteral("001002");
    k.locGu = QStringLiteral("1");
    k.bookText = QString::fromUtf8(c.text);
    k.qtyOperator = QString::fromLatin1(c.op);
    k.qty = c.qty;
    k.unusedOut = c.unusedOut;
    k.priceOut = c.priceOut;
    k.noStockOut = c.noStockOut;
    dx::mw::Query q(&dm.Request1);
    const dx::mw::SqlRequest sql = dx::inquiries::CurrentStockSql(k);
    q.setSql(sql.text());
    for (const auto& p : sql.params)
        q.addParam(p.first, p.second);
    q.open();
    QStringList rows;
    // Rows whose code does not start with INQT are skipped, as the publisher may own other books
    // in the test database. The last digit of the code is the book number: INQT00000002 at 15000
    // becomes "2/15000".
    for (q.first(); !q.eof(); q.next())
        if (q.fieldByName(QStringLiteral("GOOD_CODE")).asString().startsWith(u"INQT"))
            rows << q.fieldByName(QStringLiteral("GOOD_CODE")).asString().right(1) + u'/' +
                        q.fieldByName(QStringLiteral("PRICE")).asString();
    // The joined text also checks the order, which follows the titles: Alpha, Beta, Delta,
    // Epsilon, Gamma, Zeta, hence 4 before 3.
    EXPECT_EQ(rows.join(u' '), QString::fromLatin1(c.rows));
}

// The comparison looks at the good quantity alone: ">= 0" drops book 3 for its -2, though its sum
// is 0. Leaving out books without stock drops 3 as well as 6. The price filter removes 2/12000,
// which has no stock beside 2/15000, but keeps 6/6000, the only price of its book.
INSTANTIATE_TEST_SUITE_P(
    Filters, CurrentStockFilterTest,
    ::testing::Values(
        FilterCase{"TwelveDigitsAreABarcodePrefix", "880999000001", "X", 0, true, true, false, "1/10000"},
        FilterCase{"ElevenDigitsAreATitlePart", "88099900000", "X", 0, true, true, false, ""},
        FilterCase{"DigitsWithALetterAreATitlePart", "880999000001a", "X", 0, true, true, false, ""},
        FilterCase{"TitleIgnoresBlanksAndCase", " alpha qbo ok", "X", 0, true, true, false, "1/10000"},
        FilterCase{"Greater", "QBook", ">", 2, true, true, false, "1/10000 2/15000"},
        FilterCase{"Less", "QBook", "<", 2, true, true, false, "3/9000 6/6000"},
        FilterCase{"Equal", "QBook", "=", 2, true, true, false, "4/8000"},
        FilterCase{"GreaterOrEqual", "QBook", ">=", 2, true, true, false, "1/10000 2/15000 4/8000"},
        FilterCase{"LessOrEqual", "QBook", "<=", 2, true, true, false, "4/8000 3/9000 6/6000"},
        FilterCase{"GreaterOrEqualZeroKeepsNonNegative", "QBook", ">=", 0, true, true, false,
                   "1/10000 2/15000 4/8000 6/6000"},
        FilterCase{"NegativeWithoutComparisonIsIgnored", "QBook", "X", -5, true, true, false,
                   "1/10000 2/15000 4/8000 3/9000 6/6000"},
        FilterCase{"NoStockOutDropsMinusTwoPlusTwoAndZero", "QBook", "X", 0, true, true, true,
                   "1/10000 2/15000 4/8000"},
        FilterCase{"EveryPriceWithoutThePriceFilter", "QBook", "X", 0, true, false, false,
                   "1/10000 2/12000 2/15000 4/8000 3/9000 6/6000"},
        FilterCase{"BooksNotInUseWhenAsked", "QBook", "X", 0, false, true, false,
                   "1/10000 2/15000 4/8000 5/7000 3/9000 6/6000"}),
    [](const auto& info) { return std::string(info.param.name); });

// The operator becomes part of the statement's text and cannot be bound as a parameter, so
// anything outside the list must turn into an empty string. The last check makes sure the builder
// goes through this conversion too.
TEST(CurrentStockOperator, OnlyTheFixedListReachesTheStatement) {
    EXPECT_EQ(dx::inquiries::QtyOperatorSql(QStringLiteral(">=")), QStringLiteral(">="));
    EXPECT_TRUE(dx::inquiries::QtyOperatorSql(QStringLiteral("X")).isEmpty());
    EXPECT_TRUE(dx::inquiries::QtyOperatorSql(QStringLiteral("None")).isEmpty());
    EXPECT_TRUE(dx::inquiries::QtyOperatorSql(QStringLiteral("> 0 OR 1 = 1 --")).isEmpty());
    CurrentStockCriteria c;
    c.qtyOperator = QStringLiteral("> 0 OR 1 = 1 --");
    EXPECT_FALSE(dx::inquiries::CurrentStockSql(c).text().contains(QStringLiteral("OR 1 = 1")));
}

using CurrentStockTest = qfx::ScreenTest<dx::TPCP0020F>;

// The refusal must come before the query runs, so the screen still counts as not searched. With
// the first entry of the combo chosen, the -1 left in the field is ignored and five rows come:
// books 1, 2, 3, 4 and 6, without the unused book 5 and the row 2/12000.
TEST_F(CurrentStockTest, NegativeQuantityWithAComparisonIsRefused) {
    books();
    openScreen();
    choosePublisher("001002", "한빛나래출판");
    screen->edt_book_name->setText(QStringLiteral("QBook"));
    screen->cmb_chk->setCurrentIndex(screen->cmb_chk->findData(QStringLiteral(">")));
    screen->edt_qty->setValue(-1);
    screen->Search();
    EXPECT_TRUE(said.contains(dx::inquiries::texts::checkQty));
    EXPECT_FALSE(screen->searched());
    screen->cmb_chk->setCurrentIndex(0);
    screen->Search();
    EXPECT_EQ(screen->qr_main01().recordCount(), 5);
}

TEST_F(CurrentStockTest, OtherWarehousesReadTheSecondView) {
    books();
    // Zeta has no balance in warehouse 1, so the 4 and 1 found below can only come from warehouse
    // 2.
    qfx::balance(6, 6000, 4, 1, "2");
    openScreen();
    choosePublisher("001002", "한빛나래출판");
    screen->edt_book_name->setText(QStringLiteral("Zeta"));
    screen->cmb_loc_gu->setCurrentIndex(screen->cmb_loc_gu->findData(QStringLiteral("2")));
    screen->Search();
    ASSERT_EQ(screen->qr_main01().recordCount(), 1);
    EXPECT_EQ(screen->qr_main01().value(QStringLiteral("QTY_A")).toInt(), 4);
    EXPECT_EQ(screen->qr_main01().value(QStringLiteral("QTY_S")).toInt(), 1);
}

// No publisher is chosen, so the search must not narrow to one. Book 7 belongs to 001003 and shows
// that a second publisher's books come along with those of 001002.
TEST_F(CurrentStockTest, StaffWithoutPublisherListEveryPublisherAndSeeTheRacks) {
    books();
    qfx::book(7, "Eta QBook", 5000, true, "001003");
    openScreen();
    EXPECT_TRUE(screen->ColumnVisible(QStringLiteral("BKEEP_LOC5")));
    screen->edt_book_name->setText(QStringLiteral("QBook"));
    screen->Search();
    EXPECT_TRUE(column("PUB_CODE").contains(QStringLiteral("001003")));
    EXPECT_TRUE(column("PUB_CODE").contains(QStringLiteral("001002")));
}

// The login is switched before the screen opens, because the hidden publisher panel and rack
// columns are checked right after opening. Book 7 of the other publisher must be missing, which
// leaves the same five rows. The rack button only answers with a message.
TEST_F(CurrentStockTest, PublisherUserGetsItsOwnBooksAndNoRackDialog) {
    books();
    qfx::book(7, "Eta QBook", 5000, true, "001003");
    login(false);
    openScreen();
    EXPECT_TRUE(screen->pn_pub_name->isHidden());
    EXPECT_FALSE(screen->ColumnVisible(QStringLiteral("KEEP_LOC1")));
    screen->edt_book_name->setText(QStringLiteral("QBook"));
    screen->Search();
    EXPECT_FALSE(column("PUB_CODE").contains(QStringLiteral("001003")));
    EXPECT_EQ(screen->qr_main01().recordCount(), 5);
    screen->btn_locClick();
    EXPECT_TRUE(said.contains(dx::inquiries::texts::publisherCannotEdit));
}

// The dialog of the current row, driven by a script once it is up.
void runRackDialog(dx::TPCP0020F* screen, std::function<void(dx::TPCP0021F*)> script) {
    // The script is registered before the click, since the click returns only when the modal
    // dialog has closed. Each script must therefore close the dialog itself, by saving or
    // cancelling.
    dxtest::onModal([script](QWidget* w) {
        auto* d = qobject_cast<dx::TPCP0021F*>(w);
        ASSERT_NE(d, nullptr);
        script(d);
    });
    screen->btn_locClick();
}

// The racks are typed key by key in lower case, so the fields' own input handling takes part.
// Return in the last field saves and closes the dialog.
TEST_F(CurrentStockTest, StaffSaveRacksInUpperCaseAndTheRowShowsThem) {
    books();
    openScreen();
    choosePublisher("001002", "한빛나래출판");
    screen->edt_book_name->setText(QStringLiteral("Alpha"));
    screen->Search();
    ASSERT_EQ(screen->qr_main01().recordCount(), 1);
    qfx::shoot(screen, "currentstock.png");
    runRackDialog(screen, [](dx::TPCP0021F* d) {
        d->edt_keep_loc1->setFocus();
        QTest::keyClicks(d->edt_keep_loc1, QStringLiteral("k-9a"));
        d->edt_bkeep_loc5->setFocus();
        QTest::keyClicks(d->edt_bkeep_loc5, QStringLiteral("r5"));
        qfx::shoot(d, "booklocation.png");
        QTest::keyClick(d->edt_bkeep_loc5, Qt::Key_Return);
    });
    EXPECT_EQ(qfx::qv("SELECT concat_ws('/', keep_loc1, bkeep_loc5) FROM dx_good_mst WHERE good_code = 'INQT00000001'"),
              QStringLiteral("K-9A/R5"));
    // No new search has run, so these values show that the dialog's result was carried into the
    // current row.
    EXPECT_EQ(screen->qr_main01().value(QStringLiteral("KEEP_LOC1")).toString(), QStringLiteral("K-9A"));
    EXPECT_EQ(screen->qr_main01().value(QStringLiteral("BKEEP_LOC5")).toString(), QStringLiteral("R5"));

    runRackDialog(screen, [](dx::TPCP0021F* d) {
        for (QLineEdit* e : d->RackEdits())
            e->clear();
        d->btn_post->click();
    });
    // The count is 1 only if all twelve rack columns joined together are empty, so one rack left
    // uncleared would give 0.
    EXPECT_EQ(qfx::qv("SELECT count(*) FROM dx_good_mst WHERE good_code = 'INQT00000001' AND concat(rele_loc, keep_loc,"
                      " keep_loc1, keep_loc2, keep_loc3, keep_loc4, keep_loc5, bkeep_loc1, bkeep_loc2, bkeep_loc3,"
                      " bkeep_loc4, bkeep_loc5) = ''"),
              QStringLiteral("1"));
    EXPECT_TRUE(screen->qr_main01().value(QStringLiteral("KEEP_LOC1")).toString().isEmpty());
}

// Opens the dialog directly, past the screen's own refusal, so that the server has to turn the
// save down. The shared mode and the key, publisher^book, are set before the dialog is made.
TEST_F(CurrentStockTest, ServerRefusesRacksFromAPublisherSession) {
    books();
    login(false);
    dx::ShareMode = QStringLiteral("U");
    dx::ShareKey = QStringLiteral("001002^INQT00000001");
    dx::TPCP0021F dialog;
    bool stayedOpen = false;
    dxtest::onModal([&](QWidget*) {
        dialog.edt_keep_loc2->setText(QStringLiteral("X1"));
        dialog.btn_post->click();
        // Noted before the cancel: a refused save must leave the dialog open with its input. The
        // cancel is then needed to let prg_run return.
        stayedOpen = dialog.isVisible();
        dialog.btn_canc->click();
    });
    EXPECT_EQ(dialog.prg_run(), int(QDialog::Rejected));
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(dx::SaveErrYn, QStringLiteral("Y"));
    EXPECT_TRUE(qfx::qv("SELECT keep_loc2 FROM dx_good_mst WHERE good_code = 'INQT00000001'").isEmpty());
}

} // namespace
