/*
 * Runs the grid and dataset exporters over small in-memory tables, then reads the written workbook
 * back through XlsxSheet and compares cells, formats, fills and column widths. The fixture stands
 * between the exporters and the desktop: temporary files land in its own folder, paths meant for
 * the spreadsheet application collect in opened, and message boxes collect in boxes. A test builds
 * a model and a view, calls one exporter and then asks shown() for the sheet. Because opened and
 * boxes only grow, a test that exports more than once clears them in between or reads the newest
 * entry itself. In the expected rows a leading apostrophe marks a text cell, a bare number a
 * numeric one and an empty string a cell without a value.
 */
#include "core/excelexport.h"

#include "core/popups.h"
#include "platform/formatfloat.h"
#include "platform/desktopapp.h"
#include "platform/grid/gridview.h"
#include "platform/middleware/dataset.h"
#include "platform/report/report.h"
#include "support/tablemodel.h"
#include "xlsxsheet.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>

using dx::grid::GridColumn;
using dx::grid::GridView;
using dx::grid::SummaryItem;
using dx::grid::SummaryKind;
using dxtest::TableModel;
using dxtest::XlsxCell;
using dxtest::XlsxSheet;

namespace {

// A null that still knows its type, so a column of dates or numbers can have a gap without the
// value turning into an untyped QVariant.
QVariant null(QMetaType::Type t) {
    return QVariant(QMetaType(t));
}

// The field name is read as Latin-1 but the caption as UTF-8, because captions here are Hangul.
// Callers whose field name is already a QString pass "" and assign fieldName afterwards.
GridColumn col(const char* field, const char* caption, QList<SummaryItem> footer = {}) {
    GridColumn c;
    c.fieldName = QString::fromLatin1(field);
    c.caption = QString::fromUtf8(caption);
    c.footer = std::move(footer);
    return c;
}

// Takes the column by value so it can wrap a col() call directly inside a column list.
GridColumn hidden(GridColumn c) {
    c.visible = false;
    return c;
}

// Rows made up on demand, for exports too big to hold in a table.
class CountingModel : public QAbstractTableModel {
public:
    explicit CountingModel(int rows) : rows_(rows) {}
    // A valid parent has no children, which keeps the model a flat table; the rows_ rows exist
    // only under the root.
    int rowCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : rows_; }
    int columnCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : 1; }
    // The cell value is its own row number, given alike for display and for the raw value, so a
    // million rows cost no storage.
    QVariant data(const QModelIndex& i, int role) const override {
        return role == Qt::DisplayRole || role == dx::RawValueRole ? QVariant(i.row()) : QVariant();
    }
    // The one column answers with NO both as field name and as caption, and reports an integer
    // type; vertical headers stay empty.
    QVariant headerData(int, Qt::Orientation o, int role) const override {
        if (o != Qt::Horizontal) return {};
        if (role == dx::FieldNameRole || role == Qt::DisplayRole) return QStringLiteral("NO");
        if (role == dx::FieldTypeRole) return int(QMetaType::Int);
        return {};
    }

private:
    int rows_;
};

// Every export writes into a folder of the test's own, opens nothing and answers every box.
class ExcelExport : public ::testing::Test {
protected:
    // The redirections must be in place before an exporter runs, since the exporter looks up the
    // temporary folder, the opener and the responder while it works.
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        oldTmp = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(tmp.path()));
        dx::setFileOpener([this](const QString& path) { opened << path; });
        // Installing a responder returns the one it replaces, which TearDown puts back. The box is
        // recorded and answered at once with a default PopupAnswer, so no test waits for a user.
        previous = dx::SetPopupResponder([this](const dx::PopupRequest& r) {
            boxes.push_back(r);
            return dx::PopupAnswer{};
        });
    }
    // The opener and the responder both capture this, so they have to be uninstalled before the
    // fixture is destroyed; otherwise a later export would call into a dead object.
    void TearDown() override {
        dx::SetPopupResponder(previous);
        dx::setFileOpener(nullptr);
        qputenv("TMPDIR", oldTmp);
    }
    // The workbook the last export handed to the spreadsheet application.
    XlsxSheet shown() {
        // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a
        // value. With an empty list value(0) gives an empty path instead of reading out of range.
        EXPECT_EQ(opened.size(), 1);
        return XlsxSheet(opened.value(0));
    }
    // Hidden files are listed too, so a leftover temporary file whose name starts with a dot is
    // also noticed.
    QStringList filesLeft() const { return QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden); }

    QTemporaryDir tmp;
    QByteArray oldTmp;
    QStringList opened;
    std::vector<dx::PopupRequest> boxes;
    dx::PopupResponder previous;
};

