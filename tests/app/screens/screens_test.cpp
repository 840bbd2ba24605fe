// The registry as the program has it: the screens of every layer registered by class name, and
// the ordering-site screen found in its plugin's metadata and loaded, with the web engine, only
// when the screen is first made.
#include "core/registry.h"

#include <QCoreApplication>
#include <QFile>
#include <QOpenGLContext>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

// In the checked build: the browser engine's own library frees some of its objects through a
// pointer of another size, which AddressSanitizer reports as a type mismatch of new and delete.
// That check alone is off in this program; every other one stays.
extern "C" __attribute__((used)) const char* __asan_default_options() {
    return "new_delete_type_mismatch=0";
}

namespace {

// Before the application exists: the browser's sandbox cannot run as root in a container.
const bool prepared = [] {
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu");
    return true;
}();

bool engineLoaded() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6WebEngineCore");
}

} // namespace

// Every class of the menus is checked in menuclasses_test.cpp; here, a class nobody registered.
TEST(Registry, AnUnknownClassIsNoScreenAndMakesNone) {
    EXPECT_FALSE(dx::IsScreenRegistered(QStringLiteral("TNOSUCHF")));
    EXPECT_EQ(dx::CreateScreen(QStringLiteral("TNOSUCHF")), nullptr);
}

TEST(Registry, AnUnknownDialogClassIsNotRegisteredAndAnswersNothing) {
    EXPECT_FALSE(dx::IsDialogRegistered(QStringLiteral("TNOSUCHF")));
    EXPECT_EQ(dx::RunRegisteredDialog(QStringLiteral("TNOSUCHF"), nullptr, {}), 0);
}

TEST(Registry, TheOrderingSiteScreenComesFromItsPluginOnlyWhenItIsMade) {
    ASSERT_FALSE(engineLoaded()) << "the web engine is loaded before any screen needs it";
    ASSERT_TRUE(dx::IsScreenRegistered(QStringLiteral("TPBP0050F")));
    EXPECT_TRUE(dx::RegisteredScreenClasses().contains(QStringLiteral("TPBP0050F")));
    EXPECT_FALSE(engineLoaded()) << "finding the screen loaded its plugin";
    EXPECT_EQ(QOpenGLContext::globalShareContext(), nullptr);

    std::unique_ptr<QWidget> screen(dx::CreateScreen(QStringLiteral("TPBP0050F")));
    ASSERT_NE(screen, nullptr);
    EXPECT_NE(QOpenGLContext::globalShareContext(), nullptr)
        << "the browser's plugin loads with Qt's shared GL context";
    EXPECT_STREQ(screen->metaObject()->className(), "dx::TPBP0050F");
    EXPECT_EQ(screen->objectName(), QStringLiteral("PBP0050F"));
    EXPECT_TRUE(engineLoaded());
}
