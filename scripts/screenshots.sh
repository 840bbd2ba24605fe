#!/usr/bin/env bash
# Pictures of the screens and their dialogs with demo data, into build/screenshots/ (or the
# folder DORVEX_SCREENSHOT_DIR names). The screenshot tool dorvex_screens opens each one
# offscreen on a throwaway cluster that holds the schema and the demo data, as the tests do.
#   scripts/screenshots.sh [--gtest_filter=...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"

build=${DORVEX_BUILD_DIR:-$root/build}
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "${DORVEX_JOBS:-$(nproc)}" --target dorvex_screens dorvexdb
out=$(realpath -m "${DORVEX_SCREENSHOT_DIR:-$build/screenshots}")

tmp=$(mktemp -d /tmp/dorvex-screens.XXXXXX)
# As root the cluster runs as postgres, which must reach its folder inside this one.
if [ "$(id -u)" -eq 0 ]; then chown postgres: "$tmp"; fi
cleanup() { "$root/scripts/pg.sh" stop "$tmp/pg" || true; rm -rf "$tmp"; }
trap cleanup EXIT

port=$("$root/scripts/pg.sh" start-any "$tmp/pg")
export DORVEX_TEST_PGSOCKET="$tmp/pg/run" DORVEX_TEST_PGPORT="$port" DORVEX_TEST_TEMPLATE=dorvex_tmpl
export DORVEX_TEST_ADMIN_ID=ADMIN
# Made up for this run only.
DORVEX_TEST_ADMIN_PASSWORD="T$(head -c 9 /dev/urandom | od -An -tx1 | tr -d ' \n' | cut -c1-7)"
DORVEX_TEST_GATE_PASSWORD="$(head -c 18 /dev/urandom | od -An -tx1 | tr -d ' \n')"
export DORVEX_TEST_ADMIN_PASSWORD DORVEX_TEST_GATE_PASSWORD

dsn="host=$DORVEX_TEST_PGSOCKET port=$port user=dxsuper dbname=$DORVEX_TEST_TEMPLATE"
psql -q -X -h "$DORVEX_TEST_PGSOCKET" -p "$port" -U dxsuper -d postgres \
    -c "CREATE DATABASE $DORVEX_TEST_TEMPLATE" >/dev/null
DORVEX_GATE_PASSWORD="$DORVEX_TEST_GATE_PASSWORD" "$build/dorvexdb" --dsn "$dsn" upgrade >/dev/null
"$build/dorvexdb" --dsn "$dsn" demo >/dev/null
DORVEX_PASSWORD="$DORVEX_TEST_ADMIN_PASSWORD" "$build/dorvexdb" --dsn "$dsn" set-password ADMIN >/dev/null

export QT_QPA_PLATFORM=offscreen DORVEX_SCREENSHOT_DIR="$out"
mkdir -p "$out"
"$build/dorvex_screens" --gtest_color=no "$@"
ls -l "$out"
