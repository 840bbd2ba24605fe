#pragma once
#include <QString>
#include <QStringList>

namespace dx::mw {

// SQL written with :NAME parameters, turned into PostgreSQL's $n form.
struct TranslatedSql {
    QString sql;       // the text with every :NAME replaced by $n
    QStringList names; // names[i] is the upper-cased name bound to $(i+1)
};

// Replaces :NAME (a letter or underscore, then letters, digits, underscores) by $n. String
// literals ('..', E'..' with backslash escapes, $tag$..$tag$), comments (-- and nested /* */),
// quoted identifiers and :: casts are left untouched. Names are case-insensitive and a name used
// twice maps to the same $n. A parameter that is a whole argument of CONCAT or CONCAT_WS is sent as text
// ($n::text): nothing else there would give it a type.
TranslatedSql translateParams(const QString& sql);

} // namespace dx::mw
