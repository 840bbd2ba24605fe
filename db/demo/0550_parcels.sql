-- Parcels and new-book distribution: the payment methods, the lookup layouts of the parcel
-- dialog, the group's rate card and a few island surcharges, consignments of today, and the menu
-- entries with their rights.

INSERT INTO dx_lookup_types (type_code, type_name, type_gub)
VALUES ('DELI_GULJAE', '택배결재방법', '1')
ON CONFLICT (type_code) DO NOTHING;
INSERT INTO dx_lookups (type_code, lookup_code, lookup_name, use_yn, sort1)
VALUES ('DELI_GULJAE', '1', '선불결재', 'Y', 1), ('DELI_GULJAE', '2', '착불결재', 'Y', 2),
       ('DELI_GULJAE', '3', '신용결재', 'Y', 3)
ON CONFLICT (type_code, lookup_code) DO NOTHING;

INSERT INTO find_column (fc_id, fc_code, fc_fieldname, fc_displayname, fc_width, fc_active, fc_alignment,
                         fc_editmask, fc_program, fc_columntype, fc_footer, fc_footertype)
VALUES
    ('PUB_CODE_DELI', '01', 'PUB_CODE', '코드', 70, '1', '2', NULL, '출판사조회', '1', 'Y', '2'),
    ('PUB_CODE_DELI', '02', 'PUB_NAME', '출판사명', 160, '1', '1', NULL, '출판사조회', '1', 'N', NULL),
    ('PUB_CODE_DELI', '03', 'TEL_NUM1', '전화번호', 110, '1', '1', NULL, '출판사조회', '1', 'N', NULL),
    ('PUB_CODE_DELI', '04', 'ADDRESS', '주소', 260, '1', '1', NULL, '출판사조회', '1', 'N', NULL),
    ('CUST_VIEW_DELI', '01', 'CUST_CODE', '코드', 80, '1', '2', NULL, '거래처조회', '1', 'Y', '2'),
    ('CUST_VIEW_DELI', '02', 'CUST_NAME', '거래처명', 180, '1', '1', NULL, '거래처조회', '1', 'N', NULL),
    ('CUST_VIEW_DELI', '03', 'TEL_NUM1', '전화번호', 110, '1', '1', NULL, '거래처조회', '1', 'N', NULL),
    ('CUST_VIEW_DELI', '04', 'HP_NUM', '핸드폰', 110, '1', '1', NULL, '거래처조회', '1', 'N', NULL),
    ('CUST_VIEW_DELI', '05', 'ADDRESS', '주소', 260, '1', '1', NULL, '거래처조회', '1', 'N', NULL)
ON CONFLICT (fc_id, fc_code) DO NOTHING;

INSERT INTO dx_bill_delivery (grp_code, bill_deli_box1, bill_deli_box2, bill_deli_box3, bill_deli_box4,
                              cre_date, cre_emp, mod_date, mod_emp)
VALUES ('001', 5000, 4000, 3500, 3000, LOCALTIMESTAMP(0), 'ADMIN', LOCALTIMESTAMP(0), 'ADMIN')
ON CONFLICT (grp_code) DO NOTHING;

INSERT INTO dx_delivery_addamt (zip_code, add_amt, comments)
VALUES ('63000', 3000, '제주'), ('23100', 5000, '백령도'), ('40200', 4000, '울릉도')
ON CONFLICT (zip_code) DO NOTHING;

-- Five consignments of the first publisher to its first partners, received today.
INSERT INTO dx_delivery_tbl (grp_code, deli_no, deli_ymd, deli_tocode, deli_toname, deli_totel, deli_tojuso,
                             deli_topost, deli_frcode, deli_frname, deli_frtel, deli_tphp, deli_frjuso, deli_frpost,
                             deli_send, deli_ryang, deli_box1, deli_box2, deli_box3, deli_box4, deli_box, deli_guljae,
                             deli_etc, comments, cre_date, cre_emp, mod_date, mod_emp)
SELECT '001', to_char(current_date, 'YYYYMMDD') || '-' || lpad(n::text, 5, '0'), to_char(current_date, 'YYYYMMDD'),
       p.pub_code, p.pub_name, p.tel_num1, trim(COALESCE(p.address1, '') || ' ' || COALESCE(p.address2, '')),
       p.zip_code, c.cust_code, c.cust_name, c.tel_num1, COALESCE(c.hp_num, '010-2000-' || lpad(n::text, 4, '0')),
       trim(COALESCE(c.address1, '') || ' ' || COALESCE(c.address2, '')), c.zip_code,
       '도서', n * 10, n % 2, n % 3, 1, 0, n % 2 + n % 3 + 1, (1 + n % 3)::text,
       CASE WHEN n = 2 THEN '파손주의' END, NULL, LOCALTIMESTAMP(0), 'VT0001', LOCALTIMESTAMP(0), 'VT0001'
  FROM (SELECT c.*, row_number() OVER (ORDER BY c.cust_code) AS n FROM dx_cust_mst c
         WHERE c.pub_code = '001002' AND c.active_flag = 'Y') c
  JOIN dx_pub_mst p ON p.pub_code = c.pub_code
 WHERE c.n <= 5
ON CONFLICT (grp_code, deli_no) DO NOTHING;

INSERT INTO dx_menu_mst (menu_tag, menu_name, menu_levl, menu_grp, exec_usyn, menu_class, menu_sort, mdif_usyn,
                         cre_date, cre_emp, mod_date, mod_emp)
VALUES ('20340', '택배 등록', '2', '10003', 'Y', 'PBP0140F', 40, 'Y', LOCALTIMESTAMP(0), 'ADMIN',
        LOCALTIMESTAMP(0), 'ADMIN'),
       ('20341', '택배 조회', '2', '10003', 'Y', 'PBP0150F', 41, 'Y', LOCALTIMESTAMP(0), 'ADMIN',
        LOCALTIMESTAMP(0), 'ADMIN'),
       ('20342', '신간배본', '2', '10003', 'Y', 'PBP0190F', 42, 'Y', LOCALTIMESTAMP(0), 'ADMIN',
        LOCALTIMESTAMP(0), 'ADMIN')
ON CONFLICT (menu_tag) DO NOTHING;

-- Managers and the administrator everything; warehouse workers register and look up parcels;
-- publisher users look up their parcels and keep their own distribution plans.
INSERT INTO dx_role_user (emp_no, menu_tag, resp_show, resp_append, resp_edit, resp_delete, resp_filter,
                          resp_print, resp_all, resp_bnch, resp_hot, cre_date, cre_emp, mod_date, mod_emp)
SELECT r.emp_no, m.tag, r.s, r.a, r.e, r.d, r.f, r.p, r.l, r.b, r.h, LOCALTIMESTAMP(0), 'ADMIN',
       LOCALTIMESTAMP(0), 'ADMIN'
  FROM (VALUES ('01', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'N'),
               ('ADMIN', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y'))
       AS r(emp_no, s, a, e, d, f, p, l, b, h),
       (VALUES ('20340'), ('20341'), ('20342')) AS m(tag)
UNION ALL
SELECT r.emp_no, r.tag, 'Y', r.a, r.a, r.a, 'N', 'Y', 'Y', 'N', 'N', LOCALTIMESTAMP(0), 'ADMIN', LOCALTIMESTAMP(0), 'ADMIN'
  FROM (VALUES ('03', '20340', 'Y'), ('03', '20341', 'N'), ('02', '20341', 'N'), ('02', '20342', 'Y')) AS r(emp_no, tag, a)
ON CONFLICT (emp_no, menu_tag) DO NOTHING;
