// Stock transfers on the real database: the rules each kind puts on its lines, confirmation and
// its reversal through the screen, the set-book expansion in one transaction, the header dialog's
// numbering and its failed save corrected, the disposal work order as PDF text, and the batch
// screen's kind rules and confirmed save.
#include <functional>
#include "inbound/fixture.h"

#include "bases/docscreen/doctexts.h"
#include "core/reportoutput.h"
#include "transfer/movedoc.h"
#include "transfer/transferbatchscreen.h"
#include "transfer/transferheaderdialog.h"
#include "transfer/transferscreen.h"
#include "transfer/transfertexts.h"
#include "support/xlswriter.h"

#include <QComboBox>
#include <QToolButton>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolButton>

using namespace ifx;
namespace tt = dx::transfer::texts;
namespace dt = dx::docbase::texts;

namespace {

// A transfer of the fixture's day made as the superuser, with qty copies of books 1..lines.
std::string makeMove(const std::string& num, const std::string& kind, int lines, int qty = 5,
                     const std::string& grade = "A", const std::string& inGb = "1") {
    // The ID is made of "IG", day, publisher and number, the same form that the header dialog's
    // test expects of a transfer saved through the screen.
    const std::string id = "IG" + kDate + kPub + num;
    dxtest::superExec("INSERT INTO dx_move_hdr (header_id, pub_code, mov_date, mov_num, in_gb, mov_type, bill_yn,"
                      " comp_yn, cancel_yn, cre_emp, mod_emp, cre_date, mod_date) VALUES ('" + id + "', '" + kPub +
                      "', '" + kDate + "', '" + num + "', '" + inGb + "', '" + kind + "', 'N', 'N', 'N', 'VT0001',"
                      " 'VT0001', LOCALTIMESTAMP(0), LOCALTIMESTAMP(0))");
    // With lines = 0 only the header is made, for tests that enter lines themselves. Price comes
    // from the book's own row and the amount is price times qty. A book that does not exist adds
    // no line and raises no error, because the insert takes its rows from a SELECT.
    for (int l = 1; l <= lines; ++l)
        dxtest::superExec("INSERT INTO dx_move_dtl (header_id, pub_code, mov_date, mov_num, line_num, good_code,"
                          " loc_code, price, qty, amt, grade, cancel_yn, cre_emp, mod_emp) SELECT '" + id +
                          "', pub_code, '" + kDate + "', '" + num + "', '" + lineNo(l) + "', good_code, '999999', price, " +
                          std::to_string(qty) + ", price * " + std::to_string(qty) + ", '" + grade +
                          "', 'N', 'VT0001', 'VT0001' FROM dx_good_mst WHERE pub_code = '" + kPub +
                          "' AND good_code = '" + book(l) + "'");
    return id;
}

// Clears the whole of April 2024 and not just one number, since transfers saved through the
// screens get their numbers from the server. Lines go before their headers.
void cleanMoves() {
    dxtest::superExec("DELETE FROM dx_move_dtl WHERE mov_date LIKE '202404%';"
                      "DELETE FROM dx_move_hdr WHERE mov_date LIKE '202404%'");
}

// The live lines in line order as code:quantity:grade, for instance "X:3:A Y:-3:A". Cancelled
// lines are left out.
std::string lines(const std::string& id) {
    return sv("SELECT string_agg(good_code || ':' || qty || ':' || grade, ' ' ORDER BY line_num) FROM dx_move_dtl"
              " WHERE header_id = '" + id + "' AND cancel_yn = 'N'");
}

class Transfers : public ScreenTest<dx::TPBP0100F> {
protected:
    // Cleaning before the test as well as after it removes what an aborted run left; the tests
    // count on number 0001 being free.
    void SetUp() override {
        ScreenTest::SetUp();
        cleanMoves();
    }
    void TearDown() override {
        ScreenTest::TearDown();
        cleanMoves();
    }
    // The transfer has to exist before this call, because the list is loaded by the search made
    // here. An ASSERT that fails leaves this helper, not the calling test.
    void openOn(const std::string& num) {
        openScreen();
        search();
        ASSERT_TRUE(locate(num));
    }
    // Runs the header dialog modally. Mode and key travel in the shared variables and are set
    // before the dialog is built; the result says whether it was accepted. After a save the new
    // key is read from ShareKey.
    bool runHeader(const QString& mode, const QString& key, std::function<void(dx::TPBP0101F*)> script) {
        dx::ShareMode = mode;
        dx::ShareKey = key;
        dx::TPBP0101F dialog(nullptr);
        common.SetDefaultStyle(&dialog);
        // Registered before prg_run, which blocks until the dialog closes; the script runs while
        // it is open.
        dxtest::onModal([&dialog, script](QWidget*) {
            script(&dialog);
            // A script that ends with a refused save leaves the dialog open, and without this
            // click the test would hang in it.
            if (dialog.isVisible()) dialog.btn_canc->click();
        });
        return dialog.prg_run() == QDialog::Accepted;
    }
    // Qt emits activated only for a choice made by the user, so it is emitted here by hand to run
    // the dialog's handlers. A code that is not in the box gives index -1, which clears the
    // choice.
    static void choose(QComboBox* c, const char* code) {
        const int i = c->findData(QString::fromLatin1(code));
        c->setCurrentIndex(i);
        emit c->activated(i);
    }
};

} // namespace

