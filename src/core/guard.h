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

// The program's words for a refused right (SQLSTATE 42501: a missing grant or a row-level-security
// refusal), whatever table refused it.
extern const QString kRefusedRightText;

// What the user reads for a failure: a lost or refused connection and a refused right in the
// program's own words, anything else as its message came (the database's text, an export's
// reason), and one sentence of the program's own for a failure that carries no text.
QString FailureText(const std::exception_ptr& failure);

// Where the boundary shows a failure's text. The default is the application's standard error box
// (MessageDlgDefault, mtError); the screens' pattern points it at its message service when it
// starts, so that every screen's failure goes where its other messages go. Returns the one it
// replaces; an empty presenter restores the default.
using FailurePresenter = std::function<void(const QString& text)>;
FailurePresenter SetFailurePresenter(FailurePresenter presenter);

// Shows the failure through the presenter (and on standard error for the support log).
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
