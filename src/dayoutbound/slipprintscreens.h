#pragma once
// "출고증" and "볼탄 인수증": the confirmed slips of a period, printed as fixed-row pages per
// publisher or per firm-wide partner, each page a print job of its own.
#include "bases/inquiryframe/inquiryframe.h"
#include "dayoutbound/slippages.h"

class QComboBox;
class QDateEdit;

namespace dx {

class TPCP0170F : public inquiry::TInquiryFrame {
    Q_OBJECT
public:
    explicit TPCP0170F(QWidget* parent = nullptr);

    QDateEdit* dtm_fdate;
    QDateEdit* dtm_tdate;
    QComboBox* cmb_sal_type;
    QComboBox* cmb_deli_gubun;

    dayoutbound::SlipCriteria Criteria() const;
    void btn_printClick() override;

protected:
    void BuildSearch(mw::SqlRequest& sql) override;
    QList<inquiry::InquiryColumn> InquiryColumns() const override;
    bool SearchChecks() override;
    QWidget* EscTarget() const override;
};

class TPCP0300F : public inquiry::TInquiryFrame {
    Q_OBJECT
public:
    explicit TPCP0300F(QWidget* parent = nullptr);

    QDateEdit* dtm_fdate;
    QDateEdit* dtm_tdate;
    pattern::LookupField* edt_cust_name;
    QComboBox* cmb_store_gb;
    QComboBox* cmb_deli_gubun;

    QString v_puch_code() const;
    dayoutbound::ReceiptCriteria Criteria() const;
    // The listed slips whose partner has no firm-wide partner (the footer of N_CNT).
    int UnmatchedCount() const;
    void btn_printClick() override;

protected:
    void BuildSearch(mw::SqlRequest& sql) override;
    QList<inquiry::InquiryColumn> InquiryColumns() const override;
    QWidget* EscTarget() const override;
    void Searched() override;
};

namespace dayoutbound {
// One page on installed printer (or file destination) printerIndex, as a print job of its own,
// from the form-source bin where the printer has one.
void PrintFormPage(const FormReport& page, int printerIndex);
// The messages of a finished run: none found, and each group skipped for want of rows.
void ReportPrintRun(const PrintRunResult& result);
} // namespace dayoutbound

} // namespace dx
