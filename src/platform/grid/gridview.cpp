/*
 * Shows a source model as a grid of described columns, with bands, sorting, value filters, cell
 * looks and footer summaries. The table view itself works on a filter proxy, and the model given
 * by the caller sits beneath it. A rebind matches the described columns to model columns by field
 * name and fills two opposite index maps, through which painting, sorting, filtering and summaries
 * find their cells. Grid column, model column (the header's logical section) and visual position
 * are three different numbers and must not be mixed. Row and data changes mark the footer texts
 * stale; they are recomputed when read or in one queued pass.
 */
#include "platform/grid/gridview.h"

#include "platform/columntotals.h"
#include "platform/formatfloat.h"
#include "platform/grid/gridpainter.h"
#include "platform/grid/gridview_p.h"
#include "platform/modelroles.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QDoubleValidator>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QScopeGuard>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <limits>

namespace dx::grid {

namespace {
// An empty grid shows nothing unless a screen gives it a text.
QString g_noDataText;

void paintGridLines(GridView* view) {
    // Each cell's right and bottom pixels, over the cells in view: a line a column and a row
    // across them all, rather than two a cell. The cells' own paint keeps inside those pixels.
    const int rows = view->rowCount();
    const QHeaderView* across = view->horizontalHeader();
    if (rows == 0 || across->count() == 0) return;
    const QRect area = view->viewport()->rect();
    // rowAt gives -1 below the last row. At the top that means no row is in view; at the bottom
    // the rows just end before the viewport does, and the last row is taken.
    int firstRow = view->rowAt(area.top());
    int lastRow = view->rowAt(area.bottom());
    if (firstRow < 0) return;
    if (lastRow < 0) lastRow = rows - 1;
    int firstVisual = across->visualIndexAt(area.left());
    int lastVisual = across->visualIndexAt(area.right());
    if (firstVisual < 0) return;
    if (lastVisual < 0) lastVisual = across->count() - 1;
    const int top = view->rowViewportPosition(firstRow);
    const int bottom = view->rowViewportPosition(lastRow) + view->rowHeight(lastRow); // past the last row
    // Start out reversed, so that left stays at or above right when the sections in view are all
    // hidden and no row lines are drawn.
    int left = std::numeric_limits<int>::max(), right = std::numeric_limits<int>::min();
    QPainter p(view->viewport());
    for (int v = firstVisual; v <= lastVisual; ++v) {
        const int l = across->logicalIndex(v);
        if (across->isSectionHidden(l)) continue;
        const int x = view->columnViewportPosition(l), w = view->columnWidth(l);
        left = std::min(left, x);
        right = std::max(right, x + w);
        // The line takes the column's own last pixel: a column at 100 with a width of 80 gets it
        // at 179.
        p.fillRect(QRect(x + w - 1, top, 1, bottom - top), view->gridLineColor());
    }
    if (left >= right) return;
    for (int r = firstRow; r <= lastRow; ++r) {
        if (view->isRowHidden(r)) continue;
        const int h = view->rowHeight(r);
        if (h > 0) p.fillRect(QRect(left, view->rowViewportPosition(r) + h - 1, right - left, 1), view->gridLineColor());
    }
}
} // namespace

// ---------------------------------------------------------------------------------------------
// GridView

GridView::GridView(QWidget* parent) : QTableView(parent) {
    // The program's grids show their new-item row without a text.
    newItemInfo_.clear();
    proxy_ = new FilterProxy(this);
    // Rows are sorted and filtered again by the proxy when the source's data changes.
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
    // The table's own grid stays off because paintGridLines draws the lines after the cells.
    setShowGrid(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(NoEditTriggers);
    setWordWrap(false);
    setHorizontalScrollMode(ScrollPerPixel);
    setVerticalScrollMode(ScrollPerItem);
    setSortingEnabled(false);
    // The base class's setModel, since the grid's own one sets the source beneath the proxy. The
    // indexes the view deals in, currentIndex() among them, are therefore proxy indexes and need
    // mapToSource before the source model can use them.
    QTableView::setModel(proxy_);
    // The table view's corner button is a direct child of it. The event filter takes over its
    // painting, see paintCorner.
    for (auto* b : findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly)) {
        corner_ = b;
        b->installEventFilter(this);
    }
    connect(header_, &QHeaderView::sectionClicked, this, &GridView::headerClicked);
    // Keeps a width the user drags, so that the next applyColumnLayout does not put the old one
    // back. Sections without a grid column and hidden ones are passed over.
    connect(header_, &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
        const int col = columnOfLogical(logical);
        if (col >= 0 && !header_->isSectionHidden(logical)) columns_[col].width = size;
    });
    // One change can raise several of these signals; markSummariesDirty folds them into a single
    // pass.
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
    // Drops the former model's connections to the grid, or its later resets would still rebind
    // this one.
    if (QAbstractItemModel* old = proxy_->sourceModel()) disconnect(old, nullptr, this, nullptr);
    // Set before the connections below: Qt calls slots in the order they were connected, so on a
    // model reset the proxy has reset itself by the time rebind runs.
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

// Filters and the sort column are kept by grid column index, which means nothing for a new list,
// so both are dropped before the rebind.
void GridView::setColumns(const QList<GridColumn>& columns) {
    columns_ = columns;
    autoColumns_ = false;
    proxy_->clearValues();
    sortColumn_ = -1;
    rebind();
}

// The first column added by hand replaces the generated ones, so it gets index 0. Each call
// rebinds; for a whole list setColumns does that once.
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
    // With the same field the index maps still hold, and laying out and repainting is enough.
    // Another field needs a rebind, which also sorts and filters anew. The index must be an
    // existing column's.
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

// With a repeated field name the first column wins; -1 when no column has it.
int GridView::columnIndex(const QString& fieldName) const {
    for (int i = 0; i < columns_.size(); ++i)
        if (columns_[i].fieldName.compare(fieldName, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

void GridView::setBands(const QList<GridBand>& bands) {
    bands_ = bands;
    relayoutHeader();
}

// Builds the two maps between grid columns and model columns, then brings layout, sorting,
// filtering and summaries in line with them, in that order. It runs after changes to the column
// list and when the model resets or its columns or horizontal headers change. Without a source
// model n is 0 and the columns stay, unbound.
void GridView::rebind() {
    const QAbstractItemModel* src = proxy_->sourceModel();
    const int n = src ? src->columnCount() : 0;
    // A model that gives no field name is matched by its header text. The lambda reads src, so it
    // may be called only when there is one; n being 0 otherwise sees to that.
    auto fieldOf = [src](int c) {
        const QVariant f = src->headerData(c, Qt::Horizontal, FieldNameRole);
        return f.isValid() ? f.toString() : src->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    };
    // Until a screen gives columns of its own, the list mirrors the model, one column for each of
    // the model's, numeric fields to the right.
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
    // logical_ leads from grid column to model column and columnOfLogical_ back, with -1 for no
    // partner. A model column is bound once at most: grid columns A, B, A over a model with A, B
    // give logical_ 0, 1, -1 and columnOfLogical_ 0, 1.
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
    // The sort is remembered as a grid column, whose model column may have moved, so it is applied
    // again. Column -1 puts the rows back in source order.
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
    // Blocked because the widths set below may be wider than the column asks for; the
    // sectionResized handler would write them into the column's own width. The table does not hear
    // of the changes either, hence updateGeometries at the end.
    const bool block = header_->blockSignals(true);
    // Counts bound columns only. Sections left of it are already in place, and the next one is
    // moved in from further right. Invisible columns take a position too, so showing one again
    // needs no reordering.
    int visual = 0;
    for (int i = 0; i < columns_.size(); ++i) {
        const int l = logical_[i];
        if (l < 0) continue;
        const int from = header_->visualIndex(l);
        if (from != visual) header_->moveSection(from, visual);
        ++visual;
        header_->setSectionHidden(l, !columns_[i].visible);
        header_->resizeSection(l, std::max(columns_[i].width, fittedWidth(i)));
    }
    // Model columns that no grid column claims would otherwise appear after the others.
    for (int c = 0; c < int(columnOfLogical_.size()); ++c)
        if (columnOfLogical_[c] < 0) header_->setSectionHidden(c, true);
    header_->blockSignals(block);
    header_->viewport()->update();
    updateGeometries();
    emit summariesChanged();
}

// For changes in the height of the header area: the table takes that height anew in
// updateGeometries, and the corner button, which the grid paints itself, has to follow.
void GridView::relayoutHeader() {
    header_->updateGeometry();
    updateGeometries();
    header_->viewport()->update();
    if (corner_) corner_->update();
}

// An index out of range gives -1 just as an unbound column does, so callers need a single test.
// columnOfLogical does the same the other way round.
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
    // In a header whose last pixel is 99 the button covers 84 to 97, which leaves two pixels at
    // the right edge; it keeps 3 pixels free above and below.
    return QRect(r.right() - 15, r.top() + 3, 14, r.height() - 6);
}

void GridView::setEditingAllowed(bool on) {
    editing_ = on;
    setEditTriggers(on ? (DoubleClicked | EditKeyPressed | SelectedClicked | AnyKeyPressed) : NoEditTriggers);
}

// Four things must agree: the view allows editing, the column exists, it is marked for editing,
// and it can take the focus.
bool GridView::columnEditable(int column) const {
    return editing_ && column >= 0 && column < columns_.size() && columns_[column].editing &&
           columns_[column].focusing;
}

// Editing requests for a cell pass here, and this is where columns closed to editing are turned
// away. An invalid index is left to the base class. Once an editor opens the indicators are
// repainted, as the row's image may depend on it.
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
    // A height of 0 or less, or automatic cell height, sizes rows to their contents. The number is
    // stored in either case, so setCellAutoHeight(false) can pass it back here and restore the
    // fixed height.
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
    // Two slots reach beyond the cells: the background's colour becomes the viewport's base
    // colour, and the content's font becomes the widget's own, which fittedWidth uses for
    // captions. A style without that part leaves the present one in place.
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
    // The new-item row is not a row of the model, so its focus is a flag, and the table is left
    // without a current cell. currentChanged drops the flag only for a valid index, so clearing
    // the current cell below does not undo it.
    newItemFocused_ = true;
    if (selectionModel()) {
        selectionModel()->clearSelection();
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }
    if (corner_) corner_->update();
    indicator_->viewport()->update();
}

void GridView::setNoDataText(const QString& text) {
    // One text shared by the program's grids, read at each paint; setting it repaints none of
    // them.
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

void GridView::setRowStyle(RowStyle f) {
    // The style a handler returns is read at once in lookOf and its pointer is not kept. The same
    // goes for the cell style below.
    rowStyle_ = std::move(f);
    viewport()->update();
}

void GridView::setCellStyle(CellStyleHook f) {
    cellStyle_ = std::move(f);
    viewport()->update();
}

bool GridView::isActive() const {
    // Focus in a child, such as an open editor, counts too, so the selection keeps its active
    // colours while a cell is edited.
    return hasFocus() || isAncestorOf(QApplication::focusWidget());
}

// Builds a cell's look in layers, later ones winning part by part: palette, content slot, then
// either the selection or the column's, the value's and the row's looks, and last the cell hook.
// With a grey background from the row style and only a red text colour from the hook, the cell
// comes out red on grey. The index is the source model's, the column the grid's.
CellStyle GridView::lookOf(const QModelIndex& src, int col, bool selected, bool active, const QPalette& palette,
                           const QFont& baseFont) const {
    const CellStyle& content = styles_[int(StyleSlot::Content)];
    const CellStyle& sel = styles_[int(active ? StyleSlot::Selection : StyleSlot::Inactive)];
    QColor bg = orDefault(content.color, palette.color(QPalette::Base));
    QColor fg = orDefault(content.textColor, palette.color(QPalette::Text));
    QFont font = content.font.value_or(baseFont);
    // Only the parts that are set replace what is there; an unset one lets the layer beneath show
    // through.
    auto take = [&](const CellStyle& s) {
        if (s.color.isValid()) bg = s.color;
        if (s.textColor.isValid()) fg = s.textColor;
        if (s.font) font = *s.font;
    };
    // Colours the selection slot leaves unset come from the palette's highlight, not from the
    // content slot, so a selected cell stands out even without a style. The font does stay the
    // content's.
    if (selected) {
        bg = orDefault(sel.color, palette.color(active ? QPalette::Active : QPalette::Inactive, QPalette::Highlight));
        fg = orDefault(sel.textColor, active ? palette.color(QPalette::HighlightedText) : palette.color(QPalette::Text));
        if (sel.font) font = *sel.font;
    }
    if (col >= 0 && !selected) {
        const GridColumn& own = columns_.at(col);
        if (own.background.isValid()) bg = own.background;
        if (own.font) font = *own.font;
        if (own.valueStyle)
            if (const std::optional<CellStyle> byValue = own.valueStyle(sourceRaw(src))) take(*byValue);
    }
    if (!selected && rowStyle_)
        if (const CellStyle* line = rowStyle_(src.row())) take(*line);
    if (cellStyle_ && col >= 0) {
        // The current index belongs to the proxy and src to the source model, so the two rows can
        // be compared only after mapping.
        const QModelIndex current = currentIndex();
        const bool focusedRow = current.isValid() && proxy_->mapToSource(current).row() == src.row();
        if (const CellStyle* cell = cellStyle_(src.row(), col, focusedRow)) {
            // Its own background on a selected cell: the text in the plain colour, not the selection's.
            if (selected && cell->color.isValid() && !cell->textColor.isValid())
                fg = orDefault(content.textColor, palette.color(QPalette::Text));
            take(*cell);
        }
    }
    CellStyle look;
    look.color = bg;
    look.textColor = fg;
    look.font = font;
    return look;
}

// The row is in display order. Outside the rows, or for an unbound column, the answer is an empty
// look.
CellStyle GridView::cellLook(int row, int column) const {
    const int l = logicalOf(column);
    if (l < 0 || row < 0 || row >= proxy_->rowCount()) return {};
    const QModelIndex index = proxy_->index(row, l);
    const bool selected = selectionModel() && selectionModel()->isSelected(index);
    return lookOf(proxy_->mapToSource(index), column, selected, isActive(), palette(), font());
}

// Gives the least width at which the caption and the column's widest known text show whole;
// applyColumnLayout takes the larger of this and the column's own width. A column with neither
// gives 0 and keeps its width.
int GridView::fittedWidth(int column) const {
    const GridColumn& c = columns_.at(column);
    // A one-line caption shows whole in the header's font, with its 3 pixels either side and the
    // section's border.
    int captionNeed = 0;
    if (!c.headerMultiLine && !c.caption.isEmpty()) {
        // Measured caption widths hold for one font only, so a change of the widget's font empties
        // the store. It is also emptied at 1024 captions, which bounds its size.
        if (captionFont_ != font()) {
            captionAdvance_.clear();
            captionFont_ = font();
        }
        auto it = captionAdvance_.constFind(c.caption);
        if (it == captionAdvance_.cend()) {
            if (captionAdvance_.size() >= 1024) captionAdvance_.clear();
            it = captionAdvance_.insert(c.caption, QFontMetrics(captionFont_).horizontalAdvance(c.caption));
        }
        captionNeed = *it + 8;
    }
    // The text to measure is, in this order, the column's declared widest text, the longest name
    // of a list column by number of characters, or a sample date.
    QString text = c.widest;
    if (text.isEmpty() && c.editor == EditorKind::List) {
        // A list column shows one of its names.
        for (const ListItem& item : c.listItems)
            if (item.name.size() > text.size()) text = item.name;
    }
    if (text.isEmpty()) {
        const QAbstractItemModel* src = proxy_->sourceModel();
        const int l = logicalOf(column);
        // Nothing more is known of the widest value here, so the caption alone decides.
        if (!src || l < 0 || c.editor != EditorKind::Text) return captionNeed;
        const int type = src->headerData(l, Qt::Horizontal, FieldTypeRole).toInt();
        if (type != QMetaType::QDateTime && type != QMetaType::QDate) return captionNeed;
        QString format = src->headerData(l, Qt::Horizontal, DisplayFormatRole).toString();
        // Day, month, minute and second have two digits each, so formats without leading zeros are
        // measured at full length too: d.M.yyyy gives 28.12.2000.
        const QDateTime sample(QDate(2000, 12, 28), QTime(20, 58, 58));
        if (format.isEmpty())
            format = type == QMetaType::QDate ? QStringLiteral("yyyy-MM-dd") : QStringLiteral("yyyy-MM-dd HH:mm:ss");
        text = sample.toString(format);
    }
    // The fonts the column's cells and footer are drawn in; bold as well, which the lines' own
    // looks (totals, bundles) use.
    QList<QFont> fonts;
    // The content font has to be first in the list, as the bold variant is made from it.
    fonts << styles_[int(StyleSlot::Content)].font.value_or(font());
    for (StyleSlot slot : {StyleSlot::Selection, StyleSlot::Inactive})
        if (styles_[int(slot)].font) fonts << *styles_[int(slot)].font;
    if (c.font) fonts << *c.font;
    QFont bold = fonts.first();
    bold.setBold(true);
    fonts << bold;
    if (!c.footer.isEmpty()) fonts << styles_[int(StyleSlot::Footer)].font.value_or(font());
    int need = 0;
    for (const QFont& f : fonts) {
        const QFontMetrics fm(f);
        // Digits as the font's widest digit: every value of the same length fits.
        QChar widestDigit = u'0';
        for (char16_t d = u'0'; d <= u'9'; ++d)
            if (fm.horizontalAdvance(QChar(d)) > fm.horizontalAdvance(widestDigit)) widestDigit = QChar(d);
        QString t = text;
        for (QChar& ch : t)
            if (ch.isDigit()) ch = widestDigit;
        need = std::max(need, fm.horizontalAdvance(t));
    }
    // The cell keeps 3 pixels either side of its text and a pixel for the grid line.
    return std::max(captionNeed, need + 8);
}

void GridView::headerClicked(int logical) {
    const int col = columnOfLogical(logical);
    if (col < 0 || !columns_[col].sorting) return;
    // Ctrl with a click ends the sorting, but only on the column sorted by; on another column it
    // does nothing.
    if (QGuiApplication::keyboardModifiers() & Qt::ControlModifier) {
        if (sortColumn_ == col) clearSorting();
        return;
    }
    // The first click sorts ascending, the second descending, the third ascending again. Another
    // column starts at ascending.
    sortByGridColumn(col, sortColumn_ == col && sortOrder_ == Qt::AscendingOrder ? Qt::DescendingOrder
                                                                                 : Qt::AscendingOrder);
}

void GridView::sortByGridColumn(int column, Qt::SortOrder order) {
    const int l = logicalOf(column);
    if (l < 0) return;
    // Kept as a grid column, not a model column, so that rebind can find it again after the
    // model's columns change.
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

// The column is a grid column index, as it is throughout the filter calls.
void GridView::setFilterValues(int column, const QStringList& values) {
    proxy_->setValues(column, QSet<QString>(values.begin(), values.end()));
    header_->viewport()->update();
    emit filterChanged();
}

QStringList GridView::filterValues(int column) const {
    const QSet<QString> s = proxy_->values(column);
    QStringList l(s.begin(), s.end());
    // A set has no fixed order; sorting keeps this list and the text of filterText the same from
    // call to call.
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

// Describes the filters in words, columns in index order. One value on Code and two on State read:
// [Code] = 'A' AND [State] in ('1', '2').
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

// Lists the texts a column shows among the source rows the proxy accepts for this column. It walks
// the source rows, not the shown ones, and keeps for each text the first stored value met with it.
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
    // Ordered by the stored values, not by how they read. Values that compare equal fall back to
    // their texts, because the hash gives its keys in no fixed order.
    std::sort(out.begin(), out.end(), [&](const QString& a, const QString& b) {
        const int c = compareRaw(seen.value(a), seen.value(b));
        return c != 0 ? c < 0 : a < b;
    });
    return out;
}

void GridView::showFilterPopup(int column) {
    auto* popup = new FilterPopup(this, column);
    const QRect hr = columnHeaderRect(column);
    // The header's rectangles are in its viewport's coordinates; the popup opens on the first
    // pixel below the caption.
    popup->move(header_->viewport()->mapToGlobal(QPoint(hr.left(), hr.bottom() + 1)));
    popup->show();
}

int GridView::focusedRow() const {
    const QModelIndex cur = currentIndex();
    return cur.isValid() ? cur.row() : -1;
}

void GridView::setFocusedRow(int row) {
    if (row < 0 || row >= proxy_->rowCount()) return;
    // The current cell goes to the first visible column that is bound to the model; column 0
    // serves when there is none.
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
    // A data row becoming current takes the focus from the new-item row, whose image in the corner
    // has to go.
    if (current.isValid() && newItemFocused_) {
        newItemFocused_ = false;
        if (corner_) corner_->update();
    }
    if (current.row() != previous.row()) {
        indicator_->viewport()->update();
        // A cell look may follow the focused row: both rows are painted again.
        if (cellStyle_) viewport()->update();
    }
}

void GridView::focusInEvent(QFocusEvent* e) {
    QTableView::focusInEvent(e);
    // Selected cells change between the active and the inactive look with the focus, so more than
    // the current cell is repainted.
    viewport()->update();
}

void GridView::focusOutEvent(QFocusEvent* e) {
    QTableView::focusOutEvent(e);
    viewport()->update();
}

bool GridView::eventFilter(QObject* o, QEvent* e) {
    if (o == corner_ && e->type() == QEvent::Paint) {
        paintCorner(corner_);
        // Reporting the event as handled keeps the button from painting itself over the corner.
        return true;
    }
    return QTableView::eventFilter(o, e);
}

// Paints the corner in two parts, the header's piece on top and, when shown, the new-item row's
// with its separator below. The custom handler is asked first for each part, and the default
// drawing follows if it leaves done false.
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
        // Cleared again, or a handler that drew only the header part would suppress the row's
        // default drawing.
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

// The cells in the dirty part of the view, each as the table view paints it, but without the
// style's row panel under each one: the cell's own paint covers it whole with its background.
// The grid has no spans, no grid of the table's own (its lines are drawn below) and no drop
// indicator, so nothing else of the table's paint is left out.
void GridView::paintCells(QPaintEvent* e) {
    QAbstractItemDelegate* delegate = itemDelegate();
    const QHeaderView* across = horizontalHeader();
    const QHeaderView* down = verticalHeader();
    if (across->count() == 0 || down->count() == 0 || !delegate) return;
    QStyleOptionViewItem base;
    initViewItemOption(&base);
    QPainter painter(viewport());
    QRect dirty = e->region().boundingRect();
    // Cuts the dirty area to the pixels the cells cover. Sections 300 long in all, scrolled by 50,
    // end at pixel 249. An area wholly beyond them becomes invalid and there is nothing to paint.
    dirty.setBottom(std::min(dirty.bottom(), down->length() - down->offset() - 1));
    dirty.setRight(std::min(dirty.right(), across->length() - across->offset() - 1));
    if (!dirty.isValid()) return;
    int left = across->visualIndexAt(dirty.left()), right = across->visualIndexAt(dirty.right());
    if (left < 0) left = 0;
    if (right < 0) right = across->count() - 1;
    int top = down->visualIndexAt(dirty.top()), bottom = down->visualIndexAt(dirty.bottom());
    if (bottom < 0) bottom = down->count() - 1;
    if (top < 0 || top > bottom) return;
    const bool alternate = alternatingRowColors();
    const QModelIndex current = currentIndex();
    // The viewport can hold the focus as well as the view itself.
    const bool focused = (hasFocus() || viewport()->hasFocus()) && current.isValid();
    // The selection as its ranges, read once: asking the selection model cell by cell goes
    // through its ranges and pending selection for each.
    const QItemSelectionModel* selection = selectionModel();
    const QItemSelection selected = selection ? selection->selection() : QItemSelection();
    const QModelIndex root = rootIndex();
    // Range ends are inclusive, and row and column are the proxy's numbers, not visual positions.
    const auto isSelected = [&](int row, int col) {
        return std::any_of(selected.cbegin(), selected.cend(), [&](const QItemSelectionRange& r) {
            return r.top() <= row && row <= r.bottom() && r.left() <= col && col <= r.right() && r.parent() == root;
        });
    };
    QAbstractItemModel* m = model();
    QStyleOptionViewItem opt = base;
    auto* cells = qobject_cast<CellDelegate*>(delegate);
    // Another kind of delegate is simply painted cell by cell. The guard that calls endCells is
    // declared after the painter and so runs before the painter is destroyed, while drawing is
    // still possible.
    if (cells) cells->beginCells(&painter);
    // The empty cells' fills left pending are made even when a cell's paint throws.
    const auto filled = qScopeGuard([cells] {
        if (cells) cells->endCells();
    });
    // Walks visual positions and turns each into its logical row and column, since moved columns
    // are drawn where the header has them.
    for (int vr = top; vr <= bottom; ++vr) {
        const int row = down->logicalIndex(vr);
        if (down->isSectionHidden(row)) continue;
        const int y = rowViewportPosition(row), h = rowHeight(row);
        for (int vc = left; vc <= right; ++vc) {
            const int col = across->logicalIndex(vc);
            if (across->isSectionHidden(col)) continue;
            const QModelIndex index = m->index(row, col, root);
            if (!index.isValid()) continue;
            // One option for all the cells, of which a cell sets what is its own.
            opt.rect = QRect(columnViewportPosition(col), y, columnWidth(col), h);
            opt.features =
                alternate && (vr & 1) ? base.features | QStyleOptionViewItem::Alternate : base.features;
            // The option is shared, so state and colour group are put back first; otherwise one
            // cell's selected or disabled look would carry over to the next.
            opt.state = base.state;
            opt.palette.setCurrentColorGroup(base.palette.currentColorGroup());
            const Qt::ItemFlags flags = m->flags(index);
            // As the selection model tells it: a cell that cannot be selected never is.
            if ((flags & Qt::ItemIsSelectable) && isSelected(row, col)) opt.state |= QStyle::State_Selected;
            if (base.state & QStyle::State_Enabled) {
                if (flags & Qt::ItemIsEnabled) {
                    opt.palette.setCurrentColorGroup(QPalette::Normal);
                } else {
                    opt.state &= ~QStyle::State_Enabled;
                    opt.palette.setCurrentColorGroup(QPalette::Disabled);
                }
            }
            if (focused && index == current) opt.state |= QStyle::State_HasFocus;
            delegate->paint(&painter, opt, index);
        }
    }
}

void GridView::paintEvent(QPaintEvent* e) {
    // paintCells counts on visual positions growing from left to right, so a mirrored layout goes
    // to the table's own painting.
    if (isRightToLeft())
        QTableView::paintEvent(e);
    else
        paintCells(e);
    // After the cells, whose backgrounds would otherwise cover the lines. Its painter is gone when
    // it returns, as a widget takes one active painter at a time.
    paintGridLines(this);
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

// Band -1 gives the visible columns that stand under no band.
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
    // Only an invalid answer, meaning the model does not know the role, falls back to the edit
    // value. A valid but null one is a stored NULL and is kept.
    if (!v.isValid()) v = idx.data(Qt::EditRole);
    return v;
}

// The text of a cell as the grid shows it, from a source index. The editor kind decides first,
// then the column's number mask, and the model's display text is used when neither applies.
QString GridView::cellText(const QModelIndex& idx, int column) const {
    if (column < 0 || column >= columns_.size()) return idx.data(Qt::DisplayRole).toString();
    const GridColumn& c = columns_.at(column);
    if (c.editor == EditorKind::CheckBox) return sourceRaw(idx).toString();
    if (c.editor == EditorKind::List) {
        const QVariant raw = sourceRaw(idx);
        if (raw.isNull()) return QString();
        const QString code = raw.toString();
        for (const ListItem& item : c.listItems)
            if (item.code == code) return item.name;
        // A code missing from the list is shown as it is, so that it does not look like an empty
        // cell.
        return code;
    }
    if (!c.displayFormat.isEmpty()) {
        const QVariant raw = sourceRaw(idx);
        if (raw.isNull()) return QString();
        // The mask is for numbers only; any other value falls through to the model's own text.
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
    // A type set on the column wins over the model's; 0 means not set.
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
    // A visible footer has at least one row, even without summaries. Visible columns with 0, 2 and
    // 1 items give 2 rows.
    return qMax(rows, 1);
}

std::optional<QString> GridView::footerText(int column, int footerRow) const {
    if (column < 0 || column >= columns_.size() || footerRow < 0 ||
        footerRow >= columns_[column].footer.size())
        return std::nullopt;
    // The queued pass may not have run yet, so stale texts are brought up to date before one is
    // read.
    ensureSummaries();
    return footerTexts_[column][footerRow];
}

// Two flags with separate duties: one says the texts are stale, the other that a pass is already
// waiting. A hundred row signals in a row queue one pass. If footerText has recomputed the texts
// in the meantime, the pass finds nothing to compute but still tells the listeners.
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

// Collects the summary items of the columns into one list, fills it in a single walk over the
// rows, or from the model's own totals, and then formats the results. It is const because reading
// a footer text can trigger it.
void GridView::computeSummaries() const {
    summariesDirty_ = false;
    footerTexts_.assign(columns_.size(), {});
    // The running result of one summary item: where its text goes, which model column it reads,
    // and what has been gathered so far. values counts the cells that contributed, not the rows.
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
                // The summarised field must belong to one of the grid's columns. When it does not,
                // -1 keeps the item out of the row walk: a count still gives the rows, a sum gives
                // 0 and an average stays empty.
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
        // An item the model reports as added up is skipped in the row walk; one it declines is
        // added up there like the rest.
        for (Acc& a : accs)
            if ((a.kind == SummaryKind::Sum || a.kind == SummaryKind::Average) && a.logical >= 0)
                a.done = totals->addColumnTotal(a.logical, a.sum, a.values);
    }
    bool needValues = false;
    // Counts need no cell at all, so with nothing but counts and totals from the model the row
    // walk is left out.
    for (const Acc& a : accs)
        needValues |= a.kind != SummaryKind::Count && a.logical >= 0 && !a.done;
    if (src && needValues) {
        for (int r = 0; r < rows; ++r) {
            const int sr = allRows ? r : proxy_->mapToSource(proxy_->index(r, 0)).row();
            for (Acc& a : accs) {
                if (a.kind == SummaryKind::Count || a.logical < 0 || a.done) continue;
                const QVariant v = sourceRaw(src->index(sr, a.logical));
                // NULL does not take part: 10, NULL and 20 average to 15, not 10.
                if (v.isNull()) continue;
                if (a.kind == SummaryKind::Sum || a.kind == SummaryKind::Average) {
                    bool ok = true;
                    double d;
                    // Reading the data directly through a pointer is valid because typeId() has
                    // just named the exact type stored. A value that cannot be turned into a
                    // number is left out of both the sum and the count.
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
                    // A null minimum or maximum means no value met yet; v itself is never null at
                    // this point, so the first one always sets both.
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
            // Counts the rows shown, after filtering, whatever the column holds, so rows with NULL
            // in it count too.
            text = FormatFloat(fmt, rows);
            break;
        case SummaryKind::Sum:
            text = FormatFloat(fmt, double(a.sum));
            break;
        case SummaryKind::Average:
            // Without a single value there is nothing to divide by, and the text stays empty; a
            // sum in the same case shows a formatted 0.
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
