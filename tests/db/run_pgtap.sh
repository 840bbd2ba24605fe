#!/usr/bin/env bash
# Runs the database's own tests (pgTAP files of this folder) with pg_prove against a copy of the
# test template made for this run; the copy gets the pgtap extension and is dropped afterwards.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
: "${DORVEX_TEST_PGSOCKET:?run the tests through scripts/test.sh}"
: "${DORVEX_TEST_PGPORT:?}" "${DORVEX_TEST_TEMPLATE:?}"
db="t_pgtap_$$"
psql_super() { psql -q -X -v ON_ERROR_STOP=1 -h "$DORVEX_TEST_PGSOCKET" -p "$DORVEX_TEST_PGPORT" -U dxsuper "$@"; }
psql_super -d postgres -c "CREATE DATABASE $db TEMPLATE $DORVEX_TEST_TEMPLATE"
trap 'psql_super -d postgres -c "DROP DATABASE IF EXISTS $db" >/dev/null 2>&1 || true' EXIT
psql_super -d "$db" -c "CREATE EXTENSION pgtap"
cd "$here"
pg_prove --failures -h "$DORVEX_TEST_PGSOCKET" -p "$DORVEX_TEST_PGPORT" -U dxsuper -d "$db" ${1:-*.sql}
