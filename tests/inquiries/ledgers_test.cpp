// The partner ledger screens against this program's copy of the test database, offscreen: the
// search's refusal without a partner, the summary panel, a note added outside the period (the
// period widens and the cursor lands on it), the notes screen's delete right deciding the cancel,
// and the printed ledger: its PDF named for the publisher and partner inside the chosen folder, a
// failed write keeping the old file, the group's print with a partner's numbers, the preview.
#include "bases/pattern/wiring.h"
#include "core/common.h"
#include "core/dmf.h"
#include "core/popups.h"
#include "core/registry.h"
#include "core/session.h"
#include "dialogs/labelprinter.h"
#include "inquiries/ledgers.h"
#include "inquiries/ledgerscreens.h"
#include "platform/report/preview.h"
#include "platform/report/printers.h"
#include "support/onmodal.h"
#include "support/serverclock.h"
#include "support/session.h"
#include "support/shoot.h"
#include "support/testdb.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace dx;
namespace lt = dx::ledgers::texts;

namespace {

// Reads one value as the superuser, so a check sees the stored row whatever the rights of the
// session under test.
QString qv(const std::string& sql) {
    return QString::fromStdString(dxtest::superValue(sql));
}

// Opens the partner ledger as staff with publisher 001004 already chosen and no partner, which is
// the state the refusal test needs. Tests add the partner and the period themselves.
class Ledger : public ::testing::Test {
protected:
    void SetUp() override {
        CommonObj = &common;
        // Answers every pop-up with OK and keeps its message, so no test waits for a user and the
        // messages can be compared afterwards.
        previous = SetPopupResponder([this](const PopupRequest& r) {
            said << r.message;
            return PopupAnswer{mrOk, {}};
        });
        dxtest::loginAs(dm, "VT0001");
        DMF = &dm;
        // The notes' dialog as the ledger opens it: here it saves a note dated 2041-02-03.
        RegisterDialogClass(QStringLiteral("TPBP0181F"), [](QWidget*, const QString&) {
            // The row is really inserted, because the ledger searches again after the dialog and
            // has to find it.
            dxtest::superExec("INSERT INTO ar_con_trx (pub_code, cont_date, cont_num, cust_code, cont_gb, comments)"
                              " VALUES ('001004', '20410203', '0001', '00040001', '1', '기간밖 메모')");
            // The key hands the saved note back to the ledger as date^number^kind^text. Its date
            // is what the period gets widened to, so it must match the inserted row.
            ShareKey = QStringLiteral("20410203^0001^장부대조^기간밖 메모");
            return int(mrOk);
        });
        screen = new TPCP0010F;
        CommonObj->SetDefaultStyle(screen);
        screen->resize(1200, 700);
        screen->show();
        QApplication::setActiveWindow(screen);
        ASSERT_TRUE(QTest::qWaitForWindowActive(screen));
        // The field is marked as validated by hand, since no lookup runs here to confirm the code.
        screen->edt_pub_name->setCodeAndText(QStringLiteral("001004"), qv("SELECT pub_name FROM dx_pub_mst WHERE pub_code = '001004'"));
        screen->edt_pub_name->setValidated(true);
    }
    // The screen goes first, while the objects behind the global pointers still exist. Those
    // objects are members of this fixture, so the pointers are cleared before it dies. The delete
    // right is put back here as well, because a test that stops halfway would otherwise leave it
    // at 'N' for later ones.
    void TearDown() override {
        delete screen;
        SetPopupResponder(previous);
        pattern::InstallPatternServices();
        DMF = nullptr;
        CommonObj = nullptr;
        ClearSession();
        dxtest::superExec("DELETE FROM ar_con_trx WHERE pub_code = '001004' AND cont_date = '20410203';"
                          "UPDATE dx_role_user SET resp_delete = 'Y' WHERE emp_no = '01'"
                          " AND menu_tag = (SELECT menu_tag FROM dx_menu_mst WHERE menu_class = 'PBP0180F')");
    }
    // Handles the events still waiting after the search, so that checks see the screen in its
    // settled state.
    void search() {
        screen->Search();
        QApplication::processEvents();
    }

