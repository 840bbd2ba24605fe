#pragma once
// The inspection of one slip from the statement print run: the lumps and, for a parcel slip, the
// boxes by size.
#include <QDialog>

class QFrame;
class QPushButton;
class QSpinBox;

namespace dx {

class TPBP0074F : public QDialog {
    Q_OBJECT
public:
    explicit TPBP0074F(QWidget* owner);

    QSpinBox* edt_lump;
    QFrame* pn_takbae;
    QSpinBox *edt_boxnum1, *edt_boxnum2, *edt_boxnum3, *edt_boxnum4; // 대 중 소 극소
    QPushButton* btn_label;   // "확  인"
    QPushButton* btn_milabel; // "취  소"

    // ShareKey in: HEADER_ID^SAL_TYPE; out on OK: the lumps.
    int prg_run();
    void InspectSlip();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString headerId_;
    bool parcel_ = false;
};

} // namespace dx
