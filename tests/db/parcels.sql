-- Parcel consignments: numbering per group and date, the box rules, generation from the day's
-- parcel slips, the surcharge and packing note of a slip; new-book plan rows and the guard of
-- posted rows, and a posting whose slips reach the stock ledger.
BEGIN;
SELECT no_plan();
\ir support/setup.sql

SET SESSION AUTHORIZATION dxu_vt0001;

-- Numbering: the first of a date is 00001; after 00009 comes 00010; each date and group counts alone.
SELECT is(fn_new_deli_no('001', '20390301'), '20390301-00001', 'the first consignment of a date is serial 1');
INSERT INTO dx_delivery_tbl (grp_code, deli_no, deli_ymd, deli_box1, deli_box)
SELECT '001', '20390301-' || lpad(i::text, 5, '0'), '20390301', 1, 1 FROM generate_series(1, 9) AS i;
SELECT is(fn_new_deli_no('001', '20390301'), '20390301-00010', 'the serial after nine is ten');
SELECT is(fn_new_deli_no('001', '20390302'), '20390302-00001', 'serials restart for each date');
RESET SESSION AUTHORIZATION;
INSERT INTO dx_delivery_tbl (grp_code, deli_no, deli_ymd, deli_box1, deli_box) VALUES ('039', '20390301-00042', '20390301', 1, 1);
SET SESSION AUTHORIZATION dxu_vt0001;
SELECT is(fn_new_deli_no('001', '20390301'), '20390301-00010', 'another group''s serials do not count');
SELECT throws_ok($$SELECT fn_new_deli_no('039', '20390301')$$, '42501', NULL, 'a user numbers only his own group');
SELECT throws_ok($$INSERT INTO dx_delivery_tbl (grp_code, deli_no, deli_ymd, deli_box1, deli_box2, deli_box)
                   VALUES ('001', '20390301-00011', '20390301', 2, -1, 2)$$, '23514', NULL,
                 'the total of boxes is always the sum of the four sizes');
SELECT throws_ok($$INSERT INTO dx_delivery_tbl (grp_code, deli_no, deli_ymd) VALUES ('001', '20390302-00001', '20390301')$$,
                 '23514', NULL, 'a number carries its receipt date');

-- Generation from the parcel slips of a date: finished or confirmed, inspected only on request,
-- each slip once.
RESET SESSION AUTHORIZATION;
SELECT pg_temp.mk_doc('CH', '20390305', '001002', '1', NULL, '[{"g": "010020000001", "p": 20000, "q": 4}]') AS p1 \gset
SELECT pg_temp.mk_doc('CH', '20390305', '001002', '1', NULL, '[{"g": "010020000002", "p": 20000, "q": 2}]') AS p2 \gset
SELECT pg_temp.mk_doc('CH', '20390305', '001002', '1', NULL, '[{"g": "010020000002", "p": 20000, "q": 2}]') AS p3 \gset
UPDATE dx_trx_hdr SET sal_type = '5', comp_yn = 'C', tot_qty = 4, deli_boxnum1 = 1, deli_boxnum3 = 2,
       delivery_name = '받는분', delivery_post = '99901', end_yn = 'Y' WHERE header_id = :'p1';
UPDATE dx_trx_hdr SET sal_type = '5', comp_yn = 'C', lump = 2 WHERE header_id = :'p2';
UPDATE dx_trx_hdr SET sal_type = '1', comp_yn = 'C' WHERE header_id = :'p3';
SET SESSION AUTHORIZATION dxu_vt0001;
SELECT is((SELECT err_msg || ' ' || r_prs_cnt FROM dx_delivery_tbl_ins('001', '20390305', 'Y', 'VT0001')), 'OK 1',
          'inspected slips only: one parcel slip');
SELECT is((SELECT err_msg || ' ' || r_prs_cnt FROM dx_delivery_tbl_ins('001', '20390305', 'N', 'VT0001')), 'OK 1',
          'all parcel slips: the one not yet registered');
SELECT is((SELECT err_msg || ' ' || r_prs_cnt FROM dx_delivery_tbl_ins('001', '20390305', 'N', 'VT0001')), 'OK 0',
          'a second run makes nothing twice');
SELECT is((SELECT string_agg(deli_no || ' ' || deli_frname || ' ' || deli_ryang || ' ' || deli_box1 || deli_box2 || deli_box3
                             || deli_box4 || ' ' || deli_box, ', ' ORDER BY deli_no)
             FROM dx_delivery_tbl WHERE deli_ymd = '20390305'),
          '20390305-00001 받는분 4 1020 3, 20390305-00002 ' ||
          (SELECT cust_name FROM dx_cust_mst WHERE pub_code = '001002' AND cust_code = (SELECT cust_code FROM dx_trx_hdr WHERE header_id = :'p2'))
          || ' 2 0020 2',
          'rows numbered in turn, receiver and boxes from the slip, a slip without boxes as its bundles');
SELECT is((SELECT err_msg FROM dx_delivery_tbl_ins('039', '20390305', 'N', 'VT0001')), ' 접속한 사용자와 처리 사용자가 다릅니다. ',
          'another group is refused');

