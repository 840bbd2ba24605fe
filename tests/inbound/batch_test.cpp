// Batch receipts and batch returns on the real database, driven offscreen as a staff member: the
// header checks in their order, the bundle rule and the refusal of a book listed twice, the rate
// limits of returns, the workbook rules of each family, and the one-transaction save that leaves
// a confirmed document moving stock (receipts into good stock, returns into returned stock) or,
// when a line fails, nothing at all.
#include "fixture.h"

#include "bases/batchscreen/batchtexts.h"
#include "bases/docscreen/doctexts.h"
#include "inbound/inboundtexts.h"
#include "inbound/receiptbatchscreen.h"
#include "inbound/returnbatchscreen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QTemporaryDir>
#include <QToolButton>
#include <xlsxwriter.h>

using namespace ifx;
namespace it = dx::inbound::texts;
namespace dt = dx::docbase::texts;
namespace bt = dx::batchbase::texts;

namespace {

// Read from the catalogue at run time, so a scan or a workbook uses whatever barcode the test
// database holds for the book.
std::string barOf(int n) {
    return sv("SELECT bar_code FROM dx_good_mst WHERE pub_code = '" + kPub + "' AND good_code = '" + book(n) + "'");
}
// The cast to int drops the decimals, so the text can go into a price cell as whole digits.
std::string priceOf(int n) {
    return sv("SELECT price::int FROM dx_good_mst WHERE pub_code = '" + kPub + "' AND good_code = '" + book(n) + "'");
}
// Splits a balance such as "12/3": index 0 gives 12, the good stock, and any other index gives 3,
// the returned stock. Both halves must start with a number, as stoi throws otherwise.
int part(const std::string& balance, int i) {
    const size_t slash = balance.find('/');
    return std::stoi(i == 0 ? balance.substr(0, slash) : balance.substr(slash + 1));
}

using Cells = std::vector<std::vector<std::string>>;
// Row 0 gets just the barcode heading and the data starts on row 1. Every value is written as
// text, numbers too, so the upload has to parse them; an empty string leaves its cell out. Column
// order is up to the caller: barcode, name, price, copies for receipts, with the rate before the
// copies for returns.
QString writeSheet(const QString& path, const Cells& rows) {
    lxw_workbook* wb = workbook_new(QFile::encodeName(path).constData());
    lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
    worksheet_write_string(ws, 0, 0, "바코드", nullptr);
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size(); ++c)
            if (!rows[r][c].empty()) worksheet_write_string(ws, lxw_row_t(r + 1), lxw_col_t(c), rows[r][c].c_str(), nullptr);
    // Closing is what writes the file to disk and frees the workbook, so the path is of no use to
    // an upload before this point.
    workbook_close(wb);
    return path;
}

