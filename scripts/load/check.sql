-- After the run: the scan rows against the scans completed, the confirmed slips and their ledger
-- rows against the confirmations completed, and every balance against the ledger. psql
-- variables: today, scans, confirms (completed transactions). Prints name|value rows.
\set ON_ERROR_STOP 1
\pset format unaligned
\pset tuples_only on
WITH s AS (SELECT count(*) AS n FROM dx_trx_cnf WHERE header_id LIKE 'CH' || :'today' || '2%'),
c AS (SELECT count(*) FILTER (WHERE h.comp_yn = 'Y') AS n FROM load_confirm l JOIN dx_trx_hdr h USING (header_id)),
io AS (SELECT count(*) AS n FROM dx_stock_io i JOIN load_confirm l USING (header_id) WHERE i.measure = 'CHULGO'),
ledger AS (SELECT i.loc_gu, i.pub_code, i.good_code, i.price, sum(i.qty * m.a_sign) AS a, sum(i.qty * m.b_sign) AS b,
                  sum(i.qty * m.c_sign) AS c, sum(i.qty * m.d_sign) AS d
             FROM dx_stock_io i JOIN dx_stock_measure m USING (measure)
            WHERE i.pub_code LIKE '2%' GROUP BY 1, 2, 3, 4),
diff AS (SELECT count(*) AS n FROM ledger l
           FULL JOIN (SELECT * FROM dx_stock_bal WHERE pub_code LIKE '2%') b USING (loc_gu, pub_code, good_code, price)
          WHERE (COALESCE(l.a, 0), COALESCE(l.b, 0), COALESCE(l.c, 0), COALESCE(l.d, 0))
                IS DISTINCT FROM (COALESCE(b.qty_a, 0), COALESCE(b.qty_b, 0), COALESCE(b.qty_c, 0), COALESCE(b.qty_d, 0)))
SELECT 'scan_rows|' || s.n || E'\nconfirmed|' || c.n || E'\nconfirm_ledger_rows|' || io.n ||
       E'\nlost|' || (greatest(:scans - s.n, 0) + greatest(:confirms - c.n, 0) + greatest(10 * c.n - io.n, 0)) ||
       E'\ndoubled|' || (greatest(s.n - :scans, 0) + greatest(c.n - :confirms, 0) + greatest(io.n - 10 * c.n, 0)) ||
       E'\ndifferent|' || diff.n
  FROM s, c, io, diff;
