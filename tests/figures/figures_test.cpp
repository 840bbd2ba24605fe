// The month and day figures on the screen: the daily outbound's footer lines and averages over
// every day of the period, its printed form as PDF and SVG, its month picker; the monthly book
// transactions' grand total in the footer; the daily sheet's warehouses; the cumulative totals
// from a closed month; and the computed texts of the printed summary.
#include "inquiries/fixture.h"

#include "bases/inquiryframe/inquirytexts.h"
#include "dialogs/calendarmonth.h"
#include "dialogs/labelprinter.h"
#include "figures/booktrxscreens.h"
#include "figures/dailyoutboundscreen.h"
#include "figures/dailysheetscreen.h"
#include "figures/figures.h"
#include "platform/grid/gridview.h"
#include "platform/report/printers.h"
#include "core/reportoutput.h"
#include "platform/report/report.h"
#include "reports/dailyoutboundreport.h"
#include "support/criteriaorder.h"
#include "support/serverclock.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <cmath>

namespace {

// The tests' own publisher of the staff's group, with no stock of the demo's behind it.
const char* const kPub = "001096";
// Must stay the same as the name publisher() writes, since the printed heading and the proposed
// file name are checked against it.
const char* const kPubName = "수불시험출판";

// Removes the publisher, its books, documents, ledger rows and closings (dated in 2035).
void cleanFigures() {
    // Runs before the data is made as well as after the test, so rows left by an interrupted run
    // do not collide with the new ones. Lines go before their headers, books after the rows that
    // name them, and the publisher last.
    qfx::sx("DELETE FROM dx_stock_bal WHERE good_code LIKE 'FIGT%';"
            "DELETE FROM dx_stock_io WHERE good_code LIKE 'FIGT%';"
            "DELETE FROM dx_stock_month WHERE yyyymm LIKE '2035%'; DELETE FROM dx_stock_month_run WHERE yyyymm LIKE '2035%';"
            "DELETE FROM dx_trx_dtl WHERE trx_date LIKE '2035%'; DELETE FROM dx_trx_hdr WHERE trx_date LIKE '2035%';"
            "DELETE FROM po_rcv_trx WHERE trx_date LIKE '2035%'; DELETE FROM po_rcv_hdr WHERE trx_date LIKE '2035%';"
            "DELETE FROM dx_good_mst WHERE good_code LIKE 'FIGT%';"
            "DELETE FROM dx_cust_mst WHERE pub_code = '001096'; DELETE FROM dx_pub_mst WHERE pub_code = '001096'");
}

void publisher() {
    // Group 001 is the one the outbound confirmation is called with, and the single customer is
    // the one doc() picks for each outbound slip.
    qfx::sx("INSERT INTO dx_pub_mst (pub_code, grp_code, pub_name, use_yn, dist_yn)"
            " VALUES ('001096', '001', '수불시험출판', 'Y', 'N');"
            "INSERT INTO dx_cust_mst (pub_code, cust_code, cust_name) VALUES ('001096', 'FIGC0001', '수불 서점')");
}

// A book "FIGT0000000n" of the tests' publisher with its conversion factor.
void book(int n, const std::string& title, int price, const std::string& hwan = "1") {
    // The factor goes into change_num. The number is appended to fixed prefixes, so it must be a
    // single digit: book 1 gets code FIGT00000001 and the 13-digit bar code 8809980000011. The
    // title is put into the SQL as it is and must hold no quote.
    qfx::sx("INSERT INTO dx_good_mst (pub_code, good_code, bar_code, book_name, price, use_yn, change_num, new_date)"
            " VALUES ('001096', 'FIGT0000000" + std::to_string(n) + "', '88099800000" + std::to_string(n) + "1', '" +
            title + "', " + std::to_string(price) + ", 'Y', " + hwan + ", '20341201')");
}

// One document line. The price is given apart from the book's own and is what the line's amount is
// computed from.
struct Line {
    int book;
    int price;
    int qty;
};

// A receipt ("IB") or an outbound slip ("CH") of the tests' publisher with its lines, written as the
// cluster's superuser and confirmed by the staff session.
void doc(dx::mw::Connection& staff, const std::string& kind, const std::string& day, const std::string& num,
         const std::vector<Line>& lines, const std::string& inGb = "1", const std::string& salType = "1") {
    // For example "IB", "20350105", "001096" and "0001" joined. A test must not reuse a number for
    // the same kind and day.
    const std::string id = kind + day + "001096" + num;
    // One list of rows serves both detail tables, because the two inserts below name their columns
    // in the same order. The caller must give at least one line, as an empty VALUES list is not
    // valid SQL.
    std::string values;
    int n = 0;
    for (const Line& l : lines) {
        char ln[12];
        std::snprintf(ln, sizeof ln, "%04d", ++n);
        values += std::string(values.empty() ? "" : ", ") + "('" + id + "', '001096', '" + day + "', '" + num + "', '" +
                  ln + "', 'FIGT0000000" + std::to_string(l.book) + "', '999999', " + std::to_string(l.price) + ", " +
                  std::to_string(l.qty) + ", " + std::to_string(l.qty * l.price) + ", 'N')";
    }
    // Header and lines go in unconfirmed and the database function then confirms them, so the
    // stock is moved by the program's own routine and not by the test. The sales type is used only
    // for outbound slips.
    if (kind == "IB") {
        qfx::sx("INSERT INTO po_rcv_hdr (header_id, pub_code, trx_date, rcv_num, in_type, in_gb, comp_yn, cancel_yn)"
                " VALUES ('" + id + "', '001096', '" + day + "', '" + num + "', '2', '" + inGb + "', 'N', 'N')");
        qfx::sx("INSERT INTO po_rcv_trx (header_id, pub_code, trx_date, rcv_num, line_num, good_code, loc_code, price,"
                " qty, amt, cancel_yn) VALUES " + values);
        staff.exec(QString::fromStdString("SELECT po_rcv_hdr_comp('" + id + "', 'Y', 'VT0001')"));
    } else {
        qfx::sx("INSERT INTO dx_trx_hdr (header_id, pub_code, trx_date, trx_num, cust_code, in_gb, sal_type, out_type,"
                " comp_yn, cancel_yn) VALUES ('" + id + "', '001096', '" + day + "', '" + num + "', (SELECT min(cust_code)"
                " FROM dx_cust_mst WHERE pub_code = '001096'), '" + inGb + "', '" + salType + "', '01', 'N', 'N')");
        qfx::sx("INSERT INTO dx_trx_dtl (header_id, pub_code, trx_date, trx_num, line_num, good_code, loc_code, price,"
                " qty, amt, cancel_yn) VALUES " + values);
        staff.exec(QString::fromStdString("SELECT dx_trx_hdr_comp('" + id + "', 'Y', '001', 'VT0001')"));
    }
}

// Adds the tests' publisher to the screen fixture. Books and documents are left to each test,
// which makes them before its search.
template <class S>
class FiguresTest : public qfx::ScreenTest<S> {
protected:
    void SetUp() override {
        qfx::ScreenTest<S>::SetUp();
        // Cleaned first, because publisher() uses plain inserts that would fail on a row already
        // there.
        cleanFigures();
        publisher();
    }
    void TearDown() override {
        cleanFigures();
        qfx::ScreenTest<S>::TearDown();
    }
    QString footer(const char* field, int row) {
        dx::grid::GridView* v = this->screen->gridView();
        return v->footerText(v->columnIndex(QString::fromLatin1(field)), row).value_or(QStringLiteral("<none>"));
    }
};

// January 2035: ten copies of a plain book and four of a book converted at 0.5 in stock before
// it; three lines of one converted copy out on the 10th; the ten plain copies shipped direct on
// the 16th.
void january(dx::mw::Connection& staff) {
    book(1, "Plain FBook", 10000);
    book(2, "Half FBook", 6000, "0.5");
    // Dated the day before the period, so these copies are opening stock and no movement of
    // January. The receipt comes first, since the slips below take from it.
    doc(staff, "IB", "20341231", "0001", {{1, 10000, 10}, {2, 6000, 4}});
    // Three lines of one copy and not one line of three: at 0.5 each line counts as one converted
    // copy, making 3, while a single line of three would be 1.5 and round to 2.
    doc(staff, "CH", "20350110", "0001", {{2, 6000, 1}, {2, 6000, 1}, {2, 6000, 1}});
    // The last argument is the sales type; 6 makes this slip count as shipped direct.
    doc(staff, "CH", "20350116", "0001", {{1, 10000, 10}}, "1", "6");
}

using DailyOutboundTest = FiguresTest<dx::TPCP0190F>;

TEST_F(DailyOutboundTest, FootersTotalBothLinesAndAverageTheStockOverEveryDay) {
    january(dm.Request1);
    openScreen();
    choosePublisher(kPub, kPubName);
    screen->dtm_trx_mon->setText(QStringLiteral("203501"));
    screen->Search();
    // One row for each day of January, including the many days on which nothing moved.
    ASSERT_EQ(screen->qr_main01().recordCount(), 31);
    EXPECT_EQ(footer("DTRX_DATE", 0), QStringLiteral("일반합계"));
    EXPECT_EQ(footer("DTRX_DATE", 1), QStringLiteral("환산합계"));
    // Three copies on the 10th and ten on the 16th; the direct shipment is part of the outbound
    // total and is also shown by itself.
    EXPECT_EQ(footer("CHULGO_I", 0), QStringLiteral("13"));
    EXPECT_EQ(footer("CHULGO_I", 1), QStringLiteral("13")) << "one converted copy per line";
    EXPECT_EQ(footer("JIKSONG_I", 0), QStringLiteral("10"));
    EXPECT_EQ(footer("TYPE_A_I", 0), QStringLiteral("13"));
    // Good stock 14 for nine days, 11 for six, 1 for sixteen: 208 over 31 days; converted 12, 10, 0.
    EXPECT_EQ(footer("A_QTY_DAY_I", 0), QStringLiteral("7"));
    // 12 converted copies for nine days, 10 for six and 0 for sixteen make 168, and 168 over 31
    // days is 5.4, shown as 5. The plain line is 208 over 31, 6.7, shown as 7.
    EXPECT_EQ(footer("A_QTY_DAY_I", 1), QStringLiteral("5"));
    EXPECT_EQ(screen->v_tot_qty, 13);
    EXPECT_EQ(screen->v_jiksong_qty, 10);
    EXPECT_TRUE(screen->btn_image->isEnabled());
    EXPECT_EQ(screen->cxPageControl1->currentIndex(), 0);
    ASSERT_EQ(screen->qr_main02().recordCount(), 1) << "only the converted book";

    // The printed form takes its data from the result of the search: one entry per day and a table
    // of ready-made texts by label name.
    const dx::DailyOutboundPrint p = screen->ReportData();
    EXPECT_EQ(p.pubName, QStringLiteral("(001096)수불시험출판"));
    EXPECT_EQ(p.period, QStringLiteral("2035-01-01 ~ 2035-01-31"));
    EXPECT_EQ(p.days.size(), 31u);
    EXPECT_EQ(p.labels.value(QStringLiteral("Qr_Chulgo_h")), QStringLiteral("13"));
    EXPECT_EQ(p.labels.value(QStringLiteral("Qr_a_qty_i")), QStringLiteral("7"));
    // The direct copies are taken off the total: 13 less 10 leaves the three of the converted
    // book.
    EXPECT_EQ(p.labels.value(QStringLiteral("Qr_tot_qty")), QStringLiteral("총출고부수 : 13 - 10(직송) = 3"));
    // Title, factor, copies out and converted copies. It is 3 -> 3 and not 3 -> 2 because the
    // rounding was done line by line.
    EXPECT_EQ(p.labels.value(QStringLiteral("Qr_hbook1")), QStringLiteral("Half FBook #0.5: 3 -> 3"));
    EXPECT_EQ(p.labels.value(QStringLiteral("Qr_h_cnt")), QStringLiteral("환산종수 1"));
    qfx::shoot(screen, "dailyoutbound.png");
}

TEST_F(DailyOutboundTest, TheConvertedBooksBrowseAsTheDailyGridDoes) {
    january(dm.Request1);
    openScreen();
    choosePublisher(kPub, kPubName);
    screen->dtm_trx_mon->setText(QStringLiteral("203501"));
    screen->Search();
    ASSERT_EQ(screen->mode(), 10);
    // Moving the focus to the month field takes the screen out of browsing, so the next check
    // cannot pass on a mode left from the daily grid.
    screen->dtm_trx_mon->setFocus();
    ASSERT_EQ(screen->mode(), 1000);
    // The page is shown before its grid takes the focus, since a widget on a hidden page cannot
    // receive it.
    screen->cxPageControl1->setCurrentIndex(1);
    screen->gr_main02DBTableView1->setFocus();
    EXPECT_EQ(screen->mode(), 20);
    // The same commands must be open from the second grid, although it has a mode of its own.
    for (QToolButton* b : {screen->btn_open, screen->btn_excel, screen->btn_print, screen->btn_preview, screen->btn_image})
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
}

TEST_F(DailyOutboundTest, PrintsAfterThePrinterChoiceAndSavesTheImage) {
    january(dm.Request1);
    openScreen();
    choosePublisher(kPub, kPubName);
    screen->dtm_trx_mon->setText(QStringLiteral("203501"));
    screen->Search();
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("daily.pdf"));
    // The replacement answers in place of the printer choice: -1 is a cancelled choice, while an
    // index names a destination. Below, the index is one that prints to the given file.
    dx::setPrintDialog([](QWidget*) { return -1; });
    screen->btn_printClick();
    EXPECT_FALSE(QFile::exists(pdf)) << "a cancelled printer choice prints nothing";
    dx::setPrintDialog([&](QWidget*) { return dx::fileDestinationIndex(pdf); });
    screen->btn_printClick();
    // An empty function takes the replacement away again; it refers to locals of this test and
    // must not outlive them.
    dx::setPrintDialog({});
    QProcess text;
    // Needs the pdftotext program on the path; "-" makes it write to standard output. When it
    // cannot be started the wait fails and the test stops here.
    text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(30000));
    // Without blanks and the control characters pdftotext puts between glyphs.
    const QRegularExpression blanks(QStringLiteral("[\\s\\x{1}-\\x{1f}\\x{200b}\\x{feff}]"),
                                    QRegularExpression::UseUnicodePropertiesOption);
    // Compatibility forms are folded to ordinary characters and all blanks dropped, so the
    // expected texts below are written without spaces, unlike the labels on the form.
    const QString printed =
        QString::fromUtf8(text.readAllStandardOutput()).normalized(QString::NormalizationForm_KC).remove(blanks);
    EXPECT_TRUE(printed.contains(QStringLiteral("출판사일자별출고현황"))) << printed.toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("총출고부수:13-10(직송)=3"))) << printed.toStdString();

    QString proposed;
    const QString svg = dir.filePath(QStringLiteral("daily.wmf"));
    // Stands in for the file dialog: it keeps the proposed name and answers with a path in the
    // temporary folder. The asker before it is put back afterwards, because this one refers to
    // local variables.
    const auto previous = dx::figures::SetSaveFileAsker([&](QWidget*, const QString&, const QString&, const QString& p) {
        proposed = p;
        return svg;
    });
    screen->btn_imageClick();
    dx::figures::SetSaveFileAsker(previous);
    EXPECT_EQ(proposed, QStringLiteral("203501월(수불시험출판)일자별출고현황"));
    // The files actually written depend on the chosen name and the number of pages, so the list is
    // worked out the same way and not from the name alone. The chosen name ends in .wmf, but the
    // content is read as SVG.
    const QStringList files = dx::wmfFileNames(svg, dx::TPCR0190F(screen->ReportData())->pageCount());
    ASSERT_FALSE(files.isEmpty());
    for (const QString& f : files)
        EXPECT_TRUE(QSvgRenderer(f).isValid()) << f.toStdString();
    QFile first(files.first());
    ASSERT_TRUE(first.open(QIODevice::ReadOnly));
    // The heading is found as plain text, blanks included, so it was written to the image as
    // characters and not as outlines.
    EXPECT_TRUE(QString::fromUtf8(first.readAll()).contains(QStringLiteral("출판사 일자별 출고현황")));

    // The printed form as the preview shows it, for looking at.
    const QString shots = qEnvironmentVariable("DORVEX_SHOT_DIR");
    // Runs only when the environment variable names a folder; otherwise no picture is drawn. Pages
    // count from 0 in the report and from 1 in the file names.
    if (!shots.isEmpty()) {
        const auto report = dx::TPCR0190F(screen->ReportData());
        for (int i = 0; i < report->pageCount(); ++i)
            dx::renderReportImage(*report, i, 100).save(shots + QStringLiteral("/dailyoutbound-report-%1.png").arg(i + 1));
    }
}

