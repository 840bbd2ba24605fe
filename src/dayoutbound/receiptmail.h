#pragma once
// The delivery receipts of a period and one delivery class, and the workbook they are mailed in.
#include "platform/middleware/sqlrequest.h"

#include <QDate>
#include <QString>

namespace dx::dayoutbound {

struct ReceiptMailCriteria {
    QString grpCode;
    bool bySlipDate = false; // the slip's date; otherwise the delivery date
    QString fromDate, toDate;
    QString salType;   // empty or "0": classes '1', '2' and 'C'
    QString deliGubun; // always bound
    QString storeGb;   // empty or "0": every store class
};

mw::SqlRequest ReceiptMailSql(const ReceiptMailCriteria& c);

// Only the receipts of this delivery class are mailed.
inline const QString kMailedDeliveryClass = QStringLiteral("1");

// The folder the workbook is written into before it is mailed: the user's own application data.
QString ReceiptWorkbookFolder();
// "볼탄종합물류" + the from-date + "(" + the class's name + ")인수증자료.xlsx".
QString ReceiptWorkbookName(const QDate& from, const QString& salName);

} // namespace dx::dayoutbound
