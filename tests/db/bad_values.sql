-- Copies, prices, amounts, dates and conversion factors that are no number or no day: refused by
-- the procedures with their message and by the tables themselves for a plain write, nothing stored.
BEGIN;
SELECT plan(23);
\ir support/setup.sql

-- The calendar: real days only.
SELECT is(string_agg(d || '=' || dx_ymd_ok(d), ' ' ORDER BY n), '20240229=true 20230229=false 20000229=true '
          '19000229=false 20261332=false 20260431=false 20261231=true 2026013=false 2026011a=false 00000101=false',
          'dates: leap years, months, days and form')
  FROM unnest(ARRAY['20240229', '20230229', '20000229', '19000229', '20261332', '20260431', '20261231', '2026013',
                    '2026011a', '00000101']) WITH ORDINALITY AS t(d, n);

SET SESSION AUTHORIZATION dxu_vt0001;
SELECT r_header_id AS hid FROM dx_trx_hdr_imsi_ins('20301206', '001002', '00020001', '01', '1', '1', 'A', '2', NULL,
                                                   NULL, NULL, NULL, NULL, NULL, 'VT0001') \gset

-- Outbound lines through the batch procedure: price, copies, unit price.
CREATE TEMP TABLE bad_line (n int, price numeric, qty numeric, out_price numeric, msg text);
INSERT INTO bad_line VALUES
    (1, 'NaN', 2, 9500, ' 단가를 확인하세요 '),
    (2, 1e300, 2, 9500, ' 단가를 확인하세요 '),
    (3, 19000, 1e30, 9500, ' 부수를 확인하세요. '),
    (4, 19000, 0.5, 9500, ' 부수를 확인하세요. '),
    (5, 19000, 'NaN', 9500, ' 부수를 확인하세요. '),
    (6, 19000, 2, 'Infinity', ' 단가를 확인하세요 '),
    (7, 19000, 9999999, 999999999, ' 금액을 확인하세요 ');
SELECT is(string_agg(b.n || ':' || COALESCE(r.err_msg, '-'), ',' ORDER BY b.n),
          string_agg(b.n || ':' || b.msg, ',' ORDER BY b.n), 'each bad outbound line refused with its message')
  FROM bad_line b
 CROSS JOIN LATERAL dx_trx_dtl_imsi_ins2(:'hid', '001002', '20301206', substr(:'hid', 17, 4), b.n, '010020000003',
                                         NULL, b.price, b.qty, 50, 0, b.out_price, 'Y', 0, NULL, 'VT0001') r;
SELECT is((SELECT err_msg FROM dx_trx_dtl_link_ins_list(:'hid', '001002', '20301206', substr(:'hid', 17, 4),
                                                        ARRAY[1, 2], ARRAY['010020000003', '010020000003'],
                                                        ARRAY[19000, 19000]::numeric[], ARRAY[2, 0.5]::numeric[],
                                                        ARRAY[50, 50]::numeric[], ARRAY[0, 0]::numeric[],
                                                        ARRAY[9500, 9500]::numeric[], 'VT0001')),
          ' 부수를 확인하세요. ', 'the import''s list answers for the line of half a copy');
DELETE FROM bad_line;
SELECT is((SELECT err_msg FROM dx_trx_dtl_imsi_ins2(:'hid', '001002', '20301206', substr(:'hid', 17, 4), 2, '010020000003',
                                                     NULL, 19000, 3, 50, 0, 9500, 'Y', 0, NULL, 'VT0001')),
          'OK', 'a line of whole copies goes in');
SELECT is((SELECT string_agg(line_num || '/' || qty, ',' ORDER BY line_num) FROM dx_trx_dtl WHERE header_id = :'hid'),
          '0001/2,0002/3', 'only the import''s good line before the bad one and the good line are stored');

-- The slip screen's own procedures.
SELECT is((SELECT err_msg FROM dx_trx_dtl_book_prs(:'hid', NULL, 'VT0001', 'I', '001', '010020000001', 0.5, 50, 9500,
                                                   19000)),
          ' 부수를 확인하세요. ', 'a book added with half a copy');
SELECT is((SELECT err_msg FROM dx_trx_dtl_book_prs(:'hid', NULL, 'VT0001', 'I', '001', '010020000001', 1, 50, 'NaN',
                                                   19000)),
          ' 단가를 확인하세요 ', 'a book added at no unit price');
