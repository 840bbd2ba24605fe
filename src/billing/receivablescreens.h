#pragma once
// The receivable entry screens: one list screen and one entry dialog for each kind of entry
// (collections TPBP0160F / TPBP0161F, balance adjustments TPBP0170F / TPBP0171F, reconciliation
// notes TPBP0180F / TPBP0181F). The list inserts again after every saved entry until the dialog is
// cancelled, shows the day of the new entry with the cursor on it, and cancels entries logically;
// the dialog numbers a new entry from the server and closes a past month again after a save.
#include "bases/pattern/editdialog.h"
#include "bases/pattern/listscreen.h"
#include "billing/receivables.h"

class QComboBox;
class QDateEdit;
class QLineEdit;

namespace dx {

class TEntryList : public pattern::TListScreen {
    Q_OBJECT
public:
    TEntryList(const receivables::EntryKind& kind, QWidget* parent);

    QLineEdit* edt_cust_name; // the partner-name filter
    QDateEdit* dtm_fdate;
    QDateEdit* dtm_tdate;

protected:
    void BuildSearch(mw::SqlRequest& sql) override;
    QList<pattern::ListColumn> Columns() const override;
    QStringList KeyFields() const override;
    QStringList LocateFields() const override;
    QString DeleteTable() const override;
    void DeleteRow(const QString& table, const QString& keyNames, const QStringList& keyValues) override;
    void InsertSaved() override;
    bool InsertAgain() const override { return true; }
    QWidget* FirstCriterion() const override;
    bool MemberKeyDown(QKeyEvent* event) override;
    pattern::TEditDialog* CreateDialog() override;

    const receivables::EntryKind& kind;
};

class TEntryDialog : public pattern::TEditDialog {
    Q_OBJECT
public:
    TEntryDialog(const receivables::EntryKind& kind, QWidget* owner);

    QDateEdit* dtm_date;           // dtm_coll_date, dtm_ctrl_date, dtm_cont_date
    pattern::LookupField* edt_cust_name;
    QComboBox* cmb_gb;             // cmb_coll_gb, cmb_ctrl_gb, cmb_cont_gb
    QComboBox* cmb_coll_type = nullptr;
    QLineEdit* edt_amt = nullptr;  // edt_coll_amt, edt_ctrl_amt
    QLineEdit* edt_receipt_name = nullptr;
    QLineEdit* edt_note_no = nullptr;
    QLineEdit* edt_issuer = nullptr;
    QLineEdit* edt_pay_bank = nullptr;
    QLineEdit* edt_issue_date = nullptr;
    QLineEdit* edt_maturity_date = nullptr;
    QLineEdit* edt_comments;

    QString pubCode() const { return v_pub_code; }

protected:
    mw::SqlRequest LoadSql(const QString& shareKey) const override;
    QString InsertCaption() const override { return kind.insertCaption; }
    QString EditCaption() const override { return kind.editCaption; }
    QString Table() const override { return kind.table; }
    QString KeyNames() const override { return kind.keyNames(); }
    QString SavedKey() const override;
    QStringList DisplayOnlyFields() const override { return {QStringLiteral("CUST_NAME")}; }
    void InsertDefaults() override;
    void PrepareEditors() override;
    QWidget* FirstEditor() const override;
    QList<pattern::CheckStep> Checks() const override;
    void BeforePost() override;
    void AfterWrite() override;

private:
    void BillFieldsFollowType();
    const receivables::EntryKind& kind;
    mutable QString v_pub_code;
    mutable QString v_cust_code; // a partner handed in by the caller (notes)
};

class TPBP0160F : public TEntryList {
    Q_OBJECT
public:
    explicit TPBP0160F(QWidget* parent = nullptr);
};
class TPBP0170F : public TEntryList {
    Q_OBJECT
public:
    explicit TPBP0170F(QWidget* parent = nullptr);
};
class TPBP0180F : public TEntryList {
    Q_OBJECT
public:
    explicit TPBP0180F(QWidget* parent = nullptr);
};
class TPBP0161F : public TEntryDialog {
    Q_OBJECT
public:
    explicit TPBP0161F(QWidget* owner);
};
class TPBP0171F : public TEntryDialog {
    Q_OBJECT
public:
    explicit TPBP0171F(QWidget* owner);
};
class TPBP0181F : public TEntryDialog {
    Q_OBJECT
public:
    explicit TPBP0181F(QWidget* owner);
};

} // namespace dx
