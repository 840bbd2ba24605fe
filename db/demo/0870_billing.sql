-- Billing: the common codes of the rate card, the menu entries and rights of the billing screens,
-- the rate cards and contract pages of the two publishers, the deletion password, last month's
-- bills and a deposit.

INSERT INTO dx_lookup_types (type_code, type_name, type_gub)
VALUES ('BILL_UP', '재고할증', '1'), ('BILL_GUBUN', '청구유형', '1')
ON CONFLICT DO NOTHING;

INSERT INTO dx_lookups (type_code, lookup_code, lookup_name, use_yn, sort1)
VALUES ('BILL_UP', '1', '할증 적용', 'Y', 1), ('BILL_UP', '2', '미적용', 'Y', 2),
       ('BILL_GUBUN', '1', '월정청구', 'Y', 1), ('BILL_GUBUN', '2', '실적청구', 'Y', 2),
       ('BILL_GUBUN', '3', '종료정산', 'Y', 3)
ON CONFLICT DO NOTHING;

INSERT INTO dx_menu_mst (menu_tag, menu_name, menu_levl, menu_grp, exec_usyn, menu_class, menu_sort, mdif_usyn,
                         cre_date, cre_emp, mod_date, mod_emp)
SELECT m.menu_tag, m.menu_name, '2', '10005', 'Y', m.menu_class, m.menu_sort, 'Y', LOCALTIMESTAMP(0), 'ADMIN',
       LOCALTIMESTAMP(0), 'ADMIN'
  FROM (VALUES ('20870', '기본자료등록', 'PDP0010F', 70), ('20871', '청구서관리', 'PDP0020F', 71),
               ('20872', '입금등록', 'PDP0030F', 72), ('20873', '원장조회', 'PDP0040F', 73),
               ('20874', '세금계산서 양식관리', 'PDP0050F', 74), ('20875', '청구서조회', 'PDP0060F', 75),
               ('20876', '기간별 거래원장', 'PDP0070F', 76))
       AS m(menu_tag, menu_name, menu_class, menu_sort)
ON CONFLICT (menu_tag) DO NOTHING;

-- Managers and the administrator everything; publisher users look at their own ledgers and bills.
INSERT INTO dx_role_user (emp_no, menu_tag, resp_show, resp_append, resp_edit, resp_delete, resp_filter,
                          resp_print, resp_all, resp_bnch, resp_hot, cre_date, cre_emp, mod_date, mod_emp)