SELECT is((SELECT err_msg FROM dx_trx_dtl_update_prs(:'hid', '0001', 'NaN', 'VT0001')) IS DISTINCT FROM 'OK', true,
          'a line''s copies changed to no number');

-- A plain write meets the table's own check, with the same message.
SELECT throws_ok(format($$INSERT INTO dx_trx_dtl (header_id, pub_code, trx_date, trx_num, line_num, good_code, price, qty)
                          VALUES (%L, '001002', '20301206', %L, '0009', '010020000001', 19000, 0.5)$$,
                        :'hid', substr(:'hid', 17, 4)),
                 '23514', ' 부수를 확인하세요. ', 'a plain line of half a copy');
SELECT throws_ok(format($$UPDATE dx_trx_dtl SET amt = 'NaN' WHERE header_id = %L$$, :'hid'),
                 '23514', ' 금액을 확인하세요 ', 'a plain amount of no number');
SELECT is((SELECT string_agg(line_num || '/' || qty || '/' || amt, ',' ORDER BY line_num) FROM dx_trx_dtl
            WHERE header_id = :'hid'), '0001/2/19000,0002/3/28500', 'the slip''s lines are as they were');
SELECT is(pg_temp.comp(:'hid', 'Y'), 'OK', 'the slip confirms');
SELECT is((SELECT sum(qty) FROM dx_stock_io WHERE header_id = :'hid'), 5::numeric, 'the ledger holds its copies');

-- Collections and adjustments, written as their screens write them.
CREATE TEMP TABLE bad_coll (n int, sql text, msg text);
INSERT INTO bad_coll VALUES
    (1, $$INSERT INTO ar_coll_tbl (pub_code, coll_date, cust_code, coll_type, coll_amt)
          VALUES ('001002', '20301207', '00020001', '1', 'NaN')$$, ' 수금금액을 확인하세요.!!'),
    (2, $$INSERT INTO ar_coll_tbl (pub_code, coll_date, cust_code, coll_type, coll_amt)
          VALUES ('001002', '20301207', '00020001', '1', 1e300)$$, ' 수금금액을 확인하세요.!!'),
    (3, $$INSERT INTO ar_coll_tbl (pub_code, coll_date, cust_code, coll_type, coll_amt, issue_date)
          VALUES ('001002', '20301207', '00020001', '3', 5000, '20261332')$$, ' 발행일자를 확인하세요.!!'),
    (4, $$INSERT INTO ar_coll_tbl (pub_code, coll_date, cust_code, coll_type, coll_amt, maturity_date)
          VALUES ('001002', '20301207', '00020001', '3', 5000, '20310230')$$, ' 만기일자를 확인하세요.!!'),
    (5, $$INSERT INTO ar_coll_tbl (pub_code, coll_date, cust_code, coll_type, coll_amt)
          VALUES ('001002', '20300230', '00020001', '1', 5000)$$, ' 일자를 확인하세요. '),
    (6, $$INSERT INTO ar_pay_ctrl (pub_code, ctrl_date, cust_code, ctrl_gb, ctrl_amt)
          VALUES ('001002', '20301207', '00020001', '3', '-Infinity')$$, ' 조정금액을 확인하세요.!!');
CREATE FUNCTION pg_temp.refusal(p_sql text) RETURNS text LANGUAGE plpgsql AS $$
BEGIN
    EXECUTE p_sql;
    RETURN 'stored';
EXCEPTION WHEN check_violation THEN
    RETURN SQLERRM;
END;
$$;
SELECT is(string_agg(n || ':' || pg_temp.refusal(sql), ',' ORDER BY n), string_agg(n || ':' || msg, ',' ORDER BY n),
          'each bad collection or adjustment refused with its message')
  FROM bad_coll;
SELECT is((SELECT count(*)::int FROM ar_coll_tbl WHERE pub_code = '001002' AND coll_date IN ('20301207', '20300230'))
          + (SELECT count(*)::int FROM ar_pay_ctrl WHERE pub_code = '001002' AND ctrl_date = '20301207'),
          0, 'no collection or adjustment stored');

