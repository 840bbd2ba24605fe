#!/usr/bin/env bash
# Two stations start the bill run of one month at once, and a third re-works one publisher's bill
# meanwhile: every call answers OK, each publisher has one bill and one basis row per day, and the
# bills are those a single run makes.
set -euo pipefail
. "$(dirname "$0")/support/sessions.sh" t_bill

q -d "$db" <<'SQL'
INSERT INTO dx_menu_mst (menu_tag, menu_name, menu_levl, menu_grp, exec_usyn, menu_class)
VALUES ('20871', '청구서관리', '2', '10005', 'Y', 'PDP0020F') ON CONFLICT DO NOTHING;
INSERT INTO dx_role_user (emp_no, menu_tag, resp_show) VALUES ('01', '20871', 'Y') ON CONFLICT DO NOTHING;
UPDATE dx_bill_mst SET bill_fymd = '20390101', bill_eymd = '20391231', bill_yymm = '203901';
-- A month of outbound for the first publisher, so that the run has work to do.
INSERT INTO dx_stock_io (loc_gu, pub_code, good_code, price, io_date, measure, qty, amt, header_id, line_num)
SELECT '1', g.pub_code, g.good_code, g.price, to_char(date '2039-05-01' + (i % 31), 'YYYYMMDD'), 'IPGO', 5, 0,
       'IB' || i, '0001'
  FROM generate_series(1, 2000) i
  JOIN LATERAL (SELECT pub_code, good_code, price FROM dx_good_mst WHERE pub_code IN ('001002', '001003')
                 ORDER BY good_code OFFSET i % 3 LIMIT 1) g ON true;
SQL

coproc GATE { q -d "$db"; }
echo "SELECT pg_advisory_lock(7302);" >&"${GATE[1]}"
pids=()
for s in 1 2; do
    q -d "$db" -c "SELECT pg_advisory_lock_shared(7302)" -c "SET SESSION AUTHORIZATION dxu_vt0001" \
      -c "SELECT err_msg FROM dx_chunggu_all_prs('203905', '001', 'VT0001')" > "$work/run.$s" 2>&1 & pids+=($!)
done
q -d "$db" -c "SELECT pg_advisory_lock_shared(7302)" -c "SET SESSION AUTHORIZATION dxu_vt0001" \
  -c "SELECT err_msg FROM dx_chunggu_tbl_prs('203905', '001002', '001', 'VT0001', 'C')" > "$work/run.3" 2>&1 & pids+=($!)
for _ in $(seq 100); do
    waiting=$(q -d "$db" -c "SELECT count(*) FROM pg_locks WHERE locktype = 'advisory' AND objid = 7302 AND NOT granted AND database = (SELECT oid FROM pg_database WHERE datname = current_database())")
    [ "$waiting" -ge 3 ] && break
    sleep 0.1
done
echo "SELECT pg_advisory_unlock(7302);" >&"${GATE[1]}"
for p in "${pids[@]}"; do wait "$p" || fail=1; done
exec {GATE[1]}>&-
check "every call answered OK" 3 "$(cat "$work"/run.* | grep -c '^OK$' || true)"
check "one bill per publisher, 31 basis rows each" "001002:31 001003:31" \
    "$(q -d "$db" -c "SELECT string_agg(c.pub_code || ':' || (SELECT count(*) FROM dx_bill_chunggu b
                                                           WHERE b.clos_mont = c.clos_mont AND b.pub_code = c.pub_code),
                                       ' ' ORDER BY c.pub_code)
                       FROM dx_chunggu_tbl c WHERE c.clos_mont = '203905'")"
