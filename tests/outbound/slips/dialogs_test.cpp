// The slip header dialog and the slip copy on the real database: numbering from the server, the
// edit that keeps a confirmation written meanwhile, a failed save corrected and saved again, and
// the copy in one transaction.
#include "../fixture.h"

#include "bases/docscreen/doctexts.h"
#include "bases/pattern/lookupfield.h"
#include "bases/pattern/patternservices.h"
#include "outbound/slips/slipcopydialog.h"
#include "outbound/slips/slipheaderdialog.h"
#include "outbound/slips/sliptexts.h"
#include "support/onmodal.h"


#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QTableWidget>
#include <QToolButton>

using namespace ofx;
namespace ot = dx::outbound::texts;

namespace {

// Drives the slip header dialog and the slip copy through their own widgets and methods, then
// reads the result back with SQL. The header tests hand over their input in the shared mode and
// key, which runHeader sets before it builds the dialog; the script runs once the dialog is modal,
// and a saved insert leaves the new slip's key in the same shared variable. Messages collect in
// said, where the tests look up what the user was told. The copy is tested without a modal run.
class Dialogs : public Screen {
protected:
    // Runs the header dialog; script fills it and saves; a dialog left open is cancelled.
    bool runHeader(const QString& mode, const QString& key, std::function<void(dx::TPBP0031F*)> script) {
        dx::ShareMode = mode;
        dx::ShareKey = key;
        dx::TPBP0031F dialog(nullptr);
        common.SetDefaultStyle(&dialog);
        // Registered before prg_run, which blocks until the dialog closes. An ASSERT that fails
        // inside script returns from the script alone, so the cancel after it still closes the
        // dialog and the test is not left waiting.
        dxtest::onModal([&dialog, script](QWidget*) {
            script(&dialog);
            if (dialog.isVisible()) dialog.btn_canc->click();
        });
        return dialog.prg_run() == QDialog::Accepted;
    }
    // Fills what a new slip needs: a date and a partner. The code and text are set without a
    // lookup, so the field is marked validated and PartnerPicked is called by hand.
    static void fillNew(dx::TPBP0031F* d) {
        d->edt_date->setDate(QDate(2024, 3, 5));
        d->edt_cust_name->setCodeAndText(QStringLiteral("00020001"),
                                         qv("SELECT cust_name FROM dx_cust_mst WHERE cust_code = '00020001'"));
        d->edt_cust_name->setValidated(true);
        d->PartnerPicked();
    }
    // The number is still xxxx in the key of a new slip; after the save the shared key is
    // 001002^20240305^0001.
    static QString newKey() { return QStringLiteral("001002^20240305^xxxx^한빛나래출판^1"); }
};

} // namespace

TEST_F(Dialogs, NewSlipsAreNumberedByTheServerCancelledNumbersIncluded) {
    ASSERT_TRUE(runHeader("I", newKey(), [](dx::TPBP0031F* d) {
        EXPECT_EQ(d->windowTitle(), ot::insertCaption);
        EXPECT_FALSE(d->edt_pub_name->isEnabled());
        fillNew(d);
        d->btn_post->click();
    }));
    EXPECT_EQ(dx::ShareKey, QStringLiteral("001002^20240305^0001"));
    EXPECT_TRUE(said.contains(ot::askPastDate));
    EXPECT_EQ(sv("SELECT header_id || ':' || comp_yn || ':' || inv_date || ':' || cre_emp FROM dx_trx_hdr"
                 " WHERE trx_date = '20240305'"),
              hid("0001") + ":N:20240305:VT0001");
    makeSlip("0002", 0);
    makeSlip("0003", 0);
    // The highest number now belongs to a cancelled slip. Numbering that left cancelled slips out
    // would give 0003 a second time; 0004 is expected.
    dxtest::superExec("UPDATE dx_trx_hdr SET cancel_yn = 'Y' WHERE header_id = '" + hid("0003") + "'");
    ASSERT_TRUE(runHeader("I", newKey(), [](dx::TPBP0031F* d) {
        fillNew(d);
        d->btn_post->click();
    }));
    EXPECT_EQ(dx::ShareKey, QStringLiteral("001002^20240305^0004"));
}

