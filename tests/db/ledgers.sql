-- The partner ledgers and the period balances: one day holding every kind of row, in the day's
-- order with the running balance after each; the adjustment columns; the slip texts; a period
-- without movements; the group and detailed ledgers; and on random data the ledgers' closing
-- balances against the period balances, the period balances against sums worked out here from the
-- documents and entries themselves, the balance identity of every row and the chaining of periods.
BEGIN;
SELECT plan(18);
\ir support/setup.sql
SELECT setseed(0.5151);

INSERT INTO dx_cust_mst (pub_code, cust_code, cust_name, cust_grp, active_flag)
VALUES ('001002', 'LG000001', '원장서점', '0009', 'Y'), ('001002', 'LG000002', '원장문고', '0009', 'Y'),
       ('001002', 'LG000003', '빈거래처', NULL, 'Y');
INSERT INTO dx_etc_mst (pub_code, type_code, etc_code, etc_name) VALUES ('001002', 'CUST_GRP', '0009', '원장그룹');
INSERT INTO dx_good_mst (pub_code, good_code, book_name, price)
VALUES ('001002', 'LGBOOK000001', '아주 긴 제목의 원장 시험용 도서 한 권입니다', 10000),
       ('001002', 'LGBOOK000002', '짧은책', 8000);

-- A confirmed slip or return with lines of (book, qty, amount), written as the loader writes them.
CREATE FUNCTION pg_temp.doc(p_fam text, p_date text, p_cust text, p_lines jsonb, p_type text DEFAULT '1',
                            p_comments text DEFAULT NULL) RETURNS text
    LANGUAGE plpgsql AS $$
DECLARE
    num text;
    hid text;
BEGIN
    IF p_fam = 'CH' THEN
        num := (SELECT lpad((COALESCE(max(trx_num::int), 0) + 1)::text, 4, '0') FROM dx_trx_hdr
                 WHERE pub_code = '001002' AND trx_date = p_date);
        hid := 'CH' || p_date || '001002' || num;
        INSERT INTO dx_trx_hdr (header_id, pub_code, trx_date, trx_num, cust_code, in_gb, comp_yn, comments)
        VALUES (hid, '001002', p_date, num, p_cust, '1', 'N', p_comments);
        INSERT INTO dx_trx_dtl (header_id, pub_code, trx_date, trx_num, line_num, good_code, qty, out_rate, amt)
        SELECT hid, '001002', p_date, num, lpad(n::text, 4, '0'), l ->> 'g', (l ->> 'q')::numeric, 60,
               (l ->> 'a')::numeric
          FROM jsonb_array_elements(p_lines) WITH ORDINALITY x(l, n);
        UPDATE dx_trx_hdr SET comp_yn = 'Y' WHERE header_id = hid;
    ELSE
        num := (SELECT lpad((COALESCE(max(ret_num::int), 0) + 1)::text, 4, '0') FROM dx_ret_hdr
                 WHERE pub_code = '001002' AND ret_date = p_date);
        hid := 'BP' || p_date || '001002' || num;
        INSERT INTO dx_ret_hdr (header_id, pub_code, ret_date, ret_num, cust_code, in_gb, ret_type, comp_yn, comments,
                                inv_date)
        VALUES (hid, '001002', p_date, num, p_cust, '1', p_type, 'N', p_comments, p_date);
        INSERT INTO dx_ret_dtl (header_id, pub_code, ret_date, ret_num, line_num, good_code, qty, out_rate, amt)
        SELECT hid, '001002', p_date, num, lpad(n::text, 4, '0'), l ->> 'g', (l ->> 'q')::numeric, 60,
               (l ->> 'a')::numeric
          FROM jsonb_array_elements(p_lines) WITH ORDINALITY x(l, n);
        UPDATE dx_ret_hdr SET comp_yn = 'Y' WHERE header_id = hid;
    END IF;
    RETURN hid;
END;
$$;

