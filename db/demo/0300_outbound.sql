-- Outbound slips: the lookup layouts of the slip screen, its menu entry and rights, and demo slips
-- of the last days, entered and finished, enough to scroll.

INSERT INTO find_column (fc_id, fc_code, fc_fieldname, fc_displayname, fc_width, fc_active, fc_alignment,
                         fc_editmask, fc_program, fc_columntype, fc_footer, fc_footertype)
VALUES
    ('GOOD_MST_VIEW2', '01', 'BAR_CODE', '바코드', 120, '1', '2', NULL, '도서조회', '1', 'Y', '2'),
    ('GOOD_MST_VIEW2', '02', 'BOOK_NAME', '도서명', 260, '1', '1', NULL, '도서조회', '1', 'N', NULL),
    ('GOOD_MST_VIEW2', '03', 'PRICE', '정가', 80, '1', '3', ',0', '도서조회', '3', 'N', NULL),
    ('GOOD_MST_VIEW2', '04', 'QTY_A', '정품재고', 70, '1', '3', ',0', '도서조회', '3', 'N', NULL),
    ('GOOD_MST_VIEW2', '05', 'QTY_B', '반품재고', 70, '1', '3', ',0', '도서조회', '3', 'N', NULL),
    ('GOOD_MST_VIEW2', '06', 'RELE_LOC', '출고랙', 80, '1', '2', NULL, '도서조회', '1', 'N', NULL),
    ('GOOD_MST_VIEW_M', '01', 'SEL_QTY', '선택부수', 70, '1', '3', ',0', '도서조회', '3', 'N', NULL),
    ('GOOD_MST_VIEW_M', '02', 'BAR_CODE', '바코드', 120, '1', '2', NULL, '도서조회', '1', 'Y', '2'),
    ('GOOD_MST_VIEW_M', '03', 'BOOK_NAME', '도서명', 240, '1', '1', NULL, '도서조회', '1', 'N', NULL),
    ('GOOD_MST_VIEW_M', '04', 'PRICE', '정가', 80, '1', '3', ',0', '도서조회', '3', 'N', NULL),
    ('GOOD_MST_VIEW_M', '05', 'QTY_A', '정품재고', 70, '1', '3', ',0', '도서조회', '3', 'N', NULL),
    ('GOOD_MST_VIEW_M', '06', 'SEL_RATE', '출고율', 60, '1', '3', '0.00', '도서조회', '3', 'N', NULL),
    ('DELI_VIEW', '01', 'TRX_DATE', '출고일자', 80, '1', '2', NULL, '택배매출조회', '1', 'Y', '2'),
    ('DELI_VIEW', '02', 'DELIVERY_NAME', '고객명', 90, '1', '1', NULL, '택배매출조회', '1', 'N', NULL),
    ('DELI_VIEW', '03', 'DELIVERY_TEL', '일반전화', 100, '1', '1', NULL, '택배매출조회', '1', 'N', NULL),
    ('DELI_VIEW', '04', 'DELIVERY_HP', '핸드폰', 100, '1', '1', NULL, '택배매출조회', '1', 'N', NULL),
    ('DELI_VIEW', '05', 'DELIVERY_ADDR', '주소', 240, '1', '1', NULL, '택배매출조회', '1', 'N', NULL),
    ('DELI_VIEW', '06', 'DELIVERY_POST', '우편번호', 60, '1', '2', NULL, '택배매출조회', '1', 'N', NULL)
ON CONFLICT (fc_id, fc_code) DO NOTHING;

INSERT INTO dx_menu_mst (menu_tag, menu_name, menu_levl, menu_grp, exec_usyn, menu_class, menu_sort, mdif_usyn,
                         cre_date, cre_emp, mod_date, mod_emp)
VALUES ('20301', '출고조회및 등록', '2', '10003', 'Y', 'PBP0030F', 1, 'Y', LOCALTIMESTAMP(0), 'ADMIN',
        LOCALTIMESTAMP(0), 'ADMIN')
ON CONFLICT (menu_tag) DO NOTHING;

-- Managers and the administrator everything; warehouse workers search, print and confirm;
-- publisher users enter their own slips.
INSERT INTO dx_role_user (emp_no, menu_tag, resp_show, resp_append, resp_edit, resp_delete, resp_filter,
                          resp_print, resp_all, resp_bnch, resp_hot, cre_date, cre_emp, mod_date, mod_emp)
