/*
 * Supplies the shared parts of the import grids: a dataset model with chosen editable cells,
 * toolbar buttons, column descriptions and footers. An edit passes from the grid through setData
 * into the dataset's current row and is posted at once. Columns are built first, and ImportFooters
 * then changes them in place.
 */
#include "outbound/importgrid.h"

#include "platform/middleware/dataset.h"
#include "platform/middleware/datasetmodel.h"
#include "platform/modelroles.h"

#include <QLayout>
#include <QToolButton>
#include <QWidget>

namespace dx::outbound {

namespace {

class EditableRows : public mw::DatasetModel {
public:
    EditableRows(mw::Dataset* rows, const QStringList& fields, QObject* parent)
        : mw::DatasetModel(rows, parent), m_rows(rows), m_fields(fields) {}
    // Only adds the editable flag to what the base model reports, for columns whose field is in
    // m_fields.
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        Qt::ItemFlags f = mw::DatasetModel::flags(index);
        if (m_fields.contains(fieldOf(index.column()))) f |= Qt::ItemIsEditable;
        return f;
    }
    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        const QString field = fieldOf(index.column());
        // Fields outside the list are refused here as well, because setData can be called without
        // asking flags first.
        if (role != Qt::EditRole || !m_fields.contains(field)) return false;
        // The dataset edits its current row only, so it is moved to the cell's row first and stays
        // there afterwards.
        if (m_rows->currentRow() != index.row()) m_rows->moveTo(index.row());
        m_rows->edit();
        m_rows->fieldByName(field).setValue(value.toString().trimmed());
        m_rows->post();
        emit dataChanged(index, index);
        return true;
    }

private:
    // Gives the field name in upper case, so the editable fields must be passed in upper case to
    // match.
    QString fieldOf(int column) const {
        return headerData(column, Qt::Horizontal, FieldNameRole).toString().toUpper();
    }
    mw::Dataset* m_rows;
    QStringList m_fields;
};

} // namespace

QAbstractItemModel* EditableRowsModel(mw::Dataset* rows, const QStringList& editableFields, QObject* parent) {
    return new EditableRows(rows, editableFields, parent);
}

QToolButton* ToolButton(QWidget* bar, const char* name, const QString& caption) {
    auto* b = new QToolButton(bar);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(caption);
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // Without focus, a click on the button leaves the grid's current cell and keyboard input where
    // they were.
    b->setFocusPolicy(Qt::NoFocus);
    b->setProperty("tag", 0);
    if (bar->layout()) bar->layout()->addWidget(b);
    return b;
}

grid::GridColumn ImportColumn(const char* field, const QString& caption, int width, bool number) {
    grid::GridColumn c = number ? grid::MakeColumn(field, caption, width, Qt::AlignRight, QStringLiteral(",0"))
                                : grid::MakeColumn(field, caption, width);
    // Switched off for each import column, so a header click does not reorder the rows as read.
    c.sorting = false;
    return c;
}

grid::GridColumn MatchColumn(const char* field, const QString& caption) {
    grid::GridColumn c = ImportColumn(field, caption, 60);
    c.alignment = Qt::AlignCenter;
    c.editor = grid::EditorKind::CheckBox;
    return c;
}

void ImportFooters(QList<grid::GridColumn>& columns, const QString& countField, const QStringList& sumFields) {
    for (grid::GridColumn& c : columns) {
        if (c.fieldName == countField) c.footer = {{grid::SummaryKind::Count, QStringLiteral("[ ,0건 ]"), {}}};
        // Comes after the count, so a column named for both shows the sum.
        if (sumFields.contains(c.fieldName)) c.footer = {{grid::SummaryKind::Sum, QStringLiteral(",0"), {}}};
    }
}

} // namespace dx::outbound
