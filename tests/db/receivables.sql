-- Receivables on random documents and entries: the monthly ledger closing (twice, and after
-- changes dated in closed months), the balance functions at any date, the entries' numbers and
-- guards, opening balances, the data closing's finish, and who may close what; all against sums
-- worked out here from the documents and entries themselves.
BEGIN;
SELECT plan(43);
\ir support/setup.sql
SELECT setseed(0.3131);

-- Every counted movement of publisher 001002 by partner and day (sales and adjustments raise the
-- balance, returns and collections lower it).
CREATE FUNCTION pg_temp.moves() RETURNS TABLE (cust text, day text, sale numeric, retu numeric, coll numeric,
                                              ctrl numeric)
    LANGUAGE sql AS $$
    SELECT cust_code, trx_date, tot_amt, 0, 0, 0 FROM dx_trx_hdr
     WHERE pub_code = '001002' AND comp_yn = 'Y' AND cancel_yn = 'N' AND cust_code IS NOT NULL
    UNION ALL
    SELECT cust_code, ret_date, 0, tot_amt, 0, 0 FROM dx_ret_hdr
     WHERE pub_code = '001002' AND comp_yn = 'Y' AND cancel_yn = 'N' AND cust_code IS NOT NULL
    UNION ALL
    SELECT cust_code, coll_date, 0, 0, coll_amt, 0 FROM ar_coll_tbl
     WHERE pub_code = '001002' AND cancel_yn = 'N' AND cust_code IS NOT NULL
    UNION ALL
    SELECT cust_code, ctrl_date, 0, 0, 0, ctrl_amt FROM ar_pay_ctrl
     WHERE pub_code = '001002' AND cancel_yn = 'N' AND cust_code IS NOT NULL
$$;

-- Each partner's balance at the start of a day, by brute force (partners at 0 left out).
CREATE FUNCTION pg_temp.brute(p_day text) RETURNS TABLE (cust text, bal numeric)
    LANGUAGE sql AS $$
    SELECT cust, sum(sale - retu - coll + ctrl) FROM pg_temp.moves() WHERE day < p_day
     GROUP BY cust HAVING sum(sale - retu - coll + ctrl) <> 0
$$;

-- What a closed month's rows must be: the balance at its start, its sums, the balance at its end.
CREATE FUNCTION pg_temp.brute_month(p_month text)
    RETURNS TABLE (cust text, prev numeric, sale numeric, retu numeric, coll numeric, ctrl numeric, curr numeric)
    LANGUAGE sql AS $$
    SELECT cust, sum(CASE WHEN day < p_month || '01' THEN sale - retu - coll + ctrl ELSE 0 END),
           sum(CASE WHEN day LIKE p_month || '%' THEN sale ELSE 0 END),
           sum(CASE WHEN day LIKE p_month || '%' THEN retu ELSE 0 END),
           sum(CASE WHEN day LIKE p_month || '%' THEN coll ELSE 0 END),
           sum(CASE WHEN day LIKE p_month || '%' THEN ctrl ELSE 0 END),
           sum(CASE WHEN day <= p_month || '99' THEN sale - retu - coll + ctrl ELSE 0 END)
      FROM pg_temp.moves() WHERE day <= p_month || '99'
     GROUP BY cust
    HAVING sum(CASE WHEN day < p_month || '01' THEN sale - retu - coll + ctrl ELSE 0 END) <> 0
        OR sum(CASE WHEN day LIKE p_month || '%' THEN abs(sale) + abs(retu) + abs(coll) + abs(ctrl) ELSE 0 END) <> 0
$$;
CREATE FUNCTION pg_temp.month_rows(p_month text)
    RETURNS TABLE (cust text, prev numeric, sale numeric, retu numeric, coll numeric, ctrl numeric, curr numeric)
    LANGUAGE sql AS $$
    SELECT cust_code, prev_left, sale_amut, retu_amut, coll_amut, ctrl_amut, curr_left FROM io_close_cust
     WHERE pub_code = '001002' AND clos_mont = p_month
$$;

