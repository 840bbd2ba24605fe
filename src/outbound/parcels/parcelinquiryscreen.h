#pragma once
// The parcel inquiry: the group's consignments of a range of receipt dates, optionally of one
// sending publisher, priced from the group's rate card, saved as a workbook named after the date.
#include "bases/pattern/listscreen.h"

#include <functional>

class QDateEdit;

namespace dx {

class TPBP0150F : public pattern::TListScreen {
    Q_OBJECT
public:
    explicit TPBP0150F(QWidget* parent = nullptr);

    QDateEdit* edt_fr_date; // "조회일자" from
    QDateEdit* edt_to_date; // to

    void btn_excelSave();

    // The save dialog: the proposed name in, the chosen path out (empty: cancelled). Tests replace it.
    std::function<QString(QWidget* owner, const QString& proposed)> chooseFile;

protected:
    void BuildSearch(mw::SqlRequest& sql) override;
    QList<pattern::ListColumn> Columns() const override;
    QWidget* FirstCriterion() const override;
    void FormShowMember() override;
};

} // namespace dx