// Checks the two rule functions without a screen or a database: what a kind presets on a transfer,
// and which field of a line is refused.
TEST(TransferRules, EachKindDecidesGradePriceBillingAndTheQuantitiesTyped) {
    struct Case {
        const char* kind;
        bool gradeShown;
        const char* grade;
        bool price;
        const char* bill;
    } cases[] = {{"1", false, "A", false, "N"}, {"2", false, "B", false, "Y"}, {"3", false, "B", false, "Y"},
                 {"4", false, "B", false, "Y"}, {"5", true, "B", false, "N"},  {"6", true, "A", true, "N"},
                 {"7", false, "B", false, "N"}};
    for (const Case& c : cases) {
        const dx::transfer::KindRule r = dx::transfer::RuleOf(QString::fromLatin1(c.kind));
        EXPECT_EQ(r.gradeShown, c.gradeShown) << c.kind;
        EXPECT_EQ(r.grade, QString::fromLatin1(c.grade)) << c.kind;
        EXPECT_EQ(r.priceEditable, c.price) << c.kind;
        EXPECT_EQ(r.billYn, QString::fromLatin1(c.bill)) << c.kind;
    }
    // Kind 6 takes negative quantities but not zero, while kind 1 refuses -3. A price may be
    // anything from 0 up to and including 5000000: 5000001 and -1 are refused at PRICE.
    struct Typed {
        const char* kind;
        double qty, price;
        const char* field; // refused there; empty: accepted
    } typed[] = {{"6", -3, 1000, ""},       {"6", 0, 1000, "QTY"},     {"1", -3, 1000, "QTY"},
                 {"5", 0, 1000, "QTY"},     {"1", 1, 5000000, ""},     {"1", 1, 5000001, "PRICE"},
                 {"6", 2, 0, ""},           {"6", 2, -1, "PRICE"}};
    for (const Typed& t : typed) {
        QString which;
        const QString refusal = dx::transfer::LineRefusal(QString::fromLatin1(t.kind), t.qty, t.price, &which);
        // The field is compared only when there is a refusal; for an accepted line its content
        // does not matter.
        EXPECT_EQ(refusal.isEmpty() ? QString() : which, QString::fromLatin1(t.field)) << t.kind << " " << t.qty;
    }
}

