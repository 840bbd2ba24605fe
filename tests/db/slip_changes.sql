-- Changes to outbound slips after their entry: line deletes, copies, books and whole-slip deletes
-- with the stock that follows them; notes, inspection cancel, scan corrections, combined packs,
-- slip copies, new-book posting and the import procedures.
BEGIN;
SELECT no_plan();
\ir support/setup.sql

-- Every balance equals the sum of its ledger rows (the ledger is the truth of the balances).
CREATE FUNCTION pg_temp.bal_drift() RETURNS bigint LANGUAGE sql AS $$
    SELECT count(*) FROM (
        SELECT loc_gu, pub_code, good_code, price, qty_a, qty_b, qty_c, qty_d FROM dx_stock_bal
        EXCEPT
        SELECT i.loc_gu, i.pub_code, i.good_code, i.price, sum(i.qty * m.a_sign), sum(i.qty * m.b_sign),
               sum(i.qty * m.c_sign), sum(i.qty * m.d_sign)
          FROM dx_stock_io i JOIN dx_stock_measure m ON m.measure = i.measure
         GROUP BY 1, 2, 3, 4) x
$$;
-- Copies and amount the ledger holds for a slip, and its header totals.
CREATE FUNCTION pg_temp.led(p_header_id text) RETURNS text LANGUAGE sql AS $$
    SELECT COALESCE(sum(qty), 0) || '/' || COALESCE(sum(amt), 0) || ' ' ||
           (SELECT tot_qty || '/' || tot_amt || '/' || tot_vat FROM dx_trx_hdr WHERE header_id = p_header_id)
      FROM dx_stock_io WHERE header_id = p_header_id
$$;
GRANT EXECUTE ON ALL FUNCTIONS IN SCHEMA pg_temp TO PUBLIC;

SET SESSION AUTHORIZATION dxu_vt0001;

-- A confirmed slip of three lines in the logistics warehouse (two books, the first at 20000 net
-- 10000, the second at 32000 net 16000, the third book with VAT).
SELECT pg_temp.mk_doc('CH', '20330305', '001002', '1', NULL,
       '[{"g": "010020000001", "p": 20000, "q": 4}, {"g": "010020000002", "p": 32000, "q": 3},
         {"g": "010020000003", "p": 11000, "q": 2}]') AS s1 \gset
UPDATE dx_trx_dtl SET out_rate = 50, out_price = round(price / 2), amt = qty * round(price / 2) WHERE header_id = :'s1';
UPDATE dx_trx_dtl SET tax_yn = 'Y', tax_amt = 500 WHERE header_id = :'s1' AND line_num = '0003';
SELECT is(pg_temp.comp(:'s1', 'Y'), 'OK', 'slip confirmed');
SELECT is(pg_temp.led(:'s1'), '9/99000 9/99000/500', 'the ledger holds what the lines say');

