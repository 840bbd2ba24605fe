#pragma once
// Caret lists: fields joined by "^", with no escape and no quoting. Key names, key values,
// parameter lists and lookup answers travel this way. Fields are 1-based and returned trimmed.
#include <QString>
#include <QStringView>

namespace dx {

// Removes leading and trailing characters with codes 0 to 32 (not Unicode blanks such as U+3000,
// which stay part of the text).
inline QString Trim(QStringView text) {
    qsizetype b = 0, e = text.size();
    while (b < e && text[b].unicode() <= 32)
        ++b;
    while (e > b && text[e - 1].unicode() <= 32)
        --e;
    return text.mid(b, e - b).toString();
}

// 1 plus the number of carets: the empty text is one (empty) field.
inline int TokenCount(QStringView text) {
    return static_cast<int>(text.count(u'^')) + 1;
}

// Field n (1-based), trimmed; the empty text when n is outside 1..TokenCount(text).
inline QString GetToken(QStringView text, int n) {
    if (n < 1) return {};
    qsizetype start = 0;
    for (int field = 1;; ++field) {
        const qsizetype caret = text.indexOf(u'^', start);
        if (field == n) return Trim(caret < 0 ? text.mid(start) : text.mid(start, caret - start));
        if (caret < 0) return {};
        start = caret + 1;
    }
}

} // namespace dx
