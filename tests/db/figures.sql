-- The month and day figures: the base month a publisher's figures start from (the month right
-- after a closing, a closing three months back, no closing but a start date before or after the
-- first documents, neither), and for
-- each the cumulative totals by period against a sum over the whole ledger, the stock at the end
-- of the period and of the daily sheet's day and month against the stock function; the monthly
-- rollup; the daily sheet's three figures; the daily outbound figures against the bill run.
BEGIN;
SELECT plan(48);
\ir support/setup.sql

-- Four publishers of the staff's group with the same history; 001091 and 001092 have closed
-- months, 001093 only a start date (the month of its first documents), 001096 a start date months
-- after them, 001094 neither. 001095 ships converted books.
INSERT INTO dx_pub_mst (pub_code, grp_code, pub_name, start_date, use_yn, dist_yn)
VALUES ('001091', '001', '수불 가', NULL, 'Y', 'N'), ('001092', '001', '수불 나', NULL, 'Y', 'N'),
       ('001093', '001', '수불 다', '20330115', 'Y', 'N'), ('001094', '001', '수불 라', NULL, 'Y', 'N'),
       ('001095', '001', '수불 마', NULL, 'Y', 'N'), ('001096', '001', '수불 바', '20330415', 'Y', 'N');
INSERT INTO dx_cust_mst (pub_code, cust_code, cust_name)
SELECT p, 'FIGC0001', '수불 서점' FROM unnest(ARRAY['001091', '001092', '001093', '001094', '001095', '001096']) p;
INSERT INTO dx_good_mst (pub_code, good_code, bar_code, book_name, price, change_num, use_yn, new_date, publish_date)
SELECT p, g.code, g.bar, g.name, g.price, g.hwan, 'Y', '20321201', '20321115'
  FROM unnest(ARRAY['001091', '001092', '001093', '001094', '001095', '001096']) p
 CROSS JOIN (VALUES ('FIG000000001', '9791190000011', '수불 첫째', 10000::numeric, 1::numeric),
                    ('FIG000000002', '9791190000028', '수불 둘째', 8000, 1),
                    ('FIG000000003', '9791190000035', '환산 셋째', 5000, 0.3)) g(code, bar, name, price, hwan);

-- A confirmed document of the session's user; an outbound slip may name its delivery and
-- settlement kinds.
CREATE FUNCTION pg_temp.fdoc(p_kind text, p_date text, p_pub text, p_in_gb text, p_type text, p_lines jsonb,
                             p_sal_type text DEFAULT NULL, p_out_type text DEFAULT NULL) RETURNS text
    LANGUAGE plpgsql AS $$
DECLARE
    hid text := pg_temp.mk_doc(p_kind, p_date, p_pub, p_in_gb, p_type, p_lines);
    msg text;
BEGIN
    IF p_kind = 'CH' THEN
        UPDATE dx_trx_hdr SET sal_type = p_sal_type, out_type = COALESCE(p_out_type, out_type) WHERE header_id = hid;
    END IF;
    msg := pg_temp.comp(hid, 'Y');
    IF msg <> 'OK' THEN
        RAISE EXCEPTION 'confirmation of % failed: %', hid, msg;
    END IF;
    RETURN hid;
END;
$$;
-- The history up to the closings and what is posted after them, for one publisher.
CREATE FUNCTION pg_temp.before_closing(p text) RETURNS void
    LANGUAGE plpgsql AS $$
BEGIN
    PERFORM pg_temp.fdoc('IB', '20330105', p, '1', NULL, '[{"g": "FIG000000001", "p": 10000, "q": 100}, {"g": "FIG000000002", "p": 8000, "q": 40}]');
    PERFORM pg_temp.fdoc('IB', '20330106', p, '2', NULL, '[{"g": "FIG000000001", "p": 10000, "q": 10}]');
    PERFORM pg_temp.fdoc('CH', '20330110', p, '1', NULL, '[{"g": "FIG000000001", "p": 10000, "q": 30}]');
    PERFORM pg_temp.fdoc('BP', '20330115', p, '1', NULL, '[{"g": "FIG000000001", "p": 10000, "q": 5}]');
    PERFORM pg_temp.fdoc('IG', '20330205', p, '1', '1', '[{"g": "FIG000000001", "p": 10000, "q": 4}]');
    PERFORM pg_temp.fdoc('CH', '20330220', p, '1', NULL, '[{"g": "FIG000000002", "p": 8000, "q": 7}]');
    PERFORM pg_temp.fdoc('IB', '20330310', p, '1', NULL, '[{"g": "FIG000000001", "p": 10000, "q": 20}]');
    PERFORM pg_temp.fdoc('BP', '20330311', p, '1', NULL, '[{"g": "FIG000000002", "p": 8000, "q": 3}]');