-- Refusals before anything is written, in the order the statement screen checks them.
SELECT pg_temp.mk_doc('CH', '20330305', '001002', '1', NULL, '[{"g": "010020000001", "p": 20000, "q": 1}]') AS open1 \gset
SELECT pg_temp.mk_doc('CH', '20330305', '001002', '1', NULL, '[{"g": "010020000001", "p": 20000, "q": 1}]') AS prt1 \gset
SELECT is(pg_temp.comp(:'prt1', 'Y'), 'OK', 'a second slip confirmed');
UPDATE dx_trx_hdr SET jip_yn = 'Y' WHERE header_id = :'prt1';
SELECT is(msg::text, want, 'refused: ' || what)
  FROM (VALUES
    ((SELECT err_msg::text FROM dx_trx_dtl_delete_prs(:'open1', '0001', '파손', 'VT0001')),
     ' 미확정된 전표입니다.. 처리할수 없습니다 ', 'line delete on an unconfirmed slip'),
    ((SELECT err_msg::text FROM dx_trx_dtl_update_prs(:'open1', '0001', 2, 'VT0001')),
     ' 미확정된 전표입니다.. 처리할수 없습니다 ', 'copies on an unconfirmed slip'),
    ((SELECT err_msg::text FROM dx_trx_dtl_delete_prs(:'prt1', '0001', '파손', 'VT0001')),
     ' 명세서 출력된 전표입니다.. 삭제할수 없습니다 ', 'line delete on a printed slip'),
    ((SELECT err_msg::text FROM dx_trx_hdr_delete_prs(:'prt1', '001', 'VT0001')),
     ' 명세서 출력된 전표입니다.. 삭제할수 없습니다 ', 'slip delete on a printed slip'),
    ((SELECT err_msg::text FROM dx_trx_dtl_update_prs(:'prt1', '0001', 2, 'VT0001')),
     ' 명세서 출력된 전표입니다.. 수정할수 없습니다 ', 'copies on a printed slip'),
    ((SELECT err_msg::text FROM dx_trx_dtl_book_prs(:'prt1', '0001', 'VT0001', 'U', '001', '010020000002', 1, 50, 16000, 32000)),
     ' 명세서 출력된 전표입니다.. 도서를 수정할수 없습니다 ', 'book change on a printed slip'),
    ((SELECT err_msg::text FROM dx_trx_dtl_book_prs(:'prt1', '0001', 'VT0001', 'I', '001', '010020000002', 1, 50, 16000, 32000)),
     ' 명세서 출력된 전표입니다.. 도서를 추가할수 없습니다 ', 'book added to a printed slip'),
    ((SELECT err_msg::text FROM dx_trx_dtl_rate_prs(:'open1', '0001', 'VT0001', 60, 0, 'R')),
     ' 미확정된 전표입니다.. 수정할수 없습니다 ', 'rate of an unconfirmed slip'),
    ((SELECT err_msg::text FROM dx_trx_dtl_rate_all_prs(:'prt1', 'VT0001', 60)),
     ' 명세서 출력후 검수미완료된 전표입니다.. 수정할수 없습니다 ', 'rates of a printed slip not yet inspected'),
    ((SELECT err_msg::text FROM dx_trx_dtl_rate_prs(:'s1', '0001', 'VT0001', 0, 20001, 'D')),
     ' 변경 출고단가를 확인바랍니다.', 'a unit price above the list price'),
    ((SELECT err_msg::text FROM dx_trx_dtl_delete_prs(:'s1', '0001', '  ', 'VT0001')),
     ' 삭제내용을 입력바랍니다 ', 'a line delete without a reason'),
    ((SELECT err_msg::text FROM dx_trx_dtl_delete_prs(:'s1', '0001', '파손', 'VT0002')),
     ' 접속한 사용자와 처리 사용자가 다릅니다. ', 'another user ID'),
    ((SELECT err_msg::text FROM dx_trx_hdr_delete_prs(:'s1', '999', 'VT0001')),
     ' 접속한 사용자와 처리 사용자가 다릅니다. ', 'another group'),
    ((SELECT err_msg::text FROM dx_trx_dtl_update_prs(:'s1', '0001', 0, 'VT0001')),
     ' 수정할 부수는 0 보다 커야됩니다.', 'copies 0'),
    ((SELECT err_msg::text FROM dx_trx_dtl_update_prs(:'s1', '0001', 10000, 'VT0001')),
     ' 10000 부 이상은 입력할수 없습니다.', 'copies 10000'),
    ((SELECT err_msg::text FROM dx_trx_dtl_update_prs(:'s1', '0001', 2.5, 'VT0001')),
     ' 숫자만 입력가능합니다.. 다시입력해주세요.!!', 'copies 2.5'),
    ((SELECT err_msg::text FROM dx_trx_dtl_update_prs(:'s1', '0009', 2, 'VT0001')),
     ' 해당 내역이 없습니다. ', 'a line that does not exist'),
    ((SELECT err_msg::text FROM dx_trx_dtl_book_prs(:'s1', '0001', 'VT0001', 'U', '001', '010020000001', 1, 50, 10000, 20000)),
     ' 변경할 상품과 기존상품이 동일합니다', 'the same book'),
    ((SELECT err_msg::text FROM dx_trx_dtl_book_prs(:'s1', '0001', 'VT0001', 'U', '001', '010020000002', 0, 50, 16000, 32000)),
     ' 부수를 확인하세요. ', 'a book change with 0 copies'),
    ((SELECT err_msg::text FROM dx_trx_dtl_book_prs(:'s1', '0001', 'VT0001', 'I', '001', '010020000002', 1, 100.5, 16000, 32000)),
     ' 출고율을 확인하세요 (0 ~ 100) ', 'a rate above 100'),
    ((SELECT err_msg::text FROM dx_trx_dtl_book_prs(:'s1', '0001', 'VT0001', 'I', '001', 'NOBOOK', 1, 50, 16000, 32000)),
     ' 도서정보가 없습니다 [ NOBOOK ] ', 'a book of no record')
  ) c(msg, want, what);
