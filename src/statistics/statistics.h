#pragma once
// The statements of the sales and document statistics, over the server's statistics functions,
// with what each screen's criteria bind; the lookup of one book; and the ranking's footer figures.
// Nothing here needs a window, so the tests call it directly.
#include "bases/pattern/patternservices.h"
#include "platform/middleware/sqlrequest.h"

#include <QString>
#include <QStringList>
#include <QVariant>

namespace dx::statistics {

// The comparisons "부수지정" offers, in the combo's order; the first is the preset.
QStringList QtyOperators();

// Period sales lines. An empty publisher lists the whole group; an empty warehouse every class.
struct SalesLinesCriteria {
    QString grpCode;
    QString pubCode;
    QString fromDate, toDate; // "YYYYMMDD", inclusive
    QString inGb;
    QString custName; // a part of the partner's name, as typed
    QString barCode;  // the first digits of a barcode
    QVariant codes;   // the chosen books as one array; NULL: every book
    QString qtyOperator;
    double qty = 0;
};
mw::SqlRequest SalesLinesSql(const SalesLinesCriteria& c);

// The book statistics with a breakdown per row: one publisher, a period, a warehouse (empty:
// every class) and a title part.
struct BookStatsCriteria {
    QString pubCode;
    QString fromDate, toDate;
    QString inGb;
    QString bookName;
};
// The day after toDate, at whose start the end stock of the sales by book is read.
QString DayAfter(const QString& ymd);
mw::SqlRequest BookSalesSql(const BookStatsCriteria& c);
mw::SqlRequest BookSalesPartnersSql(const BookStatsCriteria& c, const QString& goodCode);
mw::SqlRequest BookReturnsSql(const BookStatsCriteria& c);
mw::SqlRequest BookReturnsPartnersSql(const BookStatsCriteria& c, const QString& goodCode);
mw::SqlRequest BookRecyclingSql(const BookStatsCriteria& c);
mw::SqlRequest BookRecyclingDaysSql(const BookStatsCriteria& c, const QString& goodCode);
// Outbound by distribution class 2 of the group, by day with a total row, and the partners
// behind a day or (fromDate to toDate) the whole period.
mw::SqlRequest Class2OutboundSql(const QString& grpCode, const QString& fromDate, const QString& toDate);
mw::SqlRequest Class2PartnersSql(const QString& grpCode, const QString& fromDate, const QString& toDate);

// The period document lists. An empty publisher lists the whole group.
struct DocListCriteria {
    QString grpCode;
    QString pubCode;
    QString fromDate, toDate;
    QString inGb;     // empty: every class (returns, inbound)
    QString custName; // returns
    QString bookName;
    QString inType; // inbound; empty: every type
    QString gub;    // changed lines: "D" deleted, "U" modified
};
mw::SqlRequest PeriodReturnsSql(const DocListCriteria& c);
mw::SqlRequest PeriodInboundSql(const DocListCriteria& c);
mw::SqlRequest LineChangesSql(const DocListCriteria& c);
mw::SqlRequest NoOrdersSql(const QString& grpCode, const QString& day);
mw::SqlRequest PeriodRecyclingSql(const DocListCriteria& c);
mw::SqlRequest PeriodWrappingSql(const DocListCriteria& c);

// One book's sales by partner with the subtotal and total rows.
mw::SqlRequest PartnerSalesSql(const QString& pubCode, const QString& goodCode, const QString& fromDate,
                               const QString& toDate, const QString& inGb);
// The lookup of the publisher's books in use whose title contains the typed part (both without
// blanks and upper-cased), layout "GOOD_MST_VIEW".
pattern::FindRequest BookLookup(const QString& pubCode, const QString& typed);
mw::SqlRequest BookNameSql(const QString& pubCode, const QString& goodCode);
mw::SqlRequest BookCodeSql(const QString& pubCode, const QString& bookName);

// The outbound ranking: the first `ranks` groups.
mw::SqlRequest RankingSql(const QString& pubCode, const QString& fromDate, const QString& toDate, const QString& locGu,
                          int ranks);

// part as a per cent of whole, rounded to three decimals with ties to the even neighbour; 0 when
// either is 0.
double ShareOf(double part, double whole);
// A share as the ranking's footer writes it: "#0.###(%)".
QString ShareText(double share);

// The ranking's footer: the six summed columns (MC_QTY, MC_AMT, MC_PRICE, SUB_AMT, BP_QTY,
// BP_AMT), the rows shown against the period totals of every group.
struct RankingFooter {
    double shown[6] = {};  // the shown rows' sums (line 1)
    double others[6] = {}; // the totals less line 1 (line 2)
    double totals[6] = {}; // the period totals (line 3)
    QString shownShare, othersShare, totalShare;
};
inline const char* const kRankingSums[6] = {"MC_QTY", "MC_AMT", "MC_PRICE", "SUB_AMT", "BP_QTY", "BP_AMT"};
inline const char* const kRankingTotals[6] = {"TMC_QTY", "TMC_AMT", "TMC_PRICE", "TSUB_AMT", "TBP_QTY", "TBP_AMT"};
// shown: the sums of the rows shown; totals: the totals of the first row (none without rows).
RankingFooter MakeRankingFooter(const double (&shown)[6], const double (*totals)[6]);

} // namespace dx::statistics
