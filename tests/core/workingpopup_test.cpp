/*
 * Checks that dx::WorkingPopup calls its show function once when made and its hide function once,
 * whether close(), the end of the scope or an exception ends it. The first two tests pass in their
 * own functions; the last uses the real window, where dx::FWorking is set only while the object
 * lives.
 */
#include "core/workingpopup.h"

#include "core/popups.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

struct Counts {
    int shown = 0;
    int hidden = 0;
};

TEST(WorkingPopup, ClosesOnceWhenTheWorkEndsReturnsOrThrows) {
    Counts c;
    // The object is built directly in the caller's variable, so no temporary is destroyed on the
    // way and hidden is not counted twice.
    auto make = [&c] { return dx::WorkingPopup([&c] { ++c.shown; }, [&c] { ++c.hidden; }); };
    {
        const dx::WorkingPopup working = make();
        EXPECT_EQ(c.shown, 1);
        EXPECT_EQ(c.hidden, 0);
    }
    EXPECT_EQ(c.hidden, 1);
    EXPECT_THROW(
        {
            const dx::WorkingPopup working = make();
            throw std::runtime_error("failed");
        },
        std::runtime_error);
    EXPECT_EQ(c.hidden, 2) << "closed on the way out of a failure";
    {
        dx::WorkingPopup working = make();
        working.close();
        EXPECT_EQ(c.hidden, 3) << "closed before the scope ends";
        working.close();
    }
    EXPECT_EQ(c.hidden, 3) << "and only once";
    EXPECT_EQ(c.shown, 3);
}

TEST(WorkingPopup, AHideThatThrowsDoesNotEndTheProgram) {
    // A destructor is noexcept by default, so an exception that left it would call std::terminate
    // and end the whole test run.
    EXPECT_NO_THROW({ const dx::WorkingPopup working([] {}, [] { throw std::runtime_error("gone"); }); });
}

TEST(WorkingPopup, TheProgramsPopUpWithOrWithoutItsBar) {
    int withBar = 0;
    {
        const dx::WorkingPopup working(dx::WorkingPopup::WithBar);
        ASSERT_NE(dx::FWorking, nullptr);
        EXPECT_TRUE(dx::FWorking->isVisible());
        withBar = dx::FWorking->height();
    }
    EXPECT_EQ(dx::FWorking, nullptr);
    {
        const dx::WorkingPopup working;
        ASSERT_NE(dx::FWorking, nullptr);
        EXPECT_LT(dx::FWorking->height(), withBar) << "cut above the bar";
    }
    EXPECT_EQ(dx::FWorking, nullptr);
}

} // namespace