SELECT is(pg_temp.led(:'s1') || ' ' || (SELECT count(*) FROM dx_trx_dtl_delete WHERE header_id = :'s1'),
          '9/99000 9/99000/500 0', 'the refusals changed nothing');
SELECT is(pg_temp.moved('1', '001002', '010020000001', 20000), '-5/0/0/0', 'stock before the changes');

-- Copies of line 1 from 4 to 6: two more copies leave the stock, the old values are kept.
SELECT is((SELECT err_msg || ' ' || r_tot_qty || '/' || r_tot_amt || '/' || r_tot_vat
             FROM dx_trx_dtl_update_prs(:'s1', '0001', 6, 'VT0001')), 'OK 11/119000/500', 'copies changed, new totals');
SELECT is(pg_temp.led(:'s1'), '11/119000 11/119000/500', 'ledger and totals follow');
SELECT is(pg_temp.moved('1', '001002', '010020000001', 20000), '-7/0/0/0', 'two more copies out');
SELECT is((SELECT seq_gub || qty || '/' || amt FROM dx_trx_dtl_delete WHERE header_id = :'s1'), 'U4/40000',
          'the line before the change is recorded');

-- Line 3 (with VAT) deleted with a reason: its copies come back.
SELECT is((SELECT err_msg || ' ' || r_tot_qty || '/' || r_tot_amt || '/' || r_tot_vat
             FROM dx_trx_dtl_delete_prs(:'s1', '0003', '파손 도서', 'VT0001')), 'OK 9/108000/0', 'line deleted');
SELECT is((SELECT cancel_yn || cancel_reason FROM dx_trx_dtl WHERE header_id = :'s1' AND line_num = '0003'), 'Y파손 도서',
          'the line is cancelled with its reason');
SELECT is(pg_temp.moved('1', '001002', '010020000003', 11000), '0/0/0/0', 'its copies are back');
SELECT is(pg_temp.led(:'s1'), '9/108000 9/108000/0', 'ledger and totals follow');

-- Book of line 2 replaced: the old book's copies come back, the new book's go out.
SELECT is((SELECT err_msg || ' ' || r_tot_qty || '/' || r_tot_amt
             FROM dx_trx_dtl_book_prs(:'s1', '0002', 'VT0001', 'U', '001', '010020000004', 5, 60, 7200, 12000)),
          'OK 11/96000', 'book replaced');
SELECT is(pg_temp.moved('1', '001002', '010020000002', 32000) || ' ' || pg_temp.moved('1', '001002', '010020000004', 12000),
          '0/0/0/0 -5/0/0/0', 'stock moved from the old book to the new one');
-- A book added after the last line (cancelled lines keep their numbers).
SELECT is((SELECT err_msg || ' ' || r_tot_qty FROM dx_trx_dtl_book_prs(:'s1', '0003', 'VT0001', 'I', '001', '010020000005', 1, 50, 5000, 10000)),
          'OK 12', 'book added');
