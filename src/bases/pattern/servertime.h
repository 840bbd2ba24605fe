#pragma once
// The server's clock for what the printed forms show as their printing time.
#include <QString>

namespace dx::pattern {

// The server's current date and time (never the workstation's) as "yyyy-MM-dd hh:mm:ss", read
// through the pattern's one-value query. Failures throw.
QString ServerNowText();

} // namespace dx::pattern
