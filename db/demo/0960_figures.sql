-- The month and day figures: their menu entries and rights, and two closed stock months of the
-- publisher with a year of documents (책마루미디어, 001008), three and two months back, so that
-- the figures start from a closing and roll forward over the movements after it.

INSERT INTO dx_menu_mst (menu_tag, menu_name, menu_levl, menu_grp, exec_usyn, menu_class, menu_sort, mdif_usyn,
                         cre_date, cre_emp, mod_date, mod_emp)
VALUES ('20612', '도서 수불일보', '2', '10006', 'Y', 'PCP0120F', 12, 'Y', LOCALTIMESTAMP(0), 'ADMIN',
        LOCALTIMESTAMP(0), 'ADMIN'),
       ('20613', '기간별 도서거래현황', '2', '10006', 'Y', 'PCP0130F', 13, 'Y', LOCALTIMESTAMP(0), 'ADMIN',
        LOCALTIMESTAMP(0), 'ADMIN'),
       ('20614', '월별 도서거래현황', '2', '10006', 'Y', 'PCP0140F', 14, 'Y', LOCALTIMESTAMP(0), 'ADMIN',
        LOCALTIMESTAMP(0), 'ADMIN'),
       ('20619', '일자별 출고현황(청구)', '2', '10006', 'Y', 'PCP0190F', 19, 'Y', LOCALTIMESTAMP(0), 'ADMIN',
        LOCALTIMESTAMP(0), 'ADMIN')
ON CONFLICT (menu_tag) DO NOTHING;

-- Everybody looks and exports; the daily outbound's preview and print follow the groups' rights.
INSERT INTO dx_role_user (emp_no, menu_tag, resp_show, resp_append, resp_edit, resp_delete, resp_filter,
                          resp_print, resp_all, resp_bnch, resp_hot, cre_date, cre_emp, mod_date, mod_emp)
SELECT r.emp_no, m.tag, r.s, r.a, r.e, r.d, r.f, r.p, r.l, r.b, r.h, LOCALTIMESTAMP(0), 'ADMIN',
       LOCALTIMESTAMP(0), 'ADMIN'
  FROM (VALUES ('01', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'N'),
               ('ADMIN', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y'),
               ('02', 'Y', 'N', 'N', 'N', 'Y', 'Y', 'Y', 'N', 'N'),
               ('03', 'Y', 'N', 'Y', 'N', 'Y', 'Y', 'Y', 'Y', 'N'))
       AS r(emp_no, s, a, e, d, f, p, l, b, h)
 CROSS JOIN (VALUES ('20612'), ('20613'), ('20614'), ('20619')) AS m(tag)
ON CONFLICT (emp_no, menu_tag) DO NOTHING;

-- The closings, once: the months three and two months back, in order.
DO $$
BEGIN
    IF NOT EXISTS (SELECT 1 FROM dx_stock_month_run r WHERE r.pub_code = '001008') THEN
        PERFORM dx_stock_month_close_run(to_char(CURRENT_DATE - interval '3 month', 'YYYYMM'), '001008', 'ADMIN');
        PERFORM dx_stock_month_close_run(to_char(CURRENT_DATE - interval '2 month', 'YYYYMM'), '001008', 'ADMIN');
    END IF;
END $$;