-- Surcharge per box from the receiver's post code, and the packing note.
RESET SESSION AUTHORIZATION;
INSERT INTO dx_delivery_addamt (zip_code, add_amt) VALUES ('99901', 1000);
INSERT INTO pack_hbox (pack_order, pack_include, pub_code, chk_cnt) VALUES (:'p1', :'p2', '001002', 1);
SET SESSION AUTHORIZATION dxu_vt0001;
SELECT is(fn_delivery_addamt(:'p1'), 1000::numeric, 'the surcharge of the receiver''s post code');
SELECT is(fn_delivery_addamt(:'p2'), 0::numeric, 'no surcharge for other post codes');
SELECT is(fn_delivery_addamt(NULL), 0::numeric, 'no surcharge without a slip');
SELECT is(fn_hbox_name(:'p1')::text, '합포장 1건', 'a box holding another slip');
SELECT is(fn_hbox_name(:'p2')::text, '합포장(' || substr(:'p1', 3) || ')', 'a slip packed into another''s box');
SELECT is(fn_hbox_name(:'p3')::text, NULL, 'a slip packed alone');

-- New-book plan rows of a book: once a day, again the next day.
SELECT is((SELECT err_msg::text FROM newbook_delivery_tbl_ins('001002', '20390310', '010020000003', '0001', 0, 12000, 5, 'VT0001')), 'OK', 'plan made');
SELECT is((SELECT err_msg::text FROM newbook_delivery_tbl_ins('001002', '20390310', '010020000003', '0', 40, 12000, 5, 'VT0001')),
          ' 이미등록된 도서입니다. ', 'the same book twice in a day is refused');
SELECT is((SELECT err_msg::text FROM newbook_delivery_tbl_ins('001002', '20390311', '010020000003', '0', 40, 12000, 5, 'VT0001')), 'OK',
          'the next day it is a new distribution');
SELECT is((SELECT count(*) FROM newbook_delivery_tbl WHERE trx_date = '20390310'),
          (SELECT count(*) FROM dx_cust_mst WHERE pub_code = '001002' AND active_flag = 'Y' AND new_yn = 'Y'),
          'a row for each partner that takes new titles');
SELECT is((SELECT sum(qty) FROM newbook_delivery_tbl WHERE trx_date = '20390310'),
          (SELECT sum(b.base) FROM dx_newbook_tbl b JOIN dx_cust_mst c USING (pub_code, cust_code)
            WHERE b.pub_code = '001002' AND b.new_gub = '0001' AND c.active_flag = 'Y' AND c.new_yn = 'Y'),
          'copies from the new-book class');
SELECT is((SELECT min(out_rate) || '/' || max(out_rate) || '/' || sum(qty) FROM newbook_delivery_tbl WHERE trx_date = '20390311'),
          '40/40/0', 'class "0" gives no copies; the base rate is every partner''s');
SELECT is((SELECT err_msg::text FROM newbook_delivery_tbl_ins('001002', '20390312', '010020000003', '0', -1, 12000, 5, 'VT0001')),
          ' 기본출고율은 0 보다 커야됩니다 ', 'a negative base rate is refused');

-- Posting: the slips it makes move the stock; posted rows can no longer change.
UPDATE newbook_delivery_tbl SET qty = 3 WHERE trx_date = '20390311' AND cust_code =
    (SELECT min(cust_code) FROM newbook_delivery_tbl WHERE trx_date = '20390311');
SELECT to_char(current_date, 'YYYYMMDD') AS today \gset
SELECT COALESCE(sum(qty_a), 0) AS before_qty FROM dx_stock_bal WHERE pub_code = '001002' AND good_code = '010020000003' \gset
SELECT is((SELECT err_msg::text FROM newbook_delivery_comp('001', '001002', '20390311', '20390311', :'today', 'VT0001')), 'OK', 'posted');
SELECT is((SELECT count(*) FROM dx_stock_io i JOIN newbook_delivery_tbl n ON n.header_id = i.header_id
            WHERE n.trx_date = '20390311' AND n.qty > 0), 1::bigint, 'the posted slip is in the stock ledger');
SELECT is((SELECT COALESCE(sum(qty_a), 0) FROM dx_stock_bal WHERE pub_code = '001002' AND good_code = '010020000003'),
          :before_qty - 3::numeric, 'the good stock went down by the posted copies');
SELECT throws_ok($$UPDATE newbook_delivery_tbl SET qty = 9 WHERE trx_date = '20390311' AND conf_yn = 'Y'$$,
                 'DX001', ' 매출반영된 데이타는 수정할수 없습니다 ', 'a posted row cannot be changed');
SELECT throws_ok($$SELECT dx_row_delete('newbook_delivery_tbl', ARRAY['trx_date'], ARRAY['20390311'])$$,
                 'DX001', ' 매출반영된 데이타는 삭제할수 없습니다 ', 'a posted row cannot be deleted');
SELECT throws_ok($$UPDATE newbook_delivery_tbl SET conf_yn = 'Y' WHERE trx_date = '20390310'$$,
                 'DX001', ' 매출반영은 매출등록으로만 처리할수 있습니다 ', 'only the posting posts');
-- The stale save of a second station: the upsert's guard leaves the posted row alone.
INSERT INTO newbook_delivery_tbl (pub_code, trx_date, good_code, cust_code, price, qty, out_rate, conf_yn)
SELECT pub_code, trx_date, good_code, cust_code, price, 7, 50, 'N' FROM newbook_delivery_tbl
 WHERE trx_date = '20390311' AND conf_yn = 'Y'
    ON CONFLICT (pub_code, trx_date, good_code, cust_code)
    DO UPDATE SET qty = EXCLUDED.qty, out_rate = EXCLUDED.out_rate WHERE newbook_delivery_tbl.conf_yn = 'N';
SELECT is((SELECT string_agg(qty::text, ',') FROM newbook_delivery_tbl WHERE trx_date = '20390311' AND conf_yn = 'Y'),
          '3', 'a stale save changes no posted row');

SELECT * FROM finish();
ROLLBACK;
