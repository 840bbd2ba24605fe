#pragma once
// The lines of one outbound slip of the order imports, kept until the slip is complete and then
// written in one request (DX_TRX_DTL_LINK_INS_LIST) rather than a request, and a savepoint, a
// line. The server answers as a call a line would have: the first refusal's message, with the
// lines before it written.
#include <QString>
#include <QVariantList>

namespace dx::mw {
class Connection;
}

namespace dx::orders {

class SlipLines {
public:
    explicit SlipLines(mw::Connection& db) : m_db(db) {}

    // The slip the lines go to; forgets lines not written.
    void start(const QString& headerId, const QString& pubCode, const QString& trxDate, const QString& trxNum,
               const QString& userId);
    // The next line: numbered 1, 2, ... in the order they come.
    void add(const QString& goodCode, double price, double qty, double outRate, double amt, double outPrice);
    int size() const { return int(m_lineNums.size()); }
    // Writes the lines kept so far: "OK" (also when there are none) or the message of the refusal.
    QString write();

private:
    mw::Connection& m_db;
    QString m_headerId, m_pubCode, m_trxDate, m_trxNum, m_userId;
    QVariantList m_lineNums, m_goodCodes, m_prices, m_qtys, m_outRates, m_amts, m_outPrices;
};

} // namespace dx::orders
