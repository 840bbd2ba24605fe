// Customer returns on the real database: the header dialog's numbering and checks, the partner
// barred from returns, the line entry's rates, every line's rate at once in one transaction,
// confirmation into returned stock and back, and the changes of a confirmed return.
#include "fixture.h"

#include "bases/docscreen/doctexts.h"
#include "core/reportoutput.h"
#include "dialogs/statementform.h"
#include "inbound/inboundtexts.h"
#include "inbound/rcvdoc.h"
#include "inbound/returnheaderdialog.h"
#include "inbound/returnscreen.h"
#include "platform/report/formreport.h"

#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <QCheckBox>
#include "core/fonts.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QToolButton>

using namespace ifx;
namespace it = dx::inbound::texts;
namespace dt = dx::docbase::texts;

namespace {

// The dialog tests fill a valid return and then change what they are about; the screen tests work
// on returns from makeDoc, whose lines start at rate 60.
class Returns : public ScreenTest<dx::TPBP0080F> {
protected:
    bool runHeader(const QString& mode, const QString& key, std::function<void(dx::TPBP0081F*)> script) {
        dx::ShareMode = mode;
        dx::ShareKey = key;
        dx::TPBP0081F dialog(nullptr);
        common.SetDefaultStyle(&dialog);
        // Must be registered before prg_run, which returns only when the dialog has closed.
        // Cancelling a dialog that is still up lets a refused save end with false.
        dxtest::onModal([&dialog, script](QWidget*) {
            script(&dialog);
            if (dialog.isVisible()) dialog.btn_canc->click();
        });
        return dialog.prg_run() == QDialog::Accepted;
    }
    static QString newKey(const char* inGb = "1") {
        return QStringLiteral("001002^20240405^xxxx^한빛나래출판^") + QString::fromLatin1(inGb);
    }
    // Sets code and name as a finished choice but does not run PartnerPicked. The two are kept
    // apart so that a test can give a partner with or without the step that follows a pick.
    static void partner(dx::TPBP0081F* d, const std::string& code) {
        d->edt_cust_name->setCodeAndText(QString::fromStdString(code),
                                         qv("SELECT cust_name FROM dx_cust_mst WHERE pub_code = '001002' AND cust_code = '" +
                                            code + "'"));
        d->edt_cust_name->setValidated(true);
    }
    // Gives a return that can be saved. The check cases call this first and then spoil one field,
    // so the message they get belongs to that field.
    static void fill(dx::TPBP0081F* d) {
        partner(d, kCust);
        d->PartnerPicked();
        d->edt_inv_date->setText(QStringLiteral("2024-04-05"));
    }
    std::string rate(const std::string& id) {
        // Gives text such as 60.0/7799,65.0/8449 in line order. The cast to one decimal writes 60
        // and 60.0 alike, so two readings can be compared as text.
        return sv("SELECT string_agg(out_rate::numeric(5,1) || '/' || out_price, ',' ORDER BY line_num) FROM dx_ret_dtl"
                  " WHERE header_id = '" + id + "'");
    }
};

} // namespace

TEST_F(Returns, NewReturnsAreNumberedByTheServerAndStartFromTheirDefaults) {
    ASSERT_TRUE(runHeader("I", newKey(), [](dx::TPBP0081F* d) {
        EXPECT_EQ(d->windowTitle(), it::returnInsert);
        EXPECT_EQ(d->edt_lump->text(), QStringLiteral("1"));
        EXPECT_EQ(d->cmb_ret_type->currentData().toString(), QStringLiteral("1"));
        fill(d);
        d->btn_post->click();
    }));
    EXPECT_EQ(dx::ShareKey, QStringLiteral("001002^20240405^0001"));
    // fill does not touch the receipt date, so the saved one is the dialog's default: today by
    // this computer's clock, not the date of the return.
    const std::string today = QDate::currentDate().toString("yyyyMMdd").toStdString();
    EXPECT_EQ(sv("SELECT header_id || ':' || comp_yn || ':' || tax_yn || ':' || rcv_date || ':' || inv_date || ':' ||"
                 " lump || ':' || cust_code FROM dx_ret_hdr WHERE ret_date = '20240405'"),
              "BP20240405" + kPub + "0001:N:N:" + today + ":20240405:1:" + kCust);
    makeDoc("BP", "0002", 0);
    makeDoc("BP", "0003", 0);
    // The cancelled 0002 and the live 0003 both keep their numbers, so the next return gets 0004.
    dxtest::superExec("UPDATE dx_ret_hdr SET cancel_yn = 'Y' WHERE ret_num = '0002' AND ret_date = '20240405'");
    ASSERT_TRUE(runHeader("I", newKey(), [](dx::TPBP0081F* d) {
        fill(d);
        d->btn_post->click();
    }));
    EXPECT_EQ(dx::ShareKey, QStringLiteral("001002^20240405^0004"));
}

