// The screens that write and mail files: the status sending (folder remembered in Login.ini,
// the daily text and the returns refused without rows, SMTP or the desktop mail handler) and the
// delivery receipts' mail (only for delivery class 1, the class of the last search).
#include "fixture.h"

#include "bases/pattern/lookupfield.h"
#include "core/loginini.h"
#include "core/settings.h"
#include "dayoutbound/mailing.h"
#include "dayoutbound/receiptmail.h"
#include "dayoutbound/receiptmailscreen.h"
#include "dayoutbound/statussendscreen.h"
#include "support/smtpstub.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>

using dofx::sx;

namespace {

// Fixture for one screen S per test. Process-wide state (application settings, Login.ini path,
// program starter) is pointed at test values and put back in TearDown. A test that mails calls
// useServer() before open(), because the receipts screen shows the configured recipients as soon
// as it is opened.
template <class S> class SendScreen : public dofx::DbTest {
protected:
    void SetUp() override {
        dofx::DbTest::SetUp();
        QStandardPaths::setTestModeEnabled(true);
        saved = dx::AppSettings();
        // The file lies in this test's own temporary directory, so a folder remembered by one test
        // can't reach the next.
        dx::SetLoginIniPath(dir.filePath(QStringLiteral("Login.ini")));
    }
    void TearDown() override {
        // The screen goes first, while the settings and the base fixture it was built on still
        // stand. If open() never ran, the pointer is null and delete does nothing.
        delete screen;
        dx::SetAppSettings(saved);
        dx::SetLoginIniPath({});
        // The returns test installs a lambda that refers to its own local variable, so the starter
        // must not stay set for later tests.
        dx::dayoutbound::SetProgramStarter({});
        dofx::DbTest::TearDown();
    }
    void useServer(const dxtest::SmtpStub& server) {
        // SetAppSettings takes a whole settings object, so the copy starts from the saved one and
        // only the mail fields differ. Port and CA file come from the stub, which therefore has to
        // exist before this call.
        dx::Settings s = saved;
        s.smtpHost = QStringLiteral("localhost");
        s.smtpPort = server.port();
        s.smtpUser = QStringLiteral("logistics@example.com");
        s.smtpPassword = QStringLiteral("pw");
        s.smtpSender = QStringLiteral("logistics@example.com");
        s.smtpCaFile = server.caFile();
        s.smtpRecipients = QStringLiteral("desk@example.com");
        dx::SetAppSettings(s);
    }
    void open() {
        screen = new S;
        common.SetDefaultStyle(screen);
        screen->resize(1200, 600);
        screen->show();
        QApplication::setActiveWindow(screen);
        // A failed ASSERT in a helper leaves only the helper: the test body would go on with the
        // screen already created.
        ASSERT_TRUE(QTest::qWaitForWindowActive(screen));
    }
    QTemporaryDir dir;
    dx::Settings saved;
    S* screen = nullptr;
};

class StatusSendScreen : public SendScreen<dx::TPCP0220F> {
protected:
    // Fills in what a send needs. The publisher is marked validated by hand, since no one leaves
    // the field to trigger a lookup, and both dates are the same Monday that the expected file
    // names carry.
    void choose() {
        screen->edt_pub_name->setCodeAndText(QStringLiteral("009901"), QStringLiteral("가람출판"));
        screen->edt_pub_name->setValidated(true);
        screen->edt_email->setText(QStringLiteral("pub@example.com"));
        screen->dtm_fdate->setDate(QDate(2037, 1, 5));
        screen->dtm_tdate->setDate(QDate(2037, 1, 5));
    }
};

class ReceiptMailScreen : public SendScreen<dx::TPCP0200F> {};

} // namespace

TEST_F(StatusSendScreen, DailyTextIsWrittenIntoTheRememberedFolderAndMailed) {
    dxtest::SmtpStub server;
    useServer(server);
    dofx::publisher("009901", "가람출판");
    open();
    // Only a path: nothing in the test creates the folder.
    const QString folder = dir.filePath(QStringLiteral("out"));
    screen->ChooseFolder(folder);
    dofx::shoot(screen, "TPCP0220F.png");
    // The INI value is stored with the platform's separators, so the expected path is converted
    // before comparing.
    EXPECT_EQ(dx::IniReadString(QStringLiteral("SET"), QStringLiteral("PATH")), QDir::toNativeSeparators(folder));
    EXPECT_FALSE(screen->btn_Excel->isVisible());

    said.clear();
    // No publisher is chosen yet, so the click must end in this single message. Clearing said
    // first lets the whole list be compared.
    screen->btn_TextClick();
    EXPECT_EQ(said, QStringList{QStringLiteral(" 출판사를 확인하세요.!!")});

    choose();
    said.clear();
    screen->btn_TextClick();
    EXPECT_EQ(said, QStringList{QStringLiteral(" 전송이 완료되었습니다")});
    EXPECT_EQ(working, 0);
    const QString file = QDir(folder).filePath(QStringLiteral("가람출판 2037-01-05 월요일 일일거래현황.TXT"));
    ASSERT_TRUE(QFile::exists(file));
    // Guards the access to mails()[0] below.
    ASSERT_EQ(server.mails().size(), 1);
    const dxtest::ParsedMail m = dxtest::ParseMail(server.mails()[0].data);
    EXPECT_EQ(m.subject, QStringLiteral("일일출고현황입니다"));
    QFile f(file);
    f.open(QIODevice::ReadOnly);
    // The attachment is compared with the bytes on disk, which shows that the mail's transfer
    // encoding changed nothing in the CP949 text.
    EXPECT_EQ(m.attachment, f.readAll());
    EXPECT_EQ(server.mails()[0].to, QStringList{QStringLiteral("pub@example.com")});
}

