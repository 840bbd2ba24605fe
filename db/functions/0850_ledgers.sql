-- The partner ledgers and the period balances: the rows the ledger screens list and the totals the
-- balance screens show, read with the caller's rights (row security applies). Both start from the
-- balance functions, so a ledger's closing balance, the period balances' one and the next period's
-- brought-forward balance agree.

-- The ledger of one partner ('P'), of a partner group ('G', p_code the group) or one partner line
-- by line ('D') over a period (days inclusive): the brought-forward row, the confirmed slips and
-- returns, the collections, adjustments and reconciliation notes, each with the running balance
-- after it, in the order of the day: brought forward, sales, returns, collections (cash, transfer,
-- bill, offset), adjustments, notes. A slip whose first line's book is missing from the book master
-- is listed and counted, without a book text.
CREATE OR REPLACE FUNCTION dx_cust_ledger(p_kind varchar, p_pub_code varchar, p_code varchar, p_fdate varchar,
                                          p_tdate varchar)
    RETURNS TABLE (trx_date varchar, trx_num varchar, line_num varchar, gubn varchar, gubn_idx varchar,
                   item_name varchar, comments varchar, tot_qty numeric, qty numeric, out_rate numeric,
                   iw_amt numeric, mc_amt numeric, bi_amt numeric, sg_amt numeric, ct_amt numeric,
                   jan_amt numeric, aa_amt numeric, bb_amt numeric, gm_jan numeric)
    LANGUAGE sql STABLE
    SET search_path = public, pg_catalog, pg_temp
