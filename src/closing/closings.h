#pragma once
// The month closings of a publisher: the stock closing (DX_STOCK_MONTH through
// DX_STOCK_MONTH_CLOSE), the ledger closing (IO_CLOSE_CUST through IO_CLOSE_CUST_CONF) and the
// opening balances (IO_CLOSE_CUST rows of the month before the publisher's start). The lists, the
// procedures and the opening balances' save are here, callable without a window; values are bound.
#include "bases/pattern/listscreen.h"
#include "closing/closingtexts.h"
#include "platform/grid/gridtypes.h"
#include "platform/middleware/sqlrequest.h"

#include <QDate>

namespace dx::closings {

// "YYYYMM" of the month before the server's date.
QString PreviousMonth(const QDate& serverToday);

// The closed stock of the month in one warehouse class with the book and the last editor.
mw::SqlRequest StockSql(const QString& pubCode, const QString& month, const QString& locGu);
QList<pattern::ListColumn> StockColumns();
// The closed balances of the month with the partner's and the last editor's names (a partner
// missing from the partner master, or an editor gone, is still listed).
mw::SqlRequest LedgerSql(const QString& pubCode, const QString& month);
QList<pattern::ListColumn> LedgerColumns();

// The procedures; each answers its message ("OK" on success).
QString CloseStock(const QString& month, const QString& pubCode);
QString CloseLedger(const QString& month, const QString& pubCode);

// The data closing: the month rows of the year of `month` ("YYYYMM") with the last editor's name,
// the status codes (DX_LOOKUPS "STATUS_CODE" in their order), a month row's new status with who
// and when, and the finish of a month set to "N" (IO_CLOSE_FINISH, its answer).
mw::SqlRequest DataClosingSql(const QString& pubCode, const QString& month);
QList<grid::ListItem> StatusCodes();
void SaveMonthStatus(const QString& period, const QString& pubCode, const QString& status);
QString FinishMonth(const QString& period, const QString& pubCode);
inline const QString closedStatus = QStringLiteral("N");

// The opening balances: the publisher's opening date (the last day of the month before its start
// date; the default start date when it has none) and the list of every partner with its balance
// of that month.
QDate OpeningDate(const QString& pubCode, const QString& defaultStart);
mw::SqlRequest OpeningSql(const QString& pubCode, const QString& month, const QString& custName);
QList<pattern::ListColumn> OpeningColumns();
struct Balance {
    QString custCode;
    double amount;
};
// Writes the month's balances in one transaction (0 deletes a partner's row, any other amount
// writes it); a failure rolls every row back and throws. Then closes the next month (outside the
// transaction) and answers the closing's message.
QString SaveOpeningBalances(const QString& pubCode, const QString& month, const QList<Balance>& balances);

} // namespace dx::closings
