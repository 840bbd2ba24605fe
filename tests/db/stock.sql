-- Stock figures on random documents: stock at a date, the balances, the monthly closing (twice,
-- and with documents confirmed after it), the stock box and the book views, against sums worked
-- out here from the confirmed documents themselves.
BEGIN;
SELECT no_plan();
\ir support/setup.sql
SELECT setseed(0.4242);

-- Every stock effect of the publisher's confirmed documents, worked out from the documents:
-- warehouse class, book, price, day and the change of A, B and C.
CREATE FUNCTION pg_temp.doc_moves() RETURNS TABLE (loc text, good text, price numeric, day text,
                                                   a numeric, b numeric, c numeric, ipgo numeric,
                                                   chulgo numeric, banpum numeric)
    LANGUAGE sql AS $$
    SELECT h.in_gb, d.good_code, d.price, h.trx_date, d.qty, 0, 0, d.qty, 0, 0
      FROM po_rcv_hdr h JOIN po_rcv_trx d ON d.header_id = h.header_id
     WHERE h.comp_yn = 'Y' AND h.cancel_yn = 'N' AND d.cancel_yn = 'N' AND h.pub_code = '001002'
    UNION ALL
    SELECT h.in_gb, d.good_code, d.price, h.trx_date, -d.qty, 0, 0, 0, d.qty, 0
      FROM dx_trx_hdr h JOIN dx_trx_dtl d ON d.header_id = h.header_id
     WHERE h.comp_yn = 'Y' AND h.cancel_yn = 'N' AND d.cancel_yn = 'N' AND h.pub_code = '001002'
    UNION ALL
    SELECT h.in_gb, d.good_code, d.price, h.ret_date, 0, d.qty, 0, 0, 0, d.qty
      FROM dx_ret_hdr h JOIN dx_ret_dtl d ON d.header_id = h.header_id
     WHERE h.comp_yn = 'Y' AND h.cancel_yn = 'N' AND d.cancel_yn = 'N' AND h.pub_code = '001002'
    UNION ALL
    SELECT h.in_gb, d.good_code, d.price, h.mov_date,
           CASE WHEN h.mov_type = '1' THEN -d.qty WHEN h.mov_type IN ('2', '3') THEN d.qty
                WHEN h.mov_type IN ('5', '6') AND d.grade = 'A' THEN d.qty * CASE h.mov_type WHEN '5' THEN -1 ELSE 1 END
                ELSE 0 END,
           CASE WHEN h.mov_type = '1' THEN d.qty WHEN h.mov_type IN ('2', '3', '4') THEN -d.qty
                WHEN h.mov_type IN ('5', '6') AND d.grade = 'B' THEN d.qty * CASE h.mov_type WHEN '5' THEN -1 ELSE 1 END
                ELSE 0 END,
           CASE WHEN h.mov_type = '5' THEN d.qty ELSE 0 END, 0, 0, 0
      FROM dx_move_hdr h JOIN dx_move_dtl d ON d.header_id = h.header_id
     WHERE h.comp_yn = 'Y' AND h.cancel_yn = 'N' AND d.cancel_yn = 'N' AND h.pub_code = '001002'
$$;

-- Stock at the start of a day by brute force.
CREATE FUNCTION pg_temp.brute(p_day text, p_loc text)
    RETURNS TABLE (loc text, good text, price numeric, a numeric, b numeric, c numeric)
    LANGUAGE sql AS $$
    SELECT loc, good, price, sum(a), sum(b), sum(c) FROM pg_temp.doc_moves()
     WHERE day < p_day AND (p_loc IS NULL OR loc = p_loc)
     GROUP BY loc, good, price HAVING sum(a) <> 0 OR sum(b) <> 0 OR sum(c) <> 0
$$;

-- Random documents of every stock-moving family between two days; most are confirmed, some taken
-- back, some lines cancelled before confirmation.
CREATE FUNCTION pg_temp.random_docs(p_count int, p_from date, p_days int) RETURNS int
    LANGUAGE plpgsql AS $$
DECLARE
    kinds text[] := ARRAY['CH', 'IB', 'BP', 'IG', 'IG', 'IG', 'FG'];
    k text;
    t text;
    hid text;
    lines jsonb;
    ok int := 0;
    msg text;
