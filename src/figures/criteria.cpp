#include "figures/criteria.h"

#include "core/dbhelpers.h"
#include "core/dmf.h"
#include "figures/figurestexts.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>

namespace dx::figures {

QWidget* Labelled(QWidget* parent, const QString& caption, std::initializer_list<QWidget*> fields) {
    auto* box = new QWidget(parent);
    auto* l = new QHBoxLayout(box);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(new QLabel(caption, box));
    for (QWidget* f : fields) {
        f->setParent(box);
        l->addWidget(f);
    }
    return box;
}

QDateEdit* DateEdit(const char* name) {
    auto* d = new QDateEdit;
    d->setObjectName(QString::fromLatin1(name));
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    d->setCalendarPopup(true);
    return d;
}

QComboBox* WarehouseCombo() {
    auto* c = new QComboBox;
    c->setObjectName(QStringLiteral("cmb_loc_gu"));
    if (DMF) FillLookupImageComboAll(texts::all, QStringLiteral("IN_GB"), c);
    if (c->count() > 1) c->setCurrentIndex(1);
    return c;
}

} // namespace dx::figures
