#!/usr/bin/env bash
# A picture of the main window with its tree menu, logged in as the demo administrator, on a
# throwaway demo database and a virtual X display.
#   scripts/screenshot.sh [OUT.png]      (default: build/mainwindow.png)
# The administrator's password is made up for this run only; it reaches the program through a
# file readable by this user alone, which the test-only build dorvex_shot types into the login dialog.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"

build=${DORVEX_BUILD_DIR:-$root/build}
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "${DORVEX_JOBS:-$(nproc)}" --target dorvex_shot dorvexdb
out=$(realpath -m "${1:-$build/mainwindow.png}")

tmp=$(mktemp -d /tmp/dorvex-shot.XXXXXX)
# As root the cluster runs as postgres, which must reach its folder inside this one.
if [ "$(id -u)" -eq 0 ]; then chown postgres: "$tmp"; fi
cleanup() { "$root/scripts/pg.sh" stop "$tmp/pg" || true; rm -rf "$tmp"; }
trap cleanup EXIT

port=$("$root/scripts/pg.sh" start-any "$tmp/pg")
sock="$tmp/pg/run"
dsn="host=$sock port=$port user=dxsuper dbname=dorvex"

secret() { head -c 18 /dev/urandom | od -An -tx1 | tr -d ' \n'; }
pass=$(secret | cut -c1-8 | tr a-z A-Z)
psql -q -X -h "$sock" -p "$port" -U dxsuper -d postgres -c "CREATE DATABASE dorvex" >/dev/null
"$build/dorvexdb" --dsn "$dsn" upgrade >/dev/null
"$build/dorvexdb" --dsn "$dsn" demo >/dev/null
DORVEX_PASSWORD="$pass" "$build/dorvexdb" --dsn "$dsn" set-password ADMIN >/dev/null

# The program with its own settings and Login.ini, so no other installation is touched.
app="$tmp/app"
(
    umask 077
    mkdir -p "$app"
    cp "$build/dorvex_shot" "$app/dorvex"
    printf '[Database]\nHost=127.0.0.1\nName=dorvex\n\n[Admin]\nUserId=ADMIN\n' >"$app/Dorvex.conf"
    printf '[SET]\r\nPORT=%s\r\nVERSION=202501150\r\n' "$port" >"$app/Login.ini"
    printf 'ADMIN\n%s\n' "$pass" >"$app/shot-login"
)

export DORVEX_SHOT_LOGIN_FILE="$app/shot-login" SHOT_OUT="$out" SHOT_APP="$app"
unset QT_QPA_PLATFORM
mkdir -p "$(dirname "$out")"
rm -f "$out"
xvfb-run -a -s "-screen 0 1280x800x24" bash -c '
    cd "$SHOT_APP"
    ./dorvex >"$SHOT_APP/run.log" 2>&1 &
    pid=$!
    # Login, tree and style need a moment; the frame is maximised over the whole screen.
    sleep 8
    import -window root "$SHOT_OUT"
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
'
[ -s "$out" ] || { echo "no picture taken" >&2; cat "$app/run.log" >&2; exit 1; }
echo "$out"