-- Before the day: a slip of 100,000. On the day (the from-date): a slip of two lines, a returned
-- ("회송") slip, collections in cash, by bill, by transfer and by offset, a positive and a negative
-- adjustment and a note.
SELECT pg_temp.doc('CH', '20320301', 'LG000001', '[{"g": "LGBOOK000002", "q": 10, "a": 100000}]');
SELECT pg_temp.doc('CH', '20320310', 'LG000001',
                   '[{"g": "LGBOOK000001", "q": 3, "a": 30000}, {"g": "LGBOOK000002", "q": 2, "a": 20000}]', '1', '오전');
SELECT pg_temp.doc('BP', '20320310', 'LG000001', '[{"g": "LGBOOK000002", "q": 1, "a": 10000}]', '2', '파본');
INSERT INTO ar_coll_tbl (pub_code, coll_date, coll_num, cust_code, coll_type, coll_amt, note_no, maturity_date)
VALUES ('001002', '20320310', '0001', 'LG000001', '3', 2000, ' AB123 ', '20320610'),
       ('001002', '20320310', '0002', 'LG000001', '1', 3000, 'X', NULL),
       ('001002', '20320310', '0003', 'LG000001', '2', 1000, NULL, NULL),
       ('001002', '20320310', '0004', 'LG000001', '6', 500, 'NOTE', '');
INSERT INTO ar_pay_ctrl (pub_code, ctrl_date, ctrl_num, cust_code, ctrl_gb, ctrl_amt, comments)
VALUES ('001002', '20320310', '0001', 'LG000001', '1', 700, '단가'), ('001002', '20320310', '0002', 'LG000001', '2', -300, NULL);
INSERT INTO ar_con_trx (pub_code, cont_date, cont_num, cust_code, cont_gb, comments)
VALUES ('001002', '20320310', '0001', 'LG000001', '2', '대조 메모');

SELECT is((SELECT string_agg(gubn_idx || ' ' || gubn || ' ' || gm_jan, ', ' ORDER BY o)
             FROM dx_cust_ledger('P', '001002', 'LG000001', '20320310', '20320310') WITH ORDINALITY x(a, b, c, gubn, gubn_idx,
                  d, e, f, g, h, i, j, k, l, m, n, aa, bb, gm_jan, o)),
          '00 이월 100000, 11 매출 150000, 12 회송 140000, 21 현금 137000, 22 계좌 136000, 23 어음 134000, '
          '24 대체 133500, 31 조정 134200, 31 조정 133900, 41 대조 133900',
          'one day: brought forward, sale, return, cash, transfer, bill, offset, adjustments, note, each with its balance');
SELECT is((SELECT string_agg(item_name || '|' || COALESCE(comments, ''), ' / ' ORDER BY gubn_idx, trx_num)
             FROM dx_cust_ledger('P', '001002', 'LG000001', '20320310', '20320310') WHERE gubn_idx IN ('11', '12', '21', '23', '24', '41')),
          '아주 긴 제목의 원장 시험용 도서 한 외    1건|오전 / 짧은책                  외    0건|2032.03.10 파본 / '
          '| / AB123==>2032-06-10| / NOTE==>| / 대조 메모|특이사항',
          'slip texts, the return''s invoice date, note numbers with their maturity, the note and its kind');
SELECT is((SELECT string_agg(aa_amt || '/' || bb_amt || '/' || jan_amt, ' ' ORDER BY trx_num)
             FROM dx_cust_ledger('P', '001002', 'LG000001', '20320310', '20320310') WHERE gubn_idx = '31'),
          '700/0/700 0/-300/-300', 'a positive adjustment shows under sales, a negative one under returns, each counted once');

-- A period without movements shows only the brought-forward row; a partner without history 0.
SELECT is((SELECT string_agg(gubn || ' ' || iw_amt || ' ' || gm_jan, ',')
             FROM dx_cust_ledger('P', '001002', 'LG000001', '20320401', '20320430')),
          '이월 133900 133900', 'a quiet period: only the brought-forward row, opening = closing');
