#pragma once
// "기간별 매출현황": the lines of confirmed outbound slips of a period, of one publisher or of the
// whole business group, with partner, book, converted copies and the delivery details.
#include "bases/inquiryframe/bookselection.h"
#include "bases/inquiryframe/inquiryframe.h"
#include "statistics/statistics.h"

class QComboBox;
class QDateEdit;
class QDoubleSpinBox;
class QLineEdit;

namespace dx {

class TPCP0070F : public inquiry::TInquiryFrame {
    Q_OBJECT
public:
    explicit TPCP0070F(QWidget* parent = nullptr);

    QLineEdit* edt_bar_code;
    QDateEdit* dtm_fdate;
    QDateEdit* dtm_tdate;
    QLineEdit* edt_cust_name;
    QComboBox* cmb_loc_gu;
    QComboBox* cmb_chk;
    QDoubleSpinBox* edt_qty;
    inquiry::BookSelection* books;

    statistics::SalesLinesCriteria Criteria() const;

protected:
    void BuildSearch(mw::SqlRequest& sql) override;
    QList<inquiry::InquiryColumn> InquiryColumns() const override;
    bool SearchChecks() override;
    QWidget* EscTarget() const override;
    void ScreenShow() override;
};

} // namespace dx
