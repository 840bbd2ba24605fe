#!/usr/bin/env bash
# Builds everything and runs every test against a throwaway PostgreSQL cluster.
# --sanitize (what CI runs): one build, made with AddressSanitizer and UndefinedBehaviorSanitizer
# (in <build>-sanitize), makes everything (the program, the database tool and the benchmarks as
# well as the tests) and the tests run there once, against the same cluster; any report fails the
# run. No plain build is made then: every source is compiled once.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
"$root/scripts/check-readme.sh"

sanitize=0
if [ "${1:-}" = "--sanitize" ]; then
    sanitize=1
    shift
fi

build=${DORVEX_BUILD_DIR:-$root/build}
jobs=${DORVEX_JOBS:-$(nproc)}
# Both builds take a compiler warning for an error: the build is kept free of them, and a new one
# fails the run rather than scrolling past. The setting stays in the build folder's cache.
werror=-DCMAKE_COMPILE_WARNING_AS_ERROR=ON
start=$(date +%s)
if [ "$sanitize" -eq 0 ]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$werror" >/dev/null
    cmake --build "$build" -j "$jobs"
    echo "test.sh: plain build took $(( $(date +%s) - start )) s"
    made=$build
else
    made="$build-sanitize"
    # -O1 without debug information costs about what the plain build would; line tables
    # (DORVEX_SANITIZE_FLAGS="-O1 -g1") make it dearer. Reports name the functions either way.
    flags=${DORVEX_SANITIZE_FLAGS:--O1 -g0}
    cmake -S "$root" -B "$made" -G Ninja -DCMAKE_BUILD_TYPE=Sanitize \
        -DCMAKE_C_FLAGS_SANITIZE="$flags" -DCMAKE_CXX_FLAGS_SANITIZE="$flags" \
        -DDORVEX_SANITIZE=ON -DDORVEX_BENCH=ON "$werror" >/dev/null
    cmake --build "$made" -j "$jobs" --target all dx_programs
    echo "test.sh: sanitizer build took $(( $(date +%s) - start )) s"
    # Leak reports are left out: the platform libraries keep caches for the life of the process.
    export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=0:strict_init_order=1:detect_stack_use_after_return=1"
    export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
fi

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
export DORVEX_TEST_ADMIN_PASSWORD
# The plain staff user and the publisher user the privilege test logs in as.
export DORVEX_TEST_STAFF_ID=VT0003 DORVEX_TEST_PUB_ID=HB0002
DORVEX_TEST_STAFF_PASSWORD="S$(head -c 9 /dev/urandom | od -An -tx1 | tr -d ' \n' | cut -c1-7 | tr a-f A-F)"
DORVEX_TEST_PUB_PASSWORD="P$(head -c 9 /dev/urandom | od -An -tx1 | tr -d ' \n' | cut -c1-7 | tr a-f A-F)"
export DORVEX_TEST_STAFF_PASSWORD DORVEX_TEST_PUB_PASSWORD

dsn="host=$DORVEX_TEST_PGSOCKET port=$port user=dxsuper dbname=$DORVEX_TEST_TEMPLATE"
psql -q -X -h "$DORVEX_TEST_PGSOCKET" -p "$port" -U dxsuper -d postgres \
    -c "CREATE DATABASE $DORVEX_TEST_TEMPLATE" >/dev/null
"$made/dorvexdb" --dsn "$dsn" upgrade
"$made/dorvexdb" --dsn "$dsn" demo
DORVEX_PASSWORD="$DORVEX_TEST_ADMIN_PASSWORD" "$made/dorvexdb" --dsn "$dsn" set-password ADMIN
DORVEX_PASSWORD="$DORVEX_TEST_STAFF_PASSWORD" "$made/dorvexdb" --dsn "$dsn" set-password "$DORVEX_TEST_STAFF_ID"
DORVEX_PASSWORD="$DORVEX_TEST_PUB_PASSWORD" "$made/dorvexdb" --dsn "$dsn" set-password "$DORVEX_TEST_PUB_ID"

export QT_QPA_PLATFORM=offscreen
start=$(date +%s)
(cd "$made" && ctest --output-on-failure -j "$jobs" "$@")
if [ "$sanitize" -eq 0 ]; then
    echo "test.sh: plain tests took $(( $(date +%s) - start )) s"
else
    echo "test.sh: sanitizer tests took $(( $(date +%s) - start )) s"
fi
