// Inbound receipts on the real database: the header dialog's checks in their order and its
// numbering from the server, the edit that writes only its own columns, the screen's line entry
// in bundles, confirmation into good stock and back, the publisher-user refusal and the delete.
#include <functional>
#include "fixture.h"

#include "bases/docscreen/doctexts.h"
#include "inbound/inboundtexts.h"
#include "inbound/rcvdoc.h"
#include "inbound/receiptheaderdialog.h"
#include "inbound/receiptscreen.h"
#include "platform/grid/gridview.h"


#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QToolButton>

using namespace ifx;
namespace it = dx::inbound::texts;
namespace dt = dx::docbase::texts;

namespace {

// The header tests need just the dialog and leave the screen unopened; the others open the screen
// over documents from makeDoc.
class Receipts : public ScreenTest<dx::TPBP0010F> {
protected:
    // Runs the header dialog; script fills it and saves; a dialog left open is cancelled.
    bool runHeader(const QString& mode, const QString& key, std::function<void(dx::TPBP0011F*)> script) {
        // Mode and key reach the dialog through these globals, so they are set before it is built.
        // After a save ShareKey holds the key of the saved receipt, which the tests read.
        dx::ShareMode = mode;
        dx::ShareKey = key;
        dx::TPBP0011F dialog(nullptr);
        common.SetDefaultStyle(&dialog);
        // prg_run blocks until the dialog closes, so the script has to be registered first and
        // runs while the dialog is up. The cancel afterwards ends prg_run when a save was refused
        // or an assertion left the script early; without it the test would hang.
        dxtest::onModal([&dialog, script](QWidget*) {
            script(&dialog);
            if (dialog.isVisible()) dialog.btn_canc->click();
        });
        return dialog.prg_run() == QDialog::Accepted;
    }
    static QString newKey(const char* inGb = "1") {
        // Publisher, date, number, publisher name and warehouse, parted by ^. A new receipt has no
        // number yet and carries xxxx there; the key left after saving has just the first three
        // parts, as in 001002^20240405^0001.
        return QStringLiteral("001002^20240405^xxxx^한빛나래출판^") + QString::fromLatin1(inGb);
    }
    static void kind(dx::TPBP0011F* d, const char* inType) {
        // A code the box does not offer gives index -1, which leaves no kind chosen.
        d->cmb_in_type->setCurrentIndex(d->cmb_in_type->findData(QString::fromLatin1(inType)));
    }
};

} // namespace

// The first save gets 0001. A cancelled 0002 keeps its number taken, so the next is 0003; once
// 0003 is deleted as a row, the following save gets 0003 again.
TEST_F(Receipts, NewReceiptsAreNumberedByTheServerCancelledOnesIncludedDeletedOnesAgain) {
    // The first try fails in the database; corrected, the same dialog saves under a fresh number.
    dxtest::superExec("CREATE OR REPLACE FUNCTION public.dx_test_refuse() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                      "IF NEW.comments = 'FAIL' THEN RAISE EXCEPTION 'refused comment'; END IF; RETURN NEW; END $$;"
                      "CREATE TRIGGER refuse_comment BEFORE INSERT ON po_rcv_hdr FOR EACH ROW EXECUTE FUNCTION dx_test_refuse()");
    const bool saved = runHeader("I", newKey(), [](dx::TPBP0011F* d) {
        EXPECT_EQ(d->windowTitle(), it::receiptInsert);
        EXPECT_FALSE(d->edt_pub_name->isEnabled());
        EXPECT_FALSE(d->cmb_in_gb->isEnabled());
        kind(d, "2");
        d->edt_comments->setText("FAIL");
        d->btn_post->click();
        // A refusal by the database must leave the dialog open with its input, so the user can
        // correct it and save again.
        EXPECT_TRUE(d->isVisible());
        d->edt_comments->setText(QStringLiteral("첫 입고"));
        d->btn_post->click();
    });
    // Dropped before the ASSERT, which leaves the test when it fails and would otherwise keep the
    // trigger in the database for the tests that follow.
    dxtest::superExec("DROP TRIGGER refuse_comment ON po_rcv_hdr; DROP FUNCTION public.dx_test_refuse()");
    ASSERT_TRUE(saved);
    EXPECT_EQ(dx::ShareKey, QStringLiteral("001002^20240405^0001"));
    EXPECT_EQ(sv("SELECT header_id || ':' || comp_yn || ':' || in_gb || ':' || comments || ':' || cre_emp"
                 " FROM po_rcv_hdr WHERE trx_date = '20240405'"),
              "IB20240405" + kPub + "0001:N:1:첫 입고:VT0001");

    makeDoc("IB", "0002", 0);
    // Cancelled by a plain UPDATE: the row stays, with its number.
    dxtest::superExec("UPDATE po_rcv_hdr SET cancel_yn = 'Y' WHERE rcv_num = '0002' AND trx_date = '20240405'");
    auto saveOne = [this] {
        return runHeader("I", newKey(), [](dx::TPBP0011F* d) {
            kind(d, "2");
            d->btn_post->click();
        });
    };
    ASSERT_TRUE(saveOne());
    EXPECT_EQ(dx::ShareKey, QStringLiteral("001002^20240405^0003"));
    dxtest::superExec("DELETE FROM po_rcv_hdr WHERE rcv_num = '0003' AND trx_date = '20240405'");
    ASSERT_TRUE(saveOne());
    EXPECT_EQ(dx::ShareKey, QStringLiteral("001002^20240405^0003"));
}

