#pragma once
// "인수증 조회": the delivery receipts of a period and one delivery class, exported or mailed as
// a workbook.
#include "bases/inquiryframe/inquiryframe.h"
#include "dayoutbound/receiptmail.h"

class QComboBox;
class QDateEdit;
class QLineEdit;

namespace dx {

class TPCP0200F : public inquiry::TInquiryFrame {
    Q_OBJECT
public:
    explicit TPCP0200F(QWidget* parent = nullptr);

    QComboBox* cmb_day_gub;
    QDateEdit* dtm_fdate;
    QDateEdit* dtm_tdate;
    QComboBox* cmb_sal_type;
    QComboBox* cmb_deli_gubun;
    QComboBox* cmb_store_gb;
    QLineEdit* edt_email;

    dayoutbound::ReceiptMailCriteria Criteria() const;
    // The class and the name of the last search: what the mail checks.
    QString v_deli_gubun() const { return m_deliGubun; }
    QString v_sal_name() const { return m_salName; }
    // "메일전송".
    void btn_locClick() override;

protected:
    void BuildSearch(mw::SqlRequest& sql) override;
    QList<inquiry::InquiryColumn> InquiryColumns() const override;
    QWidget* EscTarget() const override;
    QWidget* FirstCriterion() const override;

private:
    QString m_deliGubun;
    QString m_salName;
};

} // namespace dx
