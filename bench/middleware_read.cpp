// Reads rows of 10 columns (default 100,000; the first argument gives another count) from a plain
// table through the middleware layer into a dataset, and through bare libpq into typed vectors of
// the same values on as many threads as the layer reads with; prints the median times of
// alternated runs (each side up to its rows held, freed after the clock) and the memory each holds
// a row.
// Connection: DORVEX_BENCH_DSN (a libpq connection string), else libpq's PG* variables.
#include "platform/middleware/connection.h"
#include "platform/middleware/dxerror.h"
#include "platform/middleware/query.h"
#include "benchdb.h"
#include "goal.h"

#include <QCoreApplication>
#include <cstdio>
#include <libpq-fe.h>
#include <malloc.h>
#include <thread>

namespace {

// The threads the data layer reads a large result on (the calling one included): the bare reader
// gets as many.
unsigned readers() { return std::max(1u, std::min(4u, std::thread::hardware_concurrency())); }

dx::mw::Connection* connectLayer() {
    auto* db = new dx::mw::Connection;
    try {
        db->connect(benchdb::paramsFromDsn());
    } catch (const dx::mw::DxError& e) {
        std::fprintf(stderr, "connect: %s\n", e.what());
        std::exit(1);
    }
    return db;
}

// What one side holds once its rows are read, in bytes (resident memory after the read less
// before it), measured in a child process of its own.
struct Held {
    double held = -1;
};
Held memoryOf(const std::function<void(std::vector<double>& out)>& read) {
    std::vector<double> out;
    bench::peakOfStep(read, &out);
    return {out.empty() ? -1 : out[0]};
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int rows = bench::rowsArg(argc, argv);
    const std::string sql = benchdb::tableSql(rows);
    std::unique_ptr<dx::mw::Connection> db(connectLayer());
    PGconn* conn = benchdb::connectBare();

    // Both sides are timed up to their rows being read and held; neither frees them on the clock
    // (the dataset's columns are let go after it stops, as the bare vectors are).
    int rowsLayer = 0, rowsBare = 0;
    const bench::Pair ms = bench::alternate(
        7,
        [&] {
            dx::mw::Query q(db.get());
            q.setSql(QString::fromStdString(sql));
            const double t = bench::timeMs([&] { q.open(); });
            rowsLayer = q.recordCount();
            return t;
        },
        [&] {
            benchdb::TypedRows held;
            const double t = bench::timeMs([&] { held = benchdb::readBare(conn, sql, readers()); });
            rowsBare = int(held.size());
            return t;
        });

    // Memory: each side in a fresh child with its own connection, so nothing either side read
    // before is counted.
    const Held layer = memoryOf([&](std::vector<double>& out) {
        std::unique_ptr<dx::mw::Connection> own(connectLayer());
        dx::mw::Query q(own.get());
        q.setSql(QString::fromStdString(sql));
        malloc_trim(0);
        const double before = bench::currentRssBytes();
        q.open();
        malloc_trim(0);
        out.push_back(bench::currentRssBytes() - before);
    });
    const Held bare = memoryOf([&](std::vector<double>& out) {
        PGconn* own = benchdb::connectBare();
        malloc_trim(0);
        const double before = bench::currentRssBytes();
        const benchdb::TypedRows t = benchdb::readBare(own, sql, readers());
        malloc_trim(0);
        out.push_back(bench::currentRssBytes() - before); (void)t;
    });
    PQfinish(conn);

    std::printf("rows: %d (layer) %d (libpq), 10 columns, medians of 7 alternated runs\n", rowsLayer, rowsBare);
    std::printf("middleware layer into a dataset:   %8.1f ms, holds %6.1f MB\n", ms.project, layer.held / 1e6);
    std::printf("bare libpq into typed vectors:     %8.1f ms, holds %6.1f MB (%u threads, as the layer)\n", ms.baseline,
                bare.held / 1e6, readers());
    const std::string n = bench::rowsLabel(rows);
    bench::atMost("middleware read " + n + " rows", ms.project, ms.baseline, "ms", 1.1);
    bench::atMost("dataset memory " + n + " rows", layer.held / rows, bare.held / rows, "bytes/row", 1.2);
    return bench::printGoals();
}
