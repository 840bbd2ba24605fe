#!/usr/bin/env bash
# The bound of users' transactions, run by the server's scheduler for this database as an upgrade
# schedules it where the scheduler's database is Dorvex's own (here the test's copy, with short
# limits): a staff user's transaction that holds a row another session waits for, kept alive by
# chained short statements, is ended and the waiting statement goes through within the users' lock
# time-out, while one bounded statement holding the row, or a closing a confirmation queues behind,
# is waited for and kept; a publisher user's transaction that holds nothing but runs past the limit
# is ended, and so is its one long statement with its own statement time-out off, whether another
# user waits for its row or nobody does; the month's bill run in steps, long work that a bill run
# of another station queues behind, is kept; the superuser's transaction, holding a row a user
# waits for past every limit, is not ended.
set -euo pipefail
. "$(dirname "$0")/support/sessions.sh" t_watchdog
job=$db
cleanup() {
    q -d postgres -c "SELECT cron.unschedule('$job') FROM cron.job WHERE jobname = '$job'" >/dev/null 2>&1 || true
    q -d postgres -c "DROP DATABASE IF EXISTS $db WITH (FORCE)" >/dev/null 2>&1 || true
    rm -rf "$work"
}
# The users' own login roles, by password over TCP: the watchdog ends sessions of login roles only.
login() { # user id, password, psql arguments...
    local role=dxu_${1,,} pass=${2^^}
    shift 2
    PGPASSWORD=$pass psql -X -At -h 127.0.0.1 -p "$DORVEX_TEST_PGPORT" -U "$role" -d "$db" "$@"
}
# The same, given up after SECS in case nothing ends it.
login_for() { # secs, user id, password, psql arguments...
    local secs=$1 role=dxu_${2,,} pass=${3^^}
    shift 3
    PGPASSWORD=$pass timeout "$secs" psql -X -At -h 127.0.0.1 -p "$DORVEX_TEST_PGPORT" -U "$role" -d "$db" "$@"
}
# Short statements chained in one transaction: N half-second sleeps after SQL.
chain() { # sql n
    echo "BEGIN;"; echo "$1"
    for _ in $(seq "$2"); do echo "SELECT pg_sleep(0.5);"; done
    echo "COMMIT;"; echo "SELECT 'committed';"
}

# Waits until a session of the role has taken a row lock (a transaction ID) in this database.
holding() { # role
    for _ in $(seq 200); do
        [ "$(q -d "$db" -c "SELECT count(*) FROM pg_locks l JOIN pg_stat_activity a USING (pid)
                             WHERE a.usename = '$1' AND a.datname = current_database()
                               AND l.locktype = 'transactionid' AND a.pid <> pg_backend_pid()")" -ge 1 ] && return 0
        sleep 0.05
    done
    echo "# no session of $1 took its row"; fail=1
}

q -d "$db" -c "UPDATE dx_watchdog_setting SET wait_limit = '2 seconds', xact_limit = '20 seconds', chain_limit = '4 seconds',
                                              held_statement_limit = '9 seconds', statement_limit = '14 seconds'"
# A slip of the publisher's own, for its consignment.
q -d "$db" -c "INSERT INTO dx_trx_hdr (header_id, pub_code, trx_date, trx_num, in_gb, cancel_yn, comp_yn)
               VALUES ('CH203306140010020001', '001002', '20330614', '0001', '1', 'N', 'N')"