// One run of the header dialog: what is prepared, what is filled in and the first message
// expected.
struct CheckCase {
    // Becomes part of the test's name, so it may hold letters, digits and underscores but no
    // blanks.
    const char* name;
    const char* inGb;
    // Puts a closing of April 2024 into the database before the dialog opens.
    bool closed;
    const char* pubName; // typed over the given publisher; "" keeps it
    const char* inType;  // "" chooses none
    // Fills in an existing bindery, marked as validated.
    bool bindery;
    QString expected;    // empty: saved
};

// Each case runs as a test of its own with its own SetUp and TearDown, so a closed month from one
// case is gone before the next.
class ReceiptChecks : public Receipts, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(ReceiptChecks, RefuseInTheirOrderOrSave) {
    const CheckCase c = GetParam();
    if (c.closed)
        dxtest::superExec("INSERT INTO dx_mon_closing (period_name, pub_code, status_code) VALUES ('202404', '001002', 'N')");
    const bool saved = runHeader("I", newKey(c.inGb), [&](dx::TPBP0011F* d) {
        // The dialog for a new receipt has the publisher field disabled, since the key gives the
        // publisher. The test enables it to bring in a name that no publisher has.
        if (*c.pubName) {
            d->edt_pub_name->setEnabled(true);
            d->edt_pub_name->setText(QString::fromUtf8(c.pubName));
            d->edt_pub_name->recheck();
        }
        if (*c.inType) kind(d, c.inType);
        if (c.bindery) {
            // Code and name are set together and marked valid, as if the bindery had been picked
            // from the list.
            d->edt_bind_name->setCodeAndText(QStringLiteral("00100001"),
                                             qv("SELECT bind_name FROM dx_bind_mst WHERE bind_code = '00100001'"));
            d->edt_bind_name->setValidated(true);
        }
        d->btn_post->click();
    });
    if (c.expected.isEmpty()) {
        ASSERT_TRUE(saved);
        // COALESCE is needed because a receipt without a bindery has a null code, and one null
        // would turn the whole joined text into null.
        EXPECT_EQ(sv("SELECT in_type || ':' || COALESCE(bind_code, '') FROM po_rcv_hdr WHERE trx_date = '20240405'"),
                  std::string(c.inType) + ":" + (c.bindery ? "00100001" : ""));
    } else {
        EXPECT_FALSE(saved);
        ASSERT_FALSE(said.isEmpty());
        // The first message shows which check struck first. ClosedFirst also has no kind chosen,
        // so getting closedDate there proves that the closing is looked at before the kind.
        EXPECT_EQ(said.first(), c.expected);
        EXPECT_EQ(sv("SELECT count(*) FROM po_rcv_hdr WHERE trx_date = '20240405'"), "0");
    }
}

