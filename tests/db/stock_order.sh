#!/usr/bin/env bash
# Postings against the monthly stock closing, and lines that several stations write into one
# document at once:
# - a confirmation (and a taking back) that waits behind a closing, which waits for another
#   station's confirmation in progress, still counts in every later date and closing;
# - a closing of one publisher's month, held open, lets another publisher confirm, and the same
#   publisher confirm into a later month, at once; only a posting into the month waits for it; the
#   stock of chosen books is read at once meanwhile, and equals the ledger then and after;
# - eight sessions adding 50 lines each to one open slip: no failure, totals equal to the lines.
set -euo pipefail
. "$(dirname "$0")/support/sessions.sh" t_stock_order
# A new open slip of a publisher on a date with one line of a book; prints its HEADER_ID.
new_slip() { # pub date book price qty
    q -d "$db" <<SQL
$as_user;
SELECT r_header_id FROM dx_trx_hdr_imsi_ins('$2', '$1', (SELECT min(cust_code) FROM dx_cust_mst WHERE pub_code = '$1'),
                                            '01', '1', '1', 'A', '2', NULL, NULL, NULL, NULL, NULL, NULL, 'VT0001') \gset
SELECT err_msg FROM dx_trx_dtl_imsi_ins2(:'r_header_id', '$1', '$2', right(:'r_header_id', 4), 1, '$3', NULL,
                                         $4, $5, 60, 0, $4 * 0.6, 'N', 0, NULL, 'VT0001') \g /dev/null
SELECT :'r_header_id';
SQL
}
comp() { # header_id Y|N
    q -d "$db" -c "$as_user" -c "SELECT err_msg FROM dx_trx_hdr_comp('$1', '$2', '001', 'VT0001')"
}
close_month() { # yyyymm pub
    q -d "$db" -c "$as_user" -c "SELECT err_msg FROM dx_stock_month_close('$1', '$2', 'VT0001', 'C')"
}
# Stock of a publisher at the start of a day against the sum of its whole ledger before that day,
# and the month rows of a closed month against the sum of the ledger up to its end: the rows of
# either side that differ.
stock_diff() { # pub day
    q -d "$db" -c "
        WITH l AS (SELECT i.loc_gu, i.good_code, i.price, sum(i.qty * m.a_sign) AS a, sum(i.qty * m.b_sign) AS b
                     FROM dx_stock_io i JOIN dx_stock_measure m USING (measure)
                    WHERE i.pub_code = '$1' AND i.io_date < '$2' GROUP BY 1, 2, 3 HAVING sum(i.qty * m.a_sign) <> 0
                       OR sum(i.qty * m.b_sign) <> 0),
             s AS (SELECT loc_gu, good_code, price, a_qty_end AS a, b_qty_end AS b
                     FROM pkg_stock_qty.fun_stock_qty('$1', '$2', NULL))
        SELECT count(*) FROM ((TABLE l EXCEPT TABLE s) UNION ALL (TABLE s EXCEPT TABLE l)) d"
}
# The same for chosen books as the staff user asks it (pkg_stock_qty.fun_stock_qty_books), under
# the same row policies, giving up on any lock it would wait for: the rows that differ, and
# whether there are any.
books_diff() { # pub day codes
    q -d "$db" -c "SET lock_timeout = '1s'" -c "$as_user" -c "
        WITH l AS (SELECT i.loc_gu, i.good_code, i.price, sum(i.qty * m.a_sign) AS a, sum(i.qty * m.b_sign) AS b
                     FROM dx_stock_io i JOIN dx_stock_measure m USING (measure)
                    WHERE i.pub_code = '$1' AND i.io_date < '$2' AND i.good_code = ANY ('$3'::varchar[])
                    GROUP BY 1, 2, 3 HAVING sum(i.qty * m.a_sign) <> 0 OR sum(i.qty * m.b_sign) <> 0),
             s AS (SELECT loc_gu, good_code, price, a_qty_end AS a, b_qty_end AS b
                     FROM pkg_stock_qty.fun_stock_qty_books('$1', '$2', NULL, '$3'::varchar[]))
        SELECT count(*) || ' ' || (SELECT count(*) > 0 FROM s)
          FROM ((TABLE l EXCEPT TABLE s) UNION ALL (TABLE s EXCEPT TABLE l)) d" 2>&1 || true
}
month_diff() { # pub yyyymm
    q -d "$db" -c "
        WITH l AS (SELECT i.loc_gu, i.good_code, i.price, sum(i.qty * m.a_sign) AS a, sum(i.qty * m.b_sign) AS b
                     FROM dx_stock_io i JOIN dx_stock_measure m USING (measure)
                    WHERE i.pub_code = '$1' AND i.io_date <= '${2}99' GROUP BY 1, 2, 3
                   HAVING sum(i.qty * m.a_sign) <> 0 OR sum(i.qty * m.b_sign) <> 0),
             s AS (SELECT loc_gu, good_code, price, a_qty_end AS a, b_qty_end AS b FROM dx_stock_month
                    WHERE pub_code = '$1' AND yyyymm = '$2' AND (a_qty_end <> 0 OR b_qty_end <> 0))
        SELECT count(*) FROM ((TABLE l EXCEPT TABLE s) UNION ALL (TABLE s EXCEPT TABLE l)) d"
}

