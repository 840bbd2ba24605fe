// The day's orders and outbound: the summary under each delivery kind, the processed share, the
// drill-downs whose parts add up to the whole, and the screen's criteria and tabs.
#include "fixture.h"

#include "dayoutbound/orderstatus.h"
#include "dayoutbound/orderstatusscreen.h"
#include "core/gridstyles.h"
#include "platform/grid/grid.h"
#include "platform/grid/gridview.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QTabWidget>

using namespace dx::dayoutbound;

namespace {

// The order of the fields is the order of the numbers in KindCase::rows. In the expected rows TOT
// is both ORD plus NEW and PRS plus MI: 38 = 31 + 7 = 26 + 12.
const QStringList summaryFields{QStringLiteral("PUB_CODE"), QStringLiteral("JONG_QTY"), QStringLiteral("TOT_QTY"),
                                QStringLiteral("ORD_QTY"),  QStringLiteral("NEW_QTY"),  QStringLiteral("PRS_QTY"),
                                QStringLiteral("MI_QTY")};

// Slips of 20370105: orders and a new-book slip in several kinds, processed or not; the second
// publisher's slip has no copies.
void day() {
    dofx::publisher("009901", "가람출판");
    dofx::publisher("009902", "나래출판", "2");
    dofx::partner("009901", "DQ01", "한빛서점", "서울");
    dofx::partner("009902", "DQ01", "나래서점", "부산");
    dofx::book("009901", 1, "가");
    dofx::book("009901", 2, "나");
    dofx::book("009902", 3, "다");
    // Only book 1 has stock; book 2 has no stock row at all, which the drill-down test relies on.
    dofx::sx("INSERT INTO dx_stock_bal (loc_gu, pub_code, good_code, price, qty_a, qty_b, qty_d) "
             "VALUES ('1', '009901', 'DOQT1', 10000, 50, 0, 0)");
    struct S {
        int num;
        const char *sal, *ord, *deli, *end;
        std::initializer_list<std::pair<int, int>> lines;
    };
    // The copies are 18, 4, 7, 2, 1 and 6, together 38. Slips 1, 4 and 6 are processed, 18 + 2 + 6
    // = 26, which leaves 12. Slip 3 is the new-book slip with order type 2. Slip 1 has book 1 on
    // two lines, so that merging them can be seen. Changing a number here changes the expected
    // values of nearly every test below.
    for (const S& s : {S{1, "1", "1", "1", "Y", {{1, 10}, {1, 5}, {2, 3}}}, S{2, "6", "1", "1", "N", {{2, 4}}},
                       S{3, "9", "2", "1", "N", {{1, 7}}}, S{4, "C", "1", "1", "Y", {{2, 2}}},
                       S{5, "7", "1", "1", "N", {{1, 1}}}, S{6, "1", "1", "2", "Y", {{2, 6}}}}) {
        dofx::Slip slip;
        slip.num = s.num;
        slip.salType = s.sal;
        slip.ordType = s.ord;
        slip.deli = s.deli;
        slip.endYn = s.end;
        dofx::slip(slip, s.lines);
    }
    // Its number is 1 as well, which is no clash because the header id contains the publisher. The
    // line of 0 copies still counts as one title.
    dofx::Slip zero;
    zero.pub = "009902";
    dofx::slip(zero, {{3, 0}});
}

// "0" for the delivery or store class means no narrowing. Group and date match what publisher()
// and the default Slip write.
OrderStatusCriteria criteria(const char* kind, const char* deli = "0", const char* store = "0") {
    OrderStatusCriteria c;
    c.grpCode = QStringLiteral("001");
    c.invDate = QStringLiteral("20370105");
    c.kind = QString::fromLatin1(kind);
    c.deliGubun = QString::fromLatin1(deli);
    c.storeGb = QString::fromLatin1(store);
    return c;
}

struct KindCase {
    const char* name;
    const char *kind, *deli, *store;
    const char* rows; // PUB_CODE|JONG|TOT|ORD|NEW|PRS|MI per publisher, " " between
};

// DbTest is already a ::testing::Test, so only the parameter interface is added; TestWithParam
// would bring in that base a second time.
class SummaryByKind : public dofx::DbTest, public ::testing::WithParamInterface<KindCase> {};

} // namespace

// All rows are joined into one string, so the order of the publishers is checked as well, and a
// result without rows equals the empty string.
TEST_P(SummaryByKind, CountsTheKindsSlips) {
    day();
    const KindCase& k = GetParam();
    EXPECT_EQ(dofx::rows(dm.Request1, OrderSummarySql(criteria(k.kind, k.deli, k.store)), summaryFields).join(u' '),
              QString::fromLatin1(k.rows));
}

