#include "platform/middleware/sqltranslate.h"

#include "platform/middleware/sqlscan.h"

#include <vector>

namespace dx::mw {

namespace {

bool blank(const QString& sql, const SqlToken& t) {
    return t.kind == SqlTokenKind::Other && sql[t.begin].isSpace();
}

bool isChar(const QString& sql, const SqlToken& t, char c) {
    return t.kind == SqlTokenKind::Other && sql[t.begin] == QLatin1Char(c);
}

} // namespace

TranslatedSql translateParams(const QString& sql) {
    TranslatedSql out;
    out.sql.reserve(sql.size() + 16);
    const std::vector<SqlToken> tokens = ScanSql(sql);
    // Which open parentheses are a CONCAT (or CONCAT_WS) call: its arguments take any type, so a parameter that
    // is a whole argument gives the server nothing to type it by (and it would log the statement
    // as an error before the retry with text types). Such a parameter is sent as text.
    std::vector<bool> concatCall;
    const SqlToken* previous = nullptr; // the last token that is not blank
    for (size_t i = 0; i < tokens.size(); ++i) {
        const SqlToken& t = tokens[i];
        if (t.kind != SqlTokenKind::Param) {
            if (isChar(sql, t, '('))
                concatCall.push_back(previous && previous->kind == SqlTokenKind::Word &&
                                     (previous->name == QLatin1String("CONCAT") ||
                                      previous->name == QLatin1String("CONCAT_WS")));
            else if (isChar(sql, t, ')') && !concatCall.empty())
                concatCall.pop_back();
            out.sql += QStringView(sql).mid(t.begin, t.end - t.begin);
            if (!blank(sql, t) && t.kind != SqlTokenKind::Opaque) previous = &t;
            continue;
        }
        qsizetype index = out.names.indexOf(t.name);
        if (index < 0) {
            out.names.append(t.name);
            index = out.names.size() - 1;
        }
        out.sql += u'$';
        out.sql += QString::number(index + 1);
        if (!concatCall.empty() && concatCall.back() && previous &&
            (isChar(sql, *previous, '(') || isChar(sql, *previous, ','))) {
            size_t j = i + 1;
            while (j < tokens.size() && (blank(sql, tokens[j]) || (tokens[j].kind == SqlTokenKind::Opaque &&
                                                                       sql[tokens[j].begin] != u'\'')))
                ++j;
            if (j < tokens.size() && (isChar(sql, tokens[j], ',') || isChar(sql, tokens[j], ')')))
                out.sql += QStringLiteral("::text");
        }
        previous = &t;
    }
    return out;
}

} // namespace dx::mw
