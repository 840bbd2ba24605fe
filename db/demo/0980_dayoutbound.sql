-- The day's outbound: the order and outbound status, the slip and receipt pages, the delivery
-- receipts with their mail and the publishers' status sending; their menu entries and rights, the
-- publisher lookup with mail addresses, the delivery classes of the receipts, firm-wide partners
-- for the third-party publisher's partners, and a day of slips (today) to look at.

INSERT INTO dx_menu_mst (menu_tag, menu_name, menu_levl, menu_grp, exec_usyn, menu_class, menu_sort, mdif_usyn,
                         cre_date, cre_emp, mod_date, mod_emp)
VALUES ('20604', '주문/출고 현황', '2', '10006', 'Y', 'PCP0040F', 4, 'Y', LOCALTIMESTAMP(0), 'ADMIN',
        LOCALTIMESTAMP(0), 'ADMIN'),
       ('20617', '출고증', '2', '10006', 'Y', 'PCP0170F', 17, 'Y', LOCALTIMESTAMP(0), 'ADMIN',
        LOCALTIMESTAMP(0), 'ADMIN'),
       ('20620', '인수증 조회', '2', '10006', 'Y', 'PCP0200F', 20, 'Y', LOCALTIMESTAMP(0), 'ADMIN',
        LOCALTIMESTAMP(0), 'ADMIN'),
       ('20622', '거래현황 전송', '2', '10006', 'Y', 'PCP0220F', 22, 'Y', LOCALTIMESTAMP(0), 'ADMIN',
        LOCALTIMESTAMP(0), 'ADMIN'),
       ('20630', '볼탄 인수증', '2', '10006', 'Y', 'PCP0300F', 30, 'Y', LOCALTIMESTAMP(0), 'ADMIN',
        LOCALTIMESTAMP(0), 'ADMIN')
ON CONFLICT (menu_tag) DO NOTHING;

-- Everybody looks and exports; printing follows the groups' rights.
INSERT INTO dx_role_user (emp_no, menu_tag, resp_show, resp_append, resp_edit, resp_delete, resp_filter,
                          resp_print, resp_all, resp_bnch, resp_hot, cre_date, cre_emp, mod_date, mod_emp)
