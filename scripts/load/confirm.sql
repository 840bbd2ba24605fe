-- Confirming a 10-line slip at the slip screen (slips 1,001 to 2,000 of the day, each once).
SELECT header_id AS hid FROM load_confirm WHERE n = (SELECT nextval('load_confirm_seq'))
\gset
SELECT ERR_MSG FROM DX_TRX_HDR_COMP(:hid, 'Y', '001', 'LD0001')
\gset