SELECT is((SELECT string_agg(gubn || ' ' || gm_jan, ',') FROM dx_cust_ledger('P', '001002', 'LG000003', '20320101', '20321231')),
          '이월 0', 'a partner without movements');

-- A slip whose first line's book is missing from the book master still appears and counts.
SELECT pg_temp.doc('CH', '20320405', 'LG000002', '[{"g": "NOSUCHBOOK01", "q": 1, "a": 4000}]');
SELECT is((SELECT mc_amt || '|' || item_name FROM dx_cust_ledger('P', '001002', 'LG000002', '20320401', '20320430')
            WHERE gubn_idx = '11'), '4000| 외    0건', 'a slip of an unknown book is listed and counted');

-- The group ledger: both partners, comments led by the partner's name, the brought forward of the
-- group; the detailed ledger: one row per line with the slip's subtotal on its first line.
SELECT is((SELECT string_agg(gubn_idx || ' ' || COALESCE(comments, '-'), ', ' ORDER BY o)
             FROM dx_cust_ledger('G', '001002', '0009', '20320405', '20320405') WITH ORDINALITY x(a, b, c, d, gubn_idx,
                  e, comments, f, g, h, i, j, k, l, m, n, aa, bb, gm, o)),
          '00 -, 11 원장문고 ', 'the group ledger leads each comment with the partner''s name');
SELECT is((SELECT iw_amt FROM dx_cust_ledger('G', '001002', '0009', '20320405', '20320405') WHERE gubn_idx = '00'),
          133900::numeric, 'the group''s brought forward sums its partners');
SELECT is((SELECT string_agg(line_num || ' ' || qty || ' ' || mc_amt || ' ' || btrim(item_name) || ' ' || COALESCE(comments, '-'), ', '
                             ORDER BY o)
             FROM dx_cust_ledger('D', '001002', 'LG000001', '20320310', '20320310') WITH ORDINALITY x(a, b, line_num, d, gubn_idx,
                  item_name, comments, f, qty, h, i, mc_amt, k, l, m, n, aa, bb, gm, o) WHERE gubn_idx = '11'),
          '0001 3 30000 아주 긴 제목의 원장 시험용 도서 한 권입니다 (0001)소계=>    50,000     2건, 0002 2 20000 짧은책 오전',
          'the detailed ledger: a row per line, the subtotal on the first');
SELECT is((SELECT count(*)::int FROM dx_cust_ledger('G', '001002', '', '20320101', '20321231')), 0,
          'an empty group code lists nothing');

-- Random slips, returns and entries of the test partners over half a year, a month closed on the way.
DO $$
DECLARE
    d text;
    c text;
BEGIN
    FOR i IN 1 .. 150 LOOP
        d := to_char(date '2032-05-01' + floor(random() * 180)::int, 'YYYYMMDD');
        c := (ARRAY['LG000001', 'LG000002', 'LG000003'])[1 + floor(random() * 3)::int];
        CASE floor(random() * 5)::int
            WHEN 0 THEN PERFORM pg_temp.doc('CH', d, c, jsonb_build_array(jsonb_build_object(
                                    'g', 'LGBOOK000001', 'q', 1, 'a', (1 + floor(random() * 50)) * 1000)));
            WHEN 1 THEN PERFORM pg_temp.doc('BP', d, c, jsonb_build_array(jsonb_build_object(
                                    'g', 'LGBOOK000002', 'q', 1, 'a', (1 + floor(random() * 20)) * 1000)));
            WHEN 2 THEN INSERT INTO ar_coll_tbl (pub_code, coll_date, coll_num, cust_code, coll_type, coll_amt)
                        VALUES ('001002', d, (SELECT lpad((COALESCE(max(coll_num::int), 0) + 1)::text, 4, '0')
                                                FROM ar_coll_tbl WHERE pub_code = '001002' AND coll_date = d),
                                c, (1 + floor(random() * 6))::text, floor(random() * 30) * 1000);
            WHEN 3 THEN INSERT INTO ar_pay_ctrl (pub_code, ctrl_date, ctrl_num, cust_code, ctrl_gb, ctrl_amt)
                        VALUES ('001002', d, (SELECT lpad((COALESCE(max(ctrl_num::int), 0) + 1)::text, 4, '0')
                                                FROM ar_pay_ctrl WHERE pub_code = '001002' AND ctrl_date = d),
                                c, (1 + floor(random() * 5))::text, (floor(random() * 20) - 10) * 500);
            ELSE INSERT INTO ar_con_trx (pub_code, cont_date, cont_num, cust_code, cont_gb, comments)
                 VALUES ('001002', d, (SELECT lpad((COALESCE(max(cont_num::int), 0) + 1)::text, 4, '0')
                                         FROM ar_con_trx WHERE pub_code = '001002' AND cont_date = d), c, '1', 'memo');
        END CASE;
    END LOOP;
