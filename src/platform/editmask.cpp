/*
 * Lays a stored text into an edit mask in one pass, with one index on the mask and another on the
 * text. Only the mask's first section is read, and characters are not checked against their
 * placeholder's kind.
 */
#include "platform/editmask.h"

namespace dx {

namespace {

bool isPlaceholder(QChar c) {
    switch (c.unicode()) {
    case u'0':
    case u'9':
    case u'#':
    case u'L':
    case u'l':
    case u'A':
    case u'a':
    case u'C':
    case u'c':
        return true;
    default:
        return false;
    }
}

} // namespace

QString FormatMaskText(const QString& mask, const QString& text) {
    const QString body = mask.section(u';', 0, 0);
    if (text.isEmpty() || body.isEmpty()) return text;
    QString out;
    qsizetype next = 0;
    enum class Case { AsTyped, Upper, Lower } letterCase = Case::AsTyped;
    for (qsizetype i = 0; i < body.size() && next < text.size(); ++i) {
        const QChar m = body.at(i);
        if (m == u'>' && i + 1 < body.size() && body.at(i + 1) == u'<') {
            letterCase = Case::AsTyped;
            ++i;
            continue;
        }
        if (m == u'>') {
            letterCase = Case::Upper;
            continue;
        }
        if (m == u'<') {
            letterCase = Case::Lower;
            continue;
        }
        if (m == u'!') continue;
        if (m == u'\\' || !isPlaceholder(m)) {
            // With "999-99-99999", both "1234567890" and "123-45-67890" give "123-45-67890": a
            // stored hyphen is stepped over, a missing one is added. "123" stays "123", since the
            // loop ends before the hyphen once the text is used up.
            const QChar literal = m == u'\\' && i + 1 < body.size() ? body.at(++i) : m;
            // A stored text that holds the literal itself moves past it.
            if (text.at(next) == literal) ++next;
            out += literal;
            continue;
        }
        QChar c = text.at(next++);
        if (letterCase == Case::Upper) c = c.toUpper();
        if (letterCase == Case::Lower) c = c.toLower();
        out += c;
    }
    return out;
}

} // namespace dx
