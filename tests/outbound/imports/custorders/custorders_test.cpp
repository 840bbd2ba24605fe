// The customer order workbook import on the real database as a staff member (VT0001): the
// reading with its customer and book matches, the unmatched filter and the partner dialog of
// the screen, and the save of every order as one slip in one transaction.
#include "../../fixture.h"

#include "bases/batchscreen/batchscreen.h"
#include "outbound/imports/customerworkbookscreen.h"
#include "outbound/imports/custorders.h"
#include "platform/grid/gridview.h"
#include "platform/workbook/workbookreader.h"
#include "support/session.h"
#include "support/xlswriter.h"

#include <QComboBox>
#include <QTemporaryDir>
#include <xlsxwriter.h>

using namespace ofx;
namespace co = dx::custorders;
namespace ct = dx::custorders::texts;

namespace {

// The barcode is fetched from the book master by book code, so a row built with it matches the
// book it names without the test spelling any number.
std::string barOf(int n) {
    return sv("SELECT bar_code FROM dx_good_mst WHERE pub_code = '" + kPub + "' AND good_code = '" + book(n) + "'");
}

using Cells = std::vector<std::vector<std::string>>;

// A row of the 22 columns: order, customer code and name, date, outbound kind, barcode, title,
// price, copies, rate, amount, receiver and address fields, notes.
std::vector<std::string> line(const std::string& ord, const std::string& cust, const std::string& bar,
                              const std::string& qty, const std::string& amt, const std::string& price = "10000",
                              const std::string& rate = "60", const std::string& date = "2024/03/05") {
    // Only the values a test varies are parameters. The last two cells are the two notes, which
    // the reading joins with a space into "메모 둘".
    return {ord, cust, "고객", date, "", "01", "", bar, "책", price, qty, rate, amt, "", "",
            "홍길동", "010-1111-2222", "02-333-4444", "06000", "서울 어딘가", "메모", "둘"};
}

// Builds the sheet so that rows[0] lands on worksheet row 2 under the heading. A reported bad row
// is therefore the index in rows plus 2.
QString writeXlsx(const QString& path, const Cells& rows) {
    lxw_workbook* wb = workbook_new(QFile::encodeName(path).constData());
    lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
    worksheet_write_string(ws, 0, 0, "주문번호", nullptr);
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size(); ++c)
            if (!rows[r][c].empty()) worksheet_write_string(ws, lxw_row_t(r + 1), lxw_col_t(c), rows[r][c].c_str(), nullptr);
    // Closing is what writes the file to disk and frees the workbook, so the path can be read only
    // after this call.
    workbook_close(wb);
    return path;
}
// Takes the rows by value because the heading row is inserted into them; the caller's list stays
// as it was and can still be counted afterwards.
QString writeXls(const QString& path, Cells rows) {
    rows.insert(rows.begin(), {"주문번호"});
    dxtest::WriteXls(path, rows);
    return path;
}

