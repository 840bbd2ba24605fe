// Receipts and issues by book: the running stock of the worked example on the screen, the partners
// behind a day, the multi-book selection, the required publisher, the default period, and the
// period and document members.
#include "fixture.h"

#include "bases/inquiryframe/bookselection.h"
#include "bases/inquiryframe/inquirytexts.h"
#include "inquiries/stockmovescreens.h"
#include "inquiries/stocktexts.h"
#include "platform/formatfloat.h"
#include "platform/grid/gridview.h"
#include "platform/modelroles.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace {

// A confirmed document of the fixture's first book (price 10000) in warehouse "1": written as
// the cluster's superuser, confirmed through the family's procedure by the staff session.
void doc(dx::mw::Connection& staff, const std::string& kind, const std::string& day, const std::string& num, int qty,
         const std::string& cust = "INQTC001", const std::string& inGb = "1") {
    // The header id joins kind, day, publisher and number: the receipt of January 31st becomes
    // IB203401310010020001. Two documents of one kind and day therefore need different numbers.
    const std::string id = kind + day + "001002" + num;
    // One value list serves the detail tables of all three kinds, so their column lists below must
    // keep this order. The amount follows from the quantity: 3 copies give 3 * 10000 = 30000.
    const std::string line = "'" + id + "', '001002', '" + day + "', '" + num + "', '0001', 'INQT00000001', '999999', 10000, " +
                             std::to_string(qty) + ", " + std::to_string(qty * 10000) + ", 'N'";
    // Each branch writes an unconfirmed header, then its line, and calls the procedure last, when
    // the document it confirms is complete. A receipt has no partner, so cust is not used here.
    if (kind == "IB") {
        qfx::sx("INSERT INTO po_rcv_hdr (header_id, pub_code, trx_date, rcv_num, in_type, in_gb, comp_yn, cancel_yn)"
                " VALUES ('" + id + "', '001002', '" + day + "', '" + num + "', '2', '" + inGb + "', 'N', 'N')");
        qfx::sx("INSERT INTO po_rcv_trx (header_id, pub_code, trx_date, rcv_num, line_num, good_code, loc_code, price,"
                " qty, amt, cancel_yn) VALUES (" + line + ")");
        staff.exec(QString::fromStdString("SELECT po_rcv_hdr_comp('" + id + "', 'Y', 'VT0001')"));
    } else if (kind == "CH") {
        qfx::sx("INSERT INTO dx_trx_hdr (header_id, pub_code, trx_date, trx_num, cust_code, in_gb, comp_yn, cancel_yn)"
                " VALUES ('" + id + "', '001002', '" + day + "', '" + num + "', '" + cust + "', '" + inGb + "', 'N', 'N')");
        qfx::sx("INSERT INTO dx_trx_dtl (header_id, pub_code, trx_date, trx_num, line_num, good_code, loc_code, price,"
                " qty, amt, cancel_yn) VALUES (" + line + ")");
        staff.exec(QString::fromStdString("SELECT dx_trx_hdr_comp('" + id + "', 'Y', '001', 'VT0001')"));
    } else {
        // Whatever is neither IB nor CH is written as a return, so a mistyped kind ends up here
        // without an error.
        qfx::sx("INSERT INTO dx_ret_hdr (header_id, pub_code, ret_date, ret_num, cust_code, in_gb, comp_yn, cancel_yn)"
                " VALUES ('" + id + "', '001002', '" + day + "', '" + num + "', '" + cust + "', '" + inGb + "', 'N', 'N')");
        qfx::sx("INSERT INTO dx_ret_dtl (header_id, pub_code, ret_date, ret_num, line_num, good_code, loc_code, price,"
                " qty, amt, cancel_yn) VALUES (" + line + ")");
        staff.exec(QString::fromStdString("SELECT dx_ret_hdr_comp('" + id + "', 'Y', 'VT0001', '001')"));
    }
}

