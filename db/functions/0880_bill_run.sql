-- The bill run: the month's bills of a group's publishers made from the documents, and one
-- publisher's bill made again (the bills' arithmetic, the month's lock and mark, the access
-- checks and the deletion are in 0870_billing.sql).
--
-- The flow. A run takes the month's lock, removes the group's bills of the month with their
-- daily basis rows, and builds them again for every publisher with a rate card in force and a
-- contract reaching into the month (dx_bill_run_targets): either in one call (dx_chunggu_all_prs)
-- or driven by the client in steps inside one transaction (dx_bill_run_start, then
-- dx_bill_run_step for each block of dx_bill_run_pubs). A build (dx_bill_build) writes the daily
-- basis rows first (dx_bill_days: one query per publisher, dx_bill_pub_days) and then each
-- publisher's bill from its rows and the rate card. A re-work (dx_bill_rework) is a build of one
-- publisher with its period's ends moved.
--
-- Eight parts for four workers. The publishers are dealt round into eight parts, each a branch
-- of one UNION ALL; the planner makes it a parallel append, on which each process (up to four
-- workers and the session itself) takes a whole branch and, when it is done, the next one
-- nobody has taken. Publishers differ in size by orders of magnitude, so with one branch a
-- process the run would wait for the one that drew the largest publishers; twice as many
-- branches as workers lets those that finish early take the rest.
--
-- What it relies on in the planner: parallel work is planned for a query of its own, never under
-- the INSERT that stores the rows (so dx_bill_days reads them and dx_bill_build inserts what it
-- returns); a function called in a parallel plan must be labelled PARALLEL SAFE
-- (dx_bill_pub_days); the planner's guess of a few rows per publisher would never pay for
-- workers, so dx_bill_days sets the parallel costs to zero and allows four workers for its own
-- statement; and the statements' settings (no sort where a hash will do, the hash tables' memory,
-- no compiling) are set on the functions, so they hold for this run alone. With no worker free
-- the session runs every branch itself, with the same rows, only slower.

-- One publisher's daily basis rows of the bill of month p_mont over its period p_start..p_end.
-- The planner cannot know how many ledger rows a period holds (it guesses a few hundred where a
-- large publisher has tens of thousands), and on that guess it sorts every step of the statement;
-- hashing them is twice as fast, so sorting is left to where nothing else will do, and the hash
-- tables are given the memory to stay off the disk. The cost the planner then adds to the sorts
-- it must keep would make it compile the statement (seconds for a few rows), so it never does
-- here. It only reads, so that parallel workers may run it (dx_bill_days).
CREATE OR REPLACE FUNCTION dx_bill_pub_days(p_mont varchar, p_grp_code varchar, p_pub_code varchar,
                                            p_start varchar, p_end varchar)
    RETURNS SETOF dx_bill_chunggu
    LANGUAGE plpgsql STABLE PARALLEL SAFE
    SET search_path = public, pg_catalog, pg_temp
    SET enable_sort = off
    SET work_mem = '64MB'
    SET jit = off
