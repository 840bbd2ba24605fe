-- What the stock inquiries read: the book view of the warehouses other than the logistics one,
-- the receipts and issues of a publisher's books over a period (by day, by period, by document),
-- the partners behind a day's outbound and returns, and the guard on the racks of a book.
-- The table functions are plain SQL without settings, so that they fold into the caller's
-- statement and its bound values reach the ledger's indexes (but for the by-day inquiry, which
-- reads the closed month first; see there); they run with the caller's rights, so the row
-- policies decide what a publisher's user gets, whatever code it passes.

-- The book view of every warehouse class but the logistics one: the same rows and columns as
-- DX_GOOD_MST_OFFICE_V, under the name the stock inquiry reads.
CREATE OR REPLACE VIEW dx_good_mst_view2 WITH (security_invoker = true) AS
SELECT v.good_code, v.bar_code, v.convert_code, v.book_name, v.pub_name, v.price, v.bunch_num, v.qty_a, v.qty_b,
       v.qty_d, v.rele_loc, v.tax_yn, v.series_code, v.use_yn, v.grp_code, v.pub_code, v.author, v.change_num
  FROM dx_good_mst_office_v v;

-- Movements of a publisher's books in one warehouse class from p_fdate to p_tdate (days
-- inclusive), one row per book, price, day and document, with the stock at the start of p_fdate
-- as a row of its own dated the day before (no document). p_codes NULL: every book. Only
-- confirmed documents are in the ledger (taking a confirmation back writes the reversal), so a
-- document whose movements add up to nothing is left out. Disposal planning moves no stock class.
-- The stock of chosen books comes from fun_stock_qty_books, whose small statements are planned
-- once per session, rather than from the general stock function filtered afterwards.
CREATE OR REPLACE FUNCTION dx_book_moves(p_pub_code varchar, p_loc_gu varchar, p_fdate varchar, p_tdate varchar,
                                         p_codes varchar[])
    RETURNS TABLE (loc_gu varchar, pub_code varchar, good_code varchar, price numeric, trx_date varchar,
                   header_id varchar, a_qty_pre numeric, b_qty_pre numeric, c_qty_pre numeric, ipgo numeric,
                   chulgo numeric, banpum numeric, mov_gba numeric, mov_gbb numeric, mov_gbc_a numeric,
                   mov_gbc_b numeric, mov_chul numeric, a_qty_cnt numeric, b_qty_cnt numeric, amt numeric)
    LANGUAGE sql STABLE
AS $$
    SELECT s.loc_gu, s.pub_code, s.good_code, s.price,
           to_char(to_date(p_fdate, 'YYYYMMDD') - 1, 'YYYYMMDD')::varchar, NULL::varchar,
           s.a_qty_end, s.b_qty_end, s.c_qty_end, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0
      FROM pkg_stock_qty.fun_stock_qty(p_pub_code, p_fdate, p_loc_gu) s
     WHERE p_codes IS NULL
    UNION ALL
    SELECT s.loc_gu, s.pub_code, s.good_code, s.price,
           to_char(to_date(p_fdate, 'YYYYMMDD') - 1, 'YYYYMMDD')::varchar, NULL::varchar,
           s.a_qty_end, s.b_qty_end, s.c_qty_end, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0
      FROM pkg_stock_qty.fun_stock_qty_books(p_pub_code, p_fdate, p_loc_gu, p_codes) s
     WHERE p_codes IS NOT NULL
    UNION ALL
    SELECT i.loc_gu, i.pub_code, i.good_code, i.price, i.io_date, i.header_id, 0, 0, 0,
           COALESCE(sum(i.qty) FILTER (WHERE i.measure = 'IPGO'), 0),
           COALESCE(sum(i.qty) FILTER (WHERE i.measure = 'CHULGO'), 0),
           COALESCE(sum(i.qty) FILTER (WHERE i.measure = 'BANPUM'), 0),
           COALESCE(sum(i.qty) FILTER (WHERE i.measure = 'MOV_GBA'), 0),
           COALESCE(sum(i.qty) FILTER (WHERE i.measure = 'MOV_GBB'), 0),
           COALESCE(sum(i.qty) FILTER (WHERE i.measure = 'MOV_GBC_A'), 0),
           COALESCE(sum(i.qty) FILTER (WHERE i.measure = 'MOV_GBC_B'), 0),
           COALESCE(sum(i.qty) FILTER (WHERE i.measure = 'MOV_CHUL'), 0),
           COALESCE(sum(i.qty) FILTER (WHERE i.measure = 'A_QTY_CNT'), 0),
           COALESCE(sum(i.qty) FILTER (WHERE i.measure = 'B_QTY_CNT'), 0),
           sum(i.amt)
      FROM public.dx_stock_io i
     WHERE i.pub_code = p_pub_code AND i.loc_gu = p_loc_gu AND i.io_date >= p_fdate AND i.io_date <= p_tdate
       AND i.measure <> 'PYEGI' AND (p_codes IS NULL OR i.good_code = ANY (p_codes))
     GROUP BY i.loc_gu, i.pub_code, i.good_code, i.price, i.io_date, i.header_id, i.measure
    HAVING sum(i.qty) <> 0 OR sum(i.amt) <> 0
