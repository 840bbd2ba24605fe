#!/usr/bin/env bash
# Runs Dorvex on a local demo database kept in .demo/ of the checkout.
#   demo.sh                  build, start the demo database and the program
#   demo.sh dorvexdb ARGS    run the database tool on the demo database (for example
#                            "demo.sh dorvexdb set-password ADMIN")
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

mode=run
if [ $# -gt 0 ]; then
    if [ "$1" = dorvexdb ]; then
        mode=tool
        shift
    else
        echo "usage: $0 [dorvexdb COMMAND ARGS...]" >&2
        exit 2
    fi
fi

"$root/scripts/deps.sh"

build=${DORVEX_BUILD_DIR:-$root/build}
jobs=${DORVEX_JOBS:-$(nproc)}
demo="$root/.demo"
pgconf="$demo/pg/data/postgresql.conf"
if [ "$mode" = tool ] && [ ! -f "$pgconf" ]; then
    echo "There is no demo database yet: run $0 first." >&2
    exit 1
fi

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
if [ "$mode" = tool ]; then
    cmake --build "$build" -j "$jobs" --target dorvexdb
else
    cmake --build "$build" -j "$jobs" --target dorvex dorvexdb
fi

# As root the cluster runs as postgres, which owns its files.
as_pg() {
    if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

# The port: DORVEX_DEMO_PORT when given (also for an existing cluster, which is restarted on
# it), else the cluster's own, else 9988.
current=
[ -f "$pgconf" ] && current=$(sed -n 's/^port = //p' "$pgconf" | tail -1)
port=${DORVEX_DEMO_PORT:-${current:-9988}}
if ! [[ "$port" =~ ^[0-9]{1,5}$ ]] || [ "$port" -lt 1024 ] || [ "$port" -gt 65535 ]; then
    echo "DORVEX_DEMO_PORT must be a port number from 1024 to 65535, not \"$port\"." >&2
    exit 2
fi

# The server's scheduler runs the demo database's jobs: the watchdog of users' transactions.
export DORVEX_CRON_DATABASE=dorvex

mkdir -p "$demo"
chmod 700 "$demo"
if [ "$(id -u)" -eq 0 ]; then chown postgres: "$demo"; fi
if [ "$(id -u)" -eq 0 ] && [ ! -L "$demo/pg" ] && [ ! -f "$demo/pg/data/PG_VERSION" ] && ! as_pg test -w "$demo"; then
    # The postgres account cannot reach the checkout (it lies in a private home folder such as
    # /root's): the cluster lives in that account's own home, and .demo/pg points to it. One left
    # there by a reset (rm -rf .demo) goes first.
    far=/var/lib/postgresql/dorvex-demo/$(printf %s "$root" | md5sum | cut -c1-16)
    if [ -d "$far" ]; then "$root/scripts/pg.sh" stop "$far"; rm -rf "$far"; fi
    mkdir -p "$far"
    chown postgres: "$(dirname "$far")" "$far"
    chmod 700 "$far"
    rm -rf "$demo/pg"
    ln -s "$far" "$demo/pg"
fi
if [ -n "$current" ] && [ "$current" != "$port" ]; then
    "$root/scripts/pg.sh" stop "$demo/pg"
    as_pg sed -i "s/^port = .*/port = $port/" "$(readlink -f "$pgconf")"
    echo "The demo database now listens on port $port (it was $current)."
fi
"$root/scripts/pg.sh" start "$demo/pg" "$port"
sock="$demo/pg/run"
dsn="host=$sock port=$port user=dxsuper dbname=dorvex"

if [ "$mode" = tool ]; then
    exec "$build/dorvexdb" --dsn "$dsn" "$@"
fi

secret() { head -c 18 /dev/urandom | od -An -tx1 | tr -d ' \n'; }

# Sets KEY=VALUE in SECTION of an INI file in place: the first section of the name counts, names
# compare without case, everything else in the file stays as it was (also CRLF line ends). A
# missing key goes after the section's last key, a missing section at the end. With "keep", an
# existing key keeps its value.
ini_set() {
    local file=$1 section=$2 key=$3 value=$4 keep=${5:-}
    local tmp
    [ -f "$file" ] || : >"$file"
    tmp=$(mktemp "$file.XXXXXX")
    awk -v section="$section" -v key="$key" -v value="$value" -v keep="$keep" '
        function trim(s) { gsub(/^[ \t]+|[ \t\r]+$/, "", s); return s }
        BEGIN { inside = 0; done = 0; eol = "\n" }
        NR == 1 && /\r$/ { eol = "\r\n" }
        {
            line = $0; sub(/\r$/, "", line); t = trim(line)
            if (t ~ /^\[.*\]/) {
                if (inside && !done) { flush(); done = 1 }
                name = t; sub(/^\[/, "", name); sub(/\].*$/, "", name)
                inside = !done && tolower(trim(name)) == tolower(section)
                if (inside) seen = 1
                out[++n] = line; last = n; next
            }
            if (inside && !done && t !~ /^[;#]/ && index(t, "=") > 0) {
                k = trim(substr(t, 1, index(t, "=") - 1))
                if (tolower(k) == tolower(key)) {
                    if (keep != "keep") line = k "=" value
                    done = 1
                }
                last = n + 1
            }
            out[++n] = line
        }
        function flush(   i) {
            for (i = n; i > last; --i) out[i + 1] = out[i]
            out[last + 1] = key "=" value; ++n
        }
        END {
            if (inside && !done) { flush(); done = 1 }
            if (!seen) {
                if (n > 0 && out[n] != "") out[++n] = ""
                out[++n] = "[" section "]"; out[++n] = key "=" value
            }
            for (i = 1; i <= n; ++i) printf "%s%s", out[i], eol
        }' "$file" >"$tmp" || { rm -f "$tmp"; return 1; }
    chmod --reference="$file" "$tmp"
    mv "$tmp" "$file"
}

# Only the keys the demo database needs are written to the client's settings file (mode 600);
# whatever else the file holds stays, but for the retired shared login's keys.
conf="$build/Dorvex.conf"

if ! psql -X -tA -h "$sock" -p "$port" -U dxsuper -d postgres \
        -c "SELECT 1 FROM pg_database WHERE datname = 'dorvex'" | grep -q 1; then
    psql -q -X -h "$sock" -p "$port" -U dxsuper -d postgres -c "CREATE DATABASE dorvex" >/dev/null
    first=1
else
    first=
fi
"$build/dorvexdb" --dsn "$dsn" upgrade
"$build/dorvexdb" --dsn "$dsn" demo

(umask 077; [ -f "$conf" ] || : >"$conf")
chmod 600 "$conf"
ini_set "$conf" Database Host 127.0.0.1
ini_set "$conf" Database Name dorvex
sed -i '/^[[:space:]]*Gate\(Role\|Password\)[[:space:]]*=/d' "$conf"
ini_set "$conf" Admin UserId ADMIN
# The closing lines of the demo's bills (made-up values); values set by hand stay.
ini_set "$conf" Bill FirmName "볼탄종합물류" keep
ini_set "$conf" Bill BankAccount "국민은행 000000-00-000000 (예금주 볼탄종합물류)" keep
ini_set "$conf" Bill HeadName "김볼탄" keep
ini_set "$conf" Bill Address "경기도 파주시 회동길 000" keep

# Login.ini belongs to the program; the demo sets the port it listens on and, once, the version
# of the demo's build (there is no update server to take it from).
ini="$build/Login.ini"
[ -f "$ini" ] || printf '[SET]\r\n' >"$ini"
ini_set "$ini" SET PORT "$port"
version=$(psql -X -tA -h "$sock" -p "$port" -U dxsuper -d dorvex \
    -c "SELECT version FROM app_version WHERE app_name = 'Dorvex.exe'")
[ -z "$version" ] || ini_set "$ini" SET VERSION "$version" keep

if [ -n "$first" ]; then
    if [ -n "${DORVEX_ADMIN_PASSWORD:-}" ]; then
        pass=$DORVEX_ADMIN_PASSWORD
    elif [ -t 0 ]; then
        read -r -s -p "Password for the demo administrator ADMIN (empty: generate one): " pass; echo
        [ -n "$pass" ] || pass=$(secret | cut -c1-8 | tr a-z A-Z)
    else
        pass=$(secret | cut -c1-8 | tr a-z A-Z)
    fi
    DORVEX_PASSWORD="$pass" "$build/dorvexdb" --dsn "$dsn" set-password ADMIN
    echo "Demo administrator: user ID ADMIN, password $pass (shown only now; it is not stored here)."
else
    echo "Demo administrator: user ID ADMIN, with the password set on the first run."
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "No display: this machine has no X or Wayland display, so the program cannot open its window."
    echo "The demo database is running on port $port; start the program from a desktop session with:"
    echo "  $build/dorvex"
    exit 0
fi
cd "$build"
exec ./dorvex
