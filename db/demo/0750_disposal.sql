-- Disposal-planned documents and wrapped books: the sending state's common codes, the menu entries
-- and rights of the two screens, and demo documents of today, entered and not confirmed.

INSERT INTO dx_lookup_types (type_code, type_name, type_gub)
VALUES ('SEND_YN', '폐기등록구분', '1')
ON CONFLICT DO NOTHING;

INSERT INTO dx_lookups (type_code, lookup_code, lookup_name, use_yn, sort1)
VALUES ('SEND_YN', 'N', '미등록', 'Y', 1), ('SEND_YN', 'Y', '폐기등록', 'Y', 2)
ON CONFLICT DO NOTHING;

INSERT INTO dx_menu_mst (menu_tag, menu_name, menu_levl, menu_grp, exec_usyn, menu_class, menu_sort, mdif_usyn,
                         cre_date, cre_emp, mod_date, mod_emp)
VALUES ('20450', '재생불가조회및 등록', '2', '10004', 'Y', 'PBP0200F', 5, 'Y', LOCALTIMESTAMP(0), 'ADMIN',
        LOCALTIMESTAMP(0), 'ADMIN'),
       ('20460', '랩핑도서조회및 등록', '2', '10004', 'Y', 'PBP0240F', 6, 'Y', LOCALTIMESTAMP(0), 'ADMIN',
        LOCALTIMESTAMP(0), 'ADMIN')
ON CONFLICT (menu_tag) DO NOTHING;

-- Managers and the administrator everything; warehouse workers search, enter and confirm;
-- publisher users enter their own documents (of their own warehouse).
INSERT INTO dx_role_user (emp_no, menu_tag, resp_show, resp_append, resp_edit, resp_delete, resp_filter,
                          resp_print, resp_all, resp_bnch, resp_hot, cre_date, cre_emp, mod_date, mod_emp)
SELECT r.emp_no, m.tag, r.s, r.a, r.e, r.d, r.f, r.p, r.l, r.b, r.h, LOCALTIMESTAMP(0), 'ADMIN',
       LOCALTIMESTAMP(0), 'ADMIN'
  FROM (VALUES ('01', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'N'),
               ('ADMIN', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y'),
               ('02', 'Y', 'Y', 'Y', 'Y', 'N', 'Y', 'N', 'N', 'N'),
               ('03', 'Y', 'Y', 'Y', 'N', 'N', 'Y', 'Y', 'Y', 'N'))
       AS r(emp_no, s, a, e, d, f, p, l, b, h)
 CROSS JOIN (VALUES ('20450'), ('20460')) AS m(tag)
ON CONFLICT (emp_no, menu_tag) DO NOTHING;

-- Today's disposal-planned document of the second publisher and wrapping document of the first, in
-- the logistics warehouse, with three of the publisher's books each.
INSERT INTO dx_pyegi_hdr (header_id, pub_code, mov_date, mov_num, in_gb, comp_yn, send_yn, comments, cancel_yn,
                          cre_date, cre_emp, mod_date, mod_emp)
VALUES ('FG' || to_char(CURRENT_DATE, 'YYYYMMDD') || '0010030001', '001003', to_char(CURRENT_DATE, 'YYYYMMDD'),
        '0001', '1', 'N', 'N', '파손 반품', 'N', LOCALTIMESTAMP(0), 'VT0001', LOCALTIMESTAMP(0), 'VT0001')
ON CONFLICT DO NOTHING;

INSERT INTO dx_pyegi_dtl (header_id, pub_code, mov_date, mov_num, line_num, good_code, loc_code, price, qty, amt,
                          cancel_yn, grade, cre_date, cre_emp, mod_date, mod_emp)
SELECT h.header_id, h.pub_code, h.mov_date, h.mov_num, lpad(l::text, 4, '0'), g.good_code,
       COALESCE(g.rele_loc, '999999'), g.price, l, l * g.price, 'N', 'B', LOCALTIMESTAMP(0), 'VT0001',
       LOCALTIMESTAMP(0), 'VT0001'
  FROM dx_pyegi_hdr h
 CROSS JOIN generate_series(1, 3) AS l
  JOIN dx_good_mst g ON g.pub_code = h.pub_code AND g.good_code = '0' || substr(h.pub_code, 3, 4) || lpad(l::text, 7, '0')
 WHERE h.cre_emp = 'VT0001' AND h.mov_date = to_char(CURRENT_DATE, 'YYYYMMDD')
   AND NOT EXISTS (SELECT 1 FROM dx_pyegi_dtl x WHERE x.header_id = h.header_id)
ON CONFLICT DO NOTHING;

INSERT INTO dx_rapp_hdr (header_id, pub_code, trx_date, trx_num, in_gb, bill_yn, comp_yn, comments, cancel_yn,
                         cre_date, cre_emp, mod_date, mod_emp)
VALUES ('RP' || to_char(CURRENT_DATE, 'YYYYMMDD') || '0010020001', '001002', to_char(CURRENT_DATE, 'YYYYMMDD'),
        '0001', '1', 'Y', 'N', '비닐 랩핑', 'N', LOCALTIMESTAMP(0), 'VT0001', LOCALTIMESTAMP(0), 'VT0001')
ON CONFLICT DO NOTHING;

INSERT INTO dx_rapp_dtl (header_id, pub_code, trx_date, trx_num, line_num, good_code, price, qty, amt, cancel_yn,
                         cre_date, cre_emp, mod_date, mod_emp)
SELECT h.header_id, h.pub_code, h.trx_date, h.trx_num, lpad(l::text, 4, '0'), g.good_code, g.price, l * 10,
       l * 10 * g.price, 'N', LOCALTIMESTAMP(0), 'VT0001', LOCALTIMESTAMP(0), 'VT0001'
  FROM dx_rapp_hdr h
 CROSS JOIN generate_series(1, 3) AS l
  JOIN dx_good_mst g ON g.pub_code = h.pub_code AND g.good_code = '0' || substr(h.pub_code, 3, 4) || lpad(l::text, 7, '0')
 WHERE h.cre_emp = 'VT0001' AND h.trx_date = to_char(CURRENT_DATE, 'YYYYMMDD')
   AND NOT EXISTS (SELECT 1 FROM dx_rapp_dtl x WHERE x.header_id = h.header_id)
ON CONFLICT DO NOTHING;
