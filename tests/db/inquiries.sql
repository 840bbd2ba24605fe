-- The stock inquiries' server side: receipts and issues by book (by day, by period, by document),
-- the partners behind a day, what a publisher's user gets when it asks for another publisher, the
-- second book view, and the racks only staff may set.
BEGIN;
SELECT plan(32);
\ir support/setup.sql
SELECT setseed(0.2718);

-- Books of the test: one of the first publisher at list price 10000 converted at 0.5, one not in
-- use, and a book of the second publisher with the same code as the first one.
INSERT INTO dx_good_mst (pub_code, good_code, bar_code, book_name, price, change_num, use_yn)
VALUES ('001002', 'INQ000000001', '9791100000011', '수불 시험', 10000, 0.5, 'Y'),
       ('001002', 'INQ000000002', '9791100000028', '쉬는 책', 5000, 1, 'N'),
       ('001003', 'INQ000000001', '9791100000035', '다른 출판사 책', 10000, 1, 'Y');
INSERT INTO dx_cust_mst (pub_code, cust_code, cust_name) VALUES
    ('001002', 'INQC0001', '가 서점'), ('001002', 'INQC0002', '나 서점'), ('001003', 'INQC0001', '다른 출판사 서점');

-- A document of the session's user, confirmed unless told otherwise, optionally with its partner.
CREATE FUNCTION pg_temp.doc(p_kind text, p_date text, p_pub text, p_in_gb text, p_type text, p_lines jsonb,
                            p_cust text DEFAULT NULL, p_confirm boolean DEFAULT true) RETURNS text
    LANGUAGE plpgsql AS $$
DECLARE
    hid text := pg_temp.mk_doc(p_kind, p_date, p_pub, p_in_gb, p_type, p_lines);
    msg text;
BEGIN
    IF p_cust IS NOT NULL AND p_kind = 'CH' THEN
        UPDATE dx_trx_hdr SET cust_code = p_cust WHERE header_id = hid;
    ELSIF p_cust IS NOT NULL AND p_kind = 'BP' THEN
        UPDATE dx_ret_hdr SET cust_code = p_cust WHERE header_id = hid;
    END IF;
    IF p_confirm THEN
        msg := pg_temp.comp(hid, 'Y');
        IF msg <> 'OK' THEN
            RAISE EXCEPTION 'confirmation of % failed: %', hid, msg;
        END IF;
    END IF;
    RETURN hid;
END;
$$;
GRANT EXECUTE ON FUNCTION pg_temp.doc(text, text, text, text, text, jsonb, text, boolean) TO PUBLIC;

-- A publisher's user's statement refused for want of the right.
CREATE FUNCTION pg_temp.refused(p_sql text) RETURNS boolean
    LANGUAGE plpgsql AS $$
BEGIN
    EXECUTE p_sql;
    RETURN false;
EXCEPTION WHEN insufficient_privilege THEN
    RETURN true;
END;
$$;
GRANT EXECUTE ON FUNCTION pg_temp.refused(text) TO PUBLIC;

SET SESSION AUTHORIZATION dxu_vt0001;
DO $$
DECLARE
    partly text;
BEGIN
    -- Ten good copies before the period; in it 3 out on the 2nd and 2 returned on the 5th.
    PERFORM pg_temp.doc('IB', '20320131', '001002', '1', NULL, '[{"g": "INQ000000001", "p": 10000, "q": 10}]');
    PERFORM pg_temp.doc('CH', '20320202', '001002', '1', NULL, '[{"g": "INQ000000001", "p": 10000, "q": 3}]', 'INQC0001');
    PERFORM pg_temp.doc('BP', '20320205', '001002', '1', NULL, '[{"g": "INQ000000001", "p": 10000, "q": 2}]', 'INQC0002');
    -- What counts nowhere: an open slip, a slip confirmed and taken back, a cancelled line, another
    -- warehouse.
    PERFORM pg_temp.doc('CH', '20320203', '001002', '1', NULL, '[{"g": "INQ000000001", "p": 10000, "q": 50}]', NULL, false);
    PERFORM pg_temp.comp(pg_temp.doc('CH', '20320204', '001002', '1', NULL,
                                     '[{"g": "INQ000000001", "p": 10000, "q": 40}]'), 'N');
    partly := pg_temp.doc('CH', '20320206', '001002', '1', NULL,
                          '[{"g": "INQ000000001", "p": 10000, "q": 1}, {"g": "INQ000000001", "p": 10000, "q": 30}]',
                          'INQC0001', false);
    UPDATE dx_trx_dtl SET cancel_yn = 'Y' WHERE header_id = partly AND line_num = '0002';
    PERFORM pg_temp.comp(partly, 'Y');
    PERFORM pg_temp.doc('CH', '20320202', '001002', '2', NULL, '[{"g": "INQ000000001", "p": 10000, "q": 20}]', 'INQC0002');
    -- The book not in use moved too.
    PERFORM pg_temp.doc('IB', '20320203', '001002', '1', NULL, '[{"g": "INQ000000002", "p": 5000, "q": 4}]');
    -- The other publisher's book of the same code goes out to its own partner on the same day.
    PERFORM pg_temp.doc('CH', '20320202', '001003', '1', NULL, '[{"g": "INQ000000001", "p": 10000, "q": 9}]', 'INQC0001');
