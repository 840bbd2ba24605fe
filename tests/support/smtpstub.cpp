/*
 * Plays the server end of SMTP on a loopback socket, one client at a time, and takes received
 * messages apart for the tests. The constructor makes the certificates and the listening socket
 * before it starts the thread, which accepts a connection, runs its session to the end and then
 * accepts the next. What the client says is recorded under a mutex, and the accessors return
 * copies under the same lock, so a test may ask while a session runs. ParseMail works on the
 * recorded bytes alone and needs no server.
 */
#include "support/smtpstub.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <arpa/inet.h>
#include <atomic>
#include <mutex>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <csignal>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace dxtest {
namespace {

// The value is in OpenSSL's configuration syntax, where a leading "critical," marks the extension
// as critical. X509_add_ext stores a copy, so ext is freed here.
void addExtension(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_nconf_nid(nullptr, &ctx, nid, value);
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
}

// Without an issuer the certificate is signed with its own key and made an authority; with one it
// becomes a server certificate for dnsName, the name a client compares with the host it meant to
// reach. The caller frees the result.
X509* makeCertificate(EVP_PKEY* key, const char* commonName, X509* issuer, EVP_PKEY* issuerKey, long serial,
                      const QByteArray& dnsName) {
    X509* cert = X509_new();
    // Versions count from zero: 2 is X.509 v3, which extensions need.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), serial);
    // Valid from an hour ago until a day from now, in seconds.
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 86400);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
    X509_set_issuer_name(cert, issuer ? X509_get_subject_name(issuer) : name);
    X509* signer = issuer ? issuer : cert;
    if (issuer) {
        addExtension(cert, signer, NID_basic_constraints, "critical,CA:FALSE");
        addExtension(cert, signer, NID_subject_alt_name, ("DNS:" + dnsName).constData());
        addExtension(cert, signer, NID_ext_key_usage, "serverAuth");
    } else {
        addExtension(cert, signer, NID_basic_constraints, "critical,CA:TRUE");
        addExtension(cert, signer, NID_key_usage, "critical,keyCertSign,cRLSign");
    }
    X509_sign(cert, issuerKey ? issuerKey : key, EVP_sha256());
    return cert;
}

// One side of a session: plain socket, or TLS after STARTTLS.
struct Line {
    int fd = -1;
    SSL* ssl = nullptr;
    // Bytes read but not yet handed out: one read may bring several lines or a piece of one.
    QByteArray buffer;

    // Cuts at the first CRLF and keeps the rest for the next call: if a read brings "MAIL x", CRLF
    // and "RC", it returns "MAIL x", and "RC" waits for its remainder. False means the peer has
    // closed or the read failed.
    bool readLine(QByteArray& out) {
        for (;;) {
            const qsizetype eol = buffer.indexOf("\r\n");
            if (eol >= 0) {
                out = buffer.left(eol);
                buffer.remove(0, eol + 2);
                return true;
            }
            char chunk[4096];
            const int n = ssl ? SSL_read(ssl, chunk, sizeof chunk) : static_cast<int>(::read(fd, chunk, sizeof chunk));
            if (n <= 0) return false;
            buffer.append(chunk, n);
        }
    }
    void say(const QByteArray& text) {
        const QByteArray out = text + "\r\n";
        if (ssl)
            SSL_write(ssl, out.constData(), static_cast<int>(out.size()));
        else
            (void)!::write(fd, out.constData(), out.size());
    }
};

} // namespace

struct SmtpStub::Impl {
    SmtpStubOptions options;
    QTemporaryDir dir;
    SSL_CTX* ctx = nullptr;
    int listenFd = -1;
    int port = 0;
    std::thread thread;
    std::atomic<bool> stop{false};
    // Guards the fields below, which the server thread writes while a test reads them. The
    // options, the TLS context, the listening socket and the port are settled before the thread
    // starts and need no lock.
    mutable std::mutex m;
    int connections = 0;
    QStringList commands;
    QString user, password;
    QList<SmtpStubMail> mails;

