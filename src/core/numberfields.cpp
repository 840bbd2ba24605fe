/*
 * Watches focus events across the application through one event filter and selects the text of
 * number fields. The filter only observes, and the selection itself runs later from the event
 * loop.
 */
#include "core/numberfields.h"

#include <QApplication>
#include <QDoubleValidator>
#include <QEvent>
#include <QIntValidator>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

namespace dx {

namespace {

bool isNumberField(const QLineEdit* e) {
    // A field that cannot be edited is left alone, whatever its validator or alignment.
    if (e->isReadOnly() || !e->isEnabled()) return false;
    const QValidator* v = e->validator();
    if (qobject_cast<const QIntValidator*>(v) || qobject_cast<const QDoubleValidator*>(v)) return true;
    return (e->alignment() & Qt::AlignRight) != 0;
}

class NumberFieldSelection : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn && watched->isWidgetType()) {
            auto* edit = qobject_cast<QLineEdit*>(watched);
            // The click that gave the focus places the caret after this event: select afterwards.
            if (edit && isNumberField(edit)) {
                QPointer<QLineEdit> e(edit);
                QTimer::singleShot(0, edit, [e] {
                    // By then the field may have been deleted or have lost the focus again, hence
                    // both tests.
                    if (e && e->hasFocus()) e->selectAll();
                });
            }
        }
        return false;
    }
};

} // namespace

void InstallNumberFieldSelection() {
    static QPointer<NumberFieldSelection> installed;
    // A second call would otherwise add a second filter; the QPointer clears itself when qApp
    // deletes the first.
    if (installed || !qApp) return;
    installed = new NumberFieldSelection(qApp);
    qApp->installEventFilter(installed);
}

} // namespace dx
