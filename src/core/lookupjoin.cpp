/*
 * Fills the join in a single arg() call, so placeholders inside an argument are not replaced
 * again.
 */
#include "core/lookupjoin.h"

namespace dx {

QString LookupJoin(const QString& alias, const QString& type, const QString& codeColumn) {
    return QStringLiteral("  LEFT JOIN DX_LOOKUPS %1 ON %1.TYPE_CODE = '%2' AND %1.LOOKUP_CODE = %3")
        .arg(alias, type, codeColumn);
}

} // namespace dx
