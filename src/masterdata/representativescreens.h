#pragma once
// The representative partners of the user's business group, the master copy that a publisher's
// partner is filled from, with their dialog; the one group master that is deleted here.
#include "masterdata/groupmaster.h"

namespace dx {

class TPAP0250F : public TGroupMasterList {
public:
    explicit TPAP0250F(QWidget* parent = nullptr);

protected:
    pattern::TEditDialog* CreateDialog() override;
};

class TPAP0251F : public TGroupMasterDialog {
public:
    explicit TPAP0251F(QWidget* owner);
};

} // namespace dx
