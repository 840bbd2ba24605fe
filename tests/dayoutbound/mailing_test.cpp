// Mailing a written file: the delivery-receipt workbook is deleted only after a successful send,
// the account comes from the settings, and the desktop mail handler gets an argument list.
#include "fixture.h"

#include "core/settings.h"
#include "dayoutbound/mailing.h"
#include "dayoutbound/receiptmail.h"
#include "support/smtpstub.h"

#include <QFile>
#include <QTemporaryDir>

using namespace dx::dayoutbound;

namespace {

// Keeps the program-wide settings and puts them back, so that a test can point the mail account at
// a local stub server.
class Mailing : public ::testing::Test {
protected:
    void SetUp() override { saved = dx::AppSettings(); }
    // The empty starter drops the one a test has set; such a lambda may refer to local variables
    // of a test that is already over.
    void TearDown() override {
        dx::SetAppSettings(saved);
        SetProgramStarter({});
    }
    // The stub has to be running first, since its port and its CA file go into the settings. The
    // host is the name that the server's certificate is checked against.
    void useServer(const dxtest::SmtpStub& server) {
        dx::Settings s = saved;
        s.smtpHost = QStringLiteral("localhost");
        s.smtpPort = server.port();
        s.smtpUser = QStringLiteral("logistics@example.com");
        s.smtpPassword = QStringLiteral("Pw-of-the-account");
        s.smtpSender = QStringLiteral("logistics@example.com");
        s.smtpCaFile = server.caFile();
        dx::SetAppSettings(s);
    }
    // The content is no real workbook, only bytes to be found again in the attachment. The file is
    // closed when f goes out of scope, so everything is on disk before the caller mails it.
    QString workbook() {
        const QString path = dir.filePath(ReceiptWorkbookName(QDate(2037, 1, 5), QStringLiteral("전체")));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write("PK\x03\x04 workbook bytes");
        return path;
    }
    dx::Settings saved;
    QTemporaryDir dir;
};

} // namespace

// MailAndRemove returns an empty string for success and otherwise the reason. Two addresses parted
// by a comma make one mail with two recipients, not two mails.
TEST_F(Mailing, SentWorkbookIsDeletedAndEveryRecipientGetsIt) {
    dxtest::SmtpStub server;
    useServer(server);
    const QString path = workbook();
    EXPECT_TRUE(path.endsWith(QStringLiteral("볼탄종합물류2037-01-05(전체)인수증자료.xlsx")));
    const QString failure = MailAndRemove(QStringLiteral("a@example.com,b@example.com"), QStringLiteral("인수증자료입니다"), path);
    ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
    EXPECT_FALSE(QFile::exists(path));
    ASSERT_EQ(server.mails().size(), 1);
    EXPECT_EQ(server.mails()[0].to.size(), 2);
    const dxtest::ParsedMail m = dxtest::ParseMail(server.mails()[0].data);
    EXPECT_EQ(m.attachmentName, QStringLiteral("볼탄종합물류2037-01-05(전체)인수증자료.xlsx"));
    EXPECT_EQ(m.attachment, QByteArray("PK\x03\x04 workbook bytes"));
    EXPECT_EQ(m.subject, QStringLiteral("인수증자료입니다"));
}

// The certificate is made out to another.example while the settings say localhost, so the send
// fails after connecting. The reason shown to the user must not contain the account's password.
TEST_F(Mailing, FailedSendKeepsTheWorkbookAndSaysWhy) {
    dxtest::SmtpStubOptions o;
    o.certificateHost = "another.example";
    dxtest::SmtpStub server(o);
    useServer(server);
    const QString path = workbook();
    const QString failure = MailAndRemove(QStringLiteral("a@example.com"), QStringLiteral("인수증자료입니다"), path);
    EXPECT_FALSE(failure.isEmpty());
    EXPECT_FALSE(failure.contains(QStringLiteral("Pw-of-the-account")));
    EXPECT_TRUE(QFile::exists(path));
    // An empty address list is refused before anything connects, and the file stays too.
    EXPECT_FALSE(MailAndRemove(QStringLiteral("  "), QStringLiteral("x"), path).isEmpty());
    EXPECT_TRUE(QFile::exists(path));
    // The one connection is that of the first try; the blank address list added none.
    EXPECT_EQ(server.connections(), 1);
}

TEST_F(Mailing, DesktopMailHandlerGetsAnArgumentListOfCheckedAddresses) {
    QString program;
    QStringList args;
    // Records the call and reports success, so no mail program is started.
    SetProgramStarter([&](const QString& p, const QStringList& a) {
        program = p;
        args = a;
        return true;
    });
    const QString path = workbook();
    EXPECT_TRUE(HandToMailClient(QStringLiteral("a@example.com"), QStringLiteral("반품자료입니다"),
                                 QStringLiteral("반품자료입니다"), path)
                    .isEmpty());
    EXPECT_EQ(program, QStringLiteral("xdg-email"));
    EXPECT_EQ(args.last(), QStringLiteral("a@example.com"));
    EXPECT_TRUE(args.contains(path));
    // Cleared so that a second start would show. The address with blanks and an option in it is
    // refused before the starter is called.
    program.clear();
    EXPECT_FALSE(HandToMailClient(QStringLiteral("a@b.c --utf8 x"), QStringLiteral("s"), QStringLiteral("b"), path).isEmpty());
    EXPECT_TRUE(program.isEmpty());
    // A program that cannot be started has to come back as a message too.
    SetProgramStarter([](const QString&, const QStringList&) { return false; });
    EXPECT_FALSE(HandToMailClient(QStringLiteral("a@example.com"), QStringLiteral("s"), QStringLiteral("b"), path).isEmpty());
}