BEGIN
    FOR i IN 1 .. p_count LOOP
        k := kinds[1 + floor(random() * 7)::int];
        t := CASE WHEN k = 'IG' THEN (1 + floor(random() * 6)::int)::text END;
        SELECT jsonb_agg(jsonb_build_object(
                   'g', '01002' || lpad((1 + floor(random() * 4)::int)::text, 7, '0'),
                   'p', (ARRAY[20000, 15000])[1 + floor(random() * 2)::int],
                   'q', CASE WHEN t = '6' THEN floor(random() * 19)::int - 9 ELSE 1 + floor(random() * 9)::int END,
                   'gr', (ARRAY['A', 'B'])[1 + floor(random() * 2)::int]))
          INTO lines FROM generate_series(1, 1 + floor(random() * 3)::int);
        hid := pg_temp.mk_doc(k, to_char(p_from + floor(random() * p_days)::int, 'YYYYMMDD'), '001002',
                              (ARRAY['1', '2'])[1 + floor(random() * 2)::int], t, lines);
        IF random() < 0.2 THEN
            EXECUTE format('UPDATE %I SET cancel_yn = ''Y'' WHERE header_id = $1 AND line_num = ''0001''',
                           (SELECT dtl_table FROM dx_doc_family(k))) USING hid;
        END IF;
        IF random() < 0.85 THEN
            msg := pg_temp.comp(hid, 'Y');
            IF msg <> 'OK' THEN
                RAISE EXCEPTION 'confirmation of % failed: %', hid, msg;
            END IF;
            ok := ok + 1;
            IF random() < 0.15 THEN
                PERFORM pg_temp.comp(hid, 'N');
                ok := ok - 1;
            END IF;
        END IF;
    END LOOP;
    RETURN ok;
END;
$$;

SET SESSION AUTHORIZATION dxu_vt0001;
SELECT cmp_ok(pg_temp.random_docs(120, '2031-01-01', 90), '>', 60, 'random documents confirmed (Jan to Mar)');
SELECT is((SELECT err_msg FROM dx_stock_month_close('203101', '001002', 'VT0001', 'C')), 'OK', 'January closed');
SELECT is((SELECT err_msg FROM dx_stock_month_close('203102', '001002', 'VT0001', 'C')), 'OK', 'February closed');
RESET SESSION AUTHORIZATION;
CREATE TEMP TABLE feb_first AS SELECT * FROM dx_stock_month WHERE yyyymm = '203102';
SET SESSION AUTHORIZATION dxu_vt0001;
SELECT is((SELECT err_msg FROM dx_stock_month_close('203102', '001002', 'VT0001', 'C')), 'OK', 'February closed again');
RESET SESSION AUTHORIZATION;
SELECT set_eq($$SELECT yyyymm, loc_gu, good_code, price, a_qty_pre, b_qty_pre, c_qty_pre, ipgo, chulgo, banpum, mov_gba,
                      mov_gbb, mov_gbc_a, mov_gbc_b, mov_chul, a_qty_cnt, b_qty_cnt, a_qty_end, b_qty_end, c_qty_end,
                      ipgo_h, chulgo_h, banpum_h FROM dx_stock_month WHERE yyyymm = '203102'$$,
              $$SELECT yyyymm, loc_gu, good_code, price, a_qty_pre, b_qty_pre, c_qty_pre, ipgo, chulgo, banpum, mov_gba,
                      mov_gbb, mov_gbc_a, mov_gbc_b, mov_chul, a_qty_cnt, b_qty_cnt, a_qty_end, b_qty_end, c_qty_end,
                      ipgo_h, chulgo_h, banpum_h FROM feb_first$$,
              'the closing run twice gives the same rows');
SELECT set_eq($$SELECT loc_gu, good_code, price, a_qty_end, b_qty_end, c_qty_end FROM dx_stock_month
                 WHERE yyyymm = '203102' AND (a_qty_end <> 0 OR b_qty_end <> 0 OR c_qty_end <> 0)$$,
              $$SELECT loc, good, price, a, b, c FROM pg_temp.brute('20310301', NULL)$$,
              'closed February ends with the stock of the first of March');