# Station A confirms slip X and keeps its transaction open; station B closes the month and waits
# for A; station C confirms (or takes back) slip Y of the same month and waits behind B; A commits.
# p_first: no month of the publisher closed before (every posting then orders against the
# closing); else the month before is closed first.
behind_closing() { # label month action-of-C first|later
    local label=$1 m=$2 act=$3 x y
    [ "$4" = later ] && check "$label: the month before closed" OK "$(close_month "$(date -d "${m}01 -1 month" +%Y%m)" 001002)"
    x=$(new_slip 001002 "${m}10" 010020000001 20000 3)
    y=$(new_slip 001002 "${m}12" 010020000002 32000 2)
    if [ "$act" = N ]; then check "$label: Y confirmed before" OK "$(comp "$y" Y)"; fi
    coproc STA { q -d "$db"; }
    echo "$as_user; BEGIN; SELECT err_msg FROM dx_trx_hdr_comp('$x', 'Y', '001', 'VT0001');" >&"${STA[1]}"
    read -r a_msg <&"${STA[0]}" || true
    q -d "$db" -c "$as_user" -c "SELECT err_msg, 'closing_b' FROM dx_stock_month_close('$m', '001002', 'VT0001', 'C')" \
        > "$work/b.$m" 2>&1 & local b=$!
    wait_blocked closing_b
    q -d "$db" -c "$as_user" -c "SELECT err_msg, 'posting_c' FROM dx_trx_hdr_comp('$y', '$act', '001', 'VT0001')" \
        > "$work/c.$m" 2>&1 & local c=$!
    wait_blocked posting_c
    echo "COMMIT; SELECT 'committed';" >&"${STA[1]}"
    read -r _ <&"${STA[0]}" || true
    exec {STA[1]}>&-
    wait "$b" || fail=1
    wait "$c" || fail=1
    check "$label: A, B and C answer OK" "OK OK|closing_b OK|posting_c" "$a_msg $(cat "$work/b.$m") $(cat "$work/c.$m")"
    local next; next=$(date -d "${m}01 +1 month" +%Y%m)
    check "$label: stock from the next month on equals the ledger" "0 0" \
        "$(stock_diff 001002 "${next}01") $(stock_diff 001002 "$(date -d "${m}01 +3 month" +%Y%m)15")"
    check "$label: the next month closed" OK "$(close_month "$next" 001002)"
    check "$label: and its end equals the ledger" 0 "$(month_diff 001002 "$next")"
    check "$label: the month closed again equals the ledger" "OK 0" "$(close_month "$m" 001002) $(month_diff 001002 "$m")"
}
behind_closing "first closing, confirmed behind it" 203101 Y first
behind_closing "later closing, confirmed behind it" 203104 Y later
behind_closing "later closing, taken back behind it" 203107 N later

# Publisher 001002's closing of October held open: publisher 001003 confirms at once, and so does
# 001002 into November; a posting of 001002 into October waits for the closing (here it gives up
# after its lock time-out). A station asking the stock of chosen books waits for nothing, before,
# during and after the closing and a posting written late into the month, and reads the ledger's
# figures each time.
check "September closed" OK "$(close_month 203109 001002)"
other=$(new_slip 001003 20311015 010030000001 15000 1)
later=$(new_slip 001002 20311105 010020000003 15000 1)
inside=$(new_slip 001002 20311020 010020000003 15000 1)
coproc HOLD { q -d "$db"; }
echo "$as_user; BEGIN; SELECT err_msg FROM dx_stock_month_close('203110', '001002', 'VT0001', 'C');" >&"${HOLD[1]}"
read -r held <&"${HOLD[0]}" || true
check "October's closing runs" OK "$held"
quick() { q -d "$db" -c "SET lock_timeout = '1s'" -c "$as_user" -c "SELECT err_msg FROM dx_trx_hdr_comp('$1', 'Y', '001', 'VT0001')" 2>&1 || true; }
check "another publisher confirms while the closing holds its locks" OK "$(quick "$other")"
check "the same publisher confirms into the next month" OK "$(quick "$later")"
check "a posting into the month being closed waits for it" 1 "$(quick "$inside" | grep -c 'lock timeout' || true)"
books="{010020000001,010020000002,010020000003}"
check "the stock of chosen books is read at once during the closing and equals the ledger" "0 true 0 true" \
    "$(books_diff 001002 20311025 "$books") $(books_diff 001002 20311101 "$books")"
