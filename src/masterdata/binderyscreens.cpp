/*
 * Gives the shared group master list and its dialog the same bindery definition and their own
 * window codes; the behaviour comes from those bases.
 */
#include "masterdata/binderyscreens.h"

#include "core/registry.h"

namespace dx {

TPAP0130F::TPAP0130F(QWidget* parent)
    : TGroupMasterList(parent, groupmasters::Bindery(), QStringLiteral("TPAP0130F")) {}

pattern::TEditDialog* TPAP0130F::CreateDialog() {
    return new TPAP0131F(this);
}

TPAP0131F::TPAP0131F(QWidget* owner)
    : TGroupMasterDialog(owner, groupmasters::Bindery(), QStringLiteral("TPAP0131F")) {}

DX_REGISTER_SCREEN(TPAP0130F)

} // namespace dx