// City leaves out slips 4 and 5, with sale types C and 7: 38 - 2 - 1 = 35. With delivery class 2
// only slip 6 remains, 6 copies, and the second publisher drops out. Kind 7 finds slip 4 and kind
// 6 finds slip 5, so a kind is not the sale type of the same digit. With kind 9 the delivery class
// changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Kinds, SummaryByKind,
    ::testing::Values(KindCase{"Every", "9", "0", "0", "009901|2|38|31|7|26|12 009902|1|0|0|0|0|0"},
                      KindCase{"City", "1", "0", "0", "009901|2|35|28|7|24|11 009902|1|0|0|0|0|0"},
                      KindCase{"CityOneDeliveryClass", "1", "2", "0", "009901|1|6|6|0|6|0"},
                      KindCase{"DeliveryClassOnlyWithCity", "9", "2", "0", "009901|2|38|31|7|26|12 009902|1|0|0|0|0|0"},
                      KindCase{"Ruma", "7", "0", "0", "009901|1|2|2|0|2|0"},
                      KindCase{"Other", "6", "0", "0", "009901|1|1|1|0|0|1"},
                      KindCase{"Parcel", "5", "0", "0", ""},
                      KindCase{"StoreClass", "9", "0", "2", "009902|1|0|0|0|0|0"}),
    [](const auto& info) { return std::string(info.param.name); });

// The arguments are processed, ordered and new-book copies: 26 / (31 + 7) is 68.42 percent. A
// whole result is written without decimals, and a total of 0 gives 0 even when something was
// processed.
TEST(ProcessedShare, WholeNumbersTwoDecimalsAndNoDivisionByZero) {
    EXPECT_EQ(ProcessedShare(26, 31, 7), QStringLiteral("68.42(%)"));
    EXPECT_EQ(ProcessedShare(1, 3, 0), QStringLiteral("33.33(%)"));
    EXPECT_EQ(ProcessedShare(3, 2, 1), QStringLiteral("100(%)"));
    EXPECT_EQ(ProcessedShare(0, 0, 0), QStringLiteral("0(%)"));
    EXPECT_EQ(ProcessedShare(5, 0, 0), QStringLiteral("0(%)"));
}

class OrderDetail : public dofx::DbTest {};

TEST_F(OrderDetail, SlipRowsLinesAndTheGrandTotalLast) {
    day();
    // City, delivery class 1 and processed leave slip 1 alone. GRD tells the rows apart: 1 for the
    // slip, 0 for a line, 3 for the grand total. The lines of 10 and 5 copies of book 1 appear as
    // one line of 15.
    const QStringList got = dofx::rows(dm.Request1, OrderDetailSql(criteria("1", "1"), QStringLiteral("009901"), DrillKind::Processed),
                                       {QStringLiteral("GRD"), QStringLiteral("DPUB_NAME"), QStringLiteral("BOOK_NAME"),
                                        QStringLiteral("QTY"), QStringLiteral("DST_QTY"), QStringLiteral("END_NAME")});
    EXPECT_EQ(got, (QStringList{QStringLiteral("1|20370105-0001(09:07)||18|0|"), QStringLiteral("0|가람출판|나|3|0|출고"),
                                QStringLiteral("0|가람출판|가|15|100|출고"), QStringLiteral("3|||18|0|")}));
}

TEST_F(OrderDetail, ProcessedAndRemainingAddUpToEverySlipNewBooksIncluded) {
    day();
    // Reads the copies from the last row, which is the grand total, so the slip and line rows
    // above it are not added again.
    auto total = [&](DrillKind k) {
        return dofx::rows(dm.Request1, OrderDetailSql(criteria("9"), QStringLiteral("009901"), k), {QStringLiteral("QTY")})
            .last()
            .toDouble();
    };
    EXPECT_EQ(total(DrillKind::All), 38); // the summary's 총주문수량, the new-book slip's 7 included
    // No slip may fall between the two parts or into both: 26 + 12 = 38.
    EXPECT_EQ(total(DrillKind::Processed) + total(DrillKind::Remaining), total(DrillKind::All));
    EXPECT_EQ(total(DrillKind::Remaining), 12);
}

class OrderStatusScreen : public dofx::DbTest {
protected:
    // The screen goes first, while the data module and common object that the base class takes
    // away are still set. Deleting a null screen is harmless if open() never ran.
    void TearDown() override {
        delete screen;
        dofx::DbTest::TearDown();
    }
    // Shows the screen for real, since isVisible() on a child is true only when its window is
    // shown too. The date is moved to the day that day() fills.
    void open() {
        screen = new dx::TPCP0040F;
        common.SetDefaultStyle(screen);
        screen->resize(1300, 700);
        screen->show();
        QApplication::setActiveWindow(screen);
        ASSERT_TRUE(QTest::qWaitForWindowActive(screen));
        screen->dtm_date->setDate(QDate(2037, 1, 5));
    }
    dx::TPCP0040F* screen = nullptr;
};

