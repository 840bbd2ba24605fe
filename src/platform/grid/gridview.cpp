#include "platform/grid/gridview.h"

#include "platform/columntotals.h"
#include "platform/formatfloat.h"
#include "platform/grid/gridpainter.h"
#include "platform/grid/gridview_p.h"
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

namespace texts {
// The grid's own words in its filter drop-down.
const QString all = QStringLiteral("(전체)");
const QString blanks = QStringLiteral("(공백)");
} // namespace texts

namespace {
QString g_noDataText = QStringLiteral("<No data to display>");

int compareRaw(const QVariant& a, const QVariant& b) {
    const bool na = a.isNull(), nb = b.isNull();
    if (na || nb) return na == nb ? 0 : (na ? -1 : 1);
    if (isNumericVariant(a) && isNumericVariant(b)) {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    const QPartialOrdering o = QVariant::compare(a, b);
    if (o == QPartialOrdering::Less) return -1;
    if (o == QPartialOrdering::Greater) return 1;
    if (o == QPartialOrdering::Equivalent) return 0;
    return a.toString().compare(b.toString());
}

QColor orDefault(const QColor& c, const QColor& fallback) {
    return c.isValid() ? c : fallback;
}
} // namespace

// ---------------------------------------------------------------------------------------------
// FilterProxy

void FilterProxy::setValues(int column, const QSet<QString>& values) {
    if (values.isEmpty())
        filters_.remove(column);
    else
        filters_.insert(column, values);
    invalidateFilter();
}

void FilterProxy::clearValues() {
    if (filters_.isEmpty()) return;
    filters_.clear();
    invalidateFilter();
}

bool FilterProxy::acceptsSourceRow(int sourceRow, int ignoreColumn) const {
    const QAbstractItemModel* src = sourceModel();
    for (auto it = filters_.cbegin(); it != filters_.cend(); ++it) {
        if (it.key() == ignoreColumn) continue;
        const int logical = view_->logicalOf(it.key());
        if (logical < 0) continue;
        if (!it.value().contains(view_->cellText(src->index(sourceRow, logical), it.key()))) return false;
    }
    return true;
}

bool FilterProxy::filterAcceptsRow(int sourceRow, const QModelIndex&) const {
    return filters_.isEmpty() || acceptsSourceRow(sourceRow, -1);
}

bool FilterProxy::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    return compareRaw(view_->sourceRaw(left), view_->sourceRaw(right)) < 0;
}

Qt::ItemFlags FilterProxy::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QSortFilterProxyModel::flags(index) & ~Qt::ItemIsEditable;
    if (index.isValid() && view_->columnEditable(view_->columnOfLogical(index.column())))
        f |= Qt::ItemIsEditable;
    return f;
}

// ---------------------------------------------------------------------------------------------
// BandedHeader: optional band row, the column captions, then the new-item row when it is shown.

BandedHeader::BandedHeader(GridView* view) : QHeaderView(Qt::Horizontal, view), view_(view) {
    setMouseTracking(true);
    setSectionsClickable(true);
    setHighlightSections(false);
    setSortIndicatorShown(false);
    setSectionsMovable(false);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

int BandedHeader::captionTop() const {
    return view_->isBanded() ? view_->bandHeaderHeight_ : 0;
}

QSize BandedHeader::sizeHint() const {
    int h = captionTop() + view_->headerHeight_;
    if (view_->newItemRow_) h += (view_->rowHeight_ > 0 ? view_->rowHeight_ : 26) + view_->newItemSepWidth_;
    // The view places the header itself and asks it only for its height; the width is the length
    // of its sections, without measuring every caption after each reset as QHeaderView would.
    return {length(), h};
}

QRect BandedHeader::captionRect(int logical) const {
    return QRect(sectionViewportPosition(logical), captionTop(), sectionSize(logical), view_->headerHeight_);
}

void BandedHeader::clearHot() {
    if (hot_ < 0) return;
    hot_ = -1;
    hotFilter_ = false;
    viewport()->update();
}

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
    if (c.filtering)
        info.filterButtons.append(
            {fb, info.mouseOver && hotFilter_ ? FilterButtonState::Hot : FilterButtonState::Normal,
             filtered});
    if (view_->sortColumn_ == col)
        info.sortIndicators.append({QRect(fb.left() - 13, info.bounds.top(), 12, info.bounds.height()),
                                    view_->sortOrder_ == Qt::AscendingOrder});
    bool done = false;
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
    for (int v = count() - 1; v >= 0; --v) {
        const int l = logicalIndex(v);
        if (!isSectionHidden(l)) {
            right = sectionViewportPosition(l) + sectionSize(l);
            break;
        }
    }
    const int left = count() > 0 ? qMin(0, sectionViewportPosition(logicalIndex(0))) : 0;
    const QRect row(left, top, right - left, rowH);
    p->fillRect(row, orDefault(view_->styles_[int(StyleSlot::Content)].color,
                               view_->palette().color(QPalette::Base)));
    p->setPen(view_->gridLineColor_);
    p->drawLine(row.left(), row.bottom(), row.right(), row.bottom());
    if (!view_->newItemInfo_.isEmpty()) {
        p->setPen(view_->palette().color(QPalette::Disabled, QPalette::Text));
        const QRect vis = row.intersected(viewport()->rect());
        p->drawText(vis, Qt::AlignCenter, view_->newItemInfo_);
    }
    const QRect sep(0, top + rowH, viewport()->width(), view_->newItemSepWidth_);
    p->fillRect(sep, orDefault(view_->newItemSepColor_, view_->palette().color(QPalette::Button)));
}

