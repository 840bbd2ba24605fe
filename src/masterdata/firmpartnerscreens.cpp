/*
 * Opens the shared group-master list and dialog with the FirmWide settings; both classes must pass
 * the same settings to work on the same data.
 */
#include "masterdata/firmpartnerscreens.h"

#include "core/registry.h"

namespace dx {

TPAP0240F::TPAP0240F(QWidget* parent)
    : TGroupMasterList(parent, groupmasters::FirmWide(), QStringLiteral("TPAP0240F")) {}

pattern::TEditDialog* TPAP0240F::CreateDialog() {
    return new TPAP0241F(this);
}

TPAP0241F::TPAP0241F(QWidget* owner)
    : TGroupMasterDialog(owner, groupmasters::FirmWide(), QStringLiteral("TPAP0241F")) {}

DX_REGISTER_SCREEN(TPAP0240F)

} // namespace dx
