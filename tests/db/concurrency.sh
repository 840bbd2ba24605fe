#!/usr/bin/env bash
# Eight sessions at once: numbering slips of one publisher and date (no duplicate, no failure, no
# gap), confirming one slip (one confirmation, seven refusals, the stock moved once), confirming
# eight slips over the same books (no deadlock, balances equal to the ledger), and posting
# one publisher's new-book plans (one posting); numbering parcel consignments of one group and
# date; a partner row saved by a station that read it before another station posted it; numbering
# transfers of one publisher and date; registering the same disposal-planned documents for disposal
# (one registration); two stations adding lines of the same book to their own open slips (neither
# waits); eight stations writing, changing and removing lines of one book on their own open slips
# at once (none waits, and the stock box's sums equal a recount of the open lines).
set -euo pipefail
. "$(dirname "$0")/support/sessions.sh" t_conc
sessions=8 per=25
# The demo has stock of its own: the checks below count what the sessions moved from here.
q -d "$db" -c "CREATE TABLE bal_before AS SELECT loc_gu, pub_code, good_code, price, qty_a FROM dx_stock_bal"

# Numbering: each session makes $per slips, one transaction each, all on the same date.
{
    for i in $(seq "$per"); do
        echo "BEGIN; SET SESSION AUTHORIZATION dxu_vt0001;"
        echo "SELECT err_msg FROM dx_trx_hdr_imsi_ins('20310301', '001002', '00020001', '01', '1', '1', 'A', '2',"
        echo "       NULL, NULL, NULL, NULL, NULL, NULL, 'VT0001');"
        echo "COMMIT;"
    done
} > "$work/number.sql"
pids=()
for s in $(seq "$sessions"); do
    q -d "$db" -f "$work/number.sql" > "$work/number.$s" 2>&1 & pids+=($!)
done
for p in "${pids[@]}"; do wait "$p" || fail=1; done
check "every numbering call answered OK" "$((sessions * per))" "$(cat "$work"/number.* | grep -c '^OK$' || true)"
check "slips, distinct numbers, highest number" "200 200 0200" \
    "$(q -d "$db" -c "SELECT count(*) || ' ' || count(DISTINCT trx_num) || ' ' || max(trx_num) FROM dx_trx_hdr
                       WHERE trx_date = '20310301' AND pub_code = '001002'")"

# One slip with two lines, confirmed by eight sessions released together.
hid=$(q -d "$db" <<'SQL'
SET SESSION AUTHORIZATION dxu_vt0001;
SELECT r_header_id FROM dx_trx_hdr_imsi_ins('20310302', '001002', '00020001', '01', '1', '1', 'A', '2',
                                            NULL, NULL, NULL, NULL, NULL, NULL, 'VT0001') \gset
SELECT err_msg FROM dx_trx_dtl_imsi_ins2(:'r_header_id', '001002', '20310302', '0001', 1, '010020000001', NULL,
                                         20000, 3, 60, 0, 12000, 'N', 0, NULL, 'VT0001') \g /dev/null
SELECT err_msg FROM dx_trx_dtl_imsi_ins2(:'r_header_id', '001002', '20310302', '0001', 2, '010020000002', NULL,
                                         32000, 2, 60, 0, 19200, 'N', 0, NULL, 'VT0001') \g /dev/null
SELECT :'r_header_id';
SQL
)
coproc GATE { q -d "$db"; }
echo "SELECT pg_advisory_lock(7301);" >&"${GATE[1]}"
read -r _ <&"${GATE[0]}" || true
pids=()
for s in $(seq "$sessions"); do
    q -d "$db" -c "SELECT pg_advisory_lock_shared(7301)" -c "SET SESSION AUTHORIZATION dxu_vt0001" \
      -c "SELECT err_msg FROM dx_trx_hdr_comp('$hid', 'Y', '001', 'VT0001')" > "$work/comp.$s" 2>&1 & pids+=($!)
done
for _ in $(seq 100); do
    waiting=$(q -d "$db" -c "SELECT count(*) FROM pg_locks WHERE locktype = 'advisory' AND objid = 7301 AND NOT granted AND database = (SELECT oid FROM pg_database WHERE datname = current_database())")
    [ "$waiting" -ge "$sessions" ] && break
    sleep 0.1
