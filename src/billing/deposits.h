#pragma once
// The publishers' deposits (DX_PAYMENT_TBL): the list's and the dialog's queries and the logical
// delete.
#include "platform/middleware/sqlrequest.h"

#include <QString>

namespace dx::billing {

// The live deposits of the group's publishers dated from..to ("YYYYMMDD"), with the publisher's
// name and the last editor's; the name filter as "contains"; by date.
mw::SqlRequest DepositListSql(const QString& grpCode, const QString& fromDate, const QString& toDate,
                              const QString& pubName);
// One live deposit by its key "PUB_CODE^PAY_DATE^PAY_NUM" (no row for the placeholder).
mw::SqlRequest DepositLoadSql(const QString& shareKey);
// The next number of a publisher and date, from the server (which keeps it locked until the
// transaction ends).
mw::SqlRequest NewPayNumSql(const QString& pubCode, const QString& payDate);
// Marks a deposit deleted (CANCEL_YN 'Y'); the server stamps the user and the time.
mw::SqlRequest CancelDepositSql(const QString& pubCode, const QString& payDate, const QString& payNum);
// The group's publishers for the deposit dialog's lookup: trading or not, never the firm's own.
mw::SqlRequest DepositPublisherCodeSql(const QString& grpCode, const QString& pubName);

} // namespace dx::billing
