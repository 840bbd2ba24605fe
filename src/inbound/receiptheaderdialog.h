#pragma once
// The inbound receipt header dialog: a new receipt, or the kind, bindery and note of an existing one.
#include "bases/docscreen/headerdialog.h"

namespace dx {

class TPBP0011F : public docbase::THeaderDialog {
    Q_OBJECT
public:
    explicit TPBP0011F(QWidget* owner);

    QComboBox* cmb_in_type;
    pattern::LookupField* edt_bind_name;

protected:
    void AddLoadJoins(mw::SqlRequest& r) const override;
    bool DateClosedFor(const docbase::DocKey& key) const override;
    QList<pattern::CheckStep> MemberChecks() const override;
    QWidget* FirstAfterPublisher() const override;
};

} // namespace dx