// Calls the rule directly with pairs of codes, without dialog or screen. For out type 2 the second
// code decides: Y gives 8 and N gives 2.
TEST_F(Returns, DeliveryKindFollowsThePartner) {
    struct Case {
        const char* outType;
        const char* retReq;
        const char* gubun;
    };
    for (const Case& c : {Case{"1", "N", "1"}, Case{"2", "Y", "8"}, Case{"2", "N", "2"}, Case{"3", "Y", "7"}})
        EXPECT_EQ(dx::inbound::RetGubunOfPartner(c.outType, c.retReq), QString::fromLatin1(c.gubun))
            << c.outType << c.retReq;
}

TEST_F(Returns, APartnerBarredFromReturnsIsRefusedPickedOrTyped) {
    // Takes whichever barred partner the demo data holds. The ASSERT stops the test when there is
    // none, as an empty code would prove nothing.
    const std::string barred = sv("SELECT cust_code FROM dx_cust_mst WHERE pub_code = '001002' AND cust_status = '3' LIMIT 1");
    ASSERT_FALSE(barred.empty());
    runHeader("I", newKey(), [&](dx::TPBP0081F* d) {
        partner(d, barred);
        d->PartnerPicked();
        // Picking the barred partner empties the field again, so the dialog holds no partner at
        // this point.
        EXPECT_TRUE(d->edt_cust_name->code().isEmpty());
        // Typed by its exact name the partner comes back; the save refuses it all the same.
        partner(d, barred);
        // PartnerPicked is not run this time, so the check made on saving has to catch the partner
        // by itself.
        d->edt_inv_date->setText(QStringLiteral("2024-04-05"));
        d->btn_post->click();
    });
    // Once when the partner was picked and once on saving.
    EXPECT_EQ(said.count(it::partnerNoReturns), 2);
    EXPECT_EQ(sv("SELECT count(*) FROM dx_ret_hdr WHERE ret_date = '20240405'"), "0");
}

