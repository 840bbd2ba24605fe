-- Order intake: the menu entry and rights of the ordering site's order intake, and two staged
-- orders of yesterday for the second publisher, one of a known partner (three books it carries
-- and one barcode it does not) and one of an orderer not yet tied to a partner.

INSERT INTO dx_menu_mst (menu_tag, menu_name, menu_levl, menu_grp, exec_usyn, menu_class, menu_sort, mdif_usyn,
                         cre_date, cre_emp, mod_date, mod_emp)
VALUES ('20310', '오더피아 주문등록', '2', '10003', 'Y', 'PBP0060F', 10, 'Y', LOCALTIMESTAMP(0), 'ADMIN',
        LOCALTIMESTAMP(0), 'ADMIN')
ON CONFLICT (menu_tag) DO NOTHING;

-- Managers, the administrator and publisher users load and register orders; warehouse workers
-- only look at them.
INSERT INTO dx_role_user (emp_no, menu_tag, resp_show, resp_append, resp_edit, resp_delete, resp_filter,
                          resp_print, resp_all, resp_bnch, resp_hot, cre_date, cre_emp, mod_date, mod_emp)
SELECT r.emp_no, '20310', r.s, r.a, r.e, r.d, r.f, r.p, r.l, r.b, 'N', LOCALTIMESTAMP(0), 'ADMIN',
       LOCALTIMESTAMP(0), 'ADMIN'
  FROM (VALUES ('01', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y'),
               ('ADMIN', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y'),
               ('02', 'Y', 'Y', 'Y', 'Y', 'N', 'Y', 'N', 'N'),
               ('03', 'Y', 'N', 'N', 'N', 'N', 'Y', 'N', 'N'))
       AS r(emp_no, s, a, e, d, f, p, l, b)
ON CONFLICT (emp_no, menu_tag) DO NOTHING;

WITH o(cust_code, order_code, order_name, mat_yn) AS (
    VALUES ((SELECT min(c.cust_code) FROM dx_cust_mst c
              WHERE c.pub_code = '001003' AND c.active_flag = 'Y' AND c.cust_status <> '2'),
            'DM000001', '데모서점 본점', 'Y'),
           ('99999999', 'DM000002', '새봄문고', 'N'))
INSERT INTO ord_auto_hdr (pub_code, ord_date, cust_code, order_code, order_name, tot_qty, tot_amt, comp_yn, mat_yn,
                          comments, cre_date, cre_emp, mod_date, mod_emp)
SELECT '001003', to_char(CURRENT_DATE - 1, 'YYYYMMDD'), o.cust_code, o.order_code, o.order_name, 0, 0, 'N',
       o.mat_yn, NULL, LOCALTIMESTAMP(0), 'ADMIN', LOCALTIMESTAMP(0), 'ADMIN'
  FROM o
 WHERE o.cust_code IS NOT NULL
ON CONFLICT DO NOTHING;

WITH b AS (
    SELECT g.bar_code, g.book_name, g.price, row_number() OVER (ORDER BY g.good_code) AS n
      FROM dx_good_mst g WHERE g.pub_code = '001003' AND g.use_yn = 'Y' AND g.bar_code IS NOT NULL
), l(bar_code, good_desc, price, qty, n) AS (
    SELECT b.bar_code, b.book_name, b.price, 2 + b.n, b.n FROM b WHERE b.n <= 3
    UNION ALL VALUES ('9790000000009', '데모 미보유 도서', 15000::numeric, 1::bigint, 4::bigint)
)
INSERT INTO ord_auto_dtl (pub_code, ord_date, cust_code, order_code, line_num, bar_code, good_desc, pub_name, author,
                          price, qty, mat_yn, cre_date, cre_emp, mod_date, mod_emp)
SELECT h.pub_code, h.ord_date, h.cust_code, h.order_code, l.n, l.bar_code, l.good_desc, '푸른솔출판사', '편집부',
       COALESCE(l.price, 0), l.qty, 'N', LOCALTIMESTAMP(0), 'ADMIN', LOCALTIMESTAMP(0), 'ADMIN'
  FROM ord_auto_hdr h, l
 WHERE h.pub_code = '001003' AND h.ord_date = to_char(CURRENT_DATE - 1, 'YYYYMMDD')
   AND h.order_code IN ('DM000001', 'DM000002') AND (h.order_code = 'DM000001' OR l.n <= 2)
ON CONFLICT DO NOTHING;

UPDATE ord_auto_hdr h
   SET tot_qty = s.qty, tot_amt = s.amt
  FROM (SELECT d.pub_code, d.ord_date, d.cust_code, d.order_code, sum(d.qty) AS qty, sum(d.price * d.qty) AS amt
          FROM ord_auto_dtl d GROUP BY 1, 2, 3, 4) s
 WHERE h.pub_code = '001003' AND h.order_code IN ('DM000001', 'DM000002') AND h.comp_yn = 'N'
   AND s.pub_code = h.pub_code AND s.ord_date = h.ord_date AND s.cust_code = h.cust_code
   AND s.order_code = h.order_code;
