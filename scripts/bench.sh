#!/usr/bin/env bash
# Builds the benchmarks (RelWithDebInfo, like the tests) and runs every one on a throwaway
# PostgreSQL cluster, then prints the table of their goal lines and, last, the goals missed (a
# goal missed or a benchmark that failed makes the exit code 1).
#   scripts/bench.sh [ROWS...]   row counts to run the benchmarks over rows at (by default 100000,
#                                and those whose goals name 1,000,000 rows at that too); the others,
#                                whose argument counts lines, slips, scans or movements, run once at
#                                their own size
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"

build=${DORVEX_BUILD_DIR:-$root/build}
jobs=${DORVEX_JOBS:-$(nproc)}
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDORVEX_BENCH=ON >/dev/null
benches=$(cd "$root/bench" && ls *.cpp | sed 's/\.cpp$//; s/^/bench_/')
# shellcheck disable=SC2086
cmake --build "$build" -j "$jobs" --target $benches dorvexdb

tmp=$(mktemp -d /tmp/dorvex-bench.XXXXXX)
# As root the cluster runs as postgres, which must reach its folder inside this one.
if [ "$(id -u)" -eq 0 ]; then chown postgres: "$tmp"; fi
cleanup() { "$root/scripts/pg.sh" stop "$tmp/pg" || true; rm -rf "$tmp"; }
trap cleanup EXIT

port=$("$root/scripts/pg.sh" start-any "$tmp/pg")
psql -q -X -h "$tmp/pg/run" -p "$port" -U dxsuper -d postgres -c "CREATE DATABASE dorvex_bench" >/dev/null
export DORVEX_BENCH_DSN="host=$tmp/pg/run port=$port user=dxsuper dbname=dorvex_bench"
# The schema and the demo data, which the benchmarks over documents and stock start from.
"$build/dorvexdb" --dsn "$DORVEX_BENCH_DSN" upgrade >/dev/null
"$build/dorvexdb" --dsn "$DORVEX_BENCH_DSN" demo >/dev/null
export QT_QPA_PLATFORM=offscreen

# The benchmarks whose first argument is a number of rows; the others take their own sizes.
row_benches="bench_middleware_read bench_grid_load bench_export_rows bench_report_pdf"
runs=()
for b in $benches; do
    case " $row_benches " in
    *" $b "*)
        if [ $# -gt 0 ]; then
            for rows in "$@"; do runs+=("$b $rows"); done
        else
            runs+=("$b 100000")
            case $b in bench_middleware_read | bench_export_rows) runs+=("$b 1000000") ;; esac
        fi
        ;;
    *) runs+=("$b") ;;
    esac
done
goals=$tmp/goals
missed=$tmp/missed
: >"$goals"
: >"$missed"
# A goal line: "name: project X unit, baseline Y unit, ratio R (goal <= G)" (or >=), judged on the
# ratio as printed; or a count against its limit, "name: count X unit, limit L unit (goal <= L)".
ratio_line='^[^:]+: project .*, baseline .*, ratio ([0-9.]+|none) \(goal [<>]= [0-9.]+\)$'
count_line='^[^:]+: count [0-9.]+ .*, limit .* \(goal <= [0-9.]+\)$'
for run in "${runs[@]}"; do
    read -r b rows <<<"$run"
    echo "== $b ${rows:-}"
    rc=0
    # shellcheck disable=SC2086
    "$build/$b" ${rows:-} | tee "$tmp/out" || rc=$?
    grep -E "$ratio_line|$count_line" "$tmp/out" >"$tmp/lines" || true
    cat "$tmp/lines" >>"$goals"
    awk '
        / ratio none \(goal / { print; next }
        / ratio [0-9.]+ \(goal / {
            match($0, / ratio [0-9.]+ \(goal [<>]= [0-9.]+\)$/)
            split(substr($0, RSTART + 1, RLENGTH - 2), f, " ")
            r = f[2] + 0; g = f[5] + 0
            if ((f[4] == "<=" && r > g) || (f[4] == ">=" && r < g)) print
            next
        }
        / count [0-9.]+ / {
            match($0, / count [0-9.]+ /); c = substr($0, RSTART + 7, RLENGTH - 8) + 0
            match($0, /\(goal <= [0-9.]+\)$/); l = substr($0, RSTART + 9, RLENGTH - 10) + 0
            if (c > l) print
        }' "$tmp/lines" >>"$missed"
    # A run that fails (3 is a missed goal, listed above) or prints no goal line has not measured.
    if { [ "$rc" -ne 0 ] && [ "$rc" -ne 3 ]; } || [ ! -s "$tmp/lines" ]; then
        echo "$b ${rows:-}: failed (exit $rc), goals not measured" >>"$missed"
    fi
done
echo
echo "== goals"
cat "$goals"
echo
if [ -s "$missed" ]; then
    echo "== missed goals ($(wc -l <"$missed"))"
    cat "$missed"
    exit 1
fi
echo "== every goal met"