$$;

-- The days of DX_BOOK_STOCK_DAYS for chosen books (p_codes) of one class after a closed stock
-- month p_month with the high-water mark p_hwm of its closing: the carry-over from the month's
-- rows, the rows written late into it and the ledger after it up to the period, then the period's
-- days. The same rows and figures as the stock function and DX_BOOK_MOVES give for a date after a
-- closed month. Its one statement has every bound as a parameter and a condition on the books the
-- ledger's index takes, so it is planned once per session (a generic plan) and not at each search.
-- It runs with the caller's rights: a month or mark passed by hand reads no row the caller could
-- not read anyway.
CREATE OR REPLACE FUNCTION dx_book_stock_days_after(p_pub_code varchar, p_loc_gu varchar, p_fdate varchar,
                                                    p_tdate varchar, p_codes varchar[], p_use_yn varchar,
                                                    p_month varchar, p_hwm bigint)
    RETURNS TABLE (pub_code varchar, loc_gu varchar, good_code varchar, price numeric, trx_date varchar,
                   bar_code varchar, book_name varchar, a_qty_pre numeric, b_qty_pre numeric, c_qty_pre numeric,
                   ipgo numeric, chulgo numeric, banpum numeric, heasong numeric, mov_gba numeric, mov_gbb numeric,
                   mov_gbc_a numeric, mov_gbc_b numeric, mov_chul numeric, a_qty_cnt numeric, b_qty_cnt numeric,
                   a_qty_end numeric, b_qty_end numeric, c_qty_end numeric, r_cnt bigint, da_qty_end numeric,
                   db_qty_end numeric, dbar_code varchar, dbook_name varchar, dprice numeric, dtrx_date varchar)
    LANGUAGE plpgsql STABLE
    SET plan_cache_mode = force_generic_plan
AS $$
DECLARE
    v_pre varchar := to_char(to_date(p_fdate, 'YYYYMMDD') - 1, 'YYYYMMDD');
    v_end varchar := p_month || '99';