END $$;
SET SESSION AUTHORIZATION dxu_vt0001;
SELECT is(io_close_cust_conf('203206', '001002', 'VT0001') || io_close_cust_conf('203207', '001002', 'VT0001'), 'OKOK',
          'June and July closed');
RESET SESSION AUTHORIZATION;

-- The first period starts on the day that holds every kind of row.
CREATE TEMP TABLE periods AS
SELECT c, f, t FROM unnest(ARRAY['LG000001', 'LG000002', 'LG000003']) c,
       (VALUES ('20320310', '20320430'), ('20320501', '20320615'), ('20320616', '20320731'),
               ('20320801', '20321031')) p(f, t);
SELECT is((SELECT string_agg(p.c || ' ' || p.f, ', ') FROM periods p
            WHERE (SELECT sum(jan_amt) FROM dx_cust_ledger('P', '001002', p.c, p.f, p.t))
                  IS DISTINCT FROM COALESCE((SELECT jan_amt FROM dx_period_balances('P', '001002', p.f, p.t, false)
                                              WHERE code = p.c), 0)), NULL,
          'a ledger''s closing balance equals the period balances'' for the same partner and period');
-- Every counted movement of a partner of publisher 001002 (sales and adjustments raise its balance,
-- returns and collections lower it).
CREATE FUNCTION pg_temp.moves(p_cust text) RETURNS TABLE (day text, sale numeric, retu numeric, coll numeric,
                                                          ctrl numeric)
    LANGUAGE sql AS $$
    SELECT trx_date, tot_amt, 0, 0, 0 FROM dx_trx_hdr
     WHERE pub_code = '001002' AND cust_code = p_cust AND comp_yn = 'Y' AND cancel_yn = 'N'
    UNION ALL
    SELECT ret_date, 0, tot_amt, 0, 0 FROM dx_ret_hdr
     WHERE pub_code = '001002' AND cust_code = p_cust AND comp_yn = 'Y' AND cancel_yn = 'N'
    UNION ALL
    SELECT coll_date, 0, 0, coll_amt, 0 FROM ar_coll_tbl WHERE pub_code = '001002' AND cust_code = p_cust AND cancel_yn = 'N'
    UNION ALL
    SELECT ctrl_date, 0, 0, 0, ctrl_amt FROM ar_pay_ctrl WHERE pub_code = '001002' AND cust_code = p_cust AND cancel_yn = 'N'
$$;
-- A partner's period by brute force: brought forward from every day before it, the period's sums
-- and the closing balance.
CREATE FUNCTION pg_temp.brute_period(p_cust text, p_from text, p_to text)
    RETURNS TABLE (iw numeric, mc numeric, bi numeric, sg numeric, ct numeric, jan numeric)
    LANGUAGE sql AS $$
    SELECT COALESCE(sum(sale - retu - coll + ctrl) FILTER (WHERE day < p_from), 0),
           COALESCE(sum(sale) FILTER (WHERE day BETWEEN p_from AND p_to), 0),
           COALESCE(sum(retu) FILTER (WHERE day BETWEEN p_from AND p_to), 0),
           COALESCE(sum(coll) FILTER (WHERE day BETWEEN p_from AND p_to), 0),
           COALESCE(sum(ctrl) FILTER (WHERE day BETWEEN p_from AND p_to), 0),
           COALESCE(sum(sale - retu - coll + ctrl) FILTER (WHERE day <= p_to), 0)
      FROM pg_temp.moves(p_cust)
