#pragma once
// The label reprint dialog: a slip number and a bundle count print (or print again) the labels of
// a slip whose statement is printed; a slip not yet inspected is recorded as inspected with them.
#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QToolButton;

namespace dx {

class TPBP0133F : public QDialog {
    Q_OBJECT
public:
    explicit TPBP0133F(QWidget* owner);

    QSpinBox* edt_lump;     // "덩이수"
    QLineEdit* edt_order;   // "주문번호"
    QCheckBox* chk_yongcha; // "용차"
    QLabel* lbl_pallet;
    QSpinBox* edt_pallet;   // "파레트"
    QCheckBox* chk_update;  // "라벨 재출력시 덩이수 수정"
    QSpinBox* edt_box1;
    QSpinBox* edt_box2;
    QSpinBox* edt_box3;
    QSpinBox* edt_box4;
    QPushButton* btn_print;
    QToolButton* btn_close;

    int prg_run();
    void PrintClick();
    void PrintLabelsBySlip(const QString& headerId);
    int printerIndex() const { return printer_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool runProcedure(const char* name, const QString& headerId, bool withEndYn);
    int printer_ = -1;
};

} // namespace dx