AS $$
BEGIN
    RETURN QUERY
    WITH t AS MATERIALIZED (
        SELECT p_pub_code AS pub_code, p_start AS s, p_end AS e,
               EXISTS (SELECT FROM dx_stock_month_run r WHERE r.pub_code = p_pub_code AND r.yyyymm < substr(p_start, 1, 6))
                   AS closed),
    days AS (
        SELECT t.pub_code, to_char(d, 'YYYYMMDD')::varchar AS trx_date
          FROM t CROSS JOIN LATERAL generate_series(to_date(t.s, 'YYYYMMDD'), to_date(t.e, 'YYYYMMDD'),
                                                    interval '1 day') d),
    -- The publisher's books, read once.
    gm AS MATERIALIZED (
        SELECT g.pub_code, g.good_code, fn_hwan_cnt(g.change_num) AS hwan, COALESCE(g.bill_yn, 'Y') AS bill_yn,
               g.good_type
          FROM t JOIN dx_good_mst g ON g.pub_code = t.pub_code),
    -- The ledger rows of the period with the book's conversion factor, read through the
    -- publisher's range of the date index (never through a book's whole history).
    io AS MATERIALIZED (
        SELECT i.pub_code, i.io_date, i.measure, i.header_id, i.line_num, i.good_code, i.price, i.qty,
               g.hwan, g.bill_yn, g.good_type
          FROM (SELECT i.* FROM t CROSS JOIN LATERAL (
                        SELECT i.* FROM dx_stock_io i
                         WHERE i.pub_code = t.pub_code AND i.io_date BETWEEN t.s AND t.e AND i.loc_gu = '1'
                           AND i.measure <> 'PYEGI'
                        OFFSET 0) i) i
          JOIN gm g ON g.pub_code = i.pub_code AND g.good_code = i.good_code),
    -- Outbound per document line (a line confirmed, taken back and confirmed again counts once).
    ol AS (
        SELECT io.pub_code, io.io_date, io.header_id, io.good_code, io.price, io.hwan, io.bill_yn, sum(io.qty) AS q
          FROM io WHERE io.measure = 'CHULGO'
         GROUP BY io.pub_code, io.io_date, io.header_id, io.line_num, io.good_code, io.price, io.hwan, io.bill_yn
        HAVING sum(io.qty) <> 0),
    -- Per slip and day its billed and unbilled copies and its billed books and prices, with the
    -- slip's delivery kind and bundles (the header read once a slip and day; a slip whose header
    -- is gone counts nothing).
    osl AS MATERIALIZED (
        SELECT x.pub_code, x.io_date, x.billed, x.unbilled, x.goods, x.prices, COALESCE(h.sal_type, '') AS sal_type,
               COALESCE(h.lump, 0) AS lump
          FROM (SELECT ol.pub_code, ol.io_date, ol.header_id,
                       sum(ceil(ol.q * ol.hwan)) FILTER (WHERE ol.bill_yn <> 'N') AS billed,
                       sum(ceil(ol.q * ol.hwan)) FILTER (WHERE ol.bill_yn = 'N') AS unbilled,
                       array_agg(ol.good_code) FILTER (WHERE ol.bill_yn <> 'N') AS goods,
                       array_agg(ol.price) FILTER (WHERE ol.bill_yn <> 'N') AS prices
                  FROM ol GROUP BY ol.pub_code, ol.io_date, ol.header_id) x
          JOIN dx_trx_hdr h ON h.header_id = x.header_id),
    ob AS (
        SELECT osl.pub_code, osl.io_date AS trx_date,
               COALESCE(sum(osl.billed) FILTER (WHERE osl.sal_type NOT IN ('6', '9', 'B')), 0) AS chulgo_h,
               COALESCE(sum(osl.billed) FILTER (WHERE osl.sal_type IN ('6', '9', 'B')), 0) AS jiksong_h,
               COALESCE(sum(osl.unbilled), 0) AS ch_etc_h, count(*) AS myung,
               count(*) FILTER (WHERE osl.sal_type = 'B') AS young, count(*) FILTER (WHERE osl.sal_type = '4') AS hwamul,
               sum(osl.lump) AS daemji
          FROM osl GROUP BY osl.pub_code, osl.io_date),
    -- Per day the billed books and prices shipped, each once.
    oj AS (
        SELECT x.pub_code, x.io_date AS trx_date, count(*) AS chul_jong
          FROM (SELECT DISTINCT osl.pub_code, osl.io_date, u.good_code, u.price
                  FROM osl CROSS JOIN LATERAL unnest(osl.goods, osl.prices) AS u(good_code, price)) x
         GROUP BY x.pub_code, x.io_date),
    rl AS (
        SELECT io.pub_code, io.io_date, io.header_id, io.good_code, io.price, io.hwan, io.good_type, sum(io.qty) AS q
          FROM io WHERE io.measure = 'BANPUM'
         GROUP BY io.pub_code, io.io_date, io.header_id, io.line_num, io.good_code, io.price, io.hwan, io.good_type
        HAVING sum(io.qty) <> 0),
    -- Per return slip and day its copies and its counted books and prices, with the slip's
    -- return kind and bundles (the header read once a slip and day).
    rsl AS MATERIALIZED (
        SELECT x.pub_code, x.io_date, x.qh, x.goods, x.prices, COALESCE(h.ret_gubun, '') AS ret_gubun,
               COALESCE(h.lump, 0) AS lump
          FROM (SELECT rl.pub_code, rl.io_date, rl.header_id, sum(rl.q * rl.hwan) AS qh,
                       array_agg(rl.good_code) FILTER (WHERE COALESCE(rl.good_type, '') <> '5') AS goods,
                       array_agg(rl.price) FILTER (WHERE COALESCE(rl.good_type, '') <> '5') AS prices
                  FROM rl GROUP BY rl.pub_code, rl.io_date, rl.header_id) x
          JOIN dx_ret_hdr h ON h.header_id = x.header_id),
    rt AS (
        SELECT rsl.pub_code, rsl.io_date AS trx_date, ceil(sum(rsl.qh)) AS bp_gene_h,
               ceil(COALESCE(sum(rsl.qh) FILTER (WHERE rsl.ret_gubun = '1'), 0)) AS bp_dntn_h,
               sum(rsl.lump) FILTER (WHERE rsl.ret_gubun <> '1') AS bl_jibang
          FROM rsl GROUP BY rsl.pub_code, rsl.io_date),
    -- Per day the books and prices returned (return kind not 6, books not out of print), each once.
    rj AS (
        SELECT x.pub_code, x.io_date AS trx_date, count(*) AS ban_jong
          FROM (SELECT DISTINCT rsl.pub_code, rsl.io_date, u.good_code, u.price
                  FROM rsl CROSS JOIN LATERAL unnest(rsl.goods, rsl.prices) AS u(good_code, price)
                 WHERE rsl.ret_gubun <> '6') x
         GROUP BY x.pub_code, x.io_date),
    -- The ledger rows summed per document and kind, which the day's movements, the transfers and
    -- inbound kinds and the opening stock are read from.
    im AS MATERIALIZED (
        SELECT io.pub_code, io.io_date, io.measure, io.header_id, sum(io.qty * io.hwan) AS qh, sum(io.qty * io.price) AS qj
          FROM io GROUP BY io.pub_code, io.io_date, io.measure, io.header_id),
    mv AS (
        SELECT im.pub_code, im.io_date AS trx_date,
               ceil(COALESCE(sum(im.qh) FILTER (WHERE im.measure = 'MOV_GBB' AND mh.bill_yn = 'Y'), 0)) AS jaeseng,
               ceil(COALESCE(sum(im.qh) FILTER (WHERE im.measure IN ('MOV_GBC_A', 'MOV_GBC_B')), 0)) AS paegi,
               ceil(COALESCE(sum(im.qh) FILTER (WHERE im.measure = 'MOV_CHUL'), 0)) AS end_chulgo,
               ceil(COALESCE(sum(im.qh) FILTER (WHERE im.measure = 'IPGO' AND rh.in_type = '3'), 0)) AS sugeo
          FROM im
          LEFT JOIN dx_move_hdr mh ON im.measure = 'MOV_GBB' AND mh.header_id = im.header_id
          LEFT JOIN po_rcv_hdr rh ON im.measure = 'IPGO' AND rh.header_id = im.header_id
         WHERE im.measure IN ('MOV_GBB', 'MOV_GBC_A', 'MOV_GBC_B', 'MOV_CHUL', 'IPGO')
         GROUP BY im.pub_code, im.io_date),
    rp AS (
        SELECT h.pub_code, h.trx_date, ceil(sum(d.qty * fn_hwan_cnt(g.change_num))) AS rapping
          FROM t JOIN dx_rapp_hdr h ON h.pub_code = t.pub_code AND h.trx_date BETWEEN t.s AND t.e
          JOIN dx_rapp_dtl d ON d.header_id = h.header_id
          JOIN dx_good_mst g ON g.pub_code = d.pub_code AND g.good_code = d.good_code
         WHERE h.comp_yn = 'Y' AND h.cancel_yn = 'N' AND d.cancel_yn = 'N' AND h.in_gb = '1'
           AND COALESCE(h.bill_yn, 'Y') = 'Y'
         GROUP BY h.pub_code, h.trx_date),
    dl AS (
        SELECT c.deli_tocode AS pub_code, c.deli_ymd AS trx_date, count(*) AS delivery,
               sum(COALESCE(c.deli_box1, 0)) AS box1, sum(COALESCE(c.deli_box2, 0)) AS box2,
               sum(COALESCE(c.deli_box3, 0)) AS box3, sum(COALESCE(c.deli_box4, 0)) AS box4
          FROM t JOIN dx_delivery_tbl c ON c.grp_code = p_grp_code AND c.deli_tocode = t.pub_code
                                       AND c.deli_ymd BETWEEN t.s AND t.e
         GROUP BY c.deli_tocode, c.deli_ymd),
    -- The day's change of good and returned stock: each movement kind rounded up over the day.
    sm AS (
        SELECT im.pub_code, im.io_date, im.measure, ceil(sum(im.qh)) AS qh, sum(im.qj) AS qj
          FROM im GROUP BY im.pub_code, im.io_date, im.measure),
    sd AS (
        SELECT sm.pub_code, sm.io_date AS trx_date, sum(sm.qh * m.a_sign) AS da_h, sum(sm.qh * m.b_sign) AS db_h,
               sum(sm.qj * m.a_sign) AS da_j, sum(sm.qj * m.b_sign) AS db_j
          FROM sm JOIN dx_stock_measure m ON m.measure = sm.measure
         GROUP BY sm.pub_code, sm.io_date),
    -- Good and returned stock at the start of the period, per book and price: after a closed month
    -- before it, the stock function's (that month and the movements since); with none, the
    -- balances less every movement from the period's start on, so that a publisher never closed
    -- does not read its whole history.
    os AS (
        SELECT t.pub_code, s.good_code, s.price, s.a_qty_end AS a, s.b_qty_end AS b
          FROM t CROSS JOIN LATERAL pkg_stock_qty.fun_stock_qty(t.pub_code, t.s, '1') s WHERE t.closed
        UNION ALL
        SELECT b.pub_code, b.good_code, b.price, b.qty_a, b.qty_b
          FROM t JOIN dx_stock_bal b ON b.loc_gu = '1' AND b.pub_code = t.pub_code WHERE NOT t.closed
        UNION ALL
        SELECT i.pub_code, i.good_code, i.price, -i.qty * m.a_sign, -i.qty * m.b_sign
          FROM t CROSS JOIN LATERAL (
                SELECT i.* FROM dx_stock_io i
                 WHERE i.pub_code = t.pub_code AND i.io_date > t.e AND i.loc_gu = '1'
                OFFSET 0) i
          JOIN dx_stock_measure m ON m.measure = i.measure
         WHERE NOT t.closed),
    -- The period's own movements, which the balances hold too, summed per kind to be taken back.
    sb AS (
        SELECT im.pub_code, im.measure, sum(im.qh) AS qh, sum(im.qj) AS qj
          FROM im GROUP BY im.pub_code, im.measure),
    op AS (
        SELECT t.pub_code, COALESCE(ceil(sum(o.ah)), 0) AS a_h, COALESCE(ceil(sum(o.bh)), 0) AS b_h,
               COALESCE(sum(o.aj), 0) AS a_j, COALESCE(sum(o.bj), 0) AS b_j
          FROM t LEFT JOIN (
                SELECT os.pub_code, os.a * g.hwan AS ah, os.b * g.hwan AS bh, os.a * os.price AS aj,
                       os.b * os.price AS bj
                  FROM os JOIN gm g ON g.pub_code = os.pub_code AND g.good_code = os.good_code
                UNION ALL
                SELECT sb.pub_code, -sb.qh * m.a_sign, -sb.qh * m.b_sign, -sb.qj * m.a_sign, -sb.qj * m.b_sign
                  FROM sb JOIN t ON t.pub_code = sb.pub_code AND NOT t.closed
                  JOIN dx_stock_measure m ON m.measure = sb.measure) o
            ON o.pub_code = t.pub_code
         GROUP BY t.pub_code)
    -- In the table's own types (the counts are bigint), as RETURN QUERY requires.
    SELECT p_mont::varchar(6), d.pub_code::varchar(6), d.trx_date::varchar(8),
           COALESCE(ob.chulgo_h, 0), COALESCE(ob.jiksong_h, 0), COALESCE(ob.ch_etc_h, 0),
           op.a_h + sum(COALESCE(sd.da_h, 0)) OVER w, op.b_h + sum(COALESCE(sd.db_h, 0)) OVER w,
           COALESCE(dl.box1, 0), COALESCE(dl.box2, 0), COALESCE(dl.box3, 0), COALESCE(dl.box4, 0),
           COALESCE(ob.myung, 0)::numeric, COALESCE(ob.daemji, 0), COALESCE(rt.bp_dntn_h, 0),
           COALESCE(rt.bp_gene_h, 0), COALESCE(mv.jaeseng, 0), COALESCE(dl.delivery, 0)::numeric,
           COALESCE(mv.sugeo, 0), op.a_j + sum(COALESCE(sd.da_j, 0)) OVER w, op.b_j + sum(COALESCE(sd.db_j, 0)) OVER w,
           COALESCE(oj.chul_jong, 0)::numeric, COALESCE(rj.ban_jong, 0)::numeric, COALESCE(rt.bl_jibang, 0),
           COALESCE(rp.rapping, 0), COALESCE(mv.paegi, 0), COALESCE(mv.end_chulgo, 0), COALESCE(ob.young, 0)::numeric,
           COALESCE(ob.hwamul, 0)::numeric
      FROM days d
      JOIN op ON op.pub_code = d.pub_code
      LEFT JOIN ob ON ob.pub_code = d.pub_code AND ob.trx_date = d.trx_date
      LEFT JOIN oj ON oj.pub_code = d.pub_code AND oj.trx_date = d.trx_date
      LEFT JOIN rt ON rt.pub_code = d.pub_code AND rt.trx_date = d.trx_date
      LEFT JOIN rj ON rj.pub_code = d.pub_code AND rj.trx_date = d.trx_date
      LEFT JOIN mv ON mv.pub_code = d.pub_code AND mv.trx_date = d.trx_date
      LEFT JOIN rp ON rp.pub_code = d.pub_code AND rp.trx_date = d.trx_date
      LEFT JOIN dl ON dl.pub_code = d.pub_code AND dl.trx_date = d.trx_date
      LEFT JOIN sd ON sd.pub_code = d.pub_code AND sd.trx_date = d.trx_date
    WINDOW w AS (PARTITION BY d.pub_code ORDER BY d.trx_date);
