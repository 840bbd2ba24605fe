#pragma once
// The footers of the parcel and new-book lists: a count under one column and sums under others.
#include <QString>
#include <QStringList>

namespace dx::grid {
class GridView;
}

namespace dx::outbound {

// Counts under one column and sums of others, in the grid's footer.
void ShowFooters(grid::GridView* view, const QString& countField, const QString& countFormat,
                 const QStringList& sumFields);

} // namespace dx::outbound
