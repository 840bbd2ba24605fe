-- What the sales and document statistics read: period sales lines, book statistics with their
-- per-row breakdowns (sales, returns, recycling, outbound by distribution class 2), the period
-- lists of returns, inbound, changed slip lines, publishers without orders, recycling and
-- wrapping, a book's sales by partner with subtotals, and the outbound ranking.
-- Only confirmed documents count, with header and line not cancelled (the slip-change list reads
-- cancelled lines on purpose). The functions are plain SQL without settings, so that they fold
-- into the caller's statement and its bound values reach the indexes; they run with the
-- caller's rights, so the row policies decide what a publisher's user gets, whatever code it
-- passes. A warehouse class NULL means every class. A book's conversion factor is
-- fn_hwan_cnt(change_num), as view_good_mst gives it; the book master is read directly, so that
-- the view's stock figures, which none of these lists shows, are not computed.

-- The title condition of the lists: the title with its blanks removed and upper-cased contains
-- the typed part normalised the same way (NULL: every title).
CREATE OR REPLACE FUNCTION dx_title_matches(p_title varchar, p_typed varchar) RETURNS boolean
    LANGUAGE sql IMMUTABLE
AS $$
    SELECT p_typed IS NULL OR upper(replace(p_title, ' ', '')) LIKE concat('%', upper(replace(p_typed, ' ', '')), '%')
$$;

-- A line quantity compared with p_qty by one of the operators the sales lines offer; an operator
-- not in the list matches nothing.
CREATE OR REPLACE FUNCTION dx_qty_compare(p_value numeric, p_op varchar, p_qty numeric) RETURNS boolean
    LANGUAGE sql IMMUTABLE
AS $$
    SELECT CASE p_op WHEN '>' THEN p_value > p_qty WHEN '<' THEN p_value < p_qty WHEN '=' THEN p_value = p_qty
                     WHEN '>=' THEN p_value >= p_qty WHEN '<=' THEN p_value <= p_qty WHEN '<>' THEN p_value <> p_qty
                     ELSE false END
$$;

-- Period sales lines: one row per outbound line of the business group (or of one publisher),
-- with the partner, the book, the converted copies and the delivery details of the slip.
CREATE OR REPLACE FUNCTION dx_sales_lines(p_grp_code varchar, p_pub_code varchar, p_fdate varchar, p_tdate varchar,
                                          p_in_gb varchar, p_cust_name varchar, p_bar_code varchar,
                                          p_codes varchar[], p_qty_op varchar, p_qty numeric)
    RETURNS TABLE (trx_date varchar, trx_num varchar, line_num varchar, good_code varchar, price numeric,
                   qty numeric, out_rate numeric, amt numeric, bar_code varchar, book_name varchar,
                   convert_code varchar, hwan_qty numeric, comments varchar, pub_code varchar, pub_name varchar,
                   cust_name varchar, cust_convert varchar, out_name varchar, delivery_name varchar,
                   delivery_tel varchar, delivery_hp varchar, delivery_addr varchar)
    LANGUAGE sql STABLE
AS $$
    SELECT d.trx_date, h.trx_num, d.line_num, d.good_code, d.price, d.qty, d.out_rate, d.amt,
           g.bar_code, g.book_name, g.convert_code, d.qty * fn_hwan_cnt(g.change_num), h.comments::varchar,
           h.pub_code, p.pub_name, c.cust_name, c.convert_code,
           substr(public.fn_lookup_name('OUT_TYPE', h.out_type, '2'), 1, 10)::varchar,
           h.delivery_name, h.delivery_tel, h.delivery_hp, h.delivery_addr
      FROM public.dx_trx_hdr h
      JOIN public.dx_trx_dtl d ON d.header_id = h.header_id
      JOIN public.dx_good_mst g ON g.pub_code = h.pub_code AND g.good_code = d.good_code
      JOIN public.dx_pub_mst p ON p.pub_code = h.pub_code
      JOIN public.dx_cust_mst c ON c.pub_code = h.pub_code AND c.cust_code = h.cust_code
     WHERE h.trx_date >= p_fdate AND h.trx_date <= p_tdate
       AND (p_in_gb IS NULL OR h.in_gb = p_in_gb)
       AND h.comp_yn = 'Y' AND h.cancel_yn = 'N' AND d.cancel_yn = 'N'
       AND p.grp_code = p_grp_code
       AND (p_cust_name IS NULL OR c.cust_name LIKE concat('%', p_cust_name, '%'))
       AND (p_bar_code IS NULL OR g.bar_code LIKE concat(p_bar_code, '%'))
       AND (p_codes IS NULL OR d.good_code = ANY (p_codes))
       AND (p_pub_code IS NULL OR h.pub_code = p_pub_code)
       AND public.dx_qty_compare(d.qty, p_qty_op, p_qty)
$$;

-- ---- book statistics with a breakdown per row -------------------------------------------------

