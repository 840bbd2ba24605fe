#pragma once
// Pieces the order-workbook screens share: their toolbar buttons, their grid columns, and the
// file dialog of the workbook they read.
#include "platform/grid/gridtypes.h"

#include <QString>

class QAbstractItemModel;
class QObject;
class QToolButton;
class QWidget;

namespace dx::mw {
class Dataset;
}

namespace dx::outbound {

// A toolbar button with its caption under the icon; tag 0.
QToolButton* ToolButton(QWidget* bar, const char* name, const QString& caption);

// A read-only grid column; numbers right-aligned with thousands separators and no decimals.
grid::GridColumn ImportColumn(const char* field, const QString& caption, int width, bool number = false);
// A check-box column of a "Y"/"N" field, shown and never edited.
grid::GridColumn MatchColumn(const char* field, const QString& caption);

// The rows of a local dataset for the grid, with the cells of the named fields editable in place
// (the edits stay in the dataset).
QAbstractItemModel* EditableRowsModel(mw::Dataset* rows, const QStringList& editableFields, QObject* parent);

// Shows "[ n건 ]" under the count column and the sums under the sum columns.
void ImportFooters(QList<grid::GridColumn>& columns, const QString& countField, const QStringList& sumFields);

} // namespace dx::outbound
