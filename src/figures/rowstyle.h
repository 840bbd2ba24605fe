#pragma once
// Rows of a grid painted in a style of their own (the subtotal rows of a rollup), over the grid's
// own cell painting: the view's painting stays for every other row and for the selected cell.
#include "platform/grid/gridtypes.h"

#include <QStyledItemDelegate>
#include <functional>

namespace dx::figures {

class RowStyleDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    // rowStyled: whether a row (in display order) takes the style.
    RowStyleDelegate(grid::GridView* view, grid::CellStyle style, std::function<bool(int row)> rowStyled);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private:
    grid::GridView* m_view;
    QAbstractItemDelegate* m_inner;
    grid::CellStyle m_style;
    std::function<bool(int)> m_rowStyled;
};

} // namespace dx::figures
