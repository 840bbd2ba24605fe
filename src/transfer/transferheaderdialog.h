#pragma once
// The transfer header dialog: a new transfer, or the billing class and note of an existing one.
// Kind, date, publisher and warehouse class never change here. A failed save leaves the dialog
// open with its values, to be corrected and saved again.
#include "bases/docscreen/headerdialog.h"

namespace dx {

class TPBP0101F : public docbase::THeaderDialog {
    Q_OBJECT
public:
    explicit TPBP0101F(QWidget* owner);

    QComboBox* cmb_mov_type;
    QComboBox* cmb_bill_yn;

protected:
    bool DateClosedFor(const docbase::DocKey& key) const override;
    QList<pattern::CheckStep> MemberChecks() const override;
    void MemberEditors() override;
    QWidget* FirstAfterPublisher() const override;
};

} // namespace dx
