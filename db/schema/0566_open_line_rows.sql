-- The lines of open outbound slips (neither confirmed nor cancelled; 'C', entry finished, is
-- open) as rows of their own: one a live line with a book, with its book, price and copies, kept
-- by the slips' and the lines' triggers (db/functions/0565_open_slip_lines.sql). The stock box
-- sums a book's reserved copies from them through their book index, however many slips the
-- publisher has open. A confirmation removes its slip's rows, which costs a few milliseconds for
-- thousands of lines where rewriting a state kept on every line cost a third of the confirmation.
-- The stock box reads each row's slip again, so a row that outlives its slip's opening (written
-- beside a confirmation by a procedure that does not lock the slip) costs a probe and never a
-- wrong figure.
CREATE TABLE dx_trx_open_line (
    header_id varchar(20) NOT NULL,
    line_num varchar(4) NOT NULL,
    pub_code varchar(6) NOT NULL,
    good_code varchar(12) NOT NULL,
    price numeric,
    qty numeric
);
CREATE INDEX dx_trx_open_line_slip_ix ON dx_trx_open_line (header_id, line_num);
CREATE INDEX dx_trx_open_line_good_ix ON dx_trx_open_line (pub_code, good_code, price);

INSERT INTO dx_trx_open_line (header_id, line_num, pub_code, good_code, price, qty)
SELECT d.header_id, d.line_num, d.pub_code, d.good_code, d.price, d.qty
  FROM dx_trx_dtl d JOIN dx_trx_hdr h ON h.header_id = d.header_id
 WHERE d.cancel_yn = 'N' AND d.good_code IS NOT NULL AND h.cancel_yn = 'N' AND h.comp_yn IN ('N', 'C');

-- The state each line carried before.
DROP TRIGGER IF EXISTS dx_open_ins ON dx_trx_dtl;
DROP TRIGGER IF EXISTS dx_open_upd ON dx_trx_dtl;
DROP TRIGGER IF EXISTS dx_open_lines_ins ON dx_trx_hdr;
DROP TRIGGER IF EXISTS dx_open_lines_upd ON dx_trx_hdr;
DROP FUNCTION IF EXISTS dx_trx_line_open_trg();
DROP FUNCTION IF EXISTS dx_trx_slip_open_trg();
DROP INDEX dx_trx_dtl_open_ix;
ALTER TABLE dx_trx_dtl DROP COLUMN open_yn;
