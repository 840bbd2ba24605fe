#pragma once
// The billing inquiries: the bills of a range of months with subtotals, one publisher's ledger,
// the period ledger of the group and the month's tax-invoice sheet.
#include "bases/pattern/listscreen.h"

class QCheckBox;
class QLineEdit;

namespace dx {

class TCalendarMonth;

// The first month edit of a screen, as a widget (the edit's class is only declared here).
QWidget* AsWidget(TCalendarMonth* edit);

class TPDP0060F : public pattern::TListScreen {
    Q_OBJECT
public:
    explicit TPDP0060F(QWidget* parent = nullptr);
    TCalendarMonth* dtm_fdate;
    TCalendarMonth* dtm_tdate;
    QLineEdit* edt_cust_name;

protected:
    void BuildSearch(mw::SqlRequest& sql) override;
    QList<pattern::ListColumn> Columns() const override;
    QWidget* FirstCriterion() const override { return AsWidget(dtm_fdate); }
    void FormShowMember() override;
};

class TPDP0040F : public pattern::TListScreen {
    Q_OBJECT
public:
    explicit TPDP0040F(QWidget* parent = nullptr);

protected:
    void BuildSearch(mw::SqlRequest& sql) override;
    QList<pattern::ListColumn> Columns() const override;
};

class TPDP0070F : public pattern::TListScreen {
    Q_OBJECT
public:
    explicit TPDP0070F(QWidget* parent = nullptr);
    TCalendarMonth* dtm_fdate;
    TCalendarMonth* dtm_tdate;
    QLineEdit* edt_cust_name;
    QCheckBox* chk_use_yn;

protected:
    void BuildSearch(mw::SqlRequest& sql) override;
    QList<pattern::ListColumn> Columns() const override;
    QWidget* FirstCriterion() const override { return AsWidget(dtm_fdate); }
};

class TPDP0050F : public pattern::TListScreen {
    Q_OBJECT
public:
    explicit TPDP0050F(QWidget* parent = nullptr);
    TCalendarMonth* dtm_fdate;

    // The sheet of the rows shown, in the tax office's layout, written to file.
    void ExportTaxSheet(const QString& file);
    // "엑셀": asks, writes the sheet and opens it with the desktop's application.
    void btn_excelSheetClick();

protected:
    void BuildSearch(mw::SqlRequest& sql) override;
    QList<pattern::ListColumn> Columns() const override;
    QWidget* FirstCriterion() const override { return AsWidget(dtm_fdate); }
};

} // namespace dx
