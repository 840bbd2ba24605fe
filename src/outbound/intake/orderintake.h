#pragma once
// The intake of a staged order as an outbound slip: the values of its lines and the save that
// creates, fills and confirms the slip and marks the order registered, all in one transaction.
#include "core/commontexts.h"
#include "outbound/orderprices.h"

#include <QDate>
#include <QString>
#include <vector>

namespace dx::mw {
class Connection;
}

namespace dx::orders {

namespace texts {
inline const QString alreadyRegistered = QStringLiteral(" 이미 매출반영된 자료입니다.!! ");
inline const QString registerError = QStringLiteral(" 출고 등록시 에러발생 ");
inline const QString& digitsOnly = commontexts::digitsOnly;
inline const QString& badRate = commontexts::badRate;
} // namespace texts

// The rate the bulk change takes from the user's answer: empty or "X" (cancelled) is no change
// (nullopt, no message); otherwise whole numbers 0 to 100 only, else the message to show.
struct BulkRate {
    bool change = false;
    double rate = 0;
    QString message;
};
BulkRate ParseBulkRate(const QString& answer);

// " 2030년 11월 05일 화요일" for "20301105".
QString OrderDayText(const QString& ymd);

struct OrderKey {
    QString pubCode, ordDate, custCode, orderCode;
};

struct SlipHeader {
    QString saleDate; // YYYYMMDD
    QString outType, salType, selType, comments;
};

struct SlipLine {
    QString goodCode, locCode, taxYn;
    double price = 0, qty = 0, outRate = 0, amt = 0, outPrice = 0, taxAmt = 0;
};

struct RegisterResult {
    bool ok = false;
    QString message; // the failure to show
    QString trxNum, headerId;
};

// Creates the slip of the order, its lines in the given order and its confirmation, and marks
// the order registered, in one transaction: the first refusal or error rolls everything back, so
// a failed save leaves neither slip nor mark, and an order already registered (also by another
// user at the same time) makes no second slip.
RegisterResult RegisterSlip(mw::Connection& db, const OrderKey& order, const SlipHeader& header,
                            const std::vector<SlipLine>& lines, const QString& userId, const QString& grpCode);

} // namespace dx::orders
