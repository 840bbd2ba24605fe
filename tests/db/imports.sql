-- The order imports' slip header: the class texts of a customer's file become the codes of the
-- common codes, an unknown text is refused before anything is written, and the listed partner of
-- a workbook publisher is read only by those who work for it.
BEGIN;
SELECT no_plan();
\ir support/setup.sql

SELECT is(dx_link_class('SAL_TYPE', '택배'), '5', 'a class named by its full name');
SELECT is(dx_link_class('OUT_TYPE', '위탁'), '02', 'a class named by the start of exactly one name');
SELECT is(dx_link_class('OUT_TYPE', ' 01 '), '01', 'a class named by its code');
SELECT ok(dx_link_class('OUT_TYPE', '출') IS NULL AND dx_link_class('OUT_TYPE', '') IS NULL
          AND dx_link_class('SAL_TYPE', '비행') IS NULL, 'a start shared by several names, empty or unknown text names none');

SET SESSION AUTHORIZATION dxu_vt0001;
SELECT r_header_id AS wh FROM dx_trx_hdr_link_ins('20310401', '001002', 'W-1', '00020001', '위탁', '택배', NULL,
       '받는이', NULL, NULL, NULL, NULL, 'VT0001') \gset
SELECT is((SELECT sal_type || '/' || out_type || '/' || pub_ordno FROM dx_trx_hdr WHERE header_id = :'wh'),
          '5/02/W-1', 'the header keeps the codes of the file''s texts and the order number');
SELECT is((SELECT err_msg FROM dx_trx_hdr_link_ins('20310401', '001002', 'W-2', '00020001', '현금', '택배', NULL, NULL,
                                                   NULL, NULL, NULL, NULL, 'VT0001')),
          ' 결재구분을 확인하세요 [ 현금 ] ', 'an unknown payment class is refused');
SELECT is((SELECT err_msg FROM dx_trx_hdr_link_ins('20310401', '001002', 'W-3', '00020001', '01', '비행', NULL, NULL,
                                                   NULL, NULL, NULL, NULL, 'VT0001')),
          ' 출고구분을 확인하세요 [ 비행 ] ', 'an unknown outbound class is refused');
SELECT is((SELECT count(*)::int FROM dx_trx_hdr WHERE trx_date = '20310401'), 1, 'refused headers write nothing');
SELECT is((SELECT string_agg(pub_code, ',' ORDER BY pub_code) FROM excel_order_mst), '001002,001003',
          'staff read the listed publishers of their group');
RESET SESSION AUTHORIZATION;

-- A slip's lines in one request write what a call a line writes, and refuse as it does.
UPDATE dx_good_mst SET tax_yn = 'Y' WHERE pub_code = '001002' AND good_code = '010020000002';
UPDATE dx_good_mst SET rele_loc = '' WHERE pub_code = '001002' AND good_code = '010020000003';
-- Each refusal as the single line gives it, with the lines before it written.
CREATE TEMP TABLE refusals (what text, goods varchar[], qtys numeric[], rates numeric[], nums integer[],
                            written int, msg varchar);
INSERT INTO refusals VALUES
    ('an unknown book', ARRAY['010020000001', 'X'], ARRAY[1, 1], ARRAY[0, 0], ARRAY[1, 2], 1, ' 도서정보가 없습니다 [ X ] '),
    ('no copies', ARRAY['010020000001', '010020000002'], ARRAY[1, 0], ARRAY[0, 0], ARRAY[1, 2], 1, ' 부수를 입력하세요 '),
    ('a rate over 100', ARRAY['010020000001'], ARRAY[1], ARRAY[101], ARRAY[1], 0, ' 출고율을 확인하세요 (0 ~ 100) '),
    ('a line number twice', ARRAY['010020000001', '010020000002'], ARRAY[1, 1], ARRAY[0, 0], ARRAY[1, 1], 1,
     ' 이미 등록된 라인번호입니다 [ 1 ] '),
    ('line 10000', ARRAY['010020000001', '010020000002'], ARRAY[1, 1], ARRAY[0, 0], ARRAY[9999, 10000], 1,
     ' 라인번호를 확인하세요 ');
CREATE TEMP TABLE refused (what text, msg varchar, written int, hid varchar, err_msg varchar);
GRANT ALL ON refusals, refused TO PUBLIC;
SET SESSION AUTHORIZATION dxu_vt0001;
SELECT r_header_id AS la, r_trx_num AS na FROM dx_trx_hdr_link_ins('20310402', '001002', 'L-1', '00020001', '01', '택배',
       NULL, NULL, NULL, NULL, NULL, NULL, 'VT0001') \gset
SELECT r_header_id AS lb, r_trx_num AS nb FROM dx_trx_hdr_link_ins('20310402', '001002', 'L-2', '00020001', '01', '택배',
       NULL, NULL, NULL, NULL, NULL, NULL, 'VT0001') \gset
