-- Demo: more publishers of the group, partners with and without a default rate, the group's
-- representative and firm-wide partners, partner groups, the lookup layouts of the partner
-- dialog, and the menu entries and rights of the publisher and partner screens.

INSERT INTO dx_pub_mst (pub_code, grp_code, pub_name, pub_name_alt, tax_reg_num, rep_name, biz_type, biz_class,
                        tel_num1, tel_num2, fax_num, zip_code, address1, address2, start_date, use_yn,
                        interface_yn, store_gb, dist_yn, old_code, email_addr, account_email, acco_numb,
                        teamleader, termleader_hp, charge_name, charge_hp, order_name, order_hp, etc,
                        prt_pub_name, prt_reg_num, prt_rep_name, prt_address, prt_tel, prt_fax, invoice_msg,
                        ord_id, cre_date, cre_emp, mod_date, mod_emp)
SELECT '001' || lpad(i::text, 3, '0'), '001',
       (ARRAY['새벽', '들꽃', '한울', '바른', '큰나무', '가람', '별숲', '온누리', '책마루', '푸른길'])[1 + i % 10] ||
       (ARRAY['출판사', '북스', '미디어'])[1 + i % 3],
       (ARRAY['새벽', '들꽃', '한울', '바른', '큰나무', '가람', '별숲', '온누리', '책마루', '푸른길'])[1 + i % 10],
       lpad((2100000000 + i * 104729)::text, 10, '0'),
       (ARRAY['김', '이', '박', '최', '정', '강', '조'])[1 + i % 7] || '대표', '제조', '출판',
       '02-' || lpad((300 + i)::text, 3, '0') || '-' || lpad((1000 + i * 37)::text, 4, '0'),
       CASE WHEN i % 2 = 0 THEN '010-' || lpad((5000 + i)::text, 4, '0') || '-' || lpad((7000 + i)::text, 4, '0') END,
       '02-' || lpad((300 + i)::text, 3, '0') || '-' || lpad((2000 + i * 37)::text, 4, '0'),
       lpad((10000 + i * 211)::text, 5, '0'),
       (ARRAY['서울특별시 마포구 월드컵로', '경기도 파주시 회동길', '서울특별시 종로구 율곡로', '경기도 고양시 일산동구 중앙로'])[1 + i % 4]
           || ' ' || (20 + i)::text,
       (i % 6 + 1)::text || '층', to_char(DATE '2012-01-02' + i * 97, 'YYYYMMDD'),
       CASE WHEN i % 9 = 0 THEN 'N' ELSE 'Y' END, CASE WHEN i % 4 = 0 THEN 'Y' ELSE 'N' END,
       (ARRAY['1', '2'])[1 + i % 2], 'N', 'OC' || lpad(i::text, 3, '0'),
       'books' || i || '@publisher.example', 'tax' || i || '@publisher.example',
       lpad((100 + i)::text, 3, '0') || '-' || lpad((2000 + i)::text, 4, '0') || '-' || lpad((i * 7)::text, 6, '0'),
       '팀장' || i, '010-6000-' || lpad(i::text, 4, '0'), '담당' || i, '010-7000-' || lpad(i::text, 4, '0'),
       '주문' || i, '010-8000-' || lpad(i::text, 4, '0'), NULL,
       (ARRAY['새벽', '들꽃', '한울', '바른', '큰나무', '가람', '별숲', '온누리', '책마루', '푸른길'])[1 + i % 10] ||
       (ARRAY['출판사', '북스', '미디어'])[1 + i % 3],
       substr(lpad((2100000000 + i * 104729)::text, 10, '0'), 1, 3) || '-' ||
       substr(lpad((2100000000 + i * 104729)::text, 10, '0'), 4, 2) || '-' ||
       substr(lpad((2100000000 + i * 104729)::text, 10, '0'), 6),
       (ARRAY['김', '이', '박', '최', '정', '강', '조'])[1 + i % 7] || '대표',
       (ARRAY['서울특별시 마포구 월드컵로', '경기도 파주시 회동길', '서울특별시 종로구 율곡로', '경기도 고양시 일산동구 중앙로'])[1 + i % 4]
           || ' ' || (20 + i)::text,
       '02-' || lpad((300 + i)::text, 3, '0') || '-' || lpad((1000 + i * 37)::text, 4, '0'),
       '02-' || lpad((300 + i)::text, 3, '0') || '-' || lpad((2000 + i * 37)::text, 4, '0'),
       CASE WHEN i % 3 = 0 THEN '파손주의' END, 'op' || lpad(i::text, 4, '0'),
       LOCALTIMESTAMP(0), 'ADMIN', LOCALTIMESTAMP(0), CASE WHEN i % 2 = 0 THEN 'VT0001' ELSE 'ADMIN' END
  FROM generate_series(4, 27) AS i
