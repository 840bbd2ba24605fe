// The batch registration base through the outbound batch screen on the real database, driven
// offscreen as a staff member (VT0001): code look-ups, the pending row, the workbook upload and
// its unmatched rows, and the one-transaction save.
#include "../../fixture.h"

#include "bases/batchscreen/batchlogic.h"
#include "bases/batchscreen/batchtexts.h"
#include "bases/docscreen/doctexts.h"
#include "core/settings.h"
#include "dialogs/roadaddress.h"
#include "outbound/slips/slipbatchscreen.h"
#include "platform/workbook/workbookreader.h"
#include "support/onmodal.h"
#include "support/session.h"
#include "support/xlswriter.h"

#include <QComboBox>
#include <functional>
#include <QDateEdit>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QToolButton>
#include <QUrlQuery>
#include <xlsxwriter.h>

using namespace ofx;
namespace bt = dx::batchbase::texts;
namespace dt = dx::docbase::texts;

namespace {

// The barcode is read from the catalogue at call time, so the tests follow whatever the database
// holds for that book instead of repeating it as a literal.
std::string barOf(int n) {
    return sv("SELECT bar_code FROM dx_good_mst WHERE pub_code = '" + kPub + "' AND good_code = '" + book(n) + "'");
}
// The cast to int yields plain digits without decimals, ready to go into a sheet cell as text.
std::string priceOf(int n) {
    return sv("SELECT price::int FROM dx_good_mst WHERE pub_code = '" + kPub + "' AND good_code = '" + book(n) + "'");
}

// Two extra books whose barcodes share a prefix and whose price is the same.
void addTwins() {
    // The barcodes come out as 9799999990001 and 9799999990002. Their first twelve digits are
    // equal, so an upload row with 979999999000 at price 7000 fits both books and cannot be
    // settled on one.
    for (const char* s : {"1", "2"})
        dxtest::superExec(std::string("INSERT INTO dx_good_mst (pub_code, good_code, bar_code, book_name, price, use_yn,"
                                      " tax_yn, cre_date, cre_emp, mod_date, mod_emp)"
                                      " VALUES ('001002', '01002999990") + s + "', '979999999000" + s +
                          "', '쌍둥이 " + s + "', 7000, 'Y', 'N', LOCALTIMESTAMP(0), 'ADMIN', LOCALTIMESTAMP(0), 'ADMIN')");
}
void dropTwins() {
    dxtest::superExec("DELETE FROM dx_good_mst WHERE pub_code = '001002' AND good_code LIKE '010029999900%'");
}

using Cells = std::vector<std::vector<std::string>>;
// Every value goes in as a text cell, prices and quantities included, so the upload has to parse
// the numbers itself. The headings take sheet row 1, which puts rows[0] on sheet row 2; row
// numbers in error messages count the same way.
QString writeSheet(const QString& path, const Cells& rows) {
    lxw_workbook* wb = workbook_new(QFile::encodeName(path).constData());
    lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
    const char* heads[] = {"바코드", "도서명", "정가", "부수"};
    for (int c = 0; c < 4; ++c)
        worksheet_write_string(ws, 0, c, heads[c], nullptr);
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size(); ++c)
            if (!rows[r][c].empty()) worksheet_write_string(ws, lxw_row_t(r + 1), lxw_col_t(c), rows[r][c].c_str(), nullptr);
    // libxlsxwriter writes the file and frees the workbook here; before this call there is nothing
    // for the upload to open.
    workbook_close(wb);
    return path;
}

