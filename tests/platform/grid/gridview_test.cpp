/*
 * Drives grid views over small in-memory models and checks what comes out: footer figures, column
 * binding, filters, sorting, editing, column widths and painted pixels. The view tests hand a
 * model to a view with setModel, usually describe columns through col and setColumns, act on the
 * view, then read it back through accessors such as rawValue and footerText. Column numbers there
 * are positions in the list given to setColumns, and logicalOf turns them into header sections.
 * Tests that click or take pictures first show the widget and wait for its exposure. The text and
 * cell painting tests draw the same thing along two paths and demand identical pixels.
 */
#include "platform/grid/grid.h"
#include "platform/grid/gridpainter.h"
#include "platform/grid/gridview_p.h"
#include "platform/middleware/dataset.h"
#include "platform/middleware/datasetmodel.h"
#include "support/tablemodel.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QHeaderView>
#include <QImage>
#include <QListWidget>
#include <QPainter>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

using dx::grid::GridColumn;
using dx::grid::GridView;
using dx::grid::SummaryItem;
using dx::grid::SummaryKind;

namespace {

// Gives a null that still carries its type: isValid() is true and isNull() is true, whereas a
// default QVariant() is not even valid. The tests rely on the difference, since a NULL in a field
// and a field the model lacks are expected to read differently.
QVariant null(QMetaType::Type t) {
    return QVariant(QMetaType(t));
}

// The same customer stands on rows 0 and 2, so a filter on that name has to keep two rows that are
// not neighbours. The amount on row 2 is NULL, so the number of rows (4) and the number of amounts
// (3) differ and a summary that mixes them up is noticed. The caller owns the model while the view
// gets a plain pointer, so callers declare the model before the view and the view is destroyed
// first.
std::unique_ptr<dxtest::TableModel> sales() {
    return std::make_unique<dxtest::TableModel>(
        std::vector<dxtest::TableField>{
            {"CUST_NAME", QMetaType::QString}, {"QTY", QMetaType::LongLong}, {"AMT", QMetaType::Double}},
        std::vector<std::vector<QVariant>>{
            {QStringLiteral("가나서점"), qlonglong(3), 1234.5},
            {QStringLiteral("다라문고"), qlonglong(4), 10.0},
            {QStringLiteral("가나서점"), qlonglong(5), null(QMetaType::Double)},
            {QStringLiteral("마바북스"), qlonglong(6), 2000.125},
        });
}

// Captions are read as UTF-8 because they hold Korean text, and field names as Latin-1. Each entry
// of the footer list becomes one line of the column's footer, in list order. Everything else keeps
// the defaults of GridColumn, so a test that needs more changes the returned copy before passing
// it to setColumns.
GridColumn col(const char* field, const char* caption, QList<SummaryItem> footer = {}) {
    GridColumn c;
    c.fieldName = QString::fromLatin1(field);
    c.caption = QString::fromUtf8(caption);
    c.footer = footer;
    return c;
}

// One footer item and the text it must give. For the kind None the format is itself the text
// shown, and an empty format shows the number without grouping.
struct SummaryCase {
    SummaryKind kind;
    const char* format;
    const char* expected;
};

class FooterSummary : public ::testing::TestWithParam<SummaryCase> {};

TEST_P(FooterSummary, OverAmounts) {
    const SummaryCase& c = GetParam();
    auto model = sales();
    GridView view;
    view.setModel(model.get());
    view.setColumns(
        {col("CUST_NAME", "거래처명"), col("AMT", "금액", {{c.kind, QString::fromUtf8(c.format), {}}})});
    view.setFooterVisible(true);
    EXPECT_EQ(view.footerText(1, 0).value_or(QStringLiteral("<none>")), QString::fromUtf8(c.expected));
}

// Amounts 1234.5, 10, NULL, 2000.125 on four rows.
INSTANTIATE_TEST_SUITE_P(
    Kinds, FooterSummary,
    ::testing::Values(
        SummaryCase{SummaryKind::Count, "#,##0", "4"}, SummaryCase{SummaryKind::Count, "#,##0.00", "4.00"},
        SummaryCase{SummaryKind::Count, "", "4"}, SummaryCase{SummaryKind::Sum, "#,##0", "3,245"},
        SummaryCase{SummaryKind::Sum, "#,##0.00", "3,244.63"}, SummaryCase{SummaryKind::Sum, "", "3244.625"},
        SummaryCase{SummaryKind::Min, "#,##0", "10"}, SummaryCase{SummaryKind::Min, "#,##0.00", "10.00"},
        SummaryCase{SummaryKind::Min, "", "10"}, SummaryCase{SummaryKind::Max, "#,##0", "2,000"},
        SummaryCase{SummaryKind::Max, "#,##0.00", "2,000.13"}, SummaryCase{SummaryKind::Max, "", "2000.125"},
        SummaryCase{SummaryKind::Average, "#,##0", "1,082"},
        SummaryCase{SummaryKind::Average, "#,##0.00", "1,081.54"},
        SummaryCase{SummaryKind::Average, "", "1081.54166666667"},
        SummaryCase{SummaryKind::Count, "[ ,0 ] 건", "[ 4 ] 건"},
        SummaryCase{SummaryKind::None, "더블클릭 => 수정", "더블클릭 => 수정"}));

// The footer is as tall as the longest item list: the name column has one item and the amount
// column two, so there are two rows. A column with no item on a row answers with no value at all,
// which is not the same as an empty text.
TEST(GridFooter, RowsPerItemAndEmptyData) {
    auto model = sales();
    GridView view;
    view.setModel(model.get());
    view.setColumns({col("CUST_NAME", "거래처명", {{SummaryKind::Count, "[ ,0 ] 건", {}}}),
                     col("AMT", "금액", {{SummaryKind::Sum, ",0", {}}, {SummaryKind::Max, ",0", {}}})});
    EXPECT_EQ(view.footerRowCount(), 0) << "no footer until the view shows one";
    view.setFooterVisible(true);
    EXPECT_EQ(view.footerRowCount(), 2);
    EXPECT_FALSE(view.footerText(0, 1).has_value());
    EXPECT_EQ(view.footerText(1, 1), QStringLiteral("2,000"));

    // With no rows, Count and Sum are still numbers and show 0 through their formats. Max has
    // nothing to show, yet its item exists, so the result is an empty string and not a missing
    // value; comparing a missing optional with QString() would fail here.
    model->reset({});
    EXPECT_EQ(view.footerText(0, 0), QStringLiteral("[ 0 ] 건"));
    EXPECT_EQ(view.footerText(1, 0), QStringLiteral("0"));
    EXPECT_EQ(view.footerText(1, 1), QString()) << "no maximum of no values";
}

// Field names bind without regard to case, as "qty" and "amt" find QTY and AMT, and the columns
// stand in the order of the list and not of the model's fields. The amount is first here although
// it is the model's last field.
TEST(GridColumns, BoundByFieldNameInColumnOrder) {
    auto model = sales();
    GridView view;
    view.setModel(model.get());
    GridColumn hidden = col("qty", "부수");
    hidden.visible = false;
    GridColumn amt = col("amt", "금액");
    // No decimals are asked for, so 1234.5 shows as 1,235, while rawValue still gives the
    // unrounded stored number.
    amt.displayFormat = QStringLiteral(",0.;-,0.");
    view.setColumns({amt, hidden, col("CUST_NAME", "거래처명"), col("NO_SUCH", "없음")});
    EXPECT_EQ(view.visibleColumns(), (QList<int>{0, 2, 3}));
    EXPECT_EQ(view.displayText(0, 0), QStringLiteral("1,235"));
    EXPECT_EQ(view.rawValue(0, 0), QVariant(1234.5));
    EXPECT_TRUE(view.rawValue(2, 0).isNull());
    EXPECT_EQ(view.displayText(1, 2), QStringLiteral("다라문고"));
    // Column 1 is hidden but stays bound, so its type can be asked for. Hiding does not renumber
    // either: visibleColumns skips 1 and goes on with 2 and 3.
    EXPECT_EQ(view.valueType(1), int(QMetaType::LongLong));
    EXPECT_FALSE(view.rawValue(0, 3).isValid()) << "a field the model lacks has no values";
    EXPECT_EQ(view.horizontalHeader()->visualIndex(view.logicalOf(0)), 0);
    // The hidden section still holds visual position 1, so the third column of the list is at
    // visual position 2 and not 1.
    EXPECT_EQ(view.horizontalHeader()->visualIndex(view.logicalOf(2)), 2);
    EXPECT_TRUE(view.horizontalHeader()->isSectionHidden(view.logicalOf(1)));
}

// Four rows hold three different names, so the list of distinct values has three entries. Footers
// are worked out over the rows the filter leaves, which the quantities 3, 4, 5 and 6 make easy to
// follow.
TEST(GridFilter, ValueFilterLeavesMatchingRowsAndFootersFollow) {
    auto model = sales();
    GridView view;
    view.setModel(model.get());
    view.setColumns({col("CUST_NAME", "거래처명", {{SummaryKind::Count, ",0", {}}}),
                     col("QTY", "부수", {{SummaryKind::Sum, ",0", {}}})});
    view.setFooterVisible(true);
    EXPECT_EQ(view.distinctValues(0), (QStringList{QStringLiteral("가나서점"), QStringLiteral("다라문고"),
                                                   QStringLiteral("마바북스")}));

    // Source rows 0 and 2 remain and become view rows 0 and 1, so rawValue takes view rows. The
    // footer count falls to 2 and the quantities add up to 3 + 5 = 8.
    view.setFilterValues(0, {QStringLiteral("가나서점")});
    ASSERT_EQ(view.rowCount(), 2);
    EXPECT_EQ(view.rawValue(0, 1), QVariant(qlonglong(3)));
    EXPECT_EQ(view.rawValue(1, 1), QVariant(qlonglong(5)));
    EXPECT_EQ(view.footerText(0, 0), QStringLiteral("2"));
    EXPECT_EQ(view.footerText(1, 0), QStringLiteral("8"));
    EXPECT_EQ(view.filterText(), QStringLiteral("[거래처명] = '가나서점'"));
    // The other column's drop-down offers only what the filter left.
    EXPECT_EQ(view.distinctValues(1), (QStringList{QStringLiteral("3"), QStringLiteral("5")}));

    // A second call for the same column replaces its earlier values and does not narrow them
    // further: three rows remain, with 3 + 5 + 6 = 14. Clearing the filters brings back all four
    // and 18.
    view.setFilterValues(0, {QStringLiteral("가나서점"), QStringLiteral("마바북스")});
    EXPECT_EQ(view.rowCount(), 3);
    EXPECT_EQ(view.footerText(1, 0), QStringLiteral("14"));

    view.clearFilters();
    EXPECT_EQ(view.rowCount(), 4);
    EXPECT_EQ(view.footerText(1, 0), QStringLiteral("18"));
}

// No columns are set, so column 0 is the one the view has for the model's only field. The value b
// occurs twice and the last row is NULL, which gives each pick in the drop-down its own effect on
// the row count.
TEST(GridFilter, HeaderDropDownPicksValues) {
    auto model = std::make_unique<dxtest::TableModel>(
        std::vector<dxtest::TableField>{{"NAME", QMetaType::QString}},
        std::vector<std::vector<QVariant>>{
            {QStringLiteral("b")}, {QStringLiteral("a")}, {QStringLiteral("b")}, {null(QMetaType::QString)}});
    dx::grid::Grid grid;
    GridView* view = grid.view();
    view->setModel(model.get());
    grid.resize(300, 300);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    // The button's rectangle is worked out from the header rectangle of the column, and the click
    // goes to the header's viewport, because the header draws and handles the button in those
    // coordinates. Both need the window to have been laid out, hence the wait for its exposure
    // above.
    const QPoint button = view->filterButtonRect(view->columnHeaderRect(0)).center();
    QTest::mouseClick(view->horizontalHeader()->viewport(), Qt::LeftButton, {}, button);
    QWidget* popup = QApplication::activePopupWidget();
    ASSERT_TRUE(popup);
    auto* list = popup->findChild<QListWidget*>();
    ASSERT_TRUE(list);
    // The entries are read as they stand in the list: first the entry for all values, then the
    // blanks, then the distinct values. The clicks below use these positions, so 0 is all, 1 is
    // blanks, 2 is a and 3 is b.
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->item(i)->text();
    EXPECT_EQ(items, (QStringList{QStringLiteral("(전체)"), QStringLiteral("(공백)"), QStringLiteral("a"),
                                  QStringLiteral("b")}));
    // Clicks the middle of an entry as a user would, so the list's own handling runs and not just
    // a changed check state. The popup stays open between clicks, so the same list pointer serves
    // for each of them.
    auto click = [&](int row) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(row)).center());
    };
    // Picking b leaves its two rows. Adding the blanks brings in the NULL row, which makes three,
    // and takes the check off the entry for all values. Clicking that entry then restores four
    // rows and unchecks b.
    click(3);
    EXPECT_EQ(view->rowCount(), 2);
    click(1);
    EXPECT_EQ(view->rowCount(), 3) << "blanks added";
    EXPECT_EQ(list->item(0)->checkState(), Qt::Unchecked);
    click(0);
    EXPECT_EQ(view->rowCount(), 4) << "all clears the filter";
    EXPECT_EQ(list->item(3)->checkState(), Qt::Unchecked);
    popup->close();
}

