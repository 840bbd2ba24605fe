/*
 * Builds the small input widgets of a criteria panel and reads or sets a combo by its item data.
 * The edits and the combo are created without a parent, so the caller has to place them in a
 * layout or hand them to Labelled.
 */
#include "bases/inquiryframe/criteriafields.h"

#include "bases/inquiryframe/inquirytexts.h"
#include "core/dbhelpers.h"
#include "core/dmf.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace dx::inquiry {

QWidget* Labelled(QWidget* parent, const QString& caption, std::initializer_list<QWidget*> fields) {
    auto* box = new QWidget(parent);
    auto* l = new QHBoxLayout(box);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(new QLabel(caption, box));
    for (QWidget* f : fields) {
        // The box becomes the parent, so the fields are deleted with it.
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

QLineEdit* TextEdit(const char* name) {
    auto* e = new QLineEdit;
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

QComboBox* WarehouseCombo(bool withAll) {
    auto* c = new QComboBox;
    c->setObjectName(QStringLiteral("cmb_loc_gu"));
    // Without the data module the combo stays empty instead of failing.
    if (DMF) FillLookupImageComboAll(withAll ? texts::all : QString(), QStringLiteral("IN_GB"), c);
    if (c->count() > 0) c->setCurrentIndex(0);
    return c;
}

// An empty combo has no current data and so gives an empty string too, the same as "0".
QString WarehouseValue(const QComboBox* combo) {
    const QString v = combo->currentData().toString();
    return v == u"0" ? QString() : v;
}

void SelectValue(QComboBox* combo, const QString& code) {
    const int i = combo->findData(code);
    if (i >= 0) combo->setCurrentIndex(i);
}

} // namespace dx::inquiry
