# What the database tests that run several sessions share, sourced with the prefix of their
# database's name:  . "$(dirname "$0")/support/sessions.sh" t_name
#   db, work      a database of the test's own, copied from the test template, and a scratch folder;
#                 both go when the test ends
#   q ARGS        psql as the superuser, unaligned, stopping on the first error
#   check D E A   a TAP line for description D: ok when the actual A equals the expected E
#   as_user       the statement that makes a session the plain staff user's
#   wait_blocked M  waits until a session running a statement that holds M waits for a lock
: "${DORVEX_TEST_PGSOCKET:?run the tests through scripts/test.sh}"
: "${DORVEX_TEST_PGPORT:?}" "${DORVEX_TEST_TEMPLATE:?}"
db="${1:?prefix of the database name}_$$"
work=$(mktemp -d)
q() { psql -q -X -At -v ON_ERROR_STOP=1 -h "$DORVEX_TEST_PGSOCKET" -p "$DORVEX_TEST_PGPORT" -U dxsuper "$@"; }
cleanup() { q -d postgres -c "DROP DATABASE IF EXISTS $db" >/dev/null 2>&1 || true; rm -rf "$work"; }
trap cleanup EXIT
q -d postgres -c "CREATE DATABASE $db TEMPLATE $DORVEX_TEST_TEMPLATE"
fail=0
check() { # description expected actual
    if [ "$2" = "$3" ]; then echo "ok - $1"; else echo "not ok - $1: expected [$2], got [$3]"; fail=1; fi
}
# shellcheck disable=SC2034
as_user="SET SESSION AUTHORIZATION dxu_vt0001"
wait_blocked() { # marker
    for _ in $(seq 200); do
        [ "$(q -d "$db" -c "SELECT count(*) FROM pg_stat_activity WHERE query LIKE '%$1%' AND wait_event_type = 'Lock' AND datname = current_database()
                             AND pid <> pg_backend_pid()")" -ge 1 ] && return 0
        sleep 0.05
    done
    echo "# no session waited for $1"; fail=1
}