END $$;

SELECT results_eq(
    $$SELECT trx_date::text, r_cnt::int, da_qty_end, db_qty_end, a_qty_pre, chulgo, banpum, dtrx_date::text
        FROM dx_book_stock_days('001002', '1', '20320201', '20320205', ARRAY['INQ000000001']::varchar[], 'Y')
       ORDER BY trx_date$$,
    $$VALUES ('20320131', 1, 10::numeric, 0::numeric, 10::numeric, 0::numeric, 0::numeric, '2032.01.31'),
             ('20320202', 2, 7, 0, 0, 3, 0, '2032.02.02'),
             ('20320205', 3, 7, 2, 0, 0, 2, '2032.02.05')$$,
    'carry-over 10, 3 out and 2 returned: good 10, 7, 7 and returned 0, 0, 2; open, taken back and other warehouse left out');
SELECT results_eq(
    $$SELECT dbar_code::text, dbook_name::text, dprice FROM dx_book_stock_days('001002', '1', '20320201', '20320205', NULL, 'Y')
       WHERE good_code = 'INQ000000001' ORDER BY trx_date$$,
    $$VALUES ('9791100000011', '수불 시험', 10000::numeric), (NULL, NULL, 0), (NULL, NULL, 0)$$,
    'barcode, title and price only on the first row of a book');
SELECT is((SELECT chulgo FROM dx_book_stock_days('001002', '1', '20320206', '20320206', NULL, NULL)
            WHERE good_code = 'INQ000000001' AND trx_date = '20320206'), 1::numeric,
          'a cancelled line of a confirmed slip moves nothing');
SELECT is((SELECT count(*)::int FROM dx_book_stock_days('001002', '1', '20320201', '20320228', NULL, 'Y')
            WHERE good_code = 'INQ000000002'), 0, 'books not in use left out when asked');
SELECT is((SELECT count(*)::int FROM dx_book_stock_days('001002', '1', '20320201', '20320228', NULL, 'N')
            WHERE good_code = 'INQ000000002'), 1, 'and shown otherwise');
SELECT is((SELECT da_qty_end FROM dx_book_stock_days('001002', '2', '20320201', '20320228', NULL, NULL)
            WHERE good_code = 'INQ000000001'), -20::numeric, 'the other warehouse keeps its own stock');
SELECT is((SELECT count(*)::int FROM dx_book_stock_days('001002', '1', '20320301', '20320331', ARRAY['INQ000000001']::varchar[], NULL)),
          1, 'no movement in the period: only the carry-over row');
SELECT is((SELECT trx_date::text || '/' || r_cnt FROM dx_book_stock_days('001002', '1', '20320101', '20320131', NULL, NULL)
            WHERE good_code = 'INQ000000001'), '20320131/1', 'no carry-over: the first movement is row 1');

-- Partners behind a day: the publisher's and the warehouse's own only.
DO $$
BEGIN
    PERFORM pg_temp.doc('CH', '20320202', '001002', '1', NULL, '[{"g": "INQ000000001", "p": 10000, "q": 1}]', 'INQC0002');
    PERFORM pg_temp.doc('BP', '20320202', '001002', '1', NULL, '[{"g": "INQ000000001", "p": 10000, "q": 5}]', 'INQC0001');
END $$;
SELECT results_eq(
    $$SELECT cust_name::text, mc_qty, bp_qty FROM dx_book_day_partners('001002', '1', 'INQ000000001', '20320202')
       ORDER BY cust_name$$,
    $$VALUES ('가 서점', 3::numeric, 5::numeric), ('나 서점', 1, 0)$$,
    'a day''s partners: outbound and returns of the row''s publisher and warehouse');

