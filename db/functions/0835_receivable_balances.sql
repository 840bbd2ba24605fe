-- The receivable balance of a partner at a date. At the start of a day D it is
--   the CURR_LEFT of its row in the publisher's latest closed month before D's month (0 without a row)
--   + confirmed slips - confirmed returns (header TOT_AMT, COMP_YN 'Y', CANCEL_YN 'N')
--   - live collections + live adjustments, dated after that month and before D
-- and with no closed month, the same sums over everything dated before D. A closed month's row is
-- that balance at the month's start plus the month's movements, so the cost of a balance is at most
-- about a month of movements and a period's closing balance is the next period's opening one.
--
-- Plain SQL with the caller's rights: row-level security applies, and a caller's filter reaches
-- the indexes. The last day the latest closed month before the date counts, as the lower bound of
-- the movements after it ('' when no month is closed: every movement before the date).

-- Every partner of a publisher with a balance other than 0 at the start of p_date.
CREATE OR REPLACE FUNCTION pkg_balance.fun_balance_all(p_pub_code varchar, p_date varchar)
    RETURNS TABLE (pub_code varchar, cust_code varchar, curr_left numeric)
    LANGUAGE sql STABLE
AS $$
    WITH lm AS MATERIALIZED (
        SELECT (SELECT r.clos_mont FROM public.io_close_cust_run r
                 WHERE r.pub_code = p_pub_code AND r.clos_mont < substr(p_date, 1, 6)
                 ORDER BY r.clos_mont DESC LIMIT 1) AS m),
    lb AS MATERIALIZED (SELECT COALESCE((SELECT lm.m FROM lm) || '99', '') AS lo)
    SELECT p_pub_code, x.cust_code, sum(x.amt)
      FROM (SELECT c.cust_code, c.curr_left AS amt
              FROM public.io_close_cust c
             WHERE c.pub_code = p_pub_code AND c.clos_mont = (SELECT lm.m FROM lm)
            UNION ALL
            SELECT h.cust_code, h.tot_amt
              FROM lb JOIN public.dx_trx_hdr h ON h.trx_date > lb.lo
             WHERE h.pub_code = p_pub_code AND h.trx_date < p_date AND h.comp_yn = 'Y' AND h.cancel_yn = 'N'
               AND h.cust_code IS NOT NULL
            UNION ALL
            SELECT h.cust_code, -h.tot_amt
              FROM lb JOIN public.dx_ret_hdr h ON h.ret_date > lb.lo
             WHERE h.pub_code = p_pub_code AND h.ret_date < p_date AND h.comp_yn = 'Y' AND h.cancel_yn = 'N'
               AND h.cust_code IS NOT NULL
            UNION ALL
            SELECT e.cust_code, -e.coll_amt
              FROM lb JOIN public.ar_coll_tbl e ON e.coll_date > lb.lo
             WHERE e.pub_code = p_pub_code AND e.coll_date < p_date AND e.cancel_yn = 'N' AND e.cust_code IS NOT NULL
            UNION ALL
            SELECT e.cust_code, e.ctrl_amt
              FROM lb JOIN public.ar_pay_ctrl e ON e.ctrl_date > lb.lo
             WHERE e.pub_code = p_pub_code AND e.ctrl_date < p_date AND e.cancel_yn = 'N' AND e.cust_code IS NOT NULL) x
     GROUP BY x.cust_code
    HAVING COALESCE(sum(x.amt), 0) <> 0
$$;

-- The partners of a list, each with its balance at the start of p_date (0 included), through the
-- partners' own indexes.
CREATE OR REPLACE FUNCTION pkg_balance.fun_balance_custs(p_pub_code varchar, p_date varchar, p_custs varchar[])
    RETURNS TABLE (pub_code varchar, cust_code varchar, curr_left numeric)
    LANGUAGE sql STABLE
