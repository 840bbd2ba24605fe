#pragma once
// The queries of the bill screens: the month's bill list, the bill's daily lines and charges for
// the edit dialog and the print-out, the bill inquiry with its subtotals, the two ledgers and the
// tax-invoice sheet; and the calls of the bill procedures. Every value is bound.
#include "platform/middleware/sqlrequest.h"

#include <QString>
#include <QStringList>

namespace dx::billing {

// The bills of a month of the group's publishers that have a rate card; the name as "contains".
mw::SqlRequest BillListSql(const QString& closMont, const QString& grpCode, const QString& pubName);
// The daily basis rows of a bill (the edit dialog's grid), by day.
mw::SqlRequest BillDaysSql(const QString& closMont, const QString& pubCode, const QString& fromDate,
                           const QString& toDate);
// One bill row.
mw::SqlRequest BillRowSql(const QString& closMont, const QString& pubCode);
// The print-out's daily lines: one per day and a last "합 계" line (ROLLUP), stock as averages.
mw::SqlRequest BillPrintDaysSql(const QString& closMont, const QString& pubCode, const QString& fromDate,
                                const QString& toDate);
// The print-out's bill row with the box texts and the six subtotals.
mw::SqlRequest BillPrintRowSql(const QString& closMont, const QString& pubCode);
// The bills of a range of months, a "소 계" line after each publisher's and a "총 계" line last.
mw::SqlRequest BillInquirySql(const QString& fromMonth, const QString& toMonth, const QString& grpCode,
                              const QString& pubName);
// One publisher's bills and deposits with the running balance, deposits before bills within a day.
mw::SqlRequest PublisherLedgerSql(const QString& pubCode);
// Per publisher of the group: opening balance, charges and payments of the months, closing balance.
mw::SqlRequest PeriodLedgerSql(const QString& fromMonth, const QString& toMonth, const QString& grpCode,
                               const QString& pubName, bool tradingOnly);
// The tax-invoice sheet's 59 columns for the bills of a month.
mw::SqlRequest TaxSheetSql(const QString& closMont, const QString& grpCode);

// The procedures: each answers ERR_MSG ("OK" or the message to show).
// The run in steps the client drives in one transaction: the start (checks, the month's lock, the
// month's bills removed), the publishers to bill ("," joined, in order) and one step of a block
// of them. Each step stays far inside the statement time-out.
inline constexpr int kBillRunBlock = 20;
mw::SqlRequest BillRunStartSql(const QString& closMont, const QString& grpCode, const QString& empNo);
mw::SqlRequest BillRunPubsSql(const QString& closMont, const QString& grpCode, const QString& empNo);
mw::SqlRequest BillRunStepSql(const QString& closMont, const QString& grpCode, const QString& empNo,
                              const QStringList& pubCodes);
mw::SqlRequest BillReworkSql(const QString& closMont, const QString& pubCode, const QString& grpCode,
                             const QString& empNo, const QString& startDate, const QString& endDate);
mw::SqlRequest BillDeleteSql(const QString& closMont, const QString& pubCode, const QString& empNo);
// true/false: the typed text is the deletion password (the server compares; nothing comes back).
mw::SqlRequest DeletePasswordSql(const QString& typed);
// How many of the group's bills of a month were changed by hand after they were made.
mw::SqlRequest EditedBillCountSql(const QString& closMont, const QString& grpCode);
// The month before the server's date, "YYYYMM".
mw::SqlRequest PreviousMonthSql();

} // namespace dx::billing
