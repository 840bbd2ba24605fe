#pragma once
// The publisher's bill "청  구  서": the head with the publisher and the period, one line per day
// of the period with a grey total line, the table of charges with its subtotals, the month's
// totals and the firm's closing lines.
#include "platform/report/report.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

namespace dx {

// One line of the daily table: its first cell (the day, or "합 계") and the fourteen figures in
// the order of the table's columns.
struct BillDayLine {
    QString label;
    std::vector<double> values;
    bool total = false;
};

struct BillPrint {
    QString pubName;   // ql_pub_name
    QString guljae;    // ql_guljae: "결재일:" + the payment day
    QString period;    // ql_date: "yyyy-mm-dd ~ yyyy-mm-dd"
    QString lastDate;  // ql_last_date: "yyyy년 mm월 dd일"
    QString printedAt; // the printing date and time
    QHash<QString, QVariant> bill;  // the bill row with its computed columns, by upper-case field
    std::vector<BillDayLine> days;
    // The closing lines: settings of the installation.
    QString firmName;
    QString bankAccount;
    QString headName;
    QString address;
};

// The captions of the daily table's columns after "일자".
const std::vector<QString>& BillDayColumns();
// The fields of the daily query in the order of BillDayColumns.
const std::vector<QString>& BillDayFields();
// The widths of those columns in millimetres.
std::vector<double> BillDayColumnWidthsMm();

std::unique_ptr<BandReport> TPDR0020F(const BillPrint& bill);

} // namespace dx