SELECT r.emp_no, '20301', r.s, r.a, r.e, r.d, r.f, r.p, r.l, r.b, r.h, LOCALTIMESTAMP(0), 'ADMIN',
       LOCALTIMESTAMP(0), 'ADMIN'
  FROM (VALUES ('01', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'N'),
               ('ADMIN', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y'),
               ('02', 'Y', 'Y', 'Y', 'Y', 'N', 'Y', 'N', 'N', 'N'),
               ('03', 'Y', 'N', 'N', 'N', 'N', 'Y', 'Y', 'Y', 'N'))
       AS r(emp_no, s, a, e, d, f, p, l, b, h)
ON CONFLICT (emp_no, menu_tag) DO NOTHING;

-- Slips of the last eight days, six a day for each demo publisher, three to eight lines each.
WITH pub(pub_code) AS (VALUES ('001002'), ('001003')),
slip AS (
    SELECT p.pub_code, d, n,
           to_char(CURRENT_DATE - d, 'YYYYMMDD') AS trx_date, lpad(n::text, 4, '0') AS trx_num,
           substr(p.pub_code, 1, 1) || substr(p.pub_code, 4, 3) || lpad((1 + (d * 6 + n) % 22)::text, 4, '0') AS cust_code
      FROM pub p, generate_series(0, 7) AS d, generate_series(1, 6) AS n
)
INSERT INTO dx_trx_hdr (header_id, pub_code, trx_date, trx_num, cust_code, in_gb, trx_type_id, out_type, sal_type,
                        ord_type, deli_gubun, sel_type, tot_qty, tot_amt, tot_vat, comp_yn, jip_yn, prt_cnt, end_yn,
                        tax_yn, comments, inv_date, cancel_yn, delivery_name, delivery_tel, delivery_hp,
                        delivery_post, delivery_addr, lump, cre_date, cre_emp, mod_date, mod_emp)
SELECT 'CH' || s.trx_date || s.pub_code || s.trx_num, s.pub_code, s.trx_date, s.trx_num, s.cust_code, '1', '1',
       CASE WHEN s.n = 6 THEN '04' ELSE '01' END, CASE WHEN s.n % 3 = 0 THEN '5' ELSE '1' END, '1',
       CASE WHEN s.n % 3 = 0 THEN '2' ELSE '1' END, 'A', 0, 0, 0, 'N', 'N', 0, 'N', 'N',
       CASE WHEN s.n = 2 THEN '오전 출고' END, s.trx_date, 'N',
       CASE WHEN s.n % 3 = 0 THEN '홍길동' END, CASE WHEN s.n % 3 = 0 THEN '02-555-0101' END,
       CASE WHEN s.n % 3 = 0 THEN '010-5555-0101' END, CASE WHEN s.n % 3 = 0 THEN '06236' END,
       CASE WHEN s.n % 3 = 0 THEN '서울특별시 강남구 테헤란로 101' END, 0,
       LOCALTIMESTAMP(0), 'VT0001', LOCALTIMESTAMP(0), 'VT0001'
  FROM slip s
ON CONFLICT DO NOTHING;

INSERT INTO dx_trx_dtl (header_id, pub_code, trx_date, trx_num, line_num, good_code, loc_code, price, qty, out_rate,
                        out_price, amt, tax_yn, tax_amt, cancel_yn, grade, job_gb, cre_date, cre_emp, mod_date, mod_emp)
SELECT h.header_id, h.pub_code, h.trx_date, h.trx_num, lpad(l::text, 4, '0'), g.good_code,
       COALESCE(g.rele_loc, '999999'), g.price, 1 + (l * 7 + h.trx_num::int) % 10,
       CASE WHEN h.out_type = '04' THEN 0 ELSE 65 END,
       CASE WHEN h.out_type = '04' THEN 0 ELSE round(g.price * 65 / 100) END,
       (1 + (l * 7 + h.trx_num::int) % 10) * CASE WHEN h.out_type = '04' THEN 0 ELSE round(g.price * 65 / 100) END,
       g.tax_yn, 0, 'N', 'A', '1', LOCALTIMESTAMP(0), 'VT0001', LOCALTIMESTAMP(0), 'VT0001'
  FROM dx_trx_hdr h
  CROSS JOIN LATERAL generate_series(1, 3 + (h.trx_num::int + length(h.trx_date)) % 6) AS l
  JOIN dx_good_mst g
    ON g.pub_code = h.pub_code
   AND g.good_code = '0' || substr(h.pub_code, 3, 4) ||
                     lpad((1 + (l * 11 + h.trx_num::int * 5 + right(h.trx_date, 2)::int) % 36)::text, 7, '0')
 WHERE h.cre_emp = 'VT0001' AND h.header_id LIKE 'CH%' AND h.trx_date >= to_char(CURRENT_DATE - 7, 'YYYYMMDD')
   AND NOT EXISTS (SELECT 1 FROM dx_trx_dtl x WHERE x.header_id = h.header_id)
ON CONFLICT DO NOTHING;

-- Some slips finished through the confirming procedure as a staff member, none confirmed: these
-- are left for the slip screen (the month of confirmed slips is made in 0760_demo_month.sql).
SET SESSION AUTHORIZATION dxu_vt0001;
SELECT count(dx_trx_hdr_comp(h.header_id, 'C', '001', 'VT0001'))
  FROM dx_trx_hdr h
 WHERE h.cre_emp = 'VT0001' AND h.comp_yn = 'N' AND h.trx_num IN ('0001', '0002', '0004')
   AND h.trx_date >= to_char(CURRENT_DATE - 7, 'YYYYMMDD') AND h.trx_date < to_char(CURRENT_DATE, 'YYYYMMDD');
RESET SESSION AUTHORIZATION;