SELECT is((SELECT string_agg(line_num || good_code || cancel_yn, ',' ORDER BY line_num) FROM dx_trx_dtl WHERE header_id = :'s1'),
          '0001010020000001N,0002010020000004N,0003010020000003Y,0004010020000005N', 'the new line is 0004');
SELECT is(pg_temp.led(:'s1'), '12/101000 12/101000/0', 'ledger and totals follow');

-- A closed month refuses with the delete wording.
INSERT INTO dx_mon_closing (period_name, pub_code, status_code) VALUES ('203303', '001002', 'N');
SELECT is((SELECT err_msg::text FROM dx_trx_dtl_delete_prs(:'s1', '0001', '파손', 'VT0001')), ' 마감된 날짜입니다.. 삭제할수 없습니다 ',
          'a line delete in a closed month');
SELECT is((SELECT err_msg::text FROM dx_trx_dtl_update_prs(:'s1', '0001', 1, 'VT0001')), ' 마감된 날짜입니다.. 관리자에게 문의바랍니다 ',
          'a copy change in a closed month');
UPDATE dx_mon_closing SET status_code = 'Y' WHERE period_name = '203303' AND pub_code = '001002';

-- The whole slip deleted: all its stock comes back, it is cancelled and no longer confirmed.
SELECT is((SELECT err_msg::text FROM dx_trx_hdr_delete_prs(:'s1', '001', 'VT0001')), 'OK', 'slip deleted');
SELECT is((SELECT cancel_yn || comp_yn FROM dx_trx_hdr WHERE header_id = :'s1')
          || (SELECT count(*) FROM dx_trx_dtl WHERE header_id = :'s1' AND cancel_yn = 'N'), 'YN0', 'cancelled with its lines');
SELECT is((SELECT COALESCE(sum(qty), 0) FROM dx_stock_io WHERE header_id = :'s1'), 0::numeric, 'no copies left in the ledger');
SELECT is(pg_temp.moved('1', '001002', '010020000001', 20000), '-1/0/0/0', 'only the other slip''s copy is out');
SELECT is((SELECT string_agg(seq_gub || line_num, ',' ORDER BY seq_id) FROM dx_trx_dtl_delete WHERE header_id = :'s1'),
          'U0001,D0003,U0002,D0001,D0002,D0004', 'every change and delete recorded');
SELECT is(pg_temp.bal_drift(), 0::bigint, 'every balance equals its ledger');

-- Notes and receiver: a partner in status 2 cannot be chosen; the delivery class follows.
SELECT is((SELECT err_msg::text FROM dx_trx_hdr_update_new(:'prt1', '00020024', '메모', NULL, NULL, NULL, NULL, NULL, '5', '01', 'VT0001')),
          '선택된 거래처는 출고불가상태입니다.' || chr(13) || chr(13) || '관리자에게 문의하세요.', 'partner in status 2');
SELECT is((SELECT err_msg::text FROM dx_trx_hdr_update_new(:'prt1', '00020002', '메모', '홍길동', '02-1', '010-1', '서울', '12345', '5', '02', 'VT0001')),
          'OK', 'notes, receiver and partner');
SELECT is((SELECT cust_code || comments || delivery_name || delivery_post || sal_type || deli_gubun || out_type
             FROM dx_trx_hdr WHERE header_id = :'prt1'), '00020002메모홍길동123455202', 'written, delivery class 2 for parcels');
SELECT is((SELECT err_msg::text FROM dx_trx_hdr_update_new(:'prt1', 'NOSUCH', NULL, NULL, NULL, NULL, NULL, NULL, '5', '01', 'VT0001')),
          ' 거래처를 확인하세요 ', 'unknown partner');

