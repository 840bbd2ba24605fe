#pragma once
// The rate cards (DX_BILL_MST) and the group's parcel rates (DX_BILL_DELIVERY): their queries and
// the items of a card as the list, the dialog and the printed card show them.
#include "platform/middleware/sqlrequest.h"

#include <QList>
#include <QString>

namespace dx::billing {

// One amount of a rate card: its column, its group box ("보관수수료", ...), its caption, and
// whether it may carry two decimals.
struct RateItem {
    const char* field;
    const char16_t* group;
    const char16_t* caption;
    bool decimals;
};
const QList<RateItem>& RateItems();

// The list of the group's rate cards: the card, the publisher's name, the last editor, the two
// common-code names and the contract period; the name filter as "contains"; publishers no longer
// trading only on request.
mw::SqlRequest RateCardListSql(const QString& grpCode, const QString& pubName, bool includeRetired);
// The longest name of a common-code type, as wide as a list column of its names must be.
mw::SqlRequest LongestCodeNameSql(const QString& typeCode);
// One card with its publisher's name (the dialog's row; no row for the placeholder key).
mw::SqlRequest RateCardLoadSql(const QString& pubCode);
// 1 when the publisher has a card already.
mw::SqlRequest RateCardExistsSql(const QString& pubCode);
// The group's publishers by (part of) a name, and the exact-name resolution of a typed name.
mw::SqlRequest PublisherNameSql(const QString& grpCode, const QString& pubCode);
mw::SqlRequest PublisherCodeSql(const QString& grpCode, const QString& pubName);
// The group's parcel-rate row.
mw::SqlRequest ParcelRatesLoadSql(const QString& grpCode);
mw::SqlRequest ParcelRatesExistSql(const QString& grpCode);
// One card for its print-out: the card, the publisher's name, the month as "YYYY.MM" (BIL_DATE)
// and the billing type's name (GUBUN_NAME).
mw::SqlRequest RateCardPrintSql(const QString& pubCode);

} // namespace dx::billing
