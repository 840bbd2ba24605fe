#include "core/guard.h"
#include "support/onmodal.h"
#include "support/testdb.h"

#include <QApplication>
#include <cstdio>
#include <gtest/gtest.h>

namespace {

// A test that ends while a modal script still waits for its window: the window never opened.
// The script goes with the test, and the run fails.
class PendingModals : public ::testing::EmptyTestEventListener {
public:
    bool failed = false;
    void OnTestEnd(const ::testing::TestInfo& info) override {
        if (!dxtest::dropPendingModals()) return;
        failed = true;
        std::fprintf(stderr, "%s.%s: a modal window the test waited for never opened\n", info.test_suite_name(),
                     info.name());
    }
};

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    dx::TApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    auto* modals = new PendingModals;
    ::testing::UnitTest::GetInstance()->listeners().Append(modals);
    int rc = RUN_ALL_TESTS();
    if (modals->failed && rc == 0) rc = 1;
    dxtest::dropTestDatabase();
    return rc;
}
