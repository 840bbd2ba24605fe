// The one exception boundary as the screens meet it: whatever a slot throws, a database error or
// an exception of no standard kind, goes to the message service's failure box and no further.
#include "bases/pattern/patternservices.h"
#include "core/guard.h"
#include "platform/middleware/dxerror.h"

#include <QPushButton>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// Only a catch-all handler can take this type, since a handler for std::exception does not match
// it.
struct NotStandard {}; // derives from nothing

struct ThrownCase {
    const char* name;
    std::function<void()> raise;
    // The text the failure box must receive, which for some cases is a fixed wording and not what
    // was thrown.
    QString expect;
};

class BoundaryTest : public ::testing::TestWithParam<ThrownCase> {
protected:
    void SetUp() override {
        // Works on a copy, so the services not replaced here keep what was installed before.
        dx::pattern::Services s = dx::pattern::PatternServices();
        s.inform = [this](const QString& text) { informed << text; };
        s.showFailure = [this](const QString& text) { failed << text; };
        // Installing hands back the services that were active, and TearDown needs them because the
        // two lambdas point into this fixture, which dies after the test.
        previous = dx::pattern::SetPatternServices(s);
    }
    void TearDown() override { dx::pattern::SetPatternServices(previous); }

    QStringList informed;
    QStringList failed;
    dx::pattern::Services previous;
};

TEST_P(BoundaryTest, ASlotThatThrowsIsReportedThroughTheMessageServiceAndThrowsNoFurther) {
    QPushButton button;
    int runs = 0;
    QObject::connect(&button, &QPushButton::clicked, &button, dx::Guard([&] {
        ++runs;
        GetParam().raise();
    }));
    // The button and its slot share a thread, so the slot runs inside click() and an exception
    // that got past the guard would surface right here.
    EXPECT_NO_THROW(button.click());
    EXPECT_NO_THROW(button.click()) << "the connection stays and runs again";
    EXPECT_EQ(runs, 2);
    // One entry per click, and both must carry the same text.
    EXPECT_EQ(failed, (QStringList{GetParam().expect, GetParam().expect}));
    EXPECT_TRUE(informed.isEmpty());
    // Guarded runs the function at once and answers false when it threw. That adds the third entry
    // checked below.
    EXPECT_FALSE(dx::Guarded(GetParam().raise));
    EXPECT_EQ(failed.size(), 3);
}

// The first case keeps the server's own words. 42501 (insufficient privilege) and 08006
// (connection failure) are replaced by fixed texts, a standard exception shows its what() read as
// UTF-8, and the last two share one general text.
INSTANTIATE_TEST_SUITE_P(
    Kinds, BoundaryTest,
    ::testing::Values(
        ThrownCase{"DatabaseError",
                   [] { throw dx::mw::DxError("relation \"dx_x\" does not exist", "42P01"); },
                   "relation \"dx_x\" does not exist"},
        ThrownCase{"RefusedRight",
                   [] { throw dx::mw::DxError("permission denied for table dx_item_save", "42501"); },
                   QStringLiteral(" 처리할 권한이 없습니다. 관리자에게 문의하세요.")},
        ThrownCase{"LostConnection", [] { throw dx::mw::DxError("server closed the connection", "08006"); },
                   QStringLiteral("서버와 접속이 안됩니다... 관리자에게 연락바랍니다 ")},
        ThrownCase{"StandardException", [] { throw std::runtime_error("파일을 쓸 수 없습니다"); },
                   QStringLiteral("파일을 쓸 수 없습니다")},
        ThrownCase{"NotStandard", [] { throw NotStandard{}; },
                   QStringLiteral("처리 중 오류가 발생했습니다.")},
        ThrownCase{"PlainNumber", [] { throw 42; }, QStringLiteral("처리 중 오류가 발생했습니다.")}),
    [](const auto& info) { return std::string(info.param.name); });

// Services without a failure box still show the failure, as information.
TEST(Boundary, WithoutAFailureBoxTheFailureIsShownAsInformation) {
    dx::pattern::Services s = dx::pattern::PatternServices();
    QStringList informed;
    s.inform = [&](const QString& text) { informed << text; };
    // An empty function stands for a missing failure box, so the text has to arrive through
    // inform.
    s.showFailure = nullptr;
    const dx::pattern::Services previous = dx::pattern::SetPatternServices(s);
    EXPECT_FALSE(dx::Guarded([] { throw std::runtime_error("x"); }));
    // Restored before the check because the inform lambda refers to a local list.
    dx::pattern::SetPatternServices(previous);
    EXPECT_EQ(informed, QStringList{QStringLiteral("x")});
}

} // namespace
