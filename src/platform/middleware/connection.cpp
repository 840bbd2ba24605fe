/*
 * Runs SQL on a PostgreSQL server through libpq and keeps large files there in chunks. Text with
 * named parameters is translated, its values become libpq parameters, and run() or runKept()
 * passes the request to send(), which guards a caller's open transaction with a savepoint. Server
 * errors become DxError with an SQLSTATE; when the connection itself broke, recoverIfLost() resets
 * it and reports that instead of repeating the request. The transaction flags tie the parts
 * together: m_inTransaction marks the caller's transaction, m_ownTransaction one begun by
 * inOneTransaction(), and m_lostTransaction one that died with its connection. After such a loss
 * requests are refused until the caller ends the transaction with commit() or rollBack().
 */
#include "platform/middleware/connection.h"
#include "platform/middleware/ping.h"

#include <optional>
#include <functional>
#include <tuple>

#include "platform/middleware/dxerror.h"
#include "platform/middleware/pgvalue.h"
#include "platform/middleware/sqltranslate.h"
#include "platform/middleware/texts.h"

#include <QDeadlineTimer>
#include <QRegularExpression>
#include <libpq-fe.h>
#include <poll.h>

namespace dx::mw {

// The held PGresult is freed before the other's is taken over, and the source is left empty so
// that its destructor frees nothing. Without the self check, assigning a result to itself would
// free it and lose it.
Result& Result::operator=(Result&& other) noexcept {
    if (this != &other) {
        if (m_result) PQclear(m_result);
        m_result = other.m_result;
        other.m_result = nullptr;
    }
    return *this;
}

Result::~Result() {
    if (m_result) PQclear(m_result);
}

// Tells whether the statement is of the kind that returns rows: a SELECT that found nothing gives
// true here and 0 from rowCount().
bool Result::hasRows() const {
    return m_result && PQresultStatus(m_result) == PGRES_TUPLES_OK;
}
int Result::rowCount() const {
    return m_result ? PQntuples(m_result) : 0;
}
int Result::columnCount() const {
    return m_result ? PQnfields(m_result) : 0;
}
// libpq gives the count as text, "3" for three changed rows and an empty string for a command that
// has no count, which reads as 0 here.
int Result::affectedRows() const {
    if (!m_result) return 0;
    const char* n = PQcmdTuples(m_result);
    return (n && *n) ? QByteArray(n).toInt() : 0;
}

namespace {

// The SQLSTATE is requested in the text of connect errors (verbose form "FATAL:  28P01: ...");
// libpq offers no other way to learn why a login was refused.
const QRegularExpression& connectErrorPattern() {
    // The first group takes the five characters of the SQLSTATE, the second the message up to the
    // end of its line, so the detail lines of the verbose form are left out.
    static const QRegularExpression re(QStringLiteral(":  ([0-9A-Z]{5}): ([^\\n]*)"));
    return re;
}

// Works only while the connection is set to verbose errors, as open() does during the login. A
// text without a state in it is passed on whole under 08001.
DxError connectError(PGconn* conn, const char* fallback = nullptr) {
    const QString text = conn ? QString::fromUtf8(PQerrorMessage(conn)).trimmed() : QString();
    const auto m = connectErrorPattern().match(text);
    if (m.hasMatch()) return DxError(m.captured(2).trimmed(), m.captured(1));
    // Failures before the server answered (unreachable host, time-out): SQLSTATE class 08.
    if (text.isEmpty() && fallback) return DxError(QString::fromLatin1(fallback), QStringLiteral("08001"));
    return DxError(text.isEmpty() ? QString::fromUtf8(fallback ? fallback : texts::kNotConnected) : text,
                   QStringLiteral("08001"));
}

// Must be called before anything else is sent on the connection or it is reset, because without a
// field in the result the message comes from the connection, which keeps only the latest one. r
// may be null, as when libpq could not send the request.
DxError resultError(PGconn* conn, const PGresult* r) {
    const char* primary = r ? PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    const char* state = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
    QString message =
        primary ? QString::fromUtf8(primary) : QString::fromUtf8(PQerrorMessage(conn)).trimmed();
    if (message.isEmpty()) message = QString::fromUtf8(texts::kNotConnected);
    QString sqlstate = state ? QString::fromLatin1(state) : QString();
    // A broken connection gives no state of its own; 08006 lets callers tell it from a refused
    // statement.
    if (sqlstate.isEmpty() && PQstatus(conn) != CONNECTION_OK) sqlstate = QStringLiteral("08006");
    // The session's own time-outs, in the users' words.
    if (sqlstate == QLatin1String("55P03"))
        message = QString::fromUtf8(texts::kLockTimeout);
    else if (sqlstate == QLatin1String("57014") && message.contains(QLatin1String("statement timeout")))
        message = QString::fromUtf8(texts::kStatementTimeout);
    return DxError(message, sqlstate);
}

void ignoreNotice(void*, const char*) {}

// The values as libpq takes them.
struct ParamArrays {
    std::vector<const char*> values;
    std::vector<int> lengths, formats;
    // Holds pointers into the data of params and copies nothing, so params must outlive this
    // object and stay unchanged until the request has been made.
    explicit ParamArrays(const std::vector<detail::PgParam>& params)
        : values(params.size()), lengths(params.size()), formats(params.size()) {
        for (size_t i = 0; i < params.size(); ++i) {
            // A null pointer is how libpq is told of NULL; an empty text keeps a valid pointer and
            // stays an empty text.
            values[i] = params[i].isNull ? nullptr : params[i].data.constData();
            lengths[i] = int(params[i].data.size());
            formats[i] = params[i].binary ? 1 : 0;
        }
    }
};

// The types of a second try: the text values typed as text, the binary ones left to the server.
std::vector<unsigned> textTypes(const std::vector<detail::PgParam>& params) {
    constexpr unsigned kTextOid = 25;
    std::vector<unsigned> types(params.size(), 0);
    for (size_t i = 0; i < params.size(); ++i)
        if (!params[i].binary) types[i] = kTextOid;
    return types;
}

} // namespace

Connection::Connection() = default;

Connection::~Connection() {
    disconnect();
}

// Touches no member: it returns a finished connection that the caller owns, or throws after
// freeing what it had begun. reconnect() relies on this to keep its running session when a new
// login fails.
PGconn* Connection::open(const ConnectParams& p, const QString& password) {
    std::vector<QByteArray> keys, values;
    auto put = [&](const char* key, const QString& value) {
        // An empty value is not passed at all, so libpq falls back to its own default for that
        // key.
        if (value.isEmpty()) return;
        keys.emplace_back(key);
        values.push_back(value.toUtf8());
    };
    put("host", p.host);
    if (p.port > 0) put("port", QString::number(p.port));
    put("dbname", p.dbname);
    put("user", p.user);
    put("password", password);
    put("application_name", p.applicationName);
    if (p.connectTimeout > 0) put("connect_timeout", QString::number(p.connectTimeout));
    put("client_encoding", QStringLiteral("UTF8"));
    put("sslmode", p.sslMode);
    // The value parsers of the layer read ISO dates. The search path is the program's own, whatever
    // the role's defaults say; the time-outs keep one session from holding up the others.
    QString options = QStringLiteral("-c DateStyle=ISO,YMD -c search_path=public");
    if (p.statementTimeoutMs > 0) options += QStringLiteral(" -c statement_timeout=%1").arg(p.statementTimeoutMs);
    if (p.lockTimeoutMs > 0) options += QStringLiteral(" -c lock_timeout=%1").arg(p.lockTimeoutMs);
    if (p.idleInTransactionTimeoutMs > 0)
        options += QStringLiteral(" -c idle_in_transaction_session_timeout=%1").arg(p.idleInTransactionTimeoutMs);
    put("options", options);
    // The pointers are collected only once both lists are complete, since a list that still grows
    // may move its elements. The two null pointers end the arrays for libpq.
    std::vector<const char*> k, v;
    for (size_t i = 0; i < keys.size(); ++i) {
        k.push_back(keys[i].constData());
        v.push_back(values[i].constData());
    }
    k.push_back(nullptr);
    v.push_back(nullptr);
    PGconn* conn = PQconnectStartParams(k.data(), v.data(), 0);
    for (QByteArray& value : values)
        value.fill('\0'); // libpq keeps its own copy
    if (!conn) throw DxError(QString::fromUtf8(texts::kNotConnected), QStringLiteral("08001"));
    // Verbose errors carry the SQLSTATE that connectError() looks for; the default form is
    // restored once the login has succeeded.
    PQsetErrorVerbosity(conn, PQERRORS_VERBOSE);
    // The poll loop replaces PQconnectdb, which alone would apply connect_timeout.
    QDeadlineTimer deadline = p.connectTimeout > 0 ? QDeadlineTimer(p.connectTimeout * 1000LL)
                                                   : QDeadlineTimer(QDeadlineTimer::Forever);
    // libpq asks that a connection just started be treated as if it had last reported that it
    // waits to write.
    PostgresPollingStatusType st =
        PQstatus(conn) == CONNECTION_BAD ? PGRES_POLLING_FAILED : PGRES_POLLING_WRITING;
    while (st != PGRES_POLLING_OK && st != PGRES_POLLING_FAILED) {
        // The socket is asked for on each pass, because libpq may change to another one while it
        // tries further addresses.
        pollfd fd{PQsocket(conn), short(st == PGRES_POLLING_READING ? POLLIN : POLLOUT), 0};
        const qint64 left = deadline.remainingTime();
        if (left == 0) {
            PQfinish(conn);
            throw DxError(QString::fromUtf8(texts::kConnectTimeout), QStringLiteral("08001"));
        }
        // remainingTime() is -1 for a deadline that never ends, and poll() takes -1 as waiting
        // without limit. Otherwise one wait lasts at most a second: a time-out of 5 gives 5000 ms,
        // waited for in steps of up to 1000 ms with the deadline checked between them.
        const int rc = ::poll(&fd, 1, left < 0 ? -1 : int(qMin<qint64>(left, 1000)));
        // A signal only interrupts the wait, so the loop goes round again with the same state. Any
        // other failure leaves st short of OK and ends in the error branch below.
        if (rc < 0 && errno != EINTR) break;
        if (rc > 0) st = PQconnectPoll(conn);
    }
    if (st != PGRES_POLLING_OK || PQstatus(conn) != CONNECTION_OK) {
        DxError e = connectError(conn);
        PQfinish(conn);
        throw e;
    }
    PQsetErrorVerbosity(conn, PQERRORS_DEFAULT);
    PQsetNoticeProcessor(conn, ignoreNotice, nullptr);
    return conn;
}

// Needs no password, as libpq's ping does not have to log in to get its answer. A server that is
// reached but refuses connections, for instance while it starts up, counts as not answering.
bool ServerAnswers(const ConnectParams& p) {
    std::vector<QByteArray> keys, values;
    auto put = [&](const char* key, const QString& value) {
        if (value.isEmpty()) return;
        keys.emplace_back(key);
        values.push_back(value.toUtf8());
    };
    put("host", p.host);
    if (p.port > 0) put("port", QString::number(p.port));
    put("dbname", p.dbname);
    put("user", p.user);
    if (p.connectTimeout > 0) put("connect_timeout", QString::number(p.connectTimeout));
    put("sslmode", p.sslMode);
    std::vector<const char*> k, v;
    for (size_t i = 0; i < keys.size(); ++i) {
        k.push_back(keys[i].constData());
        v.push_back(values[i].constData());
    }
    k.push_back(nullptr);
    v.push_back(nullptr);
    return PQpingParams(k.data(), v.data(), 0) == PQPING_OK;
}

// The old session is closed first, so a failed connect leaves the object disconnected. The
// parameters are kept for reconnect() without the password, and only once the login has succeeded.
void Connection::connect(const ConnectParams& params) {
    disconnect();
    ConnectParams kept = params;
    kept.password.clear();
    m_conn = open(params, params.password);
    m_params = kept;
}

// Does no harm when nothing is connected. The names in m_kept belong to the session's prepared
// statements and end with it, so they are forgotten together with the transaction flags.
void Connection::disconnect() {
    if (m_conn) PQfinish(m_conn);
    m_conn = nullptr;
    m_inTransaction = false;
    m_ownTransaction = false;
    m_lostTransaction = false;
    m_routines.clear();
    m_kept.clear();
}

bool Connection::isConnected() const {
    return m_conn && PQstatus(m_conn) == CONNECTION_OK;
}

QString Connection::user() const {
    return m_conn ? QString::fromUtf8(PQuser(m_conn)) : QString();
}

// Changes the user of the session. A transaction cannot move to another session, hence the refusal
// while one is open.
void Connection::reconnect(const QString& user, const QString& password) {
    requireConnected();
    if (m_inTransaction || m_ownTransaction)
        throw DxError(QString::fromUtf8(texts::kReconnectInTransaction));
    ConnectParams p = m_params;
    p.user = user;
    // The same server as the running session, also when the first connect used libpq's defaults.
    p.host = QString::fromUtf8(PQhost(m_conn));
    p.port = QByteArray(PQport(m_conn)).toInt();
    p.dbname = QString::fromUtf8(PQdb(m_conn));
    // The new session is opened before the old one is closed: if the login is refused, open()
    // throws and the old session goes on as it was.
    PGconn* fresh = open(p, password);
    PQfinish(m_conn);
    m_conn = fresh;
    m_params = p;
    m_routines.clear();
    m_kept.clear();
}

// libpq computes the verifier on the client, so the clear text is not sent to the server. The
// local UTF-8 copy is overwritten before the result is checked, which covers the failure path too.
QString Connection::encryptPassword(const QString& role, const QString& clearText) {
    requireConnected();
    QByteArray clear = clearText.toUtf8();
    char* verifier =
        PQencryptPasswordConn(m_conn, clear.constData(), role.toUtf8().constData(), "scram-sha-256");
    clear.fill('\0');
    if (!verifier) throw DxError(QString::fromUtf8(texts::kPasswordEncrypt));
    const QString out = QString::fromLatin1(verifier);
    PQfreemem(verifier);
    return out;
}

// The second check keeps the later statements of a lost transaction off the new connection, where
// each would take effect by itself, outside any transaction.
void Connection::requireConnected() const {
    if (!m_conn) throw DxError(QString::fromUtf8(texts::kNotConnected), QStringLiteral("08003"));
    if (m_lostTransaction) throw DxError(QString::fromUtf8(texts::kTransactionLost), QStringLiteral("08006"));
}

// Returns only if the connection is not broken; otherwise it throws, even after a successful
// reset, so no request is repeated without the caller knowing. Callers take the error of their
// request first, as the reset replaces the connection's message.
void Connection::recoverIfLost() {
    if (!m_conn || PQstatus(m_conn) != CONNECTION_BAD) return;
    m_routines.clear();
    m_kept.clear();
    // Whatever the server had of an open transaction is gone with the old connection.
    const bool hadTransaction = m_inTransaction;
    PQreset(m_conn);
    // If the reset fails, m_inTransaction stays set. The next request tries the reset again, and
    // once that succeeds the transaction is still reported as lost.
    if (PQstatus(m_conn) != CONNECTION_OK)
        throw DxError(QString::fromUtf8(texts::kConnectionLost), QStringLiteral("08006"));
    PQsetNoticeProcessor(m_conn, ignoreNotice, nullptr);
    if (hadTransaction) {
        m_lostTransaction = true;
        throw DxError(QString::fromUtf8(texts::kTransactionLost), QStringLiteral("08006"));
    }
    throw DxError(QString::fromUtf8(texts::kReconnected), QStringLiteral("08006"));
}

void Connection::command(const char* sql) {
    requireConnected();
    Result r(PQexec(m_conn, sql));
    const auto st = PQresultStatus(r.get());
    if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) {
        // The error is built before the recovery, which may throw one of its own in its place.
        DxError e = resultError(m_conn, r.get());
        recoverIfLost();
        throw e;
    }
}

