#pragma once
// The one exception boundary. Nothing thrown by a database request, a file or a printer may
// leave a slot, a timer or an event handler: the boundary shows the failure in the program's
// message box and the program, with every open screen and its input, carries on.
#include <QApplication>
#include <QString>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

namespace dx {

// What the user reads for a failure: a lost or refused connection in the program's own words,
// anything else as its message came (the database's text, an export's reason).
QString FailureText(const std::exception_ptr& failure);

// Shows the failure in the program's message box (and on standard error for the support log).
void ReportFailure(const std::exception_ptr& failure);

// Runs body; whatever it throws is reported, never thrown further. True when body finished.
bool Guarded(const std::function<void()>& body);

// A slot that runs f inside the boundary: connect(button, &QPushButton::clicked, this,
// Guard([this] { Save(); })). f takes the signal's arguments, the first of them, or none.
template <class F> struct GuardedSlot {
    F f;
    template <class... A>
        requires std::is_invocable_v<F&, A&&...>
    void operator()(A&&... args) {
        Guarded([&] { f(std::forward<A>(args)...); });
    }
};

template <class F> GuardedSlot<F> Guard(F f) {
    return GuardedSlot<F>{std::move(f)};
}

// The application object: the last line of defence for an event handler that throws.
class TApplication : public QApplication {
public:
    TApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace dx
