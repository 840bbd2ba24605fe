/*
 * Sends one mail through libcurl, with the whole message built in memory first. Send checks the
 * sender and runs the recipients through ParseRecipients, so the headers and the SMTP commands
 * come from the same checked list. BuildMessage then writes the headers, a base64 text part and,
 * given an attachment name, a second part. readUpload hands those bytes to libcurl piece by piece
 * from an Upload, which has to outlive the transfer.
 */
#include "platform/mail/smtpmail.h"

#include <QDateTime>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <algorithm>
#include <cstring>
#include <curl/curl.h>
#include <memory>

namespace dx::mail {
namespace {

const QString refusedList = QStringLiteral("메일주소를 확인하세요.");

// RFC 2047 encoded words of at most 75 characters: the UTF-8 text is cut between characters.
QByteArray encodedWords(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    bool plain = true;
    for (char c : utf8)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7e) plain = false;
    // Plain ASCII goes out as it is, unless it holds "=?", which could pass for an encoded word. A
    // line break counts as not plain, so it ends up inside the base64 and cannot begin a new
    // header.
    if (plain && !utf8.contains("=?")) return utf8;
    QByteArray out;
    qsizetype pos = 0;
    // Cuts at 45 bytes or just before. With one ASCII letter ahead of Hangul, whose syllables take
    // 3 bytes, byte 45 continues the syllable begun at 43, so the first word ends at 43.
    while (pos < utf8.size()) {
        // 45 bytes give 60 base64 characters, 72 with the frame.
        qsizetype end = std::min<qsizetype>(pos + 45, utf8.size());
        while (end < utf8.size() && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80) --end;
        if (!out.isEmpty()) out += "\r\n ";
        out += "=?UTF-8?B?" + utf8.mid(pos, end - pos).toBase64() + "?=";
        pos = end;
    }
    return out;
}

// RFC 2231: the name percent-encoded as UTF-8, cut into numbered sections of a short line each.
QByteArray extendedParameter(const char* name, const QString& value) {
    static const QByteArray keep = "!#$&+-.^_`|~";
    // One entry a byte, either the character or its %XX form, so that a section never ends inside
    // an escape.
    QList<QByteArray> pieces;
    for (char c : value.toUtf8()) {
        const auto u = static_cast<unsigned char>(c);
        if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || keep.contains(c))
            pieces << QByteArray(1, c);
        else
            pieces << "%" + QByteArray::number(u, 16).toUpper().rightJustified(2, '0');
    }
    QList<QByteArray> sections{QByteArray()};
    for (const QByteArray& p : pieces) {
        // An escape takes 3 characters, so a section holds 20 of them: the 21st would make 63 and
        // opens the next.
        if (sections.last().size() + p.size() > 60) sections << QByteArray();
        sections.last() += p;
    }
    // A value that fits one section is written as name*=, a longer one as name*0*=, name*1*= and
    // so on, with the character set named in the first alone.
    if (sections.size() == 1) return QByteArray(name) + "*=UTF-8''" + sections[0];
    QByteArray out;
    for (int i = 0; i < sections.size(); ++i) {
        if (i > 0) out += ";\r\n ";
        out += QByteArray(name) + "*" + QByteArray::number(i) + "*=" + (i == 0 ? "UTF-8''" : "") + sections[i];
    }
    return out;
}

QByteArray base64Lines(const QByteArray& data) {
    const QByteArray b = data.toBase64();
    QByteArray out;
    out.reserve(b.size() + b.size() / 76 * 2 + 2);
    // MIME allows 76 characters a line. The last line gets its CR LF too, however short, so the
    // delimiter after it starts on a line of its own; empty data gives nothing.
    for (qsizetype i = 0; i < b.size(); i += 76) out += b.mid(i, 76) + "\r\n";
    return out;
}

QByteArray contentType(const QString& fileName) {
    const QString ext = QFileInfo(fileName).suffix().toLower();
    if (ext == u"xlsx") return "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet";
    if (ext == u"xls") return "application/vnd.ms-excel";
    if (ext == u"pdf") return "application/pdf";
    return "application/octet-stream";
}

