#pragma once
// The arithmetic and the input rules of the publishers' bills, without a window: the amounts of
// rate times quantity, the tax, the month's totals, the dates typed for a re-work, the bill's
// PDF file name, and the columns of the tax-invoice sheet.
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

namespace dx::billing {

// The twenty rate-and-quantity families of a bill: rate, quantity and amount columns.
struct ItemPair {
    const char* rate;
    const char* qty;
    const char* amount;
};
extern const std::array<ItemPair, 20> kItemPairs;
// The 27 amount columns whose sum is the month's sum (CH_HAP_AMT).
extern const std::array<const char*, 27> kSumAmounts;

// rate x quantity in whole won, an exact half to the even neighbour (2.5 x 1 gives 2, 3.5 x 1
// gives 4). Rates carry at most two decimals and quantities are whole: both are worked in exact
// hundredths, never in binary floating point.
std::int64_t ItemAmount(double rate, double qty);
// sum / count rounded to a whole number, an exact half to the even neighbour; 0 for no rows.
std::int64_t AverageHalfEven(std::int64_t sum, std::int64_t count);
// Ten per cent of the month's sum, truncated toward zero (999 gives 99, -12,345 gives -1,234).
std::int64_t VatAmount(std::int64_t sum);

struct BillTotals {
    std::int64_t hap = 0;     // CH_HAP_AMT
    std::int64_t vat = 0;     // CH_VAT_AMT
    std::int64_t tot = 0;     // CH_TOT_AMT
    std::int64_t totSum = 0;  // CH_TOT_SUM
};
// The totals from the 27 amounts (in kSumAmounts order) and the arrears; no tax when excluded.
BillTotals ComputeTotals(const std::array<std::int64_t, 27>& amounts, std::int64_t misu, bool vatExcluded);

// The re-work items of the bill list's pop-up menu.
enum class Rework { Plain, NewStart, NewEnd, NewPeriod };
struct ReworkDates {
    bool ok = false;
    QString start;
    QString end;
    QString message;  // shown when not ok; empty for a silent stop
};
// Checks what was typed into the re-work's input box (trimmed first). cancelled is true when the
// box was closed without OK, which stops silently like an empty answer; a typed "X" is a text
// like any other and gets its message.
ReworkDates CheckReworkAnswer(Rework kind, const QString& answer, bool cancelled);

// "<CLOS_MONT>월(<PUB_NAME>)청구서" cleaned for a file name: no path separators, no characters
// a file name may not hold, no control characters, no leading dots.
QString BillFileBase(const QString& closMont, const QString& pubName);
// The PDF path of a bill inside folder; always a file directly in that folder.
QString BillPdfPath(const QString& folder, const QString& closMont, const QString& pubName);

} // namespace dx::billing
