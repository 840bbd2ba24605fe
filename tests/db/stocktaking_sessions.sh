#!/usr/bin/env bash
# Stock-taking from several stations at once: two teams counting the same location while two
# stations count under one employee's name (every entry written, numbered without a gap or a
# duplicate per name); an adjustment that starts while a count is being written (the count is in
# the adjustment), counts written while an adjustment runs (refused at once, and once it is made,
# nothing counted twice or lost) and slips of the count date or before confirmed or taken back after the
# system stock was recorded (the stock of the date is the counted stock after the adjustment).
set -euo pipefail
: "${DORVEX_TEST_PGSOCKET:?run the tests through scripts/test.sh}"
: "${DORVEX_TEST_PGPORT:?}" "${DORVEX_TEST_TEMPLATE:?}"
db="t_silsa_$$"
work=$(mktemp -d)
q() { psql -q -X -At -v ON_ERROR_STOP=1 -h "$DORVEX_TEST_PGSOCKET" -p "$DORVEX_TEST_PGPORT" -U dxsuper "$@"; }
as_user="SET SESSION AUTHORIZATION dxu_vt0001"
# Sessions that wait for another one's locks wait as long as a slow machine needs (the users' own
# lock time-out is 10 s).
qw() { PGOPTIONS="-c lock_timeout=300s" q "$@"; }
# Waits until at least $1 sessions running a statement that holds $2 wait for an advisory lock;
# prints how many do. The cluster is shared with the other test programs: only this database's
# sessions running that statement count.
waiters() {
    local n=0
    for _ in $(seq 600); do
        n=$(q -d "$db" -c "SELECT count(*) FROM pg_stat_activity WHERE wait_event_type = 'Lock'
                             AND wait_event = 'advisory' AND query LIKE '%$2%' AND pid <> pg_backend_pid()
                             AND datname = current_database()")
        [ "$n" -ge "$1" ] && break
        sleep 0.1
    done
    echo "$n"
}
cleanup() { q -d postgres -c "DROP DATABASE IF EXISTS $db" >/dev/null 2>&1 || true; rm -rf "$work"; }
trap cleanup EXIT
q -d postgres -c "CREATE DATABASE $db TEMPLATE $DORVEX_TEST_TEMPLATE"
fail=0
check() { # description expected actual
    if [ "$2" = "$3" ]; then echo "ok - $1"; else echo "not ok - $1: expected [$2], got [$3]"; fail=1; fi
}
q -d "$db" -c "
    INSERT INTO dx_menu_mst (menu_tag, menu_name, menu_levl, menu_grp, exec_usyn, menu_class)
    VALUES ('20596', '재고조사결과(정품)', '2', '10005', 'Y', 'PEP0030F')
    ON CONFLICT (menu_tag) DO UPDATE SET menu_class = EXCLUDED.menu_class;
    INSERT INTO dx_role_user (emp_no, menu_tag, resp_show) VALUES ('01', '20596', 'Y')
    ON CONFLICT (emp_no, menu_tag) DO UPDATE SET resp_show = 'Y';
    INSERT INTO silsa_user (user_name, st_grade, cross_gub, sup_yn, crs_value, sort_num, st_yn)
    VALUES ('CA', 'A', 'A', 'Y', 81, 1, 'Y'), ('CB', 'A', 'B', 'Y', 81, 2, 'N')"

# One count entry of book 1 at one location, as the count screen writes it.
entry() { # date name id qty
    echo "INSERT INTO silsa_stock_invent (trx_date, user_name, trx_num, pub_code, good_code, loc_code, price, a_qty,"
    echo "       b_qty, crs_yn, crs_value, silsa_id, description)"
    echo "VALUES ('$1', '$2', '00001', '001002', '010020000001', '101-A01', 1000, $4, 0, 'Y', 81, '$3', 'PC');"
}

# Four stations, 50 entries each, one transaction each: team A's two stations under one name, team
# B's two under two names, all at the same location, released together.
for s in 1 2 3 4; do
    case $s in 1|2) name=김실사 id=CA ;; 3) name=이실사 id=CB ;; 4) name=박실사 id=CB ;; esac
    { echo "SELECT pg_advisory_lock_shared(8101);"; echo "SET SESSION AUTHORIZATION dxu_vt0001;"
      for _ in $(seq 50); do entry 20330610 "$name" "$id" 1; done; } > "$work/count.$s.sql"