-- Documents dated in the closed months but confirmed after the closing, and a closed-month
-- document taken back: stock at a later date still counts them.
SET SESSION AUTHORIZATION dxu_vt0001;
SELECT cmp_ok(pg_temp.random_docs(30, '2031-01-15', 40), '>', 10, 'documents dated in closed months, confirmed late');
SELECT is(pg_temp.comp((SELECT min(header_id) FROM dx_trx_hdr
                     WHERE comp_yn = 'Y' AND pub_code = '001002' AND trx_date BETWEEN '20310101' AND '20310131'), 'N'),
          'OK', 'a January slip taken back after the closing');
SELECT cmp_ok(pg_temp.random_docs(40, '2031-03-01', 60), '>', 20, 'more documents in March and April');
RESET SESSION AUTHORIZATION;

SELECT set_eq(format($$SELECT loc_gu, good_code, price, a_qty_end, b_qty_end, c_qty_end
                         FROM pkg_stock_qty.fun_stock_qty('001002', %L, %L)$$, d, l),
              format($$SELECT loc, good, price, a, b, c FROM pg_temp.brute(%L, %L)$$, d, l),
              'stock at the start of ' || d || ' in class ' || l || ' equals the sum over the documents')
  FROM unnest(ARRAY['20310101', '20310117', '20310201', '20310215', '20310301', '20310322', '20310401', '20310520']) d,
       unnest(ARRAY['1', '2']) l;
SELECT set_eq($$SELECT loc_gu, good_code, price, a_qty_end, b_qty_end, c_qty_end
                  FROM pkg_stock_qty.fun_stock_qty_all('001002', '20310310')$$,
              $$SELECT loc, good, price, a, b, c FROM pg_temp.brute('20310310', NULL)$$,
              'every class at once');
SELECT set_eq($$SELECT loc_gu, good_code, price, qty_a, qty_b, qty_c FROM dx_stock_bal
                 WHERE pub_code = '001002' AND (qty_a <> 0 OR qty_b <> 0 OR qty_c <> 0)$$,
              $$SELECT loc, good, price, a, b, c FROM pg_temp.brute('99999999', NULL)$$,
              'the balances equal the sum over every confirmed document');
SELECT set_eq($$SELECT loc_gu, good_code, price, qty_d FROM dx_stock_bal WHERE pub_code = '001002' AND qty_d <> 0$$,
              $$SELECT h.in_gb, d.good_code, d.price, sum(d.qty) FROM dx_pyegi_hdr h JOIN dx_pyegi_dtl d USING (header_id)
                 WHERE h.comp_yn = 'Y' AND h.cancel_yn = 'N' AND d.cancel_yn = 'N' AND h.send_yn = 'N'
                   AND h.pub_code = '001002'
                 GROUP BY 1, 2, 3 HAVING sum(d.qty) <> 0$$,
              'planned for disposal: the confirmed disposal-planned lines');

-- March closed after the late documents: its end is the stock of the first of April.
SET SESSION AUTHORIZATION dxu_vt0001;
SELECT is((SELECT err_msg FROM dx_stock_month_close('203103', '001002', 'VT0001', 'C')), 'OK', 'March closed');
RESET SESSION AUTHORIZATION;
SELECT set_eq($$SELECT loc_gu, good_code, price, a_qty_end, b_qty_end, c_qty_end FROM dx_stock_month
                 WHERE yyyymm = '203103' AND (a_qty_end <> 0 OR b_qty_end <> 0 OR c_qty_end <> 0)$$,
              $$SELECT loc, good, price, a, b, c FROM pg_temp.brute('20310401', NULL)$$,
              'closed March ends with the stock of the first of April');
SELECT is((SELECT sum(ipgo) FROM dx_stock_month WHERE yyyymm = '203103'),
          (SELECT sum(ipgo) FROM pg_temp.doc_moves() WHERE day LIKE '203103%'), 'March''s inbound');
SELECT is(fn_ibgo_qty('20310301', '20310331', '001002', '010020000001', '0'),
          (SELECT COALESCE(sum(ipgo), 0) FROM pg_temp.doc_moves() WHERE day LIKE '203103%' AND good = '010020000001'),
          'inbound copies of a book in a period');

