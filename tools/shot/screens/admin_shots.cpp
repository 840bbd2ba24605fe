// Pictures of the administration screens: the menu tree and its dialog, the rights of a group,
// and the users with the dialog of one, logged in as the administrator.
#include "shots.h"

#include "admin/menudialogs.h"
#include "admin/menuscreens.h"
#include "admin/rightsscreens.h"
#include "admin/userscreens.h"
#include "core/settings.h"

#include <QTreeWidget>

using namespace dx;
using namespace shots;

namespace {

// Runs the script in the next modal dialog; one still open after it is cancelled.
template <class Dialog> void inDialog(std::function<void(Dialog*)> script) {
    dxtest::onModal([script](QWidget* w) {
        auto* d = qobject_cast<Dialog*>(w);
        ASSERT_NE(d, nullptr);
        script(d);
        if (d->isVisible()) d->reject();
    });
}

class Administration : public ListShots {
protected:
    void SetUp() override {
        ListShots::SetUp();
        Settings s = AppSettings();
        s.adminUserId = QString::fromStdString(dxtest::adminUserId());
        SetAppSettings(s);
        login("ADMIN");
        const std::string who = "FROM dx_user WHERE user_id = 'ADMIN'";
        LoginGrpName = QStringLiteral("볼탄물류");
        LoginSupYn = qv("SELECT sup_yn " + who);
        LoginAuthGub = qv("SELECT auth_gub " + who);
    }
};

TEST_F(Administration, MenusRightsAndUsers) {
    auto* menus = open<TPAP0010F>();
    menus->tvMenu->expandAll();
    menus->SelectMenuEditNode("10001");
    take(menus, "pap0010f.png");
    ASSERT_TRUE(menus->qr_main01().locate("MENU_TAG", "20160"));
    inDialog<TMenuDialog>([](TMenuDialog* d) { take(d, "pap0011f.png"); });
    menus->btn_editClick();

    auto* rights = open<TPAP0020F>();
    rights->SelectGroupNode("01");
    take(rights, "pap0020f.png");

    auto* users = open<TPAP0050F>();
    users->btn_openClick();
    take(users, "pap0050f.png");
    inDialog<TPAP0051F>([](TPAP0051F* d) { take(d, "pap0051f.png"); });
    users->btn_editClick();
}

} // namespace