TEST_F(Returns, TheDialogsChecksRefuseInTheirOrder) {
    struct Case {
        const char* name;
        std::function<void(dx::TPBP0081F*)> change;
        QString expected;
    };
    // Each case spoils a valid return in one place. The bundles are tried just outside their range
    // of 1 to 100, and the two dates have the right form but do not exist in the calendar.
    const std::vector<Case> cases{
        {"closed", [](dx::TPBP0081F*) {
             dxtest::superExec("INSERT INTO dx_mon_closing (period_name, pub_code, status_code) VALUES ('202404', '001002', 'N')");
         }, dt::closedDate},
        {"no partner", [](dx::TPBP0081F* d) { d->edt_cust_name->setCodeAndText({}, {}); }, it::choosePartner},
        {"no delivery kind", [](dx::TPBP0081F* d) { d->cmb_ret_gubun->setCurrentIndex(-1); }, it::chooseRetGubun},
        {"no statement date", [](dx::TPBP0081F* d) { d->edt_inv_date->clear(); }, it::enterInvDate},
        {"no bundles", [](dx::TPBP0081F* d) { d->edt_lump->setText("0"); }, it::checkLump},
        {"too many bundles", [](dx::TPBP0081F* d) { d->edt_lump->setText("101"); }, it::checkLump},
        {"bad receipt date", [](dx::TPBP0081F* d) { d->edt_rcv_date->setText("2024-13-01"); }, it::checkRcvDate},
        {"bad statement date", [](dx::TPBP0081F* d) { d->edt_inv_date->setText("2024-02-30"); }, it::checkInvDate},
    };
    for (const Case& c : cases) {
        // The cases share one test, so the messages of the case before are dropped; first() would
        // otherwise find them.
        said.clear();
        const bool saved = runHeader("I", newKey(), [&](dx::TPBP0081F* d) {
            fill(d);
            c.change(d);
            d->btn_post->click();
        });
        // The closing made by the first case has to go at once, or the later cases would be
        // refused for the closed month before their own check is reached.
        dxtest::superExec("DELETE FROM dx_mon_closing WHERE period_name = '202404'");
        EXPECT_FALSE(saved) << c.name;
        ASSERT_FALSE(said.isEmpty()) << c.name;
        EXPECT_EQ(said.first(), c.expected) << c.name;
    }
    // On warehouse "2" a closed month is no refusal, and 100 bundles are accepted.
    dxtest::superExec("INSERT INTO dx_mon_closing (period_name, pub_code, status_code) VALUES ('202404', '001002', 'N')");
    EXPECT_TRUE(runHeader("I", newKey("2"), [](dx::TPBP0081F* d) {
        fill(d);
        d->edt_lump->setText("100");
        d->btn_post->click();
    }));
    EXPECT_EQ(sv("SELECT in_gb || ':' || lump FROM dx_ret_hdr WHERE ret_date = '20240405'"), "2:100");
}

TEST_F(Returns, AConfirmedReturnsHeaderKeepsItsKindButTakesANewStatementDate) {
    const std::string id = makeDoc("BP", "0001", 1);
    // Set by a plain UPDATE, since the test is about what the dialog allows on a confirmed return
    // and not about confirming.
    dxtest::superExec("UPDATE dx_ret_hdr SET comp_yn = 'Y' WHERE header_id = '" + id + "'");
    ASSERT_TRUE(runHeader("U", QStringLiteral("001002^20240405^0001^한빛나래출판^1"), [](dx::TPBP0081F* d) {
        EXPECT_EQ(d->windowTitle(), it::returnEdit);
        // The kind and the partner are locked once a return is confirmed; the statement date can
        // still be changed and is stored without its dashes.
        EXPECT_FALSE(d->cmb_ret_type->isEnabled());
        EXPECT_FALSE(d->edt_cust_name->isEnabled());
        d->edt_inv_date->setText(QStringLiteral("2024-04-09"));
        d->btn_post->click();
    }));
    EXPECT_EQ(sv("SELECT comp_yn || ':' || ret_type || ':' || inv_date FROM dx_ret_hdr WHERE header_id = '" + id + "'"),
              "Y:1:20240409");
}

