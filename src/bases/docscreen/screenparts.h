#pragma once
// The small pieces the document and batch screen bases build their windows from, for their own
// sources only: a toolbar button, the test of where the focus is, and the texts of dates and numbers.
#include <QDateEdit>
#include <QLayout>
#include <QLocale>
#include <QString>
#include <QToolButton>
#include <QWidget>

namespace dx::docbase::parts {

// True when w is area or lies inside it.
inline bool inside(const QWidget* area, const QWidget* w) {
    return w && area && (w == area || area->isAncestorOf(w));
}

// A text-under-icon button added to bar's layout, carrying tag as its "tag" property (a member sets
// 99 on a button it never enables).
inline QToolButton* makeButton(QWidget* bar, const char* name, const QString& caption, const QString& hint,
                               int tag) {
    auto* b = new QToolButton(bar);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(caption);
    b->setToolTip(hint);
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setFocusPolicy(Qt::NoFocus);
    b->setProperty("tag", tag);
    bar->layout()->addWidget(b);
    return b;
}

inline int tagOf(const QObject* o) {
    return o->property("tag").toInt();
}

inline QString ymd(const QDateEdit* e) {
    return e->date().toString(QStringLiteral("yyyyMMdd"));
}

inline QString numberText(double v, int decimals) {
    return QLocale::c().toString(v, 'f', decimals);
}

} // namespace dx::docbase::parts
