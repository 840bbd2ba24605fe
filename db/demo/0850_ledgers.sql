-- Partner ledgers and period balances: the menu entries and rights of the ledger and balance
-- screens, the drill-down's lookup layout, and a year of trade of publisher 001004 (its partners are
-- in three groups): twelve books, two confirmed slips a month for each of its first twelve partners,
-- a return every other month for every third one, collections, adjustments and notes, and every
-- month before this one closed in the ledger.

INSERT INTO dx_menu_mst (menu_tag, menu_name, menu_levl, menu_grp, exec_usyn, menu_class, menu_sort, mdif_usyn,
                         cre_date, cre_emp, mod_date, mod_emp)
SELECT m.tag, m.name, '2', '10006', 'Y', m.cls, m.sort, 'Y', LOCALTIMESTAMP(0), 'ADMIN', LOCALTIMESTAMP(0), 'ADMIN'
  FROM (VALUES ('20850', '매출처원장', 'PCP0010F', 50), ('20851', '매출처원장(그룹)', 'PCP0210F', 51),
               ('20852', '매출처원장(상세)', 'PCP0230F', 52), ('20853', '기간별 거래현황', 'PCP0060F', 53),
               ('20854', '기간별 거래현황(그룹)', 'PCP0240F', 54)) AS m(tag, name, cls, sort)
ON CONFLICT (menu_tag) DO NOTHING;

INSERT INTO dx_role_user (emp_no, menu_tag, resp_show, resp_append, resp_edit, resp_delete, resp_filter,
                          resp_print, resp_all, resp_bnch, resp_hot, cre_date, cre_emp, mod_date, mod_emp)