-- By document: two slips of a day are two rows, the day's receipt and transfer share one.
DO $$
BEGIN
    PERFORM pg_temp.doc('IB', '20320210', '001002', '1', NULL, '[{"g": "INQ000000001", "p": 10000, "q": 6}]');
    PERFORM pg_temp.doc('IG', '20320210', '001002', '1', '1', '[{"g": "INQ000000001", "p": 10000, "q": 1, "gr": "A"}]');
END $$;
SELECT results_eq(
    $$SELECT trx_date::text, trx_type::text, cust_code::text, COALESCE(cust_name, '')::text, chulgo, chulgo_amt, banpum,
             ipgo, mov_gba, da_qty_end, db_qty_end
        FROM dx_book_stock_docs('001002', '1', '20320201', '20320210', ARRAY['INQ000000001']::varchar[], NULL)
       ORDER BY r_cnt$$,
    $$VALUES ('20320131', '1', '00000000', '', 0::numeric, 0::numeric, 0::numeric, 0::numeric, 0::numeric, 10::numeric, 0::numeric),
             ('20320202', '3', 'INQC0001', '가 서점', 3, 30000, 0, 0, 0, 7, 0),
             ('20320202', '3', 'INQC0002', '나 서점', 1, 10000, 0, 0, 0, 6, 0),
             ('20320202', '4', 'INQC0001', '가 서점', 0, 0, 5, 0, 0, 6, 5),
             ('20320205', '4', 'INQC0002', '나 서점', 0, 0, 2, 0, 0, 6, 7),
             ('20320206', '3', 'INQC0001', '가 서점', 1, 10000, 0, 0, 0, 5, 7),
             ('20320210', '2', '00000000', '', 0, 0, 0, 6, 1, 10, 8)$$,
    'by document: a row per slip and return, the day''s receipt and transfer together, stock after each row');

-- By period: closing stock, its value and the converted copies rounded up.
SELECT results_eq(
    $$SELECT a_qty_pre, chulgo, banpum, a_qty_end, b_qty_end, stoc_amt, hwan_cnt, a_qty_end_h, b_qty_end_h
        FROM dx_book_stock_period('001002', '1', '20320201', '20320205', ARRAY['INQ000000001']::varchar[], NULL)$$,
    $$VALUES (10::numeric, 4::numeric, 7::numeric, 6::numeric, 7::numeric, 130000::numeric, 0.5, 3::numeric, 4::numeric)$$,
    'by period: closing stock 6 and 7, value at the list price, converted copies rounded up');
RESET SESSION AUTHORIZATION;

-- A publisher's user asking for another publisher gets nothing; for its own, its rows.
SET SESSION AUTHORIZATION dxu_hb0002;
SELECT is((SELECT count(*)::int FROM dx_book_stock_days('001003', '1', '20320201', '20320228', NULL, NULL)), 0,
          'a publisher''s user: no receipts and issues of another publisher');
SELECT is((SELECT count(*)::int FROM dx_book_stock_docs('001003', '1', '20320201', '20320228', NULL, NULL))
          + (SELECT count(*)::int FROM dx_book_stock_period('001003', '1', '20320201', '20320228', NULL, NULL))
          + (SELECT count(*)::int FROM dx_book_day_partners('001003', '1', 'INQ000000001', '20320202'))
          + (SELECT count(*)::int FROM dx_good_mst_view2 WHERE pub_code = '001003'), 0,
          'nor by document, by period, its partners or its books');
SELECT cmp_ok((SELECT count(*)::int FROM dx_book_stock_days('001002', '1', '20320201', '20320228', NULL, NULL)), '>', 3,
              'its own publisher''s rows');
RESET SESSION AUTHORIZATION;
SET SESSION AUTHORIZATION dxu_vt0001;
SELECT is((SELECT sum(chulgo) FROM dx_book_stock_days('001003', '1', '20320201', '20320228', NULL, NULL)), 9::numeric,
          'staff see the other publisher''s');
RESET SESSION AUTHORIZATION;

-- Random documents of the second publisher: the closing stock of any period equals the stock at
-- the start of the next day, by period and on the last row of each book by day.
SET SESSION AUTHORIZATION dxu_vt0001;
DO $$
DECLARE
    kinds text[] := ARRAY['CH', 'IB', 'BP', 'IG', 'IG', 'IG'];
    k text;
    t text;
    hid text;