// Shared by both families: S is the screen under test, and the differences between receipts and
// returns stay in the two derived fixtures. Because the base depends on S, inherited members need
// this-> here.
template <class S>
class BatchTest : public ScreenTest<S> {
protected:
    void SetUp() override {
        ScreenTest<S>::SetUp();
        // The lambda stands in for the file dialog. It reads uploadPath when the upload button is
        // clicked, so a test may set the path at any time before that.
        dx::batchbase::SetUploadFileChooser([this](QWidget*) { return uploadPath; });
    }
    void TearDown() override {
        // The screen can still be missing here when a test stops before openBatch, as the barred
        // partner test does if its first assertion fails.
        if (this->screen) this->screen->qr_rows.close();
        // The chooser holds a pointer to this fixture, so it must be taken out before the fixture
        // goes away.
        dx::batchbase::ResetUploadFileChooser();
        ScreenTest<S>::TearDown();
    }
    // Logins must come before this call, since the screen is built here for the current user. An
    // ASSERT that fails in here leaves this helper but not the calling test.
    void openBatch() {
        this->screen = new S;
        this->common.SetDefaultStyle(this->screen);
        this->screen->resize(1300, 800);
        this->screen->show();
        // Several tests check focusWidget or rely on a field losing focus, and Qt delivers focus
        // changes just to the active window.
        QApplication::setActiveWindow(this->screen);
        ASSERT_TRUE(QTest::qWaitForWindowActive(this->screen));
        // The fixed date is what the tests later look for in the database as '20240405'.
        dateEdit()->setDate(QDate(2024, 4, 5));
        this->screen->lookup("P_PUB_CODE")->setCodeAndText(QString::fromStdString(kPub), QStringLiteral("한빛나래출판"));
    }
    QDateEdit* dateEdit() {
        return this->screen->dateEdit(this->screen->family().dateParam);
    }
    // Types the barcode and presses Return, as a scanner would. When the book is accepted a
    // pending row is left open, which enterIn fills and LineEnter then adds to the list.
    void scanBook(int n) {
        this->screen->edt_barcode->setFocus();
        this->screen->edt_barcode->setText(QString::fromStdString(barOf(n)));
        QTest::keyClick(this->screen->edt_barcode, Qt::Key_Return);
    }
    // Taking the focus first makes the field entered before lose it, as when a user moves on. The
    // column must be a key of lineEdits, because value() gives a null pointer for an unknown one.
    void enterIn(const char* column, const QString& text) {
        QLineEdit* e = this->screen->lineEdits.value(QString::fromLatin1(column));
        e->setFocus();
        e->setText(text);
    }
    // Joins one column of the listed rows in list order, so two rows of 1200 and 2 copies read
    // "1200 2". One comparison thus checks the values, their order and the number of rows.
    QString rows(const char* column) {
        QStringList out;
        auto& d = this->screen->qr_rows;
        for (int i = 0; i < d.recordCount(); ++i)
            out << d.valueAt(i, d.fieldByName(QString::fromLatin1(column)).index()).toString();
        return out.join(u' ');
    }
    // The barcode field's button and a double-click search the typed name; in an empty field they
    // search the name before again.
    void anEmptyFieldSearchesTheNameBefore() {
        const QString name =
            qv("SELECT book_name FROM dx_good_mst WHERE pub_code = '" + kPub + "' AND good_code = '" + book(2) + "'");
        this->lookups.clear();
        this->screen->edt_barcode->setFocus();
        this->screen->edt_barcode->setText(name);
        QTest::mouseClick(this->screen->btn_barcode, Qt::LeftButton);
        this->screen->edt_barcode->setFocus();
        this->screen->edt_barcode->clear();
        QTest::mouseDClick(this->screen->edt_barcode, Qt::LeftButton);
        ASSERT_EQ(this->lookups.size(), 2);
        // The name is the last part after a '^', in capitals and without spaces: "Ab c" would have
        // to end in "^ABC".
        EXPECT_TRUE(this->lookups[0].paramValues.endsWith(u'^' + name.toUpper().remove(u' ')))
            << this->lookups[0].paramValues.toStdString();
        // Comparing the whole parameter string shows that the double-click repeated the same
        // search, not just one with the same name.
        EXPECT_EQ(this->lookups[1].paramValues, this->lookups[0].paramValues);
        EXPECT_EQ(this->screen->qr_rows.fieldByName("GOOD_CODE").asString(), QString::fromStdString(book(2)));
    }
    QString uploadPath;
};

class BatchReceipts : public BatchTest<dx::TPBP0020F> {
protected:
    void kind(const char* k) { screen->setHeaderValue("P_IN_TYPE", QString::fromLatin1(k)); }
};
class BatchReturns : public BatchTest<dx::TPBP0090F> {
protected:
    // Fills what openBatch leaves open for a return. The partner is looked up under kPub, so the
    // publisher set by openBatch must still be in place.
    void fillHeader() {
        screen->lookup("P_CUST_CODE")->setCodeAndText(QString::fromStdString(kCust),
                                                      qv("SELECT cust_name FROM dx_cust_mst WHERE pub_code = '" + kPub +
                                                         "' AND cust_code = '" + kCust + "'"));
        screen->setHeaderValue("P_RET_GUBUN", QStringLiteral("2"));
        screen->setHeaderValue("P_INV_DATE", QStringLiteral("20240405"));
    }
};

} // namespace