done
echo "SELECT pg_advisory_unlock(7301);" >&"${GATE[1]}"
for p in "${pids[@]}"; do wait "$p" || fail=1; done
exec {GATE[1]}>&-
check "one confirmation" 1 "$(cat "$work"/comp.* | grep -c '^OK$' || true)"
check "seven refusals" 7 "$(cat "$work"/comp.* | grep -c '이미 확정된 전표입니다' || true)"
check "stock moved once" "-3 2" \
    "$(q -d "$db" -c "SELECT (SELECT b.qty_a - COALESCE(s.qty_a, 0) FROM dx_stock_bal b
                                LEFT JOIN bal_before s USING (loc_gu, pub_code, good_code, price)
                               WHERE b.loc_gu = '2' AND b.pub_code = '001002' AND b.good_code = '010020000001'
                                 AND b.price = 20000)
                             || ' ' || (SELECT count(*) FROM dx_stock_io WHERE header_id = '$hid')")"

# Eight slips over the same eight balance rows (four books at two prices), each with its lines in
# its own order, each confirmed, taken back and confirmed again by its own session, all released
# together: no session deadlocks and every balance row adds up to its ledger rows.
for k in $(seq "$sessions"); do
    q -d "$db" -c "SET SESSION AUTHORIZATION dxu_vt0001" \
      -c "SELECT r_header_id FROM dx_trx_hdr_imsi_ins('20310303', '001002', '00020001', '01', '1', '1', 'A', '2',
                                                      NULL, NULL, NULL, NULL, NULL, NULL, 'VT0001')" >/dev/null
done
q -d "$db" -c "
    INSERT INTO dx_trx_dtl (header_id, pub_code, trx_date, trx_num, line_num, good_code, loc_code, price, qty,
                            out_rate, out_price, amt, tax_yn, tax_amt, cancel_yn, grade)
    SELECT h.header_id, h.pub_code, h.trx_date, h.trx_num, lpad(g::text, 4, '0'),
           '01002' || lpad((1 + j % 4)::text, 7, '0'), '999999', 30000 + (j / 4) * 1000, 1, 60, 18000, 18000,
           'N', 0, 'N', 'A'
      FROM (SELECT header_id, pub_code, trx_date, trx_num, row_number() OVER (ORDER BY header_id) AS k
              FROM dx_trx_hdr WHERE pub_code = '001002' AND trx_date = '20310303') h
     CROSS JOIN generate_series(1, 8) g
     CROSS JOIN LATERAL (SELECT CASE WHEN h.k % 2 = 0 THEN (g + h.k) % 8 ELSE (h.k + 8 - g) % 8 END AS j) o"
mapfile -t shared < <(q -d "$db" -c "SELECT header_id FROM dx_trx_hdr WHERE pub_code = '001002' AND trx_date = '20310303'")
coproc GATE5 { q -d "$db"; }
echo "SELECT pg_advisory_lock(7305);" >&"${GATE5[1]}"
read -r _ <&"${GATE5[0]}" || true
pids=()
for id in "${shared[@]}"; do
    q -d "$db" -c "SELECT pg_advisory_lock_shared(7305)" -c "SET SESSION AUTHORIZATION dxu_vt0001" \
      -c "SELECT err_msg FROM dx_trx_hdr_comp('$id', 'Y', '001', 'VT0001')" \
      -c "SELECT err_msg FROM dx_trx_hdr_comp('$id', 'N', '001', 'VT0001')" \
      -c "SELECT err_msg FROM dx_trx_hdr_comp('$id', 'Y', '001', 'VT0001')" > "$work/shared.$id" 2>&1 & pids+=($!)
done
for _ in $(seq 100); do
    waiting=$(q -d "$db" -c "SELECT count(*) FROM pg_locks WHERE locktype = 'advisory' AND objid = 7305 AND NOT granted AND database = (SELECT oid FROM pg_database WHERE datname = current_database())")
    [ "$waiting" -ge "$sessions" ] && break
    sleep 0.1
