#pragma once
// A small SMTP server on 127.0.0.1 for the mail tests, on a thread of its own: EHLO, STARTTLS
// (OpenSSL, with a certificate from a test authority made for the run), AUTH PLAIN, MAIL, RCPT,
// DATA, QUIT. It records what the client said, in order.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>

namespace dxtest {

struct SmtpStubOptions {
    bool offerStartTls = true;
    // The host name the server's certificate is made out to.
    QByteArray certificateHost = "localhost";
    // Recipients answered with 550.
    QStringList refused;
};

struct SmtpStubMail {
    QString from;
    QStringList to;
    QByteArray data; // the message as received, dots unstuffed
};

class SmtpStub {
public:
    explicit SmtpStub(SmtpStubOptions options = {});
    ~SmtpStub();
    int port() const;
    // PEM file of the test authority, for the client's CA setting.
    QString caFile() const;

    int connections() const;
    // Commands in order ("EHLO", "STARTTLS", "AUTH", "MAIL", "RCPT", "DATA", "QUIT").
    QStringList commands() const;
    // The user and password of the last AUTH PLAIN.
    QString authUser() const;
    QString authPassword() const;
    QList<SmtpStubMail> mails() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Reads a received message: its unfolded header decoded from RFC 2047 words, the attachment's
// file name from RFC 2231 sections and its bytes from base64, the text part's body.
struct ParsedMail {
    QString subject;
    QString to;
    QString body;
    QString attachmentName;
    QByteArray attachment;
};
ParsedMail ParseMail(const QByteArray& data);

} // namespace dxtest
