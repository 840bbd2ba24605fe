/*
 * Sends mail through mail::Send to a dxtest::SmtpStub and checks both sides: the failure text Send
 * returns, empty on success, and the commands, login and mails the stub recorded. Stub options
 * turn single server behaviours bad, and those tests check how far the dialogue got. A separate
 * table covers mail::ParseRecipients, which must reject text that could not be a plain address
 * list.
 */
#include "platform/mail/smtpmail.h"
#include "support/smtpstub.h"

#include <QTemporaryFile>
#include <cstdio>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace dx;

namespace {

const QString password = QStringLiteral("s3cret-Pa55");

mail::SmtpAccount accountFor(const dxtest::SmtpStub& server) {
    mail::SmtpAccount a;
    a.host = QStringLiteral("localhost");
    a.port = server.port();
    a.user = QStringLiteral("sender@example.com");
    a.password = password;
    a.sender = QStringLiteral("sender@example.com");
    // The stub's own CA file is what lets its certificate verify, so a successful TLS handshake
    // depends on this line.
    a.caFile = server.caFile();
    a.connectTimeout = 5;
    a.timeout = 20;
    return a;
}

mail::Message workbookMessage(const QStringList& to) {
    mail::Message m;
    m.to = to;
    m.subject = QStringLiteral("인수증자료입니다");
    m.body = QStringLiteral("인수증자료입니다");
    // 7 has no common factor with 256, so the bytes run through all 256 values before repeating.
    // The 3000 bytes thus include NUL, CR and LF, which a faulty attachment encoding would damage.
    for (int i = 0; i < 3000; ++i) m.attachment += static_cast<char>(i * 7 % 256);
    m.attachmentName = QStringLiteral("볼탄종합물류2026-12-16(전체)인수증자료.xlsx");
    return m;
}

// Everything the program writes to stderr and through Qt's messages while f runs.
template <typename F> QByteArray capturedOutput(F f) {
    // Qt takes a plain function pointer as handler, so the lambda cannot capture. It reaches the
    // buffer through this static pointer, which is set anew on each call.
    static QByteArray* messages = nullptr;
    QByteArray collected;
    messages = &collected;
    const QtMessageHandler old = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) {
        *messages += m.toUtf8() + '\n';
    });
    QTemporaryFile err;
    err.open();
    // Text still buffered from before must go to the real stderr, so it is flushed before
    // descriptor 2 is redirected.
    std::fflush(stderr);
    const int saved = ::dup(2);
    ::dup2(err.handle(), 2);
    f();
    // Flushed while descriptor 2 still points at the temporary file; after the restore, buffered
    // output of f would escape the capture.
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    qInstallMessageHandler(old);
    // Descriptor 2 was a duplicate of this file's handle and shared its offset, which now stands
    // at the end of the output.
    err.seek(0);
    return collected + err.readAll();
}

} // namespace

TEST(SmtpMail, EveryRecipientGetsTheMessageOverTls) {
    dxtest::SmtpStub server;
    QStringList to;
    ASSERT_TRUE(mail::ParseRecipients(QStringLiteral(" a@example.com , b@example.org "), &to, nullptr));
    const mail::Message message = workbookMessage(to);
    QString failure;
    const QByteArray output = capturedOutput([&] { failure = mail::Send(accountFor(server), message); });
    ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();

    const QStringList commands = server.commands();
    // indexOf gives -1 for a missing command, so this comparison would pass without any STARTTLS.
    // The next check rules that out.
    EXPECT_LT(commands.indexOf(QStringLiteral("STARTTLS")), commands.indexOf(QStringLiteral("AUTH")));
    EXPECT_GE(commands.indexOf(QStringLiteral("STARTTLS")), 0);
    EXPECT_EQ(server.authUser(), QStringLiteral("sender@example.com"));
    EXPECT_EQ(server.authPassword(), password);
    EXPECT_EQ(server.connections(), 1); // no retry

    ASSERT_EQ(server.mails().size(), 1);
    const dxtest::SmtpStubMail got = server.mails().first();
    EXPECT_EQ(got.from, QStringLiteral("<sender@example.com>"));
    EXPECT_EQ(got.to, (QStringList{QStringLiteral("a@example.com"), QStringLiteral("b@example.org")}));
    const dxtest::ParsedMail parsed = dxtest::ParseMail(got.data);
    EXPECT_EQ(parsed.subject, message.subject);
    EXPECT_EQ(parsed.body, message.body);
    EXPECT_EQ(parsed.attachmentName, message.attachmentName);
    EXPECT_EQ(parsed.attachment, message.attachment);
    EXPECT_FALSE(output.contains(password.toUtf8())) << output.toStdString();
}