// The printed form's "인쇄일자" is the server's time, whatever the workstation's clock says.
TEST_F(DailyOutboundTest, ThePrintingTimeIsTheServers) {
    january(dm.Request1);
    openScreen();
    choosePublisher(kPub, kPubName);
    screen->dtm_trx_mon->setText(QStringLiteral("203501"));
    screen->Search();
    // The clock is changed after the search, so the time has to be taken when the report data is
    // put together and not when the list was filled.
    dxtest::FarServerClock(dm.Request1);
    EXPECT_TRUE(dxtest::IsServerTime(screen->ReportData().printedAt, QStringLiteral("yyyy-MM-dd HH:mm:ss"), dm.Request1));
}

TEST_F(DailyOutboundTest, MonthPickerSetsThePeriodAndTheSearchNeedsAPublisher) {
    QDate today;
    // Must come before the screen opens, because the proposed month is set on opening. The server
    // is put in a different month from the workstation, so reading the wrong clock would give
    // another month.
    ASSERT_TRUE(dxtest::OtherMonthServerClock(dm, today));
    openScreen();
    EXPECT_EQ(screen->dtm_trx_mon->text(), today.addMonths(-1).toString(QStringLiteral("yyyyMM")));
    screen->dtm_trx_mon->setText(QStringLiteral("203402"));
    // The month text drives both dates; February 2034 is no leap month, so the period ends on the
    // 28th.
    EXPECT_EQ(screen->dtm_fdate->date(), QDate(2034, 2, 1));
    EXPECT_EQ(screen->dtm_tdate->date(), QDate(2034, 2, 28));
    screen->dtm_trx_mon->setText(QStringLiteral("203413"));
    EXPECT_EQ(screen->dtm_tdate->date(), QDate(2034, 2, 28)) << "not a month: the period stays";
    // No publisher was chosen, so the search stops with its message and the screen does not count
    // as searched.
    screen->Search();
    EXPECT_TRUE(said.contains(dx::inquiry::texts::choosePublisherBang));
    EXPECT_FALSE(screen->searched());
}

