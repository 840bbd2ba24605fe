-- The customer order workbook import, the partner order export and the ordering-site page:
-- their menu entries and rights.

INSERT INTO dx_menu_mst (menu_tag, menu_name, menu_levl, menu_grp, exec_usyn, menu_class, menu_sort, mdif_usyn,
                         cre_date, cre_emp, mod_date, mod_emp)
VALUES ('20350', '벨코아이 출고등록', '2', '10003', 'Y', 'PBP0220F', 20, 'Y', LOCALTIMESTAMP(0), 'ADMIN',
        LOCALTIMESTAMP(0), 'ADMIN'),
       ('20351', '벨코교육주문등록', '2', '10003', 'Y', 'PBP9000F', 21, 'Y', LOCALTIMESTAMP(0), 'ADMIN',
        LOCALTIMESTAMP(0), 'ADMIN'),
       ('20352', '오더피아 홈페이지', '2', '10003', 'Y', 'PBP0050F', 22, 'Y', LOCALTIMESTAMP(0), 'ADMIN',
        LOCALTIMESTAMP(0), 'ADMIN')
ON CONFLICT (menu_tag) DO NOTHING;

-- Managers and the administrator use all three; warehouse workers import order workbooks and
-- open the site; publisher users open their own publisher's site page.
INSERT INTO dx_role_user (emp_no, menu_tag, resp_show, resp_append, resp_edit, resp_delete, resp_filter,
                          resp_print, resp_all, resp_bnch, resp_hot, cre_date, cre_emp, mod_date, mod_emp)
SELECT r.emp_no, r.tag, 'Y', 'Y', 'Y', r.d, 'Y', 'Y', r.d, 'N', 'N', LOCALTIMESTAMP(0), 'ADMIN',
       LOCALTIMESTAMP(0), 'ADMIN'
  FROM (VALUES ('01', '20350', 'Y'), ('01', '20351', 'Y'), ('01', '20352', 'Y'),
               ('ADMIN', '20350', 'Y'), ('ADMIN', '20351', 'Y'), ('ADMIN', '20352', 'Y'),
               ('03', '20350', 'N'), ('03', '20352', 'N'), ('02', '20352', 'N')) AS r(emp_no, tag, d)
ON CONFLICT (emp_no, menu_tag) DO NOTHING;

-- The publishers whose customers send order workbooks are listed by the import.
UPDATE dx_pub_mst SET prt_gub = '1' WHERE pub_code IN ('001002', '001003') AND prt_gub IS NULL;
