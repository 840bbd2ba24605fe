#pragma once
// What the order intake wizard's pages are built of: the model its grids show a dataset through,
// a grid over a query, a button and a footer summary.
#include "platform/grid/gridtypes.h"
#include "platform/middleware/dataset.h"
#include "platform/middleware/datasetmodel.h"
#include "platform/modelroles.h"

#include <QIdentityProxyModel>
#include <functional>

class QToolButton;
class QWidget;

namespace dx::grid {
class Grid;
}
namespace dx::mw {
class Query;
}

namespace dx::orders::wizard {

// The number format of the wizard's prices and amounts.
inline const QString kWizardAmount = QStringLiteral(",0.;-,0.");

// A summary of the kind, in the format, under the column.
void AddFooter(grid::GridColumn& c, grid::SummaryKind kind, const QString& format);

// A text-only tool button; tag is its right's tag (0: none).
QToolButton* WizardButton(QWidget* parent, const char* name, const QString& caption, int tag);

// The grids' model over a dataset; the slip grid lets the rate be typed, and the order grid
// shows a registered order as "V".
class WizardModel : public QIdentityProxyModel {
public:
    WizardModel(mw::Dataset* data, QObject* parent) : QIdentityProxyModel(parent), m_data(data), m_source(data) {
        setSourceModel(&m_source);
    }
    std::function<void(double)> rateTyped;

    QString fieldOf(int column) const {
        return QIdentityProxyModel::headerData(column, Qt::Horizontal, FieldNameRole).toString().toUpper();
    }
    QVariant data(const QModelIndex& index, int role) const override {
        const QVariant v = QIdentityProxyModel::data(index, role);
        if (role == Qt::DisplayRole && fieldOf(index.column()) == u"COMP_YN")
            return v.toString() == u"Y" ? QStringLiteral("V") : QString();
        return v;
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        Qt::ItemFlags f = QIdentityProxyModel::flags(index);
        if (rateTyped && fieldOf(index.column()) == u"OUT_RATE") f |= Qt::ItemIsEditable;
        return f;
    }
    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        if (role != Qt::EditRole || !rateTyped || fieldOf(index.column()) != u"OUT_RATE") return false;
        bool ok = false;
        const double rate = value.toString().trimmed().toDouble(&ok);
        if (!ok) return false;
        if (m_data->currentRow() != index.row()) m_data->moveTo(index.row());
        rateTyped(rate);
        emit dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
        return true;
    }

private:
    mw::Dataset* m_data;
    mw::DatasetModel m_source;
};

// A grid named name over data with the columns, its current row the dataset's cursor; its model
// is given back through model when asked for.
grid::Grid* MakeWizardGrid(QWidget* parent, const char* name, mw::Query& data, const QList<grid::GridColumn>& columns,
                           WizardModel** model = nullptr);

} // namespace dx::orders::wizard
