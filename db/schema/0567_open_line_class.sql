-- The open lines' rows carry their slip's warehouse class, so that the stock box sums a book's
-- rows from the index alone, without reading each row's slip again: a large publisher's book on
-- thousands of open slips cost a read of every slip. The rows are exact (their triggers hold the
-- slip while they write them, see db/functions/0565_open_slip_lines.sql).
ALTER TABLE dx_trx_open_line ADD COLUMN in_gb varchar(1);
UPDATE dx_trx_open_line o SET in_gb = h.in_gb FROM dx_trx_hdr h WHERE h.header_id = o.header_id;
DELETE FROM dx_trx_open_line o
 WHERE NOT EXISTS (SELECT FROM dx_trx_hdr h
                    WHERE h.header_id = o.header_id AND h.cancel_yn = 'N' AND h.comp_yn IN ('N', 'C'));
DROP INDEX dx_trx_open_line_good_ix;
CREATE INDEX dx_trx_open_line_good_ix ON dx_trx_open_line (pub_code, good_code, price, in_gb) INCLUDE (qty);