// Enters lines on two empty transfers whose kinds have opposite rules, then confirms the second
// and takes that back, with the stock compared at each step.
TEST_F(Transfers, LineEntryFollowsTheKindAndConfirmationMovesStockAndBack) {
    makeMove("0001", "5", 0);
    makeMove("0002", "1", 0);
    openOn("0001");
    startEntry();
    EXPECT_EQ(screen->mode(), 22);
    // Kind 5 lets the user pick the grade, with B preset, but fixes the price and offers no set
    // books.
    EXPECT_TRUE(screen->pnl_grade->isVisible());
    EXPECT_EQ(screen->cmb_grade->currentData().toString(), "B");
    EXPECT_TRUE(screen->lineEdits.value("PRICE")->isReadOnly());
    EXPECT_FALSE(screen->lbl_set_hint->isVisible());
    // Line entry has to be left before the other transfer can be chosen in the list.
    screen->btn_cancelClick();

    ASSERT_TRUE(locate("0002"));
    startEntry();
    EXPECT_FALSE(screen->pnl_grade->isVisible());
    scan(book(1));
    type("QTY", "4");
    screen->LineEnter();
    scan(book(1)); // the same book and price: asks, and one copy more
    EXPECT_TRUE(said.contains(dt::alreadyOnDocument(qv("SELECT book_name FROM dx_good_mst WHERE pub_code = '" + kPub +
                                                       "' AND good_code = '" + book(1) + "'"), QStringLiteral("이관"))));
    screen->btn_cancelClick();
    const std::string id = "IG" + kDate + kPub + "0002";
    // One line of 4 + 1 = 5 copies, not two lines. Grade A comes from kind 1, whose grade choice
    // is hidden.
    EXPECT_EQ(lines(id), book(1) + ":5:A");

    const std::string before = balance(1);
    // Confirmation acts on the transfer in the header list, so the focus and the mode go back
    // there first; the same is done before the reversal.
    screen->focusHeaderList();
    screen->setMode(10);
    screen->ConfirmCurrent("Y");
    EXPECT_TRUE(said.contains(QStringLiteral(" 선택된 전표를 확정하시겠습니까?")));
    EXPECT_EQ(sv("SELECT comp_yn FROM dx_move_hdr WHERE header_id = '" + id + "'"), "Y");
    // balance gives two numbers with a slash between them. Confirming 5 copies takes them from the
    // first and adds them to the second: "100/20" becomes "95/25".
    const int a = std::stoi(before.substr(0, before.find('/'))), b = std::stoi(before.substr(before.find('/') + 1));
    EXPECT_EQ(balance(1), std::to_string(a - 5) + "/" + std::to_string(b + 5));
    toLines();
    // A confirmed transfer takes no more lines, as the message checked next says.
    screen->btn_insClick();
    EXPECT_TRUE(said.contains(dt::confirmedNoAdd(QStringLiteral("이관"))));
    screen->focusHeaderList();
    screen->setMode(10);
    screen->ConfirmCurrent("N");
    // The reversal restores both numbers exactly.
    EXPECT_EQ(balance(1), before);
}

