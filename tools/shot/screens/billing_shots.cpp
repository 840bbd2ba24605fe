// Pictures of the billing screens: the rate cards with a card's dialog and the contract's viewer
// and upload dialog, last month's bills with a bill's edit dialog and its print preview, and the
// deposits; as a staff member with the demo data.
#include "shots.h"

#include "billing/billinquiryscreens.h"
#include "billing/billprint.h"
#include "billing/billeditdialog.h"
#include "billing/billlistscreen.h"
#include "billing/contractimages.h"
#include "billing/depositscreen.h"
#include "billing/ratecardscreen.h"
#include "core/fonts.h"
#include "dialogs/calendarmonth.h"

#include <QDateEdit>
#include <QDialog>

using namespace dx;
using namespace shots;

namespace {

// The next modal window pictured as file, then closed.
void shootModal(const QString& file) {
    // The handler runs after this function has returned, so it keeps its own copy of the file
    // name. Call this before the statement that opens the window.
    dxtest::onModal([file](QWidget* w) {
        take(w, file, 80);
        // A dialog is rejected, so the picture is taken without accepting anything; a window that
        // is no QDialog has no reject and is closed instead.
        if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
        else w->close();
    });
}

// Each test starts with the font substitutions in place and the user VT0001 logged in, before a
// screen is created.
class Billing : public ListShots {
protected:
    void SetUp() override {
        ListShots::SetUp();
        InstallFontSubstitutions();
        login("VT0001");
    }
};

TEST_F(Billing, RateCardsAndContract) {
    auto* cards = open<TPDP0010F>(1100, 560);
    cards->btn_openClick();
    take(cards, "tpdp0010f.png");
    takeDialog<TPDP0011F>("U", "001002", "tpdp0011f.png");

    // The viewer gets its pages at construction, so they are loaded here for publisher 001002, the
    // same key as the card dialog above.
    TPDP0014F viewer(nullptr, billing::LoadContractPages(QStringLiteral("001002")));
    CommonObj->SetDefaultStyle(&viewer);
    shootModal(QStringLiteral("tpdp0014f.png"));
    viewer.prg_run();

    // The upload dialog's constructor takes no publisher; the shared ShareKey and ShareMode are
    // filled first, here with the code and the name.
    ShareKey = QStringLiteral("001002");
    ShareMode = qv("SELECT pub_name FROM dx_pub_mst WHERE pub_code = '001002'");
    TPDP0015F upload(nullptr);
    CommonObj->SetDefaultStyle(&upload);
    shootModal(QStringLiteral("tpdp0015f.png"));
    upload.prg_run();
}

TEST_F(Billing, BillsTheirEditAndPreview) {
    auto* bills = open<TPDP0020F>(1200, 600);
    bills->btn_openClick();
    take(bills, "tpdp0020f.png");
    // Stops the test when the list is empty, because the key below is read from the current row.
    ASSERT_GT(bills->qr_main01().recordCount(), 0) << "the demo holds last month's bills";
    const auto v = [bills](const char* f) { return bills->qr_main01().value(QString::fromLatin1(f)).toString(); };
    const billing::BillKey key{v("CLOS_MONT"), v("PUB_CODE"), v("PUB_NAME"), v("BILL_GULJAE"), v("START_DATE"), v("END_DATE")};
    // The dialog takes its key as one text of five parts joined by "^": month, publisher code,
    // publisher name, start date and end date. BILL_GULJAE is in the BillKey but not in this text.
    takeDialog<TPDP0021F>("U", QStringList{key.closMont, key.pubCode, key.pubName, key.startDate, key.endDate}.join(u'^'),
                          "tpdp0021f.png");
    // The report is owned here and passed on by reference, so it has to live until previewReport
    // returns.
    const std::unique_ptr<BandReport> report = TPDR0020F(billing::PrepareBillPrint(key));
    shootModal(QStringLiteral("tpdr0020f.png"));
    previewReport(*report, nullptr, QStringLiteral("청구서"));

    auto* deposits = open<TPDP0030F>(1000, 560);
    // Starts the period two months before the local date; Qt shortens the day where needed, so 30
    // April 2024 gives 29 February.
    deposits->dtm_fdate->setDate(QDate::currentDate().addMonths(-2));
    deposits->btn_openClick();
    take(deposits, "tpdp0030f.png");

    auto* ledger = open<TPDP0040F>(1000, 560);
    // The publisher is chosen before the search, which then runs with 001002 as its criterion.
    choosePublisher(ledger, "001002");
    ledger->btn_openClick();
    take(ledger, "tpdp0040f.png");
}

} // namespace