// A closed month stops warehouse 1 but not warehouse 2. Kind 1 needs a bindery and kind 3 does
// not. Kinds 6 and 7 are refused in any case: 6 is tried with a bindery filled in, so the bindery
// check cannot be the reason.
INSTANTIATE_TEST_SUITE_P(
    Dialog, ReceiptChecks,
    ::testing::Values(
        CheckCase{"ClosedFirst", "1", true, "", "", false, dt::closedDate},
        CheckCase{"OtherWarehouseNotClosed", "2", true, "", "3", false, {}},
        CheckCase{"UnknownPublisher", "1", false, "없는출판사", "2", false, it::choosePublisher},
        CheckCase{"NoKind", "1", false, "", "", false, it::chooseInType},
        CheckCase{"BinderyKindWithoutBindery", "1", false, "", "1", false, it::checkBindery},
        CheckCase{"BinderyKindWithBindery", "1", false, "", "1", true, {}},
        CheckCase{"ReturnedKind6", "1", false, "", "6", true, it::returnsElsewhere},
        CheckCase{"ReturnedKind7", "1", false, "", "7", false, it::returnsElsewhere},
        CheckCase{"OtherKindWithoutBindery", "1", false, "", "3", false, {}}),
    [](const ::testing::TestParamInfo<CheckCase>& i) { return std::string(i.param.name); });

// The dialog is opened on an unconfirmed receipt, another connection confirms it, and then the
// dialog saves. An edit that wrote back the whole row as it was read would undo the confirmation;
// the one expected here changes the kind and the comment and leaves comp_yn at Y.
TEST_F(Receipts, AHeaderEditKeepsItsKeyAndAConfirmationWrittenMeanwhile) {
    const std::string id = makeDoc("IB", "0001", 2);
    // makeDoc writes no totals into the header, so whatever the database holds once the lines are
    // in is kept for the comparison after the save.
    const std::string totals = sv("SELECT tot_qty || '/' || tot_amt FROM po_rcv_hdr WHERE header_id = '" + id + "'");
    ASSERT_TRUE(runHeader("U", QStringLiteral("001002^20240405^0001^한빛나래출판^1"), [&](dx::TPBP0011F* d) {
        EXPECT_EQ(d->windowTitle(), it::receiptEdit);
        EXPECT_FALSE(d->edt_date->isEnabled());
        EXPECT_FALSE(d->edt_pub_name->isEnabled());
        // A connection of its own plays the other station, apart from the one the dialog works on.
        dx::mw::Connection other;
        connectAs(other, "VT0001");
        dx::mw::Query q(&other);
        q.setSql(QStringLiteral("SELECT err_msg FROM po_rcv_hdr_comp(:H, 'Y', 'VT0001')"));
        q.addParam(QStringLiteral("H"), QString::fromStdString(id));
        q.open();
        // A failed ASSERT leaves just this script; runHeader then cancels the dialog and the outer
        // ASSERT_TRUE ends the test.
        ASSERT_EQ(q.field(0).asString(), QStringLiteral("OK"));
        kind(d, "3");
        d->edt_comments->setText(QStringLiteral("수정한 비고"));
        d->btn_post->click();
    }));
    EXPECT_EQ(dx::ShareKey, QStringLiteral("001002^20240405^0001"));
    EXPECT_EQ(sv("SELECT comp_yn || ':' || in_type || ':' || comments || ':' || tot_qty || '/' || tot_amt"
                 " FROM po_rcv_hdr WHERE header_id = '" + id + "'"),
              "Y:3:수정한 비고:" + totals);
}