    TDMF dm;
    TCommon common;
    TPCP0010F* screen = nullptr;
    QStringList said;
    PopupResponder previous;
};

// The first search must give exactly one message. The second covers 2000-01-01 to 2099-12-31, and
// its closing balance is compared with the server's own figure for 2100-01-01, the day after the
// period ends.
TEST_F(Ledger, RefusesWithoutAPartnerAndSumsTheResult) {
    search();
    EXPECT_EQ(said, QStringList{lt::choosePartner});
    screen->edt_cust_name->setCodeAndText(QStringLiteral("00040001"), qv("SELECT cust_name FROM dx_cust_mst WHERE pub_code = '001004' AND cust_code = '00040001'"));
    screen->edt_cust_name->setValidated(true);
    screen->dtm_fdate->setDate(QDate(2000, 1, 1));
    screen->dtm_tdate->setDate(QDate(2099, 12, 31));
    search();
    const ledgers::Summary s = screen->summary();
    EXPECT_EQ(s.gm(), qv("SELECT curr_left FROM pkg_balance.fun_balance('001004', '21000101', '00040001')").toDouble());
    // The panel shows the same number without decimals and with English grouping, so 1234567 would
    // read 1,234,567.
    EXPECT_EQ(screen->edt_gm_Jan->text(), QLocale(QLocale::English).toString(s.gm(), 'f', 0));
}

// The period is January 2041 and the note is dated 3 February, so the end date has to move for the
// new row to appear. The same note is then cancelled twice, first without and then with the delete
// right.
TEST_F(Ledger, ANoteOutsideThePeriodWidensItAndTheDeleteRightDecidesTheCancel) {
    screen->edt_cust_name->setCodeAndText(QStringLiteral("00040001"), QStringLiteral("x"));
    screen->edt_cust_name->setValidated(true);
    screen->dtm_fdate->setDate(QDate(2041, 1, 1));
    screen->dtm_tdate->setDate(QDate(2041, 1, 31));
    search();
    // Adding a note needs a finished search, so the test stops here if the list is not being
    // browsed.
    ASSERT_TRUE(screen->browsing());
    EXPECT_TRUE(screen->InsertNote());
    EXPECT_EQ(screen->dtm_tdate->date(), QDate(2041, 2, 3));
    EXPECT_EQ(screen->qr_main01().value(QStringLiteral("GUBN_IDX")).toString(), QStringLiteral("41"));

    // The right is changed in the database after login and with the screen already open, so the
    // refusal shows that it is looked up at the moment of cancelling. It is the right of the
    // notes' menu entry, not of the ledger's.
    dxtest::superExec("UPDATE dx_role_user SET resp_delete = 'N' WHERE emp_no = '01'"
                      " AND menu_tag = (SELECT menu_tag FROM dx_menu_mst WHERE menu_class = 'PBP0180F')");
    EXPECT_FALSE(screen->CancelNote());
    EXPECT_EQ(qv("SELECT cancel_yn FROM ar_con_trx WHERE pub_code = '001004' AND cont_date = '20410203'"), QStringLiteral("N"));
    dxtest::superExec("UPDATE dx_role_user SET resp_delete = 'Y' WHERE emp_no = '01'"
                      " AND menu_tag = (SELECT menu_tag FROM dx_menu_mst WHERE menu_class = 'PBP0180F')");
    // Counted with the note in the list. Cancelling keeps the table row and marks it 'Y', while
    // the ledger shows one row less.
    const int rows = screen->qr_main01().recordCount();
    EXPECT_TRUE(screen->CancelNote());
    EXPECT_EQ(qv("SELECT cancel_yn FROM ar_con_trx WHERE pub_code = '001004' AND cont_date = '20410203'"), QStringLiteral("Y"));
    EXPECT_EQ(screen->qr_main01().recordCount(), rows - 1);
}

// The PDF's text without blanks (the text tool joins spaced letters and splits columns at will, and
// reads the blanks of a printer's PDF as control characters).
QString pdfText(const QString& file) {
    // The final "-" sends the text to standard output. If the tool cannot run, the result is empty
    // and the checks on the text fail.
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    p.waitForFinished(30000);
    // Composes Hangul that comes out as separate letters into whole syllables, as the expected
    // texts are written.
    return QString::fromUtf8(p.readAllStandardOutput())
        .normalized(QString::NormalizationForm_C)
        .remove(QRegularExpression(QStringLiteral("[\\s\\p{Cc}]")));
}
// Drops the blanks of the expected text as well, so callers can write it as printed: "매 출 처 원 장"
// is searched as "매출처원장".
bool has(const QString& text, const char* expected) {
    return text.contains(QString::fromUtf8(expected).remove(u' '));
}

// A partner of its own (with a group) for the printed ledgers; nothing but its brought-forward row.
class LedgerPrint : public Ledger {
protected:
    // The base part runs first, because it logs in and the user name set below must replace the
    // one from that login. The partner carries the group LPG9, so the partner's ledger and the
    // group's ledger can both use it.
    void SetUp() override {
        Ledger::SetUp();
        // A publisher whose name holds a path, and its partner.
        dxtest::superExec("INSERT INTO dx_pub_mst (pub_code, grp_code, pub_name, dist_yn, use_yn)"
                          " VALUES ('00199L', '001', 'A/../B', 'N', 'Y');"
                          "INSERT INTO dx_cust_mst (pub_code, cust_code, cust_name, tel_num1, fax, address1, address2, cust_grp)"
                          " VALUES ('00199L', 'LPRT0001', '인쇄서점', '02-333-4444', '02-333-5555', '서울시 종로구', '1번지', 'LPG9')");
        LoginUserName = QStringLiteral("출력담당");
        pattern::Services s = pattern::PatternServices();
        // Counts the working pop-up up and down instead of showing it. A count of 0 after printing
        // means each one shown was also hidden.
        s.showWorking = [this] { ++working; };
        s.hideWorking = [this] { --working; };
        pattern::SetPatternServices(s);
        // Keeps the finished PDF from being opened in a viewer during the test.
        setFileOpener([](const QString&) {});
    }
    // The hooks are global, so they are taken back before the next test. The partner and publisher
    // are deleted only after the base part has closed the screen that used them.
    void TearDown() override {
        setFileOpener(nullptr);
        setPrintDialog(nullptr);
        Ledger::TearDown();
        dxtest::superExec("DELETE FROM dx_cust_mst WHERE cust_code = 'LPRT0001'; DELETE FROM dx_pub_mst WHERE pub_code = '00199L'");
    }
    // Works for both ledger screens, as they name these fields alike. On the group's ledger the
    // code is a group, LPG9, instead of a partner. March 2042 holds no documents for either.
    template <class S> void searchOn(S* s, const char* code, const char* text) {
        s->edt_cust_name->setCodeAndText(QString::fromLatin1(code), QString::fromUtf8(text));
        s->edt_cust_name->setValidated(true);
        s->dtm_fdate->setDate(QDate(2042, 3, 1));
        s->dtm_tdate->setDate(QDate(2042, 3, 31));
        s->Search();
        QApplication::processEvents();
    }
    int working = 0;
    QTemporaryDir dir;
};

// The slashes of "A/../B" are dropped and the dots stay, so the name holds "A..B" and can no
// longer lead out of the folder. The date in it is the last day of the period.
TEST_F(LedgerPrint, ThePdfIsNamedForThePublisherAndPartnerAndStaysInTheChosenFolder) {
    screen->edt_pub_name->setCodeAndText(QStringLiteral("00199L"), QStringLiteral("A/../B"));
    screen->edt_pub_name->setValidated(true);
    searchOn(screen, "LPRT0001", "인쇄서점");
    ASSERT_TRUE(screen->btn_pdf->isEnabled());
    QString proposed;
    // Stands in for the save dialog: it receives the proposed name and returns the full path to
    // write, or an empty text for a cancel.
    screen->choosePdfFile = [&](const QString& name) {
        proposed = name;
        return dir.filePath(name);
    };
    dxtest::shoot(screen, "partner_ledger.png");
    screen->btn_pdf->click();
    EXPECT_EQ(proposed, QStringLiteral("2042-03-31일자=A..B(인쇄서점)매출처원장.pdf"));
    const QStringList files = QDir(dir.path()).entryList(QDir::Files);
    ASSERT_EQ(files, QStringList{proposed}) << "inside the chosen folder, nothing beside it";
    const QString text = pdfText(dir.filePath(proposed));
    // The address, telephone and fax come from the partner's row and the last text from the login
    // name, all set in SetUp.
    for (const char* expected : {"매 출 처 원 장", "거래처명: 인쇄서점", "[기 간] 2042-03-01 ~ 2042-03-31", "서울시 종로구 1번지",
                                 "Tel. 02-333-4444", "Fax. 02-333-5555", "2042년 03월 누계", "처리자 : 출력담당"})
        EXPECT_TRUE(has(text, expected)) << expected << "\n" << text.toStdString();
    EXPECT_EQ(working, 0);
    EXPECT_TRUE(said.isEmpty());

    // A cancelled save dialog writes nothing.
    screen->choosePdfFile = [](const QString&) { return QString(); };
    screen->btn_pdf->click();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);
}