BEGIN
    RETURN QUERY
    WITH io AS (
        -- The ledger after the closed month through the period's end: before the period summed
        -- per book and price with each class's sign, in it per day, document and measure (a
        -- document whose movements add up to nothing is left out; disposal planning moves no
        -- class).
        SELECT i.loc_gu, i.good_code, i.price, i.io_date < p_fdate AS pre,
               CASE WHEN i.io_date < p_fdate THEN v_pre ELSE i.io_date END AS d,
               CASE WHEN i.io_date < p_fdate THEN NULL ELSE i.header_id END AS hid,
               CASE WHEN i.io_date < p_fdate THEN NULL ELSE i.measure END AS measure,
               sum(i.qty * m.a_sign) AS a, sum(i.qty * m.b_sign) AS b, sum(i.qty * m.c_sign) AS c,
               sum(i.qty) AS qty, sum(i.amt) AS amt
          FROM public.dx_stock_io i
          JOIN public.dx_stock_measure m ON m.measure = i.measure
         WHERE i.pub_code = p_pub_code AND i.loc_gu = p_loc_gu AND i.io_date > v_end
           AND i.io_date <= p_tdate AND i.good_code = ANY (p_codes)
           AND (i.io_date < p_fdate OR i.measure <> 'PYEGI')
         GROUP BY 1, 2, 3, 4, 5, 6, 7),
    x AS (
        -- The carry-over: the closed month, the rows written late into it, the ledger after it.
        SELECT s.loc_gu, s.good_code, s.price, v_pre AS d, s.a_qty_end AS a_pre, s.b_qty_end AS b_pre,
               s.c_qty_end AS c_pre, NULL::varchar AS measure, 0::numeric AS qty
          FROM public.dx_stock_month s
         WHERE s.yyyymm = p_month AND s.pub_code = p_pub_code AND s.loc_gu = p_loc_gu
           AND s.good_code = ANY (p_codes)
        UNION ALL
        SELECT i.loc_gu, i.good_code, i.price, v_pre, i.qty * m.a_sign, i.qty * m.b_sign, i.qty * m.c_sign, NULL, 0
          FROM public.dx_stock_io i
          JOIN public.dx_stock_measure m ON m.measure = i.measure
         WHERE i.late AND i.io_id > p_hwm AND i.io_date <= v_end AND i.pub_code = p_pub_code
           AND i.loc_gu = p_loc_gu AND i.good_code = ANY (p_codes)
        UNION ALL
        SELECT io.loc_gu, io.good_code, io.price, io.d, io.a, io.b, io.c, NULL, 0 FROM io WHERE io.pre
        UNION ALL
        -- The period's movements.
        SELECT io.loc_gu, io.good_code, io.price, io.d, 0, 0, 0, io.measure, io.qty
          FROM io WHERE NOT io.pre AND (io.qty <> 0 OR io.amt <> 0)),
    y AS (
        -- Per book, price and day; the carry-over only where a class is not 0.
        SELECT x.loc_gu, x.good_code, x.price, x.d,
               sum(x.a_pre) AS a_pre, sum(x.b_pre) AS b_pre, sum(x.c_pre) AS c_pre,
               COALESCE(sum(x.qty) FILTER (WHERE x.measure = 'IPGO'), 0) AS ipgo,
               COALESCE(sum(x.qty) FILTER (WHERE x.measure = 'CHULGO'), 0) AS chulgo,
               COALESCE(sum(x.qty) FILTER (WHERE x.measure = 'BANPUM'), 0) AS banpum,
               COALESCE(sum(x.qty) FILTER (WHERE x.measure = 'MOV_GBA'), 0) AS mov_gba,
               COALESCE(sum(x.qty) FILTER (WHERE x.measure = 'MOV_GBB'), 0) AS mov_gbb,
               COALESCE(sum(x.qty) FILTER (WHERE x.measure = 'MOV_GBC_A'), 0) AS mov_gbc_a,
               COALESCE(sum(x.qty) FILTER (WHERE x.measure = 'MOV_GBC_B'), 0) AS mov_gbc_b,
               COALESCE(sum(x.qty) FILTER (WHERE x.measure = 'MOV_CHUL'), 0) AS mov_chul,
               COALESCE(sum(x.qty) FILTER (WHERE x.measure = 'A_QTY_CNT'), 0) AS a_qty_cnt,
               COALESCE(sum(x.qty) FILTER (WHERE x.measure = 'B_QTY_CNT'), 0) AS b_qty_cnt
          FROM x
         GROUP BY x.loc_gu, x.good_code, x.price, x.d
        HAVING x.d <> v_pre OR sum(x.a_pre) <> 0 OR sum(x.b_pre) <> 0 OR sum(x.c_pre) <> 0),
    z AS (
        SELECT y.*,
               y.a_pre + y.ipgo + y.mov_gbb + y.a_qty_cnt - y.chulgo - y.mov_gba - y.mov_gbc_a AS a_end,
               y.b_pre + y.banpum + y.mov_gba + y.b_qty_cnt - y.mov_chul - y.mov_gbb - y.mov_gbc_b AS b_end,
               y.c_pre + y.mov_gbc_a + y.mov_gbc_b AS c_end
          FROM y),
    -- The titles joined before the running sums: a book's title is the same on all its rows, so
    -- one sort serves the sums and the screen's order (title, book, price, day), and the screen's
    -- own ORDER BY finds the rows in order.
    w AS (
        SELECT z.*, g.bar_code, g.book_name,
               row_number() OVER v AS r_cnt, sum(z.a_end) OVER v AS da_end, sum(z.b_end) OVER v AS db_end
          FROM z
          JOIN public.dx_good_mst g ON g.pub_code = p_pub_code AND g.good_code = z.good_code
         WHERE p_use_yn IS DISTINCT FROM 'Y' OR g.use_yn = 'Y'
        WINDOW v AS (PARTITION BY g.book_name, z.good_code, z.price, z.loc_gu ORDER BY z.d
                     ROWS BETWEEN UNBOUNDED PRECEDING AND CURRENT ROW))
    SELECT p_pub_code, w.loc_gu, w.good_code, w.price, w.d, w.bar_code, w.book_name,
           w.a_pre, w.b_pre, w.c_pre, w.ipgo, w.chulgo, w.banpum, 0::numeric, w.mov_gba, w.mov_gbb,
           w.mov_gbc_a, w.mov_gbc_b, w.mov_chul, w.a_qty_cnt, w.b_qty_cnt, w.a_end, w.b_end, w.c_end,
           w.r_cnt, w.da_end, w.db_end,
           CASE WHEN w.r_cnt = 1 THEN w.bar_code END::varchar,
           CASE WHEN w.r_cnt = 1 THEN w.book_name END::varchar,
           CASE WHEN w.r_cnt = 1 THEN w.price ELSE 0 END,
           substr(public.fn_day_add_dot(w.d), 1, 10)::varchar
      FROM w
     ORDER BY w.book_name, w.good_code, w.price, w.loc_gu, w.d;
