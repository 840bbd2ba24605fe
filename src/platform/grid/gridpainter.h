#pragma once
#include "platform/grid/gridtypes.h"

#include <QPixmap>

namespace dx::grid {

// The grid's own flat painter. Derived painters change the borders; the cells are drawn here and take
// their frames from the virtual border operations.
class UltraFlatPainter {
public:
    virtual ~UltraFlatPainter() = default;
    virtual void DrawBorder(QPainter* canvas, const QRect& rect);
    virtual void DrawHeaderBorder(QPainter* canvas, const QRect& rect, Borders neighbours, Borders borders);
    virtual void DrawFooterBorder(QPainter* canvas, const QRect& rect);
    virtual void DrawFooterCellBorder(QPainter* canvas, const QRect& rect);

    void DrawFooterCell(QPainter* canvas, const QRect& rect, Qt::Alignment alignment, bool multiLine,
                        const QString& text, const QFont& font, const QColor& textColor,
                        const QColor& background);
};

// QPainter::drawText(r, flags, text) in the painter's font, for the texts a grid's frame draws again
// at every paint (captions, totals): a line of text is kept laid out per font and drawn on the same
// pixels; wrapped, multi-line and otherwise placed texts go to the painter as they are.
void DrawText(QPainter* p, const QRect& r, int flags, const QString& text);
// QFontMetrics(font).elidedText(text, Qt::ElideRight, width), kept per font, text and width.
QString ElidedText(const QString& text, const QFont& font, int width);

void drawFilterButton(QPainter* p, const QRect& r, FilterButtonState state, bool active);
void drawSortIndicator(QPainter* p, const QRect& r, bool ascending);
// The indicator image of a kind (ikArrow ... ikInplaceEdit); a null pixmap for ikNone.
const QPixmap& indicatorImage(IndicatorKind kind);

} // namespace dx::grid