-- Sales by book: per book and list price of one publisher, the period's sales (MC), donations (GI:
-- outbound type '04' or the partner named "기증출고"), head-office outbound (BON: the partner
-- named "본사출고"), returns (BP), net sales, real outbound, inbound copies and good stock at the
-- start of p_chk_date (the day after the period). Largest sales first.
-- A month of the period closed by the monthly stock closing, whole inside the period, is read from
-- its closed rows (copies sent out, returned and received per class, book and price) and the
-- ledger rows of its dates posted after its closing; only the open rest of the period is read from
-- the documents and the ledger. The closed rows hold the ledger's sums of the confirmed lines, which
-- are what the documents give. They hold no partner, so the donation and head-office parts are read
-- from those slips alone over the whole period. A book is listed when it has outbound or return
-- lines in the open rest, or copies sent out or returned in a closed month.
-- The open rest's bounds and the closed months are read first and the statement is planned with
-- them as values at every call: a year of a large publisher is millions of lines, and planned
-- with bounds it cannot see the planner takes them for a few thousand and sorts them on disk,
-- where with the real bounds it reads and hashes them in one pass. Planning takes milliseconds of
-- a statement that runs for seconds. Its sums per book and price are hashed: the planner cannot
-- know how few books and prices a publisher's million lines fall into and takes them for a group
-- in a few lines; with the memory a hash table of that many groups would need it hashes them in
-- one pass where it would otherwise sort the lines (seconds). The tables really hold the books'
-- prices, twenty thousand groups for the largest publisher, and stay off the disk, which they
-- would otherwise write a gigabyte to. It runs with the caller's rights, so the row policies decide
-- what a publisher's user gets; as a STABLE function both statements read the calling statement's
-- snapshot, so a closing that commits between them is seen by neither.
CREATE OR REPLACE FUNCTION dx_book_sales(p_pub_code varchar, p_fdate varchar, p_tdate varchar, p_chk_date varchar,
                                         p_in_gb varchar, p_book_name varchar)
    RETURNS TABLE (pub_code varchar, good_code varchar, price numeric, bar_code varchar, convert_code varchar,
                   book_name varchar, ibgo_qty numeric, mc_qty numeric, bp_qty numeric, sun_qty numeric,
                   gi_qty numeric, bon_qty numeric, real_qty numeric, st_qty numeric)
    LANGUAGE plpgsql STABLE
    SET plan_cache_mode = force_custom_plan
    SET work_mem = '16MB'
    SET hash_mem_multiplier = 8
AS $$
DECLARE
    v_lo varchar;
    v_hi varchar;
    v_closed text[];
    v_closed_lo text[];
    v_closed_hi text[];
    v_hwm bigint[];
