/*
 * Asks an FTP server for a file's size or copies the file into a device, using one libcurl handle
 * that is created on demand. Both requests go through prepare, which builds the address, clears
 * the previous request's options and sets the login, TLS and time limits. The request then adds
 * its own callbacks and blocks until the transfer ends.
 */
#include "app/ftpfetch.h"

#include <QUrl>
#include <curl/curl.h>

namespace dx {
namespace {

// Borrowed pointers for the callbacks, valid only while fetch is running.
struct Sink {
    QIODevice* out = nullptr;
    const FtpProgress* progress = nullptr;
};

size_t writeToDevice(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<Sink*>(user);
    const qint64 len = static_cast<qint64>(size * count);
    // A short count makes libcurl end the transfer with an error.
    return sink->out->write(data, len) == len ? static_cast<size_t>(len) : 0;
}

int reportProgress(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
    auto* sink = static_cast<Sink*>(user);
    // The pointer may be set while the function behind it is empty, so both are tested. libcurl
    // gives the total first, FtpProgress takes it second. Returning anything but 0 would abort the
    // transfer.
    if (sink->progress && *sink->progress) (*sink->progress)(now, total);
    return 0;
}

// libcurl hands the size request's answer over as header text: not wanted anywhere.
size_t discard(char*, size_t size, size_t count, void*) {
    // The full count must be returned; less would count as a write error.
    return size * count;
}

// Accepts a single path segment only: "a.exe" passes, "../a.exe" does not. Control characters are
// refused because a line break would end the FTP command.
bool plainName(const QString& name) {
    return !name.isEmpty() && name != u"." && name != u".." && !name.contains(u'/') &&
           !name.contains(u'\\') && std::none_of(name.begin(), name.end(), [](QChar c) { return c < u' '; });
}

} // namespace

CurlFtpFetcher::CurlFtpFetcher() = default;

CurlFtpFetcher::~CurlFtpFetcher() {
    disconnect();
}

void* CurlFtpFetcher::handle() {
    if (!curl_) curl_ = curl_easy_init();
    return curl_;
}

void CurlFtpFetcher::disconnect() {
    if (curl_) curl_easy_cleanup(static_cast<CURL*>(curl_));
    // Cleared so that a second call does nothing and the next request creates a new handle.
    curl_ = nullptr;
}

QByteArray CurlFtpFetcher::urlFor(const FtpSource& source, const QString& name) {
    if (!plainName(name)) return {};
    const QUrl server(QStringLiteral("ftp://") + source.host, QUrl::StrictMode);
    // Only a host (and port): an account, path or query in the setting would change what is fetched.
    if (!server.isValid() || server.host().isEmpty() || !server.userInfo().isEmpty() ||
        !server.path().isEmpty() || server.hasQuery() || server.hasFragment())
        return {};
    QByteArray url = "ftp://" + server.authority(QUrl::FullyEncoded).toLatin1() + '/';
    // "%2F" makes the folder absolute; libcurl changes into it with one CWD.
    for (const QString& part : source.folder.split(u'/', Qt::SkipEmptyParts)) {
        // Folder "/Program/new" becomes "%2FProgram%2Fnew": the encoded slashes keep it one
        // segment for libcurl.
        if (!plainName(part)) return {};
        url += "%2F" + QUrl::toPercentEncoding(part);
    }
    return url + '/' + QUrl::toPercentEncoding(name);
}

bool CurlFtpFetcher::prepare(const FtpSource& source, const QString& name) {
    const QByteArray url = urlFor(source, name);
    CURL* c = static_cast<CURL*>(handle());
    if (url.isEmpty() || !c) return false;
    // Drops all options, such as the size request's NOBODY, but keeps the open connection for
    // reuse.
    curl_easy_reset(c);
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "ftp");
    // libcurl copies string options, so these temporaries may die after the call.
    curl_easy_setopt(c, CURLOPT_USERNAME, source.user.toUtf8().constData());
    curl_easy_setopt(c, CURLOPT_PASSWORD, source.password.toUtf8().constData());
    // CURLUSESSL_ALL makes the request fail when the server offers no TLS, instead of going on
    // without it.
    curl_easy_setopt(c, CURLOPT_USE_SSL, static_cast<long>(source.plainFtp ? CURLUSESSL_NONE : CURLUSESSL_ALL));
    curl_easy_setopt(c, CURLOPT_IPRESOLVE, static_cast<long>(CURL_IPRESOLVE_V4));
    curl_easy_setopt(c, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_SINGLECWD));
    curl_easy_setopt(c, CURLOPT_TRANSFERTEXT, 0L); // binary
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    // The start-up waits for this transfer: a server that does not answer within ten seconds, or
    // stops sending for a minute, ends it.
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 10L);
    // Less than one byte a second for 60 seconds counts as stalled; a slow but moving transfer has
    // no overall limit.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, 60L);
    return true;
}

qint64 CurlFtpFetcher::remoteSize(const FtpSource& source, const QString& name) {
    if (!prepare(source, name)) return -1;
    CURL* c = static_cast<CURL*>(curl_);
    // Requests the file's details without its content.
    curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &discard);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, &discard);
    if (curl_easy_perform(c) != CURLE_OK) return -1;
    curl_off_t size = -1;
    if (curl_easy_getinfo(c, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &size) != CURLE_OK) return -1;
    // A negative size means the server reported none.
    return size < 0 ? -1 : static_cast<qint64>(size);
}

bool CurlFtpFetcher::fetch(const FtpSource& source, const QString& name, QIODevice& out,
                           const FtpProgress& progress) {
    if (!prepare(source, name)) return false;
    CURL* c = static_cast<CURL*>(curl_);
    Sink sink{&out, &progress};
    curl_easy_setopt(c, CURLOPT_NOBODY, 0L);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &writeToDevice);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &sink);
    // libcurl calls the progress function only when NOPROGRESS is off.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &reportProgress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &sink);
    // The handle keeps pointing at sink after the return, so every request must start with
    // prepare, whose reset removes it.
    return curl_easy_perform(c) == CURLE_OK;
}

} // namespace dx