// The ledger's "[출력일자]" is the server's time, whatever the workstation's clock says.
TEST_F(LedgerPrint, ThePrintingTimeIsTheServers) {
    screen->edt_pub_name->setCodeAndText(QStringLiteral("00199L"), QStringLiteral("A/../B"));
    screen->edt_pub_name->setValidated(true);
    searchOn(screen, "LPRT0001", "인쇄서점");
    // Set after the search and before the print, so it is the printing that must ask the server
    // for the time.
    dxtest::FarServerClock(dm.Request1);
    screen->choosePdfFile = [&](const QString& name) { return dir.filePath(name); };
    screen->btn_pdf->click();
    const QStringList files = QDir(dir.path()).entryList(QDir::Files);
    ASSERT_EQ(files.size(), 1);
    const QString text = pdfText(dir.filePath(files[0]));
    // The blanks are gone from the text, so date and time stand together, as in
    // "2042-03-3112:30:00". The two groups split them, and the check below puts the blank back.
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("\\[출력일자\\](\\d{4}-\\d\\d-\\d\\d)(\\d\\d:\\d\\d:\\d\\d)")).match(text);
    ASSERT_TRUE(m.hasMatch()) << text.toStdString();
    EXPECT_TRUE(dxtest::IsServerTime(m.captured(1) + u' ' + m.captured(2), QStringLiteral("yyyy-MM-dd HH:mm:ss"), dm.Request1));
}