BEGIN
    -- The months the period touches, each with its days inside the period and, when it is closed
    -- and whole inside the period, its closing's high-water mark; the open rest as one range of
    -- days from its first day to its last, without the closed months (a closed month between open
    -- ones is read over and left out).
    SELECT min(o.lo) FILTER (WHERE o.io_hwm IS NULL), max(o.hi) FILTER (WHERE o.io_hwm IS NULL),
           COALESCE(array_agg(o.yyyymm) FILTER (WHERE o.io_hwm IS NOT NULL), '{}'),
           array_agg(o.lo) FILTER (WHERE o.io_hwm IS NOT NULL), array_agg(o.hi) FILTER (WHERE o.io_hwm IS NOT NULL),
           array_agg(o.io_hwm) FILTER (WHERE o.io_hwm IS NOT NULL)
      INTO v_lo, v_hi, v_closed, v_closed_lo, v_closed_hi, v_hwm
      FROM (SELECT to_char(m, 'YYYYMM') AS yyyymm,
                   greatest(to_char(m, 'YYYYMMDD'), p_fdate) AS lo,
                   least(to_char(m + interval '1 month' - interval '1 day', 'YYYYMMDD'), p_tdate) AS hi,
                   r.io_hwm
              FROM generate_series(to_date(left(p_fdate, 6), 'YYYYMM'), to_date(left(p_tdate, 6), 'YYYYMM'),
                                   interval '1 month') m
              LEFT JOIN public.dx_stock_month_run r
                ON r.pub_code = p_pub_code AND r.yyyymm = to_char(m, 'YYYYMM')
               AND to_char(m, 'YYYYMMDD') >= p_fdate
               AND to_char(m + interval '1 month' - interval '1 day', 'YYYYMMDD') <= p_tdate) o;
    RETURN QUERY
    -- The closed months, as read above.
    WITH mon AS (
        SELECT o.yyyymm::varchar AS yyyymm, o.lo::varchar AS lo, o.hi::varchar AS hi, o.io_hwm
          FROM unnest(v_closed, v_closed_lo, v_closed_hi, v_hwm) AS o(yyyymm, lo, hi, io_hwm)),
    x AS (
        -- Outbound in the open rest.
        SELECT d.good_code, d.price, sum(d.qty) AS mc_qty, 0::numeric AS gi_qty, 0::numeric AS bon_qty,
               0::numeric AS bp_qty, 0::numeric AS ib_qty, 0::numeric AS st_qty, true AS listed,
               0::numeric AS closed_qty
          FROM public.dx_trx_dtl d
          JOIN public.dx_trx_hdr h ON h.header_id = d.header_id
         WHERE d.pub_code = p_pub_code AND d.trx_date >= v_lo AND d.trx_date <= v_hi
           AND NOT left(d.trx_date, 6) = ANY (v_closed)
           AND (p_in_gb IS NULL OR h.in_gb = p_in_gb)
           AND h.comp_yn = 'Y' AND h.cancel_yn = 'N' AND d.cancel_yn = 'N'
         GROUP BY d.good_code, d.price
        UNION ALL
        -- The donation and head-office parts over the whole period, from those slips alone.
        SELECT d.good_code, d.price, 0, COALESCE(sum(d.qty) FILTER (WHERE h.out_type = '04' OR c.cust_name = '기증출고'), 0),
               COALESCE(sum(d.qty) FILTER (WHERE c.cust_name = '본사출고'), 0), 0, 0, 0, true, 0
          FROM public.dx_trx_hdr h
          JOIN public.dx_cust_mst c ON c.pub_code = h.pub_code AND c.cust_code = h.cust_code
          JOIN public.dx_trx_dtl d ON d.header_id = h.header_id
         WHERE h.pub_code = p_pub_code AND h.trx_date >= p_fdate AND h.trx_date <= p_tdate
           AND (h.out_type = '04' OR c.cust_name IN ('기증출고', '본사출고'))
           AND (p_in_gb IS NULL OR h.in_gb = p_in_gb)
           AND h.comp_yn = 'Y' AND h.cancel_yn = 'N' AND d.cancel_yn = 'N'
         GROUP BY d.good_code, d.price
        UNION ALL
        -- Returns in the open rest.
        SELECT d.good_code, d.price, 0, 0, 0, sum(d.qty), 0, 0, true, 0
          FROM public.dx_ret_dtl d
          JOIN public.dx_ret_hdr h ON h.header_id = d.header_id
         WHERE d.pub_code = p_pub_code AND d.ret_date >= v_lo AND d.ret_date <= v_hi
           AND NOT left(d.ret_date, 6) = ANY (v_closed)
           AND (p_in_gb IS NULL OR h.in_gb = p_in_gb)
           AND h.comp_yn = 'Y' AND h.cancel_yn = 'N' AND d.cancel_yn = 'N'
         GROUP BY d.good_code, d.price
        UNION ALL
        -- The inbound copies in the open rest, what fn_ibgo_qty gives one book at a time.
        SELECT i.good_code, i.price, 0, 0, 0, 0, sum(i.qty), 0, false, 0
          FROM public.dx_stock_io i
         WHERE i.pub_code = p_pub_code AND i.io_date >= v_lo AND i.io_date <= v_hi
           AND NOT left(i.io_date, 6) = ANY (v_closed)
           AND i.measure = 'IPGO' AND (p_in_gb IS NULL OR i.loc_gu = p_in_gb)
         GROUP BY i.good_code, i.price
        UNION ALL
        -- The closed months: their rows with the ledger rows of their dates posted after closing,
        -- netted per month (a book counts as listed where a month leaves copies sent out or
        -- returned).
        SELECT c.good_code, c.price, sum(c.chulgo), 0, 0, sum(c.banpum), sum(c.ipgo), 0, false,
               sum(abs(c.chulgo) + abs(c.banpum))
          FROM (SELECT y.yyyymm, y.good_code, y.price, sum(y.chulgo) AS chulgo, sum(y.banpum) AS banpum,
                       sum(y.ipgo) AS ipgo
                  FROM (SELECT s.yyyymm, s.good_code, s.price, s.chulgo, s.banpum, s.ipgo
                          FROM mon o
                          JOIN public.dx_stock_month s ON s.yyyymm = o.yyyymm AND s.pub_code = p_pub_code
                         WHERE (p_in_gb IS NULL OR s.loc_gu = p_in_gb)
                        UNION ALL
                        SELECT o.yyyymm, i.good_code, i.price,
                               CASE WHEN i.measure = 'CHULGO' THEN i.qty ELSE 0 END,
                               CASE WHEN i.measure = 'BANPUM' THEN i.qty ELSE 0 END,
                               CASE WHEN i.measure = 'IPGO' THEN i.qty ELSE 0 END
                          FROM mon o
                          JOIN public.dx_stock_io i ON i.late AND i.pub_code = p_pub_code AND i.io_id > o.io_hwm
                                                   AND i.io_date >= o.lo AND i.io_date <= o.hi
                         WHERE i.measure IN ('CHULGO', 'BANPUM', 'IPGO')
                           AND (p_in_gb IS NULL OR i.loc_gu = p_in_gb)) y
                 GROUP BY y.yyyymm, y.good_code, y.price) c
         GROUP BY c.good_code, c.price
        UNION ALL
        -- The stock, once for the publisher, over the chosen class (or every class).
        SELECT s.good_code, s.price, 0, 0, 0, 0, 0, s.a_qty_end, false, 0
          FROM pkg_stock_qty.fun_stock_qty(p_pub_code, p_chk_date, p_in_gb) s),
    t AS (
        SELECT x.good_code, x.price, sum(x.mc_qty) AS mc_qty, sum(x.bp_qty) AS bp_qty, sum(x.gi_qty) AS gi_qty,
               sum(x.bon_qty) AS bon_qty, sum(x.st_qty) AS st_qty,
               bool_or(x.listed) OR sum(x.closed_qty) <> 0 AS listed,
               sum(sum(x.ib_qty)) OVER (PARTITION BY x.good_code) AS ib_qty
          FROM x
         GROUP BY x.good_code, x.price)
    SELECT p_pub_code, t.good_code, t.price, g.bar_code, g.convert_code, g.book_name, t.ib_qty,
           t.mc_qty, t.bp_qty, t.mc_qty - t.bp_qty, t.gi_qty, t.bon_qty, t.mc_qty - t.bp_qty - t.gi_qty - t.bon_qty,
           t.st_qty
      FROM t
      JOIN public.dx_good_mst g ON g.pub_code = p_pub_code AND g.good_code = t.good_code
     WHERE t.listed AND public.dx_title_matches(g.book_name, p_book_name)
     ORDER BY t.mc_qty DESC;
END;
$$;

-- The partners behind one book of the sales by book (every list price of it).
CREATE OR REPLACE FUNCTION dx_book_sales_partners(p_pub_code varchar, p_good_code varchar, p_fdate varchar,
                                                  p_tdate varchar, p_in_gb varchar)
    RETURNS TABLE (cust_code varchar, cust_name varchar, mc_qty numeric, mc_amt numeric, bp_qty numeric,
                   bp_amt numeric, sun_qty numeric, sun_amt numeric, gi_qty numeric, bon_qty numeric,
                   real_qty numeric)
    LANGUAGE sql STABLE
