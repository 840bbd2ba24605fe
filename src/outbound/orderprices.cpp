#include "outbound/orderprices.h"

#include <cmath>

namespace dx::orders {

double RoundHalfEven(double value) {
    // The values are whole currency units times rates of two decimals: settle the binary error
    // first so that 812.5 is a half and not 812.4999....
    const double v = std::round(value * 1e6) / 1e6;
    const double f = std::floor(v);
    const double d = v - f;
    if (d > 0.5) return f + 1;
    if (d < 0.5) return f;
    return std::fmod(f, 2.0) == 0 ? f : f + 1;
}

double NetPrice(double price, double outRate) {
    return outRate == 0 ? 0 : RoundHalfEven(price * outRate / 100);
}

} // namespace dx::orders