-- Inspection cancel.
SELECT is((SELECT err_msg::text FROM dx_trx_hdr_end_cancel(:'prt1', 'VT0001')), ' 검수 미완료된 전표입니다', 'not inspected');
SELECT is((SELECT err_msg::text FROM dx_trx_hdr_check(:'prt1', 'Y', 3, 0, 1, 0, 0, 'VT0001')), 'OK', 'inspected');
SELECT is((SELECT err_msg::text FROM dx_trx_hdr_end_cancel(:'prt1', 'VT0001')), 'OK', 'inspection taken back');
SELECT is((SELECT end_yn || lump || COALESCE(end_date, '-') FROM dx_trx_hdr WHERE header_id = :'prt1'), 'N0-',
          'flag, bundles and date cleared');

-- Scan corrections: at most the ordered copies, not on an inspected slip; the split numbers.
SELECT pg_temp.mk_doc('CH', '20330306', '001002', '1', NULL,
       '[{"g": "010020000001", "p": 20000, "q": 5}, {"g": "010020000002", "p": 32000, "q": 2}]') AS s2 \gset
UPDATE dx_trx_dtl SET out_rate = 50, out_price = round(price / 2), amt = qty * round(price / 2) WHERE header_id = :'s2';
INSERT INTO dx_trx_cnf (header_id, line_num, pub_code, good_code, price, qty) VALUES
    (:'s2', '0001', '001002', '010020000001', 20000, 2), (:'s2', '0002', '001002', '010020000001', 20000, 1),
    (:'s2', '0003', '001002', 'X', 0, 3), (:'s2', '0004', '001002', '010020000002', 32000, 1);
SELECT is((SELECT qty || '/' || dung_num FROM pkg_dung_num.fun_dung_num(:'s2')), '1/2',
          'bundle 2 holds the one copy scanned since the first split');
SELECT is((SELECT err_msg::text FROM dx_trx_cnf_change(:'s2', '0001', 'U', 5)),
          '도서명   : ' || (SELECT book_name FROM dx_good_mst WHERE pub_code = '001002' AND good_code = '010020000001')
          || ' 은 ' || chr(13) || chr(13) || '주문부수 : 5 개 ' || chr(13) || chr(13) || '검수부수 : 3 개 ' || chr(13) || chr(13)
          || '추가부수 : 3 개 ' || chr(13) || chr(13) || '검수부수가 주문부수를 초과할수 없습니다', 'over the ordered copies');
SELECT is((SELECT err_msg || r_line_num FROM dx_trx_cnf_change(:'s2', '0001', 'U', 4)), 'OK0001', 'up to the ordered copies');
SELECT is((SELECT err_msg::text FROM dx_trx_cnf_change(:'s2', '0003', 'U', 1)), ' 덩이분리 자료는 부수를 수정할수 없습니다 ', 'split row copies');
SELECT is((SELECT err_msg || r_line_num FROM dx_trx_cnf_change(:'s2', '0002', 'D', 0)), 'OK0001', 'deleted, the row before shown');
SELECT is((SELECT string_agg(line_num || ':' || qty, ',' ORDER BY line_num) FROM dx_trx_cnf WHERE header_id = :'s2'),
          '0001:4,0003:3,0004:1', 'the scan rows');

-- Combined packs of inspected parcel slips.
UPDATE dx_trx_hdr SET sal_type = '5' WHERE header_id = :'s2';
SELECT pg_temp.mk_doc('CH', '20330306', '001002', '1', NULL, '[{"g": "010020000001", "p": 20000, "q": 1}]') AS s3 \gset
SELECT pg_temp.mk_doc('CH', '20330306', '001002', '1', NULL, '[{"g": "010020000001", "p": 20000, "q": 1}]') AS s4 \gset
UPDATE dx_trx_hdr SET sal_type = '5' WHERE header_id IN (:'s3', :'s4');
UPDATE dx_trx_hdr SET sal_type = '1' WHERE header_id = :'prt1';
SELECT is(pg_temp.comp(h, 'Y'), 'OK', 'confirmed ' || h) FROM unnest(ARRAY[:'s2', :'s3', :'s4']) h;
SELECT is((SELECT err_msg::text FROM dx_trx_cnf_change(:'s2', '0001', 'U', 3)), 'OK', 'a correction before the inspection');
SELECT is((SELECT err_msg::text FROM dx_trx_hdr_check(h, 'Y', 1, 0, 0, 1, 0, 'VT0001')), 'OK', 'inspected ' || h)
  FROM unnest(ARRAY[:'s2', :'s3', :'prt1']) h;
