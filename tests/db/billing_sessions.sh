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
exit $fail
