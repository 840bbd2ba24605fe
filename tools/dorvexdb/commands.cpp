#include "commands.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <thread>

namespace dxdb {

namespace {

// Serialises concurrent runs of the tool on one database.
constexpr const char* kLockKey = "7311020417";

std::string u8(const QString& s) {
    return s.toStdString();
}

// The upgrade's transactions take their locks with a short lock time-out: a user's statement or
// open transaction that holds a table the upgrade changes would otherwise keep the upgrade
// waiting, and every session of the floor queued behind the upgrade's lock with it. A transaction
// that times out gives way: it is rolled back, says whom it gave way to, and is tried again,
// for longer than the watchdog's bounds of a user's statement and transaction (db/PRIVILEGES.md).
constexpr const char* kLockWait = "2s";
constexpr int kLockTries = 150;

// The other sessions of this database inside a transaction, with how long they have held it.
std::string holdersNow(PgConn& db) {
    return db
        .exec("SELECT string_agg(format('%s (session %s, %s)', a.usename, a.pid,"
              "       CASE WHEN a.state = 'active' THEN 'its statement running for '"
              "                 || date_trunc('second', clock_timestamp() - a.query_start)"
              "            ELSE 'its transaction open for ' || date_trunc('second', clock_timestamp() - a.xact_start)"
              "       END), ', ' ORDER BY a.xact_start)"
              "  FROM pg_stat_activity a"
              " WHERE a.datname = current_database() AND a.pid <> pg_backend_pid()"
              "   AND a.backend_type = 'client backend' AND a.xact_start IS NOT NULL")
        .value();
}

template <class Fn> void giveWayToUsers(PgConn& db, Fn&& fn) {
    for (int attempt = 1;; ++attempt) {
        try {
            inTransaction(db, [&] {
                db.exec(std::string("SET LOCAL lock_timeout = '") + kLockWait + "'");
                fn();
            });
            return;
        } catch (const DbError& e) {
            if (e.sqlState() != "55P03" || attempt == kLockTries) throw;
            const std::string holders = holdersNow(db);
            printf("a lock the upgrade needs is held by another session%s%s; the upgrade gave way and tries "
                   "again (%d of %d)\n",
                   holders.empty() ? "" : ": ", holders.c_str(), attempt + 1, kLockTries);
            fflush(stdout);
            std::this_thread::sleep_for(std::chrono::seconds(1));
        }
    }
}

void applyFile(PgConn& db, const QString& folder, const SqlFile& f) {
    try {
        db.exec(f.text.toStdString());
    } catch (const DbError& e) {
        throw DbError("db/" + u8(folder) + "/" + u8(f.name) + ": " + e.what(), e.sqlState());
    }
}

// Every SECURITY DEFINER function of ours must fix its search_path with pg_temp last and belong
// to one of the two function owners (no superuser, no role a user is a member of): otherwise a
// caller's temporary objects, or a function slip, run with rights the caller lacks.
void checkDefinerFunctions(PgConn& db) {
    // Every schema but the system's own, and no extension's functions.
    const auto bad = db.exec(
        "SELECT p.oid::regprocedure::text,"
        "       CASE WHEN r.rolname NOT IN ('dx_owner', 'dx_role_owner')"
        "            THEN 'is owned by ' || r.rolname || ', not by dx_owner or dx_role_owner'"
        "            ELSE 'has no search_path ending with pg_temp' END"
        "  FROM pg_proc p JOIN pg_roles r ON r.oid = p.proowner JOIN pg_namespace n ON n.oid = p.pronamespace"
        " WHERE p.prosecdef AND n.nspname NOT IN ('pg_catalog', 'information_schema')"
        "   AND n.nspname NOT LIKE 'pg\\_%'"
        "   AND NOT EXISTS (SELECT 1 FROM pg_depend d WHERE d.classid = 'pg_proc'::regclass"
        "                      AND d.objid = p.oid AND d.deptype = 'e')"
        "   AND (r.rolname NOT IN ('dx_owner', 'dx_role_owner') OR NOT EXISTS ("
        "        SELECT 1 FROM unnest(p.proconfig) c"
        "         WHERE c LIKE 'search_path=%'"
        "           AND btrim((regexp_split_to_array(substr(c, 13), ','))"
        "                     [array_length(regexp_split_to_array(substr(c, 13), ','), 1)], ' \"') = 'pg_temp'))"
        " ORDER BY 1");
    if (bad.empty()) return;
    std::string list;
    for (const auto& r : bad.rows)
        list += "\n  " + *r[0] + " " + *r[1];
    throw DbError("unsafe SECURITY DEFINER functions (set search_path = public, pg_catalog, pg_temp and "
                  "ALTER FUNCTION ... OWNER TO dx_owner):" + list);
}

void createRoleIfMissing(PgConn& db, const std::string& role, const std::string& attributes) {
    if (db.exec("SELECT 1 FROM pg_roles WHERE rolname = $1", {role}).empty())
        db.exec("CREATE ROLE " + role + " " + attributes);
}

// The role all clients once shared before the login: whoever held its password could change it,
// or its settings, for every other holder. Its rights in this database go with it; should another
// database of the cluster still grant it something, it at least can no longer log in.
void dropSharedLogin(PgConn& db, const std::string& role) {
    if (db.exec("SELECT 1 FROM pg_roles WHERE rolname = $1", {role}).empty()) return;
    db.exec("ALTER ROLE " + role + " NOLOGIN PASSWORD NULL");
    db.exec("DROP OWNED BY " + role);
    try {
        db.exec("DROP ROLE " + role);
    } catch (const DbError& e) {
        fprintf(stderr, "dorvexdb: warning: role %s is kept without LOGIN: %s\n", role.c_str(), e.what());
    }
}

// PostgreSQL 15 has no time-out for a whole transaction: the server's scheduler (pg_cron) runs the
// watchdog of users' transactions (db/functions/0132_transaction_watchdog.sql) every minute. The
// scheduler reads its jobs from one database of the cluster (cron.database_name): this one must be
// it. Without the scheduler nothing bounds a user's transaction, and every upgrade says so.
void scheduleWatchdog(PgConn& db) {
    const auto st = db.exec("SELECT current_setting('cron.database_name', true), current_database()");
    const auto& row = st.rows.at(0);
    const std::string here = *row[1];
    if (!row[0]) {
        fprintf(stderr,
                "dorvexdb: warning: the server does not load pg_cron (shared_preload_libraries), so nothing "
                "ends users' transactions that run too long or keep others waiting; see README, "
                "\"What a production server needs\"\n");
        return;
    }
    if (*row[0] != here) {
        fprintf(stderr,
                "dorvexdb: warning: pg_cron runs the jobs of database %s, not of %s, so nothing ends users' "
                "transactions here that run too long or keep others waiting; set cron.database_name = '%s' "
                "and restart the server\n",
                row[0]->c_str(), here.c_str(), here.c_str());
        return;
    }
    db.exec("CREATE EXTENSION IF NOT EXISTS pg_cron");
    db.exec("SELECT cron.schedule('dx_watchdog', '* * * * *', 'SELECT public.dx_watchdog()')");
    // A run that failed (a scheduler that cannot reach the database, say) is told here too.
    const auto last = db.exec("SELECT d.status, d.return_message FROM cron.job_run_details d"
                              " JOIN cron.job j ON j.jobid = d.jobid AND j.jobname = 'dx_watchdog'"
                              " ORDER BY d.start_time DESC NULLS LAST LIMIT 1");
    if (!last.empty() && last.rows[0][0] && *last.rows[0][0] == "failed")
        fprintf(stderr, "dorvexdb: warning: the last run of the transaction watchdog failed: %s\n",
                last.rows[0][1] ? last.rows[0][1]->c_str() : "");
}

} // namespace

std::vector<SqlFile> readSqlFolder(const QString& dbDir, const QString& folder) {
    std::vector<SqlFile> out;
    QDir dir(dbDir + "/" + folder);
    if (!dir.exists()) return out;
    const QStringList names = dir.entryList({"*.sql"}, QDir::Files, QDir::Name);
    for (const QString& name : names) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            throw DbError("cannot read db/" + u8(folder) + "/" + u8(name) + ": " + u8(file.errorString()));
        SqlFile f;
        f.name = name;
        f.text = file.readAll();
        f.sha256 = QString::fromLatin1(QCryptographicHash::hash(f.text, QCryptographicHash::Sha256).toHex());
        out.push_back(std::move(f));
    }
    return out;
}

