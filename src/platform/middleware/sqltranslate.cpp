#include "platform/middleware/sqltranslate.h"

namespace dx::mw {
namespace {

bool isIdentStart(QChar c) {
    return c.isLetter() || c == u'_';
}
bool isIdentChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

// Index just past the quoted run that starts at i (s[i] is the quote character); a doubled quote
// stays inside. With backslashEscapes a backslash takes the next character along.
qsizetype skipQuoted(const QString& s, qsizetype i, QChar quote, bool backslashEscapes) {
    const qsizetype n = s.size();
    qsizetype j = i + 1;
    while (j < n) {
        const QChar c = s[j];
        if (backslashEscapes && c == u'\\') {
            j += 2;
            continue;
        }
        if (c == quote) {
            if (j + 1 < n && s[j + 1] == quote) {
                j += 2;
                continue;
            }
            return j + 1;
        }
        ++j;
    }
    return n;
}

qsizetype skipBlockComment(const QString& s, qsizetype i) {
    const qsizetype n = s.size();
    int depth = 0;
    qsizetype j = i;
    while (j < n) {
        if (s[j] == u'/' && j + 1 < n && s[j + 1] == u'*') {
            ++depth;
            j += 2;
        } else if (s[j] == u'*' && j + 1 < n && s[j + 1] == u'/') {
            j += 2;
            if (--depth == 0) return j;
        } else {
            ++j;
        }
    }
    return n;
}

// When a dollar quote opens at i, the index just past its closing tag; otherwise -1.
qsizetype skipDollarQuote(const QString& s, qsizetype i) {
    const qsizetype n = s.size();
    qsizetype j = i + 1;
    if (j < n && isIdentStart(s[j])) {
        while (j < n && (s[j].isLetterOrNumber() || s[j] == u'_'))
            ++j;
    }
    if (j >= n || s[j] != u'$') return -1;
    const QString tag = s.mid(i, j - i + 1);
    const qsizetype close = s.indexOf(tag, j + 1);
    return close < 0 ? n : close + tag.size();
}

} // namespace

TranslatedSql translateParams(const QString& sql) {
    TranslatedSql out;
    out.sql.reserve(sql.size() + 16);
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql[i];
        const QChar next = i + 1 < n ? sql[i + 1] : QChar();
        qsizetype end = -1;
        if (c == u'\'') {
            // E'..' (escape string) when the quote follows a lone E.
            const bool escape =
                i > 0 && (sql[i - 1] == u'E' || sql[i - 1] == u'e') && (i < 2 || !isIdentChar(sql[i - 2]));
            end = skipQuoted(sql, i, u'\'', escape);
        } else if (c == u'"') {
            end = skipQuoted(sql, i, u'"', false);
        } else if (c == u'-' && next == u'-') {
            const qsizetype eol = sql.indexOf(u'\n', i);
            end = eol < 0 ? n : eol;
        } else if (c == u'/' && next == u'*') {
            end = skipBlockComment(sql, i);
        } else if (c == u'$' && (i == 0 || !isIdentChar(sql[i - 1]))) {
            end = skipDollarQuote(sql, i);
        } else if (c == u':' && next == u':') {
            end = i + 2;
        } else if (c == u':' && isIdentStart(next)) {
            qsizetype j = i + 1;
            while (j < n && (sql[j].isLetterOrNumber() || sql[j] == u'_'))
                ++j;
            const QString name = sql.mid(i + 1, j - i - 1).toUpper();
            qsizetype index = out.names.indexOf(name);
            if (index < 0) {
                out.names.append(name);
                index = out.names.size() - 1;
            }
            out.sql += u'$';
            out.sql += QString::number(index + 1);
            i = j;
            continue;
        }
        if (end < 0) end = i + 1;
        out.sql += QStringView(sql).mid(i, end - i);
        i = end;
    }
    return out;
}

} // namespace dx::mw