done
echo "SELECT pg_advisory_unlock(7305);" >&"${GATE5[1]}"
for p in "${pids[@]}"; do wait "$p" || fail=1; done
exec {GATE5[1]}>&-
check "every confirmation over shared books answered OK" "$((sessions * 3))" \
    "$(cat "$work"/shared.* | grep -c '^OK$' || true)"
check "no session failed" "" "$(cat "$work"/shared.* | grep -i 'error' || true)"
check "each shared balance row eight copies out, as its ledger rows say" "8 -8 -8 0" \
    "$(q -d "$db" -c "
        SELECT count(*) || ' ' || min(b.qty_a - COALESCE(s.qty_a, 0)) || ' ' || max(b.qty_a - COALESCE(s.qty_a, 0))
               || ' ' || count(*) FILTER (WHERE b.qty_a <> l.qty_a)
          FROM dx_stock_bal b
          LEFT JOIN bal_before s USING (loc_gu, pub_code, good_code, price)
          JOIN (SELECT i.loc_gu, i.pub_code, i.good_code, i.price, sum(i.qty * m.a_sign) AS qty_a
                  FROM dx_stock_io i JOIN dx_stock_measure m ON m.measure = i.measure
                 GROUP BY 1, 2, 3, 4) l USING (loc_gu, pub_code, good_code, price)
         WHERE b.loc_gu = '2' AND b.pub_code = '001002' AND b.price IN (30000, 31000)
           AND b.good_code BETWEEN '010020000001' AND '010020000004'")"

# New-book plans of one publisher posted by eight sessions released together: one posting.
q -d "$db" -c "INSERT INTO newbook_delivery_tbl (pub_code, trx_date, good_code, cust_code, price, qty, out_rate, conf_yn)
               VALUES ('001002', '20310305', '010020000006', '00020001', 15000, 3, 60, 'N'),
                      ('001002', '20310305', '010020000006', '00020002', 15000, 2, 60, 'N')"
# The server's day, not this machine's: the two differ for hours around midnight in Seoul.
today=$(q -d "$db" -c "SELECT to_char(current_date, 'YYYYMMDD')")
coproc GATE2 { q -d "$db"; }
echo "SELECT pg_advisory_lock(7302);" >&"${GATE2[1]}"
read -r _ <&"${GATE2[0]}" || true
pids=()
for s in $(seq "$sessions"); do
    q -d "$db" -c "SELECT pg_advisory_lock_shared(7302)" -c "SET SESSION AUTHORIZATION dxu_vt0001" \
      -c "SELECT err_msg FROM newbook_delivery_comp('001', '001002', '20310305', '20310305', '$today', 'VT0001')" \
      > "$work/newbook.$s" 2>&1 & pids+=($!)
done
for _ in $(seq 100); do
    waiting=$(q -d "$db" -c "SELECT count(*) FROM pg_locks WHERE locktype = 'advisory' AND objid = 7302 AND NOT granted AND database = (SELECT oid FROM pg_database WHERE datname = current_database())")
    [ "$waiting" -ge "$sessions" ] && break
    sleep 0.1
done
echo "SELECT pg_advisory_unlock(7302);" >&"${GATE2[1]}"
for p in "${pids[@]}"; do wait "$p" || fail=1; done
exec {GATE2[1]}>&-
check "one new-book posting" 1 "$(cat "$work"/newbook.* | grep -c '^OK$' || true)"
check "seven find nothing left to post" 7 "$(cat "$work"/newbook.* | grep -c '매출등록할 자료가 없습니다' || true)"
check "two slips, five copies out" "2 -5" \
    "$(q -d "$db" -c "SELECT (SELECT count(DISTINCT header_id) FROM newbook_delivery_tbl WHERE trx_date = '20310305')
                             || ' ' || (SELECT qty_a FROM dx_stock_bal WHERE loc_gu = '1' AND pub_code = '001002'
                                         AND good_code = '010020000006' AND price = 15000)")"