TEST_F(LedgerPrint, AFailedWriteKeepsTheOldFileAndClosesThePopUp) {
    screen->edt_pub_name->setCodeAndText(QStringLiteral("00199L"), QStringLiteral("A/../B"));
    screen->edt_pub_name->setValidated(true);
    searchOn(screen, "LPRT0001", "인쇄서점");
    // A name the file system takes, but not with the writer's temporary suffix after it.
    const QString file = dir.filePath(QString(251, u'x') + QStringLiteral(".pdf"));
    QFile old(file);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("the old ledger");
    old.close();
    screen->choosePdfFile = [&](const QString&) { return file; };
    screen->btn_pdf->click();
    ASSERT_EQ(said.size(), 1) << "the failure is reported";
    EXPECT_EQ(working, 0);
    QFile kept(file);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("the old ledger"));
    // The criteria must be usable again after a failure too, not only after a successful print.
    EXPECT_TRUE(screen->pnl_view->isEnabled());
}

// The group's ledger is a second screen beside the one of the fixture, so this test shows it and
// deletes it itself.
TEST_F(LedgerPrint, TheGroupsPrintShowsAPartnersNumbersAndThePreviewGivesTheRowBack) {
    auto* group = new TPCP0210F;
    CommonObj->SetDefaultStyle(group);
    group->resize(1200, 700);
    group->show();
    group->edt_pub_name->setCodeAndText(QStringLiteral("00199L"), QStringLiteral("A/../B"));
    group->edt_pub_name->setValidated(true);
    searchOn(group, "LPG9", "인쇄그룹");
    const QString file = dir.filePath(QStringLiteral("group.pdf"));
    const int destination = fileDestinationIndex(file);
    int asked = 0;
    // Stands in for the print dialog: -1 is a cancel, another number picks the destination. The
    // first click is cancelled and the second prints to the file registered above.
    setPrintDialog([&](QWidget*) {
        ++asked;
        return asked == 1 ? -1 : destination;
    });
    group->btn_print->click();
    EXPECT_FALSE(QFile::exists(file)) << "a cancelled print dialog prints nothing";
    group->btn_print->click();
    // The written files are asked for by destination and not assumed to carry the requested name.
    // Exactly one is expected, so the cancelled print left nothing there.
    const QStringList printed = fileDestinationFiles(destination);
    ASSERT_EQ(printed.size(), 1);
    const QString text = pdfText(printed[0]);
    for (const char* expected : {"매 출 처 원 장(그룹)", "거래처명: 인쇄그룹", "코    드: LPG9", "Tel. 02-333-4444", "Fax. 02-333-5555"})
        EXPECT_TRUE(has(text, expected)) << expected << "\n" << text.toStdString();

    // The preview leaves the grid on the row it was on, and the criteria usable again.
    group->chk_jango->setChecked(true);
    // Taken before the preview, because building the report may move through the rows of the same
    // result.
    const int row = group->qr_main01().currentRow();
    bool previewed = false;
    dxtest::shoot(group, "group_ledger.png");
    // Registered before the click, which returns only after the preview is closed. Inside, the
    // criteria must be locked so the result cannot change under the preview. The flag stays false
    // if no preview appears.
    dxtest::onModal([&](QWidget* w) {
        previewed = qobject_cast<ReportPreview*>(w) != nullptr;
        dxtest::shoot(w, "group_ledger_preview.png");
        EXPECT_FALSE(group->pnl_view->isEnabled());
        w->close();
    });
    group->btn_preview->click();
    EXPECT_TRUE(previewed);
    EXPECT_EQ(group->qr_main01().currentRow(), row);
    EXPECT_TRUE(group->pnl_view->isEnabled());
    // Deleted before TearDown clears the global objects the screen works with.
    delete group;
}

} // namespace
