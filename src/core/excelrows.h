#pragma once
// How the rows of a grid become rows of a worksheet: the caption row, each row with its columns'
// value types read once, and the footer rows as the grid shows them. For the export's own sources.
#include "core/xlsxsheet.h"
#include "platform/grid/gridtypes.h"

#include <QList>
#include <QString>
#include <vector>

namespace dx::xlsx {

void writeCaptions(SheetWriter& sheet, int sheetRow, const grid::GridContent& view, const QList<int>& columns,
                   int style);

// The view's columns as a row is written: which ones, with each value type read once.
struct RowPlan {
    QList<int> columns;
    std::vector<int> types;
    FloatMask floats;
    RowPlan(const grid::GridContent& view, const QList<int>& visible, const QString& floatPattern)
        : columns(visible), floats(floatMask(floatPattern)) {
        for (int c : columns)
            types.push_back(view.valueType(c));
    }
};

void writeRow(SheetWriter& sheet, int sheetRow, const grid::GridContent& view, int row, const RowPlan& plan,
              int style);

// The footer rows as the view shows them; a column without a summary on a row stays empty.
int writeFooterRows(SheetWriter& sheet, int sheetRow, const grid::GridContent& view,
                    const QList<int>& columns, int style);

// A single view: caption row, rows, then the footer rows the caller chooses.
struct ViewLayout {
    int captionStyle = Bold;
    int rowStyle = Plain;
    int footerStyle = Bold;
    QString floatPattern = kPatternGrid;
    enum Footer { None, AsShown, FirstSummary } footer = AsShown;
};

// How many footer rows the layout writes for view.
qint64 footerRowsOf(const grid::GridContent& view, ViewLayout::Footer footer);

} // namespace dx::xlsx
