/*
 * Builds the warehouse combo: without DMF it stays empty, and the preset to the second item
 * applies only when the lookup gave more than one.
 */
#include "figures/criteria.h"

#include "core/dbhelpers.h"
#include "core/dmf.h"
#include "figures/figurestexts.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>

namespace dx::figures {



QComboBox* WarehouseCombo() {
    auto* c = new QComboBox;
    c->setObjectName(QStringLiteral("cmb_loc_gu"));
    if (DMF) FillLookupImageComboAll(texts::all, QStringLiteral("IN_GB"), c);
    if (c->count() > 1) c->setCurrentIndex(1);
    return c;
}

} // namespace dx::figures