check "the closing still holds its locks" 1 \
    "$(q -d "$db" -c "SELECT count(*) FROM pg_stat_activity WHERE query LIKE '%dx_stock_month_close(''203110''%'
                       AND state = 'idle in transaction' AND datname = current_database()")"
echo "COMMIT; SELECT 'committed';" >&"${HOLD[1]}"
read -r _ <&"${HOLD[0]}" || true
exec {HOLD[1]}>&-
check "after the closing the posting goes in, late" "OK t" \
    "$(comp "$inside" Y) $(q -d "$db" -c "SELECT bool_and(late) FROM dx_stock_io WHERE header_id = '$inside'")"
check "November's stock equals the ledger" 0 "$(stock_diff 001002 20311201)"
check "and so does the stock of chosen books, inside October and after it" "0 true 0 true 0 true" \
    "$(books_diff 001002 20311025 "$books") $(books_diff 001002 20311101 "$books") $(books_diff 001002 20311201 "$books")"

# Eight sessions add 50 lines each to one open slip, released together; one line per transaction,
# as stations write them. Plain inserts numbered by the server, and the batch screen's procedure.
lines_at_once() { # label how
    local hid; hid=$(new_slip 001002 20311201 010020000001 20000 1)
    q -d "$db" -c "DELETE FROM dx_trx_dtl WHERE header_id = '$hid'"
    for s in $(seq 8); do
        {
            echo "SELECT pg_advisory_lock_shared(7310);"
            echo "$as_user;"
            for i in $(seq 50); do
                n=$((s * 100 + i)); book="01002$(printf '%07d' $((1 + i % 4)))"
                if [ "$2" = plain ]; then
                    echo "INSERT INTO dx_trx_dtl (header_id, pub_code, trx_date, trx_num, line_num, good_code, loc_code,
                          price, qty, out_rate, out_price, amt, tax_yn, tax_amt, cancel_yn, grade)
                          VALUES ('$hid', '001002', '20311201', right('$hid', 4), dx_next_line_num('$hid'), '$book',
                                  '999999', 20000, $s, 60, 12000, $s * 12000, 'N', 0, 'N', 'A');"
                else
                    echo "SELECT err_msg FROM dx_trx_dtl_imsi_ins2('$hid', '001002', '20311201', right('$hid', 4), $n,
                          '$book', NULL, 20000, $s, 60, 0, 12000, 'N', 0, NULL, 'VT0001');"
                fi
            done
        } > "$work/lines.$s.sql"
    done
    coproc GATE { q -d "$db"; }
    echo "SELECT pg_advisory_lock(7310);" >&"${GATE[1]}"
    read -r _ <&"${GATE[0]}" || true
    local pids=()
    for s in $(seq 8); do
        psql -X -At -h "$DORVEX_TEST_PGSOCKET" -p "$DORVEX_TEST_PGPORT" -U dxsuper -d "$db" -f "$work/lines.$s.sql" \
            > "$work/lines.$s.out" 2>&1 & pids+=($!)
    done
    for _ in $(seq 100); do
        [ "$(q -d "$db" -c "SELECT count(*) FROM pg_locks WHERE locktype = 'advisory' AND objid = 7310 AND NOT granted
                             AND database = (SELECT oid FROM pg_database WHERE datname = current_database())")" -ge 8 ] && break
        sleep 0.1
    done
    echo "SELECT pg_advisory_unlock(7310);" >&"${GATE[1]}"
    for p in "${pids[@]}"; do wait "$p" || fail=1; done
    exec {GATE[1]}>&-
    check "$1: no failure" 0 "$(cat "$work"/lines.*.out | grep -c 'ERROR' || true)"
    if [ "$2" = imsi ]; then
        check "$1: every line answered OK" 400 "$(cat "$work"/lines.*.out | grep -c '^OK$' || true)"
    fi
    check "$1: 400 lines, distinct numbers, totals equal to the lines" "400 400 1800 21600000 true" \
        "$(q -d "$db" -c "SELECT count(*) || ' ' || count(DISTINCT d.line_num) || ' ' || sum(d.qty) || ' ' || sum(d.amt)
                                 || ' ' || (h.tot_qty = sum(d.qty) AND h.tot_amt = sum(d.amt))
                            FROM dx_trx_dtl d JOIN dx_trx_hdr h USING (header_id)
                           WHERE d.header_id = '$hid' AND d.cancel_yn = 'N' GROUP BY h.tot_qty, h.tot_amt")"
}
lines_at_once "plain inserts by eight sessions" plain
lines_at_once "the batch screen's procedure by eight sessions" imsi
exit $fail
