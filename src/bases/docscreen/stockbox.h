#pragma once
// The stock box of the document and batch screens' entry panels: the five stock figures of the
// book being entered, read-only.
#include <QGroupBox>

class QLineEdit;

namespace dx::docbase {

struct StockFigures;

class StockBox : public QGroupBox {
    Q_OBJECT
public:
    explicit StockBox(QWidget* parent);

    QLineEdit *edt_qty_a, *edt_qty_rsv, *edt_qty_rem, *edt_qty_b, *edt_qty_d;

    void clear();
    void setFigures(const StockFigures& s);
};

} // namespace dx::docbase