void BandedHeader::mousePressEvent(QMouseEvent* e) {
    const QPoint pos = e->position().toPoint();
    if (pos.y() < captionTop() || pos.y() >= captionTop() + view_->headerHeight_) {
        if (view_->newItemRow_ && pos.y() >= captionTop() + view_->headerHeight_) view_->focusNewItemRow();
        e->accept();
        return;
    }
    const int logical = logicalIndexAt(pos);
    const int col = view_->columnOfLogical(logical);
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
    if (hot != hot_ || hotFilter != hotFilter_) {
        hot_ = hot;
        hotFilter_ = hotFilter;
        viewport()->update();
    }
    QHeaderView::mouseMoveEvent(e);
}

bool BandedHeader::viewportEvent(QEvent* e) {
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
        QToolTip::hideText();
        return true;
    }
    return QHeaderView::viewportEvent(e);
}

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
    if (cur.isValid() && cur.row() == logical && !view_->newItemFocused_)
        info.kind = view_->state() == QAbstractItemView::EditingState ? ikEdit : ikArrow;
    bool done = false;
    if (view_->drawIndicator_) view_->drawIndicator_(view_, p, info, done);
    if (done) return;
    p->fillRect(rect, view_->palette().color(QPalette::Button));
    const QPixmap& img = indicatorImage(info.kind);
    if (!img.isNull())
        p->drawPixmap((rect.left() + rect.right() - img.width()) / 2,
                      (rect.top() + rect.bottom() - img.height()) / 2, img);
    UltraFlatPainter().DrawHeaderBorder(p, rect, 0, BorderRight | BorderBottom);
}

// ---------------------------------------------------------------------------------------------
// CellDelegate: one paint routine for every cell; editors only for the columns a screen opens.

void CellDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const int col = view_->columnOfLogical(index.column());
    const bool selected = option.state & QStyle::State_Selected;
    const bool active = view_->hasFocus() || view_->isAncestorOf(QApplication::focusWidget());
    const CellStyle& content = view_->styles_[int(StyleSlot::Content)];
    const CellStyle& sel = view_->styles_[int(active ? StyleSlot::Selection : StyleSlot::Inactive)];
    QColor bg = orDefault(content.color, option.palette.color(QPalette::Base));
    QColor fg = orDefault(content.textColor, option.palette.color(QPalette::Text));
    QFont font = content.font.value_or(option.font);
    if (selected) {
        bg = orDefault(sel.color, option.palette.color(active ? QPalette::Active : QPalette::Inactive,
                                                       QPalette::Highlight));
        fg = orDefault(sel.textColor, active ? option.palette.color(QPalette::HighlightedText)
                                             : option.palette.color(QPalette::Text));
        if (sel.font) font = *sel.font;
    }
    if (col >= 0 && !selected) {
        const GridColumn& own = view_->columns_.at(col);
        if (own.background.isValid()) bg = own.background;
        if (own.font) font = *own.font;
    }
    const QRect r = option.rect;
    p->fillRect(r, bg);
    if (col >= 0) {
        const GridColumn& c = view_->columns_.at(col);
        const QModelIndex src = view_->proxy_->mapToSource(index);
        if (c.editor == EditorKind::CheckBox) {
            QStyleOptionButton box;
            const int s = view_->style()->pixelMetric(QStyle::PM_IndicatorWidth);
            box.rect = QRect(r.left() + (r.width() - s) / 2, r.top() + (r.height() - s) / 2, s, s);
            const QVariant v = view_->sourceRaw(src);
            box.state = QStyle::State_Enabled | (v == c.checkedValue ? QStyle::State_On : QStyle::State_Off);
            view_->style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, p, view_);
        } else {
            const QString text = view_->cellText(src, col);
            if (!text.isEmpty()) {
                p->setFont(font);
                p->setPen(fg);
                const QRect tr = r.adjusted(3, 0, -3, -1);
                p->drawText(tr, int(c.alignment) | Qt::TextSingleLine, fitter_.fitted(text, font, tr.width()));
            }
        }
    }
    // The grid lines, one pixel wide, as filled rectangles (the raster engine's cheapest path).
    p->fillRect(QRect(r.right(), r.top(), 1, r.height()), view_->gridLineColor_);
    p->fillRect(QRect(r.left(), r.bottom(), r.width(), 1), view_->gridLineColor_);
    if (view_->focusRect_ && (option.state & QStyle::State_HasFocus)) {
        QStyleOptionFocusRect fr;
        fr.rect = r.adjusted(1, 1, -2, -2);
        fr.state = QStyle::State_Enabled;
        view_->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &fr, p, view_);
    }
}

bool TextFitter::surelyFits(const QString& text, const QFont& font, int width) {
    if (advance_.empty() || font != font_) {
        const QFontMetricsF fm(font);
        advance_.assign(95, 0);
        for (int ch = 32; ch < 127; ++ch)
            advance_[size_t(ch - 32)] = fm.horizontalAdvance(QChar(ch));
        font_ = font;
    }
    qreal sum = 0;
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u < 32 || u > 126) return false;
        sum += advance_[size_t(u - 32)];
    }
    // Kerning and rounding make a shaped text at most a pixel or two wider than its advances.
    return sum * 1.05 + 3 <= width;
}