AS $$
    WITH moves AS (
        SELECT c.cust_code, c.cust_name, sum(d.qty) AS mc_qty, sum(d.amt) AS mc_amt,
               sum(d.qty) FILTER (WHERE h.out_type = '04' OR c.cust_name = '기증출고') AS gi_qty,
               sum(d.qty) FILTER (WHERE c.cust_name = '본사출고') AS bon_qty,
               0::numeric AS bp_qty, 0::numeric AS bp_amt
          FROM public.dx_trx_hdr h
          JOIN public.dx_trx_dtl d ON d.header_id = h.header_id
          JOIN public.dx_cust_mst c ON c.pub_code = h.pub_code AND c.cust_code = h.cust_code
         WHERE d.pub_code = p_pub_code AND d.good_code = p_good_code AND d.trx_date >= p_fdate
           AND d.trx_date <= p_tdate AND d.cancel_yn = 'N'
           AND h.comp_yn = 'Y' AND h.cancel_yn = 'N' AND (p_in_gb IS NULL OR h.in_gb = p_in_gb)
         GROUP BY c.cust_code, c.cust_name
        UNION ALL
        SELECT c.cust_code, c.cust_name, 0, 0, 0, 0, sum(d.qty), sum(d.amt)
          FROM public.dx_ret_hdr h
          JOIN public.dx_ret_dtl d ON d.header_id = h.header_id
          JOIN public.dx_cust_mst c ON c.pub_code = h.pub_code AND c.cust_code = h.cust_code
         WHERE d.pub_code = p_pub_code AND d.good_code = p_good_code AND d.ret_date >= p_fdate
           AND d.ret_date <= p_tdate AND d.cancel_yn = 'N'
           AND h.comp_yn = 'Y' AND h.cancel_yn = 'N' AND (p_in_gb IS NULL OR h.in_gb = p_in_gb)
         GROUP BY c.cust_code, c.cust_name)
    SELECT x.cust_code, x.cust_name, x.mc_qty, x.mc_amt, x.bp_qty, x.bp_amt, x.mc_qty - x.bp_qty,
           x.mc_amt - x.bp_amt, x.gi_qty, x.bon_qty, x.mc_qty - x.bp_qty - x.gi_qty - x.bon_qty
      FROM (SELECT m.cust_code, m.cust_name, COALESCE(sum(m.mc_qty), 0) AS mc_qty, COALESCE(sum(m.mc_amt), 0) AS mc_amt,
                   COALESCE(sum(m.bp_qty), 0) AS bp_qty, COALESCE(sum(m.bp_amt), 0) AS bp_amt,
                   COALESCE(sum(m.gi_qty), 0) AS gi_qty, COALESCE(sum(m.bon_qty), 0) AS bon_qty
              FROM moves m
             GROUP BY m.cust_code, m.cust_name) x
     ORDER BY x.mc_qty DESC
$$;

-- Returns by book: the returned copies per book and list price of one publisher.
CREATE OR REPLACE FUNCTION dx_book_returns(p_pub_code varchar, p_fdate varchar, p_tdate varchar, p_in_gb varchar,
                                           p_book_name varchar)
    RETURNS TABLE (pub_code varchar, good_code varchar, price numeric, bar_code varchar, convert_code varchar,
                   book_name varchar, mc_qty numeric)
    LANGUAGE sql STABLE
AS $$
    SELECT r.pub_code, r.good_code, r.price, g.bar_code, g.convert_code, g.book_name, r.qty
      FROM (SELECT d.pub_code, d.good_code, d.price, sum(d.qty) AS qty
              FROM public.dx_ret_hdr h
              JOIN public.dx_ret_dtl d ON d.header_id = h.header_id
             WHERE h.pub_code = p_pub_code AND h.ret_date >= p_fdate AND h.ret_date <= p_tdate
               AND (p_in_gb IS NULL OR h.in_gb = p_in_gb)
               AND h.comp_yn = 'Y' AND h.cancel_yn = 'N' AND d.cancel_yn = 'N'
             GROUP BY d.pub_code, d.good_code, d.price) r
      JOIN public.dx_good_mst g ON g.pub_code = r.pub_code AND g.good_code = r.good_code
     WHERE public.dx_title_matches(g.book_name, p_book_name)
     ORDER BY r.qty DESC
$$;

CREATE OR REPLACE FUNCTION dx_book_returns_partners(p_pub_code varchar, p_good_code varchar, p_fdate varchar,
                                                    p_tdate varchar, p_in_gb varchar)
    RETURNS TABLE (cust_code varchar, cust_name varchar, mc_qty numeric)
    LANGUAGE sql STABLE
AS $$
    SELECT c.cust_code, c.cust_name, sum(d.qty)
      FROM public.dx_ret_hdr h
      JOIN public.dx_ret_dtl d ON d.header_id = h.header_id
      JOIN public.dx_cust_mst c ON c.pub_code = h.pub_code AND c.cust_code = h.cust_code
     WHERE d.pub_code = p_pub_code AND d.good_code = p_good_code AND d.ret_date >= p_fdate AND d.ret_date <= p_tdate
       AND d.cancel_yn = 'N' AND h.comp_yn = 'Y' AND h.cancel_yn = 'N' AND (p_in_gb IS NULL OR h.in_gb = p_in_gb)
     GROUP BY c.cust_code, c.cust_name
     ORDER BY sum(d.qty) DESC
$$;

-- Recycling by book: the copies of transfers of type '2' per book and list price.
CREATE OR REPLACE FUNCTION dx_book_recycling(p_pub_code varchar, p_fdate varchar, p_tdate varchar, p_in_gb varchar,
                                             p_book_name varchar)
    RETURNS TABLE (pub_code varchar, good_code varchar, price numeric, bar_code varchar, convert_code varchar,
                   book_name varchar, js_qty numeric)
    LANGUAGE sql STABLE
