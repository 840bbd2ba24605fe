/*
 * Collects the lines of a slip in seven parallel lists and sends them as list parameters of one
 * stored procedure call. The order is start, then add for the lines, then write. The slip's own
 * values stay until the next start, while the lines are gone after a write.
 */
#include "outbound/imports/linklines.h"

#include "platform/middleware/storedproc.h"

namespace dx::orders {

void SlipLines::start(const QString& headerId, const QString& pubCode, const QString& trxDate, const QString& trxNum,
                      const QString& userId) {
    m_headerId = headerId;
    m_pubCode = pubCode;
    m_trxDate = trxDate;
    m_trxNum = trxNum;
    m_userId = userId;
    // A further column has to join this loop and the one in write(), or its list would fall out of
    // step with the others.
    for (QVariantList* v : {&m_lineNums, &m_goodCodes, &m_prices, &m_qtys, &m_outRates, &m_amts, &m_outPrices})
        v->clear();
}

void SlipLines::add(const QString& goodCode, double price, double qty, double outRate, double amt, double outPrice) {
    // Taken from the size before the append: with two lines kept, the new one gets 3. The lists
    // grow together, since one index across them makes up a line.
    m_lineNums << int(m_lineNums.size()) + 1;
    m_goodCodes << goodCode;
    m_prices << price;
    m_qtys << qty;
    m_outRates << outRate;
    m_amts << amt;
    m_outPrices << outPrice;
}

QString SlipLines::write() {
    if (m_lineNums.isEmpty()) return QStringLiteral("OK");
    mw::StoredProc p(&m_db, QStringLiteral("DX_TRX_DTL_LINK_INS_LIST"));
    p.addParam(QStringLiteral("P_HEADER_ID"), m_headerId);
    p.addParam(QStringLiteral("P_PUB_CODE"), m_pubCode);
    p.addParam(QStringLiteral("P_TRX_DATE"), m_trxDate);
    p.addParam(QStringLiteral("P_TRX_NUM"), m_trxNum);
    p.addParam(QStringLiteral("P_LINE_NUM"), m_lineNums);
    p.addParam(QStringLiteral("P_GOOD_CODE"), m_goodCodes);
    p.addParam(QStringLiteral("P_PRICE"), m_prices);
    p.addParam(QStringLiteral("P_QTY"), m_qtys);
    p.addParam(QStringLiteral("P_OUT_RATE"), m_outRates);
    p.addParam(QStringLiteral("P_AMT"), m_amts);
    p.addParam(QStringLiteral("P_OUT_PRICE"), m_outPrices);
    p.addParam(QStringLiteral("P_EMP_NO"), m_userId);
    // Emptied before the call, so that a later write() does not send these lines again even if
    // execProc throws.
    for (QVariantList* v : {&m_lineNums, &m_goodCodes, &m_prices, &m_qtys, &m_outRates, &m_amts, &m_outPrices})
        v->clear();
    p.execProc();
    return p.paramByName(QStringLiteral("ERR_MSG")).toString();
}

} // namespace dx::orders