END;
$$;

-- Receipts and issues by book and day: the carry-over and the day's movements of each book and
-- price, the day's net change of each class (the carry-over itself on its row), the row's number
-- within its book, price and warehouse in day order, and the stock at the end of each day.
-- p_use_yn 'Y' leaves out books not in use. Books missing from the master drop out. The days are
-- grouped and numbered over the codes alone, and the titles joined after: a book's rows stand or
-- fall together, so the running stock is the same, and the sorts carry no titles.
-- The screen asks it at every search for chosen books: it reads the latest closed stock month
-- before the period first and then the days from that month on (dx_book_stock_days_after). With
-- no closed month before the period, no class or every book asked for, the stock function
-- (pkg_stock_qty.fun_stock_qty, or fun_stock_qty_books for chosen books) and DX_BOOK_MOVES give
-- the figures; folded into one statement they plan every way to the stock, which took longer at
-- each search than the search itself runs. It runs with the caller's rights, so the row policies
-- apply to every table it reads; as a STABLE function all its statements read the calling
-- statement's snapshot, so a closing that commits between the two reads is seen by neither.
CREATE OR REPLACE FUNCTION dx_book_stock_days(p_pub_code varchar, p_loc_gu varchar, p_fdate varchar,
                                              p_tdate varchar, p_codes varchar[], p_use_yn varchar)
    RETURNS TABLE (pub_code varchar, loc_gu varchar, good_code varchar, price numeric, trx_date varchar,
                   bar_code varchar, book_name varchar, a_qty_pre numeric, b_qty_pre numeric, c_qty_pre numeric,
                   ipgo numeric, chulgo numeric, banpum numeric, heasong numeric, mov_gba numeric, mov_gbb numeric,
                   mov_gbc_a numeric, mov_gbc_b numeric, mov_chul numeric, a_qty_cnt numeric, b_qty_cnt numeric,
                   a_qty_end numeric, b_qty_end numeric, c_qty_end numeric, r_cnt bigint, da_qty_end numeric,
                   db_qty_end numeric, dbar_code varchar, dbook_name varchar, dprice numeric, dtrx_date varchar)
    LANGUAGE plpgsql STABLE
AS $$
DECLARE
    v_month varchar;
    v_hwm bigint;
