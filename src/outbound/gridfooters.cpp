/*
 * Sets a count and sums in the footers of columns the grid already has, then shows the footer.
 */
#include "outbound/gridfooters.h"

#include "platform/grid/gridview.h"

namespace dx::outbound {

void ShowFooters(grid::GridView* view, const QString& countField, const QString& countFormat,
                 const QStringList& sumFields) {
    auto put = [view](const QString& field, grid::SummaryKind kind, const QString& format) {
        const int i = view->columnIndex(field);
        if (i < 0) return;
        // This is a copy, so the footer takes effect only through setColumn. Any footer the column
        // had is replaced.
        grid::GridColumn c = view->column(i);
        c.footer = {{kind, format, {}}};
        view->setColumn(i, c);
    };
    put(countField, grid::SummaryKind::Count, countFormat);
    for (const QString& f : sumFields) put(f, grid::SummaryKind::Sum, QStringLiteral(",0"));
    view->setFooterVisible(true);
}

} // namespace dx::outbound
