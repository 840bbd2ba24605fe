#pragma once
#include "platform/middleware/params.h"

#include <QIODevice>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

typedef struct pg_conn PGconn;
typedef struct pg_result PGresult;

namespace dx::mw {

namespace detail {
struct PgParam;
}
struct RoutineSignature;
class DxError;

struct ConnectParams {
    QString host; // name, address or socket folder; empty: libpq's default (PGHOST)
    int port = 0; // 0: libpq's default (PGPORT)
    QString dbname;
    QString user;
    QString password; // empty: none sent (libpq may still use its password file)
    QString applicationName = QStringLiteral("DXW");
    int connectTimeout = 6; // seconds, for the connect only
    QString sslMode;        // libpq's sslmode (disable, prefer, require, verify-ca, verify-full); empty: prefer
    // Session time-outs in milliseconds (0: the server's value): a statement, a wait for a lock,
    // a transaction left open without a request.
    int statementTimeoutMs = 0;
    int lockTimeoutMs = 0;
    int idleInTransactionTimeoutMs = 0;
};

// The parameters of a libpq connection string ("host=... port=... dbname=... user=..."); keywords
// other than these five are ignored. Throws DxError when the text is not a connection string.
ConnectParams ParseConnInfo(const QByteArray& conninfo);

// Progress of a file transfer: bytes done so far and the file's size.
using Progress = std::function<void(qint64 current, qint64 total)>;

// The outcome of one request; owns the libpq result.
class Result {
public:
    Result() = default;
    explicit Result(PGresult* result) : m_result(result) {}
    Result(Result&& other) noexcept : m_result(other.m_result) { other.m_result = nullptr; }
    Result& operator=(Result&& other) noexcept;
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;
    ~Result();

    PGresult* get() const { return m_result; }
    bool hasRows() const; // the statement produced a result set (possibly empty)
    int rowCount() const;
    int columnCount() const;
    int affectedRows() const; // rows inserted, updated, deleted (or selected)

private:
    PGresult* m_result = nullptr;
};

// The one session with the database server: blocking requests on the calling thread.
class Connection {
public:
    static constexpr int kChunkSize = 163840;        // file store: bytes per stored chunk and per read
    static constexpr int kUploadBufferSize = 819200; // file store: bytes sent per write request

    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens the session (closing any previous one). The password is used for this connect only
    // and not kept.
    void connect(const ConnectParams& params);
    void disconnect();
    bool isConnected() const;
    // The login role of the session.
    QString user() const;
    // The libpq session itself, for a caller that must speak libpq directly on this very session;
    // null while none is open. It stays owned here; a caller leaves it idle as it found it.
    PGconn* handle() const { return m_conn; }

    // Opens a session as another role on the same server and database, then closes the old one.
    // When the new login fails the old session stays as it was and DxError carries the SQLSTATE
    // (28P01 wrong password, 28000 role not permitted to log in).
    void reconnect(const QString& user, const QString& password);
    // A request that finds the connection dropped opens it again as the same role (libpq's reset,
    // so the program keeps no password) and fails with a message saying nothing was done; a
    // transaction that was open is gone, and its later requests and Commit fail likewise.

    // The SCRAM-SHA-256 verifier of clearText for role, computed here so that the clear text
    // never reaches the server.
    QString encryptPassword(const QString& role, const QString& clearText);

    // One transaction at a time. Inside it each request runs under a savepoint, so a failed
    // statement is undone alone and the transaction stays committable.
    void startTransaction();
    void commit();
    void rollBack();
    bool inTransaction() const { return m_inTransaction; }

    // A server message; answer is the server's reply. False (and an empty answer) when the
    // message could not be delivered.
    bool sendMsgToServer(const QString& command, const QString& message, QString& answer);
    void sendMsgToServerNoResult(const QString& command, const QString& message);

    // File store: flat names only (see checkFileName). fileRead opens out for writing (truncating)
    // only once the file is known to exist, when it is not open already.
    void fileRead(const QString& name, QIODevice& out, const Progress& progress = {});
    // Replaces the stored file with the rest of in, all in one transaction.
    void fileWrite(const QString& name, QIODevice& in, const Progress& progress = {},
                   int bufferSize = kUploadBufferSize);
    bool fileExists(const QString& name);
    // True when a file of that name was removed.
    bool fileRemove(const QString& name);
    // Throws DxError unless name is a plain file name: not empty, not "." or "..", no "/", "\",
    // drive prefix or control character, at most 255 characters.
    static void checkFileName(const QString& name);

    // Runs one statement written with :NAME parameters; every value is bound.
    Result exec(const QString& sql, const Params& params = {});
    // The same for a statement run again and again with other values (a scan's look-up): it is
    // prepared on the session once, so the server plans it only as often as it finds worth it.
    // At most kKeptStatements are kept; any further one runs as exec() runs it.
    static constexpr size_t kKeptStatements = 64;
    Result execKept(const QString& sql, const Params& params = {});

    // The signature of a function or procedure, read from the catalogue once per name.
    std::shared_ptr<const RoutineSignature> routineSignature(const QString& procName);

private:
    Result execTranslated(const QString& sql, const Params& params, bool binaryResult);
    Result run(const QByteArray& sql, const std::vector<detail::PgParam>& params, bool binaryResult);
    Result runKept(const QByteArray& sql, const std::vector<detail::PgParam>& params);
    // One request under the request savepoint when a transaction is open: its result, or the
    // error the server answered.
    using Answer = std::pair<Result, std::optional<DxError>>;
    Answer send(const std::function<PGresult*()>& request);
    void command(const char* sql);
    void commandNoThrow(const char* sql) noexcept;
    void requireConnected() const;
    // After a failed request: when the connection itself was lost, opens it again with the same
    // parameters (libpq's reset) and throws the lost-connection error; otherwise returns.
    void recoverIfLost();
    template <class Body> void inOneTransaction(bool readOnly, Body&& body);
    PGconn* open(const ConnectParams& params, const QString& password);

    PGconn* m_conn = nullptr;
    ConnectParams m_params; // without the password
    bool m_inTransaction = false;
    bool m_ownTransaction = false;
    bool m_lostTransaction = false; // the connection dropped inside StartTransaction ... Commit
    std::map<QString, std::shared_ptr<const RoutineSignature>> m_routines;
    // Statements prepared by execKept on this session: the text (and which values go binary) to
    // the statement's name. Gone with the session, so cleared with it.
    std::map<std::string, std::string> m_kept;
    unsigned m_keptSerial = 0;
};

} // namespace dx::mw