// Where the transfer screen differs from the document screen it is built on: No to the book
// already on the transfer adds nothing; F2's pick uses the transfer's own layout (whose every
// column the pick's query gives) and job "N"; F3 has no series search; F1 in an empty field
// repeats the last name.
TEST_F(Transfers, TheExceptionsToTheDocumentScreen) {
    makeMove("0003", "1", 0);
    QList<dx::docbase::MultiPickLayout> picks;
    QStringList pickSql;
    // A copy of the current dialogs with the multiple pick replaced, so the others go on working.
    // It records the layout and the query and opens no window.
    dx::docbase::DocDialogs d = dx::docbase::Dialogs();
    d.multi = [&](const dx::docbase::MultiPickLayout& layout, const QString& sql, const QString&, const QString&,
                  int) {
        picks << layout;
        pickSql << sql;
        return QStringLiteral("X");
    };
    dx::docbase::SetDialogs(d);
    openOn("0003");
    startEntry();
    scan(book(1));
    type("QTY", "4");
    screen->LineEnter();
    const std::string id = "IG" + kDate + kPub + "0003";
    // The question must match word for word, book name included, to be answered with No.
    answerNo << dt::alreadyOnDocument(qv("SELECT book_name FROM dx_good_mst WHERE pub_code = '" + kPub +
                                          "' AND good_code = '" + book(1) + "'"),
                                       QStringLiteral("이관"));
    scan(book(1));
    EXPECT_EQ(lines(id), book(1) + ":4:A") << "no adds nothing";
    // The list on the screen is checked too, since a row added there without being saved would not
    // show in the database.
    EXPECT_EQ(screen->qr_main02.recordCount(), 1);

    screen->edt_barcode->setText(QStringLiteral("바다"));
    QTest::keyClick(screen->edt_barcode, Qt::Key_F2);
    // Stops here if F2 picked nothing, because the next lines read the first entry.
    ASSERT_EQ(picks.size(), 1);
    EXPECT_EQ(picks[0].fcId, QStringLiteral("GOOD_MST_VIEW_V"));
    EXPECT_EQ(picks[0].job, QStringLiteral("N"));
    // The names in the array are those the pick's query gives. The result lists the layout columns
    // missing among them, so a failure names them, and it is empty when the layout is covered.
    const std::string missing =
        sv("SELECT string_agg(fc_fieldname, ',') FROM find_column WHERE fc_id = 'GOOD_MST_VIEW_V' AND upper(fc_fieldname)"
           " NOT IN (SELECT upper(unnest(ARRAY['GOOD_CODE','BAR_CODE','BOOK_NAME','PUB_NAME','PRICE','BUNCH_NUM','QTY_A',"
           "'QTY_B','RELE_LOC','TAX_YN','SEL_QTY'])))");
    EXPECT_EQ(missing, "") << "layout columns the pick's query does not give";
    EXPECT_TRUE(pickSql[0].contains(QStringLiteral("SEL_QTY")));

    // F3 is checked by both counters: neither a pick nor a lookup may follow.
    const int looked = int(lookups.size());
    screen->edt_barcode->setText(QStringLiteral("바다"));
    QTest::keyClick(screen->edt_barcode, Qt::Key_F3);
    EXPECT_EQ(picks.size(), 1) << "F3 picks nothing";
    EXPECT_EQ(int(lookups.size()), looked);

    screen->edt_barcode->setText(QStringLiteral("없는책이름"));
    QTest::keyClick(screen->edt_barcode, Qt::Key_F1);
    screen->edt_barcode->clear();
    // The field is empty now, so the name has to come from the search before. Both lookups were
    // recorded and must carry the same values.
    QTest::keyClick(screen->edt_barcode, Qt::Key_F1);
    ASSERT_GE(int(lookups.size()), looked + 2);
    EXPECT_EQ(lookups.last().paramValues, lookups[lookups.size() - 2].paramValues) << "the last name again";

    // The field's button searches one book as F1 does; a double-click repeats the last kind of
    // search, so after F2 it picks several books again.
    screen->edt_barcode->setText(QStringLiteral("바다"));
    QTest::keyClick(screen->edt_barcode, Qt::Key_F2);
    screen->edt_barcode->setText(QStringLiteral("바다"));
    QTest::mouseDClick(screen->edt_barcode, Qt::LeftButton);
    // The first F2 made one pick, the second F2 another, and the double-click the third.
    EXPECT_EQ(picks.size(), 3) << "a double-click after F2";
    const int named = int(lookups.size());
    screen->edt_barcode->setText(QStringLiteral("없는책이름"));
    QTest::mouseClick(screen->btn_barcode, Qt::LeftButton);
    QTest::mouseDClick(screen->edt_barcode, Qt::LeftButton);
    EXPECT_EQ(picks.size(), 3);
    // The button and the double-click add one lookup each while the picks stay at three: the last
    // kind of search is now the one for a single book.
    ASSERT_EQ(int(lookups.size()), named + 2) << "the button, then a double-click after it";
    EXPECT_EQ(lookups.last().mode, QStringLiteral("S"));
}

