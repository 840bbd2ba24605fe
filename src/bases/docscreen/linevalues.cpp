/*
 * Works out a line's net price, amount and tax; only the tax needs the server, through FN_VAT_AMT.
 */
#include "bases/docscreen/linevalues.h"

#include "core/dmf.h"
#include "platform/middleware/storedproc.h"

#include <cmath>
#include <stdexcept>

namespace dx::docbase {

double NetPrice(double price, double rate) {
    if (rate == 0) return 0;
    // On exact hundredths: a whole price times a rate of two decimals, over 10,000.
    const double cents = std::round(rate * 100);
    if (price == std::trunc(price) && std::abs(price) < 1e12) {
        // Halves go to the even number: 15 at 70 gives 105000, so 10 remainder 5000 stays 10,
        // while 25 at 70 gives 17 remainder 5000 and becomes 18. The limit on the price keeps the
        // product within 64 bits for ordinary rates.
        const long long num = (long long)price * (long long)cents;
        long long q = num / 10000;
        long long rem = num % 10000;
        // Division truncates toward zero, so a negative price is shifted to a floor with a
        // positive remainder before rounding.
        if (rem < 0) {
            rem += 10000;
            --q;
        }
        if (rem > 5000 || (rem == 5000 && (q % 2 != 0))) ++q;
        return double(q);
    }
    return std::nearbyint(price * rate / 100);
}

double LineAmount(double qty, double outPrice) {
    return qty * outPrice;
}

double LineVat(const QString& taxYn, double outPrice, double qty) {
    // Any flag but "Y" returns zero before the data module is needed.
    if (taxYn != u"Y") return 0;
    if (!DMF) throw std::runtime_error("no data module");
    mw::StoredProc p(&DMF->Request1, QStringLiteral("FN_VAT_AMT"));
    p.addParam(QStringLiteral("P_PRICE"), outPrice);
    p.addParam(QStringLiteral("P_QTY"), qty);
    p.execProc();
    return p.paramByName(QStringLiteral("RESULT")).toDouble();
}

} // namespace dx::docbase