using MonthsTest = FiguresTest<dx::TPCP0140F>;

TEST_F(MonthsTest, TheWarehouseStandsBeforeTheMonths) {
    openScreen();
    EXPECT_TRUE(dxtest::InOrder(screen, {screen->cmb_loc_gu, screen->dtm_fmon, screen->dtm_tmon, screen->chk_use_yn,
                                         screen->books}));
}

TEST_F(MonthsTest, GrandTotalLeavesTheRowsForTheFooter) {
    // One book with ten copies in during January and three out during February, so each month has
    // its own row and a total row follows.
    book(1, "Plain FBook", 10000);
    doc(dm.Request1, "IB", "20350105", "0001", {{1, 10000, 10}});
    doc(dm.Request1, "CH", "20350210", "0001", {{1, 10000, 3}});
    openScreen();
    choosePublisher(kPub, kPubName);
    screen->dtm_fmon->setText(QStringLiteral("203501"));
    screen->dtm_tmon->setText(QStringLiteral("203502"));
    screen->cmb_loc_gu->setCurrentIndex(0);
    screen->Search();
    QStringList months = column("DTRX_MON");
    EXPECT_EQ(months, (QStringList{QStringLiteral("2035.01"), QStringLiteral("2035.02"), QStringLiteral("소 계")}))
        << "the rows of the test's book only, its total and no grand total";
    // The bar code stands only on the first row of a book; the second month and the total leave it
    // blank.
    EXPECT_EQ(column("DBAR_CODE"), (QStringList{QStringLiteral("8809980000011"), QString(), QString()}));
    // Ten copies in, three out, and 30,000 as three times the price of 10,000. The last two texts
    // repeat the three and its amount as the total after the two zeros.
    EXPECT_EQ(screen->FooterTexts(), (QStringList{QStringLiteral("10"), QStringLiteral("3"), QStringLiteral("30,000"),
                                                  QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("3"),
                                                  QStringLiteral("30,000")}));
    qfx::shoot(screen, "months.png");
    // The first month now lies after the last one, 203503 against 203502, so no row is found. All
    // seven footer texts must go to 0 and not keep the figures of the search before.
    screen->dtm_fmon->setText(QStringLiteral("203503"));
    screen->Search();
    EXPECT_EQ(screen->qr_main01().recordCount(), 0);
    EXPECT_EQ(screen->FooterTexts(), QStringList(7, QStringLiteral("0")));
}

