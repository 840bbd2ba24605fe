-- Customer order imports: the publishers that send parcel-order workbooks, and the menu entry
-- and rights of the outbound-registration import.

INSERT INTO excel_order_mst (pub_code, cust_code, use_yn, cre_emp, mod_emp)
VALUES ('001002', '00020001', 'Y', 'ADMIN', 'ADMIN'), ('001003', '00030001', 'Y', 'ADMIN', 'ADMIN')
ON CONFLICT (pub_code, cust_code) DO NOTHING;

INSERT INTO dx_menu_mst (menu_tag, menu_name, menu_levl, menu_grp, exec_usyn, menu_class, menu_sort, mdif_usyn,
                         cre_date, cre_emp, mod_date, mod_emp)
VALUES ('20315', '모리안 출고등록', '2', '10003', 'Y', 'PBP0250F', 15, 'Y', LOCALTIMESTAMP(0), 'ADMIN',
        LOCALTIMESTAMP(0), 'ADMIN')
ON CONFLICT (menu_tag) DO NOTHING;

-- Managers, workers and the administrator register; publisher users for their own publisher.
INSERT INTO dx_role_user (emp_no, menu_tag, resp_show, resp_append, resp_edit, resp_delete, resp_filter,
                          resp_print, resp_all, resp_bnch, resp_hot, cre_date, cre_emp, mod_date, mod_emp)
SELECT r.emp_no, '20315', 'Y', 'Y', 'Y', 'N', 'N', 'Y', 'N', 'N', 'N', LOCALTIMESTAMP(0), 'ADMIN',
       LOCALTIMESTAMP(0), 'ADMIN'
  FROM (VALUES ('01'), ('02'), ('03'), ('ADMIN')) AS r(emp_no)
ON CONFLICT (emp_no, menu_tag) DO NOTHING;
