// The book statistics with their breakdowns: the detail following the master half a second after
// its row changed (not postponed by further changes, always ending on the current row), the
// two-grid export read back from the workbook, the required publisher, the period the detail
// reads, the warehouse class staff keep on recycling, and the total row of outbound by class 2.
#include "fixture.h"

#include "bases/inquiryframe/inquirytexts.h"
#include "platform/grid/gridview.h"
#include "platform/report/report.h"
#include "platform/workbook/workbookreader.h"
#include "statistics/bookstatscreens.h"

#include <QComboBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

namespace {

// Twenty books, book n sold n copies to partner n on January 5th (the master lists them largest
// first, so row r holds book 20 - r).
void twentyBooks() {
    sfx::partners(20);
    for (int n = 1; n <= 20; ++n) {
        sfx::book(n, "통계 책 " + std::to_string(n));
        sfx::sale(n, n, n, 5, n);
    }
}

class SalesByBook : public sfx::StatsTest<dx::TPCP0080F> {
protected:
    void searchJanuary() {
        choosePublisher("001002", "한빛나래출판");
        screen->dtm_fdate->setDate(QDate(2037, 1, 1));
        screen->dtm_tdate->setDate(QDate(2037, 1, 31));
        screen->Search();
    }
    // The partner the detail shows for the master's current row.
    QString detailPartner() {
        auto& d = screen->qr_main02();
        if (!d.isOpen() || d.recordCount() != 1) return QStringLiteral("rows: %1").arg(d.isOpen() ? d.recordCount() : -1);
        return d.value(QStringLiteral("CUST_CODE")).toString();
    }
    QString partnerOfRow(int row) { return QString::fromStdString(sfx::partner(20 - row)); }
};

TEST_F(SalesByBook, DetailFollowsTheCurrentRowHalfASecondLaterWithFewLoads) {
    twentyBooks();
    openScreen();
    EXPECT_EQ(screen->detailLoads(), 0);
    searchJanuary();
    ASSERT_EQ(screen->qr_main01().recordCount(), 20);
    EXPECT_EQ(screen->detailLoads(), 0) << "the detail waits for the timer";
    EXPECT_TRUE(screen->Timer1->isActive());
    QTest::qWait(700);
    EXPECT_EQ(screen->detailLoads(), 1);
    EXPECT_EQ(detailPartner(), partnerOfRow(0));

    // Twenty row changes 40 ms apart: the timer armed by the first is not postponed by the others.
    const int before = screen->detailLoads();
    QElapsedTimer clock;
    clock.start();
    for (int row = 1; row <= 19; ++row) {
        screen->gridView()->setFocusedRow(row);
        QTest::qWait(40);
    }
    screen->gridView()->setFocusedRow(7);
    const int during = screen->detailLoads() - before;
    EXPECT_GE(during, 1) << "a load within the 800 ms of moving";
    EXPECT_LE(during, 2 + int(clock.elapsed() / 500));
    QTest::qWait(700);
    EXPECT_LE(screen->detailLoads() - before, 4);
    EXPECT_EQ(screen->qr_main01().currentRow(), 7);
    EXPECT_EQ(detailPartner(), partnerOfRow(7)) << "the detail ends on the row the user stopped on";
    EXPECT_FALSE(screen->Timer1->isActive());
    qfx::shoot(screen, "salesbybook.png");
}

TEST_F(SalesByBook, BothGridsExportEachMasterRowWithItsPartnersThenTimedLoadingResumes) {
    twentyBooks();
    QTemporaryDir tmp;
    const QByteArray oldTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(tmp.path()));
    QStringList opened;
    dx::setFileOpener([&opened](const QString& path) { opened << path; });
    dx::SetPopupResponder([this](const dx::PopupRequest& r) {
        said << r.message;
        return dx::PopupAnswer{r.routine == dx::PopupRoutine::ExcelOptions ? dx::mrOk : dx::mrYes, QStringLiteral("3")};
    });
    openScreen();
    searchJanuary();
    QTest::qWait(600);
    const int before = screen->detailLoads();
    screen->btn_excel->click();
    dx::setFileOpener(nullptr);
    qputenv("TMPDIR", oldTmp);
    // The first row's detail is loaded already; every other row's is loaded as the export reaches it.
    EXPECT_EQ(screen->detailLoads() - before, 19);
    ASSERT_EQ(opened.size(), 1);
    const dx::workbook::Sheet sheet = dx::workbook::ReadActiveSheet(opened[0]);
    // Two caption rows, then each master row followed by its one partner.
    EXPECT_EQ(sheet.cell(0, 0), QStringLiteral("바코드"));
    EXPECT_EQ(sheet.cell(1, 0), QStringLiteral("코드"));
    for (int r = 0; r < 20; ++r) {
        EXPECT_EQ(sheet.cell(2 + 2 * r, 0), QStringLiteral("8809990%1").arg(100000 + 20 - r)) << r;
        EXPECT_EQ(sheet.cell(3 + 2 * r, 0), partnerOfRow(r)) << r;
    }
    // Afterwards a row change waits for the timer again.
    const int after = screen->detailLoads();
    screen->gridView()->setFocusedRow(3);
    EXPECT_EQ(screen->detailLoads(), after);
    EXPECT_TRUE(screen->Timer1->isActive());
    QTest::qWait(700);
    EXPECT_EQ(detailPartner(), partnerOfRow(3));
}

