#pragma once
// The publishers' deposits: the list of a period and the entry dialog.
#include "bases/pattern/editdialog.h"
#include "bases/pattern/listscreen.h"

class QDateEdit;
class QLineEdit;

namespace dx {

class TPDP0030F : public pattern::TListScreen {
    Q_OBJECT
public:
    explicit TPDP0030F(QWidget* parent = nullptr);

    QLineEdit* edt_cust_name;
    QDateEdit* dtm_fdate;
    QDateEdit* dtm_tdate;

    // A new deposit, then the next one at once, until the dialog is cancelled.
    void btn_insClick();
    // The logical delete of the current deposit; the row leaves the list without a new search.
    void btn_delClick();

protected:
    void BuildSearch(mw::SqlRequest& sql) override;
    QList<pattern::ListColumn> Columns() const override;
    QStringList KeyFields() const override;
    QStringList LocateFields() const override { return KeyFields(); }
    pattern::TEditDialog* CreateDialog() override;
    bool CanInsert() override { return true; }
    QString InsertKey() const override { return QStringLiteral("xxxxx^xxx^xxx"); }
    QWidget* FirstCriterion() const override;
};

class TPDP0031F : public pattern::TEditDialog {
    Q_OBJECT
public:
    explicit TPDP0031F(QWidget* owner);

    QDateEdit* dtm_pay_date;
    pattern::LookupField* edt_pub_name;
    QLineEdit* edt_pay_amt;
    QLineEdit* edt_comments;

protected:
    mw::SqlRequest LoadSql(const QString& shareKey) const override;
    QString InsertCaption() const override;
    QString EditCaption() const override;
    QString Table() const override { return QStringLiteral("DX_PAYMENT_TBL"); }
    QString KeyNames() const override { return QStringLiteral("PUB_CODE^PAY_DATE^PAY_NUM"); }
    QString SavedKey() const override;
    QStringList DisplayOnlyFields() const override { return {QStringLiteral("PUB_NAME")}; }
    void PrepareEditors() override;
    QWidget* FirstEditor() const override;
    QList<pattern::CheckStep> Checks() const override;
    void BeforePost() override;
    // The number is drawn under the server's lock, which the insert's transaction holds.
    bool SaveInTransaction() const override { return true; }
};

} // namespace dx