-- Confirmed, unconfirmed and cancelled slips and returns of eight partners (one of them missing
-- from the partner master) between two days, written as the loader writes them.
CREATE FUNCTION pg_temp.random_docs(p_count int, p_from date, p_days int) RETURNS void
    LANGUAGE plpgsql AS $$
DECLARE
    d text;
    t text;
    num text;
BEGIN
    FOR i IN 1 .. p_count LOOP
        d := to_char(p_from + floor(random() * p_days)::int, 'YYYYMMDD');
        t := CASE WHEN random() < 0.7 THEN 'CH' ELSE 'BP' END;
        IF t = 'CH' THEN
            num := (SELECT lpad((COALESCE(max(trx_num::int), 0) + 1)::text, 4, '0') FROM dx_trx_hdr
                     WHERE pub_code = '001002' AND trx_date = d);
            INSERT INTO dx_trx_hdr (header_id, pub_code, trx_date, trx_num, cust_code, in_gb, tot_qty, tot_amt,
                                    comp_yn, cancel_yn)
            VALUES ('CH' || d || '001002' || num, '001002', d, num,
                    (ARRAY['00020001', '00020002', '00020003', '00020004', '00020005', '00020006', '00020007',
                           'ZZ000001'])[1 + floor(random() * 8)::int], '1', 10,
                    (1 + floor(random() * 90)::int) * 1000,
                    (ARRAY['Y', 'Y', 'Y', 'N', 'C'])[1 + floor(random() * 5)::int],
                    CASE WHEN random() < 0.1 THEN 'Y' ELSE 'N' END);
        ELSE
            num := (SELECT lpad((COALESCE(max(ret_num::int), 0) + 1)::text, 4, '0') FROM dx_ret_hdr
                     WHERE pub_code = '001002' AND ret_date = d);
            INSERT INTO dx_ret_hdr (header_id, pub_code, ret_date, ret_num, cust_code, in_gb, tot_qty, tot_amt,
                                    comp_yn, cancel_yn)
            VALUES ('BP' || d || '001002' || num, '001002', d, num,
                    (ARRAY['00020001', '00020002', '00020003', '00020004', '00020005', '00020006', '00020007',
                           'ZZ000001'])[1 + floor(random() * 8)::int], '1', 3,
                    (1 + floor(random() * 30)::int) * 1000,
                    (ARRAY['Y', 'Y', 'N'])[1 + floor(random() * 3)::int],
                    CASE WHEN random() < 0.1 THEN 'Y' ELSE 'N' END);
        END IF;
    END LOOP;
END;
$$;

-- Collections and adjustments entered by the session's user, numbered by the server; some cancelled.
CREATE FUNCTION pg_temp.random_entries(p_count int, p_from date, p_days int) RETURNS void
    LANGUAGE plpgsql AS $$
DECLARE
    d text;
    c text;
BEGIN
    FOR i IN 1 .. p_count LOOP
        d := to_char(p_from + floor(random() * p_days)::int, 'YYYYMMDD');
        c := (ARRAY['00020001', '00020002', '00020003', '00020004', '00020005', '00020006', '00020007'])
             [1 + floor(random() * 7)::int];
        IF random() < 0.6 THEN
            INSERT INTO ar_coll_tbl (pub_code, coll_date, cust_code, coll_type, coll_amt)
            VALUES ('001002', d, c, (1 + floor(random() * 6)::int)::text, (floor(random() * 60)::int - 5) * 1000);
            IF random() < 0.15 THEN
                UPDATE ar_coll_tbl SET cancel_yn = 'Y'
                 WHERE pub_code = '001002' AND coll_date = d
                   AND coll_num = (SELECT max(coll_num) FROM ar_coll_tbl WHERE pub_code = '001002' AND coll_date = d);
            END IF;
        ELSE
            INSERT INTO ar_pay_ctrl (pub_code, ctrl_date, cust_code, ctrl_gb, ctrl_amt)
            VALUES ('001002', d, c, (1 + floor(random() * 5)::int)::text, (floor(random() * 40)::int - 20) * 500);
        END IF;
    END LOOP;
