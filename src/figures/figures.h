#pragma once
// The month and day figures: the criteria and statements of book transactions by period and by
// month, the daily receipts-and-issues sheet and the daily outbound figures, over the server's
// figure functions (which find the base month themselves), and the pieces of the daily outbound's
// footers and printed summary that are computed here.
#include "platform/middleware/sqlrequest.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>
#include <utility>

namespace dx::figures {

struct BookTrxCriteria {
    QString pubCode;
    QString locGu;          // "0": every warehouse
    QString from, to;       // "YYYYMMDD" days, or "YYYYMM" months for the monthly figures
    QVariant codes;         // the chosen books as one array; NULL: every book
    bool unusedOut = false; // books not in use left out
};

// Per book and price: the period's measures, the cumulative totals and the opening and closing
// good stock.
mw::SqlRequest BookTrxPeriodSql(const BookTrxCriteria& c);
// Per book, price and month, each book's subtotal and the grand total last.
mw::SqlRequest BookTrxMonthsSql(const BookTrxCriteria& c);
// Per warehouse, book and price: the day's, the month's so far and the whole month's movements.
mw::SqlRequest DailySheetSql(const QString& pubCode, const QString& locGu, const QString& day);
// One row per day of the period; the converted books of the period.
mw::SqlRequest DailyOutboundSql(const QString& pubCode, const QString& fromDate, const QString& toDate);
mw::SqlRequest DailyOutboundBooksSql(const QString& pubCode, const QString& fromDate, const QString& toDate);

// The seven measures of the monthly figures, in the footer's order.
const QStringList& MonthMeasures();

// The first and the last day of a month "YYYYMM"; nothing when the text is not a valid month.
std::optional<std::pair<QDate, QDate>> MonthPeriod(const QString& yyyymm);
// "YYYY-MM-DD ~ YYYY-MM-DD".
QString PrintPeriod(const QDate& from, const QDate& to);
// A column's sum over the days divided by the number of days, the half to the even neighbour, as
// "#,##0"; "0" without days.
QString DailyAverage(double sum, int days);
// "#,##0".
QString Whole(double value);
// A number as plain text (0.3, 12).
QString Plain(double value);

// The name proposed for the image of the report: the month, "월(", the publisher, ")일자별출고현황",
// with the characters a file name cannot hold removed, so that it stays in the chosen folder.
QString ImageFileName(const QString& yyyymm, const QString& publisher);

// "총출고부수 : N - M(직송) = N-M", or only N when M is 0.
QString TotalOutboundLine(double converted, double direct);

struct ConvertedBook {
    QString bookName;
    double changeNum = 0;
    double qty = 0;
    double hqty = 0;
};
// The conversion block of the printed summary: the three counts (empty when there is no book) and
// the first nineteen book lines, by label name.
QHash<QString, QString> ConversionLabels(const QList<ConvertedBook>& books);

} // namespace dx::figures
