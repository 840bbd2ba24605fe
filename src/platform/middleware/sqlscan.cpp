/*
 * Walks the SQL text once from left to right and cuts it into tokens that touch without gaps. At
 * each position the first character, and the next where needed, picks the kind; a skip helper then
 * finds where a quoted run or comment ends. The order of the tests matters, since a colon, a
 * dollar or an E means different things by its neighbours.
 */
#include "platform/middleware/sqlscan.h"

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
            // At the end of the text this can step past n; the loop then stops and n is returned,
            // so the result never exceeds the text.
            j += 2;
            continue;
        }
        if (c == quote) {
            // In 'a''b' the quotes at 2 and 3 are taken as a pair, the scan goes on at 4, and the
            // quote at 5 closes the run with 6 returned.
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

// When a dollar quote opens at i, the index just past its closing tag; otherwise -1 ($1 is a
// positional parameter, not a quote).
qsizetype skipDollarQuote(const QString& s, qsizetype i) {
    const qsizetype n = s.size();
    qsizetype j = i + 1;
    if (j < n && isIdentStart(s[j])) {
        while (j < n && (s[j].isLetterOrNumber() || s[j] == u'_'))
            ++j;
    }
    if (j >= n || s[j] != u'$') return -1;
    // The tag keeps both dollars, $$ or $body$, so a body quoted with $body$ may itself contain $$
    // without ending.
    const QString tag = s.mid(i, j - i + 1);
    const qsizetype close = s.indexOf(tag, j + 1);
    return close < 0 ? n : close + tag.size();
}

} // namespace

std::vector<SqlToken> ScanSql(const QString& sql) {
    std::vector<SqlToken> out;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    // A token begins at the current i, and i then moves to its end; this is what keeps the tokens
    // gapless, so branches must not move i themselves.
    auto push = [&](SqlTokenKind kind, qsizetype end, QString name = {}) {
        out.push_back({kind, i, end, std::move(name)});
        i = end;
    };
    while (i < n) {
        const QChar c = sql[i];
        const QChar next = i + 1 < n ? sql[i + 1] : QChar();
        if (c == u'\'') {
            push(SqlTokenKind::Opaque, skipQuoted(sql, i, u'\'', false));
        } else if (c == u'"') {
            push(SqlTokenKind::Opaque, skipQuoted(sql, i, u'"', false));
        } else if (c == u'-' && next == u'-') {
            const qsizetype eol = sql.indexOf(u'\n', i);
            // The newline stays outside the comment and becomes a token of its own.
            push(SqlTokenKind::Opaque, eol < 0 ? n : eol);
        } else if (c == u'/' && next == u'*') {
            push(SqlTokenKind::Opaque, skipBlockComment(sql, i));
        } else if (c == u'$' && (i == 0 || !isIdentChar(sql[i - 1])) && skipDollarQuote(sql, i) >= 0) {
            push(SqlTokenKind::Opaque, skipDollarQuote(sql, i));
        } else if (c == u':' && next == u':') {
            push(SqlTokenKind::Cast, i + 2);
        } else if (c == u':' && isIdentStart(next)) {
            qsizetype j = i + 1;
            while (j < n && (sql[j].isLetterOrNumber() || sql[j] == u'_'))
                ++j;
            push(SqlTokenKind::Param, j, sql.mid(i + 1, j - i - 1).toUpper());
        } else if (isIdentStart(c)) {
            qsizetype j = i + 1;
            while (j < n && isIdentChar(sql[j]))
                ++j;
            // Only a lone E directly before the quote is a prefix. The token still begins at the
            // E, although the quoted run is skipped from j.
            if (j == i + 1 && (c == u'E' || c == u'e') && j < n && sql[j] == u'\'') {
                // An escape string: a backslash takes the next character along.
                push(SqlTokenKind::Opaque, skipQuoted(sql, j, u'\'', true));
            } else {
                push(SqlTokenKind::Word, j, sql.mid(i, j - i).toUpper());
            }
        } else {
            push(SqlTokenKind::Other, i + 1);
        }
    }
    return out;
}

} // namespace dx::mw
