/*
 * Builds the wizard's grids over a query and keeps the dataset's cursor on the row selected in the
 * view, so code working on the current record acts on the row the user sees.
 */
#include "outbound/intake/intakewizardgrids.h"

#include "platform/grid/grid.h"
#include "platform/grid/gridview.h"
#include "platform/middleware/query.h"

#include <QAbstractProxyModel>
#include <QItemSelectionModel>
#include <QToolButton>

namespace dx::orders::wizard {

void AddFooter(grid::GridColumn& c, grid::SummaryKind kind, const QString& format) {
    c.footer.append({kind, format, {}});
}

QToolButton* WizardButton(QWidget* parent, const char* name, const QString& caption, int tag) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(caption);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    if (tag) b->setProperty("tag", tag);
    return b;
}

// The query is captured by reference and must outlive the grid, while the model is owned by the
// grid.
grid::Grid* MakeWizardGrid(QWidget* parent, const char* name, mw::Query& data, const QList<grid::GridColumn>& columns,
                          WizardModel** model) {
    auto* g = new grid::Grid(parent);
    g->setObjectName(QString::fromLatin1(name));
    auto* m = new WizardModel(&data, g);
    // Set before selectionModel() is used below, because a Qt item view gets a new selection model
    // with each setModel.
    g->view()->setModel(m);
    g->view()->setColumns(columns);
    g->view()->setFooterVisible(true);
    // The view's current row is the dataset's cursor.
    QObject::connect(g->view()->selectionModel(), &QItemSelectionModel::currentRowChanged, g,
                     [&data](const QModelIndex& current) {
                         // A sorted or filtered view numbers its rows differently from the
                         // dataset. Unwinding the proxies, WizardModel included, gives the
                         // dataset's own row.
                         QModelIndex i = current;
                         while (auto* p = qobject_cast<const QAbstractProxyModel*>(i.model()))
                             i = p->mapToSource(i);
                         // A cleared selection leaves the cursor where it is.
                         if (i.isValid() && data.isOpen() && i.row() != data.currentRow()) data.moveTo(i.row());
                     });
    if (model) *model = m;
    return g;
}

} // namespace dx::orders::wizard
