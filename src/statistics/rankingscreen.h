#pragma once
// "기간별 출고량 순위": one publisher's books ranked by the copies sent out in a period, the top N
// with amounts, list-price amounts, discount, returns and share, and a footer of three lines: the
// ranked rows, the rest, the whole.
#include "bases/inquiryframe/inquiryframe.h"
#include "statistics/statistics.h"

class QComboBox;
class QDateEdit;
class QSpinBox;

namespace dx {

class TPCP0150F : public inquiry::TInquiryFrame {
    Q_OBJECT
public:
    explicit TPCP0150F(QWidget* parent = nullptr);

    QComboBox* cmb_loc_gu;
    QDateEdit* dtm_fdate;
    QDateEdit* dtm_tdate;
    QSpinBox* edt_sunbun;

    // The footer of the rows now shown (the tests read it).
    statistics::RankingFooter Footer() const;

protected:
    void BuildSearch(mw::SqlRequest& sql) override;
    QList<inquiry::InquiryColumn> InquiryColumns() const override;
    bool SearchChecks() override;
    QWidget* EscTarget() const override;

private:
    void ShowFooter();
};

} // namespace dx