SELECT r.emp_no, m.tag, r.s, r.a, r.e, r.d, r.f, r.p, r.l, r.b, r.h, LOCALTIMESTAMP(0), 'ADMIN',
       LOCALTIMESTAMP(0), 'ADMIN'
  FROM (VALUES ('01', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'N'),
               ('ADMIN', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y'),
               ('02', 'Y', 'N', 'N', 'N', 'N', 'Y', 'Y', 'N', 'N'),
               ('03', 'Y', 'N', 'N', 'N', 'N', 'Y', 'Y', 'N', 'N'))
       AS r(emp_no, s, a, e, d, f, p, l, b, h)
 CROSS JOIN (VALUES ('20850'), ('20851'), ('20852'), ('20853'), ('20854')) AS m(tag)
ON CONFLICT (emp_no, menu_tag) DO NOTHING;

-- The lines of a slip or return, shown from a ledger row.
INSERT INTO find_column (fc_id, fc_code, fc_fieldname, fc_displayname, fc_width, fc_active, fc_alignment,
                         fc_editmask, fc_program, fc_columntype, fc_footer, fc_footertype)
VALUES
    ('PCP0010', '01', 'LINE_NUM', '순번', 50, '1', '2', NULL, '상세조회', '1', 'Y', '2'),
    ('PCP0010', '02', 'BAR_CODE', '바코드', 120, '1', '2', NULL, '상세조회', '1', 'N', NULL),
    ('PCP0010', '03', 'BOOK_NAME', '도서명', 220, '1', '1', NULL, '상세조회', '1', 'N', NULL),
    ('PCP0010', '04', 'PRICE', '정가', 70, '1', '3', ',0', '상세조회', '3', 'N', NULL),
    ('PCP0010', '05', 'OUT_RATE', '율(%)', 50, '1', '3', ',0.##', '상세조회', '3', 'N', NULL),
    ('PCP0010', '06', 'QTY', '부수', 60, '1', '3', ',0', '상세조회', '3', 'Y', '1'),
    ('PCP0010', '07', 'OUT_PRICE', '단가', 70, '1', '3', ',0', '상세조회', '3', 'N', NULL),
    ('PCP0010', '08', 'SUP_AMT', '공급가', 90, '1', '3', ',0', '상세조회', '3', 'Y', '1'),
    ('PCP0010', '09', 'TAX_AMT', '세액', 70, '1', '3', ',0', '상세조회', '3', 'Y', '1'),
    ('PCP0010', '10', 'AMT', '금액', 90, '1', '3', ',0', '상세조회', '3', 'Y', '1')
ON CONFLICT (fc_id, fc_code) DO NOTHING;

INSERT INTO dx_good_mst (pub_code, good_code, bar_code, book_name, author, price, bunch_num, change_num, use_yn,
                         tax_yn, good_type, good_status, bill_yn, rele_loc, cre_date, cre_emp, mod_date, mod_emp)
SELECT '001004', '01004' || lpad(i::text, 7, '0'), '8801004' || lpad(i::text, 6, '0'),
       (ARRAY['한울 국어', '한울 수학', '한울 과학', '한울 사회', '한울 영어', '한울 한국사'])[1 + i % 6]
           || CASE WHEN i > 6 THEN ' 심화편 개정판' ELSE ' 기본편' END,
       '한울편집부', (10000 + i * 1000)::numeric, 20, 1, 'Y', 'N', '1', '1', 'Y', 'H01-' || lpad(i::text, 2, '0'),
       LOCALTIMESTAMP(0), 'ADMIN', LOCALTIMESTAMP(0), 'ADMIN'
  FROM generate_series(1, 12) AS i
ON CONFLICT (pub_code, good_code) DO NOTHING;

-- Two slips a month for each of the first twelve partners, up to today.
WITH slip AS (
    SELECT d, i, s FROM (
        SELECT (date_trunc('month', CURRENT_DATE) - make_interval(months => k))::date + (2 + (i * 2 + s * 11 + k) % 25) AS d,
               i, s
          FROM generate_series(0, 11) k, generate_series(1, 12) i, generate_series(1, 2) s) x
     WHERE d <= CURRENT_DATE),
num AS (
    SELECT d, i, s, lpad(row_number() OVER (PARTITION BY d ORDER BY i, s)::text, 4, '0') AS n FROM slip)
INSERT INTO dx_trx_hdr (header_id, pub_code, trx_date, trx_num, cust_code, in_gb, trx_type_id, out_type, sal_type,
                        ord_type, sel_type, tot_qty, tot_amt, tot_vat, comp_yn, cancel_yn, comments, inv_date,
                        cre_date, cre_emp, mod_date, mod_emp)
SELECT 'CH' || to_char(d, 'YYYYMMDD') || '001004' || n, '001004', to_char(d, 'YYYYMMDD'), n,
       '0004' || lpad(i::text, 4, '0'), '1', '1', '01', '1', '1', 'A', 0, 0, 0, 'N', 'N',
       CASE WHEN s = 2 AND i % 4 = 0 THEN '추가 주문분' END, to_char(d, 'YYYYMMDD'),
       LOCALTIMESTAMP(0), 'VT0001', LOCALTIMESTAMP(0), 'VT0001'
  FROM num
ON CONFLICT DO NOTHING;

INSERT INTO dx_trx_dtl (header_id, pub_code, trx_date, trx_num, line_num, good_code, loc_code, price, qty, out_rate,
                        out_price, amt, tax_yn, tax_amt, cancel_yn, grade, job_gb, cre_date, cre_emp, mod_date, mod_emp)
SELECT h.header_id, h.pub_code, h.trx_date, h.trx_num, lpad(l::text, 4, '0'), g.good_code, g.rele_loc, g.price,
       5 + (l * 7 + h.trx_num::int + right(h.trx_date, 2)::int) % 16, 60, round(g.price * 0.6),
       (5 + (l * 7 + h.trx_num::int + right(h.trx_date, 2)::int) % 16) * round(g.price * 0.6), 'N', 0, 'N', 'A', '1',
       LOCALTIMESTAMP(0), 'VT0001', LOCALTIMESTAMP(0), 'VT0001'
  FROM dx_trx_hdr h
 CROSS JOIN LATERAL generate_series(1, 1 + (h.trx_num::int + right(h.trx_date, 2)::int) % 3) AS l
  JOIN dx_good_mst g ON g.pub_code = '001004'
   AND g.good_code = '01004' || lpad((1 + (l * 5 + right(h.cust_code, 2)::int + right(h.trx_date, 2)::int) % 12)::text, 7, '0')
 WHERE h.pub_code = '001004' AND h.comp_yn = 'N'
   AND NOT EXISTS (SELECT 1 FROM dx_trx_dtl x WHERE x.header_id = h.header_id)
ON CONFLICT DO NOTHING;

-- A return every other month for every third partner.
WITH ret AS (
    SELECT d, i, lpad(row_number() OVER (PARTITION BY d ORDER BY i)::text, 4, '0') AS n FROM (
        SELECT (date_trunc('month', CURRENT_DATE) - make_interval(months => k))::date + 19 AS d, i
          FROM generate_series(1, 11, 2) k, generate_series(3, 12, 3) i) x)
INSERT INTO dx_ret_hdr (header_id, pub_code, ret_date, ret_num, cust_code, in_gb, ret_type, tot_qty, tot_amt, tot_vat,
                        comp_yn, comments, inv_date, cancel_yn, cre_date, cre_emp, mod_date, mod_emp)
SELECT 'BP' || to_char(d, 'YYYYMMDD') || '001004' || n, '001004', to_char(d, 'YYYYMMDD'), n,
       '0004' || lpad(i::text, 4, '0'), '1', CASE WHEN i = 9 THEN '2' ELSE '1' END, 0, 0, 0, 'N', '파본 반품',
       to_char(d - 3, 'YYYYMMDD'), 'N', LOCALTIMESTAMP(0), 'VT0001', LOCALTIMESTAMP(0), 'VT0001'
  FROM ret
ON CONFLICT DO NOTHING;

INSERT INTO dx_ret_dtl (header_id, pub_code, ret_date, ret_num, line_num, good_code, loc_code, price, qty, out_rate,
                        out_price, amt, tax_yn, tax_amt, cancel_yn, grade, job_gb, cre_date, cre_emp, mod_date, mod_emp)
SELECT h.header_id, h.pub_code, h.ret_date, h.ret_num, '0001', g.good_code, g.rele_loc, g.price, 3, 60,
       round(g.price * 0.6), 3 * round(g.price * 0.6), 'N', 0, 'N', 'B', '1', LOCALTIMESTAMP(0), 'VT0001',
       LOCALTIMESTAMP(0), 'VT0001'
  FROM dx_ret_hdr h
  JOIN dx_good_mst g ON g.pub_code = '001004' AND g.good_code = '01004' || lpad((1 + right(h.cust_code, 2)::int % 12)::text, 7, '0')
 WHERE h.pub_code = '001004' AND h.comp_yn = 'N'
   AND NOT EXISTS (SELECT 1 FROM dx_ret_dtl x WHERE x.header_id = h.header_id)
ON CONFLICT DO NOTHING;

-- Confirmed through the procedures, as a manager.
SET SESSION AUTHORIZATION dxu_vt0001;
SELECT count(*) FILTER (WHERE x.m <> 'OK') AS refused FROM (
    SELECT dx_trx_hdr_comp(h.header_id, 'Y', '001', 'VT0001') AS m
      FROM dx_trx_hdr h WHERE h.pub_code = '001004' AND h.comp_yn = 'N' AND h.cre_emp = 'VT0001'
    UNION ALL
    SELECT dx_ret_hdr_comp(h.header_id, 'Y', 'VT0001', '001')
      FROM dx_ret_hdr h WHERE h.pub_code = '001004' AND h.comp_yn = 'N' AND h.cre_emp = 'VT0001') x;

-- A collection a month per partner (a bill every third month), an adjustment now and then, notes.
INSERT INTO ar_coll_tbl (pub_code, coll_date, cust_code, coll_gb, coll_type, coll_amt, note_no, issuer, issue_date,
                         maturity_date, pay_bank, receipt_name, comments)
SELECT '001004', to_char(d, 'YYYYMMDD'), '0004' || lpad(i::text, 4, '0'), '1',
       CASE WHEN k % 3 = 0 THEN '3' WHEN i % 5 = 0 THEN '1' ELSE '2' END, (40 + i * 7) * 1000,
       CASE WHEN k % 3 = 0 THEN '가' || lpad((k * 100 + i)::text, 8, '0') END,
       CASE WHEN k % 3 = 0 THEN '거래처' || i END,
       CASE WHEN k % 3 = 0 THEN to_char(d, 'YYYYMMDD') END,
       CASE WHEN k % 3 = 0 THEN to_char(d + 60, 'YYYYMMDD') END,
       (ARRAY['국민은행', '신한은행', '우리은행'])[1 + i % 3], '담당' || i, NULL
  FROM generate_series(0, 11) k, generate_series(1, 12) i,
       LATERAL (SELECT (date_trunc('month', CURRENT_DATE) - make_interval(months => k))::date + 24 AS d) dd
 WHERE d <= CURRENT_DATE;

INSERT INTO ar_pay_ctrl (pub_code, ctrl_date, cust_code, ctrl_gb, ctrl_amt, comments)
SELECT '001004', to_char((date_trunc('month', CURRENT_DATE) - make_interval(months => k))::date + 26, 'YYYYMMDD'),
       '0004' || lpad(i::text, 4, '0'), (ARRAY['1', '2', '3', '4', '5'])[1 + (i + k) % 5],
       CASE WHEN (i + k) % 2 = 0 THEN -1500 * i ELSE 1000 * i END, '정산 차액'
  FROM generate_series(1, 11, 2) k, generate_series(2, 12, 5) i;

INSERT INTO ar_con_trx (pub_code, cont_date, cust_code, cont_gb, comments)
SELECT '001004', to_char((date_trunc('month', CURRENT_DATE) - make_interval(months => k))::date + 27, 'YYYYMMDD'),
       '0004' || lpad(i::text, 4, '0'), CASE WHEN k = 6 THEN '2' ELSE '1' END,
       CASE WHEN k = 6 THEN '대표자 변경' ELSE '반기 잔액 대조 확인' END
  FROM generate_series(0, 11, 6) k, generate_series(1, 12, 4) i
 WHERE (date_trunc('month', CURRENT_DATE) - make_interval(months => k))::date + 27 <= CURRENT_DATE;

-- Every month before this one closed in the ledger.
SELECT string_agg(DISTINCT io_close_cust_conf(to_char(CURRENT_DATE - make_interval(months => k), 'YYYYMM'),
                                              '001004', 'VT0001'), ',')
  FROM generate_series(11, 1, -1) k;
RESET SESSION AUTHORIZATION;