-- The stock box and the book view read the balances; copies on open slips wait for outbound.
SET SESSION AUTHORIZATION dxu_vt0001;
SELECT pg_temp.mk_doc('CH', '20310601', '001002', '1', NULL, '[{"g": "010020000001", "p": 20000, "q": 4}]') AS open1 \gset
SELECT is((SELECT qty_a || '/' || qty_b || '/' || qty_d || '/' || qty_rsv || '/' || qty_rem
             FROM pkg_curr_stock.fun_curr_stock('1', '001002', '010020000001', 20000)),
          (SELECT b.qty_a || '/' || b.qty_b || '/' || b.qty_d || '/' || r.q || '/' || (b.qty_a - r.q)
             FROM dx_stock_bal b,
                  (SELECT sum(d.qty) AS q FROM dx_trx_hdr h JOIN dx_trx_dtl d USING (header_id)
                    WHERE h.comp_yn <> 'Y' AND h.cancel_yn = 'N' AND d.cancel_yn = 'N' AND h.in_gb = '1'
                      AND d.good_code = '010020000001' AND d.price = 20000) r
            WHERE b.loc_gu = '1' AND b.pub_code = '001002' AND b.good_code = '010020000001' AND b.price = 20000),
          'stock box: balances and the open slip''s copies');
SELECT is((SELECT count(*)::int FROM pkg_curr_stock.fun_curr_stock('1', '001002', 'NOBOOK', 1)), 0,
          'keys that match nothing give no row');
SELECT set_eq($$SELECT good_code, price, qty_a, qty_b FROM dx_good_mst_view
                 WHERE pub_code = '001002' AND (qty_a <> 0 OR qty_b <> 0)$$,
              $$SELECT good_code, price, qty_a, qty_b FROM dx_stock_bal
                 WHERE loc_gu = '1' AND pub_code = '001002' AND (qty_a <> 0 OR qty_b <> 0)$$,
              'the logistics warehouse''s book view');
SELECT set_eq($$SELECT good_code, price, qty_a, qty_b FROM dx_good_mst_office_v
                 WHERE pub_code = '001002' AND (qty_a <> 0 OR qty_b <> 0)$$,
              $$SELECT good_code, price, sum(qty_a) AS a, sum(qty_b) AS b FROM dx_stock_bal
                 WHERE loc_gu <> '1' AND pub_code = '001002' GROUP BY 1, 2 HAVING sum(qty_a) <> 0 OR sum(qty_b) <> 0$$,
              'the other warehouses'' book view');
SELECT is((SELECT sum(-qty) FROM io_trx_dtl_all WHERE pub_code = '001002' AND trx_type_id = '02'),
          (SELECT sum(d.qty) FROM dx_trx_hdr h JOIN dx_trx_dtl d USING (header_id)
            WHERE h.comp_yn = 'Y' AND h.cancel_yn = 'N' AND d.cancel_yn = 'N' AND h.pub_code = '001002'),
          'the movement view: outbound copies, negative');
RESET SESSION AUTHORIZATION;

-- The stock box's copies on open slips over random slip histories: slips left open, finished
-- without confirming, confirmed, taken back and confirmed again, deleted open or confirmed,
-- cancelled and restored by hand, moved to the other warehouse class; lines deleted, changed,
-- added later, and a line's book and copies written by hand. Every book, price and class of the
-- stock box equals the sum over the lines of the open slips worked out here, and the open lines'
-- rows are those lines exactly.
SET SESSION AUTHORIZATION dxu_vt0001;
CREATE TEMP TABLE rsv_steps (step text);
DO $$
DECLARE
    hid text;
    msg text;
    lines jsonb;