    void record(const QString& command) {
        std::lock_guard lock(m);
        commands << command;
    }

    // Makes the authority and the server certificate it signs. Just the authority's certificate
    // goes to disk, for the client to trust; both keys stay in memory.
    void makeTls() {
        EVP_PKEY* caKey = EVP_EC_gen("P-256");
        X509* ca = makeCertificate(caKey, "Dorvex test authority", nullptr, nullptr, 1, {});
        EVP_PKEY* key = EVP_EC_gen("P-256");
        X509* cert = makeCertificate(key, options.certificateHost.constData(), ca, caKey, 2, options.certificateHost);
        FILE* f = std::fopen(QDir(dir.path()).filePath(QStringLiteral("ca.pem")).toLocal8Bit().constData(), "w");
        PEM_write_X509(f, ca);
        std::fclose(f);
        ctx = SSL_CTX_new(TLS_server_method());
        SSL_CTX_use_certificate(ctx, cert);
        SSL_CTX_use_PrivateKey(ctx, key);
        // The context holds references of its own to the certificate and key, so the local ones
        // can go.
        X509_free(cert);
        X509_free(ca);
        EVP_PKEY_free(key);
        EVP_PKEY_free(caKey);
    }

    void serve() {
        while (!stop) {
            // Blocks until a client comes or the destructor shuts the listening socket down, which
            // makes accept fail and ends the thread.
            const int c = ::accept(listenFd, nullptr, nullptr);
            if (c < 0) return;
            {
                std::lock_guard lock(m);
                ++connections;
            }
            session(c);
            ::close(c);
        }
    }

    // Answers one client until it quits, hangs up or fails the TLS handshake. The envelope is
    // gathered in from and to by MAIL and RCPT and stored with the message by DATA.
    void session(int fd) {
        Line io;
        io.fd = fd;
        io.say("220 stub ESMTP");
        QByteArray line;
        QString from;
        QStringList to;
        while (io.readLine(line)) {
            const QByteArray verb = line.left(line.indexOf(' ') < 0 ? line.size() : line.indexOf(' ')).toUpper();
            // Recorded before it is carried out, so a command that is then refused is listed too.
            // Message lines and a separate AUTH answer are read further down and do not appear.
            record(QString::fromLatin1(verb));
            if (verb == "EHLO" || verb == "HELO") {
                // AUTH is offered before TLS too: the client must not take it.
                if (options.offerStartTls && !io.ssl)
                    io.say("250-stub\r\n250-AUTH PLAIN\r\n250 STARTTLS");
                else
                    io.say("250-stub\r\n250 AUTH PLAIN");
            } else if (verb == "STARTTLS" && options.offerStartTls && !io.ssl) {
                // The go-ahead has to leave in plain text, so it is sent before io.ssl is set:
                // from then on say and readLine use TLS.
                io.say("220 go ahead");
                io.ssl = SSL_new(ctx);
                SSL_set_fd(io.ssl, fd);
                if (SSL_accept(io.ssl) <= 0) break;
            } else if (verb == "AUTH") {
                // The credentials are the third word of "AUTH PLAIN abc=" or, when that is
                // missing, the line that follows an empty 334 challenge.
                QByteArray answer = line.split(' ').value(2);
                if (answer.isEmpty()) {
                    io.say("334 ");
                    if (!io.readLine(answer)) break;
                }
                // Decoded, the answer is three fields with NUL between them, the user second and
                // the password third. Whatever they hold is accepted; a missing field is recorded
                // as empty.
                const QList<QByteArray> parts = QByteArray::fromBase64(answer).split('\0');
                {
                    std::lock_guard lock(m);
                    user = QString::fromUtf8(parts.value(1));
                    password = QString::fromUtf8(parts.value(2));
                }
                io.say("235 accepted");
            } else if (verb == "MAIL") {
                // The sender keeps its angle brackets: "MAIL FROM:<a@b>" gives "<a@b>", while a
                // recipient is stored as "a@b". Clearing the recipients keeps those of an earlier
                // message on the same connection out of this one.
                from = QString::fromLatin1(line.mid(line.indexOf(':') + 1)).trimmed();
                to.clear();
                io.say("250 ok");
            } else if (verb == "RCPT") {
                const QString a = QString::fromLatin1(line.mid(line.indexOf(':') + 1)).trimmed().remove(u'<').remove(u'>');
                // A refused recipient stays out of the envelope but the session goes on, so the
                // message can still arrive for the others.
                if (options.refused.contains(a)) {
                    io.say("550 no such user");
                } else {
                    to << a;
                    io.say("250 ok");
                }
            } else if (verb == "DATA") {
                io.say("354 go on");
                // A lone dot ends the message. A line that starts with two dots loses one, and
                // each line gets back the CRLF that readLine took off.
                QByteArray data;
                while (io.readLine(line) && line != ".") data += (line.startsWith("..") ? line.mid(1) : line) + "\r\n";
                {
                    // Stored before the 250 goes out, so a client that has its answer can count on
                    // finding the message in mails().
                    std::lock_guard lock(m);
                    mails << SmtpStubMail{from, to, data};
                }
                io.say("250 queued");
            } else if (verb == "QUIT") {
                io.say("221 bye");
                break;
            } else {
                io.say("250 ok");
            }
        }
        // SSL_free does not close the descriptor given to SSL_set_fd; serve does that after the
        // session.
        if (io.ssl) {
            SSL_shutdown(io.ssl);
            SSL_free(io.ssl);
        }
    }
};