SELECT r.emp_no, m.tag, r.s, r.a, r.e, r.d, r.f, r.p, r.l, r.b, r.h, LOCALTIMESTAMP(0), 'ADMIN',
       LOCALTIMESTAMP(0), 'ADMIN'
  FROM (VALUES ('01', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'N'),
               ('ADMIN', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y'))
       AS r(emp_no, s, a, e, d, f, p, l, b, h)
 CROSS JOIN (VALUES ('20870'), ('20871'), ('20872'), ('20873'), ('20874'), ('20875'), ('20876')) AS m(tag)
UNION ALL
SELECT '02', m.tag, 'Y', 'N', 'N', 'N', 'N', 'Y', 'N', 'N', 'N', LOCALTIMESTAMP(0), 'ADMIN', LOCALTIMESTAMP(0), 'ADMIN'
  FROM (VALUES ('20873'), ('20875'), ('20876')) AS m(tag)
ON CONFLICT (emp_no, menu_tag) DO NOTHING;

INSERT INTO dx_bill_mst (pub_code, bill_yymm, bill_fymd, bill_eymd, bill_gubun, bill_up, bill_guljae, bill_deposit,
                         bill_deposit_date, bill_etc_wol, comments, bill_kp_qty, bill_kp_amt, bill_kp_over,
                         bill_mt_qty, bill_mt_amt, bill_mt_over, bill_mt_jik, bill_mt_jong, bill_mt_sugeo,
                         bill_bp_jong, bill_bp_qty, bill_bp_jikjub, bill_bp_jibang, bill_bp_jaeseng, bill_bp_jungban,
                         bill_rapping, bill_et_myung, bill_et_daemji, bill_et_box1, bill_et_box2, bill_et_box3,
                         bill_et_box4, bill_et_label, bill_et_paegi, bill_et_end_chulgo, bill_et_lumaris, bill_program,
                         cre_date, cre_emp, mod_date, mod_emp)
VALUES ('001002', '202401', '20240101', '20291231', '1', '2', '25', 5000000, '20240105', 0, '매월 25일 결재',
        20000, 300000, 12.7, 5000, 250000, 45, 60, 150, 80, 200, 70, 90, 1500, 110, 40, 120, 300, 2500,
        1200, 900, 700, 500, 50, 30, 100, 80, 50000,
        LOCALTIMESTAMP(0), 'ADMIN', LOCALTIMESTAMP(0), 'ADMIN'),
       ('001003', '202403', '20240315', '20271231', '1', '2', '10', 3000000, '20240320', 20000, NULL,
        10000, 200000, 15, 3000, 180000, 50, 65, 150, 80, 200, 75, 90, 1500, 110, 40, 120, 300, 2500,
        1200, 900, 700, 500, 50, 30, 100, 80, 0,
        LOCALTIMESTAMP(0), 'ADMIN', LOCALTIMESTAMP(0), 'ADMIN')
ON CONFLICT (pub_code) DO NOTHING;

-- A one-page contract of the first publisher (a small plain JPEG picture).
INSERT INTO dx_pub_mst_img (pub_code, contract_img, cre_date, cre_emp, mod_date, mod_emp)
VALUES ('001002', '\xffd8ffe000104a46494600010100000100010000ffdb0043000d090a0b0a080d0b0a0b0e0e0d0f13201513121213271c1e17202e2931302e292d2c333a4a3e333646372c2d405741464c4e525352323e5a615a50604a51524fffdb0043010e0e0e131113261515264f352d354f4f4f4f4f4f4f4f4f4f4f4f4f4f4f4f4f4f4f4f4f4f4f4f4f4f4f4f4f4f4f4f4f4f4f4f4f4f4f4f4f4f4f4f4f4f4f4f4f4fffc0001108000c001003012200021101031101ffc4001500010100000000000000000000000000000007ffc40014100100000000000000000000000000000000ffc40014010100000000000000000000000000000003ffc40014110100000000000000000000000000000000ffda000c03010002110311003f00a10060bfffd9'::bytea, LOCALTIMESTAMP(0), 'ADMIN', LOCALTIMESTAMP(0), 'ADMIN')
ON CONFLICT (pub_code) DO NOTHING;

-- The deletion password of the demo: the order password of the firm's own row.
UPDATE dx_pub_mst
   SET ord_pw = public.pgp_sym_encrypt('DEL0001', (SELECT s.value FROM dx_secret s WHERE s.name = 'order_site_key'))
 WHERE pub_code = '001001' AND ord_pw IS NULL;

-- Last month's bills of the group, and a deposit on the first publisher's.
DO $$
DECLARE
    m varchar := to_char(LOCALTIMESTAMP(0) - interval '1 month', 'YYYYMM');
    pubs varchar[];
    starts varchar[];
    ends varchar[];
BEGIN
    IF EXISTS (SELECT 1 FROM dx_chunggu_tbl c WHERE c.clos_mont = m) THEN
        RETURN;
    END IF;
    SELECT array_agg(b.pub_code ORDER BY b.pub_code), array_agg(d.start_date ORDER BY b.pub_code),
           array_agg(d.end_date ORDER BY b.pub_code)
      INTO pubs, starts, ends
      FROM dx_bill_mst b CROSS JOIN LATERAL dx_bill_period(m, b.bill_fymd, b.bill_eymd) d
     WHERE d.start_date <= d.end_date;
    IF pubs IS NOT NULL THEN
        PERFORM dx_bill_build(m, '001', pubs, starts, ends, 'ADMIN');
    END IF;
    INSERT INTO dx_payment_tbl (pub_code, pay_date, pay_num, pay_amt, comments, cancel_yn, cre_date, cre_emp,
                                mod_date, mod_emp)
    VALUES ('001002', to_char(LOCALTIMESTAMP(0), 'YYYYMM') || '05', '0001', 500000, '전월 청구 입금', 'N',
            LOCALTIMESTAMP(0), 'ADMIN', LOCALTIMESTAMP(0), 'ADMIN')
    ON CONFLICT DO NOTHING;
END $$;
