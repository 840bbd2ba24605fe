// A screen carries one name however it is made: the main window's window list and the screen
// rights find it by the name it has when the registry makes it, and tests and benchmarks make
// screens directly.
#include "bases/pattern/wiring.h"
#include "core/common.h"
#include "core/dmf.h"
#include "core/popups.h"
#include "core/registry.h"
#include "core/session.h"
#include "masterdata/codelists.h"
#include "statistics/doclistscreens.h"
#include "stocktaking/teamcountsscreen.h"
#include "support/session.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The ordering-site screen lives in a plugin whose loading screens_test.cpp watches; its name is
// checked there.
const QString kPluginScreen = QStringLiteral("TPBP0050F");

class ScreenNames : public ::testing::Test {
protected:
    void SetUp() override {
        dx::CommonObj = &common;
        previous = dx::SetPopupResponder([](const dx::PopupRequest&) { return dx::PopupAnswer{dx::mrOk, {}}; });
        dxtest::connectAs(dm.Request1, "VT0001");
        dxtest::fillSession(QStringLiteral("VT0001"));
        dx::DMF = &dm;
    }
    void TearDown() override {
        dx::SetPopupResponder(previous);
        dx::pattern::InstallPatternServices();
        dx::DMF = nullptr;
        dx::CommonObj = nullptr;
        dx::ClearSession();
    }

    dx::TDMF dm;
    dx::TCommon common;
    dx::PopupResponder previous;
};

TEST_F(ScreenNames, EveryRegisteredScreenIsNamedAfterItsClassWithoutTheT) {
    const QStringList classes = dx::RegisteredScreenClasses();
    ASSERT_GT(classes.size(), 90) << "the screens were not registered";
    QStringList wrong;
    // Some screens ask for their context in a dialog while they are made: answer it with Cancel.
    QTimer closer;
    closer.setInterval(50);
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            if (auto* d = qobject_cast<QDialog*>(w)) d->reject(); else w->close();
        }
    });
    closer.start();
    for (const QString& c : classes) {
        if (c == kPluginScreen) continue;
        const std::unique_ptr<QWidget> screen(dx::CreateScreen(c));
        if (!screen) {
            wrong << c + QStringLiteral(": not made");
            continue;
        }
        if (screen->objectName() != dx::ScreenObjectName(c)) wrong << c + QStringLiteral(": ") + screen->objectName();
    }
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

// The kinds of screen whose name comes from a table or a parameter, made directly.
TEST_F(ScreenNames, AScreenMadeDirectlyIsNamedAsTheRegistryMakesIt) {
    const auto sameName = [](QWidget* direct, const char* className) {
        const std::unique_ptr<QWidget> owned(direct);
        const std::unique_ptr<QWidget> made(dx::CreateScreen(QString::fromLatin1(className)));
        EXPECT_EQ(direct->objectName(), QString::fromLatin1(className + 1));
        ASSERT_NE(made, nullptr) << className;
        EXPECT_EQ(made->objectName(), direct->objectName()) << className;
    };
    sameName(new dx::TPAP0090F(nullptr), "TPAP0090F");
    sameName(new dx::TPEP0040F(nullptr), "TPEP0040F");
    sameName(new dx::statistics::TDocListScreen(*dx::statistics::FindDocListForm(u"TPCP0160F")), "TPCP0160F");
}

} // namespace
