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

SELECT * FROM finish();
ROLLBACK;
