// The wrapped-book screen on the real database: the header dialog's billable new document, books
// taken whatever their returned stock, the duplicate question, the workbook upload with its
// unmatched rows, and confirmation from the list.
#include "fixture.h"

#include "bases/batchscreen/batchscreen.h"
#include "bases/batchscreen/batchtexts.h"
#include "bases/docscreen/doctexts.h"
#include "disposal/disposaltexts.h"
#include "disposal/wrappingheaderdialog.h"
#include "disposal/wrappingscreen.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QToolButton>
#include <xlsxwriter.h>

using namespace dfx;
namespace t = dx::disposal::texts;
namespace bt = dx::batchbase::texts;
namespace dt = dx::docbase::texts;

namespace {

using Cells = std::vector<std::vector<std::string>>;

// Writes a workbook with one heading row and the data from the second row on. Every cell is
// written as text, so a quantity such as "1,200" reaches the upload with its comma, and an empty
// string leaves its cell unwritten.
QString writeSheet(const QString& path, const Cells& rows) {
    lxw_workbook* wb = workbook_new(QFile::encodeName(path).constData());
    lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
    const char* heads[] = {"바코드", "도서명", "정가", "부수"};
    for (int c = 0; c < 4; ++c)
        worksheet_write_string(ws, 0, lxw_col_t(c), heads[c], nullptr);
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size(); ++c)
            if (!rows[r][c].empty())
                worksheet_write_string(ws, lxw_row_t(r + 1), lxw_col_t(c), rows[r][c].c_str(), nullptr);
    // libxlsxwriter creates the file and frees the workbook only here, so the path is of no use to
    // the upload before this call.
    workbook_close(wb);
    return path;
}

class Wrapping : public PlannedTest<dx::TPBP0240F> {
protected:
    // The chooser reads uploadPath when the upload button is pressed, not when it is installed, so
    // a test can write its sheet and set the path later.
    void SetUp() override {
        PlannedTest<dx::TPBP0240F>::SetUp();
        dx::batchbase::SetUploadFileChooser([this](QWidget*) { return uploadPath; });
    }
    void TearDown() override {
        // The installed function holds a pointer to this fixture and must be gone before the
        // object is.
        dx::batchbase::ResetUploadFileChooser();
        PlannedTest<dx::TPBP0240F>::TearDown();
    }
    // Drives the wrapping header dialog through ShareMode and ShareKey. A dialog still open after
    // the script is cancelled, so prg_run returns and the result is false.
    bool runHeader(const QString& mode, const QString& key, std::function<void(dx::TPBP0241F*)> script) {
        dx::ShareMode = mode;
        dx::ShareKey = key;
        dx::TPBP0241F dialog(nullptr);
        common.SetDefaultStyle(&dialog);
        dxtest::onModal([&dialog, script](QWidget*) {
            script(&dialog);
            if (dialog.isVisible()) dialog.btn_canc->click();
        });
        return dialog.prg_run() == QDialog::Accepted;
    }
    static std::string barOf(int n) {
        return sv("SELECT bar_code FROM dx_good_mst WHERE good_code = '" + book(n) + "'");
    }
    // The cast drops the decimals, so the text can go straight into a price cell of the sheet.
    static std::string priceOf(int n) {
        return sv("SELECT price::int FROM dx_good_mst WHERE good_code = '" + book(n) + "'");
    }
    // All lines of the fixture's date in one string, such as "0001:" then the book code then "x2",
    // so that one comparison checks line numbers, books, quantities and the absence of further
    // lines.
    std::string lines() {
        return sv("SELECT string_agg(line_num || ':' || good_code || 'x' || qty, ',' ORDER BY line_num) FROM "
                  "dx_rapp_dtl"
                  " WHERE trx_date = '20240405'");
    }
    QString uploadPath;
};

} // namespace

TEST_F(Wrapping, NewDocumentsAreBillableAndNumberedPerDateAndPublisher) {
    ASSERT_TRUE(runHeader("I", QStringLiteral("001002^20240405^xxxx^한빛나래출판^1"), [](dx::TPBP0241F* d) {
        EXPECT_EQ(d->windowTitle(), t::wrapInsert);
        EXPECT_EQ(d->lbl_date->text(), t::wrapDate);
        d->btn_post->click();
    }));
    EXPECT_EQ(dx::ShareKey, QStringLiteral("001002^20240405^0001"));
    // The fixture removed earlier documents of the month, so the first number is 0001. The flags
    // read billable Y, confirmed N, cancelled N.
    EXPECT_EQ(sv("SELECT header_id || ':' || bill_yn || comp_yn || cancel_yn FROM dx_rapp_hdr WHERE trx_date "
                 "= '20240405'"),
              "RP20240405" + kPub + "0001:YNN");
}

