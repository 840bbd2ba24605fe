#pragma once
// Current stock: the criteria of the search and its one statement, the comparison on the good
// stock, and the rack list the location dialog hands back.
#include "platform/middleware/sqlrequest.h"

#include <QString>
#include <QStringList>

namespace dx::inquiries {

struct CurrentStockCriteria {
    QString grpCode;
    QString pubCode;  // empty: every publisher of the group
    QString bookText; // a title part, or 12 digits or more: the beginning of a barcode
    QString locGu;    // "1": the logistics warehouse's view, any other: the other warehouses'
    QString qtyOperator = QStringLiteral("X"); // "X" (no comparison), ">", "<", "=", ">=", "<="
    double qty = 0;
    bool unusedOut = true;  // books not in use left out
    bool priceOut = true;   // of a book with several prices, those without stock left out
    bool noStockOut = false; // rows whose good plus returned stock is 0 left out
};

// The comparison operators offered, in the combo's order, with their values.
QStringList QtyOperators();
// The SQL operator of a combo value: only one of the fixed list, never the item's text; empty for
// "X" and anything else.
QString QtyOperatorSql(const QString& value);
// A negative quantity with a comparison is refused (" 부수를 확인하세요.!!"); with none it is
// ignored.
bool QtyRefused(const CurrentStockCriteria& c);
// Digits only and at least 12 of them: the text is the beginning of a barcode.
bool IsBarcodePrefix(const QString& trimmedText);

mw::SqlRequest CurrentStockSql(const CurrentStockCriteria& c);

// The twelve rack columns, in the order of the rack list.
QStringList RackFields();

} // namespace dx::inquiries
