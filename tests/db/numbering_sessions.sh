#!/usr/bin/env bash
# Numbers another business group or publisher depends on, from two sessions: while one session
# keeps its transaction open after writing, another group's count entry under the same date and
# counting employee's name and another group's consignment of the same day go in at once (within
# a short lock time-out) with their own group's first numbers; a publisher's user is refused the
# group-wide code spaces, and staff then take them at once while that user's transaction stays
# open. Two counting names whose texts hash alike, one in each group, block nothing across the
# groups; within a group a station holding a count entry or a consignment number keeps no other
# station waiting; a publisher's statement that drew a number and sleeps, with its own statement
# time-out off, holds no other user's number.
set -euo pipefail
. "$(dirname "$0")/support/sessions.sh" t_numbers
# A session that goes on after an error (the refusals), fed through a coprocess.
open_session() { psql -q -X -At -h "$DORVEX_TEST_PGSOCKET" -p "$DORVEX_TEST_PGPORT" -U dxsuper -d "$db" 2>&1; }
# Sends statements to the coprocess HOLD and waits for them: their output is in $held (the
# coprocess is not reached from a subshell).
held=
hold() { # sql
    printf '%s\nSELECT %s;\n' "$1" "'done'" >&"${HOLD[1]}"
    local line
    held=
    while read -r line <&"${HOLD[0]}"; do
        [ "$line" = done ] && break
        held+=$line
    done
}
# A statement of another session that may wait 2 s at most for a lock.
now() { # role sql
    q -d "$db" -c "SET SESSION AUTHORIZATION $1" -c "SET lock_timeout = '2s'" -c "$2" 2>&1 || true
}

# A second business group: its publisher, the firm's own row there and a staff user of it.
q -d "$db" -c "
    INSERT INTO dx_pub_grp (grp_code, grp_name) VALUES ('902', 'other group');
    INSERT INTO dx_pub_mst (pub_code, grp_code, pub_name, dist_yn) VALUES ('902000', '902', 'other firm', 'Y'),
                                                                          ('902001', '902', 'other publisher', 'N');
    INSERT INTO dx_user (user_id, user_name, pub_code, auth_gub, ret_yn, tel_num) VALUES ('KY9000', 'other staff', '902000', '01', 'N', '1');
    INSERT INTO dx_trx_hdr (header_id, pub_code, trx_date, trx_num, in_gb, cancel_yn, comp_yn)
    VALUES ('CH203306130010020001', '001002', '20330613', '0001', '1', 'N', 'N')" >/dev/null
entry() { # publisher
    echo "INSERT INTO silsa_stock_invent (trx_date, user_name, pub_code, good_code, loc_code, price, a_qty, b_qty,
                                         crs_yn, crs_value, silsa_id, description)
          VALUES ('20330612', '김실사', '$1', '010020000001', '101-A01', 1000, 1, 0, 'Y', 81, 'CA', 'PC') RETURNING trx_num"
}

coproc HOLD { open_session; }
# Count entries: group 001's staff writes one and keeps its transaction open.
hold "SET SESSION AUTHORIZATION dxu_vt0001; BEGIN; $(entry 001002);"
check "group 001's first entry of the name" 00001 "$held"
check "group 902 counts under the same date and name at once, from its own first number" 00001 \
    "$(now dxu_ky9000 "$(entry 902001)")"
hold "COMMIT; RESET SESSION AUTHORIZATION;"
check "both groups' entries are in" "001 00001,902 00001" \
    "$(q -d "$db" -c "SELECT string_agg(grp_code || ' ' || trx_num, ',' ORDER BY grp_code) FROM silsa_stock_invent
                       WHERE trx_date = '20330612' AND user_name = '김실사'")"

# Consignments: the publisher's user registers its own slip of the day and keeps its transaction
# open; group 902's staff registers one of the same day at once.
hold "SET SESSION AUTHORIZATION dxu_hb0002; BEGIN;
      INSERT INTO dx_delivery_tbl (grp_code, deli_ymd, deli_tocode, deli_ordno)
      VALUES ('001', '20330613', '001002', 'CH203306130010020001') RETURNING deli_no;"
check "the publisher's consignment of its own slip" 20330613-00001 "$held"
check "group 902's consignment of the day goes in at once" 20330613-00001 \
    "$(now dxu_ky9000 "INSERT INTO dx_delivery_tbl (grp_code, deli_ymd, deli_tocode) VALUES ('902', '20330613', '902001')
                       RETURNING deli_no")"
hold "COMMIT; RESET SESSION AUTHORIZATION;"

# The group-wide code spaces: refused to the publisher's user, whose transaction stays open.
hold "SET SESSION AUTHORIZATION dxu_hb0002; BEGIN;
                SAVEPOINT s; SELECT dx_number_lock('dx_pub_mst', '001'); ROLLBACK TO s;
                SAVEPOINT s; SELECT dx_number_lock('ba_cust_mst', '001'); ROLLBACK TO s;
                SAVEPOINT s; SELECT dx_number_lock('dx_cust_grp', '001'); ROLLBACK TO s;
                SAVEPOINT s; SELECT dx_number_lock('dx_bind_mst', '001'); ROLLBACK TO s;"
check "the publisher's user is refused the four group-wide spaces" 4 "$(grep -o '권한이 없습니다' <<<"$held" | wc -l)"
check "staff take the four spaces at once" "" \
    "$(now dxu_vt0001 "SELECT dx_number_lock('dx_pub_mst', '001'), dx_number_lock('ba_cust_mst', '001'),
                              dx_number_lock('dx_cust_grp', '001'), dx_number_lock('dx_bind_mst', '001')" | tr -d '|\n')"
hold "ROLLBACK;"

