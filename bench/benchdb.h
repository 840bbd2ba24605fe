#pragma once
// Shared by the benchmarks that read from a database: the connection (DORVEX_BENCH_DSN, a libpq
// connection string, else libpq's PG* variables), the rows they read (10 columns: numbers, texts,
// a date, NULLs) kept in a plain table so the server only sends them, and a bare libpq reader that
// converts them to the same types as the data layer, into one typed vector a column.
#include "platform/middleware/connection.h"

#include <QDate>
#include <QString>
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <libpq-fe.h>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace benchdb {

// Runs share(0) … share(readers - 1) side by side, share(0) on the calling thread.
template <typename F>
inline void inTurns(unsigned readers, const F& share) {
    std::vector<std::thread> helpers;
    for (unsigned k = 1; k < readers; ++k)
        helpers.emplace_back(share, k);
    share(0);
    for (std::thread& h : helpers)
        h.join();
}

// The rows as the server makes them up.
inline std::string rowsSql(int rows) {
    return R"(
SELECT g AS id, 'book title number ' || g AS title, (g % 97)::int AS qty, (g * 1.25)::numeric(12,2) AS price,
       DATE '2024-01-01' + (g % 365) AS pub_date, 'P' || lpad((g % 300)::text, 5, '0') AS pub_code,
       (g::bigint * 7) AS big, ((g % 13)::numeric / 7)::numeric(12,6) AS rate, md5(g::text) AS hash,
       CASE WHEN g % 10 = 0 THEN NULL ELSE 'memo ' || g END AS memo
  FROM generate_series(1, )" +
           std::to_string(rows) + ") AS g";
}

inline bool haveDsn() { return std::getenv("DORVEX_BENCH_DSN") || std::getenv("PGHOST") || std::getenv("PGDATABASE"); }

inline const char* dsn() {
    const char* v = std::getenv("DORVEX_BENCH_DSN");
    return v ? v : "";
}

inline dx::mw::ConnectParams paramsFromDsn() {
    try {
        return dx::mw::ParseConnInfo(dsn());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bad DORVEX_BENCH_DSN: %s\n", e.what());
        std::exit(2);
    }
}

inline PGconn* connectBare() {
    PGconn* conn = PQconnectdb(dsn());
    if (PQstatus(conn) != CONNECTION_OK) {
        std::fprintf(stderr, "libpq connect: %s", PQerrorMessage(conn));
        std::exit(1);
    }
    return conn;
}

// The screen's own session, for the bare statements that are set beside its searches. A server
// process runs on whichever processor the system gives it, and on a shared machine one processor
// can run half as fast again as another for minutes: two sessions would compare their processors
// as much as their statements; one session keeps both sides on the processor it has. Left open: the
// data layer closes it.
inline PGconn* sameSession(const dx::mw::Connection& c) {
    PGconn* conn = c.handle();
    if (!conn || PQstatus(conn) != CONNECTION_OK) {
        std::fprintf(stderr, "the data layer's session is not open\n");
        std::exit(1);
    }
    return conn;
}

// COPY ... FROM STDIN of tab-separated rows; throws on failure.
inline void copyIn(PGconn* conn, const std::string& sql, const std::string& rows) {
    PGresult* r = PQexec(conn, sql.c_str());
    if (PQresultStatus(r) != PGRES_COPY_IN) throw std::runtime_error(PQerrorMessage(conn));
    PQclear(r);
    if (PQputCopyData(conn, rows.data(), static_cast<int>(rows.size())) != 1 || PQputCopyEnd(conn, nullptr) != 1)
        throw std::runtime_error(PQerrorMessage(conn));
    r = PQgetResult(conn);
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
    PQclear(r);
    if (!ok) throw std::runtime_error(PQerrorMessage(conn));
    while ((r = PQgetResult(conn)))
        PQclear(r);
}

inline void execOrDie(PGconn* conn, const std::string& sql) {
    PGresult* r = PQexec(conn, sql.c_str());
    const ExecStatusType s = PQresultStatus(r);
    if (s != PGRES_COMMAND_OK && s != PGRES_TUPLES_OK) {
        std::fprintf(stderr, "%s\n%s", sql.c_str(), PQerrorMessage(conn));
        std::exit(1);
    }
    PQclear(r);
}

// The query that reads `rows` rows from a plain table made for them on first use.
inline std::string tableSql(int rows) {
    const std::string table = "bench_rows_" + std::to_string(rows);
    PGconn* conn = connectBare();
    execOrDie(conn, "SET client_min_messages = warning");
    execOrDie(conn, "CREATE UNLOGGED TABLE IF NOT EXISTS " + table + " AS " + rowsSql(rows));
    execOrDie(conn, "VACUUM ANALYZE " + table);
    PQfinish(conn);
    return "SELECT id, title, qty, price, pub_date, pub_code, big, rate, hash, memo FROM " + table;
}

// The rows as typed vectors, one a column; NULL texts are null strings.
struct TypedRows {
    std::vector<int> id, qty;
    std::vector<QString> title, pubCode, hash, memo;
    std::vector<double> price, rate;
    std::vector<QDate> pubDate;
    std::vector<qint64> big;
    size_t size() const { return id.size(); }
};

inline QString text(const PGresult* r, int row, int c) {
    if (PQgetisnull(r, row, c)) return {};
    return QString::fromUtf8(PQgetvalue(r, row, c), PQgetlength(r, row, c));
}
template <class T>
T number(const PGresult* r, int row, int c) {
    T v{};
    const char* s = PQgetvalue(r, row, c);
    std::from_chars(s, s + PQgetlength(r, row, c), v);
    return v;
}
inline QDate date(const PGresult* r, int row, int c) {
    const char* s = PQgetvalue(r, row, c);
    const auto n = [s](int at, int len) {
        int v = 0;
        std::from_chars(s + at, s + at + len, v);
        return v;
    };
    return QDate(n(0, 4), n(5, 2), n(8, 2));
}

// The bare reader: the query through libpq, each column converted in the order the result holds
// its values. With readers > 1 the columns are shared among that many threads (the calling one
// included), the costlier text columns spread first, each column read by one thread, as a careful
// reader of a large result does.
inline TypedRows readBare(PGconn* conn, const std::string& sql, unsigned readers = 1) {
    PGresult* r = PQexec(conn, sql.c_str());
    if (PQresultStatus(r) != PGRES_TUPLES_OK) {
        std::fprintf(stderr, "libpq: %s", PQerrorMessage(conn));
        std::exit(1);
    }
    const int rows = PQntuples(r);
    TypedRows t;
    const auto fill = [&](int c) {
        const auto each = [&](auto& v, auto read) {
            v.reserve(size_t(rows));
            for (int i = 0; i < rows; ++i)
                v.push_back(read(r, i, c));
        };
        switch (c) {
        case 0: each(t.id, number<int>); break;
        case 1: each(t.title, text); break;
        case 2: each(t.qty, number<int>); break;
        case 3: each(t.price, number<double>); break;
        case 4: each(t.pubDate, date); break;
        case 5: each(t.pubCode, text); break;
        case 6: each(t.big, number<qint64>); break;
        case 7: each(t.rate, number<double>); break;
        case 8: each(t.hash, text); break;
        case 9: each(t.memo, text); break;
        }
    };
    // The texts first (they cost most), then the rest, dealt out in turn.
    static const int order[] = {8, 1, 9, 5, 4, 3, 7, 0, 2, 6};
    readers = std::max(1u, std::min(readers, 10u));
    inTurns(readers, [&](unsigned k) {
        for (unsigned i = k; i < 10; i += readers)
            fill(order[i]);
    });
    PQclear(r);
    return t;
}

} // namespace benchdb