using PeriodTest = FiguresTest<dx::TPCP0130F>;

TEST_F(PeriodTest, TheWarehouseStandsBeforeThePeriod) {
    openScreen();
    EXPECT_TRUE(dxtest::InOrder(screen, {screen->cmb_loc_gu, screen->dtm_fdate, screen->dtm_tdate, screen->chk_use_yn,
                                         screen->books}));
}

TEST_F(PeriodTest, CumulativeTotalsStartFromTheClosedMonth) {
    book(1, "Plain FBook", 10000);
    doc(dm.Request1, "IB", "20350105", "0001", {{1, 10000, 10}});
    // The order matters: the closing stores January with ten copies in and none out, and the slip
    // of 20 January is confirmed only after it.
    qfx::sx("SELECT dx_stock_month_close_run('203501', '001096', 'VT0001')");
    // Confirmed after the closing, dated inside the closed month.
    doc(dm.Request1, "CH", "20350120", "0001", {{1, 10000, 2}});
    doc(dm.Request1, "CH", "20350210", "0001", {{1, 10000, 3}});
    openScreen();
    choosePublisher(kPub, kPubName);
    screen->dtm_fdate->setDate(QDate(2035, 2, 1));
    screen->dtm_tdate->setDate(QDate(2035, 2, 28));
    screen->Search();
    // Found by its code, as other books may stand in the list; the row is then made current
    // because value() reads from the current one.
    const int row = column("GOOD_CODE").indexOf(QStringLiteral("FIGT00000001"));
    ASSERT_GE(row, 0);
    screen->qr_main01().setCurrentRow(row);
    const auto v = [&](const char* f) { return screen->qr_main01().value(QString::fromLatin1(f)).toString(); };
    EXPECT_EQ(v("IP_HAP"), QStringLiteral("10"));
    // Two copies from the late January slip and three in February. The stored closing alone would
    // give 3, so movements added to a closed month have to be counted as well.
    EXPECT_EQ(v("MC_HAP"), QStringLiteral("5"));
    EXPECT_EQ(v("MC_QTY"), QStringLiteral("3"));
    // Opening stock of February, 10 less the late 2; taking off the 3 of the period leaves the 5
    // checked next. MC_QTY covers just the period and stays at 3.
    EXPECT_EQ(v("IW_QTY"), QStringLiteral("8"));
    EXPECT_EQ(v("GW_QTY"), QStringLiteral("5"));
    EXPECT_EQ(v("DNEW_DATE"), QString());
}