$$;
SELECT is((SELECT string_agg(p.c || ' ' || p.f, ', ') FROM periods p
             CROSS JOIN pg_temp.brute_period(p.c, p.f, p.t) w
             LEFT JOIN LATERAL (SELECT * FROM dx_period_balances('P', '001002', p.f, p.t, false) b WHERE b.code = p.c) b
                    ON true
            WHERE (COALESCE(b.iw_amt, 0), COALESCE(b.mc_amt, 0), COALESCE(b.bi_amt, 0), COALESCE(b.sg_amt, 0),
                   COALESCE(b.ct_amt, 0), COALESCE(b.jan_amt, 0))
                  IS DISTINCT FROM (w.iw, w.mc, w.bi, w.sg, w.ct, w.jan)), NULL,
          'each partner''s period balance: brought forward, sales, returns, collections, adjustments and closing '
          'as summed from its documents and entries');
SELECT is((SELECT (iw_amt, mc_amt, bi_amt, sg_amt, ct_amt, jan_amt)::text
             FROM dx_period_balances('G', '001002', '20320501', '20320731', false) WHERE code = '0009'),
          (SELECT (sum(w.iw), sum(w.mc), sum(w.bi), sum(w.sg), sum(w.ct), sum(w.jan))::text
             FROM dx_cust_mst m CROSS JOIN pg_temp.brute_period(m.cust_code, '20320501', '20320731') w
            WHERE m.pub_code = '001002' AND m.cust_grp = '0009'),
          'the group''s period balance sums its partners'' documents and entries');
SELECT is((SELECT string_agg(p.c || ' ' || p.f, ', ') FROM periods p
            WHERE (SELECT gm_jan FROM dx_cust_ledger('P', '001002', p.c, p.f, p.t) ORDER BY trx_date DESC, gubn_idx DESC,
                          trx_num DESC LIMIT 1)
                  <> (SELECT sum(jan_amt) FROM dx_cust_ledger('P', '001002', p.c, p.f, p.t))), NULL,
          'the last running balance is the closing balance');
SELECT is((SELECT count(*)::int FROM periods p, dx_period_balances('P', '001002', p.f, p.t, false) b
            WHERE b.jan_amt <> b.iw_amt + b.mc_amt + b.ct_amt - b.bi_amt - b.sg_amt OR b.sun_amt <> b.mc_amt - b.bi_amt),
          0, 'every period-balance row: closing = brought forward + sales + adjustments - returns - collections');
SELECT is((SELECT string_agg(p.c || ' ' || p.f, ', ') FROM periods p
            JOIN periods q ON q.c = p.c AND q.f = to_char(to_date(p.t, 'YYYYMMDD') + 1, 'YYYYMMDD')
            WHERE (SELECT sum(jan_amt) FROM dx_cust_ledger('P', '001002', p.c, p.f, p.t))
                  <> (SELECT iw_amt FROM dx_cust_ledger('P', '001002', q.c, q.f, q.t) WHERE gubn_idx = '00')), NULL,
          'one period''s closing balance is the next one''s brought forward');
SELECT set_eq($$SELECT code, jan_amt FROM dx_period_balances('G', '001002', '20320501', '20320731', false)
                 WHERE code = '0009'$$,
              $$SELECT '0009'::varchar, sum(jan_amt) FROM dx_cust_ledger('G', '001002', '0009', '20320501', '20320731')$$,
              'the group''s period balance equals its ledger');

SELECT * FROM finish();
ROLLBACK;