// Three rows picked for their edge cases: codes with leading zeros, a text that looks like a
// number ("1,234"), a negative quantity, and nulls of text, integer, float and date type. The
// quantities add up to 3 - 4 = -1 and the prices to 1234.5678 + 10 = 1244.5678, which the footer
// checks rely on.
std::unique_ptr<TableModel> books() {
    return std::make_unique<TableModel>(
        std::vector<dxtest::TableField>{{"BOOK_CODE", QMetaType::QString},
                                        {"BOOK_NAME", QMetaType::QString},
                                        {"QTY", QMetaType::LongLong},
                                        {"PRICE", QMetaType::Double},
                                        {"OUT_DATE", QMetaType::QDate},
                                        {"MEMO", QMetaType::QString}},
        std::vector<std::vector<QVariant>>{
            {QStringLiteral("00123"), QStringLiteral("한글 도서"), qlonglong(3), 1234.5678, QDate(2024, 3, 5),
             QStringLiteral("x")},
            {QStringLiteral("0456"), null(QMetaType::QString), qlonglong(-4), 10.0, null(QMetaType::QDate),
             QStringLiteral("y")},
            {QStringLiteral("789"), QStringLiteral("1,234"), null(QMetaType::LongLong),
             null(QMetaType::Double), QDate(1999, 12, 31), QStringLiteral("z")},
        });
}

// The columns a screen shows of books(): a hidden one between, a price shown rounded to whole won,
// and two footer summary rows where only some columns have items.
void showBooks(GridView& view, TableModel* model) {
    // The view does not get ownership here: callers keep the model in a unique_ptr declared before
    // the view, so the view is destroyed first.
    view.setModel(model);
    // Two summaries on this column make the footer two rows high; columns with one item or none
    // leave the second row empty.
    GridColumn price =
        col("PRICE", "정가", {{SummaryKind::Sum, ",0", {}}, {SummaryKind::Max, "#,##0.00", {}}});
    price.displayFormat = QStringLiteral(",0");
    // MEMO is last in the model but second here, so the expected sheets also show that columns
    // follow the view's order and that a hidden one is skipped.
    view.setColumns({col("BOOK_CODE", "도서코드", {{SummaryKind::Count, "[ ,0 ] 건", {}}}),
                     hidden(col("MEMO", "비고")), col("BOOK_NAME", "도서명"),
                     col("QTY", "부수", {{SummaryKind::Sum, ",0", {}}}), price, col("OUT_DATE", "출고일")});
    view.setFooterVisible(true);
}

TEST_F(ExcelExport, GridToExcelWritesCaptionsRowsAndFooters) {
    auto model = books();
    GridView view;
    showBooks(view, model.get());
    dx::GridToExcel(&view);
    const XlsxSheet sheet = shown();
    EXPECT_TRUE(boxes.empty());

    // Six columns are set, one of them hidden.
    const int n = 5;
    // Dates are compared as spreadsheet serial numbers: 2024-03-05 is 45356 and 1999-12-31 is
    // 36525. In the footers the price sum 1244.5678 becomes 1245 under ",0", and the maximum
    // becomes 1234.57 under its two-decimal pattern.
    const std::vector<QStringList> expected = {
        {"'도서코드", "'도서명", "'부수", "'정가", "'출고일"},
        // Stored values, not the display text: the price keeps its decimals to three places.
        {"'00123", "'한글 도서", "3", "1234.568", "45356"},
        {"'0456", "", "-4", "10", ""},
        {"'789", "'1,234", "", "", "36525"},
        // Footers as the grid shows them: plain numbers become numbers, other texts stay text.
        {"'[ 3 ] 건", "", "-1", "1245", ""},
        {"", "", "", "1234.57", ""},
    };
    ASSERT_EQ(sheet.rowCount(), int(expected.size()));
    for (int r = 0; r < sheet.rowCount(); ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(sheet.values(r, n), expected[r]);
        // Rows reach the last visible column even when it has no value: row index 2 has a null
        // date and must still end at E3.
        EXPECT_EQ(sheet.lastRef(r), XlsxSheet::ref(r, n - 1));
        const bool captionOrFooter = r == 0 || r >= 4;
        for (int c = 0; c < n; ++c) {
            const XlsxCell& x = sheet.cell(r, c);
            EXPECT_EQ(x.font, QStringLiteral("굴림체"));
            EXPECT_EQ(x.fontSize, 9);
            EXPECT_EQ(x.bold, captionOrFooter);
            EXPECT_EQ(x.fill, captionOrFooter ? QStringLiteral("C0C0C0") : QString());
        }
    }
    // The number format depends on the value, not on the column: 1234.568 has decimals and gets
    // the format with a point, while 10 in the same column gets the whole-number one.
    EXPECT_EQ(sheet.cell(1, 3).numFormat, QStringLiteral("#,##0.###"));
    EXPECT_EQ(sheet.cell(2, 3).numFormat, QStringLiteral("#,##0"));
    EXPECT_EQ(sheet.cell(1, 4).numFormat, QStringLiteral("yyyy-mm-dd"));
    EXPECT_EQ(sheet.cell(5, 3).numFormat, QStringLiteral("#,##0.###"));
    // Every column is fitted to its widest text; Hangul counts double.
    ASSERT_EQ(sheet.fittedColumns(), n);
    // This comparison depends on the double counting. "한글 도서" has 5 characters but counts 9, while
    // "[ 3 ] 건" has 7 and counts 8; counted singly, the first column would come out wider.
    EXPECT_GT(sheet.width(1), sheet.width(0));
    EXPECT_GT(sheet.width(1), 8.43);
}