AS $$
    SELECT r.pub_code, r.good_code, r.price, g.bar_code, g.convert_code, g.book_name, r.qty
      FROM (SELECT d.pub_code, d.good_code, d.price, sum(d.qty) AS qty
              FROM public.dx_move_hdr h
              JOIN public.dx_move_dtl d ON d.header_id = h.header_id
             WHERE h.pub_code = p_pub_code AND h.mov_date >= p_fdate AND h.mov_date <= p_tdate
               AND h.in_gb = p_in_gb AND h.mov_type = '2'
               AND h.comp_yn = 'Y' AND h.cancel_yn = 'N' AND d.cancel_yn = 'N'
             GROUP BY d.pub_code, d.good_code, d.price) r
      JOIN public.dx_good_mst g ON g.pub_code = r.pub_code AND g.good_code = r.good_code
     WHERE public.dx_title_matches(g.book_name, p_book_name)
     ORDER BY r.qty DESC
$$;

-- The days behind one book of the recycling by book, largest first.
CREATE OR REPLACE FUNCTION dx_book_recycling_days(p_pub_code varchar, p_good_code varchar, p_fdate varchar,
                                                  p_tdate varchar, p_in_gb varchar)
    RETURNS TABLE (mov_date varchar, js_qty numeric)
    LANGUAGE sql STABLE
AS $$
    SELECT d.mov_date, sum(d.qty)
      FROM public.dx_move_hdr h
      JOIN public.dx_move_dtl d ON d.header_id = h.header_id
     WHERE d.pub_code = p_pub_code AND d.good_code = p_good_code AND d.mov_date >= p_fdate AND d.mov_date <= p_tdate
       AND d.cancel_yn = 'N' AND h.comp_yn = 'Y' AND h.cancel_yn = 'N' AND h.in_gb = p_in_gb AND h.mov_type = '2'
     GROUP BY d.mov_date
     ORDER BY sum(d.qty) DESC, d.mov_date
$$;

-- Outbound of the logistics warehouse by day for the business group, with a total row
-- (GRP_ID 1): all copies, by distribution class (B hired vehicle, 2 provinces, 1 city), the city
-- copies to partners of distribution class 2 ("볼탄"), and that share of the city and of the city
-- and provinces together.
CREATE OR REPLACE FUNCTION dx_class2_outbound(p_grp_code varchar, p_fdate varchar, p_tdate varchar)
    RETURNS TABLE (trx_date varchar, tqty numeric, ycha numeric, region numeric, dtown numeric, boltan numeric,
                   dtown_rate numeric, velmo_rate numeric, grp_id integer, dtrx_date varchar)
    LANGUAGE sql STABLE
AS $$
    SELECT x.trx_date, x.tqty, x.ycha, x.region, x.dtown, x.boltan,
           CASE WHEN x.boltan = 0 OR x.dtown = 0 THEN 0 ELSE round(x.boltan / x.dtown * 100, 2) END,
           CASE WHEN x.boltan = 0 OR x.dtown + x.region = 0 THEN 0
                ELSE round(x.boltan / (x.dtown + x.region) * 100, 2) END,
           x.grp_id,
           CASE WHEN x.grp_id = 1 THEN '합  계' ELSE substr(public.fn_day_add_dot(x.trx_date), 1, 10) END::varchar
      FROM (SELECT h.trx_date, COALESCE(sum(h.tot_qty), 0) AS tqty,
                   COALESCE(sum(h.tot_qty) FILTER (WHERE h.sal_type = 'B'), 0) AS ycha,
                   COALESCE(sum(h.tot_qty) FILTER (WHERE h.sal_type = '2'), 0) AS region,
                   COALESCE(sum(h.tot_qty) FILTER (WHERE h.sal_type = '1'), 0) AS dtown,
                   COALESCE(sum(h.tot_qty) FILTER (WHERE h.sal_type = '1' AND c.direct_gb = '2'), 0) AS boltan,
                   GROUPING(h.trx_date)::integer AS grp_id
              FROM public.dx_trx_hdr h
              JOIN public.dx_cust_mst c ON c.pub_code = h.pub_code AND c.cust_code = h.cust_code
              JOIN public.dx_pub_mst p ON p.pub_code = h.pub_code
             WHERE h.in_gb = '1' AND h.trx_date >= p_fdate AND h.trx_date <= p_tdate
               AND h.comp_yn = 'Y' AND h.cancel_yn = 'N' AND p.grp_code = p_grp_code
             GROUP BY ROLLUP (h.trx_date)
            -- No total row over no slips: an empty period lists nothing.
            HAVING count(*) > 0) x
$$;

-- The city outbound to partners of distribution class 2 from p_fdate to p_tdate, per publisher
-- and partner, largest first: the breakdown of a day's (or the period's) "볼탄" copies.
CREATE OR REPLACE FUNCTION dx_class2_outbound_partners(p_grp_code varchar, p_fdate varchar, p_tdate varchar)
    RETURNS TABLE (pub_code varchar, pub_name varchar, cust_code varchar, cust_name varchar, tqty numeric,
                   tlump numeric)
    LANGUAGE sql STABLE
AS $$
    SELECT h.pub_code, p.pub_name, c.cust_code, c.cust_name, COALESCE(sum(h.tot_qty), 0), COALESCE(sum(h.lump), 0)
      FROM public.dx_trx_hdr h
      JOIN public.dx_cust_mst c ON c.pub_code = h.pub_code AND c.cust_code = h.cust_code
      JOIN public.dx_pub_mst p ON p.pub_code = h.pub_code
     WHERE h.in_gb = '1' AND h.trx_date >= p_fdate AND h.trx_date <= p_tdate AND h.sal_type = '1'
       AND c.direct_gb = '2' AND h.comp_yn = 'Y' AND h.cancel_yn = 'N' AND p.grp_code = p_grp_code
     GROUP BY h.pub_code, p.pub_name, c.cust_code, c.cust_name
     ORDER BY sum(h.tot_qty) DESC NULLS LAST
$$;

-- ---- period document lists --------------------------------------------------------------------

