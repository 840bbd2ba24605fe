#!/usr/bin/env bash
# Renders the screens that have a screenshot hook, with demo data, into build/screenshots/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${DORVEX_BUILD_DIR:-$root/build}
export DORVEX_SCREENSHOT_DIR="$build/screenshots"
"$root/scripts/test.sh" -R 'test_masterdata_(books|publishers|setsloc)|test_admin'
ls -l "$DORVEX_SCREENSHOT_DIR"