# Counting names of the two groups whose group, date and name texts have the same 32-bit text hash
# (searched once): group 001's second entry under the first stays open; group 902 counts under the
# second at once, and group 001's second station under the first name takes the next number at
# once.
named() { # publisher name
    echo "INSERT INTO silsa_stock_invent (trx_date, user_name, pub_code, good_code, loc_code, price, a_qty, b_qty,
                                         crs_yn, crs_value, silsa_id, description)
          VALUES ('20330612', '$2', '$1', '010020000001', '101-A01', 1000, 1, 0, 'Y', 81, 'CA', 'PC') RETURNING trx_num"
}
check "the two texts hash alike" t \
    "$(q -d "$db" -c "SELECT hashtext('001|20330612|김실사34225') = hashtext('902|20330612|김실사164554')")"
q -d "$db" -c "SET SESSION AUTHORIZATION dxu_vt0001" -c "$(named 001002 김실사34225)" >/dev/null
hold "SET SESSION AUTHORIZATION dxu_vt0001; BEGIN; $(named 001002 김실사34225);"
check "group 001's entry under the first name" 00002 "$held"
check "group 902 counts under the second name at once" 00001 "$(now dxu_ky9000 "$(named 902001 김실사164554)")"
check "a second station of group 001 under the first name takes the next number at once" 00003 \
    "$(now dxu_vt0001 "$(named 001002 김실사34225)")"
hold "COMMIT; RESET SESSION AUTHORIZATION;"
check "the entries are in, each once" "001 김실사34225 00001,001 김실사34225 00002,001 김실사34225 00003,902 김실사164554 00001" \
    "$(q -d "$db" -c "SELECT string_agg(grp_code || ' ' || user_name || ' ' || trx_num, ',' ORDER BY grp_code, trx_num)
                       FROM silsa_stock_invent WHERE trx_date = '20330612' AND user_name IN ('김실사34225', '김실사164554')")"

# A publisher's user turns its statement time-out off and sleeps in the statement that drew the
# day's consignment number; staff's consignments and the publisher's own next slip go in at once
# meanwhile, each with a number of its own.
q -d "$db" -c "INSERT INTO dx_trx_hdr (header_id, pub_code, trx_date, trx_num, in_gb, cancel_yn, comp_yn)
               VALUES ('CH203306160010020001', '001002', '20330616', '0001', '1', 'N', 'N')" >/dev/null
q -d "$db" -c "SET SESSION AUTHORIZATION dxu_hb0002" -c "SET statement_timeout = 0" \
  -c "SELECT fn_new_deli_no('001', '20330616'), pg_sleep(300) /* long draw */" >"$work/long.out" 2>&1 &
long=$!
for _ in $(seq 400); do
    [ "$(q -d "$db" -c "SELECT count(*) FROM pg_stat_activity WHERE query LIKE '%/* long draw */%' AND wait_event = 'PgSleep'
                        AND pid <> pg_backend_pid()")" -ge 1 ] && break
    sleep 0.05
done
check "staff's consignment of the day goes in at once, past the held number" 20330616-00002 \
    "$(now dxu_vt0001 "INSERT INTO dx_delivery_tbl (grp_code, deli_ymd, deli_tocode) VALUES ('001', '20330616', '001003')
                       RETURNING deli_no")"
check "the publisher's own slip is consigned at once from another session" 20330616-00003 \
    "$(now dxu_hb0002 "INSERT INTO dx_delivery_tbl (grp_code, deli_ymd, deli_tocode, deli_ordno)
                       VALUES ('001', '20330616', '001002', 'CH203306160010020001') RETURNING deli_no")"
q -d "$db" -c "SELECT pg_cancel_backend(pid) FROM pg_stat_activity WHERE query LIKE '%/* long draw */%'
               AND pid <> pg_backend_pid()" >/dev/null
wait "$long" || true
check "the next consignment follows the highest; the ended statement's number stays unused" 20330616-00004 \
    "$(now dxu_vt0001 "INSERT INTO dx_delivery_tbl (grp_code, deli_ymd, deli_tocode) VALUES ('001', '20330616', '001003')
                       RETURNING deli_no")"

# A consignment run beside a publisher registering one of the day's slips: the run goes at once and
# leaves that slip to the publisher; each slip is consigned once.
q -d "$db" -c "INSERT INTO dx_trx_hdr (header_id, pub_code, trx_date, trx_num, in_gb, sal_type, cancel_yn, comp_yn)
               VALUES ('CH203306170010020001', '001002', '20330617', '0001', '1', '5', 'N', 'C'),
                      ('CH203306170010020002', '001002', '20330617', '0002', '1', '5', 'N', 'C')" >/dev/null
hold "SET SESSION AUTHORIZATION dxu_hb0002; BEGIN;
      INSERT INTO dx_delivery_tbl (grp_code, deli_ymd, deli_tocode, deli_ordno)
      VALUES ('001', '20330617', '001002', 'CH203306170010020001') RETURNING deli_no;"
check "the publisher registers its slip" 20330617-00001 "$held"
check "staff's run of the day goes at once and consigns the other slip" "OK|1" \
    "$(now dxu_vt0001 "SELECT err_msg, r_prs_cnt FROM dx_delivery_tbl_ins('001', '20330617', 'N', 'VT0001')")"
hold "COMMIT; RESET SESSION AUTHORIZATION;"
check "each slip is consigned once" "CH203306170010020001 20330617-00001,CH203306170010020002 20330617-00002" \
    "$(q -d "$db" -c "SELECT string_agg(deli_ordno || ' ' || deli_no, ',' ORDER BY deli_ordno) FROM dx_delivery_tbl
                       WHERE deli_ymd = '20330617'")"
exec {HOLD[1]}>&-
exit $fail
