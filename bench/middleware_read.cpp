// Reads 100,000 rows of 10 columns through the middleware layer into a dataset and through bare
// libpq into string vectors, and prints both times and their ratio.
// Connection: DORVEX_BENCH_DSN (a libpq connection string), else libpq's PG* variables.
#include "platform/middleware/connection.h"
#include "platform/middleware/dxerror.h"
#include "platform/middleware/query.h"
#include "benchdb.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <libpq-fe.h>
#include <string>
#include <vector>

namespace {


double viaLayer(dx::mw::Connection& db, int& rows) {
    dx::mw::Query q(&db);
    q.setSql(QString::fromLatin1(benchdb::kRowsSql));
    QElapsedTimer t;
    t.start();
    q.open();
    rows = q.recordCount();
    return t.nsecsElapsed() / 1e6;
}

double viaLibpq(PGconn* conn, int& rows) {
    QElapsedTimer t;
    t.start();
    PGresult* r = PQexec(conn, benchdb::kRowsSql);
    if (PQresultStatus(r) != PGRES_TUPLES_OK) {
        std::fprintf(stderr, "libpq: %s", PQerrorMessage(conn));
        std::exit(1);
    }
    rows = PQntuples(r);
    const int cols = PQnfields(r);
    std::vector<std::vector<std::string>> data(static_cast<size_t>(cols));
    for (auto& c : data)
        c.reserve(size_t(rows));
    for (int i = 0; i < rows; ++i)
        for (int c = 0; c < cols; ++c)
            data[size_t(c)].emplace_back(PQgetvalue(r, i, c), PQgetlength(r, i, c));
    PQclear(r);
    return t.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    dx::mw::Connection db;
    try {
        db.connect(benchdb::paramsFromDsn());
    } catch (const dx::mw::DxError& e) {
        std::fprintf(stderr, "connect: %s\n", e.what());
        return 1;
    }
    PGconn* conn = PQconnectdb(benchdb::dsn());
    if (PQstatus(conn) != CONNECTION_OK) {
        std::fprintf(stderr, "libpq connect: %s", PQerrorMessage(conn));
        return 1;
    }
    const int rounds = 5;
    double layer = 1e18, bare = 1e18;
    int rowsLayer = 0, rowsBare = 0;
    // Best of a few rounds each, alternating, so neither side profits from a warmer server.
    for (int i = 0; i < rounds; ++i) {
        layer = std::min(layer, viaLayer(db, rowsLayer));
        bare = std::min(bare, viaLibpq(conn, rowsBare));
    }
    PQfinish(conn);
    std::printf("rows: %d (layer) %d (libpq), 10 columns, best of %d\n", rowsLayer, rowsBare, rounds);
    std::printf("middleware layer into Dataset: %8.1f ms\n", layer);
    std::printf("bare libpq into std::string:   %8.1f ms\n", bare);
    std::printf("ratio layer / libpq:           %8.2f\n", layer / bare);
    return 0;
}