// One view per member over the same values; each member rounds its floats its own way.
TEST_F(ExcelExport, EachMemberRoundsFloatsByItsPattern) {
    // Each amount separates the patterns or hits an edge: 1234.5678 gives 1234.568 or 1235, -0.5
    // stays or rounds away from zero to -1, and 0.0004 rounds to zero under both.
    const std::vector<QVariant> amounts = {1234.5678, 0.0, -0.5, 2.0, 0.0004};
    std::vector<std::vector<QVariant>> rows;
    for (const QVariant& a : amounts)
        rows.push_back({QStringLiteral("007"), a});
    const std::vector<dxtest::TableField> fields = {{"CODE", QMetaType::QString}, {"AMT", QMetaType::Double}};

    struct Case {
        const char* member;
        std::function<QString(GridView&, const QString& dir)> run; // the written file
        // Sheet row of the first record: 1 below a caption row, 2 when a band row stands above the
        // captions.
        int firstRow;
        QStringList amounts;
    };
    // The cases share one opened list that is not cleared between them, so the newest path is
    // taken; shown() would fail here from the second export on, as it expects exactly one path.
    const auto lastOpened = [this] { return opened.value(opened.size() - 1); };
    const Case cases[] = {
        {"GridToExcel",
         [&](GridView& v, const QString&) {
             dx::GridToExcel(&v);
             return lastOpened();
         },
         1,
         {"1234.568", "0", "-0.5", "2", "0"}},
        {"GridToExcelFile",
         [&](GridView& v, const QString& dir) {
             // The returned path has to be used, since a name ending in .xls is written as .xlsx.
             return dx::GridToExcelFile(&v, dir + QStringLiteral("/f.xls"));
         },
         1,
         {"1235", "0", "-1", "2", "0"}},
        {"BandedGridToExcel",
         [&](GridView& v, const QString&) {
             dx::BandedGridToExcel(&v, 1);
             return lastOpened();
         },
         2,
         {"1235", "0", "-1", "2", "0"}},
        {"UnboundGridToExcel",
         [&](GridView& v, const QString&) {
             dx::UnboundGridToExcel(&v);
             return lastOpened();
         },
         1,
         {"1234.568", "0", "-0.5", "2", "0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.member);
        TableModel model(fields, rows);
        GridView view;
        view.setModel(&model);
        // A folder per case, which must live until the sheet has been read, because leaving the
        // scope deletes it with the workbook.
        QTemporaryDir out;
        const XlsxSheet sheet(c.run(view, out.path()));
        for (int i = 0; i < int(amounts.size()); ++i)
            EXPECT_EQ(sheet.values(c.firstRow + i, 2), (QStringList{"'007", c.amounts[i]})) << "row " << i;
    }

    // A dataset without a grid: zero (and what rounds to it) stays empty.
    dx::mw::Dataset ds;
    // openWith takes the records as one flat list in field order, so each amount follows its code:
    // two cells a record here.
    std::vector<QVariant> cells;
    for (const QVariant& a : amounts) {
        cells.push_back(QStringLiteral("007"));
        cells.push_back(a);
    }
    ds.openWith({{"CODE", dx::mw::FieldType::String}, {"AMT", dx::mw::FieldType::Float}}, std::move(cells));
    // The grid cases left their paths behind, and shown() accepts only a single one.
    opened.clear();
    dx::DataSetToExcel(&ds);
    const XlsxSheet sheet = shown();
    // Compared with GridToExcel, 0.0 and 0.0004 give an empty cell instead of "0"; the other
    // amounts come out the same.
    const QStringList expected = {"1234.568", "", "-0.5", "2", ""};
    for (int i = 0; i < int(amounts.size()); ++i)
        EXPECT_EQ(sheet.values(1 + i, 2), (QStringList{"'007", expected[i]})) << "row " << i;
}

TEST_F(ExcelExport, ColumnLettersAndTheFitFollowTheVisibleColumns) {
    struct Case {
        int columns, visible;
        const char* lastColumn;
        int fitted; // columns whose width is fitted
    };
    // The cases sit on the edges of the column letters: 26 columns end at Z, 27 at AA, 52 at AZ
    // and 53 at BA. Up to 26 columns each one is fitted, beyond that just one. In the first case
    // columns 0, 4 and 8 of ten are visible, which makes three and ends at C.
    const Case cases[] = {
        {10, 3, "C", 3}, {26, 26, "Z", 26}, {27, 27, "AA", 1}, {52, 52, "AZ", 1}, {53, 53, "BA", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.columns);
        std::vector<dxtest::TableField> fields;
        std::vector<QVariant> row;
        QList<GridColumn> columns;
        for (int i = 0; i < c.columns; ++i) {
            fields.push_back({QStringLiteral("F%1").arg(i), QMetaType::QString});
            row.push_back(QStringLiteral("값%1").arg(i));
            GridColumn gc = col("", "항목");
            gc.fieldName = fields.back().name;
            // Hidden columns leave no gap: show every fourth one when not all are visible.
            gc.visible = c.visible == c.columns || i % 4 == 0;
            columns << gc;
        }
        TableModel model(fields, {row, row});
        GridView view;
        view.setModel(&model);
        view.setColumns(columns);
        // No column has a summary item, yet the visible footer still takes one row; the row count
        // below includes it.
        view.setFooterVisible(true);
        opened.clear();
        dx::GridToExcel(&view);
        const XlsxSheet sheet = shown();
        ASSERT_EQ(sheet.rowCount(), 4) << "caption, two rows, one footer row";
        for (int r = 0; r < 4; ++r)
            EXPECT_EQ(sheet.lastRef(r), QString::fromLatin1(c.lastColumn) + QString::number(r + 1));
        // With hidden columns the second written cell comes from field F4, not F1, which proves
        // that values move up along with their captions.
        EXPECT_EQ(sheet.values(1, 2), (QStringList{"'값0", c.visible == c.columns ? "'값1" : "'값4"}));
        EXPECT_EQ(sheet.fittedColumns(), c.fitted);
    }
}

// Detail lines reach the detail grid only when the master's current row changes, so the exporter
// has to move the focus through the master rows and read the detail grid after each move.
TEST_F(ExcelExport, TwoGridsWriteEachMasterRowWithItsDetails) {
    TableModel master({{"SLIP_NO", QMetaType::QString}, {"AMT", QMetaType::Double}},
                      {{QStringLiteral("S1"), 1500.4}, {QStringLiteral("S2"), 99.5}});
    // Keyed by master row. The second entry is present but empty: at() throws for a missing key,
    // and S2 has to show a master row without lines.
    const std::map<int, std::vector<std::vector<QVariant>>> details = {
        {0,
         {{QStringLiteral("B1"), qlonglong(1), QStringLiteral("x")},
          {QStringLiteral("B2"), qlonglong(2), QStringLiteral("y")},
          {QStringLiteral("B3"), qlonglong(3), QStringLiteral("z")}}},
        {1, {}}};
    TableModel detail(
        {{"BOOK", QMetaType::QString}, {"QTY", QMetaType::LongLong}, {"NOTE", QMetaType::QString}}, {});
    // Declared after the models and details, so the views are destroyed first; the row-change
    // handler below holds detail and details by reference.
    GridView masterView, detailView;
    masterView.setModel(&master);
    masterView.setColumns({col("SLIP_NO", "전표번호", {{SummaryKind::Count, "[ ,0 ] 건", {}}}),
                           col("AMT", "금액", {{SummaryKind::Sum, ",0", {}}})});
    masterView.setFooterVisible(true);
    detailView.setModel(&detail);
    detailView.setColumns({col("BOOK", "도서"), col("QTY", "부수"), col("NOTE", "비고")});
    // The screen's master-detail link: the focused master row's lines fill the detail grid.
    QObject::connect(masterView.selectionModel(), &QItemSelectionModel::currentRowChanged,
                     [&](const QModelIndex& current) { detail.reset(details.at(current.row())); });

    dx::TwoGridsToExcel(&masterView, &detailView);
    const XlsxSheet sheet = shown();
    // Both caption rows come once at the top, then each master row is followed by its lines.
    // Amounts are whole numbers: 1500.4 gives 1500 and 99.5 gives 100, but the footer rounds the
    // stored sum 1599.9 to 1600.
    const std::vector<QStringList> expected = {
        {"'전표번호", "'금액", ""}, {"'도서", "'부수", "'비고"}, {"'S1", "1500", ""},
        {"'B1", "1", "'x"},         {"'B2", "2", "'y"},          {"'B3", "3", "'z"},
        {"'S2", "100", ""},         {"'[ 2 ] 건", "1600", ""},
    };
    ASSERT_EQ(sheet.rowCount(), int(expected.size()));
    for (int r = 0; r < sheet.rowCount(); ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(sheet.values(r, 3), expected[r]);
        const bool masterRow = r == 0 || r == 2 || r == 6 || r == 7;
        EXPECT_EQ(sheet.cell(r, 0).fill, masterRow ? QStringLiteral("C0C0C0") : QString());
        // The detail caption row is bold without a fill, so boldness and fill have to be checked
        // separately.
        EXPECT_EQ(sheet.cell(r, 0).bold, masterRow || r == 1);
    }
    EXPECT_EQ(masterView.focusedRow(), 1) << "the master stays on its last row";
}

TEST_F(ExcelExport, BandedGridPutsBandCaptionsOverTheirColumns) {
    auto model = books();
    GridView view;
    view.setModel(model.get());
    view.setBands({{QStringLiteral("도서"), true}, {QStringLiteral("판매 수량 합계"), true}});
    QList<GridColumn> columns = {col("BOOK_CODE", "도서코드"), col("BOOK_NAME", "도서명"),
                                 col("QTY", "부수", {{SummaryKind::Sum, ",0", {}}})};
    // Bands are assigned by index into the list given to setBands: two columns under the first,
    // one under the second.
    columns[0].band = columns[1].band = 0;
    columns[2].band = 1;
    view.setColumns(columns);
    view.setFooterVisible(true);

    // With 1 the band captions are written; the second half of the test passes 0 and gets an empty
    // band row.
    dx::BandedGridToExcel(&view, 1);
    const XlsxSheet sheet = shown();
    // Only the band over two columns is merged; the one over column C alone needs no merge.
    EXPECT_EQ(sheet.merges(), QStringList{"A1:B1"});
    EXPECT_EQ(sheet.values(0, 3), (QStringList{"'도서", "", "'판매 수량 합계"}));
    EXPECT_EQ(sheet.cell(0, 0).align, QStringLiteral("center"));
    EXPECT_EQ(sheet.cell(0, 2).align, QStringLiteral("center"));
    EXPECT_EQ(sheet.values(1, 3), (QStringList{"'도서코드", "'도서명", "'부수"}));
    EXPECT_EQ(sheet.values(2, 3), (QStringList{"'00123", "'한글 도서", "3"}));
    // Index 5 is the footer: one band row, one caption row and three records come before it.
    EXPECT_EQ(sheet.values(5, 3), (QStringList{"", "", "-1"}));
    EXPECT_EQ(sheet.rowCount(), 6);
    for (int r = 0; r < 6; ++r)
        EXPECT_EQ(sheet.cell(r, 0).fill, QString()) << r;
    // The band row takes no part in the fit: column C fits "부수", not its band's caption.
    EXPECT_GT(sheet.width(1), sheet.width(2));

    opened.clear();
    dx::BandedGridToExcel(&view, 0);
    const XlsxSheet noBands = shown();
    EXPECT_TRUE(noBands.merges().isEmpty());
    // The band row is left empty rather than dropped, so the captions stay at index 1 and the
    // records start at 2 either way.
    EXPECT_EQ(noBands.values(0, 3), (QStringList{"", "", ""}));
    EXPECT_EQ(noBands.values(1, 3), (QStringList{"'도서코드", "'도서명", "'부수"}));
}

TEST_F(ExcelExport, GridToExcelFileWritesTheNamedWorkbookQuietly) {
    auto model = books();
    GridView view;
    showBooks(view, model.get());
    QTemporaryDir out;
    // The file already there is not a workbook at all, so reading a valid sheet from this path
    // later shows that the export replaced its content.
    const QString older = out.filePath(QStringLiteral("수불현황.xlsx"));
    QFile file(older);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("an older file");
    file.close();

    struct Case {
        QString given, written;
    };
    // An .xls ending becomes .xlsx, an ending that is already xlsx is kept in its own letter case,
    // and a name without an ending gets .xlsx appended.
    const Case cases[] = {
        {out.filePath(QStringLiteral("수불현황.xls")), older},
        {out.filePath(QStringLiteral("수불현황.XLSX")), out.filePath(QStringLiteral("수불현황.XLSX"))},
        {out.filePath(QStringLiteral("daily")), out.filePath(QStringLiteral("daily.xlsx"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given.toStdString());
        EXPECT_EQ(dx::GridToExcelFile(&view, c.given), c.written);
        const XlsxSheet sheet(c.written);
        // No fills, whole numbers, and one footer row of each column's first summary.
        EXPECT_EQ(sheet.values(1, 5), (QStringList{"'00123", "'한글 도서", "3", "1235", "45356"}));
        // The price column also has a maximum as its second summary; it is not written, which
        // leaves 1 caption + 3 records + 1 footer = 5 rows.
        EXPECT_EQ(sheet.values(4, 5), (QStringList{"'[ 3 ] 건", "", "-1", "1245", ""}));
        EXPECT_EQ(sheet.rowCount(), 5);
        EXPECT_TRUE(sheet.cell(0, 0).bold);
        EXPECT_EQ(sheet.cell(0, 0).fill, QString());
        EXPECT_EQ(sheet.cell(4, 0).fill, QString());
    }
    EXPECT_TRUE(opened.isEmpty()) << "nothing is shown";
    // One file per case. The count needs a file system that tells .xlsx from .XLSX, since two of
    // the names differ in nothing else.
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files).size(), 3) << "no temporary files left";
    // A folder that does not exist is reported by an exception; an export with too many rows shows
    // a box and returns an empty path instead.
    EXPECT_THROW(dx::GridToExcelFile(&view, out.filePath(QStringLiteral("no/such/folder/x.xls"))),
                 dx::ExcelExportError);
}

TEST_F(ExcelExport, ExportsTooBigForOneSheetAreRefusedBeforeWriting) {
    // An xlsx sheet holds at most 2^20 rows, captions and footers included.
    constexpr int kLimit = 1048576;
    struct Case {
        const char* name;
        int rows;
        bool footer;
        std::function<void(GridView&, const QString& file)> run;
    };
    // Each case comes to 1,048,577 rows, one too many. The file export counts its summary row even
    // with the footer hidden: 1,048,575 records + caption + summary. The banded one adds a band
    // row in the same way. That is why a single detail text fits them all.
    const Case cases[] = {
        {"rows and caption one over", kLimit, false,
         [](GridView& v, const QString&) { dx::GridToExcel(&v); }},
        {"footer row one over", kLimit - 1, true, [](GridView& v, const QString&) { dx::GridToExcel(&v); }},
        {"file: summary row one over", kLimit - 1, false,
         [](GridView& v, const QString& f) { EXPECT_EQ(dx::GridToExcelFile(&v, f), QString()); }},
        {"banded: band row one over", kLimit - 1, false,
         [](GridView& v, const QString&) { dx::BandedGridToExcel(&v, 1); }},
        {"unbound", kLimit, false, [](GridView& v, const QString&) { dx::UnboundGridToExcel(&v); }},
    };
    QTemporaryDir out;
    const QString target = out.filePath(QStringLiteral("big.xls"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CountingModel model(c.rows);
        GridView view;
        view.setModel(&model);
        view.setColumns(
            {col("NO", "번호",
                 c.footer ? QList<SummaryItem>{{SummaryKind::Count, ",0", {}}} : QList<SummaryItem>{})});
        view.setFooterVisible(c.footer);
        boxes.clear();
        c.run(view, target);
        // ASSERT, because the following lines index boxes[0].
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].kind, dx::MsgError);
        EXPECT_TRUE(boxes[0].message.contains(QStringLiteral("1,048,576행")))
            << boxes[0].message.toStdString();
        EXPECT_EQ(boxes[0].detail, QStringLiteral("변환할 행 수: 1,048,577행"));
        // Nothing was opened, and neither the temporary folder nor the target folder holds a file,
        // so the refusal came before any output remained on disk.
        EXPECT_TRUE(opened.isEmpty());
        EXPECT_TRUE(filesLeft().isEmpty());
        EXPECT_TRUE(QDir(out.path()).isEmpty());
    }

    // A dataset of as many records.
    dx::mw::Dataset ds;
    // As many records as the sheet has rows, so the caption row alone tips it over.
    ds.openWith({{"NO", dx::mw::FieldType::Integer}}, std::vector<QVariant>(kLimit, QVariant(1)));
    boxes.clear();
    dx::DataSetToExcel(&ds);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(filesLeft().isEmpty());

    // Two grids find out only while writing: the partial file goes.
    TableModel master({{"NO", QMetaType::Int}}, {{1}, {2}});
    // Two caption rows, the first master row and 1,048,574 lines make 1,048,577, so the limit is
    // already passed within the first master row's details.
    CountingModel lines(kLimit - 2);
    GridView masterView, detailView;
    masterView.setModel(&master);
    detailView.setModel(&lines);
    boxes.clear();
    dx::TwoGridsToExcel(&masterView, &detailView);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].message.contains(QStringLiteral("1,048,576행")));
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(filesLeft().isEmpty());
}

