-- Stock transfers: what each kind's confirmation does to the stock classes and its reversal,
-- a transfer larger than the stock, the converted quantities and the totals kept with the lines.
BEGIN;
SELECT no_plan();
\ir support/setup.sql

-- One transfer of a kind with one line of 7 copies of the grade, in warehouse 2: the change of
-- the balance "a/b/c/d" that its confirmation makes, then what is left after the un-confirmation.
CREATE FUNCTION pg_temp.mv_case(p_type text, p_grade text, p_qty numeric, OUT moved text, OUT left_after text)
    LANGUAGE plpgsql AS $$
DECLARE
    hid text;
    b0 dx_stock_bal%ROWTYPE;
    b1 dx_stock_bal%ROWTYPE;
    b2 dx_stock_bal%ROWTYPE;
    k text := 'OK';
BEGIN
    SELECT * INTO b0 FROM dx_stock_bal WHERE loc_gu = '2' AND pub_code = '001002' AND good_code = '010020000002'
                                          AND price = 32000;
    hid := pg_temp.mk_doc('IG', '20320301', '001002', '2', p_type,
                          jsonb_build_array(jsonb_build_object('g', '010020000002', 'p', 32000, 'q', p_qty, 'gr', p_grade)));
    k := pg_temp.comp(hid, 'Y');
    SELECT * INTO b1 FROM dx_stock_bal WHERE loc_gu = '2' AND pub_code = '001002' AND good_code = '010020000002'
                                          AND price = 32000;
    k := k || pg_temp.comp(hid, 'N');
    SELECT * INTO b2 FROM dx_stock_bal WHERE loc_gu = '2' AND pub_code = '001002' AND good_code = '010020000002'
                                          AND price = 32000;
    moved := k || ' ' || (b1.qty_a - COALESCE(b0.qty_a, 0)) || '/' || (b1.qty_b - COALESCE(b0.qty_b, 0)) || '/'
             || (b1.qty_c - COALESCE(b0.qty_c, 0)) || '/' || (b1.qty_d - COALESCE(b0.qty_d, 0));
    left_after := (b2.qty_a - COALESCE(b0.qty_a, 0)) || '/' || (b2.qty_b - COALESCE(b0.qty_b, 0)) || '/'
                  || (b2.qty_c - COALESCE(b0.qty_c, 0)) || '/' || (b2.qty_d - COALESCE(b0.qty_d, 0));
END;
$$;
GRANT EXECUTE ON FUNCTION pg_temp.mv_case(text, text, numeric) TO PUBLIC;

SET SESSION AUTHORIZATION dxu_vt0001;
-- Stock to move: 20 good and 20 returned copies.
SELECT pg_temp.mk_doc('IB', '20320201', '001002', '2', '2', '[{"g": "010020000002", "p": 32000, "q": 20}]') AS ib \gset
SELECT pg_temp.mk_doc('BP', '20320201', '001002', '2', NULL, '[{"g": "010020000002", "p": 32000, "q": 20}]') AS bp \gset
SELECT is(pg_temp.comp(:'ib', 'Y') || pg_temp.comp(:'bp', 'Y'), 'OKOK', 'stock received');

SELECT is(m.moved, c.want, 'kind ' || c.kind || ' grade ' || c.grade || ' qty ' || c.qty || ': ' || c.what)
  FROM (VALUES ('1', 'A', 7, 'OKOK -7/7/0/0', 'good to returned'),
               ('2', 'B', 7, 'OKOK 7/-7/0/0', 'returned to good (recycling)'),
               ('3', 'B', 7, 'OKOK 7/-7/0/0', 'returned to good'),
               ('4', 'B', 7, 'OKOK 0/-7/0/0', 'out of returned stock to the publisher'),
               ('5', 'A', 7, 'OKOK -7/0/7/0', 'good stock disposed of'),
               ('5', 'B', 7, 'OKOK 0/-7/7/0', 'returned stock disposed of'),
               ('6', 'A', 7, 'OKOK 7/0/0/0', 'good stock adjusted up'),
               ('6', 'A', -3, 'OKOK -3/0/0/0', 'good stock adjusted down'),
               ('6', 'B', 7, 'OKOK 0/7/0/0', 'returned stock adjusted'),
               ('1', 'A', 50, 'OKOK -50/50/0/0', 'more than the good stock: allowed, shown negative'))
       AS c(kind, grade, qty, want, what)
 CROSS JOIN LATERAL pg_temp.mv_case(c.kind, c.grade, c.qty) m(moved, left_after);

SELECT is(string_agg(m.left_after, ','), '0/0/0/0,0/0/0/0,0/0/0/0', 'un-confirmation reverses every movement')
  FROM (VALUES ('1', 'A'), ('5', 'B'), ('6', 'A')) AS c(kind, grade)
 CROSS JOIN LATERAL pg_temp.mv_case(c.kind, c.grade, 7) m(moved, left_after);

-- A confirmed transfer takes no lines and is confirmed once.
SELECT pg_temp.mk_doc('IG', '20320302', '001002', '2', '1',
                      '[{"g": "010020000002", "p": 32000, "q": 2}, {"g": "010020000001", "p": 20000, "q": 3}]') AS ig \gset
SELECT is((SELECT tot_qty || '/' || tot_amt FROM dx_move_hdr WHERE header_id = :'ig'), '5/124000',
          'the totals follow the live lines');
UPDATE dx_move_dtl SET cancel_yn = 'Y' WHERE header_id = :'ig' AND line_num = '0002';
SELECT is((SELECT tot_qty FROM dx_move_hdr WHERE header_id = :'ig'), 2::numeric, 'a cancelled line leaves the totals');
SELECT is(fn_move_hwan_qty(:'ig'), 2::numeric, 'converted copies of the live lines');
SELECT is(pg_temp.comp(:'ig', 'Y'), 'OK', 'confirmed');
SELECT is(pg_temp.comp(:'ig', 'Y'), ' 이미 확정된 전표입니다. ', 'confirmed once');
SELECT throws_like($$INSERT INTO dx_move_dtl (header_id, pub_code, mov_date, mov_num, line_num, good_code, price, qty, amt)
                     SELECT header_id, pub_code, mov_date, mov_num, '0009', '010020000002', 32000, 1, 32000
                       FROM dx_move_hdr WHERE header_id = '$$ || :'ig' || $$'$$, '%확정%', 'no line joins a confirmed transfer');
RESET SESSION AUTHORIZATION;

SELECT is(fn_hwan_cnt(NULL) || '/' || fn_hwan_cnt(0) || '/' || fn_hwan_cnt(2.5), '1/1/2.5', 'conversion factors');

SELECT * FROM finish();
ROLLBACK;