// For clean-up on the way out of a failure: its own errors are dropped, so they cannot take the
// place of the one being reported.
void Connection::commandNoThrow(const char* sql) noexcept {
    if (m_conn) PQclear(PQexec(m_conn, sql));
}

// Gives back either the result or the error. A failed statement would make PostgreSQL refuse the
// rest of the transaction, so within the caller's transaction each request gets a savepoint to
// return to. Failures of the request are returned, while a failed savepoint command throws.
Connection::Answer Connection::send(const std::function<PGresult*()>& request) {
    if (m_inTransaction) command("SAVEPOINT dx_request");
    Result r(request());
    const auto st = PQresultStatus(r.get());
    if (st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK) {
        if (m_inTransaction) command("RELEASE SAVEPOINT dx_request");
        return Answer(std::move(r), std::nullopt);
    }
    // Read before the rollback below, which replaces the connection's last message.
    DxError e = resultError(m_conn, r.get());
    if (m_inTransaction) commandNoThrow("ROLLBACK TO SAVEPOINT dx_request");
    return Answer(Result(), std::move(e));
}

// Sends a statement once, unprepared. types is null on the first attempt, which leaves the type of
// every parameter to the server.
Result Connection::run(const QByteArray& sql, const std::vector<detail::PgParam>& params, bool binaryResult) {
    requireConnected();
    const ParamArrays a(params);
    const auto attempt = [&](const unsigned* types) {
        return send([&] {
            return PQexecParams(m_conn, sql.constData(), int(params.size()), types, a.values.data(),
                                a.lengths.data(), a.formats.data(), binaryResult ? 1 : 0);
        });
    };
    // Parameters go untyped so the server takes each one's type from where it stands. Where a
    // parameter stands with nothing to give it a type (a select list, concat()), the server refuses
    // the statement; the old database read such values as text, so the request is sent again with
    // the text parameters typed as text.
    Answer first;
    try {
        first = attempt(nullptr);
    } catch (const DxError&) {
        recoverIfLost();
        throw;
    }
    auto [r, err] = std::move(first);
    // Throws if the connection broke, so the retry below is reached only with an error from the
    // server itself.
    if (err) recoverIfLost();
    if (err && err->sqlstate() == QLatin1String("42P18")) {
        const std::vector<unsigned> types = textTypes(params);
        std::tie(r, err) = attempt(types.data());
    }
    if (err) throw *err;
    // r is a structured binding, which a plain return would copy rather than move.
    return std::move(r);
}