TEST_F(Returns, NewLinesTakeTheLastRateAndAScannedBookAgainAddsACopy) {
    const std::string id = makeDoc("BP", "0001", 1);
    openScreen();
    search();
    ASSERT_TRUE(locate("0001"));
    startEntry();
    ASSERT_EQ(screen->mode(), 22);
    // Starting the entry takes the rate of the line already there, the 60 that makeDoc gave it.
    EXPECT_DOUBLE_EQ(screen->lastRate(), 60);
    // A 12-character code is a conversion code.
    dxtest::superExec("UPDATE dx_good_mst SET convert_code = '880000000002' WHERE pub_code = '001002' AND good_code = '" +
                      book(2) + "'");
    screen->edt_barcode->setText("880000000002");
    screen->EnterBarcode();
    EXPECT_EQ(line("GOOD_CODE"), QString::fromStdString(book(2)));
    EXPECT_EQ(line("OUT_RATE"), QStringLiteral("60"));
    type("QTY", "3");
    // Overrides the offered 60 for this line. The unit price must follow as round(price * 0.65)
    // and the amount as 3 times that rounded price.
    type("OUT_RATE", "65");
    screen->LineEnter();
    const std::string price2 = sv("SELECT price FROM dx_good_mst WHERE good_code = '" + book(2) + "'");
    EXPECT_EQ(sv("SELECT line_num || ':' || qty || ':' || out_rate::numeric(5,1) || ':' || (out_price = round(price * 0.65)) ||"
                 " ':' || (amt = qty * out_price) || ':' || grade || ':' || COALESCE(job_gb, '-') FROM dx_ret_dtl"
                 " WHERE header_id = '" + id + "' AND line_num = '0002'"),
              "0002:3:65.0:true:true:B:-");
    // The rate typed on the last posted line is now the one offered next.
    EXPECT_DOUBLE_EQ(screen->lastRate(), 65);

    // Scanned with "등록후 도서검색": one copy is posted at once, at the last rate.
    screen->chk_post_at_scan->setChecked(true);
    scan(book(3));
    // The focus is back in the barcode field, so the next book can be scanned without touching the
    // keyboard.
    EXPECT_EQ(focused(), screen->edt_barcode);
    // The same book at the same price: Yes adds a copy to its line.
    scan(book(3));
    EXPECT_TRUE(said.last().contains(QStringLiteral("부수를 추가등록하시겠습니까")));
    EXPECT_EQ(sv("SELECT string_agg(line_num || ':' || qty || ':' || out_rate::numeric(5,1), ',' ORDER BY line_num)"
                 " FROM dx_ret_dtl WHERE header_id = '" + id + "' AND line_num > '0002'"),
              "0003:2:65.0");
    EXPECT_EQ(sv("SELECT tot_qty FROM dx_ret_hdr WHERE header_id = '" + id + "'"), "7");
}

TEST_F(Returns, F5SetsEveryLinesRateInOneTransaction) {
    const std::string id = makeDoc("BP", "0001", 3);
    openScreen();
    search();
    ASSERT_TRUE(locate("0001"));
    startEntry();
    const std::string before = rate(id);
    // The two wrong answers meet different checks: 65.5 holds more than digits, 101 is a whole
    // number but above the range.
    for (const char* bad : {"65.5", "101"}) {
        typed = QString::fromLatin1(bad);
        QTest::keyClick(screen->edt_barcode, Qt::Key_F5);
        EXPECT_EQ(said.last(), std::string(bad) == "101" ? it::bulkRange : it::digitsOnly) << bad;
    }
    // The database refuses the last line: no line changes.
    dxtest::superExec("CREATE OR REPLACE FUNCTION public.dx_test_refuse() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                      "IF NEW.line_num = '0003' THEN RAISE EXCEPTION 'refused line'; END IF; RETURN NEW; END $$;"
                      "CREATE TRIGGER refuse_line BEFORE UPDATE ON dx_ret_dtl FOR EACH ROW EXECUTE FUNCTION dx_test_refuse()");
    typed = QStringLiteral("70");
    QTest::keyClick(screen->edt_barcode, Qt::Key_F5);
    // Dropped before the comparison, and needed off the table for the second try below.
    dxtest::superExec("DROP TRIGGER refuse_line ON dx_ret_dtl; DROP FUNCTION public.dx_test_refuse()");
    EXPECT_EQ(rate(id), before);
    EXPECT_EQ(screen->qr_main02.recordCount(), 3);
    // typed still holds 70, so the same answer now succeeds. The bool_and in the check is true
    // only if rate, unit price and amount are right on all the lines.
    QTest::keyClick(screen->edt_barcode, Qt::Key_F5);
    EXPECT_EQ(sv("SELECT bool_and(out_rate = 70 AND out_price = round(price * 0.7) AND amt = qty * out_price)"
                 " FROM dx_ret_dtl WHERE header_id = '" + id + "'"),
              "t");
    // Zero lies within the range: the rate is taken, and the unit prices and amounts all become 0.
    typed = QStringLiteral("0");
    QTest::keyClick(screen->edt_barcode, Qt::Key_F5);
    EXPECT_EQ(sv("SELECT sum(out_price) || ':' || sum(amt) FROM dx_ret_dtl WHERE header_id = '" + id + "'"), "0:0");
}