// Fixture that runs the batch screen without anyone at the keyboard: popups, look-up dialogs and
// the file chooser are replaced by callbacks that read the members below. A test steers the screen
// by setting typed, answerNo or uploadPath before it acts, and checks said, details and lookups
// afterwards.
class Batch : public ::testing::Test {
protected:
    void SetUp() override {
        dx::CommonObj = &common;
        // Every popup is recorded and answered at once. An input box gets OK with the current
        // value of typed; any other popup gets yes, unless its exact message stands in answerNo.
        // The callback holds this, so TearDown has to put the previous responder back.
        previous = dx::SetPopupResponder([this](const dx::PopupRequest& r) {
            said << r.message;
            if (!r.detail.isEmpty()) details << r.detail;
            if (r.routine == dx::PopupRoutine::InputBoxEx) return dx::PopupAnswer{dx::mrOk, typed};
            return dx::PopupAnswer{answerNo.contains(r.message) ? dx::mrNo : dx::mrYes, {}};
        });
        // Slips are cleared before the test as well as after it, because some tests count the rows
        // of one fixed date and leftovers of an interrupted run would change the result.
        cleanSlips();
        dxtest::loginAs(dm, "VT0001");
        dx::DMF = &dm;
        dx::docbase::DocDialogs d;
        // A single-pick look-up shows no dialog: the request is kept for inspection and the first
        // row of its own SQL counts as the user's choice.
        d.find = [this](const dx::pattern::FindRequest& r) {
            lookups << r;
            return firstRow(r);
        };
        d.multi = [](const dx::docbase::MultiPickLayout&, const QString&, const QString&, const QString&, int) {
            return QStringLiteral("X");
        };
        dx::docbase::SetDialogs(d);
        // The path is read when the upload asks for it, so a test can set uploadPath long after
        // this point.
        dx::batchbase::SetUploadFileChooser([this](QWidget*) { return uploadPath; });
    }
    void TearDown() override {
        // When a check has failed, everything the screen said goes to stderr, since no popup was
        // ever visible to explain what happened.
        if (HasFailure())
            for (const QString& m : said + details)
                std::fprintf(stderr, "said: %s\n", m.toUtf8().constData());
        // A test that never opened the screen leaves the pointer null, hence the guard; the delete
        // after it accepts null. The screen goes before DMF and CommonObj are reset, so both are
        // still set while its destructor runs.
        if (screen) screen->qr_rows.close();
        delete screen;
        dx::docbase::ResetDialogs();
        dx::batchbase::ResetUploadFileChooser();
        dx::SetPopupResponder(previous);
        dx::DMF = nullptr;
        dx::CommonObj = nullptr;
        dx::ClearSession();
        cleanSlips();
        dropTwins();
    }
    // Runs the request's SQL against the real database with its named parameters and returns the
    // wanted fields of the first row joined by ^, as in code^name for two fields. Tokens count
    // from 1. No row gives an empty string.
    QString firstRow(const dx::pattern::FindRequest& r) {
        dx::mw::Query q(&dm.Request1);
        q.setSql(r.sql);
        for (int i = 1; i <= r.paramCount; ++i)
            q.addParam(dx::GetToken(r.paramNames, i), dx::GetToken(r.paramValues, i));
        q.open();
        if (q.isEmpty()) return {};
        q.first();
        QStringList out;
        for (int i = 1; i <= dx::TokenCount(r.returnFields); ++i)
            out << q.fieldByName(dx::GetToken(r.returnFields, i)).asString();
        return out.join(u'^');
    }
    // Tests call this themselves instead of SetUp, so they can prepare catalogue data or swap
    // dialogs first. The fixed date of 5 March 2024 lies in the past, so a save asks about it, and
    // the cleared and counted slips all hang on that date.
    void openScreen() {
        screen = new dx::TPBP0040F;
        common.SetDefaultStyle(screen);
        screen->resize(1300, 800);
        screen->show();
        QApplication::setActiveWindow(screen);
        // Qt gives keyboard focus only within the active window, and the tests rely on focus
        // moving between fields. A failed assertion here leaves only this helper, not the calling
        // test.
        ASSERT_TRUE(QTest::qWaitForWindowActive(screen));
        screen->dateEdit("P_TRX_DATE")->setDate(QDate(2024, 3, 5));
        screen->lookup("P_PUB_CODE")->setCodeAndText(QString::fromStdString(kPub), QStringLiteral("한빛나래출판"));
        screen->lookup("P_CUST_CODE")->setCodeAndText(QString::fromStdString(kCust),
                                                      qv("SELECT cust_name FROM dx_cust_mst WHERE pub_code = '" + kPub + "' AND cust_code = '" + kCust + "'"));
        screen->setHeaderValue("P_SAL_TYPE", QStringLiteral("1"));
    }
    // Focusing the barcode field comes first, as it would for a user. If focus was elsewhere and a
    // row is still pending, that step discards the row, so a row meant to stay has to be posted
    // before the next scan.
    void scan(const QString& code) {
        screen->edt_barcode->setFocus();
        screen->edt_barcode->setText(code);
        QTest::keyClick(screen->edt_barcode, Qt::Key_Return);
    }
    // Scans book n, sets its quantity and posts the row, so that a following scan does not discard
    // it.
    void scanAndPost(int n, int qty) {
        scan(QString::fromStdString(barOf(n)));
        screen->lineEdits.value("QTY")->setText(QString::number(qty));
        ASSERT_TRUE(screen->LineEnter());
    }
    // Gives the list as code x quantity pairs in row order, separated by spaces. Rows are read by
    // index instead of by stepping through them, and a pending row would show up too because
    // recordCount includes it.
    QString rowsGood() {
        QStringList g;
        for (int i = 0; i < screen->qr_rows.recordCount(); ++i)
            g << screen->qr_rows.valueAt(i, screen->qr_rows.fieldByName("GOOD_CODE").index()).toString() + u'x' +
                     screen->qr_rows.valueAt(i, screen->qr_rows.fieldByName("QTY").index()).toString();
        return g.join(u' ');
    }

