#pragma once
// The publisher and partner lookup fields as the document screens wire them: the lookup request
// for the typed text and the exit re-check of a typed name against its code.
#include <QString>
#include <functional>

namespace dx::pattern {
class LookupField;
}

namespace dx::docbase {

// A publisher of the user's group that is not the firm's own and is in use. onCodeTyped runs when a
// typed code is resolved to its name (a dialog lets go of what belonged to the publisher before);
// onOtherName when the exit re-check finds a typed name that is not the held code's (another
// publisher, or none).
void WirePublisherLookup(pattern::LookupField* field, std::function<void()> onCodeTyped = {},
                         std::function<void()> onOtherName = {});
// An active partner of the publisher that pubCode gives at the time of the lookup.
void WirePartnerLookup(pattern::LookupField* field, std::function<QString()> pubCode);

} // namespace dx::docbase
