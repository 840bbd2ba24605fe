-- The month and day figures of the back office: book transactions by period and by month, the
-- daily receipts-and-issues sheet, and the daily outbound figures the firm bills its publishers
-- by. The cumulative totals and the opening stock start from one month, the base month below,
-- and roll forward over the ledger after it. The table functions are plain SQL that run with the
-- caller's rights, so the row policies decide what a publisher's user gets, whatever code it
-- passes.

-- The base month of a publisher's figures for a month p_yyyymm: the latest closed stock month
-- before it (a month with closed rows of the logistics warehouse '1'), with the high-water mark
-- of its closing run; else '000000' (not a closing: closed false, no mark), so that the figures
-- start at the publisher's first movement. The start date does not bound them: documents dated
-- before it are part of the stock and the totals like any other. A closed month counts the ledger rows dated up to its end that were written before
-- its run; the rows written into it or before after the run are the late ones above its mark.
CREATE OR REPLACE FUNCTION dx_stock_base_month(p_pub_code varchar, p_yyyymm varchar)
    RETURNS TABLE (yyyymm varchar, io_hwm bigint, closed boolean)
    LANGUAGE sql STABLE
AS $$
    WITH c AS (
        SELECT s.yyyymm FROM public.dx_stock_month s
         WHERE s.pub_code = p_pub_code AND s.loc_gu = '1' AND s.yyyymm < p_yyyymm
         ORDER BY s.yyyymm DESC
         LIMIT 1)
    SELECT c.yyyymm, r.io_hwm, true
      FROM c LEFT JOIN public.dx_stock_month_run r ON r.pub_code = p_pub_code AND r.yyyymm = c.yyyymm
    UNION ALL
    SELECT '000000'::varchar, NULL::bigint, false
     WHERE NOT EXISTS (SELECT FROM c)
$$;

-- Book transactions by period: per book and price the receipts, outbound, returns and net sales
-- of p_fdate..p_tdate, the cumulative receipts, outbound and returns through p_tdate (the base
-- month's totals, the rows written late into it, and every movement after it), and the good stock
-- at the start of the period and at its end. p_loc_gu NULL or '0': every warehouse.
CREATE OR REPLACE FUNCTION dx_book_trx_period(p_pub_code varchar, p_loc_gu varchar, p_fdate varchar, p_tdate varchar,
                                              p_codes varchar[], p_use_yn varchar)
    RETURNS TABLE (good_code varchar, price numeric, ipgo_h numeric, chulgo_h numeric, banpum_h numeric,
                   ip_qty numeric, mc_qty numeric, mc_amt numeric, bp_qty numeric, bp_amt numeric, sun_qty numeric,
                   sun_amt numeric, ip_hap numeric, mc_hap numeric, bp_hap numeric, bar_code varchar,
                   book_name varchar, new_date varchar, iw_qty numeric, gw_qty numeric)
    LANGUAGE sql STABLE
AS $$
    -- The base month is one row (LIMIT 1 tells the planner so), its last day and the first day read
    -- columns of their own, so that they reach the ledger's index as bounds of the scan (an
    -- expression over them would be a filter behind the row policies).
    WITH b AS MATERIALIZED (
        SELECT m.yyyymm, m.io_hwm, m.closed, m.yyyymm || '99' AS lo, least(p_fdate, m.yyyymm || '99') AS lo_from,
               NULLIF(p_loc_gu, '0') AS loc
          FROM public.dx_stock_base_month(p_pub_code, substr(p_fdate, 1, 6)) m LIMIT 1),
    x AS (
        SELECT s.good_code, s.price, s.ipgo_h AS ih, s.chulgo_h AS ch, s.banpum_h AS bh,
               0 AS ip, 0 AS mc, 0 AS mca, 0 AS bp, 0 AS bpa, s.ipgo_h AS iph, s.chulgo_h AS mch, s.banpum_h AS bph
          FROM b JOIN public.dx_stock_month s ON s.yyyymm = b.yyyymm AND s.pub_code = p_pub_code
         WHERE b.closed AND (b.loc IS NULL OR s.loc_gu = b.loc) AND (p_codes IS NULL OR s.good_code = ANY (p_codes))
        UNION ALL
        SELECT i.good_code, i.price, 0, 0, 0, 0, 0, 0, 0, 0,
               CASE WHEN i.measure = 'IPGO' THEN i.qty ELSE 0 END,
               CASE WHEN i.measure = 'CHULGO' THEN i.qty ELSE 0 END,
               CASE WHEN i.measure = 'BANPUM' THEN i.qty ELSE 0 END
          FROM b JOIN public.dx_stock_io i ON i.late AND i.io_id > b.io_hwm AND i.io_date <= b.lo
         WHERE i.pub_code = p_pub_code AND i.measure IN ('IPGO', 'CHULGO', 'BANPUM')
           AND (b.loc IS NULL OR i.loc_gu = b.loc) AND (p_codes IS NULL OR i.good_code = ANY (p_codes))
        UNION ALL
        -- One pass over the period and the months after the base month: a period that starts
        -- before the base month's end still gets its own measures.
        SELECT i.good_code, i.price, 0, 0, 0,
               CASE WHEN k.in_period AND i.measure = 'IPGO' THEN i.qty ELSE 0 END,
               CASE WHEN k.in_period AND i.measure = 'CHULGO' THEN i.qty ELSE 0 END,
               CASE WHEN k.in_period AND i.measure = 'CHULGO' THEN i.amt ELSE 0 END,
               CASE WHEN k.in_period AND i.measure = 'BANPUM' THEN i.qty ELSE 0 END,
               CASE WHEN k.in_period AND i.measure = 'BANPUM' THEN i.amt ELSE 0 END,
               CASE WHEN k.rolled AND i.measure = 'IPGO' THEN i.qty ELSE 0 END,
               CASE WHEN k.rolled AND i.measure = 'CHULGO' THEN i.qty ELSE 0 END,
               CASE WHEN k.rolled AND i.measure = 'BANPUM' THEN i.qty ELSE 0 END
          FROM b JOIN public.dx_stock_io i ON i.io_date >= b.lo_from
         CROSS JOIN LATERAL (SELECT i.io_date >= p_fdate AS in_period, i.io_date > b.lo AS rolled) k
         WHERE i.pub_code = p_pub_code AND i.io_date <= p_tdate AND i.measure IN ('IPGO', 'CHULGO', 'BANPUM')
           AND (b.loc IS NULL OR i.loc_gu = b.loc) AND (p_codes IS NULL OR i.good_code = ANY (p_codes))),
    t AS (
        SELECT x.good_code, x.price, sum(x.ih) AS ih, sum(x.ch) AS ch, sum(x.bh) AS bh, sum(x.ip) AS ip,
               sum(x.mc) AS mc, sum(x.mca) AS mca, sum(x.bp) AS bp, sum(x.bpa) AS bpa, sum(x.iph) AS iph,
               sum(x.mch) AS mch, sum(x.bph) AS bph
          FROM x GROUP BY x.good_code, x.price),
    -- The good stock at the start and after the end of the period; of chosen books through the
    -- stock function of a few books, whose statements are planned once per session.
    sw AS (
        SELECT s.good_code, s.price, sum(s.a_qty_end) AS a
          FROM b CROSS JOIN LATERAL (
                   SELECT q.good_code, q.price, q.a_qty_end
                     FROM pkg_stock_qty.fun_stock_qty(p_pub_code, p_fdate, b.loc) q WHERE p_codes IS NULL
                   UNION ALL
                   SELECT q.good_code, q.price, q.a_qty_end
                     FROM pkg_stock_qty.fun_stock_qty_books(p_pub_code, p_fdate, b.loc, p_codes) q
                    WHERE p_codes IS NOT NULL) s
         GROUP BY s.good_code, s.price),
    se AS (
        SELECT s.good_code, s.price, sum(s.a_qty_end) AS a
          FROM b CROSS JOIN LATERAL (
                   SELECT q.good_code, q.price, q.a_qty_end
                     FROM pkg_stock_qty.fun_stock_qty(
                              p_pub_code, to_char(to_date(p_tdate, 'YYYYMMDD') + 1, 'YYYYMMDD'), b.loc) q
                    WHERE p_codes IS NULL
                   UNION ALL
                   SELECT q.good_code, q.price, q.a_qty_end
                     FROM pkg_stock_qty.fun_stock_qty_books(
                              p_pub_code, to_char(to_date(p_tdate, 'YYYYMMDD') + 1, 'YYYYMMDD'), b.loc, p_codes) q
                    WHERE p_codes IS NOT NULL) s
         GROUP BY s.good_code, s.price)
    SELECT t.good_code, t.price, t.ih, t.ch, t.bh, t.ip, t.mc, t.mca, t.bp, t.bpa, t.mc - t.bp, t.mca - t.bpa,
           t.iph, t.mch, t.bph, g.bar_code, g.book_name, g.publish_date, COALESCE(sw.a, 0), COALESCE(se.a, 0)
      FROM t
      JOIN public.dx_good_mst g ON g.pub_code = p_pub_code AND g.good_code = t.good_code
      LEFT JOIN sw ON sw.good_code = t.good_code AND sw.price = t.price
      LEFT JOIN se ON se.good_code = t.good_code AND se.price = t.price
     WHERE p_use_yn IS DISTINCT FROM 'Y' OR g.use_yn = 'Y'
