/*
 * Declares one inquiry screen with its criteria fields and two thin subclasses that fix whether it
 * lists partners or groups.
 */
#pragma once
// The period balances per partner (TPCP0060F) and per partner group (TPCP0240F).
#include "bases/inquiryframe/inquiryframe.h"
#include "inquiries/periodbalances.h"

class QCheckBox;
class QDateEdit;
class QLineEdit;

namespace dx {

class TPeriodBalancesScreen : public inquiry::TInquiryFrame {
    Q_OBJECT
public:
    QDateEdit* dtm_fdate;
    QDateEdit* dtm_tdate;
    QLineEdit* edt_name; // edt_cust_name, edt_grp_name
    // Null on the group screen, so test it before use.
    QCheckBox* chk_sale = nullptr;

    // The fields as they stand now, including changes not yet searched for.
    periodbalances::Criteria Criteria() const;

protected:
    TPeriodBalancesScreen(bool groups, QWidget* parent);
    void BuildSearch(mw::SqlRequest& sql) override;
    QList<inquiry::InquiryColumn> InquiryColumns() const override;
    QWidget* EscTarget() const override;
    QWidget* FirstCriterion() const override;

private:
    // Set once by the constructor; fields, query and columns must agree on it.
    bool m_groups;
};

class TPCP0060F : public TPeriodBalancesScreen {
    Q_OBJECT
public:
    explicit TPCP0060F(QWidget* parent = nullptr);
};

class TPCP0240F : public TPeriodBalancesScreen {
    Q_OBJECT
public:
    explicit TPCP0240F(QWidget* parent = nullptr);
};

} // namespace dx