QString TextFitter::fitted(const QString& text, const QFont& font, int width) {
    if (surelyFits(text, font, width)) return text;
    return QFontMetrics(font).elidedText(text, Qt::ElideRight, width);
}

QWidget* CellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                    const QModelIndex& index) const {
    const int col = view_->columnOfLogical(index.column());
    if (!view_->columnEditable(col)) return nullptr;
    const GridColumn& c = view_->columns_.at(col);
    if (c.editor == EditorKind::CheckBox) return nullptr; // toggled in place by editorEvent
    auto* e = new QLineEdit(parent);
    e->setFrame(false);
    e->setAlignment(c.alignment);
    e->setReadOnly(c.readOnly);
    if (c.editor == EditorKind::Number) {
        auto* v = new QDoubleValidator(e);
        v->setLocale(QLocale::c());
        v->setNotation(QDoubleValidator::StandardNotation);
        e->setValidator(v);
    }
    return e;
}

void CellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    auto* e = qobject_cast<QLineEdit*>(editor);
    if (!e) return;
    const int col = view_->columnOfLogical(index.column());
    const QVariant raw = view_->sourceRaw(view_->proxy_->mapToSource(index));
    if (col >= 0 && view_->columns_.at(col).editor == EditorKind::Number)
        e->setText(raw.isNull() ? QString() : FormatFloat(QString(), raw.toDouble()));
    else
        e->setText(raw.toString());
}

void CellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    auto* e = qobject_cast<QLineEdit*>(editor);
    const int col = view_->columnOfLogical(index.column());
    if (!e || col < 0 || view_->columns_.at(col).readOnly) return;
    if (view_->columns_.at(col).editor == EditorKind::Number) {
        const QString t = e->text().trimmed();
        if (t.isEmpty()) {
            model->setData(index, QVariant(), Qt::EditRole);
            return;
        }
        bool ok = false;
        const double d = QLocale::c().toDouble(t, &ok);
        if (!ok) return;
        const int type = view_->valueType(col);
        if ((type == QMetaType::Int || type == QMetaType::LongLong) && std::floor(d) == d)
            model->setData(index, QVariant(qlonglong(d)), Qt::EditRole);
        else
            model->setData(index, d, Qt::EditRole);
        return;
    }
    model->setData(index, e->text(), Qt::EditRole);
}

bool CellDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                               const QModelIndex& index) {
    const int col = view_->columnOfLogical(index.column());
    if (col < 0 || view_->columns_.at(col).editor != EditorKind::CheckBox) return false;
    const GridColumn& c = view_->columns_.at(col);
    const bool toggle =
        (event->type() == QEvent::MouseButtonRelease &&
         static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
         option.rect.contains(static_cast<QMouseEvent*>(event)->position().toPoint())) ||
        (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space);
    if (!toggle || !view_->columnEditable(col) || c.readOnly) return false;
    const QVariant v = view_->sourceRaw(view_->proxy_->mapToSource(index));
    return model->setData(index, v == c.checkedValue ? c.uncheckedValue : c.checkedValue, Qt::EditRole);
}

// ---------------------------------------------------------------------------------------------
// GridFooter

GridFooter::GridFooter(GridView* view, QWidget* parent) : QWidget(parent ? parent : view), view_(view) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto refresh = [this] { update(); };
    connect(view->horizontalHeader(), &QHeaderView::sectionResized, this, refresh);
    connect(view->horizontalHeader(), &QHeaderView::sectionMoved, this, refresh);
    connect(view->horizontalHeader(), &QHeaderView::geometriesChanged, this, refresh);
    connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, this, refresh);
    connect(view, &GridView::summariesChanged, this, refresh);
}

QSize GridFooter::sizeHint() const {
    return {100, qMax(1, view_->footerRowCount()) * RowHeight + 4};
}

