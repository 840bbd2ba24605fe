#pragma once
// The period balances of a publisher's partners ("기간별 거래현황") and partner groups ("기간별
// 거래현황(그룹)"): brought forward, sales, returns, net sales, collections, adjustments and the
// closing balance of each over a period, from the server's dx_period_balances. Every value is bound.
#include "bases/inquiryframe/inquirycolumns.h"
#include "platform/middleware/sqlrequest.h"

#include <QDate>

namespace dx::periodbalances {

struct Criteria {
    bool groups = false;     // per partner group
    QString pubCode;
    QDate from, to;
    QString name;            // partner or group name, "contains", trimmed
    bool withMovesOnly = false; // partners: only rows with sales, returns, collections or adjustments
    bool split = false;      // the publisher's adjustments split into sales and returns
};

mw::SqlRequest SearchSql(const Criteria& c);
QList<inquiry::InquiryColumn> Columns(bool groups);
// Whether the publisher is the one whose adjustments are split (the installation's setting).
bool SplitsAdjustments(const QString& pubCode);

} // namespace dx::periodbalances