// The filter is kept as values and not as row numbers. After the reset the matching name is on row
// 0 where it was on row 1 before, and the quantity 9 proves that the row shown comes from the new
// data.
TEST(GridFilter, SurvivesAReloadOfTheModel) {
    auto model = sales();
    GridView view;
    view.setModel(model.get());
    view.setColumns({col("CUST_NAME", "거래처명"), col("QTY", "부수")});
    view.setFilterValues(0, {QStringLiteral("다라문고")});
    model->reset(
        {{QStringLiteral("다라문고"), qlonglong(9), 1.0}, {QStringLiteral("가나서점"), qlonglong(1), 2.0}});
    ASSERT_EQ(view.rowCount(), 1);
    EXPECT_EQ(view.rawValue(0, 1), QVariant(qlonglong(9)));
}

// The quantities are chosen so that the two ways of comparing disagree: as text 10 and 100 would
// come before 9, as numbers 9 comes first.
TEST(GridSort, HeaderClickSortsAscendingThenDescendingByStoredValue) {
    auto model = std::make_unique<dxtest::TableModel>(
        std::vector<dxtest::TableField>{{"QTY", QMetaType::LongLong}},
        std::vector<std::vector<QVariant>>{
            {qlonglong(10)}, {qlonglong(9)}, {null(QMetaType::LongLong)}, {qlonglong(100)}});
    dx::grid::Grid grid;
    GridView* view = grid.view();
    view->setModel(model.get());
    view->setColumns({col("QTY", "부수")});
    grid.resize(300, 300);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    const QRect hr = view->columnHeaderRect(0);
    QWidget* hv = view->horizontalHeader()->viewport();

    // Reads the column from top to bottom in view order, which is the order the sort has made,
    // whatever the order in the model.
    auto column = [&] {
        QList<QVariant> out;
        for (int r = 0; r < view->rowCount(); ++r)
            out << view->rawValue(r, 0);
        return out;
    };
    // The click lands 10 pixels in from the left edge of the header cell, on its caption side. The
    // rectangle is taken once, which holds because nothing below moves or resizes the column.
    QTest::mouseClick(hv, Qt::LeftButton, {}, QPoint(hr.left() + 10, hr.center().y()));
    EXPECT_EQ(view->sortedColumn(), 0);
    // Numbers compare as numbers (not as text), NULL first.
    EXPECT_EQ(column(),
              (QList<QVariant>{null(QMetaType::LongLong), qlonglong(9), qlonglong(10), qlonglong(100)}));
    QTest::mouseClick(hv, Qt::LeftButton, {}, QPoint(hr.left() + 10, hr.center().y()));
    EXPECT_EQ(view->sortOrder(), Qt::DescendingOrder);
    EXPECT_EQ(column().first(), QVariant(qlonglong(100)));

    // The earlier clicks left this column sorted, so the sorting is cleared before the last click.
    // A click that still sorted would set the sorted column back to 0, so -1 shows that it was
    // ignored.
    GridColumn c = view->column(0);
    c.sorting = false;
    view->setColumn(0, c);
    view->clearSorting();
    QTest::mouseClick(hv, Qt::LeftButton, {}, QPoint(hr.left() + 10, hr.center().y()));
    EXPECT_EQ(view->sortedColumn(), -1) << "a column that does not sort ignores clicks";
}

