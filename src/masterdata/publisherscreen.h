#pragma once
// The publishers list: the publishers of the user's business group by name and warehouse class,
// with the publisher dialog for adding and changing. Publishers are never deleted here.
#include "bases/pattern/listscreen.h"

class QComboBox;
class QLineEdit;

namespace dx {

class TPAP0070F : public pattern::TListScreen {
    Q_OBJECT
public:
    explicit TPAP0070F(QWidget* parent = nullptr);

    QLineEdit* edt_cust_name;
    QComboBox* cmb_store_gb;

protected:
    void BuildSearch(mw::SqlRequest& sql) override;
    QList<pattern::ListColumn> Columns() const override;
    QStringList KeyFields() const override;
    QString LocateField() const override;
    pattern::TEditDialog* CreateDialog() override;
    QString InsertKey() const override;
    QWidget* FirstCriterion() const override;
};

} // namespace dx