using DailySheetTest = FiguresTest<dx::TPCP0120F>;

TEST_F(DailySheetTest, EveryWarehouseItsRowUnlessOneIsChosen) {
    book(1, "Plain FBook", 10000);
    doc(dm.Request1, "IB", "20350105", "0001", {{1, 10000, 10}});
    // The second receipt goes to warehouse class 2 and is dated a day after the sheet, yet that
    // warehouse still gets its row.
    doc(dm.Request1, "IB", "20350106", "0001", {{1, 10000, 4}}, "2");
    openScreen();
    choosePublisher(kPub, kPubName);
    screen->dtm_date->setDate(QDate(2035, 1, 5));
    // The first entry of the box stands for all warehouses and gives the book two rows; the second
    // entry narrows the sheet to one.
    screen->cmb_loc_gu->setCurrentIndex(0);
    screen->Search();
    QStringList codes = column("GOOD_CODE");
    EXPECT_EQ(codes.count(QStringLiteral("FIGT00000001")), 2);
    screen->cmb_loc_gu->setCurrentIndex(1);
    screen->Search();
    // The codes are read again because the list taken before still holds the rows of the earlier
    // search.
    codes = column("GOOD_CODE");
    ASSERT_EQ(codes.count(QStringLiteral("FIGT00000001")), 1);
    screen->qr_main01().setCurrentRow(int(codes.indexOf(QStringLiteral("FIGT00000001"))));
    // Ten and not fourteen: the four copies of the other warehouse are left out of both the
    // receipts and the closing stock.
    EXPECT_EQ(screen->qr_main01().value(QStringLiteral("IPGO")).toString(), QStringLiteral("10"));
    EXPECT_EQ(screen->qr_main01().value(QStringLiteral("A_QTY_END2")).toString(), QStringLiteral("10"));
    EXPECT_FALSE(screen->ColumnVisible(QStringLiteral("MOV_CHUL1")));
    EXPECT_FALSE(screen->ColumnVisible(QStringLiteral("A_QTY_PRE")));
}

