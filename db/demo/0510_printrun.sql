-- The statement print run: the lookup layout of its notes dialog, its menu entry and rights and
-- the group's statement messages. The slips it lists are confirmed ones: today's of the demo month
-- (0760_demo_month.sql) and those users confirm.

-- The earlier receivers of the notes dialog.
INSERT INTO find_column (fc_id, fc_code, fc_fieldname, fc_displayname, fc_width, fc_active, fc_alignment,
                         fc_editmask, fc_program, fc_columntype, fc_footer, fc_footertype)
VALUES
    ('DELIVERY', '01', 'DELIVERY_NAME', '고객명', 90, '1', '1', NULL, '택배조회', '1', 'Y', '2'),
    ('DELIVERY', '02', 'DELIVERY_ADDR', '주소', 260, '1', '1', NULL, '택배조회', '1', 'N', NULL),
    ('DELIVERY', '03', 'DELIVERY_POST', '우편번호', 70, '1', '2', NULL, '택배조회', '1', 'N', NULL),
    ('DELIVERY', '04', 'DELIVERY_TEL', '일반전화', 110, '1', '1', NULL, '택배조회', '1', 'N', NULL)
ON CONFLICT (fc_id, fc_code) DO NOTHING;

INSERT INTO dx_menu_mst (menu_tag, menu_name, menu_levl, menu_grp, exec_usyn, menu_class, menu_sort, mdif_usyn,
                         cre_date, cre_emp, mod_date, mod_emp)
VALUES ('20320', '거래명세서 출력', '2', '10003', 'Y', 'PBP0070F', 20, 'Y', LOCALTIMESTAMP(0), 'ADMIN',
        LOCALTIMESTAMP(0), 'ADMIN')
ON CONFLICT (menu_tag) DO NOTHING;

-- Managers and the administrator everything; warehouse workers print, edit notes and inspect, but
-- change no lines.
INSERT INTO dx_role_user (emp_no, menu_tag, resp_show, resp_append, resp_edit, resp_delete, resp_filter,
                          resp_print, resp_all, resp_bnch, resp_hot, cre_date, cre_emp, mod_date, mod_emp)
SELECT r.emp_no, '20320', r.s, r.a, r.e, r.d, r.f, r.p, r.l, r.b, r.h, LOCALTIMESTAMP(0), 'ADMIN',
       LOCALTIMESTAMP(0), 'ADMIN'
  FROM (VALUES ('01', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'N'),
               ('ADMIN', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y'),
               ('03', 'Y', 'N', 'Y', 'N', 'N', 'Y', 'Y', 'Y', 'N'))
       AS r(emp_no, s, a, e, d, f, p, l, b, h)
ON CONFLICT (emp_no, menu_tag) DO NOTHING;

INSERT INTO slip_msg (grp_code, comments, comments2, cre_date, cre_emp)
VALUES ('001', '반품은 사전 연락 후 보내주시기 바랍니다.', '파손 도서는 수령 후 3일 이내에 알려주십시오.',
        LOCALTIMESTAMP(0), 'ADMIN')
ON CONFLICT (grp_code) DO NOTHING;

-- The batch inspection lists the publishers that take it.
UPDATE dx_pub_mst SET batch_yn = 'Y' WHERE pub_code IN ('001002', '001003') AND batch_yn IS NULL;