END;
$$;
GRANT EXECUTE ON ALL FUNCTIONS IN SCHEMA pg_temp TO PUBLIC;

SELECT pg_temp.random_docs(300, '2031-01-01', 120);
SET SESSION AUTHORIZATION dxu_vt0001;
SELECT pg_temp.random_entries(150, '2031-01-01', 120);

-- January and February closed, February twice.
SELECT is(io_close_cust_conf('203101', '001002', 'VT0001') || io_close_cust_conf('203102', '001002', 'VT0001'),
          'OKOK', 'January and February closed');
RESET SESSION AUTHORIZATION;
CREATE TEMP TABLE feb_first AS SELECT * FROM pg_temp.month_rows('203102');
SET SESSION AUTHORIZATION dxu_vt0001;
SELECT is(io_close_cust_conf('203102', '001002', 'VT0001'), 'OK', 'February closed again');
RESET SESSION AUTHORIZATION;
SELECT set_eq($$SELECT * FROM pg_temp.month_rows('203102')$$, $$SELECT * FROM feb_first$$,
              'the closing run twice gives the same rows');
SELECT set_eq($$SELECT * FROM pg_temp.month_rows('203101')$$, $$SELECT * FROM pg_temp.brute_month('203101')$$,
              'closed January: each partner''s balance brought in, sales, returns, collections, adjustments, balance');
SELECT set_eq($$SELECT * FROM pg_temp.month_rows('203102')$$, $$SELECT * FROM pg_temp.brute_month('203102')$$,
              'closed February likewise, from January''s balances');
SELECT ok(EXISTS (SELECT 1 FROM io_close_cust WHERE pub_code = '001002' AND clos_mont = '203102'
                                             AND cust_code = 'ZZ000001'),
          'a partner missing from the partner master is closed too');

-- Balances at dates before, inside and after the closed months.
SELECT set_eq(format('SELECT cust_code, curr_left FROM pkg_balance.fun_balance_all(%L, %L)', '001002', d),
              format('SELECT * FROM pg_temp.brute(%L)', d),
              'every partner''s balance at the start of ' || d || ' equals the sum over the movements')
  FROM unnest(ARRAY['20310101', '20310115', '20310201', '20310228', '20310301', '20310317', '20310501']) d;

-- Changes dated in closed months after the closing: a collection and an adjustment entered into
-- January, a February slip confirmed, a January slip taken back, a collection cancelled.
SELECT is((SELECT count(*)::int FROM (
              SELECT 1 FROM dx_trx_hdr WHERE pub_code = '001002' AND trx_date LIKE '203102%' AND comp_yn = 'N'
                 AND cancel_yn = 'N' LIMIT 1) x), 1, 'an unconfirmed February slip to confirm late');
UPDATE dx_trx_hdr SET comp_yn = 'Y'
 WHERE header_id = (SELECT min(header_id) FROM dx_trx_hdr WHERE pub_code = '001002' AND trx_date LIKE '203102%'
                       AND comp_yn = 'N' AND cancel_yn = 'N');
UPDATE dx_trx_hdr SET comp_yn = 'N'
 WHERE header_id = (SELECT min(header_id) FROM dx_trx_hdr WHERE pub_code = '001002' AND trx_date LIKE '203101%'
                       AND comp_yn = 'Y' AND cancel_yn = 'N');
SET SESSION AUTHORIZATION dxu_vt0001;
INSERT INTO ar_coll_tbl (pub_code, coll_date, cust_code, coll_type, coll_amt)
VALUES ('001002', '20310120', '00020003', '1', 77000);
INSERT INTO ar_pay_ctrl (pub_code, ctrl_date, cust_code, ctrl_gb, ctrl_amt)
VALUES ('001002', '20310131', '00020004', '3', -4321);
UPDATE ar_coll_tbl SET cancel_yn = 'Y'
 WHERE (pub_code, coll_date, coll_num) = (SELECT pub_code, coll_date, coll_num FROM ar_coll_tbl
                                          WHERE pub_code = '001002' AND coll_date LIKE '203102%' AND cancel_yn = 'N'
                                          ORDER BY coll_date, coll_num LIMIT 1);