$$;

-- Book transactions by month: per book, price and month of p_fmon..p_tmon ("YYYYMM") the receipts,
-- outbound, returns and net sales, a subtotal row per book and price (month empty, GRP1 1) and
-- one grand-total row (GRP 1), ordered so that each book's months come first, then its subtotal,
-- and the grand total last. Nothing at all when no row moved.
CREATE OR REPLACE FUNCTION dx_book_trx_months(p_pub_code varchar, p_loc_gu varchar, p_fmon varchar, p_tmon varchar,
                                              p_codes varchar[], p_use_yn varchar)
    RETURNS TABLE (pub_code varchar, good_code varchar, price numeric, new_date varchar, bar_code varchar,
                   book_name varchar, trx_mon varchar, grp integer, grp1 integer, r_cnt bigint, ip_qty numeric,
                   mc_qty numeric, mc_amt numeric, bp_qty numeric, bp_amt numeric, sun_qty numeric, sun_amt numeric,
                   dbar_code varchar, dbook_name varchar, dnew_date varchar, dprice varchar, dtrx_mon varchar)
    LANGUAGE sql STABLE
AS $$
    SELECT q.pub_code, q.good_code, q.price, q.new_date, q.bar_code, q.book_name, q.trx_mon, q.grp, q.grp1, q.r_cnt,
           q.ip, q.mc, q.mca, q.bp, q.bpa, q.mc - q.bp, q.mca - q.bpa,
           CASE WHEN q.r_cnt = 1 THEN q.bar_code END::varchar,
           CASE WHEN q.r_cnt = 1 THEN q.book_name END::varchar,
           CASE WHEN q.r_cnt = 1 THEN public.fn_day_add_dot(q.new_date) END::varchar,
           CASE WHEN q.r_cnt = 1 THEN to_char(q.price, 'FM9,999,999') END::varchar,
           CASE WHEN q.grp1 = 1 AND q.grp = 0 THEN '소 계' ELSE public.fn_day_add_dot(q.trx_mon) END::varchar
      FROM (SELECT r.*, row_number() OVER (PARTITION BY r.good_code, r.price ORDER BY r.trx_mon NULLS LAST) AS r_cnt
              FROM (SELECT m.pub_code, m.good_code, m.price, m.new_date, m.bar_code, m.book_name, m.trx_mon,
                           GROUPING(m.pub_code)::integer AS grp, GROUPING(m.trx_mon)::integer AS grp1,
                           COALESCE(sum(m.qty) FILTER (WHERE m.measure = 'IPGO'), 0) AS ip,
                           COALESCE(sum(m.qty) FILTER (WHERE m.measure = 'CHULGO'), 0) AS mc,
                           COALESCE(sum(m.amt) FILTER (WHERE m.measure = 'CHULGO'), 0) AS mca,
                           COALESCE(sum(m.qty) FILTER (WHERE m.measure = 'BANPUM'), 0) AS bp,
                           COALESCE(sum(m.amt) FILTER (WHERE m.measure = 'BANPUM'), 0) AS bpa
                      FROM (SELECT g.pub_code, i.good_code, i.price, g.new_date, g.bar_code, g.book_name,
                                   substr(i.io_date, 1, 6)::varchar AS trx_mon, i.measure, i.qty, i.amt
                              FROM public.dx_stock_io i
                              JOIN public.dx_good_mst g ON g.pub_code = i.pub_code AND g.good_code = i.good_code
                             WHERE i.pub_code = p_pub_code AND i.io_date >= p_fmon || '01' AND i.io_date <= p_tmon || '31'
                               AND i.measure IN ('IPGO', 'CHULGO', 'BANPUM')
                               AND (p_loc_gu IS NULL OR p_loc_gu = '0' OR i.loc_gu = p_loc_gu)
                               AND (p_codes IS NULL OR i.good_code = ANY (p_codes))
                               AND (p_use_yn IS DISTINCT FROM 'Y' OR g.use_yn = 'Y')) m
                     GROUP BY ROLLUP ((m.pub_code, m.good_code, m.price, m.new_date, m.bar_code, m.book_name), m.trx_mon)
                    HAVING count(*) > 0) r) q
     ORDER BY q.good_code NULLS LAST, q.price NULLS LAST, q.r_cnt