BEGIN
    FOR i IN 1 .. 150 LOOP
        k := kinds[1 + floor(random() * 6)::int];
        t := CASE WHEN k = 'IG' THEN (1 + floor(random() * 6)::int)::text END;
        hid := pg_temp.mk_doc(k, to_char(date '2033-01-01' + floor(random() * 90)::int, 'YYYYMMDD'), '001003',
                              (ARRAY['1', '2'])[1 + floor(random() * 2)::int], t,
                              (SELECT jsonb_agg(jsonb_build_object(
                                          'g', '01003' || lpad((1 + floor(random() * 5)::int)::text, 7, '0'),
                                          'p', (ARRAY[20000, 15000])[1 + floor(random() * 2)::int],
                                          'q', CASE WHEN t = '6' THEN floor(random() * 19)::int - 9
                                                    ELSE 1 + floor(random() * 9)::int END,
                                          'gr', (ARRAY['A', 'B'])[1 + floor(random() * 2)::int]))
                                 FROM generate_series(1, 1 + floor(random() * 3)::int)));
        IF random() < 0.85 THEN
            PERFORM pg_temp.comp(hid, 'Y');
            IF random() < 0.1 THEN
                PERFORM pg_temp.comp(hid, 'N');
            END IF;
        END IF;
    END LOOP;
END $$;
SELECT is((SELECT err_msg FROM dx_stock_month_close('203301', '001003', 'VT0001', 'C')), 'OK', 'January closed');
CREATE TEMP TABLE periods AS
    SELECT f, t, l FROM (VALUES ('20330101', '20330131'), ('20330110', '20330220'), ('20330201', '20330331'),
                                ('20330215', '20330215')) p(f, t), unnest(ARRAY['1', '2']) l;
SELECT is((SELECT count(*)::int FROM periods p
            WHERE EXISTS (
                  (SELECT loc_gu, good_code, price, a_qty_end, b_qty_end, c_qty_end
                     FROM dx_book_stock_period('001003', p.l, p.f, p.t, NULL, NULL)
                    WHERE a_qty_end <> 0 OR b_qty_end <> 0 OR c_qty_end <> 0
                   EXCEPT
                   SELECT loc_gu, good_code, price, a_qty_end, b_qty_end, c_qty_end
                     FROM pkg_stock_qty.fun_stock_qty('001003', to_char(to_date(p.t, 'YYYYMMDD') + 1, 'YYYYMMDD'), p.l))
                  UNION ALL
                  (SELECT loc_gu, good_code, price, a_qty_end, b_qty_end, c_qty_end
                     FROM pkg_stock_qty.fun_stock_qty('001003', to_char(to_date(p.t, 'YYYYMMDD') + 1, 'YYYYMMDD'), p.l)
                    WHERE good_code LIKE '01003%'
                   EXCEPT
                   SELECT loc_gu, good_code, price, a_qty_end, b_qty_end, c_qty_end
                     FROM dx_book_stock_period('001003', p.l, p.f, p.t, NULL, NULL)))), 0,
          'by period: closing stock equals the stock at the start of the next day, every period and warehouse');
SELECT is((SELECT count(*)::int FROM periods p
            WHERE EXISTS (
                  (SELECT loc_gu, good_code, price, da_qty_end, db_qty_end
                     FROM (SELECT d.*, row_number() OVER (PARTITION BY good_code, price ORDER BY trx_date DESC) AS last
                             FROM dx_book_stock_days('001003', p.l, p.f, p.t, NULL, NULL) d) x
                    WHERE last = 1 AND (da_qty_end <> 0 OR db_qty_end <> 0)
                   EXCEPT
                   SELECT loc_gu, good_code, price, a_qty_end, b_qty_end
                     FROM pkg_stock_qty.fun_stock_qty('001003', to_char(to_date(p.t, 'YYYYMMDD') + 1, 'YYYYMMDD'), p.l)))), 0,
          'by day: the last row of each book ends with the stock of the next day');
SELECT is((SELECT count(*)::int FROM periods p
            WHERE (SELECT sum(da_qty_end) FILTER (WHERE last) FROM
                     (SELECT da_qty_end, r_cnt = max(r_cnt) OVER (PARTITION BY good_code, price) AS last
                        FROM dx_book_stock_docs('001003', p.l, p.f, p.t, NULL, NULL)) x)
                  IS DISTINCT FROM
                  (SELECT sum(da_qty_end) FILTER (WHERE last) FROM
                     (SELECT da_qty_end, r_cnt = max(r_cnt) OVER (PARTITION BY good_code, price) AS last
                        FROM dx_book_stock_days('001003', p.l, p.f, p.t, NULL, NULL)) x)), 0,
          'by document the books end where they end by day');