TEST_F(ExcelExport, WithoutASpreadsheetApplicationSaysSoAndWhereTheWorkbookIs) {
    // An empty answer from the lookup means that no application is registered for the file type.
    const struct {
        const char* application;
        bool opens;
    } cases[] = {{"", false}, {"calc.desktop", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.application);
        opened.clear();
        boxes.clear();
        QString askedFor;
        // The lookup captures askedFor and c by reference, so it is reset right after the export,
        // before either goes out of scope.
        dx::SetDefaultApplicationLookup([&](const QString& mime) {
            askedFor = mime;
            return QString::fromLatin1(c.application);
        });
        auto model = books();
        GridView view;
        showBooks(view, model.get());
        dx::GridToExcel(&view);
        dx::SetDefaultApplicationLookup(nullptr);
        EXPECT_EQ(askedFor, QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"));
        EXPECT_EQ(opened.size(), c.opens ? 1 : 0);
        ASSERT_EQ(boxes.size(), c.opens ? 0u : 1u);
        if (!c.opens) {
            EXPECT_EQ(boxes[0].message, QStringLiteral("Excel이 설치 되지 않았습니다."));
            // Takes everything after the first ": ", so a path that contains the same separator
            // stays whole.
            const QString path = boxes[0].detail.section(QStringLiteral(": "), 1);
            // The workbook is kept although nothing could open it, since the box tells the user
            // where to find it.
            EXPECT_TRUE(QFileInfo(path).isFile()) << path.toStdString();
            EXPECT_EQ(XlsxSheet(path).cell(0, 0).text, QStringLiteral("도서코드"));
        }
    }
}

TEST_F(ExcelExport, WorkbooksOfEarlierRunsAreRemovedOthersKept) {
    // A failed ASSERT in here leaves only the lambda, not the test. The modification time is set
    // last because writing would change it again.
    auto touch = [this](const char* name, int ageSeconds) {
        QFile f(tmp.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
        f.flush(); // a later flush would stamp the file again
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-ageSeconds), QFileDevice::FileModificationTime));
    };
    // Of three files, each a day old, just this one has both the prefix and the ending of an
    // exported workbook. The next two differ in ending or in prefix and must survive.
    touch("Dorvex-AbC123.xlsx", 86400);  // an earlier run's
    touch("Dorvex-notone.xlsx.bak", 86400);
    touch("Report-AbC123.xlsx", 86400);
    auto model = books();
    GridView view;
    showBooks(view, model.get());
    dx::GridToExcel(&view);
    ASSERT_EQ(opened.size(), 1);
    QStringList expected = {QStringLiteral("Dorvex-notone.xlsx.bak"), QStringLiteral("Report-AbC123.xlsx"),
                            QFileInfo(opened[0]).fileName()};
    // Both lists are sorted, because the generated part of the new workbook's name decides where
    // it would fall.
    expected.sort();
    QStringList left = filesLeft();
    left.sort();
    EXPECT_EQ(left, expected);
    // This run's own workbook survives the next export.
    dx::GridToExcel(&view);
    // The two unrelated files plus the workbooks of both exports. opened now holds two paths, so
    // shown() cannot be used here.
    EXPECT_EQ(filesLeft().size(), 4);
}

