/*
 * Gives each test a fresh data module, a common object and a popup responder that answers in place
 * of a user, and takes them all down again with the rows the test added. A test calls login()
 * first, then open() for a list screen or runDialog() for a modal dialog, and reads the popup
 * texts from said. The open screen belongs to the fixture and is deleted in TearDown unless the
 * test has replaced it.
 */
#pragma once
// Screens and dialogs of the code lists, set books and locations against this program's copy of
// the test database, offscreen, as a staff member (VT0001) or a publisher's user (HB0001).
#include "bases/pattern/listscreen.h"
#include "bases/pattern/wiring.h"
#include "core/common.h"
#include "core/dmf.h"
#include "core/popups.h"
#include "core/session.h"
#include "support/onmodal.h"
#include "support/session.h"
#include "support/testdb.h"

#include <QApplication>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace setsloc_test {

inline std::string sv(const std::string& sql) {
    return dxtest::superValue(sql);
}
inline QString qv(const std::string& sql) {
    return QString::fromStdString(sv(sql));
}

using dxtest::connectAs;

class Screens : public ::testing::Test {
public:
    void SetUp() override {
        dx::CommonObj = &common;
        // Records each message and answers OK unless the text is listed in answerNo. It captures
        // this, so TearDown has to put the previous responder back.
        previous = dx::SetPopupResponder([this](const dx::PopupRequest& r) {
            said << r.message;
            return dx::PopupAnswer{answerNo.contains(r.message) ? dx::mrCancel : dx::mrOk, {}};
        });
    }
    void TearDown() override {
        // The screen goes first, while the data module, common object and session it worked with
        // are still set.
        delete screen;
        screen = nullptr;
        dx::SetPopupResponder(previous);
        dx::pattern::InstallPatternServices();
        dx::DMF = nullptr;
        dx::CommonObj = nullptr;
        dx::ClearSession();
        // IS DISTINCT FROM also matches rows whose cre_emp is NULL, which a plain <> would leave
        // behind.
        dxtest::superExec("DELETE FROM dx_etc_mst WHERE cre_emp IS DISTINCT FROM 'ADMIN';"
                          "UPDATE dx_etc_mst SET use_yn = 'Y' WHERE type_code = 'SET_BOOK';"
                          "DELETE FROM dx_set_mst WHERE cre_emp IS DISTINCT FROM 'ADMIN';"
                          "DELETE FROM dx_loc_mst WHERE cre_emp IS DISTINCT FROM 'ADMIN';"
                          "DELETE FROM dx_loc_temp WHERE loc_code NOT IN "
                          "  ('101-A01', '101-A02', '102-B01', '201-C01', '402-A9912');"
                          "TRUNCATE dx_stock_dtl");
    }

    void login(const char* userId) {
        dxtest::loginAs(dm, userId);
        dx::DMF = &dm;
    }

    template <class Screen> Screen* open() {
        auto* s = new Screen;
        screen = s;
        dx::CommonObj->SetDefaultStyle(s);
        s->resize(1000, 560);
        s->show();
        QApplication::setActiveWindow(s);
        EXPECT_TRUE(QTest::qWaitForWindowActive(s));
        return s;
    }
    void choosePublisher(const char* pub) {
        screen->edt_pub_name->setCodeAndText(
            QString::fromLatin1(pub), qv(std::string("SELECT pub_name FROM dx_pub_mst WHERE pub_code = '") + pub + "'"));
        screen->edt_pub_name->setValidated(true);
    }

    // Runs the dialog for mode and key; script fills it and clicks; a dialog still open after the
    // script is cancelled. True when it closed with OK.
    template <class Dialog>
    bool runDialog(const QString& mode, const QString& key, std::function<void(Dialog*)> script) {
        dx::ShareMode = mode;
        dx::ShareKey = key;
        Dialog dialog(nullptr);
        dx::CommonObj->SetDefaultStyle(&dialog);
        // Has to be registered before prg_run(), which does not return until the dialog closes.
        dxtest::onModal([&dialog, script](QWidget*) {
            script(&dialog);
            // A refused save leaves the dialog open; without this click prg_run() would wait on
            // and the test would hang.
            if (dialog.isVisible()) dialog.btn_canc->click();
        });
        return dialog.prg_run() == QDialog::Accepted;
    }

    int rows() const { return screen->qr_main01().recordCount(); }

    dx::TDMF dm;
    dx::TCommon common;
    dx::pattern::TListScreen* screen = nullptr;
    QStringList said;
    QStringList answerNo;
    dx::PopupResponder previous;
};

} // namespace setsloc_test
