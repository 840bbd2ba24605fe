-- Outbound inspection, labels, combined packing and the statement print queue: the lookup layouts
-- of the inspection's remaining-lines list and of the packing's slip pick, the menu entries and
-- their rights.

INSERT INTO find_column (fc_id, fc_code, fc_fieldname, fc_displayname, fc_width, fc_active, fc_alignment,
                         fc_editmask, fc_program, fc_columntype, fc_footer, fc_footertype)
VALUES
    ('DX_TRX_CNF', '01', 'BAR_CODE', '바코드', 120, '1', '2', NULL, '검수조회', '1', 'Y', '2'),
    ('DX_TRX_CNF', '02', 'BOOK_NAME', '도서명', 240, '1', '1', NULL, '검수조회', '1', 'N', NULL),
    ('DX_TRX_CNF', '03', 'PRICE', '정가', 70, '1', '3', ',0', '검수조회', '3', 'N', NULL),
    ('DX_TRX_CNF', '04', 'ORD_QTY', '주문', 60, '1', '3', ',0', '검수조회', '3', 'N', NULL),
    ('DX_TRX_CNF', '05', 'SCAN_QTY', '검수', 60, '1', '3', ',0', '검수조회', '3', 'N', NULL),
    ('DX_TRX_CNF', '06', 'REM_QTY', '잔여', 60, '1', '3', ',0', '검수조회', '3', 'N', NULL),
    ('DX_TRX_CNF', '07', 'RELE_LOC', '출고번지', 80, '1', '2', NULL, '검수조회', '1', 'N', NULL),
    ('PBP0132', '01', 'SLIP_NUM', '주문번호', 150, '1', '2', NULL, '전표조회', '1', 'Y', '2'),
    ('PBP0132', '02', 'PUB_NAME', '출판사', 120, '1', '1', NULL, '전표조회', '1', 'N', NULL),
    ('PBP0132', '03', 'CUST_NAME', '거래처명', 180, '1', '1', NULL, '전표조회', '1', 'N', NULL),
    ('PBP0132', '04', 'TOT_QTY', '수량', 60, '1', '3', ',0', '전표조회', '3', 'N', NULL)
ON CONFLICT (fc_id, fc_code) DO NOTHING;

INSERT INTO dx_menu_mst (menu_tag, menu_name, menu_levl, menu_grp, exec_usyn, menu_class, menu_sort, mdif_usyn,
                         cre_date, cre_emp, mod_date, mod_emp)
VALUES ('20330', '출고검수', '2', '10003', 'Y', 'PBP0130F', 30, 'Y', LOCALTIMESTAMP(0), 'ADMIN',
        LOCALTIMESTAMP(0), 'ADMIN'),
       ('20331', '명세서출력 조회', '2', '10003', 'Y', 'PBP0210F', 31, 'Y', LOCALTIMESTAMP(0), 'ADMIN',
        LOCALTIMESTAMP(0), 'ADMIN'),
       ('20332', '명세서출력 현황', '2', '10003', 'Y', 'PBP0230F', 32, 'Y', LOCALTIMESTAMP(0), 'ADMIN',
        LOCALTIMESTAMP(0), 'ADMIN')
ON CONFLICT (menu_tag) DO NOTHING;

-- Managers, warehouse workers and the administrator inspect and print; publisher users see their
-- print queue only.
INSERT INTO dx_role_user (emp_no, menu_tag, resp_show, resp_append, resp_edit, resp_delete, resp_filter,
                          resp_print, resp_all, resp_bnch, resp_hot, cre_date, cre_emp, mod_date, mod_emp)
SELECT r.emp_no, m.tag, r.s, r.a, r.e, r.d, r.f, r.p, r.l, r.b, r.h, LOCALTIMESTAMP(0), 'ADMIN',
       LOCALTIMESTAMP(0), 'ADMIN'
  FROM (VALUES ('01', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'N'),
               ('ADMIN', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y'),
               ('03', 'Y', 'Y', 'Y', 'Y', 'N', 'Y', 'Y', 'Y', 'N'))
       AS r(emp_no, s, a, e, d, f, p, l, b, h),
       (VALUES ('20330'), ('20331'), ('20332')) AS m(tag)
UNION ALL
SELECT '02', '20331', 'Y', 'N', 'N', 'N', 'N', 'Y', 'Y', 'N', 'N', LOCALTIMESTAMP(0), 'ADMIN', LOCALTIMESTAMP(0), 'ADMIN'
ON CONFLICT (emp_no, menu_tag) DO NOTHING;