SELECT is((SELECT err_msg FROM dx_trx_dtl_link_ins_list(:'la', '001002', '20310402', :'na', ARRAY[1, 2, 3],
                 ARRAY['010020000001', '010020000002', '010020000003'], ARRAY[12000, 15000, 9000], ARRAY[3, 2, 5],
                 ARRAY[60, 55.5, 0], ARRAY[21600, 16650, 0], ARRAY[7200, 8325, 4050], 'VT0001')),
          'OK', 'the lines of a slip are written in one request');
SELECT is(string_agg(l.err_msg, ','), 'OK,OK,OK', 'the same lines a call a line')
  FROM (VALUES (1, '010020000001', 12000, 3, 60, 21600, 7200), (2, '010020000002', 15000, 2, 55.5, 16650, 8325),
               (3, '010020000003', 9000, 5, 0, 0, 4050)) v(n, good, price, qty, rate, amt, net)
 CROSS JOIN LATERAL dx_trx_dtl_link_ins(:'lb', '001002', '20310402', :'nb', v.n, v.good, v.price, v.qty, v.rate,
                                        v.amt, v.net, 'VT0001') l;
SELECT results_eq(
    format($q$SELECT line_num, good_code, loc_code, price, qty, out_rate, out_price, amt, tax_yn, tax_amt, cancel_yn,
                     grade, job_gb, bigo, cre_emp, mod_emp FROM dx_trx_dtl WHERE header_id = %L ORDER BY line_num$q$, :'la'),
    format($q$SELECT line_num, good_code, loc_code, price, qty, out_rate, out_price, amt, tax_yn, tax_amt, cancel_yn,
                     grade, job_gb, bigo, cre_emp, mod_emp FROM dx_trx_dtl WHERE header_id = %L ORDER BY line_num$q$, :'lb'),
    'one request writes the lines a call a line writes, location, tax and amounts from the book');
SELECT is((SELECT tot_qty || '/' || tot_amt || '/' || tot_vat FROM dx_trx_hdr WHERE header_id = :'la'),
          (SELECT tot_qty || '/' || tot_amt || '/' || tot_vat FROM dx_trx_hdr WHERE header_id = :'lb'),
          'and the slip''s totals');
INSERT INTO refused
SELECT r.what, r.msg, r.written, h.r_header_id AS hid, l.err_msg
  FROM refusals r
 CROSS JOIN LATERAL dx_trx_hdr_link_ins('20310402', '001002', r.what, '00020001', '01', '택배', NULL, NULL, NULL, NULL,
                                        NULL, NULL, 'VT0001') h
 CROSS JOIN LATERAL dx_trx_dtl_link_ins_list(h.r_header_id, '001002', '20310402', h.r_trx_num, r.nums, r.goods,
                    array_fill(1000::numeric, ARRAY[cardinality(r.goods)]), r.qtys, r.rates,
                    array_fill(0::numeric, ARRAY[cardinality(r.goods)]),
                    array_fill(600::numeric, ARRAY[cardinality(r.goods)]), 'VT0001') l;
SELECT is(f.err_msg || ' / ' || (SELECT count(*) FROM dx_trx_dtl d WHERE d.header_id = f.hid), f.msg || ' / ' || f.written,
          f.what)
  FROM refused f ORDER BY f.what;
SELECT err_msg AS taken FROM dx_trx_dtl_link_ins_list(:'la', '001002', '20310402', :'na', ARRAY[4, 3],
       ARRAY['010020000004', '010020000005'], ARRAY[1, 1], ARRAY[1, 1], ARRAY[0, 0], ARRAY[0, 0], ARRAY[0, 0], 'VT0001') \gset
SELECT is(:'taken' || ' / ' || (SELECT count(*) FROM dx_trx_dtl WHERE header_id = :'la'),
          ' 이미 등록된 라인번호입니다 [ 3 ]  / 4', 'a number the slip has already: the lines before it are written');
SELECT is((SELECT err_msg FROM dx_trx_dtl_link_ins_list(:'la', '001002', '20310402', '9999', ARRAY[5],
                 ARRAY['010020000005'], ARRAY[1], ARRAY[1], ARRAY[0], ARRAY[0], ARRAY[0], 'VT0001')),
          ' 해당 전표가 없습니다. ', 'a slip named by another number is refused');
SELECT is((SELECT err_msg FROM dx_trx_dtl_link_ins_list(:'la', '001002', '20310402', :'na', ARRAY[5, 6],
                 ARRAY['010020000005'], ARRAY[1], ARRAY[1], ARRAY[0], ARRAY[0], ARRAY[0], 'VT0001')),
          ' 내역의 항목 수가 맞지 않습니다 ', 'arrays of different lengths are refused');
RESET SESSION AUTHORIZATION;

SELECT * FROM finish();
ROLLBACK;