    dx::TDMF dm;
    dx::TCommon common;
    dx::TPBP0040F* screen = nullptr;
    QStringList said, details;
    // Messages to be answered with no. They are compared as whole texts, so an entry must be built
    // exactly as the screen builds it.
    QStringList answerNo;
    QString typed; // the answer to an input box
    QList<dx::pattern::FindRequest> lookups;
    QString uploadPath;
    dx::PopupResponder previous;
};

} // namespace

TEST_F(Batch, TwelveCharactersLookUpTheConversionCodeAndThirteenTheBarcode) {
    dxtest::superExec("UPDATE dx_good_mst SET convert_code = '123456' WHERE pub_code = '001002' AND good_code = '" +
                      book(7) + "'");
    openScreen();
    scan(QStringLiteral("123456"));
    // The six characters of 123456 take the conversion code path too, so twelve is an upper limit
    // and not a required length.
    EXPECT_TRUE(lookups.last().sql.contains("CONVERT_CODE LIKE"));
    EXPECT_EQ(screen->qr_rows.fieldByName("GOOD_CODE").asString(), QString::fromStdString(book(7)));
    screen->BarcodeEntered();
    // Twelve characters are still a conversion code; thirteen are the barcode.
    scan(QString::fromStdString(barOf(9)).left(12));
    EXPECT_TRUE(lookups.last().sql.contains("CONVERT_CODE LIKE"));
    scan(QString::fromStdString(barOf(9)));
    // The leading space keeps a longer column name that merely ends in BAR_CODE from satisfying
    // the check.
    EXPECT_TRUE(lookups.last().sql.contains(" BAR_CODE LIKE"));
    EXPECT_EQ(screen->qr_rows.fieldByName("GOOD_CODE").asString(), QString::fromStdString(book(9)));
    // TearDown does not reset this column, so the test does. Its own checks are all EXPECT, which
    // let it run on to this line after a failure.
    dxtest::superExec("UPDATE dx_good_mst SET convert_code = NULL WHERE convert_code = '123456'");
}

TEST_F(Batch, APendingRowVanishesOnReturningToTheBarcodeFieldAndTheHeaderUnlocks) {
    openScreen();
    scan(QString::fromStdString(barOf(1)));
    EXPECT_TRUE(screen->pendingRow());
    EXPECT_TRUE(screen->headerLocked());
    EXPECT_FALSE(screen->lookup("P_PUB_CODE")->isEnabled());
    EXPECT_TRUE(screen->lineEdits.value("QTY")->hasFocus());
    // Going back to the barcode field without posting abandons the row. The list is then empty,
    // and with no rows left the header fields can be changed again.
    screen->edt_barcode->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(screen->pendingRow());
    EXPECT_EQ(screen->qr_rows.recordCount(), 0);
    EXPECT_FALSE(screen->headerLocked());
    EXPECT_TRUE(screen->lookup("P_PUB_CODE")->isEnabled());
}