TEST_F(ExcelExport, DataSetWritesVisibleFieldsAndWalksTheCursor) {
    dx::mw::Dataset ds;
    // Two records of five cells each, in field order; the second has a null for each of text,
    // integer and date.
    ds.openWith({{"CODE", dx::mw::FieldType::String},
                 {"SECRET", dx::mw::FieldType::String},
                 {"QTY", dx::mw::FieldType::Integer},
                 {"DAY", dx::mw::FieldType::Date},
                 {"OK", dx::mw::FieldType::Boolean}},
                {QStringLiteral("00123"), QStringLiteral("s"), 5, QDate(2024, 1, 2), true,
                 null(QMetaType::QString), QStringLiteral("t"), null(QMetaType::Int), null(QMetaType::QDate),
                 false});
    // The hidden field is left out and the later ones move up, so QTY lands in the second column.
    ds.fieldByName(QStringLiteral("SECRET")).setVisible(false);
    dx::DataSetToExcel(&ds);
    const XlsxSheet sheet = shown();
    EXPECT_EQ(sheet.values(0, 4), (QStringList{"'CODE", "'QTY", "'DAY", "'OK"}));
    // 2024-01-02 is serial 45293. Booleans are written as logical values, so false in the next row
    // appears as FALSE while the nulls stay empty.
    EXPECT_EQ(sheet.values(1, 4), (QStringList{"'00123", "5", "45293", "TRUE"}));
    EXPECT_EQ(sheet.values(2, 4), (QStringList{"", "", "", "FALSE"}));
    EXPECT_EQ(sheet.rowCount(), 3);
    EXPECT_TRUE(sheet.cell(0, 0).bold);
    EXPECT_EQ(sheet.cell(0, 0).fill, QString());
    // The export leaves the cursor behind the last record; a caller that still needs its old
    // position has to restore it.
    EXPECT_TRUE(ds.eof());
}