// Runs a statement through a prepared one kept for the session. Results come as text.
Result Connection::runKept(const QByteArray& sql, const std::vector<detail::PgParam>& params) {
    // The key is the SQL followed by one byte for each parameter, so a text and a binary value
    // give the bytes 0 and 1 after it. The same SQL with another mix of formats gets a statement
    // of its own, since textTypes() would type its parameters differently.
    std::string key(sql.constData(), size_t(sql.size()));
    for (const auto& p : params)
        key += p.binary ? '\1' : '\0';
    auto kept = m_kept.find(key);
    // When the store is full nothing is pushed out: statements already kept go on being used, and
    // new ones run unprepared.
    if (kept == m_kept.end() && m_kept.size() >= kKeptStatements) return run(sql, params, false);
    requireConnected();
    const ParamArrays a(params);
    const auto attempt = [&](const std::function<PGresult*()>& request) {
        Answer out;
        try {
            out = send(request);
        } catch (const DxError&) {
            recoverIfLost();
            throw;
        }
        if (out.second) recoverIfLost(); // a lost connection takes its statements with it
        return out;
    };
    const auto prepare = [&](const std::string& name) {
        // Untyped first, then with the text values typed as text, as run() retries.
        auto [r, err] = attempt(
            [&] { return PQprepare(m_conn, name.c_str(), sql.constData(), int(params.size()), nullptr); });
        if (err && err->sqlstate() == QLatin1String("42P18")) {
            const std::vector<unsigned> types = textTypes(params);
            std::tie(r, err) = attempt([&] {
                return PQprepare(m_conn, name.c_str(), sql.constData(), int(params.size()), types.data());
            });
        }
        if (err) throw *err;
        return m_kept.emplace(key, name).first;
    };
    // The serial number only grows, so a statement prepared again gets a new name and cannot
    // collide with an earlier one.
    if (kept == m_kept.end()) kept = prepare("dx_kept_" + std::to_string(++m_keptSerial));
    const auto execute = [&](const std::string& name) {
        return attempt([&] {
            return PQexecPrepared(m_conn, name.c_str(), int(params.size()), a.values.data(), a.lengths.data(),
                                  a.formats.data(), 0);
        });
    };
    auto [r, err] = execute(kept->second);
    // The statement is gone from the session (deallocated) or no longer fits the tables it reads:
    // prepared once more.
    if (err && (err->sqlstate() == QLatin1String("26000") || err->sqlstate() == QLatin1String("0A000")) &&
        m_kept.count(key)) {
        // Copied, because erasing the entry destroys the string that holds the name.
        const std::string name = kept->second;
        m_kept.erase(kept);
        commandNoThrow(("DEALLOCATE " + name).c_str());
        try {
            kept = prepare("dx_kept_" + std::to_string(++m_keptSerial));
        } catch (const DxError& e) {
            // 08006 means that the connection was lost during the second try, which the caller
            // must learn instead of the older error.
            if (e.sqlstate() == QLatin1String("08006")) throw;
            throw *err; // what the statement itself met, not the failed second try
        }
        std::tie(r, err) = execute(kept->second);
    }
    if (err) throw *err;
    return std::move(r);
}