TEST_F(Dialogs, APublisherPickedInTheDialogMovesTheFocusOnAndDropsThePartner) {
    // The publisher part of this key is empty, which leaves the publisher field open; with newKey
    // it is disabled.
    runHeader("I", QStringLiteral("^20240305^xxxx^^1"), [](dx::TPBP0031F* d) {
        ASSERT_TRUE(d->edt_pub_name->isEnabled());
        d->edt_cust_name->setCodeAndText(QStringLiteral("00020001"), QStringLiteral("x"));
        d->edt_pub_name->edit()->setFocus();
        d->edt_pub_name->setText(QStringLiteral("한빛나래"));
        ASSERT_TRUE(d->edt_pub_name->openLookup());
        EXPECT_EQ(d->edt_pub_name->code(), QStringLiteral("001002"));
        EXPECT_TRUE(d->edt_cust_name->code().isEmpty());
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        EXPECT_FALSE(d->edt_pub_name->isAncestorOf(focus)) << focus->objectName().toStdString();
        EXPECT_TRUE(d->isAncestorOf(focus));
    });
}

TEST_F(Dialogs, ThePartnerLookupMatchesTypedWildcardsAsTheyStand) {
    const auto copy = [](const char* code, const char* name) {
        // Copies the whole row of partner 00020001 and overrides its code and name through JSON,
        // so the other columns keep values the table accepts.
        return std::string("INSERT INTO dx_cust_mst SELECT (jsonb_populate_record(NULL::dx_cust_mst, to_jsonb(c) || "
                           "jsonb_build_object('cust_code', '") + code + "', 'cust_name', '" + name + "'))).* "
                           "FROM dx_cust_mst c WHERE pub_code = '001002' AND cust_code = '00020001'";
    };
    // Read as LIKE wildcards, the typed 가_나% would match both names, with X for _ and Y서점 for %.
    // Taken literally it matches the first alone, hence the one row expected below.
    dxtest::superExec(copy("00029991", "가_나%서점") + ";" + copy("00029992", "가X나Y서점"));
    int rows = -1;
    // Starts from the services in place and replaces just the find dialog, which here runs the
    // request's own SQL to count its rows.
    dx::pattern::Services services = dx::pattern::PatternServices();
    services.showFindDialog = [&](const dx::pattern::FindRequest& r) {
        dx::mw::Query q(&dm.Request1);
        q.setSql(r.sql);
        bindAll(q, r.paramNames, r.paramValues, r.paramCount);
        q.open();
        rows = q.recordCount();
        return firstRow(r);
    };
    dx::pattern::SetPatternServices(services);
    QString code;
    runHeader("I", newKey(), [&](dx::TPBP0031F* d) {
        d->edt_cust_name->setText(QStringLiteral("가_나%"));
        d->edt_cust_name->openLookup();
        code = d->edt_cust_name->code();
    });
    dxtest::superExec("DELETE FROM dx_cust_mst WHERE cust_code IN ('00029991', '00029992')");
    EXPECT_EQ(rows, 1);
    EXPECT_EQ(code, QStringLiteral("00029991"));
}

TEST_F(Dialogs, APartnerThatTakesNoOutboundCannotBeChosen) {
    const std::string blocked = sv("SELECT cust_code FROM dx_cust_mst WHERE pub_code = '001002' AND cust_status = '2' LIMIT 1");
    runHeader("I", newKey(), [&](dx::TPBP0031F* d) {
        d->edt_cust_name->setCodeAndText(QString::fromStdString(blocked), QStringLiteral("x"));
        // PartnerPicked empties the field again for this partner, so the post that follows stops
        // for want of a partner and writes no header.
        d->PartnerPicked();
        EXPECT_TRUE(d->edt_cust_name->code().isEmpty());
        d->btn_post->click();
    });
    EXPECT_TRUE(said.contains(ot::partnerBlocked));
    EXPECT_TRUE(said.contains(ot::choosePartner));
    EXPECT_EQ(sv("SELECT count(*) FROM dx_trx_hdr WHERE trx_date = '20240305'"), "0");
}