TEST_F(Batch, TheSameBookAtTheSamePriceAddsOneOnYesAndAQuantityOfZeroIsRefused) {
    openScreen();
    scan(QString::fromStdString(barOf(2)));
    screen->lineEdits.value("QTY")->setText("0");
    EXPECT_FALSE(screen->LineEnter());
    EXPECT_EQ(said.last(), dt::qtyCheck);
    // Only zero is refused; a negative quantity posts. The next scan of the same book is answered
    // yes and adds one, so -2 becomes -1 and the list still has one row.
    screen->lineEdits.value("QTY")->setText("-2");
    ASSERT_TRUE(screen->LineEnter());
    scan(QString::fromStdString(barOf(2)));
    EXPECT_EQ(rowsGood(), QString::fromStdString(book(2)) + "x-1");
    // The question contains the book's name, so it is built from the current row. With no as the
    // answer the scan opens a second row for the same book, pending beside the posted one.
    answerNo << dt::alreadyOnDocument(screen->qr_rows.fieldByName("BOOK_NAME").asString(), QStringLiteral("출고"));
    scan(QString::fromStdString(barOf(2)));
    EXPECT_TRUE(screen->pendingRow());
    EXPECT_EQ(screen->qr_rows.recordCount(), 2);
}

TEST_F(Batch, AnUploadMatchesExactlyOneBookPerRowAndStopsAtTheFirstBlankBarcode) {
    addTwins();
    openScreen();
    scanAndPost(1, 2);
    QTemporaryDir dir;
    // Book 1 had 2 from the scan and gains 3, making 5. Book 4 fails on its price and the twins on
    // ambiguity, so both land in the unmatched list. Twelve digits of book 5 are enough because
    // they fit one book. The blank barcode ends the reading, so book 6 is never seen.
    uploadPath = writeSheet(dir.filePath("up.xlsx"),
                            {{barOf(1), "first", priceOf(1), "3"},         // merges into the scanned row
                             {barOf(4), "fourth", "1,000,000", "1"},       // no book at that price
                             {"979999999000", "twins", "7,000", "5"},      // two books
                             {barOf(5).substr(0, 12), "fifth", priceOf(5), "4"}, // a prefix of one book
                             {"", "ends here", "1", "1"},
                             {barOf(6), "never read", priceOf(6), "1"}});
    screen->btn_uploadClick();
    EXPECT_EQ(rowsGood(), QString::fromStdString(book(1) + "x5 " + book(5) + "x4"));
    ASSERT_EQ(screen->qr_unmatched.recordCount(), 2);
    screen->qr_unmatched.first();
    EXPECT_EQ(screen->qr_unmatched.fieldByName("BAR_CODE").asString(), QString::fromStdString(barOf(4)));
    // The unmatched list keeps the price as it was typed, commas included, so the user can
    // recognise the row of the sheet.
    EXPECT_EQ(screen->qr_unmatched.fieldByName("PRICE").asString(), QStringLiteral("1,000,000"));
    screen->qr_unmatched.next();
    EXPECT_EQ(screen->qr_unmatched.fieldByName("BOOK_NAME").asString(), QStringLiteral("twins"));
    EXPECT_TRUE(said.contains(bt::unmatchedRows));
    // An upload adds posted rows and leaves the header as it was.
    EXPECT_FALSE(screen->pendingRow());
}

