#pragma once
// Receipts and issues by book: the criteria the three screens share and their statements (by day,
// by period, by document), over the server's movement functions, and the partners behind a day.
#include "bases/pattern/patternservices.h"
#include "platform/middleware/sqlrequest.h"

#include <QString>
#include <QStringList>
#include <QVariant>

namespace dx::inquiries {

struct StockMovesCriteria {
    QString pubCode;
    QString locGu;
    QString fromDate, toDate; // "YYYYMMDD", inclusive
    QVariant codes;           // the chosen books as one array; NULL: every book
    bool unusedOut = false;   // books not in use left out
};

// One row per book, price and day with a movement, after the carry-over row dated the day before.
mw::SqlRequest BookStockDaysSql(const StockMovesCriteria& c);
// One row per book and price: carry-over, movements, closing stock, its value, converted copies.
mw::SqlRequest BookStockPeriodSql(const StockMovesCriteria& c);
// One row per book, price, day and outbound or return document (receipts and transfers of a day
// together), with the partner.
mw::SqlRequest BookStockDocsSql(const StockMovesCriteria& c);

// The partners behind one row's day: its publisher's and warehouse's outbound and returns of the
// book that day (layout "PCP0050", always shown).
pattern::FindRequest DayPartnersLookup(const QString& pubCode, const QString& locGu, const QString& goodCode,
                                       const QString& trxDate);

} // namespace dx::inquiries
