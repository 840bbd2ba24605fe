/*
 * Polls every 5 ms for a new modal window, runs a script on it once, then watches until that
 * window closes. Both waits have a time-out, and a window still open at the end of the second is
 * reported and closed. The timer fires only while an event loop runs, which the modal window's own
 * loop provides. Drivers made by onModal sit in a shared set until they finish or are dropped,
 * while a ModalScript owns its driver.
 */
#include "support/onmodal.h"

#include <QDialog>
#include <gtest/gtest.h>
#include <set>

namespace dxtest {
namespace {

std::string currentTest() {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return info ? std::string(info->test_suite_name()) + "." + info->name() : std::string();
}

std::set<ModalDriver*>& pending() {
    static std::set<ModalDriver*> drivers;
    return drivers;
}

} // namespace

ModalDriver::ModalDriver(std::function<void(QWidget*)> act, int timeoutMs, bool requireWindow)
    : test(currentTest()), m_act(std::move(act)), m_timeoutMs(timeoutMs), m_requireWindow(requireWindow),
      m_before(QApplication::activeModalWidget()) {
    m_timer.setInterval(5);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
    m_clock.start();
    m_timer.start();
}

ModalDriver::~ModalDriver() = default;

void ModalDriver::tick() {
    if (finished) return;
    if (!ran) {
        QWidget* modal = QApplication::activeModalWidget();
        // A script made inside another script's window skips that window through m_before and
        // waits for the next.
        if (modal && modal != m_before && modal->isVisible() && QApplication::activeWindow() == modal) {
            ran = true;
            m_window = modal;
            // The time-out starts afresh here and includes the script's own run: with 5000 ms, a
            // window found at 4000 has until about 9000 to close.
            m_clock.restart();
            m_timer.stop(); // the script may open further windows with drivers of their own
            m_act(modal);
            if (finished) return;
            m_timer.start();
            return;
        }
        if (m_clock.elapsed() > m_timeoutMs) {
            if (m_requireWindow) ADD_FAILURE() << "no modal window opened within " << m_timeoutMs << " ms";
            finish();
        }
        return;
    }
    // The QPointer turns null if the window was deleted, which counts as closed.
    if (!m_window || !m_window->isVisible()) {
        finish();
        return;
    }
    if (m_clock.elapsed() > m_timeoutMs) {
        ADD_FAILURE() << "the modal window " << m_window->metaObject()->className() << " stayed open";
        if (auto* dialog = qobject_cast<QDialog*>(m_window.data()))
            dialog->reject();
        else
            m_window->close();
        finish();
    }
}

void ModalDriver::finish() {
    finished = true;
    m_timer.stop();
    if (onFinished) onFinished();
}

void onModal(std::function<void(QWidget*)> act, int timeoutMs) {
    auto* driver = new ModalDriver(std::move(act), timeoutMs, true);
    pending().insert(driver);
    driver->onFinished = [driver] {
        pending().erase(driver);
        // Not from inside its own timer's signal.
        QTimer::singleShot(0, [driver] { delete driver; });
    };
}

ModalScript::ModalScript(std::function<void(QWidget*)> act, int timeoutMs)
    : m_driver(
          [this, act = std::move(act)](QWidget* w) {
              ran = true;
              act(w);
          },
          timeoutMs, false) {}

ModalScript::~ModalScript() = default;

bool dropPendingModals() {
    bool any = false;
    // Finished drivers have already left the set, so their deferred delete cannot hit one deleted
    // here.
    for (ModalDriver* d : std::set<ModalDriver*>(pending())) {
        any = any || !d->ran;
        d->onFinished = nullptr;
        delete d;
    }
    pending().clear();
    return any;
}

} // namespace dxtest
