#pragma once
// The rows of a view's model in the order the view shows them: after the user's sorting, without
// the rows a filter hides. What is printed or written "as shown" is read in this order.
#include <QAbstractItemView>
#include <QAbstractProxyModel>
#include <QList>

namespace dx::grid {

inline QList<int> RowsAsShown(const QAbstractItemView* view) {
    QList<int> rows;
    const QAbstractItemModel* shown = view->model();
    if (!shown) return rows;
    for (int r = 0; r < shown->rowCount(); ++r) {
        QModelIndex index = shown->index(r, 0);
        while (auto* proxy = qobject_cast<const QAbstractProxyModel*>(index.model()))
            index = proxy->mapToSource(index);
        if (index.isValid()) rows << index.row();
    }
    return rows;
}

} // namespace dx::grid