// Editing needs two permissions at once: the column's own editing flag and the view's
// setEditingAllowed. The check box column has the first from the start and gets the second
// half-way; the name column never gets the first and must stay closed throughout.
TEST(GridEdit, OnlyOpenedColumnsChangeAndCheckBoxesToggle) {
    auto model = std::make_unique<dxtest::TableModel>(
        std::vector<dxtest::TableField>{{"NAME", QMetaType::QString}, {"USE_YN", QMetaType::QString}},
        std::vector<std::vector<QVariant>>{{QStringLiteral("a"), QStringLiteral("N")}});
    dx::grid::Grid grid;
    GridView* view = grid.view();
    view->setModel(model.get());
    GridColumn check = col("USE_YN", "사용");
    check.editor = dx::grid::EditorKind::CheckBox;
    check.editing = true;
    view->setColumns({col("NAME", "이름"), check});
    grid.resize(300, 200);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    // The index belongs to the view's own model, whose columns are header sections, so it is built
    // with logicalOf and not with the grid column number.
    const QModelIndex cell = view->model()->index(0, view->logicalOf(1));
    const QPoint centre = view->visualRect(cell).center();

    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, centre);
    EXPECT_EQ(view->rawValue(0, 1), QVariant(QStringLiteral("N"))) << "the view itself allows no editing yet";
    EXPECT_FALSE(view->model()->flags(view->model()->index(0, view->logicalOf(0))) & Qt::ItemIsEditable);

    view->setEditingAllowed(true);
    // The same click that did nothing before now toggles the box. The field is a string, so the
    // state is written as text and N becomes Y. The name column is checked again because the
    // view's permission alone must not open it.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, centre);
    EXPECT_EQ(view->rawValue(0, 1), QVariant(QStringLiteral("Y")));
    EXPECT_FALSE(view->model()->flags(view->model()->index(0, view->logicalOf(0))) & Qt::ItemIsEditable);
}

// A drop-down column shows the name of its code, offers the list's names, writes the chosen code
// as soon as it is chosen (and nothing when the same one is chosen again), and draws a cell by its
// value's look.
TEST(GridEdit, ListColumnShowsNamesAndWritesTheChosenCodeAtOnce) {
    // The three rows cover the three situations: Y is in the list, N is in the list and also has a
    // look of its own, and Z is not in the list.
    auto model = std::make_unique<dxtest::TableModel>(
        std::vector<dxtest::TableField>{{"PERIOD_NAME", QMetaType::QString}, {"STATUS_CODE", QMetaType::QString}},
        std::vector<std::vector<QVariant>>{{QStringLiteral("203901"), QStringLiteral("Y")},
                                           {QStringLiteral("203902"), QStringLiteral("N")},
                                           {QStringLiteral("203903"), QStringLiteral("Z")}});
    // Counts change signals of the source model, so a write is seen where it arrives and not where
    // the view claims to have made it. It is set back to 0 before each step that is measured.
    int writes = 0;
    QObject::connect(model.get(), &QAbstractItemModel::dataChanged, [&] { ++writes; });
    dx::grid::Grid grid;
    GridView* view = grid.view();
    view->setModel(model.get());
    GridColumn status = col("STATUS_CODE", "데이타처리");
    status.editor = dx::grid::EditorKind::List;
    status.listItems = {{QStringLiteral("Y"), QStringLiteral("처리가능")}, {QStringLiteral("N"), QStringLiteral("마감")}};
    status.editing = true;
    // The function is given the stored code and not the name shown, which is why it compares with
    // N. No value means that the cell keeps its usual look.
    status.valueStyle = [](const QVariant& v) -> std::optional<dx::grid::CellStyle> {
        if (v.toString() != u"N") return std::nullopt;
        return dx::grid::CellStyle{Qt::white, std::nullopt, Qt::red};
    };
    view->setColumns({col("PERIOD_NAME", "년월"), status});
    view->setEditingAllowed(true);
    grid.resize(400, 200);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));

    EXPECT_EQ(view->displayText(0, 1), QStringLiteral("처리가능"));
    EXPECT_EQ(view->displayText(1, 1), QStringLiteral("마감"));
    EXPECT_EQ(view->displayText(2, 1), QStringLiteral("Z")) << "a code the list lacks shows as it is";

    // The closed month's cell is drawn in red on white, the open one's is not.
    view->setCurrentIndex(view->model()->index(2, view->logicalOf(0)));
    // Row 2 was made current just before the picture, so rows 0 and 1 are not drawn in selection
    // colours and the red found can come only from the value's look.
    const QImage shot = view->viewport()->grab().toImage();
    // Looks for any pixel that is mostly red. The limits leave room for smoothed glyph edges,
    // whose colour lies between the text and the background. The last pixel column and row of the
    // cell are left out because the grid lines run there.
    auto hasRed = [&](int row) {
        const QRect r = view->visualRect(view->model()->index(row, view->logicalOf(1)));
        for (int y = r.top(); y < r.bottom(); ++y)
            for (int x = r.left(); x < r.right(); ++x) {
                const QColor c = shot.pixelColor(x, y);
                if (c.red() > 200 && c.green() < 80 && c.blue() < 80) return true;
            }
        return false;
    };
    EXPECT_TRUE(hasRed(1));
    EXPECT_FALSE(hasRed(0));

    const QModelIndex cell = view->model()->index(0, view->logicalOf(1));
    view->setCurrentIndex(cell);
    // The cast selects the public edit slot of the base view that takes an index alone. It opens
    // the editor directly, without depending on which clicks or keys start editing.
    static_cast<QAbstractItemView*>(view)->edit(cell);
    // Item views make their editors children of the viewport, so the drop-down is looked up there.
    // It holds just the two listed names and opens on the name of the cell's present code.
    auto* box = view->viewport()->findChild<QComboBox*>();
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->count(), 2);
    EXPECT_EQ(box->currentText(), QStringLiteral("처리가능"));
    writes = 0;
    // Setting the index from code does not emit activated, which Qt sends for a choice made by the
    // user, so the signal is emitted by hand. The two steps together must still lead to a single
    // write. Processing events lets work queued by the choice finish before the value is read.
    box->setCurrentIndex(1);
    emit box->activated(1);
    QApplication::processEvents();
    EXPECT_EQ(view->rawValue(0, 1), QVariant(QStringLiteral("N")));
    EXPECT_EQ(writes, 1);
    // A closed editor is removed with a deferred delete, and processEvents does not carry those
    // out. Without this line the next findChild could return the old drop-down and not the one
    // opened below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    static_cast<QAbstractItemView*>(view)->edit(cell);
    box = view->viewport()->findChild<QComboBox*>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->currentText(), QStringLiteral("마감"));
    // The editor already stands on entry 1, so choosing it again would store the code the cell
    // already has. No change signal may reach the model.
    writes = 0;
    emit box->activated(1);
    QApplication::processEvents();
    EXPECT_EQ(writes, 0) << "the same code again writes nothing";
}

