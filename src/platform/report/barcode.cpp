/*
 * Encodes a text with zint and paints the bars it returns through the caller's QPainter. The bars
 * are laid out upright in a box, and the painter's transform then turns that box about the middle
 * of the target rectangle. Encoding comes before any drawing, so a failure leaves the page
 * untouched.
 */
#include "platform/report/barcode.h"

#include <QPainter>

#include <memory>
#include <zint.h>

namespace dx {

namespace {
struct SymbolDeleter {
    void operator()(zint_symbol* s) const { ZBarcode_Delete(s); }
};
} // namespace

bool drawCode128(QPainter& painter, const QRectF& rect, const QString& text, int angle) {
    if (text.isEmpty() || rect.isEmpty()) return false;
    std::unique_ptr<zint_symbol, SymbolDeleter> symbol(ZBarcode_Create());
    if (!symbol) return false;
    symbol->symbology = BARCODE_CODE128;
    symbol->input_mode = UNICODE_MODE;
    symbol->show_hrt = 0;
    symbol->output_options = BARCODE_NO_QUIET_ZONES;
    const QByteArray utf8 = text.toUtf8();
    const int rc = ZBarcode_Encode_and_Buffer_Vector(
        symbol.get(), reinterpret_cast<const unsigned char*>(utf8.data()), int(utf8.size()), 0);
    // Codes below ZINT_ERROR are only warnings, and the symbol is still drawn. The size checks
    // also guard the divisions below.
    if (rc >= ZINT_ERROR || !symbol->vector || symbol->vector->width <= 0 || symbol->vector->height <= 0)
        return false;

    // Adding 4 before the second modulo keeps negative angles in range: -90 gives -1, then 3, the
    // same turn as 270.
    const int quarter = ((qRound(angle / 90.0) % 4) + 4) % 4;
    const bool sideways = quarter % 2 == 1;
    // The symbol is laid out unrotated in a box whose width runs along its bars' sequence.
    const double boxW = sideways ? rect.height() : rect.width();
    const double boxH = sideways ? rect.width() : rect.height();
    const double sx = boxW / symbol->vector->width;
    const double sy = boxH / symbol->vector->height;

    painter.save();
    painter.fillRect(rect, Qt::white);
    painter.translate(rect.center());
    painter.rotate(-90.0 * quarter); // Qt turns clockwise on a y-down page
    // The painter's origin is now the rectangle's centre, so stepping back half the unrotated box
    // makes the turned box cover the rectangle exactly.
    painter.translate(-boxW / 2, -boxH / 2);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    for (const zint_vector_rect* r = symbol->vector->rectangles; r; r = r->next) {
        if (r->colour > 0 && r->colour != 7) continue; // only the foreground (black) bars
        painter.drawRect(QRectF(r->x * sx, r->y * sy, r->width * sx, r->height * sy));
    }
    painter.restore();
    return true;
}

} // namespace dx
