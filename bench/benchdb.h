#pragma once
// Shared by the benchmarks that read from a database: the connection (DORVEX_BENCH_DSN, a libpq
// connection string, else libpq's PG* variables) and the 100,000-row, 10-column query they time.
#include "platform/middleware/connection.h"

#include <cstdio>
#include <cstdlib>
#include <libpq-fe.h>
#include <string>

namespace benchdb {

inline const char kRowsSql[] = R"(
SELECT g AS id, 'book title number ' || g AS title, (g % 97)::int AS qty, (g * 1.25)::numeric(12,2) AS price,
       DATE '2024-01-01' + (g % 365) AS pub_date, 'P' || lpad((g % 300)::text, 5, '0') AS pub_code,
       (g * 7)::bigint AS big, (g % 13)::numeric / 7 AS rate, md5(g::text) AS hash,
       CASE WHEN g % 10 = 0 THEN NULL ELSE 'memo ' || g END AS memo
  FROM generate_series(1, 100000) AS g)";

inline bool haveDsn() { return std::getenv("DORVEX_BENCH_DSN") || std::getenv("PGHOST") || std::getenv("PGDATABASE"); }

inline const char* dsn() {
    const char* v = std::getenv("DORVEX_BENCH_DSN");
    return v ? v : "";
}

inline dx::mw::ConnectParams paramsFromDsn() {
    dx::mw::ConnectParams p;
    char* err = nullptr;
    PQconninfoOption* opts = PQconninfoParse(dsn(), &err);
    if (!opts) {
        std::fprintf(stderr, "bad DORVEX_BENCH_DSN: %s\n", err ? err : "");
        PQfreemem(err);
        std::exit(2);
    }
    for (PQconninfoOption* o = opts; o->keyword; ++o) {
        if (!o->val) continue;
        const std::string k = o->keyword;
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

} // namespace benchdb
