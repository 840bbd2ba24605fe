-- Batch receipts and batch returns: their menu entries and rights.

INSERT INTO dx_menu_mst (menu_tag, menu_name, menu_levl, menu_grp, exec_usyn, menu_class, menu_sort, mdif_usyn,
                         cre_date, cre_emp, mod_date, mod_emp)
VALUES ('20415', '입고등록', '2', '10004', 'Y', 'PBP0020F', 3, 'Y', LOCALTIMESTAMP(0), 'ADMIN', LOCALTIMESTAMP(0),
        'ADMIN'),
       ('20425', '반품등록', '2', '10004', 'Y', 'PBP0090F', 4, 'Y', LOCALTIMESTAMP(0), 'ADMIN', LOCALTIMESTAMP(0),
        'ADMIN')
ON CONFLICT (menu_tag) DO NOTHING;

-- As on the inquiry screens of the two families: managers and the administrator everything,
-- warehouse workers and publisher users (their own documents) register.
INSERT INTO dx_role_user (emp_no, menu_tag, resp_show, resp_append, resp_edit, resp_delete, resp_filter,
                          resp_print, resp_all, resp_bnch, resp_hot, cre_date, cre_emp, mod_date, mod_emp)
SELECT r.emp_no, m.tag, r.s, r.a, r.e, r.d, r.f, r.p, r.l, r.b, r.h, LOCALTIMESTAMP(0), 'ADMIN',
       LOCALTIMESTAMP(0), 'ADMIN'
  FROM (VALUES ('01', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'N'),
               ('ADMIN', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y'),
               ('02', 'Y', 'Y', 'Y', 'Y', 'N', 'Y', 'N', 'N', 'N'),
               ('03', 'Y', 'Y', 'Y', 'Y', 'N', 'Y', 'N', 'N', 'N'))
       AS r(emp_no, s, a, e, d, f, p, l, b, h)
 CROSS JOIN (VALUES ('20415'), ('20425')) AS m(tag)
ON CONFLICT (emp_no, menu_tag) DO NOTHING;
