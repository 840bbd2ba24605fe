-- Each outbound line carries whether its slip is open (neither confirmed nor cancelled), kept by
-- the slips' triggers (db/functions/0310_stock.sql), so that the stock box reaches a book's copies
-- on open slips through that book's open lines alone, however many slips the publisher has open.
-- 'Y' is the safe side: a line is 'N' only while its slip exists and is not open, and the stock
-- box reads the slip's state again, so a line written with the triggers off costs a probe and
-- never a wrong figure.
ALTER TABLE dx_trx_dtl ADD COLUMN open_yn varchar(1) NOT NULL DEFAULT 'Y';
ALTER TABLE dx_trx_dtl DISABLE TRIGGER USER;
UPDATE dx_trx_dtl d SET open_yn = 'N'
  FROM dx_trx_hdr h
 WHERE h.header_id = d.header_id AND NOT COALESCE(h.cancel_yn = 'N' AND h.comp_yn IN ('N', 'C'), false);
ALTER TABLE dx_trx_dtl ENABLE TRIGGER USER;
CREATE INDEX dx_trx_dtl_open_ix ON dx_trx_dtl (pub_code, good_code, price)
    WHERE open_yn = 'Y' AND cancel_yn = 'N';
