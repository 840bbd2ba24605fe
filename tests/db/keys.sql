-- Keys and group limits seen from two users in turn: a key another publisher planted or tried to
-- plant leaves that publisher's numbering of slips and parcel consignments as it was, and staff
-- of one business group neither see nor change the books and users of another, nor learn its
-- closed months or copy its rates.
BEGIN;
SELECT no_plan();
\ir support/setup.sql

-- A second business group with a publisher, a book and a user.
INSERT INTO dx_pub_grp (grp_code, grp_name) VALUES ('902', 'other group');
INSERT INTO dx_pub_mst (pub_code, grp_code, pub_name, dist_yn) VALUES ('902001', '902', 'other publisher', 'N');
INSERT INTO dx_good_mst (pub_code, good_code, book_name) VALUES ('902001', '90200100001', 'other book');
INSERT INTO dx_user (user_id, user_name, pub_code, ret_yn, tel_num) VALUES ('KY9001', 'other user', '902001', 'N', '1');

-- Publisher 001002's user tries the keys of publisher 001003; 001003 numbers on.
SET SESSION AUTHORIZATION dxu_hb0002;
SELECT throws_ok($$INSERT INTO dx_trx_hdr (header_id, pub_code, trx_date, trx_num, in_gb)
                   VALUES ('CH20390110001003' || '0001', '001002', '20390110', '0001', '2')$$,
                 '23514', NULL, 'a header carrying another publisher''s key is refused');
SELECT throws_ok($$INSERT INTO dx_trx_hdr (header_id, pub_code, trx_date, trx_num, in_gb)
                   SELECT 'CH20390110001002' || lpad(n::text, 4, '0'), '001002', '20390110', lpad(n::text, 4, '0'), '2'
                     FROM generate_series(9000, 9999) n$$,
                 '23514', NULL, 'numbers out of turn are refused');
SELECT throws_ok($$INSERT INTO dx_delivery_tbl (grp_code, deli_no, deli_ymd, deli_tocode)
                   VALUES ('001', '20390110-99999', '20390110', '001002')$$,
                 '23514', NULL, 'the last consignment number of the day is refused');
-- The demo's slips are dated back from the server's day: the oldest of its last week.
SELECT throws_ok(format($$INSERT INTO dx_delivery_tbl (grp_code, deli_no, deli_ymd, deli_tocode, deli_ordno)
                          VALUES ('001', '20390110-00001', '20390110', '001002', %L)$$,
                        'CH' || to_char(CURRENT_DATE - 7, 'YYYYMMDD') || '0010030001'),
                 '23514', NULL, 'a consignment naming another publisher''s slip is refused');
RESET SESSION AUTHORIZATION;

SET SESSION AUTHORIZATION dxu_vt0003;
SELECT is((SELECT err_msg || ' ' || r_header_id
             FROM dx_trx_hdr_imsi_ins('20390110', '001003', (SELECT min(cust_code) FROM dx_cust_mst WHERE pub_code = '001003'),
                                      '01', '1', '1', 'A', '2', NULL, NULL, NULL, NULL, NULL, NULL, 'VT0003')),
          'OK CH203901100010030001', 'the other publisher numbers its first slip of the day');
SELECT is((SELECT err_msg || ' ' || r_header_id
             FROM dx_trx_hdr_imsi_ins('20390110', '001002', (SELECT min(cust_code) FROM dx_cust_mst WHERE pub_code = '001002'),
                                      '01', '1', '1', 'A', '2', NULL, NULL, NULL, NULL, NULL, NULL, 'VT0003')),
          'OK CH203901100010020001', 'and so does the publisher that tried');
SELECT is(fn_new_deli_no('001', '20390110'), '20390110-00001', 'the group numbers its first consignment of the day');

-- Staff of group 001 and the other group's books and users.
SELECT is((SELECT count(*) FROM dx_good_mst WHERE pub_code = '902001'), 0::bigint, 'staff read no book of another group');
WITH c AS (UPDATE dx_good_mst SET book_name = 'x' WHERE pub_code = '902001' RETURNING 1)
SELECT is(count(*), 0::bigint, 'staff change no book of another group') FROM c;
SELECT is(dx_row_delete('dx_good_mst', ARRAY['pub_code'], ARRAY['902001']), 0, 'staff delete no book of another group');
SELECT throws_ok($$INSERT INTO dx_good_mst (pub_code, good_code, book_name) VALUES ('902001', '90200100002', 'x')$$,
                 '42501', NULL, 'staff add no book to another group');
SELECT throws_ok($$UPDATE dx_good_mst SET pub_code = '902001' WHERE pub_code = '001002' AND good_code = '010020000001'$$,
                 '42501', NULL, 'staff move no book into another group');
SELECT throws_ok($$SELECT fn_new_good_code('902001', '90001')$$, '42501', NULL,
                 'staff draw no book code of another group');
SELECT is((SELECT count(*) FROM dx_user WHERE user_id = 'KY9001'), 0::bigint, 'staff read no user of another group');
WITH c AS (UPDATE dx_user SET tel_num = '2' WHERE user_id = 'KY9001' RETURNING 1)
SELECT is(count(*), 0::bigint, 'staff change no user of another group') FROM c;
SELECT cmp_ok((SELECT count(*) FROM dx_user WHERE user_id = 'VT0001'), '=', 1::bigint, 'staff read their own group''s users');
SELECT cmp_ok((SELECT count(*) FROM dx_good_mst WHERE pub_code = '001002'), '>', 0::bigint,
              'staff read their own group''s books');
SELECT throws_ok($$SELECT * FROM closing_chk('20390110', '902001')$$, '42501', NULL,
                 'staff learn nothing of another group''s closed months');
SELECT is((SELECT result FROM closing_chk('20390110', '001003')), 'N', 'but answer for their own group''s');
SELECT is((SELECT err_msg || '|' || (SELECT err_msg FROM dx_sale_rate_good_copy('902001', 'G2', 'G1', 'VT0003'))
             FROM dx_sale_rate_cust_copy('902001', 'C2', 'C1', 'VT0003')),
          ' 해당 출판사의 자료를 처리할 권한이 없습니다. | 해당 출판사의 자료를 처리할 권한이 없습니다. ',
          'the rate copies refuse another group''s publisher as such');
RESET SESSION AUTHORIZATION;

SELECT * FROM finish();
ROLLBACK;
