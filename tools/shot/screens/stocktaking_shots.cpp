// Pictures of the stock-taking screens: the dates of every publisher, listed, as a staff member with
// the demo data.
#include "shots.h"

#include "core/fonts.h"
#include "platform/grid/gridview.h"
#include "stocktaking/datesscreen.h"

using namespace dx;
using namespace shots;

namespace {

class Stocktaking : public ListShots {
protected:
    void SetUp() override {
        ListShots::SetUp();
        InstallFontSubstitutions();
        login("VT0001");
    }
};

TEST_F(Stocktaking, Dates) {
    auto* dates = open<TPEP0010F>(700, 500);
    dates->btn_openClick();
    // The second row current, so that the rows around it show their own looks.
    if (dates->qr_main01().recordCount() > 1) dates->gridView()->setFocusedRow(1);
    take(dates, "tpep0010f.png");
}

} // namespace
