#!/usr/bin/env bash
# A private PostgreSQL 15 cluster in a folder of our own.
#   pg.sh start DIR PORT   create the cluster on first use, then start it
#   pg.sh start-any DIR    the same on a free port picked at random; prints the port
#   pg.sh stop DIR
# The server listens on 127.0.0.1:PORT (SCRAM passwords) and on a socket in DIR/run
# that only the cluster's OS user (and root) can reach; the superuser is that OS user.
# The server's scheduler (pg_cron) runs jobs of the database DORVEX_CRON_DATABASE names (postgres
# when unset): the one whose upgrade schedules the watchdog of users' transactions.
set -euo pipefail
bin=/usr/lib/postgresql/15/bin
cmd=${1:?start|stop}; dir=${2:?cluster folder}
mkdir -p "$dir"; dir=$(cd "$dir" && pwd -P)

# The server's backends keep the memory a statement freed for the next one. A statement over the
# inlined stock functions plans in several megabytes; with the C library's adaptive limits those
# blocks are mapped and unmapped, and the top of the heap handed back, at every statement, so the
# next one faults every page in again: the stock-by-book statement took twice as long through a
# user's own login. Blocks up to 16 MB come from the heap, and 32 MB at its top stay free.
heap_limits="glibc.malloc.mmap_threshold=16777216:glibc.malloc.trim_threshold=33554432"

# PostgreSQL refuses to run as root: run it as the postgres account then.
as_owner() {
    if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

case "$cmd" in
start)
    port=${3:?port}
    if [ ! -f "$dir/data/PG_VERSION" ]; then
        [ "$(id -u)" -eq 0 ] && chown postgres: "$dir"
        as_owner test -w "$dir" || { echo "PostgreSQL's account cannot write $dir" >&2; exit 1; }
        as_owner "$bin/initdb" -D "$dir/data" -E UTF8 --locale=C.UTF-8 -A scram-sha-256 \
            --auth-local=trust -U dxsuper >"$dir/initdb.log" 2>&1 ||
            { cat "$dir/initdb.log" >&2; exit 1; }
        as_owner mkdir -p "$dir/run"
        as_owner chmod 700 "$dir/run"
        cat >>"$dir/data/postgresql.conf" <<CONF
listen_addresses = '127.0.0.1'
port = $port
unix_socket_directories = '$dir/run'
unix_socket_permissions = 0700
timezone = 'Asia/Seoul'
fsync = off
synchronous_commit = off
full_page_writes = off
max_connections = 200
password_encryption = scram-sha-256
CONF
    fi
    # Set at every start, so that a cluster made before keeps up. A job runs in a background
    # worker of the server, so it needs no login; the workers of parallel queries keep their eight.
    conf="$dir/data/postgresql.conf"
    cron_db=${DORVEX_CRON_DATABASE:-postgres}
    [[ "$cron_db" =~ ^[a-z_][a-z0-9_]*$ ]] || { echo "DORVEX_CRON_DATABASE: no database name: $cron_db" >&2; exit 2; }
    for setting in "shared_preload_libraries = 'pg_cron'" "cron.database_name = '$cron_db'" \
                   "cron.use_background_workers = on" "max_worker_processes = 16"; do
        key=${setting%% = *}
        if as_owner grep -q "^$key = " "$conf"; then
            as_owner sed -i "s|^$key = .*|$setting|" "$conf"
        else
            echo "$setting" | as_owner tee -a "$conf" >/dev/null
        fi
    done
    if as_owner "$bin/pg_ctl" -D "$dir/data" status >/dev/null 2>&1; then exit 0; fi
    as_owner env GLIBC_TUNABLES="${GLIBC_TUNABLES:+$GLIBC_TUNABLES:}$heap_limits" \
        "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 start >/dev/null ||
        { tail -20 "$dir/server.log" >&2; exit 1; }
    ;;
start-any)
    for _ in 1 2 3 4 5 6 7 8; do
        port=$((20000 + RANDOM % 30000))
        [ -f "$dir/data/postgresql.conf" ] && sed -i "s/^port = .*/port = $port/" "$dir/data/postgresql.conf"
        if "$0" start "$dir" "$port" 2>"$dir/start.err"; then
            sed -n 's/^port = //p' "$dir/data/postgresql.conf" | tail -1
            exit 0
        fi
    done
    cat "$dir/start.err" >&2
    exit 1
    ;;
stop)
    [ -f "$dir/data/PG_VERSION" ] || exit 0
    as_owner "$bin/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null 2>&1 || true
    ;;
*) echo "usage: pg.sh start DIR PORT | stop DIR" >&2; exit 2 ;;
esac
