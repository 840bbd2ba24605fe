#pragma once
// The bill row's figures as the bill list and the bill inquiry show them, in their order and
// with their captions: the totals, each family's quantity, rate and amount, the single charges.
#include <QList>
#include <QString>

namespace dx::billing {

struct BillColumn {
    enum Kind { Number, FineRate, Text };
    QString field;
    QString caption;
    Kind kind = Number;
    int width = 90;
};

// The display formats of the figures: whole numbers, and the extra-storage rate with its two
// decimals.
inline const QString kBillNumberFormat = QStringLiteral(",0.;-,0.");
inline const QString kBillFineRateFormat = QStringLiteral(",0.##.;-,0.##.");

// From "당월합계" to "기타청구금액"; the wrapping family only where withWrapping (the inquiry
// leaves it out).
QList<BillColumn> BillFigureColumns(bool withWrapping);

} // namespace dx::billing
