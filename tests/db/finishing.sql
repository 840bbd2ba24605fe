-- Inspection close and the disposal registration of disposal-planned documents.
BEGIN;
SELECT no_plan();
\ir support/setup.sql

SET SESSION AUTHORIZATION dxu_vt0001;
SELECT pg_temp.mk_doc('CH', '20320105', '001002', '2', NULL, '[{"g": "010020000001", "p": 20000, "q": 2}]') AS ch \gset
SELECT is((SELECT err_msg FROM dx_trx_hdr_check(:'ch', 'Y', 2, 0, 0, 0, 0, 'VT0001')), ' 확정되지 않은 전표입니다. ',
          'an unconfirmed slip is not inspected');
SELECT is(pg_temp.comp(:'ch', 'Y'), 'OK', 'confirmed');
SELECT is((SELECT err_msg FROM dx_trx_hdr_check(:'ch', 'Y', 2, 1, 0, 0, 3, 'VT0001')), 'OK', 'inspected');
SELECT is((SELECT end_yn || lump || deli_boxnum1 || deli_boxnum4 || length(end_date) FROM dx_trx_hdr WHERE header_id = :'ch'),
          'Y2138', 'inspection flag, bundles and boxes kept');
SELECT is((SELECT err_msg FROM dx_trx_hdr_label_new(:'ch', 'Y', 3, 0, 0, 0, 0, 'N', 'VT0001')),
          ' 이미 검수완료된 전표입니다. ', 'inspected once');
SELECT is((SELECT err_msg FROM dx_trx_hdr_label_update_new(:'ch', 4, 0, 0, 0, 0, 'N', 'VT0001')), 'OK', 'counts replaced');
SELECT is((SELECT lump FROM dx_trx_hdr WHERE header_id = :'ch'), 4::numeric, 'the new bundle count');

-- Disposal: two confirmed disposal-planned documents become one confirmed transfer of kind 5.
SELECT pg_temp.mk_doc('BP', '20320105', '001002', '2', NULL, '[{"g": "010020000002", "p": 32000, "q": 10}]') AS bp \gset
SELECT is(pg_temp.comp(:'bp', 'Y'), 'OK', 'returned copies in stock');
SELECT pg_temp.mk_doc('FG', '20320106', '001002', '2', NULL, '[{"g": "010020000002", "p": 32000, "q": 3, "gr": "B"}]') AS fg1 \gset
SELECT pg_temp.mk_doc('FG', '20320106', '001002', '2', NULL, '[{"g": "010020000002", "p": 32000, "q": 2, "gr": "B"}]') AS fg2 \gset
SELECT pg_temp.mk_doc('FG', '20320106', '001002', '2', NULL, '[{"g": "010020000002", "p": 32000, "q": 1, "gr": "B"}]') AS fg3 \gset
SELECT is(pg_temp.comp(:'fg1', 'Y') || pg_temp.comp(:'fg2', 'Y'), 'OKOK', 'two planned documents confirmed');
SELECT is(pg_temp.moved('2', '001002', '010020000002', 32000), '0/10/0/5', 'five copies planned for disposal');
SELECT is((SELECT qty_b - qty_d - fn_pyegi_qty(good_code, price) FROM dx_good_mst_office_v
            WHERE pub_code = '001002' AND good_code = '010020000002' AND price = 32000), 4::numeric,
          'copies still available for disposal');
SELECT is((SELECT err_msg FROM dx_pyegi_send_move('|' || :'fg1' || '|' || :'fg3' || '|', '001002', '20320110', '001', '2', 'VT0001')),
          (' 폐기등록할수 없는 전표입니다 [ ' || :'fg3' || ' ] ')::varchar, 'an unconfirmed document refuses the whole run');
SELECT is(pg_temp.moved('2', '001002', '010020000002', 32000), '0/10/0/5', 'and nothing moved');
SELECT is((SELECT err_msg FROM dx_pyegi_send_move('|' || :'fg1' || '|' || :'fg2' || '|', '001002', '20320110', '001', '2', 'VT0001')),
          'OK', 'registered for disposal');
