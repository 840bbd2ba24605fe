#!/usr/bin/env bash
# Two sessions: a publisher's user calls, in a transaction it keeps open, each procedure that
# locks a document, on another publisher's slip, and is refused; a second session then locks that
# slip at once (NOWAIT), so the refused call held no lock that could stall the other publisher.
set -euo pipefail
: "${DORVEX_TEST_PGSOCKET:?run the tests through scripts/test.sh}"
: "${DORVEX_TEST_PGPORT:?}" "${DORVEX_TEST_TEMPLATE:?}"
db="t_locks_$$"
q() { psql -q -X -At -h "$DORVEX_TEST_PGSOCKET" -p "$DORVEX_TEST_PGPORT" -U dxsuper "$@"; }
cleanup() { q -d postgres -c "DROP DATABASE IF EXISTS $db" >/dev/null 2>&1 || true; }
trap cleanup EXIT
q -v ON_ERROR_STOP=1 -d postgres -c "CREATE DATABASE $db TEMPLATE $DORVEX_TEST_TEMPLATE"
fail=0
check() { # description expected actual
    if [ "$2" = "$3" ]; then echo "ok - $1"; else echo "not ok - $1: expected [$2], got [$3]"; fail=1; fi
}

# The other publisher's slips: one open, one confirmed and inspected; the caller is publisher
# 001002's user. They are the demo's, of the oldest day of its last week (dated back from the
# server's day).
day=$(q -d "$db" -c "SELECT to_char(CURRENT_DATE - 7, 'YYYYMMDD')")
open=CH${day}0010030003
done=CH${day}0010030005
q -v ON_ERROR_STOP=1 -d "$db" -c "UPDATE dx_trx_hdr SET comp_yn = 'Y', end_yn = 'Y' WHERE header_id = '$done'" >/dev/null
calls=(
    "SELECT * FROM dx_doc_state('CH', '$open')"
    "SELECT dx_trx_hdr_comp('$open', 'Y', '001', 'HB0002')"
    "SELECT dx_trx_hdr_comp('$done', 'N', '001', 'HB0002')"
    "SELECT dx_trx_dtl_imsi_ins2('$open', '001003', '$day', '0003', 99, '010030000001', NULL, 1000, 1, 60, 0, 600,
                                 'N', 0, NULL, 'HB0002')"
    "INSERT INTO dx_trx_dtl (header_id, pub_code, trx_date, trx_num, line_num, good_code, qty)
     VALUES ('$open', '001003', '$day', '0003', '0999', '010030000001', 1)"
    "SELECT dx_trx_hdr_update_prs('$open', '00030001', 'HB0002')"
    "SELECT dx_trx_dtl_delete_prs('$open', '0001', 'x', 'HB0002')"
    "SELECT dx_trx_hdr_delete_prs('$open', '001', 'HB0002')"
    "SELECT dx_trx_hdr_update_new('$open', NULL, 'x', NULL, NULL, NULL, NULL, NULL, NULL, NULL, 'HB0002')"
    "SELECT dx_trx_hdr_end_cancel('$done', 'HB0002')"
    "SELECT dx_trx_cnf_change('$done', '0001', 'D', 0)"
    "SELECT pack_hbox_ins('$done', 1, '$open', 1, 0, 0, 0, 'HB0002', '001')"
    "SELECT dx_trx_hdr_copy_new('$open', '001003', '00030001', 'HB0002', '001', '20391201')"
)
for call in "${calls[@]}"; do
    coproc S1 { q -d "$db" 2>/dev/null; }
    s1_pid=$S1_PID  # bash unsets S1_PID once the coprocess ends
    {
        echo "BEGIN;"
        echo "SET SESSION AUTHORIZATION dxu_hb0002;"
        echo "$call;"
        echo '\echo ready'
    } >&"${S1[1]}"
    while read -r line <&"${S1[0]}"; do [ "$line" = ready ] && break; done
    # A call that failed leaves the transaction aborted, which keeps whatever it locked until the
    # rollback: the check is the same.
    got=$(q -d "$db" -c "SET lock_timeout = '2s'" \
            -c "SELECT count(*) FROM (SELECT 1 FROM dx_trx_hdr WHERE header_id IN ('$open', '$done') FOR UPDATE NOWAIT) x" 2>&1 || true)
    check "no lock left by the refused call ${call%%(*}" 2 "$got"
    echo "ROLLBACK;" >&"${S1[1]}"
    exec {S1[1]}>&-
    wait "$s1_pid" 2>/dev/null || true
done
exit $fail
