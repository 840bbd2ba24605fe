#pragma once
// Drives a modal window from inside its own event loop: the call that shows it blocks the test.
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace dxtest {

// Runs act once a modal window (other than the one active now) is up and active.
inline void onModal(std::function<void(QWidget*)> act) {
    auto* timer = new QTimer;
    timer->setInterval(5);
    QWidget* before = QApplication::activeModalWidget();
    QObject::connect(timer, &QTimer::timeout, [timer, act, before] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == before || !modal->isVisible() || QApplication::activeWindow() != modal) return;
        timer->stop();
        timer->deleteLater();
        act(modal);
    });
    timer->start();
}

// The widget that takes the keys in a modal window: its focus widget, else the window.
inline QWidget* keyTarget(QWidget* window) {
    QWidget* focus = window->focusWidget();
    return focus ? focus : window;
}

} // namespace dxtest