class CustOrders : public ::testing::Test {
protected:
    void SetUp() override {
        dx::CommonObj = &common;
        // Popups are answered at once so no test waits for a user. The input box gets a text to
        // search by, all others get yes, and each message is kept for the assertions.
        previous = dx::SetPopupResponder([this](const dx::PopupRequest& r) {
            said << r.message;
            if (!r.detail.isEmpty()) details << r.detail;
            if (r.routine == dx::PopupRoutine::InputBoxEx) return dx::PopupAnswer{dx::mrOk, QStringLiteral("교보")};
            return dx::PopupAnswer{dx::mrYes, {}};
        });
        cleanSlips();
        // Gives four partners the codes the workbooks use. C-1 and C-2 each name one partner,
        // while 00020003 and 00020004 share C-TWICE, which makes that code ambiguous.
        dxtest::superExec("UPDATE dx_cust_mst SET old_code = CASE cust_code WHEN '00020001' THEN 'C-1'"
                          " WHEN '00020002' THEN 'C-2' ELSE 'C-TWICE' END"
                          " WHERE pub_code = '001002' AND cust_code IN ('00020001', '00020002', '00020003', '00020004')");
        dxtest::loginAs(dm, "VT0001");
        dx::DMF = &dm;
        dx::docbase::DocDialogs d;
        // Stands in for the lookup dialog: the request is kept so its SQL can be checked, and the
        // answer has the form code^name.
        d.find = [this](const dx::pattern::FindRequest& r) {
            lookups << r;
            return QStringLiteral("00020005^교보서점");
        };
        dx::docbase::SetDialogs(d);
        // The mode and key are copied at the moment the editor would open, since both are shared
        // variables that later code may change.
        dx::TPBP0220F::SetPartnerEditor([this](QWidget*) { opened << dx::ShareMode + u' ' + dx::ShareKey; });
    }
    void TearDown() override {
        if (HasFailure())
            for (const QString& m : said + details)
                std::fprintf(stderr, "said: %s\n", m.toUtf8().constData());
        // The screen goes first, while the data module, the common object and the replaced dialogs
        // it may use are still in place. In tests without a screen the pointer is null and the
        // delete does nothing.
        delete screen;
        dx::TPBP0220F::SetPartnerEditor({});
        dx::batchbase::ResetUploadFileChooser();
        dx::docbase::ResetDialogs();
        dx::SetPopupResponder(previous);
        dx::DMF = nullptr;
        dx::CommonObj = nullptr;
        dx::ClearSession();
        cleanSlips();
        dxtest::superExec("UPDATE dx_cust_mst SET old_code = NULL WHERE pub_code = '001002' AND old_code LIKE 'C-%'");
        dxtest::superExec("DELETE FROM dx_good_mst WHERE pub_code = '001002' AND good_code LIKE '010029999900%'");
    }
    co::ReadResult read(const QString& path) {
        return co::ReadOrderBook(dm.Request1, dx::workbook::ReadActiveSheet(path), QString::fromStdString(kPub));
    }
    // Refills the dataset from the reading before each save, so one reading can be saved twice
    // with different completion flags.
    co::SaveResult save(const co::ReadResult& r, const char* compYn) {
        co::FillLines(rows, r.lines);
        return co::SaveOrderBook(dm.Request1, QString::fromStdString(kPub), QString::fromLatin1(compYn), rows,
                                 QStringLiteral("VT0001"), QStringLiteral("001"));
    }
    // Condenses the day's slips into one string in slip-number order, each as
    // customer:flag:class:order:lines. A slip of 3 copies at 3333 and 2 at 2 ends in "3x3333,2x2".
    std::string slips() {
        return sv("SELECT string_agg(h.cust_code || ':' || h.comp_yn || ':' || h.sal_type || ':' || h.pub_ordno || ':' ||"
                  " (SELECT string_agg(d.qty::int || 'x' || d.out_price::int, ',' ORDER BY d.line_num) FROM dx_trx_dtl d"
                  "   WHERE d.header_id = h.header_id), ' ' ORDER BY h.trx_num)"
                  " FROM dx_trx_hdr h WHERE h.trx_date = '20240305' AND h.pub_code = '001002'");
    }

    dx::TDMF dm;
    dx::TCommon common;
    dx::mw::Dataset rows;
    // Set only by the screen test; held here rather than in the test so that TearDown deletes it
    // even when an assertion leaves the test early.
    dx::TPBP0220F* screen = nullptr;
    QTemporaryDir dir;
    QStringList said, details, opened;
    QList<dx::pattern::FindRequest> lookups;
    dx::PopupResponder previous;
};

} // namespace

TEST_F(CustOrders, ReadingMatchesCustomersOnceAnOrderAndBooksByExactBarcode) {
    dxtest::superExec("INSERT INTO dx_good_mst (pub_code, good_code, bar_code, book_name, price, use_yn, tax_yn)"
                      " VALUES ('001002', '010029999901', '9790000000001', '쌍둥이', 7000, 'Y', 'N'),"
                      " ('001002', '010029999902', '9790000000001', '쌍둥이', 7000, 'Y', 'N')");
    const auto r = read(writeXlsx(dir.filePath("a.xlsx"),
                                  {line("A1", "C-1", barOf(1), "3", "10000", "12000", "55"),
                                   line("A1", "C-2", barOf(2), "2", "5"),          // one slip, first row's customer
                                   line("A1", "", barOf(3), "1", "1"),             // no customer code: skipped
                                   line("B1", "C-TWICE", barOf(4), "1", "1"),      // the code of two partners
                                   line("B1", "C-TWICE", "9790000000001", "1", "1"), // the barcode of two books
                                   line("C1", "C-2", barOf(5).substr(0, 12), "1", "1"), // a prefix is no match
                                   line("", "C-1", barOf(6), "1", "1"),            // ends the reading
                                   line("D1", "C-1", barOf(7), "1", "1")}));
    ASSERT_EQ(r.badRow, 0);
    // Of eight rows five remain: the third has no customer code, the seventh has no order number,
    // and the eighth comes after that end.
    ASSERT_EQ(r.lines.size(), 5u);
    const auto& a = r.lines[0];
    EXPECT_TRUE(a.firstOfOrder);
    EXPECT_EQ(a.trxDate, u"20240305");
    EXPECT_EQ(a.custCode, u"00020001");
    EXPECT_EQ(a.goodCode, QString::fromStdString(book(1)));
    // The workbook's price and rate, not the master's; 10000 / 3 and 5 / 2 rounded half to even.
    EXPECT_EQ(a.price, 12000);
    EXPECT_EQ(a.outRate, 55);
    // The unit price comes from amount and copies alone; price times rate would have given 12000 x
    // 55% = 6600.
    EXPECT_EQ(a.outPrice, 3333);
    // The second row carries C-2 but belongs to A1, so it keeps the partner matched for the
    // order's first row.
    EXPECT_EQ(r.lines[1].custCode, u"00020001");
    EXPECT_FALSE(r.lines[1].firstOfOrder);
    EXPECT_EQ(r.lines[1].outPrice, 2);
    EXPECT_EQ(r.lines[2].custYn, u"N");
    EXPECT_EQ(r.lines[2].custCode, ct::unmatchedCust);
    EXPECT_EQ(r.lines[3].bookYn, u"N");
    // A line without a book loses its price as well, although the workbook gave 10000.
    EXPECT_EQ(r.lines[3].price, 0);
    // The line of C1 has the first twelve characters of a real barcode, which must not be taken
    // for the whole.
    EXPECT_EQ(r.lines[4].bookYn, u"N");
    EXPECT_EQ(r.unmatched, 1 + 1 + 1); // customer B1 once, two books
    EXPECT_EQ(r.lines[4].comments, u"메모 둘");
}

