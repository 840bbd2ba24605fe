#pragma once
// The day's orders and outbound per publisher: the summary, the slips and lines behind one
// figure, and the processed share of the footer.
#include "platform/middleware/sqlrequest.h"

#include <QList>
#include <QPair>
#include <QString>

namespace dx::dayoutbound {

// The delivery kinds of "구분", in the combo's order: caption and value.
QList<QPair<QString, QString>> DeliveryKinds();

struct OrderStatusCriteria {
    QString grpCode;
    QString invDate;   // YYYYMMDD
    QString kind = QStringLiteral("1"); // a value of DeliveryKinds
    QString deliGubun; // empty or "0": every delivery class (only with "시내")
    QString storeGb;   // empty or "0": every store class
};

mw::SqlRequest OrderSummarySql(const OrderStatusCriteria& c);

// Which slips a drill-down lists: every slip, the processed ones, the ones still to go.
enum class DrillKind { All, Processed, Remaining };
// Slip rows and line rows, then one grand-total row last (GRD 3).
mw::SqlRequest OrderDetailSql(const OrderStatusCriteria& c, const QString& pubCode, DrillKind kind);

// "#,##0.##(%)" of processed over ordered plus new; 0 when nothing was ordered.
QString ProcessedShare(double processed, double ordered, double newBooks);

} // namespace dx::dayoutbound