void ensureRoles(PgConn& db) {
    const std::string group = "NOLOGIN NOSUPERUSER NOCREATEDB NOCREATEROLE NOREPLICATION INHERIT";
    createRoleIfMissing(db, "dx_staff", group);
    createRoleIfMissing(db, "dx_publisher", group);
    createRoleIfMissing(db, "dx_admin", group);
    if (db.exec("SELECT 1 FROM pg_auth_members m JOIN pg_roles g ON g.oid = m.roleid "
                "JOIN pg_roles a ON a.oid = m.member WHERE g.rolname = 'dx_staff' AND a.rolname = 'dx_admin'")
            .empty())
        db.exec("GRANT dx_staff TO dx_admin");
    // Owners of the SECURITY DEFINER functions: dx_owner holds only table rights, dx_role_owner
    // also CREATEROLE for the users' login roles. Neither logs in.
    createRoleIfMissing(db, "dx_owner", group);
    db.exec("ALTER ROLE dx_owner " + group + " NOBYPASSRLS");
    createRoleIfMissing(db, "dx_role_owner", group);
    db.exec("ALTER ROLE dx_role_owner NOLOGIN NOSUPERUSER NOCREATEDB CREATEROLE NOREPLICATION NOBYPASSRLS INHERIT");
    dropSharedLogin(db, "dx_gate");
}

