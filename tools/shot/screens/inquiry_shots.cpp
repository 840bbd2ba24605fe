// Pictures of the inquiry screens' criteria: the ledgers, the period balances, the current stock,
// the statistics lists and summaries, the figures, the billing inquiries, the data closing and the screens of the day's
// outbound; as a staff member with the demo data, before any search (the document
// lists searched, so that their columns show).
#include "shots.h"

#include "billing/billinquiryscreens.h"
#include "closing/closingscreens.h"
#include "core/fonts.h"
#include "core/registry.h"
#include "dayoutbound/orderstatusscreen.h"
#include "dayoutbound/receiptmailscreen.h"
#include "dayoutbound/slipprintscreens.h"
#include "dayoutbound/statussendscreen.h"
#include "figures/booktrxscreens.h"
#include "figures/dailyoutboundscreen.h"
#include "figures/dailysheetscreen.h"
#include "inquiries/currentstockscreen.h"
#include "inquiries/ledgerscreens.h"
#include "inquiries/periodbalancescreens.h"
#include "statistics/bookstatscreens.h"
#include "statistics/doclistscreens.h"
#include "statistics/partnersalesscreen.h"
#include "statistics/rankingscreen.h"
#include "statistics/salesscreen.h"

using namespace dx;
using namespace shots;

namespace {

class Inquiries : public ListShots {
protected:
    void SetUp() override {
        ListShots::SetUp();
        InstallFontSubstitutions();
        login("VT0001");
    }
    // The screen the menu opens under its class name, shown as open() shows one.
    void openNamed(const char* className, int width = 1100, int height = 600) {
        delete widget;
        widget = CreateScreen(QString::fromLatin1(className));
        ASSERT_NE(widget, nullptr) << className;
        CommonObj->SetDefaultStyle(widget);
        widget->resize(width, height);
        widget->show();
        QApplication::setActiveWindow(widget);
        EXPECT_TRUE(QTest::qWaitForWindowActive(widget));
    }
    template <class Screen> void shot(const char* file) {
        open<Screen>();
        take(widget, QString::fromLatin1(file));
    }
};

TEST_F(Inquiries, LedgersBalancesAndStock) {
    shot<TPCP0010F>("tpcp0010f.png");
    shot<TPCP0210F>("tpcp0210f.png");
    shot<TPCP0230F>("tpcp0230f.png");
    shot<TPCP0060F>("tpcp0060f.png");
    shot<TPCP0240F>("tpcp0240f.png");
    shot<TPCP0020F>("tpcp0020f.png");
}

TEST_F(Inquiries, StatisticsLists) {
    // The period document lists are one screen of many forms, opened by their codes.
    (void)statistics::DocListForms();
    for (const char* code : {"TPCP0090F", "TPCP0110F", "TPCP0160F", "TPCP0180F", "TPCP0250F", "TPCP0310F"}) {
        openNamed(code);
        // Searched, so that the columns show.
        static_cast<inquiry::TInquiryFrame*>(widget)->Search();
        take(widget, QString::fromLatin1(code).toLower() + QStringLiteral(".png"));
    }
    shot<TPCP0070F>("tpcp0070f.png");
    shot<TPCP0150F>("tpcp0150f.png");
    shot<TPCP0280F>("tpcp0280f.png");
    shot<TPCP0080F>("tpcp0080f.png");
    shot<TPCP0100F>("tpcp0100f.png");
    shot<TPCP0260F>("tpcp0260f.png");
    shot<TPCP0270F>("tpcp0270f.png");
}

TEST_F(Inquiries, DayOutbound) {
    shot<TPCP0190F>("tpcp0190f.png");
    shot<TPCP0170F>("tpcp0170f.png");
    {
        // The last month's slips listed, with their dates.
        auto* slips = open<TPCP0170F>();
        slips->dtm_fdate->setDate(slips->dtm_tdate->date().addDays(-40));
        slips->Search();
        take(slips, QStringLiteral("tpcp0170f-list.png"));
    }
    shot<TPCP0300F>("tpcp0300f.png");
    shot<TPCP0220F>("tpcp0220f.png");
    shot<TPCP0200F>("tpcp0200f.png");
    shot<TPCP0040F>("tpcp0040f.png");
}

TEST_F(Inquiries, FiguresAndBilling) {
    shot<TPCP0120F>("tpcp0120f.png");
    shot<TPCP0130F>("tpcp0130f.png");
    shot<TPCP0140F>("tpcp0140f.png");
    shot<TPDP0060F>("tpdp0060f.png");
    shot<TPDP0070F>("tpdp0070f.png");
    shot<TPDP0050F>("tpdp0050f.png");
    {
        // Last month's bills as the sheet's rows.
        auto* sheet = open<TPDP0050F>(1200, 600);
        sheet->Search();
        take(sheet, QStringLiteral("tpdp0050f-list.png"));
    }
    shot<TPMP0010F>("tpmp0010f.png");
}

} // namespace