TEST_F(Dialogs, AFailedSaveCanBeCorrectedAndSavedAgain) {
    // The trigger refuses one comment text, so the first post fails in the server and the second,
    // with another text, passes.
    dxtest::superExec("CREATE OR REPLACE FUNCTION public.dx_test_refuse() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                      "IF NEW.comments = 'FAIL' THEN RAISE EXCEPTION 'refused comment'; END IF; RETURN NEW; END $$;"
                      "CREATE TRIGGER refuse_comment BEFORE INSERT ON dx_trx_hdr FOR EACH ROW EXECUTE FUNCTION dx_test_refuse()");
    const bool saved = runHeader("I", newKey(), [](dx::TPBP0031F* d) {
        fillNew(d);
        d->edt_comments->setText("FAIL");
        d->btn_post->click();
        EXPECT_TRUE(d->isVisible());
        d->edt_comments->setText(QStringLiteral("고친 비고"));
        d->btn_post->click();
    });
    // Dropped before the ASSERT, which would leave the test early and keep the trigger on the
    // table.
    dxtest::superExec("DROP TRIGGER refuse_comment ON dx_trx_hdr; DROP FUNCTION public.dx_test_refuse()");
    ASSERT_TRUE(saved);
    EXPECT_TRUE(std::any_of(said.begin(), said.end(), [](const QString& s) { return s.contains("refused comment"); }));
    // Number 0001 shows that the failed insert used up no number.
    EXPECT_EQ(sv("SELECT trx_num || ':' || comments FROM dx_trx_hdr WHERE trx_date = '20240305'"), "0001:고친 비고");
}

TEST_F(Dialogs, AHeaderEditAfterAConcurrentConfirmationKeepsTheConfirmation) {
    makeSlip("0001", 2);
    const std::string totals = sv("SELECT tot_qty || '/' || tot_amt FROM dx_trx_hdr WHERE header_id = '" + hid("0001") + "'");
    ASSERT_TRUE(runHeader("U", QStringLiteral("001002^20240305^0001^한빛나래출판^1"), [&](dx::TPBP0031F* d) {
        EXPECT_EQ(d->windowTitle(), ot::editCaption);
        EXPECT_FALSE(d->edt_cust_name->isEnabled());
        EXPECT_TRUE(d->cmb_sel_type->isEnabled());
        // Confirmed after the dialog has read the slip, so the dialog still knows the old comp_yn.
        // A save that wrote the whole header back would turn Y into N again.
        ASSERT_EQ(confirmElsewhere(hid("0001"), "Y"), QStringLiteral("OK"));
        d->edt_comments->setText(QStringLiteral("수정한 비고"));
        d->btn_post->click();
    }));
    EXPECT_EQ(sv("SELECT comp_yn || ':' || comments || ':' || tot_qty || '/' || tot_amt FROM dx_trx_hdr WHERE header_id = '" +
                 hid("0001") + "'"),
              "Y:수정한 비고:" + totals);
    // Inserting a slip with this same date raises the question; editing one does not.
    EXPECT_FALSE(said.contains(ot::askPastDate));
    // A confirmed slip opens with its stock class locked.
    runHeader("U", QStringLiteral("001002^20240305^0001^한빛나래출판^1"),
              [](dx::TPBP0031F* d) { EXPECT_FALSE(d->cmb_sel_type->isEnabled()); });
}

TEST_F(Dialogs, TheSlipCopyLoadsOnlyConfirmedSlipsAndCopiesInOneTransaction) {
    makeSlip("0001", 2);
    dx::TPBP0032F unconfirmed(nullptr);
    unconfirmed.LoadSource(QString::fromStdString(hid("0001")));
    EXPECT_FALSE(unconfirmed.source().has_value());
    unconfirmed.SearchPartner();
    EXPECT_EQ(said.last(), ot::copyCheckPublisher);

    ASSERT_EQ(confirmElsewhere(hid("0001"), "Y"), QStringLiteral("OK"));
    dx::TPBP0032F d(nullptr);
    d.LoadSource(QString::fromStdString(hid("0001")));
    ASSERT_TRUE(d.source().has_value());
    d.edt_trx_date->setDate(QDate(2024, 3, 6));
    d.AddTarget(QStringLiteral("00020002"), QStringLiteral("a"));
    // The unknown partner stands between two good ones, so the copy for the first has to be undone
    // when the second fails.
    d.AddTarget(QStringLiteral("NOSUCH"), QStringLiteral("b"));
    d.AddTarget(QStringLiteral("00020003"), QStringLiteral("c"));
    d.Save();
    EXPECT_EQ(sv("SELECT count(*) FROM dx_trx_hdr WHERE trx_date = '20240306'"), "0");
    // The targets stay after a failure, so the wrong one can be removed and the rest saved again.
    EXPECT_EQ(d.targets().size(), 3);
    d.gr_cust->setCurrentCell(1, 0);
    d.gr_cust->removeRow(1);
    d.Save();
    EXPECT_EQ(said.last(), ot::copyDone);
    EXPECT_EQ(sv("SELECT string_agg(cust_code, ',' ORDER BY cust_code) FROM dx_trx_hdr WHERE trx_date = '20240306'"),
              "00020002,00020003");
    EXPECT_TRUE(d.targets().isEmpty());
}