// The header's height carries the new item row. With a data row of height h and a separator of 2,
// it grows by h + 2; the separator takes its room even though its colour is invalid here. A band
// adds its own height on top, so the last check adds up all four parts.
TEST(GridNewItemRow, HeaderMakesRoomForIt) {
    GridView view;
    const int plain = view.horizontalHeader()->sizeHint().height();
    view.setNewItemRowVisible(true);
    view.setNewItemRowSeparator(QColor(), 2);
    EXPECT_EQ(view.horizontalHeader()->sizeHint().height(), plain + view.dataRowHeight() + 2);
    view.setBands({{QStringLiteral("기본"), true, Qt::AlignCenter, false}});
    EXPECT_EQ(view.horizontalHeader()->sizeHint().height(),
              view.bandHeaderHeight() + view.headerHeight() + view.dataRowHeight() + 2);
}

} // namespace

// Footer sums and averages over a dataset's model, which adds up its number columns itself, come
// out as over any other model holding the same values; a row being edited counts with its
// pending value.
TEST(GridFooter, DatasetColumnsSumAsAnyModel) {
    using dx::mw::FieldType;
    // The fields cover text, a 32-bit number, a 64-bit number, a floating number and a boolean.
    // Each kind of number may be added up differently by the dataset's model, so each has its own
    // column.
    const std::vector<dx::mw::FieldDef> defs = {
        {"NAME", FieldType::String}, {"QTY", FieldType::Integer}, {"BIG", FieldType::LargeInt},
        {"AMT", FieldType::Float}, {"OK", FieldType::Boolean}};
    // Each number column has exactly one empty value, on differing rows, so every average divides
    // by 3 and not by 4. The large value 9000000000 does not fit into 32 bits and would show a sum
    // kept in too small a type.
    const std::vector<std::vector<QVariant>> rows = {
        {QStringLiteral("가"), 3, qint64(9000000000), 1234.5, true},
        {QStringLiteral("나"), QVariant(), qint64(-7), 0.1, false},
        {QStringLiteral("다"), -1, QVariant(), QVariant(), true},
        {QStringLiteral("라"), 5, qint64(2), 2000.125, QVariant()},
    };
    // The dataset takes its cells as one flat list, row after row: with five fields, field c of
    // row r is at r * 5 + c. The order of the fields must therefore match the definitions above.
    std::vector<QVariant> cells;
    for (const auto& r : rows)
        cells.insert(cells.end(), r.begin(), r.end());
    dx::mw::Dataset dataset;
    dataset.openWith(defs, std::move(cells));
    dx::mw::DatasetModel datasetModel(&dataset);

    // The dataset was given empty values without a type. For the table model they are replaced by
    // nulls of the column's type, so both models stand for the same data. The types array runs
    // parallel to the columns and must follow their order.
    std::vector<std::vector<QVariant>> typed;
    for (const auto& r : rows) {
        std::vector<QVariant> t = r;
        const QMetaType::Type types[] = {QMetaType::QString, QMetaType::Int, QMetaType::LongLong, QMetaType::Double,
                                         QMetaType::Bool};
        for (size_t c = 0; c < t.size(); ++c)
            if (!t[c].isValid()) t[c] = null(types[c]);
        typed.push_back(t);
    }
    dxtest::TableModel tableModel({{"NAME", QMetaType::QString}, {"QTY", QMetaType::Int},
                                   {"BIG", QMetaType::LongLong}, {"AMT", QMetaType::Double},
                                   {"OK", QMetaType::Bool}},
                                  typed);

    // Builds a new list for each view, so that both get equal columns. In the number columns item
    // 0 is the sum and item 1 the average, an order the reading loop below depends on.
    const auto columns = [] {
        QList<GridColumn> c{col("NAME", "이름", {{SummaryKind::Count, ",0", {}}})};
        for (const char* f : {"QTY", "BIG", "AMT", "OK"})
            c << col(f, f, {{SummaryKind::Sum, "", {}}, {SummaryKind::Average, "#,##0.000", {}}});
        return c;
    };
    // The views are declared after both models and the dataset, so they are destroyed before the
    // data they show.
    GridView overDataset, overTable;
    overDataset.setModel(&datasetModel);
    overTable.setModel(&tableModel);
    for (GridView* v : {&overDataset, &overTable}) {
        v->setColumns(columns());
        v->setFooterVisible(true);
    }
    // The count comes first, then sum and average for each number column. For QTY 3 - 1 + 5 = 7
    // and 7 / 3 = 2.333; for BIG 9000000000 - 7 + 2 = 8999999995. Booleans add up as 1 and 0, so
    // two true values and one false give 2 and 0.667.
    const QStringList expected = {"4", "7", "2.333", "8999999995", "2,999,999,998.333", "3234.725",
                                  "1,078.242", "2", "0.667"};
    QStringList fromDataset, fromTable;
    fromDataset << overDataset.footerText(0, 0).value_or(QString());
    fromTable << overTable.footerText(0, 0).value_or(QString());
    for (int c = 1; c <= 4; ++c)
        for (int k = 0; k < 2; ++k) {
            fromDataset << overDataset.footerText(c, k).value_or(QString());
            fromTable << overTable.footerText(c, k).value_or(QString());
        }
    EXPECT_EQ(fromDataset, expected);
    EXPECT_EQ(fromTable, expected);

    // Row 1 has no quantity, so the pending 100 is simply added: 7 + 100 = 107, although the edit
    // has not been posted. Cancelling must bring the footer back to 7, which fails if a total was
    // kept and not renewed.
    dataset.moveTo(1);
    dataset.edit();
    dataset.setCurrentValue(1, 100);
    EXPECT_EQ(overDataset.footerText(1, 0), QStringLiteral("107"));
    dataset.cancel();
    EXPECT_EQ(overDataset.footerText(1, 0), QStringLiteral("7"));
}

// A cell's text comes out as the font's own elision makes it, whether the shortcut for texts
// that surely fit takes it or not: short and long ASCII, texts right at the width, wide letters,
// tabs, in the grid's fonts.
TEST(GridCellText, ElidedAsTheFontElidesIt) {
    // The texts are chosen for cases in which adding up single character widths may mislead:
    // kerned pairs such as AV and To, possible ligatures such as fi, Korean letters that may come
    // from a fallback font, and a tab. Very wide and very narrow letters put a guess from the
    // length alone to the test, and the last text is empty.
    const QStringList texts = {
        QStringLiteral("0001"),
        QStringLiteral("1,249,987,500"),
        QStringLiteral("9791152000024"),
        QStringLiteral("WWWWWWWWWWWWWWWWWWWW"),
        QStringLiteral("iiiiiiiiiiiiiiiiiiiiiiiiiiiiii"),
        QStringLiteral("AVAVAVAV To Ty Wa fi fl ffi"),
        QStringLiteral("c4ca4238a0b923820dcc509a6f75849b"),
        QStringLiteral("숲속의 이야기"),
        QStringLiteral("mixed 도서 text"),
        QStringLiteral("tab\there"),
        QString(),
    };
    QFont bold = QApplication::font();
    bold.setBold(true);
    QFont large = QApplication::font();
    large.setPixelSize(19);
    // One fitter serves all three fonts, so whatever it remembers about one font must not be used
    // for the next.
    dx::grid::TextFitter fitter;
    for (const QFont& font : {QApplication::font(), bold, large}) {
        const QFontMetrics fm(font);
        for (const QString& t : texts) {
            const int natural = fm.horizontalAdvance(t);
            // The widths close around the natural width of the text, where one pixel decides
            // whether it is elided. For the empty text the natural width is 0, so the fitter is
            // also asked for a width of -1.
            for (int width : {0, 5, 20, natural - 1, natural, natural + 1, natural + 4, 60, 200, 1000}) {
                EXPECT_EQ(fitter.fitted(t, font, width), fm.elidedText(t, Qt::ElideRight, width))
                    << t.toStdString() << " in " << width << " px, " << font.toString().toStdString();
            }
        }
    }
}