TEST_F(Receipts, LinesAreCountedInBundlesAndABookIsTakenOnce) {
    const std::string id = makeDoc("IB", "0001", 0);
    // Book 1 comes in bundles of 20 and book 2 has no bundle size, which takes the entry down its
    // two paths.
    dxtest::superExec("UPDATE dx_good_mst SET bunch_num = 20 WHERE pub_code = '001002' AND good_code = '" + book(1) + "';"
                      "UPDATE dx_good_mst SET bunch_num = 0 WHERE pub_code = '001002' AND good_code = '" + book(2) + "'");
    openScreen();
    search();
    ASSERT_TRUE(locate("0001"));
    startEntry();
    ASSERT_EQ(screen->mode(), 22);

    scan(book(1));
    // With a known bundle size the entry fills it in and goes straight to the number of bundles.
    EXPECT_EQ(line("DUNG_QTY"), QStringLiteral("20"));
    EXPECT_EQ(focused(), screen->lineEdits.value("DUNG"));
    // Three bundles of 20 and 5 loose copies make 3 * 20 + 5 = 65.
    type("DUNG", "3");
    type("BAR_QTY", "5");
    EXPECT_EQ(screen->lineEdits.value("QTY")->text(), QStringLiteral("65"));
    // Copies typed over the bundles stand until a bundle field changes again.
    type("QTY", "70");
    EXPECT_EQ(screen->lineEdits.value("QTY")->text(), QStringLiteral("70"));
    // Changing the loose copies to 6 works the quantity out anew, 3 * 20 + 6 = 66, and the 70
    // typed before is lost.
    type("BAR_QTY", "6");
    screen->LineEnter();
    // A boolean joined to text reads true in PostgreSQL; selected by itself it comes back as t.
    EXPECT_EQ(sv("SELECT line_num || ':' || qty || ':' || dung || 'x' || dung_qty || '+' || bar_qty || ':' ||"
                 " (amt = qty * price) || ':' || tax_yn || ':' || cnf_yn || ':' || in_gb FROM po_rcv_trx"
                 " WHERE header_id = '" + id + "'"),
              "0001:66:3x20+6:true:N:N:1");

    // The same book again, and a code with a letter, are refused; nothing is added.
    scan(book(1));
    EXPECT_EQ(said.last(), it::alreadyOnReceipt);
    screen->edt_barcode->setText("97889A");
    screen->EnterBarcode();
    EXPECT_EQ(said.last(), it::badItemCode);
    EXPECT_EQ(screen->qr_main02.recordCount(), 1);

    // A book without bundles starts at its bundle size; no copies, or fewer than none, are refused.
    scan(book(2));
    EXPECT_EQ(focused(), screen->lineEdits.value("DUNG_QTY"));
    // The refused line stays in entry, so the next value is typed into the same line without
    // scanning the book again.
    for (const char* qty : {"0", "-3"}) {
        type("QTY", QString::fromLatin1(qty));
        screen->LineEnter();
        EXPECT_EQ(said.last(), dt::qtyCheck) << qty;
    }
    type("QTY", "4");
    // The quantity is valid by now, so the refusal that follows can only be about the price.
    type("PRICE", "-1");
    screen->LineEnter();
    EXPECT_EQ(said.last(), it::checkPrice);
    type("PRICE", "12000");
    screen->LineEnter();
    EXPECT_EQ(sv("SELECT string_agg(line_num || ':' || qty, ',' ORDER BY line_num) FROM po_rcv_trx WHERE header_id = '" + id + "'"),
              "0001:66,0002:4");
    // The header total follows the lines: 66 + 4 = 70.
    EXPECT_EQ(sv("SELECT tot_qty FROM po_rcv_hdr WHERE header_id = '" + id + "'"), "70");
}

