#pragma once
// The criteria widgets the statistics screens share: the frame's captioned row and date edit, the
// warehouse combo, and the server's period preset.
#include "bases/inquiryframe/criteriafields.h"

#include <QString>
#include <functional>
#include <initializer_list>

class QAbstractItemModel;

class QComboBox;
class QDateEdit;
class QLineEdit;
class QWidget;

namespace dx::grid {
class GridView;
struct CellStyle;
} // namespace dx::grid

namespace dx::statistics {

using inquiry::DateEdit;
using inquiry::Labelled;
QLineEdit* TextEdit(const char* name);
// The warehouse classes of the common codes, after "전체" (value "0") when withAll; the first item
// selected. A failure leaves the list empty and has been shown.
QComboBox* WarehouseCombo(bool withAll);
// The chosen class for a statement: empty for "전체" (every class).
QString WarehouseValue(const QComboBox* combo);
// Selects the item whose value is code, when there is one.
void SelectValue(QComboBox* combo, const QString& code);
// Presets from the server's clock: the first of its month to its day, or one day offset from
// today (yesterday: -1). Failures are shown and leave the edits as they were.
void PresetMonthToToday(QDateEdit* from, QDateEdit* to);
void PresetDay(QDateEdit* from, QDateEdit* to, int offsetDays);
// Draws each row of the view in the style that the text of one of its fields calls for (the
// total rows the database computes); null keeps the row's look.
void StyleRowsBy(grid::GridView* view, const QAbstractItemModel* model, const QString& field,
                 std::function<const grid::CellStyle*(const QString& value)> styleOf);

} // namespace dx::statistics