TEST_F(OrderStatusScreen, KindOtherThanCityResetsAndHidesTheDeliveryClass) {
    open();
    ASSERT_GT(screen->cmb_deli_gubun->count(), 1);
    EXPECT_TRUE(screen->cmb_deli_gubun->isVisible());
    // A choice other than the first, so that the reset to 0 below can be told from a box that was
    // never touched.
    screen->cmb_deli_gubun->setCurrentIndex(1);
    screen->cmb_sal_type->setCurrentIndex(screen->cmb_sal_type->findData(QStringLiteral("7")));
    EXPECT_FALSE(screen->cmb_deli_gubun->isVisible());
    EXPECT_FALSE(screen->lbl_deli_gubun->isVisible());
    EXPECT_EQ(screen->cmb_deli_gubun->currentIndex(), 0);
    EXPECT_EQ(screen->Criteria().deliGubun, QStringLiteral("0"));
    screen->cmb_sal_type->setCurrentIndex(screen->cmb_sal_type->findData(QStringLiteral("1")));
    EXPECT_TRUE(screen->cmb_deli_gubun->isVisible());
}

// Walks through search, drill-down and return in one go; each step uses what the step before left
// on the screen.
TEST_F(OrderStatusScreen, ShareInTheFooterAndDrillDownInTheSecondTab) {
    day();
    open();
    screen->cmb_sal_type->setCurrentIndex(screen->cmb_sal_type->findData(QStringLiteral("9")));
    screen->cmb_store_gb->setCurrentIndex(0);
    screen->Search();
    ASSERT_EQ(screen->qr_main01().recordCount(), 2);
    EXPECT_EQ(screen->ProcessedShareText(), QStringLiteral("68.42(%)"));
    EXPECT_FALSE(screen->pgc_main->isTabVisible(1));
    dofx::shoot(screen, "TPCP0040F.png");

    // The first row is publisher 009901, the one with copies. The field name passed to DrillDown
    // decides which part is shown, here the remaining copies.
    screen->qr_main01().setCurrentRow(0);
    screen->DrillDown(QStringLiteral("MI_QTY"));
    EXPECT_TRUE(screen->pgc_main->isTabVisible(1));
    EXPECT_EQ(screen->pgc_main->currentIndex(), 1);
    EXPECT_EQ(screen->pgc_main->tabText(1), QStringLiteral("   잔여랑 보기   "));
    // Slips 2, 3 and 5: 4 + 7 + 1 = 12, the same number as in the summary's MI_QTY.
    EXPECT_EQ(screen->DetailTotal(), 12);
    // The grand total went into the footer: the last row left is a line, not the total.
    auto& d = screen->qr_main02();
    d.setCurrentRow(d.recordCount() - 1);
    EXPECT_EQ(d.value(QStringLiteral("GRD")).toInt(), 0);
    dofx::shoot(screen, "TPCP0040F-detail.png");
    // Going back to the summary hides the detail tab again, until the next drill-down.
    screen->pgc_main->setCurrentIndex(0);
    EXPECT_FALSE(screen->pgc_main->isTabVisible(1));

    // A day whose slips have no copies still shows its rows, with a share of 0.
    screen->dtm_date->setDate(QDate(2037, 1, 6));
    dofx::Slip zero;
    zero.pub = "009902";
    zero.date = "20370106";
    // Book 3 comes from day() above. The slip has to be stored before Search() runs, as the
    // request reads the tables then.
    dofx::slip(zero, {{3, 0}});
    screen->Search();
    ASSERT_EQ(screen->qr_main01().recordCount(), 1);
    EXPECT_EQ(screen->ProcessedShareText(), QStringLiteral("0(%)"));
}

TEST_F(OrderStatusScreen, TheFocusedRowsFocusableCellsAreMarked) {
    day();
    open();
    screen->cmb_sal_type->setCurrentIndex(screen->cmb_sal_type->findData(QStringLiteral("9")));
    screen->cmb_store_gb->setCurrentIndex(0);
    screen->Search();
    dx::grid::GridView* v = screen->gridView();
    // Exactly two rows, so that 1 - row below is the other row.
    ASSERT_EQ(v->rowCount(), 2);
    const QColor marked = dx::gridStyles().cx_priceback.color;
    const QStringList four{QStringLiteral("PUB_NAME"), QStringLiteral("ORD_QTY"), QStringLiteral("PRS_QTY"),
                           QStringLiteral("MI_QTY")};
    for (int row : {0, 1}) {
        v->setFocusedRow(row);
        for (int c = 0; c < v->columnCount(); ++c) {
            const QString field = v->column(c).fieldName.toUpper();
            // Both directions are checked: the four fields carry the colour and no other column
            // does. The line below makes sure that the mark has left the other row when the focus
            // moves.
            EXPECT_EQ(v->cellLook(row, c).color == marked, four.contains(field)) << row << " " << field.toStdString();
            EXPECT_NE(v->cellLook(1 - row, c).color, marked) << 1 - row << " " << field.toStdString();
            // Marked or not, every cell of the focused row is drawn in the grid's font.
            const QFont drawn = *v->cellLook(row, c).font, plain = *v->cellLook(1 - row, c).font;
            EXPECT_EQ(drawn, plain) << row << " " << field.toStdString() << ": " << drawn.toString().toStdString()
                                    << " where the grid draws " << plain.toString().toStdString();
        }
    }
    dofx::shoot(screen, "TPCP0040F-focused-row.png");
}
