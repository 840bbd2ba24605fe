-- Receivables and closings: the common codes of the entries and of the data closing, the menu
-- entries and rights of the entry, closing and opening-balance screens, the data closing's month
-- rows of this year, and a month of entries of the two demo publishers with last month closed.

INSERT INTO dx_lookup_types (type_code, type_name, type_gub)
VALUES ('COLL_GB', '수금구분', '1'), ('COLL_TYPE', '결재구분', '1'), ('CTRL_GB', '조정구분', '1'),
       ('CONT_GB', '대조구분', '1'), ('STATUS_CODE', '데이타처리상태', '1')
ON CONFLICT (type_code) DO NOTHING;

INSERT INTO dx_lookups (type_code, lookup_code, lookup_name, use_yn, sort1)
VALUES ('COLL_GB', '1', '일반수금', 'Y', 1), ('COLL_GB', '2', '선수금', 'Y', 2), ('COLL_GB', '3', '기타수금', 'Y', 3),
       ('COLL_TYPE', '1', '현금', 'Y', 1), ('COLL_TYPE', '2', '계좌', 'Y', 2), ('COLL_TYPE', '3', '어음', 'Y', 3),
       ('COLL_TYPE', '4', '전자어음', 'Y', 4), ('COLL_TYPE', '5', '당좌수표', 'Y', 5), ('COLL_TYPE', '6', '대체', 'Y', 6),
       ('CTRL_GB', '1', '매출조정', 'Y', 1), ('CTRL_GB', '2', '반품조정', 'Y', 2), ('CTRL_GB', '3', '잔액이체', 'Y', 3),
       ('CTRL_GB', '4', '부실채권', 'Y', 4), ('CTRL_GB', '5', '내감', 'Y', 5),
       ('CONT_GB', '1', '장부대조', 'Y', 1), ('CONT_GB', '2', '특이사항', 'Y', 2),
       ('STATUS_CODE', 'Y', '처리가능', 'Y', 1), ('STATUS_CODE', 'N', '마감', 'Y', 2)
ON CONFLICT (type_code, lookup_code) DO NOTHING;

INSERT INTO dx_menu_mst (menu_tag, menu_name, menu_levl, menu_grp, exec_usyn, menu_class, menu_sort, mdif_usyn,
                         cre_date, cre_emp, mod_date, mod_emp)
SELECT m.tag, m.name, '2', '10005', 'Y', m.cls, m.sort, 'Y', LOCALTIMESTAMP(0), 'ADMIN', LOCALTIMESTAMP(0), 'ADMIN'
  FROM (VALUES ('20830', '수금등록', 'PBP0160F', 30), ('20831', '잔액조정등록', 'PBP0170F', 31),
               ('20832', '장부대조등록', 'PBP0180F', 32), ('20835', '데이타마감관리', 'PMP0010F', 35),
               ('20836', '재고월마감', 'PMP0020F', 36), ('20837', '장부월마감', 'PMP0030F', 37),
               ('20838', '기초잔액등록', 'PMP0040F', 38)) AS m(tag, name, cls, sort)
ON CONFLICT (menu_tag) DO NOTHING;

-- Managers and the administrator everything; warehouse workers look only; publisher users keep
-- their own entries and close their own months.
INSERT INTO dx_role_user (emp_no, menu_tag, resp_show, resp_append, resp_edit, resp_delete, resp_filter,
                          resp_print, resp_all, resp_bnch, resp_hot, cre_date, cre_emp, mod_date, mod_emp)