done
coproc GATE { q -d "$db"; }
echo "SELECT pg_advisory_lock(8101);" >&"${GATE[1]}"
read -r _ <&"${GATE[0]}" || true
pids=()
for s in 1 2 3 4; do qw -d "$db" -f "$work/count.$s.sql" > "$work/count.$s" 2>&1 & pids+=($!); done
for _ in $(seq 100); do
    waiting=$(q -d "$db" -c "SELECT count(*) FROM pg_locks WHERE locktype = 'advisory' AND objid = 8101 AND NOT granted
                                  AND database = (SELECT oid FROM pg_database WHERE datname = current_database())")
    [ "$waiting" -ge 4 ] && break
    sleep 0.1
done
echo "SELECT pg_advisory_unlock(8101);" >&"${GATE[1]}"
for p in "${pids[@]}"; do wait "$p" || fail=1; done
exec {GATE[1]}>&-
check "no station failed" "" "$(cat "$work"/count.[0-9] | grep -i 'error' || true)"
# A number a station claims and gives up while another draws above it stays unused, so the highest
# number may stand above the count: only that it is not below it is asked.
check "entries, distinct numbers and the highest number per name" "김실사 100 100 true,박실사 50 50 true,이실사 50 50 true" \
    "$(q -d "$db" -c "SELECT string_agg(user_name || ' ' || n || ' ' || d || ' ' || m, ',' ORDER BY user_name)
                       FROM (SELECT user_name, count(*) AS n, count(DISTINCT trx_num) AS d, max(trx_num)::int >= count(*) AS m
                               FROM silsa_stock_invent WHERE trx_date = '20330610' GROUP BY user_name) x")"

# The system stock of the date, then an adjustment that starts while station 1 is writing a count of
# 5 copies: it waits for that count and takes it in.
q -d "$db" -c "SET SESSION AUTHORIZATION dxu_vt0001" -c "SELECT err_msg FROM silsa_stock_control_ins('20330610', '001002')" >/dev/null
coproc ST1 { qw -d "$db"; }
{ echo "SET SESSION AUTHORIZATION dxu_vt0001; BEGIN;"; entry 20330610 최실사 CA 5; echo "SELECT 'written';"; } >&"${ST1[1]}"
read -r _ <&"${ST1[0]}"
qw -d "$db" -c "SET SESSION AUTHORIZATION dxu_vt0001" \
  -c "SELECT err_msg FROM silsa_stock_complete('20330610', '001002', 'A', '20330612', 'VT0001', '001')" > "$work/complete" 2>&1 &
cpid=$!
check "the adjustment waits for the count being written" 1 "$(waiters 1 silsa_stock_complete)"
echo "COMMIT;" >&"${ST1[1]}"
exec {ST1[1]}>&-
wait "$cpid" || fail=1
check "adjusted" "OK" "$(cat "$work/complete")"
check "the adjustment took team A's 100 and the 5 written meanwhile" "105" \
    "$(q -d "$db" -c "SELECT sum(d.qty) FROM dx_move_hdr h JOIN dx_move_dtl d ON d.header_id = h.header_id
                       WHERE h.pub_code = '001002' AND h.mov_date = '20330612' AND h.mov_type = '6' AND h.comp_yn = 'Y'
                         AND d.price = 1000")"

# Counts while the adjustment of another date runs (held open after it finished): each is refused
# at once, saying what runs, instead of queueing behind the adjustment.
q -d "$db" -c "SET SESSION AUTHORIZATION dxu_vt0001" -c "SELECT err_msg FROM silsa_stock_control_ins('20330620', '001002')" >/dev/null
q -d "$db" -f <(echo "SET SESSION AUTHORIZATION dxu_vt0001;"; entry 20330620 김실사 CA 4) >/dev/null
coproc ADJ { qw -d "$db"; }
echo "SET SESSION AUTHORIZATION dxu_vt0001; BEGIN;
      SELECT err_msg FROM silsa_stock_complete('20330620', '001002', 'A', '20330620', 'VT0001', '001');" >&"${ADJ[1]}"
read -r adj <&"${ADJ[0]}"
for s in 1 2 3; do
    # Within the users' own lock time-out: a count that queued would fail by it, not by the message.
    PGOPTIONS="-c lock_timeout=10s" q -d "$db" -f <(echo "SET SESSION AUTHORIZATION dxu_vt0001;"; entry 20330620 "정실사$s" CA 2) \
        > "$work/late.$s" 2>&1 || true
done
check "the adjustment ran" "OK" "$adj"
check "every count written while the adjustment runs is refused at once" 3 \
    "$(cat "$work"/late.* | grep -c '재고조정을 처리하고 있습니다' || true)"
echo "COMMIT;" >&"${ADJ[1]}"
exec {ADJ[1]}>&-
check "a count written after the adjustment is refused" 1 \
    "$(q -d "$db" -f <(echo "SET SESSION AUTHORIZATION dxu_vt0001;"; entry 20330620 정실사4 CA 2) 2>&1 | grep -c '재고조정이 완료된 실사입니다' || true)"
check "the date keeps the one count of the adjustment: 4 counted of the 105 recorded" "1 -101" \
    "$(q -d "$db" -c "SELECT (SELECT count(*) FROM silsa_stock_invent WHERE trx_date = '20330620') || ' ' ||
                              (SELECT sum(d.qty) FROM dx_move_hdr h JOIN dx_move_dtl d ON d.header_id = h.header_id
                                WHERE h.pub_code = '001002' AND h.mov_date = '20330620' AND h.mov_type = '6'
                                  AND d.price = 1000)")"
# Slips dated on or before the count date confirmed or taken back after "전산재고": one of 3
# copies dated before the date confirmed, one of 1 copy confirmed before the recording and taken
# back after it, and one of 2 copies dated on the date whose confirmation another station holds
# open when the adjustment starts (the adjustment waits for it). Afterwards the stock of the count
# date is the counted stock.
slip() { # num date qty
    echo "INSERT INTO dx_trx_hdr (header_id, pub_code, trx_date, trx_num, cust_code, in_gb)
          SELECT 'CH$2001002$1', '001002', '$2', '$1', min(cust_code), '1' FROM dx_cust_mst WHERE pub_code = '001002';
          INSERT INTO dx_trx_dtl (header_id, pub_code, trx_date, trx_num, line_num, good_code, price, qty, amt)
          VALUES ('CH$2001002$1', '001002', '$2', '$1', '0001', '010020000001', 1000, $3, $3 * 1000);"
}
comp() { echo "SELECT err_msg FROM dx_trx_hdr_comp('CH$2001002$1', '$3', '001', 'VT0001');"; }
q -d "$db" -c "$(slip 9001 20330703 3; slip 9002 20330704 1; slip 9003 20330705 2)"
q -d "$db" -f <(echo "SET SESSION AUTHORIZATION dxu_vt0001;"; entry 20330705 김실사 CA 7) >/dev/null
check "the slip taken back later is confirmed before the recording" "OK" \
    "$(q -d "$db" -c "$as_user" -c "$(comp 9002 20330704 Y)")"
q -d "$db" -c "$as_user" -c "SELECT err_msg FROM silsa_stock_control_ins('20330705', '001002')" >/dev/null
check "after the recording: the slip before the date confirmed, the other taken back" "OK OK" \
    "$(q -d "$db" -c "$as_user" -c "$(comp 9001 20330703 Y)" -c "$(comp 9002 20330704 N)" | paste -sd ' ')"
coproc LATE { qw -d "$db"; }
echo "$as_user; BEGIN; $(comp 9003 20330705 Y)" >&"${LATE[1]}"
read -r late <&"${LATE[0]}"
qw -d "$db" -c "$as_user" \
  -c "SELECT err_msg FROM silsa_stock_complete('20330705', '001002', 'A', '20330705', 'VT0001', '001')" > "$work/complete2" 2>&1 &
cpid=$!
check "the adjustment waits for the slip of the date being confirmed" "OK 1" "$late $(waiters 1 silsa_stock_complete)"
echo "COMMIT;" >&"${LATE[1]}"
exec {LATE[1]}>&-
wait "$cpid" || fail=1
check "adjusted after the late slips" "OK" "$(cat "$work/complete2")"
check "the stock of the count date is the 7 counted" "7" \
    "$(q -d "$db" -c "SELECT sum(i.qty * m.a_sign) FROM dx_stock_io i JOIN dx_stock_measure m ON m.measure = i.measure
                       WHERE i.pub_code = '001002' AND i.loc_gu = '1' AND i.good_code = '010020000001'
                         AND i.price = 1000 AND i.io_date <= '20330705'")"
check "balances equal the ledger" 0 \
    "$(q -d "$db" -c "SELECT count(*) FROM (
          SELECT i.loc_gu, i.good_code, i.price, sum(i.qty * m.a_sign) AS a FROM dx_stock_io i
            JOIN dx_stock_measure m ON m.measure = i.measure WHERE i.pub_code = '001002' GROUP BY 1, 2, 3) l
          FULL JOIN (SELECT * FROM dx_stock_bal WHERE pub_code = '001002') s
            ON s.loc_gu = l.loc_gu AND s.good_code = l.good_code AND s.price = l.price
         WHERE COALESCE(l.a, 0) <> COALESCE(s.qty_a, 0)")"
exit $fail