# Parcel consignments: each session registers $per, one transaction each, all on the same date.
{
    for i in $(seq "$per"); do
        echo "BEGIN; SET SESSION AUTHORIZATION dxu_vt0001;"
        echo "INSERT INTO dx_delivery_tbl (grp_code, deli_no, deli_ymd, deli_box1, deli_box)"
        echo "SELECT '001', fn_new_deli_no('001', '20310301'), '20310301', 1, 1;"
        echo "COMMIT;"
    done
} > "$work/parcel.sql"
pids=()
for s in $(seq "$sessions"); do
    q -d "$db" -f "$work/parcel.sql" > "$work/parcel.$s" 2>&1 & pids+=($!)
done
for p in "${pids[@]}"; do wait "$p" || fail=1; done
check "every consignment registered" "" "$(cat "$work"/parcel.* | grep -i 'error' || true)"
check "consignments, distinct numbers, highest number" "200 200 20310301-00200" \
    "$(q -d "$db" -c "SELECT count(*) || ' ' || count(DISTINCT deli_no) || ' ' || max(deli_no) FROM dx_delivery_tbl
                       WHERE grp_code = '001' AND deli_ymd = '20310301'")"

# A stale save: one station posts a plan and holds its transaction open; the other saves the
# partner row it read before, waits for the posting and then changes nothing.
q -d "$db" -c "INSERT INTO newbook_delivery_tbl (pub_code, trx_date, good_code, cust_code, price, qty, out_rate, conf_yn)
               VALUES ('001002', '20310306', '010020000006', '00020001', 15000, 4, 60, 'N')"
q -d "$db" -c "SET SESSION AUTHORIZATION dxu_vt0001" -c "BEGIN" \
  -c "SELECT err_msg FROM newbook_delivery_comp('001', '001002', '20310306', '20310306', '$today', 'VT0001')" \
  -c "SELECT pg_sleep(3) AS stale_gate" -c "COMMIT" > "$work/stale.post" 2>&1 &
poster=$!
for _ in $(seq 100); do
    [ "$(q -d "$db" -c "SELECT count(*) FROM pg_stat_activity WHERE query LIKE '%stale_gate%' AND state = 'active' AND pid <> pg_backend_pid() AND datname = current_database()")" -ge 1 ] && break
    sleep 0.1
done
q -d "$db" -c "SET SESSION AUTHORIZATION dxu_vt0001" \
  -c "WITH u AS (INSERT INTO newbook_delivery_tbl (pub_code, trx_date, good_code, cust_code, price, qty, out_rate, conf_yn)
                 VALUES ('001002', '20310306', '010020000006', '00020001', 15000, 9, 50, 'N')
                 ON CONFLICT (pub_code, trx_date, good_code, cust_code) DO UPDATE
                 SET qty = EXCLUDED.qty, out_rate = EXCLUDED.out_rate WHERE newbook_delivery_tbl.conf_yn = 'N'
                 RETURNING 1) SELECT 'saved ' || count(*) FROM u" > "$work/stale.save" 2>&1 || fail=1
wait "$poster" || fail=1
check "the posting went through" "OK" "$(grep -m1 '^OK$' "$work/stale.post" || true)"
check "the stale save changed no row" "saved 0" "$(cat "$work/stale.save")"
check "the posted row keeps its copies and rate" "Y 4 60" \
    "$(q -d "$db" -c "SELECT conf_yn || ' ' || qty || ' ' || out_rate FROM newbook_delivery_tbl
                       WHERE trx_date = '20310306' AND cust_code = '00020001'")"
# The statement print run: one confirmed slip, eight stations recording a print at once (no count
# lost), eight confirming its statement by hand at once (one does, seven are refused), and a queued
# run that waits on a slip another station is printing and then sees it printed.
prt="CH20310306001002P001"
q -d "$db" -c "INSERT INTO dx_trx_hdr (header_id, pub_code, trx_date, trx_num, cust_code, in_gb, out_type, sal_type,
                                       comp_yn, cancel_yn, jip_yn, end_yn, prt_cnt)
               VALUES ('$prt', '001002', '20310306', 'P001', '00020001', '1', '01', '1', 'Y', 'N', 'N', 'N', 0),
                      ('CH20310306001002P002', '001002', '20310306', 'P002', '00020001', '1', '01', '1', 'Y', 'N', 'N', 'N', 0)"