$$;

-- The daily receipts-and-issues sheet of a day p_date: per warehouse, book and price the stock at
-- the start of the day's month (the base month's closed stock, the rows written late into it, and
-- the movements between it and the month), each movement of the day, of the month through the
-- day (suffix 1) and of the whole month (suffix 2), and the stock at the end of the day, of the
-- month through the day and of the month. p_loc_gu NULL or '0': every warehouse.
CREATE OR REPLACE FUNCTION dx_book_stock_daily(p_pub_code varchar, p_loc_gu varchar, p_date varchar)
    RETURNS TABLE (pub_code varchar, loc_gu varchar, good_code varchar, price numeric, bar_code varchar,
                   book_name varchar, a_qty_pre numeric, b_qty_pre numeric, c_qty_pre numeric,
                   ipgo numeric, ipgo1 numeric, ipgo2 numeric, chulgo numeric, chulgo1 numeric, chulgo2 numeric,
                   banpum numeric, banpum1 numeric, banpum2 numeric, mov_gba numeric, mov_gba1 numeric,
                   mov_gba2 numeric, mov_gbb numeric, mov_gbb1 numeric, mov_gbb2 numeric, mov_gbc_a numeric,
                   mov_gbc_a1 numeric, mov_gbc_a2 numeric, mov_gbc_b numeric, mov_gbc_b1 numeric,
                   mov_gbc_b2 numeric, mov_chul numeric, mov_chul1 numeric, mov_chul2 numeric, a_qty_cnt numeric,
                   a_qty_cnt1 numeric, a_qty_cnt2 numeric, b_qty_cnt numeric, b_qty_cnt1 numeric,
                   b_qty_cnt2 numeric, a_qty_end numeric, b_qty_end numeric, c_qty_end numeric,
                   a_qty_end1 numeric, b_qty_end1 numeric, c_qty_end1 numeric, a_qty_end2 numeric,
                   b_qty_end2 numeric, c_qty_end2 numeric)
    LANGUAGE sql STABLE