// Ten good copies before February 2034; 3 out on the 2nd, 2 returned on the 5th.
void workedExample(dx::mw::Connection& staff) {
    qfx::book(1, "Alpha QBook", 10000);
    qfx::book(2, "Beta QBook", 12000);
    // The same customer code exists under two publishers with different names. A query that joined
    // partners by code alone would show the wrong name or a second row.
    qfx::sx("INSERT INTO dx_cust_mst (pub_code, cust_code, cust_name) VALUES ('001002', 'INQTC001', '가 시험서점'),"
            " ('001003', 'INQTC001', '다른 출판사 서점')");
    // The receipt is dated the day before the searched period, so its ten copies reach the screens
    // as carried-over stock and not as a movement of February.
    doc(staff, "IB", "20340131", "0001", 10);
    doc(staff, "CH", "20340202", "0001", 3);
    doc(staff, "BP", "20340205", "0001", 2);
}

// Every candidate of a pick is ticked.
std::optional<QList<dx::inquiry::PickedBook>> tickAll(dx::TDMF& dm, const dx::mw::SqlRequest& r,
                                                      QList<dx::mw::SqlRequest>* seen) {
    // Recorded before the query runs, so a pick that finds nothing is still listed, and an empty
    // list proves that the picker was not reached.
    seen->append(r);
    dx::mw::Query q(&dm.Request1);
    q.setSql(r.text());
    for (const auto& p : r.params)
        q.addParam(p.first, p.second);
    q.open();
    // No candidates are reported as no choice at all, which is different from a choice of zero
    // books.
    if (q.isEmpty()) return std::nullopt;
    QList<dx::inquiry::PickedBook> out;
    for (q.first(); !q.eof(); q.next())
        out << dx::inquiry::PickedBook{q.fieldByName(QStringLiteral("GOOD_CODE")).asString(),
                                       q.fieldByName(QStringLiteral("BOOK_NAME")).asString()};
    return out;
}

template <class S>
class MovesTest : public qfx::ScreenTest<S> {
protected:
    void SetUp() override {
        qfx::ScreenTest<S>::SetUp();
        // The picker is shared by the whole program and this one captures the fixture, so the one
        // it replaces is kept here and put back in TearDown() before the fixture is destroyed.
        previousPicker = dx::inquiry::SetBookPicker(
            [this](const dx::mw::SqlRequest& r) { return tickAll(this->dm, r, &picks); });
    }
    void TearDown() override {
        dx::inquiry::SetBookPicker(previousPicker);
        qfx::ScreenTest<S>::TearDown();
    }
    void period(int fromDay, int toDay) {
        this->screen->dtm_fdate->setDate(QDate(2034, 2, fromDay));
        this->screen->dtm_tdate->setDate(QDate(2034, 2, toDay));
    }
    void pickBooks(const char* typed) {
        // The parameter hides the fixture's member of the same name, hence this->. The text is
        // stored first because Pick() runs at once.
        this->typed = QString::fromUtf8(typed);
        this->screen->books->Pick();
    }
    // The worked example's first book searched over February 1st to 5th.
    void searchWorkedExample() {
        // The order matters: a pick is refused until a publisher is chosen, and the period is set
        // after opening because the screen opens with the server's current month.
        workedExample(this->dm.Request1);
        this->openScreen();
        this->choosePublisher("001002", "한빛나래출판");
        period(1, 5);
        pickBooks("alpha");
        this->screen->Search();
    }
    dx::inquiry::BookPicker previousPicker;
    QList<dx::mw::SqlRequest> picks;
};

using ByDayTest = MovesTest<dx::TPCP0050F>;

