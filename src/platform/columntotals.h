#pragma once
#include <QtGlobal>

namespace dx {
// A table model that can add up a column of numbers itself, straight from its stored values,
// where a view would otherwise read every value through data(). Optional: a view that finds a
// model without it (or one that declines) reads the values one by one.
class ColumnTotals {
public:
    virtual ~ColumnTotals() = default;
    // Adds the column's non-NULL values, row by row from the first, to sum and counts them in
    // values; false (and nothing added) when the column does not hold plain numbers or its rows
    // cannot be read as they are stored just now.
    virtual bool addColumnTotal(int column, long double& sum, qint64& values) const = 0;
};
} // namespace dx
