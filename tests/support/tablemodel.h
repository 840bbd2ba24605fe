/*
 * Keeps columns and rows in memory and serves them by position. fields_ sets the number, names and
 * types of the columns, so each row needs a value for each field. setData changes one cell and
 * reset replaces all rows, and both notify the attached views.
 */
#pragma once
// A small table model answering the program's model roles, for grid and export tests.
#include "platform/modelroles.h"

#include <QAbstractTableModel>
#include <vector>

namespace dxtest {

struct TableField {
    QString name;
    QMetaType::Type type;
};

class TableModel : public QAbstractTableModel {
public:
    TableModel(std::vector<TableField> fields, std::vector<std::vector<QVariant>> rows)
        : fields_(std::move(fields)), rows_(std::move(rows)) {}

    // A valid parent is a cell, and cells have no children; the table's size belongs to the root
    // index.
    int rowCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : int(rows_.size()); }
    int columnCount(const QModelIndex& p = {}) const override {
        return p.isValid() ? 0 : int(fields_.size());
    }

    QVariant data(const QModelIndex& i, int role) const override {
        const QVariant& v = rows_[i.row()][i.column()];
        switch (role) {
        case Qt::DisplayRole:
            return v.isNull() ? QString() : v.toString();
        case Qt::EditRole:
        case dx::RawValueRole:
            // A null cell comes back as a null of the column's type, so a caller can still tell an
            // empty number from an empty text.
            return v.isNull() ? QVariant(QMetaType(fields_[i.column()].type)) : v;
        default:
            return {};
        }
    }

    bool setData(const QModelIndex& i, const QVariant& v, int role) override {
        if (role != Qt::EditRole) return false;
        rows_[i.row()][i.column()] = v;
        emit dataChanged(i, i);
        return true;
    }

    QVariant headerData(int s, Qt::Orientation o, int role) const override {
        if (o != Qt::Horizontal) return {};
        switch (role) {
        case Qt::DisplayRole:
            return fields_[s].name.toLower();
        case dx::FieldNameRole:
            return fields_[s].name;
        case dx::FieldTypeRole:
            return int(fields_[s].type);
        default:
            return {};
        }
    }

    void reset(std::vector<std::vector<QVariant>> rows) {
        // The begin and end calls have to enclose the swap, since views drop their old indexes on
        // them.
        beginResetModel();
        rows_ = std::move(rows);
        endResetModel();
    }

private:
    std::vector<TableField> fields_;
    std::vector<std::vector<QVariant>> rows_;
};

} // namespace dxtest