BEGIN
    SELECT r.yyyymm, r.io_hwm INTO v_month, v_hwm
      FROM public.dx_stock_month_run r
     WHERE r.pub_code = p_pub_code AND r.yyyymm < substr(p_fdate, 1, 6)
     ORDER BY r.yyyymm DESC
     LIMIT 1;
    IF v_month IS NULL OR p_loc_gu IS NULL OR p_codes IS NULL THEN
        RETURN QUERY
        SELECT d.pub_code, d.loc_gu, d.good_code, d.price, d.trx_date, g.bar_code, g.book_name,
               d.a_qty_pre, d.b_qty_pre, d.c_qty_pre, d.ipgo, d.chulgo, d.banpum, 0::numeric, d.mov_gba, d.mov_gbb,
               d.mov_gbc_a, d.mov_gbc_b, d.mov_chul, d.a_qty_cnt, d.b_qty_cnt, d.a_qty_end, d.b_qty_end, d.c_qty_end,
               d.r_cnt, d.da_qty_end, d.db_qty_end,
               CASE WHEN d.r_cnt = 1 THEN g.bar_code END::varchar,
               CASE WHEN d.r_cnt = 1 THEN g.book_name END::varchar,
               CASE WHEN d.r_cnt = 1 THEN d.price ELSE 0 END,
               substr(public.fn_day_add_dot(d.trx_date), 1, 10)::varchar
          FROM (SELECT m.pub_code, m.loc_gu, m.good_code, m.price, m.trx_date,
                       sum(m.a_qty_pre) AS a_qty_pre, sum(m.b_qty_pre) AS b_qty_pre, sum(m.c_qty_pre) AS c_qty_pre,
                       sum(m.ipgo) AS ipgo, sum(m.chulgo) AS chulgo, sum(m.banpum) AS banpum,
                       sum(m.mov_gba) AS mov_gba, sum(m.mov_gbb) AS mov_gbb, sum(m.mov_gbc_a) AS mov_gbc_a,
                       sum(m.mov_gbc_b) AS mov_gbc_b, sum(m.mov_chul) AS mov_chul,
                       sum(m.a_qty_cnt) AS a_qty_cnt, sum(m.b_qty_cnt) AS b_qty_cnt,
                       sum(m.a_qty_pre + m.ipgo + m.mov_gbb + m.a_qty_cnt - m.chulgo - m.mov_gba - m.mov_gbc_a)
                           AS a_qty_end,
                       sum(m.b_qty_pre + m.banpum + m.mov_gba + m.b_qty_cnt - m.mov_chul - m.mov_gbb - m.mov_gbc_b)
                           AS b_qty_end,
                       sum(m.c_qty_pre + m.mov_gbc_a + m.mov_gbc_b) AS c_qty_end,
                       row_number() OVER w AS r_cnt,
                       sum(sum(m.a_qty_pre + m.ipgo + m.mov_gbb + m.a_qty_cnt - m.chulgo - m.mov_gba - m.mov_gbc_a))
                           OVER w AS da_qty_end,
                       sum(sum(m.b_qty_pre + m.banpum + m.mov_gba + m.b_qty_cnt - m.mov_chul - m.mov_gbb - m.mov_gbc_b))
                           OVER w AS db_qty_end
                  FROM public.dx_book_moves(p_pub_code, p_loc_gu, p_fdate, p_tdate, p_codes) m
                 GROUP BY m.pub_code, m.loc_gu, m.good_code, m.price, m.trx_date
                WINDOW w AS (PARTITION BY m.pub_code, m.loc_gu, m.good_code, m.price ORDER BY m.trx_date
                             ROWS BETWEEN UNBOUNDED PRECEDING AND CURRENT ROW)) d
          JOIN public.dx_good_mst g ON g.pub_code = d.pub_code AND g.good_code = d.good_code
         WHERE p_use_yn IS DISTINCT FROM 'Y' OR g.use_yn = 'Y';
        RETURN;
    END IF;
    RETURN QUERY
    SELECT * FROM public.dx_book_stock_days_after(p_pub_code, p_loc_gu, p_fdate, p_tdate, p_codes, p_use_yn,
                                                  v_month, v_hwm);
END;
$$;

-- Stock by period: per book and price, the carry-over, the period's movements, the closing stock
-- of each class, its value at the list price and the converted copies (rounded up).
CREATE OR REPLACE FUNCTION dx_book_stock_period(p_pub_code varchar, p_loc_gu varchar, p_fdate varchar,
                                                p_tdate varchar, p_codes varchar[], p_use_yn varchar)
    RETURNS TABLE (pub_code varchar, loc_gu varchar, good_code varchar, price numeric, bar_code varchar,
                   book_name varchar, convert_code varchar, rele_loc varchar, keep_loc varchar, change_num numeric,
                   hwan_cnt numeric, a_qty_pre numeric, b_qty_pre numeric, c_qty_pre numeric, ipgo numeric,
                   chulgo numeric, banpum numeric, heasong numeric, mov_gba numeric, mov_gbb numeric,
                   mov_gbc_a numeric, mov_gbc_b numeric, mov_chul numeric, a_qty_cnt numeric, b_qty_cnt numeric,
                   a_qty_end numeric, b_qty_end numeric, c_qty_end numeric, stoc_amt numeric, a_qty_end_h numeric,
                   b_qty_end_h numeric)
    LANGUAGE sql STABLE