// The values follow the order of t.names, which the translated text refers to; a name without a
// value is handled as in execTranslated().
Result Connection::execKept(const QString& sql, const Params& params) {
    const TranslatedSql t = translateParams(sql);
    std::vector<detail::PgParam> values;
    values.reserve(t.names.size());
    for (const QString& name : t.names)
        values.push_back(detail::toPgParam(params.value(name)));
    return runKept(t.sql.toUtf8(), values);
}

Result Connection::execTranslated(const QString& sql, const Params& params, bool binaryResult) {
    const TranslatedSql t = translateParams(sql);
    std::vector<detail::PgParam> values;
    values.reserve(t.names.size());
    // A name the text uses but the caller never added binds NULL.
    for (const QString& name : t.names)
        values.push_back(detail::toPgParam(params.value(name)));
    return run(t.sql.toUtf8(), values, binaryResult);
}

Result Connection::exec(const QString& sql, const Params& params) {
    return execTranslated(sql, params, false);
}

void Connection::startTransaction() {
    requireConnected();
    if (m_inTransaction || m_ownTransaction) throw DxError(QString::fromUtf8(texts::kTransactionActive));
    command("BEGIN");
    // Set only after BEGIN has succeeded, so a failure leaves no transaction to be ended.
    m_inTransaction = true;
}