TEST_F(CustOrders, ABadRowIsNamedByItsRowAndLoadsNothingFromEitherFormat) {
    struct Case {
        const char* file;
        Cells rows;
    };
    const Case cases[] = {
        {"text.xlsx", {line("A1", "C-1", barOf(1), "2", "10"), line("A2", "C-1", barOf(2), "다섯", "10")}},
        {"zero.xls", {line("A1", "C-1", barOf(1), "2", "10"), line("A2", "C-1", barOf(2), "0", "10")}},
        {"amount.xls", {line("A1", "C-1", barOf(1), "2", "열")}},
    };
    for (const Case& c : cases) {
        const QString path = dir.filePath(QString::fromLatin1(c.file));
        const auto r = read(QString::fromLatin1(c.file).endsWith(".xls") ? writeXls(path, c.rows) : writeXlsx(path, c.rows));
        // In each case the faulty row is the last one, and the heading counts as row 1: two data
        // rows give row 3, one gives row 2.
        EXPECT_EQ(r.badRow, int(c.rows.size()) + 1) << c.file;
        EXPECT_EQ(r.badOrder, QString::fromStdString(c.rows.back()[0])) << c.file;
        // The rows before the bad one are dropped too, so a workbook is loaded whole or not at
        // all.
        EXPECT_TRUE(r.lines.empty()) << c.file;
    }
}

TEST_F(CustOrders, OrdersBecomeOneSlipEachByAdjacentOrderNumberConfirmedOrFinishedAsChosen) {
    // A1 returns after B1 on purpose. Orders are split where the number changes from one row to
    // the next, so these four rows make three slips and not two.
    const auto r = read(writeXls(dir.filePath("s.xls"), {line("A1", "C-1", barOf(1), "3", "10000"),
                                                         line("A1", "C-2", barOf(2), "2", "5"),
                                                         line("B1", "C-2", barOf(3), "1", "700"),
                                                         line("A1", "C-1", barOf(4), "4", "400")}));
    ASSERT_EQ(r.unmatched, 0);
    const auto s = save(r, "Y");
    ASSERT_TRUE(s.ok) << s.message.toStdString() << s.detail.toStdString();
    EXPECT_EQ(s.slips, 3);
    // The C-2 of the second row does not show, as its slip belongs to the first row's partner. The
    // last slip has 400 / 4 = 100 a copy.
    EXPECT_EQ(slips(), "00020001:Y:5:A1:3x3333,2x2 00020002:Y:5:B1:1x700 00020001:Y:5:A1:4x100");
    EXPECT_EQ(sv("SELECT delivery_name || delivery_hp || delivery_post FROM dx_trx_hdr WHERE trx_date = '20240305'"
                 " ORDER BY trx_num LIMIT 1"), "홍길동010-1111-222206000");
    // The checks select by date, so the slips of the first save must go before the second one is
    // judged.
    cleanSlips();
    ASSERT_TRUE(save(r, "C").ok);
    EXPECT_EQ(sv("SELECT string_agg(DISTINCT comp_yn, '') FROM dx_trx_hdr WHERE trx_date = '20240305'"), "C");
}

