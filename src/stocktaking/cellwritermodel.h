#pragma once
// The rows of a dataset as a grid edits them in place: a typed cell of an editing column goes to
// the screen's writer (which writes the database and then the row) instead of into the rows.
#include "platform/modelroles.h"

#include <QIdentityProxyModel>
#include <functional>

namespace dx::stocktaking {

class CellWriterModel : public QIdentityProxyModel {
public:
    using Writer = std::function<bool(int row, const QString& field, const QVariant& value)>;
    explicit CellWriterModel(QObject* parent = nullptr) : QIdentityProxyModel(parent) {}
    void setWriter(Writer writer) { m_writer = std::move(writer); }

    Qt::ItemFlags flags(const QModelIndex& index) const override {
        return QIdentityProxyModel::flags(index) | Qt::ItemIsEditable;
    }
    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        if (!m_writer || role != Qt::EditRole || !index.isValid()) return false;
        const QString field = headerData(index.column(), Qt::Horizontal, FieldNameRole).toString();
        return m_writer(mapToSource(index).row(), field, value);
    }

private:
    Writer m_writer;
};

} // namespace dx::stocktaking
