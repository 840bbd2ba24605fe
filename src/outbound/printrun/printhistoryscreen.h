#pragma once
// The statement print history: for one day, the rows earlier print runs of the group's users
// moved out of their queues.
#include "bases/pattern/listscreen.h"

class QDateEdit;

namespace dx {

class TPBP0230F : public pattern::TListScreen {
    Q_OBJECT
public:
    explicit TPBP0230F(QWidget* parent = nullptr);

    QDateEdit* edt_prt_date; // "출력일자"

protected:
    void BuildSearch(mw::SqlRequest& sql) override;
    QList<pattern::ListColumn> Columns() const override;
    QStringList KeyFields() const override;
    QWidget* FirstCriterion() const override;
    void FormShowMember() override;
};

} // namespace dx