TEST_F(BatchReceipts, TheHeaderChecksRefuseInTheirOrder) {
    openBatch();
    screen->lookup("P_PUB_CODE")->setCodeAndText({}, {});
    struct Case {
        const char* kind;
        bool publisher, bindery;
        QString message;
    };
    // Each case fills in one thing more, so the expected message shows which check comes first.
    // Kind 6 without a bindery is told about returns, not about the bindery, and kind 7 is refused
    // even with a full header. The last case expects no message at all.
    const Case cases[] = {{"", false, false, it::selectInType},
                          {"1", false, false, it::selectPublisher},
                          {"1", true, false, it::selectBindery},
                          {"6", true, false, it::returnsElsewhere},
                          {"7", true, true, it::returnsElsewhere},
                          {"1", true, true, QString()}};
    for (const Case& c : cases) {
        said.clear();
        kind(c.kind);
        screen->lookup("P_PUB_CODE")->setCodeAndText(c.publisher ? QString::fromStdString(kPub) : QString(), {});
        screen->lookup("P_BIND_CODE")->setCodeAndText(c.bindery ? QStringLiteral("00100001") : QString(), {});
        EXPECT_EQ(screen->Chk_header(), c.message.isEmpty()) << c.kind;
        // value(0) gives an empty string when nothing was said, so the same comparison covers the
        // passing case.
        EXPECT_EQ(said.value(0), c.message) << c.kind;
    }
    // Enter in the header panel asks for the publisher first.
    said.clear();
    // Kind and publisher are both empty again, as in the first case, where the plain check named
    // the kind; the argument true turns that order round.
    kind("");
    screen->lookup("P_PUB_CODE")->setCodeAndText({}, {});
    EXPECT_FALSE(screen->Chk_header(true));
    EXPECT_EQ(said.value(0), it::selectPublisher);
}

TEST_F(BatchReceipts, CopiesFollowTheBundlesAndABookIsListedOnce) {
    openBatch();
    kind("2");
    scanBook(1);
    ASSERT_TRUE(screen->pendingRow());
    EXPECT_TRUE(screen->headerLocked());
    EXPECT_FALSE(screen->combo("P_IN_TYPE")->isEnabled());
    const int bunch = std::stoi(sv("SELECT COALESCE(bunch_num, 0)::int FROM dx_good_mst WHERE pub_code = '" + kPub +
                                   "' AND good_code = '" + book(1) + "'"));
    // A book with a bundle size in the catalogue sends the cursor straight to DUNG; without one,
    // DUNG_QTY has to be typed first.
    EXPECT_EQ(screen->focusWidget(), screen->lineEdits.value(bunch > 0 ? "DUNG" : "DUNG_QTY"));
    enterIn("DUNG_QTY", "20");
    enterIn("DUNG", "3");
    enterIn("BAR_QTY", "5");
    enterIn("QTY", "0");
    // The total typed last stays: it is no bundle value.
    EXPECT_FALSE(screen->LineEnter());
    EXPECT_EQ(said.last(), dt::qtyCheck);
    // Changing a bundle field works the total out anew and replaces the typed 0: 20 * 3 + 6 = 66.
    enterIn("BAR_QTY", "6");
    ASSERT_TRUE(screen->LineEnter());
    EXPECT_EQ(rows("QTY"), "66");
    EXPECT_EQ(rows("TAX_YN"), "N");
    // The second scan of a listed book is refused at once, before a pending row opens, and the
    // first row stays as it was.
    scanBook(1);
    EXPECT_EQ(said.last(), it::alreadyOnReceipt);
    EXPECT_FALSE(screen->pendingRow());
    EXPECT_EQ(screen->qr_rows.recordCount(), 1);
}