TEST_F(ByDayTest, WorkedExampleRunsTheStockDayByDay) {
    searchWorkedExample();
    EXPECT_EQ(column("DTRX_DATE"), (QStringList{QStringLiteral("2034.01.31"), QStringLiteral("2034.02.02"),
                                                QStringLiteral("2034.02.05")}));
    // Ten carried over, 10 - 3 = 7 after the issue, and still 7 after the return: the two returned
    // copies go to the other stock, which rises from 0 to 2 in DB_QTY_END.
    EXPECT_EQ(column("DA_QTY_END"), (QStringList{QStringLiteral("10"), QStringLiteral("7"), QStringLiteral("7")}));
    EXPECT_EQ(column("DB_QTY_END"), (QStringList{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("2")}));
    // The title stands on the first row of a book only; the rows below it stay blank.
    EXPECT_EQ(column("DBOOK_NAME"), (QStringList{QStringLiteral("Alpha QBook"), QString(), QString()}));
    EXPECT_FALSE(screen->ColumnVisible(QStringLiteral("MOV_CHUL")));
    qfx::shoot(screen, "bybook.png");
}

// The footer adds up each summed column over the rows shown (the carry-over row among them), and
// the painted grid has each cell's right and bottom line.
TEST_F(ByDayTest, FooterSumsTheRowsShownAndEveryCellHasItsLines) {
    searchWorkedExample();
    dx::grid::GridView* grid = screen->gridView();
    QApplication::processEvents();
    ASSERT_EQ(grid->rowCount(), 3);
    EXPECT_EQ(grid->footerText(grid->columnIndex(QStringLiteral("CHULGO")), 0), QStringLiteral("3"));
    EXPECT_EQ(grid->footerText(grid->columnIndex(QStringLiteral("BANPUM")), 0), QStringLiteral("2"));
    int summed = 0;
    for (int c = 0; c < grid->columnCount(); ++c) {
        const dx::grid::GridColumn& col = grid->column(c);
        // Only columns whose first footer line is a sum are compared; columns without a footer or
        // with another kind of summary are skipped.
        if (col.footer.isEmpty() || col.footer[0].kind != dx::grid::SummaryKind::Sum) continue;
        double sum = 0;
        // Adds the raw values, not the displayed texts, and formats the total with the column's
        // own footer format, so separators and blanked zeros cannot disturb the comparison.
        for (int r = 0; r < grid->rowCount(); ++r)
            sum += grid->rawValue(r, c).toDouble();
        EXPECT_EQ(grid->footerText(c, 0), dx::FormatFloat(col.footer[0].format, sum)) << col.fieldName.toStdString();
        ++summed;
    }
    // Without this lower bound the loop would pass even if no column had a sum footer.
    EXPECT_GE(summed, 9) << "the measures are summed";

    const QImage shot = grid->viewport()->grab().toImage();
    const QColor line = grid->gridLineColor();
    for (int r = 0; r < grid->rowCount(); ++r)
        for (int c = 0; c < grid->columnCount(); ++c) {
            if (!grid->column(c).visible) continue;
            // The grid's column number and the model's can differ, so logicalOf() translates
            // before the cell's rectangle is asked for.
            const QRect cell = grid->visualRect(grid->model()->index(r, grid->logicalOf(c)));
            // A cell that runs past the right edge has no right line in the picture; valid x
            // positions end at width - 1.
            if (cell.right() >= shot.width()) continue;
            // QRect::right() and bottom() are the last pixels inside the cell, so the line belongs
            // to the cell itself. Sampling at mid-height and mid-width keeps clear of the corners,
            // where both lines meet.
            EXPECT_EQ(shot.pixelColor(cell.right(), cell.center().y()), line) << "right line, row " << r << ", column " << c;
            EXPECT_EQ(shot.pixelColor(cell.center().x(), cell.bottom()), line) << "bottom line, row " << r << ", column " << c;
        }
}

// The statement names the fields it reads: every column of the grid is among them.
TEST_F(ByDayTest, ReadsEveryFieldTheGridShows) {
    searchWorkedExample();
    // The names come from the dataset's own header data and both sides are put in capitals, so
    // only a field the statement does not return fails here.
    QAbstractItemModel* m = screen->qr_main01().model();
    QStringList read;
    for (int c = 0; c < m->columnCount(); ++c)
        read << m->headerData(c, Qt::Horizontal, dx::FieldNameRole).toString().toUpper();
    const dx::grid::GridView* grid = screen->gridView();
    ASSERT_GT(grid->columnCount(), 0);
    for (int c = 0; c < grid->columnCount(); ++c)
        EXPECT_TRUE(read.contains(grid->column(c).fieldName.toUpper())) << grid->column(c).fieldName.toStdString();
}