before=$(q -d "$db" -c "SELECT md5(string_agg((to_jsonb(c.*) - 'cre_date' - 'mod_date')::text, ',' ORDER BY pub_code))
                          FROM dx_chunggu_tbl c WHERE clos_mont = '203905'")
q -d "$db" -c "SET SESSION AUTHORIZATION dxu_vt0001" -c "SELECT err_msg FROM dx_chunggu_all_prs('203905', '001', 'VT0001')" >/dev/null
after=$(q -d "$db" -c "SELECT md5(string_agg((to_jsonb(c.*) - 'cre_date' - 'mod_date')::text, ',' ORDER BY pub_code))
                         FROM dx_chunggu_tbl c WHERE clos_mont = '203905'")
check "the bills are those of a single run" "$before" "$after"

# A run in steps holds the month's lock from its start to its commit; a second station's start
# meanwhile answers at once instead of queueing behind it, and the first run's bills stand.
coproc RUN { q -d "$db"; }
run_pid=$RUN_PID  # bash unsets RUN_PID once the coprocess ends
{ echo "BEGIN;"; echo "$as_user;"; echo "SELECT err_msg FROM dx_bill_run_start('203905', '001', 'VT0001');"; } >&"${RUN[1]}"
read -r -t 30 first <&"${RUN[0]}" || first=none
second=$(timeout 10 psql -q -X -At -h "$DORVEX_TEST_PGSOCKET" -p "$DORVEX_TEST_PGPORT" -U dxsuper -d "$db" \
           -c "$as_user" -c "SELECT err_msg FROM dx_bill_run_start('203905', '001', 'VT0001')" 2>&1 || echo failed)
# Meanwhile staff change a bill of the month by hand, re-work one and delete one: each is refused at
# once with what runs (a wait would fail by the lock time-out instead), and the run goes on.
edit() { # statement
    timeout 20 psql -q -X -At -h "$DORVEX_TEST_PGSOCKET" -p "$DORVEX_TEST_PGPORT" -U dxsuper -d "$db" \
        -c "SET lock_timeout = '10s'" -c "$as_user" -c "$1" 2>&1 || true
}
busy=" 다른 사용자가 이 달의 청구서를 생성하고 있습니다. 생성이 끝난 뒤 다시 하세요. "
bill_edit="UPDATE dx_chunggu_tbl SET ch_other_memo = '수정' WHERE clos_mont = '203905' AND pub_code = '001002'"
check "a bill edited by hand during the run is refused at once" "ERROR:  $busy" "$(edit "$bill_edit" | head -1)"
check "a bill re-worked during the run is refused at once" "$busy" \
    "$(edit "SELECT err_msg FROM dx_chunggu_tbl_prs('203905', '001002', '001', 'VT0001', 'C')")"
check "a bill deleted during the run is refused at once" "$busy" \
    "$(edit "SELECT err_msg FROM dx_chunggu_tbl_del('203905', '001002', 'VT0001')")"
{ echo "SELECT err_msg FROM dx_bill_run_step('203905', '001', 'VT0001', dx_bill_run_pubs('203905', '001', 'VT0001'));";
  echo "COMMIT;"; } >&"${RUN[1]}"
read -r -t 60 step <&"${RUN[0]}" || step=none
exec {RUN[1]}>&-
wait "$run_pid" 2>/dev/null || true
check "the run in steps starts" "OK" "$first"
check "a second start meanwhile answers at once" " 다른 사용자가 같은 월의 청구서를 처리하고 있습니다. 잠시 후 다시 하세요. " "$second"
check "the run's step answers OK" "OK" "$step"
steps=$(q -d "$db" -c "SELECT md5(string_agg((to_jsonb(c.*) - 'cre_date' - 'mod_date')::text, ',' ORDER BY pub_code))
                        FROM dx_chunggu_tbl c WHERE clos_mont = '203905'")
check "the run in steps makes the bills of a single run" "$before" "$steps"
check "after the run the bill is edited by hand" "" "$(edit "$bill_edit")"
check "the edit is stored" "수정" \
    "$(q -d "$db" -c "SELECT ch_other_memo FROM dx_chunggu_tbl WHERE clos_mont = '203905' AND pub_code = '001002'")"
exit $fail