TEST_F(Wrapping, BooksAreTakenWithoutStockAndAnUploadAddsItsMatchedRows) {
    makePlanned("RP", "0001", {});
    openScreen();
    search();
    ASSERT_TRUE(locate("0001"));
    startEntry();
    ASSERT_EQ(screen->mode(), 22);
    scan(book(1));
    // The shelves are empty and no returned copies were made, yet nothing is asked.
    EXPECT_TRUE(said.isEmpty()) << said.join(u'|').toStdString();
    type("QTY", QStringLiteral("2"));
    screen->LineEnter();
    const QString name1 = line("BOOK_NAME");
    answerNo << t::alreadyOnWrap(name1);
    scan(book(1));
    EXPECT_EQ(said, QStringList{t::alreadyOnWrap(name1)});
    // No leaves the line at two copies and adds no second one.
    EXPECT_EQ(lines(), "0001:" + book(1) + "x2");

    QTemporaryDir dir;
    // Rows are matched by bar code and price. Row 1 matches, row 2 has a price that is not the
    // book's, row 3 has a quantity with a thousands comma, row 4 is blank, and row 5 would match
    // but stands after the blank.
    uploadPath = writeSheet(dir.filePath("wrap.xlsx"), {{barOf(1), "first", priceOf(1), "3"},
                                                        {barOf(2), "wrong price", "1,000,000", "1"},
                                                        {barOf(3), "third", priceOf(3), "1,200"},
                                                        {"", "", "", ""},
                                                        {barOf(4), "after the gap", priceOf(4), "9"}});
    said.clear();
    screen->btn_upload->click();
    // A book already on the document is added as a further line; the empty barcode ends the run.
    EXPECT_EQ(lines(), "0001:" + book(1) + "x2,0002:" + book(1) + "x3,0003:" + book(3) + "x1200");
    // Just the row with the wrong price is kept as unmatched. The one after the gap is in neither
    // place, because it was never reached.
    ASSERT_EQ(screen->qr_unmatched.recordCount(), 1);
    EXPECT_EQ(screen->qr_unmatched.fieldByName("BOOK_NAME").asString(), QStringLiteral("wrong price"));
    EXPECT_TRUE(said.contains(bt::unmatchedRows));
    EXPECT_EQ(screen->qr_main02.recordCount(), 3);

    // Confirmed from the list; a confirmed document takes no line changes.
    screen->btn_cancelClick();
    // The confirmation is meant to be started from the list, so the focus leaves the lines first.
    screen->focusHeaderList();
    screen->act_confirm->trigger();
    // The total is set on confirmation from the three lines: 2 + 3 + 1200 = 1205.
    EXPECT_EQ(sv("SELECT comp_yn || tot_qty FROM dx_rapp_hdr WHERE trx_date = '20240405'"), "Y1205");
    toLines();
    screen->btn_editClick();
    EXPECT_EQ(said.last(), dt::confirmedNoEdit(QString()));
}

TEST_F(Wrapping, ANameSearchTakesABookAndF1OnAnEmptyFieldRepeatsIt) {
    makePlanned("RP", "0001", {});
    openScreen();
    search();
    ASSERT_TRUE(locate("0001"));
    startEntry();
    const QString name = qv("SELECT book_name FROM dx_good_mst WHERE good_code = '" + book(1) + "'");
    // Typed as a user might: the first two characters of the title, in lower case and with a blank
    // at the end.
    screen->edt_barcode->setText(name.left(2).toLower() + u' ');
    QTest::keyClick(screen->edt_barcode, Qt::Key_F1);
    ASSERT_FALSE(lookups.isEmpty());
    // Kept to compare with the second search, which has to ask with exactly the same values.
    const QString asked = lookups.last().paramValues;
    EXPECT_EQ(lookups.last().mode, QStringLiteral("S"));
    EXPECT_EQ(line("GOOD_CODE").isEmpty(), false);
    screen->btn_cancelClick();
    // The entry is cancelled and started again, so the earlier search text must outlive the line
    // it was typed for.
    startEntry();
    screen->edt_barcode->clear();
    QTest::keyClick(screen->edt_barcode, Qt::Key_F1);
    EXPECT_EQ(lookups.last().paramValues, asked);
}