TEST_F(ByDayTest, DoubleClickShowsThePartnersOfTheRowsPublisherAndWarehouseOnly) {
    searchWorkedExample();
    screen->qr_main01().setCurrentRow(0);
    screen->GridDoubleClick();
    EXPECT_TRUE(lookups.isEmpty()) << "a book's first row opens nothing";
    // Row 1 is the issue of February 2nd, the first row that has a partner behind it; row 0 only
    // carries stock over.
    screen->qr_main01().setCurrentRow(1);
    screen->GridDoubleClick();
    ASSERT_EQ(lookups.size(), 1);
    const dx::pattern::FindRequest& r = lookups[0];
    EXPECT_EQ(r.fcId, QStringLiteral("PCP0050"));
    EXPECT_EQ(r.mode, QStringLiteral("Y"));
    // Publisher, warehouse, book and day, in the order of paramNames: the two lists are matched by
    // position.
    EXPECT_EQ(r.paramValues, QStringLiteral("001002^1^INQT00000001^20340202"));
    dx::mw::Query q(&dm.Request1);
    q.setSql(r.sql);
    // Token positions count from 1, so the loop runs up to and including paramCount. Running the
    // captured statement proves that it is valid and keeps to one publisher's partner.
    for (int i = 1; i <= r.paramCount; ++i)
        q.addParam(dx::GetToken(r.paramNames, i), dx::GetToken(r.paramValues, i));
    q.open();
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.fieldByName(QStringLiteral("CUST_NAME")).asString(), QStringLiteral("가 시험서점"));
}

TEST_F(ByDayTest, SearchAndBookSelectionNeedAPublisher) {
    openScreen();
    screen->Search();
    EXPECT_TRUE(said.contains(dx::inquiry::texts::choosePublisher));
    EXPECT_FALSE(screen->searched());
    // Both refusals use the same message; without clearing, the one from Search() would satisfy
    // the check on the pick.
    said.clear();
    pickBooks("alpha");
    EXPECT_TRUE(said.contains(dx::inquiry::texts::choosePublisher));
    EXPECT_TRUE(picks.isEmpty());
}

TEST_F(ByDayTest, TitleTypedWithBlanksInLowerCaseIsFoundAndChoicesAccumulateUntilCleared) {
    workedExample(dm.Request1);
    openScreen();
    choosePublisher("001002", "한빛나래출판");
    pickBooks(" alpha q book ");
    ASSERT_EQ(picks.size(), 1);
    EXPECT_EQ(picks[0].param(QStringLiteral("BOOK_NAME")).toString(), QStringLiteral("ALPHAQBOOK"));
    EXPECT_EQ(screen->books->codes(), QStringList{QStringLiteral("INQT00000001")});
    EXPECT_EQ(screen->books->edt_book_name->text(), QStringLiteral("'Alpha QBook'"));
    EXPECT_TRUE(screen->books->btn_clear->isVisibleTo(screen));
    // A second pick adds to the first. The field then shows the first title and the number of the
    // others: 2 books give 2 - 1 = 1 after the title.
    pickBooks("beta");
    EXPECT_EQ(screen->books->count(), 2);
    EXPECT_EQ(screen->books->edt_book_name->text(), QStringLiteral("'Alpha QBook'외1건"));
    period(1, 5);
    screen->Search();
    EXPECT_TRUE(column("GOOD_CODE").contains(QStringLiteral("INQT00000001")));
    EXPECT_FALSE(column("GOOD_CODE").contains(QStringLiteral("INQT00000002"))) << "no movement, no stock";
    screen->books->btn_clear->click();
    EXPECT_EQ(screen->books->count(), 0);
    EXPECT_EQ(screen->books->edt_book_name->text(), dx::inquiry::texts::bookPrompt);
    EXPECT_FALSE(screen->books->btn_clear->isVisibleTo(screen));
    // With nothing chosen the parameter is null and not an empty list of codes.
    EXPECT_TRUE(screen->books->codesParam().isNull());
}