// The transaction counts as over from the first line on, whatever the outcome, so the caller must
// not call rollBack() after a failed commit: it would be told that there is no transaction.
void Connection::commit() {
    if (!m_inTransaction) throw DxError(QString::fromUtf8(texts::kNoTransaction));
    m_inTransaction = false;
    if (m_lostTransaction) {
        // Clearing the flag makes the new connection usable again; the caller is still told that
        // the work was not saved.
        m_lostTransaction = false;
        throw DxError(QString::fromUtf8(texts::kTransactionLost), QStringLiteral("08006"));
    }
    requireConnected();
    Result r(PQexec(m_conn, "COMMIT"));
    if (PQresultStatus(r.get()) != PGRES_COMMAND_OK) {
        DxError e = resultError(m_conn, r.get());
        try {
            recoverIfLost();
        } catch (const DxError&) {
            // m_inTransaction is already false here, so recoverIfLost() would speak only of a new
            // connection. The error is replaced by one that names the transaction.
            m_lostTransaction = false; // the transaction is over either way
            throw DxError(QString::fromUtf8(texts::kTransactionLost), QStringLiteral("08006"));
        }
        throw e;
    }
    // COMMIT of a transaction the server had already aborted answers ROLLBACK, without an error.
    if (qstrcmp(PQcmdStatus(r.get()), "COMMIT") != 0)
        throw DxError(QString::fromUtf8(texts::kTransactionRolledBack), QStringLiteral("40000"));
}

