#pragma once
// The outbound slips of a period as printed pages: the list a screen shows, the groups a print
// run walks (publishers, or firm-wide partners), the rows of one group as print rows, and how a
// group's rows fall onto pages of a fixed number of rows.
#include "platform/middleware/sqlrequest.h"
#include "reports/outboundslipforms.h"

#include <QList>
#include <QStringList>
#include <functional>
#include <QString>
#include <vector>

namespace dx::mw {
class Connection;
}

namespace dx::dayoutbound {

inline constexpr int kSlipRowsPerPage = 40;
inline constexpr int kReceiptRowsPerPage = 36;

struct SlipCriteria {
    QString grpCode;
    QString fromDate, toDate; // YYYYMMDD
    QString pubCode;          // empty: every publisher of the group
    QString salType;          // empty or "0": every distribution class
    QString deliGubun;        // empty or "0": every delivery class
};

mw::SqlRequest SlipListSql(const SlipCriteria& c);
mw::SqlRequest SlipGroupsSql(const SlipCriteria& c);
mw::SqlRequest SlipPageSql(const SlipCriteria& c, const QString& pubCode);

struct ReceiptCriteria {
    QString grpCode;
    QString fromDate, toDate;
    QString puchCode;  // empty: every firm-wide partner
    QString storeGb;   // empty or "0": every store class
    QString deliGubun; // empty or "0": delivery classes '3' and '4'
};

mw::SqlRequest ReceiptListSql(const ReceiptCriteria& c);
mw::SqlRequest ReceiptGroupsSql(const ReceiptCriteria& c);
mw::SqlRequest ReceiptPageSql(const ReceiptCriteria& c, const QString& puchCode);

// The rows of one publisher's slip pages, numbered from 1.
std::vector<SlipPaperRow> SlipRows(mw::Connection& db, const SlipCriteria& c, const QString& pubCode);

struct ReceiptGroup {
    QString puchCode, puchName, region, tel, fax, address;
};
std::vector<ReceiptPaperRow> ReceiptRows(mw::Connection& db, const ReceiptCriteria& c, const ReceiptGroup& g);

// What a print run did: the groups it found, the pages it printed, and the groups that had no
// rows when their turn came (skipped; the later groups still print).
struct PrintRunResult {
    int groups = 0;
    int pages = 0;
    QStringList emptyGroups;
};
// Every group's pages, one call of printPage a page (each its own print job); the form is filled
// for that page.
using PrintPage = std::function<void(const FormReport& page)>;
PrintRunResult PrintSlipPages(mw::Connection& db, const SlipCriteria& c, const PrintPage& printPage);
PrintRunResult PrintReceiptPages(mw::Connection& db, const ReceiptCriteria& c, const PrintPage& printPage);

} // namespace dx::dayoutbound
