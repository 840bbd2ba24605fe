#!/usr/bin/env bash
# Runs Dorvex on a local demo database kept in .demo/ of the checkout.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"

build=${DORVEX_BUILD_DIR:-$root/build}
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)" --target dorvex dorvexdb

demo="$root/.demo"
port=${DORVEX_DEMO_PORT:-9988}
mkdir -p "$demo"
chmod 700 "$demo"
if [ "$(id -u)" -eq 0 ]; then chown postgres: "$demo"; fi
"$root/scripts/pg.sh" start "$demo/pg" "$port"
port=$(sed -n 's/^port = //p' "$demo/pg/data/postgresql.conf" | tail -1)
sock="$demo/pg/run"
dsn="host=$sock port=$port user=dxsuper dbname=dorvex"

secret() { head -c 18 /dev/urandom | od -An -tx1 | tr -d ' \n'; }

# The gate role's password lives only in the client's settings file (mode 600).
conf="$build/Dorvex.conf"
gate=
[ -f "$conf" ] && gate=$(sed -n 's/^GatePassword=//p' "$conf")
[ -n "$gate" ] || gate=$(secret)

if ! psql -X -tA -h "$sock" -p "$port" -U dxsuper -d postgres \
        -c "SELECT 1 FROM pg_database WHERE datname = 'dorvex'" | grep -q 1; then
    psql -q -X -h "$sock" -p "$port" -U dxsuper -d postgres -c "CREATE DATABASE dorvex" >/dev/null
    first=1
else
    first=
fi
DORVEX_GATE_PASSWORD="$gate" "$build/dorvexdb" --dsn "$dsn" upgrade
"$build/dorvexdb" --dsn "$dsn" demo

umask 077
cat >"$conf" <<CONF
[Database]
Host=127.0.0.1
Name=dorvex
GateRole=dx_gate
GatePassword=$gate

[Admin]
UserId=ADMIN
CONF
umask 022
ini="$build/Login.ini"
if [ ! -f "$ini" ]; then printf '[SET]\r\nPORT=%s\r\n' "$port" >"$ini"; fi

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
    echo "No display: this machine has no X or Wayland display, so the program cannot open its window." >&2
    echo "The demo database is running on port $port; start the program from a desktop session with:" >&2
    echo "  $build/dorvex" >&2
    exit 1
fi
cd "$build"
exec ./dorvex