// Elided texts are kept for the next paint: asked again, in turn in other fonts and at other
// widths, each comes out as the font's own elision makes it, never as another font's or width's.
TEST(GridCellText, KeptElisionsFollowTheFontAndWidth) {
    // All three texts are too long for the narrow widths, so real elisions are made and can be
    // kept.
    const QStringList texts = {QStringLiteral("숲속의 이야기 그리고 바다"), QStringLiteral("mixed 도서 text again"),
                               QStringLiteral("WWWWWWWWWWWWWWWWWWWW")};
    QFont bold = QApplication::font();
    bold.setBold(true);
    QFont large = QApplication::font();
    large.setPixelSize(19);
    dx::grid::TextFitter fitter;
    // The widths go up and come back to 45 and 20, and the application font returns after the bold
    // one, so equal requests come back with others in between. The second round repeats the whole
    // sequence when everything has been asked for once. A result found by text alone, without its
    // font and width, would fail here.
    for (int round = 0; round < 2; ++round)
        for (const QFont& font : {QApplication::font(), bold, QApplication::font(), large}) {
            const QFontMetrics fm(font);
            for (const QString& t : texts)
                for (int width : {20, 45, 60, 90, 45, 20}) {
                    EXPECT_EQ(fitter.fitted(t, font, width), fm.elidedText(t, Qt::ElideRight, width))
                        << t.toStdString() << " in " << width << " px, " << font.toString().toStdString()
                        << ", round " << round;
                }
        }
}

// A kept text is drawn on the very pixels the painter draws it on, in turn in other fonts, at
// every alignment the columns use, in cells of odd and even heights, twice (laid out, then kept);
// texts that do not fit their cell, wrapped, tabbed or otherwise aligned are drawn as the painter
// draws them too.
TEST(GridCellText, KeptLayoutsDrawAsThePainterDraws) {
    // Besides plain numbers and names there are texts that a kept single-line layout cannot simply
    // reproduce: one with a tab, one with a line break and one far wider than any of the cells.
    const QStringList texts = {
        QStringLiteral("0"),
        QStringLiteral("1,249,987,500"),
        QStringLiteral("-12,345.67"),
        QStringLiteral("20900131"),
        QStringLiteral("AVAV To fi ffi"),
        QStringLiteral("숲속의 이야기 12"),
        QStringLiteral("(주)한빛"),
        QStringLiteral("mixed 도서 text"),
        QStringLiteral("tab\there"),
        QStringLiteral("two\nlines"),
        QStringLiteral("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW"),
    };
    QFont bold = QApplication::font();
    bold.setBold(true);
    QFont small = QApplication::font();
    small.setPointSizeF(8.5);
    QFont large = QApplication::font();
    large.setPixelSize(19);
    const Qt::Alignment kinds[] = {Qt::AlignLeft | Qt::AlignVCenter, Qt::AlignRight | Qt::AlignVCenter,
                                   Qt::AlignHCenter | Qt::AlignVCenter, Qt::AlignLeft | Qt::AlignTop,
                                   Qt::AlignRight | Qt::AlignBottom};
    dx::grid::TextFitter fitter;
    int kept = 0, differing = 0;
    // In the first round texts are laid out, in the second they can come from what was kept. The
    // application font appears twice in the font list, so even the first round returns to a font
    // after others. The rectangles include one of only 40 pixels in width and one of 9 in height,
    // too small for some or all of the texts.
    for (int round = 0; round < 2; ++round)
        for (const QFont& font : {QApplication::font(), bold, small, QApplication::font(), large})
            for (const QString& t : texts)
                for (const Qt::Alignment a : kinds)
                    for (const QRect r : {QRect(7, 3, 150, 14), QRect(7, 3, 150, 17), QRect(7, 3, 150, 22),
                                          QRect(6, 2, 40, 18), QRect(6, 2, 150, 9)}) {
                        QImage painted(170, 30, QImage::Format_ARGB32_Premultiplied);
                        painted.fill(Qt::white);
                        QImage drawn = painted;
                        {
                            // The reference picture, drawn by Qt alone. The inner block ends the
                            // painter before the image is compared. The single-line flag makes Qt
                            // treat a line break as a space, which the fitter's draw has to match.
                            QPainter p(&painted);
                            p.setFont(font);
                            p.setPen(QColor(20, 40, 90));
                            p.drawText(r, int(a) | Qt::TextSingleLine, t);
                        }
                        {
                            QPainter p(&drawn);
                            p.setFont(font);
                            p.setPen(QColor(20, 40, 90));
                            fitter.draw(&p, r, a, t, font);
                        }
                        // The frame's texts, with and without the one-line flag.
                        QImage framed = painted, framedPainted = painted;
                        // Both images were copied from one that already holds the text, so they
                        // are cleared to white before the second comparison.
                        framedPainted.fill(Qt::white);
                        framed.fill(Qt::white);
                        {
                            QPainter p(&framedPainted);
                            p.setFont(font);
                            p.drawText(r, int(a), t);
                        }
                        {
                            QPainter p(&framed);
                            p.setFont(font);
                            // Neither call of this pair passes the single-line flag, so the text
                            // with a line break goes onto two lines in both.
                            dx::grid::DrawText(&p, r, int(a), t);
                        }
                        // Counts the combinations tried and not the texts kept: 2 rounds, 5 fonts,
                        // 11 texts, 5 alignments and 5 rectangles make 2750. One combination can
                        // raise the differing count twice, once for each comparison.
                        ++kept;
                        if (framed != framedPainted) {
                            ++differing;
                            ADD_FAILURE()
                                << "frame: " << t.toStdString() << " in " << r.width() << "x" << r.height();
                        }
                        if (drawn != painted) {
                            ++differing;
                            ADD_FAILURE() << t.toStdString() << " in " << r.width() << "x" << r.height()
                                          << ", alignment " << int(a) << ", " << font.toString().toStdString()
                                          << ", round " << round;
                        }
                    }
    EXPECT_EQ(differing, 0) << "of " << kept;
}

