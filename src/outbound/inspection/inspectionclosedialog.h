#pragma once
// The inspection's close dialog: the bundles (and for a parcel slip the boxes by size), recorded
// with the slip's inspection; it says whether the labels are to be printed.
#include <QDialog>

class QFrame;
class QPushButton;
class QSpinBox;

namespace dx {

class TPBP0131F : public QDialog {
    Q_OBJECT
public:
    explicit TPBP0131F(QWidget* owner);

    QSpinBox* edt_lump;
    QFrame* pnl_box;
    QSpinBox* edt_box1; // 대
    QSpinBox* edt_box2; // 중
    QSpinBox* edt_box3; // 소
    QSpinBox* edt_box4; // 극소
    QPushButton* btn_print;   // "라벨 출력(Enter)"
    QPushButton* btn_noprint; // "라벨 미출력(Esc)"

    // Reads ShareKey (HEADER_ID^SAL_TYPE^proposed bundles), shows the dialog modally; ShareKey is
    // "Y" when labels are to be printed, "N" when not (or the inspection was refused).
    int prg_run();
    // Both buttons close the inspection; they differ in the labels.
    void Finish(bool labels);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString headerId_;
    bool parcel_ = false;
};

} // namespace dx