END;
$$;
CREATE FUNCTION pg_temp.after_closing(p text) RETURNS void
    LANGUAGE plpgsql AS $$
BEGIN
    -- Dated inside the closed months, posted after their closing.
    PERFORM pg_temp.fdoc('CH', '20330125', p, '1', NULL, '[{"g": "FIG000000001", "p": 10000, "q": 2}]');
    PERFORM pg_temp.fdoc('IB', '20330305', p, '2', NULL, '[{"g": "FIG000000001", "p": 10000, "q": 1}]');
    PERFORM pg_temp.fdoc('CH', '20330402', p, '1', NULL, '[{"g": "FIG000000001", "p": 10000, "q": 6}]');
    PERFORM pg_temp.fdoc('CH', '20330403', p, '2', NULL, '[{"g": "FIG000000001", "p": 10000, "q": 1}]');
    PERFORM pg_temp.fdoc('BP', '20330415', p, '1', NULL, '[{"g": "FIG000000001", "p": 10000, "q": 1}]');
    PERFORM pg_temp.fdoc('IG', '20330420', p, '1', '6', '[{"g": "FIG000000002", "p": 8000, "q": 2, "gr": "A"}]');
    PERFORM pg_temp.fdoc('IG', '20330421', p, '1', '5', '[{"g": "FIG000000001", "p": 10000, "q": 1, "gr": "B"}]');
    PERFORM pg_temp.fdoc('CH', '20330430', p, '1', NULL, '[{"g": "FIG000000002", "p": 8000, "q": 3}]');
    PERFORM pg_temp.fdoc('CH', '20330505', p, '1', NULL, '[{"g": "FIG000000001", "p": 10000, "q": 3}]');
END;
$$;
GRANT EXECUTE ON ALL FUNCTIONS IN SCHEMA pg_temp TO PUBLIC;

SET SESSION AUTHORIZATION dxu_vt0001;
SELECT pg_temp.before_closing(p) FROM unnest(ARRAY['001091', '001092', '001093', '001094', '001096']) p;
RESET SESSION AUTHORIZATION;
SELECT dx_stock_month_close_run(m, '001091', 'VT0001') FROM unnest(ARRAY['203301', '203302', '203303']) m;
SELECT dx_stock_month_close_run('203301', '001092', 'VT0001');
SET SESSION AUTHORIZATION dxu_vt0001;
SELECT pg_temp.after_closing(p) FROM unnest(ARRAY['001091', '001092', '001093', '001094', '001096']) p;

-- ---- the base month ---------------------------------------------------------------------------
SELECT results_eq(
    $$SELECT p, (SELECT b.yyyymm || '/' || b.closed FROM dx_stock_base_month(p, '203304') b)
        FROM unnest(ARRAY['001091', '001092', '001093', '001094', '001096']) p ORDER BY p$$,
    $$VALUES ('001091', '203303/true'), ('001092', '203301/true'), ('001093', '000000/false'),
             ('001094', '000000/false'), ('001096', '000000/false')$$,
    'the base month: right after a closing, a closing three months back, no closing (a start date or none)');
SELECT is((SELECT yyyymm FROM dx_stock_base_month('001091', '203303')), '203302',
          'a month is never its own base month');

-- ---- book transactions by period --------------------------------------------------------------
-- For each publisher and warehouse choice: the cumulative totals against every ledger row dated
-- up to the period's end, and the opening and closing good stock against the stock function.
CREATE TEMP TABLE cases AS
SELECT p, l FROM unnest(ARRAY['001091', '001092', '001093', '001094', '001096']) p CROSS JOIN unnest(ARRAY['0', '1']) l;
GRANT SELECT ON cases TO PUBLIC;

SELECT results_eq(
    format($$SELECT good_code, price, ip_hap, mc_hap, bp_hap FROM dx_book_trx_period(%L, %L, '20330401', '20330420', NULL, NULL)
              ORDER BY 1, 2$$, c.p, c.l),
    format($$SELECT good_code, price, COALESCE(sum(qty) FILTER (WHERE measure = 'IPGO'), 0),
                    COALESCE(sum(qty) FILTER (WHERE measure = 'CHULGO'), 0),
                    COALESCE(sum(qty) FILTER (WHERE measure = 'BANPUM'), 0)
               FROM dx_stock_io WHERE pub_code = %L AND io_date <= '20330420' AND (%L = '0' OR loc_gu = %L)
              GROUP BY 1, 2 ORDER BY 1, 2$$, c.p, c.l, c.l),
    format('cumulative totals of %s, warehouse %s, equal the whole ledger', c.p, c.l))
  FROM cases c ORDER BY c.p, c.l;