AS $$
    -- The base month is one row (LIMIT 1 tells the planner so) and its last day a column of its
    -- own, so that it reaches the ledger's index as a bound of the scan (an expression over it would
    -- be a filter behind the row policies).
    WITH b AS MATERIALIZED (
        SELECT m.yyyymm, m.io_hwm, m.closed, m.yyyymm || '99' AS lo, NULLIF(p_loc_gu, '0') AS loc,
               substr(p_date, 1, 6) || '01' AS f,
               to_char(date_trunc('month', to_date(p_date, 'YYYYMMDD')) + interval '1 month' - interval '1 day',
                       'YYYYMMDD') AS t
          FROM public.dx_stock_base_month(p_pub_code, substr(p_date, 1, 6)) m LIMIT 1),
    -- The ledger after the base month through the month's end, and the rows written late into the
    -- base month or before, summed per warehouse, book, price and measure: before the month (which
    -- moves the opening stock), the day, the month through the day and the whole month.
    mv AS (
        SELECT i.loc_gu, i.good_code, i.price, i.measure, sum(i.qty) AS pre,
               0::numeric AS q0, 0::numeric AS q1, 0::numeric AS q2
          FROM b JOIN public.dx_stock_io i ON i.late AND i.io_id > b.io_hwm AND i.io_date <= b.lo
         WHERE i.pub_code = p_pub_code AND i.measure <> 'PYEGI' AND (b.loc IS NULL OR i.loc_gu = b.loc)
         GROUP BY i.loc_gu, i.good_code, i.price, i.measure
        UNION ALL
        SELECT i.loc_gu, i.good_code, i.price, i.measure,
               COALESCE(sum(i.qty) FILTER (WHERE i.io_date < substr(p_date, 1, 6) || '01'), 0),
               COALESCE(sum(i.qty) FILTER (WHERE i.io_date = p_date), 0),
               COALESCE(sum(i.qty) FILTER (WHERE i.io_date >= substr(p_date, 1, 6) || '01' AND i.io_date <= p_date), 0),
               COALESCE(sum(i.qty) FILTER (WHERE i.io_date >= substr(p_date, 1, 6) || '01'), 0)
          FROM b JOIN public.dx_stock_io i ON i.io_date > b.lo AND i.io_date <= b.t
         WHERE i.pub_code = p_pub_code AND i.measure <> 'PYEGI' AND (b.loc IS NULL OR i.loc_gu = b.loc)
         GROUP BY i.loc_gu, i.good_code, i.price, i.measure),
    x AS (
        SELECT s.loc_gu, s.good_code, s.price, s.a_qty_end AS a, s.b_qty_end AS b, s.c_qty_end AS c,
               NULL::varchar AS measure, 0::numeric AS q0, 0::numeric AS q1, 0::numeric AS q2,
               0 AS a0, 0 AS b0, 0 AS c0, 0 AS a1, 0 AS b1, 0 AS c1, 0 AS a2, 0 AS b2, 0 AS c2
          FROM b JOIN public.dx_stock_month s ON s.yyyymm = b.yyyymm AND s.pub_code = p_pub_code
         WHERE b.closed AND (b.loc IS NULL OR s.loc_gu = b.loc)
        UNION ALL
        SELECT v.loc_gu, v.good_code, v.price, v.pre * m.a_sign, v.pre * m.b_sign, v.pre * m.c_sign, v.measure,
               v.q0, v.q1, v.q2, v.q0 * m.a_sign, v.q0 * m.b_sign, v.q0 * m.c_sign,
               v.q1 * m.a_sign, v.q1 * m.b_sign, v.q1 * m.c_sign, v.q2 * m.a_sign, v.q2 * m.b_sign, v.q2 * m.c_sign
          FROM mv v JOIN public.dx_stock_measure m ON m.measure = v.measure),
    t AS (
        SELECT x.loc_gu, x.good_code, x.price, sum(x.a) AS a, sum(x.b) AS b, sum(x.c) AS c,
               COALESCE(sum(x.q0) FILTER (WHERE x.measure = 'IPGO'), 0) AS ipgo,
               COALESCE(sum(x.q1) FILTER (WHERE x.measure = 'IPGO'), 0) AS ipgo1,
               COALESCE(sum(x.q2) FILTER (WHERE x.measure = 'IPGO'), 0) AS ipgo2,
               COALESCE(sum(x.q0) FILTER (WHERE x.measure = 'CHULGO'), 0) AS chulgo,
               COALESCE(sum(x.q1) FILTER (WHERE x.measure = 'CHULGO'), 0) AS chulgo1,
               COALESCE(sum(x.q2) FILTER (WHERE x.measure = 'CHULGO'), 0) AS chulgo2,
               COALESCE(sum(x.q0) FILTER (WHERE x.measure = 'BANPUM'), 0) AS banpum,
               COALESCE(sum(x.q1) FILTER (WHERE x.measure = 'BANPUM'), 0) AS banpum1,
               COALESCE(sum(x.q2) FILTER (WHERE x.measure = 'BANPUM'), 0) AS banpum2,
               COALESCE(sum(x.q0) FILTER (WHERE x.measure = 'MOV_GBA'), 0) AS mov_gba,
               COALESCE(sum(x.q1) FILTER (WHERE x.measure = 'MOV_GBA'), 0) AS mov_gba1,
               COALESCE(sum(x.q2) FILTER (WHERE x.measure = 'MOV_GBA'), 0) AS mov_gba2,
               COALESCE(sum(x.q0) FILTER (WHERE x.measure = 'MOV_GBB'), 0) AS mov_gbb,
               COALESCE(sum(x.q1) FILTER (WHERE x.measure = 'MOV_GBB'), 0) AS mov_gbb1,
               COALESCE(sum(x.q2) FILTER (WHERE x.measure = 'MOV_GBB'), 0) AS mov_gbb2,
               COALESCE(sum(x.q0) FILTER (WHERE x.measure = 'MOV_GBC_A'), 0) AS mov_gbc_a,
               COALESCE(sum(x.q1) FILTER (WHERE x.measure = 'MOV_GBC_A'), 0) AS mov_gbc_a1,
               COALESCE(sum(x.q2) FILTER (WHERE x.measure = 'MOV_GBC_A'), 0) AS mov_gbc_a2,
               COALESCE(sum(x.q0) FILTER (WHERE x.measure = 'MOV_GBC_B'), 0) AS mov_gbc_b,
               COALESCE(sum(x.q1) FILTER (WHERE x.measure = 'MOV_GBC_B'), 0) AS mov_gbc_b1,
               COALESCE(sum(x.q2) FILTER (WHERE x.measure = 'MOV_GBC_B'), 0) AS mov_gbc_b2,
               COALESCE(sum(x.q0) FILTER (WHERE x.measure = 'MOV_CHUL'), 0) AS mov_chul,
               COALESCE(sum(x.q1) FILTER (WHERE x.measure = 'MOV_CHUL'), 0) AS mov_chul1,
               COALESCE(sum(x.q2) FILTER (WHERE x.measure = 'MOV_CHUL'), 0) AS mov_chul2,
               COALESCE(sum(x.q0) FILTER (WHERE x.measure = 'A_QTY_CNT'), 0) AS a_qty_cnt,
               COALESCE(sum(x.q1) FILTER (WHERE x.measure = 'A_QTY_CNT'), 0) AS a_qty_cnt1,
               COALESCE(sum(x.q2) FILTER (WHERE x.measure = 'A_QTY_CNT'), 0) AS a_qty_cnt2,
               COALESCE(sum(x.q0) FILTER (WHERE x.measure = 'B_QTY_CNT'), 0) AS b_qty_cnt,
               COALESCE(sum(x.q1) FILTER (WHERE x.measure = 'B_QTY_CNT'), 0) AS b_qty_cnt1,
               COALESCE(sum(x.q2) FILTER (WHERE x.measure = 'B_QTY_CNT'), 0) AS b_qty_cnt2,
               sum(x.a0) AS a0, sum(x.b0) AS b0, sum(x.c0) AS c0, sum(x.a1) AS a1, sum(x.b1) AS b1,
               sum(x.c1) AS c1, sum(x.a2) AS a2, sum(x.b2) AS b2, sum(x.c2) AS c2
          FROM x GROUP BY x.loc_gu, x.good_code, x.price)
    SELECT p_pub_code, t.loc_gu, t.good_code, t.price, g.bar_code, g.book_name, t.a, t.b, t.c,
           t.ipgo, t.ipgo1, t.ipgo2, t.chulgo, t.chulgo1, t.chulgo2, t.banpum, t.banpum1, t.banpum2,
           t.mov_gba, t.mov_gba1, t.mov_gba2, t.mov_gbb, t.mov_gbb1, t.mov_gbb2, t.mov_gbc_a, t.mov_gbc_a1,
           t.mov_gbc_a2, t.mov_gbc_b, t.mov_gbc_b1, t.mov_gbc_b2, t.mov_chul, t.mov_chul1, t.mov_chul2,
           t.a_qty_cnt, t.a_qty_cnt1, t.a_qty_cnt2, t.b_qty_cnt, t.b_qty_cnt1, t.b_qty_cnt2,
           t.a + t.a0, t.b + t.b0, t.c + t.c0, t.a + t.a1, t.b + t.b1, t.c + t.c1, t.a + t.a2, t.b + t.b2, t.c + t.c2
      FROM t JOIN public.dx_good_mst g ON g.pub_code = p_pub_code AND g.good_code = t.good_code