// A cell painted again is copied from its kept picture onto the very pixels it was painted on, in
// either image format a window is painted in, at an offset and through a moved painter, with the
// same text in another colour or on another background beside it; where the copy would not give
// the same pixels (a translucent background, a painter moved by part of a pixel) the cell is
// painted as it was.
TEST(GridCellText, KeptCellPicturesCopyThePaintedPixels) {
    const QStringList texts = {QStringLiteral("1,249,987,500"), QStringLiteral("숲속의 이야기 12"),
                               QStringLiteral("AVAV To fi ffi"), QStringLiteral("WWWWWWWWWWWWWWWWWWWWWWWWWW")};
    QFont bold = QApplication::font();
    bold.setBold(true);
    QFont large = QApplication::font();
    large.setPixelSize(19);
    struct Look {
        QColor bg, fg;
        bool kept;
    };
    const Look looks[] = {{Qt::white, QColor(20, 40, 90), true},
                          {Qt::white, QColor(200, 0, 0), true},
                          {QColor(230, 240, 255), QColor(20, 40, 90), true},
                          {QColor(230, 240, 255, 128), QColor(20, 40, 90), false}};
    const QRect cell(13, 5, 120, 21);
    // The text keeps 3 pixels away from either side of the cell and leaves out its lowest pixel
    // row: the cell spans x 13 to 132, the text 16 to 129. The background still fills the whole
    // cell.
    const QRect textRect = cell.adjusted(3, 0, -3, -1);
    const Qt::Alignment kinds[] = {Qt::AlignLeft | Qt::AlignVCenter, Qt::AlignRight | Qt::AlignVCenter};
    dx::grid::TextFitters fitters; // a fitter a font, as the cells keep them
    // Comes to 1728 cells: 2 formats, 3 offsets, 3 rounds, 3 fonts, 4 texts, 4 looks and 2
    // alignments.
    int painted = 0, differing = 0;
    // The fitters outlive the loops over format and offset, so a picture kept under one format or
    // offset is still there when the next is painted, and must not be used where it would give
    // other pixels. Three rounds leave time for a cell to be painted, kept and then copied.
    for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied})
        for (const QPointF moved : {QPointF(0, 0), QPointF(4, 7), QPointF(0.5, 0)})
            for (int round = 0; round < 3; ++round)
                for (const QFont& font : {QApplication::font(), bold, large})
                    for (const QString& t : texts)
                        for (const Look& look : looks)
                            for (const Qt::Alignment a : kinds) {
                                QImage direct(150, 40, format);
                                // The grey ground lets a translucent background show what it is
                                // blended with, and makes paint outside the cell visible. Both
                                // images start from the same ground.
                                direct.fill(QColor(90, 90, 90));
                                QImage copied = direct;
                                {
                                    // The expected result in three steps: background over the
                                    // whole cell, then font and colour, then one line of text.
                                    // paintCell has to give the same pixels in one call, including
                                    // where it copies.
                                    QPainter p(&direct);
                                    p.translate(moved);
                                    p.fillRect(cell, look.bg);
                                    p.setFont(font);
                                    p.setPen(look.fg);
                                    p.drawText(textRect, int(a) | Qt::TextSingleLine, t);
                                }
                                {
                                    QPainter p(&copied);
                                    p.translate(moved);
                                    fitters.of(font).paintCell(&p, cell, look.bg, look.fg, textRect, a, t, font);
                                }
                                ++painted;
                                if (copied != direct) {
                                    ++differing;
                                    ADD_FAILURE() << t.toStdString() << " in " << font.toString().toStdString()
                                                  << ", format " << int(format) << ", moved " << moved.x() << ","
                                                  << moved.y() << ", round " << round << ", background "
                                                  << look.bg.name(QColor::HexArgb).toStdString();
                                }
                            }
    EXPECT_EQ(differing, 0) << "of " << painted;
    // Every opaque cell of a whole-pixel painter is kept: three fonts, four texts, three looks, two
    // alignments in each format.
    EXPECT_GE(dx::grid::TextFitter::keptCellPictures(), 2 * 3 * 4 * 3 * 2);
}

// Fonts taken in turn text by text, as a styled column's cells beside plain ones, each keep their
// own kept texts: every text comes out as the painter draws it in that font, past the number of
// fonts kept as well.
TEST(GridCellText, EachFontKeepsItsOwnTexts) {
    // Sizes run from 11 to 17 pixels and bold alternates, so the pattern repeats after 14: fonts
    // 14 to 19 equal fonts 0 to 5. The list thus holds 14 different fonts, and some are asked for
    // again after many others.
    QList<QFont> fonts;
    for (int i = 0; i < 20; ++i) {
        QFont f = QApplication::font();
        f.setPixelSize(11 + i % 7);
        f.setBold(i % 2);
        fonts << f;
    }
    const QStringList texts = {QStringLiteral("1,234"), QStringLiteral("숲속의 이야기"), QStringLiteral("0")};
    dx::grid::TextFitters fitters;
    int differing = 0;
    // The font changes with every draw, since it is the innermost loop. Rounds 0 and 1 use three
    // fonts, so their texts are laid out and then found again; round 2 goes through all twenty,
    // more than are kept, and the results must still be right when a font has to give way.
    for (int round = 0; round < 3; ++round)
        for (const QString& t : texts)
            for (int i = 0; i < (round == 2 ? 20 : 3); ++i) {
                const QFont& font = fonts[i];
                const QRect r(4, 2, 120, 22);
                QImage painted(130, 26, QImage::Format_ARGB32_Premultiplied);
                painted.fill(Qt::white);
                QImage drawn = painted;
                {
                    QPainter p(&painted);
                    p.setFont(font);
                    p.drawText(r, int(Qt::AlignRight | Qt::AlignVCenter) | Qt::TextSingleLine, t);
                }
                {
                    QPainter p(&drawn);
                    p.setFont(font);
                    // The fitter is looked up anew for each draw, as cells do when they are
                    // painted, so a mix-up between the fonts would show as wrong pixels.
                    fitters.of(font).draw(&p, r, Qt::AlignRight | Qt::AlignVCenter, t, font);
                }
                if (drawn != painted) {
                    ++differing;
                    ADD_FAILURE() << t.toStdString() << " in " << font.toString().toStdString() << ", round "
                                  << round << ", font " << i;
                }
            }
    EXPECT_EQ(differing, 0);
}

// A cell look wins over the selection and follows the focused row; a row look keeps away from the
// selected row; what a cell is painted in reads back as the paint routine chooses it.
TEST(GridLook, CellLookFollowsTheFocusedRowAndWinsOverTheSelection) {
    auto model = sales();
    GridView v;
    v.setModel(model.get());
    v.setColumns({col("CUST_NAME", "거래처명"), col("QTY", "부수"), col("AMT", "금액")});
    v.resize(400, 300);
    // The row look sets just a background. The cell look sets a background and a bold font but no
    // text colour, which the check on textColor further down depends on.
    dx::grid::CellStyle row, cell;
    row.color = QColor(1, 2, 3);
    cell.color = QColor(250, 200, 150);
    QFont bold = v.font();
    bold.setBold(true);
    cell.font = bold;
    // Both functions return a pointer to a look, or nullptr for none. The row look is tied to row
    // 2 whatever the focus, while the cell look asks for the focused row and column 1 together.
    v.setRowStyle([&row](int r) { return r == 2 ? &row : nullptr; });
    v.setCellStyle([&cell](int, int column, bool focusedRow) { return focusedRow && column == 1 ? &cell : nullptr; });
    v.setFocusedRow(1);
    EXPECT_EQ(v.cellLook(1, 1).color, cell.color);
    EXPECT_TRUE(v.cellLook(1, 1).font->bold());
    EXPECT_NE(v.cellLook(1, 0).color, cell.color) << "only the marked column";
    EXPECT_NE(v.cellLook(0, 1).color, cell.color) << "only the focused row";
    EXPECT_EQ(v.cellLook(2, 0).color, row.color);
    // Row 2 now has both looks and the focus. Its row look gives way to the selection, but the
    // cell look in column 1 stays on top. As that look names no text colour, the ordinary text
    // colour is used and not that of selected text, which was meant for the selection's
    // background.
    v.setFocusedRow(2);
    EXPECT_NE(v.cellLook(2, 0).color, row.color) << "the selection shows on the focused row";
    EXPECT_EQ(v.cellLook(2, 1).color, cell.color);
    EXPECT_EQ(v.cellLook(2, 1).textColor, v.palette().color(QPalette::Text)) << "readable on its own background";
    EXPECT_NE(v.cellLook(1, 1).color, cell.color);
}