TEST_F(CustOrders, AFailingLineOrABadDateRollsBackEverySlipOfTheRun) {
    const auto r = read(writeXlsx(dir.filePath("f.xlsx"), {line("A1", "C-1", barOf(1), "3", "300"),
                                                           line("B1", "C-1", barOf(2), "2", "200")}));
    co::FillLines(rows, r.lines);
    // The book left the catalogue after the reading: the server refuses the line.
    rows.last();
    // The last line is the one spoiled, so order A1 has already been handled in the run when the
    // failure comes and its removal can be seen.
    rows.edit();
    rows.fieldByName("GOOD_CODE").setValue(QStringLiteral("010020000000"));
    rows.post();
    auto s = co::SaveOrderBook(dm.Request1, QString::fromStdString(kPub), "Y", rows, "VT0001", "001");
    EXPECT_FALSE(s.ok);
    EXPECT_TRUE(s.message.contains(QStringLiteral("도서정보가 없습니다"))) << s.message.toStdString();
    EXPECT_EQ(sv("SELECT count(*) FROM dx_trx_hdr WHERE trx_date = '20240305'"), "0");
    // The failed save must close its transaction, because the next save below runs on the same
    // connection.
    EXPECT_FALSE(dm.Request1.inTransaction());
    // A date edited into no date.
    co::FillLines(rows, r.lines);
    rows.last();
    rows.edit();
    // The refill above restored the book code, so the month 13 is the only fault left. The message
    // names the date without its slashes, as 20241301.
    rows.fieldByName("TRX_DATE").setValue(QStringLiteral("2024/13/01"));
    rows.post();
    s = co::SaveOrderBook(dm.Request1, QString::fromStdString(kPub), "Y", rows, "VT0001", "001");
    EXPECT_EQ(s.message, ct::badDate("20241301"));
    // Order A1 still has the valid date 20240305, so a slip left over from the run would be
    // counted here.
    EXPECT_EQ(sv("SELECT count(*) FROM dx_trx_hdr WHERE trx_date = '20240305'"), "0");
}

TEST_F(CustOrders, TheScreenFiltersUnmatchedLinesRefusesTheSaveAndOpensThePartnerDialog) {
    screen = new dx::TPBP0220F;
    screen->show();
    screen->cmb_pub_code->setCurrentIndex(screen->cmb_pub_code->findData(QString::fromStdString(kPub)));
    const QString path = writeXlsx(dir.filePath("u.xlsx"), {line("A1", "C-1", barOf(1), "1", "100"),
                                                            line("B1", "C-9", barOf(2), "1", "100")});
    dx::batchbase::SetUploadFileChooser([path](QWidget*) { return path; });
    screen->btn_fileClick();
    EXPECT_EQ(said.last(), ct::unmatched);
    // After the reading only the line of C-9 is listed, since C-1 and both books were matched.
    EXPECT_EQ(screen->view->rowCount(), 1);
    screen->btn_saveClick();
    EXPECT_EQ(said.last(), ct::custUnmatched);
    // The refused save lifts the filter, so both lines are back and the unmatched one, at index 1,
    // has the focus. The partner button below works on that focused line.
    EXPECT_EQ(screen->view->rowCount(), 2);
    EXPECT_EQ(screen->view->focusedRow(), 1);
    screen->btn_custClick();
    ASSERT_EQ(opened.size(), 1);
    // The key joins the publisher with the code part of the lookup's answer; the name after the ^
    // is left off.
    EXPECT_EQ(opened.last(), QStringLiteral("U 001002^00020005"));
    EXPECT_TRUE(lookups.last().sql.contains("ACTIVE_FLAG = 'Y'"));
    screen->view->setFocusedRow(0);
    screen->btn_custClick();
    EXPECT_EQ(said.last(), ct::alreadyMatched);
    // The receiver's fields are edited in place; the match flags are derived and stay as read.
    QAbstractItemModel* m = screen->view->model();
    // The view's column index is turned into the model's own before the model is addressed,
    // because the two need not agree.
    const int hp = screen->view->logicalOf(screen->view->columnIndex(QStringLiteral("ORD_TAK_HP")));
    const int match = screen->view->logicalOf(screen->view->columnIndex(QStringLiteral("CUST_YN")));
    EXPECT_TRUE(m->setData(m->index(1, hp), QStringLiteral("010-0000-0000")));
    EXPECT_FALSE(m->setData(m->index(1, match), QStringLiteral("Y")));
    // Reads the dataset behind the grid, which shows that the edit reached the rows to be saved
    // and not just the display.
    EXPECT_EQ(screen->qr_lines.valueAt(1, int(screen->qr_lines.fieldNames().indexOf("ORD_TAK_HP"))).toString(),
              u"010-0000-0000");
    EXPECT_EQ(screen->qr_lines.valueAt(1, int(screen->qr_lines.fieldNames().indexOf("CUST_YN"))).toString(), u"N");
    EXPECT_EQ(sv("SELECT count(*) FROM dx_trx_hdr WHERE trx_date = '20240305'"), "0");
}
