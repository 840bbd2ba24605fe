/*
 * Paints the rows picked by a predicate in one given cell style and passes the other cells to the
 * delegate the view had before. The choice is made again at each paint, so it follows the
 * predicate's current answer. Size and editing go straight to the inner delegate.
 */
#include "figures/rowstyle.h"

#include "platform/grid/gridview.h"

#include <QPainter>

namespace dx::figures {

// The delegate set on the view at this moment becomes the inner one, so a second wrapper would
// stack on the first. The view owns this object as its parent; the inner delegate is not owned and
// must outlive it.
RowStyleDelegate::RowStyleDelegate(grid::GridView* view, grid::CellStyle style, std::function<bool(int row)> rowStyled)
    : QStyledItemDelegate(view), m_view(view), m_inner(view->itemDelegate()), m_style(std::move(style)),
      m_rowStyled(std::move(rowStyled)) {}

void RowStyleDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // The view numbers its columns differently from the model; a negative result means no column
    // of its own, and the inner delegate paints.
    const int col = m_view->columnOfLogical(index.column());
    if (col < 0 || (option.state & QStyle::State_Selected) || !m_rowStyled(index.row())) {
        m_inner->paint(p, option, index);
        return;
    }
    const QRect r = option.rect;
    // An invalid colour means the style sets none, and the palette's applies.
    p->fillRect(r, m_style.color.isValid() ? m_style.color : option.palette.color(QPalette::Base));
    const QString text = m_view->displayText(index.row(), col);
    if (!text.isEmpty()) {
        p->setFont(m_style.font.value_or(option.font));
        p->setPen(m_style.textColor.isValid() ? m_style.textColor : option.palette.color(QPalette::Text));
        p->drawText(r.adjusted(3, 0, -3, -1), int(m_view->column(col).alignment) | Qt::TextSingleLine, text);
    }
    // Drawn last, because the fill above covered the whole cell including its right and bottom
    // lines.
    p->fillRect(QRect(r.right(), r.top(), 1, r.height()), m_view->gridLineColor());
    p->fillRect(QRect(r.left(), r.bottom(), r.width(), 1), m_view->gridLineColor());
}

QSize RowStyleDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    return m_inner->sizeHint(option, index);
}

QWidget* RowStyleDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const {
    return m_inner->createEditor(parent, option, index);
}

void RowStyleDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    m_inner->setEditorData(editor, index);
}

void RowStyleDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    m_inner->setModelData(editor, model, index);
}

} // namespace dx::figures
