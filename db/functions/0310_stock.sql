-- Stock figures. Current stock reads the balances; stock at a date is the latest closed month
-- plus the ledger rows after it (and the rows confirmed after that month's closing for dates
-- inside it). The table functions are plain SQL so that a caller's condition on a book reaches
-- the indexes; they run with the caller's rights, so row-level security applies.

-- Stock of each class at the start of p_date, per warehouse class, publisher, book and price;
-- p_loc_gu NULL gives every class. Rows whose three classes are all 0 are left out.
-- A closed month counts exactly the ledger rows dated up to its end that are below its high-water
-- mark; every row dated up to its end written later is marked late (see dx_stock_month_close).
-- So stock at a date is read from the nearest closed month, never from the start of the ledger:
-- - after the latest closed month before the date: its figures, the rows written late into it or
--   before (above its mark, through their own small index), and the rows dated after it;
-- - with no closed month before the date: the first closed month after the date's month, less
--   the rows it counted from the date to its end, plus the rows dated before the date that were
--   written late after it (a month that is being closed again has no figures until it commits,
--   so the date's own month is never the one read back from);
-- - with neither: the ledger from its start.
-- It only reads, so the bill run's parallel workers may call it (dx_bill_pub_days).
CREATE OR REPLACE FUNCTION pkg_stock_qty.fun_stock_qty(p_pub_code varchar, p_date varchar, p_loc_gu varchar)
    RETURNS TABLE (loc_gu varchar, pub_code varchar, good_code varchar, price numeric,
                   a_qty_end numeric, b_qty_end numeric, c_qty_end numeric)
    LANGUAGE sql STABLE PARALLEL SAFE
AS $$
    WITH lm AS (
        SELECT r.yyyymm AS m, r.io_hwm
          FROM public.dx_stock_month_run r
         WHERE r.pub_code = p_pub_code AND r.yyyymm < substr(p_date, 1, 6)
         ORDER BY r.yyyymm DESC
         LIMIT 1),
    nm AS MATERIALIZED (
        SELECT r.yyyymm AS m, r.io_hwm, r.yyyymm || '99' AS hi
          FROM public.dx_stock_month_run r
         WHERE r.pub_code = p_pub_code AND r.yyyymm > substr(p_date, 1, 6) AND NOT EXISTS (SELECT FROM lm)
         ORDER BY r.yyyymm
         LIMIT 1),
    -- The last day counted by the closed month. The closed months are read as values computed once
    -- (each CTE has at most one row) and compared in the branches' conditions, not joined: they
    -- still bound the ledger's index scans at run time, and the planner, which cannot know them, no
    -- longer estimates a join with an open lower bound at a third of the publisher's ledger (which
    -- made every stock inquiry's plan look many times costlier than what it reads).
    lb AS MATERIALIZED (
        SELECT COALESCE((SELECT lm.m FROM lm), '000000') || '99' AS lo)
    SELECT x.loc_gu, x.pub_code, x.good_code, x.price, sum(x.a), sum(x.b), sum(x.c)
      FROM (SELECT s.loc_gu, s.pub_code, s.good_code, s.price,
                   s.a_qty_end AS a, s.b_qty_end AS b, s.c_qty_end AS c
              FROM public.dx_stock_month s
             WHERE s.yyyymm = (SELECT lm.m FROM lm) AND s.pub_code = p_pub_code
               AND (p_loc_gu IS NULL OR s.loc_gu = p_loc_gu)
            UNION ALL
            SELECT s.loc_gu, s.pub_code, s.good_code, s.price, s.a_qty_end, s.b_qty_end, s.c_qty_end
              FROM public.dx_stock_month s
             WHERE s.yyyymm = (SELECT nm.m FROM nm) AND s.pub_code = p_pub_code
               AND (p_loc_gu IS NULL OR s.loc_gu = p_loc_gu)
            UNION ALL
            SELECT i.loc_gu, i.pub_code, i.good_code, i.price,
                   i.qty * m.a_sign, i.qty * m.b_sign, i.qty * m.c_sign
              FROM public.dx_stock_io i
              JOIN public.dx_stock_measure m ON m.measure = i.measure
             WHERE i.pub_code = p_pub_code AND i.io_date > (SELECT lb.lo FROM lb) AND i.io_date < p_date
               AND (p_loc_gu IS NULL OR i.loc_gu = p_loc_gu) AND NOT EXISTS (SELECT FROM nm)
            UNION ALL
            SELECT i.loc_gu, i.pub_code, i.good_code, i.price,
                   i.qty * m.a_sign, i.qty * m.b_sign, i.qty * m.c_sign
              FROM public.dx_stock_io i
              JOIN public.dx_stock_measure m ON m.measure = i.measure
             WHERE i.late AND i.io_id > (SELECT lm.io_hwm FROM lm) AND i.io_date <= (SELECT lm.m FROM lm) || '99'
               AND i.pub_code = p_pub_code AND (p_loc_gu IS NULL OR i.loc_gu = p_loc_gu)
            UNION ALL
            SELECT i.loc_gu, i.pub_code, i.good_code, i.price,
                   -i.qty * m.a_sign, -i.qty * m.b_sign, -i.qty * m.c_sign
              FROM public.dx_stock_io i
              JOIN public.dx_stock_measure m ON m.measure = i.measure
             WHERE i.io_date <= (SELECT nm.hi FROM nm) AND i.io_id + 0 <= (SELECT nm.io_hwm FROM nm)  -- a filter, not a scan
               AND i.pub_code = p_pub_code AND i.io_date >= p_date AND (p_loc_gu IS NULL OR i.loc_gu = p_loc_gu)
            UNION ALL
            SELECT i.loc_gu, i.pub_code, i.good_code, i.price,
                   i.qty * m.a_sign, i.qty * m.b_sign, i.qty * m.c_sign
              FROM public.dx_stock_io i
              JOIN public.dx_stock_measure m ON m.measure = i.measure
             WHERE i.late AND i.io_id > (SELECT nm.io_hwm FROM nm) AND i.pub_code = p_pub_code AND i.io_date < p_date
               AND (p_loc_gu IS NULL OR i.loc_gu = p_loc_gu)) x
     GROUP BY x.loc_gu, x.pub_code, x.good_code, x.price
    HAVING sum(x.a) <> 0 OR sum(x.b) <> 0 OR sum(x.c) <> 0
$$;

CREATE OR REPLACE FUNCTION pkg_stock_qty.fun_stock_qty_all(p_pub_code varchar, p_date varchar)
    RETURNS TABLE (loc_gu varchar, pub_code varchar, good_code varchar, price numeric,
                   a_qty_end numeric, b_qty_end numeric, c_qty_end numeric)
    LANGUAGE sql STABLE
AS $$ SELECT * FROM pkg_stock_qty.fun_stock_qty(p_pub_code, p_date, NULL) $$;

-- The stock of chosen books (p_codes) at the start of p_date: the rows of fun_stock_qty for those
-- books, read the same way (see there), for the screens that ask a few books at a time. Inlined
-- into a caller, fun_stock_qty brings its six branches and every table's row policies into the
-- caller's plan, which took longer to plan than to run. Here the closed months are read first and
-- only the case that applies runs, with every bound a value and the books as a condition the
-- ledger's index takes: each statement is small, planned once per session (a generic plan) and
-- not at each ask. p_codes NULL or empty: no row. It runs with the caller's rights, so the row
-- policies decide what a user gets; as a STABLE function its statements all read the calling
-- statement's snapshot, so a closing that commits between them is seen by none.
CREATE OR REPLACE FUNCTION pkg_stock_qty.fun_stock_qty_books(p_pub_code varchar, p_date varchar, p_loc_gu varchar,
                                                             p_codes varchar[])
    RETURNS TABLE (loc_gu varchar, pub_code varchar, good_code varchar, price numeric,
                   a_qty_end numeric, b_qty_end numeric, c_qty_end numeric)
    LANGUAGE plpgsql STABLE PARALLEL SAFE
    SET plan_cache_mode = force_generic_plan
AS $$
DECLARE
    v_month varchar;
    v_hwm bigint;
    v_end varchar;
BEGIN
    SELECT r.yyyymm, r.io_hwm INTO v_month, v_hwm
      FROM public.dx_stock_month_run r
     WHERE r.pub_code = p_pub_code AND r.yyyymm < substr(p_date, 1, 6)
     ORDER BY r.yyyymm DESC
     LIMIT 1;
    IF v_month IS NULL THEN
        SELECT r.yyyymm, r.io_hwm INTO v_month, v_hwm
          FROM public.dx_stock_month_run r
         WHERE r.pub_code = p_pub_code AND r.yyyymm > substr(p_date, 1, 6)
         ORDER BY r.yyyymm
         LIMIT 1;
        IF v_month IS NOT NULL THEN
            -- The first closed month after the date's month, less the rows it counted from the
            -- date to its end, plus the rows dated before the date written late after it.
            v_end := v_month || '99';
            RETURN QUERY
            SELECT x.loc_gu, x.pub_code, x.good_code, x.price, sum(x.a), sum(x.b), sum(x.c)
              FROM (SELECT s.loc_gu, s.pub_code, s.good_code, s.price,
                           s.a_qty_end AS a, s.b_qty_end AS b, s.c_qty_end AS c
                      FROM public.dx_stock_month s
                     WHERE s.yyyymm = v_month AND s.pub_code = p_pub_code AND s.good_code = ANY (p_codes)
                       AND (p_loc_gu IS NULL OR s.loc_gu = p_loc_gu)
                    UNION ALL
                    SELECT i.loc_gu, i.pub_code, i.good_code, i.price,
                           -i.qty * m.a_sign, -i.qty * m.b_sign, -i.qty * m.c_sign
                      FROM public.dx_stock_io i
                      JOIN public.dx_stock_measure m ON m.measure = i.measure
                     WHERE i.pub_code = p_pub_code AND i.good_code = ANY (p_codes) AND i.io_date >= p_date
                       AND i.io_date <= v_end AND i.io_id + 0 <= v_hwm  -- a filter, not a scan
                       AND (p_loc_gu IS NULL OR i.loc_gu = p_loc_gu)
                    UNION ALL
                    SELECT i.loc_gu, i.pub_code, i.good_code, i.price,
                           i.qty * m.a_sign, i.qty * m.b_sign, i.qty * m.c_sign
                      FROM public.dx_stock_io i
                      JOIN public.dx_stock_measure m ON m.measure = i.measure
                     WHERE i.late AND i.pub_code = p_pub_code AND i.good_code = ANY (p_codes) AND i.io_id > v_hwm
                       AND i.io_date < p_date AND (p_loc_gu IS NULL OR i.loc_gu = p_loc_gu)) x
             GROUP BY x.loc_gu, x.pub_code, x.good_code, x.price
            HAVING sum(x.a) <> 0 OR sum(x.b) <> 0 OR sum(x.c) <> 0;
            RETURN;
        END IF;
    END IF;
    -- The latest closed month before the date, the rows written late into it or before (above
    -- its mark) and the rows dated after it; with no closed month at all the ledger from its
    -- start (no month's rows, no mark, and the lower bound fun_stock_qty takes then).
    v_end := COALESCE(v_month, '000000') || '99';
    RETURN QUERY
    SELECT x.loc_gu, x.pub_code, x.good_code, x.price, sum(x.a), sum(x.b), sum(x.c)
      FROM (SELECT s.loc_gu, s.pub_code, s.good_code, s.price,
                   s.a_qty_end AS a, s.b_qty_end AS b, s.c_qty_end AS c
              FROM public.dx_stock_month s
             WHERE s.yyyymm = v_month AND s.pub_code = p_pub_code AND s.good_code = ANY (p_codes)
               AND (p_loc_gu IS NULL OR s.loc_gu = p_loc_gu)
            UNION ALL
            SELECT i.loc_gu, i.pub_code, i.good_code, i.price,
                   i.qty * m.a_sign, i.qty * m.b_sign, i.qty * m.c_sign
              FROM public.dx_stock_io i
              JOIN public.dx_stock_measure m ON m.measure = i.measure
             WHERE i.late AND i.pub_code = p_pub_code AND i.good_code = ANY (p_codes) AND i.io_id > v_hwm
               AND i.io_date <= v_end AND (p_loc_gu IS NULL OR i.loc_gu = p_loc_gu)
            UNION ALL
            SELECT i.loc_gu, i.pub_code, i.good_code, i.price,
                   i.qty * m.a_sign, i.qty * m.b_sign, i.qty * m.c_sign
              FROM public.dx_stock_io i
              JOIN public.dx_stock_measure m ON m.measure = i.measure
             WHERE i.pub_code = p_pub_code AND i.good_code = ANY (p_codes) AND i.io_date > v_end
               AND i.io_date < p_date AND (p_loc_gu IS NULL OR i.loc_gu = p_loc_gu)) x
     GROUP BY x.loc_gu, x.pub_code, x.good_code, x.price
    HAVING sum(x.a) <> 0 OR sum(x.b) <> 0 OR sum(x.c) <> 0;
END;
$$;

-- Current stock of one book at one price in one warehouse class, for the stock box: good stock,
-- returned stock, planned for disposal, copies on outbound slips not yet confirmed and what is
-- left for outbound. No row when nothing is known of the book.
-- PL/pgSQL with a generic plan, as fun_stock_qty_books: inlined into the asking statement, the
-- row policies of its two tables (and of the publishers they read) were planned again at each ask,
-- which cost more than reading the figures, and a statement kept prepared planned once more at its
-- sixth ask, when it changed to a generic plan. Here the ask plans a call and the query is planned
-- once a session. It runs with the caller's rights, so the row policies decide what a user gets;
-- as a STABLE function it reads the calling statement's snapshot, as the inlined query did.
CREATE OR REPLACE FUNCTION pkg_curr_stock.fun_curr_stock(p_loc_gu varchar, p_pub_code varchar,
                                                         p_good_code varchar, p_price numeric)
    RETURNS TABLE (qty_a numeric, qty_b numeric, qty_d numeric, qty_rsv numeric, qty_rem numeric)
    LANGUAGE plpgsql STABLE
    ROWS 1
    SET plan_cache_mode = force_generic_plan
AS $$
BEGIN
    RETURN QUERY
    WITH b AS (
        SELECT s.qty_a, s.qty_b, s.qty_d, s.open_qty, s.open_lines FROM public.dx_stock_bal s
         WHERE s.loc_gu = p_loc_gu AND s.pub_code = p_pub_code AND s.good_code = p_good_code
           AND s.price = p_price),
    -- The book's copies on open slips of the class from its partial sums (DX_TRX_OPEN_SUM) and
    -- what confirmations took out of them at its balance row (OPEN_QTY, OPEN_LINES): a few rows
    -- however many open lines the book stands on. NULL when it stands on none.
    p AS (
        SELECT sum(o.qty) AS qty, sum(o.lines) AS lines
          FROM public.dx_trx_open_sum o
         WHERE o.pub_code = p_pub_code AND o.good_code = p_good_code AND o.price = p_price
           AND o.in_gb = p_loc_gu),
    r AS (
        SELECT CASE WHEN COALESCE(p.lines, 0) + COALESCE(b.open_lines, 0) > 0
                    THEN COALESCE(p.qty, 0) + COALESCE(b.open_qty, 0) END AS qty_rsv,
               b.qty_a, b.qty_b, b.qty_d
          FROM p LEFT JOIN b ON true)
    SELECT COALESCE(r.qty_a, 0), COALESCE(r.qty_b, 0), COALESCE(r.qty_d, 0), COALESCE(r.qty_rsv, 0),
           COALESCE(r.qty_a, 0) - COALESCE(r.qty_rsv, 0)
      FROM r
     WHERE r.qty_a IS NOT NULL OR r.qty_rsv IS NOT NULL;
END;
$$;

-- Inbound copies of a book in a period (days inclusive); warehouse class '0' or NULL: every class.
CREATE OR REPLACE FUNCTION fn_ibgo_qty(p_fdate varchar, p_tdate varchar, p_pub_code varchar,
                                       p_good_code varchar, p_loc_gu varchar)
    RETURNS numeric
    LANGUAGE sql STABLE
AS $$
    SELECT COALESCE(sum(i.qty), 0) FROM public.dx_stock_io i
     WHERE i.pub_code = p_pub_code AND i.good_code = p_good_code AND i.measure = 'IPGO'
       AND i.io_date BETWEEN p_fdate AND p_tdate
       AND (p_loc_gu IS NULL OR p_loc_gu = '0' OR i.loc_gu = p_loc_gu)
$$;

-- Copies of a book and price on disposal-planned documents not yet confirmed (the confirmed ones
-- are in QTY_D until they are sent).
CREATE OR REPLACE FUNCTION fn_pyegi_qty(p_good_code varchar, p_price numeric) RETURNS numeric
    LANGUAGE sql STABLE
AS $$
    SELECT COALESCE(sum(d.qty), 0)
      FROM public.dx_pyegi_dtl d JOIN public.dx_pyegi_hdr h ON h.header_id = d.header_id
     WHERE d.good_code = p_good_code AND d.price = p_price AND d.cancel_yn = 'N'
       AND h.cancel_yn = 'N' AND h.comp_yn = 'N'
$$;

-- The movements of the confirmed documents by kind: '01' receipt, '02' outbound (negative
-- quantities and amounts), '03' return, '04' transfer.
CREATE OR REPLACE VIEW io_trx_dtl_all WITH (security_invoker = true) AS
SELECT i.pub_code, i.loc_gu, i.good_code, i.price, i.io_date AS trx_date,
       CASE i.measure WHEN 'IPGO' THEN '01' WHEN 'CHULGO' THEN '02' WHEN 'BANPUM' THEN '03' ELSE '04' END::varchar
           AS trx_type_id,
       CASE WHEN i.measure = 'CHULGO' THEN -i.qty ELSE i.qty END AS qty,
       CASE WHEN i.measure = 'CHULGO' THEN -i.amt ELSE i.amt END AS amt,
       i.measure, i.header_id, i.line_num
  FROM dx_stock_io i
 WHERE i.measure <> 'PYEGI';

-- Books with their stock: the logistics warehouse (class '1') and every other class. One row per
-- book and price: the book's list price and every other price the book has stock at.
CREATE OR REPLACE VIEW dx_good_mst_view WITH (security_invoker = true) AS
SELECT g.good_code, g.bar_code, g.convert_code, g.book_name, p.pub_name, pr.price, g.bunch_num,
       COALESCE(b.qty_a, 0) AS qty_a, COALESCE(b.qty_b, 0) AS qty_b, COALESCE(b.qty_d, 0) AS qty_d,
       g.rele_loc, g.tax_yn, g.series_code, g.use_yn, p.grp_code, g.pub_code, g.author, g.change_num
  FROM dx_good_mst g
  JOIN dx_pub_mst p ON p.pub_code = g.pub_code
 CROSS JOIN LATERAL (SELECT COALESCE(g.price, 0)
                     UNION
                     SELECT s.price FROM dx_stock_bal s
                      WHERE s.loc_gu = '1' AND s.pub_code = g.pub_code AND s.good_code = g.good_code
                        AND (s.qty_a <> 0 OR s.qty_b <> 0 OR s.qty_d <> 0)) pr(price)
  LEFT JOIN dx_stock_bal b
    ON b.loc_gu = '1' AND b.pub_code = g.pub_code AND b.good_code = g.good_code AND b.price = pr.price;

CREATE OR REPLACE VIEW dx_good_mst_office_v WITH (security_invoker = true) AS
SELECT g.good_code, g.bar_code, g.convert_code, g.book_name, p.pub_name, pr.price, g.bunch_num,
       COALESCE(b.qty_a, 0) AS qty_a, COALESCE(b.qty_b, 0) AS qty_b, COALESCE(b.qty_d, 0) AS qty_d,
       g.rele_loc, g.tax_yn, g.series_code, g.use_yn, p.grp_code, g.pub_code, g.author, g.change_num
  FROM dx_good_mst g
  JOIN dx_pub_mst p ON p.pub_code = g.pub_code
 CROSS JOIN LATERAL (SELECT COALESCE(g.price, 0)
                     UNION
                     SELECT s.price FROM dx_stock_bal s
                      WHERE s.loc_gu <> '1' AND s.pub_code = g.pub_code AND s.good_code = g.good_code
                        AND (s.qty_a <> 0 OR s.qty_b <> 0 OR s.qty_d <> 0)) pr(price)
  LEFT JOIN LATERAL (SELECT sum(s.qty_a) AS qty_a, sum(s.qty_b) AS qty_b, sum(s.qty_d) AS qty_d
                       FROM dx_stock_bal s
                      WHERE s.loc_gu <> '1' AND s.pub_code = g.pub_code AND s.good_code = g.good_code
                        AND s.price = pr.price) b ON true;

-- The plain book view: the master row with its publisher, the conversion factor and the stock of
-- every class and price together.
CREATE OR REPLACE VIEW view_good_mst WITH (security_invoker = true) AS
SELECT g.pub_code, g.good_code, g.bar_code, g.convert_code, g.book_name, g.author, g.price, g.bunch_num,
       g.change_num, fn_hwan_cnt(g.change_num) AS hwan_cnt, g.use_yn, g.tax_yn, g.series_code,
       g.rele_loc, g.keep_loc, g.new_date, p.pub_name, p.grp_code,
       COALESCE(b.qty_a, 0) AS qty_a, COALESCE(b.qty_b, 0) AS qty_b, COALESCE(b.qty_d, 0) AS qty_d
  FROM dx_good_mst g
  JOIN dx_pub_mst p ON p.pub_code = g.pub_code
  LEFT JOIN LATERAL (SELECT sum(s.qty_a) AS qty_a, sum(s.qty_b) AS qty_b, sum(s.qty_d) AS qty_d
                       FROM dx_stock_bal s WHERE s.pub_code = g.pub_code AND s.good_code = g.good_code) b ON true;

-- The ledger of a publisher from after p_lo through p_last summed per class, book, price, measure
-- and whether the row lies on or after p_first (disposal rows left out), for the monthly stock
-- closing. Its own function so that the scan is planned as a query of its own, which may run on
-- parallel workers; inside the closing's INSERT it could not.
CREATE OR REPLACE FUNCTION dx_stock_close_sums(p_pub_code varchar, p_lo varchar, p_first varchar, p_last varchar)
    RETURNS TABLE (loc_gu varchar, good_code varchar, price numeric, measure varchar, in_month boolean, qty numeric)
    LANGUAGE plpgsql STABLE
    SET search_path = public, pg_catalog, pg_temp
AS $$
BEGIN
    RETURN QUERY
    SELECT i.loc_gu, i.good_code, i.price, i.measure, i.io_date >= p_first, sum(i.qty)
      FROM dx_stock_io i
     WHERE i.pub_code = p_pub_code AND i.measure <> 'PYEGI' AND i.io_date > p_lo AND i.io_date <= p_last
     GROUP BY 1, 2, 3, 4, 5;
END;
$$;
ALTER FUNCTION dx_stock_close_sums(varchar, varchar, varchar, varchar) OWNER TO dx_owner;

-- The monthly stock closing of a publisher: every class, book and price into DX_STOCK_MONTH for
-- the month, from the ledger. Running it again for the same month replaces its rows. It takes the
-- publisher's closing locks (see dx_close_post_order): postings that could change the month's
-- figures finish first and new ones wait, so the month counts exactly the rows below its
-- high-water mark, and every row of the month or before written after it is marked late.
-- IPGO_H, CHULGO_H and BANPUM_H are the copies received, sent out and returned over all history up
-- to the month's end: the previous closed month's figures, the rows dated in it or before that it
-- did not count, and the rows since.
-- The ledger after the previous closed month is read once, summed per class, book, price, measure
-- and whether the row lies in the month (dx_stock_close_sums): those few sums give the opening
-- stock, the month's movements and the totals, so a first closing after years of documents costs
-- one pass over them. Only a month with no closed month before it but one after it takes its
-- opening stock from the stock function, which reads it back from the later month.
CREATE OR REPLACE FUNCTION dx_stock_month_close_run(p_yyyymm varchar, p_pub_code varchar, p_who varchar)
    RETURNS void
    LANGUAGE plpgsql VOLATILE SECURITY DEFINER
    SET search_path = public, pg_catalog, pg_temp
AS $$
DECLARE
    prev varchar;
    prev_hwm bigint;
    last_closed varchar;
    hwm bigint;
    who varchar := p_who;
    v_first varchar := p_yyyymm || '01';
    v_last varchar := p_yyyymm || '99';
    v_lo varchar;
    v_back boolean;
BEGIN
    PERFORM dx_close_lock('dx_stock_io', p_pub_code, p_yyyymm);
    -- Every row the month can count is committed now and every later one takes a higher number.
    hwm := nextval(pg_get_serial_sequence('dx_stock_io', 'io_id'));
    SELECT max(r.yyyymm) INTO last_closed FROM dx_stock_month_run r WHERE r.pub_code = p_pub_code;
    SELECT r.yyyymm, r.io_hwm INTO prev, prev_hwm FROM dx_stock_month_run r
     WHERE r.pub_code = p_pub_code AND r.yyyymm < p_yyyymm
     ORDER BY r.yyyymm DESC LIMIT 1;
    v_lo := COALESCE(prev, '000000') || '99';
    v_back := prev IS NULL AND COALESCE(last_closed > p_yyyymm, false);

    DELETE FROM dx_stock_month WHERE yyyymm = p_yyyymm AND pub_code = p_pub_code;
    INSERT INTO dx_stock_month (yyyymm, pub_code, loc_gu, good_code, price, a_qty_pre, b_qty_pre, c_qty_pre,
                                ipgo, chulgo, banpum, heasong, mov_gba, mov_gbb, mov_gbc_a, mov_gbc_b, mov_chul,
                                a_qty_cnt, b_qty_cnt, a_qty_end, b_qty_end, c_qty_end,
                                ipgo_h, chulgo_h, banpum_h, mod_emp, mod_date)
    WITH lg AS (
        -- The ledger since the previous closed month, and the rows it did not count.
        SELECT c.loc_gu, c.good_code, c.price, c.measure, c.in_month, c.qty AS q
          FROM dx_stock_close_sums(p_pub_code, v_lo, v_first, v_last) c
        UNION ALL
        SELECT i.loc_gu, i.good_code, i.price, i.measure, false, sum(i.qty)
          FROM dx_stock_io i
         WHERE i.late AND i.io_id > prev_hwm AND i.io_date <= prev || '99' AND i.pub_code = p_pub_code
           AND i.measure <> 'PYEGI'
         GROUP BY 1, 2, 3, 4),
    x AS (
        SELECT lg.loc_gu, lg.good_code, lg.price,
               CASE WHEN NOT lg.in_month AND NOT v_back THEN lg.q * s.a_sign ELSE 0 END AS a_pre,
               CASE WHEN NOT lg.in_month AND NOT v_back THEN lg.q * s.b_sign ELSE 0 END AS b_pre,
               CASE WHEN NOT lg.in_month AND NOT v_back THEN lg.q * s.c_sign ELSE 0 END AS c_pre,
               CASE WHEN lg.in_month AND lg.measure = 'IPGO' THEN lg.q ELSE 0 END AS ipgo,
               CASE WHEN lg.in_month AND lg.measure = 'CHULGO' THEN lg.q ELSE 0 END AS chulgo,
               CASE WHEN lg.in_month AND lg.measure = 'BANPUM' THEN lg.q ELSE 0 END AS banpum,
               CASE WHEN lg.in_month AND lg.measure = 'MOV_GBA' THEN lg.q ELSE 0 END AS mov_gba,
               CASE WHEN lg.in_month AND lg.measure = 'MOV_GBB' THEN lg.q ELSE 0 END AS mov_gbb,
               CASE WHEN lg.in_month AND lg.measure = 'MOV_GBC_A' THEN lg.q ELSE 0 END AS mov_gbc_a,
               CASE WHEN lg.in_month AND lg.measure = 'MOV_GBC_B' THEN lg.q ELSE 0 END AS mov_gbc_b,
               CASE WHEN lg.in_month AND lg.measure = 'MOV_CHUL' THEN lg.q ELSE 0 END AS mov_chul,
               CASE WHEN lg.in_month AND lg.measure = 'A_QTY_CNT' THEN lg.q ELSE 0 END AS a_cnt,
               CASE WHEN lg.in_month AND lg.measure = 'B_QTY_CNT' THEN lg.q ELSE 0 END AS b_cnt,
               CASE WHEN lg.measure = 'IPGO' THEN lg.q ELSE 0 END AS ipgo_h,
               CASE WHEN lg.measure = 'CHULGO' THEN lg.q ELSE 0 END AS chulgo_h,
               CASE WHEN lg.measure = 'BANPUM' THEN lg.q ELSE 0 END AS banpum_h
          FROM lg JOIN dx_stock_measure s ON s.measure = lg.measure
        UNION ALL
        SELECT pm.loc_gu, pm.good_code, pm.price, pm.a_qty_end, pm.b_qty_end, pm.c_qty_end,
               0, 0, 0, 0, 0, 0, 0, 0, 0, 0, pm.ipgo_h, pm.chulgo_h, pm.banpum_h
          FROM dx_stock_month pm WHERE pm.yyyymm = prev AND pm.pub_code = p_pub_code
        UNION ALL
        SELECT q.loc_gu, q.good_code, q.price, q.a_qty_end, q.b_qty_end, q.c_qty_end,
               0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0
          FROM pkg_stock_qty.fun_stock_qty(p_pub_code, v_first, NULL) q
         WHERE v_back)
    SELECT p_yyyymm, p_pub_code, x.loc_gu, x.good_code, x.price,
           sum(x.a_pre), sum(x.b_pre), sum(x.c_pre),
           sum(x.ipgo), sum(x.chulgo), sum(x.banpum), 0, sum(x.mov_gba), sum(x.mov_gbb),
           sum(x.mov_gbc_a), sum(x.mov_gbc_b), sum(x.mov_chul), sum(x.a_cnt), sum(x.b_cnt),
           sum(x.a_pre + x.ipgo + x.mov_gbb + x.a_cnt - x.chulgo - x.mov_gba - x.mov_gbc_a),
           sum(x.b_pre + x.banpum + x.mov_gba + x.b_cnt - x.mov_chul - x.mov_gbb - x.mov_gbc_b),
           sum(x.c_pre + x.mov_gbc_a + x.mov_gbc_b),
           sum(x.ipgo_h), sum(x.chulgo_h), sum(x.banpum_h), who, LOCALTIMESTAMP(0)
      FROM x
     GROUP BY x.loc_gu, x.good_code, x.price;

    INSERT INTO dx_stock_month_run (yyyymm, pub_code, io_hwm, mod_emp, mod_date)
    VALUES (p_yyyymm, p_pub_code, hwm, who, LOCALTIMESTAMP(0))
    ON CONFLICT (pub_code, yyyymm) DO UPDATE
       SET io_hwm = EXCLUDED.io_hwm, mod_emp = EXCLUDED.mod_emp, mod_date = EXCLUDED.mod_date;
END;
$$;
ALTER FUNCTION dx_stock_month_close_run(varchar, varchar, varchar) OWNER TO dx_owner;

-- The stock closing screen's procedure: a publisher's month, by a session that may work on the
-- publisher and holds the screen's edit right. P_JOB_GUB 'C' is the only job there is.
CREATE OR REPLACE FUNCTION dx_stock_month_close(p_yyyymm varchar, p_pub_code varchar, p_emp_no varchar,
                                                p_job_gub varchar, OUT err_msg varchar)
    LANGUAGE plpgsql VOLATILE SECURITY DEFINER
    SET search_path = public, pg_catalog, pg_temp
AS $$
BEGIN
    err_msg := io_close_check(p_yyyymm, p_pub_code, p_emp_no, ARRAY['PMP0020F']::varchar[],
                              ' 재고월마감 권한이 없습니다. ');
    IF err_msg IS NOT NULL THEN
        RETURN;
    END IF;
    PERFORM dx_stock_month_close_run(p_yyyymm, p_pub_code, dx_session_user_id());
    err_msg := 'OK';
END;
$$;
ALTER FUNCTION dx_stock_month_close(varchar, varchar, varchar, varchar) OWNER TO dx_owner;