SELECT results_eq(
    format($$SELECT good_code, price, iw_qty, gw_qty FROM dx_book_trx_period(%L, %L, '20330401', '20330420', NULL, NULL)
              ORDER BY 1, 2$$, c.p, c.l),
    format($$SELECT t.good_code, t.price,
                    COALESCE((SELECT sum(a_qty_end) FROM pkg_stock_qty.fun_stock_qty(%1$L, '20330401', NULLIF(%2$L, '0')) s
                               WHERE s.good_code = t.good_code AND s.price = t.price), 0),
                    COALESCE((SELECT sum(a_qty_end) FROM pkg_stock_qty.fun_stock_qty(%1$L, '20330421', NULLIF(%2$L, '0')) s
                               WHERE s.good_code = t.good_code AND s.price = t.price), 0)
               FROM (SELECT DISTINCT good_code, price FROM dx_stock_io WHERE pub_code = %1$L) t ORDER BY 1, 2$$, c.p, c.l),
    format('opening and closing good stock of %s, warehouse %s', c.p, c.l))
  FROM cases c WHERE c.p IN ('001091', '001094', '001096') ORDER BY c.p, c.l;

SELECT results_eq(
    $$SELECT good_code, ip_qty, mc_qty, mc_amt, bp_qty, bp_amt, sun_qty, sun_amt, new_date, book_name
        FROM dx_book_trx_period('001092', '1', '20330401', '20330420', NULL, NULL) ORDER BY 1$$,
    $$VALUES ('FIG000000001'::varchar, 0::numeric, 6::numeric, 60000::numeric, 1::numeric, 10000::numeric,
              5::numeric, 50000::numeric, '20321115'::varchar, '수불 첫째'::varchar),
             ('FIG000000002', 0, 0, 0, 0, 0, 0, 0, '20321115', '수불 둘째')$$,
    'the period measures: outbound counted positive, net sales outbound less returns');

-- ---- book transactions by month ---------------------------------------------------------------
SELECT results_eq(
    $$SELECT good_code, price, dtrx_mon, r_cnt, grp, grp1, dbar_code, dprice, dnew_date, mc_qty, sun_qty
        FROM dx_book_trx_months('001091', '1', '203302', '203304', ARRAY['FIG000000002']::varchar[], NULL)$$,
    $$VALUES ('FIG000000002'::varchar, 8000::numeric, '2033.02'::varchar, 1::bigint, 0, 0, '9791190000028'::varchar,
              '8,000'::varchar, '2032.12.01'::varchar, 7::numeric, 7::numeric),
             ('FIG000000002', 8000, '2033.03', 2, 0, 0, NULL, NULL, NULL, 0, -3),
             ('FIG000000002', 8000, '2033.04', 3, 0, 0, NULL, NULL, NULL, 3, 3),
             ('FIG000000002', 8000, '소 계', 4, 0, 1, NULL, NULL, NULL, 10, 7),
             (NULL, NULL, NULL, 1, 1, 1, NULL, NULL, NULL, 10, 7)$$,
    'one book over three months: its months, its subtotal, the grand total last');
SELECT is_empty($$SELECT * FROM dx_book_trx_months('001091', '0', '203305', '203304', NULL, NULL)$$,
                'a from-month after the to-month gives no row, not even a total');

-- ---- the daily sheet --------------------------------------------------------------------------
SELECT results_eq(
    format($$SELECT loc_gu, good_code, price, a_qty_end2, b_qty_end2, c_qty_end2
               FROM dx_book_stock_daily(%L, %L, '20330415')
              WHERE a_qty_end2 <> 0 OR b_qty_end2 <> 0 OR c_qty_end2 <> 0 ORDER BY 1, 2, 3$$, c.p, c.l),
    format($$SELECT loc_gu, good_code, price, a_qty_end, b_qty_end, c_qty_end
               FROM pkg_stock_qty.fun_stock_qty(%L, '20330501', NULLIF(%L, '0')) ORDER BY 1, 2, 3$$, c.p, c.l),
    format('the month-end stock of %s, warehouse %s, is the stock on the next month''s first day', c.p, c.l))
  FROM cases c ORDER BY c.p, c.l;