TEST_F(Batch, AnUploadWithABadRowNamesItAndAddsNothing) {
    openScreen();
    QTemporaryDir dir;
    struct Case {
        const char* name;
        std::string qty;
    };
    // The same fault in three shapes: a quantity of zero, a word in a new-format file and a word
    // in an old-format one. The name doubles as the file name, and its .xls ending selects the old
    // writer.
    for (const Case& c : {Case{"zero", "0"}, Case{"text", "다섯"}, Case{"old.xls", "넷"}}) {
        // The first row is good on purpose: the list must stay empty even though that row could
        // have been added.
        const Cells rows = {{barOf(1), "ok", priceOf(1), "1"}, {barOf(2), "bad", priceOf(2), c.qty}};
        if (QString::fromLatin1(c.name).endsWith(".xls")) {
            uploadPath = dir.filePath(QString::fromLatin1(c.name));
            Cells withHeading = rows;
            // WriteXls takes the headings as an ordinary first row, whereas writeSheet adds them
            // itself.
            withHeading.insert(withHeading.begin(), {"바코드", "도서명", "정가", "부수"});
            dxtest::WriteXls(uploadPath, withHeading);
        } else {
            uploadPath = writeSheet(dir.filePath(QString::fromLatin1(c.name) + ".xlsx"), rows);
        }
        screen->btn_uploadClick();
        // Sheet row 1 holds the headings and row 2 the good book, so the bad one is reported as
        // row 3.
        EXPECT_EQ(said.last(), bt::uploadErrorAt(3)) << c.name;
        EXPECT_EQ(screen->qr_rows.recordCount(), 0) << c.name;
    }
}

TEST_F(Batch, AnOldFormatWorkbookUploadsLikeANewOne) {
    openScreen();
    QTemporaryDir dir;
    uploadPath = dir.filePath("up.xls");
    // The headings are passed as the first row here; the blank barcode in the fourth row ends the
    // reading, just as in the new format.
    dxtest::WriteXls(uploadPath, {{"바코드", "도서명", "정가", "부수"},
                                  {barOf(1), "first", priceOf(1), "3"},
                                  {barOf(2), "second", priceOf(2), "2"},
                                  {"", "ends here", "1", "1"},
                                  {barOf(3), "never read", priceOf(3), "1"}});
    screen->btn_uploadClick();
    EXPECT_EQ(rowsGood(), QString::fromStdString(book(1) + "x3 " + book(2) + "x2"));
    EXPECT_EQ(screen->qr_unmatched.recordCount(), 0);
}

TEST_F(Batch, AFailingLineRollsTheHeaderBackAndKeepsTheList) {
    openScreen();
    scanAndPost(1, 2);
    scanAndPost(2, 3);
    // A book that left the catalogue after it was scanned: the line procedure refuses it.
    screen->qr_rows.last();
    // Only the row on the screen is changed, after it was posted, so the bad code passes the list
    // and is first refused by the database during the save.
    screen->qr_rows.edit();
    screen->qr_rows.fieldByName("GOOD_CODE").setValue(QStringLiteral("010020000000"));
    screen->qr_rows.post();
    screen->btn_saveClick();
    EXPECT_TRUE(said.last().contains(QStringLiteral("도서정보가 없습니다"))) << said.last().toStdString();
    // The first line was good, yet not even the header may remain: header and lines share one
    // transaction. The list and the locked header stay on the screen, so the user can correct the
    // row and save again.
    EXPECT_EQ(sv("SELECT count(*) FROM dx_trx_hdr WHERE trx_date = '20240305'"), "0");
    EXPECT_EQ(screen->qr_rows.recordCount(), 2);
    EXPECT_TRUE(screen->headerLocked());
    EXPECT_EQ(screen->v_cust_code(), QString::fromStdString(kCust));
    EXPECT_FALSE(dm.Request1.inTransaction());
}

