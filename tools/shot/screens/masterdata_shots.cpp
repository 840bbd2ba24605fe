// Pictures of the master-data screens: books, publishers and partners, sets, code lists and
// locations, each list with demo data and one of its dialogs.
#include "shots.h"

#include "core/fonts.h"
#include "masterdata/codelists.h"
#include "masterdata/locations.h"
#include "masterdata/setbooks.h"
#include "masterdata/bookscreen.h"
#include "masterdialogs/bookdialog.h"
#include "masterdata/publisherscreen.h"
#include "masterdata/publisherdialog.h"
#include "masterdata/partnerscreen.h"
#include "masterdialogs/partnerdialog.h"

using namespace dx;
using namespace shots;

namespace {

// Each test walks from a list to its dialog: open() shows the list at its size, the open button
// fills it, take() saves the picture, and takeDialog() runs the dialog over the list that is still
// showing. The base SetUp must come first, because open() styles screens through the CommonObj it
// sets.
class MasterData : public ListShots {
protected:
    void SetUp() override {
        ListShots::SetUp();
        InstallFontSubstitutions();
        login("VT0001");
    }
    // The returned screen belongs to the fixture and dies at the next open(). Without pub the
    // publisher field stays as the screen itself left it.
    template <class Screen> Screen* shootList(const char* file, const char* pub = nullptr) {
        auto* s = open<Screen>(1000, 560);
        if (pub) choosePublisher(s, pub);
        s->btn_openClick();
        take(s, QString::fromLatin1(file));
        return s;
    }
};

TEST_F(MasterData, Books) {
    auto* s = open<TPAP0060F>();
    choosePublisher(s, "001002");
    s->btn_openClick();
    take(s, "tpap0060f.png");
    takeDialog<TPAP0061F>("U", "001002^010020000012", "tpap0061f.png");
}

TEST_F(MasterData, PublishersAndPartners) {
    // login() does not fill LoginSupYn, so it is read here before the first screen is built.
    LoginSupYn = qv("SELECT sup_yn FROM dx_user WHERE user_id = 'VT0001'");
    auto* pubs = open<TPAP0070F>();
    pubs->btn_openClick();
    take(pubs, "tpap0070f.png");
    takeDialog<TPAP0071F>("U", "001004", "tpap0071f.png");
    // This deletes the publisher list, so pubs must not be used from here on.
    auto* partners = open<TPAP0080F>();
    choosePublisher(partners, "001004");
    partners->btn_openClick();
    take(partners, "tpap0080f.png");
    takeDialog<TPAP0081F>("U", "001004^00040003", "tpap0081f.png");
}

TEST_F(MasterData, SetsCodeListsAndLocations) {
    shootList<TPAP0200F>("tpap0200f.png", "001002");
    takeDialog<TPAP0201F>("U", "001002^010020000149", "tpap0201f.png");
    shootList<TPAP0220F>("tpap0220f.png", "001002");
    takeDialog<TPAP0221F>("U", "001002^010020000149^010020000002", "tpap0221f.png");
    shootList<TPAP0120F>("tpap0120f.png", "001002");
    takeDialog<TPAP0121F>("U", "001002^0001", "tpap0121f.png");
    shootList<TPAP0150F>("tpap0150f.png");
    takeDialog<TPAP0151F>("U", "101-A01", "tpap0151f.png");
    shootList<TPAP0230F>("tpap0230f.png");
    // The one dialog here run in mode I; the others run in mode U with a key whose parts are
    // joined by ^.
    takeDialog<TPAP0231F>("I", "xxx", "tpap0231f.png");
}

} // namespace
