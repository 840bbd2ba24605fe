#include "bases/inquiryframe/criteriafields.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>

namespace dx::inquiry {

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

} // namespace dx::inquiry
