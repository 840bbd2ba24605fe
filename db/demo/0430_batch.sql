-- Batch outbound registration: its menu entry and rights.

INSERT INTO dx_menu_mst (menu_tag, menu_name, menu_levl, menu_grp, exec_usyn, menu_class, menu_sort, mdif_usyn,
                         cre_date, cre_emp, mod_date, mod_emp)
VALUES ('20302', '출고등록', '2', '10003', 'Y', 'PBP0040F', 2, 'Y', LOCALTIMESTAMP(0), 'ADMIN', LOCALTIMESTAMP(0), 'ADMIN')
ON CONFLICT (menu_tag) DO NOTHING;

-- Managers and the administrator everything; warehouse workers and publisher users (their own
-- publisher's slips) register outbound slips.
INSERT INTO dx_role_user (emp_no, menu_tag, resp_show, resp_append, resp_edit, resp_delete, resp_filter,
                          resp_print, resp_all, resp_bnch, resp_hot, cre_date, cre_emp, mod_date, mod_emp)
SELECT r.emp_no, m.tag, r.s, r.a, r.e, r.d, r.f, r.p, r.l, r.b, r.h, LOCALTIMESTAMP(0), 'ADMIN',
       LOCALTIMESTAMP(0), 'ADMIN'
  FROM (VALUES ('01', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'N'),
               ('ADMIN', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y'))
       AS r(emp_no, s, a, e, d, f, p, l, b, h)
 CROSS JOIN (VALUES ('20302')) AS m(tag)
UNION ALL
SELECT r.emp_no, r.tag, 'Y', 'Y', 'Y', 'Y', 'N', 'Y', 'N', 'N', 'N', LOCALTIMESTAMP(0), 'ADMIN',
       LOCALTIMESTAMP(0), 'ADMIN'
  FROM (VALUES ('02', '20302'), ('03', '20302')) AS r(emp_no, tag)
ON CONFLICT (emp_no, menu_tag) DO NOTHING;