SELECT is((SELECT err_msg::text FROM dx_trx_cnf_change(:'s2', '0001', 'U', 2)), ' 검수완료된 전표입니다.. 데이타를 수정할수 없습니다',
          'no correction once inspected');
SELECT is((SELECT err_msg || ' ' || r_tot_amt FROM dx_trx_dtl_rate_all_prs(:'prt1', 'VT0001', 60)), 'OK 12000',
          'rates of a printed slip change again once it is inspected');
SELECT is(msg::text, want, 'pack: ' || what)
  FROM (VALUES
    ((SELECT err_msg::text FROM pack_hbox_ins(:'s2', 1, :'s4', 0, 0, 1, 0, 'VT0001', '001')), ' 검수가 미완료된 전표입니다 ', 'include not inspected'),
    ((SELECT err_msg::text FROM pack_hbox_ins(:'prt1', 1, :'s3', 0, 0, 1, 0, 'VT0001', '001')), ' 택배전표만 합포장 처리가 가능합니다 ', 'master not a parcel'),
    ((SELECT err_msg::text FROM pack_hbox_ins(:'s2', 1, :'s2', 0, 0, 1, 0, 'VT0001', '001')), ' 주문번호와 귀속주문번호는 같을수가 없습니다', 'master as include'),
    ((SELECT err_msg::text FROM pack_hbox_ins(:'s2', 1, :'s3', 0, 0, 0, 0, 'VT0001', '001')), ' 포장 사이즈값중 하나이상의 값을 입력하세요.!!', 'no box'),
    ((SELECT err_msg::text FROM pack_hbox_ins(:'s2', 1, :'s3', 2, -1, 0, 0, 'VT0001', '001')), ' 0 보다 작은수는 입력할수 없습니다', 'a negative box'),
    ((SELECT err_msg::text FROM pack_hbox_ins(:'s2', 1, :'s3', 0, 0, 1, 0, 'VT0002', '001')), ' 접속한 사용자와 처리 사용자가 다릅니다. ', 'another user')
  ) c(msg, want, what);
SELECT is((SELECT err_msg::text FROM pack_hbox_ins(:'s2', 1, :'s3', 0, 0, 1, 0, 'VT0001', '001')), 'OK', 'packed');
SELECT is((SELECT err_msg::text FROM pack_hbox_ins(:'s2', 2, :'s3', 0, 0, 1, 0, 'VT0001', '001')),
          ' 이미 귀속주문번호로 처리된 주문번호입니다. 확인바랍니다', 'a slip is included once');
SELECT is((SELECT err_msg::text FROM pack_hbox_ins(:'s3', 1, :'s2', 0, 0, 1, 0, 'VT0001', '001')),
          ' 이미 귀속주문번호로 처리된 주문번호입니다. 확인바랍니다', 'an included slip is no master');
SELECT is((SELECT string_agg(hap_yn, '' ORDER BY header_id) FROM dx_trx_hdr WHERE header_id IN (:'s2', :'s3')), 'YY',
          'both slips marked packed');

-- Slip copies: a confirmed source only; the copy is open, priced at the new partner's rate.
SELECT is((SELECT err_msg::text FROM dx_trx_hdr_copy_new(:'open1', '001002', '00020002', 'VT0001', '001', '20330310')),
          ' 미확정된 자료는 처리할수 없습니다 ', 'an unconfirmed source');
SELECT is((SELECT err_msg::text FROM dx_trx_hdr_copy_new(:'s2', '001002', '00020024', 'VT0001', '001', '20330310')),
          '선택된 거래처는 출고불가상태입니다.' || chr(13) || chr(13) || '관리자에게 문의하세요.', 'a partner in status 2');
