#pragma once
// The partners list: the trading partners of the group's publishers by publisher and name, with
// the partner dialog for adding and changing, a delete that keeps an archive copy, the bulk change
// of rates that are still 0, and the register of a partner as a representative partner.
#include "bases/pattern/listscreen.h"

class QLineEdit;
class QMenu;
class QAction;

namespace dx {

class TPAP0080F : public pattern::TListScreen {
    Q_OBJECT
public:
    explicit TPAP0080F(QWidget* parent = nullptr);

    QLineEdit* edt_cust_name;
    QMenu* PopupMenu1;
    QAction* N1; // bulk rate change
    QAction* N2; // register as representative partner

    void N1Click();
    void N2Click();

protected:
    void BuildSearch(mw::SqlRequest& sql) override;
    QList<pattern::ListColumn> Columns() const override;
    QStringList KeyFields() const override;
    QString LocateField() const override;
    pattern::TEditDialog* CreateDialog() override;
    QString DeleteTable() const override;
    QList<pattern::DeleteGuard> DeleteGuards() const override;
    void ArchiveCopy() override;
    QWidget* FirstCriterion() const override;
    void FormShowMember() override;
};

} // namespace dx
