#pragma once
// The daily receipts-and-issues sheet "도서 수불일보": for one publisher and one day, per
// warehouse, book and price the opening stock of the month, each movement of the day, of the
// month through the day and of the whole month, and the stock at the end of the day and of the
// month, in a banded grid.
#include "bases/inquiryframe/inquiryframe.h"

class QComboBox;
class QDateEdit;

namespace dx {

class TPCP0120F : public inquiry::TInquiryFrame {
    Q_OBJECT
public:
    explicit TPCP0120F(QWidget* parent = nullptr);
    QDateEdit* dtm_date;
    QComboBox* cmb_loc_gu;

protected:
    void BuildSearch(mw::SqlRequest& sql) override;
    QList<inquiry::InquiryColumn> InquiryColumns() const override;
    QWidget* EscTarget() const override;
    void ScreenShow() override;
    void Export() override;
};

} // namespace dx