-- Count entries, as the count screen writes them.
CREATE FUNCTION pg_temp.cnt(p_date text, p_a numeric) RETURNS text LANGUAGE sql AS $$
    SELECT pg_temp.refusal(format($q$INSERT INTO silsa_stock_invent (trx_date, user_name, pub_code, good_code, price,
                                                                     a_qty, b_qty, silsa_id)
                                    VALUES (%L, '값실사', '001002', '010020000001', 19000, %s, 0, 'TA1')$q$,
                                  p_date, quote_literal(p_a) || '::numeric'))
$$;
SELECT is(pg_temp.cnt('20261332', 5) || ',' || pg_temp.cnt('20301207', 'NaN') || ',' || pg_temp.cnt('20301207', 2.5),
          ' 실사일자와 실사사원을 확인하세요 , 부수를 확인하세요. , 부수를 확인하세요. ',
          'count entries of no day or no whole copies refused');
SELECT is((SELECT count(*)::int FROM silsa_stock_invent WHERE user_name = '값실사'), 0, 'no count entry stored');

-- Books: the conversion factor above 0 (none and 0 count as 1), a price and a publication day.
SELECT is(pg_temp.refusal($$UPDATE dx_good_mst SET change_num = -1 WHERE pub_code = '001002' AND good_code = '010020000001'$$)
          || ',' || pg_temp.refusal($$UPDATE dx_good_mst SET price = 'NaN' WHERE pub_code = '001002' AND good_code = '010020000001'$$)
          || ',' || pg_temp.refusal($$UPDATE dx_good_mst SET publish_date = '20300229' WHERE pub_code = '001002' AND good_code = '010020000001'$$),
          ' 환산수량을 확인하세요 , 정가를 확인하세요.!!, 발행일자를 확인하세요.!!', 'bad book values refused');
SELECT is(pg_temp.refusal($$UPDATE dx_good_mst SET change_num = 0, publish_date = '20280229' WHERE pub_code = '001002' AND good_code = '010020000001'$$)
          || ',' || pg_temp.refusal($$UPDATE dx_good_mst SET change_num = NULL, publish_date = NULL WHERE pub_code = '001002' AND good_code = '010020000001'$$)
          || ',' || pg_temp.refusal($$UPDATE dx_good_mst SET change_num = 1.5 WHERE pub_code = '001002' AND good_code = '010020000001'$$),
          'stored,stored,stored', 'a factor of 0, none or a fraction, and a leap day, are stored');
RESET SESSION AUTHORIZATION;

-- The ledger refuses even the superuser.
SELECT throws_ok($$INSERT INTO dx_stock_io (loc_gu, pub_code, good_code, price, io_date, measure, qty, header_id)
                   VALUES ('1', '001002', '010020000001', 19000, '20301207', 'IPGO', 1e30, 'X')$$,
                 '23514', ' 재고수량을 확인하세요 ', 'the ledger takes no 1e30 copies');

-- Every check of the tables holds for the stored rows too.
SELECT is((SELECT count(*)::int FROM pg_constraint WHERE conname LIKE '%\_value\_ck' AND NOT convalidated), 0,
          'every value check validated');

-- The barcode question looks at every publisher's books; the caller learns only whether one exists.
SELECT bar_code AS other_bar FROM dx_good_mst g WHERE pub_code <> '001002' AND bar_code <> ''
   AND NOT EXISTS (SELECT 1 FROM dx_good_mst o WHERE o.pub_code = '001002' AND o.bar_code = g.bar_code)
 ORDER BY pub_code, good_code LIMIT 1 \gset
SET SESSION AUTHORIZATION dxu_hb0001;
SELECT is((SELECT count(*)::int FROM dx_good_mst WHERE bar_code = :'other_bar'), 0,
          'the publisher''s user reads no book of another publisher');
SELECT is(ARRAY[dx_bar_code_taken(:'other_bar'), dx_bar_code_taken(left(:'other_bar', 5)),
                dx_bar_code_taken(:'other_bar' || 'Z'), dx_bar_code_taken('  '), dx_bar_code_taken(NULL)],
          ARRAY[true, true, false, false, false], 'its barcode, a beginning of it, a longer one, blank, none');
RESET SESSION AUTHORIZATION;

SELECT * FROM finish();
ROLLBACK;