-- Return lines of a period, with the converted copies rounded up.
CREATE OR REPLACE FUNCTION dx_period_returns(p_grp_code varchar, p_pub_code varchar, p_fdate varchar,
                                             p_tdate varchar, p_in_gb varchar, p_cust_name varchar,
                                             p_book_name varchar)
    RETURNS TABLE (ret_date varchar, line_num varchar, good_code varchar, price numeric, qty numeric,
                   out_rate numeric, amt numeric, bigo varchar, ret_num varchar, inv_date varchar,
                   comments varchar, pub_code varchar, bar_code varchar, book_name varchar, convert_code varchar,
                   pub_name varchar, cust_name varchar, hqty numeric)
    LANGUAGE sql STABLE
AS $$
    SELECT d.ret_date, d.line_num, d.good_code, d.price, d.qty, d.out_rate, d.amt, d.bigo, h.ret_num, h.inv_date,
           h.comments, h.pub_code, g.bar_code, g.book_name, g.convert_code, p.pub_name, c.cust_name,
           ceil(d.qty * fn_hwan_cnt(g.change_num))
      FROM public.dx_ret_hdr h
      JOIN public.dx_ret_dtl d ON d.header_id = h.header_id
      JOIN public.dx_good_mst g ON g.pub_code = h.pub_code AND g.good_code = d.good_code
      JOIN public.dx_pub_mst p ON p.pub_code = h.pub_code
      JOIN public.dx_cust_mst c ON c.pub_code = h.pub_code AND c.cust_code = h.cust_code
     WHERE h.ret_date >= p_fdate AND h.ret_date <= p_tdate
       AND h.comp_yn = 'Y' AND h.cancel_yn = 'N' AND d.cancel_yn = 'N' AND p.grp_code = p_grp_code
       AND (p_in_gb IS NULL OR h.in_gb = p_in_gb)
       AND (p_cust_name IS NULL OR c.cust_name LIKE concat('%', p_cust_name, '%'))
       AND public.dx_title_matches(g.book_name, p_book_name)
       AND (p_pub_code IS NULL OR h.pub_code = p_pub_code)
$$;

-- Inbound receipt lines of a period, with the converted copies rounded to the nearest copy.
CREATE OR REPLACE FUNCTION dx_period_inbound(p_grp_code varchar, p_pub_code varchar, p_fdate varchar,
                                             p_tdate varchar, p_in_gb varchar, p_in_type varchar,
                                             p_book_name varchar)
    RETURNS TABLE (trx_date varchar, rcv_num varchar, line_num varchar, good_code varchar, price numeric,
                   qty numeric, amt numeric, type_name varchar, bar_code varchar, book_name varchar,
                   rele_loc varchar, comments varchar, pub_code varchar, pub_name varchar, hwan_cnt numeric,
                   hwan_qty numeric)
    LANGUAGE sql STABLE
AS $$
    SELECT d.trx_date, d.rcv_num, d.line_num, d.good_code, d.price, d.qty, d.amt,
           substr(public.fn_lookup_name('IN_TYPE', h.in_type, '2'), 1, 10)::varchar,
           g.bar_code, g.book_name, g.rele_loc, h.comments, h.pub_code, p.pub_name, fn_hwan_cnt(g.change_num),
           round(d.qty * fn_hwan_cnt(g.change_num))
      FROM public.po_rcv_hdr h
      JOIN public.po_rcv_trx d ON d.pub_code = h.pub_code AND d.trx_date = h.trx_date AND d.rcv_num = h.rcv_num
      JOIN public.dx_good_mst g ON g.pub_code = h.pub_code AND g.good_code = d.good_code
      JOIN public.dx_pub_mst p ON p.pub_code = h.pub_code
     WHERE h.trx_date >= p_fdate AND h.trx_date <= p_tdate
       AND h.comp_yn = 'Y' AND h.cancel_yn = 'N' AND d.cancel_yn = 'N' AND p.grp_code = p_grp_code
       AND (p_in_gb IS NULL OR h.in_gb = p_in_gb)
       AND (p_in_type IS NULL OR h.in_type = p_in_type)
       AND public.dx_title_matches(g.book_name, p_book_name)
       AND (p_pub_code IS NULL OR h.pub_code = p_pub_code)
$$;

-- Outbound lines of the logistics warehouse recorded as deleted ('D', the line now cancelled) or
-- changed ('U', the line still live) in a period: the values before, the line's reason and its
-- values now. The slip's confirmation does not matter.
CREATE OR REPLACE FUNCTION dx_slip_line_changes(p_grp_code varchar, p_pub_code varchar, p_fdate varchar,
                                                p_tdate varchar, p_gub varchar)
    RETURNS TABLE (pub_code varchar, trx_date varchar, trx_num varchar, line_num varchar, good_code varchar,
                   price numeric, qty numeric, out_rate numeric, amt numeric, bar_code varchar, book_name varchar,
                   cust_name varchar, pub_name varchar, cancel_reason varchar, r_qty numeric, r_out_rate numeric,
                   r_amt numeric)
    LANGUAGE sql STABLE
AS $$
    SELECT x.pub_code, x.trx_date, x.trx_num, x.line_num, x.good_code, x.price, x.qty, x.out_rate, x.amt,
           g.bar_code, g.book_name, c.cust_name, p.pub_name, d.cancel_reason, d.qty, d.out_rate, d.amt
      FROM public.dx_trx_dtl_delete x
      JOIN public.dx_trx_dtl d ON d.header_id = x.header_id AND d.line_num = x.line_num
      JOIN public.dx_trx_hdr h ON h.header_id = x.header_id
      JOIN public.dx_cust_mst c ON c.pub_code = x.pub_code AND c.cust_code = h.cust_code
      JOIN public.dx_pub_mst p ON p.pub_code = x.pub_code
      JOIN public.dx_good_mst g ON g.pub_code = x.pub_code AND g.good_code = x.good_code
     WHERE x.seq_gub = p_gub AND x.trx_date >= p_fdate AND x.trx_date <= p_tdate
       AND d.cancel_yn = CASE p_gub WHEN 'D' THEN 'Y' ELSE 'N' END
       AND h.in_gb = '1' AND p.grp_code = p_grp_code
       AND (p_pub_code IS NULL OR x.pub_code = p_pub_code)
