-- A scan at the inspection screen: a book of the slip found by its bar code among the slip's
-- publisher's books, then the scan row written on the slip (slips 1 to 1,000 of the day are being inspected).
-- pgbench reads a colon followed by a name as a variable, so the time's colons are chr(58).
-- A station's first transaction is the screen opening: it asks the look-up once for a publisher
-- code no book has, as the screen readies its look-ups and the views they read before the first
-- scan (load.sh leaves it out); every later one is a scan, the first scan counted.
\if :opened = 0
SELECT GOOD_CODE, BAR_CODE, BOOK_NAME, PUB_NAME, PRICE, BUNCH_NUM, QTY_A, QTY_B, COALESCE(RELE_LOC, '999999') RELE_LOC, TAX_YN FROM DX_GOOD_MST_VIEW WHERE GRP_CODE = '001' AND PUB_CODE = '' AND USE_YN = 'Y' AND BAR_CODE LIKE concat(CAST('-' AS text), '%') ORDER BY QTY_A DESC
\set opened 1
\else
\set s random(1, 1000)
\set l random(1, 10)
\set k (case when :l <= 5 then :l else 5 + :l * 9 end)
SELECT GOOD_CODE, BAR_CODE, BOOK_NAME, PUB_NAME, PRICE, BUNCH_NUM, QTY_A, QTY_B, COALESCE(RELE_LOC, '999999') RELE_LOC, TAX_YN FROM DX_GOOD_MST_VIEW WHERE GRP_CODE = '001' AND PUB_CODE = '2' || lpad((1 + :s % 300)::text, 5, '0') AND USE_YN = 'Y' AND BAR_CODE LIKE concat(CAST(concat('88', lpad((1 + :s % 300)::text, 5, '0'), lpad(:k::text, 5, '0')) AS text), '%') ORDER BY QTY_A DESC
\gset
INSERT INTO DX_TRX_CNF (HEADER_ID, LINE_NUM, PUB_CODE, GOOD_CODE, PRICE, QTY, DUNG_NUM, SCAN_YN, CRE_DATE, CRE_EMP, MOD_DATE, MOD_EMP) VALUES ('CH' || :today || '2' || lpad((1 + :s % 300)::text, 5, '0') || lpad((1 + :s / 300)::text, 4, '0'), '0000', '2' || lpad((1 + :s % 300)::text, 5, '0'), :good_code, :price, 1, 1, 'Y', LOCALTIMESTAMP(0), 'LD0001', LOCALTIMESTAMP(0), 'LD0001') RETURNING LINE_NUM, TO_CHAR(CRE_DATE, 'YYYY-MM-DD HH24') || chr(58) || TO_CHAR(CRE_DATE, 'MI') || chr(58) || TO_CHAR(CRE_DATE, 'SS') CRE_DATE;
\endif