coproc GATE3 { q -d "$db"; }
echo "SELECT pg_advisory_lock(7303);" >&"${GATE3[1]}"
read -r _ <&"${GATE3[0]}" || true
pids=()
for s in $(seq "$sessions"); do
    q -d "$db" -c "SELECT pg_advisory_lock_shared(7303)" -c "SET SESSION AUTHORIZATION dxu_vt0001" \
      -c "SELECT dx_trx_hdr_printed('$prt', false)" -c "SELECT err_msg FROM dx_trx_hdr_jip_set('CH20310306001002P002', 'Y')" \
      > "$work/print.$s" 2>&1 & pids+=($!)
done
for _ in $(seq 100); do
    waiting=$(q -d "$db" -c "SELECT count(*) FROM pg_locks WHERE locktype = 'advisory' AND objid = 7303 AND NOT granted AND database = (SELECT oid FROM pg_database WHERE datname = current_database())")
    [ "$waiting" -ge "$sessions" ] && break
    sleep 0.1
done
echo "SELECT pg_advisory_unlock(7303);" >&"${GATE3[1]}"
for p in "${pids[@]}"; do wait "$p" || fail=1; done
exec {GATE3[1]}>&-
check "eight prints counted" "8 Y" "$(q -d "$db" -c "SELECT prt_cnt || ' ' || jip_yn FROM dx_trx_hdr WHERE header_id = '$prt'")"
check "one statement confirmation" 1 "$(cat "$work"/print.* | grep -c '^OK$' || true)"
check "seven find it confirmed" 7 "$(cat "$work"/print.* | grep -c '명세서 처리된 전표입니다' || true)"

q -d "$db" -c "UPDATE dx_trx_hdr SET jip_yn = 'N' WHERE header_id = '$prt'"
coproc STATION { q -d "$db"; }
echo "SET SESSION AUTHORIZATION dxu_vt0001; BEGIN; SELECT jip_yn FROM dx_trx_hdr_print_lock('$prt');" >&"${STATION[1]}"
read -r first <&"${STATION[0]}" || true
q -d "$db" -c "SET SESSION AUTHORIZATION dxu_vt0002" -c "BEGIN" \
  -c "SELECT 'second ' || jip_yn FROM dx_trx_hdr_print_lock('$prt')" -c "COMMIT" > "$work/station2" 2>&1 & second=$!