// Goes through one return from entry to confirmation, changes the unit price of its first line and
// takes the confirmation back. Changing a price moves no copies, so the balance must come out
// exactly as it was at the start.
TEST_F(Returns, F10ConfirmsIntoReturnedStockAndAConfirmedReturnTakesRateChanges) {
    const std::string id = makeDoc("BP", "0001", 2, 4);
    makeDoc("BP", "0002", 1);
    const std::string before = balance(1);
    openScreen();
    search();
    ASSERT_TRUE(locate("0001"));
    // Rate changes wait for the confirmation.
    toLines();
    // Refused while the return is unconfirmed, where a rate is still changed in the line entry
    // itself. R asks for a rate, D further down for a unit price.
    screen->ChangeOutRate('R');
    EXPECT_EQ(said.last(), it::unconfirmedNoChange);
    startEntry();
    QTest::keyClick(screen->edt_barcode, Qt::Key_F10);
    EXPECT_TRUE(said.contains(dt::askEntryConfirm("반품")));
    EXPECT_EQ(sv("SELECT comp_yn FROM dx_ret_hdr WHERE header_id = '" + id + "'"), "Y");
    EXPECT_EQ(screen->mode(), 20);
    ASSERT_EQ(screen->qr_main01.recordCount(), 1);
    // Returned copies stand after the slash: 12/3 gives 3. The return has 4 copies of book 1, so
    // this part must grow by 4.
    const int b0 = std::stoi(before.substr(before.find('/') + 1));
    const std::string after = balance(1);
    EXPECT_EQ(std::stoi(after.substr(after.find('/') + 1)), b0 + 4);
    screen->btn_insClick();
    EXPECT_EQ(said.last(), dt::confirmedNoAdd("반품"));

    // A unit price above the list price is refused, the list price itself taken.
    const QString price = line("PRICE");
    // One above the list price is the smallest whole amount out of range. The next try uses the
    // price itself and so checks that the limit is included.
    typed = QString::number(price.toInt() + 1);
    screen->ChangeOutRate('D');
    EXPECT_EQ(said.last(), it::priceRange);
    typed = price;
    screen->ChangeOutRate('D');
    EXPECT_EQ(sv("SELECT out_price = price FROM dx_ret_dtl WHERE header_id = '" + id + "' AND line_num = '0001'"), "t");
    // The total in the list is compared with the one in the database, so the screen must have read
    // the header again after the change.
    EXPECT_EQ(screen->qr_main01.fieldByName("TOT_AMT").asString(),
              qv("SELECT tot_amt FROM dx_ret_hdr WHERE header_id = '" + id + "'"));
    // Made of digits and points and still no number, so it is refused for its form.
    typed = QStringLiteral("1.2.3");
    screen->ChangeOutRate('R');
    EXPECT_EQ(said.last(), it::changeDigitsOnly);

    screen->focusHeaderList();
    screen->ConfirmCurrent(QStringLiteral("N"));
    EXPECT_EQ(sv("SELECT comp_yn FROM dx_ret_hdr WHERE header_id = '" + id + "'"), "N");
    EXPECT_EQ(balance(1), before);
}

TEST_F(Returns, ThePartnerOfAReturnChangesThroughTheServer) {
    const std::string id = makeDoc("BP", "0001", 1);
    openScreen();
    search();
    ASSERT_TRUE(locate("0001"));
    // ChangePartner asks for the new partner through an input box, which is answered with typed.
    // The name is read from the database, so it is spelled exactly as the partner is stored.
    const QString other = qv("SELECT cust_name FROM dx_cust_mst WHERE pub_code = '001002' AND cust_code = '00020002'");
    typed = other;
    screen->ChangePartner();
    EXPECT_EQ(sv("SELECT cust_code FROM dx_ret_hdr WHERE header_id = '" + id + "'"), "00020002");
    EXPECT_EQ(screen->qr_main01.fieldByName("CUST_NAME").asString(), other);
}

