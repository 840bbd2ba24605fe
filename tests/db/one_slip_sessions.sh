#!/usr/bin/env bash
# Two stations writing one outbound slip while a third holds it for a moment, so that both queue
# behind the third and then meet; the entry screen's writes as the screen sends them (the header
# locked first, then the lines), against the procedures of later changes and the confirmation:
# - a document delete against a line save;
# - the copies-change procedure against a line save of the same line;
# - the slip-delete procedure against a line cancel;
# - the book-add procedure against a line add;
# - a line save (an added line, or changed copies) against a confirmation.
# Each pair over many rounds: no deadlock, every write in (or refused for what the other did,
# with its message), totals equal to the lines; at the end the open slips' line rows equal their
# live lines.
set -euo pipefail
. "$(dirname "$0")/support/sessions.sh" t_one_slip
rounds=20 pub=001002

# New slips of two lines each (books 1 and 2), one per round, on a date of their own; "C" marks
# them entered (finished, not confirmed), the state in which both the screens and the change
# procedures may write a slip. Prints their HEADER_IDs.
new_slips() { # day N|C
    q -d "$db" <<SQL
$as_user;
DO \$\$
DECLARE
    hid varchar;
BEGIN
    FOR i IN 1..$rounds LOOP
        SELECT r_header_id INTO hid
          FROM dx_trx_hdr_imsi_ins('$1', '$pub', (SELECT min(cust_code) FROM dx_cust_mst WHERE pub_code = '$pub'),
                                   '01', '1', '1', 'A', '2', NULL, NULL, NULL, NULL, NULL, NULL, 'VT0001');
        IF (SELECT err_msg FROM dx_trx_dtl_imsi_ins2(hid, '$pub', '$1', right(hid, 4), 1, '010020000001', NULL,
                                                     20000, 3, 60, 0, 12000, 'N', 0, NULL, 'VT0001')) <> 'OK'
           OR (SELECT err_msg FROM dx_trx_dtl_imsi_ins2(hid, '$pub', '$1', right(hid, 4), 2, '010020000002', NULL,
                                                        32000, 2, 60, 0, 19200, 'N', 0, NULL, 'VT0001')) <> 'OK'
           OR ('$2' = 'C' AND dx_trx_hdr_comp(hid, 'C', '001', 'VT0001') <> 'OK') THEN
            RAISE EXCEPTION 'slip % not made', hid;
        END IF;
    END LOOP;
END
\$\$;
SELECT header_id FROM dx_trx_hdr WHERE trx_date = '$1' AND pub_code = '$pub' ORDER BY header_id;
SQL
}

# The entry screen's writes, each one transaction as the screen sends it.
hold() { echo "SELECT 1 FROM dx_doc_state('CH', '$1') \g /dev/null"; }
where_slip() { echo "trx_date = substr('$1', 3, 8) AND pub_code = '$pub' AND trx_num = right('$1', 4)"; }
screen_save() { # hid line qty: the line's copies changed and saved
    echo "BEGIN;"; hold "$1"
    echo "UPDATE dx_trx_dtl SET qty = $3, amt = $3 * out_price, mod_emp = 'VT0001', mod_date = LOCALTIMESTAMP(0)
           WHERE $(where_slip "$1") AND line_num = '$2';"
    echo "COMMIT; SELECT 'saved';"
}
screen_add() { # hid book: a new line, numbered by the server
    echo "BEGIN;"; hold "$1"
    echo "SELECT dx_next_line_num('$1') AS n \gset"
    echo "INSERT INTO dx_trx_dtl (header_id, pub_code, trx_date, trx_num, line_num, good_code, loc_code, price, qty,
                                  out_rate, out_price, amt, tax_yn, tax_amt, cancel_yn, grade, job_gb, cre_emp, mod_emp)
           VALUES ('$1', '$pub', substr('$1', 3, 8), right('$1', 4), :'n', '$2', '999999', 15000, 4, 60, 9000, 36000,
                   'N', 0, 'N', 'A', '1', 'VT0001', 'VT0001');"
    echo "COMMIT; SELECT 'added';"
}
screen_cancel() { # hid line
    echo "BEGIN;"; hold "$1"
    echo "UPDATE dx_trx_dtl SET cancel_yn = 'Y', mod_emp = 'VT0001', mod_date = LOCALTIMESTAMP(0)
           WHERE $(where_slip "$1") AND line_num = '$2';"
    echo "COMMIT; SELECT 'cancelled';"
}
screen_delete() { # hid: the lines cancelled, then the header
    echo "BEGIN;"; hold "$1"
    echo "SELECT 1 FROM dx_trx_dtl WHERE $(where_slip "$1") LIMIT 1 \g /dev/null"
    echo "UPDATE dx_trx_dtl SET cancel_yn = 'Y', mod_emp = 'VT0001', mod_date = LOCALTIMESTAMP(0) WHERE $(where_slip "$1");"
    echo "UPDATE dx_trx_hdr SET cancel_yn = 'Y', mod_emp = 'VT0001', mod_date = LOCALTIMESTAMP(0) WHERE $(where_slip "$1");"
    echo "COMMIT; SELECT 'deleted';"
}
proc() { echo "SELECT err_msg FROM $1;"; }

