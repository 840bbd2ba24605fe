/*
 * Binds the shared group-master list and dialog to the representative master by passing its
 * definition and a screen name; the bases do the rest.
 */
#include "masterdata/representativescreens.h"

#include "core/registry.h"

namespace dx {

TPAP0250F::TPAP0250F(QWidget* parent)
    : TGroupMasterList(parent, groupmasters::Representative(), QStringLiteral("TPAP0250F")) {}

pattern::TEditDialog* TPAP0250F::CreateDialog() {
    return new TPAP0251F(this);
}

TPAP0251F::TPAP0251F(QWidget* owner)
    : TGroupMasterDialog(owner, groupmasters::Representative(), QStringLiteral("TPAP0251F")) {}

DX_REGISTER_SCREEN(TPAP0250F)

} // namespace dx