TEST_F(BatchReceipts, ASaveIsOneConfirmedReceiptInGoodStockAndAFailedLineLeavesNothing) {
    openBatch();
    kind("2");
    // The books may already have stock, so the balances are taken beforehand and the test compares
    // differences.
    const std::string before1 = balance(1), before2 = balance(2);
    for (int n : {1, 2}) {
        scanBook(n);
        enterIn("QTY", QString::number(n * 10));
        ASSERT_TRUE(screen->LineEnter());
    }
    // A book that left the catalogue after it was listed: the line procedure refuses it.
    screen->qr_rows.last();
    screen->qr_rows.edit();
    screen->qr_rows.fieldByName("GOOD_CODE").setValue(QStringLiteral("010020000000"));
    screen->qr_rows.post();
    screen->btn_saveClick();
    // The first line was valid, so a count of 0 shows that the header was undone together with the
    // failed second line. The rows stay on the screen for another try.
    EXPECT_EQ(sv("SELECT count(*) FROM po_rcv_hdr WHERE trx_date = '20240405'"), "0");
    EXPECT_EQ(screen->qr_rows.recordCount(), 2);
    // No move is needed here: the failed save is expected to leave the cursor on the second row,
    // the one that was spoilt.
    screen->qr_rows.edit();
    screen->qr_rows.fieldByName("GOOD_CODE").setValue(QString::fromStdString(book(2)));
    screen->qr_rows.post();
    screen->btn_saveClick();
    EXPECT_EQ(said.last(), it::receiptSaved);
    // Reads as confirmed "Y", warehouse "1" and number "0001". The refused save before it has
    // therefore used up no number.
    EXPECT_EQ(sv("SELECT comp_yn || in_gb || rcv_num FROM po_rcv_hdr WHERE trx_date = '20240405'"), "Y10001");
    EXPECT_EQ(sv("SELECT string_agg(line_num || ':' || qty, ',' ORDER BY line_num) FROM po_rcv_trx"
                 " WHERE trx_date = '20240405'"),
              "0001:10,0002:20");
    EXPECT_EQ(part(balance(1), 0), part(before1, 0) + 10);
    EXPECT_EQ(part(balance(2), 0), part(before2, 0) + 20);
    // The next receipt starts with an empty publisher and the same date and warehouse.
    EXPECT_EQ(screen->qr_rows.recordCount(), 0);
    EXPECT_TRUE(screen->v_pub_code().isEmpty());
    // The kind goes back to "1" although this receipt was saved with "2".
    EXPECT_EQ(screen->headerValue("P_IN_TYPE"), "1");
    EXPECT_EQ(screen->headerValue("P_IN_GB"), "1");
    EXPECT_EQ(dateEdit()->date(), QDate(2024, 4, 5));
    EXPECT_FALSE(screen->headerLocked());
}

TEST_F(BatchReceipts, APublisherUserReceivesIntoTheOwnWarehouseAndKeepsTheOwnPublisher) {
    // The login decides the warehouse and the publisher, so it has to happen before the screen is
    // created.
    loginAs("HB0001");
    openBatch();
    EXPECT_EQ(screen->headerValue("P_IN_GB"), "2");
    EXPECT_FALSE(screen->combo("P_IN_GB")->isEnabled());
    EXPECT_FALSE(screen->lookup("P_PUB_CODE")->isEnabled());
    kind("2");
    scanBook(1);
    enterIn("QTY", "5");
    ASSERT_TRUE(screen->LineEnter());
    screen->btn_saveClick();
    EXPECT_EQ(said.last(), it::receiptSaved);
    EXPECT_EQ(sv("SELECT comp_yn || in_gb FROM po_rcv_hdr WHERE trx_date = '20240405'"), "Y2");
    // For a staff user the publisher is emptied after a save; here it stays, and the warehouse
    // stays at "2" and locked.
    EXPECT_EQ(screen->v_pub_code(), QString::fromStdString(kPub));
    EXPECT_EQ(screen->headerValue("P_IN_GB"), "2");
    EXPECT_FALSE(screen->combo("P_IN_GB")->isEnabled());
}

