// What the pictures of the screenshot tool share: the folder they go to, a picture taken once the
// window has painted, and a dialog run for a mode and key whose script takes the picture.
#pragma once

#include "core/loginrole.h"
#include "core/common.h"
#include "core/dmf.h"
#include "core/popups.h"
#include "core/session.h"
#include "bases/pattern/wiring.h"
#include "platform/middleware/connection.h"
#include "support/onmodal.h"
#include "support/testdb.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

namespace shots {

// The folder DORVEX_SCREENSHOT_DIR names, made when missing, with a closing slash.
inline QString folder() {
    const QString dir = qEnvironmentVariable("DORVEX_SCREENSHOT_DIR");
    if (dir.isEmpty()) {
        ADD_FAILURE() << "DORVEX_SCREENSHOT_DIR not set";
        return QDir::tempPath() + u'/';
    }
    QDir().mkpath(dir);
    return dir + u'/';
}

// The widget as it shows after settle milliseconds, saved as file in the folder.
inline void take(QWidget* w, const QString& file, int settle = 100) {
    QTest::qWait(settle);
    EXPECT_TRUE(w->grab().save(folder() + file)) << file.toStdString();
}

// Runs the dialog for mode and key the way its screen does; script runs while it shows, and a
// dialog still open after it is cancelled.
template <class Dialog>
void runDialog(const QString& mode, const QString& key, std::function<void(Dialog*)> script) {
    dx::ShareMode = mode;
    dx::ShareKey = key;
    Dialog dialog(nullptr);
    dx::CommonObj->SetDefaultStyle(&dialog);
    dxtest::onModal([&dialog, script](QWidget*) {
        script(&dialog);
        if (dialog.isVisible()) dialog.btn_canc->click();
    });
    dialog.prg_run();
}

// The dialog of mode and key, pictured once it shows.
template <class Dialog> void takeDialog(const QString& mode, const QString& key, const QString& file) {
    runDialog<Dialog>(mode, key, [&file](Dialog* d) { take(d, file, 50); });
}

// The master-data and administration screens: a session as the user's own role (the
// administrator with the password of the test cluster), and every message answered with OK.
class ListShots : public ::testing::Test {
protected:
    void SetUp() override {
        dx::CommonObj = &common;
        previous = dx::SetPopupResponder([](const dx::PopupRequest&) { return dx::PopupAnswer{dx::mrOk, {}}; });
    }
    void TearDown() override {
        delete widget;
        widget = nullptr;
        dx::SetPopupResponder(previous);
        dx::pattern::InstallPatternServices();
        dx::DMF = nullptr;
        dx::CommonObj = nullptr;
        dx::ClearSession();
    }

    void login(const char* userId) {
        const QString id = QString::fromLatin1(userId);
        if (id == QString::fromStdString(dxtest::adminUserId())) {
            dx::mw::ConnectParams p;
            p.host = QString::fromStdString(dxtest::tcpHost());
            p.port = dxtest::tcpPort();
            p.dbname = QString::fromStdString(dxtest::dbName());
            p.user = dx::LoginRoleName(id);
            p.password = QString::fromStdString(dxtest::adminPassword()).toUpper();
            dm.Request1.connect(p);
        } else {
            dm.Request1.connect(dxtest::superParams());
            dm.Request1.exec(QStringLiteral("SET SESSION AUTHORIZATION ") + dx::LoginRoleName(id));
        }
        dx::DMF = &dm;
        const std::string u = userId;
        dx::LoginUserId = id;
        dx::LoginGrpCode = QStringLiteral("001");
        dx::LoginPubCode = qv("SELECT pub_code FROM dx_user WHERE user_id = '" + u + "'");
        dx::LoginPubName =
            qv("SELECT p.pub_name FROM dx_user u JOIN dx_pub_mst p USING (pub_code) WHERE user_id = '" + u + "'");
        dx::LoginDistYn =
            qv("SELECT p.dist_yn FROM dx_user u JOIN dx_pub_mst p USING (pub_code) WHERE user_id = '" + u + "'");
    }

    // The screen, shown at the size the pictures have always had, replacing the one before.
    template <class Screen> Screen* open(int width = 1100, int height = 600) {
        delete widget;
        auto* s = new Screen;
        widget = s;
        dx::CommonObj->SetDefaultStyle(s);
        s->resize(width, height);
        s->show();
        QApplication::setActiveWindow(s);
        EXPECT_TRUE(QTest::qWaitForWindowActive(s));
        return s;
    }
    static QString qv(const std::string& sql) { return QString::fromStdString(dxtest::superValue(sql)); }
    // The publisher of a list screen's publisher field, as the look-up would set it.
    template <class Screen> void choosePublisher(Screen* s, const char* pub) {
        s->edt_pub_name->setCodeAndText(
            QString::fromLatin1(pub), qv(std::string("SELECT pub_name FROM dx_pub_mst WHERE pub_code = '") + pub + "'"));
        s->edt_pub_name->setValidated(true);
    }

    dx::TDMF dm;
    dx::TCommon common;
    QWidget* widget = nullptr;
    dx::PopupResponder previous;
};

} // namespace shots
