/*
 * These tests check how an exception becomes a message to the user and how the program carries on
 * afterwards. The first group maps stored exceptions to texts; the others throw from timers,
 * signal handlers, direct calls and an event handler. Boxes takes the place of the popup responder
 * for its lifetime, so failures land in a list instead of opening dialogs, and runLoop bounds the
 * tests that need a running event loop.
 */
#include "core/guard.h"

#include "core/excelexport.h"
#include "core/popups.h"
#include "platform/middleware/dxerror.h"

#include <QEvent>
#include <QEventLoop>
#include <QStringList>
#include <QTimer>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace dx;

namespace {

// The trailing space belongs to the expected text, since the comparison is exact.
const QString kNoConnection = "서버와 접속이 안됩니다... 관리자에게 연락바랍니다 ";

struct TextCase {
    const char* name;
    // An exception_ptr lets one table carry unrelated thrown types, even an int, as well as no
    // exception at all.
    std::exception_ptr failure;
    QString expect;
};

class FailureTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(FailureTextTest, SaysWhatTheUserReads) {
    EXPECT_EQ(FailureText(GetParam().failure), GetParam().expect);
}

// The code given with a DxError picks the text: 08006 and 57P01 count as a lost connection, 42501
// as a refused right, and 23505 lets the server's message through unchanged. The lambda at the end
// names each test after its case, so the names must be unique.
INSTANTIATE_TEST_SUITE_P(
    Kinds, FailureTextTest,
    ::testing::Values(
        TextCase{"ConnectionBroken",
                 std::make_exception_ptr(mw::DxError("server closed the connection", "08006")),
                 kNoConnection},
        TextCase{"ServerShutDown",
                 std::make_exception_ptr(mw::DxError("terminating connection due to administrator command",
                                                     "57P01")),
                 kNoConnection},
        TextCase{"RefusedRight",
                 std::make_exception_ptr(mw::DxError("permission denied for table dx_item_save", "42501")),
                 " 처리할 권한이 없습니다. 관리자에게 문의하세요."},
        TextCase{
            "RefusalAsItCame",
            std::make_exception_ptr(mw::DxError("duplicate key value violates unique constraint", "23505")),
            "duplicate key value violates unique constraint"},
        TextCase{"ExportReason", std::make_exception_ptr(ExcelExportError("파일을 쓸 수 없습니다")),
                 "파일을 쓸 수 없습니다"},
        TextCase{"AnythingElse", std::make_exception_ptr(42), "처리 중 오류가 발생했습니다."},
        TextCase{"Nothing", std::exception_ptr(), "처리 중 오류가 발생했습니다."}),
    [](const auto& info) { return std::string(info.param.name); });

// Records the program's message boxes.
struct Boxes {
    Boxes() {
        // The responder captures this, so the object must stay in place until its destructor puts
        // the previous responder back.
        previous = SetPopupResponder([this](const PopupRequest& r) {
            seen.push_back(r);
            return PopupAnswer{mrOk, {}};
        });
    }
    ~Boxes() { SetPopupResponder(previous); }
    std::vector<PopupRequest> seen;
    PopupResponder previous;
};

// Runs the event loop until quit or a second has passed; false on the time-out.
bool runLoop(QEventLoop& loop) {
    bool timedOut = false;
    // With the loop as context, a time-out still pending is dropped when the loop is destroyed.
    QTimer::singleShot(1000, &loop, [&] {
        timedOut = true;
        loop.quit();
    });
    loop.exec();
    return !timedOut;
}

TEST(Guard, ATimerThatThrowsIsReportedAndTheLoopRunsOn) {
    Boxes boxes;
    QEventLoop loop;
    int ticks = 0;
    QTimer timer;
    timer.setInterval(1);
    QObject::connect(&timer, &QTimer::timeout, &loop, Guard([&] {
                         // The third tick asks the loop to quit and then throws as well, so three
                         // ticks must give three boxes.
                         if (++ticks == 3) loop.quit();
                         throw mw::DxError("server closed the connection", "08006");
                     }));
    timer.start();
    ASSERT_TRUE(runLoop(loop)) << "the timer stopped firing after the first failure";
    EXPECT_EQ(ticks, 3);
    ASSERT_EQ(boxes.seen.size(), 3u);
    EXPECT_EQ(boxes.seen[0].routine, PopupRoutine::MessageDlgDefault);
    EXPECT_EQ(boxes.seen[0].kind, mtError);
    EXPECT_EQ(boxes.seen[0].message, kNoConnection);
}

TEST(Guard, TakesTheSignalsArgumentsOrNone) {
    QTimer source;
    int seen = -1;
    bool plain = false;
    QObject::connect(&source, &QObject::objectNameChanged, Guard([&](const QString& name) { seen = name.size(); }));
    QObject::connect(&source, &QObject::objectNameChanged, Guard([&] { plain = true; }));
    // Both handlers run directly inside this call, so no event loop is needed. The same signal
    // serves a handler that takes the name and one that takes nothing.
    source.setObjectName("four");
    EXPECT_EQ(seen, 4);
    EXPECT_TRUE(plain);
    // Guarded returns true when the body finishes and false when it throws.
    EXPECT_TRUE(Guarded([] {}));
    Boxes boxes;
    EXPECT_FALSE(Guarded([] { throw std::runtime_error("x"); }));
    EXPECT_EQ(boxes.seen.size(), 1u);
}

TEST(Guard, ThePresenterShowsTheFailureAndTheDefaultReturns) {
    QStringList shown;
    // While a presenter is set it receives the text instead of the box, which is why boxes stays
    // empty below.
    const FailurePresenter previous = SetFailurePresenter([&](const QString& text) { shown << text; });
    Boxes boxes;
    EXPECT_FALSE(Guarded([] { throw mw::DxError("permission denied for table dx_item_save", "42501"); }));
    EXPECT_EQ(shown, QStringList{kRefusedRightText});
    EXPECT_TRUE(boxes.seen.empty());
    SetFailurePresenter(nullptr); // the standard error box again
    // An int carries no message of its own, so the general text is expected.
    EXPECT_FALSE(Guarded([] { throw 7; }));
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].routine, PopupRoutine::MessageDlgDefault);
    EXPECT_EQ(boxes.seen[0].message, "처리 중 오류가 발생했습니다.");
    SetFailurePresenter(previous);
}