for _ in $(seq 100); do
    waiting=$(q -d "$db" -c "SELECT count(*) FROM pg_locks l JOIN pg_class c ON c.oid = l.relation
                              WHERE c.relname = 'dx_trx_hdr' AND NOT l.granted
                                AND l.database = (SELECT oid FROM pg_database WHERE datname = current_database())")
    [ "$waiting" -ge 1 ] && break
    sleep 0.05
done
echo "SELECT dx_trx_hdr_printed('$prt', true); COMMIT;" >&"${STATION[1]}"
read -r _ <&"${STATION[0]}" || true
wait "$second" || fail=1
exec {STATION[1]}>&-
check "the first station found the slip unprinted" "N" "$first"
check "the second station waited and found it printed" "second Y" "$(grep second "$work/station2" || true)"
check "printed once more, queued for the first station" "9 VT0001" \
    "$(q -d "$db" -c "SELECT h.prt_cnt || ' ' || string_agg(p.emp_no, ',') FROM dx_trx_hdr h
                       JOIN print_slip p ON p.header_id = h.header_id WHERE h.header_id = '$prt' GROUP BY h.prt_cnt")"

# Transfers of one publisher and date made by eight sessions at once, as the header dialog and the
# batch screen make them: every one gets its own number.
{
    for i in $(seq 10); do
        echo "BEGIN; SET SESSION AUTHORIZATION dxu_vt0001;"
        echo "SELECT err_msg FROM dx_move_hdr_imsi_ins('20310306', '001002', '5', 'N', '1', NULL, 'VT0001');"
        echo "COMMIT;"
    done
} > "$work/move.sql"
pids=()
for s in $(seq "$sessions"); do
    q -d "$db" -f "$work/move.sql" > "$work/move.$s" 2>&1 & pids+=($!)
done
for p in "${pids[@]}"; do wait "$p" || fail=1; done
check "every transfer numbered" "80 80 0080" \
    "$(q -d "$db" -c "SELECT count(*) || ' ' || count(DISTINCT mov_num) || ' ' || max(mov_num) FROM dx_move_hdr
                       WHERE mov_date = '20310306' AND pub_code = '001002'")"

# Two confirmed disposal-planned documents registered for disposal by eight sessions released
# together: one registration, one transfer, the planned copies moved into disposed stock once.
q -d "$db" >/dev/null <<'SQL'
INSERT INTO dx_pyegi_hdr (header_id, pub_code, mov_date, mov_num, in_gb, comp_yn, send_yn, cancel_yn, cre_emp, mod_emp)
VALUES ('FG203103060010020001', '001002', '20310306', '0001', '2', 'N', 'N', 'N', 'VT0001', 'VT0001'),
       ('FG203103060010020002', '001002', '20310306', '0002', '2', 'N', 'N', 'N', 'VT0001', 'VT0001');
INSERT INTO dx_pyegi_dtl (header_id, pub_code, mov_date, mov_num, line_num, good_code, price, qty, amt, grade,
                          cancel_yn, cre_emp, mod_emp)
SELECT h.header_id, h.pub_code, h.mov_date, h.mov_num, '0001', g.good_code, g.price, q.qty, q.qty * g.price, 'B',
       'N', 'VT0001', 'VT0001'
  FROM dx_pyegi_hdr h
  JOIN (VALUES ('0001', 3), ('0002', 2)) AS q(num, qty) ON q.num = h.mov_num
  JOIN dx_good_mst g ON g.good_code = '010020000007'
 WHERE h.mov_date = '20310306';
-- The five returned copies the registration disposes of.
INSERT INTO dx_ret_hdr (header_id, pub_code, ret_date, ret_num, cust_code, in_gb)
SELECT 'BP203103050010020001', '001002', '20310305', '0001', min(cust_code), '2' FROM dx_cust_mst WHERE pub_code = '001002';
INSERT INTO dx_ret_dtl (header_id, pub_code, ret_date, ret_num, line_num, good_code, price, qty, amt)
SELECT 'BP203103050010020001', '001002', '20310305', '0001', '0001', g.good_code, g.price, 5, 5 * g.price
  FROM dx_good_mst g WHERE g.good_code = '010020000007';
SET SESSION AUTHORIZATION dxu_vt0001;
SELECT err_msg FROM dx_ret_hdr_comp('BP203103050010020001', 'Y', 'VT0001', '001');
SELECT err_msg FROM dx_pyegi_hdr_comp('FG203103060010020001', 'Y', '001', 'VT0001');
SELECT err_msg FROM dx_pyegi_hdr_comp('FG203103060010020002', 'Y', '001', 'VT0001');
SQL
coproc GATE4 { q -d "$db"; }
echo "SELECT pg_advisory_lock(7304);" >&"${GATE4[1]}"
read -r _ <&"${GATE4[0]}" || true
pids=()
for s in $(seq "$sessions"); do
    q -d "$db" -c "SELECT pg_advisory_lock_shared(7304)" -c "SET SESSION AUTHORIZATION dxu_vt0001" \
      -c "SELECT err_msg FROM dx_pyegi_send_move('|FG203103060010020001|FG203103060010020002|', '001002', '20310307',
                                                 '001', '2', 'VT0001')" > "$work/send.$s" 2>&1 & pids+=($!)
done
for _ in $(seq 100); do
    waiting=$(q -d "$db" -c "SELECT count(*) FROM pg_locks WHERE locktype = 'advisory' AND objid = 7304 AND NOT granted AND database = (SELECT oid FROM pg_database WHERE datname = current_database())")
    [ "$waiting" -ge "$sessions" ] && break
    sleep 0.1
done
echo "SELECT pg_advisory_unlock(7304);" >&"${GATE4[1]}"
for p in "${pids[@]}"; do wait "$p" || fail=1; done
exec {GATE4[1]}>&-
check "one registration for disposal" 1 "$(cat "$work"/send.* | grep -c '^OK$' || true)"
check "seven find the documents sent" 7 "$(cat "$work"/send.* | grep -c '폐기등록할수 없는 전표입니다' || true)"
check "one transfer; returned to disposed stock once, none planned" "1 0/5/0" \
    "$(q -d "$db" -c "SELECT (SELECT count(*) FROM dx_move_hdr WHERE mov_date = '20310307' AND pub_code = '001002')
                             || ' ' || (SELECT qty_b || '/' || qty_c || '/' || qty_d FROM dx_stock_bal
                                         WHERE loc_gu = '2' AND pub_code = '001002' AND good_code = '010020000007')")"
