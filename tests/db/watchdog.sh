#!/usr/bin/env bash
# The bound of users' transactions, run by the server's scheduler for this database as an upgrade
# schedules it where the scheduler's database is Dorvex's own (here the test's copy, with short
# limits): a staff user's transaction that holds a row another session waits for, kept alive by
# chained short statements, is ended and the waiting statement goes through within the users' lock
# time-out, while one long statement holding the row is left to its statement time-out; a publisher
# user's transaction that holds nothing but runs past the limit is ended; the
# superuser's transaction, holding a row a user waits for past both limits, is not.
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

q -d "$db" -c "UPDATE dx_watchdog_setting SET wait_limit = '2 seconds', xact_limit = '20 seconds'"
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
