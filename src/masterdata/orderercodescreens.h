#pragma once
// The ordering site's orderer codes of a publisher's partners: the list (staff choose the
// publisher; a publisher's users work on their own) and the dialog that ties a code to a partner
// or changes its note. A code moves to another partner only by deleting it and adding it anew.
#include "bases/pattern/editdialog.h"
#include "bases/pattern/listscreen.h"

class QLineEdit;

namespace dx {

class TPAP0140F : public pattern::TListScreen {
    Q_OBJECT
public:
    explicit TPAP0140F(QWidget* parent = nullptr);

    QLineEdit* edt_cust_name;
    QLineEdit* edt_order_code;

protected:
    void BuildSearch(mw::SqlRequest& sql) override;
    QList<pattern::ListColumn> Columns() const override;
    QStringList KeyFields() const override;
    QStringList DeleteKeyFields() const override;
    QStringList LocateFields() const override;
    QString InsertKey() const override;
    pattern::TEditDialog* CreateDialog() override;
    QString DeleteTable() const override;
    QWidget* FirstCriterion() const override;
};

// ShareKey: "PUB_CODE^xxx^xxx^PUB_NAME" for a new code, "PUB_CODE^CUST_CODE^ORDER_CODE^PUB_NAME"
// for a change; hands back "CUST_CODE^ORDER_CODE".
class TPAP0141F : public pattern::TEditDialog {
    Q_OBJECT
public:
    explicit TPAP0141F(QWidget* owner);

    QLineEdit* edt_pub_name;
    pattern::LookupField* edt_cust_name;
    QLineEdit* edt_order_code;
    QLineEdit* edt_comments;

    mutable QString v_pub_code, v_cust_code, v_order_code, v_pub_name;

protected:
    mw::SqlRequest LoadSql(const QString& shareKey) const override;
    QString InsertCaption() const override;
    QString EditCaption() const override;
    QString Table() const override;
    QString KeyNames() const override;
    QString SavedKey() const override;
    QStringList DisplayOnlyFields() const override;
    void PrepareEditors() override;
    QWidget* FirstEditor() const override;
    QList<pattern::CheckStep> Checks() const override;
    bool DuplicateCheck() override;
    void BeforePost() override;
};

} // namespace dx