# Two stations adding lines of the same book to their own open slips, where the book stands on an
# open slip already: the second neither waits for the first's open transaction nor sees its line
# in the stock box until it commits; then all count.
slips=$(q -d "$db" <<'SQL'
SET SESSION AUTHORIZATION dxu_vt0001;
SELECT string_agg(r_header_id, ' ') FROM (SELECT (dx_trx_hdr_imsi_ins('20310308', '001002', '00020001', '01', '1', '1',
        'A', '2', NULL, NULL, NULL, NULL, NULL, NULL, 'VT0001')).r_header_id FROM generate_series(1, 3)) x;
SQL
)
read -r slip1 slip2 slip0 <<<"$slips"
add_line() { # header_id
    echo "SELECT err_msg FROM dx_trx_dtl_imsi_ins2('$1', '001002', '20310308', right('$1', 4), 1, '010020000005',
                                                 NULL, 18001, 4, 60, 0, 43204, 'N', 0, NULL, 'VT0001');"
}
q -d "$db" -c "$as_user" -c "$(add_line "$slip0")" >/dev/null
coproc HOLD { q -d "$db"; }
hold_pid=$HOLD_PID  # bash unsets HOLD_PID once the coprocess ends
{ echo "BEGIN; SET SESSION AUTHORIZATION dxu_vt0001;"; add_line "$slip1"; } >&"${HOLD[1]}"
read -r held <&"${HOLD[0]}" || true
# A wait ends in the lock time-out's error, which the check shows.
other=$({ q -d "$db" -c "SET lock_timeout = '2s'" -c "$as_user" -c "$(add_line "$slip2")" \
            -c "SELECT qty_rsv FROM pkg_curr_stock.fun_curr_stock('2', '001002', '010020000005', 18001)" 2>&1 || true; } |
        tr '\n' ' ')
echo "COMMIT;" >&"${HOLD[1]}"
exec {HOLD[1]}>&-
wait "$hold_pid" 2>/dev/null || true
check "a line of the same book on another open slip goes in while the first is held" "OK OK 8 " "$held $other"
check "then the stock box counts all three" 12 \
    "$(q -d "$db" -c "$as_user" -c "SELECT qty_rsv FROM pkg_curr_stock.fun_curr_stock('2', '001002', '010020000005', 18001)")"

# Eight stations on their own open slips, each line of the same book: a line added, another's
# copies changed, now and then one removed, one transaction in four rolled back, under a lock
# time-out that turns any wait for another station into an error. Then three of the slips are
# confirmed, and one of them taken back, while the others keep writing.
slips=$(q -d "$db" <<'SQL'
SET SESSION AUTHORIZATION dxu_vt0001;
SELECT string_agg(r_header_id, ' ') FROM (SELECT (dx_trx_hdr_imsi_ins('20310309', '001002', '00020001', '01', '1', '1',
        'A', '2', NULL, NULL, NULL, NULL, NULL, NULL, 'VT0001')).r_header_id FROM generate_series(1, 8)) x;
SQL
)
read -r -a storm <<<"$slips"
for s in $(seq 0 7); do
    hid=${storm[$s]}
    {
        echo "SET lock_timeout = '3s'; $as_user;"
        for n in $(seq 1 24); do
            echo "BEGIN;"
            echo "INSERT INTO dx_trx_dtl (header_id, pub_code, trx_date, trx_num, line_num, good_code, price, qty, out_rate,"
            echo "                        out_price, amt, tax_yn, tax_amt, cancel_yn, grade)"
            echo "VALUES ('$hid', '001002', '20310309', right('$hid', 4), lpad('$n', 4, '0'), '010020000005', 18001,"
            echo "        $(( 1 + (n + s) % 5 )), 60, 0, 0, 'N', 0, 'N', 'A');"
            echo "UPDATE dx_trx_dtl SET qty = qty + $(( s + 1 )) WHERE header_id = '$hid' AND line_num = lpad('$(( 1 + n / 2 ))', 4, '0');"
            if [ $(( n % 5 )) = 0 ]; then
                echo "SELECT dx_row_delete('DX_TRX_DTL', ARRAY['HEADER_ID', 'LINE_NUM'], ARRAY['$hid', '$(printf %04d $(( n - 2 )))']);"
            fi
            echo "SELECT pg_sleep(0.01);"
            if [ $(( (n + s) % 4 )) = 0 ]; then echo "ROLLBACK;"; else echo "COMMIT;"; fi
        done
        case $s in
        0 | 1) echo "SELECT err_msg FROM dx_trx_hdr_comp('$hid', 'Y', '001', 'VT0001');" ;;
        2) echo "SELECT err_msg FROM dx_trx_hdr_comp('$hid', 'Y', '001', 'VT0001');"
           echo "SELECT err_msg FROM dx_trx_hdr_comp('$hid', 'N', '001', 'VT0001');" ;;
        esac
    } > "$work/storm.$s.sql"
