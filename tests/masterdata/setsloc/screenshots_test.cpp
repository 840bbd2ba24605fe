// Not a check: renders the set, code-list and location screens with demo data, and their dialogs,
// into the folder DORVEX_SCREENSHOT_DIR names (scripts/screenshots.sh), for people to look at.
#include "fixture.h"
#include "core/fonts.h"
#include "masterdata/codelists.h"
#include "masterdata/locations.h"
#include "masterdata/setbooks.h"

#include <QDir>
#include <QLineEdit>

using namespace dx;
using namespace setsloc_test;

namespace {

class Screenshots : public Screens {
public:
    // Takes the picture from inside the dialog callback, while the dialog is still open. The wait
    // lets the event loop paint the window first. A failed save is reported without stopping the
    // remaining shots.
    template <class Dialog> void shoot(const QString& mode, const QString& key, const QString& file) {
        runDialog<Dialog>(mode, key, [&](Dialog* d) {
            QTest::qWait(50);
            EXPECT_TRUE(d->grab().save(folder + file));
        });
    }
    template <class Screen> Screen* shootList(const QString& file, std::function<void(Screen*)> prepare = {}) {
        // The list of the previous call is dropped here, so a returned pointer is valid only until
        // the next shootList.
        delete screen;
        auto* s = open<Screen>();
        // Runs before the search, so that a publisher chosen here already applies to it.
        if (prepare) prepare(s);
        s->btn_openClick();
        QTest::qWait(100);
        EXPECT_TRUE(s->grab().save(folder + file));
        return s;
    }
    QString folder;
};

TEST_F(Screenshots, SetsCodeListsAndLocations) {
    folder = qEnvironmentVariable("DORVEX_SCREENSHOT_DIR");
    // Without this stop an empty name would become "/" below and the pictures would go to the root
    // folder.
    if (folder.isEmpty()) GTEST_SKIP() << "DORVEX_SCREENSHOT_DIR not set";
    QDir().mkpath(folder);
    folder += u'/';
    InstallFontSubstitutions();
    login("VT0001");
    // Taking the common base pointer lets one lambda serve the three list screens that need a
    // publisher.
    auto pub = [this](pattern::TListScreen*) { choosePublisher("001002"); };
    shootList<TPAP0200F>("tpap0200f.png", pub);
    shoot<TPAP0201F>("U", "001002^010020000149", "tpap0201f.png");
    shootList<TPAP0220F>("tpap0220f.png", pub);
    shoot<TPAP0221F>("U", "001002^010020000149^010020000002", "tpap0221f.png");
    shootList<TPAP0120F>("tpap0120f.png", pub);
    shoot<TPAP0121F>("U", "001002^0001", "tpap0121f.png");
    shootList<TPAP0150F>("tpap0150f.png");
    shoot<TPAP0151F>("U", "101-A01", "tpap0151f.png");
    shootList<TPAP0230F>("tpap0230f.png");
    shoot<TPAP0231F>("I", "xxx", "tpap0231f.png");
}

} // namespace