TEST_F(BatchReceipts, AnUploadTakesWholeBarcodesAndNeverMergesRows) {
    openBatch();
    QTemporaryDir dir;
    const std::string price = priceOf(3);
    // Puts a comma before the last three digits, so 15000 becomes "15,000"; a price of three
    // digits or fewer stays as it is.
    const std::string withComma = price.size() > 3 ? price.substr(0, price.size() - 3) + "," + price.substr(price.size() - 3) : price;
    // The first two rows are the same book and both must be listed. The third has a barcode cut to
    // 12 characters and the fourth a price unlike the catalogue's, so those two must end up among
    // the unmatched rows.
    uploadPath = writeSheet(dir.filePath("in.xlsx"), {{barOf(3), "셋", withComma, "1,200"},
                                                      {barOf(3), "셋 또", price, "2"},
                                                      {barOf(4).substr(0, 12), "앞자리만", priceOf(4), "1"},
                                                      {barOf(5), "다른 정가", "1", "1"}});
    screen->btn_uploadClick();
    EXPECT_EQ(rows("QTY"), "1200 2");
    EXPECT_EQ(screen->qr_unmatched.recordCount(), 2);
    EXPECT_TRUE(said.contains(bt::unmatchedRows));
    // An upload leaves the header open.
    EXPECT_FALSE(screen->headerLocked());
}

TEST_F(BatchReceipts, TheFieldsButtonAndADoubleClickInAnEmptyFieldSearchTheNameBefore) {
    openBatch();
    kind("2");
    anEmptyFieldSearchesTheNameBefore();
}

TEST_F(BatchReturns, TheFieldsButtonAndADoubleClickInAnEmptyFieldSearchTheNameBefore) {
    openBatch();
    fillHeader();
    anEmptyFieldSearchesTheNameBefore();
}

TEST_F(BatchReturns, TheRateIsCheckedUpToOneHundredOrWithTheOptionUpTo999) {
    openBatch();
    fillHeader();
    scanBook(1);
    ASSERT_TRUE(screen->pendingRow());
    // A negative number of copies is accepted on a return, so a refusal below can come just from
    // the rate.
    enterIn("QTY", "-3");
    struct Case {
        const char* rate;
        bool over;
        bool ok;
    };
    // Without the option 150 is too much; -1 falls below the range; with the option 999.5 is just
    // over the limit and 999 is the highest rate that passes.
    for (const Case& c : {Case{"150", false, false}, Case{"-1", false, false}, Case{"999.5", true, false},
                          Case{"999", true, true}}) {
        // Scans the book again if an earlier refusal closed the pending row, so each case starts
        // with a row to enter.
        if (!screen->pendingRow()) {
            scanBook(1);
            enterIn("QTY", "-3");
        }
        screen->chk_rate_over->setChecked(c.over);
        enterIn("OUT_RATE", QString::fromLatin1(c.rate));
        EXPECT_EQ(screen->LineEnter(), c.ok) << c.rate;
        if (!c.ok) {
            EXPECT_EQ(said.last(), dt::rateCheck("반품")) << c.rate;
        }
    }
    // A single -3 shows that none of the three refused entries added a row.
    EXPECT_EQ(rows("QTY"), "-3");
    EXPECT_EQ(screen->lastRate(), 999);
    // F5 keeps to 100 whatever the option.
    typed = QStringLiteral("150");
    screen->ChangeAllRates();
    EXPECT_EQ(said.last(), it::bulkRange);
    typed = QStringLiteral("40");
    screen->ChangeAllRates();
    EXPECT_EQ(rows("OUT_RATE"), "40");
}

