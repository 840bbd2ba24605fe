/*
 * The model computes a cell from its row and column each time it is asked, so load only stores a
 * row count inside a model reset, and views or exporters can be timed without the cost of stored
 * data.
 */
#pragma once
// A table model for the benchmarks: 10 columns of text and numbers, rows made up on demand so the
// source itself holds nothing per row.
#include "platform/modelroles.h"

#include <QAbstractTableModel>

class BenchModel : public QAbstractTableModel {
public:
    static constexpr int Columns = 10;
    void load(int rows) {
        beginResetModel();
        rows_ = rows;
        endResetModel();
    }
    int rowCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : rows_; }
    int columnCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : Columns; }
    // Even columns hold text that repeats after 977 rows, odd ones numbers in quarter steps: row
    // 1000, column 2 gives "2-00023 도서", and row 3, column 1 gives 23758 / 4 = 5939.5. The qint64
    // keeps the product from overflowing int beyond about 271,000 rows.
    QVariant value(int r, int c) const {
        if (c % 2 == 0) return QStringLiteral("%1-%2 도서").arg(c).arg(r % 977, 5, 10, QLatin1Char('0'));
        return double((qint64(r) * 7919 + c) % 100000) / 4.0;
    }
    QVariant data(const QModelIndex& i, int role) const override {
        if (role == Qt::DisplayRole) return value(i.row(), i.column()).toString();
        if (role == dx::RawValueRole || role == Qt::EditRole) return value(i.row(), i.column());
        return {};
    }
    QVariant headerData(int s, Qt::Orientation o, int role) const override {
        if (o != Qt::Horizontal) return {};
        if (role == Qt::DisplayRole) return QStringLiteral("열 %1").arg(s);
        if (role == dx::FieldNameRole) return QStringLiteral("F%1").arg(s);
        if (role == dx::FieldTypeRole) return int(s % 2 == 0 ? QMetaType::QString : QMetaType::Double);
        return {};
    }

private:
    int rows_ = 0;
};