// A set book on a kind 6 transfer becomes one line for the set and one for each of its books, with
// the opposite sign.
TEST_F(Transfers, SetBooksExpandInOneTransaction) {
    const std::string set = "010020000149";
    // Three books in the set is what all the counts below are built on.
    ASSERT_EQ(sv("SELECT count(*) FROM dx_set_mst WHERE pub_code = '" + kPub + "' AND set_code = '" + set + "'"), "3");
    const std::string id = makeMove("0001", "6", 0);
    openOn("0001");
    startEntry();
    EXPECT_TRUE(screen->lbl_set_hint->isVisible());
    EXPECT_FALSE(screen->lineEdits.value("PRICE")->isReadOnly());
    // The text is set code, direction and number of sets. Direction 1 adds the sets and takes
    // their books: 3 sets give +3 for the set and -3 for each book.
    screen->AddSetBookLines(QString::fromStdString(set + "^1^3"));
    EXPECT_EQ(lines(id), set + ":3:A " + book(1) + ":-3:A " + book(2) + ":-3:A " + book(3) + ":-3:A");
    screen->AddSetBookLines(QString::fromStdString(set + "^2^2"));
    // Direction 2 turns the signs round. The first expansion sums to 3 - 9 = -6 and the second to
    // -2 + 6 = 4, which makes 8 lines and -2 in all.
    EXPECT_EQ(sv("SELECT count(*) || ':' || sum(qty) FROM dx_move_dtl WHERE header_id = '" + id + "'"), "8:-2");

    // A failure on the third line of an expansion leaves none of its lines.
    dxtest::superExec("CREATE OR REPLACE FUNCTION public.dx_test_refuse() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                      "IF NEW.good_code = '" + book(2) + "' THEN RAISE EXCEPTION 'refused line'; END IF; RETURN NEW; END $$;"
                      "CREATE TRIGGER refuse_line BEFORE INSERT ON dx_move_dtl FOR EACH ROW EXECUTE FUNCTION dx_test_refuse()");
    // The trigger refuses book 2, which comes after the set and book 1, so two lines have already
    // gone in when the error strikes.
    screen->AddSetBookLines(QString::fromStdString(set + "^1^5"));
    // The trigger depends on the function and therefore goes first.
    dxtest::superExec("DROP TRIGGER refuse_line ON dx_move_dtl; DROP FUNCTION public.dx_test_refuse()");
    // Unchanged from before the failed attempt.
    EXPECT_EQ(sv("SELECT count(*) || ':' || sum(qty) FROM dx_move_dtl WHERE header_id = '" + id + "'"), "8:-2");
    EXPECT_TRUE(std::any_of(said.begin(), said.end(), [](const QString& m) { return m.startsWith(dt::dataError); }));
    screen->btn_cancelClick();
}