AS $$
    WITH lm AS MATERIALIZED (
        SELECT (SELECT r.clos_mont FROM public.io_close_cust_run r
                 WHERE r.pub_code = p_pub_code AND r.clos_mont < substr(p_date, 1, 6)
                 ORDER BY r.clos_mont DESC LIMIT 1) AS m),
    lb AS MATERIALIZED (SELECT COALESCE((SELECT lm.m FROM lm) || '99', '') AS lo)
    SELECT p_pub_code, x.cust_code, COALESCE(sum(x.amt), 0)
      FROM (SELECT u.c AS cust_code, 0::numeric AS amt FROM unnest(p_custs) u(c) WHERE u.c IS NOT NULL
            UNION ALL
            SELECT c.cust_code, c.curr_left
              FROM public.io_close_cust c
             WHERE c.pub_code = p_pub_code AND c.cust_code = ANY (p_custs) AND c.clos_mont = (SELECT lm.m FROM lm)
            UNION ALL
            SELECT h.cust_code, h.tot_amt
              FROM lb JOIN public.dx_trx_hdr h ON h.trx_date > lb.lo
             WHERE h.pub_code = p_pub_code AND h.cust_code = ANY (p_custs) AND h.trx_date < p_date
               AND h.comp_yn = 'Y' AND h.cancel_yn = 'N'
            UNION ALL
            SELECT h.cust_code, -h.tot_amt
              FROM lb JOIN public.dx_ret_hdr h ON h.ret_date > lb.lo
             WHERE h.pub_code = p_pub_code AND h.cust_code = ANY (p_custs) AND h.ret_date < p_date
               AND h.comp_yn = 'Y' AND h.cancel_yn = 'N'
            UNION ALL
            SELECT e.cust_code, -e.coll_amt
              FROM lb JOIN public.ar_coll_tbl e ON e.coll_date > lb.lo
             WHERE e.pub_code = p_pub_code AND e.cust_code = ANY (p_custs) AND e.coll_date < p_date
               AND e.cancel_yn = 'N'
            UNION ALL
            SELECT e.cust_code, e.ctrl_amt
              FROM lb JOIN public.ar_pay_ctrl e ON e.ctrl_date > lb.lo
             WHERE e.pub_code = p_pub_code AND e.cust_code = ANY (p_custs) AND e.ctrl_date < p_date
               AND e.cancel_yn = 'N') x
     GROUP BY x.cust_code
$$;

-- One partner's balance at the start of p_date: always one row (0 for a partner without history).
CREATE OR REPLACE FUNCTION pkg_balance.fun_balance(p_pub_code varchar, p_date varchar, p_cust_code varchar)
    RETURNS TABLE (pub_code varchar, cust_code varchar, curr_left numeric)
    LANGUAGE sql STABLE
AS $$
    SELECT b.pub_code, b.cust_code, b.curr_left
      FROM pkg_balance.fun_balance_custs(p_pub_code, p_date, ARRAY[p_cust_code]) b
$$;

-- A partner group's balance at the start of p_date: the sum over the partners whose CUST_GRP is the
-- group; one row, none for an empty group code.
CREATE OR REPLACE FUNCTION pkg_balance.fun_balance_grp(p_pub_code varchar, p_date varchar, p_cust_grp varchar)
    RETURNS TABLE (pub_code varchar, cust_grp varchar, curr_left numeric)
    LANGUAGE sql STABLE
AS $$
    SELECT p_pub_code, NULLIF(p_cust_grp, ''), COALESCE(sum(b.curr_left), 0)
      FROM pkg_balance.fun_balance_custs(p_pub_code, p_date,
               ARRAY(SELECT c.cust_code FROM public.dx_cust_mst c
                      WHERE c.pub_code = p_pub_code AND c.cust_grp = NULLIF(p_cust_grp, ''))) b
    HAVING NULLIF(p_cust_grp, '') IS NOT NULL
$$;

-- Every partner group of a publisher with a balance other than 0 at the start of p_date; partners
-- without a group (or with an empty one) are left out.
CREATE OR REPLACE FUNCTION pkg_balance.fun_balance_grp_all(p_pub_code varchar, p_date varchar)
    RETURNS TABLE (pub_code varchar, cust_grp varchar, curr_left numeric)
    LANGUAGE sql STABLE
AS $$
    SELECT p_pub_code, c.cust_grp, sum(b.curr_left)
      FROM pkg_balance.fun_balance_all(p_pub_code, p_date) b
      JOIN public.dx_cust_mst c ON c.pub_code = p_pub_code AND c.cust_code = b.cust_code
     WHERE NULLIF(c.cust_grp, '') IS NOT NULL
     GROUP BY c.cust_grp
    HAVING sum(b.curr_left) <> 0
$$;
