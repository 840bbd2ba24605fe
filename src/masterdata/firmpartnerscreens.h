#pragma once
// The logistics firm's own partners of the business group, which publishers' partners link to,
// with their dialog. They are never deleted here.
#include "masterdata/groupmaster.h"

namespace dx {

class TPAP0240F : public TGroupMasterList {
public:
    explicit TPAP0240F(QWidget* parent = nullptr);

protected:
    pattern::TEditDialog* CreateDialog() override;
};

class TPAP0241F : public TGroupMasterDialog {
public:
    explicit TPAP0241F(QWidget* owner);
};

} // namespace dx