// An event handler that throws, with no boundary of its own.
class Thrower : public QObject {
public:
    int handled = 0;
    bool event(QEvent* e) override {
        if (e->type() != QEvent::User) return QObject::event(e);
        // Counted before the throw, so handled shows that the event arrived even though the
        // handler never returns normally.
        ++handled;
        throw ExcelExportError("엑셀 파일을 만들 수 없습니다");
    }
};

TEST(Guard, TheApplicationCatchesWhatAnEventHandlerLetsThrough) {
    // The remaining steps rely on the test program having created a TApplication, so the test
    // stops here otherwise.
    ASSERT_NE(dynamic_cast<TApplication*>(QCoreApplication::instance()), nullptr);
    Boxes boxes;
    Thrower thrower;
    QEventLoop loop;
    QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
    // The second event shows that delivery goes on after the first one threw. Qt owns and deletes
    // posted events.
    QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
    // Ends the loop well within runLoop's one-second limit, which would otherwise count as a
    // failure.
    QTimer::singleShot(20, &loop, &QEventLoop::quit);
    ASSERT_TRUE(runLoop(loop));
    EXPECT_EQ(thrower.handled, 2);
    ASSERT_EQ(boxes.seen.size(), 2u);
    EXPECT_EQ(boxes.seen[1].message, "엑셀 파일을 만들 수 없습니다");
}

} // namespace