AS $$
    SELECT d.pub_code, d.loc_gu, d.good_code, d.price, d.bar_code, d.book_name, d.convert_code, d.rele_loc,
           d.keep_loc, d.change_num, d.hwan_cnt, d.a_qty_pre, d.b_qty_pre, d.c_qty_pre, d.ipgo, d.chulgo, d.banpum,
           0::numeric, d.mov_gba, d.mov_gbb, d.mov_gbc_a, d.mov_gbc_b, d.mov_chul, d.a_qty_cnt, d.b_qty_cnt,
           d.a_qty_end, d.b_qty_end, d.c_qty_end, d.price * (d.a_qty_end + d.b_qty_end),
           ceil(d.a_qty_end * d.hwan_cnt), ceil(d.b_qty_end * d.hwan_cnt)
      FROM (SELECT m.pub_code, m.loc_gu, m.good_code, m.price, g.bar_code, g.book_name, g.convert_code, g.rele_loc,
                   g.keep_loc, g.change_num, g.hwan_cnt,
                   sum(m.a_qty_pre) AS a_qty_pre, sum(m.b_qty_pre) AS b_qty_pre, sum(m.c_qty_pre) AS c_qty_pre,
                   sum(m.ipgo) AS ipgo, sum(m.chulgo) AS chulgo, sum(m.banpum) AS banpum,
                   sum(m.mov_gba) AS mov_gba, sum(m.mov_gbb) AS mov_gbb, sum(m.mov_gbc_a) AS mov_gbc_a,
                   sum(m.mov_gbc_b) AS mov_gbc_b, sum(m.mov_chul) AS mov_chul,
                   sum(m.a_qty_cnt) AS a_qty_cnt, sum(m.b_qty_cnt) AS b_qty_cnt,
                   sum(m.a_qty_pre + m.ipgo + m.mov_gbb + m.a_qty_cnt - m.chulgo - m.mov_gba - m.mov_gbc_a) AS a_qty_end,
                   sum(m.b_qty_pre + m.banpum + m.mov_gba + m.b_qty_cnt - m.mov_chul - m.mov_gbb - m.mov_gbc_b)
                       AS b_qty_end,
                   sum(m.c_qty_pre + m.mov_gbc_a + m.mov_gbc_b) AS c_qty_end
              FROM public.dx_book_moves(p_pub_code, p_loc_gu, p_fdate, p_tdate, p_codes) m
              JOIN public.view_good_mst g ON g.pub_code = m.pub_code AND g.good_code = m.good_code
             WHERE p_use_yn IS DISTINCT FROM 'Y' OR g.use_yn = 'Y'
             GROUP BY m.pub_code, m.loc_gu, m.good_code, m.price, g.bar_code, g.book_name, g.convert_code,
                      g.rele_loc, g.keep_loc, g.change_num, g.hwan_cnt) d
$$;

-- Receipts and issues by book and document: per book, price and day one row of the carry-over
-- (type '1'), one of the day's receipts and transfers (type '2'), and one per outbound document
-- (type '3', with its partner, number and amount) and per return document (type '4'); the
-- stock after each row in the order day, type, document number.
CREATE OR REPLACE FUNCTION dx_book_stock_docs(p_pub_code varchar, p_loc_gu varchar, p_fdate varchar,
                                              p_tdate varchar, p_codes varchar[], p_use_yn varchar)
    RETURNS TABLE (pub_code varchar, loc_gu varchar, good_code varchar, price numeric, trx_date varchar,
                   cust_code varchar, trx_num varchar, trx_type varchar, bar_code varchar, book_name varchar,
                   cust_name varchar, a_qty_pre numeric, b_qty_pre numeric, c_qty_pre numeric, ipgo numeric,
                   chulgo numeric, chulgo_amt numeric, banpum numeric, banpum_amt numeric, heasong numeric,
                   mov_gba numeric, mov_gbb numeric, mov_gbc_a numeric, mov_gbc_b numeric, mov_chul numeric,
                   a_qty_cnt numeric, b_qty_cnt numeric, a_qty_end numeric, b_qty_end numeric, c_qty_end numeric,
                   r_cnt bigint, da_qty_end numeric, db_qty_end numeric, dbar_code varchar, dbook_name varchar,
                   dprice numeric, dtrx_date varchar)
    LANGUAGE sql STABLE