TEST(SmtpMail, CertificateForAnotherHostFailsWithItsText) {
    dxtest::SmtpStubOptions o;
    o.certificateHost = "mail.elsewhere.example";
    dxtest::SmtpStub server(o);
    QString failure;
    const QByteArray output = capturedOutput(
        [&] { failure = mail::Send(accountFor(server), workbookMessage({QStringLiteral("a@example.com")})); });
    EXPECT_FALSE(failure.isEmpty());
    EXPECT_TRUE(failure.contains(QStringLiteral("certificate"), Qt::CaseInsensitive) ||
                failure.contains(QStringLiteral("host name"), Qt::CaseInsensitive))
        << failure.toStdString();
    // The certificate has to be rejected before login, so neither the password nor a mail reaches
    // the wrong host.
    EXPECT_FALSE(server.commands().contains(QStringLiteral("AUTH")));
    EXPECT_TRUE(server.mails().isEmpty());
    EXPECT_FALSE(failure.contains(password));
    EXPECT_FALSE(output.contains(password.toUtf8()));
}

TEST(SmtpMail, ServerWithoutStartTlsIsRefusedBeforeAuth) {
    dxtest::SmtpStubOptions o;
    o.offerStartTls = false;
    dxtest::SmtpStub server(o);
    const QString failure = mail::Send(accountFor(server), workbookMessage({QStringLiteral("a@example.com")}));
    EXPECT_FALSE(failure.isEmpty());
    EXPECT_FALSE(server.commands().contains(QStringLiteral("AUTH"))) << server.commands().join(u' ').toStdString();
    EXPECT_FALSE(server.commands().contains(QStringLiteral("MAIL")));
}

TEST(SmtpMail, RefusedRecipientFailsTheSending) {
    dxtest::SmtpStubOptions o;
    // One of the two recipients is good, yet no mail may be stored: a single refusal fails the
    // whole sending instead of delivering to the rest.
    o.refused = {QStringLiteral("gone@example.com")};
    dxtest::SmtpStub server(o);
    const QString failure = mail::Send(
        accountFor(server), workbookMessage({QStringLiteral("a@example.com"), QStringLiteral("gone@example.com")}));
    EXPECT_FALSE(failure.isEmpty());
    EXPECT_TRUE(server.mails().isEmpty());
}

TEST(SmtpMail, InjectedRecipientIsRefusedWithoutConnecting) {
    dxtest::SmtpStub server;
    // The line break inside the address would end the RCPT command and start a second one. Zero
    // connections shows that the address is checked before the network is touched.
    const QString failure =
        mail::Send(accountFor(server), workbookMessage({QStringLiteral("a@b.c\r\nRCPT TO:<x@y>")}));
    EXPECT_FALSE(failure.isEmpty());
    EXPECT_EQ(server.connections(), 0);
}

struct RecipientCase {
    // The text is UTF-8. The count is compared just for accepted rows, so the 0 in refused ones is
    // not read.
    const char* text;
    bool accepted;
    int count;
};

class Recipients : public ::testing::TestWithParam<RecipientCase> {};

TEST_P(Recipients, ParsedOrRefused) {
    QStringList out;
    QString error;
    const bool ok = mail::ParseRecipients(QString::fromUtf8(GetParam().text), &out, &error);
    EXPECT_EQ(ok, GetParam().accepted) << GetParam().text;
    if (ok) EXPECT_EQ(out.size(), GetParam().count);
    else EXPECT_FALSE(error.isEmpty());
}

// Blank entries between commas are skipped, so the third row yields 2 addresses, but a list with
// nothing else in it is refused. Semicolons, display names, angle brackets, line breaks and a
// domain without a dot are refused too.
INSTANTIATE_TEST_SUITE_P(
    Lists, Recipients,
    ::testing::Values(RecipientCase{"a@example.com", true, 1}, RecipientCase{"a@example.com,b@example.com", true, 2},
                      RecipientCase{" a@example.com , , b.c+d@mail.example.co.kr ", true, 2},
                      RecipientCase{"", false, 0}, RecipientCase{" , ", false, 0},
                      RecipientCase{"a@b.c\r\nRCPT TO:<x@y>", false, 0}, RecipientCase{"a@b.c\nx", false, 0},
                      RecipientCase{"a@example.com; b@example.com", false, 0},
                      RecipientCase{"<a@example.com>", false, 0}, RecipientCase{"홍길동 <a@example.com>", false, 0},
                      RecipientCase{"a@localhost", false, 0}, RecipientCase{"a@@example.com", false, 0},
                      RecipientCase{"a b@example.com", false, 0}));
