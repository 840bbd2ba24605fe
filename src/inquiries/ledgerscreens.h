#pragma once
// The partner ledgers: TPCP0010F (one partner), TPCP0210F (a partner group) and TPCP0230F (one
// partner line by line). The summary panel shows the result's totals; a double-click on a slip or
// return shows its lines (not on the detailed ledger); on the partner and detailed ledgers Insert,
// Backspace and Delete add, edit and cancel reconciliation notes through the notes' own dialog,
// with the notes screen's rights.
#include "bases/inquiryframe/inquiryframe.h"
#include "inquiries/ledgers.h"
#include "reports/ledgerreport.h"

#include <functional>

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

    // The printed ledger of the result as it stands: its rows in order, the criteria, the
    // partner's numbers and the summary panel's totals.
    LedgerPrint PrintData() const;
    // "화면" (F8), "인쇄" (F9) after the printer choice, and "PDF" after the save dialog.
    void btn_previewClick() override;
    void btn_printClick() override;
    void btn_pdfClick() override;
    // The PDF's save dialog: the proposed file name in, the chosen path out (empty when
    // cancelled). The file dialog unless replaced.
    std::function<QString(const QString& proposedName)> choosePdfFile;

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
    // Runs an output of the printed ledger with the criteria and the grid held still, and puts
    // the cursor back on the row it was on, also when the output fails.
    void WithReport(const std::function<void(const BandReport&)>& output);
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