$$;

-- The publishers of the business group in use, the logistics firm itself aside, without a
-- confirmed, live outbound slip of the logistics warehouse on p_date; by name.
CREATE OR REPLACE FUNCTION dx_pubs_without_orders(p_grp_code varchar, p_date varchar)
    RETURNS TABLE (pub_code varchar, pub_name varchar, tel_num1 varchar)
    LANGUAGE sql STABLE
AS $$
    SELECT p.pub_code, p.pub_name, p.tel_num1
      FROM public.dx_pub_mst p
     WHERE p.grp_code = p_grp_code AND p.use_yn = 'Y' AND p.dist_yn = 'N'
       AND NOT EXISTS (SELECT 1 FROM public.dx_trx_hdr h
                        WHERE h.pub_code = p.pub_code AND h.trx_date = p_date AND h.in_gb = '1'
                          AND h.comp_yn = 'Y' AND h.cancel_yn = 'N')
     ORDER BY p.pub_name, p.pub_code
$$;

-- Recycling lines (transfers of type '2') of a period in one warehouse class.
CREATE OR REPLACE FUNCTION dx_period_recycling(p_grp_code varchar, p_pub_code varchar, p_fdate varchar,
                                               p_tdate varchar, p_in_gb varchar, p_book_name varchar)
    RETURNS TABLE (mov_date varchar, line_num varchar, good_code varchar, price numeric, qty numeric,
                   mov_num varchar, comments varchar, pub_code varchar, bar_code varchar, book_name varchar,
                   convert_code varchar, pub_name varchar, hqty numeric)
    LANGUAGE sql STABLE
AS $$
    SELECT d.mov_date, d.line_num, d.good_code, d.price, d.qty, h.mov_num, h.comments, h.pub_code, g.bar_code,
           g.book_name, g.convert_code, p.pub_name, ceil(d.qty * fn_hwan_cnt(g.change_num))
      FROM public.dx_move_hdr h
      JOIN public.dx_move_dtl d ON d.header_id = h.header_id
      JOIN public.dx_good_mst g ON g.pub_code = h.pub_code AND g.good_code = d.good_code
      JOIN public.dx_pub_mst p ON p.pub_code = h.pub_code
     WHERE h.mov_date >= p_fdate AND h.mov_date <= p_tdate AND h.mov_type = '2' AND h.in_gb = p_in_gb
       AND h.comp_yn = 'Y' AND h.cancel_yn = 'N' AND d.cancel_yn = 'N' AND p.grp_code = p_grp_code
       AND public.dx_title_matches(g.book_name, p_book_name)
       AND (p_pub_code IS NULL OR h.pub_code = p_pub_code)
$$;

-- Wrapping lines of a period in one warehouse class.
CREATE OR REPLACE FUNCTION dx_period_wrapping(p_grp_code varchar, p_pub_code varchar, p_fdate varchar,
                                              p_tdate varchar, p_in_gb varchar, p_book_name varchar)
    RETURNS TABLE (trx_date varchar, line_num varchar, good_code varchar, price numeric, qty numeric,
                   trx_num varchar, comments varchar, pub_code varchar, bar_code varchar, book_name varchar,
                   convert_code varchar, pub_name varchar, hqty numeric)
    LANGUAGE sql STABLE
AS $$
    SELECT d.trx_date, d.line_num, d.good_code, d.price, d.qty, h.trx_num, h.comments, h.pub_code, g.bar_code,
           g.book_name, g.convert_code, p.pub_name, ceil(d.qty * fn_hwan_cnt(g.change_num))
      FROM public.dx_rapp_hdr h
      JOIN public.dx_rapp_dtl d ON d.header_id = h.header_id
      JOIN public.dx_good_mst g ON g.pub_code = h.pub_code AND g.good_code = d.good_code
      JOIN public.dx_pub_mst p ON p.pub_code = h.pub_code
     WHERE h.trx_date >= p_fdate AND h.trx_date <= p_tdate AND h.in_gb = p_in_gb
       AND h.comp_yn = 'Y' AND h.cancel_yn = 'N' AND d.cancel_yn = 'N' AND p.grp_code = p_grp_code
       AND public.dx_title_matches(g.book_name, p_book_name)
       AND (p_pub_code IS NULL OR h.pub_code = p_pub_code)
$$;

-- ---- one book by partner ----------------------------------------------------------------------

-- One book's sales of a period per partner, sale date, list price and outbound rate, with a
-- subtotal per partner ("소 계", GRP1 1) and a grand total ("총 계", GRP 1); the partner's code
-- and name on its earliest row only. By partner name, each partner's rows by date, then its
-- subtotal, the grand total last.
CREATE OR REPLACE FUNCTION dx_book_partner_sales(p_pub_code varchar, p_good_code varchar, p_fdate varchar,
                                                 p_tdate varchar, p_in_gb varchar)
    RETURNS TABLE (cust_code varchar, cust_name varchar, trx_date varchar, price numeric, out_rate numeric,
                   tqty numeric, tamt numeric, grp integer, grp1 integer, r_cnt bigint, dtrx_date varchar,
                   dcust_code varchar, dcust_name varchar)
    LANGUAGE sql STABLE
