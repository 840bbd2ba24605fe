#pragma once
// The statement print queue (the slips of each user's latest print run) and its history (the rows
// earlier runs moved out), without a window: the two list queries and the statement-printed flag
// set or cleared for ticked slips. TPBP0210F and TPBP0230F call these.
#include "platform/middleware/sqlrequest.h"

#include <QDate>
#include <QStringList>

namespace dx::outbound {

// The user's queue, in print order, numbered from 1 (R_NO), every row unticked (CHK_YN "N").
mw::SqlRequest PrintQueueSql(const QString& userId);
// The rows moved out of the queues of the group's users that were printed on the day: from its
// midnight up to, not including, the next one.
mw::SqlRequest PrintHistorySql(const QString& grpCode, const QDate& day);

// One ticked row of the queue.
struct QueuedSlip {
    QString headerId;
    QString jipYn; // as the list shows it
};
struct FlagResult {
    int changed = 0; // slips whose flag was set
    int skipped = 0; // already so, or no longer in the user's queue
    int failed = 0;  // statements that failed
};
// Sets JIP_YN to flag ("Y" or "N") on every slip whose list value differs and that is still in the
// user's queue; one statement per slip, outside a transaction, so a failure leaves that slip as it
// was and the others are still done.
FlagResult SetStatementFlag(const QList<QueuedSlip>& slips, const QString& flag, const QString& userId);

} // namespace dx::outbound
