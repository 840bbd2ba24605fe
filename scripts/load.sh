#!/usr/bin/env bash
# The floor of fifty stations on one server, measured with pgbench on a throwaway cluster with
# durable commits: 30 stations scanning at the inspection screen (30 scans a second), 10 listing
# the day's slips, 5 confirming slips and 5 asking the stock box (5 a second), for 60 seconds,
# over the statements and procedures the screens send (scripts/load/*.sql). The data: 300
# publishers, 200 users and ten years of outbound slips (LINES slip lines, default 2,200,000), and
# one large publisher with 42,000 open slips (its day and backlog, its best-seller on every one),
# whose stock box and day's list are two in five of those kinds' asks.
# The baseline is the same statements sent by one station alone on the same data, at the pace its
# kind has on the floor. Then the rows are checked against the transactions completed and the
# balances against the ledger.
#
# A station's first transaction is left out of the percentiles, on both sides, and a transaction
# that fell due while it ran is timed from its end; a line a kind says what those took. At login the
# client sends only its own look-ups (the user's row, the login log, the menu and rights), none of
# these statements: a station's first transaction is its screen opening. The inspection screen
# readies its scan look-ups when it opens (each asked once matching nothing, which parses and plans
# it over the book view), so a scanning station's first transaction is that opening (scan.sql) and
# its first scan, the scan row's first insert included, is counted like every other.
# The other kinds' first transaction is their first statement on a new backend.
#
#   scripts/load.sh [--dir DBDIR] [--scripts DIR] [LINES]
#
# --dir: the db/ folder to apply (default the checkout's); --scripts: the pgbench scripts (default
# scripts/load). DORVEX_LOAD_SECONDS changes the length of the run. Prints one goal line a kind,
#   load scan p99: project X ms, baseline Y ms, ratio R (goal <= G)
# then the floor's own limits and the checks; a missed goal or a failed check ends with status 1.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dbdir=$root/db
scripts=$root/scripts/load
lines=2200000
while [ $# -gt 0 ]; do
    case "$1" in
    --dir) dbdir=$(cd "$2" && pwd); shift 2 ;;
    --scripts) scripts=$(cd "$2" && pwd); shift 2 ;;
    *) lines=$1; shift ;;
    esac
done
case "$lines" in '' | *[!0-9]*) echo "load.sh: LINES must be a number" >&2; exit 2 ;; esac
[ "$lines" -ge 1000 ] || { echo "load.sh: at least 1000 slip lines" >&2; exit 2; }
seconds=${DORVEX_LOAD_SECONDS:-60}
"$root/scripts/deps.sh"
command -v pgbench >/dev/null || { echo "load.sh: pgbench (postgresql-client) is missing" >&2; exit 1; }

build=${DORVEX_BUILD_DIR:-$root/build}
if [ ! -x "$build/dorvexdb" ]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build "$build" -j "${DORVEX_JOBS:-$(nproc)}" --target dorvexdb
fi

tmp=$(mktemp -d /tmp/dorvex-load.XXXXXX)
if [ "$(id -u)" -eq 0 ]; then chown postgres: "$tmp"; fi
cleanup() { "$root/scripts/pg.sh" stop "$tmp/pg" || true; rm -rf "$tmp"; }
trap cleanup EXIT

# The test cluster's settings, then durable commits and the memory of a real server.
port=$("$root/scripts/pg.sh" start-any "$tmp/pg")
"$root/scripts/pg.sh" stop "$tmp/pg"
if [ "$(id -u)" -eq 0 ]; then conf() { runuser -u postgres -- tee -a "$tmp/pg/data/postgresql.conf" >/dev/null; }
else conf() { cat >>"$tmp/pg/data/postgresql.conf"; }; fi
conf <<CONF
fsync = on
synchronous_commit = on
full_page_writes = on
shared_buffers = 1GB
max_wal_size = 4GB
CONF
"$root/scripts/pg.sh" start "$tmp/pg" "$port"

sock=$tmp/pg/run
db=dorvex_load
psql_super() { psql -q -X -v ON_ERROR_STOP=1 -h "$sock" -p "$port" -U dxsuper "$@"; }
psql_super -d postgres -c "CREATE DATABASE $db"
dsn="host=$sock port=$port user=dxsuper dbname=$db"
"$build/dorvexdb" --dsn "$dsn" --dir "$dbdir" upgrade >/dev/null
"$build/dorvexdb" --dsn "$dsn" --dir "$dbdir" demo >/dev/null

today=$(TZ=Asia/Seoul date +%Y%m%d)
start=$(date +%s)
psql_super -d "$db" -v lines="$lines" -v today="$today" -f "$scripts/fixture.sql"
# The stations log in as the staff user LD0001 (over the socket, which trusts the cluster's users).
DORVEX_PASSWORD="L$(head -c 9 /dev/urandom | od -An -tx1 | tr -d ' \n')" \
    "$build/dorvexdb" --dsn "$dsn" --dir "$dbdir" set-password LD0001 >/dev/null
# Every user's role has a connection limit; the fifty stations here share one user, so its limit
# goes for this throwaway cluster.
psql_super -d "$db" -c "ALTER ROLE dxu_ld0001 CONNECTION LIMIT -1"
# The fixture's pages go to disk now: otherwise the checkpoint after the bulk load writes them
# during the measured minute, which a floor working for years never sees.
psql_super -d "$db" -c "CHECKPOINT"
echo "load.sh: fixture of $lines slip lines built in $(( $(date +%s) - start )) s"

