#pragma once
// The publisher's daily outbound "출판사 일자별 출고현황", A4 landscape: a line per day with the
// copies out by delivery and settlement kind, the amounts and the stock at the end of the day;
// then the plain and converted totals as the screen's footers show them, the converted books and
// the total outbound line.
#include "platform/report/report.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace dx {

// One day: "MM-DD" and the twenty figures in the order of DailyOutboundFields().
struct DailyOutboundDay {
    QString mmdd;
    std::vector<double> values;
};

struct DailyOutboundPrint {
    QString pubName;   // ql_pub_name
    QString period;    // ql_date
    QString printedAt; // the date and time of printing
    std::vector<DailyOutboundDay> days;
    // The summary's labels by name (Qr_Chulgo_i ... Qr_tot_qty, Qr_hbook1 ... Qr_hbook19); a label
    // not given prints empty.
    QHash<QString, QString> labels;
};

// The fields of the daily query printed after the day, in column order.
const std::vector<QString>& DailyOutboundFields();
// The names of the total labels of line 1 and line 2 under the copy columns (fifteen each), in
// column order.
const QStringList& DailyOutboundPlainLabels();
const QStringList& DailyOutboundConvertedLabels();
// The nineteen converted books the summary has room for.
inline constexpr int kDailyOutboundBookLines = 19;

std::unique_ptr<BandReport> TPCR0190F(const DailyOutboundPrint& print);

} // namespace dx
