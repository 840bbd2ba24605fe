-- Inbound receipts and customer returns: the bindery look-up's layout, the menu entries and rights
-- of the two screens, and demo documents, entered and not confirmed: a receipt of every demo book
-- of each demo publisher, dated before the demo slips, a bindery receipt of today and two returns.

INSERT INTO find_column (fc_id, fc_code, fc_fieldname, fc_displayname, fc_width, fc_active, fc_alignment,
                         fc_editmask, fc_program, fc_columntype, fc_footer, fc_footertype)
VALUES
    ('BIND_CODE', '01', 'BIND_CODE', '코드', 80, '1', '2', NULL, '제본소조회', '1', 'Y', '2'),
    ('BIND_CODE', '02', 'BIND_NAME', '제본소명', 200, '1', '1', NULL, '제본소조회', '1', 'N', NULL)
ON CONFLICT (fc_id, fc_code) DO NOTHING;

-- The delivery kinds a return takes from its partner besides the two of the foundation.
INSERT INTO dx_lookups (type_code, lookup_code, lookup_name, use_yn, sort1)
VALUES ('RET_GUBUN', '7', '기타회수', 'Y', 7), ('RET_GUBUN', '8', '요청회수', 'Y', 8)
ON CONFLICT DO NOTHING;

INSERT INTO dx_menu_mst (menu_tag, menu_name, menu_levl, menu_grp, exec_usyn, menu_class, menu_sort, mdif_usyn,
                         cre_date, cre_emp, mod_date, mod_emp)