BEGIN
    FOR i IN 1 .. 80 LOOP
        SELECT jsonb_agg(jsonb_build_object('g', '01002' || lpad((1 + floor(random() * 4)::int)::text, 7, '0'),
                                            'p', (ARRAY[20000, 15000])[1 + floor(random() * 2)::int],
                                            'q', 1 + floor(random() * 9)::int))
          INTO lines FROM generate_series(1, 1 + floor(random() * 4)::int);
        hid := pg_temp.mk_doc('CH', to_char(date '2031-07-01' + floor(random() * 20)::int, 'YYYYMMDD'), '001002',
                              (ARRAY['1', '2'])[1 + floor(random() * 2)::int], NULL, lines);
        FOR j IN 1 .. 1 + floor(random() * 3)::int LOOP
            CASE floor(random() * 11)::int
                WHEN 0 THEN msg := pg_temp.comp(hid, 'C');
                WHEN 1, 2 THEN msg := pg_temp.comp(hid, 'Y');
                WHEN 3 THEN msg := pg_temp.comp(hid, 'N');
                WHEN 4 THEN msg := (SELECT err_msg FROM dx_trx_hdr_delete_prs(hid, '001', 'VT0001'));
                WHEN 5 THEN msg := (SELECT err_msg FROM dx_trx_dtl_delete_prs(hid, '0001', 'x', 'VT0001'));
                WHEN 6 THEN msg := (SELECT err_msg FROM dx_trx_dtl_update_prs(hid, '0002', (1 + floor(random() * 30))::numeric, 'VT0001'));
                WHEN 7 THEN
                    BEGIN
                        INSERT INTO dx_trx_dtl (header_id, pub_code, trx_date, trx_num, line_num, good_code, price, qty)
                        SELECT h.header_id, h.pub_code, h.trx_date, h.trx_num, dx_next_line_num(h.header_id),
                               '010020000003', 15000, 7
                          FROM dx_trx_hdr h WHERE h.header_id = hid;
                        msg := 'added';
                    EXCEPTION WHEN check_violation THEN msg := 'refused';
                    END;
                WHEN 8 THEN
                    BEGIN
                        UPDATE dx_trx_hdr SET cancel_yn = CASE cancel_yn WHEN 'Y' THEN 'N' ELSE 'Y' END WHERE header_id = hid;
                        msg := 'cancel flipped';
                    EXCEPTION WHEN check_violation THEN msg := 'refused';
                    END;
                WHEN 9 THEN
                    BEGIN
                        UPDATE dx_trx_hdr SET in_gb = CASE in_gb WHEN '1' THEN '2' ELSE '1' END WHERE header_id = hid;
                        msg := 'class moved';
                    EXCEPTION WHEN check_violation THEN msg := 'refused';
                    END;
                ELSE
                    BEGIN
                        UPDATE dx_trx_dtl SET qty = qty + 1, good_code = '010020000004' WHERE header_id = hid AND line_num = '0001';
                        msg := 'line written';
                    EXCEPTION WHEN check_violation THEN msg := 'refused';
                    END;
            END CASE;
            INSERT INTO rsv_steps VALUES (msg);
        END LOOP;
    END LOOP;
END $$;
SELECT cmp_ok((SELECT count(DISTINCT h.comp_yn || h.cancel_yn)::int FROM dx_trx_hdr h
                WHERE h.pub_code = '001002' AND h.trx_date LIKE '203107%'), '>=', 4,
              'the random slips end open, finished, confirmed and cancelled');
SELECT is((SELECT string_agg(DISTINCT x.l || ':' || x.good_code || ':' || x.price || ' box ' || COALESCE(s.qty_rsv::text, '-')
                             || ' sum ' || COALESCE(x.q::text, '-'), ', ')
             FROM (SELECT l, g.good_code, p.price,
                          (SELECT sum(d.qty) FROM dx_trx_hdr h JOIN dx_trx_dtl d ON d.header_id = h.header_id
                            WHERE h.pub_code = '001002' AND h.in_gb = l AND h.cancel_yn = 'N' AND h.comp_yn <> 'Y'
                              AND d.cancel_yn = 'N' AND d.good_code = g.good_code AND d.price = p.price) AS q
                     FROM unnest(ARRAY['1', '2']) l,
                          (SELECT '01002' || lpad(k::text, 7, '0') AS good_code FROM generate_series(1, 4) k) g,
                          unnest(ARRAY[20000, 15000]) p(price)) x
             LEFT JOIN LATERAL pkg_curr_stock.fun_curr_stock(x.l, '001002', x.good_code, x.price) s ON true
            WHERE COALESCE(s.qty_rsv, 0) <> COALESCE(x.q, 0)),
          NULL, 'stock box: the copies on open slips of every book, price and class equal the sum over their lines');
RESET SESSION AUTHORIZATION;
SELECT is((WITH kept AS (
                SELECT o.header_id, o.line_num, o.pub_code, o.good_code, o.price, o.qty, o.in_gb
                  FROM dx_trx_open_line o WHERE o.header_id LIKE 'CH203107%'),
              live AS (
                SELECT d.header_id, d.line_num, d.pub_code, d.good_code, d.price, d.qty, h.in_gb
                  FROM dx_trx_dtl d JOIN dx_trx_hdr h ON h.header_id = d.header_id
                 WHERE d.header_id LIKE 'CH203107%' AND d.cancel_yn = 'N' AND d.good_code IS NOT NULL
                   AND h.cancel_yn = 'N' AND h.comp_yn IN ('N', 'C'))
            SELECT count(*)::int
              FROM ((SELECT * FROM kept EXCEPT ALL SELECT * FROM live)
                    UNION ALL
                    (SELECT * FROM live EXCEPT ALL SELECT * FROM kept)) x),
          0, 'the open lines'' rows are exactly the live lines of the open slips, each once');