# pgbench KIND CLIENTS RATE SECONDS|-tN: one kind's stations; per-transaction log in $tmp/KIND.*
bench() {
    local kind=$1 clients=$2 rate=$3 length=$4 prefix=$5
    local args=(-n -M prepared -c "$clients" -j "$clients" -f "$scripts/$kind.sql" -D today="$today" -D opened=0
                -l --log-prefix="$tmp/$prefix")
    [ "$rate" != 0 ] && args+=(-R "$rate")
    case "$length" in -t*) args+=("$length") ;; *) args+=(-T "$length") ;; esac
    pgbench "${args[@]}" -h "$sock" -p "$port" -U dxu_ld0001 "$db" >"$tmp/$prefix.out" 2>&1 || {
        cat "$tmp/$prefix.out" >&2
        return 1
    }
}
done_count() { sed -n 's/^number of transactions actually processed: \([0-9]*\).*/\1/p' "$tmp/$1.out"; }
# times PREFIX [login]: the logged transaction times in ms, each station's first left out (or,
# with "login", only those). A log line: client, transaction, elapsed us, script, end s, end us[, lag].
times() {
    awk -v want="${2:-}" '
        { done = $5 + $6 / 1e6; start = done - $3 / 1e6; key = FILENAME SUBSEP $1 }
        !(key in login) { login[key] = done; if (want == "login") printf "%.3f\n", $3 / 1000; next }
        want != "login" { if (login[key] > start) start = login[key]; printf "%.3f\n", (done - start) * 1000 }
    ' "$tmp/$1".[0-9]*
}
# PCT PREFIX [login]: the percentile of those times, in ms.
pct() {
    times "$2" "${3:-}" | sort -n |
        awk -v p="$1" '{ v[NR] = $1 } END { if (NR == 0) { print "0"; exit } i = int((NR * p + 99) / 100); if (i < 1) i = 1; printf "%.1f\n", v[i] }'
}

# One station alone, each kind in turn, on the same data, at the kind's pace on the floor: a
# backend woken for each transaction is slower than one kept busy, and the floor's stations wait
# between transactions too.
bench scan 1 30 -t301 base_scan
bench list 1 2 -t21 base_list
bench confirm 1 1 -t31 base_confirm
bench stock 1 5 -t151 base_stock

# The floor: every kind at once, paced. A day's list and a confirmation every 5 s a station.
bench scan 30 30 "$seconds" scan &
p1=$!
bench list 10 2 "$seconds" list &
p2=$!
bench confirm 5 1 "$seconds" confirm &
p3=$!
bench stock 5 5 "$seconds" stock &
p4=$!
failed=0
for p in $p1 $p2 $p3 $p4; do wait "$p" || failed=1; done

# Every scanning station's first transaction opened the screen and wrote no scan row.
scans=$(( $(done_count base_scan) - 1 + $(done_count scan) - 30 ))
confirms=$(( $(done_count base_confirm) + $(done_count confirm) ))
psql_super -d "$db" -v today="$today" -v scans="$scans" -v confirms="$confirms" -f "$scripts/check.sql" >"$tmp/check.out"
check() { sed -n "s/^$1|//p" "$tmp/check.out"; }

missed=()
goal() { # NAME PROJECT BASELINE GOAL
    local r
    r=$(awk -v a="$2" -v b="$3" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }')
    echo "$1: project $2 ms, baseline $3 ms, ratio $r (goal <= $4)"
    awk -v r="$r" -v g="$4" 'BEGIN { exit !(r <= g) }' || missed+=("$1")
}
floor() { # NAME VALUE LIMIT
    echo "$1: $2 ms (goal <= $3 ms)"
    awk -v v="$2" -v g="$3" 'BEGIN { exit !(v <= g) }' || missed+=("$1")
}
echo "load.sh: $lines slip lines, 50 stations for $seconds s, durable commits"
for k in scan list confirm stock; do
    echo "  $k: $(done_count "$k") transactions, p50 $(pct 50 "$k") ms, p95 $(pct 95 "$k") ms, p99 $(pct 99 "$k") ms;" \
         "one station: p50 $(pct 50 "base_$k") ms, p99 $(pct 99 "base_$k") ms"
    echo "  $k first transactions (left out): $(times "$k" login | wc -l) stations, p50 $(pct 50 "$k" login) ms," \
         "max $(pct 100 "$k" login) ms"
done
goal "load scan p99" "$(pct 99 scan)" "$(pct 99 base_scan)" 3
goal "load list p95" "$(pct 95 list)" "$(pct 95 base_list)" 3
goal "load confirm p99" "$(pct 99 confirm)" "$(pct 99 base_confirm)" 3
goal "load stock box p99" "$(pct 99 stock)" "$(pct 99 base_stock)" 3
floor "load scan p99 floor" "$(pct 99 scan)" 50
floor "load stock box p99 floor" "$(pct 99 stock)" 50
floor "load list p95 floor" "$(pct 95 list)" 300
floor "load confirm p99 floor" "$(pct 99 confirm)" 200
echo "load scans: $scans completed, $(check scan_rows) rows; confirmations: $confirms completed, $(check confirmed) slips confirmed, $(check confirm_ledger_rows) ledger rows"
for c in lost doubled different; do
    echo "load $c: $(check "$c") (goal = 0)"
    [ "$(check "$c")" = 0 ] || missed+=("load $c")
done
[ "$failed" = 0 ] || missed+=("pgbench reported an error")
if [ ${#missed[@]} -gt 0 ]; then
    printf 'load.sh: missed: %s\n' "${missed[@]}"
    exit 1
fi
echo "load.sh: every goal met"