VALUES ('20410', '입고조회및 등록', '2', '10004', 'Y', 'PBP0010F', 1, 'Y', LOCALTIMESTAMP(0), 'ADMIN',
        LOCALTIMESTAMP(0), 'ADMIN'),
       ('20420', '반품조회및 등록', '2', '10004', 'Y', 'PBP0080F', 2, 'Y', LOCALTIMESTAMP(0), 'ADMIN',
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
 CROSS JOIN (VALUES ('20410'), ('20420')) AS m(tag)
ON CONFLICT (emp_no, menu_tag) DO NOTHING;

-- A receipt from the publisher of every demo book, ten days ago, in the logistics warehouse.
WITH pub(pub_code) AS (VALUES ('001002'), ('001003'))
INSERT INTO po_rcv_hdr (header_id, pub_code, trx_date, rcv_num, in_type, in_gb, bind_code, comp_yn, comments,
                        cancel_yn, cre_date, cre_emp, mod_date, mod_emp)
SELECT 'IB' || to_char(CURRENT_DATE - 10, 'YYYYMMDD') || p.pub_code || '0001', p.pub_code,
       to_char(CURRENT_DATE - 10, 'YYYYMMDD'), '0001', '2', '1', NULL, 'N', '초기 재고', 'N',
       LOCALTIMESTAMP(0), 'VT0001', LOCALTIMESTAMP(0), 'VT0001'
  FROM pub p
ON CONFLICT DO NOTHING;

-- Today's bindery receipt of the first publisher, still open.
INSERT INTO po_rcv_hdr (header_id, pub_code, trx_date, rcv_num, in_type, in_gb, bind_code, comp_yn, comments,
                        cancel_yn, cre_date, cre_emp, mod_date, mod_emp)
VALUES ('IB' || to_char(CURRENT_DATE, 'YYYYMMDD') || '0010020001', '001002', to_char(CURRENT_DATE, 'YYYYMMDD'),
        '0001', '1', '1', '00100001', 'N', NULL, 'N', LOCALTIMESTAMP(0), 'VT0001', LOCALTIMESTAMP(0), 'VT0001')
ON CONFLICT DO NOTHING;

INSERT INTO po_rcv_trx (header_id, pub_code, trx_date, rcv_num, line_num, good_code, loc_code, price, qty, amt,
                        dung, dung_qty, bar_qty, cancel_yn, in_gb, tax_yn, tax_amt, cnf_yn, cre_date, cre_emp,
                        mod_date, mod_emp)
SELECT h.header_id, h.pub_code, h.trx_date, h.rcv_num, lpad(row_number() OVER (PARTITION BY h.header_id
                                                                               ORDER BY g.good_code)::text, 4, '0'),
       g.good_code, COALESCE(g.rele_loc, '999999'), g.price, q.qty, q.qty * g.price,
       q.dung, q.per, q.qty - q.dung * q.per, 'N', h.in_gb, 'N', 0, 'N', LOCALTIMESTAMP(0), 'VT0001',
       LOCALTIMESTAMP(0), 'VT0001'
  FROM po_rcv_hdr h
  JOIN dx_good_mst g ON g.pub_code = h.pub_code
 CROSS JOIN LATERAL (SELECT CASE WHEN h.in_type = '2' THEN 500 ELSE 65 END AS qty,
                            CASE WHEN h.in_type = '2' THEN 10 ELSE 3 END AS dung,
                            CASE WHEN h.in_type = '2' THEN 50 ELSE 20 END AS per) q
 WHERE h.cre_emp = 'VT0001' AND h.header_id LIKE 'IB%' AND h.trx_date >= to_char(CURRENT_DATE - 10, 'YYYYMMDD')
   AND (h.in_type = '2' OR g.good_code <= '0' || substr(h.pub_code, 3, 4) || '0000003')
   AND NOT EXISTS (SELECT 1 FROM po_rcv_trx x WHERE x.header_id = h.header_id)
ON CONFLICT DO NOTHING;

-- Returns of the first publisher's first partner, yesterday's and today's.
INSERT INTO dx_ret_hdr (header_id, pub_code, ret_date, ret_num, cust_code, in_gb, ret_type, ret_gubun, comp_yn,
                        tax_yn, comments, inv_date, rcv_date, cancel_yn, lump, cre_date, cre_emp, mod_date, mod_emp)
SELECT 'BP' || d.ret_date || '0010020001', '001002', d.ret_date, '0001', '00020001', '1', '1', '2', 'N', 'N', NULL,
       d.ret_date, d.ret_date, 'N', 1, LOCALTIMESTAMP(0), 'VT0001', LOCALTIMESTAMP(0), 'VT0001'
  FROM (VALUES (to_char(CURRENT_DATE - 1, 'YYYYMMDD')), (to_char(CURRENT_DATE, 'YYYYMMDD'))) AS d(ret_date)
ON CONFLICT DO NOTHING;

INSERT INTO dx_ret_dtl (header_id, pub_code, ret_date, ret_num, line_num, good_code, loc_code, price, qty, out_rate,
                        out_price, amt, tax_yn, tax_amt, cancel_yn, grade, bigo, cre_date, cre_emp, mod_date, mod_emp)
SELECT h.header_id, h.pub_code, h.ret_date, h.ret_num, lpad(l::text, 4, '0'), g.good_code, '999999', g.price, l + 1,
       60, round(g.price * 60 / 100), (l + 1) * round(g.price * 60 / 100), g.tax_yn, 0, 'N', 'B', NULL,
       LOCALTIMESTAMP(0), 'VT0001', LOCALTIMESTAMP(0), 'VT0001'
  FROM dx_ret_hdr h
 CROSS JOIN generate_series(1, 4) AS l
  JOIN dx_good_mst g ON g.pub_code = h.pub_code AND g.good_code = '0' || substr(h.pub_code, 3, 4) || lpad(l::text, 7, '0')
 WHERE h.cre_emp = 'VT0001' AND h.header_id LIKE 'BP%' AND h.ret_date >= to_char(CURRENT_DATE - 1, 'YYYYMMDD')
   AND NOT EXISTS (SELECT 1 FROM dx_ret_dtl x WHERE x.header_id = h.header_id)
ON CONFLICT DO NOTHING;

-- None is confirmed here: these are left for the receipt and return screens (the month of
-- confirmed documents and the stock they give is made in 0760_demo_month.sql).
