/*
 * Paints and handles the mouse for a grid's header, which stacks up to three rows in one
 * QHeaderView. The base class paints the caption sections through paintSection, and the bands and
 * the new-item row are then drawn over the result. Heights, columns, colours and drawing hooks are
 * read from the GridView on each call; the header itself keeps only which caption and filter
 * button lie under the mouse. Painting and hit testing share the same row offsets, so a change to
 * one row's height must reach both.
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
// BandedHeader: optional band row, the column captions, then the new-item row when it is shown.

BandedHeader::BandedHeader(GridView* view) : QHeaderView(Qt::Horizontal, view), view_(view) {
    // The hot caption has to follow the mouse with no button held.
    setMouseTracking(true);
    setSectionsClickable(true);
    setHighlightSections(false);
    // The base class's own arrow stays off because paintSection draws one from the view's sort
    // column.
    setSortIndicatorShown(false);
    setSectionsMovable(false);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

// Zero without bands, so the captions then begin at the top edge.
int BandedHeader::captionTop() const {
    return view_->isBanded() ? view_->bandHeaderHeight_ : 0;
}

QSize BandedHeader::sizeHint() const {
    int h = captionTop() + view_->headerHeight_;
    // A row height of 0 or less counts as 26 here and in paintNewItemRow; the two must agree or
    // the row is cut off. With bands of 20, captions of 24, no row height and a separator of 6,
    // the header is 20 + 24 + 26 + 6 = 76 high.
    if (view_->newItemRow_) h += (view_->rowHeight_ > 0 ? view_->rowHeight_ : 26) + view_->newItemSepWidth_;
    // The view places the header itself and asks it only for its height; the width is the length
    // of its sections, without measuring every caption after each reset as QHeaderView would.
    return {length(), h};
}

// Must match the bounds paintSection works out, since the filter button's hit area is derived from
// this rectangle and its picture from the other.
QRect BandedHeader::captionRect(int logical) const {
    return QRect(sectionViewportPosition(logical), captionTop(), sectionSize(logical), view_->headerHeight_);
}

void BandedHeader::clearHot() {
    if (hot_ < 0) return;
    hot_ = -1;
    hotFilter_ = false;
    viewport()->update();
}

// Only the left edge and width of the given rectangle are used; its height spans the other rows as
// well.
void BandedHeader::paintSection(QPainter* p, const QRect& full, int logical) const {
    const int col = view_->columnOfLogical(logical);
    if (col < 0) return;
    const GridColumn& c = view_->columns_.at(col);
    ColumnHeaderInfo info;
    info.column = col;
    info.bounds = QRect(full.left(), captionTop(), full.width(), view_->headerHeight_);
    info.text = c.caption;
    info.alignment = c.headerAlignment;
    info.multiLine = c.headerMultiLine;
    info.neighbours = (visualIndex(logical) > 0 ? BorderLeft : 0) | BorderRight;
    info.mouseOver = hot_ == logical;
    info.font = view_->font();
    info.textColor = view_->palette().color(QPalette::ButtonText);
    const QRect fb = view_->filterButtonRect(info.bounds);
    const bool filtered = !view_->proxy_->values(col).isEmpty();
    // The button is listed for the drawing hook whenever the column can be filtered, but the
    // default drawing below shows it only under the mouse or while a filter is set.
    if (c.filtering)
        info.filterButtons.append(
            {fb, info.mouseOver && hotFilter_ ? FilterButtonState::Hot : FilterButtonState::Normal,
             filtered});
    // The arrow is 12 wide and starts 13 left of the filter button, leaving one pixel between
    // them; the button's place is kept free even on a column without filtering.
    if (view_->sortColumn_ == col)
        info.sortIndicators.append({QRect(fb.left() - 13, info.bounds.top(), 12, info.bounds.height()),
                                    view_->sortOrder_ == Qt::AscendingOrder});
    bool done = false;
    // A hook that sets done has drawn the whole caption, border included; otherwise the default
    // drawing follows.
    if (view_->drawHeader_) view_->drawHeader_(view_, p, info, done);
    if (done) return;
    p->fillRect(info.bounds, view_->palette().color(QPalette::Button));
    p->setPen(info.textColor);
    p->drawText(info.bounds.adjusted(3, 1, -3, -1), int(info.alignment), info.text);
    for (const auto& a : info.filterButtons)
        if (info.mouseOver || a.active) drawFilterButton(p, a.bounds, a.state, a.active);
    for (const auto& a : info.sortIndicators)
        drawSortIndicator(p, a.bounds, a.ascending);
    UltraFlatPainter().DrawHeaderBorder(p, info.bounds, info.neighbours, BorderRight | BorderBottom);
}

void BandedHeader::paintEvent(QPaintEvent* e) {
    QHeaderView::paintEvent(e);
    QPainter p(viewport());
    if (view_->isBanded()) paintBands(&p);
    if (view_->newItemRow_) paintNewItemRow(&p);
}

void BandedHeader::paintBands(QPainter* p) {
    for (int b = 0; b < view_->bands_.size(); ++b) {
        const GridBand& band = view_->bands_.at(b);
        if (!band.visible) continue;
        const QList<int> cols = view_->bandColumns(b);
        if (cols.isEmpty()) continue;
        // The band runs from its leftmost to its rightmost visible column: sections at 40 (60
        // wide) and 100 (80 wide) give a band from 40 to 180. If all are hidden, left stays above
        // right and the band is skipped.
        int left = INT_MAX, right = INT_MIN;
        for (int c : cols) {
            const int l = view_->logicalOf(c);
            if (l < 0 || isSectionHidden(l)) continue;
            left = qMin(left, sectionViewportPosition(l));
            right = qMax(right, sectionViewportPosition(l) + sectionSize(l));
        }
        if (left >= right) continue;
        BandHeaderInfo info;
        info.band = b;
        info.bounds = QRect(left, 0, right - left, view_->bandHeaderHeight_);
        info.text = band.caption;
        info.alignment = band.alignment;
        info.multiLine = band.multiLine;
        info.font = view_->font();
        info.textColor = view_->palette().color(QPalette::ButtonText);
        bool done = false;
        if (view_->drawBand_) view_->drawBand_(view_, p, info, done);
        if (done) continue;
        p->fillRect(info.bounds, view_->palette().color(QPalette::Button));
        p->setPen(info.textColor);
        p->drawText(info.bounds.adjusted(2, 2, -2, -2), int(info.alignment), info.text);
        UltraFlatPainter().DrawHeaderBorder(p, info.bounds, 0, BorderRight | BorderBottom);
    }
}

void BandedHeader::paintNewItemRow(QPainter* p) {
    const int top = captionTop() + view_->headerHeight_;
    const int rowH = view_->rowHeight_ > 0 ? view_->rowHeight_ : 26;
    int right = 0;
    // Looks for the last visible section in visual order, because the row ends where the columns
    // end, not at the viewport's edge.
    for (int v = count() - 1; v >= 0; --v) {
        const int l = logicalIndex(v);
        if (!isSectionHidden(l)) {
            right = sectionViewportPosition(l) + sectionSize(l);
            break;
        }
    }
    // Scrolled sideways by 50, the first section lies at -50 and the row starts there with it.
    const int left = count() > 0 ? qMin(0, sectionViewportPosition(logicalIndex(0))) : 0;
    const QRect row(left, top, right - left, rowH);
    p->fillRect(row, orDefault(view_->styles_[int(StyleSlot::Content)].color,
                               view_->palette().color(QPalette::Base)));
    p->setPen(view_->gridLineColor_);
    p->drawLine(row.left(), row.bottom(), row.right(), row.bottom());
    if (!view_->newItemInfo_.isEmpty()) {
        p->setPen(view_->palette().color(QPalette::Disabled, QPalette::Text));
        // Centring on the visible part keeps the hint in view while the row is scrolled.
        const QRect vis = row.intersected(viewport()->rect());
        p->drawText(vis, Qt::AlignCenter, view_->newItemInfo_);
    }
    const QRect sep(0, top + rowH, viewport()->width(), view_->newItemSepWidth_);
    p->fillRect(sep, orDefault(view_->newItemSepColor_, view_->palette().color(QPalette::Button)));
}

void BandedHeader::mousePressEvent(QMouseEvent* e) {
    const QPoint pos = e->position().toPoint();
    // Presses on the bands or the new-item row stop here, so the base class never takes them for a
    // click on the column beneath.
    if (pos.y() < captionTop() || pos.y() >= captionTop() + view_->headerHeight_) {
        if (view_->newItemRow_ && pos.y() >= captionTop() + view_->headerHeight_) view_->focusNewItemRow();
        e->accept();
        return;
    }
    const int logical = logicalIndexAt(pos);
    const int col = view_->columnOfLogical(logical);
    // The column test comes first, as a press beyond the last section has no column to look up.
    // Returning without the base class keeps a press on the button from also counting as a caption
    // click.
    if (col >= 0 && e->button() == Qt::LeftButton && view_->columns_.at(col).filtering &&
        view_->filterButtonRect(captionRect(logical)).contains(pos)) {
        e->accept();
        view_->showFilterPopup(col);
        return;
    }
    QHeaderView::mousePressEvent(e);
}

void BandedHeader::mouseDoubleClickEvent(QMouseEvent* e) {
    const QPoint pos = e->position().toPoint();
    if (pos.y() < captionTop() || pos.y() >= captionTop() + view_->headerHeight_) {
        e->accept();
        return;
    }
    QHeaderView::mouseDoubleClickEvent(e);
}

void BandedHeader::mouseMoveEvent(QMouseEvent* e) {
    const QPoint pos = e->position().toPoint();
    int hot = -1;
    bool hotFilter = false;
    if (pos.y() >= captionTop() && pos.y() < captionTop() + view_->headerHeight_) {
        hot = logicalIndexAt(pos);
        hotFilter = hot >= 0 && view_->filterButtonRect(captionRect(hot)).contains(pos);
    }
    // Repaints only when the caption or button under the mouse changes, not on every move.
    if (hot != hot_ || hotFilter != hotFilter_) {
        hot_ = hot;
        hotFilter_ = hotFilter;
        viewport()->update();
    }
    QHeaderView::mouseMoveEvent(e);
}

bool BandedHeader::viewportEvent(QEvent* e) {
    // No move event follows once the mouse has left, so the highlight has to be dropped here.
    if (e->type() == QEvent::Leave) clearHot();
    if (e->type() == QEvent::ToolTip) {
        const QPoint pos = static_cast<QHelpEvent*>(e)->pos();
        if (pos.y() < captionTop() && view_->bandHints_) {
            for (int b = 0; b < view_->bands_.size(); ++b) {
                for (int c : view_->bandColumns(b)) {
                    const int l = view_->logicalOf(c);
                    if (l >= 0 && pos.x() >= sectionViewportPosition(l) &&
                        pos.x() < sectionViewportPosition(l) + sectionSize(l)) {
                        QToolTip::showText(static_cast<QHelpEvent*>(e)->globalPos(), view_->bands_[b].caption,
                                           this);
                        return true;
                    }
                }
            }
        }
        // Reached when no band column lies under the mouse or band hints are off; returning true
        // keeps the base class from showing a tip of its own.
        QToolTip::hideText();
        return true;
    }
    return QHeaderView::viewportEvent(e);
}

} // namespace dx::grid