q -d postgres -c "SET client_min_messages = warning" -c "CREATE EXTENSION IF NOT EXISTS pg_cron"
q -d postgres -c "SELECT cron.schedule_in_database('$job', '* * * * *', 'SELECT public.dx_watchdog()', '$db')" >/dev/null
# The scheduler starts the first run at the next full minute.
running=0
for _ in $(seq 400); do
    running=$(q -d "$db" -c "SELECT count(*) FROM pg_stat_activity WHERE datname = current_database()
                               AND query LIKE '%dx_watchdog()%' AND pid <> pg_backend_pid()")
    [ "$running" -ge 1 ] && running=1 && break
    sleep 0.25
done
check "the scheduler runs the watchdog" 1 "$running"

row="SELECT 1 FROM dx_pub_mst WHERE pub_code = '001002' FOR UPDATE;"
chain "$row" 60 | login "$DORVEX_TEST_STAFF_ID" "$DORVEX_TEST_STAFF_PASSWORD" >"$work/holder" 2>&1 &
holder=$!
chain "SELECT 1;" 120 | login "$DORVEX_TEST_PUB_ID" "$DORVEX_TEST_PUB_PASSWORD" >"$work/long" 2>&1 &
long=$!
holding "dxu_${DORVEX_TEST_STAFF_ID,,}"
waited=$(q -d "$db" -c "$as_user" -c "SET lock_timeout = '10s'" \
             -c "UPDATE dx_pub_mst SET tel_num2 = tel_num2 WHERE pub_code = '001002' RETURNING 'written'" 2>&1 || true)
check "the waiting user's statement goes through" written "$waited"
wait "$holder" || true
check "the holder's session was ended" 1 "$(grep -c 'terminating connection due to administrator command' "$work/holder" || true)"
check "the holder's transaction was not committed" 0 "$(grep -c committed "$work/holder" || true)"
wait "$long" || true
check "the transaction past the limit was ended" 1 "$(grep -c 'terminating connection due to administrator command' "$work/long" || true)"

# One statement that takes the row and works on past the wait limit (as a closing does) is left to
# its statement time-out: the waiting user gets the row when it ends.
one="WITH l AS MATERIALIZED (SELECT pub_code FROM dx_pub_mst WHERE pub_code = '001002' FOR UPDATE)
     SELECT 'worked' FROM l, pg_sleep(5);"
printf '%s\n' "BEGIN;" "$one" "COMMIT;" "SELECT 'committed';" |
    login "$DORVEX_TEST_STAFF_ID" "$DORVEX_TEST_STAFF_PASSWORD" >"$work/one" 2>&1 &
onepid=$!
holding "dxu_${DORVEX_TEST_STAFF_ID,,}"
waited=$(q -d "$db" -c "$as_user" -c "SET lock_timeout = '10s'" \
             -c "UPDATE dx_pub_mst SET tel_num2 = tel_num2 WHERE pub_code = '001002' RETURNING 'written'" 2>&1 || true)
check "the user waiting behind one long statement gets the row" written "$waited"
wait "$onepid" || true
check "the long statement's work is kept" committed "$(tail -1 "$work/one")"

# The publisher's user keeps a consignment number of the group's day: the staff's consignment for
# another publisher of the group goes in with the next one.
chain "INSERT INTO dx_delivery_tbl (grp_code, deli_ymd, deli_tocode, deli_ordno)
       VALUES ('001', '20330614', '001002', 'CH203306140010020001');" 60 |
    login "$DORVEX_TEST_PUB_ID" "$DORVEX_TEST_PUB_PASSWORD" >"$work/numbers" 2>&1 &
numbers=$!
holding "dxu_${DORVEX_TEST_PUB_ID,,}"
check "another publisher's consignment of the day goes in" 20330614-00002 \
    "$(q -d "$db" -c "$as_user" -c "SET lock_timeout = '10s'" \
         -c "INSERT INTO dx_delivery_tbl (grp_code, deli_ymd, deli_tocode) VALUES ('001', '20330614', '001003')
             RETURNING deli_no" 2>&1 || true)"
wait "$numbers" || true
check "the numbers' holder was ended" 1 "$(grep -c 'terminating connection due to administrator command' "$work/numbers" || true)"

# The publisher's one long statement, its statement time-out off, holds its own slip that staff
# wait for: it is ended after the bound of a statement others wait for, and staff get the slip.
ended() { grep -c 'terminating connection due to administrator command' "$1" || true; }
slip="SELECT 1 FROM dx_trx_hdr WHERE header_id = 'CH203306140010020001'"
printf '%s\n' "SET statement_timeout = 0;" \
    "WITH l AS MATERIALIZED ($slip FOR UPDATE) SELECT 'worked' FROM l, pg_sleep(300);" |
    login_for 120 "$DORVEX_TEST_PUB_ID" "$DORVEX_TEST_PUB_PASSWORD" >"$work/sleeper" 2>&1 &
sleeper=$!
holding "dxu_${DORVEX_TEST_PUB_ID,,}"
check "staff get the slip the publisher's statement held" 1 \
    "$(q -d "$db" -c "$as_user" -c "SET lock_timeout = '60s'" -c "$slip FOR UPDATE" 2>&1 || true)"
wait "$sleeper" || true
check "the publisher's long statement was ended" 1 "$(ended "$work/sleeper")"
# Nobody waits for it: the statement's own bound ends it all the same.
printf '%s\n' "SET statement_timeout = 0;" "SELECT pg_sleep(300);" |
    login_for 120 "$DORVEX_TEST_PUB_ID" "$DORVEX_TEST_PUB_PASSWORD" >"$work/reader" 2>&1 || true
check "a long statement nobody waits for is ended by the statement bound" 1 "$(ended "$work/reader")"

# A closing of the publisher's month held by its statement for a few seconds: a confirmation of a
# slip of that month queues behind it and goes through, and the closing is kept.
holding_lock() { # role: waits until a session of it holds an advisory lock
    for _ in $(seq 200); do
        [ "$(q -d "$db" -c "SELECT count(*) FROM pg_locks l JOIN pg_stat_activity a USING (pid)
                             WHERE a.usename = '$1' AND l.locktype = 'advisory' AND l.granted
                               AND a.datname = current_database()")" -ge 1 ] && return 0
        sleep 0.05
    done
    echo "# no session of $1 took its lock"; fail=1
}
q -d "$db" -c "INSERT INTO dx_role_user (emp_no, menu_tag, resp_show, resp_edit) VALUES ('03', '20836', 'Y', 'Y')
               ON CONFLICT (emp_no, menu_tag) DO UPDATE SET resp_show = 'Y', resp_edit = 'Y'"
closed=$(q -d "$db" <<SQL
$as_user;
SELECT r_header_id FROM dx_trx_hdr_imsi_ins('20330615', '001002', (SELECT min(cust_code) FROM dx_cust_mst WHERE pub_code = '001002'),
                                            '01', '1', '1', 'A', '2', NULL, NULL, NULL, NULL, NULL, NULL, 'VT0001') \gset
SELECT err_msg FROM dx_trx_dtl_imsi_ins2(:'r_header_id', '001002', '20330615', right(:'r_header_id', 4), 1, '010020000001',
                                         NULL, 1000, 1, 60, 0, 600, 'N', 0, NULL, 'VT0001') \g /dev/null
SELECT :'r_header_id';
SQL
)
printf '%s\n' "SELECT x.err_msg FROM dx_stock_month_close('203306', '001002', '$DORVEX_TEST_STAFF_ID', 'C') x, pg_sleep(5);" \
    "SELECT 'committed';" | login "$DORVEX_TEST_STAFF_ID" "$DORVEX_TEST_STAFF_PASSWORD" >"$work/closing" 2>&1 &
closing=$!
holding_lock "dxu_${DORVEX_TEST_STAFF_ID,,}"
check "a confirmation queued behind the closing goes through" OK \
    "$(q -d "$db" -c "$as_user" -c "SET lock_timeout = '30s'" \
         -c "SELECT err_msg FROM dx_trx_hdr_comp('$closed', 'Y', '001', 'VT0001')" 2>&1 || true)"
wait "$closing" || true
check "the closing is kept" "OK committed" "$(tr '\n' ' ' <"$work/closing" | sed 's/ $//')"

# The month's bill run in steps, kept going by its client past the chain bound, while another
# station's bill run of the month queues behind it: no wait ends the run, and both go in.
q -d "$db" <<'SQL'
INSERT INTO dx_menu_mst (menu_tag, menu_name, menu_levl, menu_grp, exec_usyn, menu_class)
VALUES ('20871', '청구서관리', '2', '10005', 'Y', 'PDP0020F') ON CONFLICT DO NOTHING;
INSERT INTO dx_role_user (emp_no, menu_tag, resp_show) VALUES ('01', '20871', 'Y'), ('03', '20871', 'Y')
ON CONFLICT DO NOTHING;
UPDATE dx_bill_mst SET bill_fymd = '20390101', bill_eymd = '20391231', bill_yymm = '203901';
SQL
{ echo "BEGIN;"; echo "SELECT err_msg FROM dx_bill_run_start('203905', '001', '$DORVEX_TEST_STAFF_ID');"
  for _ in $(seq 16); do echo "SELECT pg_sleep(0.5);"; done
  echo "SELECT err_msg FROM dx_bill_run_step('203905', '001', '$DORVEX_TEST_STAFF_ID',
                                            dx_bill_run_pubs('203905', '001', '$DORVEX_TEST_STAFF_ID'));"
  echo "COMMIT;"; echo "SELECT 'committed';"; } |
    login "$DORVEX_TEST_STAFF_ID" "$DORVEX_TEST_STAFF_PASSWORD" >"$work/run" 2>&1 &
run=$!
holding_lock "dxu_${DORVEX_TEST_STAFF_ID,,}"
check "the other station's run goes in after the first" OK \
    "$(q -d "$db" -c "$as_user" -c "SET lock_timeout = '60s'" \
         -c "SELECT err_msg FROM dx_chunggu_all_prs('203905', '001', 'VT0001')" 2>&1 || true)"
wait "$run" || true
check "the run in steps is kept" "committed" "$(tail -1 "$work/run")"
check "no run was ended" 0 "$(ended "$work/run")"

# The superuser's transaction holds the row past both limits; the user's statement gives up after
# its own lock time-out and the superuser's work is kept.
chain "$row" 50 | q -d "$db" >"$work/super" 2>&1 &
super=$!
holding dxsuper
refused=$(q -d "$db" -c "$as_user" -c "SET lock_timeout = '4s'" \
              -c "UPDATE dx_pub_mst SET tel_num2 = tel_num2 WHERE pub_code = '001002'" 2>&1 || true)
check "a user waiting for the superuser gives up by its own time-out" 1 "$(grep -c 'lock timeout' <<<"$refused" || true)"
wait "$super" || true
check "the superuser's transaction is kept" committed "$(tail -1 "$work/super")"
exit $fail