SmtpStub::SmtpStub(SmtpStubOptions options) : d(new Impl) {
    // A client that hangs up (a refused certificate) must not end the test program.
    std::signal(SIGPIPE, SIG_IGN);
    d->options = std::move(options);
    d->makeTls();
    d->listenFd = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port stays zero, so the system picks a free one and programs running side by side do not
    // collide; getsockname then tells which.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(d->listenFd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(d->listenFd, 4);
    socklen_t len = sizeof a;
    ::getsockname(d->listenFd, reinterpret_cast<sockaddr*>(&a), &len);
    d->port = ntohs(a.sin_port);
    // Started last, because the thread uses the context and the socket at once.
    d->thread = std::thread([this] { d->serve(); });
}

// Setting stop and shutting the socket down ends the accept loop; the join comes before the
// context is freed because a session may still be using it. A client that stays connected holds
// the join up until it quits or hangs up.
SmtpStub::~SmtpStub() {
    d->stop = true;
    ::shutdown(d->listenFd, SHUT_RDWR);
    ::close(d->listenFd);
    d->thread.join();
    SSL_CTX_free(d->ctx);
}

int SmtpStub::port() const {
    return d->port;
}
QString SmtpStub::caFile() const {
    return QDir(d->dir.path()).filePath(QStringLiteral("ca.pem"));
}
int SmtpStub::connections() const {
    std::lock_guard lock(d->m);
    return d->connections;
}
QStringList SmtpStub::commands() const {
    std::lock_guard lock(d->m);
    return d->commands;
}
QString SmtpStub::authUser() const {
    std::lock_guard lock(d->m);
    return d->user;
}
QString SmtpStub::authPassword() const {
    std::lock_guard lock(d->m);
    return d->password;
}
QList<SmtpStubMail> SmtpStub::mails() const {
    std::lock_guard lock(d->m);
    return d->mails;
}

namespace {

// Collects the bytes of all words before reading them as UTF-8, since a character may be split
// between two: "=?UTF-8?B?7Jc=?= =?UTF-8?B?tA==?=" gives EC 97 and B4, together 열. The pattern
// swallows the blanks after a word, so neighbouring words join without a gap.
QString decodeWords(const QByteArray& value) {
    static const QRegularExpression word(QStringLiteral(R"(=\?UTF-8\?B\?([A-Za-z0-9+/=]*)\?=\s*)"),
                                         QRegularExpression::CaseInsensitiveOption);
    QString text = QString::fromLatin1(value);
    QByteArray out;
    qsizetype pos = 0;
    auto it = word.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        out += text.mid(pos, m.capturedStart() - pos).toUtf8();
        out += QByteArray::fromBase64(m.captured(1).toLatin1());
        pos = m.capturedEnd();
    }
    out += text.mid(pos).toUtf8();
    return QString::fromUtf8(out);
}

