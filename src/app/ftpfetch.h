#pragma once
// Files fetched from the update server by FTP: passive, binary, from one folder of the server.
// Behind an interface so that the version check can be exercised without a server.
#include <QIODevice>
#include <QString>
#include <functional>

namespace dx {

struct FtpSource {
    QString host; // name or address, optionally ":port"
    QString user;
    QString password; // used for the login only; never logged or shown
    QString folder;   // absolute folder on the server, e.g. "/Program"
    bool plainFtp = false; // true only when the settings say so: the account may then cross in clear
};

// Bytes so far and the size when known (0 otherwise).
using FtpProgress = std::function<void(qint64 done, qint64 total)>;

class FtpFetcher {
public:
    virtual ~FtpFetcher() = default;
    // The size the server reports for name in the folder; -1 when the request fails.
    virtual qint64 remoteSize(const FtpSource& source, const QString& name) = 0;
    // Copies name into out (open for writing). False on any failure; out may then hold part of it.
    virtual bool fetch(const FtpSource& source, const QString& name, QIODevice& out,
                       const FtpProgress& progress) = 0;
    // Ends the session, when one is open.
    virtual void disconnect() {}
};

// libcurl: one session per fetcher, reused between requests. Requires TLS (with certificate
// checks) before the login, so the account never crosses the network in clear, unless the source
// says plain FTP.
class CurlFtpFetcher : public FtpFetcher {
public:
    CurlFtpFetcher();
    ~CurlFtpFetcher() override;
    CurlFtpFetcher(const CurlFtpFetcher&) = delete;
    CurlFtpFetcher& operator=(const CurlFtpFetcher&) = delete;

    qint64 remoteSize(const FtpSource& source, const QString& name) override;
    bool fetch(const FtpSource& source, const QString& name, QIODevice& out,
               const FtpProgress& progress) override;
    void disconnect() override;

    // "ftp://host/%2Ffolder/name", the folder taken as absolute; empty when host or name cannot
    // form a plain server address and file name.
    static QByteArray urlFor(const FtpSource& source, const QString& name);

private:
    void* handle(); // CURL*, made on first use
    bool prepare(const FtpSource& source, const QString& name);
    void* curl_ = nullptr;
};

} // namespace dx
