#!/usr/bin/env bash
# The README check against small READMEs: what must pass, and each fault it must find.
set -uo pipefail
check=$(cd "$(dirname "$0")/../.." && pwd)/scripts/check-readme.sh
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/scripts" "$tmp/.ci"
printf '#!/bin/sh\n' >"$tmp/scripts/run.sh"
printf '#!/bin/sh\n' >"$tmp/.ci/run"
printf '#!/bin/sh\n' >"$tmp/scripts/plain.sh"
chmod +x "$tmp/scripts/run.sh" "$tmp/.ci/run"

failures=0
# name | expected exit code | text the error must hold | README body (printf format)
while IFS='|' read -r name rc want body; do
    printf "$body" >"$tmp/README.md"
    out=$("$check" "$tmp/README.md" 2>&1)
    got=$?
    if [ "$got" != "$rc" ] || { [ -n "$want" ] && [[ "$out" != *"$want"* ]]; } ||
        { [ "$rc" = 0 ] && [ -n "$out" ]; }; then
        echo "FAIL $name: exit $got (want $rc), output: $out"
        failures=$((failures + 1))
    else
        echo "ok   $name"
    fi
done <<'CASES'
good blocks and prose|0||# T\n\nRun `scripts/run.sh` or `.ci/run`:\n\n```sh\ngit clone /x dorvex && cd dorvex\nDORVEX_JOBS=3 scripts/run.sh -R x\nsudo ./scripts/run.sh\n```\n\n```ini\n[Database]\nHost=<anything>\n```\n\n- a list\n\n    with an indented continuation\n
placeholder that is a redirection|1|README.md:3: this block does not parse|# T\n\n```\nscripts/run.sh <file>\n```\n
unclosed quote|1|does not parse|# T\n\n```bash\necho "x\n```\n
script missing in a block|1|README.md:5: scripts/gone.sh is no executable file|# T\n\n```sh\nscripts/run.sh\nscripts/gone.sh stop\n```\n
script not executable after &&|1|scripts/plain.sh is no executable file|# T\n\n```sh\ncd . && scripts/plain.sh\n```\n
script missing in the prose|1|README.md:2: scripts/old.sh is no executable script|# T\nSee `scripts/old.sh`.\n
indented block|1|README.md:3: indented code block|# T\n\n    scripts/run.sh\n
fence left open|1|without its closing fence|# T\n\n```sh\nscripts/run.sh\n
CASES
exit $((failures > 0))
