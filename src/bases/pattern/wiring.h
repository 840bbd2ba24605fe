#pragma once
// The pattern's services over the program's own pieces: the data module's session and shared
// queries, the message and working pop-ups, the common styling, the grid's empty look and the
// spreadsheet export. PatternServices() starts with these; tests that replaced them put them back
// with InstallPatternServices().
#include "bases/pattern/patternservices.h"

namespace dx::mw {
class Query;
}

namespace dx::pattern {

Services WiredServices();
void InstallPatternServices();

// The middleware query behind a dataset the wired services made (null for any other dataset).
mw::Query* QueryOf(PatternDataset& data);

} // namespace dx::pattern