-- The books, prices and classes whose partial sums (with what confirmations took out of them at
-- the balance rows) are not those of the open lines' rows.
CREATE TEMP VIEW open_sums_off AS
SELECT count(*)::int AS n
             FROM (SELECT pub_code, good_code, price, in_gb, sum(qty) AS qty, count(*) AS lines FROM dx_trx_open_line
                    WHERE price IS NOT NULL AND in_gb IS NOT NULL AND qty IS NOT NULL GROUP BY 1, 2, 3, 4) l
             FULL JOIN (SELECT pub_code, good_code, price, in_gb, sum(qty) AS qty, sum(lines) AS lines
                          FROM (SELECT pub_code, good_code, price, in_gb, qty, lines FROM dx_trx_open_sum
                                UNION ALL SELECT pub_code, good_code, price, loc_gu, open_qty, open_lines FROM dx_stock_bal) o
                         GROUP BY 1, 2, 3, 4 HAVING sum(lines) <> 0 OR sum(qty) <> 0) p USING (pub_code, good_code, price, in_gb)
            WHERE (l.qty, l.lines) IS DISTINCT FROM (p.qty, p.lines);
SELECT is((SELECT n FROM open_sums_off), 0,
          'the partial sums of every book, price and class are those of the open lines'' rows');
-- A confirmation takes the rows of the lines it posts out at their balance rows and leaves the
-- others to the slip's trigger: lines without copies, without a price, and a book whose only line
-- has no copies, beside lines it posts; confirmed, taken back and confirmed again.
SET SESSION AUTHORIZATION dxu_vt0001;
SELECT pg_temp.mk_doc('CH', '20310725', '001002', '2', NULL,
                      '[{"g": "010020000001", "p": 20000, "q": 3}, {"g": "010020000001", "p": 20000, "q": 0},
                        {"g": "010020000001", "q": 2}, {"g": "010020000002", "p": 15000, "q": 0},
                        {"g": "010020000003", "p": 15000}, {"g": "010020000003", "p": 15000, "q": 4}]') AS mixed \gset
-- Per step: the procedure's answer, the stock box's books whose copies on open slips differ from
-- the sum over the open slips' lines, then (as the superuser) the partial sums that differ.
CREATE TEMP TABLE mixed_steps (n int, step text, msg text, box_off int, off int);
CREATE FUNCTION pg_temp.mixed_box_off() RETURNS int LANGUAGE sql AS $$
    SELECT count(*)::int
      FROM (VALUES ('010020000001', 20000), ('010020000002', 15000), ('010020000003', 15000)) k(good, price)
      LEFT JOIN LATERAL pkg_curr_stock.fun_curr_stock('2', '001002', k.good, k.price) b ON true
     WHERE COALESCE(b.qty_rsv, 0) <> COALESCE((SELECT sum(d.qty) FROM dx_trx_hdr h JOIN dx_trx_dtl d ON d.header_id = h.header_id
                                                WHERE h.pub_code = '001002' AND h.in_gb = '2' AND h.cancel_yn = 'N'
                                                  AND h.comp_yn <> 'Y' AND d.cancel_yn = 'N'
                                                  AND d.good_code = k.good AND d.price = k.price), 0)
$$;
INSERT INTO mixed_steps (n, step, msg) VALUES (1, 'confirmed', pg_temp.comp(:'mixed', 'Y'));
UPDATE mixed_steps SET box_off = pg_temp.mixed_box_off() WHERE n = 1;
RESET SESSION AUTHORIZATION;
UPDATE mixed_steps SET off = (SELECT n FROM open_sums_off) WHERE n = 1;
SELECT is((SELECT count(*)::int FROM dx_trx_open_line WHERE header_id = :'mixed'), 0,
          'a confirmed slip keeps no open line''s row');