TEST_F(Batch, ASaveWritesOneConfirmedSlipAndBringsTheDefaultsBack) {
    openScreen();
    screen->setHeaderValue("P_OUT_TYPE", QStringLiteral("02"));
    // Kind 5 brings up the parcel panel so a delivery name can be entered. Going back to kind 1
    // afterwards must not lose that name, which the saved header shows.
    screen->setHeaderValue("P_SAL_TYPE", QStringLiteral("5"));
    EXPECT_TRUE(screen->pnl_deli->isVisible());
    screen->textEdit("P_DELI_NAME")->setText(QStringLiteral("홍길동"));
    screen->setHeaderValue("P_SAL_TYPE", QStringLiteral("1"));
    scanAndPost(1, 2);
    scan(QString::fromStdString(barOf(3)));
    screen->lineEdits.value("QTY")->setText("4");
    // The pending row is checked and posted by the save itself.
    screen->btn_saveClick();
    EXPECT_TRUE(said.contains(screen->family().askPastDate));
    ASSERT_EQ(said.last(), screen->family().saved);
    // The columns read together as Y for confirmed, 02 for the out type, 1 for the delivery kind
    // and then the name.
    EXPECT_EQ(sv("SELECT comp_yn || out_type || sal_type || delivery_name FROM dx_trx_hdr WHERE trx_date = '20240305'"),
              "Y021홍길동");
    EXPECT_EQ(sv("SELECT string_agg(line_num || ':' || good_code || ':' || qty::int, ',' ORDER BY line_num)"
                 " FROM dx_trx_dtl WHERE trx_date = '20240305'"),
              "0001:" + book(1) + ":2,0002:" + book(3) + ":4");
    EXPECT_EQ(screen->qr_rows.recordCount(), 0);
    EXPECT_EQ(screen->headerValue("P_OUT_TYPE"), QStringLiteral("01"));
    EXPECT_EQ(screen->headerValue("P_ORD_TYPE"), QStringLiteral("1"));
    EXPECT_EQ(screen->headerValue("P_SEL_TYPE"), QStringLiteral("A"));
    // The kind set by openScreen is not a default of the screen, so it comes back empty.
    EXPECT_EQ(screen->headerValue("P_SAL_TYPE"), QString());
    EXPECT_FALSE(screen->pnl_deli->isVisible());
    EXPECT_FALSE(screen->headerLocked());
}

// The barcode field's button searches one book by name; a double-click searches as the last
// search did, so after F2 it picks several books again.
TEST_F(Batch, TheBarcodeFieldsButtonSearchesByNameAndADoubleClickRepeatsTheLastSearch) {
    int multiPicks = 0;
    // Starting from a copy of the installed dialogs keeps the recording find callback. The new
    // multi counts through a reference to a local variable and is only valid during this test;
    // TearDown resets the dialogs.
    dx::docbase::DocDialogs d = dx::docbase::Dialogs();
    d.multi = [&](const dx::docbase::MultiPickLayout&, const QString&, const QString&, const QString&, int) {
        ++multiPicks;
        return QStringLiteral("X");
    };
    dx::docbase::SetDialogs(d);
    openScreen();
    const QString name =
        qv("SELECT book_name FROM dx_good_mst WHERE pub_code = '" + kPub + "' AND good_code = '" + book(3) + "'");
    screen->edt_barcode->setFocus();
    screen->edt_barcode->setText(name);
    QTest::mouseClick(screen->btn_barcode, Qt::LeftButton);
    ASSERT_EQ(lookups.size(), 1);
    // The name is the last parameter, put in upper case and stripped of spaces before the search.
    EXPECT_TRUE(lookups[0].paramValues.endsWith(u'^' + name.toUpper().remove(u' '))) << lookups[0].paramValues.toStdString();
    EXPECT_EQ(screen->qr_rows.fieldByName("GOOD_CODE").asString(), QString::fromStdString(book(3)));
    screen->lineEdits.value("QTY")->setText("2");
    // The row is posted so that the searches below start without a pending one.
    ASSERT_TRUE(screen->LineEnter());

    screen->edt_barcode->setText(name);
    QTest::keyClick(screen->edt_barcode, Qt::Key_F2);
    screen->edt_barcode->setText(name);
    QTest::mouseDClick(screen->edt_barcode, Qt::LeftButton);
    // F2 makes one multiple pick and the double-click after it another, while the single look-ups
    // stay at one.
    EXPECT_EQ(multiPicks, 2) << "F2, then a double-click";
    EXPECT_EQ(lookups.size(), 1);
    screen->edt_barcode->setText(name);
    QTest::mouseClick(screen->btn_barcode, Qt::LeftButton);
    screen->edt_barcode->setText(name);
    QTest::mouseDClick(screen->edt_barcode, Qt::LeftButton);
    EXPECT_EQ(multiPicks, 2);
    // The button adds the second look-up and switches the field back to single search, so the
    // double-click adds a third and the multiple picks stay at two.
    ASSERT_EQ(lookups.size(), 3) << "the button, then a double-click after it";
    EXPECT_EQ(lookups[2].paramValues, lookups[0].paramValues);
}

