-- Demo: the administration screens in the system group of the desktop menu, with the rights of
-- the firm's managers. Only the administrator's role writes menus, rights, groups and users; the
-- others may open the screens and look.
INSERT INTO dx_menu_mst (menu_tag, menu_name, menu_levl, menu_grp, exec_usyn, menu_class, menu_sort, mdif_usyn,
                         cre_date, cre_emp, mod_date, mod_emp)
VALUES
    ('20160', '메뉴관리', '2', '10001', 'Y', 'PAP0010F', 2, 'Y', LOCALTIMESTAMP(0), 'ADMIN', LOCALTIMESTAMP(0), 'ADMIN'),
    ('20161', '단말기메뉴관리', '2', '10001', 'Y', 'PAP0100F', 3, 'Y', LOCALTIMESTAMP(0), 'ADMIN', LOCALTIMESTAMP(0), 'ADMIN'),
    ('20162', '권한관리', '2', '10001', 'Y', 'PAP0020F', 4, 'Y', LOCALTIMESTAMP(0), 'ADMIN', LOCALTIMESTAMP(0), 'ADMIN'),
    ('20163', '단말기권한관리', '2', '10001', 'Y', 'PAP0110F', 5, 'Y', LOCALTIMESTAMP(0), 'ADMIN', LOCALTIMESTAMP(0), 'ADMIN'),
    ('20164', '사용자관리', '2', '10001', 'Y', 'PAP0050F', 6, 'Y', LOCALTIMESTAMP(0), 'ADMIN', LOCALTIMESTAMP(0), 'ADMIN'),
    ('20165', '검색필드관리', '2', '10001', 'Y', 'PAP0030F', 7, 'Y', LOCALTIMESTAMP(0), 'ADMIN', LOCALTIMESTAMP(0), 'ADMIN'),
    ('20166', '공통코드관리', '2', '10001', 'Y', 'PAP0040F', 8, 'Y', LOCALTIMESTAMP(0), 'ADMIN', LOCALTIMESTAMP(0), 'ADMIN'),
    ('20167', '개발일정관리', '2', '10001', 'Y', 'PDEPTF', 9, 'Y', LOCALTIMESTAMP(0), 'ADMIN', LOCALTIMESTAMP(0), 'ADMIN')
ON CONFLICT (menu_tag) DO NOTHING;

INSERT INTO dx_role_user (emp_no, menu_tag, resp_show, resp_append, resp_edit, resp_delete, resp_filter,
                          resp_print, resp_all, resp_bnch, resp_hot, cre_date, cre_emp, mod_date, mod_emp)
SELECT '01', t.tag, 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'N', LOCALTIMESTAMP(0), 'ADMIN', LOCALTIMESTAMP(0), 'ADMIN'
  FROM unnest(ARRAY['20160', '20161', '20162', '20163', '20164', '20165', '20166', '20167']) AS t (tag)
ON CONFLICT (emp_no, menu_tag) DO NOTHING;

-- The handheld menu's display codes, which the demo has not had so far.
INSERT INTO dx_lookup_types (type_code, type_name, type_gub)
VALUES ('ORIENT', '단말기 화면구분', '1'), ('STYLE', '단말기 스타일', '1'), ('TITLE', '단말기 타이틀위치', '1')
ON CONFLICT (type_code) DO NOTHING;

INSERT INTO dx_lookups (type_code, lookup_code, lookup_name, use_yn, sort1)
VALUES ('ORIENT', 'P', '세로', 'Y', 1), ('ORIENT', 'L', '가로', 'Y', 2),
       ('STYLE', '01', '기본', 'Y', 1), ('STYLE', '02', '목록', 'Y', 2),
       ('TITLE', '1', '위', 'Y', 1), ('TITLE', '2', '아래', 'Y', 2)
ON CONFLICT (type_code, lookup_code) DO NOTHING;
