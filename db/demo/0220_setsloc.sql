-- Demo: set books and their components, new-book classes and partner groups of the two publishers,
-- the rack classes and a few warehouse locations, and the menu entries and rights of the screens.

INSERT INTO dx_lookup_types (type_code, type_name, type_gub)
VALUES ('LOC_GUB', '랙구분', '1')
ON CONFLICT (type_code) DO NOTHING;
INSERT INTO dx_lookups (type_code, lookup_code, lookup_name, use_yn, sort1)
VALUES ('LOC_GUB', '1', '일반랙', 'Y', 1), ('LOC_GUB', '2', '파렛트랙', 'Y', 2), ('LOC_GUB', '3', '보관랙', 'Y', 3)
ON CONFLICT (type_code, lookup_code) DO NOTHING;

INSERT INTO dx_etc_mst (pub_code, type_code, etc_code, etc_name, use_yn, group1, sort1, cre_date, cre_emp,
                        mod_date, mod_emp)
SELECT p.pub_code, t.type_code, t.etc_code, t.etc_name, 'Y', 0, 0, LOCALTIMESTAMP(0), 'ADMIN',
       LOCALTIMESTAMP(0), 'ADMIN'
  FROM (VALUES ('001002'), ('001003')) AS p(pub_code),
       (VALUES ('NEW_BOOK', '0001', '서울권 서점'), ('NEW_BOOK', '0002', '지방 서점'),
               ('NEW_BOOK', '0003', '온라인 서점'),
               ('CUST_GRP', '0001', '대형서점'), ('CUST_GRP', '0002', '온라인서점'),
               ('CUST_GRP', '0003', '총판')) AS t(type_code, etc_code, etc_name)
ON CONFLICT (pub_code, type_code, etc_code) DO NOTHING;

-- Two set books of the first publisher; its first book belongs to both.
INSERT INTO dx_etc_mst (pub_code, type_code, etc_code, etc_name, use_yn, group1, sort1, cre_date, cre_emp,
                        mod_date, mod_emp)
SELECT g.pub_code, 'SET_BOOK', g.good_code, g.book_name, 'Y', 0, 0, LOCALTIMESTAMP(0), 'ADMIN',
       LOCALTIMESTAMP(0), 'ADMIN'
  FROM dx_good_mst g
 WHERE g.pub_code = '001002' AND g.good_code IN ('010020000149', '010020000150')
ON CONFLICT (pub_code, type_code, etc_code) DO NOTHING;

INSERT INTO dx_set_mst (pub_code, set_code, good_code, use_yn, sort, cre_date, cre_emp, mod_date, mod_emp)
SELECT '001002', s.set_code, s.good_code, 'Y', s.sort, LOCALTIMESTAMP(0), 'ADMIN', LOCALTIMESTAMP(0), 'ADMIN'
  FROM (VALUES ('010020000149', '010020000001', 1), ('010020000149', '010020000002', 2),
               ('010020000149', '010020000003', 3), ('010020000150', '010020000001', 1),
               ('010020000150', '010020000004', 2)) AS s(set_code, good_code, sort)
 WHERE EXISTS (SELECT 1 FROM dx_good_mst g WHERE g.pub_code = '001002' AND g.good_code = s.set_code)
ON CONFLICT (pub_code, set_code, good_code) DO NOTHING;

INSERT INTO dx_loc_mst (grp_code, loc_code, loc_gub, cre_date, cre_emp, mod_date, mod_emp)
SELECT '001', l.loc_code, l.loc_gub, LOCALTIMESTAMP(0), 'ADMIN', LOCALTIMESTAMP(0), 'ADMIN'
  FROM (VALUES ('101-A01', '1'), ('101-A02', '1'), ('101-A03', '1'), ('102-B01', '2'), ('102-B02', '2'),
               ('201-C01', '3'), ('402-A99', '1')) AS l(loc_code, loc_gub)
ON CONFLICT (grp_code, loc_code) DO NOTHING;

INSERT INTO dx_loc_temp (grp_code, loc_code)
VALUES ('001', '101-A01'), ('001', '101-A02'), ('001', '102-B01'), ('001', '201-C01'), ('001', '402-A9912')
ON CONFLICT (grp_code, loc_code) DO NOTHING;

-- Menu entries of the master-data group and rights of the authority groups: managers do
-- everything, publisher users keep their own code lists and sets, warehouse workers look and print.
INSERT INTO dx_menu_mst (menu_tag, menu_name, menu_levl, menu_grp, exec_usyn, menu_class, menu_sort, mdif_usyn,
                         cre_date, cre_emp, mod_date, mod_emp)
SELECT m.menu_tag, m.menu_name, '2', '10002', 'Y', m.menu_class, m.menu_sort, 'Y', LOCALTIMESTAMP(0), 'ADMIN',
       LOCALTIMESTAMP(0), 'ADMIN'
  FROM (VALUES ('20221', '도서분류관리', 'PAP0090F', 21), ('20222', '시리즈관리', 'PAP0120F', 22),
               ('20223', '신간구분관리', 'PAP0160F', 23), ('20224', '그룹 거래처관리', 'PAP0210F', 24),
               ('20225', '세트도서관리', 'PAP0200F', 25), ('20226', '세트단품관리', 'PAP0220F', 26),
               ('20227', '위치번호관리', 'PAP0150F', 27), ('20228', '로케이션관리', 'PAP0230F', 28))
       AS m(menu_tag, menu_name, menu_class, menu_sort)
ON CONFLICT (menu_tag) DO NOTHING;

INSERT INTO dx_role_user (emp_no, menu_tag, resp_show, resp_append, resp_edit, resp_delete, resp_filter,
                          resp_print, resp_all, resp_bnch, resp_hot, cre_date, cre_emp, mod_date, mod_emp)
SELECT r.emp_no, t.menu_tag, r.s, r.a, r.e, r.d, r.f, r.p, r.l, r.b, r.h, LOCALTIMESTAMP(0), 'ADMIN',
       LOCALTIMESTAMP(0), 'ADMIN'
  FROM (VALUES ('20221'), ('20222'), ('20223'), ('20224'), ('20225'), ('20226'), ('20227'), ('20228'))
       AS t(menu_tag)
  JOIN (VALUES ('01', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'N', false),
               ('ADMIN', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', false),
               ('02', 'Y', 'Y', 'Y', 'Y', 'N', 'Y', 'N', 'N', 'N', true),
               ('03', 'Y', 'N', 'N', 'N', 'N', 'Y', 'Y', 'Y', 'N', false))
       AS r(emp_no, s, a, e, d, f, p, l, b, h, publisher_only)
    ON NOT r.publisher_only OR t.menu_tag < '20227'
ON CONFLICT (emp_no, menu_tag) DO NOTHING;
