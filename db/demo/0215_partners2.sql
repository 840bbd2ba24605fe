-- Demo: binderies of the group, rates and new-book quantities of the first publisher's partners,
-- orderer codes, and the menu entries and
-- rights of the representative and firm-wide partner, bindery, rate, quantity and orderer-code
-- screens.

INSERT INTO dx_bind_mst (grp_code, bind_code, bind_name, bind_name_alt, active_flag, tax_reg_num, rep_name,
                         zip_code, address1, address2, tel_num1, fax, start_date, old_code, comments, cre_date,
                         cre_emp, mod_date, mod_emp)
SELECT '001', '001' || lpad(i::text, 5, '0'),
       (ARRAY['한솔', '대원', '성문', '우성', '청림'])[1 + i % 5] || '제본',
       (ARRAY['한솔', '대원', '성문', '우성', '청림'])[1 + i % 5],
       CASE WHEN i = 5 THEN 'N' ELSE 'Y' END, lpad((5000000000 + i * 3001)::text, 10, '0'),
       (ARRAY['김', '이', '박', '최', '정'])[1 + i % 5] || '사장', lpad((10800 + i * 7)::text, 5, '0'),
       '경기도 파주시 문발로 ' || (100 + i)::text, (i % 3 + 1)::text || '동',
       '031-955-' || lpad((1000 + i)::text, 4, '0'), '031-955-' || lpad((2000 + i)::text, 4, '0'),
       to_char(DATE '2018-03-02' + i * 60, 'YYYYMMDD'), 'B' || lpad(i::text, 4, '0'), NULL,
       LOCALTIMESTAMP(0), 'ADMIN', LOCALTIMESTAMP(0), 'ADMIN'
  FROM generate_series(1, 5) AS i
ON CONFLICT (grp_code, bind_code) DO NOTHING;

-- New-book copies of some partners of the first publisher in its first class.
INSERT INTO dx_newbook_tbl (pub_code, new_gub, cust_code, base, cre_date, cre_emp, mod_date, mod_emp)
SELECT c.pub_code, '0001', c.cust_code, 5 + substr(c.cust_code, 5)::int % 4 * 5, LOCALTIMESTAMP(0), 'ADMIN',
       LOCALTIMESTAMP(0), 'ADMIN'
  FROM dx_cust_mst c
 WHERE c.pub_code = '001002' AND c.new_yn = 'Y' AND c.active_flag = 'Y' AND substr(c.cust_code, 5)::int <= 10
ON CONFLICT (pub_code, new_gub, cust_code) DO NOTHING;

-- Orderer codes of the first publisher; one code is tied to two partners.
INSERT INTO orderpia_match (pub_code, cust_code, order_code, comments, cre_date, cre_emp, mod_date, mod_emp)
SELECT '001002', c.cust_code, c.order_code, c.comments, LOCALTIMESTAMP(0), 'ADMIN', LOCALTIMESTAMP(0), 'ADMIN'
  FROM (VALUES ('00020001', 'OP100001', '본점 주문'), ('00020002', 'OP100002', NULL),
               ('00020003', 'OP100003', NULL), ('00020004', 'OP100003', '같은 주문처'),
               ('00020005', 'OP100005', '매주 월요일')) AS c(cust_code, order_code, comments)
 WHERE EXISTS (SELECT 1 FROM dx_cust_mst m WHERE m.pub_code = '001002' AND m.cust_code = c.cust_code)
ON CONFLICT (pub_code, cust_code, order_code) DO NOTHING;

INSERT INTO dx_menu_mst (menu_tag, menu_name, menu_levl, menu_grp, exec_usyn, menu_class, menu_sort, mdif_usyn,
                         cre_date, cre_emp, mod_date, mod_emp)
SELECT m.menu_tag, m.menu_name, '2', '10002', 'Y', m.menu_class, m.menu_sort, 'Y', LOCALTIMESTAMP(0), 'ADMIN',
       LOCALTIMESTAMP(0), 'ADMIN'
  FROM (VALUES ('20250', '대표거래처관리', 'PAP0250F', 9), ('20240', '볼탄 거래처관리', 'PAP0240F', 10),
               ('20130', '제본소관리', 'PAP0130F', 11), ('20180', '거래처별 출고율관리', 'PAP0180F', 12),
               ('20190', '도서별 출고율 관리', 'PAP0190F', 13), ('20170', '신간배본정보관리', 'PAP0170F', 14),
               ('20140', '오더피아 거래처관리', 'PAP0140F', 15))
       AS m(menu_tag, menu_name, menu_class, menu_sort)
ON CONFLICT (menu_tag) DO NOTHING;

-- Managers do everything; publisher users keep their own rates, quantities and orderer codes but
-- not the group's masters; warehouse workers look and print.
INSERT INTO dx_role_user (emp_no, menu_tag, resp_show, resp_append, resp_edit, resp_delete, resp_filter,
                          resp_print, resp_all, resp_bnch, resp_hot, cre_date, cre_emp, mod_date, mod_emp)
SELECT r.emp_no, t.menu_tag, r.s, r.a, r.e, r.d, r.f, r.p, r.l, r.b, r.h, LOCALTIMESTAMP(0), 'ADMIN',
       LOCALTIMESTAMP(0), 'ADMIN'
  FROM (VALUES ('20250', false), ('20240', false), ('20130', false), ('20180', true), ('20190', true),
               ('20170', true), ('20140', true)) AS t(menu_tag, for_publishers)
  JOIN (VALUES ('01', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'N', false),
               ('ADMIN', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', false),
               ('02', 'Y', 'Y', 'Y', 'Y', 'N', 'Y', 'N', 'N', 'N', true),
               ('03', 'Y', 'N', 'N', 'N', 'N', 'Y', 'Y', 'Y', 'N', false))
       AS r(emp_no, s, a, e, d, f, p, l, b, h, publisher_only)
    ON NOT r.publisher_only OR t.for_publishers
ON CONFLICT (emp_no, menu_tag) DO NOTHING;