TEST_F(ByDayTest, PeriodStartsOnTheFirstOfTheServersMonth) {
    openScreen();
    // Today is asked of the database server, so the check also holds on a machine whose own date
    // differs.
    const QDate today = QDate::fromString(qfx::qv("SELECT to_char(current_date, 'YYYYMMDD')"), QStringLiteral("yyyyMMdd"));
    EXPECT_EQ(screen->dtm_fdate->date(), QDate(today.year(), today.month(), 1));
    EXPECT_EQ(screen->dtm_tdate->date(), today);
}

using ByPeriodTest = MovesTest<dx::TPCP0030F>;

TEST_F(ByPeriodTest, ClosingStockAndTheConvertedColumnsWhileTicked) {
    workedExample(dm.Request1);
    openScreen();
    EXPECT_FALSE(screen->ColumnVisible(QStringLiteral("A_QTY_END_H")));
    EXPECT_TRUE(screen->lbl_formula_a->isVisibleTo(screen));
    // The box is ticked before any search: showing the converted columns does not depend on loaded
    // data.
    screen->chk_change->setChecked(true);
    EXPECT_TRUE(screen->ColumnVisible(QStringLiteral("HWAN_CNT")));
    EXPECT_TRUE(screen->ColumnVisible(QStringLiteral("B_QTY_END_H")));
    screen->chk_change->setChecked(false);
    EXPECT_FALSE(screen->ColumnVisible(QStringLiteral("A_QTY_END_H")));
    choosePublisher("001002", "한빛나래출판");
    period(1, 5);
    pickBooks("alpha");
    screen->Search();
    ASSERT_EQ(screen->qr_main01().recordCount(), 1);
    EXPECT_EQ(column("A_QTY_END"), QStringList{QStringLiteral("7")});
    EXPECT_EQ(column("B_QTY_END"), QStringList{QStringLiteral("2")});
    // Both stocks are valued at the book's price: (7 + 2) * 10000 = 90000.
    EXPECT_EQ(column("STOC_AMT"), QStringList{QStringLiteral("90000")});
}

using ByDocumentTest = MovesTest<dx::TPCP0290F>;

TEST_F(ByDocumentTest, EachSlipIsARowWithItsPartner) {
    workedExample(dm.Request1);
    // A second slip for the same day and partner: it must get its own row, with the stock running
    // from 7 to 6 between the two.
    doc(dm.Request1, "CH", "20340202", "0002", 1);
    openScreen();
    choosePublisher("001002", "한빛나래출판");
    period(1, 5);
    pickBooks("alpha");
    screen->Search();
    // The first row is the carried-over stock, the two rows of type 3 are the issues and the row
    // of type 4 is the return. Only the issues have an issue amount: 3 * 10000 and 1 * 10000.
    EXPECT_EQ(column("TRX_TYPE"), (QStringList{QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("3"),
                                               QStringLiteral("4")}));
    EXPECT_EQ(column("CUST_NAME"), (QStringList{QString(), QStringLiteral("가 시험서점"), QStringLiteral("가 시험서점"),
                                                QStringLiteral("가 시험서점")}));
    EXPECT_EQ(column("DA_QTY_END"), (QStringList{QStringLiteral("10"), QStringLiteral("7"), QStringLiteral("6"),
                                                 QStringLiteral("6")}));
    EXPECT_EQ(column("CHULGO_AMT"), (QStringList{QStringLiteral("0"), QStringLiteral("30000"), QStringLiteral("10000"),
                                                 QStringLiteral("0")}));
}

} // namespace