TEST_F(Transfers, TheHeaderDialogNumbersFromTheServerAndAFailedSaveCanBeSavedAgain) {
    dxtest::superExec("CREATE OR REPLACE FUNCTION public.dx_test_refuse() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                      "IF NEW.comments = 'FAIL' THEN RAISE EXCEPTION 'refused comment'; END IF; RETURN NEW; END $$;"
                      "CREATE TRIGGER refuse_comment BEFORE INSERT ON dx_move_hdr FOR EACH ROW EXECUTE FUNCTION dx_test_refuse()");
    // The parts are publisher, day, number, publisher's name and a last part of 1. The number
    // reads xxxx because the server has not given one yet; the key handed back after the save
    // carries 0001 there.
    const QString key = QStringLiteral("001002^20240405^xxxx^한빛나래출판^1");
    const bool saved = runHeader("I", key, [this](dx::TPBP0101F* d) {
        EXPECT_EQ(d->windowTitle(), tt::dialogInsert);
        EXPECT_FALSE(d->edt_pub_name->isEnabled());
        // Posting without a kind must be refused, so this comes before any choice is made.
        d->btn_post->click();
        EXPECT_TRUE(said.contains(tt::chooseMovType));
        // The kind presets the billing class: 2 sets Y and 5 sets N. Going from one to the other
        // shows that the preset follows each new choice.
        choose(d->cmb_mov_type, "2");
        EXPECT_EQ(d->cmb_bill_yn->currentData().toString(), "Y");
        choose(d->cmb_mov_type, "5");
        EXPECT_EQ(d->cmb_bill_yn->currentData().toString(), "N");
        choose(d->cmb_bill_yn, "Y"); // free after the rule
        d->edt_comments->setText("FAIL");
        // The trigger refuses this comment, so the save fails in the database and the dialog stays
        // open with what was typed.
        d->btn_post->click();
        EXPECT_TRUE(d->isVisible());
        d->edt_comments->setText(QStringLiteral("파본"));
        // The second try succeeds, and the key checked below shows that it still gets number 0001.
        d->btn_post->click();
    });
    dxtest::superExec("DROP TRIGGER refuse_comment ON dx_move_hdr; DROP FUNCTION public.dx_test_refuse()");
    ASSERT_TRUE(saved);
    EXPECT_EQ(dx::ShareKey, QStringLiteral("001002^20240405^0001"));
    // Reads back kind 5 with billing Y, the value chosen by hand and not the rule's N, and a
    // transfer that is not confirmed yet.
    EXPECT_EQ(sv("SELECT header_id || ':' || mov_type || bill_yn || comp_yn || ':' || comments FROM dx_move_hdr"
                 " WHERE mov_date = '20240405'"),
              "IG20240405" + kPub + "0001:5YN:파본");

    // Opening it again changes no billing class; a closed month refuses the save.
    dxtest::superExec("INSERT INTO dx_mon_closing (period_name, pub_code, status_code) VALUES ('202404', '" + kPub + "', 'N')");
    // The result is not used: the save is refused for the closed month and runHeader then cancels
    // the dialog. The billing class still reads Y here, so loading the kind did not run its preset
    // again.
    runHeader("U", QStringLiteral("001002^20240405^0001^한빛나래출판^1"), [this](dx::TPBP0101F* d) {
        EXPECT_FALSE(d->cmb_mov_type->isEnabled());
        EXPECT_EQ(d->cmb_bill_yn->currentData().toString(), "Y");
        d->btn_post->click();
        EXPECT_TRUE(said.contains(dt::closedDate));
    });
}

TEST_F(Transfers, TheDisposalWorkOrderPrintsItsLinesAndOnlyDisposalsPrint) {
    // Books 1 and 2 cover both ways of packing: a bundle of 20, and no bundle size at all.
    dxtest::superExec("UPDATE dx_good_mst SET bunch_num = 20 WHERE pub_code = '" + kPub + "' AND good_code = '" + book(1) + "'");
    dxtest::superExec("UPDATE dx_good_mst SET bunch_num = NULL WHERE pub_code = '" + kPub + "' AND good_code = '" + book(2) + "'");
    const std::string id = makeMove("0001", "5", 2, 45, "B");
    makeMove("0002", "1", 1);
    // The second line is cancelled and a third with the same book and grade A takes its place. The
    // order must then show two rows, one of each grade, with 45 copies each.
    dxtest::superExec("UPDATE dx_move_dtl SET cancel_yn = 'Y' WHERE header_id = '" + id + "' AND line_num = '0002'");
    dxtest::superExec("INSERT INTO dx_move_dtl (header_id, pub_code, mov_date, mov_num, line_num, good_code, loc_code,"
                      " price, qty, amt, grade, cancel_yn) SELECT header_id, pub_code, mov_date, mov_num, '0003', '" +
                      book(2) + "', '999999', (SELECT price FROM dx_good_mst WHERE pub_code = '" + kPub +
                      "' AND good_code = '" + book(2) + "'), 45, 0, 'A', 'N' FROM dx_move_hdr WHERE header_id = '" + id + "'");
    openOn("0002");
    // The current transfer is of kind 1, so printing is refused with a message.
    screen->PrintDisposalOrder("P");
    EXPECT_TRUE(said.contains(tt::disposalOnly));

    ASSERT_TRUE(locate("0001"));
    std::unique_ptr<dx::BandReport> report = screen->DisposalOrder();
    ASSERT_TRUE(report);
    EXPECT_EQ(report->rowCount, 2);
    QTemporaryDir dir;
    const QString pdf = dir.filePath("order.pdf");
    // The check reads the finished PDF back as text, which needs the pdftotext program on the
    // machine.
    dx::QuickRepToPdf(*report, pdf, 90, false);
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(20000));
    // Column spacing depends on the layout, so all white space is removed and the expected texts
    // are written without any.
    const QString text = QString::fromUtf8(p.readAllStandardOutput()).remove(QRegularExpression(QStringLiteral("\\s")));
    EXPECT_TRUE(text.contains(QStringLiteral("폐기작업지시서"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("출판사명:한빛나래출판")));
    EXPECT_TRUE(text.contains(QStringLiteral("전표번호:20240405-0001")));
    // 45 copies in bundles of 20 are 2 bundles and 5 loose copies. Without a bundle size, as in
    // the next check, all 45 are loose and nothing is divided by zero.
    EXPECT_TRUE(text.contains(QStringLiteral("20:2:5")));
    EXPECT_TRUE(text.contains(QStringLiteral("0:0:45")));
    EXPECT_TRUE(text.contains(QStringLiteral("반품")) && text.contains(QStringLiteral("정품")));
    // 45 + 45; the cancelled line is not counted.
    EXPECT_TRUE(text.contains(QStringLiteral("소계:90")));
    EXPECT_TRUE(text.contains(QStringLiteral("합계부수:90"))) << text.toStdString(); // the header's TOT_QTY, kept by the server
    EXPECT_TRUE(text.contains(QStringLiteral("1Page")));
    // Saves a picture of the page for people to look at, only when the variable names a folder;
    // the test does not depend on it.
    if (const QString folder = qEnvironmentVariable("DORVEX_SCREENSHOT_DIR"); !folder.isEmpty()) {
        QDir().mkpath(folder);
        dx::renderReportImage(*report, 0, 100).save(folder + "/tpbr0100f.png");
    }
}