$$;

-- The daily outbound figures of a publisher's logistics warehouse ('1') for p_fdate..p_tdate:
-- one row per calendar day, in date order. Columns ending in _I count copies, _H converted copies
-- (copies times the book's conversion factor, rounded up: per document line for the outbound and
-- its kinds, per day and kind of movement for everything else), _J list-price amounts. The
-- opening stock stands on the from-date's row; the _DAY_ columns are the stock at the end of
-- each day. The outbound counts are those of the bill run's daily basis rows.
CREATE OR REPLACE FUNCTION dx_daily_outbound(p_pub_code varchar, p_fdate varchar, p_tdate varchar)
    RETURNS TABLE (trx_date varchar, disp_mmdd varchar,
                   a_qty_pre_i numeric, a_qty_pre_h numeric, b_qty_pre_i numeric, b_qty_pre_h numeric,
                   c_qty_pre_i numeric, c_qty_pre_h numeric, ipgo_i numeric, ipgo_h numeric, ipgo_sugeo numeric,
                   chulgo_i numeric, chulgo_h numeric, city_i numeric, city_h numeric, jibang_i numeric,
                   jibang_h numeric, hwamul_i numeric, hwamul_h numeric, delivery_i numeric, delivery_h numeric,
                   jiksong_i numeric, jiksong_h numeric, jikbae_i numeric, jikbae_h numeric, jaebon_i numeric,
                   jaebon_h numeric, etc_i numeric, etc_h numeric, youngcha_i numeric, youngcha_h numeric,
                   type_a_i numeric, type_a_h numeric, type_b_i numeric, type_b_h numeric, type_c_i numeric,
                   type_c_h numeric, type_d_i numeric, type_d_h numeric, type_e_i numeric, type_e_h numeric,
                   type_etc_i numeric, type_etc_h numeric, mc_amt numeric, mc_price numeric, chul_jong numeric,
                   banpum_i numeric, banpum_h numeric, ban_jong numeric,
                   mov_gba_i numeric, mov_gba_h numeric, mov_gbb_i numeric, mov_gbb_h numeric,
                   mov_gbc_a_i numeric, mov_gbc_a_h numeric, mov_gbc_b_i numeric, mov_gbc_b_h numeric,
                   mov_chul_i numeric, mov_chul_h numeric, a_qty_cnt_i numeric, a_qty_cnt_h numeric,
                   b_qty_cnt_i numeric, b_qty_cnt_h numeric, jaeseng numeric,
                   a_qty_end_i numeric, a_qty_end_j numeric, a_qty_end_h numeric,
                   b_qty_end_i numeric, b_qty_end_j numeric, b_qty_end_h numeric,
                   c_qty_end_i numeric, c_qty_end_j numeric, c_qty_end_h numeric,
                   b_julpan_i numeric, b_julpan_j numeric, b_julpan_h numeric,
                   a_qty_day_i numeric, a_qty_day_j numeric, a_qty_day_h numeric,
                   b_qty_day_i numeric, b_qty_day_j numeric, b_qty_day_h numeric,
                   c_qty_day_i numeric, c_qty_day_j numeric, c_qty_day_h numeric,
                   b_julpan_day_i numeric, b_julpan_day_j numeric, b_julpan_day_h numeric, a_qty_day_t numeric)
    LANGUAGE sql STABLE
