#pragma once
// The return header dialog: a new return, or the kinds, dates, lump count and note of an existing
// one.
#include "bases/docscreen/headerdialog.h"

class QCheckBox;

namespace dx {

class TPBP0081F : public docbase::THeaderDialog {
    Q_OBJECT
public:
    explicit TPBP0081F(QWidget* owner);

    pattern::LookupField* edt_cust_name;
    QCheckBox* chk_unused;
    QComboBox *cmb_ret_type, *cmb_ret_gubun;
    QLineEdit *edt_rcv_date, *edt_inv_date, *edt_lump;

    // A pick of a partner: refused when it is barred from returns, else the delivery kind follows it.
    void PartnerPicked();

protected:
    void AddLoadJoins(mw::SqlRequest& r) const override;
    bool DateClosedFor(const docbase::DocKey& key) const override;
    QList<pattern::CheckStep> MemberChecks() const override;
    void MemberDefaults(pattern::PatternDataset& d) override;
    void MemberEditors() override;
    QWidget* FirstAfterPublisher() const override;

private:
    // CUST_STATUS ^ OUT_TYPE ^ RET_REQ of the chosen partner.
    QString partnerFlags() const;
};

} // namespace dx
