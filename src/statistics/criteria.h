#pragma once
// What the statistics screens share besides the frame's criteria builder: the row styles of the
// total rows the database computes.
#include "bases/inquiryframe/criteriafields.h"

#include <QString>
#include <functional>

class QAbstractItemModel;

namespace dx::grid {
class GridView;
struct CellStyle;
} // namespace dx::grid

namespace dx::statistics {

using inquiry::SelectValue;
using inquiry::WarehouseValue;
// Draws each row of the view in the style that the text of one of its fields calls for (the
// total rows the database computes); null keeps the row's look.
void StyleRowsBy(grid::GridView* view, const QAbstractItemModel* model, const QString& field,
                 std::function<const grid::CellStyle*(const QString& value)> styleOf);

} // namespace dx::statistics