void upgrade(PgConn& db, const QString& dbDir) {
    if (!QDir(dbDir + "/schema").exists())
        throw DbError("no schema folder in " + u8(QDir::toNativeSeparators(dbDir)) + " (see --dir)");
    db.exec(std::string("SELECT pg_advisory_lock(") + kLockKey + ")");
    db.exec("CREATE TABLE IF NOT EXISTS dx_schema_files ("
            " name varchar(200) PRIMARY KEY,"
            " sha256 varchar(64) NOT NULL,"
            " applied_at timestamp(0) NOT NULL DEFAULT LOCALTIMESTAMP(0))");
    db.exec("REVOKE ALL ON dx_schema_files FROM PUBLIC");

    std::map<std::string, std::string> applied;
    for (const auto& r : db.exec("SELECT name, sha256 FROM dx_schema_files").rows)
        applied[*r[0]] = *r[1];

    const auto schema = readSqlFolder(dbDir, "schema");
    // Every check first: a changed file stops the run before anything new is applied.
    for (const auto& f : schema) {
        auto it = applied.find(u8(f.name));
        if (it != applied.end() && it->second != u8(f.sha256))
            throw DbError("db/schema/" + u8(f.name) +
                          " was changed after it was applied to this database; applied schema files "
                          "must stay as they are: put the change into a new file");
    }
    for (const auto& [name, sha] : applied) {
        bool present = false;
        for (const auto& f : schema)
            present = present || u8(f.name) == name;
        if (!present)
            fprintf(stderr, "dorvexdb: warning: db/schema/%s was applied but is no longer in %s\n",
                    name.c_str(), u8(dbDir).c_str());
    }
    int count = 0;
    for (const auto& f : schema) {
        if (applied.count(u8(f.name))) continue;
        giveWayToUsers(db, [&] {
            applyFile(db, "schema", f);
            db.exec("INSERT INTO dx_schema_files (name, sha256) VALUES ($1, $2)", {u8(f.name), u8(f.sha256)});
        });
        printf("applied db/schema/%s\n", u8(f.name).c_str());
        ++count;
    }
    if (count == 0) printf("schema is up to date\n");

    const auto functions = readSqlFolder(dbDir, "functions");
    const auto grants = readSqlFolder(dbDir, "grants");
    giveWayToUsers(db, [&] {
        for (const auto& f : functions)
            applyFile(db, "functions", f);
        for (const auto& f : grants)
            applyFile(db, "grants", f);
        if (!db.exec("SELECT 1 FROM pg_proc WHERE proname = 'dx_sync_all_user_roles'").empty())
            db.exec("SELECT dx_sync_all_user_roles()");
        // The key of the ordering-site passwords: the one made with the schema, unless the
        // environment names another (the stored passwords are encrypted again with it).
        const char* orderSiteKey = std::getenv("DORVEX_ORDER_SITE_KEY");
        if (orderSiteKey && *orderSiteKey &&
            !db.exec("SELECT 1 FROM pg_proc WHERE proname = 'dx_set_order_site_key'").empty())
            db.exec("SELECT dx_set_order_site_key($1)", {std::string(orderSiteKey)});
        checkDefinerFunctions(db);
        scheduleWatchdog(db);
        // Defaults for every session of this database, psql included; the client sets its own.
        const std::string dbName = db.exec("SELECT quote_ident(current_database())").value();
        db.exec("ALTER DATABASE " + dbName + " SET lock_timeout = '30s'");
        db.exec("ALTER DATABASE " + dbName + " SET idle_in_transaction_session_timeout = '10min'");
        // No JIT compilation: the server picks it by a statement's estimated cost, and the screens'
        // statements over the ledger are estimated far above what they read (bounds that come from
        // the closed months, the row policies' subqueries), so a search of a few milliseconds paid
        // 150-300 ms of compiling every time.
        db.exec("ALTER DATABASE " + dbName + " SET jit = off");
    });
    printf("applied %zu function and %zu grant files\n", functions.size(), grants.size());
    db.exec(std::string("SELECT pg_advisory_unlock(") + kLockKey + ")");
}

