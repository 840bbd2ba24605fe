#pragma once
// "도서별 거래처매출현황": one book of one publisher over a period, by partner, sale date, list
// price and outbound rate, with a subtotal row per partner and a grand-total row computed by the
// database.
#include "bases/inquiryframe/inquiryframe.h"

class QComboBox;
class QDateEdit;

namespace dx {

class TPCP0280F : public inquiry::TInquiryFrame {
    Q_OBJECT
public:
    explicit TPCP0280F(QWidget* parent = nullptr);

    QDateEdit* dtm_fdate;
    QDateEdit* dtm_tdate;
    QComboBox* cmb_loc_gu;
    pattern::LookupField* edt_book_name;
    QString v_good_code() const;

protected:
    void BuildSearch(mw::SqlRequest& sql) override;
    QList<inquiry::InquiryColumn> InquiryColumns() const override;
    bool SearchChecks() override;
    QWidget* EscTarget() const override;
    void ScreenShow() override;
};

} // namespace dx