// Header lines unfolded, the body after the first empty line.
QList<QByteArray> headerLines(const QByteArray& part, QByteArray* body) {
    const qsizetype end = part.indexOf("\r\n\r\n");
    QList<QByteArray> lines;
    for (const QByteArray& l : part.left(end).split('\n')) {
        const QByteArray t = l.endsWith('\r') ? l.chopped(1) : l;
        // A line that starts with a blank continues the one before; the blank is kept as the
        // separator.
        if ((t.startsWith(' ') || t.startsWith('\t')) && !lines.isEmpty())
            lines.last() += t;
        else
            lines << t;
    }
    if (body) *body = end < 0 ? QByteArray() : part.mid(end + 4);
    return lines;
}

// The name matches in any case and the first such line wins. An absent header gives the same empty
// result as an empty one.
QByteArray header(const QList<QByteArray>& lines, const QByteArray& name) {
    for (const QByteArray& l : lines)
        if (l.toLower().startsWith(name.toLower() + ":")) return l.mid(name.size() + 1).trimmed();
    return {};
}

} // namespace

ParsedMail ParseMail(const QByteArray& data) {
    ParsedMail mail;
    QByteArray rest;
    const QList<QByteArray> top = headerLines(data, &rest);
    mail.subject = decodeWords(header(top, "Subject"));
    mail.to = QString::fromLatin1(header(top, "To"));
    const QByteArray type = header(top, "Content-Type");
    const qsizetype b = type.indexOf("boundary=\"");
    // The marker boundary=" is 10 characters long. In multipart/mixed; boundary="x1" it starts at
    // 17, so the value runs from 27 to the quote at 29, two characters, and the delimiter is --x1.
    const QByteArray boundary = "--" + type.mid(b + 10, type.indexOf('"', b + 10) - b - 10);
    QList<QByteArray> parts;
    qsizetype pos = rest.indexOf(boundary);
    while (pos >= 0) {
        const qsizetype start = pos + boundary.size();
        // Two more dashes after the delimiter mark the end of the last part.
        if (rest.mid(start, 2) == "--") break;
        const qsizetype next = rest.indexOf(boundary, start);
        // The 2 skips the CRLF that ends the delimiter's line, so the part begins with its own
        // headers.
        parts << rest.mid(start + 2, (next < 0 ? rest.size() : next) - start - 2);
        pos = next;
    }
    for (const QByteArray& part : parts) {
        QByteArray body;
        const QList<QByteArray> h = headerLines(part, &body);
        const QByteArray disposition = header(h, "Content-Disposition");
        // The part's transfer encoding is not looked at: text and attachment alike have to come as
        // base64.
        const QByteArray decoded = QByteArray::fromBase64(QByteArray(body).replace("\r\n", ""));
        if (disposition.startsWith("attachment")) {
            // filename*=UTF-8''... or filename*0*=UTF-8''...; filename*1*=...
            QByteArray encoded;
            // Sections are joined in the order they stand, and percent signs are decoded after
            // that, because a character may be split between sections: filename*0*=UTF-8''%EC%97;
            // filename*1*=%B4 becomes %EC%97%B4, which is 열.
            static const QRegularExpression section(QStringLiteral(R"(filename\*(\d*)\*?=([^;]*))"));
            auto it = section.globalMatch(QString::fromLatin1(disposition));
            while (it.hasNext()) {
                QString v = it.next().captured(2).trimmed();
                if (v.startsWith(u"UTF-8''")) v = v.mid(7);
                encoded += v.toLatin1();
            }
            mail.attachmentName = QString::fromUtf8(QByteArray::fromPercentEncoding(encoded));
            mail.attachment = decoded;
        } else {
            mail.body = QString::fromUtf8(decoded);
        }
    }
    return mail;
}

} // namespace dxtest
