/*
 * Stacks the table view, its footer, a filter bar and a replacement horizontal scroll bar in one
 * frame, and keeps them in step through the view's signals. Scrolling runs both ways between the
 * view's hidden bar and the visible one, while filter and summary changes refresh the bar and the
 * footer.
 */
#include "platform/grid/grid.h"

#include "platform/grid/gridview_p.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace dx::grid {

Grid::Grid(QWidget* parent) : QFrame(parent) {
    setFrameShape(QFrame::Box);
    setFrameShadow(QFrame::Plain);
    setLineWidth(1);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(1, 1, 1, 1);
    lay->setSpacing(0);
    view_ = new GridView(this);
    view_->setFrameShape(QFrame::NoFrame);
    // The footer sits between the rows and the horizontal scroll bar, so the view's own bar is replaced
    // by one under the footer that mirrors it.
    view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The footer reads its columns and scroll position from the view, so the view has to be
    // created first.
    footer_ = new GridFooter(view_, this);
    filterBox_ = new QWidget(this);
    auto* fl = new QHBoxLayout(filterBox_);
    fl->setContentsMargins(4, 2, 4, 2);
    auto* clear = new QToolButton(filterBox_);
    clear->setText(QStringLiteral("✕"));
    clear->setAutoRaise(true);
    filterLabel_ = new QLabel(filterBox_);
    fl->addWidget(clear);
    fl->addWidget(filterLabel_, 1);
    hbar_ = new QScrollBar(Qt::Horizontal, this);
    lay->addWidget(view_, 1);
    lay->addWidget(footer_);
    lay->addWidget(filterBox_);
    lay->addWidget(hbar_);

    QScrollBar* inner = view_->horizontalScrollBar();
    // Page and single step have no signal of their own here, so they are copied whenever the range
    // changes. An empty range, such as 0 to 0, hides the bar.
    connect(inner, &QScrollBar::rangeChanged, this, [this, inner](int min, int max) {
        hbar_->setRange(min, max);
        hbar_->setPageStep(inner->pageStep());
        hbar_->setSingleStep(inner->singleStep());
        hbar_->setVisible(max > min);
    });
    // The two connections do not loop: setValue emits valueChanged only when the value really
    // changes, so the echo stops there.
    connect(inner, &QScrollBar::valueChanged, hbar_, &QScrollBar::setValue);
    connect(hbar_, &QScrollBar::valueChanged, inner, &QScrollBar::setValue);
    hbar_->setVisible(false);
    connect(clear, &QToolButton::clicked, view_, &GridView::clearFilters);
    connect(view_, &GridView::filterChanged, this, &Grid::syncFilterBox);
    connect(view_, &GridView::summariesChanged, this, &Grid::syncFooter);
    // The signals report only later changes, so the starting state is set by hand.
    syncFooter();
    syncFilterBox();
}

void Grid::syncFooter() {
    footer_->setVisible(view_->footerVisible());
    // The footer's size hint depends on its row count, so the layout must ask for it again.
    footer_->updateGeometry();
    footer_->update();
}

void Grid::syncFilterBox() {
    filterBox_->setVisible(view_->hasFilter());
    filterLabel_->setText(view_->filterText());
}

} // namespace dx::grid
