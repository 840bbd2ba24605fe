#!/usr/bin/env bash
# Receivables that two stations write at once:
# - two stations number collections of one day and publisher at once: the one that read the same
#   number as the other is refused as a duplicate and saves again with the next number;
# - a ledger closing of a month held open: a collection of that month and a confirmed return dated
#   in it wait for the closing and then close the month again; a collection held open makes the
#   closing wait and is counted by it; a collection of a later month goes on at once;
# - after all of it the closed month equals the sums over the documents and entries.
set -euo pipefail
. "$(dirname "$0")/support/sessions.sh" t_receivables
coll() { # date partner amount [number] [marker]
    q -d "$db" -c "$as_user" -c "INSERT INTO ar_coll_tbl (pub_code, coll_date, coll_num, cust_code, coll_type, coll_amt, comments)
                                 VALUES ('001002', '$1', ${4:-NULL}, '$2', '1', $3, '${5:-x}') RETURNING coll_num" 2>&1 || true
}
# The month's rows that differ from the sums over the documents and entries of publisher 001002.
month_diff() { # yyyymm
    q -d "$db" -c "
        WITH mv AS (SELECT cust_code AS c, trx_date AS d, tot_amt AS a FROM dx_trx_hdr
                     WHERE pub_code = '001002' AND comp_yn = 'Y' AND cancel_yn = 'N'
                    UNION ALL SELECT cust_code, ret_date, -tot_amt FROM dx_ret_hdr
                     WHERE pub_code = '001002' AND comp_yn = 'Y' AND cancel_yn = 'N'
                    UNION ALL SELECT cust_code, coll_date, -coll_amt FROM ar_coll_tbl
                     WHERE pub_code = '001002' AND cancel_yn = 'N'
                    UNION ALL SELECT cust_code, ctrl_date, ctrl_amt FROM ar_pay_ctrl
                     WHERE pub_code = '001002' AND cancel_yn = 'N'),
             b AS (SELECT c, sum(a) AS bal FROM mv WHERE d <= '${1}99' GROUP BY c HAVING sum(a) <> 0),
             s AS (SELECT cust_code AS c, curr_left AS bal FROM io_close_cust
                    WHERE pub_code = '001002' AND clos_mont = '$1' AND curr_left <> 0)
        SELECT count(*) FROM ((TABLE b EXCEPT TABLE s) UNION ALL (TABLE s EXCEPT TABLE b)) x"
}

# Two stations read the next number of a day, then both save; the first holds its transaction.
n1=$(q -d "$db" -c "$as_user" -c "SELECT ar_next_num('ar_coll_tbl', '20320105', '001002')")
coproc STA { q -d "$db"; }
echo "$as_user; BEGIN; INSERT INTO ar_coll_tbl (pub_code, coll_date, coll_num, cust_code, coll_type, coll_amt)
      VALUES ('001002', '20320105', '$n1', '00020001', '1', 1000) RETURNING coll_num;" >&"${STA[1]}"
read -r a_num <&"${STA[0]}" || true
coll 20320105 00020002 2000 "'$n1'" station_b > "$work/b" & b=$!
wait_blocked station_b
echo "COMMIT; SELECT 'committed';" >&"${STA[1]}"
read -r _ <&"${STA[0]}" || true
exec {STA[1]}>&-
wait "$b" || true
check "station A saves with the number it read" "0001 0001" "$n1 $a_num"
check "station B, with the same number, is refused as a duplicate" 1 "$(grep -c 'duplicate\|같은 번호' "$work/b" || true)"
check "station B saves again with the next number" 0002 "$(coll 20320105 00020002 2000 "'$(q -d "$db" -c "$as_user" -c "SELECT ar_next_num('ar_coll_tbl', '20320105', '001002')")'")"
check "and a save without a number waits its turn" "0003" "$(coll 20320105 00020003 500)"

# A closing of January held open; a January collection and a January return confirmed meanwhile wait
# for it, a February collection goes on at once.
q -d "$db" -c "INSERT INTO dx_ret_hdr (header_id, pub_code, ret_date, ret_num, cust_code, in_gb, tot_amt, comp_yn)
               VALUES ('BP203201150010020001', '001002', '20320115', '0001', '00020004', '1', 3000, 'N')"
check "December closed" OK "$(q -d "$db" -c "$as_user" -c "SELECT io_close_cust_conf('203112', '001002', 'VT0001')")"
coproc HOLD { q -d "$db"; }
echo "$as_user; BEGIN; SELECT io_close_cust_conf('203201', '001002', 'VT0001');" >&"${HOLD[1]}"
read -r held <&"${HOLD[0]}" || true
check "January's closing runs" OK "$held"
coll 20320110 00020001 7000 NULL inside_jan > "$work/c" & c=$!
wait_blocked inside_jan
q -d "$db" -c "UPDATE dx_ret_hdr SET comp_yn = 'Y', comments = 'late_ret' WHERE header_id = 'BP203201150010020001'" \
    > "$work/r" 2>&1 & r=$!
wait_blocked late_ret
check "a collection of the next month goes on at once" 0001 \
    "$(q -d "$db" -c "SET lock_timeout = '1s'" -c "$as_user" -c "INSERT INTO ar_coll_tbl (pub_code, coll_date, cust_code, coll_type, coll_amt)
        VALUES ('001002', '20320203', '00020001', '1', 100) RETURNING coll_num" 2>&1)"
echo "COMMIT; SELECT 'committed';" >&"${HOLD[1]}"
read -r _ <&"${HOLD[0]}" || true
exec {HOLD[1]}>&-
wait "$c" || fail=1
wait "$r" || fail=1
check "the January collection went in after the closing" 0001 "$(head -1 "$work/c")"
check "January's rows count the collection and the return" 0 "$(month_diff 203201)"

# A January collection held open: closing January again waits for it and counts it.
coproc HOLD2 { q -d "$db"; }
echo "$as_user; BEGIN; INSERT INTO ar_coll_tbl (pub_code, coll_date, cust_code, coll_type, coll_amt)
      VALUES ('001002', '20320120', '00020005', '1', 4400) RETURNING coll_num;" >&"${HOLD2[1]}"
read -r _ <&"${HOLD2[0]}" || true
q -d "$db" -c "$as_user" -c "SELECT io_close_cust_conf('203201', '001002', 'VT0001'), 'closing_again'" > "$work/k" & k=$!
wait_blocked closing_again
echo "COMMIT; SELECT 'committed';" >&"${HOLD2[1]}"
read -r _ <&"${HOLD2[0]}" || true
exec {HOLD2[1]}>&-
wait "$k" || fail=1
check "the closing waited and answers OK" "OK|closing_again" "$(cat "$work/k")"
check "January's rows count the collection it waited for" 0 "$(month_diff 203201)"
check "December still equals the movements" 0 "$(month_diff 203112)"
exit $fail
