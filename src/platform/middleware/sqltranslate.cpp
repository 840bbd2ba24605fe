#include "platform/middleware/sqltranslate.h"

#include "platform/middleware/sqlscan.h"

namespace dx::mw {

TranslatedSql translateParams(const QString& sql) {
    TranslatedSql out;
    out.sql.reserve(sql.size() + 16);
    for (const SqlToken& t : ScanSql(sql)) {
        if (t.kind != SqlTokenKind::Param) {
            out.sql += QStringView(sql).mid(t.begin, t.end - t.begin);
            continue;
        }
        qsizetype index = out.names.indexOf(t.name);
        if (index < 0) {
            out.names.append(t.name);
            index = out.names.size() - 1;
        }
        out.sql += u'$';
        out.sql += QString::number(index + 1);
    }
    return out;
}

} // namespace dx::mw