RESET SESSION AUTHORIZATION;
SELECT set_eq($$SELECT * FROM pg_temp.month_rows('203101')$$, $$SELECT * FROM pg_temp.brute_month('203101')$$,
              'January closed again by the late changes');
SELECT set_eq($$SELECT * FROM pg_temp.month_rows('203102')$$, $$SELECT * FROM pg_temp.brute_month('203102')$$,
              'and February after it');
SELECT set_eq(format('SELECT cust_code, curr_left FROM pkg_balance.fun_balance_all(%L, %L)', '001002', d),
              format('SELECT * FROM pg_temp.brute(%L)', d),
              'after the late changes, every balance at the start of ' || d || ' equals the movements')
  FROM unnest(ARRAY['20310110', '20310301', '20310410']) d;

-- One partner, a group, and the period rule: the balance at d plus the movements of [d, d') is the
-- balance at d'.
SELECT is((SELECT string_agg(c || ' ' || d, ', ') FROM
             unnest(ARRAY['00020001', '00020003', '00020006', 'ZZ000001', 'NOBODY']) c,
             unnest(ARRAY['20310101', '20310212', '20310301', '20310430']) d
            WHERE (SELECT curr_left FROM pkg_balance.fun_balance('001002', d, c))
                  IS DISTINCT FROM COALESCE((SELECT bal FROM pg_temp.brute(d) WHERE cust = c), 0)), NULL,
          'one partner''s balance at any date, 0 for a partner without movements');
SELECT is((SELECT string_agg(c || ' ' || d1 || '..' || d2, ', ') FROM
             unnest(ARRAY['00020002', '00020005']) c,
             (VALUES ('20310110', '20310220'), ('20310201', '20310301'), ('20310215', '20310415')) p(d1, d2)
            WHERE (SELECT curr_left FROM pkg_balance.fun_balance('001002', d1, c))
                  + (SELECT COALESCE(sum(sale - retu - coll + ctrl), 0) FROM pg_temp.moves()
                      WHERE cust = c AND day >= d1 AND day < d2)
                  <> (SELECT curr_left FROM pkg_balance.fun_balance('001002', d2, c))), NULL,
          'the balance at d plus the movements from d to d'' is the balance at d''');
SELECT set_eq($$SELECT cust_grp, curr_left FROM pkg_balance.fun_balance_grp_all('001002', '20310320')$$,
              $$SELECT m.cust_grp, sum(b.bal) FROM pg_temp.brute('20310320') b
                  JOIN dx_cust_mst m ON m.pub_code = '001002' AND m.cust_code = b.cust
                 WHERE NULLIF(m.cust_grp, '') IS NOT NULL GROUP BY 1 HAVING sum(b.bal) <> 0$$,
              'every partner group''s balance is the sum over its partners');
SELECT is((SELECT curr_left FROM pkg_balance.fun_balance_grp('001002', '20310320', '0002')),
          (SELECT COALESCE(sum(b.bal), 0) FROM pg_temp.brute('20310320') b
             JOIN dx_cust_mst m ON m.pub_code = '001002' AND m.cust_code = b.cust WHERE m.cust_grp = '0002'),
          'one group''s balance');
SELECT is((SELECT count(*)::int FROM pkg_balance.fun_balance_grp('001002', '20310320', '')), 0,
          'an empty group code is no group');

-- A collection changed in March closes March and the later closed months again.
SET SESSION AUTHORIZATION dxu_vt0001;
SELECT is(io_close_cust_conf('203103', '001002', 'VT0001') || io_close_cust_conf('203104', '001002', 'VT0001'),
          'OKOK', 'March and April closed');
INSERT INTO ar_coll_tbl (pub_code, coll_date, cust_code, coll_type, coll_amt)
VALUES ('001002', '20310310', '00020007', '2', 5000);
UPDATE ar_coll_tbl SET coll_amt = 905000 WHERE pub_code = '001002' AND coll_date = '20310310' AND cust_code = '00020007'
   AND coll_amt = 5000;
RESET SESSION AUTHORIZATION;
SELECT is((SELECT coll_amut - COALESCE((SELECT coll FROM pg_temp.brute_month('203103') WHERE cust = '00020007'), 0)
             FROM io_close_cust WHERE pub_code = '001002' AND clos_mont = '203103' AND cust_code = '00020007'), 0::numeric,
          'March''s collections of the partner include the changed one');
SELECT set_eq($$SELECT * FROM pg_temp.month_rows('203104')$$, $$SELECT * FROM pg_temp.brute_month('203104')$$,
              'April follows March');
SELECT set_eq($$SELECT * FROM pg_temp.month_rows('203101')$$, $$SELECT * FROM pg_temp.brute_month('203101')$$,
              'January is as it was');

-- The entries' numbers: the first of a day is 0001; after 1 to 3 with 2 cancelled the next is 4;
-- a number out of turn is refused as a duplicate key; a cancelled entry stays as it is.
SET SESSION AUTHORIZATION dxu_vt0001;
INSERT INTO ar_con_trx (pub_code, cont_date, cust_code, cont_gb, comments)
SELECT '001002', '20310707', '00020001', '1', 'note ' || i FROM generate_series(1, 3) i;
UPDATE ar_con_trx SET cancel_yn = 'Y' WHERE pub_code = '001002' AND cont_date = '20310707' AND cont_num = '0002';
SELECT is(ar_next_num('ar_con_trx', '20310707', '001002') || ' ' || ar_next_num('ar_coll_tbl', '20310707', '001002'),
          '0004 0001', 'next numbers count cancelled entries');
SELECT throws_ok($$INSERT INTO ar_con_trx (pub_code, cont_date, cont_num, cust_code, comments)
                   VALUES ('001002', '20310707', '0009', '00020001', 'x')$$, '23505', NULL,
                 'a number out of turn is refused as a duplicate');
SELECT throws_ok($$UPDATE ar_con_trx SET comments = 'back' WHERE pub_code = '001002' AND cont_date = '20310707'
                   AND cont_num = '0002'$$, '23514', NULL, 'a cancelled entry is not changed');
INSERT INTO ar_coll_tbl (pub_code, coll_date, cust_code, coll_type, coll_amt, note_no, issuer, issue_date,
                         maturity_date, pay_bank)
VALUES ('001002', '20310707', '00020001', '2', 1000, 'N-1', '발행', '20310701', '20311001', '국민');
SELECT is((SELECT coll_num || '/' || COALESCE(issue_date, '-') || '/' || COALESCE(maturity_date, '-') || '/'
                  || note_no || '/' || issuer || '/' || pay_bank || '/' || cre_emp
             FROM ar_coll_tbl WHERE pub_code = '001002' AND coll_date = '20310707'),
          '0001/-/-/N-1/발행/국민/VT0001', 'a transfer keeps no bill dates; note number, issuer and bank stay');
RESET SESSION AUTHORIZATION;

-- Opening balances: a user's write is an opening balance; the month counts as closed, the closing
-- keeps it, the next month starts from it, and removing it closes the later months again.
SET SESSION AUTHORIZATION dxu_hb0001;
INSERT INTO io_close_cust (pub_code, clos_mont, cust_code, curr_left, cre_emp, mod_emp)
VALUES ('001002', '203106', '00020001', 123456, 'HB0001', 'HB0001'),
       ('001002', '203106', '00020099', 1000, 'HB0001', 'HB0001');
SELECT is(io_close_cust_conf('203106', '001002', 'HB0001') || io_close_cust_conf('203107', '001002', 'HB0001'),
          'OKOK', 'the opening month and the next closed by the publisher''s own user');
RESET SESSION AUTHORIZATION;
SELECT is((SELECT open_yn || '/' || curr_left || '/' || COALESCE(prev_left::text, '-') FROM io_close_cust
            WHERE pub_code = '001002' AND clos_mont = '203106' AND cust_code = '00020001'),
          'Y/123456/-', 'the opening balance survives the closing of its month');
SELECT is((SELECT prev_left FROM io_close_cust WHERE pub_code = '001002' AND clos_mont = '203107'
              AND cust_code = '00020001'), 123456::numeric, 'the next month starts from it');
SET SESSION AUTHORIZATION dxu_hb0001;
SELECT is(dx_row_delete('io_close_cust', ARRAY['pub_code', 'clos_mont', 'cust_code'], ARRAY['001002', '203106', '00020099']),
          1, 'an opening balance removed');
RESET SESSION AUTHORIZATION;
SELECT is((SELECT count(*)::int FROM io_close_cust WHERE pub_code = '001002' AND cust_code = '00020099'), 0,
          'a removed opening balance leaves nothing in the later closed months');
SELECT is((SELECT curr_left FROM pkg_balance.fun_balance('001002', '20310801', '00020001')),
          123456 + (SELECT COALESCE(sum(sale - retu - coll + ctrl), 0) FROM pg_temp.moves()
                     WHERE cust = '00020001' AND day BETWEEN '20310700' AND '20310799'),
          'a balance after the opening month counts from the opening balance');

-- Who may close what.
SET SESSION AUTHORIZATION dxu_hb0001;
SELECT is(io_close_cust_conf('203105', NULL, 'HB0001') || '|' || io_close_cust_conf('203105', '001003', 'HB0001')
          || '|' || (SELECT err_msg FROM dx_stock_month_close('203105', '001003', 'HB0001', 'C'))
          || '|' || io_close_finish('203105', '001003', 'HB0001') || '|' || io_close_cust_conf('203105', '001002', 'VT0001'),
          ' 출판사를 선택하세요. | 해당 출판사의 자료를 처리할 권한이 없습니다. | 해당 출판사의 자료를 처리할 권한이 없습니다. | 해당 출판사의 자료를 처리할 권한이 없습니다. | 접속한 사용자와 처리 사용자가 다릅니다. ',
          'no publisher, another publisher or another user: refused');
RESET SESSION AUTHORIZATION;
SET SESSION AUTHORIZATION dxu_vt0002;
SELECT is(io_close_cust_conf('203105', '001002', 'VT0002') || '|' || io_close_finish('203105', '001002', 'VT0002')
          || '|' || (SELECT err_msg FROM dx_stock_month_close('203105', '001002', 'VT0002', 'C')),
          ' 장부월마감 권한이 없습니다. | 데이타마감 권한이 없습니다. | 재고월마감 권한이 없습니다. ',
          'a group without the screens'' edit right closes nothing');
SELECT throws_ok($$UPDATE dx_mon_closing SET status_code = 'N' WHERE pub_code = '001002'$$, '42501', NULL,
                 'nor changes a month row of the data closing');
RESET SESSION AUTHORIZATION;

-- The data closing: a month set to 'N' is closed for documents; finishing it closes its stock and
-- ledger and marks it finished.
SET SESSION AUTHORIZATION dxu_vt0001;
INSERT INTO dx_mon_closing (period_name, pub_code, status_code) VALUES ('203108', '001002', 'Y');
UPDATE dx_mon_closing SET status_code = 'N', fin_sts = 'X' WHERE period_name = '203108' AND pub_code = '001002';
SELECT is((SELECT result FROM closing_chk('20310815', '001002')) || ' ' || io_close_finish('203108', '001002', 'VT0001'),
          'Y OK', 'a closed month refuses documents, and is finished');
RESET SESSION AUTHORIZATION;
SELECT is((SELECT fin_sts || mod_emp FROM dx_mon_closing WHERE period_name = '203108' AND pub_code = '001002')
          || (SELECT count(*) FROM io_close_cust_run WHERE pub_code = '001002' AND clos_mont = '203108')
          || (SELECT count(*) FROM dx_stock_month_run WHERE pub_code = '001002' AND yyyymm = '203108'),
          'YVT000111', 'finished: FIN_STS set by the server only, stock and ledger closed');

SELECT * FROM finish();
ROLLBACK;