ON CONFLICT (pub_code) DO NOTHING;

-- Partners of two of them; every fifth has no default rate yet.
WITH pub(pub_code, n) AS (VALUES ('001004', 30), ('001005', 12)),
gen AS (
    SELECT p.pub_code, i, substr(p.pub_code, 1, 1) || substr(p.pub_code, 4, 3) || lpad(i::text, 4, '0') AS cust_code
      FROM pub p, generate_series(1, p.n) AS i
)
INSERT INTO dx_cust_mst (pub_code, cust_code, cust_name, cust_name_alt, cust_type, cust_status, active_flag,
                         tax_reg_num, rep_name, biz_type, biz_class, zip_code, address1, address2, tel_num1, fax,
                         email, start_date, out_type, region, course_no, deli_gubun, limit_amt, deposit_amt,
                         sukum_date, close_date, tax_yn, new_yn, out_rate, direct_gb, ret_req, cre_date, cre_emp,
                         mod_date, mod_emp)
SELECT g.pub_code, g.cust_code,
       (ARRAY['중앙', '제일', '세종', '한길', '미래', '새싹'])[1 + g.i % 6] ||
       (ARRAY['서점', '문고', '북센터'])[1 + (g.i / 6) % 3] || ' ' ||
       (ARRAY['본점', '역전점', '시청점', '대학점'])[1 + g.i % 4],
       (ARRAY['중앙', '제일', '세종', '한길', '미래', '새싹'])[1 + g.i % 6] || '(주)',
       (ARRAY['01', '02', '03', '04'])[1 + g.i % 4], CASE WHEN g.i = 11 THEN '2' ELSE '1' END,
       CASE WHEN g.i = 12 THEN 'N' ELSE 'Y' END, lpad((3000000000 + g.i * 6007)::text, 10, '0'),
       (ARRAY['김사장', '이사장', '박사장'])[1 + g.i % 3], '소매', '도서', lpad((20000 + g.i * 97)::text, 5, '0'),
       (ARRAY['서울특별시 서초구 서초대로', '경기도 성남시 분당구 황새울로', '대전광역시 중구 대종로'])[1 + g.i % 3]
           || ' ' || (100 + g.i)::text,
       (g.i % 4 + 1)::text || '층',
       '031-' || lpad((700 + g.i)::text, 3, '0') || '-' || lpad((3000 + g.i * 13)::text, 4, '0'),
       '031-' || lpad((700 + g.i)::text, 3, '0') || '-' || lpad((4000 + g.i * 13)::text, 4, '0'),
       NULL, to_char(DATE '2019-05-01' + g.i * 30, 'YYYYMMDD'), (ARRAY['1', '2', '3'])[1 + g.i % 3],
       (ARRAY['서초', '분당', '대전'])[1 + g.i % 3], lpad((g.i % 9 + 1)::text, 3, '0'), '1',
       (g.i % 4 + 1) * 2000000, (g.i % 2) * 1000000, '25', '31', 'N', 'Y',
       CASE WHEN g.i % 5 = 0 THEN 0 ELSE (ARRAY[60, 65, 70])[1 + g.i % 3] END, '1', 'N',
       LOCALTIMESTAMP(0), 'ADMIN', LOCALTIMESTAMP(0), 'VT0001'
  FROM gen g
ON CONFLICT (pub_code, cust_code) DO NOTHING;