SET SESSION AUTHORIZATION dxu_vt0001;
INSERT INTO mixed_steps (n, step, msg) VALUES (2, 'taken back', pg_temp.comp(:'mixed', 'N'));
UPDATE mixed_steps SET box_off = pg_temp.mixed_box_off() WHERE n = 2;
RESET SESSION AUTHORIZATION;
UPDATE mixed_steps SET off = (SELECT n FROM open_sums_off) WHERE n = 2;
SET SESSION AUTHORIZATION dxu_vt0001;
INSERT INTO mixed_steps (n, step, msg) VALUES (3, 'confirmed again', pg_temp.comp(:'mixed', 'Y'));
UPDATE mixed_steps SET box_off = pg_temp.mixed_box_off() WHERE n = 3;
RESET SESSION AUTHORIZATION;
UPDATE mixed_steps SET off = (SELECT n FROM open_sums_off) WHERE n = 3;
SELECT is((SELECT string_agg(step || ': ' || msg || ', box ' || box_off || ', sums ' || off, '; ' ORDER BY n) FROM mixed_steps),
          'confirmed: OK, box 0, sums 0; taken back: OK, box 0, sums 0; confirmed again: OK, box 0, sums 0',
          'a slip with lines without copies or price: confirmed, taken back and again, the box and the partial sums stay those of the open lines');
SELECT cmp_ok((SELECT count(DISTINCT step)::int FROM rsv_steps), '>=', 8, 'the random steps took every path');

-- Closings interleaved with documents: rounds of random documents dated anywhere from January
-- to June (late ones into closed months among them), some confirmed documents of any month taken
-- back, and a closing of a random month, closed before or not. Right after each closing its month
-- rows equal the sums over every document up to the month's end, running totals included; at the
-- end, the balances and stock at random dates equal the sums over the documents.
SET SESSION AUTHORIZATION dxu_vt0001;
CREATE TEMP TABLE close_rounds (round int, yyyymm text, msg text, wrong bigint);
DO $$
DECLARE
    m text;
    hid text;
    msg text;
BEGIN
    FOR r IN 1 .. 24 LOOP
        PERFORM pg_temp.random_docs(4, date '2031-01-01' + floor(random() * 150)::int, 30);
        IF random() < 0.5 THEN
            SELECT x.header_id INTO hid
              FROM (SELECT header_id FROM dx_trx_hdr WHERE comp_yn = 'Y' AND pub_code = '001002' AND trx_date >= '2031'
                    UNION ALL SELECT header_id FROM po_rcv_hdr WHERE comp_yn = 'Y' AND pub_code = '001002' AND trx_date >= '2031'
                    UNION ALL SELECT header_id FROM dx_ret_hdr WHERE comp_yn = 'Y' AND pub_code = '001002' AND ret_date >= '2031') x
             ORDER BY random() LIMIT 1;
            PERFORM pg_temp.comp(hid, 'N');
        END IF;
        m := to_char(date '2031-01-01' + make_interval(months => floor(random() * 6)::int), 'YYYYMM');
        msg := (SELECT err_msg FROM dx_stock_month_close(m, '001002', 'VT0001', 'C'));
        INSERT INTO close_rounds
        SELECT r, m, msg, count(*)
          FROM ((SELECT loc_gu, good_code, price, a_qty_end, b_qty_end, c_qty_end, ipgo_h, chulgo_h, banpum_h
                   FROM dx_stock_month WHERE yyyymm = m AND pub_code = '001002'
                    AND (a_qty_end, b_qty_end, c_qty_end, ipgo_h, chulgo_h, banpum_h) <> (0, 0, 0, 0, 0, 0)
                 EXCEPT
                 SELECT loc, good, price, sum(a), sum(b), sum(c), sum(ipgo), sum(chulgo), sum(banpum)
                   FROM pg_temp.doc_moves() WHERE day <= m || '99' GROUP BY 1, 2, 3
                 HAVING (sum(a), sum(b), sum(c), sum(ipgo), sum(chulgo), sum(banpum)) <> (0, 0, 0, 0, 0, 0))
                UNION ALL
                (SELECT loc, good, price, sum(a), sum(b), sum(c), sum(ipgo), sum(chulgo), sum(banpum)
                   FROM pg_temp.doc_moves() WHERE day <= m || '99' GROUP BY 1, 2, 3
                 HAVING (sum(a), sum(b), sum(c), sum(ipgo), sum(chulgo), sum(banpum)) <> (0, 0, 0, 0, 0, 0)
                 EXCEPT
                 SELECT loc_gu, good_code, price, a_qty_end, b_qty_end, c_qty_end, ipgo_h, chulgo_h, banpum_h
                   FROM dx_stock_month WHERE yyyymm = m AND pub_code = '001002'
                    AND (a_qty_end, b_qty_end, c_qty_end, ipgo_h, chulgo_h, banpum_h) <> (0, 0, 0, 0, 0, 0))) d;
    END LOOP;
