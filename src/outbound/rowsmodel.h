#pragma once
// A small table of named fields held in memory, for the grids of rows a screen keeps itself (the
// inspection's compare lists and scans, the packing's included slips). It answers the roles every
// grid asks (modelroles.h).
#include "platform/modelroles.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <QVariantList>
#include <vector>

namespace dx::outbound {

class RowsModel : public QAbstractTableModel {
public:
    RowsModel(QStringList fields, QList<int> types, QObject* parent = nullptr)
        : QAbstractTableModel(parent), fields_(std::move(fields)), types_(std::move(types)) {}

    void setRows(std::vector<QVariantList> rows) {
        beginResetModel();
        rows_ = std::move(rows);
        endResetModel();
    }
    // One row changed, added last or taken out, for the grids to show without reading every row
    // again.
    void setRow(int row, QVariantList values) {
        if (row < 0 || row >= int(rows_.size())) return;
        rows_[size_t(row)] = std::move(values);
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    }
    void appendRow(QVariantList values) {
        const int row = int(rows_.size());
        beginInsertRows({}, row, row);
        rows_.push_back(std::move(values));
        endInsertRows();
    }
    void takeRow(int row) {
        if (row < 0 || row >= int(rows_.size())) return;
        beginRemoveRows({}, row, row);
        rows_.erase(rows_.begin() + row);
        endRemoveRows();
    }
    const std::vector<QVariantList>& rows() const { return rows_; }
    QVariant value(int row, const QString& field) const {
        const int c = int(fields_.indexOf(field));
        if (row < 0 || row >= int(rows_.size()) || c < 0) return {};
        return rows_[size_t(row)].value(c);
    }

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(rows_.size()); }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(fields_.size()); }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= int(rows_.size())) return {};
        const QVariant v = rows_[size_t(index.row())].value(index.column());
        if (role == Qt::DisplayRole || role == Qt::EditRole || role == RawValueRole) return v;
        return {};
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override {
        if (o != Qt::Horizontal || section < 0 || section >= int(fields_.size())) return {};
        if (role == FieldNameRole || role == Qt::DisplayRole) return fields_[section];
        if (role == FieldTypeRole) return types_.value(section, int(QMetaType::QString));
        return {};
    }

private:
    QStringList fields_;
    QList<int> types_;
    std::vector<QVariantList> rows_;
};

} // namespace dx::outbound
