-- Stock transfers: the kinds of transfer, the set-book look-up's layout, the menu entries and
-- rights of the transfer screen and of the batch transfer screen, and demo transfers, entered and
-- not confirmed: a disposal of the first publisher's first books and a move to returned stock.

INSERT INTO dx_lookup_types (type_code, type_name, type_gub)
VALUES ('MOV_TYPE', '이관구분', '1'), ('MOV_TYPE_P', '이관구분(출판사)', '1')
ON CONFLICT (type_code) DO NOTHING;

INSERT INTO dx_lookups (type_code, lookup_code, lookup_name, use_yn, sort1)
VALUES ('MOV_TYPE', '1', '정품이관', 'Y', 1), ('MOV_TYPE', '2', '재생', 'Y', 2), ('MOV_TYPE', '3', '반품이관', 'Y', 3),
       ('MOV_TYPE', '4', '출판이관', 'Y', 4), ('MOV_TYPE', '5', '폐기', 'Y', 5), ('MOV_TYPE', '6', '재고조정', 'Y', 6),
       ('MOV_TYPE_P', '2', '재생', 'Y', 1), ('MOV_TYPE_P', '5', '폐기', 'Y', 2)
ON CONFLICT DO NOTHING;

INSERT INTO find_column (fc_id, fc_code, fc_fieldname, fc_displayname, fc_width, fc_active, fc_alignment,
                         fc_editmask, fc_program, fc_columntype, fc_footer, fc_footertype)
VALUES
    ('SET_BOOK', '01', 'ETC_CODE', '코드', 110, '1', '2', NULL, '세트도서조회', '1', 'Y', '2'),
    ('SET_BOOK', '02', 'ETC_NAME', '세트도서명', 260, '1', '1', NULL, '세트도서조회', '1', 'N', NULL)
ON CONFLICT (fc_id, fc_code) DO NOTHING;

INSERT INTO dx_menu_mst (menu_tag, menu_name, menu_levl, menu_grp, exec_usyn, menu_class, menu_sort, mdif_usyn,
                         cre_date, cre_emp, mod_date, mod_emp)
VALUES ('20461', '재고이관조회및 등록', '2', '10004', 'Y', 'PBP0100F', 6, 'Y', LOCALTIMESTAMP(0), 'ADMIN',
        LOCALTIMESTAMP(0), 'ADMIN'),
       ('20462', '재고이관등록', '2', '10004', 'Y', 'PBP0110F', 7, 'Y', LOCALTIMESTAMP(0), 'ADMIN',
        LOCALTIMESTAMP(0), 'ADMIN')
ON CONFLICT (menu_tag) DO NOTHING;

-- Managers and the administrator everything; warehouse workers search, enter and confirm;
-- publisher users enter their own transfers (of their own warehouse).
INSERT INTO dx_role_user (emp_no, menu_tag, resp_show, resp_append, resp_edit, resp_delete, resp_filter,
                          resp_print, resp_all, resp_bnch, resp_hot, cre_date, cre_emp, mod_date, mod_emp)
SELECT r.emp_no, m.tag, r.s, r.a, r.e, r.d, r.f, r.p, r.l, r.b, r.h, LOCALTIMESTAMP(0), 'ADMIN',
       LOCALTIMESTAMP(0), 'ADMIN'
  FROM (VALUES ('01', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'N'),
               ('ADMIN', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y'),
               ('02', 'Y', 'Y', 'Y', 'Y', 'N', 'Y', 'N', 'N', 'N'),
               ('03', 'Y', 'Y', 'Y', 'N', 'N', 'Y', 'Y', 'Y', 'N'))
       AS r(emp_no, s, a, e, d, f, p, l, b, h)
 CROSS JOIN (VALUES ('20461'), ('20462')) AS m(tag)
ON CONFLICT (emp_no, menu_tag) DO NOTHING;

-- Today's transfers of the first publisher: 0001 disposes of copies, 0002 moves good stock to
-- returned stock.
INSERT INTO dx_move_hdr (header_id, pub_code, mov_date, mov_num, in_gb, mov_type, bill_yn, tot_qty, tot_amt, comp_yn,
                         comments, cancel_yn, cre_date, cre_emp, mod_date, mod_emp)
SELECT 'IG' || d.day || '001002' || t.num, '001002', d.day, t.num, '1', t.kind, 'N', 0, 0, 'N', t.note, 'N',
       LOCALTIMESTAMP(0), 'VT0001', LOCALTIMESTAMP(0), 'VT0001'
  FROM (VALUES (to_char(CURRENT_DATE, 'YYYYMMDD'))) AS d(day),
       (VALUES ('0001', '5', '파본 폐기'), ('0002', '1', NULL)) AS t(num, kind, note)
ON CONFLICT DO NOTHING;

INSERT INTO dx_move_dtl (header_id, pub_code, mov_date, mov_num, line_num, good_code, loc_code, price, qty, amt, grade,
                         cancel_yn, cre_date, cre_emp, mod_date, mod_emp)
SELECT h.header_id, h.pub_code, h.mov_date, h.mov_num,
       lpad(row_number() OVER (PARTITION BY h.header_id ORDER BY g.good_code)::text, 4, '0'), g.good_code,
       COALESCE(g.rele_loc, '999999'), g.price, q.qty, q.qty * g.price,
       CASE WHEN h.mov_type = '5' AND g.good_code > '010020000002' THEN 'A' WHEN h.mov_type = '1' THEN 'A' ELSE 'B' END,
       'N', LOCALTIMESTAMP(0), 'VT0001', LOCALTIMESTAMP(0), 'VT0001'
  FROM dx_move_hdr h
  JOIN dx_good_mst g ON g.pub_code = h.pub_code AND g.good_code <= '010020000003'
 CROSS JOIN LATERAL (SELECT CASE h.mov_type WHEN '5' THEN 45 ELSE 12 END AS qty) q
 WHERE h.cre_emp = 'VT0001' AND h.header_id LIKE 'IG%' AND h.mov_date = to_char(CURRENT_DATE, 'YYYYMMDD')
   AND NOT EXISTS (SELECT 1 FROM dx_move_dtl x WHERE x.header_id = h.header_id)
ON CONFLICT DO NOTHING;
