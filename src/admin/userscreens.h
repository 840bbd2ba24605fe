#pragma once
// Users: the list of a publisher's users by name and status, and the dialog that adds or changes
// one. The password is never read or shown: typed here, it goes to the user's login role as a
// SCRAM verifier (SaveUser) in the transaction that writes the row; left empty on a change, the
// password stays as it was.
#include "bases/pattern/editdialog.h"
#include "bases/pattern/listscreen.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace dx {

class TPAP0050F : public pattern::TListScreen {
    Q_OBJECT
public:
    explicit TPAP0050F(QWidget* parent = nullptr);

    QLineEdit* edt_hname;
    QComboBox* cb_gub;

protected:
    void BuildSearch(mw::SqlRequest& sql) override;
    QList<pattern::ListColumn> Columns() const override;
    QStringList KeyFields() const override;
    QString LocateField() const override;
    pattern::TEditDialog* CreateDialog() override;
    QString InsertKey() const override;
    QWidget* FirstCriterion() const override;
    void FormShowMember() override;
};

class TPAP0051F : public pattern::TEditDialog {
    Q_OBJECT
public:
    explicit TPAP0051F(QWidget* owner);

    QLineEdit* edt_user_id;
    QLineEdit* edt_user_name;
    QLineEdit* edt_pass_no;
    QComboBox* cmb_auth_gub;
    QLineEdit* edt_join_dt;
    QLineEdit* edt_ret_dt;
    QCheckBox* chk_sup_yn;
    QLabel* lbl_sup_yn;
    QComboBox* cmb_dept_code;
    QLabel* lbl_dept_code;

protected:
    mw::SqlRequest LoadSql(const QString& shareKey) const override;
    QString InsertCaption() const override;
    QString EditCaption() const override;
    QString Table() const override { return QStringLiteral("DX_USER"); }
    QString KeyNames() const override { return QStringLiteral("USER_ID"); }
    QString SavedKey() const override;
    void InsertDefaults() override;
    void PrepareEditors() override;
    QWidget* FirstEditor() const override;
    QList<pattern::CheckStep> Checks() const override;
    void WriteRecord() override;
    bool ClosesWhateverSaved() const override { return true; }

private:
    QString x_pub_code;
};

} // namespace dx