void Connection::rollBack() {
    if (!m_inTransaction) throw DxError(QString::fromUtf8(texts::kNoTransaction));
    m_inTransaction = false;
    if (m_lostTransaction) {
        // Nothing of it reached the new connection.
        m_lostTransaction = false;
        return;
    }
    command("ROLLBACK");
}

// Runs body so that it takes effect as a whole or not at all. Inside the caller's transaction a
// savepoint does this, and readOnly has no effect there: the isolation is the caller's, and so is
// the final commit.
template <class Body> void Connection::inOneTransaction(bool readOnly, Body&& body) {
    if (m_inTransaction) {
        command("SAVEPOINT dx_whole");
        try {
            body();
        } catch (...) {
            commandNoThrow("ROLLBACK TO SAVEPOINT dx_whole");
            throw;
        }
        command("RELEASE SAVEPOINT dx_whole");
        return;
    }
    command(readOnly ? "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY" : "BEGIN");
    // While this is set, startTransaction() and reconnect() refuse, for example when a progress
    // callback run by body calls them.
    m_ownTransaction = true;
    try {
        body();
    } catch (...) {
        // Cleared before the exception leaves, or the object would refuse new transactions from
        // then on.
        m_ownTransaction = false;
        commandNoThrow("ROLLBACK");
        throw;
    }
    m_ownTransaction = false;
    Result r(PQexec(m_conn, "COMMIT"));
    if (PQresultStatus(r.get()) != PGRES_COMMAND_OK) throw resultError(m_conn, r.get());
    if (qstrcmp(PQcmdStatus(r.get()), "COMMIT") != 0)
        throw DxError(QString::fromUtf8(texts::kTransactionRolledBack), QStringLiteral("40000"));
}

