-- The floor's data, set-based: 300 publishers of business group 001 with 100 books (the first
-- five of each busy) and 20 customers each, 200 users, ten years of confirmed outbound slips (60
-- a day, 10 lines each: :lines lines in all) with their ledger and balances, the day's 2,000
-- unconfirmed 10-line slips, and a large publisher's day and backlog: 42,000 more unconfirmed
-- slips of publisher 200001 (2,000 of the day, 40,000 of the 58 days before), ten lines each and
-- its best-seller's. History and the large publisher's slips are written bare (triggers off, with
-- the open lines' rows and their partial sums the server keeps for open slips), the day's 2,000
-- slips through the guards. psql variables: lines, today (YYYYMMDD).
\set ON_ERROR_STOP 1
SET client_min_messages = warning;
SET session_replication_role = replica;
INSERT INTO dx_pub_mst (pub_code, grp_code, pub_name, use_yn, dist_yn)
SELECT '2' || lpad(n::text, 5, '0'), '001', '출판' || n, 'Y', 'N' FROM generate_series(1, 300) n;
INSERT INTO dx_good_mst (pub_code, good_code, bar_code, book_name, price, use_yn, rele_loc)
SELECT '2' || lpad(n::text, 5, '0'), '2' || lpad(n::text, 5, '0') || lpad(k::text, 6, '0'),
       '88' || lpad(n::text, 5, '0') || lpad(k::text, 5, '0'), '도서 ' || n || '-' || k, 10000, 'Y', '999999'
  FROM generate_series(1, 300) n CROSS JOIN generate_series(1, 100) k;
INSERT INTO dx_cust_mst (pub_code, cust_code, cust_name, out_rate)
SELECT '2' || lpad(n::text, 5, '0'), lpad(n::text, 4, '0') || lpad(c::text, 4, '0'), '거래처 ' || n || '-' || c, 60
  FROM generate_series(1, 300) n CROSS JOIN generate_series(1, 20) c;
SET session_replication_role = origin;
-- The users (their roles come with them); LD0001 is the stations' staff user.
INSERT INTO dx_user (user_id, user_name, pub_code, auth_gub, use_yn)
SELECT 'LD' || lpad(n::text, 4, '0'), '작업자' || n, '001001', '03', 'Y' FROM generate_series(1, 100) n;
INSERT INTO dx_user (user_id, user_name, pub_code, auth_gub, use_yn)
SELECT 'LP' || lpad(n::text, 4, '0'), '출판사' || n, '2' || lpad(n::text, 5, '0'), '02', 'Y' FROM generate_series(1, 100) n;

SET session_replication_role = replica;
-- Slip k of the history: day k / 60 before today, publisher 1 + k % 300, number 1 + k % 60.
CREATE TEMP TABLE h AS
SELECT k, to_char(to_date(:'today', 'YYYYMMDD') - 1 - (k / 60)::int, 'YYYYMMDD') AS d,
       '2' || lpad((1 + k % 300)::text, 5, '0') AS p, lpad((1 + k % 60)::text, 4, '0') AS num, 1 + k % 300 AS pn
  FROM generate_series(0, :lines / 10 - 1) k;
INSERT INTO dx_trx_hdr (header_id, pub_code, trx_date, trx_num, cust_code, in_gb, out_type, sal_type, ord_type,
                        comp_yn, cancel_yn, end_yn, jip_yn, cre_date, cre_emp, mod_date, mod_emp)
SELECT 'CH' || d || p || num, p, d, num, lpad(pn::text, 4, '0') || lpad((1 + k % 20)::text, 4, '0'), '1', '01', '1',
       '1', 'Y', 'N', 'Y', 'Y', LOCALTIMESTAMP(0), 'LD0001', LOCALTIMESTAMP(0), 'LD0001'
  FROM h;
INSERT INTO dx_trx_dtl (header_id, pub_code, trx_date, trx_num, line_num, good_code, price, qty, out_rate, out_price,
                        amt, tax_yn, tax_amt, cancel_yn, grade, cre_date, cre_emp, mod_date, mod_emp)
SELECT 'CH' || d || p || num, p, d, num, lpad(l::text, 4, '0'),
       p || lpad((CASE WHEN l <= 5 THEN 1 + (k + l) % 5 ELSE 6 + (k * 10 + l) % 95 END)::text, 6, '0'),
       10000, 1 + (k + l) % 5, 60, 6000, (1 + (k + l) % 5) * 6000, 'N', 0, 'N', 'A',
       LOCALTIMESTAMP(0), 'LD0001', LOCALTIMESTAMP(0), 'LD0001'
  FROM h CROSS JOIN generate_series(1, 10) l;
-- The ledger: every book received once before the history, then every confirmed line.
INSERT INTO dx_stock_io (loc_gu, pub_code, good_code, price, io_date, measure, qty, amt, header_id, line_num)
SELECT '1', g.pub_code, g.good_code, 10000, to_char(to_date(:'today', 'YYYYMMDD') - 3700, 'YYYYMMDD'), 'IPGO',
       100000, 0, 'LOADFIXTURE', NULL
  FROM dx_good_mst g WHERE g.pub_code LIKE '2%';
INSERT INTO dx_stock_io (loc_gu, pub_code, good_code, price, io_date, measure, qty, amt, header_id, line_num)
SELECT '1', d.pub_code, d.good_code, d.price, d.trx_date, 'CHULGO', d.qty, d.amt, d.header_id, d.line_num
  FROM dx_trx_dtl d WHERE d.pub_code LIKE '2%' AND d.trx_date < :'today';
INSERT INTO dx_stock_bal (loc_gu, pub_code, good_code, price, qty_a, qty_b, qty_c, qty_d)
SELECT i.loc_gu, i.pub_code, i.good_code, i.price, sum(i.qty * m.a_sign), sum(i.qty * m.b_sign),
       sum(i.qty * m.c_sign), sum(i.qty * m.d_sign)
  FROM dx_stock_io i JOIN dx_stock_measure m USING (measure)
 WHERE i.pub_code LIKE '2%' GROUP BY 1, 2, 3, 4;
SET session_replication_role = origin;

-- The day's slips s = 1 .. 2,000: publisher 1 + s % 300, number 1 + s / 300, 20 copies a line,
-- through the guards.
INSERT INTO dx_trx_hdr (header_id, pub_code, trx_date, trx_num, cust_code, in_gb, out_type, sal_type, ord_type,
                        comp_yn, cancel_yn, end_yn, jip_yn, cre_date, cre_emp, mod_date, mod_emp)
SELECT 'CH' || :'today' || p || num, p, :'today', num, lpad(pn::text, 4, '0') || '0001', '1', '01', '1', '1',
       'N', 'N', 'N', 'N', LOCALTIMESTAMP(0), 'LD0001', LOCALTIMESTAMP(0), 'LD0001'
  FROM (SELECT s, '2' || lpad((1 + s % 300)::text, 5, '0') AS p, lpad((1 + s / 300)::text, 4, '0') AS num,
               1 + s % 300 AS pn
          FROM generate_series(1, 2000) s) x;
INSERT INTO dx_trx_dtl (header_id, pub_code, trx_date, trx_num, line_num, good_code, price, qty, out_rate, out_price,
                        amt, tax_yn, tax_amt, cancel_yn, grade, cre_date, cre_emp, mod_date, mod_emp)
SELECT h.header_id, h.pub_code, h.trx_date, h.trx_num, lpad(l::text, 4, '0'),
       h.pub_code || lpad((CASE WHEN l <= 5 THEN l ELSE 5 + l * 9 END)::text, 6, '0'), 10000, 20, 60, 6000, 120000,
       'N', 0, 'N', 'A', LOCALTIMESTAMP(0), 'LD0001', LOCALTIMESTAMP(0), 'LD0001'
  FROM dx_trx_hdr h CROSS JOIN generate_series(1, 10) l
 WHERE h.trx_date = :'today' AND h.pub_code LIKE '2%';

SET session_replication_role = replica;
-- The large publisher's open slips b = 0 .. 41,999: the first 2,000 of the day (numbers 1001 to
-- 3000), then 700 a day on the days before (numbers 1001 to 1700); ten lines of its 100 books and
-- an eleventh of its best-seller (its first book, so on every one of the 42,000), 3 copies each.
CREATE TEMP TABLE big AS
SELECT b, CASE WHEN b < 2000 THEN :'today'
               ELSE to_char(to_date(:'today', 'YYYYMMDD') - 1 - ((b - 2000) / 700)::int, 'YYYYMMDD') END AS d,
       lpad((1001 + CASE WHEN b < 2000 THEN b ELSE (b - 2000) % 700 END)::text, 4, '0') AS num
  FROM generate_series(0, 41999) b;