AS $$
    WITH io AS MATERIALIZED (
        SELECT i.io_date, i.measure, i.header_id, i.line_num, i.good_code, i.price, i.qty, i.amt,
               fn_hwan_cnt(g.change_num) AS hwan, COALESCE(g.good_type, '') AS good_type
          FROM public.dx_stock_io i
          JOIN public.dx_good_mst g ON g.pub_code = i.pub_code AND g.good_code = i.good_code
         WHERE i.pub_code = p_pub_code AND i.loc_gu = '1' AND i.io_date >= p_fdate AND i.io_date <= p_tdate
           AND i.measure <> 'PYEGI'),
    -- Outbound per document line (a line confirmed, taken back and confirmed again counts once).
    ol AS (
        SELECT io.io_date, io.header_id, io.price, sum(io.qty) AS q, sum(io.amt) AS amt,
               ceil(sum(io.qty) * io.hwan) AS qh
          FROM io WHERE io.measure = 'CHULGO'
         GROUP BY io.io_date, io.header_id, io.line_num, io.good_code, io.price, io.hwan
        HAVING sum(io.qty) <> 0),
    ob AS (
        SELECT ol.io_date, sum(ol.q) AS chulgo_i, sum(ol.qh) AS chulgo_h,
               sum(ol.q) FILTER (WHERE k.s = '1') AS city_i, sum(ol.qh) FILTER (WHERE k.s = '1') AS city_h,
               sum(ol.q) FILTER (WHERE k.s = '2') AS jibang_i, sum(ol.qh) FILTER (WHERE k.s = '2') AS jibang_h,
               sum(ol.q) FILTER (WHERE k.s = '4') AS hwamul_i, sum(ol.qh) FILTER (WHERE k.s = '4') AS hwamul_h,
               sum(ol.q) FILTER (WHERE k.s = '5') AS delivery_i, sum(ol.qh) FILTER (WHERE k.s = '5') AS delivery_h,
               sum(ol.q) FILTER (WHERE k.s IN ('6', '9', 'B')) AS jiksong_i,
               sum(ol.qh) FILTER (WHERE k.s IN ('6', '9', 'B')) AS jiksong_h,
               sum(ol.q) FILTER (WHERE k.s = '8') AS jikbae_i, sum(ol.qh) FILTER (WHERE k.s = '8') AS jikbae_h,
               sum(ol.q) FILTER (WHERE k.s = 'A') AS jaebon_i, sum(ol.qh) FILTER (WHERE k.s = 'A') AS jaebon_h,
               sum(ol.q) FILTER (WHERE k.s IN ('3', '7')) AS etc_i, sum(ol.qh) FILTER (WHERE k.s IN ('3', '7')) AS etc_h,
               sum(ol.q) FILTER (WHERE k.s = 'B') AS youngcha_i, sum(ol.qh) FILTER (WHERE k.s = 'B') AS youngcha_h,
               sum(ol.q) FILTER (WHERE k.o = '01') AS type_a_i, sum(ol.qh) FILTER (WHERE k.o = '01') AS type_a_h,
               sum(ol.q) FILTER (WHERE k.o = '02') AS type_b_i, sum(ol.qh) FILTER (WHERE k.o = '02') AS type_b_h,
               sum(ol.q) FILTER (WHERE k.o = '03') AS type_c_i, sum(ol.qh) FILTER (WHERE k.o = '03') AS type_c_h,
               sum(ol.q) FILTER (WHERE k.o = '04') AS type_d_i, sum(ol.qh) FILTER (WHERE k.o = '04') AS type_d_h,
               sum(ol.q) FILTER (WHERE k.o = '05') AS type_e_i, sum(ol.qh) FILTER (WHERE k.o = '05') AS type_e_h,
               sum(ol.q) FILTER (WHERE k.o NOT IN ('01', '02', '03', '04', '05')) AS type_etc_i,
               sum(ol.qh) FILTER (WHERE k.o NOT IN ('01', '02', '03', '04', '05')) AS type_etc_h,
               sum(ol.amt) AS mc_amt, sum(ol.price * ol.q) AS mc_price
          FROM ol JOIN public.dx_trx_hdr h ON h.header_id = ol.header_id
         CROSS JOIN LATERAL (SELECT COALESCE(h.sal_type, '') AS s, COALESCE(h.out_type, '') AS o) k
         GROUP BY ol.io_date),
    -- Every kind of movement by day, the converted copies rounded up over the day.
    dm AS (
        SELECT io.io_date, io.measure, sum(io.qty) AS qi, ceil(sum(io.qty * io.hwan)) AS qh,
               sum(io.qty * io.price) AS qj,
               COALESCE(sum(io.qty) FILTER (WHERE io.good_type = '5'), 0) AS qi5,
               COALESCE(sum(io.qty * io.price) FILTER (WHERE io.good_type = '5'), 0) AS qj5,
               COALESCE(sum(io.qty * io.hwan) FILTER (WHERE io.good_type = '5'), 0) AS qx5
          FROM io GROUP BY io.io_date, io.measure),
    dd AS (
        SELECT dm.io_date,
               sum(dm.qi) FILTER (WHERE dm.measure = 'IPGO') AS ipgo_i, sum(dm.qh) FILTER (WHERE dm.measure = 'IPGO') AS ipgo_h,
               sum(dm.qi) FILTER (WHERE dm.measure = 'BANPUM') AS banpum_i,
               sum(dm.qh) FILTER (WHERE dm.measure = 'BANPUM') AS banpum_h,
               sum(dm.qi) FILTER (WHERE dm.measure = 'MOV_GBA') AS mov_gba_i,
               sum(dm.qh) FILTER (WHERE dm.measure = 'MOV_GBA') AS mov_gba_h,
               sum(dm.qi) FILTER (WHERE dm.measure = 'MOV_GBB') AS mov_gbb_i,
               sum(dm.qh) FILTER (WHERE dm.measure = 'MOV_GBB') AS mov_gbb_h,
               sum(dm.qi) FILTER (WHERE dm.measure = 'MOV_GBC_A') AS mov_gbc_a_i,
               sum(dm.qh) FILTER (WHERE dm.measure = 'MOV_GBC_A') AS mov_gbc_a_h,
               sum(dm.qi) FILTER (WHERE dm.measure = 'MOV_GBC_B') AS mov_gbc_b_i,
               sum(dm.qh) FILTER (WHERE dm.measure = 'MOV_GBC_B') AS mov_gbc_b_h,
               sum(dm.qi) FILTER (WHERE dm.measure = 'MOV_CHUL') AS mov_chul_i,
               sum(dm.qh) FILTER (WHERE dm.measure = 'MOV_CHUL') AS mov_chul_h,
               sum(dm.qi) FILTER (WHERE dm.measure = 'A_QTY_CNT') AS a_qty_cnt_i,
               sum(dm.qh) FILTER (WHERE dm.measure = 'A_QTY_CNT') AS a_qty_cnt_h,
               sum(dm.qi) FILTER (WHERE dm.measure = 'B_QTY_CNT') AS b_qty_cnt_i,
               sum(dm.qh) FILTER (WHERE dm.measure = 'B_QTY_CNT') AS b_qty_cnt_h,
               sum(dm.qi * m.a_sign) AS a_i, sum(dm.qj * m.a_sign) AS a_j, sum(dm.qh * m.a_sign) AS a_h,
               sum(dm.qi * m.b_sign) AS b_i, sum(dm.qj * m.b_sign) AS b_j, sum(dm.qh * m.b_sign) AS b_h,
               sum(dm.qi * m.c_sign) AS c_i, sum(dm.qj * m.c_sign) AS c_j, sum(dm.qh * m.c_sign) AS c_h,
               sum(dm.qi5 * m.b_sign) AS j_i, sum(dm.qj5 * m.b_sign) AS j_j, sum(dm.qx5 * m.b_sign) AS j_x
          FROM dm JOIN public.dx_stock_measure m ON m.measure = dm.measure
         GROUP BY dm.io_date),
    -- What the document headers decide: collected inbound, billable re-graded returns, and the
    -- books returned that day (a return of kind '6' and out-of-print books not counted).
    hx AS (
        SELECT io.io_date,
               ceil(COALESCE(sum(io.qty * io.hwan) FILTER (WHERE io.measure = 'IPGO' AND rh.in_type = '3'), 0)) AS sugeo,
               ceil(COALESCE(sum(io.qty * io.hwan) FILTER (WHERE io.measure = 'MOV_GBB' AND mh.bill_yn = 'Y'), 0))
                   AS jaeseng
          FROM io
          LEFT JOIN public.po_rcv_hdr rh ON io.measure = 'IPGO' AND rh.header_id = io.header_id
          LEFT JOIN public.dx_move_hdr mh ON io.measure = 'MOV_GBB' AND mh.header_id = io.header_id
         WHERE io.measure IN ('IPGO', 'MOV_GBB')
         GROUP BY io.io_date),
    rj AS (
        SELECT rl.io_date,
               count(DISTINCT (rl.good_code, rl.price))
                   FILTER (WHERE COALESCE(h.ret_gubun, '') <> '6' AND rl.good_type <> '5') AS ban_jong
          FROM (SELECT io.io_date, io.header_id, io.good_code, io.price, io.good_type
                  FROM io WHERE io.measure = 'BANPUM'
                 GROUP BY io.io_date, io.header_id, io.line_num, io.good_code, io.price, io.good_type
                HAVING sum(io.qty) <> 0) rl
          JOIN public.dx_ret_hdr h ON h.header_id = rl.header_id
         GROUP BY rl.io_date),
    op AS (
        SELECT p_fdate AS io_date, sum(s.a_qty_end) AS a_i, ceil(sum(s.a_qty_end * fn_hwan_cnt(g.change_num))) AS a_h,
               sum(s.a_qty_end * s.price) AS a_j, sum(s.b_qty_end) AS b_i,
               ceil(sum(s.b_qty_end * fn_hwan_cnt(g.change_num))) AS b_h, sum(s.b_qty_end * s.price) AS b_j,
               sum(s.c_qty_end) AS c_i, ceil(sum(s.c_qty_end * fn_hwan_cnt(g.change_num))) AS c_h,
               sum(s.c_qty_end * s.price) AS c_j,
               COALESCE(sum(s.b_qty_end) FILTER (WHERE g.good_type = '5'), 0) AS j_i,
               COALESCE(sum(s.b_qty_end * s.price) FILTER (WHERE g.good_type = '5'), 0) AS j_j,
               COALESCE(sum(s.b_qty_end * fn_hwan_cnt(g.change_num)) FILTER (WHERE g.good_type = '5'), 0) AS j_x
          FROM pkg_stock_qty.fun_stock_qty(p_pub_code, p_fdate, '1') s
          JOIN public.dx_good_mst g ON g.pub_code = s.pub_code AND g.good_code = s.good_code
        HAVING count(*) > 0),
    days AS (
        SELECT to_char(d, 'YYYYMMDD')::varchar AS io_date
          FROM generate_series(to_date(p_fdate, 'YYYYMMDD'), to_date(p_tdate, 'YYYYMMDD'), interval '1 day') d
        UNION
        SELECT op.io_date FROM op),
    r AS (
        SELECT d.io_date,
               COALESCE(op.a_i, 0) AS a_pre_i, COALESCE(op.a_h, 0) AS a_pre_h, COALESCE(op.b_i, 0) AS b_pre_i,
               COALESCE(op.b_h, 0) AS b_pre_h, COALESCE(op.c_i, 0) AS c_pre_i, COALESCE(op.c_h, 0) AS c_pre_h,
               COALESCE(dd.ipgo_i, 0) AS ipgo_i, COALESCE(dd.ipgo_h, 0) AS ipgo_h, COALESCE(hx.sugeo, 0) AS sugeo,
               COALESCE(ob.chulgo_i, 0) AS chulgo_i, COALESCE(ob.chulgo_h, 0) AS chulgo_h,
               COALESCE(ob.city_i, 0) AS city_i, COALESCE(ob.city_h, 0) AS city_h,
               COALESCE(ob.jibang_i, 0) AS jibang_i, COALESCE(ob.jibang_h, 0) AS jibang_h,
               COALESCE(ob.hwamul_i, 0) AS hwamul_i, COALESCE(ob.hwamul_h, 0) AS hwamul_h,
               COALESCE(ob.delivery_i, 0) AS delivery_i, COALESCE(ob.delivery_h, 0) AS delivery_h,
               COALESCE(ob.jiksong_i, 0) AS jiksong_i, COALESCE(ob.jiksong_h, 0) AS jiksong_h,
               COALESCE(ob.jikbae_i, 0) AS jikbae_i, COALESCE(ob.jikbae_h, 0) AS jikbae_h,
               COALESCE(ob.jaebon_i, 0) AS jaebon_i, COALESCE(ob.jaebon_h, 0) AS jaebon_h,
               COALESCE(ob.etc_i, 0) AS etc_i, COALESCE(ob.etc_h, 0) AS etc_h,
               COALESCE(ob.youngcha_i, 0) AS youngcha_i, COALESCE(ob.youngcha_h, 0) AS youngcha_h,
               COALESCE(ob.type_a_i, 0) AS type_a_i, COALESCE(ob.type_a_h, 0) AS type_a_h,
               COALESCE(ob.type_b_i, 0) AS type_b_i, COALESCE(ob.type_b_h, 0) AS type_b_h,
               COALESCE(ob.type_c_i, 0) AS type_c_i, COALESCE(ob.type_c_h, 0) AS type_c_h,
               COALESCE(ob.type_d_i, 0) AS type_d_i, COALESCE(ob.type_d_h, 0) AS type_d_h,
               COALESCE(ob.type_e_i, 0) AS type_e_i, COALESCE(ob.type_e_h, 0) AS type_e_h,
               COALESCE(ob.type_etc_i, 0) AS type_etc_i, COALESCE(ob.type_etc_h, 0) AS type_etc_h,
               COALESCE(ob.mc_amt, 0) AS mc_amt, COALESCE(ob.mc_price, 0) AS mc_price,
               COALESCE(dd.banpum_i, 0) AS banpum_i, COALESCE(dd.banpum_h, 0) AS banpum_h,
               COALESCE(rj.ban_jong, 0) AS ban_jong,
               COALESCE(dd.mov_gba_i, 0) AS mov_gba_i, COALESCE(dd.mov_gba_h, 0) AS mov_gba_h,
               COALESCE(dd.mov_gbb_i, 0) AS mov_gbb_i, COALESCE(dd.mov_gbb_h, 0) AS mov_gbb_h,
               COALESCE(dd.mov_gbc_a_i, 0) AS mov_gbc_a_i, COALESCE(dd.mov_gbc_a_h, 0) AS mov_gbc_a_h,
               COALESCE(dd.mov_gbc_b_i, 0) AS mov_gbc_b_i, COALESCE(dd.mov_gbc_b_h, 0) AS mov_gbc_b_h,
               COALESCE(dd.mov_chul_i, 0) AS mov_chul_i, COALESCE(dd.mov_chul_h, 0) AS mov_chul_h,
               COALESCE(dd.a_qty_cnt_i, 0) AS a_qty_cnt_i, COALESCE(dd.a_qty_cnt_h, 0) AS a_qty_cnt_h,
               COALESCE(dd.b_qty_cnt_i, 0) AS b_qty_cnt_i, COALESCE(dd.b_qty_cnt_h, 0) AS b_qty_cnt_h,
               COALESCE(hx.jaeseng, 0) AS jaeseng,
               COALESCE(op.a_i, 0) + COALESCE(dd.a_i, 0) AS a_end_i, COALESCE(op.a_j, 0) + COALESCE(dd.a_j, 0) AS a_end_j,
               COALESCE(op.a_h, 0) + COALESCE(dd.a_h, 0) AS a_end_h,
               COALESCE(op.b_i, 0) + COALESCE(dd.b_i, 0) AS b_end_i, COALESCE(op.b_j, 0) + COALESCE(dd.b_j, 0) AS b_end_j,
               COALESCE(op.b_h, 0) + COALESCE(dd.b_h, 0) AS b_end_h,
               COALESCE(op.c_i, 0) + COALESCE(dd.c_i, 0) AS c_end_i, COALESCE(op.c_j, 0) + COALESCE(dd.c_j, 0) AS c_end_j,
               COALESCE(op.c_h, 0) + COALESCE(dd.c_h, 0) AS c_end_h,
               COALESCE(op.j_i, 0) + COALESCE(dd.j_i, 0) AS j_end_i, COALESCE(op.j_j, 0) + COALESCE(dd.j_j, 0) AS j_end_j,
               ceil(COALESCE(op.j_x, 0) + COALESCE(dd.j_x, 0)) AS j_end_h
          FROM days d
          LEFT JOIN op ON op.io_date = d.io_date
          LEFT JOIN ob ON ob.io_date = d.io_date
          LEFT JOIN dd ON dd.io_date = d.io_date
          LEFT JOIN hx ON hx.io_date = d.io_date
          LEFT JOIN rj ON rj.io_date = d.io_date)
    SELECT r.io_date, (substr(r.io_date, 5, 2) || '-' || substr(r.io_date, 7, 2))::varchar,
           r.a_pre_i, r.a_pre_h, r.b_pre_i, r.b_pre_h, r.c_pre_i, r.c_pre_h, r.ipgo_i, r.ipgo_h, r.sugeo,
           r.chulgo_i, r.chulgo_h, r.city_i, r.city_h, r.jibang_i, r.jibang_h, r.hwamul_i, r.hwamul_h,
           r.delivery_i, r.delivery_h, r.jiksong_i, r.jiksong_h, r.jikbae_i, r.jikbae_h, r.jaebon_i, r.jaebon_h,
           r.etc_i, r.etc_h, r.youngcha_i, r.youngcha_h, r.type_a_i, r.type_a_h, r.type_b_i, r.type_b_h,
           r.type_c_i, r.type_c_h, r.type_d_i, r.type_d_h, r.type_e_i, r.type_e_h, r.type_etc_i, r.type_etc_h,
           r.mc_amt, r.mc_price, 0::numeric, r.banpum_i, r.banpum_h, r.ban_jong,
           r.mov_gba_i, r.mov_gba_h, r.mov_gbb_i, r.mov_gbb_h, r.mov_gbc_a_i, r.mov_gbc_a_h, r.mov_gbc_b_i,
           r.mov_gbc_b_h, r.mov_chul_i, r.mov_chul_h, r.a_qty_cnt_i, r.a_qty_cnt_h, r.b_qty_cnt_i, r.b_qty_cnt_h,
           r.jaeseng, r.a_end_i, r.a_end_j, r.a_end_h, r.b_end_i, r.b_end_j, r.b_end_h, r.c_end_i, r.c_end_j,
           r.c_end_h, r.j_end_i, r.j_end_j, r.j_end_h,
           sum(r.a_end_i) OVER w, sum(r.a_end_j) OVER w, sum(r.a_end_h) OVER w,
           sum(r.b_end_i) OVER w, sum(r.b_end_j) OVER w, sum(r.b_end_h) OVER w,
           sum(r.c_end_i) OVER w, sum(r.c_end_j) OVER w, sum(r.c_end_h) OVER w,
           sum(r.j_end_i) OVER w, sum(r.j_end_j) OVER w, sum(r.j_end_h) OVER w,
           sum(r.a_end_j + r.b_end_j) OVER w
      FROM r
    WINDOW w AS (ORDER BY r.io_date ROWS BETWEEN UNBOUNDED PRECEDING AND CURRENT ROW)
     ORDER BY r.io_date