TEST_F(ExcelExport, UnboundGridPostsThePendingEditFirst) {
    TableModel model({{"CODE", QMetaType::QString}, {"QTY", QMetaType::Int}},
                     {{QStringLiteral("A"), 1}, {QStringLiteral("B"), 2}});
    GridView view;
    view.setModel(&model);
    GridColumn code = col("CODE", "코드");
    // Editing is enabled on the column and, below, on the view before the editor is opened.
    code.editing = true;
    view.setColumns({code, col("QTY", "부수")});
    view.setEditingAllowed(true);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    const QModelIndex index = view.model()->index(1, 0);
    view.setCurrentIndex(index);
    // The base class reference picks the public one-argument edit() of QAbstractItemView.
    static_cast<QAbstractItemView&>(view).edit(index);
    auto* editor = qobject_cast<QLineEdit*>(view.indexWidget(index));
    ASSERT_NE(editor, nullptr);
    // The new text exists only in the editor; the model still holds "B" until the edit is posted.
    editor->setText(QStringLiteral("00B"));

    dx::UnboundGridToExcel(&view);
    const XlsxSheet sheet = shown();
    // "00B" in the sheet shows that the edit reached the model before the rows were read, and its
    // leading zeros remain because the cell is text.
    EXPECT_EQ(sheet.values(2, 2), (QStringList{"'00B", "2"}));
    EXPECT_EQ(view.indexWidget(index), nullptr) << "the editor is closed";
}

} // namespace