INSERT INTO dx_trx_hdr (header_id, pub_code, trx_date, trx_num, cust_code, in_gb, out_type, sal_type, ord_type,
                        comp_yn, cancel_yn, end_yn, jip_yn, cre_date, cre_emp, mod_date, mod_emp)
SELECT 'CH' || d || '200001' || num, '200001', d, num, '0001' || lpad((1 + b % 20)::text, 4, '0'), '1', '01', '1',
       '1', 'N', 'N', 'N', 'N', LOCALTIMESTAMP(0), 'LD0001', LOCALTIMESTAMP(0), 'LD0001'
  FROM big;
INSERT INTO dx_trx_dtl (header_id, pub_code, trx_date, trx_num, line_num, good_code, price, qty, out_rate, out_price,
                        amt, tax_yn, tax_amt, cancel_yn, grade, cre_date, cre_emp, mod_date, mod_emp)
SELECT 'CH' || d || '200001' || num, '200001', d, num, lpad(l::text, 4, '0'),
       '200001' || lpad((CASE WHEN l = 11 THEN 1 ELSE 1 + (b * 10 + l) % 100 END)::text, 6, '0'), 10000, 3, 60,
       6000, 18000, 'N', 0, 'N', 'A', LOCALTIMESTAMP(0), 'LD0001', LOCALTIMESTAMP(0), 'LD0001'
  FROM big CROSS JOIN generate_series(1, 11) l;
