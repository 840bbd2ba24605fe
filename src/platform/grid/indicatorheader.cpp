/*
 * Draws the row indicators of a grid, one section a row. The width comes from the view's
 * indicatorWidth_. Painting offers each cell to the view's drawIndicator_ callback first and
 * otherwise falls back to a button-coloured background, a centred picture and a border on two
 * sides.
 */
#include "platform/grid/gridview_p.h"

#include "platform/columntotals.h"
#include "platform/formatfloat.h"
#include "platform/grid/gridpainter.h"
#include "platform/modelroles.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDoubleValidator>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>
#include <QVBoxLayout>
#include <cmath>

namespace dx::grid {

// ---------------------------------------------------------------------------------------------
// IndicatorHeader: the row indicators in the vertical header.

IndicatorHeader::IndicatorHeader(GridView* view) : QHeaderView(Qt::Vertical, view), view_(view) {
    setSectionsClickable(false);
    setHighlightSections(false);
    setMinimumSectionSize(1);
}

QSize IndicatorHeader::sizeHint() const {
    return {view_->indicatorWidth_, 0};
}

void IndicatorHeader::paintSection(QPainter* p, const QRect& rect, int logical) const {
    IndicatorCellInfo info;
    info.part = IndicatorCellInfo::Row;
    info.row = logical;
    info.bounds = rect;
    const QModelIndex cur = view_->currentIndex();
    // While newItemFocused_ is set, even the current row keeps the default kind.
    if (cur.isValid() && cur.row() == logical && !view_->newItemFocused_)
        info.kind = view_->state() == QAbstractItemView::EditingState ? ikEdit : ikArrow;
    // With no callback, or one that leaves done false, the default painting follows and covers
    // what was drawn.
    bool done = false;
    if (view_->drawIndicator_) view_->drawIndicator_(view_, p, info, done);
    if (done) return;
    p->fillRect(rect, view_->palette().color(QPalette::Button));
    const QPixmap& img = indicatorImage(info.kind);
    // A kind without a picture gets only background and border.
    if (!img.isNull())
        p->drawPixmap((rect.left() + rect.right() - img.width()) / 2,
                      (rect.top() + rect.bottom() - img.height()) / 2, img);
    UltraFlatPainter().DrawHeaderBorder(p, rect, 0, BorderRight | BorderBottom);
}

} // namespace dx::grid