END $$;
SELECT is((SELECT string_agg(round || ' ' || yyyymm || ' ' || msg || ' ' || wrong, ', ') FROM close_rounds
            WHERE msg <> 'OK' OR wrong <> 0), NULL,
          'every closing among random late documents: month rows and running totals equal the documents');
SELECT cmp_ok((SELECT count(DISTINCT yyyymm)::int FROM close_rounds), '>=', 4, 'several months closed, some again');
RESET SESSION AUTHORIZATION;
SELECT set_eq(format($$SELECT loc_gu, good_code, price, a_qty_end, b_qty_end, c_qty_end
                         FROM pkg_stock_qty.fun_stock_qty('001002', %L, NULL)$$, d),
              format($$SELECT loc, good, price, a, b, c FROM pg_temp.brute(%L, NULL)$$, d),
              'after the interleaved closings, stock at the start of ' || d || ' equals the sum over the documents')
  FROM (SELECT to_char(date '2031-01-01' + floor(random() * 200)::int, 'YYYYMMDD') FROM generate_series(1, 8)
        UNION SELECT to_char(date '2031-01-01' + make_interval(months => k, days => day), 'YYYYMMDD')
                FROM generate_series(0, 6) k, unnest(ARRAY[0, 13]) day) x(d);
SELECT set_eq($$SELECT loc_gu, good_code, price, qty_a, qty_b, qty_c FROM dx_stock_bal
                 WHERE pub_code = '001002' AND (qty_a <> 0 OR qty_b <> 0 OR qty_c <> 0)$$,
              $$SELECT loc, good, price, a, b, c FROM pg_temp.brute('99999999', NULL)$$,
              'and the balances equal the sum over every confirmed document');

-- A receipt dated in a closed month: the later month closed again counts it in its running total.
SET SESSION AUTHORIZATION dxu_vt0001;
SELECT is(pg_temp.comp(pg_temp.mk_doc('IB', '20310110', '001002', '2', NULL,
                                      '[{"g": "010020000004", "p": 1777, "q": 10}]'), 'Y')
          || (SELECT err_msg FROM dx_stock_month_close('203102', '001002', 'VT0001', 'C')), 'OKOK',
          'a receipt into closed January, February closed again');
SELECT is((SELECT ipgo_h || '/' || a_qty_end FROM dx_stock_month
            WHERE yyyymm = '203102' AND pub_code = '001002' AND loc_gu = '2' AND good_code = '010020000004'
              AND price = 1777), '10/10', 'February: received 10 over all history, 10 in stock');
RESET SESSION AUTHORIZATION;

-- The postings' own sum gives what sum gives: the total and its scale, NULLs skipped, NULL for none.
SELECT is((SELECT dx_qty_sum(x)::text FROM unnest(v::numeric[]) x), (SELECT sum(x)::text FROM unnest(v::numeric[]) x),
          'dx_qty_sum of ' || v)
  FROM unnest(ARRAY['{7}', '{3,-3}', '{1.5,2.25,-0.75}', '{2,0.10}', '{NULL,4,NULL,-1}', '{NULL}', '{}',
                    '{99999999999999999999,1}', '{NaN,1}']) v;

-- A publisher user sees only its own publisher's stock.
SET SESSION AUTHORIZATION dxu_ps0001;
SELECT is((SELECT count(*)::int FROM dx_stock_bal WHERE pub_code = '001002'), 0, 'another publisher''s balances are hidden');
SELECT is((SELECT count(*)::int FROM pkg_stock_qty.fun_stock_qty('001002', '20310401', '1')), 0,
          'and its stock at a date');
RESET SESSION AUTHORIZATION;

SELECT * FROM finish();
ROLLBACK;