SELECT is(pg_temp.moved('2', '001002', '010020000002', 32000), '0/5/5/0', 'returned stock to disposed stock, none planned');
SELECT is((SELECT string_agg(send_yn || send_date || left(mov_header_id, 2), ',') FROM dx_pyegi_hdr
            WHERE header_id IN (:'fg1', :'fg2')), 'Y20320110IG,Y20320110IG', 'both sent, with the transfer kept');
SELECT is((SELECT mov_type || comp_yn || tot_qty FROM dx_move_hdr h WHERE header_id =
             (SELECT mov_header_id FROM dx_pyegi_hdr WHERE header_id = :'fg1')), '5Y5', 'one confirmed transfer of kind 5');
SELECT is(pg_temp.comp(:'fg1', 'N'), ' 폐기등록된 전표는 확정취소할수 없습니다. ', 'a sent document keeps its confirmation');
SELECT is(pg_temp.comp((SELECT mov_header_id FROM dx_pyegi_hdr WHERE header_id = :'fg1'), 'N'),
          ' 폐기등록으로 만든 이동전표는 확정취소할수 없습니다. ', 'and so does its transfer');
SELECT is(pg_temp.moved('2', '001002', '010020000002', 32000), '0/5/5/0', 'the disposed copies stay disposed');

-- A run whose returned stock is short is refused, naming the book and the copies short.
SELECT pg_temp.mk_doc('FG', '20320112', '001002', '2', NULL, '[{"g": "010020000002", "p": 32000, "q": 8, "gr": "B"}]') AS fg4 \gset
SELECT is(pg_temp.comp(:'fg4', 'Y'), 'OK', 'eight copies planned, five in returned stock');
SELECT is((SELECT err_msg FROM dx_pyegi_send_move('|' || :'fg4' || '|', '001002', '20320112', '001', '2', 'VT0001')),
          (SELECT ' 반품재고가 부족하여 폐기등록할수 없습니다 [ 010020000002 ' || book_name || ' : 3 부 부족 ] ' FROM dx_good_mst
            WHERE pub_code = '001002' AND good_code = '010020000002')::varchar, 'short returned stock refuses the run');
SELECT is(pg_temp.moved('2', '001002', '010020000002', 32000) || ' ' ||
          (SELECT send_yn FROM dx_pyegi_hdr WHERE header_id = :'fg4') || ' ' ||
          (SELECT count(*) FROM dx_move_hdr WHERE pub_code = '001002' AND mov_date = '20320112'),
          '0/5/5/8 N 0', 'and nothing moved, sent or written');

-- Transfer lines the stock cannot take are refused, not confirmed with nothing moved.
SELECT is(pg_temp.comp(pg_temp.mk_doc('IG', '20320111', '001002', '2', t,
                                      jsonb_build_array(jsonb_build_object('g', '010020000003', 'p', 1500, 'q', 4, 'gr', g),
                                                        jsonb_build_object('g', '010020000003', 'p', 1501, 'q', 4, 'gr', 'A'))),
                       'Y'), e, 'refused: transfer kind ' || COALESCE(t, 'none') || ', grade ' || g)
  FROM (VALUES ('5', 'C', ' 재고에 반영할수 없는 등급입니다 [ 0001 : C ] '),
               ('6', 'C', ' 재고에 반영할수 없는 등급입니다 [ 0001 : C ] '),
               ('7', 'A', ' 재고에 반영할수 없는 이동구분입니다 [ 7 ] '),
               (NULL, 'A', ' 재고에 반영할수 없는 이동구분입니다 [  ] ')) AS c(t, g, e);
SELECT is((SELECT count(*)::int FROM dx_move_hdr WHERE mov_date = '20320111' AND comp_yn = 'Y'), 0,
          'none of them confirmed');
SELECT is((SELECT count(*)::int FROM dx_stock_io WHERE good_code = '010020000003' AND price IN (1500, 1501)), 0,
          'and nothing in the ledger');
RESET SESSION AUTHORIZATION;

SELECT * FROM finish();
ROLLBACK;