// 주소 of the parcel panel: its button and a double-click run the road-name address search; the
// chosen address and post code fill their fields.
TEST_F(Batch, TheAddressButtonAndDoubleClickFillAddressAndPostCode) {
    const dx::Settings saved = dx::AppSettings();
    dx::Settings s = saved;
    // Names under .invalid never resolve, so a request that bypassed the replaced fetcher could
    // not reach a real server.
    s.addressHost = QStringLiteral("juso.test.invalid");
    s.addressKey = QStringLiteral("KEY");
    dx::SetAppSettings(s);
    QStringList keywords;
    // Stands in for the network: it notes the decoded search word and returns one fixed address as
    // XML. It writes to a local list by reference, so the earlier fetcher is put back before the
    // test ends.
    const dx::AddressFetcher before = dx::SetAddressFetcher([&](const QNetworkRequest& r) {
        keywords << QUrlQuery(r.url()).queryItemValue(QStringLiteral("keyword"), QUrl::FullyDecoded);
        return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><results><common><totalCount>1</totalCount>"
                          "<currentPage>1</currentPage><countPerPage>100</countPerPage></common><juso>"
                          "<roadAddr>서울특별시 강남구 가로수길 5</roadAddr><zipNo>06035</zipNo></juso></results>");
    });
    openScreen();
    screen->setHeaderValue("P_SAL_TYPE", QStringLiteral("5"));
    ASSERT_TRUE(screen->btn_deli_addr->isVisible());
    QLineEdit* addr = screen->textEdit("P_DELI_ADDR");
    typed = QStringLiteral("가로수길");
    const std::function<void()> acts[] = {[&] { QTest::mouseClick(screen->btn_deli_addr, Qt::LeftButton); },
                                          [&] { QTest::mouseDClick(addr, Qt::LeftButton); }};
    for (const auto& act : acts) {
        // Both fields are emptied first, so the double-click cannot pass on what the button filled
        // in.
        addr->clear();
        screen->textEdit("P_DELI_POST")->clear();
        // This is arranged before the act because the address dialog is modal and holds up the act
        // until it closes. Enter in the result grid takes the only row. The cast is unchecked and
        // relies on that dialog being the modal one; the search word comes from the popup
        // responder.
        dxtest::onModal([](QWidget* w) { QTest::keyClick(static_cast<dx::TFJUSO*>(w)->gr_main01TableView1, Qt::Key_Enter); });
        act();
        EXPECT_EQ(addr->text(), QStringLiteral("서울특별시 강남구 가로수길 5"));
        EXPECT_EQ(screen->headerValue("P_DELI_POST"), QStringLiteral("06035"));
    }
    // One request per act, each with the word from the input box.
    EXPECT_EQ(keywords, QStringList({typed, typed}));
    // No search word, no search.
    typed.clear();
    QTest::mouseClick(screen->btn_deli_addr, Qt::LeftButton);
    EXPECT_EQ(keywords.size(), 2);
    dx::SetAddressFetcher(before);
    dx::SetAppSettings(saved);
}

// Partner kinds without a special mapping pass through unchanged, as 3 does. The mapping is a
// single step: 8 gives A, and that A is not turned into C in turn.
TEST(BatchRules, PartnerKindsMapToDeliveryKinds) {
    EXPECT_EQ(dx::SalTypeOfPartner("8"), u"A");
    EXPECT_EQ(dx::SalTypeOfPartner("9"), u"7");
    EXPECT_EQ(dx::SalTypeOfPartner("A"), u"C");
    EXPECT_EQ(dx::SalTypeOfPartner("3"), u"3");
}
