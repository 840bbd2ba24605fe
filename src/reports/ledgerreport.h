#pragma once
// The printed partner ledger "매 출 처 원 장" in its three forms: one partner (TPCR0010F), a
// partner group (TPCR0210F) and one partner line by line (TPCR0230F). The page header with the
// publisher, the partner and the period, the ledger's rows in the order they come, a footer after
// each month with its sums, the summary of the screen's totals and the page footer with the
// printing date, the user and the page. The balances can be left out.
#include "platform/report/report.h"

#include <QString>
#include <memory>
#include <vector>

namespace dx {

enum class LedgerForm { Partner, Group, Detailed };

// One row of the ledger's result, as the screen's query gives it.
struct LedgerRow {
    QString trxDate; // "YYYYMMDD"
    QString trxNum;
    QString gubn;
    QString itemName;
    QString comments;
    double qty = 0;     // TOT_QTY (partner and group), QTY (detailed)
    double outRate = 0; // detailed only
    double aa = 0, bb = 0;              // the sales and returns columns of the partner and group forms
    double mc = 0, bi = 0, sg = 0, ct = 0; // sales, returns, collections, adjustments
    double gm = 0;                      // the running balance
};

struct LedgerPrint {
    LedgerForm form = LedgerForm::Partner;
    QString pubName;   // ql_sangho
    QString partner;   // f00_003: the partner's (group's) name as the screen shows it
    QString groupCode; // f00_002, group form only
    QString period;    // f00_001: "YYYY-MM-DD ~ YYYY-MM-DD"
    QString tel, fax;  // f_tel, f_fax
    QString address;   // ql_address, partner and detailed forms
    QString userName;  // f_name
    QString printedAt; // the date and time of printing
    bool hideBalance = false; // "잔고 미출력": no running, opening or closing balance
    // The summary, the screen's totals.
    double netSales = 0, collected = 0, adjusted = 0, opening = 0, closing = 0;
    std::vector<LedgerRow> rows;
};

// A printed line: a row of the ledger or, after a month's last row, that month's footer. Every
// line counts; the rule under a row is shown on every fifth count, so a footer takes a count too.
struct LedgerLine {
    int row = -1;   // the ledger row, -1 for a month footer
    QString month;  // footer: "YYYYMM"
    double net = 0, ct = 0, sg = 0; // footer: the month's net sales, adjustments and collections
    bool rule = false;
};
std::vector<LedgerLine> LedgerLines(const std::vector<LedgerRow>& rows);

// "YYYY년 MM월 누계" of a footer's month.
QString LedgerMonthCaption(const QString& yyyymm);

// The form's geometry in millimetres, for whoever needs to find a line on the page.
inline constexpr double kLedgerMarginMm = 10;
inline constexpr double kLedgerHeaderMm = 42; // the page header with the column captions
inline constexpr double kLedgerRowMm = 5.5;   // a row and a month footer

std::unique_ptr<BandReport> TPCR0010F(const LedgerPrint& print);
std::unique_ptr<BandReport> TPCR0210F(const LedgerPrint& print);
std::unique_ptr<BandReport> TPCR0230F(const LedgerPrint& print);
// The form of print.form.
std::unique_ptr<BandReport> LedgerReport(const LedgerPrint& print);

// The proposed file name (without ".pdf") of a ledger's PDF: "<to-date YYYY-MM-DD>일자=<publisher>
// (<partner or group>)매출처원장", "(그룹)" or "(도서별)" after it for the group and detailed forms.
// The names are cleaned of path separators, characters no file name may hold and control
// characters, so the file stays in the folder it is saved into.
QString LedgerPdfName(LedgerForm form, const QString& toDateYmd, const QString& pubName, const QString& partner);

} // namespace dx