SELECT is((SELECT err_msg::text FROM dx_trx_hdr_copy_new(:'s2', '001003', '00020002', 'VT0001', '001', '20330310')),
          ' 데이타가 없습니다 ', 'the source of another publisher');
RESET SESSION AUTHORIZATION;
DELETE FROM dx_sale_rate WHERE pub_code = '001002' AND cust_code = '00020003';
INSERT INTO dx_sale_rate (pub_code, cust_code, good_code, out_rate) VALUES ('001002', '00020003', '010020000001', 70);
UPDATE dx_cust_mst SET out_rate = 0 WHERE pub_code = '001002' AND cust_code = '00020003';
SET SESSION AUTHORIZATION dxu_vt0001;
SELECT is((SELECT err_msg::text FROM dx_trx_hdr_copy_new(:'s2', '001002', '00020003', 'VT0001', '001', '20330310')), 'OK', 'copied');
SELECT is((SELECT err_msg::text FROM dx_trx_hdr_copy_new(:'s2', '001002', '00020003', 'VT0001', '001', '20330310')), 'OK', 'copied again');
SELECT is((SELECT string_agg(h.trx_num || h.cust_code || h.comp_yn || h.tot_qty || '/' || h.tot_amt, ',' ORDER BY h.trx_num)
             FROM dx_trx_hdr h WHERE h.trx_date = '20330310' AND h.pub_code = '001002'),
          '000100020003N7/102000,000200020003N7/102000', 'two open slips numbered apart');
SELECT is((SELECT string_agg(d.line_num || d.good_code || d.qty || '@' || d.out_rate || '/' || d.out_price, ',' ORDER BY d.line_num)
             FROM dx_trx_dtl d WHERE d.header_id = 'CH203303100010020001'),
          '0001010020000001' || '5@70/14000,0002010020000002' || '2@50/16000',
          'the rate table''s rate where kept, else the source''s');
SELECT is(pg_temp.moved('1', '001002', '010020000002', 32000), '-2/0/0/0', 'copies move no stock until confirmed');

-- New-book plans posted as confirmed slips, one per partner, once.
RESET SESSION AUTHORIZATION;
INSERT INTO newbook_delivery_tbl (pub_code, trx_date, good_code, cust_code, price, qty, out_rate, conf_yn) VALUES
    ('001002', '20330301', '010020000006', '00020001', 15000, 3, 60, 'N'),
    ('001002', '20330301', '010020000006', '00020002', 15000, 2, 70, 'N'),
    ('001002', '20330302', '010020000007', '00020001', 9000, 4, 60, 'N'),
    ('001002', '20330302', '010020000007', '00020003', 9000, 0, 60, 'N'),
    ('001002', '20330305', '010020000007', '00020004', 9000, 5, 60, 'N');
SET SESSION AUTHORIZATION dxu_vt0001;
SELECT to_char(current_date, 'YYYYMMDD') AS today, to_char(current_date + 5, 'YYYYMMDD') AS d5,
       to_char(current_date + 6, 'YYYYMMDD') AS d6, to_char(current_date - 1, 'YYYYMMDD') AS d0 \gset
SELECT is((SELECT err_msg::text FROM newbook_delivery_comp('001', '001002', '20330301', '20330302', :'d6', 'VT0001')),
          ' 현재일기준 5 일 이후날짜로는 처리할수 없습니다 ', 'six days ahead');
SELECT is((SELECT err_msg::text FROM newbook_delivery_comp('001', '001002', '20330301', '20330302', :'d0', 'VT0001')),
          ' 현재일보다 과거일자로는 처리할수 없습니다 ', 'yesterday');
SELECT is((SELECT err_msg::text FROM newbook_delivery_comp('001', '001002', '20330301', '20330302', :'d5', 'VT0001')), 'OK', 'posted');
SELECT is((SELECT string_agg(cust_code || conf_yn || (header_id IS NOT NULL), ',' ORDER BY trx_date, cust_code)
             FROM newbook_delivery_tbl WHERE pub_code = '001002'),
          '00020001Ytrue,00020002Ytrue,00020001Ytrue,00020003Nfalse,00020004Nfalse',
          'the rows with copies in the days are posted, others stay');