-- Partner groups of the publishers that have partners.
INSERT INTO dx_etc_mst (pub_code, type_code, etc_code, etc_name, use_yn, group1, sort1, cre_date, cre_emp,
                        mod_date, mod_emp)
SELECT p.pub_code, 'CUST_GRP', g.code, g.name, 'Y', 0, 0, LOCALTIMESTAMP(0), 'ADMIN', LOCALTIMESTAMP(0), 'ADMIN'
  FROM (VALUES ('001002'), ('001003'), ('001004'), ('001005')) AS p(pub_code),
       (VALUES ('0001', '대형서점'), ('0002', '지역서점'), ('0003', '온라인서점')) AS g(code, name)
ON CONFLICT (pub_code, type_code, etc_code) DO NOTHING;
UPDATE dx_cust_mst SET cust_grp = lpad((1 + substr(cust_code, 5)::int % 3)::text, 4, '0')
 WHERE pub_code IN ('001002', '001003', '001004', '001005') AND cust_grp IS NULL;

-- The logistics firm's own partners.
INSERT INTO dx_cust_grp (grp_code, puch_code, puch_name, zip_code, address1, address2, tel_num1, fax, region,
                         course_no, comments, cre_date, cre_emp, mod_date, mod_emp)
SELECT '001', '001' || lpad(i::text, 5, '0'),
       (ARRAY['교보', '영풍', '중앙', '제일', '세종', '한길'])[1 + i % 6] || '통합거래처',
       lpad((30000 + i * 17)::text, 5, '0'), '서울특별시 중구 세종대로 ' || (10 + i)::text, NULL,
       '02-700-' || lpad((1000 + i)::text, 4, '0'), '02-700-' || lpad((2000 + i)::text, 4, '0'),
       (ARRAY['서울', '경기', '대전'])[1 + i % 3], lpad(i::text, 3, '0'), NULL,
       LOCALTIMESTAMP(0), 'ADMIN', LOCALTIMESTAMP(0), 'ADMIN'
  FROM generate_series(1, 6) AS i
ON CONFLICT (grp_code, puch_code) DO NOTHING;

-- Representative partners of the group.
INSERT INTO ba_cust_mst (grp_code, cust_code, cust_name, cust_name_alt, cust_type, cust_status, active_flag,
                         tax_reg_num, rep_name, biz_type, biz_class, zip_code, address1, address2, tel_num1, fax,
                         hp_num, email, out_type, region, course_no, deli_gubun, tax_yn, old_code, direct_gb,
                         bx_cust, cre_date, cre_emp, mod_date, mod_emp)
SELECT '001', '001' || lpad(i::text, 5, '0'),
       (ARRAY['교보', '영풍', '중앙', '제일', '세종', '한길'])[1 + i % 6] || '문고 ' ||
       (ARRAY['본점', '역전점', '시청점'])[1 + i % 3],
       (ARRAY['교보', '영풍', '중앙', '제일', '세종', '한길'])[1 + i % 6] || '문고(주)',
       '01', '1', 'Y', lpad((4000000000 + i * 7001)::text, 10, '0'), '대표' || i, '소매', '도서',
       lpad((40000 + i * 13)::text, 5, '0'), '서울특별시 영등포구 국제금융로 ' || (i + 1)::text, (i % 3 + 1)::text || '층',
       '02-780-' || lpad((1000 + i)::text, 4, '0'), '02-780-' || lpad((2000 + i)::text, 4, '0'),
       '010-9000-' || lpad(i::text, 4, '0'), NULL, (ARRAY['1', '2', '3'])[1 + i % 3], '서울',
       lpad(i::text, 3, '0'), '1', 'N', 'R' || lpad(i::text, 5, '0'), '1', '001' || lpad((1 + i % 6)::text, 5, '0'),
       LOCALTIMESTAMP(0), 'ADMIN', LOCALTIMESTAMP(0), 'ADMIN'
  FROM generate_series(1, 8) AS i
ON CONFLICT (grp_code, cust_code) DO NOTHING;

-- Lookup layouts of the partner dialog.
INSERT INTO find_column (fc_id, fc_code, fc_fieldname, fc_displayname, fc_width, fc_active, fc_alignment,
                         fc_editmask, fc_program, fc_columntype, fc_footer, fc_footertype)