AS $$
    SELECT d.pub_code, d.loc_gu, d.good_code, d.price, d.trx_date, d.cust_code, d.trx_num, d.trx_type,
           d.bar_code, d.book_name, c.cust_name,
           d.a_qty_pre, d.b_qty_pre, d.c_qty_pre, d.ipgo, d.chulgo, d.chulgo_amt, d.banpum, d.banpum_amt,
           0::numeric, d.mov_gba, d.mov_gbb, d.mov_gbc_a, d.mov_gbc_b, d.mov_chul, d.a_qty_cnt, d.b_qty_cnt,
           d.a_qty_end, d.b_qty_end, d.c_qty_end, d.r_cnt,
           sum(d.a_qty_end) OVER w, sum(d.b_qty_end) OVER w,
           CASE WHEN d.r_cnt = 1 THEN d.bar_code END::varchar,
           CASE WHEN d.r_cnt = 1 THEN d.book_name END::varchar,
           CASE WHEN d.r_cnt = 1 THEN d.price ELSE 0 END,
           substr(public.fn_day_add_dot(d.trx_date), 1, 10)::varchar
      FROM (SELECT m.pub_code, m.loc_gu, m.good_code, m.price, m.trx_date, k.cust_code, k.trx_num, k.trx_type,
                   g.bar_code, g.book_name,
                   sum(m.a_qty_pre) AS a_qty_pre, sum(m.b_qty_pre) AS b_qty_pre, sum(m.c_qty_pre) AS c_qty_pre,
                   sum(m.ipgo) AS ipgo, sum(m.chulgo) AS chulgo,
                   COALESCE(sum(m.amt) FILTER (WHERE k.trx_type = '3'), 0) AS chulgo_amt,
                   sum(m.banpum) AS banpum, COALESCE(sum(m.amt) FILTER (WHERE k.trx_type = '4'), 0) AS banpum_amt,
                   sum(m.mov_gba) AS mov_gba, sum(m.mov_gbb) AS mov_gbb, sum(m.mov_gbc_a) AS mov_gbc_a,
                   sum(m.mov_gbc_b) AS mov_gbc_b, sum(m.mov_chul) AS mov_chul,
                   sum(m.a_qty_cnt) AS a_qty_cnt, sum(m.b_qty_cnt) AS b_qty_cnt,
                   sum(m.a_qty_pre + m.ipgo + m.mov_gbb + m.a_qty_cnt - m.chulgo - m.mov_gba - m.mov_gbc_a) AS a_qty_end,
                   sum(m.b_qty_pre + m.banpum + m.mov_gba + m.b_qty_cnt - m.mov_chul - m.mov_gbb - m.mov_gbc_b)
                       AS b_qty_end,
                   sum(m.c_qty_pre + m.mov_gbc_a + m.mov_gbc_b) AS c_qty_end,
                   row_number() OVER (PARTITION BY m.pub_code, m.loc_gu, m.good_code, m.price
                                      ORDER BY m.trx_date, k.trx_type, k.trx_num) AS r_cnt
              FROM public.dx_book_moves(p_pub_code, p_loc_gu, p_fdate, p_tdate, p_codes) m
              JOIN public.dx_good_mst g ON g.pub_code = m.pub_code AND g.good_code = m.good_code
              LEFT JOIN public.dx_trx_hdr t ON t.header_id = m.header_id
              LEFT JOIN public.dx_ret_hdr r ON r.header_id = m.header_id
             CROSS JOIN LATERAL (
                   SELECT CASE WHEN m.header_id IS NULL THEN '1' WHEN t.header_id IS NOT NULL THEN '3'
                               WHEN r.header_id IS NOT NULL THEN '4' ELSE '2' END::varchar AS trx_type,
                          COALESCE(t.cust_code, r.cust_code, '00000000')::varchar AS cust_code,
                          COALESCE(t.trx_num, r.ret_num, '0000')::varchar AS trx_num) k
             WHERE p_use_yn IS DISTINCT FROM 'Y' OR g.use_yn = 'Y'
             GROUP BY m.pub_code, m.loc_gu, m.good_code, m.price, m.trx_date, k.cust_code, k.trx_num, k.trx_type,
                      g.bar_code, g.book_name) d
      LEFT JOIN public.dx_cust_mst c ON c.pub_code = d.pub_code AND c.cust_code = d.cust_code
    WINDOW w AS (PARTITION BY d.pub_code, d.loc_gu, d.good_code, d.price ORDER BY d.trx_date, d.trx_type, d.trx_num
                 ROWS BETWEEN UNBOUNDED PRECEDING AND CURRENT ROW)
