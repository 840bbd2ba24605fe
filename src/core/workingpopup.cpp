#include "core/workingpopup.h"

#include "core/popups.h"

#include <utility>

namespace dx {

WorkingPopup::WorkingPopup(Bar bar) : m_hide([] { HideWorking(); }) {
    ShowWorking(bar == WithBar ? QStringLiteral("Y") : QStringLiteral("N"));
}

WorkingPopup::WorkingPopup(const std::function<void()>& show, std::function<void()> hide)
    : m_hide(std::move(hide)) {
    if (show) show();
}

WorkingPopup::~WorkingPopup() {
    // A destructor runs while an exception may be on its way: a failing hide must not end the
    // program.
    try {
        close();
    } catch (...) {
    }
}

void WorkingPopup::close() {
    std::function<void()> hide = std::exchange(m_hide, nullptr);
    if (hide) hide();
}

} // namespace dx