// The focus in the detail grid browses as in the master (mode 20): the same buttons and keys, and
// the master's result alone decides what an empty result disables.
TEST_F(SalesByBook, FocusInTheDetailOffersWhatTheMasterOffers) {
    twentyBooks();
    openScreen();
    const auto enabledButtons = [this] {
        QStringList on;
        for (QToolButton* b : screen->ToolBar1->findChildren<QToolButton*>())
            if (b->isVisible() && b->isEnabled() && b != screen->btn_close) on << b->objectName();
        on.sort();
        return on;
    };
    QWidget* detail = screen->gr_main02DBTableView1;
    detail->setFocus();
    EXPECT_EQ(screen->mode(), 1000) << "before the first search the detail does not browse";
    EXPECT_EQ(enabledButtons(), QStringList{QStringLiteral("btn_open")});

    searchJanuary();
    ASSERT_EQ(screen->mode(), 10);
    const QStringList master = enabledButtons();
    EXPECT_TRUE(master.contains(QStringLiteral("btn_excel")));
    // From the criteria straight into the detail, before its first load: the master's rows count.
    screen->edt_book_name->setFocus();
    ASSERT_EQ(screen->mode(), 1000);
    detail->setFocus();
    EXPECT_EQ(screen->qr_main02().isOpen() ? screen->qr_main02().recordCount() : 0, 0);
    EXPECT_EQ(screen->mode(), 20);
    EXPECT_EQ(enabledButtons(), master);
    // Esc while browsing in the detail goes back to the criteria, as it does from the master.
    QTest::keyClick(detail, Qt::Key_Escape);
    EXPECT_TRUE(screen->edt_book_name->hasFocus());
    EXPECT_EQ(screen->mode(), 1000);

    // A February without sales: the master is empty, and so the detail offers only the search.
    screen->dtm_fdate->setDate(QDate(2037, 2, 1));
    screen->dtm_tdate->setDate(QDate(2037, 2, 28));
    screen->Search();
    ASSERT_EQ(screen->qr_main01().recordCount(), 0);
    detail->setFocus();
    EXPECT_EQ(screen->mode(), 20);
    EXPECT_EQ(enabledButtons(), QStringList{QStringLiteral("btn_open")});
}

TEST_F(SalesByBook, DetailReadsThePeriodOfTheSearchAndASearchNeedsAPublisher) {
    twentyBooks();
    openScreen();
    screen->Search();
    EXPECT_TRUE(said.contains(dx::inquiry::texts::choosePublisherBang));
    EXPECT_FALSE(screen->searched());
    EXPECT_EQ(screen->cmb_loc_gu->currentData().toString(), QStringLiteral("1")) << "staff start on the firm's warehouse";
    searchJanuary();
    screen->dtm_fdate->setDate(QDate(2037, 2, 1));
    screen->dtm_tdate->setDate(QDate(2037, 2, 28));
    QTest::qWait(700);
    EXPECT_EQ(detailPartner(), partnerOfRow(0)) << "the changed dates wait for the next search";
}

class RecyclingByBook : public sfx::StatsTest<dx::TPCP0260F>, public ::testing::WithParamInterface<bool> {};

TEST_P(RecyclingByBook, StaffKeepTheFirstWarehouseClassAPublishersUserChooses) {
    const bool staff = GetParam();
    login(staff);
    openScreen();
    EXPECT_EQ(screen->cmb_loc_gu->isEnabled(), !staff);
    EXPECT_EQ(screen->cmb_loc_gu->currentIndex(), 0);
    EXPECT_EQ(screen->cmb_loc_gu->findText(QStringLiteral("전체")), -1);
}

INSTANTIATE_TEST_SUITE_P(Users, RecyclingByBook, ::testing::Values(true, false),
                         [](const auto& i) { return std::string(i.param ? "Staff" : "PublishersUser"); });

using Class2 = sfx::StatsTest<dx::TPCP0270F>;

TEST_F(Class2, TheTotalRowBreaksDownTheWholePeriod) {
    sfx::partners(3);
    sfx::book(1, "통계 책");
    sfx::sale(1, 5, 1, 5, 1);      // city, partner of class 2
    sfx::sale(1, 4, 2, 6, 2);      // city, class 1
    sfx::sale(1, 3, 3, 6, 3, "2"); // provinces, class 2
    sfx::sale(1, 2, 3, 7, 4);      // city, class 2
    openScreen();
    screen->dtm_fdate->setDate(QDate(2037, 1, 5));
    screen->dtm_tdate->setDate(QDate(2037, 1, 7));
    screen->Search();
    EXPECT_EQ(column("DTRX_DATE"), (QStringList{QStringLiteral("2037.01.05"), QStringLiteral("2037.01.06"),
                                                QStringLiteral("2037.01.07"), QStringLiteral("합  계")}));
    EXPECT_EQ(column("BOLTAN"), (QStringList{QStringLiteral("5"), QStringLiteral("0"), QStringLiteral("2"),
                                             QStringLiteral("7")}));
    screen->gridView()->setFocusedRow(1);
    QTest::qWait(700);
    EXPECT_EQ(screen->qr_main02().recordCount(), 0) << "a day without class 2 city copies";
    screen->gridView()->setFocusedRow(3);
    QTest::qWait(700);
    ASSERT_EQ(screen->qr_main02().recordCount(), 2);
    screen->qr_main02().setCurrentRow(0);
    EXPECT_EQ(screen->qr_main02().value(QStringLiteral("CUST_CODE")).toString(), QString::fromStdString(sfx::partner(1)));
    EXPECT_EQ(screen->qr_main02().value(QStringLiteral("TQTY")).toInt(), 5);
    qfx::shoot(screen, "class2.png");
}

} // namespace