-- Documents dated in the closed January confirmed after its closing (late rows), then the days of
-- chosen books after the closed month (the books' own statement) against the stock function's way
-- (every book, the same books kept): the same rows and figures, every period and warehouse, also
-- for a book that never moved, one whose stock came back to nothing, and a period that starts on
-- the first after the month.
DO $$
BEGIN
    PERFORM pg_temp.doc('IB', '20330120', '001003', '1', NULL, '[{"g": "010030000001", "p": 20000, "q": 7}]');
    PERFORM pg_temp.doc('CH', '20330125', '001003', '2', NULL, '[{"g": "010030000002", "p": 15000, "q": 3}]');
    -- A book whose stock is back to nothing before March: no carry-over row there.
    PERFORM pg_temp.doc('IB', '20330210', '001003', '2', NULL, '[{"g": "010030000006", "p": 99000, "q": 4}]');
    PERFORM pg_temp.doc('CH', '20330215', '001003', '2', NULL, '[{"g": "010030000006", "p": 99000, "q": 4}]');
END $$;
INSERT INTO periods VALUES ('20330201', '20330201', '1'), ('20330301', '20330331', '2');
CREATE TEMP TABLE chosen AS SELECT ARRAY['010030000001', '010030000002', '010030000003', '010030000004',
                                         '010030000005', '010030000006', '010030000009']::varchar[] AS codes;
SELECT is((SELECT count(*)::int FROM periods p, chosen c
            WHERE EXISTS ((SELECT * FROM dx_book_stock_days('001003', p.l, p.f, p.t, c.codes, NULL)
                           EXCEPT ALL
                           SELECT * FROM dx_book_stock_days('001003', p.l, p.f, p.t, NULL, NULL)
                            WHERE good_code = ANY (c.codes))
                          UNION ALL
                          (SELECT * FROM dx_book_stock_days('001003', p.l, p.f, p.t, NULL, NULL)
                            WHERE good_code = ANY (c.codes)
                           EXCEPT ALL
                           SELECT * FROM dx_book_stock_days('001003', p.l, p.f, p.t, c.codes, NULL)))), 0,
          'chosen books after a closed month: the rows and figures of the stock function''s way');
SELECT cmp_ok((SELECT count(*)::int FROM periods p, chosen c,
                      dx_book_stock_days('001003', p.l, p.f, p.t, c.codes, NULL) d
                WHERE p.f >= '20330201' AND d.r_cnt = 1 AND d.trx_date < p.f), '>', 10,
              'and they start from a carry-over');
-- The carry-over is the stock at the period's start, summed by hand from the ledger.
SELECT is((SELECT count(*)::int FROM periods p, chosen c
            WHERE p.f >= '20330201' AND EXISTS (
                  (SELECT loc_gu, good_code, price, a_qty_pre, b_qty_pre, c_qty_pre
                     FROM dx_book_stock_days('001003', p.l, p.f, p.t, c.codes, NULL) WHERE trx_date < p.f
                   EXCEPT
                   SELECT i.loc_gu, i.good_code, i.price, sum(i.qty * m.a_sign), sum(i.qty * m.b_sign),
                          sum(i.qty * m.c_sign)
                     FROM dx_stock_io i JOIN dx_stock_measure m USING (measure)
                    WHERE i.pub_code = '001003' AND i.loc_gu = p.l AND i.io_date < p.f AND i.good_code = ANY (c.codes)
                    GROUP BY 1, 2, 3
                   HAVING sum(i.qty * m.a_sign) <> 0 OR sum(i.qty * m.b_sign) <> 0 OR sum(i.qty * m.c_sign) <> 0)
                  UNION ALL
                  (SELECT i.loc_gu, i.good_code, i.price, sum(i.qty * m.a_sign), sum(i.qty * m.b_sign),
                          sum(i.qty * m.c_sign)
                     FROM dx_stock_io i JOIN dx_stock_measure m USING (measure)
                    WHERE i.pub_code = '001003' AND i.loc_gu = p.l AND i.io_date < p.f AND i.good_code = ANY (c.codes)
                    GROUP BY 1, 2, 3
                   HAVING sum(i.qty * m.a_sign) <> 0 OR sum(i.qty * m.b_sign) <> 0 OR sum(i.qty * m.c_sign) <> 0
                   EXCEPT
                   SELECT loc_gu, good_code, price, a_qty_pre, b_qty_pre, c_qty_pre
                     FROM dx_book_stock_days('001003', p.l, p.f, p.t, c.codes, NULL) WHERE trx_date < p.f))), 0,
          'the carry-over of chosen books is the ledger''s sum before the period');
-- The first publisher's January closed: its user reads its own books through the closed month as
-- staff do, and nothing of the other publisher's (whose month it may not see) by the same way.
SELECT is((SELECT err_msg FROM dx_stock_month_close('203201', '001002', 'VT0001', 'C')), 'OK',
          'the first publisher''s January closed');
CREATE TEMP TABLE staff_days AS
    SELECT * FROM dx_book_stock_days('001002', '1', '20320201', '20320228', ARRAY['INQ000000001', 'INQ000000002']::varchar[], NULL);
GRANT SELECT ON staff_days, chosen TO PUBLIC;
RESET SESSION AUTHORIZATION;
SET SESSION AUTHORIZATION dxu_hb0002;
SELECT results_eq($$SELECT * FROM dx_book_stock_days('001002', '1', '20320201', '20320228',
                                                    ARRAY['INQ000000001', 'INQ000000002']::varchar[], NULL)
                    ORDER BY good_code, price, trx_date$$,
                  $$SELECT * FROM staff_days ORDER BY good_code, price, trx_date$$,
                  'a publisher''s user: its own chosen books after the closed month as staff see them');
SELECT is((SELECT count(*)::int FROM chosen c, dx_book_stock_days('001003', '1', '20330201', '20330331', c.codes, NULL)), 0,
          'and no chosen book of another publisher');
RESET SESSION AUTHORIZATION;

-- The second book view is the view of the other warehouses.
SELECT set_eq($$SELECT * FROM dx_good_mst_view2$$,
              $$SELECT good_code, bar_code, convert_code, book_name, pub_name, price, bunch_num, qty_a, qty_b, qty_d,
                       rele_loc, tax_yn, series_code, use_yn, grp_code, pub_code, author, change_num
                  FROM dx_good_mst_office_v$$, 'the second book view');

-- Racks: staff set all twelve; a publisher's user changes none of them, neither on a new book, but
-- may still change the rest of its book.
SET SESSION AUTHORIZATION dxu_vt0001;
SELECT lives_ok($$UPDATE dx_good_mst SET rele_loc = 'A1', keep_loc = 'K1', keep_loc1 = 'K2', keep_loc2 = 'K3',
                         keep_loc3 = 'K4', keep_loc4 = 'K5', keep_loc5 = 'K6', bkeep_loc1 = 'R1', bkeep_loc2 = 'R2',
                         bkeep_loc3 = 'R3', bkeep_loc4 = 'R4', bkeep_loc5 = 'R5'
                   WHERE pub_code = '001002' AND good_code = 'INQ000000001'$$, 'staff set the twelve racks');
RESET SESSION AUTHORIZATION;
SET SESSION AUTHORIZATION dxu_hb0002;
SELECT is((SELECT count(*)::int FROM (VALUES ('rele_loc'), ('keep_loc'), ('keep_loc1'), ('keep_loc5'), ('bkeep_loc1'),
                                             ('bkeep_loc3'), ('bkeep_loc5')) c(col)
            WHERE NOT pg_temp.refused(format('UPDATE dx_good_mst SET %I = ''X'' WHERE pub_code = ''001002'' AND good_code = ''INQ000000001''', c.col))),
          0, 'a publisher''s user changes no rack');
SELECT throws_ok($$UPDATE dx_good_mst SET bkeep_loc2 = NULL WHERE pub_code = '001002' AND good_code = 'INQ000000001'$$,
                 '42501', NULL, 'not even to clear one');
SELECT throws_ok($$INSERT INTO dx_good_mst (pub_code, good_code, book_name, bkeep_loc1) VALUES ('001002', 'INQ000000009', 'x', 'R9')$$,
                 '42501', NULL, 'nor sets one on a new book');
SELECT lives_ok($$UPDATE dx_good_mst SET book_name = '수불 시험 2' WHERE pub_code = '001002' AND good_code = 'INQ000000001'$$,
                'the rest of its book it may change');
RESET SESSION AUTHORIZATION;
SELECT is((SELECT concat_ws('/', rele_loc, keep_loc5, bkeep_loc1, bkeep_loc5) FROM dx_good_mst
            WHERE pub_code = '001002' AND good_code = 'INQ000000001'), 'A1/K6/R1/R5', 'the racks as staff left them');

SELECT * FROM finish();
ROLLBACK;