// ---- the computed texts ------------------------------------------------------------------------

struct AverageCase {
    // A sum of daily stocks, the number of days it is spread over, and the text expected for the
    // average.
    double sum;
    int days;
    const char* text;
};

class DailyAverageTest : public ::testing::TestWithParam<AverageCase> {};

TEST_P(DailyAverageTest, HalvesGoToTheEvenNeighbour) {
    // An exact half goes to the even number: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2. 37215
    // over 31 is 1200.5 less a little and shows as "1,200" with its separator, and zero days give
    // "0" without a division.
    EXPECT_EQ(dx::figures::DailyAverage(GetParam().sum, GetParam().days), QString::fromLatin1(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(Cases, DailyAverageTest,
                         ::testing::Values(AverageCase{5, 2, "2"}, AverageCase{7, 2, "4"}, AverageCase{-5, 2, "-2"},
                                           AverageCase{208, 31, "7"}, AverageCase{31 * 1200 + 15, 31, "1,200"},
                                           AverageCase{0, 0, "0"}));

TEST(SummaryTexts, TotalLineImageNameAndConvertedBooks) {
    // With nothing shipped direct the line ends after the total; the subtraction is written out
    // only when there is something to take off.
    EXPECT_EQ(dx::figures::TotalOutboundLine(1234, 0), QStringLiteral("총출고부수 : 1,234"));
    EXPECT_EQ(dx::figures::TotalOutboundLine(1234, 34), QStringLiteral("총출고부수 : 1,234 - 34(직송) = 1,200"));
    // The publisher's name becomes part of a file name, so slashes, backslash and colon are
    // dropped, and of the two leading dots one remains.
    EXPECT_EQ(dx::figures::ImageFileName(QStringLiteral("203501"), QStringLiteral("../가/나\\다:")),
              QStringLiteral("203501월(.가나다)일자별출고현황"));
    QList<dx::figures::ConvertedBook> books;
    // Book i has i copies at 0.3, rounded up: 19 copies make 5.7 and so 6 converted ones.
    for (int i = 1; i <= 25; ++i)
        books << dx::figures::ConvertedBook{QStringLiteral("책%1").arg(i), 0.3, double(i), std::ceil(i * 0.3)};
    const QHash<QString, QString> l = dx::figures::ConversionLabels(books);
    EXPECT_EQ(l.value(QStringLiteral("Qr_h_cnt")), QStringLiteral("환산종수 25"));
    // The count and the sum cover all 25 books, 1 + 2 + ... + 25 = 325, although not every book
    // gets a line of its own.
    EXPECT_EQ(l.value(QStringLiteral("Qr_i_qty")), QStringLiteral("세트부수 325"));
    EXPECT_EQ(l.value(QStringLiteral("Qr_hbook19")), QStringLiteral("책19 #0.3: 19 -> 6"));
    // The book lines end at 19. Later books get no label at all, not even an empty one, and show
    // only in the totals.
    EXPECT_FALSE(l.contains(QStringLiteral("Qr_hbook20")));
    // Without converted books the count label is empty and does not read as zero titles.
    EXPECT_EQ(dx::figures::ConversionLabels({}).value(QStringLiteral("Qr_h_cnt")), QString());
}

} // namespace
