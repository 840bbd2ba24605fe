/*
 * Gives grids and forms their common look. SetDefaultStyle finds the grids on a form and
 * SetDefaultGridStyle hands their views callbacks, so the CustomDraw methods run later, when a
 * view paints. The callbacks hold `this`: the TCommon object must live as long as the views may
 * paint. Header and indicator backgrounds come from FillGradient, which keeps finished pictures
 * per thread, and header and footer borders from a TLBLookAndFeelPainter. The free functions close
 * a screen, draw the row indicator, read footer texts and switch a view between its empty and its
 * filled look.
 */
#include "core/common.h"

#include "core/gridstyles.h"
#include "platform/tcolor.h"

#include <QHash>
#include <QImage>
#include <QMdiSubWindow>
#include <QPainter>
#include <algorithm>
#include <cstdlib>

namespace dx {
namespace {
// The header gradient runs from white at the top to this grey-blue at the bottom.
const QColor gradientFrom = toQColor(0xFFFFFF);
const QColor gradientTo = toQColor(0xB8C1C7);
const QColor silver = toQColor(clSilver);
const QColor footerFrame = toQColor(11319229);
const QColor footerBack = toQColor(15395562);
constexpr int gradientSteps = 40;

// Windows' MulDiv: a * b / c rounded to the nearest integer, halves away from zero.
int mulDiv(int a, int b, int c) {
    // The 64-bit product keeps a * b from overflowing an int. Rounding is done on absolute values
    // and the sign is put back after it: 5 * 1 / 2 gives (10 + 2) / 4 = 3, and -5 * 1 / 2 gives
    // -3. c must not be 0.
    const long long n = (long long)a * b;
    const long long q = (2 * std::llabs(n) + std::llabs(c)) / (2 * std::llabs(c));
    return int(((n < 0) != (c < 0)) ? -q : q);
}

// GridPainter is looked up at every call, so a painter installed later is used from the next
// drawing on; until then one static painter serves.
TLBLookAndFeelPainter& painter() {
    static TLBLookAndFeelPainter fallback;
    return GridPainter ? *GridPainter : fallback;
}

// A screen inside a QMdiSubWindow is not a window of its own, so isWindow() alone would miss it. A
// null parent is fine, since qobject_cast answers null for it.
bool isForm(const QWidget* w) {
    return w->isWindow() || qobject_cast<QMdiSubWindow*>(w->parentWidget());
}

int textFlags(Qt::Alignment a, bool multiLine) {
    return int(a) | (multiLine ? int(Qt::TextWordWrap) : int(Qt::TextSingleLine));
}
} // namespace

// The exact class is compared because a cast would also accept subclasses: a QLabel is a QFrame
// and would pass for a panel. A subclass with its own meta-object that should count sets the
// "panel" property.
bool isPanel(const QWidget* w) {
    return w->metaObject() == &QFrame::staticMetaObject || w->metaObject() == &QWidget::staticMetaObject ||
           w->property("panel").toBool();
}

// Looks three levels down and no further: grids directly on the control, on a panel of it, or on a
// panel within that panel. A grid nested deeper, or inside a container that isPanel refuses, keeps
// its own look.
void TCommon::SetDefaultStyle(QWidget* control) {
    if (!control) return;
    if (isForm(control)) {
        // Only the form gets the font; its children take it over through Qt's font propagation
        // unless they set their own.
        control->setFont(QFont(QStringLiteral("굴림체"), 9));
        control->setProperty("keyPreview", true);
    }
    // Answers the direct child widgets of whatever class, not grids alone; layouts and other
    // objects that are not widgets are left out.
    auto gridsOf = [](QWidget* w) {
        QList<QWidget*> out;
        for (QObject* o : w->children())
            if (o->isWidgetType()) out << static_cast<QWidget*>(o);
        return out;
    };
    for (QWidget* child : gridsOf(control)) {
        if (isPanel(child)) {
            for (QWidget* inner : gridsOf(child)) {
                if (auto* g = qobject_cast<grid::Grid*>(inner)) {
                    SetDefaultGridStyle(g);
                } else if (isPanel(inner)) {
                    for (QWidget* deepest : gridsOf(inner))
                        if (auto* g2 = qobject_cast<grid::Grid*>(deepest)) SetDefaultGridStyle(g2);
                }
            }
        }
        if (auto* g = qobject_cast<grid::Grid*>(child)) SetDefaultGridStyle(g);
    }
}

void TCommon::SetDefaultGridStyle(grid::Grid* grid) {
    using namespace grid;
    if (!grid) return;
    GridView::setNoDataText(QString());
    const GridStyles& st = gridStyles();
    for (GridView* v : grid->views()) {
        if (v->isBanded()) {
            v->setBandHeaderDraw([this](GridView* s, QPainter* c, BandHeaderInfo& i, bool& d) {
                CustomDrawBandHeader(s, c, i, d);
            });
            v->setBandHeaderHints(false);
            // Only raises the height: a band header that is already 25 or taller keeps its own.
            if (v->bandHeaderHeight() < 25) v->setBandHeaderHeight(25);
        }
        v->setColumnHeaderDraw([this](GridView* s, QPainter* c, ColumnHeaderInfo& i, bool& d) {
            CustomDrawColumnHeader(s, c, i, d);
        });
        v->setIndicatorCellDraw([this](GridView* s, QPainter* c, IndicatorCellInfo& i, bool& d) {
            CustomDrawIndicatorCell(s, c, i, d);
        });
        v->setFooterCellDraw([this](GridView* s, QPainter* c, FooterCellInfo& i, bool& d) {
            CustomDrawFooterCell(s, c, i, d);
        });
        v->setDataRowHeight(v->cellAutoHeight() ? 0 : 26);
        v->setGridLineColor(silver);
        v->setFocusRectVisible(false);
        v->setRowSeparatorColor(silver);
        v->setIndicatorWidth(20);
        v->setHeaderHeight(26);
        // Every styled view starts read-only. A screen that lets the user type turns editing on
        // after this call, and calling this again would take it away.
        v->setDeletingAllowed(false);
        v->setInsertingAllowed(false);
        v->setEditingAllowed(false);
        const QAbstractItemModel* m = v->sourceModel();
        // A view without a model counts as empty. The row is only switched on here;
        // SetEmptyGridLook switches it off once there are rows.
        if (!m || m->rowCount() == 0) {
            v->setNewItemRowVisible(true);
            v->setNewItemRowInfoText(QString());
            v->setNewItemRowSeparator(QColor(), 2);
        }
        v->setStyleSlot(StyleSlot::Background, st.cx_backgroup);
        v->setStyleSlot(StyleSlot::Content, st.cx_content);
        v->setStyleSlot(StyleSlot::Selection, st.cx_selection);
        v->setStyleSlot(StyleSlot::Inactive, st.cx_inactive);
        v->setStyleSlot(StyleSlot::Footer, st.cx_footer2);
        for (int i = v->columnCount() - 1; i >= 0; --i) {
            // The copy carries the column's other settings back unchanged, but these four flags
            // are overwritten, so a screen's own choices for them have to come later.
            GridColumn c = v->column(i);
            c.editing = false;
            c.filtering = true;
            c.focusing = false;
            c.sorting = true;
            v->setColumn(i, c);
        }
    }
}

namespace {
// The gradient's bands one by one: steps colours from the first to the last, each over its share
// of the length.
void fillBands(QPainter* canvas, const QRect& rect, const QColor& fromColor, const QColor& toColor, int steps,
               bool vertical) {
    const int origin = vertical ? rect.top() : rect.left();
    const int length = vertical ? rect.height() : rect.width();
    auto part = [&](int from, int to, int i) {
        // Dividing by steps - 1 makes the last band exactly the end colour: with 40 steps, i = 39
        // adds the full difference. A single step would divide by zero, so it takes the first
        // colour.
        return steps == 1 ? from : from + mulDiv(i, to - from, steps - 1);
    };
    int edge = origin;
    for (int i = 0; i < steps; ++i) {
        // Each edge is computed from the origin instead of being added to the one before, so
        // rounding errors do not pile up and the last edge falls exactly on origin + length.
        const int next = origin + mulDiv(i + 1, length, steps);
        const QColor c(qBound(0, part(fromColor.red(), toColor.red(), i), 255),
                       qBound(0, part(fromColor.green(), toColor.green(), i), 255),
                       qBound(0, part(fromColor.blue(), toColor.blue(), i), 255));
        // With more steps than pixels some bands are empty. For a length of 26 and 40 steps the
        // first two edges are both 1, so the second band is skipped.
        if (next > edge)
            canvas->fillRect(vertical ? QRect(rect.left(), edge, rect.width(), next - edge)
                                      : QRect(edge, rect.top(), next - edge, rect.height()),
                             c);
        edge = next;
    }
}

// Identifies a cached picture by all that decides its colours along the gradient. The size across
// is left out, because FillGradient enlarges the picture when it is too narrow.
struct StripKey {
    int length;
    QRgb from, to;
    int steps;
    bool vertical;
    bool operator==(const StripKey&) const = default;
};
// Hashes the same fields that operator== compares, so equal keys hash alike. It stays in
// StripKey's namespace, where QHash finds it by argument-dependent lookup.
size_t qHash(const StripKey& k, size_t seed = 0) {
    return qHashMulti(seed, k.length, k.from, k.to, k.steps, k.vertical);
}
} // namespace

void TCommon::FillGradient(QPainter* canvas, const QRect& rect, const QColor& fromColor,
                           const QColor& toColor, int steps, bool vertical) {
    if (steps <= 0 || rect.width() <= 0 || rect.height() <= 0) return;
    const int length = vertical ? rect.height() : rect.width();
    const int across = vertical ? rect.width() : rect.height();
    // Scaling, rotation, transparency or another composition mode is painted band by band, as the
    // picture is meant for a plain copy; a mere shift of the origin is fine. Sides over 4096 also
    // bypass the cache, which limits the size of its pictures.
    if (canvas->transform().type() > QTransform::TxTranslate || canvas->opacity() < 1 ||
        canvas->compositionMode() != QPainter::CompositionMode_SourceOver || length > 4096 || across > 4096) {
        fillBands(canvas, rect, fromColor, toColor, steps, vertical);
        return;
    }
    // Every header section and indicator cell paints the same gradient at every paint: its bands
    // are filled once into a picture as long and at least as wide, which is copied from then on.
    thread_local QHash<StripKey, QImage> strips;
    // rgb() drops the alpha value, which changes nothing here: fillBands builds opaque colours
    // from red, green and blue alone.
    const StripKey key{length, fromColor.rgb(), toColor.rgb(), steps, vertical};
    // The 65th different strip empties the cache first, so it cannot grow without end. This has to
    // happen before the reference below is taken, because clear() would leave that reference
    // dangling.
    if (!strips.contains(key) && strips.size() >= 64) strips.clear();
    QImage& strip = strips[key];
    // A key not seen before yields a null image with both sides 0, so new strips and strips that
    // are too narrow take the same path.
    if (strip.isNull() || (vertical ? strip.width() : strip.height()) < across) {
        // At least doubling the width saves repainting the strip for every pixel a column grows: a
        // strip 64 wide that must cover 100 becomes 128.
        const int wide = std::max({across, 64, vertical ? strip.width() * 2 : strip.height() * 2});
        strip = QImage(vertical ? QSize(wide, length) : QSize(length, wide), QImage::Format_RGB32);
        QPainter p(&strip);
        fillBands(&p, strip.rect(), fromColor, toColor, steps, vertical);
    }
    // The colours do not change across the strip, so a piece cut from its corner looks the same as
    // a strip of the exact width.
    canvas->drawImage(rect.topLeft(), strip, QRect(0, 0, rect.width(), rect.height()));
}

void TCommon::CustomDrawBandHeader(grid::GridView*, QPainter* canvas, grid::BandHeaderInfo& info,
                                   bool& done) {
    FillGradient(canvas, info.bounds, gradientFrom, gradientTo, gradientSteps, true);
    canvas->setBackgroundMode(Qt::TransparentMode);
    canvas->setFont(info.font);
    canvas->setPen(info.textColor);
    // The text stays 2 pixels inside each edge, clear of the border lines drawn after it.
    grid::DrawText(canvas, info.bounds.adjusted(2, 2, -2, -2), textFlags(info.alignment, info.multiLine),
                   info.text);
    info.borders = grid::BorderTop | grid::BorderRight | grid::BorderBottom;
    painter().DrawBorder(canvas, info.bounds);
    done = true;
}

void TCommon::CustomDrawColumnHeader(grid::GridView* sender, QPainter* canvas, grid::ColumnHeaderInfo& info,
                                     bool& done) {
    FillGradient(canvas, info.bounds, gradientFrom, gradientTo, gradientSteps, true);
    canvas->setBackgroundMode(Qt::TransparentMode);
    canvas->setFont(info.font);
    canvas->setPen(info.textColor);
    grid::DrawText(canvas, info.bounds.adjusted(2, 2, -2, -2), textFlags(info.alignment, info.multiLine),
                   info.text);
    if (info.mouseOver)
        for (const auto& a : info.filterButtons)
            grid::drawFilterButton(canvas, a.bounds, a.state, a.active);
    info.borders = grid::BorderTop | grid::BorderRight | grid::BorderBottom;
    painter().DrawHeaderBorder(canvas, info.bounds, info.neighbours, info.borders);
    // Keeps the horizontal alignment and centres vertically. The text above was already drawn with
    // info.alignment, so the stored value can only matter to a later paint. A negative index has
    // no column to store it in.
    if (info.column >= 0)
        sender->setColumnHeaderAlignment(info.column,
                                         (info.alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter);
    for (const auto& a : info.sortIndicators)
        grid::drawSortIndicator(canvas, a.bounds, a.ascending);
    done = true;
}

void TCommon::CustomDrawFooterCell(grid::GridView*, QPainter* canvas, grid::FooterCellInfo& info,
                                   bool& done) {
    // The flat painter's cell covers the whole cell in the opaque footer colour: the cell is
    // drawn once, by it.
    painter().DrawFooterCell(canvas, info.bounds, info.alignment, info.multiLine, info.text, info.font,
                             info.textColor, footerBack);
    done = true;
}

void TCommon::CustomDrawIndicatorCell(grid::GridView*, QPainter* canvas, grid::IndicatorCellInfo& info,
                                      bool& done) {
    const QRect& r = info.bounds;
    FillGradient(canvas, r, gradientFrom, gradientTo, gradientSteps, true);
    // The header part gets lines on all four sides, a row only on its left and right, and the
    // footer part keeps the bare gradient.
    switch (info.part) {
    case grid::IndicatorCellInfo::Header:
        canvas->fillRect(QRect(r.left(), r.top(), 1, r.height()), silver);
        canvas->fillRect(QRect(r.left(), r.top(), r.width(), 1), silver);
        canvas->fillRect(QRect(r.right(), r.top(), 1, r.height()), silver);
        canvas->fillRect(QRect(r.left(), r.bottom(), r.width(), 1), silver);
        break;
    case grid::IndicatorCellInfo::Row:
    case grid::IndicatorCellInfo::NewItemRow:
        DrawRowIndicatorImage(canvas, r, info.kind);
        canvas->fillRect(QRect(r.left(), r.top(), 1, r.height()), silver);
        canvas->fillRect(QRect(r.right(), r.top(), 1, r.height()), silver);
        break;
    case grid::IndicatorCellInfo::Footer:
        break;
    }
    done = true;
}

void TLBLookAndFeelPainter::DrawBorder(QPainter* canvas, const QRect& r) {
    // QRect::right() and bottom() are the last pixels inside the rectangle: left 0 and width 20
    // give 19. Both lines therefore fall within the cell.
    canvas->fillRect(QRect(r.right(), r.top(), 1, r.height()), silver);
    canvas->fillRect(QRect(r.left(), r.bottom(), r.width(), 1), silver);
}

void TLBLookAndFeelPainter::DrawHeaderBorder(QPainter* canvas, const QRect& r, grid::Borders,
                                             grid::Borders borders) {
    // Only the left and top lines depend on the borders asked for; the right and bottom ones are
    // drawn in any case by DrawBorder. CustomDrawColumnHeader does not ask for the left line.
    if (borders & grid::BorderLeft) canvas->fillRect(QRect(r.left(), r.top(), 1, r.height()), silver);
    if (borders & grid::BorderTop) canvas->fillRect(QRect(r.left(), r.top(), r.width(), 1), silver);
    DrawBorder(canvas, r);
}

void TLBLookAndFeelPainter::DrawFooterBorder(QPainter* canvas, const QRect& r) {
    DrawBorder(canvas, r);
}

void TLBLookAndFeelPainter::DrawFooterCellBorder(QPainter* canvas, const QRect& r) {
    canvas->fillRect(QRect(r.left(), r.top(), r.width(), 1), footerFrame);
    canvas->fillRect(QRect(r.left(), r.bottom(), r.width(), 1), footerFrame);
    canvas->fillRect(QRect(r.left(), r.top(), 1, r.height()), footerFrame);
    canvas->fillRect(QRect(r.right(), r.top(), 1, r.height()), footerFrame);
}

void CloseScreen(QWidget* screen) {
    // Closing the sub-window takes the frame and the screen together, and the screen can still
    // refuse in its own close event.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(screen->parentWidget()))
        sub->close();
    else
        screen->close();
}

void DrawRowIndicatorImage(QPainter* canvas, const QRect& rect, int kind) {
    // Zero and negative kinds stand for a row without a picture.
    if (kind <= 0) return;
    const QPixmap& img = grid::indicatorImage(grid::IndicatorKind(kind));
    if (img.isNull()) return;
    // Right and bottom are the edges just outside the rect, as the image list centres them.
    const int right = rect.left() + rect.width(), bottom = rect.top() + rect.height();
    // In a cell that starts at 0 and is 20 wide, a picture 10 wide is placed at (0 + 20 - 10) / 2
    // = 5; with QRect::right(), which is 19, it would be 4.
    canvas->drawPixmap((rect.left() + right - img.width()) / 2, (rect.top() + bottom - img.height()) / 2,
                       img);
}

// nullopt means that there is no such footer cell: the column or the row is out of range, or the
// column is hidden. A cell that exists is answered with its text, even an empty one.
std::optional<QString> FindFooterCellViewInfo(const grid::GridContent& view, int column, int rowIndex) {
    if (column < 0 || column >= view.columnCount() || !view.column(column).visible || rowIndex < 0 ||
        rowIndex >= view.footerRowCount())
        return std::nullopt;
    return view.footerText(column, rowIndex);
}

// Both branches set the new item row and the Inactive style, so the call can be repeated whenever
// the count changes, in either direction. The empty look also moves the focus to the new item row.
void SetEmptyGridLook(int rowCount, grid::GridView* view) {
    if (!view) return;
    const GridStyles& st = gridStyles();
    if (rowCount > 0) {
        view->setNewItemRowVisible(false);
        view->setStyleSlot(grid::StyleSlot::Inactive, st.cx_inactive);
    } else {
        view->setNewItemRowVisible(true);
        view->setNewItemRowInfoText(QString());
        view->focusNewItemRow();
        view->setStyleSlot(grid::StyleSlot::Inactive, st.cx_inactive1);
    }
}

// A null model counts as one without rows and gives the empty look.
void SetEmptyGridLook(const QAbstractItemModel* model, grid::GridView* view) {
    SetEmptyGridLook(model ? model->rowCount() : 0, view);
}

// Banded views need no treatment of their own, so this forwards to the plain version.
void SetEmptyBandedGridLook(int rowCount, grid::GridView* view) {
    SetEmptyGridLook(rowCount, view);
}

void SetEmptyBandedGridLook(const QAbstractItemModel* model, grid::GridView* view) {
    SetEmptyGridLook(model, view);
}

} // namespace dx