// Server errors are turned into false with an empty answer. A NULL from the server gives true and
// also an empty answer, so only the return value tells the two apart.
bool Connection::sendMsgToServer(const QString& command, const QString& message, QString& answer) {
    answer.clear();
    try {
        Params p;
        p.add(QStringLiteral("COMMAND"), command);
        p.add(QStringLiteral("MESSAGE"), message);
        Result r = exec(QStringLiteral("SELECT dx_server_msg(:COMMAND, :MESSAGE)"), p);
        if (r.rowCount() > 0 && !PQgetisnull(r.get(), 0, 0))
            answer = QString::fromUtf8(PQgetvalue(r.get(), 0, 0));
        return true;
    } catch (const DxError&) {
        return false;
    }
}

// Unlike sendMsgToServer(), it lets a DxError through to the caller.
void Connection::sendMsgToServerNoResult(const QString& command, const QString& message) {
    Params p;
    p.add(QStringLiteral("COMMAND"), command);
    p.add(QStringLiteral("MESSAGE"), message);
    exec(QStringLiteral("SELECT dx_server_msg(:COMMAND, :MESSAGE)"), p);
}

// --- file store -----------------------------------------------------------------------------

void Connection::checkFileName(const QString& name) {
    bool ok = !name.isEmpty() && name.size() <= 255 && name != u"." && name != u"..";
    // A drive prefix ("C:") makes a Windows path of it.
    if (ok && name.size() >= 2 && name[1] == u':' && name[0].isLetter()) ok = false;
    for (QChar c : name) {
        if (!ok) break;
        if (c == u'/' || c == u'\\' || c.unicode() < 0x20 || c.unicode() == 0x7f) ok = false;
    }
    if (!ok) throw DxError(QString::fromUtf8(texts::kBadFileName).arg(name));
}

bool Connection::fileExists(const QString& name) {
    checkFileName(name);
    Params p;
    p.add(QStringLiteral("NAME"), name);
    return exec(QStringLiteral("SELECT 1 FROM dx_file_store WHERE file_name = :NAME"), p).rowCount() > 0;
}

bool Connection::fileRemove(const QString& name) {
    checkFileName(name);
    Params p;
    p.add(QStringLiteral("NAME"), name);
    Result r = exec(QStringLiteral("SELECT dx_row_delete('dx_file_store', ARRAY['file_name'], ARRAY[:NAME]::varchar[])"),
                    p);
    // The function's answer is read as a number of rows: "1" gives true, and "0", for a name that
    // was not there, gives false.
    return r.rowCount() == 1 && QByteArray(PQgetvalue(r.get(), 0, 0)).toInt() > 0;
}

