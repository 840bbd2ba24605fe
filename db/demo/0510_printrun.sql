-- The statement print run: its menu entry and rights, the group's statement messages, and
-- confirmed demo slips of the last two days to print (numbers from 0051, made by VT0002, so they
-- never mix with the slips the other demo files enter and finish).

INSERT INTO dx_menu_mst (menu_tag, menu_name, menu_levl, menu_grp, exec_usyn, menu_class, menu_sort, mdif_usyn,
                         cre_date, cre_emp, mod_date, mod_emp)
VALUES ('20320', '거래명세서 출력', '2', '10003', 'Y', 'PBP0070F', 20, 'Y', LOCALTIMESTAMP(0), 'ADMIN',
        LOCALTIMESTAMP(0), 'ADMIN')
ON CONFLICT (menu_tag) DO NOTHING;

-- Managers and the administrator everything; warehouse workers print, edit notes and inspect, but
-- change no lines.
INSERT INTO dx_role_user (emp_no, menu_tag, resp_show, resp_append, resp_edit, resp_delete, resp_filter,
                          resp_print, resp_all, resp_bnch, resp_hot, cre_date, cre_emp, mod_date, mod_emp)
SELECT r.emp_no, '20320', r.s, r.a, r.e, r.d, r.f, r.p, r.l, r.b, r.h, LOCALTIMESTAMP(0), 'ADMIN',
       LOCALTIMESTAMP(0), 'ADMIN'
  FROM (VALUES ('01', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'N'),
               ('ADMIN', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y'),
               ('03', 'Y', 'N', 'Y', 'N', 'N', 'Y', 'Y', 'Y', 'N'))
       AS r(emp_no, s, a, e, d, f, p, l, b, h)
ON CONFLICT (emp_no, menu_tag) DO NOTHING;

INSERT INTO slip_msg (grp_code, comments, comments2, cre_date, cre_emp)
VALUES ('001', '반품은 사전 연락 후 보내주시기 바랍니다.', '파손 도서는 수령 후 3일 이내에 알려주십시오.',
        LOCALTIMESTAMP(0), 'ADMIN')
ON CONFLICT (grp_code) DO NOTHING;

WITH slip AS (
    SELECT p.pub_code, d, n, to_char(CURRENT_DATE - d, 'YYYYMMDD') AS trx_date, lpad((50 + n)::text, 4, '0') AS trx_num,
           substr(p.pub_code, 1, 1) || substr(p.pub_code, 4, 3) || lpad((1 + (d * 5 + n) % 22)::text, 4, '0') AS cust_code
      FROM (VALUES ('001002'), ('001003')) AS p(pub_code), generate_series(0, 1) AS d, generate_series(1, 6) AS n
)
INSERT INTO dx_trx_hdr (header_id, pub_code, trx_date, trx_num, cust_code, in_gb, trx_type_id, out_type, sal_type,
                        ord_type, deli_gubun, sel_type, tot_qty, tot_amt, tot_vat, comp_yn, jip_yn, prt_cnt, end_yn,
                        tax_yn, comments, inv_date, cancel_yn, delivery_name, delivery_tel, delivery_hp,
                        delivery_post, delivery_addr, lump, cre_date, cre_emp, mod_date, mod_emp)
SELECT 'CH' || s.trx_date || s.pub_code || s.trx_num, s.pub_code, s.trx_date, s.trx_num, s.cust_code, '1', '1', '01',
       CASE WHEN s.n % 3 = 0 THEN '5' ELSE '1' END, CASE WHEN s.n = 4 THEN '2' ELSE '1' END,
       CASE WHEN s.n % 3 = 0 THEN '2' ELSE '1' END, 'A', 0, 0, 0, 'Y', 'N', 0, 'N', 'N',
       CASE WHEN s.n = 2 THEN '오전 출고' END, s.trx_date, 'N',
       CASE WHEN s.n % 3 = 0 THEN '홍길동' END, CASE WHEN s.n % 3 = 0 THEN '02-555-0101' END,
       CASE WHEN s.n % 3 = 0 THEN '010-5555-0101' END, CASE WHEN s.n % 3 = 0 THEN '06236' END,
       CASE WHEN s.n % 3 = 0 THEN '서울특별시 강남구 테헤란로 101' END, 0,
       LOCALTIMESTAMP(0), 'VT0002', LOCALTIMESTAMP(0), 'VT0002'
  FROM slip s
ON CONFLICT DO NOTHING;

INSERT INTO dx_trx_dtl (header_id, pub_code, trx_date, trx_num, line_num, good_code, loc_code, price, qty, out_rate,
                        out_price, amt, tax_yn, tax_amt, cancel_yn, grade, job_gb, cre_date, cre_emp, mod_date, mod_emp)
SELECT h.header_id, h.pub_code, h.trx_date, h.trx_num, lpad(l::text, 4, '0'), g.good_code,
       COALESCE(g.rele_loc, '999999'), g.price, 1 + (l * 7 + h.trx_num::int) % 10, 65, round(g.price * 65 / 100),
       (1 + (l * 7 + h.trx_num::int) % 10) * round(g.price * 65 / 100), g.tax_yn, 0, 'N', 'A', '1',
       LOCALTIMESTAMP(0), 'VT0002', LOCALTIMESTAMP(0), 'VT0002'
  FROM dx_trx_hdr h
  CROSS JOIN LATERAL generate_series(1, 4 + h.trx_num::int % 9) AS l
  JOIN dx_good_mst g
    ON g.pub_code = h.pub_code
   AND g.good_code = '0' || substr(h.pub_code, 3, 4) || lpad((1 + (l * 13 + h.trx_num::int * 3) % 36)::text, 7, '0')
 WHERE h.cre_emp = 'VT0002' AND h.header_id LIKE 'CH%' AND h.trx_num >= '0051'
   AND NOT EXISTS (SELECT 1 FROM dx_trx_dtl x WHERE x.header_id = h.header_id)
ON CONFLICT DO NOTHING;

UPDATE dx_trx_hdr h
   SET tot_qty = t.q, tot_amt = t.a
  FROM (SELECT header_id, sum(qty) AS q, sum(amt) AS a FROM dx_trx_dtl WHERE cancel_yn = 'N' GROUP BY header_id) t
 WHERE t.header_id = h.header_id AND h.cre_emp = 'VT0002' AND h.trx_num >= '0051' AND h.tot_qty = 0;