// The batch screen, offscreen as a staff member.
class BatchTransfers : public ScreenTest<dx::TPBP0110F> {
protected:
    // Builds the screen itself and fills in the day and the publisher, which leaves the kind at
    // its preset. The day lies in the month that cleanMoves clears.
    void SetUp() override {
        ScreenTest::SetUp();
        cleanMoves();
        screen = new dx::TPBP0110F;
        common.SetDefaultStyle(screen);
        screen->resize(1300, 800);
        screen->show();
        QApplication::setActiveWindow(screen);
        // Focus and key events need an active window, also when nothing is visible on a display.
        ASSERT_TRUE(QTest::qWaitForWindowActive(screen));
        screen->dateEdit("P_MOV_DATE")->setDate(QDate(2024, 4, 5));
        screen->lookup("P_PUB_CODE")->setCodeAndText(QString::fromStdString(kPub), QStringLiteral("한빛나래출판"));
    }
    void TearDown() override {
        ScreenTest::TearDown();
        cleanMoves();
    }
    // Scans book n by its stored bar code and types the quantity. The line is not posted here: the
    // caller does that with LineEnter and can so check a refusal.
    void scanAndPost(int n, const QString& qty) {
        screen->edt_barcode->setFocus();
        screen->edt_barcode->setText(qv("SELECT bar_code FROM dx_good_mst WHERE pub_code = '" + kPub +
                                        "' AND good_code = '" + book(n) + "'"));
        QTest::keyClick(screen->edt_barcode, Qt::Key_Return);
        screen->lineEdits.value("QTY")->setText(qty);
    }
};