// A column is never narrower than its widest text: a date-time field's full time, the text a
// column names as its widest, in every font its cells and footer use, a list's longest name, and
// its one-line caption.
TEST(GridLook, ColumnsFitTheirWidestTextInTheirFonts) {
    // One row is enough, because the widths are to come from what a field can show and not from
    // the data present. The time stored is noon, yet the column must have room for a full date and
    // time.
    dxtest::TableModel model({{"MOD_DATE", QMetaType::QDateTime}, {"QTY", QMetaType::LongLong}, {"NAME", QMetaType::QString},
                              {"UP", QMetaType::QString}, {"NOTE", QMetaType::QString}},
                             {{QDateTime(QDate(2026, 12, 16), QTime(12, 0, 0)), qlonglong(1), QStringLiteral("가"),
                               QStringLiteral("N"), QString()}});
    GridView v;
    v.setModel(&model);
    QFont big = v.font();
    // The footer font is set larger than the cell font, so for the quantity column the footer text
    // decides the width.
    big.setPixelSize(17);
    dx::grid::CellStyle footer;
    footer.font = big;
    v.setStyleSlot(dx::grid::StyleSlot::Footer, footer);
    QList<GridColumn> cols{col("MOD_DATE", "처리일자"), col("QTY", "수량", {{SummaryKind::Count, QStringLiteral("[ ,0 ]"), {}}}),
                           col("NAME", "본사수거권당금액"), col("UP", "할"), col("NOTE", "여러 줄 제목")};
    // Each column asks for 20 pixels, too few for the texts checked below, so any greater width
    // comes from the view's own minimum. Columns 1, 3 and 4 then get what sets them apart: a named
    // widest text, a drop-down list and a wrapped caption.
    for (GridColumn& c : cols) c.width = 20;
    cols[1].widest = QStringLiteral("[ 9,999 ]");
    cols[3].editor = dx::grid::EditorKind::List;
    cols[3].listItems = {{QStringLiteral("Y"), QStringLiteral("적용")}, {QStringLiteral("N"), QStringLiteral("미적용")}};
    cols[4].headerMultiLine = true;
    v.setColumns(cols);
    v.setFooterVisible(true);
    // Digits need not be equally wide in a font, so the text is measured ten times with every
    // digit replaced by the same one, from 0000-00-00 up to 9999-99-99 for a date, and the widest
    // counts. The 6 pixels are the room the cell keeps beside its text.
    auto fits = [&v](int column, const QString& text, const QFont& font) {
        int widest = 0;
        for (QChar d = u'0'; d <= u'9'; d = QChar(d.unicode() + 1)) {
            QString t = text;
            for (QChar& ch : t)
                if (ch.isDigit()) ch = d;
            widest = std::max(widest, QFontMetrics(font).horizontalAdvance(t));
        }
        return widest + 6 <= v.columnWidth(v.logicalOf(column));
    };
    EXPECT_TRUE(fits(0, QStringLiteral("2026-12-16 12:00:00"), v.font()));
    EXPECT_TRUE(fits(1, QStringLiteral("[ 9,999 ]"), big)) << "the footer's font";
    EXPECT_TRUE(fits(2, QStringLiteral("본사수거권당금액"), v.font())) << "its caption whole";
    EXPECT_TRUE(fits(3, QStringLiteral("미적용"), v.font())) << "the list's longest name";
    EXPECT_EQ(v.columnWidth(v.logicalOf(4)), 20) << "a text column under a wrapped caption keeps its width";
    GridColumn wide = v.column(0);
    // The minimum only raises widths: a request above it is taken as it is.
    wide.width = 400;
    v.setColumn(0, wide);
    EXPECT_EQ(v.columnWidth(v.logicalOf(0)), 400) << "a wider column stays as wide";
}

namespace {

// The table view's own paint of the cells, with the style's row panel under each, beside which the
// grid's paint is compared.
class TablePaintedView : public GridView {
protected:
    // Naming QTableView goes past the grid view's own painting, while columns, looks and model
    // handling stay those of GridView. The two pictures therefore differ only in who paints the
    // cells.
    void paintEvent(QPaintEvent* e) override { QTableView::paintEvent(e); }
};

// The name becomes part of the test's name, so it has to be unique and made of letters, digits or
// underscores. For the hidden column, hidden row and focused row a negative number leaves the step
// out.
struct CellsCase {
    const char* name;
    int scrollX, scrollY; // pixels the columns, rows the rows are scrolled by
    int hiddenColumn;     // grid column hidden, -1 for none
    int hiddenRow;        // row hidden, -1 for none
    int focusedRow;       // row made current, -1 for none
    bool focus;           // the view has the keyboard focus
    bool styled;          // a row look and a value look
};

class GridCells : public ::testing::TestWithParam<CellsCase> {};

// The cells come out on the pixels the table view's paint gives them (its row panel under each is
// covered whole by the cell): plain, scrolled both ways, with a column or a row hidden, a current
// row with and without the focus and its focus frame, and with row and value looks. The grid is
// painted three times (the second keeps its cells as pictures, the third copies them), the table
// view's paint once, into an image as a window is painted.
TEST_P(GridCells, PaintedAsTheTableViewPaintsThem) {
    const CellsCase& c = GetParam();
    // NOTE is filled on every fourth row and MEMO on every third, so row 0 has both, row 3 only
    // MEMO, row 4 only NOTE and row 1 neither. Runs of empty cells therefore start and end in
    // different places. The amount is NULL on every fifth row.
    std::vector<std::vector<QVariant>> rows;
    // Two narrow text columns side by side, mostly empty: the empty cells of a row are filled in
    // runs, which must stop where the background changes.
    for (int i = 0; i < 40; ++i)
        rows.push_back({QStringLiteral("거래처 %1").arg(i), i % 4 ? QString() : QStringLiteral("비고"),
                        i % 3 ? QString() : QStringLiteral("메모"), qlonglong(i * 7 % 11),
                        i % 5 ? QVariant(i * 1250.5) : null(QMetaType::Double)});
    dxtest::TableModel model({{"CUST_NAME", QMetaType::QString},
                              {"NOTE", QMetaType::QString},
                              {"MEMO", QMetaType::QString},
                              {"QTY", QMetaType::LongLong},
                              {"AMT", QMetaType::Double}},
                             rows);
    dx::grid::CellStyle line, big;
    line.color = QColor(230, 240, 255);
    big.textColor = QColor(200, 0, 0);
    // Both views go through this one function, so they are set up alike and only the paint
    // differs. It returns one image for each time the view is painted.
    auto shoot = [&](GridView& v, int times) {
        v.setModel(&model);
        QList<GridColumn> cols{col("CUST_NAME", "거래처명"), col("NOTE", "비고"), col("MEMO", "메모"),
                               col("QTY", "부수"), col("AMT", "금액")};
        for (GridColumn& g : cols)
            g.width = 110;
        cols[1].width = cols[2].width = 40;
        cols[4].displayFormat = QStringLiteral("#,##0.00");
        cols[4].alignment = Qt::AlignRight | Qt::AlignVCenter;
        // The background of MEMO alone ends the run of empty cells that NOTE begins. The row look
        // on every third row and the red numbers above 5 then overlap in places: row 3 has the
        // quantity 10 and gets both.
        if (c.styled) cols[2].background = QColor(255, 250, 205);
        if (c.styled)
            cols[3].valueStyle = [&big](const QVariant& v) -> std::optional<dx::grid::CellStyle> {
                if (v.toLongLong() > 5) return big;
                return std::nullopt;
            };
        if (c.hiddenColumn >= 0) cols[c.hiddenColumn].visible = false;
        v.setColumns(cols);
        // The lines are made invisible, so the comparison is about the cells alone; the lines have
        // their own test.
        v.setGridLineColor(Qt::transparent);
        if (c.styled) v.setRowStyle([&line](int r) { return r % 3 == 0 ? &line : nullptr; });
        if (c.hiddenRow >= 0) v.setRowHidden(c.hiddenRow, true);
        v.resize(260, 220);
        v.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&v));
        // The row is made current before the scroll bars are set, because making a row current may
        // scroll to it. The scroll bars in turn have useful ranges only once the view is shown:
        // the columns are 410 pixels wide in a view of 260.
        if (c.focusedRow >= 0) v.setFocusedRow(c.focusedRow);
        if (c.focus) {
            v.activateWindow();
            v.setFocus();
        } else {
            v.clearFocus();
        }
        v.horizontalScrollBar()->setValue(c.scrollX);
        v.verticalScrollBar()->setValue(c.scrollY);
        QApplication::processEvents();
        // The window system may refuse the focus, and the case would then quietly test something
        // else.
        EXPECT_EQ(v.hasFocus(), c.focus) << "the case is what it says";
        std::vector<QImage> shots;
        for (int i = 0; i < times; ++i) {
            // Each image starts black, so a pixel that one paint leaves out stands out against the
            // other. Nothing changes between the renders, so the later ones can use what the
            // earlier ones kept.
            QImage shot(v.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
            shot.fill(Qt::black);
            v.viewport()->render(&shot);
            shots.push_back(shot);
        }
        v.hide();
        return shots;
    };
    GridView ours;
    TablePaintedView theirs;
    // The count covers all fitters in the program, so the value before is noted and only the
    // growth is checked. The check comes before the second view is painted, so the growth belongs
    // to the grid's own paint.
    const int kept = dx::grid::TextFitter::keptCellPictures();
    const std::vector<QImage> mine = shoot(ours, 3);
    EXPECT_GT(dx::grid::TextFitter::keptCellPictures(), kept) << "the cells were kept";
    const QImage table = shoot(theirs, 1).front();
    for (size_t i = 0; i < mine.size(); ++i) {
        // Sizes must agree before the pixels are read, since pixel() needs coordinates inside the
        // image. This stops the test, while a difference in colour is counted and the remaining
        // paints are still compared.
        ASSERT_EQ(mine[i].size(), table.size());
        int differing = 0;
        for (int y = 0; y < table.height(); ++y)
            for (int x = 0; x < table.width(); ++x)
                if (mine[i].pixel(x, y) != table.pixel(x, y)) ++differing;
        EXPECT_EQ(differing, 0) << "paint " << i + 1;
    }
}