SELECT results_eq(
    format($$SELECT loc_gu, good_code, price, a_qty_end1, b_qty_end1, c_qty_end1
               FROM dx_book_stock_daily(%L, '0', '20330415')
              WHERE a_qty_end1 <> 0 OR b_qty_end1 <> 0 OR c_qty_end1 <> 0 ORDER BY 1, 2, 3$$, p),
    format($$SELECT loc_gu, good_code, price, a_qty_end, b_qty_end, c_qty_end
               FROM pkg_stock_qty.fun_stock_qty(%L, '20330416', NULL) ORDER BY 1, 2, 3$$, p),
    format('the day-end stock of %s is the stock on the next day', p))
  FROM unnest(ARRAY['001091', '001092', '001093', '001094', '001096']) p;

SELECT results_eq(
    $$SELECT loc_gu, chulgo, chulgo1, chulgo2, banpum, banpum1, banpum2
        FROM dx_book_stock_daily('001092', '0', '20330410') WHERE good_code = 'FIG000000001' ORDER BY 1$$,
    $$VALUES ('1'::varchar, 0::numeric, 6::numeric, 6::numeric, 0::numeric, 0::numeric, 1::numeric),
             ('2', 0, 1, 1, 0, 0, 0)$$,
    'every warehouse its row; a return after the day counts in the month only');
SELECT is((SELECT count(*) FROM dx_book_stock_daily('001092', '0', '20330401')
            WHERE (ipgo, chulgo, banpum, mov_gba, mov_gbb, a_qty_cnt, mov_gbc_b)
                  IS DISTINCT FROM (ipgo1, chulgo1, banpum1, mov_gba1, mov_gbb1, a_qty_cnt1, mov_gbc_b1)), 0::bigint,
          'on the first day of the month the day and the month so far agree');
SELECT is((SELECT count(*) FROM dx_book_stock_daily('001092', '0', '20330430')
            WHERE (ipgo1, chulgo1, banpum1, mov_gba1, mov_gbb1, a_qty_cnt1, mov_gbc_b1, a_qty_end1, b_qty_end1, c_qty_end1)
                  IS DISTINCT FROM (ipgo2, chulgo2, banpum2, mov_gba2, mov_gbb2, a_qty_cnt2, mov_gbc_b2, a_qty_end2,
                                    b_qty_end2, c_qty_end2)), 0::bigint,
          'on the last day the month so far is the whole month');
SELECT is((SELECT count(*) FROM dx_book_stock_daily('001092', '1', '20330430')), 2::bigint,
          'a warehouse chosen: only its rows');
-- A start date months after the first documents bounds nothing: the opening stock of the day's
-- month and the month-end stock are every ledger row before them, summed by hand.
SELECT results_eq(
    $$SELECT loc_gu, good_code, price, a_qty_pre, b_qty_pre, c_qty_pre, a_qty_end2, b_qty_end2, c_qty_end2
        FROM dx_book_stock_daily('001096', '0', '20330415') ORDER BY 1, 2, 3$$,
    $$SELECT i.loc_gu, i.good_code, i.price,
             COALESCE(sum(i.qty * m.a_sign) FILTER (WHERE i.io_date < '20330401'), 0),
             COALESCE(sum(i.qty * m.b_sign) FILTER (WHERE i.io_date < '20330401'), 0),
             COALESCE(sum(i.qty * m.c_sign) FILTER (WHERE i.io_date < '20330401'), 0),
             sum(i.qty * m.a_sign), sum(i.qty * m.b_sign), sum(i.qty * m.c_sign)
        FROM dx_stock_io i JOIN dx_stock_measure m ON m.measure = i.measure
       WHERE i.pub_code = '001096' AND i.io_date <= '20330430' AND i.measure <> 'PYEGI'
       GROUP BY 1, 2, 3 ORDER BY 1, 2, 3$$,
    'a start date after the first documents: the daily sheet''s stock is the whole ledger''s');

-- ---- daily outbound ---------------------------------------------------------------------------
-- February 2034 of 001095: ten converted copies (0.3) in stock before it; three lines of one copy
-- on the 3rd; slips of every delivery kind and a direct shipment on the 10th; a return on the 12th.
SELECT pg_temp.fdoc('IB', '20340131', '001095', '1', NULL, '[{"g": "FIG000000003", "p": 5000, "q": 10}, {"g": "FIG000000001", "p": 10000, "q": 50}]');
SELECT pg_temp.fdoc('CH', '20340203', '001095', '1', NULL,
                    '[{"g": "FIG000000003", "p": 5000, "q": 1}, {"g": "FIG000000003", "p": 5000, "q": 1}, {"g": "FIG000000003", "p": 5000, "q": 1}]',
                    '1', '01');