SELECT r.emp_no, m.tag, r.s, r.a, r.e, r.d, r.f, r.p, r.l, r.b, r.h, LOCALTIMESTAMP(0), 'ADMIN',
       LOCALTIMESTAMP(0), 'ADMIN'
  FROM (VALUES ('01', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'N'),
               ('ADMIN', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y'),
               ('02', 'Y', 'Y', 'Y', 'Y', 'N', 'Y', 'Y', 'N', 'N'),
               ('03', 'Y', 'N', 'N', 'N', 'N', 'Y', 'N', 'N', 'N'))
       AS r(emp_no, s, a, e, d, f, p, l, b, h)
 CROSS JOIN (VALUES ('20830'), ('20831'), ('20832'), ('20835'), ('20836'), ('20837'), ('20838')) AS m(tag)
ON CONFLICT (emp_no, menu_tag) DO NOTHING;

-- The data closing's months of this year and the last one, every month open.
SELECT dx_mon_closing_year(to_char(CURRENT_DATE - interval '1 year', 'YYYY'));
SELECT dx_mon_closing_year(to_char(CURRENT_DATE, 'YYYY'));

-- Entries of last month and this one for the first ten partners of the two demo publishers:
-- a bank transfer and a bill each month, an adjustment every third partner, a note every fourth.
INSERT INTO ar_coll_tbl (pub_code, coll_date, coll_num, cust_code, coll_gb, coll_type, coll_amt, note_no, issuer,
                         issue_date, maturity_date, pay_bank, receipt_name, comments, cancel_yn, cre_date, cre_emp,
                         mod_date, mod_emp)
SELECT p.pub_code, to_char(d.day, 'YYYYMMDD'),
       lpad(row_number() OVER (PARTITION BY p.pub_code, d.day ORDER BY c.i, k.kind)::text, 4, '0'),
       substr(p.pub_code, 1, 1) || substr(p.pub_code, 4, 3) || lpad(c.i::text, 4, '0'), '1', k.kind,
       (c.i * 50000 + CASE k.kind WHEN '3' THEN 200000 ELSE 0 END),
       CASE WHEN k.kind = '3' THEN '자가' || lpad((c.i * 1013)::text, 8, '0') END,
       CASE WHEN k.kind = '3' THEN '발행인' || c.i END,
       CASE WHEN k.kind = '3' THEN to_char(d.day, 'YYYYMMDD') END,
       CASE WHEN k.kind = '3' THEN to_char(d.day + 90, 'YYYYMMDD') END,
       (ARRAY['국민은행', '신한은행', '우리은행', '하나은행'])[1 + c.i % 4], '입금자' || c.i,
       CASE WHEN k.kind = '2' THEN '월 정기 입금' END, 'N', LOCALTIMESTAMP(0), 'VT0001', LOCALTIMESTAMP(0), 'VT0001'
  FROM (VALUES ('001002'), ('001003')) p(pub_code)
 CROSS JOIN generate_series(1, 10) c(i)
 CROSS JOIN (VALUES ('2'), ('3')) k(kind)
 CROSS JOIN LATERAL (VALUES (date_trunc('month', CURRENT_DATE - interval '1 month')::date + (c.i % 20)),
                            (date_trunc('month', CURRENT_DATE)::date + (c.i % GREATEST(1, extract(day FROM CURRENT_DATE)::int))))
       d(day)
ON CONFLICT DO NOTHING;

INSERT INTO ar_pay_ctrl (pub_code, ctrl_date, ctrl_num, cust_code, ctrl_gb, ctrl_amt, comments, cancel_yn,
                         cre_date, cre_emp, mod_date, mod_emp)
SELECT p.pub_code, to_char(date_trunc('month', CURRENT_DATE - interval '1 month')::date + 24, 'YYYYMMDD'),
       lpad(row_number() OVER (PARTITION BY p.pub_code ORDER BY c.i)::text, 4, '0'),
       substr(p.pub_code, 1, 1) || substr(p.pub_code, 4, 3) || lpad(c.i::text, 4, '0'),
       (ARRAY['1', '2', '5'])[1 + c.i % 3], CASE WHEN c.i % 2 = 0 THEN -c.i * 3000 ELSE c.i * 2000 END,
       '단가 정정', 'N', LOCALTIMESTAMP(0), 'VT0001', LOCALTIMESTAMP(0), 'VT0001'
  FROM (VALUES ('001002'), ('001003')) p(pub_code)
 CROSS JOIN generate_series(3, 10, 3) c(i)
ON CONFLICT DO NOTHING;

INSERT INTO ar_con_trx (pub_code, cont_date, cont_num, cust_code, cont_gb, comments, cancel_yn, cre_date, cre_emp,
                        mod_date, mod_emp)
SELECT p.pub_code, to_char(date_trunc('month', CURRENT_DATE)::date, 'YYYYMMDD'),
       lpad(row_number() OVER (PARTITION BY p.pub_code ORDER BY c.i)::text, 4, '0'),
       substr(p.pub_code, 1, 1) || substr(p.pub_code, 4, 3) || lpad(c.i::text, 4, '0'),
       CASE WHEN c.i = 8 THEN '2' ELSE '1' END,
       CASE WHEN c.i = 8 THEN '담당자 변경 통보' ELSE '전월 잔액 대조 완료' END,
       'N', LOCALTIMESTAMP(0), 'VT0001', LOCALTIMESTAMP(0), 'VT0001'
  FROM (VALUES ('001002'), ('001003')) p(pub_code)
 CROSS JOIN generate_series(4, 10, 4) c(i)
ON CONFLICT DO NOTHING;

-- Last month's ledger closed for both, by a manager.
SET SESSION AUTHORIZATION dxu_vt0001;
SELECT io_close_cust_conf(to_char(CURRENT_DATE - interval '1 month', 'YYYYMM'), p.pub_code, 'VT0001')
  FROM (VALUES ('001002'), ('001003')) p(pub_code);
RESET SESSION AUTHORIZATION;