void Connection::fileRead(const QString& name, QIODevice& out, const Progress& progress) {
    checkFileName(name);
    requireConnected();
    Params p;
    p.add(QStringLiteral("NAME"), name);
    // One snapshot serves the header and the chunks, so a file replaced during the reading cannot
    // mix its new chunks with the old ones. This holds for the transaction begun here; a caller's
    // own keeps its isolation level.
    inOneTransaction(true, [&] {
        Result head = exec(
            QStringLiteral("SELECT file_size, chunk_count FROM dx_file_store WHERE file_name = :NAME"), p);
        if (head.rowCount() == 0) throw DxError(QString::fromUtf8(texts::kFileNotFound).arg(name));
        const qint64 total = QByteArray(PQgetvalue(head.get(), 0, 0)).toLongLong();
        const int chunks = QByteArray(PQgetvalue(head.get(), 0, 1)).toInt();
        // Opened only after the file was found, so a missing one does not truncate the target.
        if (!out.isOpen() && !out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw DxError(QString::fromUtf8(texts::kDeviceOpenFailed).arg(out.errorString()));
        qint64 done = 0;
        for (int i = 0; i < chunks; ++i) {
            p.add(QStringLiteral("NO"), i);
            // Asked for in binary, so the value is the chunk's raw bytes and its length needs no
            // decoding of bytea text.
            Result r = execTranslated(
                QStringLiteral("SELECT data FROM dx_file_chunk WHERE file_name = :NAME AND chunk_no = :NO"),
                p, true);
            if (r.rowCount() != 1) throw DxError(QString::fromUtf8(texts::kFileDamaged).arg(name));
            const int len = PQgetlength(r.get(), 0, 0);
            if (out.write(PQgetvalue(r.get(), 0, 0), len) != len)
                throw DxError(QString::fromUtf8(texts::kDeviceWriteFailed).arg(out.errorString()));
            done += len;
            if (progress && total > 0) progress(done, total);
        }
        // The chunks must add up to the size in the header. By then the device has received the
        // data, so on an error the caller has to discard what was written.
        if (done != total) throw DxError(QString::fromUtf8(texts::kFileDamaged).arg(name));
    });
}

void Connection::fileWrite(const QString& name, QIODevice& in, const Progress& progress, int bufferSize) {
    checkFileName(name);
    requireConnected();
    if (!in.isOpen() || !in.isReadable()) throw DxError(QString::fromUtf8(texts::kDeviceNotReadable));
    // A sequential device has no size to report: take it whole first.
    QByteArray whole;
    const bool sequential = in.isSequential();
    if (sequential) whole = in.readAll();
    // Counts from the device's current position, where the reading starts. It serves the progress
    // only; the size stored in the end is the number of bytes actually read.
    const qint64 total = sequential ? whole.size() : in.size() - in.pos();
    // How many chunks go into one INSERT: a buffer of three and a half chunks gives 3, one smaller
    // than a chunk still gives 1.
    const int perRequest = qMax(1, bufferSize / kChunkSize);
    Params p;
    p.add(QStringLiteral("NAME"), name);
    inOneTransaction(false, [&] {
        exec(QStringLiteral("SELECT dx_row_delete('dx_file_store', ARRAY['file_name'], ARRAY[:NAME]::varchar[])"), p);
        // The row starts with zeros because the size and the number of chunks are known only after
        // the reading; the UPDATE at the end fills them in, within the same transaction.
        exec(QStringLiteral(
                 "INSERT INTO dx_file_store (file_name, file_size, chunk_count) VALUES (:NAME, 0, 0)"),
             p);
        qint64 done = 0;
        int chunkNo = 0;
        // With two chunks a request, a file of five is sent as 2, 2 and 1, numbered 0 to 4, and a
        // fourth pass finds no data and ends the loop. An empty file sends no chunks and keeps a
        // size and count of 0, which fileRead() accepts.
        while (true) {
            Params rows;
            rows.add(QStringLiteral("NAME"), name);
            QString sql = QStringLiteral("INSERT INTO dx_file_chunk (file_name, chunk_no, data) VALUES ");
            int inThisRequest = 0;
            for (; inThisRequest < perRequest; ++inThisRequest) {
                const QByteArray data = sequential ? whole.mid(done, kChunkSize) : in.read(kChunkSize);
                if (data.isEmpty()) break;
                if (inThisRequest) sql += u',';
                // arg() replaces both %1 marks, so the second chunk of a request reads "(:NAME,
                // :N1, :D1)". The number is the place within the request, while chunk_no counts
                // through the whole file.
                sql += QStringLiteral("(:NAME, :N%1, :D%1)").arg(inThisRequest);
                rows.add(QStringLiteral("N%1").arg(inThisRequest), chunkNo++);
                rows.add(QStringLiteral("D%1").arg(inThisRequest), data);
                done += data.size();
            }
            if (inThisRequest == 0) break;
            exec(sql, rows);
            if (progress && total > 0) progress(done, total);
        }
        p.add(QStringLiteral("SIZE"), done);
        p.add(QStringLiteral("CHUNKS"), chunkNo);
        exec(QStringLiteral(
                 "UPDATE dx_file_store SET file_size = :SIZE, chunk_count = :CHUNKS WHERE file_name = :NAME"),
             p);
    });
}

// Takes over host, port, dbname, user and password; other keywords in the string are parsed but
// not used. Fields that the string does not set keep the defaults of ConnectParams.
ConnectParams ParseConnInfo(const QByteArray& conninfo) {
    char* err = nullptr;
    PQconninfoOption* opts = PQconninfoParse(conninfo.constData(), &err);
    if (!opts) {
        const QString m = err ? QString::fromUtf8(err).trimmed() : QStringLiteral("invalid connection string");
        PQfreemem(err);
        throw DxError(m);
    }
    ConnectParams p;
    // libpq lists every option it knows, with a null val for those without a value, and ends the
    // list with a null keyword.
    for (PQconninfoOption* o = opts; o->keyword; ++o) {
        if (!o->val) continue;
        const QByteArray k = o->keyword;
        const QString v = QString::fromUtf8(o->val);
        if (k == "host")
            p.host = v;
        else if (k == "port")
            p.port = v.toInt();
        else if (k == "dbname")
            p.dbname = v;
        else if (k == "user")
            p.user = v;
        else if (k == "password")
            p.password = v;
    }
    PQconninfoFree(opts);
    return p;
}

} // namespace dx::mw