TEST_F(StatusSendScreen, ReturnsWithoutRowsWriteNothingAndTheMailClientIsHandedTheFile) {
    dofx::publisher("009901", "가람출판");
    dofx::partner("009901", "DQ01", "한빛서점", "서울");
    dofx::book("009901", 1, "가나다");
    open();
    const QString folder = dir.filePath(QStringLiteral("out"));
    screen->ChooseFolder(folder);
    // Index 1 switches to the returns, the choice for which the Excel button is shown.
    screen->cmb_gub->setCurrentIndex(1);
    EXPECT_TRUE(screen->btn_Excel->isVisible());
    choose();
    said.clear();
    screen->btn_ExcelClick();
    EXPECT_EQ(said, QStringList{QStringLiteral("조건에 해당하는 데이타가 없습니다")});
    // Holds both when the folder was never made and when it was made but left empty.
    EXPECT_FALSE(QDir(folder).exists() && !QDir(folder).isEmpty());

    // Header and line share header_id, publisher, date and number. The figures agree: 4 copies at
    // 10,000 make 40,000.
    sx("INSERT INTO dx_ret_hdr (header_id, pub_code, ret_date, ret_num, cust_code, in_gb, tot_qty, comp_yn, cancel_yn,"
       " inv_date) VALUES ('BP20370105009901', '009901', '20370105', '0001', 'DQ01', '1', 4, 'Y', 'N', '20370105')");
    sx("INSERT INTO dx_ret_dtl (header_id, pub_code, ret_date, ret_num, line_num, good_code, price, qty, amt, cancel_yn)"
       " VALUES ('BP20370105009901', '009901', '20370105', '0001', '0001', 'DOQT1', 10000, 4, 40000, 'N')");
    QStringList args;
    // Records the arguments instead of starting a program. Returning true reports a successful
    // start, which leads to the handed-over message checked at the end.
    dx::dayoutbound::SetProgramStarter([&](const QString&, const QStringList& a) {
        args = a;
        return true;
    });
    screen->cmb_mail->setCurrentIndex(0);
    said.clear();
    screen->btn_ExcelClick();
    const QString book = QDir(folder).filePath(QStringLiteral("가람출판 2037-01-05~2037-01-05 반품자료.xlsx"));
    EXPECT_TRUE(QFile::exists(book));
    // The list must hold the full path as one argument of its own, although the file name contains
    // blanks.
    EXPECT_TRUE(args.contains(book));
    ASSERT_EQ(said.size(), 1);
    EXPECT_TRUE(said[0].contains(QStringLiteral("메일 프로그램에 전달되었습니다")));
}

TEST_F(ReceiptMailScreen, MailOnlyForTheDeliveryClassOfTheLastSearch) {
    dxtest::SmtpStub server;
    useServer(server);
    dofx::publisher("009901", "가람출판");
    dofx::partner("009901", "DQ01", "한빛서점", "서울");
    dofx::Slip s;
    s.deli = "2";
    s.totQty = 3;
    dofx::slip(s);
    // The same slip object is reused, so the quantity of 3 carries over and only number and class
    // differ. Each class then has one slip, and each search must find exactly one record.
    s.num = 2;
    s.deli = "1";
    dofx::slip(s);
    open();
    EXPECT_EQ(screen->edt_email->text(), QStringLiteral("desk@example.com"));
    screen->dtm_fdate->setDate(QDate(2037, 1, 5));
    screen->dtm_tdate->setDate(QDate(2037, 1, 5));
    screen->cmb_store_gb->setCurrentIndex(0);
    const int other = screen->cmb_deli_gubun->findData(QStringLiteral("2"));
    const int nouvel = screen->cmb_deli_gubun->findData(QStringLiteral("1"));
    // findData gives -1 for a missing class, and setting that index would merely clear the
    // selection.
    ASSERT_GE(other, 0);
    ASSERT_GE(nouvel, 0);
    screen->cmb_deli_gubun->setCurrentIndex(other);
    screen->Search();
    ASSERT_EQ(screen->qr_main01().recordCount(), 1);
    // Choosing class 1 after the search changes nothing until the next search.
    screen->cmb_deli_gubun->setCurrentIndex(nouvel);
    said.clear();
    screen->btn_locClick();
    EXPECT_EQ(said, QStringList{QStringLiteral(" 누벨자료만 메일전송 할수 있습니다.!!")});
    // Counting connections rather than mails shows that the refusal comes before the server is
    // contacted.
    EXPECT_EQ(server.connections(), 0);

    screen->Search();
    ASSERT_EQ(screen->qr_main01().recordCount(), 1);
    dofx::shoot(screen, "TPCP0200F.png");
    said.clear();
    screen->btn_locClick();
    EXPECT_EQ(said, QStringList{QStringLiteral("메일 전송이 완료되었습니다")});
    ASSERT_EQ(server.mails().size(), 1);
    const dxtest::ParsedMail m = dxtest::ParseMail(server.mails()[0].data);
    EXPECT_EQ(m.attachmentName, QStringLiteral("볼탄종합물류2037-01-05(전체)인수증자료.xlsx"));
    // An xlsx workbook is a zip archive, and those begin with PK.
    EXPECT_TRUE(m.attachment.startsWith("PK"));
    // The workbook exists only for the sending: under the name the mail carried, nothing may
    // remain in the folder.
    EXPECT_FALSE(QFile::exists(QDir(dx::dayoutbound::ReceiptWorkbookFolder()).filePath(m.attachmentName)));
}
