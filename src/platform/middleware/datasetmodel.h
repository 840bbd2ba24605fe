#pragma once
#include "platform/columntotals.h"
#include "platform/middleware/dataset.h"

#include <QAbstractTableModel>
#include <QPointer>

namespace dx::mw {

// A table model over a dataset, following its changes. Every row is there at once: loading
// stores nothing per row, and text is made only for the cells a view asks for.
//   data: DisplayRole (display text, display format applied), RawValueRole (typed value)
//   headerData (horizontal): DisplayRole and FieldNameRole (field name), FieldTypeRole
//   (QMetaType id), DisplayFormatRole
class DatasetModel : public QAbstractTableModel, public ColumnTotals {
    Q_OBJECT
public:
    explicit DatasetModel(Dataset* dataset = nullptr, QObject* parent = nullptr);

    void setDataset(Dataset* dataset);
    Dataset* dataset() const { return m_dataset; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool addColumnTotal(int column, long double& sum, qint64& values) const override;

private:
    QPointer<Dataset> m_dataset;
};

} // namespace dx::mw