TEST_F(BatchTransfers, KindRulesAndAConfirmedSaveWithSetBooks) {
    // The screen opens with kind 3 and the billing class and hidden grade that belong to it; the
    // next lines change the kind and expect the presets to follow.
    EXPECT_EQ(screen->headerValue("P_MOV_TYPE"), "3");
    EXPECT_EQ(screen->headerValue("P_BILL_YN"), "Y");
    EXPECT_FALSE(screen->pnl_grade->isVisible());
    screen->setHeaderValue("P_MOV_TYPE", QStringLiteral("1"));
    EXPECT_EQ(screen->headerValue("P_BILL_YN"), "N");
    EXPECT_EQ(screen->cmb_grade->currentData().toString(), "A");
    scanAndPost(1, "-2");
    // Kind 1 takes no negative quantity, so the line is refused and no row is added.
    EXPECT_FALSE(screen->LineEnter());
    EXPECT_TRUE(said.contains(dt::qtyCheck));
    screen->BarcodeEntered();
    ASSERT_EQ(screen->qr_rows.recordCount(), 0);

    screen->setHeaderValue("P_MOV_TYPE", QStringLiteral("6"));
    EXPECT_TRUE(screen->pnl_grade->isVisible());
    EXPECT_TRUE(screen->lbl_set_hint->isVisible());
    // The same -2 is accepted now, because kind 6 allows negative quantities.
    scanAndPost(4, "-2");
    ASSERT_TRUE(screen->LineEnter());
    screen->AddSetBookLines(QStringLiteral("010020000149^2^1"));
    // One row for book 4, one for the set and three for the books in it.
    ASSERT_EQ(screen->qr_rows.recordCount(), 5);
    const std::string before = balance(4);
    screen->btn_saveClick();
    EXPECT_TRUE(said.contains(tt::saved)) << said.join(u'|').toStdString();
    // Finds the one transfer of that day, which relies on the month having been cleared before the
    // test.
    const std::string id = sv("SELECT header_id FROM dx_move_hdr WHERE mov_date = '20240405'");
    // Kind 6, not billed, and already confirmed: this screen saves and confirms in one step.
    EXPECT_EQ(sv("SELECT mov_type || bill_yn || comp_yn || in_gb FROM dx_move_hdr WHERE header_id = '" + id + "'"), "6NY1");
    // Direction 2 with one set gives -1 for the set and +1 for each of its books, after the line
    // entered by hand.
    EXPECT_EQ(lines(id), book(4) + ":-2:A 010020000149:-1:A " + book(1) + ":1:A " + book(2) + ":1:A " + book(3) + ":1:A");
    const int a = std::stoi(before.substr(0, before.find('/')));
    // The confirmed save moved the stock at once: 2 copies less of book 4 in the first number of
    // its balance.
    EXPECT_EQ(balance(4).substr(0, balance(4).find('/')), std::to_string(a - 2));
    // The rows are cleared after the save, so the same lines cannot be saved twice.
    EXPECT_EQ(screen->qr_rows.recordCount(), 0);
}

// The upload needs the publisher only; every matched workbook row becomes a row of its own, the
// same book twice included, and the header stays open.
TEST_F(BatchTransfers, AnUploadNeedsOnlyThePublisherAndNeverMergesRows) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("moves.xls"));
    const std::string bar = sv("SELECT bar_code FROM dx_good_mst WHERE pub_code = '" + kPub + "' AND good_code = '" + book(2) + "'");
    const std::string price = sv("SELECT price::int FROM dx_good_mst WHERE pub_code = '" + kPub + "' AND good_code = '" + book(2) + "'");
    // The writer makes text cells, so price and quantity have to be read from text, "1,200" with
    // its separator included. Both rows carry the same bar code under different names.
    dxtest::WriteXls(path, {{"바코드", "도서명", "정가", "부수"}, {bar, "둘", price, "3"}, {bar, "둘 또", price, "1,200"}});
    // Stands in for the file dialog. It refers to a local variable, so it is reset right after the
    // upload and cannot be called once the test has ended.
    dx::batchbase::SetUploadFileChooser([&](QWidget*) { return path; });
    screen->btn_uploadClick();
    dx::batchbase::ResetUploadFileChooser();
    // Two rows for one book. The message lists what the screen said, which helps when a row was
    // not matched.
    ASSERT_EQ(screen->qr_rows.recordCount(), 2) << said.join(u'|').toStdString();
    QStringList qty;
    for (int i = 0; i < 2; ++i)
        qty << screen->qr_rows.valueAt(i, screen->qr_rows.fieldByName("QTY").index()).toString();
    // The quantities are separate and in the order of the workbook; merged rows would have given
    // 1203.
    EXPECT_EQ(qty.join(u' '), QStringLiteral("3 1200"));
    EXPECT_FALSE(screen->headerLocked());
}
