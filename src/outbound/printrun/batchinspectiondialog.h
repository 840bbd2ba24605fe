#pragma once
// The batch inspection: the confirmed, unprinted, uninspected slips of one publisher and date in a
// number range, inspected in one step with one lump and one box of a chosen size.
#include "outbound/printrun/printrun.h"
#include "platform/middleware/query.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QToolButton;

namespace dx::grid {
class Grid;
}

namespace dx {

class TPBP0077F : public QDialog {
    Q_OBJECT
public:
    explicit TPBP0077F(QWidget* owner);

    QToolButton *btn_open, *btn_post, *btn_excel, *btn_canc;
    QComboBox* cmb_pub_code;
    QDateEdit *dtm_fdate, *dtm_end_date;
    QLineEdit *edt_fnum, *edt_tnum;
    QComboBox* cmb_gub;
    grid::Grid* gr_main01;
    mw::Query qr_main01;

    // Nothing in, nothing out; the dialog does not open when the publishers cannot be read.
    int prg_run();
    bool FillPublishers();
    void btn_openClick();
    void btn_postClick();
    void btn_excelClick();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    outbound::printrun::BatchCriteria last_;
    bool searched_ = false;
};

} // namespace dx
