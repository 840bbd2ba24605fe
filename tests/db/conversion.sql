-- The conversion factor of a book: a CHANGE_NUM of 0 or none counts each copy once, in the book
-- view, the daily outbound figures and their book list, the slips' and transfers' converted copies
-- and the stock by period, each against a sum of the lines made here.
BEGIN;
SELECT plan(6);
\ir support/setup.sql

-- Books 1, 2 and 3 of the demo publisher with the factors 0, none and 3.
UPDATE dx_good_mst SET change_num = CASE good_code WHEN '010020000001' THEN 0 WHEN '010020000003' THEN 3 END
 WHERE pub_code = '001002' AND good_code IN ('010020000001', '010020000002', '010020000003');
CREATE FUNCTION pg_temp.factor(p_change_num numeric) RETURNS numeric LANGUAGE sql AS $$
    SELECT CASE WHEN p_change_num IS NULL OR p_change_num = 0 THEN 1 ELSE p_change_num END $$;
GRANT EXECUTE ON ALL FUNCTIONS IN SCHEMA pg_temp TO PUBLIC;

SET SESSION AUTHORIZATION dxu_vt0001;
-- Two outbound slips of one day in the logistics warehouse and a transfer, confirmed.
CREATE TEMP TABLE docs AS
SELECT pg_temp.mk_doc('CH', '20340303', '001002', '1', NULL,
                      '[{"g": "010020000001", "p": 10000, "q": 2}, {"g": "010020000002", "p": 10000, "q": 5},
                        {"g": "010020000003", "p": 10000, "q": 4}]') AS hid
UNION ALL
SELECT pg_temp.mk_doc('CH', '20340303', '001002', '1', NULL,
                      '[{"g": "010020000003", "p": 10000, "q": 1}, {"g": "010020000001", "p": 10000, "q": 1}]')
UNION ALL
SELECT pg_temp.mk_doc('IG', '20340303', '001002', '1', '1',
                      '[{"g": "010020000001", "p": 10000, "q": 2}, {"g": "010020000003", "p": 10000, "q": 1}]');
SELECT is(string_agg(pg_temp.comp(hid, 'Y'), ','), 'OK,OK,OK', 'the documents are confirmed') FROM docs;

-- The converted copies of each document line, by the rule itself.
CREATE TEMP TABLE lines AS
SELECT d.header_id, d.good_code, d.price, d.qty, ceil(d.qty * pg_temp.factor(g.change_num)) AS hqty
  FROM dx_trx_dtl d JOIN dx_good_mst g ON g.pub_code = d.pub_code AND g.good_code = d.good_code
 WHERE d.header_id IN (SELECT hid FROM docs)
UNION ALL
SELECT d.header_id, d.good_code, d.price, d.qty, ceil(d.qty * pg_temp.factor(g.change_num))
  FROM dx_move_dtl d JOIN dx_good_mst g ON g.pub_code = d.pub_code AND g.good_code = d.good_code
 WHERE d.header_id IN (SELECT hid FROM docs);

SELECT is((SELECT string_agg(good_code || ':' || hwan_cnt, ',' ORDER BY good_code) FROM view_good_mst
            WHERE pub_code = '001002' AND good_code IN ('010020000001', '010020000002', '010020000003')),
          '010020000001:1,010020000002:1,010020000003:3', 'the book view: 0 and none count as 1');
SELECT set_eq($$SELECT header_id::text, CASE WHEN left(header_id, 2) = 'CH' THEN fn_hwan_qty(header_id)
                                            ELSE fn_move_hwan_qty(header_id) END
                 FROM (SELECT DISTINCT header_id FROM lines) x$$,
              $$SELECT header_id::text, sum(hqty) FROM lines GROUP BY header_id$$,
              'the converted copies of each slip and transfer');
SELECT is((SELECT chulgo_i || '/' || chulgo_h FROM dx_daily_outbound('001002', '20340301', '20340331')
            WHERE trx_date = '20340303'),
          (SELECT sum(qty) || '/' || sum(hqty) FROM lines WHERE left(header_id, 2) = 'CH'),
          'the daily outbound figures: copies and converted copies');
SELECT set_eq($$SELECT good_code::text, hwan_cnt, qty, hqty FROM dx_daily_outbound_books('001002', '20340301', '20340331')$$,
              $$SELECT good_code::text, 3::numeric, sum(qty) AS qty, sum(hqty) AS hqty FROM lines
                 WHERE left(header_id, 2) = 'CH' AND good_code = '010020000003' GROUP BY good_code$$,
              'the book list holds only the book whose factor is not 1');
SELECT set_eq($$SELECT good_code::text, price, hwan_cnt, a_qty_end_h FROM dx_book_stock_period('001002', '1', '20340301',
                        '20340331', ARRAY['010020000001', '010020000002', '010020000003']::varchar[], NULL)$$,
              $$SELECT s.good_code::text, s.price, pg_temp.factor(g.change_num), ceil(s.a_qty_end * pg_temp.factor(g.change_num))
                  FROM pkg_stock_qty.fun_stock_qty('001002', '20340401', '1') s
                  JOIN dx_good_mst g ON g.pub_code = s.pub_code AND g.good_code = s.good_code
                 WHERE s.good_code IN ('010020000001', '010020000002', '010020000003')$$,
              'the stock by period converts the closing stock by the same factor');

SELECT * FROM finish();
ROLLBACK;