bool hasControl(const QString& text) {
    for (QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f) return true;
    return false;
}

struct Upload {
    QByteArray data;
    qsizetype pos = 0;
};

// At the end of the data n is 0, which libcurl takes as the end of the upload.
size_t readUpload(char* buffer, size_t size, size_t count, void* user) {
    auto* u = static_cast<Upload*>(user);
    const size_t n = std::min(size * count, static_cast<size_t>(u->data.size() - u->pos));
    memcpy(buffer, u->data.constData() + u->pos, n);
    u->pos += static_cast<qsizetype>(n);
    return n;
}

struct CurlDeleter {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct ListDeleter {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

} // namespace

// The domain needs a dot, and its labels begin and end with a letter or digit: a bare host name
// such as localhost is refused.
bool IsPlainAddress(const QString& address) {
    static const QRegularExpression re(QStringLiteral(
        R"(^[A-Za-z0-9!#$%&'*+/=?^_`{|}~-]+(\.[A-Za-z0-9!#$%&'*+/=?^_`{|}~-]+)*)"
        R"(@[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?(\.[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?)+$)"));
    return address.size() <= 254 && re.match(address).hasMatch();
}

// One bad item refuses the whole list. Either pointer may be null; addresses is written only on
// success and error only on refusal.
bool ParseRecipients(const QString& text, QStringList* addresses, QString* error) {
    QStringList out;
    auto refuse = [&](const QString& why) {
        if (error) *error = refusedList + u'\n' + why;
        return false;
    };
    // Done before the split, because trimmed() would silently take a line break off the edge of an
    // item.
    if (hasControl(text)) return refuse(QStringLiteral("메일주소에 줄바꿈이나 제어문자가 들어 있습니다."));
    for (const QString& part : text.split(u',')) {
        const QString a = part.trimmed();
        if (a.isEmpty()) continue;
        if (!IsPlainAddress(a)) return refuse(QStringLiteral("올바른 메일주소가 아닙니다: ") + a);
        out << a;
    }
    if (out.isEmpty()) return refuse(QStringLiteral("받는 사람의 메일주소가 없습니다."));
    if (addresses) *addresses = out;
    return true;
}

QByteArray BuildMessage(const QString& sender, const Message& message, const QByteArray& boundaryIn) {
    // A boundary passed in fixes the delimiters only; the Message-ID still differs from call to
    // call. The generated one holds underscores, which base64 does not use, so no encoded line can
    // match it.
    QByteArray boundary = boundaryIn;
    if (boundary.isEmpty())
        boundary = "=_dx_" + QByteArray::number(QRandomGenerator::global()->generate64(), 36) +
                   QByteArray::number(QRandomGenerator::global()->generate64(), 36);
    const QByteArray domain = sender.section(u'@', 1).toLatin1();
    QByteArray m;
    m += "Date: " + QDateTime::currentDateTime().toString(Qt::RFC2822Date).toLatin1() + "\r\n";
    m += "From: " + sender.toLatin1() + "\r\n";
    m += "To: " + message.to.join(QStringLiteral(", ")).toLatin1() + "\r\n";
    m += "Subject: " + encodedWords(message.subject) + "\r\n";
    m += "Message-ID: <" + QByteArray::number(QDateTime::currentMSecsSinceEpoch(), 36) + "." +
         QByteArray::number(QRandomGenerator::global()->generate64(), 36) + "@" +
         (domain.isEmpty() ? QByteArray("localhost") : domain) + ">\r\n";
    m += "MIME-Version: 1.0\r\n";
    m += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n";
    m += "--" + boundary + "\r\n";
    m += "Content-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: base64\r\n\r\n";
    m += base64Lines(message.body.toUtf8());
    // The name decides, not the bytes: an empty file with a name still becomes a part, and bytes
    // without a name are left out.
    if (!message.attachmentName.isEmpty()) {
        m += "--" + boundary + "\r\n";
        m += "Content-Type: " + contentType(message.attachmentName) + ";\r\n name=\"" +
             encodedWords(message.attachmentName).replace("\r\n ", "") + "\"\r\n";
        m += "Content-Transfer-Encoding: base64\r\n";
        m += "Content-Disposition: attachment;\r\n " + extendedParameter("filename", message.attachmentName) + "\r\n\r\n";
        m += base64Lines(message.attachment);
    }
    m += "--" + boundary + "--\r\n";
    return m;
}

QString Send(const SmtpAccount& account, const Message& message) {
    // Runs once a process, and a failure is remembered: later calls then return the message below.
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (!initialised) return QStringLiteral("메일 전송을 준비할 수 없습니다.");
    if (account.host.trimmed().isEmpty()) return QStringLiteral("메일 서버가 설정되어 있지 않습니다.");
    if (!IsPlainAddress(account.sender)) return QStringLiteral("보내는 사람의 메일주소가 설정되어 있지 않습니다.");
    QStringList to;
    QString refused;
    // The list is checked again here: nothing unchecked becomes an SMTP command.
    if (!ParseRecipients(message.to.join(u','), &to, &refused)) return refused;

    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl) return QStringLiteral("메일 전송을 준비할 수 없습니다.");
    CURL* c = curl.get();
    std::unique_ptr<curl_slist, ListDeleter> rcpt;
    for (const QString& a : to) {
        // Append returns the list's head, which after the first address is the pointer rcpt
        // already owns. Without the release, the reset would free the list just extended. When
        // append fails, rcpt still frees what was built.
        curl_slist* next = curl_slist_append(rcpt.get(), ("<" + a.toLatin1() + ">").constData());
        if (!next) return QStringLiteral("메일 전송을 준비할 수 없습니다.");
        (void)rcpt.release();
        rcpt.reset(next);
    }
    Upload upload{BuildMessage(account.sender, Message{to, message.subject, message.body, message.attachment,
                                                       message.attachmentName})};
    const QByteArray url = "smtp://" + account.host.trimmed().toUtf8() + ":" + QByteArray::number(account.port);
    const QByteArray from = "<" + account.sender.toLatin1() + ">";
    const QByteArray user = account.user.toUtf8();
    const QByteArray password = account.password.toUtf8();
    const QByteArray caFile = account.caFile.toLocal8Bit();
    char errors[CURL_ERROR_SIZE] = {};

    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp");
    // STARTTLS before AUTH, or no mail at all.
    curl_easy_setopt(c, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile.isEmpty()) curl_easy_setopt(c, CURLOPT_CAINFO, caFile.constData());
    if (!user.isEmpty()) {
        curl_easy_setopt(c, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, password.constData());
    }
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, from.constData());
    // libcurl keeps this pointer and does not copy the list, so rcpt has to live until the
    // transfer is over.
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, rcpt.get());
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_READFUNCTION, readUpload);
    curl_easy_setopt(c, CURLOPT_READDATA, &upload);
    curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(upload.data.size()));
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errors);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_VERBOSE, 0L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, static_cast<long>(account.connectTimeout));
    curl_easy_setopt(c, CURLOPT_TIMEOUT, static_cast<long>(account.timeout));

    const CURLcode rc = curl_easy_perform(c);
    if (rc == CURLE_OK) return {};
    QString text = QString::fromUtf8(curl_easy_strerror(rc));
    // The error buffer often says more than the general text; it starts out zeroed, so it reads as
    // empty when nothing was written.
    const QString detail = QString::fromUtf8(errors).trimmed();
    if (!detail.isEmpty() && detail != text) text += QStringLiteral(": ") + detail;
    // libcurl does not put the account into its messages; this makes sure of it.
    if (!account.password.isEmpty()) text.replace(account.password, QStringLiteral("****"));
    return QStringLiteral("메일 전송에 실패했습니다.\n") + text;
}

} // namespace dx::mail
