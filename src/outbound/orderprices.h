#pragma once
// The prices of order lines as the order intake and the order imports work them out: whole
// currency units, an exact half rounded to the even neighbour.

namespace dx::orders {

// A value rounded to a whole number, an exact half to the even neighbour (812.5 gives 812).
double RoundHalfEven(double value);

// The net unit price: price x rate / 100 rounded half to even; 0 when the rate is 0.
double NetPrice(double price, double outRate);

} // namespace dx::orders
