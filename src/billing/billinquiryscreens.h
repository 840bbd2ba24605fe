#pragma once
// The billing inquiries: the bills of a range of months with subtotals, one publisher's ledger,
// the period ledger of the group and the month's tax-invoice sheet.
#include "bases/inquiryframe/inquiryframe.h"

class QCheckBox;
class QLineEdit;

namespace dx {

class TCalendarMonth;

class TPDP0060F : public inquiry::TInquiryFrame {
    Q_OBJECT
public:
    explicit TPDP0060F(QWidget* parent = nullptr);
    TCalendarMonth* dtm_fdate;
    TCalendarMonth* dtm_tdate;
    QLineEdit* edt_cust_name;

    // The look of a line of the result: a publisher's subtotal and the total have their own
    // colours, a bill line none (null).
    const grid::CellStyle* LineStyle(int row) const;

protected:
    void BuildSearch(mw::SqlRequest& sql) override;
    QList<inquiry::InquiryColumn> InquiryColumns() const override;
    QWidget* EscTarget() const override;
    QWidget* FirstCriterion() const override;
    void ScreenShow() override;
};

class TPDP0040F : public inquiry::TInquiryFrame {
    Q_OBJECT
public:
    explicit TPDP0040F(QWidget* parent = nullptr);

protected:
    void BuildSearch(mw::SqlRequest& sql) override;
    // The cursor on the last line: the publisher's balance of today.
    void Searched() override;
    QList<inquiry::InquiryColumn> InquiryColumns() const override;
    QWidget* EscTarget() const override;
    void ScreenShow() override;
};

class TPDP0070F : public inquiry::TInquiryFrame {
    Q_OBJECT
public:
    explicit TPDP0070F(QWidget* parent = nullptr);
    TCalendarMonth* dtm_fdate;
    TCalendarMonth* dtm_tdate;
    QLineEdit* edt_cust_name;
    QCheckBox* chk_use_yn;

protected:
    void BuildSearch(mw::SqlRequest& sql) override;
    QList<inquiry::InquiryColumn> InquiryColumns() const override;
    QWidget* EscTarget() const override;
    QWidget* FirstCriterion() const override;
};

class TPDP0050F : public inquiry::TInquiryFrame {
    Q_OBJECT
public:
    explicit TPDP0050F(QWidget* parent = nullptr);
    TCalendarMonth* dtm_fdate;

    // The sheet of the rows shown, in the tax office's layout, written to file.
    void ExportTaxSheet(const QString& file);

protected:
    void BuildSearch(mw::SqlRequest& sql) override;
    QList<inquiry::InquiryColumn> InquiryColumns() const override;
    QWidget* EscTarget() const override;
    QWidget* FirstCriterion() const override;
    void Export() override;
};

} // namespace dx
