#pragma once
// The outbound slip header dialog: a new slip (its number and HEADER_ID from the server, in the
// transaction of the insert) or the editable columns of an existing one. An edit writes only what
// the dialog may change, so a confirmation or new totals written meanwhile stay as they are.
#include "bases/docscreen/headerdialog.h"

namespace dx {

class TPBP0031F : public docbase::THeaderDialog {
    Q_OBJECT
public:
    explicit TPBP0031F(QWidget* owner);

    pattern::LookupField* edt_cust_name;
    QComboBox *cmb_out_type, *cmb_sel_type, *cmb_sal_type, *cmb_ord_type;
    QWidget* pnl_delivery;
    QLineEdit *edt_deli_name, *edt_deli_tel, *edt_deli_hp, *edt_deli_post;
    pattern::LookupField* edt_deli_addr;

    // SAL_TYPE of a slip from its partner's OUT_TYPE.
    static QString SalTypeOfPartner(const QString& partnerOutType);
    // DELI_GUBUN from SAL_TYPE at creation.
    static QString DeliGubun(const QString& salType);

    void PartnerPicked();
    void SearchEarlierReceiver(QLineEdit* field, const QString& column);
    void SearchAddress();
    void UpdateDeliveryPanel();

protected:
    void AddLoadJoins(mw::SqlRequest& r) const override;
    bool DateClosedFor(const docbase::DocKey& key) const override;
    QList<pattern::CheckStep> DateChecks() const override;
    QList<pattern::CheckStep> MemberChecks() const override;
    void MemberDefaults(pattern::PatternDataset& d) override;
    void MemberEditors() override;
    QWidget* FirstAfterPublisher() const override;
    void NewHeaderValues(pattern::PatternDataset& d) override;
    bool MemberKeyDown(QKeyEvent* event) override;
};

} // namespace dx