$$;

-- The converted books of the daily outbound figures: per book and line price whose conversion
-- factor is not 1, the copies shipped out of the logistics warehouse in the period and their
-- converted copies (rounded up per document line).
CREATE OR REPLACE FUNCTION dx_daily_outbound_books(p_pub_code varchar, p_fdate varchar, p_tdate varchar)
    RETURNS TABLE (good_code varchar, bar_code varchar, book_name varchar, price numeric, change_num numeric,
                   hwan_cnt numeric, qty numeric, hqty numeric)
    LANGUAGE sql STABLE
AS $$
    SELECT l.good_code, g.bar_code, g.book_name, l.price, g.change_num, l.hwan, sum(l.q), sum(ceil(l.q * l.hwan))
      FROM (SELECT i.good_code, i.price, fn_hwan_cnt(g.change_num) AS hwan, sum(i.qty) AS q
              FROM public.dx_stock_io i
              JOIN public.dx_good_mst g ON g.pub_code = i.pub_code AND g.good_code = i.good_code
             WHERE i.pub_code = p_pub_code AND i.loc_gu = '1' AND i.io_date >= p_fdate AND i.io_date <= p_tdate
               AND i.measure = 'CHULGO' AND fn_hwan_cnt(g.change_num) <> 1
             GROUP BY i.io_date, i.header_id, i.line_num, i.good_code, i.price, g.change_num
            HAVING sum(i.qty) <> 0) l
      JOIN public.dx_good_mst g ON g.pub_code = p_pub_code AND g.good_code = l.good_code
     GROUP BY l.good_code, g.bar_code, g.book_name, l.price, g.change_num, l.hwan
$$;
