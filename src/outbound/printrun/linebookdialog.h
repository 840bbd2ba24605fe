#pragma once
// The book of a slip line replaced ("U") or a book added to the slip ("I"), from the statement
// print run's line edits; saved through the server, which answers the slip's new totals.
#include <QDialog>

class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QToolButton;
class QWidget;

namespace dx::pattern {
class LookupField;
}

namespace dx {

class TPBP0075F : public QDialog {
    Q_OBJECT
public:
    explicit TPBP0075F(QWidget* owner);

    QToolButton *btn_post, *btn_canc;
    QWidget* pn_book;
    QLabel* lbl_book; // the present book's name
    pattern::LookupField* edt_ean;
    QDoubleSpinBox *edt_qty, *edt_price, *edt_out_rate, *edt_out_price, *edt_amt;

    // ShareMode "U" or "I", ShareKey HEADER_ID^LINE_NUM in; out on OK: total copies^amount^VAT.
    int prg_run();
    void Load(const QString& headerId, const QString& lineNum);
    // A book taken from the lookup: code, list price.
    void BookPicked(const QString& goodCode, const QString& bookName, double price);
    void RateLeft();
    void PriceLeft();
    void btn_postClick();

    QString pubCode() const { return pubCode_; }
    QString chosenBook() const { return goodCode_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void amount();
    QString mode_, headerId_, lineNum_;
    QString pubCode_, presentBook_, custCode_, selType_, goodCode_;
};

} // namespace dx
