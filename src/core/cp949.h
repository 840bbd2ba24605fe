#pragma once
// The one place that knows the Korean ANSI code page (CP949): printed layouts and fixed-width
// files measure text in its bytes, where a Hangul syllable takes two.
#include <QByteArray>
#include <QString>

namespace dx::cp949 {

// Characters CP949 cannot hold become "?", as the code page conversion always did.
QByteArray encode(const QString& text);
// Invalid byte sequences become U+FFFD.
QString decode(const QByteArray& bytes);

// Width of the text in CP949 bytes.
int byteLength(const QString& text);

// The longest start of the text that fits in width bytes; a two-byte character that would
// straddle the limit is left out whole.
QString cut(const QString& text, int width);

// Exactly width bytes: cut as above, then filled with pad (a one-byte character) on the right
// (padRight) or on the left.
QString fit(const QString& text, int width, QChar pad = u' ', bool padRight = true);

// Fixed-width records. The offset of the first byte that is not part of a valid CP949 character,
// or -1 when every byte is.
qsizetype firstInvalidByte(const QByteArray& bytes);

// Bytes pos .. pos + width - 1 (1-based) of a CP949 line, decoded. A two-byte character that
// straddles either edge of the field belongs to neither side: its halves are dropped, so the
// positions of the other fields never shift. A line that ends inside the field gives what is
// there, or the empty text.
QString field(const QByteArray& line, int pos, int width);

} // namespace dx::cp949
