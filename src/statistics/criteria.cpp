/*
 * Chooses a row's style from one of its fields, found by name.
 */
#include "statistics/criteria.h"

#include "platform/grid/gridview.h"
#include "platform/modelroles.h"

#include <QAbstractItemModel>

namespace dx::statistics {

void StyleRowsBy(grid::GridView* view, const QAbstractItemModel* model, const QString& field,
                 std::function<const grid::CellStyle*(const QString& value)> styleOf) {
    // The lambda keeps the bare model pointer, so the model must outlive it. The raw value is
    // compared, not the formatted text; an absent field gives null.
    view->setRowStyle([model, field, styleOf](int row) -> const grid::CellStyle* {
        for (int col = 0; col < model->columnCount(); ++col)
            if (model->headerData(col, Qt::Horizontal, FieldNameRole).toString().compare(field, Qt::CaseInsensitive) == 0)
                return styleOf(model->index(row, col).data(RawValueRole).toString());
        return nullptr;
    });
}

} // namespace dx::statistics