SELECT is((SELECT string_agg(h.cust_code || h.comp_yn || h.in_gb || h.ord_type || h.tot_qty || '/' || h.tot_amt, ',' ORDER BY h.cust_code)
             FROM dx_trx_hdr h WHERE h.header_id IN (SELECT header_id FROM newbook_delivery_tbl)),
          '00020001Y127/48600,00020002Y122/21000', 'one confirmed slip per partner');
SELECT is(pg_temp.moved('1', '001002', '010020000006', 15000) || ' ' || pg_temp.moved('1', '001002', '010020000007', 9000),
          '-5/0/0/0 -4/0/0/0', 'the copies left the logistics warehouse');
SELECT is((SELECT err_msg::text FROM newbook_delivery_comp('001', '001002', '20330301', '20330302', :'d5', 'VT0001')),
          ' 매출등록할 자료가 없습니다 ', 'posted once');
RESET SESSION AUTHORIZATION;
UPDATE dx_cust_mst SET cust_status = '2' WHERE pub_code = '001002' AND cust_code = '00020004';
SET SESSION AUTHORIZATION dxu_vt0001;
SELECT is((SELECT err_msg::text FROM newbook_delivery_comp('001', '001002', '20330301', '20330305', :'today', 'VT0001')),
          ' 출고불가상태인 거래처가 있습니다 [ 00020004 ] ', 'a partner in status 2 refuses the run');
SELECT is((SELECT count(*) FROM newbook_delivery_tbl WHERE conf_yn = 'Y'), 3::bigint, 'and nothing more is posted');
SELECT is(pg_temp.bal_drift(), 0::bigint, 'every balance still equals its ledger');

-- The import procedures: the line without a remark, the parcel header with a delivery charge.
SELECT r_header_id AS lh FROM dx_trx_hdr_link_ins_new('20330311', '001002', 'ORD-1', '00020001', '01', '택배', '메모',
       '김수령', '02-2', '010-2', '부산', '54321', 'VT0001', 3500) \gset
SELECT is((SELECT sal_type || in_gb || pub_ordno || delivery_amt FROM dx_trx_hdr WHERE header_id = :'lh'), '51ORD-13500',
          'a parcel slip with its order number and delivery charge');
SELECT is((SELECT err_msg::text FROM dx_trx_dtl_imsi_ins(:'lh', '001002', '20330311', substr(:'lh', 17, 4), 1, '010020000001', NULL,
                                                    20000, 3, 50, 0, 10000, 'Y', 0, 'VT0001')), 'OK', 'a line');
SELECT is((SELECT tot_qty || '/' || tot_amt || '/' || tot_vat FROM dx_trx_hdr WHERE header_id = :'lh'), '3/30000/2727',
          'amount and VAT computed on the server');
SELECT is((SELECT err_msg::text FROM dx_trx_hdr_link_ins_new('20330311', '001002', 'ORD-2', '00020001', '01', '택배', NULL,
                                                       NULL, NULL, NULL, NULL, NULL, 'VT0002', 0)),
          ' 접속한 사용자와 처리 사용자가 다릅니다. ', 'another user');
RESET SESSION AUTHORIZATION;

-- A publisher user works on its own publisher's slips only.
SET SESSION AUTHORIZATION dxu_ps0001;
SELECT is((SELECT err_msg::text FROM dx_trx_hdr_end_cancel(:'s3', 'PS0001')), ' 해당 전표가 없습니다. ',
          'another publisher''s slip');
SELECT is((SELECT err_msg::text FROM dx_trx_cnf_change(:'s2', '0001', 'D', 0)), ' 해당 전표가 없습니다. ',
          'nor its scans');
RESET SESSION AUTHORIZATION;

SELECT * FROM finish();
ROLLBACK;
