#pragma once
// What the single-pick and multi-pick lookups share: the bound parameters of a caller's query, the
// column layouts of FIND_COLUMN turned into grid columns, and the "choose one" sound.
#include "platform/grid/gridtypes.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

class QAction;
class QDialog;
class QObject;
class QToolBar;
class QWidget;

namespace dx {

namespace mw {
class Dataset;
class Query;
} // namespace mw

namespace grid {
class Grid;
class GridView;
} // namespace grid

// The parts both lookup dialogs are made of: their name, caption and size, the hidden toolbar with
// "take" and "cancel", and the grid.
struct LookupFrame {
    QToolBar* toolBar;
    QAction* post;
    QAction* canc;
    grid::Grid* grid;
    grid::GridView* view;
};
LookupFrame BuildLookupFrame(QDialog* dialog, const QString& objectName);

// Named values of a lookup query's :NAME parameters, bound in this order (never spliced).
using LookupParams = QList<QPair<QString, QVariant>>;

// The first count fields of the two caret lists as parameters: name i, value i as text.
LookupParams CaretParams(const QString& paramNames, const QString& paramValues, int count);

// Closes the query, replaces its text and parameters, binds params and opens it.
void OpenLookupQuery(mw::Query& query, const QString& sql, const LookupParams& params);

// The row count as the status bar shows it ("검색수: 1,234건").
QString LookupCountText(int rows);

// The rows of one layout in their fixed order.
QString FindColumnSql();
void ReadFindColumns(mw::Query& query, const QString& fcId);

// Which dialog a layout is built for: the single pick shows read-only columns with editors by
// FC_COLUMNTYPE; the multi pick opens CHK_YN, SEL_QTY and SEL_RATE for editing and hides the
// columns of width 0.
enum class LookupKind { Find, Multi };

struct LookupLayout {
    QList<grid::GridColumn> columns;
    QList<QPair<QString, QString>> fieldFormats; // field name, FC_EDITMASK
    bool footer = false;                         // some column asked for a footer summary
    int width = 0;                               // the running width of the applied rows
};

// The layout of the FIND_COLUMN rows of rows (walked from the first), for that kind of dialog.
LookupLayout BuildLookupLayout(mw::Dataset& rows, LookupKind kind);

// Puts the layout on the view and the field formats on the dataset the view shows.
void ApplyLookupLayout(const LookupLayout& layout, grid::GridView* view, mw::Dataset& shown);

// The dataset row of the view's focused row (the view may sort and filter); -1 without one.
int DatasetRowOfFocus(const grid::GridView* view);
// Focuses the view's row that shows this dataset row.
void FocusDatasetRow(grid::GridView* view, int datasetRow);

// Key preview: true when a key pressed on watched is the first delivery of that key to a widget
// of form (a key a control ignores travels on to its parents and must not count twice).
bool IsFormKey(const QWidget* form, const QObject* watched);

// "WAV/선택하세요.wav" beside the executable.
QString ChooseSoundFile();
// Starts playing a WAV file and returns at once. Nothing happens, and false comes back, when the
// file or an audio output is missing; playback never raises an error.
bool PlayWaveAsync(const QString& file);

} // namespace dx
