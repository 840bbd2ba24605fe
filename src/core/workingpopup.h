#pragma once
// The working pop-up for as long as a piece of work runs: shown when the guard is made, closed when
// it goes out of scope, also when the work throws. The one way work shows the pop-up (the pop-up
// itself is in core/popups.h).
#include <functional>

namespace dx {

class WorkingPopup {
public:
    enum Bar { NoBar, WithBar };
    // The program's pop-up, with or without its progress bar (SetWorkingProgress drives it).
    explicit WorkingPopup(Bar bar = NoBar);
    // Another pop-up by its show and hide, such as the one of the list screens' services.
    WorkingPopup(const std::function<void()>& show, std::function<void()> hide);
    ~WorkingPopup();
    WorkingPopup(const WorkingPopup&) = delete;
    WorkingPopup& operator=(const WorkingPopup&) = delete;

    // Closes the pop-up before the scope ends (before a message about the work); the guard then
    // does nothing more.
    void close();

private:
    std::function<void()> m_hide;
};

} // namespace dx
