-- The outbound slips not yet confirmed, for the stock box's reserved copies: a handful at any
-- time, however many slips the years have confirmed.
CREATE INDEX dx_trx_hdr_open_ix ON dx_trx_hdr (pub_code, in_gb)
    WHERE cancel_yn = 'N' AND comp_yn IN ('N', 'C');
-- The slip lists read a day (or a few) of every publisher of a business group.
CREATE INDEX dx_trx_hdr_date_ix ON dx_trx_hdr (trx_date);