void loadDemo(PgConn& db, const QString& dbDir) {
    const auto demo = readSqlFolder(dbDir, "demo");
    if (demo.empty()) throw DbError("no demo files in " + u8(dbDir) + "/demo");
    for (const auto& f : demo) {
        inTransaction(db, [&] { applyFile(db, "demo", f); });
        printf("loaded db/demo/%s\n", u8(f.name).c_str());
    }
}

namespace {

void setPasswordInTransaction(PgConn& db, const std::string& userId, const std::string& password) {
    const std::string upper = QString::fromStdString(password).toUpper().toStdString();
    {
        const auto found = db.exec("SELECT user_id, dx_user_role_name(user_id) FROM dx_user "
                                   "WHERE upper(user_id) = upper($1)",
                                   {userId});
        if (found.empty()) throw DbError("no user with the ID " + userId);
        const std::string id = *found.rows[0][0], role = *found.rows[0][1];
        db.exec("SELECT dx_set_user_password($1, $2)", {id, db.scramVerifier(upper, role)});
        const auto st = db.exec(
            "SELECT CASE WHEN p.use_yn = 'N' THEN 'publisher suspended' WHEN u.ret_yn = 'Y' THEN 'retired'"
            "            ELSE 'no password' END, r.rolcanlogin"
            "  FROM dx_user u JOIN pg_roles r ON r.rolname = $2 LEFT JOIN dx_pub_mst p ON p.pub_code = u.pub_code"
            " WHERE u.user_id = $1",
            {id, role});
        printf("password of %s set", id.c_str());
        if (!st.empty() && st.rows[0][1] && *st.rows[0][1] == "f")
            printf(" (the login stays refused: %s)", st.value().c_str());
        printf("\n");
    }
}

} // namespace

void setPassword(PgConn& db, const std::string& userId, const std::string& password) {
    inTransaction(db, [&] { setPasswordInTransaction(db, userId, password); });
}

