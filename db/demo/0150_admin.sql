-- Demo: the handheld terminals' menu (root, one group, two screens) and the rights of the
-- authority groups for it.
INSERT INTO mobile_menu_mst (menu_tag, menu_name, menu_levl, menu_grp, exec_usyn, menu_class, menu_sort, ctl_key,
                             orient, styles, title, mmenu_class, muse_yn, cre_date, cre_emp, mod_date, mod_emp)
VALUES
    ('00000', '단말기메뉴', '0', NULL, 'N', NULL, 1, 'N', 'P', NULL, NULL, NULL, 'N',
     LOCALTIMESTAMP(0), 'ADMIN', LOCALTIMESTAMP(0), 'ADMIN'),
    ('10001', '입출고작업', '1', '00000', 'N', NULL, 1, 'N', 'P', NULL, NULL, NULL, 'N',
     LOCALTIMESTAMP(0), 'ADMIN', LOCALTIMESTAMP(0), 'ADMIN'),
    ('20001', '출고검수', '2', '10001', 'Y', 'MOUT0010F', 1, 'Y', 'P', '01', '1', 'MOUT0010W', 'N',
     LOCALTIMESTAMP(0), 'ADMIN', LOCALTIMESTAMP(0), 'ADMIN'),
    ('20002', '재고조회', '2', '10001', 'Y', 'MINQ0010F', 2, 'N', 'L', '01', '1', NULL, 'N',
     LOCALTIMESTAMP(0), 'ADMIN', LOCALTIMESTAMP(0), 'ADMIN')
ON CONFLICT (menu_tag) DO NOTHING;

INSERT INTO mobile_role_emp (emp_no, menu_tag, resp_show, resp_append, resp_edit, resp_delete, resp_filter,
                             resp_print, resp_all, resp_bnch, resp_hot, cre_date, cre_emp, mod_date, mod_emp)
VALUES
    ('01', '20001', 'Y', 'Y', 'Y', 'Y', 'N', 'Y', 'Y', 'Y', 'N', LOCALTIMESTAMP(0), 'ADMIN', LOCALTIMESTAMP(0), 'ADMIN'),
    ('01', '20002', 'Y', 'N', 'N', 'N', 'N', 'Y', 'Y', 'N', 'N', LOCALTIMESTAMP(0), 'ADMIN', LOCALTIMESTAMP(0), 'ADMIN'),
    ('03', '20001', 'Y', 'Y', 'Y', 'N', 'N', 'N', 'N', 'N', 'N', LOCALTIMESTAMP(0), 'ADMIN', LOCALTIMESTAMP(0), 'ADMIN')
ON CONFLICT (emp_no, menu_tag) DO NOTHING;
