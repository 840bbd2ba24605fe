/*
 * Turns a staged order into an outbound slip and provides two small helpers for rates and dates.
 * The save runs as a fixed chain: claim the order, create the slip header, add the lines, confirm
 * the slip. The header call returns the slip number and id that the later calls need, so the order
 * of the steps cannot change. A step that does not answer OK ends the chain with its message, and
 * the enclosing transaction is rolled back.
 */
#include "outbound/intake/orderintake.h"

#include "core/helpers.h"
#include "platform/middleware/connection.h"
#include "platform/middleware/storedproc.h"

#include <cmath>

namespace dx::orders {

BulkRate ParseBulkRate(const QString& answer) {
    // No change differs from a change to zero: "0" gives change = true with rate 0, while an empty
    // answer leaves change false.
    if (answer.isEmpty() || answer == u"X") return {};
    if (!IsDigits(answer)) return {false, 0, texts::digitsOnly};
    const double rate = answer.toDouble();
    // 100 is still accepted and 101 is not. An overlong run of digits becomes a very large double
    // and is refused here too.
    if (rate > 100) return {false, 0, texts::badRate};
    return {true, rate, {}};
}

QString OrderDayText(const QString& ymd) {
    const QDate d = QDate::fromString(ymd, QStringLiteral("yyyyMMdd"));
    static const char16_t* days[] = {u"일요일", u"월요일", u"화요일", u"수요일", u"목요일", u"금요일", u"토요일"};
    // Qt numbers the days from Monday = 1 to Sunday = 7, and the remainder moves Sunday to index
    // 0. For 20301105 the day is 2, which picks 화요일. An invalid date keeps its cut-out parts but
    // gets no day name.
    const QString day = d.isValid() ? QString::fromUtf16(days[d.dayOfWeek() % 7]) : QString();
    return QStringLiteral(" %1년 %2월 %3일 %4").arg(ymd.mid(0, 4), ymd.mid(4, 2), ymd.mid(6, 2), day);
}

namespace {

// Returns the procedure's own answer, in which OK means success; callers show anything else as the
// message.
QString call(mw::StoredProc& p) {
    p.execProc();
    return p.paramByName(QStringLiteral("ERR_MSG")).toString();
}

RegisterResult registerAll(mw::Connection& db, const OrderKey& o, const SlipHeader& h,
                           const std::vector<SlipLine>& lines, const QString& userId, const QString& grpCode) {
    RegisterResult r;
    // The order is claimed first: the row lock keeps a second save of it waiting until this one
    // ends, and that one then finds it registered.
    mw::Params key;
    key.add(QStringLiteral("EMP"), userId);
    key.add(QStringLiteral("PUB_CODE"), o.pubCode);
    key.add(QStringLiteral("ORD_DATE"), o.ordDate);
    key.add(QStringLiteral("CUST_CODE"), o.custCode);
    key.add(QStringLiteral("ORDER_CODE"), o.orderCode);
    // The test for COMP_YN = 'N' and the change to 'Y' are one statement, so two saves cannot both
    // find the order open.
    const auto claimed = db.exec(QStringLiteral("UPDATE ORD_AUTO_HDR SET COMP_YN = 'Y', MOD_DATE = LOCALTIMESTAMP(0),"
                                                " MOD_EMP = :EMP WHERE PUB_CODE = :PUB_CODE AND ORD_DATE = :ORD_DATE"
                                                " AND CUST_CODE = :CUST_CODE AND ORDER_CODE = :ORDER_CODE"
                                                " AND COMP_YN = 'N'"),
                                 key);
    // An order that does not exist also updates no row and gets the same message.
    if (claimed.affectedRows() != 1) {
        r.message = texts::alreadyRegistered;
        return r;
    }

    mw::StoredProc hdr(&db, QStringLiteral("DX_TRX_HDR_IMSI_INS"));
    hdr.addParam(QStringLiteral("P_TRX_DATE"), h.saleDate);
    hdr.addParam(QStringLiteral("P_PUB_CODE"), o.pubCode);
    hdr.addParam(QStringLiteral("P_CUST_CODE"), o.custCode);
    hdr.addParam(QStringLiteral("P_OUT_TYPE"), h.outType);
    hdr.addParam(QStringLiteral("P_SAL_TYPE"), h.salType);
    hdr.addParam(QStringLiteral("P_ORD_TYPE"), QStringLiteral("1"));
    hdr.addParam(QStringLiteral("P_SEL_TYPE"), h.selType);
    hdr.addParam(QStringLiteral("P_IN_GB"), QStringLiteral("1"));
    hdr.addParam(QStringLiteral("P_COMMENTS"), h.comments);
    hdr.addParam(QStringLiteral("P_EMP_NO"), userId);
    if (const QString err = call(hdr); err != u"OK") {
        r.message = err;
        return r;
    }
    // Both values stay in the result even if a later step is refused. They then name a slip that
    // has been rolled back, so check ok before using them.
    r.trxNum = hdr.paramByName(QStringLiteral("R_TRX_NUM")).toString();
    r.headerId = hdr.paramByName(QStringLiteral("R_HEADER_ID")).toString();

    mw::StoredProc dtl(&db, QStringLiteral("DX_TRX_DTL_IMSI_INS"));
    int lineNum = 0;
    for (const SlipLine& l : lines) {
        // The same procedure object is used for each line, so the values of the line before are
        // removed first.
        dtl.clearParams();
        dtl.addParam(QStringLiteral("P_HEADER_ID"), r.headerId);
        dtl.addParam(QStringLiteral("P_PUB_CODE"), o.pubCode);
        dtl.addParam(QStringLiteral("P_TRX_DATE"), h.saleDate);
        dtl.addParam(QStringLiteral("P_TRX_NUM"), r.trxNum);
        // Numbers start at 1 and follow the order of the vector. Prices, amounts and tax are
        // passed on as the caller worked them out.
        dtl.addParam(QStringLiteral("P_LINE_NUM"), ++lineNum);
        dtl.addParam(QStringLiteral("P_GOOD_CODE"), l.goodCode);
        dtl.addParam(QStringLiteral("P_LOC_CODE"), l.locCode);
        dtl.addParam(QStringLiteral("P_PRICE"), l.price);
        dtl.addParam(QStringLiteral("P_QTY"), l.qty);
        dtl.addParam(QStringLiteral("P_OUT_RATE"), l.outRate);
        dtl.addParam(QStringLiteral("P_AMT"), l.amt);
        dtl.addParam(QStringLiteral("P_OUT_PRICE"), l.outPrice);
        dtl.addParam(QStringLiteral("P_TAX_YN"), l.taxYn);
        dtl.addParam(QStringLiteral("P_TAX_AMT"), l.taxAmt);
        dtl.addParam(QStringLiteral("P_EMP_NO"), userId);
        if (const QString err = call(dtl); err != u"OK") {
            r.message = err;
            return r;
        }
    }

    // Comes after the last line, so that the slip is confirmed with all its lines in place.
    mw::StoredProc comp(&db, QStringLiteral("DX_TRX_HDR_COMP_TR"));
    comp.addParam(QStringLiteral("P_HEADER_ID"), r.headerId);
    comp.addParam(QStringLiteral("P_EMP_NO"), userId);
    comp.addParam(QStringLiteral("P_GRP_CODE"), grpCode);
    comp.addParam(QStringLiteral("P_COMP_YN"), QStringLiteral("Y"));
    if (const QString err = call(comp); err != u"OK") {
        r.message = err;
        return r;
    }
    r.ok = true;
    return r;
}

} // namespace

// Owns the transaction, so registerAll can simply return at the first refusal without undoing
// anything itself.
RegisterResult RegisterSlip(mw::Connection& db, const OrderKey& order, const SlipHeader& header,
                            const std::vector<SlipLine>& lines, const QString& userId, const QString& grpCode) {
    RegisterResult r;
    db.startTransaction();
    try {
        r = registerAll(db, order, header, lines, userId, grpCode);
    } catch (...) {
        // Also takes back the claim on the order, which can then be registered again.
        db.rollBack();
        throw;
    }
    if (!r.ok) {
        db.rollBack();
        return r;
    }
    // Makes the slip and the mark visible together and releases the row lock on which a second
    // save may be waiting.
    db.commit();
    return r;
}

} // namespace dx::orders