AS $$
    WITH subj AS MATERIALIZED (
        SELECT c.cust_code, c.cust_name FROM dx_cust_mst c
         WHERE p_kind = 'G' AND c.pub_code = p_pub_code AND c.cust_grp = NULLIF(p_code, '')
        UNION ALL
        SELECT p_code, (SELECT c.cust_name FROM dx_cust_mst c WHERE c.pub_code = p_pub_code AND c.cust_code = p_code)
         WHERE p_kind <> 'G' AND p_code IS NOT NULL),
    -- The comment of a row: on the group ledger led by its partner's name.
    slips AS (
        SELECT 'CH' AS fam, h.trx_date AS d, h.trx_num AS n, h.tot_qty, h.tot_amt, h.comments AS hc, h.header_id,
               '매출'::varchar AS kind_text, '11' AS idx, s.cust_name
          FROM subj s JOIN dx_trx_hdr h ON h.pub_code = p_pub_code AND h.cust_code = s.cust_code
         WHERE h.trx_date BETWEEN p_fdate AND p_tdate AND h.comp_yn = 'Y' AND h.cancel_yn = 'N'
        UNION ALL
        SELECT 'BP', h.ret_date, h.ret_num, h.tot_qty, h.tot_amt,
               CASE WHEN p_kind = 'P' THEN concat(substr(fn_day_add_dot(h.inv_date), 1, 10), ' ', h.comments)
                    ELSE h.comments END,
               h.header_id,
               CASE WHEN p_kind = 'D' THEN '반품'
                    ELSE CASE h.ret_type WHEN '2' THEN '회송' WHEN '3' THEN '반송' ELSE '반품' END END, '12', s.cust_name
          FROM subj s JOIN dx_ret_hdr h ON h.pub_code = p_pub_code AND h.cust_code = s.cust_code
         WHERE h.ret_date BETWEEN p_fdate AND p_tdate AND h.comp_yn = 'Y' AND h.cancel_yn = 'N'),
    slip_lines AS (
        SELECT x.*, l.line_num, l.good_code, l.qty, l.out_rate, l.amt, l.k, l.cnt
          FROM slips x
         CROSS JOIN LATERAL (
               SELECT d.line_num, d.good_code, d.qty, d.out_rate, d.amt,
                      row_number() OVER (ORDER BY d.line_num) AS k, count(*) OVER () AS cnt
                 FROM dx_trx_dtl d WHERE x.fam = 'CH' AND d.header_id = x.header_id AND d.cancel_yn = 'N'
               UNION ALL
               SELECT d.line_num, d.good_code, d.qty, d.out_rate, d.amt,
                      row_number() OVER (ORDER BY d.line_num), count(*) OVER ()
                 FROM dx_ret_dtl d WHERE x.fam = 'BP' AND d.header_id = x.header_id AND d.cancel_yn = 'N') l
         WHERE p_kind = 'D' OR l.k = 1),
    r AS (
        SELECT p_fdate AS trx_date, '0000'::varchar AS trx_num, '0001'::varchar AS line_num, '이월'::varchar AS gubn,
               '00'::varchar AS gubn_idx, NULL::varchar AS item_name, NULL::varchar AS comments, 0::numeric AS tot_qty,
               0::numeric AS qty, 0::numeric AS out_rate, b.curr_left AS iw_amt, 0::numeric AS mc_amt,
               0::numeric AS bi_amt, 0::numeric AS sg_amt, 0::numeric AS ct_amt
          FROM pkg_balance.fun_balance(p_pub_code, p_fdate, p_code) b WHERE p_kind <> 'G'
        UNION ALL
        SELECT p_fdate, '0000', '0001', '이월', '00', NULL, NULL, 0, 0, 0, b.curr_left, 0, 0, 0, 0
          FROM pkg_balance.fun_balance_grp(p_pub_code, p_fdate, p_code) b WHERE p_kind = 'G'
        UNION ALL
        SELECT x.d, x.n,
               CASE WHEN p_kind = 'D' THEN x.line_num ELSE '0001' END,
               x.kind_text, x.idx,
               CASE WHEN p_kind = 'D' THEN rpad(substr(COALESCE(g.book_name, ''), 1, 36), 36, ' ')
                    ELSE concat(CASE WHEN length(g.book_name) < 20 THEN rpad(substr(g.book_name, 1, 10), 20, ' ')
                                     ELSE rpad(substr(g.book_name, 1, 20), 20, ' ') END,
                                ' 외 ', lpad(to_char(x.cnt - 1, 'FM9,999'), 4, ' '), '건',
                                CASE WHEN p_kind = 'G' THEN lpad(to_char(x.tot_qty, 'FM99,999'), 6, ' ') || '부' END)
               END,
               CASE WHEN p_kind = 'G' THEN concat(x.cust_name, ' ', x.hc)
                    WHEN p_kind = 'D' AND x.k = 1
                        THEN concat('(', x.n, ')', '소계=>', lpad(to_char(x.tot_amt, 'FM99,999,999'), 10, ' '),
                                    lpad(to_char(x.cnt, 'FM99,999'), 6, ' '), '건')
                    ELSE x.hc END,
               CASE WHEN p_kind = 'D' THEN 0 ELSE x.tot_qty END,
               CASE WHEN p_kind = 'D' THEN x.qty ELSE 0 END,
               CASE WHEN p_kind = 'D' THEN x.out_rate ELSE 0 END,
               0,
               CASE WHEN x.idx = '11' THEN CASE WHEN p_kind = 'D' THEN x.amt ELSE x.tot_amt END ELSE 0 END,
               CASE WHEN x.idx = '12' THEN CASE WHEN p_kind = 'D' THEN x.amt ELSE x.tot_amt END ELSE 0 END,
               0, 0
          FROM slip_lines x
          LEFT JOIN dx_good_mst g ON g.pub_code = p_pub_code AND g.good_code = x.good_code
        UNION ALL
        SELECT e.coll_date, e.coll_num, '0001',
               CASE e.coll_type WHEN '1' THEN '현금' WHEN '2' THEN '계좌' WHEN '6' THEN '대체' ELSE '어음' END,
               CASE e.coll_type WHEN '1' THEN '21' WHEN '2' THEN '22' WHEN '6' THEN '24' ELSE '23' END,
               CASE WHEN length(btrim(e.note_no)) > 1
                    THEN concat(btrim(e.note_no), '==>',
                                CASE WHEN length(e.maturity_date) = 8
                                     THEN substr(e.maturity_date, 1, 4) || '-' || substr(e.maturity_date, 5, 2) || '-'
                                          || substr(e.maturity_date, 7, 2) END)
                    ELSE '' END,
               CASE WHEN p_kind = 'G' THEN concat(s.cust_name, ' ', e.comments) ELSE e.comments END,
               0, 0, 0, 0, 0, 0, e.coll_amt, 0
          FROM subj s JOIN ar_coll_tbl e ON e.pub_code = p_pub_code AND e.cust_code = s.cust_code
         WHERE e.coll_date BETWEEN p_fdate AND p_tdate AND e.cancel_yn = 'N'
        UNION ALL
        SELECT e.ctrl_date, e.ctrl_num, '0001', '조정', '31',
               CASE e.ctrl_gb WHEN '1' THEN '매출조정' WHEN '2' THEN '반품조정' WHEN '3' THEN '잔액이체'
                              WHEN '4' THEN '부실채권' WHEN '5' THEN '내감' END,
               CASE WHEN p_kind = 'G' THEN concat(s.cust_name, ' ', e.comments) ELSE e.comments END,
               0, 0, 0, 0, 0, 0, 0, e.ctrl_amt
          FROM subj s JOIN ar_pay_ctrl e ON e.pub_code = p_pub_code AND e.cust_code = s.cust_code
         WHERE e.ctrl_date BETWEEN p_fdate AND p_tdate AND e.cancel_yn = 'N'
        UNION ALL
        SELECT e.cont_date, e.cont_num, '0001', '대조', '41', e.comments,
               CASE WHEN p_kind = 'G' THEN concat(s.cust_name, ' ') ELSE '' END
               || CASE e.cont_gb WHEN '1' THEN '장부대조' WHEN '2' THEN '특이사항' ELSE '' END,
               0, 0, 0, 0, 0, 0, 0, 0
          FROM subj s JOIN ar_con_trx e ON e.pub_code = p_pub_code AND e.cust_code = s.cust_code
         WHERE e.cont_date BETWEEN p_fdate AND p_tdate AND e.cancel_yn = 'N'),
    m AS (
        SELECT r.trx_date, r.trx_num, r.line_num, r.gubn, r.gubn_idx, r.item_name, r.comments,
               sum(r.tot_qty) AS tot_qty, sum(r.qty) AS qty, max(r.out_rate) AS out_rate,
               COALESCE(sum(r.iw_amt), 0) AS iw_amt, sum(r.mc_amt) AS mc_amt, sum(r.bi_amt) AS bi_amt,
               sum(r.sg_amt) AS sg_amt, sum(r.ct_amt) AS ct_amt,
               COALESCE(sum(r.iw_amt + r.mc_amt + r.ct_amt - r.bi_amt - r.sg_amt), 0) AS jan_amt
          FROM r
         GROUP BY r.trx_date, r.trx_num, r.line_num, r.gubn, r.gubn_idx, r.item_name, r.comments)
    SELECT m.trx_date, m.trx_num, m.line_num, m.gubn, m.gubn_idx, m.item_name, m.comments, m.tot_qty, m.qty,
           m.out_rate, m.iw_amt, m.mc_amt, m.bi_amt, m.sg_amt, m.ct_amt, m.jan_amt,
           m.mc_amt + CASE WHEN m.ct_amt > 0 THEN m.ct_amt ELSE 0 END,
           m.bi_amt + CASE WHEN m.ct_amt < 0 THEN m.ct_amt ELSE 0 END,
           sum(m.jan_amt) OVER (ORDER BY m.trx_date, m.gubn_idx, m.trx_num, m.line_num, m.item_name)
      FROM m
     ORDER BY m.trx_date, m.gubn_idx, m.trx_num, m.line_num