# The third station, one session for the whole test; it also reads the outcomes. ask: one
# statement, its one line of answer.
coproc HOLDER { q -d "$db"; }
ask() { echo "$1" >&"${HOLDER[1]}"; local r=; read -r -t 120 r <&"${HOLDER[0]}" || true; echo "$r"; }
# One round: the third station locks the slip; stations A and B start their writes, and once both
# wait (for at most a minute) it lets go. Their answers land in $work/a and $work/b.
round() { # hid script-of-A script-of-B
    ask "BEGIN; SELECT 'held' FROM dx_trx_hdr WHERE header_id = '$1' FOR UPDATE;" >/dev/null
    local s pids=()
    for s in a b; do
        { echo "$as_user;"; if [ $s = a ]; then echo "$2"; else echo "$3"; fi; } > "$work/$s.sql"
        q -d "$db" -f "$work/$s.sql" > "$work/$s" 2>&1 & pids+=($!)
    done
    local waiting
    waiting=$(ask "DO \$\$ BEGIN
                     FOR i IN 1..3000 LOOP
                         PERFORM pg_stat_clear_snapshot();
                         EXIT WHEN (SELECT count(*) FROM pg_stat_activity WHERE datname = current_database()
                                       AND wait_event_type = 'Lock' AND pid <> pg_backend_pid()) >= 2;
                         PERFORM pg_sleep(0.02);
                     END LOOP;
                 END \$\$;
                 SELECT pg_stat_clear_snapshot(), count(*) FROM pg_stat_activity WHERE datname = current_database()
                    AND wait_event_type = 'Lock' AND pid <> pg_backend_pid();")
    [ "${waiting#*|}" -ge 2 ] || { echo "# round on $1: the stations did not both wait"; fail=1; }
    ask "COMMIT; SELECT 'released';" >/dev/null
    for s in "${pids[@]}"; do wait "$s" || true; done
    a=$(cat "$work/a") b=$(cat "$work/b")
    dead=$((dead + $(cat "$work/a" "$work/b" | grep -c 'deadlock detected' || true)))
}
# The header's totals equal the sums of its live lines.
totals_ok() { # hid
    echo "(SELECT h.tot_qty = COALESCE(sum(d.qty), 0) AND h.tot_amt = COALESCE(sum(d.amt), 0)
             FROM dx_trx_hdr h LEFT JOIN dx_trx_dtl d ON d.header_id = h.header_id AND d.cancel_yn = 'N'
            WHERE h.header_id = '$1' GROUP BY h.tot_qty, h.tot_amt)"
}