TEST_F(BatchReturns, ASaveIsOneConfirmedReturnInReturnedStockAndTheFixedHeaderStays) {
    openBatch();
    fillHeader();
    screen->chk_keep_pub->setChecked(true);
    screen->chk_keep_cust->setChecked(true);
    const std::string before = balance(1);
    scanBook(1);
    enterIn("QTY", "4");
    enterIn("OUT_RATE", "60");
    ASSERT_TRUE(screen->LineEnter());
    screen->btn_saveClick();
    EXPECT_EQ(said.last(), it::returnSaved);
    EXPECT_EQ(sv("SELECT comp_yn || in_gb || ret_num || cust_code FROM dx_ret_hdr WHERE ret_date = '20240405'"),
              "Y10001" + kCust);
    // Joins copies, rate and a price check into one text. At rate 60 a book priced 15000 must be
    // returned at 9000, and the comparison then reads "true".
    EXPECT_EQ(sv("SELECT qty || '/' || out_rate::int || '/' || (out_price = round(price * 0.6)) FROM dx_ret_dtl"
                 " WHERE ret_date = '20240405'"),
              "4/60/true");
    // Returned copies are counted in the second half of the balance, apart from the good stock
    // that receipts raise.
    EXPECT_EQ(part(balance(1), 1), part(before, 1) + 4);
    EXPECT_EQ(screen->v_pub_code(), QString::fromStdString(kPub));
    EXPECT_EQ(screen->v_cust_code(), QString::fromStdString(kCust));
    // The two ticked boxes keep publisher and partner, but P_INV_DATE is emptied even so, and the
    // cursor waits there for the next return.
    EXPECT_TRUE(screen->headerValue("P_INV_DATE").isEmpty());
    EXPECT_EQ(screen->headerValue("P_LUMP"), "1");
    EXPECT_EQ(screen->focusWidget(), screen->textEdit("P_INV_DATE"));
}

TEST_F(BatchReturns, AnotherPublisherTypedOverTheFirstDropsItsPartner) {
    openBatch();
    fillHeader();
    ASSERT_EQ(screen->v_cust_code(), QString::fromStdString(kCust));
    dx::pattern::LookupField* pub = screen->lookup("P_PUB_CODE");
    pub->edit()->setFocus();
    pub->edit()->setText(qv("SELECT pub_name FROM dx_pub_mst WHERE pub_code = '001003'")); // typed over
    // Setting the text alone is not enough: the typed name is turned into a code when the field
    // loses focus. The partner belonged to the first publisher, so both its code and its name must
    // go.
    screen->dateEdit(screen->family().dateParam)->setFocus(Qt::TabFocusReason); // leaves the field
    EXPECT_EQ(screen->v_pub_code(), QStringLiteral("001003"));
    EXPECT_TRUE(screen->v_cust_code().isEmpty());
    EXPECT_TRUE(screen->lookup("P_CUST_CODE")->text().isEmpty());
}

TEST_F(BatchReturns, APartnerBarredFromReturnsIsNotTaken) {
    const std::string barred = sv("SELECT cust_name FROM dx_cust_mst WHERE pub_code = '001002' AND cust_status = '3' LIMIT 1");
    // Stops here when the test data has no such partner, as an empty name would make the search
    // below meaningless.
    ASSERT_FALSE(barred.empty());
    openBatch();
    dx::pattern::LookupField* cust = screen->lookup("P_CUST_CODE");
    cust->setText(QString::fromStdString(barred));
    cust->button()->click();
    EXPECT_EQ(said.last(), it::partnerNoReturns);
    // The message alone would not prove the refusal; the code must stay empty too, so that no
    // return can be made out to this partner.
    EXPECT_TRUE(cust->code().isEmpty());
}

TEST_F(BatchReturns, AnUploadTakesRateAndCopiesAsTheyStand) {
    openBatch();
    QTemporaryDir dir;
    // Unlike a receipt, a return takes a barcode cut to 12 characters. The rate of 300 passes with
    // the option unticked, the same book may come twice, and no partner has been chosen. The third
    // row fails on its price.
    uploadPath = writeSheet(dir.filePath("ret.xlsx"), {{barOf(1).substr(0, 12), "앞자리", priceOf(1), "300", "2"},
                                                       {barOf(1), "또", priceOf(1), "50", "1"},
                                                       {barOf(2), "정가 다름", "1", "50", "1"}});
    screen->btn_uploadClick();
    EXPECT_EQ(rows("OUT_RATE"), "300 50");
    EXPECT_EQ(rows("QTY"), "2 1");
    ASSERT_EQ(screen->qr_unmatched.recordCount(), 1);
    screen->qr_unmatched.first();
    // The unmatched row keeps the rate from the workbook along with the rest.
    EXPECT_EQ(screen->qr_unmatched.fieldByName("RATE").asString(), "50");
}
