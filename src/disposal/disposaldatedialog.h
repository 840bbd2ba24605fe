#pragma once
// The date on which confirmed disposal-planned documents are registered for disposal: today by
// the workstation's clock, at most five days ahead.
#include <QDialog>

class QDateEdit;
class QToolButton;

namespace dx {

class TPBP0202F : public QDialog {
    Q_OBJECT
public:
    explicit TPBP0202F(QWidget* owner = nullptr);

    QDateEdit* edt_date;
    QToolButton* btn_today;
    QToolButton* btn_ok;
    QToolButton* btn_close;

    // mrOk with ShareKey = the chosen date "YYYYMMDD", or mrCancel.
    int prg_run();
    void btn_okClick();

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace dx