$$;

-- The partners behind one day's outbound (MC_QTY) and returns (BP_QTY) of a book, within the
-- publisher and warehouse class of the inquiry's row: another publisher's partner of the same
-- code, or a document of another warehouse, is never among them.
CREATE OR REPLACE FUNCTION dx_book_day_partners(p_pub_code varchar, p_loc_gu varchar, p_good_code varchar,
                                                p_trx_date varchar)
    RETURNS TABLE (cust_code varchar, cust_name varchar, mc_qty numeric, bp_qty numeric)
    LANGUAGE sql STABLE
AS $$
    SELECT x.cust_code, c.cust_name, sum(x.mc), sum(x.bp)
      FROM (SELECT COALESCE(t.cust_code, r.cust_code)::varchar AS cust_code,
                   CASE WHEN i.measure = 'CHULGO' THEN i.qty ELSE 0 END AS mc,
                   CASE WHEN i.measure = 'BANPUM' THEN i.qty ELSE 0 END AS bp
              FROM public.dx_stock_io i
              LEFT JOIN public.dx_trx_hdr t ON i.measure = 'CHULGO' AND t.header_id = i.header_id
              LEFT JOIN public.dx_ret_hdr r ON i.measure = 'BANPUM' AND r.header_id = i.header_id
             WHERE i.pub_code = p_pub_code AND i.good_code = p_good_code AND i.io_date = p_trx_date
               AND i.loc_gu = p_loc_gu AND i.measure IN ('CHULGO', 'BANPUM')) x
      LEFT JOIN public.dx_cust_mst c ON c.pub_code = p_pub_code AND c.cust_code = x.cust_code
     GROUP BY x.cust_code, c.cust_name
    HAVING sum(x.mc) <> 0 OR sum(x.bp) <> 0
$$;

-- The racks of good and returned stock are the logistics firm's: a publisher's user neither sets
-- them on a new book nor changes them (the outbound rack and the first storage rack are guarded
-- with the other staff-only columns by dx_good_mst_staff_cols_trg).
CREATE OR REPLACE FUNCTION dx_good_mst_racks_trg() RETURNS trigger
    LANGUAGE plpgsql
    SET search_path = public, pg_catalog, pg_temp
AS $$
BEGIN
    IF NOT pg_has_role(current_user, 'dx_publisher', 'MEMBER') OR pg_has_role(current_user, 'dx_staff', 'MEMBER') THEN
        RETURN NEW;
    END IF;
    IF TG_OP = 'INSERT' THEN
        IF concat(NEW.rele_loc, NEW.keep_loc, NEW.keep_loc1, NEW.keep_loc2, NEW.keep_loc3, NEW.keep_loc4,
                  NEW.keep_loc5, NEW.bkeep_loc1, NEW.bkeep_loc2, NEW.bkeep_loc3, NEW.bkeep_loc4, NEW.bkeep_loc5) <> '' THEN
            RAISE EXCEPTION '도서의 랙위치는 물류센터에서만 입력할 수 있습니다' USING ERRCODE = 'insufficient_privilege';
        END IF;
    ELSIF (NEW.rele_loc, NEW.keep_loc, NEW.keep_loc1, NEW.keep_loc2, NEW.keep_loc3, NEW.keep_loc4, NEW.keep_loc5,
           NEW.bkeep_loc1, NEW.bkeep_loc2, NEW.bkeep_loc3, NEW.bkeep_loc4, NEW.bkeep_loc5)
          IS DISTINCT FROM
          (OLD.rele_loc, OLD.keep_loc, OLD.keep_loc1, OLD.keep_loc2, OLD.keep_loc3, OLD.keep_loc4, OLD.keep_loc5,
           OLD.bkeep_loc1, OLD.bkeep_loc2, OLD.bkeep_loc3, OLD.bkeep_loc4, OLD.bkeep_loc5) THEN
        RAISE EXCEPTION '도서의 랙위치는 물류센터에서만 수정할 수 있습니다' USING ERRCODE = 'insufficient_privilege';
    END IF;
    RETURN NEW;
END;
$$;

DROP TRIGGER IF EXISTS dx_good_mst_racks ON dx_good_mst;
CREATE TRIGGER dx_good_mst_racks BEFORE INSERT OR UPDATE ON dx_good_mst
    FOR EACH ROW EXECUTE FUNCTION dx_good_mst_racks_trg();