dead=0 good=0
for hid in $(new_slips 20311201 N); do
    round "$hid" "$(screen_delete "$hid")" "$(screen_save "$hid" 0002 7)"
    state=$(ask "SELECT h.cancel_yn || count(*) FILTER (WHERE d.cancel_yn = 'N') || max(d.qty) FILTER (WHERE d.line_num = '0002')
                   FROM dx_trx_hdr h JOIN dx_trx_dtl d USING (header_id) WHERE h.header_id = '$hid' GROUP BY h.cancel_yn;")
    # The save comes first (the delete then cancels the saved line too) or finds the slip cancelled.
    if [ "$a|$b|$state" = "deleted|saved|Y07" ] ||
       { [ "$a" = deleted ] && [[ "$b" == *"취소된 전표입니다"* ]] && [ "$state" = Y02 ]; }; then good=$((good + 1)); fi
done
check "a document delete against a line save: no deadlock" 0 "$dead"
check "a document delete against a line save: the delete in, the save in or refused as cancelled" "$rounds" "$good"

dead=0 good=0
for hid in $(new_slips 20311202 C); do
    round "$hid" "$(proc "dx_trx_dtl_update_prs('$hid', '0001', 5, 'VT0001')")" "$(screen_save "$hid" 0001 6)"
    state=$(ask "SELECT qty || ' ' || $(totals_ok "$hid") FROM dx_trx_dtl WHERE header_id = '$hid' AND line_num = '0001';")
    [[ "$a|$b|$state" =~ ^OK\|saved\|[56]\ true$ ]] && good=$((good + 1))
done
check "the copies-change procedure against a line save: no deadlock" 0 "$dead"
check "the copies-change procedure against a line save: both in, totals equal to the lines" "$rounds" "$good"

dead=0 good=0
for hid in $(new_slips 20311203 C); do
    round "$hid" "$(proc "dx_trx_hdr_delete_prs('$hid', '001', 'VT0001')")" "$(screen_cancel "$hid" 0002)"
    state=$(ask "SELECT h.cancel_yn || count(*) FILTER (WHERE d.cancel_yn = 'N') || h.tot_qty
                   FROM dx_trx_hdr h JOIN dx_trx_dtl d USING (header_id) WHERE h.header_id = '$hid'
                  GROUP BY h.cancel_yn, h.tot_qty;")
    [ "$a|$b|$state" = "OK|cancelled|Y00" ] && good=$((good + 1))
done
check "the slip-delete procedure against a line cancel: no deadlock" 0 "$dead"
check "the slip-delete procedure against a line cancel: both in, nothing left live" "$rounds" "$good"

dead=0 good=0
for hid in $(new_slips 20311204 C); do
    round "$hid" "$(proc "dx_trx_dtl_book_prs('$hid', NULL, 'VT0001', 'I', '001', '010020000003', 2, 60, 9000, 15000)")" \
          "$(screen_add "$hid" 010020000004)"
    state=$(ask "SELECT count(*) || ' ' || count(DISTINCT line_num) || ' ' || max(line_num) || ' ' || $(totals_ok "$hid")
                   FROM dx_trx_dtl WHERE header_id = '$hid' AND cancel_yn = 'N';")
    [ "$a|$b|$state" = "OK|added|4 4 0004 true" ] && good=$((good + 1))
done
check "the book-add procedure against a line add: no deadlock" 0 "$dead"
check "the book-add procedure against a line add: both in, numbered 3 and 4, totals equal to the lines" "$rounds" "$good"

# Alternate rounds: a line added, or the copies of a line changed.
dead=0 good=0 i=0
for hid in $(new_slips 20311205 N); do
    i=$((i + 1))
    if [ $((i % 2)) = 0 ]; then save=$(screen_add "$hid" 010020000004); else save=$(screen_save "$hid" 0001 9); fi
    round "$hid" "$save" "$(proc "dx_trx_hdr_comp('$hid', 'Y', '001', 'VT0001')")"
    # The line goes in and is confirmed with the slip, or finds the slip confirmed; the ledger
    # holds the live lines either way.
    moved=$(ask "SELECT (SELECT count(*) || ' ' || sum(qty) FROM dx_stock_io WHERE header_id = '$hid')
                        = (SELECT count(*) || ' ' || sum(qty) FROM dx_trx_dtl WHERE header_id = '$hid' AND cancel_yn = 'N');")
    if [[ "$b|$moved" = "OK|t" && ( "$a" =~ ^(added|saved)$ || "$a" == *"확정된 전표입니다"* ) ]]; then
        good=$((good + 1))
    fi
done
check "a line save against a confirmation: no deadlock" 0 "$dead"
check "a line save against a confirmation: the confirmation in, the line in and moved or refused as confirmed" \
    "$rounds" "$good"
check "the open slips' line rows are their live lines, as the screens and the procedures left them" 0 \
    "$(ask "WITH o AS (SELECT header_id, line_num, qty FROM dx_trx_open_line WHERE header_id LIKE 'CH2031120%'),
                 l AS (SELECT d.header_id, d.line_num, d.qty FROM dx_trx_dtl d JOIN dx_trx_hdr h USING (header_id)
                        WHERE d.header_id LIKE 'CH2031120%' AND d.cancel_yn = 'N' AND d.good_code IS NOT NULL
                          AND h.cancel_yn = 'N' AND h.comp_yn IN ('N', 'C'))
            SELECT count(*) FROM ((TABLE o EXCEPT ALL TABLE l) UNION ALL (TABLE l EXCEPT ALL TABLE o)) x;")"
exec {HOLDER[1]}>&-
exit $fail
