-- One open line's row per slip and line. The triggers that write the rows remove a line's row
-- before they write it again, and every writer of a slip's lines holds the slip's header first,
-- so no two of them write the same line at once; the unique index makes a row written twice an
-- error instead of copies counted twice. A database where a row was written twice (a load beside
-- the triggers) gets those lines' rows anew from the lines, and the partial sums anew from the
-- rows, before the index is made.
DO $$
BEGIN
    IF EXISTS (SELECT FROM dx_trx_open_line GROUP BY header_id, line_num HAVING count(*) > 1) THEN
        CREATE TEMPORARY TABLE dx_open_line_twice ON COMMIT DROP AS
        SELECT header_id, line_num FROM dx_trx_open_line GROUP BY header_id, line_num HAVING count(*) > 1;
        DELETE FROM dx_trx_open_line o USING dx_open_line_twice t
         WHERE o.header_id = t.header_id AND o.line_num = t.line_num;
        INSERT INTO dx_trx_open_line (header_id, line_num, pub_code, good_code, price, qty, in_gb)
        SELECT d.header_id, d.line_num, d.pub_code, d.good_code, d.price, d.qty, h.in_gb
          FROM dx_open_line_twice t
          JOIN dx_trx_dtl d ON d.header_id = t.header_id AND d.line_num = t.line_num
          JOIN dx_trx_hdr h ON h.header_id = d.header_id
         WHERE d.cancel_yn = 'N' AND d.good_code IS NOT NULL AND h.cancel_yn = 'N' AND h.comp_yn IN ('N', 'C');
        DELETE FROM dx_trx_open_sum;
        INSERT INTO dx_trx_open_sum (pub_code, good_code, price, in_gb, qty, lines)
        SELECT o.pub_code, o.good_code, o.price, o.in_gb, sum(o.qty), count(*)
          FROM dx_trx_open_line o
         WHERE o.price IS NOT NULL AND o.in_gb IS NOT NULL AND o.qty IS NOT NULL
         GROUP BY 1, 2, 3, 4;
    END IF;
END;
$$;
DROP INDEX dx_trx_open_line_slip_ix;
CREATE UNIQUE INDEX dx_trx_open_line_slip_ix ON dx_trx_open_line (header_id, line_num);