SELECT r.emp_no, m.tag, r.s, r.a, r.e, r.d, r.f, r.p, r.l, r.b, r.h, LOCALTIMESTAMP(0), 'ADMIN',
       LOCALTIMESTAMP(0), 'ADMIN'
  FROM (VALUES ('01', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'N'),
               ('ADMIN', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y'),
               ('02', 'Y', 'N', 'N', 'N', 'Y', 'Y', 'Y', 'N', 'N'),
               ('03', 'Y', 'N', 'Y', 'N', 'Y', 'Y', 'Y', 'Y', 'N'))
       AS r(emp_no, s, a, e, d, f, p, l, b, h)
 CROSS JOIN (VALUES ('20604'), ('20617'), ('20620'), ('20622'), ('20630')) AS m(tag)
ON CONFLICT (emp_no, menu_tag) DO NOTHING;

INSERT INTO find_column (fc_id, fc_code, fc_fieldname, fc_displayname, fc_width, fc_active, fc_alignment,
                         fc_editmask, fc_program, fc_columntype, fc_footer, fc_footertype)
VALUES
    ('PUB_CODE_V', '01', 'PUB_CODE', '코드', 80, '1', '2', NULL, '출판사조회', '1', 'Y', '2'),
    ('PUB_CODE_V', '02', 'PUB_NAME', '출판사명', 200, '1', '1', NULL, '출판사조회', '1', 'N', NULL),
    ('PUB_CODE_V', '03', 'EMAIL_ADDR', '메일주소', 200, '1', '1', NULL, '출판사조회', '1', 'N', NULL)
ON CONFLICT (fc_id, fc_code) DO NOTHING;

INSERT INTO dx_lookup_types (type_code, type_name, type_gub)
VALUES ('SAL_TYPE2', '배본구분(인수증)', '1'), ('DELI_GUBUN2', '배송(인수증)', '1'),
       ('DELI_GUBUN3', '배송구분(볼탄)', '1')
ON CONFLICT (type_code) DO NOTHING;

INSERT INTO dx_lookups (type_code, lookup_code, lookup_name, use_yn, sort1)
VALUES ('SAL_TYPE2', '1', '직배', 'Y', 1), ('SAL_TYPE2', '2', '화물', 'Y', 2), ('SAL_TYPE2', 'C', '퀵서비스', 'Y', 3),
       ('DELI_GUBUN2', '1', '누벨', 'Y', 1), ('DELI_GUBUN2', '2', '기타배송', 'Y', 2),
       ('DELI_GUBUN3', '3', '볼탄직배', 'Y', 3), ('DELI_GUBUN3', '4', '볼탄화물', 'Y', 4)
ON CONFLICT (type_code, lookup_code) DO NOTHING;

-- Most partners of the third-party publisher deliver through a firm-wide partner.
UPDATE dx_cust_mst
   SET bx_cust = '001' || lpad((1 + substr(cust_code, 5)::int % 6)::text, 5, '0')
 WHERE pub_code = '001008' AND bx_cust IS NULL AND substr(cust_code, 5)::int <= 8;

-- Today's slips of that publisher: orders and new books, processed or not, in several delivery
-- kinds and classes, confirmed as the warehouse does.
DO $$
DECLARE
    d text := to_char(CURRENT_DATE, 'YYYYMMDD');
    k int;
    num text;
    hid text;
BEGIN
    IF EXISTS (SELECT 1 FROM dx_trx_hdr WHERE pub_code = '001008' AND trx_date = d AND comments = '당일 예시') THEN
        RETURN;
    END IF;
    FOR k IN 1 .. 12 LOOP
        SELECT lpad((COALESCE(max(trx_num::int), 0) + 1)::text, 4, '0') INTO num
          FROM dx_trx_hdr WHERE pub_code = '001008' AND trx_date = d;
        hid := 'CH' || d || '001008' || num;
        INSERT INTO dx_trx_hdr (header_id, pub_code, trx_date, trx_num, cust_code, in_gb, trx_type_id, out_type,
                                sal_type, ord_type, deli_gubun, comp_yn, jip_yn, end_yn, cancel_yn, inv_date, lump,
                                comments, cre_date, cre_emp, mod_date, mod_emp)
        VALUES (hid, '001008', d, num, '0008' || lpad((1 + k % 10)::text, 4, '0'), '1', '1',
                (ARRAY['01', '01', '07', '03'])[1 + k % 4], (ARRAY['1', '1', '2', '5', 'C', '1'])[1 + k % 6],
                CASE WHEN k % 5 = 0 THEN '2' ELSE '1' END, (ARRAY['1', '3', '4', '1'])[1 + k % 4], 'N', 'N', 'N',
                'N', d, 1 + k % 3, '당일 예시', LOCALTIMESTAMP(0), 'VT0001', LOCALTIMESTAMP(0), 'VT0001');
        INSERT INTO dx_trx_dtl (header_id, pub_code, trx_date, trx_num, line_num, good_code, loc_code, price, qty,
                                out_rate, amt, grade, cre_date, cre_emp, mod_date, mod_emp)
        SELECT hid, '001008', d, num, lpad(l::text, 4, '0'), g.good_code, COALESCE(g.rele_loc, '999999'), g.price,
               1 + (k + l * 3) % 9, 65, g.price * (1 + (k + l * 3) % 9) * 0.65, 'A', LOCALTIMESTAMP(0), 'VT0001',
               LOCALTIMESTAMP(0), 'VT0001'
          FROM generate_series(1, 1 + k % 3) l
          JOIN dx_good_mst g ON g.pub_code = '001008' AND g.good_code = '010080' || lpad((1 + (k * 5 + l * 7) % 29)::text, 6, '0');
        UPDATE dx_trx_hdr h
           SET tot_qty = s.q, tot_amt = s.a
          FROM (SELECT sum(qty) AS q, sum(amt) AS a FROM dx_trx_dtl WHERE header_id = hid) s
         WHERE h.header_id = hid;
    END LOOP;
END $$;

SET SESSION AUTHORIZATION dxu_vt0001;
SELECT count(*) FILTER (WHERE x.msg <> 'OK')
  FROM (SELECT (SELECT err_msg FROM dx_trx_hdr_comp(h.header_id, 'Y', '001', 'VT0001')) AS msg
          FROM dx_trx_hdr h
         WHERE h.pub_code = '001008' AND h.trx_date = to_char(CURRENT_DATE, 'YYYYMMDD') AND h.comments = '당일 예시'
           AND h.comp_yn = 'N'
         ORDER BY h.header_id) x;
RESET SESSION AUTHORIZATION;

-- Half of them are processed already; a few have their statements printed.
UPDATE dx_trx_hdr
   SET end_yn = CASE WHEN trx_num::int % 2 = 0 THEN 'Y' ELSE 'N' END,
       jip_yn = CASE WHEN trx_num::int % 3 = 0 THEN 'Y' ELSE 'N' END
 WHERE pub_code = '001008' AND trx_date = to_char(CURRENT_DATE, 'YYYYMMDD') AND comments = '당일 예시'
   AND comp_yn = 'Y';
