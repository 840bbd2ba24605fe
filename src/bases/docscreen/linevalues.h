#pragma once
// The value rules of a priced document line that outbound slips and returns share: the net unit
// price from a rate, the amount and the VAT of a line.
#include <QString>

namespace dx::docbase {

// PRICE x OUT_RATE / 100 rounded to a whole number, a half to the even neighbour; 0 at rate 0.
double NetPrice(double price, double rate);
// QTY x OUT_PRICE, not rounded.
double LineAmount(double qty, double outPrice);
// The VAT of a taxable line from the database's FN_VAT_AMT; 0 when not taxable.
double LineVat(const QString& taxYn, double outPrice, double qty);

} // namespace dx::docbase
