/*
 * Has the database format its own clock as text, through the one-value query service.
 */
#include "bases/pattern/servertime.h"

#include "bases/pattern/patternservices.h"

namespace dx::pattern {

QString ServerNowText() {
    return PatternServices().getSqlValue(
        mw::SqlRequest(QStringLiteral("SELECT to_char(LOCALTIMESTAMP(0), 'YYYY-MM-DD HH24:MI:SS')")));
}

} // namespace dx::pattern