void addUser(PgConn& db, const std::string& userId, const std::string& name, const std::string& pubCode,
             const std::string& authGub, const std::string& password) {
    inTransaction(db, [&] {
        if (!db.exec("SELECT 1 FROM dx_user WHERE lower(user_id) = lower($1)", {userId}).empty())
            throw DbError("a user with the ID " + userId + " exists already");
        if (db.exec("SELECT 1 FROM dx_pub_mst WHERE pub_code = $1", {pubCode}).empty())
            throw DbError("no publisher with the code " + pubCode);
        if (db.exec("SELECT 1 FROM dx_lookups WHERE type_code = 'AUTH_GUB' AND lookup_code = $1", {authGub})
                .empty())
            throw DbError("no authority group " + authGub + " among the common codes of type AUTH_GUB");
        // The tool acts for the administrator in the audit columns.
        db.exec(
            "INSERT INTO dx_user (user_id, user_name, pub_code, auth_gub, join_dt, ret_yn, use_yn, sup_yn,"
            " all_data, level1, level2, cre_date, cre_emp, mod_date, mod_emp)"
            " VALUES ($1, $2, $3, $4, to_char(LOCALTIMESTAMP, 'YYYYMMDD'), 'N', 'Y', 'N', 'N', 0, 0,"
            " LOCALTIMESTAMP(0), dx_admin_user_id(), LOCALTIMESTAMP(0), dx_admin_user_id())",
            {userId, name, pubCode, authGub});
        setPasswordInTransaction(db, userId, password);
    });
}

void loadTeams(PgConn& db, const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) throw DbError("cannot read " + u8(file));
    std::vector<std::vector<std::string>> rows;
    int lineNo = 0;
    for (const QByteArray& raw : f.readAll().split('\n')) {
        ++lineNo;
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith(u'#')) continue;
        const QStringList cells = QString::fromUtf8(raw).split(u'\t');
        if (cells.size() != 7)
            throw DbError(u8(file) + ":" + std::to_string(lineNo) + ": seven tab-separated fields expected");
        std::vector<std::string> row;
        for (const QString& c : cells)
            row.push_back(u8(c.trimmed()));
        rows.push_back(std::move(row));
    }
    if (rows.empty()) throw DbError("no stock-taking ID in " + u8(file) + "; nothing was changed");
    inTransaction(db, [&] {
        db.exec("CREATE TEMP TABLE dx_load_teams (LIKE silsa_user) ON COMMIT DROP");
        for (const auto& r : rows)
            db.exec("INSERT INTO dx_load_teams (user_name, st_grade, cross_gub, sup_yn, crs_value, sort_num, st_yn)"
                    " VALUES ($1, upper($2), upper($3), upper($4), $5::numeric, NULLIF($6, '')::numeric, upper($7))",
                    {r[0], r[1], r[2], r[3], r[4], r[5], r[6]});
        db.exec("DELETE FROM silsa_user u WHERE NOT EXISTS (SELECT 1 FROM dx_load_teams t WHERE t.user_name = u.user_name)");
        db.exec("INSERT INTO silsa_user (user_name, st_grade, cross_gub, sup_yn, crs_value, sort_num, st_yn)"
                " SELECT user_name, st_grade, cross_gub, sup_yn, crs_value, sort_num, st_yn FROM dx_load_teams"
                " ON CONFLICT (user_name) DO UPDATE SET st_grade = EXCLUDED.st_grade, cross_gub = EXCLUDED.cross_gub,"
                " sup_yn = EXCLUDED.sup_yn, crs_value = EXCLUDED.crs_value, sort_num = EXCLUDED.sort_num,"
                " st_yn = EXCLUDED.st_yn");
    });
    printf("loaded %zu stock-taking IDs\n", rows.size());
}

void monthRows(PgConn& db, const std::string& year) {
    const std::string made = db.exec("SELECT dx_mon_closing_year($1)", {year}).value();
    printf("made %s month rows of %s\n", made.c_str(), year.c_str());
}

} // namespace dxdb
