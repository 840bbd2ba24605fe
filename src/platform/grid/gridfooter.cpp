/*
 * Paints the summary rows below the table so that each cell lines up with its column. No positions
 * are stored: every paint asks the header for them, and the constructor only arranges for a
 * repaint when columns are resized or moved, the view scrolls or the summaries change. The view's
 * drawing callbacks run first and can replace the default cell painting.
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
// GridFooter

GridFooter::GridFooter(GridView* view, QWidget* parent) : QWidget(parent ? parent : view), view_(view) {
    // The fixed vertical policy holds the footer to the height given by sizeHint.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto refresh = [this] { update(); };
    connect(view->horizontalHeader(), &QHeaderView::sectionResized, this, refresh);
    connect(view->horizontalHeader(), &QHeaderView::sectionMoved, this, refresh);
    connect(view->horizontalHeader(), &QHeaderView::geometriesChanged, this, refresh);
    connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, this, refresh);
    connect(view, &GridView::summariesChanged, this, refresh);
}

QSize GridFooter::sizeHint() const {
    // Room for at least one row is kept even when no column has a summary.
    return {100, qMax(1, view_->footerRowCount()) * RowHeight + 4};
}

QRect GridFooter::cellRect(int column, int footerRow) const {
    const int l = view_->logicalOf(column);
    if (l < 0) return {};
    const QHeaderView* h = view_->horizontalHeader();
    // The section position counts from the viewport's left edge and goes negative when scrolled,
    // so the frame and the row header are added to get footer coordinates. With a frame of 0, a
    // header of 30 and a section at 100 that is 80 wide, the cell starts at 131 and is 78 wide.
    const int x = view_->frameWidth() + view_->verticalHeader()->width() + h->sectionViewportPosition(l);
    return QRect(x + 1, 2 + footerRow * RowHeight, h->sectionSize(l) - 2, RowHeight - 2);
}

void GridFooter::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const CellStyle& st = view_->styles_[int(StyleSlot::Footer)];
    const QColor bg = orDefault(st.color, palette().color(QPalette::Button));
    p.fillRect(rect(), bg);
    const int left = view_->frameWidth() + view_->verticalHeader()->width();
    IndicatorCellInfo ind;
    ind.part = IndicatorCellInfo::Footer;
    ind.bounds = QRect(view_->frameWidth(), 0, view_->verticalHeader()->width(), height());
    bool done = false;
    if (view_->drawIndicator_ && ind.bounds.width() > 0 && !view_->verticalHeader()->isHidden())
        view_->drawIndicator_(view_, &p, ind, done);
    // Set only after the indicator is drawn, as that lies outside this clip; it keeps cells
    // scrolled partly off the left from painting over the indicator.
    p.setClipRect(QRect(left, 0, view_->viewport()->width(), height()));
    const int rows = view_->footerRowCount();
    for (int col : view_->visibleColumns()) {
        const GridColumn& c = view_->columns_.at(col);
        // Columns may have fewer footer rows than the footer shows; the rest of such a column
        // stays plain background.
        for (int r = 0; r < rows && r < c.footer.size(); ++r) {
            FooterCellInfo info;
            info.column = col;
            info.footerRow = r;
            info.bounds = cellRect(col, r);
            info.text = view_->footerText(col, r).value_or(QString());
            info.alignment = c.footerAlignment.value_or(c.alignment);
            info.font = st.font.value_or(view_->font());
            info.textColor = orDefault(st.textColor, palette().color(QPalette::Text));
            info.background = bg;
            info.gridLineColor = view_->gridLineColor_;
            bool cellDone = false;
            if (view_->drawFooter_) view_->drawFooter_(view_, &p, info, cellDone);
            // A callback that sets cellDone has drawn the cell itself; otherwise the default
            // painting reads the text, font and alignment from info after the call.
            if (cellDone) continue;
            UltraFlatPainter().DrawFooterCell(&p, info.bounds, info.alignment, info.multiLine, info.text,
                                              info.font, info.textColor, bg);
        }
    }
}

} // namespace dx::grid
