#pragma once
// The set-book dialog "세트도서처리": a set of the publisher, assembling or taking apart, and the
// number of sets. Its answer (set code ^ work kind ^ copies) goes to the set-book expansion of the
// transfer screens.
#include <QDialog>

class QComboBox;
class QDoubleSpinBox;
class QPushButton;

namespace dx::pattern {
class KeyPreview;
class LookupField;
} // namespace dx::pattern

namespace dx {

class TPBP0102F : public QDialog {
    Q_OBJECT
public:
    explicit TPBP0102F(QWidget* owner);

    QComboBox* cmb_work;
    pattern::LookupField* edt_set_name;
    QDoubleSpinBox* edt_qty;
    QPushButton *btn_ok, *btn_cancel;

    // ShareKey in: the publisher; after Accepted, ShareKey holds the answer.
    int prg_run();
    void btn_okClick();

private:
    QString v_pub_code;
    pattern::KeyPreview* m_keys;
};

} // namespace dx
