#pragma once
// The one driver of modal windows: the call that shows a modal window blocks the test, so the
// script runs from inside the window's own event loop. Every script has a time-out: a window that
// never opens, or that the script leaves open, fails the test instead of blocking the run, and no
// script outlives its test to act on a later test's window.
#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <string>

namespace dxtest {

inline constexpr int kModalTimeoutMs = 5000;

class ModalDriver {
public:
    // requireWindow: a window that does not open within timeoutMs is a failure.
    ModalDriver(std::function<void(QWidget*)> act, int timeoutMs, bool requireWindow);
    ~ModalDriver();
    ModalDriver(const ModalDriver&) = delete;
    ModalDriver& operator=(const ModalDriver&) = delete;

    bool ran = false;      // the script has run
    bool finished = false; // nothing more to do
    std::function<void()> onFinished;
    const std::string test; // the test that made the driver

private:
    void tick();
    void finish();

    std::function<void(QWidget*)> m_act;
    int m_timeoutMs;
    bool m_requireWindow;
    QPointer<QWidget> m_before; // the modal window already up when the script was made
    QPointer<QWidget> m_window; // the window the script ran on
    QElapsedTimer m_clock;
    QTimer m_timer;
};

// Runs act once a modal window (other than the one active now) is up and active.
void onModal(std::function<void(QWidget*)> act, int timeoutMs = kModalTimeoutMs);

// The same for a script that lives in a scope: a window that never opens is not a failure here
// (check ran), one left open is.
class ModalScript {
public:
    explicit ModalScript(std::function<void(QWidget*)> act, int timeoutMs = kModalTimeoutMs);
    ~ModalScript();
    bool ran = false;

private:
    ModalDriver m_driver;
};

// Drops the scripts of onModal still waiting; true when there were some (their windows never
// opened). The test main calls it after every test.
bool dropPendingModals();

// The widget that takes the keys in a modal window: its focus widget, else the window.
inline QWidget* keyTarget(QWidget* window) {
    QWidget* focus = window->focusWidget();
    return focus ? focus : window;
}

} // namespace dxtest