SELECT pg_temp.fdoc('CH', '20340210', '001095', '1', NULL, format('[{"g": "FIG000000001", "p": 10000, "q": %s}]', n)::jsonb, s, o)
  FROM (VALUES (1, '2', '02'), (2, '4', '03'), (3, '5', '04'), (4, '6', '05'), (5, 'B', '07'), (6, 'Z', '01'),
               (7, '3', '02')) k(n, s, o);
SELECT pg_temp.fdoc('CH', '20340210', '001095', '1', NULL, '[{"g": "FIG000000003", "p": 5000, "q": 2}]', '9', NULL);
SELECT pg_temp.fdoc('BP', '20340212', '001095', '1', NULL, '[{"g": "FIG000000003", "p": 5000, "q": 1}]');

SELECT results_eq(
    $$SELECT trx_date, a_qty_pre_i, a_qty_pre_h, chulgo_i, chulgo_h, a_qty_end_h, a_qty_day_i, a_qty_day_h
        FROM dx_daily_outbound('001095', '20340201', '20340203')$$,
    $$VALUES ('20340201'::varchar, 60::numeric, 53::numeric, 0::numeric, 0::numeric, 53::numeric, 60::numeric, 53::numeric),
             ('20340202', 0, 0, 0, 0, 0, 60, 53),
             ('20340203', 0, 0, 3, 3, -1, 57, 52)$$,
    'three lines of one copy at 0.3: three converted copies out, one off the converted stock; an empty day carries it');
SELECT results_eq(
    $$SELECT city_i, jibang_i, hwamul_i, delivery_i, jiksong_i, jiksong_h, youngcha_i, etc_i, chulgo_i, chulgo_h,
             type_a_i, type_b_i, type_c_i, type_d_i, type_e_i, type_etc_i,
             type_a_i + type_b_i + type_c_i + type_d_i + type_e_i + type_etc_i
        FROM dx_daily_outbound('001095', '20340210', '20340210')$$,
    $$VALUES (0::numeric, 1::numeric, 2::numeric, 3::numeric, 11::numeric, 10::numeric, 5::numeric, 7::numeric,
              30::numeric, 29::numeric, 8::numeric, 8::numeric, 2::numeric, 3::numeric, 4::numeric, 5::numeric,
              30::numeric)$$,
    'delivery kinds by SAL_TYPE (an unknown one in the total only); settlement kinds add up to the total');
SELECT is((SELECT count(*) FROM dx_daily_outbound('001095', '20340201', '20340228')), 28::bigint,
          'a row for every day of the period');
SELECT results_eq(
    $$SELECT trx_date FROM dx_daily_outbound('001095', '20340205', '20340204')$$,
    $$VALUES ('20340205'::varchar)$$,
    'a from-date after the to-date: only the opening row');
SELECT results_eq(
    $$SELECT good_code, price, hwan_cnt, qty, hqty FROM dx_daily_outbound_books('001095', '20340201', '20340228')$$,
    $$VALUES ('FIG000000003'::varchar, 5000::numeric, 0.3::numeric, 5::numeric, 4::numeric)$$,
    'the converted books: only factors other than 1, rounded up per line');

-- The bill run's daily basis rows of the month agree on the outbound and direct copies and the
-- converted good stock of every day.
RESET SESSION AUTHORIZATION;
SELECT dx_bill_build('203402', '001', ARRAY['001095'], ARRAY['20340201'], ARRAY['20340228'], 'VT0001');
SET SESSION AUTHORIZATION dxu_vt0001;
SELECT results_eq(
    $$SELECT trx_date, chulgo_h, jiksong_h, a_qty_day_h FROM dx_daily_outbound('001095', '20340201', '20340228')$$,
    $$SELECT trx_date, chulgo_h + jiksong_h + ch_etc_h, jiksong_h, stock_a_h FROM dx_bill_chunggu
       WHERE clos_mont = '203402' AND pub_code = '001095' ORDER BY trx_date$$,
    'the daily outbound and direct copies and the converted stock are the bill run''s');

-- ---- rights -----------------------------------------------------------------------------------
SET SESSION AUTHORIZATION dxu_hb0002;
SELECT is_empty($$SELECT * FROM dx_daily_outbound('001095', '20340201', '20340210') WHERE chulgo_i <> 0 OR a_qty_day_i <> 0$$,
                'another publisher''s user gets no figures of it');

RESET SESSION AUTHORIZATION;
SELECT * FROM finish();
ROLLBACK;
