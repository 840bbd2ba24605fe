/*
 * Shows a Dataset to Qt views as a flat table. No rows are copied here: counts and cells are read
 * from the dataset on request, and its signals are turned into the reset, insert, remove and
 * change notices Qt expects. An announcing signal must be followed by its closing one, or the
 * model is left in the middle of a reset or row change.
 */
#include "platform/middleware/datasetmodel.h"

#include "platform/middleware/dataset.h"
#include "platform/modelroles.h"

namespace dx::mw {

DatasetModel::DatasetModel(Dataset* dataset, QObject* parent) : QAbstractTableModel(parent) {
    setDataset(dataset);
}

// Null is allowed and leaves the model empty. Old connections are cut first, so setting the same
// dataset twice does not deliver its signals twice.
void DatasetModel::setDataset(Dataset* dataset) {
    beginResetModel();
    if (m_dataset) disconnect(m_dataset, nullptr, this, nullptr);
    m_dataset = dataset;
    if (dataset) {
        connect(dataset, &Dataset::aboutToOpen, this, [this] { beginResetModel(); });
        connect(dataset, &Dataset::opened, this, [this] { endResetModel(); });
        connect(dataset, &Dataset::aboutToClose, this, [this] { beginResetModel(); });
        connect(dataset, &Dataset::closed, this, [this] { endResetModel(); });
        connect(dataset, &Dataset::rowsAboutToBeInserted, this,
                [this](int first, int last) { beginInsertRows({}, first, last); });
        connect(dataset, &Dataset::rowsInserted, this, [this] { endInsertRows(); });
        connect(dataset, &Dataset::rowsAboutToBeRemoved, this,
                [this](int first, int last) { beginRemoveRows({}, first, last); });
        connect(dataset, &Dataset::rowsRemoved, this, [this] { endRemoveRows(); });
        connect(dataset, &Dataset::rowChanged, this, [this](int row) {
            if (row >= 0 && columnCount() > 0) emit dataChanged(index(row, 0), index(row, columnCount() - 1));
        });
        connect(dataset, &Dataset::fieldChanged, this, [this](int column) {
            emit headerDataChanged(Qt::Horizontal, column, column);
            if (rowCount() > 0) emit dataChanged(index(0, column), index(rowCount() - 1, column));
        });
        // destroyed() is sent from the QObject destructor, when the Dataset part is already gone,
        // so the pointer is dropped and the counts are 0 from then on.
        connect(dataset, &QObject::destroyed, this, [this] {
            beginResetModel();
            m_dataset = nullptr;
            endResetModel();
        });
    }
    endResetModel();
}

int DatasetModel::rowCount(const QModelIndex& parent) const {
    // Cells have no children, so a valid parent gives 0, as Qt expects of a table.
    if (parent.isValid() || !m_dataset || !m_dataset->isOpen()) return 0;
    return m_dataset->recordCount();
}

int DatasetModel::columnCount(const QModelIndex& parent) const {
    if (parent.isValid() || !m_dataset || !m_dataset->isOpen()) return 0;
    return m_dataset->fieldCount();
}

QVariant DatasetModel::data(const QModelIndex& index, int role) const {
    // The range check must come before field(), which throws on a closed dataset or a bad index;
    // while closed both counts are 0 and this returns early.
    if (!index.isValid() || !m_dataset || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    const QVariant& v = m_dataset->valueAt(index.row(), index.column());
    switch (role) {
    case Qt::DisplayRole: {
        const Field& f = m_dataset->field(index.column());
        return valueToDisplayText(f.dataType(), v, f.displayFormat());
    }
    case RawValueRole:
        return v;
    default:
        return {};
    }
}

bool DatasetModel::addColumnTotal(int column, long double& sum, qint64& values) const {
    return m_dataset && m_dataset->addColumnTotal(column, sum, values);
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Row headers and columns out of range go to the base class, whose display text is the section
    // plus one: row 0 shows 1.
    if (orientation != Qt::Horizontal || !m_dataset || section < 0 || section >= columnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    const Field& f = m_dataset->field(section);
    switch (role) {
    case Qt::DisplayRole:
    case FieldNameRole:
        return f.name();
    case FieldTypeRole:
        return int(f.metaType());
    case DisplayFormatRole:
        return f.displayFormat();
    default:
        return {};
    }
}

} // namespace dx::mw