// Every float is written as the number its pattern shows, in the format and column width of that
// text: halves (and what sits within the 15th digit of one) round away from zero, values beyond 15
// digits keep only those, and zero under "#,###.###" stays empty. Each value gets a column of its
// own beside a text column of the pattern's text for it, so the two widths must match.
TEST_F(ExcelExport, FloatsAreWrittenAsTheirPatternShowsThem) {
    // Besides plain halves, the list has values that carry into a new digit: 999.9995 shows as
    // 1,000 and so also loses its decimals and takes the whole-number format. 0.1 + 0.2 carries
    // binary noise that must not show, and both zeros are included.
    std::vector<double> values = {0.0005, 1.0005, 2.675, 1.005, -0.5, 0.5, 1.5, 2.5, -2.5, 1234567.8915,
                                  999.9995, 0.1 + 0.2, 0.0004999, -0.0004, 1e-20, 123456789.0625,
                                  99999999999.9995, 4503599627370495.5, 1e15, 12345678901234.567, 1234.5678,
                                  -1234.5678, 100000000000.0005, 7.0, 1000000, -999999.9996, 0.0, -0.0};
    // A fixed seed repeats the same values on each run with the same C library, so a failure can
    // be reproduced.
    std::srand(7);
    for (int i = 0; i < 60; ++i) {
        // Exponents run from -3 to 8, which spreads the values from tiny fractions to tens of
        // millions, with both signs.
        const double magnitude = std::pow(10.0, std::rand() % 12 - 3);
        values.push_back((std::rand() / double(RAND_MAX) - 0.5) * magnitude);
        // A drawn 1234 gives 1234.5 / 1000 = 1.2345, a half right at the third decimal; the sign
        // alternates with i.
        values.push_back((std::rand() % 2000000 + 0.5) / 1000.0 * (i % 2 ? 1 : -1)); // a half at the cut
    }
    struct Member {
        const char* name;
        QString pattern;
        std::function<XlsxSheet(const std::vector<dxtest::TableField>&, const std::vector<QVariant>&)> run;
    };
    // Builds the run function for either grid export. The inner lambda copies toFile, because it
    // is called long after this one has returned.
    const auto grid = [this](bool toFile) {
        return [this, toFile](const std::vector<dxtest::TableField>& fields, const std::vector<QVariant>& row) {
            TableModel model(fields, {row});
            GridView view;
            view.setModel(&model);
            QList<GridColumn> columns;
            for (const auto& f : fields) {
                // The caption stays empty so that it cannot decide the fitted width; only the
                // value does.
                columns << col("", "");
                columns.back().fieldName = f.name;
            }
            view.setColumns(columns);
            opened.clear();
            // This export opens nothing, so the sheet is read from the returned path, and the same
            // file is overwritten for each batch.
            if (toFile) return XlsxSheet(dx::GridToExcelFile(&view, tmp.filePath(QStringLiteral("f.xlsx"))));
            dx::GridToExcel(&view);
            return shown();
        };
    };
    const Member members[] = {
        {"GridToExcel", QStringLiteral("#,##0.###"), grid(false)},
        {"GridToExcelFile", QStringLiteral("#,##0"), grid(true)},
        {"DataSetToExcel", QStringLiteral("#,###.###"),
         [this](const std::vector<dxtest::TableField>& fields, const std::vector<QVariant>& row) {
             std::vector<dx::mw::FieldDef> defs;
             for (const auto& f : fields)
                 defs.push_back({f.name, f.type == QMetaType::Double ? dx::mw::FieldType::Float
                                                                     : dx::mw::FieldType::String});
             dx::mw::Dataset ds;
             // A copy, since the caller still compares row with the sheet afterwards.
             ds.openWith(defs, std::vector<QVariant>(row));
             opened.clear();
             dx::DataSetToExcel(&ds);
             return shown();
         }},
    };
    for (const Member& m : members) {
        SCOPED_TRACE(m.name);
        // 13 values an export: with more than 26 columns only the first is fitted.
        for (size_t from = 0; from < values.size(); from += 13) {
            std::vector<dxtest::TableField> fields;
            std::vector<QVariant> row;
            for (size_t i = from; i < std::min(values.size(), from + 13); ++i) {
                // The N and T names have the same number of characters, so where the dataset
                // export uses them as captions they weigh the same in both columns.
                fields.push_back({QStringLiteral("N%1").arg(i), QMetaType::Double});
                fields.push_back({QStringLiteral("T%1").arg(i), QMetaType::QString});
                row.push_back(values[i]);
                // The expected text comes from FormatFloat with the member's own pattern and
                // serves twice: as the reference for the number and as the neighbouring text cell
                // for the width.
                row.push_back(dx::FormatFloat(m.pattern, values[i]));
            }
            const XlsxSheet sheet = m.run(fields, row);
            for (int c = 0; c < int(row.size()); c += 2) {
                const double v = row[size_t(c)].toDouble();
                // 17 significant digits tell any two doubles apart, so a failure names the exact
                // value.
                SCOPED_TRACE(QString::number(v, 'g', 17).toStdString());
                const QString shown = row[size_t(c + 1)].toString();
                const XlsxCell& cell = sheet.cell(1, c);
                // An empty text comes from zero under the dataset's pattern; the cell may then be
                // anything but a number, and it has no width to compare.
                if (shown.isEmpty()) {
                    EXPECT_NE(cell.type, XlsxCell::Number);
                    continue;
                }
                ASSERT_EQ(cell.type, XlsxCell::Number) << qPrintable(shown);
                // Exact equality is intended: the text without its grouping commas, such as
                // 1234.568 from 1,234.568, must read back as the very double stored in the cell,
                // not one merely close to it.
                EXPECT_EQ(cell.number, QString(shown).remove(u',').toDouble()) << qPrintable(shown);
                EXPECT_EQ(cell.numFormat, shown.contains(u'.') ? QStringLiteral("#,##0.###")
                                                                 : QStringLiteral("#,##0"));
                EXPECT_EQ(sheet.width(c), sheet.width(c + 1)) << qPrintable(shown);
            }
        }
    }
}
