#pragma once
// The binderies of the business group that inbound stock arrives from, with their dialog. They are
// never deleted here.
#include "masterdata/groupmaster.h"

namespace dx {

class TPAP0130F : public TGroupMasterList {
public:
    explicit TPAP0130F(QWidget* parent = nullptr);

protected:
    pattern::TEditDialog* CreateDialog() override;
};

class TPAP0131F : public TGroupMasterDialog {
public:
    explicit TPAP0131F(QWidget* owner);
};

} // namespace dx
