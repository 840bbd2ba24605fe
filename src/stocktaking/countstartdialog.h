#pragma once
// The count start "재고실사": every count screen shows it first to fix the date, the publisher,
// the team and ID and the counting employee for the rest of its life.
#include "stocktaking/stocktaking.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace dx {

namespace pattern {
class KeyPreview;
}

class TPEP0061F : public QDialog {
    Q_OBJECT
public:
    TPEP0061F(stocktaking::Grade grade, QWidget* owner);

    QComboBox* cmb_trx_date;
    QComboBox* cmb_pub_code;
    QComboBox* cmb_cross; // "크로스" = "Y", "일반" = "N"
    QComboBox* cmb_gub;   // "A조" = "A", "B조" = "B"
    QComboBox* cmb_id;
    QLineEdit* edt_name;
    QPushButton* btn_ok;
    QPushButton* btn_cancel;

    // Fills the lists and shows the dialog modally: mrOk when the count context is set.
    int prg_run();
    // The context chosen with "확 인".
    const stocktaking::CountContext& context() const { return m_context; }

    void btn_okClick();
    void FillDates();
    void FillPublishers();
    void FillIds();

private:
    stocktaking::CountContext m_context;
    pattern::KeyPreview* m_keys;
};

} // namespace dx
