#!/usr/bin/env bash
# Builds everything and runs every test against a throwaway PostgreSQL cluster.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"

build=${DORVEX_BUILD_DIR:-$root/build}
jobs=${DORVEX_JOBS:-$(nproc)}
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$jobs"

tmp=$(mktemp -d /tmp/dorvex-test.XXXXXX)
# As root the cluster runs as postgres, which must reach its folder inside this one.
if [ "$(id -u)" -eq 0 ]; then chown postgres: "$tmp"; fi
cleanup() { "$root/scripts/pg.sh" stop "$tmp/pg" || true; rm -rf "$tmp"; }
trap cleanup EXIT

port=$("$root/scripts/pg.sh" start-any "$tmp/pg")

export DORVEX_TEST_PGSOCKET="$tmp/pg/run"
export DORVEX_TEST_PGPORT="$port"
export DORVEX_TEST_TEMPLATE=dorvex_tmpl
export DORVEX_TEST_ADMIN_ID=ADMIN
DORVEX_TEST_ADMIN_PASSWORD="T$(head -c 9 /dev/urandom | od -An -tx1 | tr -d ' \n' | cut -c1-7)"
DORVEX_TEST_GATE_PASSWORD="$(head -c 18 /dev/urandom | od -An -tx1 | tr -d ' \n')"
export DORVEX_TEST_ADMIN_PASSWORD DORVEX_TEST_GATE_PASSWORD
# The plain staff user and the publisher user the privilege test logs in as.
export DORVEX_TEST_STAFF_ID=VT0003 DORVEX_TEST_PUB_ID=HB0002
DORVEX_TEST_STAFF_PASSWORD="S$(head -c 9 /dev/urandom | od -An -tx1 | tr -d ' \n' | cut -c1-7 | tr a-f A-F)"
DORVEX_TEST_PUB_PASSWORD="P$(head -c 9 /dev/urandom | od -An -tx1 | tr -d ' \n' | cut -c1-7 | tr a-f A-F)"
export DORVEX_TEST_STAFF_PASSWORD DORVEX_TEST_PUB_PASSWORD

dsn="host=$DORVEX_TEST_PGSOCKET port=$port user=dxsuper dbname=$DORVEX_TEST_TEMPLATE"
psql -q -X -h "$DORVEX_TEST_PGSOCKET" -p "$port" -U dxsuper -d postgres \
    -c "CREATE DATABASE $DORVEX_TEST_TEMPLATE" >/dev/null
DORVEX_GATE_PASSWORD="$DORVEX_TEST_GATE_PASSWORD" "$build/dorvexdb" --dsn "$dsn" upgrade
"$build/dorvexdb" --dsn "$dsn" demo
DORVEX_PASSWORD="$DORVEX_TEST_ADMIN_PASSWORD" "$build/dorvexdb" --dsn "$dsn" set-password ADMIN
DORVEX_PASSWORD="$DORVEX_TEST_STAFF_PASSWORD" "$build/dorvexdb" --dsn "$dsn" set-password "$DORVEX_TEST_STAFF_ID"
DORVEX_PASSWORD="$DORVEX_TEST_PUB_PASSWORD" "$build/dorvexdb" --dsn "$dsn" set-password "$DORVEX_TEST_PUB_ID"

export QT_QPA_PLATFORM=offscreen
cd "$build"
ctest --output-on-failure -j "$jobs" "$@"
