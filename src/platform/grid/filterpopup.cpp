/*
 * Fills a drop-down list with a column's distinct values and turns the ticks into that column's
 * filter on the view. The constructor reads the values and the current filter once; from then on a
 * click flips an item's check state, which raises itemChanged, and that hands the whole set of
 * ticked values to the view at once. The first item stands for "no filter" and is kept in step
 * with the others.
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

namespace texts {
// The grid's own words in its filter drop-down.
const QString all = QStringLiteral("(전체)");
const QString blanks = QStringLiteral("(공백)");
} // namespace texts

// ---------------------------------------------------------------------------------------------
// FilterPopup: the values of a column, each with a check box; "all" clears the column's filter.

FilterPopup::FilterPopup(GridView* view, int column) : QFrame(view, Qt::Popup), view_(view), column_(column) {
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameShape(QFrame::Box);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(1, 1, 1, 1);
    list_ = new QListWidget(this);
    list_->setUniformItemSizes(true);
    lay->addWidget(list_);
    const QStringList values = view->distinctValues(column);
    const QStringList current = view->filterValues(column);
    auto* all = new QListWidgetItem(texts::all, list_);
    all->setFlags(Qt::ItemIsEnabled);
    all->setCheckState(current.isEmpty() ? Qt::Checked : Qt::Unchecked);
    for (const QString& v : values) {
        auto* it = new QListWidgetItem(v.isEmpty() ? texts::blanks : v, list_);
        // The value itself is kept beside the label, so a blank entry filters by its empty text
        // and not by the words shown for it.
        it->setData(Qt::UserRole, v);
        it->setFlags(Qt::ItemIsEnabled);
        it->setCheckState(current.contains(v) ? Qt::Checked : Qt::Unchecked);
    }
    connect(list_, &QListWidget::itemChanged, this, &FilterPopup::itemChanged);
    // A click anywhere on an item toggles it once (the items are not user-checkable, so the check box
    // itself does not toggle a second time).
    connect(list_, &QListWidget::itemClicked, this, [](QListWidgetItem* it) {
        it->setCheckState(it->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    });
    filling_ = false;
    // The first item adds one row and the height stops at 15: 4 values give 5 rows, 40 values give
    // 15 and the list scrolls.
    const int rows = qMin(int(values.size()) + 1, 15);
    resize(qMax(160, view->columnHeaderRect(column).width()), rows * list_->sizeHintForRow(0) + 8);
}

void FilterPopup::itemChanged(QListWidgetItem* changed) {
    if (filling_) return;
    // The setCheckState calls below raise itemChanged again; the flag makes those nested calls
    // return at once, so the filter is set once per click.
    filling_ = true;
    QListWidgetItem* all = list_->item(0);
    QStringList chosen;
    for (int i = 1; i < list_->count(); ++i)
        if (list_->item(i)->checkState() == Qt::Checked)
            chosen << list_->item(i)->data(Qt::UserRole).toString();
    if (changed == all && all->checkState() == Qt::Checked) {
        chosen.clear();
        for (int i = 1; i < list_->count(); ++i)
            list_->item(i)->setCheckState(Qt::Unchecked);
    }
    // Unticking the last value, or the first item while no value is ticked, leaves nothing chosen,
    // so the first item is ticked again and the empty list lifts the filter.
    all->setCheckState(chosen.isEmpty() ? Qt::Checked : Qt::Unchecked);
    filling_ = false;
    view_->setFilterValues(column_, chosen);
}

} // namespace dx::grid