AS $$
    SELECT y.cust_code, y.cust_name, y.trx_date, y.price, y.out_rate, y.tqty, y.tamt, y.grp, y.grp1, y.r_cnt,
           CASE WHEN y.grp = 1 THEN '총 계' WHEN y.grp1 = 1 THEN '소 계'
                ELSE substr(public.fn_day_add_dot(y.trx_date), 1, 10) END::varchar,
           CASE WHEN y.r_cnt = 1 AND y.grp1 = 0 THEN y.cust_code END,
           CASE WHEN y.r_cnt = 1 AND y.grp1 = 0 THEN y.cust_name END
      FROM (SELECT x.*,
                   row_number() OVER (PARTITION BY x.cust_code, x.cust_name
                                      ORDER BY x.grp1, x.trx_date, x.price, x.out_rate) AS r_cnt
              FROM (SELECT c.cust_code, c.cust_name, d.trx_date, d.price, d.out_rate, sum(d.qty) AS tqty,
                           sum(d.amt) AS tamt, GROUPING(c.cust_code)::integer AS grp,
                           GROUPING(d.trx_date)::integer AS grp1
                      FROM public.dx_trx_dtl d
                      JOIN public.dx_trx_hdr h ON h.header_id = d.header_id
                      JOIN public.dx_cust_mst c ON c.pub_code = h.pub_code AND c.cust_code = h.cust_code
                     WHERE d.pub_code = p_pub_code AND d.good_code = p_good_code AND d.trx_date >= p_fdate
                       AND d.trx_date <= p_tdate AND d.cancel_yn = 'N'
                       AND h.comp_yn = 'Y' AND h.cancel_yn = 'N' AND (p_in_gb IS NULL OR h.in_gb = p_in_gb)
                     GROUP BY ROLLUP ((c.cust_code, c.cust_name), (d.trx_date, d.price, d.out_rate))
                    -- No total row over no sales: an empty period lists nothing.
                    HAVING count(*) > 0) x) y
     ORDER BY y.grp, y.cust_name, y.cust_code, y.grp1, y.trx_date, y.price, y.out_rate
$$;

-- ---- outbound ranking -------------------------------------------------------------------------

-- The books of one publisher ranked by the copies sent out in a period (per book and list price;
-- ranks 1, 2, 3 ... without gaps, equal quantities in no fixed order), the first p_sunbun ranks
-- with their amounts, list-price amounts, discount, returns and share of the publisher's outbound,
-- and on every row the period totals over all groups, ranked or not. A group whose book is
-- missing from the master keeps its rank number and stays in the totals.
CREATE OR REPLACE FUNCTION dx_outbound_ranking(p_pub_code varchar, p_fdate varchar, p_tdate varchar,
                                               p_loc_gu varchar, p_sunbun integer)
    RETURNS TABLE (sunbun bigint, pub_code varchar, good_code varchar, bar_code varchar, book_name varchar,
                   price numeric, sale_rate numeric, mc_qty numeric, mc_amt numeric, mc_price numeric,
                   sub_amt numeric, disp_rate numeric, bp_qty numeric, bp_amt numeric, tmc_qty numeric,
                   tmc_amt numeric, tmc_price numeric, tbp_qty numeric, tbp_amt numeric, tsub_amt numeric)
    LANGUAGE sql STABLE
AS $$
    SELECT r.sunbun, r.pub_code, r.good_code, g.bar_code, g.book_name, r.price,
           CASE WHEN r.mc_qty = 0 OR r.tmc_qty = 0 THEN 0 ELSE round(r.mc_qty / r.tmc_qty * 100, 3) END,
           r.mc_qty, r.mc_amt, r.mc_price, r.sub_amt,
           CASE WHEN r.sub_amt = 0 OR r.mc_price = 0 THEN 0 ELSE round(r.sub_amt / r.mc_price * 100, 2) END,
           r.bp_qty, r.bp_amt, r.tmc_qty, r.tmc_amt, r.tmc_price, r.tbp_qty, r.tbp_amt, r.tsub_amt
      FROM (SELECT s.*, s.mc_price - s.mc_amt AS sub_amt,
                   row_number() OVER (ORDER BY s.mc_qty DESC) AS sunbun,
                   sum(s.mc_qty) OVER () AS tmc_qty, sum(s.mc_amt) OVER () AS tmc_amt,
                   sum(s.mc_price) OVER () AS tmc_price, sum(s.bp_qty) OVER () AS tbp_qty,
                   sum(s.bp_amt) OVER () AS tbp_amt, sum(s.mc_price - s.mc_amt) OVER () AS tsub_amt
              FROM (SELECT i.pub_code, i.good_code, i.price,
                           COALESCE(sum(-i.qty) FILTER (WHERE i.trx_type_id = '02'), 0) AS mc_qty,
                           COALESCE(sum(-i.amt) FILTER (WHERE i.trx_type_id = '02'), 0) AS mc_amt,
                           COALESCE(sum(-(i.price * i.qty)) FILTER (WHERE i.trx_type_id = '02'), 0) AS mc_price,
                           COALESCE(sum(i.qty) FILTER (WHERE i.trx_type_id = '03'), 0) AS bp_qty,
                           COALESCE(sum(i.amt) FILTER (WHERE i.trx_type_id = '03'), 0) AS bp_amt
                      FROM public.io_trx_dtl_all i
                     WHERE i.pub_code = p_pub_code AND i.trx_date >= p_fdate AND i.trx_date <= p_tdate
                       AND (p_loc_gu IS NULL OR i.loc_gu = p_loc_gu)
                     GROUP BY i.pub_code, i.good_code, i.price) s) r
      JOIN public.dx_good_mst g ON g.pub_code = r.pub_code AND g.good_code = r.good_code
     WHERE r.sunbun <= p_sunbun
     ORDER BY r.sunbun
$$;
