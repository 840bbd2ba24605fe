#include "bases/pattern/keypreview.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace dx::pattern {

KeyPreview::KeyPreview(QWidget* form, std::function<bool(QKeyEvent*)> handler)
    : QObject(form), m_form(form), m_handler(std::move(handler)) {
    qApp->installEventFilter(this);
}

KeyPreview::~KeyPreview() {
    if (qApp) qApp->removeEventFilter(this);
}

bool KeyPreview::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
    auto* w = static_cast<QWidget*>(watched);
    if (w != m_form && !m_form->isAncestorOf(w)) return false;
    // A key a control ignores travels on to its parents; only the first delivery counts.
    QWidget* focus = QApplication::focusWidget();
    if (focus && focus != w && (focus == m_form || m_form->isAncestorOf(focus))) return false;
    return m_handler(static_cast<QKeyEvent*>(event));
}

} // namespace dx::pattern