// Hiding column 1 brings the name and MEMO side by side. The styled case focuses row 4, which has
// no row look but the quantity 28 % 11 = 6, so a value look meets the current row there.
INSTANTIATE_TEST_SUITE_P(Views, GridCells,
                         ::testing::Values(CellsCase{"plain", 0, 0, -1, -1, -1, false, false},
                                           CellsCase{"scrolled", 37, 5, -1, -1, -1, false, false},
                                           CellsCase{"hiddenColumn", 0, 0, 1, -1, -1, false, false},
                                           CellsCase{"hiddenRow", 0, 0, -1, 2, -1, false, false},
                                           CellsCase{"currentRow", 0, 0, -1, -1, 3, false, false},
                                           CellsCase{"focusedCurrentRow", 0, 0, -1, -1, 3, true, false},
                                           CellsCase{"styled", 0, 0, -1, -1, 4, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace {

// The grid lines: every cell in view has its right and bottom pixels in the line colour, and the
// viewport outside the cells (right of the last column, under the last row) has none, also with
// the columns scrolled part-way, a column hidden and a row hidden.
struct LinesCase {
    const char* name;
    int scrollX;        // pixels the columns are scrolled by
    int hiddenColumn;   // grid column hidden, -1 for none
    int hiddenRow;      // row hidden, -1 for none
};

class GridLines : public ::testing::TestWithParam<LinesCase> {};

TEST_P(GridLines, EveryCellInViewHasItsRightAndBottomLine) {
    // Three columns of 90 pixels make 270. The scrolled case uses a grid 200 wide, which leaves at
    // least 70 pixels to scroll and so room for the 37; the others use 420, so that there is empty
    // viewport to the right that must have no lines.
    const LinesCase& c = GetParam();
    auto model = sales();
    dx::grid::Grid grid;
    GridView* view = grid.view();
    view->setModel(model.get());
    QList<GridColumn> cols{col("CUST_NAME", "거래처명"), col("QTY", "수량"), col("AMT", "금액")};
    for (GridColumn& g : cols)
        g.width = 90;
    if (c.hiddenColumn >= 0) cols[c.hiddenColumn].visible = false;
    view->setColumns(cols);
    // A strong magenta that no text or background here uses, so a pixel of this colour is a line.
    view->setGridLineColor(QColor(255, 0, 255));
    if (c.hiddenRow >= 0) view->setRowHidden(c.hiddenRow, true);
    grid.resize(c.scrollX > 0 ? 200 : 420, 260);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    view->horizontalScrollBar()->setValue(c.scrollX);
    QApplication::processEvents();
    const QImage shot = view->viewport()->grab().toImage();
    const QRect area(QPoint(0, 0), shot.size());
    const QColor line(255, 0, 255);
    // A point outside the picture counts as no line, so the caller has to keep to the viewport
    // where it demands one.
    auto isLine = [&](int x, int y) { return area.contains(x, y) && shot.pixelColor(x, y) == line; };
    int cells = 0, right = 0, bottom = -1;
    for (int row = 0; row < view->rowCount(); ++row) {
        if (view->isRowHidden(row)) continue;
        for (int gc = 0; gc < view->columnCount(); ++gc) {
            if (!view->column(gc).visible) continue;
            const QRect r = view->visualRect(view->model()->index(row, view->logicalOf(gc)));
            // Taken before cells out of view are skipped, so the right edge is that of the last
            // column even when it is scrolled out. It may then lie beyond the picture, and the
            // check to its right finds no pixels to test.
            right = std::max(right, r.right());
            bottom = std::max(bottom, r.bottom());
            if (!r.intersects(area)) continue;
            ++cells;
            // The right line is looked for only where the edge is in the picture, as a column
            // scrolled part-way may end beyond it.
            for (int y = r.top(); y <= r.bottom(); ++y) {
                if (area.contains(r.right(), y)) {
                    ASSERT_TRUE(isLine(r.right(), y)) << "right line of row " << row << ", column " << gc << " at " << y;
                }
            }
            // The horizontal run is cut to the viewport for columns that are partly visible. The
            // row's bottom is not cut, so the grid must be tall enough to show each row whole; 260
            // pixels for four rows see to that.
            for (int x = std::max(r.left(), 0); x <= std::min(r.right(), area.right()); ++x) {
                ASSERT_TRUE(isLine(x, r.bottom())) << "bottom line of row " << row << ", column " << gc << " at " << x;
            }
            // Inside the cell, off its text, the background.
            if (area.contains(r.right() - 1, r.top() + 1)) {
                // One pixel in from the right line and one down from the top, where no text
                // reaches. This catches lines drawn too thick or one pixel off.
                EXPECT_FALSE(isLine(r.right() - 1, r.top() + 1));
            }
        }
    }
    EXPECT_GT(cells, 0);
    // Covers the full width, including the corner below and to the right of the cells, so the next
    // loop can stop at the last row.
    for (int y = bottom + 1; y < area.height(); ++y) {
        for (int x = 0; x < area.width(); ++x) {
            ASSERT_FALSE(isLine(x, y)) << "a line under the last row at " << x << ", " << y;
        }
    }
    for (int y = 0; y <= bottom; ++y) {
        for (int x = right + 1; x < area.width(); ++x) {
            ASSERT_FALSE(isLine(x, y)) << "a line right of the last column at " << x << ", " << y;
        }
    }
}

// Column 1 and row 1 lie in the middle, so hiding them brings cells together that are not
// neighbours in the model, and the lines must still close up between them.
INSTANTIATE_TEST_SUITE_P(Views, GridLines,
                         ::testing::Values(LinesCase{"plain", 0, -1, -1}, LinesCase{"scrolled", 37, -1, -1},
                                           LinesCase{"hiddenColumn", 0, 1, -1}, LinesCase{"hiddenRow", 0, -1, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