-- Their lines' rows as the triggers keep them for open slips.
INSERT INTO dx_trx_open_line (header_id, line_num, pub_code, good_code, price, qty, in_gb)
SELECT d.header_id, d.line_num, d.pub_code, d.good_code, d.price, d.qty, '1'
  FROM dx_trx_dtl d WHERE d.pub_code = '200001' AND d.trx_num >= '1001';
-- The publisher's partial sums again from all its open lines' rows (its day's slips among them).
DELETE FROM dx_trx_open_sum WHERE pub_code = '200001';
UPDATE dx_stock_bal SET open_qty = 0, open_lines = 0 WHERE pub_code = '200001' AND (open_qty <> 0 OR open_lines <> 0);
INSERT INTO dx_trx_open_sum (pub_code, good_code, price, in_gb, qty, lines)
SELECT pub_code, good_code, price, in_gb, sum(qty), count(*) FROM dx_trx_open_line
 WHERE pub_code = '200001' AND price IS NOT NULL AND in_gb IS NOT NULL AND qty IS NOT NULL
 GROUP BY 1, 2, 3, 4;
SET session_replication_role = origin;

-- The confirmations' slips, each taken once.
CREATE TABLE load_confirm (n bigint PRIMARY KEY, header_id varchar(20) NOT NULL);
INSERT INTO load_confirm
SELECT row_number() OVER (ORDER BY s), 'CH' || :'today' || '2' || lpad((1 + s % 300)::text, 5, '0') || lpad((1 + s / 300)::text, 4, '0')
  FROM generate_series(1001, 2000) s;
CREATE SEQUENCE load_confirm_seq;
GRANT SELECT ON load_confirm TO dxu_ld0001;
GRANT USAGE ON SEQUENCE load_confirm_seq TO dxu_ld0001;
VACUUM ANALYZE;