// Confirming a receipt adds its copies to the good part of the balance, and taking the
// confirmation back must restore the balance text, with both its parts, exactly.
TEST_F(Receipts, F10ConfirmsIntoGoodStockAndTheUnconfirmationTakesItBack) {
    const std::string id = makeDoc("IB", "0001", 2, 7);
    // A second receipt that stays unconfirmed, so that the shorter list after F10 can be told from
    // the full one.
    makeDoc("IB", "0002", 1);
    const std::string before = balance(1);
    openScreen();
    search();
    ASSERT_EQ(screen->qr_main01.recordCount(), 2);
    ASSERT_TRUE(locate("0001"));
    startEntry();
    ASSERT_EQ(screen->mode(), 22);
    screen->edt_barcode->setFocus();
    QTest::keyClick(screen->edt_barcode, Qt::Key_F10);
    EXPECT_TRUE(said.contains(dt::askEntryConfirm("입고")));
    EXPECT_EQ(sv("SELECT comp_yn FROM po_rcv_hdr WHERE header_id = '" + id + "'"), "Y");
    // The screen stays on the lines, with only the confirmed receipt listed.
    EXPECT_EQ(screen->mode(), 20);
    ASSERT_EQ(screen->qr_main01.recordCount(), 1);
    EXPECT_EQ(screen->qr_main01.fieldByName("RCV_NUM").asString(), QStringLiteral("0001"));
    // The good copies stand before the slash: 12/3 gives 12. After the confirmation this part must
    // have grown by the 7 copies on the line of book 1.
    const int a0 = std::stoi(before.substr(0, before.find('/')));
    const std::string after = balance(1);
    EXPECT_EQ(std::stoi(after.substr(0, after.find('/'))), a0 + 7);

    // A confirmed receipt takes no lines, in the screen nor in the database.
    screen->btn_insClick();
    EXPECT_EQ(said.last(), dt::confirmedNoAdd("입고"));
    dx::mw::Connection other;
    connectAs(other, "VT0001");
    // Goes past the screen with a direct UPDATE under the same staff login, to show that the
    // database itself guards the lines of a confirmed receipt.
    EXPECT_ANY_THROW(other.exec(QStringLiteral("UPDATE po_rcv_trx SET qty = 1 WHERE header_id = '%1'")
                                    .arg(QString::fromStdString(id))));

    // Confirmation works here on the current receipt of the header list, so the focus goes back
    // there first.
    screen->focusHeaderList();
    screen->ConfirmCurrent(QStringLiteral("N"));
    EXPECT_EQ(screen->qr_main01.fieldByName("COMP_YN").asString(), QStringLiteral("N"));
    EXPECT_EQ(balance(1), before);
}

TEST_F(Receipts, APublisherUserSearchesTheFirmsWarehouseButChangesNothingThere) {
    makeDoc("IB", "0001", 1, 2, "1");
    makeDoc("IB", "0002", 1, 2, "2");
    // Replaces the staff login from SetUp, and must come before the screen opens so that its
    // criteria are set up for the publisher user.
    loginAs("HB0001");
    openScreen();
    EXPECT_EQ(screen->cmb_in_gb->currentData().toString(), QStringLiteral("2"));
    EXPECT_TRUE(screen->cmb_in_gb->isEnabled());
    EXPECT_FALSE(screen->edt_pub_name->isEnabled());
    setWarehouse("1");
    search();
    ASSERT_EQ(screen->qr_main01.recordCount(), 1);
    // Insert, edit and delete are tried in turn from the header list, where they concern the
    // receipt and not its lines. said is emptied before each one, so an answer left by the
    // previous command cannot pass for this one's.
    const std::function<void()> commands[] = {[this] { screen->btn_insClick(); }, [this] { screen->btn_editClick(); },
                                              [this] { screen->btn_delClick(); }};
    for (const auto& command : commands) {
        said.clear();
        screen->focusHeaderList();
        command();
        ASSERT_FALSE(said.isEmpty());
        EXPECT_EQ(said.last(), dt::publisherUserRefused);
    }
    said.clear();
    screen->ConfirmCurrent(QStringLiteral("Y"));
    EXPECT_EQ(said.last(), dt::publisherUserRefused);
    EXPECT_EQ(sv("SELECT comp_yn FROM po_rcv_hdr WHERE rcv_num = '0001' AND trx_date = '20240405'"), "N");
    // The receipt of warehouse "1" stays refused with the criterion back on "2"; "2"'s own works.
    setWarehouse("2");
    said.clear();
    // No search has run since the criterion changed, so the receipt of warehouse 1 is still the
    // current one. The refusal must therefore go by the document's own warehouse and not by the
    // box.
    screen->btn_delClick();
    EXPECT_EQ(said.last(), dt::publisherUserRefused);
    search();
    ASSERT_EQ(screen->qr_main01.recordCount(), 1);
    screen->ConfirmCurrent(QStringLiteral("Y"));
    EXPECT_EQ(sv("SELECT comp_yn FROM po_rcv_hdr WHERE rcv_num = '0002' AND trx_date = '20240405'"), "Y");
}

