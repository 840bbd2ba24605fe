/*
 * Decides which source rows pass the value filters, how rows sort and which cells can be edited,
 * asking the view for texts, raw values and column rules. Filters are sets of shown texts keyed by
 * the view's column number, which is translated to a model column for each check.
 */
#include "platform/grid/gridview_p.h"

#include "platform/columntotals.h"
#include "platform/formatfloat.h"
#include "platform/grid/gridpainter.h"
#include "platform/modelroles.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDoubleValidator>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>
#include <QVBoxLayout>
#include <cmath>

namespace dx::grid {

// ---------------------------------------------------------------------------------------------
// FilterProxy

void FilterProxy::setValues(int column, const QSet<QString>& values) {
    // An empty set removes the entry; kept, it would match no text and hide every row.
    if (values.isEmpty())
        filters_.remove(column);
    else
        filters_.insert(column, values);
    invalidateFilter();
}

void FilterProxy::clearValues() {
    if (filters_.isEmpty()) return;
    filters_.clear();
    invalidateFilter();
}

// A row must pass every column's filter, except that of ignoreColumn, which lets a caller test
// rows as if that column were unfiltered.
bool FilterProxy::acceptsSourceRow(int sourceRow, int ignoreColumn) const {
    const QAbstractItemModel* src = sourceModel();
    for (auto it = filters_.cbegin(); it != filters_.cend(); ++it) {
        if (it.key() == ignoreColumn) continue;
        // A filter on a column without a logical index is skipped and hides nothing.
        const int logical = view_->logicalOf(it.key());
        if (logical < 0) continue;
        if (!it.value().contains(view_->cellText(src->index(sourceRow, logical), it.key()))) return false;
    }
    return true;
}

bool FilterProxy::filterAcceptsRow(int sourceRow, const QModelIndex&) const {
    return filters_.isEmpty() || acceptsSourceRow(sourceRow, -1);
}

bool FilterProxy::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    // Sorting compares raw values, whereas filtering compares the text shown.
    return compareRaw(view_->sourceRaw(left), view_->sourceRaw(right)) < 0;
}

Qt::ItemFlags FilterProxy::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QSortFilterProxyModel::flags(index) & ~Qt::ItemIsEditable;
    if (index.isValid() && view_->columnEditable(view_->columnOfLogical(index.column())))
        f |= Qt::ItemIsEditable;
    return f;
}

} // namespace dx::grid