VALUES
    ('CUST_VIEW', '07', 'CUST_STATUS', '거래상태', 60, '1', '2', NULL, '거래처조회', '1', 'N', NULL),
    ('CUST_VIEW', '08', 'OUT_TYPE', '배본구분', 60, '1', '2', NULL, '거래처조회', '1', 'N', NULL),
    ('CUST_GRP', '01', 'ETC_CODE', '코드', 80, '1', '2', NULL, '그룹거래처조회', '1', 'Y', '2'),
    ('CUST_GRP', '02', 'ETC_NAME', '그룹명', 200, '1', '1', NULL, '그룹거래처조회', '1', 'N', NULL),
    ('DX_CUST_GRP', '01', 'PUCH_CODE', '코드', 90, '1', '2', NULL, '볼탄거래처조회', '1', 'Y', '2'),
    ('DX_CUST_GRP', '02', 'PUCH_NAME', '거래처명', 220, '1', '1', NULL, '볼탄거래처조회', '1', 'N', NULL)
ON CONFLICT (fc_id, fc_code) DO NOTHING;

INSERT INTO dx_menu_mst (menu_tag, menu_name, menu_levl, menu_grp, exec_usyn, menu_class, menu_sort, mdif_usyn,
                         cre_date, cre_emp, mod_date, mod_emp)
VALUES
    ('20070', '출판사관리', '2', '10002', 'Y', 'PAP0070F', 7, 'Y', LOCALTIMESTAMP(0), 'ADMIN', LOCALTIMESTAMP(0), 'ADMIN'),
    ('20080', '거래처관리', '2', '10002', 'Y', 'PAP0080F', 8, 'Y', LOCALTIMESTAMP(0), 'ADMIN', LOCALTIMESTAMP(0), 'ADMIN')
ON CONFLICT (menu_tag) DO NOTHING;

-- The firm's managers do everything; publisher users change their own publisher and add and
-- change their partners; warehouse workers look.
INSERT INTO dx_role_user (emp_no, menu_tag, resp_show, resp_append, resp_edit, resp_delete, resp_filter,
                          resp_print, resp_all, resp_bnch, resp_hot, cre_date, cre_emp, mod_date, mod_emp)
VALUES
    ('01', '20070', 'Y', 'Y', 'Y', 'N', 'Y', 'Y', 'Y', 'Y', 'N', LOCALTIMESTAMP(0), 'ADMIN', LOCALTIMESTAMP(0), 'ADMIN'),
    ('01', '20080', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'N', LOCALTIMESTAMP(0), 'ADMIN', LOCALTIMESTAMP(0), 'ADMIN'),
    ('02', '20070', 'Y', 'N', 'Y', 'N', 'N', 'Y', 'N', 'N', 'N', LOCALTIMESTAMP(0), 'ADMIN', LOCALTIMESTAMP(0), 'ADMIN'),
    ('02', '20080', 'Y', 'Y', 'Y', 'N', 'N', 'Y', 'N', 'N', 'N', LOCALTIMESTAMP(0), 'ADMIN', LOCALTIMESTAMP(0), 'ADMIN'),
    ('03', '20070', 'Y', 'N', 'N', 'N', 'N', 'Y', 'N', 'N', 'N', LOCALTIMESTAMP(0), 'ADMIN', LOCALTIMESTAMP(0), 'ADMIN'),
    ('03', '20080', 'Y', 'N', 'N', 'N', 'N', 'Y', 'Y', 'Y', 'N', LOCALTIMESTAMP(0), 'ADMIN', LOCALTIMESTAMP(0), 'ADMIN'),
    ('ADMIN', '20070', 'Y', 'Y', 'Y', 'N', 'Y', 'Y', 'Y', 'Y', 'N', LOCALTIMESTAMP(0), 'ADMIN', LOCALTIMESTAMP(0), 'ADMIN'),
    ('ADMIN', '20080', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'N', LOCALTIMESTAMP(0), 'ADMIN', LOCALTIMESTAMP(0), 'ADMIN')
ON CONFLICT (emp_no, menu_tag) DO NOTHING;