done
pids=()
for s in $(seq 0 7); do
    q -d "$db" -f "$work/storm.$s.sql" > "$work/storm.$s" 2>&1 & pids+=($!)
done
storm_failed=0
for p in "${pids[@]}"; do wait "$p" || storm_failed=1; done
check "eight stations writing lines of one book all went through (none waited out its lock time-out)" "0 " \
    "$storm_failed $(grep -h 'ERROR' "$work"/storm.[0-7] | head -3 | tr '\n' ' ')"
check "three slips confirmed and one taken back" "OK OK OK OK" \
    "$(cat "$work"/storm.0 "$work"/storm.1 "$work"/storm.2 | grep -x 'OK' | tr '\n' ' ' | sed 's/ $//')"
# The recount: the copies and lines of every book, price and class on the open slips, from the
# slips and lines themselves, against the partial sums (with what the confirmations took out of
# them at the balance rows) and against the stock box.
check "the partial sums of every book equal a recount of the open slips' lines" 0 "$(q -d "$db" <<'SQL'
WITH live AS (
    SELECT d.pub_code, d.good_code, d.price, h.in_gb, sum(d.qty) AS qty, count(*) AS lines
      FROM dx_trx_dtl d JOIN dx_trx_hdr h ON h.header_id = d.header_id
     WHERE d.cancel_yn = 'N' AND d.good_code IS NOT NULL AND d.qty IS NOT NULL AND d.price IS NOT NULL
       AND h.cancel_yn = 'N' AND h.comp_yn IN ('N', 'C')
     GROUP BY 1, 2, 3, 4),
parts AS (
    SELECT pub_code, good_code, price, in_gb, sum(qty) AS qty, sum(lines) AS lines
      FROM (SELECT pub_code, good_code, price, in_gb, qty, lines FROM dx_trx_open_sum
            UNION ALL SELECT pub_code, good_code, price, loc_gu, open_qty, open_lines FROM dx_stock_bal) o
     GROUP BY 1, 2, 3, 4 HAVING sum(lines) <> 0 OR sum(qty) <> 0)
SELECT count(*) FROM live l FULL JOIN parts p USING (pub_code, good_code, price, in_gb)
 WHERE (l.qty, l.lines) IS DISTINCT FROM (p.qty, p.lines);
SQL
)"
check "the stock box of the book equals the recount" \
    "$(q -d "$db" -c "SELECT sum(d.qty) FROM dx_trx_dtl d JOIN dx_trx_hdr h ON h.header_id = d.header_id
                       WHERE h.pub_code = '001002' AND h.in_gb = '2' AND h.cancel_yn = 'N' AND h.comp_yn IN ('N', 'C')
                         AND d.cancel_yn = 'N' AND d.good_code = '010020000005' AND d.price = 18001")" \
    "$(q -d "$db" -c "$as_user" -c "SELECT qty_rsv FROM pkg_curr_stock.fun_curr_stock('2', '001002', '010020000005', 18001)")"

exit $fail
