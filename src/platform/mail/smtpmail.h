#pragma once
// Mail through an SMTP server: the connection starts in plain text and is upgraded with STARTTLS
// before anything else is said (the account never crosses the network in clear); the server's
// certificate chain and host name are verified. One attempt, no retry: a failure comes back as
// its text for the caller to show. The password is handed to libcurl only, never written anywhere.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace dx::mail {

struct SmtpAccount {
    QString host;
    int port = 587;
    QString user;
    QString password;
    QString sender;
    // PEM file of the authorities the server's certificate must chain to; empty: the system's.
    QString caFile;
    // Seconds for the connection and for the whole exchange.
    int connectTimeout = 15;
    int timeout = 120;
};

struct Message {
    QStringList to; // addresses as ParseRecipients returns them
    QString subject;
    QString body;
    QByteArray attachment;  // the file's bytes; empty with no attachment
    QString attachmentName; // the name the recipient sees (may hold Hangul)
};

// A comma-separated list of addresses, each trimmed; empty items are skipped. False, with the
// reason in error, when the text holds a line break or another control character, an address is
// not of the plain form local@domain.tld, or nothing is left: such a list never reaches a server.
bool ParseRecipients(const QString& text, QStringList* addresses, QString* error);
// One address of the plain form (no display name, no comments, no quoted parts).
bool IsPlainAddress(const QString& address);

// The message as it goes on the wire: headers (the subject as RFC 2047 encoded words), a UTF-8
// text part and the attachment in base64 with its name by RFC 2231, lines ending in CR LF.
QByteArray BuildMessage(const QString& sender, const Message& message, const QByteArray& boundary = {});

// Sends the message; empty on success, otherwise the failure's text (connection, TLS, certificate,
// authentication, a refused recipient, the transfer).
QString Send(const SmtpAccount& account, const Message& message);

} // namespace dx::mail
