/*
 * Turns a grid's captions, records and footers into worksheet cells. The caller chooses the sheet
 * rows and passes one column list throughout, so captions, values and summaries line up.
 */
#include "core/excelrows.h"

#include "core/common.h"
#include "platform/grid/gridview.h"

namespace dx::xlsx {

void writeCaptions(SheetWriter& sheet, int sheetRow, const grid::GridContent& view, const QList<int>& columns,
                   int style) {
    for (int i = 0; i < columns.size(); ++i)
        sheet.write(sheetRow, i, textCell(view.column(columns[i]).caption), style);
}

void writeRow(SheetWriter& sheet, int sheetRow, const grid::GridContent& view, int row, const RowPlan& plan,
              int style) {
    // The sheet column is the position in the plan, not the grid's column number: columns 0, 2, 5
    // land in 0, 1, 2. types runs parallel to columns.
    for (int i = 0; i < plan.columns.size(); ++i)
        sheet.write(sheetRow, i, valueCell(view.rawValue(row, plan.columns[i]), plan.types[size_t(i)], plan.floats),
                    style);
}

int writeFooterRows(SheetWriter& sheet, int sheetRow, const grid::GridContent& view,
                    const QList<int>& columns, int style) {
    const int rows = view.footerRowCount();
    for (int r = 0; r < rows; ++r)
        for (int i = 0; i < columns.size(); ++i)
            sheet.write(sheetRow + r, i, footerCell(FindFooterCellViewInfo(view, columns[i], r)), style);
    return rows;
}

qint64 footerRowsOf(const grid::GridContent& view, ViewLayout::Footer footer) {
    switch (footer) {
    case ViewLayout::AsShown:
        return view.footerRowCount();
    // One row whatever footerRowCount() says; the size check made before writing relies on this
    // count.
    case ViewLayout::FirstSummary:
        return 1;
    default:
        return 0;
    }
}

} // namespace dx::xlsx
