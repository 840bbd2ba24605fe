#pragma once
#include <QRectF>
#include <QString>

class QPainter;

namespace dx {

// Draws `text` as a Code 128 symbol (check character added, no human-readable line, no quiet
// zone: the rectangle is the symbol) stretched into `rect`, black bars on white. `angle` turns it
// counter-clockwise as seen on the page: 0, 90, 180 or 270 degrees (others are rounded to them).
// Returns false and draws nothing when the text cannot be encoded (empty, or characters outside
// Latin-1).
bool drawCode128(QPainter& painter, const QRectF& rect, const QString& text, int angle = 0);

} // namespace dx
