#pragma once
// The trading-partner field of the order dialogs: the single-pick lookup over the publisher's
// active partners, the refusal of a partner that may not ship, and the re-check of a typed name.
#include "outbound/outboundtexts.h"

#include <QString>

namespace dx::orders {

namespace texts {
inline const QString& noOutbound = outboundtexts::partnerBlocked;
inline const QString& askAdmin = outboundtexts::askAdmin;
// %1: the partner's name.
inline const QString askMatchPartner = QStringLiteral("[ %1 ] 거래처로 매칭 처리하시겠습니까?");
} // namespace texts

// The refusal shown for a partner with CUST_STATUS "2".
QString NoOutboundText();

// Opens the lookup with typed as a "contains" filter. A taken row sets code and name; a partner
// that may not ship is refused with NoOutboundText() and clears both. True when a partner was
// taken.
bool PickPartner(const QString& pubCode, const QString& typed, QString& code, QString& name);

// The exit re-check: keeps the pair when name is still the partner's name, else takes the
// partner whose name is exactly the text, clearing both when there is none.
void RecheckPartner(const QString& pubCode, QString& code, QString& name);

} // namespace dx::orders