END;
$$;

-- The daily basis rows of the bills of month p_mont for the publishers p_pubs with their periods
-- (p_starts, p_ends). The publishers are dealt round into parts, one publisher's rows at a time
-- (dx_bill_pub_days), and the parts run side by side on parallel workers; with none free the
-- session runs them all itself. PostgreSQL plans no parallel work under an INSERT, so the rows
-- are read in a query of their own here.
CREATE OR REPLACE FUNCTION dx_bill_days(p_mont varchar, p_grp_code varchar, p_pubs varchar[], p_starts varchar[],
                                        p_ends varchar[])
    RETURNS SETOF dx_bill_chunggu
    LANGUAGE plpgsql STABLE
    SET search_path = public, pg_catalog, pg_temp
    SET max_parallel_workers_per_gather = 4
    SET parallel_setup_cost = 0
    SET parallel_tuple_cost = 0
AS $$
DECLARE
    parts constant integer := 8;
BEGIN
    RETURN QUERY EXECUTE (
        SELECT string_agg(format('SELECT d.* FROM unnest($3, $4, $5) WITH ORDINALITY AS u(pub_code, s, e, n)
                                   CROSS JOIN LATERAL dx_bill_pub_days($1, $2, u.pub_code, u.s, u.e) d
                                   WHERE u.n %% %s = %s', parts, k), ' UNION ALL ')
          FROM generate_series(0, parts - 1) k)
        USING p_mont, p_grp_code, p_pubs, p_starts, p_ends;
END;
$$;

-- Makes the bills of month p_mont for the publishers p_pubs with their periods (p_starts,
-- p_ends), the daily basis rows first and the bills from them. The caller has checked the
-- session, removed the rows it replaces and holds the month's lock. The bills' statement is
-- planned as the daily rows' statement is (dx_bill_pub_days).
CREATE OR REPLACE FUNCTION dx_bill_build(p_mont varchar, p_grp_code varchar, p_pubs varchar[], p_starts varchar[],
                                         p_ends varchar[], p_emp varchar) RETURNS integer
    LANGUAGE plpgsql VOLATILE SECURITY DEFINER
    SET search_path = public, pg_catalog, pg_temp
    SET enable_sort = off
    SET work_mem = '64MB'
    SET jit = off
AS $$
DECLARE
    n integer;
BEGIN
    INSERT INTO dx_bill_chunggu
    SELECT * FROM dx_bill_days(p_mont, p_grp_code, p_pubs, p_starts, p_ends);

    INSERT INTO dx_chunggu_tbl (clos_mont, pub_code, start_date, end_date,
            ch_kp_qty, ch_kp_amt, ch_kp_over, ch_kp_ov_qty, ch_mt_qty, ch_mt_amt, ch_mt_over, ch_mt_ov_qty,
            ch_mt_jik, ch_mt_jik_qty, ch_mt_jong, ch_mt_jong_qty, ch_mt_sugeo, ch_mt_sugeo_qty,
            ch_bp_jong, ch_bp_jong_qty, ch_bp_qty, ch_bp_qty_qty, ch_bp_jaeseng, ch_bp_jaeseng_qty,
            ch_bp_jikjub, ch_bp_jikjub_qty, ch_bp_jibang, ch_bp_jibang_qty, ch_bp_rapping, ch_bp_rapping_qty,
            ch_bp_jungban, ch_bp_jungban_qty, ch_et_myung, ch_et_myung_qty, ch_et_daemji, ch_et_daemji_qty,
            ch_et_box1, ch_et_box1_qty, ch_et_box2, ch_et_box2_qty, ch_et_box3, ch_et_box3_qty, ch_et_box4, ch_et_box4_qty,
            ch_et_label, ch_et_label_qty, ch_et_lumaris, ch_et_lumaris_qty, ch_et_paegi, ch_et_paegi_qty,
            ch_et_end_chulgo, ch_et_end_chulgo_q, ch_program, ch_takbae, ch_takbae_amt, ch_young, ch_young_amt,
            ch_hwamul, ch_hwamul_amt, ch_other_memo, ch_other_amt, ch_etc_wol, ch_misu_amt,
            cre_date, cre_emp, mod_date, mod_emp)
    SELECT p_mont, t.pub_code, t.s, t.e,
           COALESCE(b.bill_kp_qty, 0), COALESCE(b.bill_kp_amt, 0), COALESCE(b.bill_kp_over, 0),
           greatest(0, a.avg_stock - COALESCE(b.bill_kp_qty, 0)),
           COALESCE(b.bill_mt_qty, 0), COALESCE(b.bill_mt_amt, 0), COALESCE(b.bill_mt_over, 0),
           greatest(0, a.chulgo - COALESCE(b.bill_mt_qty, 0)),
           COALESCE(b.bill_mt_jik, 0), a.jiksong, COALESCE(b.bill_mt_jong, 0), a.chul_jong,
           COALESCE(b.bill_mt_sugeo, 0), a.sugeo,
           COALESCE(b.bill_bp_jong, 0), a.ban_jong, COALESCE(b.bill_bp_qty, 0), a.bp_gene,
           COALESCE(b.bill_bp_jaeseng, 0), a.jaeseng, COALESCE(b.bill_bp_jikjub, 0), a.bp_dntn,
           COALESCE(b.bill_bp_jibang, 0), a.jibang, COALESCE(b.bill_rapping, 0), a.rapping,
           COALESCE(b.bill_bp_jungban, 0), 0, COALESCE(b.bill_et_myung, 0), a.myung,
           COALESCE(b.bill_et_daemji, 0), a.daemji,
           COALESCE(b.bill_et_box1, 0), a.box1, COALESCE(b.bill_et_box2, 0), a.box2,
           COALESCE(b.bill_et_box3, 0), a.box3, COALESCE(b.bill_et_box4, 0), a.box4,
           COALESCE(b.bill_et_label, 0), a.delivery, COALESCE(b.bill_et_lumaris, 0), 0,
           COALESCE(b.bill_et_paegi, 0), a.paegi, COALESCE(b.bill_et_end_chulgo, 0), a.end_chulgo,
           COALESCE(b.bill_program, 0), a.delivery,
           a.box1 * COALESCE(r.bill_deli_box1, 0) + a.box2 * COALESCE(r.bill_deli_box2, 0)
               + a.box3 * COALESCE(r.bill_deli_box3, 0) + a.box4 * COALESCE(r.bill_deli_box4, 0),
           a.young, 0, a.hwamul, 0, NULL, 0, COALESCE(b.bill_etc_wol, 0), COALESCE(f.curr_left, 0),
           LOCALTIMESTAMP(0), p_emp, LOCALTIMESTAMP(0), p_emp
      FROM unnest(p_pubs, p_starts, p_ends) AS t(pub_code, s, e)
      JOIN dx_bill_mst b ON b.pub_code = t.pub_code
     CROSS JOIN LATERAL (
            SELECT COALESCE(dx_round_even(sum(c.stock_a_h + c.stock_b_h) / NULLIF(count(*), 0)), 0) AS avg_stock,
                   COALESCE(sum(c.chulgo_h), 0) AS chulgo, COALESCE(sum(c.jiksong_h), 0) AS jiksong,
                   COALESCE(sum(c.chul_jong), 0) AS chul_jong, COALESCE(sum(c.sugeo_ibgo), 0) AS sugeo,
                   COALESCE(sum(c.ban_jong), 0) AS ban_jong, COALESCE(sum(c.bp_gene_h), 0) AS bp_gene,
                   COALESCE(sum(c.jaeseng), 0) AS jaeseng, COALESCE(sum(c.bp_dntn_h), 0) AS bp_dntn,
                   COALESCE(sum(c.bl_jibang), 0) AS jibang, COALESCE(sum(c.rapping), 0) AS rapping,
                   COALESCE(sum(c.bl_myung), 0) AS myung, COALESCE(sum(c.bl_daemji), 0) AS daemji,
                   COALESCE(sum(c.bl_box1), 0) AS box1, COALESCE(sum(c.bl_box2), 0) AS box2,
                   COALESCE(sum(c.bl_box3), 0) AS box3, COALESCE(sum(c.bl_box4), 0) AS box4,
                   COALESCE(sum(c.delivery), 0) AS delivery, COALESCE(sum(c.paegi), 0) AS paegi,
                   COALESCE(sum(c.end_chulgo), 0) AS end_chulgo, COALESCE(sum(c.young), 0) AS young,
                   COALESCE(sum(c.hwamul), 0) AS hwamul
              FROM dx_bill_chunggu c WHERE c.clos_mont = p_mont AND c.pub_code = t.pub_code) a
      LEFT JOIN dx_bill_delivery r ON r.grp_code = p_grp_code
      LEFT JOIN pkg_chunggu.fun_chunggu(p_mont, p_grp_code) f ON f.pub_code = t.pub_code;
    GET DIAGNOSTICS n = ROW_COUNT;
    RETURN n;
END;
$$;

-- The publishers of the group a month's run bills, with their periods: those with a rate card in
-- force and a contract reaching into the month.
CREATE OR REPLACE FUNCTION dx_bill_run_targets(p_clos_mont varchar, p_grp_code varchar)
    RETURNS TABLE (pub_code varchar, start_date varchar, end_date varchar)
    LANGUAGE sql STABLE SECURITY DEFINER
    SET search_path = public, pg_catalog, pg_temp
AS $$
    SELECT b.pub_code, d.start_date, d.end_date
      FROM dx_bill_mst b JOIN dx_pub_mst p ON p.pub_code = b.pub_code
     CROSS JOIN LATERAL dx_bill_period(p_clos_mont, b.bill_fymd, b.bill_eymd) d
     WHERE p.grp_code = p_grp_code AND COALESCE(p.dist_yn, 'N') = 'N'
       AND (b.bill_yymm IS NULL OR b.bill_yymm <= p_clos_mont) AND d.start_date <= d.end_date
$$;

-- The bill run of a month for every publisher of the group that has a rate card in force and a
-- contract reaching into the month; the month's earlier bills of the group (hand edits included)
-- and their basis rows are replaced.
CREATE OR REPLACE FUNCTION dx_chunggu_all_prs(p_clos_mont varchar, p_grp_code varchar, p_emp_no varchar,
                                              OUT err_msg varchar)
    LANGUAGE plpgsql VOLATILE SECURITY DEFINER
    SET search_path = public, pg_catalog, pg_temp
AS $$
DECLARE
    who varchar := dx_session_user_id();
    pubs varchar[];
    starts varchar[];
    ends varchar[];
BEGIN
    err_msg := dx_bill_refusal(p_clos_mont, p_grp_code, p_emp_no, NULL);
    IF err_msg IS NOT NULL THEN
        RETURN;
    END IF;
    PERFORM dx_bill_lock(p_grp_code, p_clos_mont);
    PERFORM dx_long_work(1);
    DELETE FROM dx_bill_chunggu c USING dx_pub_mst p
     WHERE c.clos_mont = p_clos_mont AND p.pub_code = c.pub_code AND p.grp_code = p_grp_code;
    DELETE FROM dx_chunggu_tbl c USING dx_pub_mst p
     WHERE c.clos_mont = p_clos_mont AND p.pub_code = c.pub_code AND p.grp_code = p_grp_code;
    SELECT array_agg(x.pub_code ORDER BY x.pub_code), array_agg(x.start_date ORDER BY x.pub_code),
           array_agg(x.end_date ORDER BY x.pub_code)
      INTO pubs, starts, ends
      FROM dx_bill_run_targets(p_clos_mont, p_grp_code) x;
    IF pubs IS NOT NULL THEN
        PERFORM dx_bill_build(p_clos_mont, p_grp_code, pubs, starts, ends, who);
    END IF;
    err_msg := 'OK';
END;
$$;

-- The same run driven by the client in steps, each its own statement inside the statement
-- time-out and all of them in the client's one transaction, committed after the last step and
-- rolled back on a failure, so that the month's earlier bills stand until the run is complete.
-- The start checks the session, takes the month's lock and removes the group's bills of the
-- month; it answers 'OK' or the message to show. The lock is only tried: while another station's
-- run holds it, the start answers at once instead of waiting behind a run of many statements.
-- The start also takes the mark of the run (dx_bill_run_key), so that the month's bill edits and
-- re-works of the group are refused while the run goes on, and marks the transaction as long work
-- (dx_long_work), which no wait then ends.
CREATE OR REPLACE FUNCTION dx_bill_run_start(p_clos_mont varchar, p_grp_code varchar, p_emp_no varchar,
                                             OUT err_msg varchar)
    LANGUAGE plpgsql VOLATILE SECURITY DEFINER
    SET search_path = public, pg_catalog, pg_temp
AS $$
BEGIN
    err_msg := dx_bill_refusal(p_clos_mont, p_grp_code, p_emp_no, NULL);
    IF err_msg IS NOT NULL THEN
        RETURN;
    END IF;
    IF NOT pg_try_advisory_xact_lock(dx_lock_codes(16, ARRAY[p_grp_code, p_clos_mont], ARRAY[3, 6]))
       OR NOT pg_try_advisory_xact_lock(736101, dx_bill_run_key(p_grp_code, p_clos_mont)) THEN
        err_msg := ' 다른 사용자가 같은 월의 청구서를 처리하고 있습니다. 잠시 후 다시 하세요. ';
        RETURN;
    END IF;
    PERFORM dx_long_work(1);
    DELETE FROM dx_bill_chunggu c USING dx_pub_mst p
     WHERE c.clos_mont = p_clos_mont AND p.pub_code = c.pub_code AND p.grp_code = p_grp_code;
    DELETE FROM dx_chunggu_tbl c USING dx_pub_mst p
     WHERE c.clos_mont = p_clos_mont AND p.pub_code = c.pub_code AND p.grp_code = p_grp_code;
    err_msg := 'OK';
END;
$$;

-- The publishers a run of the month bills, in code order (the client's steps take them in
-- blocks); empty for a session that may not run the group's bills.
CREATE OR REPLACE FUNCTION dx_bill_run_pubs(p_clos_mont varchar, p_grp_code varchar, p_emp_no varchar)
    RETURNS varchar[]
    LANGUAGE plpgsql STABLE SECURITY DEFINER
    SET search_path = public, pg_catalog, pg_temp
AS $$
BEGIN
    IF dx_bill_refusal(p_clos_mont, p_grp_code, p_emp_no, NULL) IS NOT NULL THEN
        RETURN ARRAY[]::varchar[];
    END IF;
    RETURN COALESCE((SELECT array_agg(x.pub_code ORDER BY x.pub_code)
                       FROM dx_bill_run_targets(p_clos_mont, p_grp_code) x), ARRAY[]::varchar[]);
END;
$$;

-- One step of the run: the bills of a block of the run's publishers (others in the list are
-- passed over). It replaces the block's bills of the month itself and takes the month's lock
-- (held already after the start in the same transaction), so a step is right on its own too.
CREATE OR REPLACE FUNCTION dx_bill_run_step(p_clos_mont varchar, p_grp_code varchar, p_emp_no varchar,
                                            p_pubs varchar[], OUT err_msg varchar)
    LANGUAGE plpgsql VOLATILE SECURITY DEFINER
    SET search_path = public, pg_catalog, pg_temp
AS $$
DECLARE
    who varchar := dx_session_user_id();
    pubs varchar[];
    starts varchar[];
    ends varchar[];
BEGIN
    err_msg := dx_bill_refusal(p_clos_mont, p_grp_code, p_emp_no, NULL);
    IF err_msg IS NOT NULL THEN
        RETURN;
    END IF;
    PERFORM dx_bill_lock(p_grp_code, p_clos_mont);
    SELECT array_agg(x.pub_code ORDER BY x.pub_code), array_agg(x.start_date ORDER BY x.pub_code),
           array_agg(x.end_date ORDER BY x.pub_code)
      INTO pubs, starts, ends
      FROM dx_bill_run_targets(p_clos_mont, p_grp_code) x
     WHERE x.pub_code = ANY (p_pubs);
    IF pubs IS NOT NULL THEN
        DELETE FROM dx_bill_chunggu WHERE clos_mont = p_clos_mont AND pub_code = ANY (pubs);
        DELETE FROM dx_chunggu_tbl WHERE clos_mont = p_clos_mont AND pub_code = ANY (pubs);
        PERFORM dx_bill_build(p_clos_mont, p_grp_code, pubs, starts, ends, who);
    END IF;
    err_msg := 'OK';
END;
$$;

-- One publisher's bill made again: p_start and p_end move the period's ends (NULL: the default
-- end, or with p_keep the end the bill has now). The bill's hand edits are discarded.
CREATE OR REPLACE FUNCTION dx_bill_rework(p_clos_mont varchar, p_pub_code varchar, p_grp_code varchar,
                                          p_emp_no varchar, p_start varchar, p_end varchar, p_keep boolean)
    RETURNS varchar
    LANGUAGE plpgsql VOLATILE SECURITY DEFINER
    SET search_path = public, pg_catalog, pg_temp
AS $$
DECLARE
    msg varchar;
    who varchar := dx_session_user_id();
    b dx_bill_mst%ROWTYPE;
    cur record;
    s varchar;
    e varchar;
BEGIN
    IF NOT dx_bill_month_ok(p_clos_mont) THEN
        RETURN ' 청구년월을 확인하세요. ';
    END IF;
    IF p_start IS NOT NULL AND NOT dx_valid_ymd(p_start) THEN
        RETURN ' 시작일자 입력오류 ';
    END IF;
    IF p_end IS NOT NULL AND NOT dx_valid_ymd(p_end) THEN
        RETURN ' 종료일자 입력오류 ';
    END IF;
    IF p_start IS NOT NULL AND p_end IS NOT NULL AND p_start > p_end THEN
        RETURN ' 시작일자가 종료일자보다 늦습니다. ';
    END IF;
    msg := dx_bill_access_msg(p_grp_code, p_emp_no, p_pub_code);
    IF msg IS NOT NULL THEN
        RETURN msg;
    END IF;
    SELECT * INTO b FROM dx_bill_mst WHERE pub_code = p_pub_code;
    IF NOT FOUND THEN
        RETURN ' 기본자료가 등록되지 않은 출판사입니다. ';
    END IF;
    IF NOT dx_bill_run_free(p_grp_code, p_clos_mont) THEN
        RETURN dx_bill_run_busy_msg();
    END IF;
    PERFORM dx_bill_lock(p_grp_code, p_clos_mont);
    SELECT c.start_date, c.end_date INTO cur FROM dx_chunggu_tbl c
     WHERE c.clos_mont = p_clos_mont AND c.pub_code = p_pub_code;
    SELECT d.start_date, d.end_date INTO s, e FROM dx_bill_period(p_clos_mont, b.bill_fymd, b.bill_eymd) d;
    IF p_keep AND cur.start_date IS NOT NULL THEN
        s := cur.start_date;
        e := cur.end_date;
    END IF;
    s := COALESCE(p_start, s);
    e := COALESCE(p_end, e);
    IF s > e THEN
        RETURN CASE WHEN p_start IS NULL AND p_end IS NULL THEN ' 계약기간이 청구년월에 해당하지 않습니다. '
                    ELSE ' 시작일자가 종료일자보다 늦습니다. ' END;
    END IF;
    DELETE FROM dx_bill_chunggu WHERE clos_mont = p_clos_mont AND pub_code = p_pub_code;
    DELETE FROM dx_chunggu_tbl WHERE clos_mont = p_clos_mont AND pub_code = p_pub_code;
    PERFORM dx_bill_build(p_clos_mont, p_grp_code, ARRAY[p_pub_code]::varchar[], ARRAY[s]::varchar[],
                          ARRAY[e]::varchar[], who);
    RETURN 'OK';
END;
$$;

CREATE OR REPLACE FUNCTION dx_chunggu_tbl_prs(p_clos_mont varchar, p_pub_code varchar, p_grp_code varchar,
                                              p_emp_no varchar, p_job_gub varchar, OUT err_msg varchar)
    LANGUAGE sql VOLATILE SECURITY DEFINER
    SET search_path = public, pg_catalog, pg_temp
AS $$ SELECT dx_bill_rework(p_clos_mont, p_pub_code, p_grp_code, p_emp_no, NULL, NULL, false) $$;

CREATE OR REPLACE FUNCTION dx_chunggu_tbl_prs_st(p_clos_mont varchar, p_start_date varchar, p_pub_code varchar,
                                                 p_grp_code varchar, p_emp_no varchar, p_job_gub varchar,
                                                 OUT err_msg varchar)
    LANGUAGE sql VOLATILE SECURITY DEFINER
    SET search_path = public, pg_catalog, pg_temp
AS $$ SELECT dx_bill_rework(p_clos_mont, p_pub_code, p_grp_code, p_emp_no, COALESCE(p_start_date, ''), NULL, true) $$;

CREATE OR REPLACE FUNCTION dx_chunggu_tbl_prs_et(p_clos_mont varchar, p_end_date varchar, p_pub_code varchar,
                                                 p_grp_code varchar, p_emp_no varchar, p_job_gub varchar,
                                                 OUT err_msg varchar)
    LANGUAGE sql VOLATILE SECURITY DEFINER
    SET search_path = public, pg_catalog, pg_temp
AS $$ SELECT dx_bill_rework(p_clos_mont, p_pub_code, p_grp_code, p_emp_no, NULL, COALESCE(p_end_date, ''), true) $$;

CREATE OR REPLACE FUNCTION dx_chunggu_tbl_prs_fromto(p_clos_mont varchar, p_start_date varchar, p_end_date varchar,
                                                     p_pub_code varchar, p_grp_code varchar, p_emp_no varchar,
                                                     p_job_gub varchar, OUT err_msg varchar)
    LANGUAGE sql VOLATILE SECURITY DEFINER
    SET search_path = public, pg_catalog, pg_temp
AS $$ SELECT dx_bill_rework(p_clos_mont, p_pub_code, p_grp_code, p_emp_no, COALESCE(p_start_date, ''),
                            COALESCE(p_end_date, ''), false) $$;


ALTER FUNCTION dx_bill_pub_days(varchar, varchar, varchar, varchar, varchar) OWNER TO dx_owner;
ALTER FUNCTION dx_bill_days(varchar, varchar, varchar[], varchar[], varchar[]) OWNER TO dx_owner;
ALTER FUNCTION dx_bill_build(varchar, varchar, varchar[], varchar[], varchar[], varchar) OWNER TO dx_owner;
ALTER FUNCTION dx_chunggu_all_prs(varchar, varchar, varchar) OWNER TO dx_owner;
ALTER FUNCTION dx_bill_run_targets(varchar, varchar) OWNER TO dx_owner;
ALTER FUNCTION dx_bill_run_start(varchar, varchar, varchar) OWNER TO dx_owner;
ALTER FUNCTION dx_bill_run_pubs(varchar, varchar, varchar) OWNER TO dx_owner;
ALTER FUNCTION dx_bill_run_step(varchar, varchar, varchar, varchar[]) OWNER TO dx_owner;
ALTER FUNCTION dx_bill_rework(varchar, varchar, varchar, varchar, varchar, varchar, boolean) OWNER TO dx_owner;
ALTER FUNCTION dx_chunggu_tbl_prs(varchar, varchar, varchar, varchar, varchar) OWNER TO dx_owner;
ALTER FUNCTION dx_chunggu_tbl_prs_st(varchar, varchar, varchar, varchar, varchar, varchar) OWNER TO dx_owner;
ALTER FUNCTION dx_chunggu_tbl_prs_et(varchar, varchar, varchar, varchar, varchar, varchar) OWNER TO dx_owner;
ALTER FUNCTION dx_chunggu_tbl_prs_fromto(varchar, varchar, varchar, varchar, varchar, varchar, varchar) OWNER TO dx_owner;