$$;

-- The period's totals of every partner of a publisher ('P') or of every partner group ('G'):
-- brought forward, sales, returns, net sales, collections, adjustments and the closing balance.
-- With p_split (the publisher whose adjustments are split) a partner's sales adjustments count as
-- sales and its returns adjustments as returns. A partner missing from the partner master is
-- listed with its code; a group missing from the publisher's group list is left out.
CREATE OR REPLACE FUNCTION dx_period_balances(p_kind varchar, p_pub_code varchar, p_fdate varchar, p_tdate varchar,
                                              p_split boolean)
    RETURNS TABLE (pub_code varchar, code varchar, name varchar, tel_num1 varchar, fax varchar, iw_amt numeric,
                   mc_amt numeric, bi_amt numeric, sun_amt numeric, sg_amt numeric, ct_amt numeric, jan_amt numeric)
    LANGUAGE plpgsql STABLE
    SET search_path = public, pg_catalog, pg_temp
AS $f$
BEGIN
    -- Planned with the call's values, so that a month of a large publisher is read the way its
    -- size asks for.
    RETURN QUERY EXECUTE $q$
    WITH mv AS (
        SELECT b.cust_code, b.curr_left AS iw, 0::numeric AS mc, 0::numeric AS bi, 0::numeric AS sg, 0::numeric AS ct
          FROM pkg_balance.fun_balance_all($2, $3) b
        UNION ALL
        SELECT h.cust_code, 0, sum(h.tot_amt), 0, 0, 0 FROM dx_trx_hdr h
         WHERE h.pub_code = $2 AND h.trx_date BETWEEN $3 AND $4 AND h.comp_yn = 'Y'
           AND h.cancel_yn = 'N' AND h.cust_code IS NOT NULL
         GROUP BY 1
        UNION ALL
        SELECT h.cust_code, 0, 0, sum(h.tot_amt), 0, 0 FROM dx_ret_hdr h
         WHERE h.pub_code = $2 AND h.ret_date BETWEEN $3 AND $4 AND h.comp_yn = 'Y'
           AND h.cancel_yn = 'N' AND h.cust_code IS NOT NULL
         GROUP BY 1
        UNION ALL
        SELECT e.cust_code, 0, 0, 0, sum(e.coll_amt), 0 FROM ar_coll_tbl e
         WHERE e.pub_code = $2 AND e.coll_date BETWEEN $3 AND $4 AND e.cancel_yn = 'N'
           AND e.cust_code IS NOT NULL
         GROUP BY 1
        UNION ALL
        SELECT e.cust_code, 0,
               CASE WHEN $5 AND $1 = 'P' AND e.ctrl_gb = '1' THEN e.ctrl_amt ELSE 0 END,
               CASE WHEN $5 AND $1 = 'P' AND e.ctrl_gb = '2' THEN e.ctrl_amt ELSE 0 END, 0,
               CASE WHEN $5 AND $1 = 'P' AND e.ctrl_gb IN ('1', '2') THEN 0 ELSE e.ctrl_amt END
          FROM ar_pay_ctrl e
         WHERE e.pub_code = $2 AND e.ctrl_date BETWEEN $3 AND $4 AND e.cancel_yn = 'N'
           AND e.cust_code IS NOT NULL),
    per AS (
        SELECT mv.cust_code AS code, sum(mv.iw) AS iw, sum(mv.mc) AS mc, sum(mv.bi) AS bi, sum(mv.sg) AS sg,
               sum(mv.ct) AS ct
          FROM mv WHERE $1 = 'P'
         GROUP BY 1
        UNION ALL
        SELECT NULLIF(c.cust_grp, ''), sum(mv.iw), sum(mv.mc), sum(mv.bi), sum(mv.sg), sum(mv.ct)
          FROM mv JOIN dx_cust_mst c ON c.pub_code = $2 AND c.cust_code = mv.cust_code
         WHERE $1 = 'G'
         GROUP BY 1)
    SELECT $2, per.code, COALESCE(c.cust_name, g.etc_name), c.tel_num1, c.fax, per.iw, per.mc, per.bi,
           per.mc - per.bi, per.sg, per.ct, per.iw + per.mc + per.ct - per.bi - per.sg
      FROM per
      LEFT JOIN dx_cust_mst c ON $1 = 'P' AND c.pub_code = $2 AND c.cust_code = per.code
      LEFT JOIN dx_etc_mst g ON $1 = 'G' AND g.pub_code = $2 AND g.type_code = 'CUST_GRP'
                            AND g.etc_code = per.code
     WHERE per.code IS NOT NULL AND ($1 = 'P' OR g.etc_code IS NOT NULL)
    $q$ USING p_kind, p_pub_code, p_fdate, p_tdate, p_split;
END;
$f$;
