#pragma once
// The partner ledgers: TPCP0010F (one partner), TPCP0210F (a partner group) and TPCP0230F (one
// partner line by line). The summary panel shows the result's totals; a double-click on a slip or
// return shows its lines (not on the detailed ledger); on the partner and detailed ledgers Insert,
// Backspace and Delete add, edit and cancel reconciliation notes through the notes' own dialog,
// with the notes screen's rights.
#include "bases/inquiryframe/inquiryframe.h"
#include "inquiries/ledgers.h"

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;

namespace dx {

class TLedgerScreen : public inquiry::TInquiryFrame {
    Q_OBJECT
public:
    QDateEdit* dtm_fdate;
    QDateEdit* dtm_tdate;
    pattern::LookupField* edt_cust_name; // the group ledger's edt_grp_name
    QCheckBox* chk_jango;
    QWidget* Panel2;
    QLineEdit *edt_iw_amt, *edt_mc_amt, *edt_bi_amt, *edt_sun_amt, *edt_sg_amt, *edt_ct_amt, *edt_gm_Jan;
    QLabel* lbl_hint;

    QString v_cust_code() const;
    ledgers::Summary summary() const { return m_summary; }

    // The reconciliation keys (false: not a key of this screen, or nothing to act on).
    bool InsertNote();
    bool EditNote();
    bool CancelNote();

protected:
    TLedgerScreen(ledgers::Kind kind, QWidget* parent);
    bool SearchChecks() override;
    void BuildSearch(mw::SqlRequest& sql) override;
    QList<inquiry::InquiryColumn> InquiryColumns() const override;
    QWidget* EscTarget() const override;
    QWidget* FirstCriterion() const override;
    void GridDoubleClick() override;
    bool ScreenKeyDown(QKeyEvent* event) override;

private:
    void ShowSummary();
    bool NotesRight(int right) const; // 1 insert, 2 edit, 3 delete on the notes screen
    ledgers::Kind m_kind;
    ledgers::Summary m_summary;
};

class TPCP0010F : public TLedgerScreen {
    Q_OBJECT
public:
    explicit TPCP0010F(QWidget* parent = nullptr);
};
class TPCP0210F : public TLedgerScreen {
    Q_OBJECT
public:
    explicit TPCP0210F(QWidget* parent = nullptr);
};
class TPCP0230F : public TLedgerScreen {
    Q_OBJECT
public:
    explicit TPCP0230F(QWidget* parent = nullptr);
};

} // namespace dx
