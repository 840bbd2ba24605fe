/*
 * Turns exceptions into a message for the user at the edge of the event loop. Guarded() and
 * TApplication::notify() catch whatever escapes and hand it to ReportFailure(), which picks the
 * wording with FailureText(), logs it and passes it to the current presenter.
 */
#include "core/guard.h"

#include "core/commontexts.h"
#include "core/popups.h"
#include "platform/middleware/dxerror.h"

#include <QtGlobal>

namespace dx {
namespace {

// Bound by reference, since the order in which strings of different source files are constructed
// is not fixed; a copy could be taken too early.
const QString& kNoConnection = commontexts::noConnection;
const QString kUnknownFailure = QStringLiteral("처리 중 오류가 발생했습니다.");

// Connection exceptions, and the server going down or refusing new sessions.
bool connectionLost(const QString& sqlstate) {
    // The first two characters give the SQLSTATE class, so 08001 and 08006 both match.
    return sqlstate.startsWith(QLatin1String("08")) || sqlstate == QLatin1String("57P01") ||
           sqlstate == QLatin1String("57P02") || sqlstate == QLatin1String("57P03");
}

// A second failure while the first one's box is up (a timer firing under it) only goes to the log.
bool g_reporting = false;

void showInErrorBox(const QString& text) {
    MessageDlgDefault(text, mtError, mbOK, 0, 0);
}

FailurePresenter& failurePresenter() {
    static FailurePresenter presenter = showInErrorBox;
    return presenter;
}

} // namespace

const QString kRefusedRightText = QStringLiteral(" 처리할 권한이 없습니다. 관리자에게 문의하세요.");

FailurePresenter SetFailurePresenter(FailurePresenter presenter) {
    FailurePresenter previous = std::move(failurePresenter());
    // The slot is always left callable, so ReportFailure() can invoke it without a test.
    failurePresenter() = presenter ? std::move(presenter) : FailurePresenter(showInErrorBox);
    return previous;
}

QString FailureText(const std::exception_ptr& failure) {
    if (!failure) return kUnknownFailure;
    try {
        // Rethrowing is the way to reach the exception's type; the database handler stands first
        // so that the SQLSTATE decides before the message text.
        std::rethrow_exception(failure);
    } catch (const mw::DxError& e) {
        if (connectionLost(e.sqlstate())) return kNoConnection;
        if (e.sqlstate() == QLatin1String("42501")) return kRefusedRightText;
        return e.message().isEmpty() ? kUnknownFailure : e.message();
    } catch (const std::exception& e) {
        const QString text = QString::fromUtf8(e.what());
        return text.isEmpty() ? kUnknownFailure : text;
    } catch (...) {
    }
    return kUnknownFailure;
}

void ReportFailure(const std::exception_ptr& failure) {
    const QString text = FailureText(failure);
    qWarning("dorvex: %s", qUtf8Printable(text));
    if (g_reporting) return;
    // The presenter may run a nested event loop, in which another failure can arrive here. Its own
    // exceptions are swallowed so that the flag is always cleared again.
    g_reporting = true;
    try {
        failurePresenter()(text);
    } catch (...) {
    }
    g_reporting = false;
}

bool Guarded(const std::function<void()>& body) {
    try {
        body();
        return true;
    } catch (...) {
        ReportFailure(std::current_exception());
        return false;
    }
}

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ReportFailure(std::current_exception());
        // False tells Qt that the event was not handled.
        return false;
    }
}

} // namespace dx