QRect GridFooter::cellRect(int column, int footerRow) const {
    const int l = view_->logicalOf(column);
    if (l < 0) return {};
    const QHeaderView* h = view_->horizontalHeader();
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
    p.setClipRect(QRect(left, 0, view_->viewport()->width(), height()));
    const int rows = view_->footerRowCount();
    for (int col : view_->visibleColumns()) {
        const GridColumn& c = view_->columns_.at(col);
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
            if (cellDone) continue;
            UltraFlatPainter().DrawFooterCell(&p, info.bounds, info.alignment, info.multiLine, info.text,
                                              info.font, info.textColor, bg);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// FilterPopup: the values of a column, each with a check box; "all" clears the column's filter.

FilterPopup::FilterPopup(GridView* view, int column) : QFrame(view, Qt::Popup), view_(view), column_(column) {
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameShape(QFrame::Box);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(1, 1, 1, 1);
    list_ = new QListWidget(this);
    list_->setUniformItemSizes(true);
    lay->addWidget(list_);
    const QStringList values = view->distinctValues(column);
    const QStringList current = view->filterValues(column);
    auto* all = new QListWidgetItem(texts::all, list_);
    all->setFlags(Qt::ItemIsEnabled);
    all->setCheckState(current.isEmpty() ? Qt::Checked : Qt::Unchecked);
    for (const QString& v : values) {
        auto* it = new QListWidgetItem(v.isEmpty() ? texts::blanks : v, list_);
        it->setData(Qt::UserRole, v);
        it->setFlags(Qt::ItemIsEnabled);
        it->setCheckState(current.contains(v) ? Qt::Checked : Qt::Unchecked);
    }
    connect(list_, &QListWidget::itemChanged, this, &FilterPopup::itemChanged);
    // A click anywhere on an item toggles it once (the items are not user-checkable, so the check box
    // itself does not toggle a second time).
    connect(list_, &QListWidget::itemClicked, this, [](QListWidgetItem* it) {
        it->setCheckState(it->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    });
    filling_ = false;
    const int rows = qMin(int(values.size()) + 1, 15);
    resize(qMax(160, view->columnHeaderRect(column).width()), rows * list_->sizeHintForRow(0) + 8);
}

void FilterPopup::itemChanged(QListWidgetItem* changed) {
    if (filling_) return;
    filling_ = true;
    QListWidgetItem* all = list_->item(0);
    QStringList chosen;
    for (int i = 1; i < list_->count(); ++i)
        if (list_->item(i)->checkState() == Qt::Checked)
            chosen << list_->item(i)->data(Qt::UserRole).toString();
    if (changed == all && all->checkState() == Qt::Checked) {
        chosen.clear();
        for (int i = 1; i < list_->count(); ++i)
            list_->item(i)->setCheckState(Qt::Unchecked);
    }
    all->setCheckState(chosen.isEmpty() ? Qt::Checked : Qt::Unchecked);
    filling_ = false;
    view_->setFilterValues(column_, chosen);
}

// ---------------------------------------------------------------------------------------------
// GridView

GridView::GridView(QWidget* parent) : QTableView(parent) {
    proxy_ = new FilterProxy(this);
    proxy_->setDynamicSortFilter(true);
    header_ = new BandedHeader(this);
    indicator_ = new IndicatorHeader(this);
    setHorizontalHeader(header_);
    setVerticalHeader(indicator_);
    indicator_->setSectionResizeMode(QHeaderView::Fixed);
    indicator_->setDefaultSectionSize(rowHeight_);
    header_->setSectionResizeMode(QHeaderView::Interactive);
    header_->setMinimumSectionSize(8);
    setItemDelegate(new CellDelegate(this));
    setShowGrid(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(NoEditTriggers);
    setWordWrap(false);
    setHorizontalScrollMode(ScrollPerPixel);
    setVerticalScrollMode(ScrollPerItem);
    setSortingEnabled(false);
    QTableView::setModel(proxy_);
    for (auto* b : findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly)) {
        corner_ = b;
        b->installEventFilter(this);
    }
    connect(header_, &QHeaderView::sectionClicked, this, &GridView::headerClicked);
    connect(header_, &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
        const int col = columnOfLogical(logical);
        if (col >= 0 && !header_->isSectionHidden(logical)) columns_[col].width = size;
    });
    auto dirty = [this] { markSummariesDirty(); };
    connect(proxy_, &QAbstractItemModel::modelReset, this, dirty);
    connect(proxy_, &QAbstractItemModel::rowsInserted, this, dirty);
    connect(proxy_, &QAbstractItemModel::rowsRemoved, this, dirty);
    connect(proxy_, &QAbstractItemModel::dataChanged, this, dirty);
    connect(proxy_, &QAbstractItemModel::layoutChanged, this, dirty);
    auto cornerUpdate = [this] {
        if (corner_) corner_->update();
    };
    connect(proxy_, &QAbstractItemModel::modelReset, this, cornerUpdate);
}

GridView::~GridView() = default;

void GridView::setModel(QAbstractItemModel* model) {
    if (QAbstractItemModel* old = proxy_->sourceModel()) disconnect(old, nullptr, this, nullptr);
    proxy_->setSourceModel(model);
    if (model) {
        connect(model, &QAbstractItemModel::modelReset, this, &GridView::rebind);
        connect(model, &QAbstractItemModel::columnsInserted, this, &GridView::rebind);
        connect(model, &QAbstractItemModel::columnsRemoved, this, &GridView::rebind);
        connect(model, &QAbstractItemModel::headerDataChanged, this, [this](Qt::Orientation o, int, int) {
            if (o == Qt::Horizontal) rebind();
        });
    }
    rebind();
}

QAbstractItemModel* GridView::sourceModel() const {
    return proxy_->sourceModel();
}

void GridView::setColumns(const QList<GridColumn>& columns) {
    columns_ = columns;
    autoColumns_ = false;
    proxy_->clearValues();
    sortColumn_ = -1;
    rebind();
}

int GridView::addColumn(const GridColumn& column) {
    if (autoColumns_) {
        columns_.clear();
        autoColumns_ = false;
    }
    columns_.append(column);
    rebind();
    return int(columns_.size()) - 1;
}

void GridView::setColumn(int index, const GridColumn& column) {
    const bool fieldChanged = columns_[index].fieldName.compare(column.fieldName, Qt::CaseInsensitive) != 0;
    columns_[index] = column;
    autoColumns_ = false;
    if (fieldChanged) {
        rebind();
        return;
    }
    applyColumnLayout();
    markSummariesDirty();
    header_->viewport()->update();
    viewport()->update();
}

void GridView::setColumnHeaderAlignment(int index, Qt::Alignment alignment) {
    if (index < 0 || index >= columns_.size() || columns_[index].headerAlignment == alignment) return;
    columns_[index].headerAlignment = alignment;
    header_->viewport()->update();
}

int GridView::columnIndex(const QString& fieldName) const {
    for (int i = 0; i < columns_.size(); ++i)
        if (columns_[i].fieldName.compare(fieldName, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

void GridView::setBands(const QList<GridBand>& bands) {
    bands_ = bands;
    relayoutHeader();
}

void GridView::setBand(int index, const GridBand& band) {
    bands_[index] = band;
    header_->viewport()->update();
}

void GridView::rebind() {
    const QAbstractItemModel* src = proxy_->sourceModel();
    const int n = src ? src->columnCount() : 0;
    auto fieldOf = [src](int c) {
        const QVariant f = src->headerData(c, Qt::Horizontal, FieldNameRole);
        return f.isValid() ? f.toString() : src->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    };
    if (autoColumns_) {
        columns_.clear();
        for (int c = 0; c < n; ++c) {
            GridColumn col;
            col.fieldName = fieldOf(c);
            col.caption = src->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
            const QVariant t = src->headerData(c, Qt::Horizontal, FieldTypeRole);
            if (t.isValid() && isNumericVariant(QVariant(QMetaType(t.toInt()))))
                col.alignment = Qt::AlignRight | Qt::AlignVCenter;
            columns_.append(col);
        }
    }
    logical_.assign(columns_.size(), -1);
    columnOfLogical_.assign(n, -1);
    for (int i = 0; i < columns_.size(); ++i) {
        for (int c = 0; c < n; ++c) {
            if (columnOfLogical_[c] < 0 &&
                fieldOf(c).compare(columns_[i].fieldName, Qt::CaseInsensitive) == 0) {
                logical_[i] = c;
                columnOfLogical_[c] = i;
                break;
            }
        }
    }
    applyColumnLayout();
    if (sortColumn_ >= 0 && logicalOf(sortColumn_) >= 0)
        proxy_->sort(logicalOf(sortColumn_), sortOrder_);
    else
        proxy_->sort(-1);
    // Value filters read the cells through the columns just bound: the rows are filtered anew.
    // Without filters every source row stays, and the proxy has its rows already (a reset of the
    // model has reset it too): the cells are only painted again.
    if (proxy_->hasFilters())
        proxy_->invalidate();
    else
        viewport()->update();
    markSummariesDirty();
}

void GridView::applyColumnLayout() {
    const bool block = header_->blockSignals(true);
    int visual = 0;
    for (int i = 0; i < columns_.size(); ++i) {
        const int l = logical_[i];
        if (l < 0) continue;
        const int from = header_->visualIndex(l);
        if (from != visual) header_->moveSection(from, visual);
        ++visual;
        header_->setSectionHidden(l, !columns_[i].visible);
        header_->resizeSection(l, columns_[i].width);
    }
    for (int c = 0; c < int(columnOfLogical_.size()); ++c)
        if (columnOfLogical_[c] < 0) header_->setSectionHidden(c, true);
    header_->blockSignals(block);
    header_->viewport()->update();
    updateGeometries();
    emit summariesChanged();
}

void GridView::relayoutHeader() {
    header_->updateGeometry();
    updateGeometries();
    header_->viewport()->update();
    if (corner_) corner_->update();
}

int GridView::logicalOf(int column) const {
    return column >= 0 && column < int(logical_.size()) ? logical_[column] : -1;
}

int GridView::columnOfLogical(int logical) const {
    return logical >= 0 && logical < int(columnOfLogical_.size()) ? columnOfLogical_[logical] : -1;
}

QRect GridView::columnHeaderRect(int column) const {
    const int l = logicalOf(column);
    return l < 0 ? QRect() : header_->captionRect(l);
}

QRect GridView::filterButtonRect(const QRect& r) const {
    return QRect(r.right() - 15, r.top() + 3, 14, r.height() - 6);
}

void GridView::setEditingAllowed(bool on) {
    editing_ = on;
    setEditTriggers(on ? (DoubleClicked | EditKeyPressed | SelectedClicked | AnyKeyPressed) : NoEditTriggers);
}

bool GridView::columnEditable(int column) const {
    return editing_ && column >= 0 && column < columns_.size() && columns_[column].editing &&
           columns_[column].focusing;
}

bool GridView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    if (index.isValid() && !columnEditable(columnOfLogical(index.column()))) return false;
    const bool r = QTableView::edit(index, trigger, event);
    if (r) indicator_->viewport()->update();
    return r;
}

void GridView::setFooterVisible(bool on) {
    footerVisible_ = on;
    emit summariesChanged();
}

void GridView::setDataRowHeight(int height) {
    rowHeight_ = height;
    if (height > 0 && !cellAutoHeight_) {
        indicator_->setSectionResizeMode(QHeaderView::Fixed);
        indicator_->setDefaultSectionSize(height);
    } else {
        indicator_->setSectionResizeMode(QHeaderView::ResizeToContents);
    }
    relayoutHeader();
}

void GridView::setCellAutoHeight(bool on) {
    cellAutoHeight_ = on;
    setWordWrap(on);
    setDataRowHeight(rowHeight_);
}

void GridView::setHeaderHeight(int height) {
    headerHeight_ = height;
    relayoutHeader();
}

void GridView::setBandHeaderHeight(int height) {
    bandHeaderHeight_ = height;
    relayoutHeader();
}

void GridView::setIndicatorWidth(int width) {
    indicatorWidth_ = width;
    updateGeometries();
}

void GridView::setGridLineColor(const QColor& color) {
    gridLineColor_ = color;
    viewport()->update();
}

void GridView::setStyleSlot(StyleSlot slot, const CellStyle& style) {
    styles_[int(slot)] = style;
    if (slot == StyleSlot::Background && style.color.isValid()) {
        QPalette pal = viewport()->palette();
        pal.setColor(QPalette::Base, style.color);
        viewport()->setPalette(pal);
    }
    if (slot == StyleSlot::Content && style.font) {
        setFont(*style.font);
    }
    viewport()->update();
    emit summariesChanged();
}

CellStyle GridView::styleSlot(StyleSlot slot) const {
    return styles_[int(slot)];
}

void GridView::setNewItemRowVisible(bool on) {
    if (newItemRow_ == on) return;
    newItemRow_ = on;
    if (!on) newItemFocused_ = false;
    relayoutHeader();
}

void GridView::setNewItemRowInfoText(const QString& text) {
    newItemInfo_ = text;
    header_->viewport()->update();
}

void GridView::setNewItemRowSeparator(const QColor& color, int width) {
    newItemSepColor_ = color;
    newItemSepWidth_ = width;
    relayoutHeader();
}

void GridView::focusNewItemRow() {
    if (!newItemRow_) return;
    newItemFocused_ = true;
    if (selectionModel()) {
        selectionModel()->clearSelection();
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }
    if (corner_) corner_->update();
    indicator_->viewport()->update();
}

void GridView::setNoDataText(const QString& text) {
    g_noDataText = text;
}
QString GridView::noDataText() {
    return g_noDataText;
}

void GridView::setBandHeaderDraw(BandHeaderDraw f) {
    drawBand_ = std::move(f);
}
void GridView::setColumnHeaderDraw(ColumnHeaderDraw f) {
    drawHeader_ = std::move(f);
}
void GridView::setFooterCellDraw(FooterCellDraw f) {
    drawFooter_ = std::move(f);
}
void GridView::setIndicatorCellDraw(IndicatorCellDraw f) {
    drawIndicator_ = std::move(f);
}

void GridView::headerClicked(int logical) {
    const int col = columnOfLogical(logical);
    if (col < 0 || !columns_[col].sorting) return;
    if (QGuiApplication::keyboardModifiers() & Qt::ControlModifier) {
        if (sortColumn_ == col) clearSorting();
        return;
    }
    sortByGridColumn(col, sortColumn_ == col && sortOrder_ == Qt::AscendingOrder ? Qt::DescendingOrder
                                                                                 : Qt::AscendingOrder);
}

void GridView::sortByGridColumn(int column, Qt::SortOrder order) {
    const int l = logicalOf(column);
    if (l < 0) return;
    sortColumn_ = column;
    sortOrder_ = order;
    proxy_->sort(l, order);
    header_->viewport()->update();
}

void GridView::clearSorting() {
    sortColumn_ = -1;
    proxy_->sort(-1);
    header_->viewport()->update();
}

void GridView::setFilterValues(int column, const QStringList& values) {
    proxy_->setValues(column, QSet<QString>(values.begin(), values.end()));
    header_->viewport()->update();
    emit filterChanged();
}

QStringList GridView::filterValues(int column) const {
    const QSet<QString> s = proxy_->values(column);
    QStringList l(s.begin(), s.end());
    l.sort();
    return l;
}

void GridView::clearFilters() {
    proxy_->clearValues();
    header_->viewport()->update();
    emit filterChanged();
}

bool GridView::hasFilter() const {
    return proxy_->hasFilters();
}

QString GridView::filterText() const {
    QStringList parts;
    QList<int> cols = proxy_->filteredColumns();
    std::sort(cols.begin(), cols.end());
    for (int c : cols) {
        QStringList vals;
        for (const QString& v : filterValues(c))
            vals << u'\'' + v + u'\'';
        const QString name = u'[' + columns_.value(c).caption + u']';
        parts << (vals.size() == 1 ? name + QStringLiteral(" = ") + vals.first()
                                   : name + QStringLiteral(" in (") + vals.join(QStringLiteral(", ")) + u')');
    }
    return parts.join(QStringLiteral(" AND "));
}

QStringList GridView::distinctValues(int column) const {
    const int l = logicalOf(column);
    const QAbstractItemModel* src = proxy_->sourceModel();
    if (l < 0 || !src) return {};
    QHash<QString, QVariant> seen;
    const int rows = src->rowCount();
    for (int r = 0; r < rows; ++r) {
        if (!proxy_->acceptsSourceRow(r, column)) continue;
        const QModelIndex idx = src->index(r, l);
        const QString t = cellText(idx, column);
        if (!seen.contains(t)) seen.insert(t, sourceRaw(idx));
    }
    QStringList out = seen.keys();
    std::sort(out.begin(), out.end(), [&](const QString& a, const QString& b) {
        const int c = compareRaw(seen.value(a), seen.value(b));
        return c != 0 ? c < 0 : a < b;
    });
    return out;
}

void GridView::showFilterPopup(int column) {
    auto* popup = new FilterPopup(this, column);
    const QRect hr = columnHeaderRect(column);
    popup->move(header_->viewport()->mapToGlobal(QPoint(hr.left(), hr.bottom() + 1)));
    popup->show();
}

int GridView::focusedRow() const {
    const QModelIndex cur = currentIndex();
    return cur.isValid() ? cur.row() : -1;
}

void GridView::setFocusedRow(int row) {
    if (row < 0 || row >= proxy_->rowCount()) return;
    int l = 0;
    for (int c : visibleColumns()) {
        if (logicalOf(c) >= 0) {
            l = logicalOf(c);
            break;
        }
    }
    setCurrentIndex(proxy_->index(row, l));
}

void GridView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    if (current.isValid() && newItemFocused_) {
        newItemFocused_ = false;
        if (corner_) corner_->update();
    }
    if (current.row() != previous.row()) indicator_->viewport()->update();
}

void GridView::focusInEvent(QFocusEvent* e) {
    QTableView::focusInEvent(e);
    viewport()->update();
}

void GridView::focusOutEvent(QFocusEvent* e) {
    QTableView::focusOutEvent(e);
    viewport()->update();
}

bool GridView::eventFilter(QObject* o, QEvent* e) {
    if (o == corner_ && e->type() == QEvent::Paint) {
        paintCorner(corner_);
        return true;
    }
    return QTableView::eventFilter(o, e);
}

void GridView::paintCorner(QWidget* corner) {
    QPainter p(corner);
    const int headerBottom = header_->captionTop() + headerHeight_;
    IndicatorCellInfo info;
    info.part = IndicatorCellInfo::Header;
    info.bounds = QRect(0, 0, corner->width(), qMin(headerBottom, corner->height()));
    bool done = false;
    if (drawIndicator_) drawIndicator_(this, &p, info, done);
    if (!done) {
        p.fillRect(info.bounds, palette().color(QPalette::Button));
        UltraFlatPainter().DrawHeaderBorder(&p, info.bounds, 0, BorderRight | BorderBottom);
    }
    if (newItemRow_ && corner->height() > headerBottom) {
        IndicatorCellInfo row;
        row.part = IndicatorCellInfo::NewItemRow;
        row.bounds =
            QRect(0, headerBottom, corner->width(), corner->height() - headerBottom - newItemSepWidth_);
        row.kind = newItemFocused_ ? ikInsert : ikNone;
        done = false;
        if (drawIndicator_) drawIndicator_(this, &p, row, done);
        if (!done) {
            p.fillRect(row.bounds, palette().color(QPalette::Button));
            const QPixmap& img = indicatorImage(row.kind);
            if (!img.isNull())
                p.drawPixmap((row.bounds.left() + row.bounds.right() - img.width()) / 2,
                             (row.bounds.top() + row.bounds.bottom() - img.height()) / 2, img);
        }
        p.fillRect(QRect(0, row.bounds.bottom() + 1, corner->width(), newItemSepWidth_),
                   orDefault(newItemSepColor_, palette().color(QPalette::Button)));
    }
}

void GridView::paintEvent(QPaintEvent* e) {
    QTableView::paintEvent(e);
    if (proxy_->rowCount() == 0 && !g_noDataText.isEmpty()) {
        QPainter p(viewport());
        p.setPen(palette().color(QPalette::Disabled, QPalette::Text));
        p.drawText(viewport()->rect().adjusted(0, 8, 0, 0), Qt::AlignHCenter | Qt::AlignTop, g_noDataText);
    }
}

QList<int> GridView::visibleColumns() const {
    QList<int> out;
    for (int i = 0; i < columns_.size(); ++i)
        if (columns_[i].visible) out << i;
    return out;
}

QList<int> GridView::bandColumns(int band) const {
    QList<int> out;
    for (int i = 0; i < columns_.size(); ++i)
        if (columns_[i].visible && columns_[i].band == band) out << i;
    return out;
}

int GridView::rowCount() const {
    return proxy_->rowCount();
}

QVariant GridView::sourceRaw(const QModelIndex& idx) const {
    QVariant v = idx.data(RawValueRole);
    if (!v.isValid()) v = idx.data(Qt::EditRole);
    return v;
}

QString GridView::cellText(const QModelIndex& idx, int column) const {
    if (column < 0 || column >= columns_.size()) return idx.data(Qt::DisplayRole).toString();
    const GridColumn& c = columns_.at(column);
    if (c.editor == EditorKind::CheckBox) return sourceRaw(idx).toString();
    if (!c.displayFormat.isEmpty()) {
        const QVariant raw = sourceRaw(idx);
        if (raw.isNull()) return QString();
        if (isNumericVariant(raw)) return FormatFloat(c.displayFormat, raw.toDouble());
    }
    return idx.data(Qt::DisplayRole).toString();
}

QVariant GridView::rawValue(int row, int column) const {
    const int l = logicalOf(column);
    if (l < 0 || row < 0 || row >= proxy_->rowCount()) return {};
    return sourceRaw(proxy_->mapToSource(proxy_->index(row, l)));
}

QString GridView::displayText(int row, int column) const {
    const int l = logicalOf(column);
    if (l < 0 || row < 0 || row >= proxy_->rowCount()) return {};
    return cellText(proxy_->mapToSource(proxy_->index(row, l)), column);
}

int GridView::valueType(int column) const {
    if (column >= 0 && column < columns_.size() && columns_[column].valueType)
        return columns_[column].valueType;
    const int l = logicalOf(column);
    if (l < 0 || !proxy_->sourceModel()) return QMetaType::UnknownType;
    const QVariant t = proxy_->sourceModel()->headerData(l, Qt::Horizontal, FieldTypeRole);
    return t.isValid() ? t.toInt() : int(QMetaType::UnknownType);
}

int GridView::footerRowCount() const {
    if (!footerVisible_) return 0;
    int rows = 0;
    for (const GridColumn& c : columns_)
        if (c.visible) rows = qMax(rows, int(c.footer.size()));
    return qMax(rows, 1);
}

std::optional<QString> GridView::footerText(int column, int footerRow) const {
    if (column < 0 || column >= columns_.size() || footerRow < 0 ||
        footerRow >= columns_[column].footer.size())
        return std::nullopt;
    ensureSummaries();
    return footerTexts_[column][footerRow];
}

void GridView::markSummariesDirty() {
    summariesDirty_ = true;
    if (summaryQueued_) return;
    summaryQueued_ = true;
    // Coalesced: a filter change arrives as many row signals, and the footer needs one pass after them.
    QMetaObject::invokeMethod(
        this,
        [this] {
            summaryQueued_ = false;
            ensureSummaries();
            emit summariesChanged();
        },
        Qt::QueuedConnection);
}

void GridView::ensureSummaries() const {
    if (summariesDirty_) computeSummaries();
}

void GridView::computeSummaries() const {
    summariesDirty_ = false;
    footerTexts_.assign(columns_.size(), {});
    struct Acc {
        int column = 0, item = 0, logical = -1;
        SummaryKind kind = SummaryKind::Count;
        long double sum = 0;
        qint64 values = 0;
        QVariant min, max;
        bool done = false; // added up by the model itself
    };
    std::vector<Acc> accs;
    for (int i = 0; i < columns_.size(); ++i) {
        footerTexts_[i].resize(columns_[i].footer.size());
        for (int k = 0; k < columns_[i].footer.size(); ++k) {
            const SummaryItem& s = columns_[i].footer[k];
            if (s.kind == SummaryKind::None) {
                footerTexts_[i][k] = s.format;
                continue;
            }
            int l = logicalOf(i);
            if (!s.fieldName.isEmpty()) {
                const int other = columnIndex(s.fieldName);
                l = other >= 0 ? logicalOf(other) : -1;
            }
            Acc a;
            a.column = i;
            a.item = k;
            a.logical = l;
            a.kind = s.kind;
            accs.push_back(a);
        }
    }
    const QAbstractItemModel* src = proxy_->sourceModel();
    const int rows = proxy_->rowCount();
    // Unfiltered, the grid shows every source row, and the summaries do not depend on their
    // order: the source rows are read as they stand, without mapping each one, and a model that
    // adds up its own columns gives the sums and averages of number columns straight away.
    const bool allRows = src && !proxy_->hasFilters() && rows == src->rowCount();
    if (const auto* totals = allRows ? dynamic_cast<const ColumnTotals*>(src) : nullptr) {
        for (Acc& a : accs)
            if ((a.kind == SummaryKind::Sum || a.kind == SummaryKind::Average) && a.logical >= 0)
                a.done = totals->addColumnTotal(a.logical, a.sum, a.values);
    }
    bool needValues = false;
    for (const Acc& a : accs)
        needValues |= a.kind != SummaryKind::Count && a.logical >= 0 && !a.done;
    if (src && needValues) {
        for (int r = 0; r < rows; ++r) {
            const int sr = allRows ? r : proxy_->mapToSource(proxy_->index(r, 0)).row();
            for (Acc& a : accs) {
                if (a.kind == SummaryKind::Count || a.logical < 0 || a.done) continue;
                const QVariant v = sourceRaw(src->index(sr, a.logical));
                if (v.isNull()) continue;
                if (a.kind == SummaryKind::Sum || a.kind == SummaryKind::Average) {
                    bool ok = true;
                    double d;
                    switch (v.typeId()) { // the usual types without a conversion
                    case QMetaType::Double:
                        d = *static_cast<const double*>(v.constData());
                        break;
                    case QMetaType::Int:
                        d = *static_cast<const int*>(v.constData());
                        break;
                    case QMetaType::LongLong:
                        d = double(*static_cast<const qint64*>(v.constData()));
                        break;
                    default:
                        d = v.toDouble(&ok);
                        break;
                    }
                    if (!ok) continue;
                    a.sum += d;
                    ++a.values;
                } else {
                    ++a.values;
                    if (a.min.isNull() || compareRaw(v, a.min) < 0) a.min = v;
                    if (a.max.isNull() || compareRaw(v, a.max) > 0) a.max = v;
                }
            }
        }
    }
    for (const Acc& a : accs) {
        const QString& fmt = columns_[a.column].footer[a.item].format;
        QString text;
        switch (a.kind) {
        case SummaryKind::Count:
            text = FormatFloat(fmt, rows);
            break;
        case SummaryKind::Sum:
            text = FormatFloat(fmt, double(a.sum));
            break;
        case SummaryKind::Average:
            if (a.values > 0) text = FormatFloat(fmt, double(a.sum / a.values));
            break;
        case SummaryKind::Min:
            text = FormatValue(fmt, a.min);
            break;
        case SummaryKind::Max:
            text = FormatValue(fmt, a.max);
            break;
        case SummaryKind::None:
            break;
        }
        footerTexts_[a.column][a.item] = text;
    }
}

} // namespace dx::grid