// Three receipts for three outcomes: 0001 has a cancelled line and ends as a cancelled header,
// 0002 has no line and its row is deleted, 0003 has a live line and outlasts two refused deletes.
TEST_F(Receipts, DeleteCancelsAReceiptThatHadLinesDeletesOneThatNeverHadAndKeepsAFailedOne) {
    const std::string cancelled = makeDoc("IB", "0001", 1);
    dxtest::superExec("UPDATE po_rcv_trx SET cancel_yn = 'Y' WHERE header_id = '" + cancelled + "'");
    makeDoc("IB", "0002", 0);
    const std::string refused = makeDoc("IB", "0003", 1);
    // A receipt whose last editor no longer exists is listed with a blank name.
    dxtest::superExec("UPDATE po_rcv_hdr SET mod_emp = 'GONE01' WHERE header_id = '" + refused + "'");
    openScreen();
    search();
    ASSERT_EQ(screen->qr_main01.recordCount(), 3);
    ASSERT_TRUE(locate("0003"));
    EXPECT_TRUE(screen->qr_main01.fieldByName("USER_NAME").asString().isEmpty());

    for (const char* num : {"0001", "0002"}) {
        ASSERT_TRUE(locate(num));
        screen->focusHeaderList();
        screen->btn_delClick();
    }
    EXPECT_EQ(sv("SELECT cancel_yn FROM po_rcv_hdr WHERE header_id = '" + cancelled + "'"), "Y");
    EXPECT_EQ(sv("SELECT count(*) FROM po_rcv_hdr WHERE rcv_num = '0002' AND trx_date = '20240405'"), "0");
    // The two deleted receipts have left the list, so 0003 is the current one and the clicks below
    // need no locate.
    ASSERT_EQ(screen->qr_main01.recordCount(), 1);

    // Confirmed by another station meanwhile: refused; closed meanwhile: the database refuses.
    dxtest::superExec("UPDATE po_rcv_hdr SET comp_yn = 'Y' WHERE header_id = '" + refused + "'");
    screen->btn_delClick();
    EXPECT_EQ(said.last(), dt::confirmedNoDelete("입고"));
    // Opens the receipt again and makes any update of a receipt line fail, so the delete breaks
    // off while it cancels the line.
    dxtest::superExec("UPDATE po_rcv_hdr SET comp_yn = 'N' WHERE header_id = '" + refused + "';"
                      "CREATE OR REPLACE FUNCTION public.dx_test_refuse() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                      "RAISE EXCEPTION 'refused cancel'; END $$;"
                      "CREATE TRIGGER refuse_cancel BEFORE UPDATE ON po_rcv_trx FOR EACH ROW EXECUTE FUNCTION dx_test_refuse()");
    screen->btn_delClick();
    dxtest::superExec("DROP TRIGGER refuse_cancel ON po_rcv_trx; DROP FUNCTION public.dx_test_refuse()");
    // The database's text is looked for inside the collected messages, since it may be wrapped in
    // a longer one and need not be the last.
    EXPECT_TRUE(std::any_of(said.begin(), said.end(), [](const QString& s) { return s.contains("refused cancel"); }));
    EXPECT_EQ(screen->qr_main01.recordCount(), 1);
    // The header must not end up cancelled when cancelling its line has failed.
    EXPECT_EQ(sv("SELECT cancel_yn FROM po_rcv_hdr WHERE header_id = '" + refused + "'"), "N");
}

// A receipt without lines is enough, because the searches concern the barcode field alone. The
// shared helper does the checking.
TEST_F(Receipts, F1TheFieldsButtonAndADoubleClickSearchByNameAndAnEmptyFieldRepeatsTheName) {
    makeDoc("IB", "0001", 0);
    openScreen();
    search();
    ASSERT_TRUE(locate("0001"));
    startEntry();
    ASSERT_EQ(screen->mode(), 22);
    anEmptyBarcodeFieldSearchesTheNameBefore();
}
