/*
 * Draws the grid's flat frames, footer cells, header glyphs and row indicator images in fixed
 * colours. A footer cell is filled and its text written first; its frame comes last through a
 * virtual call, so a derived painter changes the frame without touching the cell. One-line texts
 * go through a store of laid-out texts kept per thread and font, which both the shortening and the
 * drawing use; other texts go straight to the painter. Indicator images are built together at the
 * first request and then handed out by reference.
 */
#include "platform/grid/gridpainter.h"

#include "platform/grid/gridview_p.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>

namespace dx::grid {

void UltraFlatPainter::DrawBorder(QPainter* canvas, const QRect& r) {
    const QColor c = QColor(128, 128, 128);
    // The four lines are one-pixel fills, so the painter's pen plays no part and needs no saving.
    // QRect's right() and bottom() are the last pixels inside: a rectangle at 0 and 10 wide gets
    // its right line at 9.
    canvas->fillRect(QRect(r.left(), r.top(), r.width(), 1), c);
    canvas->fillRect(QRect(r.left(), r.top(), 1, r.height()), c);
    canvas->fillRect(QRect(r.right(), r.top(), 1, r.height()), c);
    canvas->fillRect(QRect(r.left(), r.bottom(), r.width(), 1), c);
}

// The neighbours are ignored here; they are in the signature for overriding painters.
void UltraFlatPainter::DrawHeaderBorder(QPainter* canvas, const QRect& r, Borders, Borders borders) {
    const QColor c = QColor(128, 128, 128);
    if (borders & BorderLeft) canvas->fillRect(QRect(r.left(), r.top(), 1, r.height()), c);
    if (borders & BorderTop) canvas->fillRect(QRect(r.left(), r.top(), r.width(), 1), c);
    if (borders & BorderRight) canvas->fillRect(QRect(r.right(), r.top(), 1, r.height()), c);
    if (borders & BorderBottom) canvas->fillRect(QRect(r.left(), r.bottom(), r.width(), 1), c);
}

// Goes through the virtual DrawBorder, so a painter that overrides that one changes the footer's
// frame too.
void UltraFlatPainter::DrawFooterBorder(QPainter* canvas, const QRect& r) {
    DrawBorder(canvas, r);
}

void UltraFlatPainter::DrawFooterCellBorder(QPainter* canvas, const QRect& r) {
    canvas->save();
    canvas->setPen(QColor(128, 128, 128));
    canvas->setBrush(Qt::NoBrush);
    // An outline drawn with a one-pixel pen reaches one pixel past the rectangle's width and
    // height, hence the shrinking: 10 wide is passed as 9 and covers pixels 0 to 9.
    canvas->drawRect(r.adjusted(0, 0, -1, -1));
    canvas->restore();
}

void UltraFlatPainter::DrawFooterCell(QPainter* canvas, const QRect& r, Qt::Alignment alignment,
                                      bool multiLine, const QString& text, const QFont& font,
                                      const QColor& textColor, const QColor& background) {
    canvas->save();
    canvas->fillRect(r, background);
    canvas->setFont(font);
    canvas->setPen(textColor);
    const QRect tr = r.adjusted(3, 1, -3, -1);
    const int flags = int(alignment) | (multiLine ? int(Qt::TextWordWrap) : int(Qt::TextSingleLine));
    // A single line is shortened to the width inside the margins, 74 pixels for a cell 80 wide.
    // Wrapped text is passed whole, and its word-wrap flag makes DrawText hand it to the painter.
    DrawText(canvas, tr, flags, multiLine ? text : ElidedText(text, font, tr.width()));
    canvas->restore();
    DrawFooterCellBorder(canvas, r);
}

namespace {
// Painting runs on the thread that owns the painter: each thread keeps its own texts.
TextFitter& fitterFor(const QFont& font) {
    thread_local TextFitters kept;
    return kept.of(font);
}
} // namespace

void DrawText(QPainter* p, const QRect& r, int flags, const QString& text) {
    // Qt::AlignBaseline shares its bit with Qt::TextSingleLine, which is what that bit means here.
    const int alignment =
        flags & int(Qt::AlignHorizontal_Mask | Qt::AlignTop | Qt::AlignBottom | Qt::AlignVCenter);
    const bool oneLine = TextFitter::isOneLine(text);
    // The kept layout serves only alignment and the single-line flag: right, centred vertically
    // and single-line leaves no other bit and passes, while a word-wrap bit or a line break in the
    // text does not.
    if ((flags & ~(alignment | int(Qt::TextSingleLine))) != 0 || !oneLine) {
        p->drawText(r, flags, text);
        return;
    }
    const QFont font = p->font();
    fitterFor(font).draw(p, r, Qt::Alignment(alignment), text, font);
}

QString ElidedText(const QString& text, const QFont& font, int width) {
    return fitterFor(font).fitted(text, font, width);
}

void drawFilterButton(QPainter* p, const QRect& r, FilterButtonState state, bool active) {
    p->save();
    if (state != FilterButtonState::Normal) {
        p->fillRect(r.adjusted(0, 1, 0, -1),
                    state == FilterButtonState::Pressed ? QColor(200, 200, 200) : QColor(235, 235, 235));
        p->setPen(QColor(128, 128, 128));
        p->drawRect(r.adjusted(0, 1, -1, -2));
    }
    // Taken in floating point because QRect's own centre is rounded: a button 14 wide has its
    // middle at 7.0, not 6.
    const QPointF c = QRectF(r).center();
    QPainterPath tri;
    tri.moveTo(c.x() - 3.5, c.y() - 1.5);
    tri.lineTo(c.x() + 3.5, c.y() - 1.5);
    tri.lineTo(c.x(), c.y() + 2.5);
    tri.closeSubpath();
    // Switched on after the frame, for the slanted sides of the triangle.
    p->setRenderHint(QPainter::Antialiasing);
    p->fillPath(tri, active ? QColor(0, 0, 192) : QColor(0, 0, 0));
    p->restore();
}

void drawSortIndicator(QPainter* p, const QRect& r, bool ascending) {
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    const QPointF c = QRectF(r).center();
    QPainterPath tri;
    // Y grows downwards, so the apex at minus 2.5 points up for ascending order.
    if (ascending) {
        tri.moveTo(c.x() - 4, c.y() + 2);
        tri.lineTo(c.x() + 4, c.y() + 2);
        tri.lineTo(c.x(), c.y() - 2.5);
    } else {
        tri.moveTo(c.x() - 4, c.y() - 2);
        tri.lineTo(c.x() + 4, c.y() - 2);
        tri.lineTo(c.x(), c.y() + 2.5);
    }
    tri.closeSubpath();
    p->fillPath(tri, QColor(96, 96, 96));
    p->restore();
}

namespace {
QPixmap makeIndicator(IndicatorKind kind) {
    QPixmap pm(9, 11);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    // The tip lies 4 pixels right of x, so an arrow at 0 leaves room for the dot at 6 to 8 in the
    // 9-pixel image.
    auto arrow = [&](int x) {
        const QPoint pts[3] = {QPoint(x, 1), QPoint(x + 4, 5), QPoint(x, 9)};
        p.drawPolygon(pts, 3);
    };
    switch (kind) {
    case ikArrow:
        arrow(2);
        break;
    case ikEdit:
        p.setPen(QPen(Qt::black, 1));
        p.drawLine(1, 9, 7, 3);
        p.drawLine(2, 10, 8, 4);
        p.drawLine(1, 10, 1, 9);
        break;
    case ikInsert:
        p.setPen(QPen(Qt::black, 1));
        p.drawLine(4, 1, 4, 9);
        p.drawLine(0, 5, 8, 5);
        p.drawLine(1, 2, 7, 8);
        p.drawLine(7, 2, 1, 8);
        break;
    case ikMultiDot:
        p.drawEllipse(QRect(3, 4, 3, 3));
        break;
    case ikMultiArrow:
        arrow(0);
        p.drawEllipse(QRect(6, 4, 3, 3));
        break;
    case ikFilter: {
        const QPoint pts[5] = {QPoint(0, 1), QPoint(8, 1), QPoint(5, 5), QPoint(5, 10), QPoint(3, 5)};
        p.drawPolygon(pts, 5);
        break;
    }
    case ikInplaceEdit:
        p.setPen(QPen(Qt::black, 1));
        p.drawLine(4, 1, 4, 9);
        p.drawLine(2, 1, 6, 1);
        p.drawLine(2, 9, 6, 9);
        break;
    case ikNone:
        break;
    }
    return pm;
}
} // namespace

const QPixmap& indicatorImage(IndicatorKind kind) {
    static const QPixmap none;
    // Must follow the order of IndicatorKind, since the image is found at kind - 1: ikEdit is 2
    // and takes entry 1. A new kind needs its image here and the range check below extended.
    static const QPixmap images[] = {makeIndicator(ikArrow),      makeIndicator(ikEdit),
                                     makeIndicator(ikInsert),     makeIndicator(ikMultiDot),
                                     makeIndicator(ikMultiArrow), makeIndicator(ikFilter),
                                     makeIndicator(ikInplaceEdit)};
    if (kind <= ikNone || kind > ikInplaceEdit) return none;
    return images[kind - 1];
}

} // namespace dx::grid