// Fifteen lines print on two pages, both titled as a return statement; the unit price printed is
// the one of rate and list price, whatever was stored; an unconfirmed return is refused.
TEST_F(Returns, TheReturnStatementPrintsFourteenLinesAPageUnderItsOwnTitle) {
    dx::InstallFontSubstitutions();
    const std::string id = makeDoc("BP", "0001", 15, 3);
    openScreen();
    // An unconfirmed return must not get as far as a page, so the callback counts as a failure if
    // it is called at all.
    screen->PrintStatementReport(QString::fromStdString(id), -1, [](dx::TPBR0030F&) { ADD_FAILURE(); });
    EXPECT_EQ(said.last(), it::unconfirmedNoPrint);
    // The stored unit price is made plainly wrong, so the price found on the paper shows whether
    // it was worked out anew. The remark is looked for in square brackets on the first page.
    dxtest::superExec("UPDATE dx_ret_hdr SET comp_yn = 'Y' WHERE header_id = '" + id + "';"
                      "UPDATE dx_ret_dtl SET out_price = 1, bigo = '파손' WHERE header_id = '" + id + "' AND line_num = '0001'");
    QTemporaryDir dir;
    QStringList pages, firstPrice;
    // Called once for each page, 15 lines giving one page of 14 and one of 1. The form is printed
    // to a PDF of its own each time, and QTemporaryDir removes the files at the end.
    screen->PrintStatementReport(QString::fromStdString(id), -1, [&](dx::TPBR0030F& form) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        const QString file = dir.filePath(QStringLiteral("page%1.pdf").arg(pages.size() + 1));
        printer.setOutputFileName(file);
        form.QuickRep1.PrintOn(printer);
        if (pages.isEmpty()) firstPrice << form.label(QStringLiteral("A_RET_PRICE1"))->caption;
        QProcess p;
        // Needs the pdftotext program on the machine; the dash sends the text to standard output,
        // where it is read once the process has ended.
        p.start(QStringLiteral("pdftotext"), {file, QStringLiteral("-")});
        EXPECT_TRUE(p.waitForFinished(30000));
        // NFKC turns compatibility forms of characters into their plain ones, so text taken from
        // the PDF can be compared with literals.
        pages << QString::fromUtf8(p.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
    });
    // An ASSERT, because pages[0] is read further down.
    ASSERT_EQ(pages.size(), 2);
    // The title without blanks and the control characters pdftotext puts between glyphs.
    const QRegularExpression blanks(QStringLiteral("[\\s\\x{1}-\\x{1f}\\x{200b}\\x{feff}]"),
                                    QRegularExpression::UseUnicodePropertiesOption);
    // The title stands twice on each page. Blanks are removed from both sides, since a title set
    // with spaces between its letters would not match otherwise.
    for (const QString& text : pages)
        EXPECT_EQ(QString(text).remove(blanks).count(QString(it::statementTitle).remove(blanks)), 2) << text.toStdString();
    // Written as the form prints it, with a comma for thousands and no padding: 7799 becomes
    // 7,799.
    const std::string price = sv("SELECT to_char(round(price * 0.6), 'FM999,999') FROM dx_good_mst WHERE pub_code = '" +
                                 kPub + "' AND good_code = '" + book(1) + "'");
    EXPECT_EQ(firstPrice.value(0).toStdString(), price);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("[파손]")));
    EXPECT_TRUE(dx::SalePaperList.empty());
    // No return has this id. The callback is an empty std::function, which would throw if called,
    // so the refusal has to come before any page.
    screen->PrintStatementReport(QStringLiteral("BP00000000"), -1, {});
    EXPECT_EQ(said.last(), it::noStatementData);
}

// Runs the same helper as the receipts, on a return without lines, since both screens share the
// behaviour of the barcode field.
TEST_F(Returns, F1TheFieldsButtonAndADoubleClickSearchByNameAndAnEmptyFieldRepeatsTheName) {
    makeDoc("BP", "0001", 0);
    openScreen();
    search();
    ASSERT_TRUE(locate("0001"));
    startEntry();
    ASSERT_EQ(screen->mode(), 22);
    anEmptyBarcodeFieldSearchesTheNameBefore();
}
