-- Stock-taking: the stock-taking status codes, the menu entries and rights of the stock-taking
-- screens, the counting IDs (a cross group of two teams and a normal team per grade), today's open
-- stock-taking of the first publisher and counts of it by both teams.

INSERT INTO dx_lookup_types (type_code, type_name, type_gub)
VALUES ('STATUS', '실사구분', '1')
ON CONFLICT (type_code) DO NOTHING;

INSERT INTO dx_lookups (type_code, lookup_code, lookup_name, use_yn, sort1)
VALUES ('STATUS', 'N', '대기', 'Y', 1), ('STATUS', 'Y', '실사중', 'Y', 2), ('STATUS', 'E', '실사종료', 'Y', 3)
ON CONFLICT (type_code, lookup_code) DO NOTHING;

INSERT INTO dx_menu_mst (menu_tag, menu_name, menu_levl, menu_grp, exec_usyn, menu_class, menu_sort, mdif_usyn,
                         cre_date, cre_emp, mod_date, mod_emp)
SELECT m.tag, m.name, '2', '10005', 'Y', m.class, m.sort, 'Y', LOCALTIMESTAMP(0), 'ADMIN', LOCALTIMESTAMP(0), 'ADMIN'
  FROM (VALUES ('20591', '재고실사일관리', 'PEP0010F', 91), ('20592', '재고조사(정품)', 'PEP0060F', 92),
               ('20593', '재고조사(반품)', 'PEP0070F', 93), ('20594', '조별재고조사현황(정품)', 'PEP0020F', 94),
               ('20595', '조별재고조사현황(반품)', 'PEP0040F', 95), ('20596', '재고조사결과(정품)', 'PEP0030F', 96),
               ('20597', '재고조사결과(반품)', 'PEP0050F', 97)) AS m(tag, name, class, sort)
ON CONFLICT (menu_tag) DO NOTHING;

-- Managers and the administrator everything; warehouse workers count and compare the teams;
-- publisher users see the results of their own publisher.
INSERT INTO dx_role_user (emp_no, menu_tag, resp_show, resp_append, resp_edit, resp_delete, resp_filter,
                          resp_print, resp_all, resp_bnch, resp_hot, cre_date, cre_emp, mod_date, mod_emp)
SELECT r.emp_no, m.tag, r.s, r.a, r.e, r.d, r.f, r.p, r.l, r.b, r.h, LOCALTIMESTAMP(0), 'ADMIN',
       LOCALTIMESTAMP(0), 'ADMIN'
  FROM (VALUES ('01', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'N'),
               ('ADMIN', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y'),
               ('03', 'Y', 'Y', 'Y', 'N', 'N', 'Y', 'Y', 'Y', 'N'))
       AS r(emp_no, s, a, e, d, f, p, l, b, h)
 CROSS JOIN (VALUES ('20591'), ('20592'), ('20593'), ('20594'), ('20595'), ('20596'), ('20597')) AS m(tag)
 WHERE r.emp_no <> '03' OR m.tag IN ('20592', '20593', '20594', '20595')
UNION ALL
SELECT '02', m.tag, 'Y', 'N', 'N', 'N', 'N', 'Y', 'N', 'N', 'N', LOCALTIMESTAMP(0), 'ADMIN', LOCALTIMESTAMP(0), 'ADMIN'
  FROM (VALUES ('20596'), ('20597')) AS m(tag)
ON CONFLICT (emp_no, menu_tag) DO NOTHING;

-- Team A's counts make the result; team B counts the same stock to be compared with them.
INSERT INTO silsa_user (user_name, st_grade, cross_gub, sup_yn, crs_value, sort_num, st_yn)
VALUES ('A01CRS-A', 'A', 'A', 'Y', 1, 1, 'Y'), ('A01CRS-B', 'A', 'B', 'Y', 1, 2, 'N'),
       ('A02NOR-A', 'A', 'A', 'N', 2, 3, 'Y'),
       ('B01CRS-A', 'B', 'A', 'Y', 1, 1, 'Y'), ('B01CRS-B', 'B', 'B', 'Y', 1, 2, 'N'),
       ('B02NOR-A', 'B', 'A', 'N', 2, 3, 'Y')
ON CONFLICT (user_name) DO NOTHING;

INSERT INTO silsa_stock_version (pub_code, trx_date, status, mod_date, mod_emp)
VALUES ('001002', to_char(CURRENT_DATE, 'YYYYMMDD'), 'Y', LOCALTIMESTAMP(0), 'VT0001'),
       ('001003', to_char(CURRENT_DATE - 200, 'YYYYMMDD'), 'N', LOCALTIMESTAMP(0), 'VT0001')
ON CONFLICT (pub_code) DO NOTHING;

-- Today's counts of the first publisher's books 1 to 12 by both teams of the good-stock cross
-- group (team B finds two copies fewer of book 3 and misses book 5), of books 13 to 16 by the
-- normal team, and of returned books 1 to 4 by the returned-stock cross group.
INSERT INTO silsa_stock_invent (trx_date, user_name, pub_code, good_code, bar_code, loc_code, price, a_qty, b_qty,
                                set_yn, crs_yn, crs_value, silsa_id, description)
SELECT to_char(CURRENT_DATE, 'YYYYMMDD'), c.emp, g.pub_code, g.good_code, g.bar_code,
       '10' || (1 + s.i % 2) || '-A0' || (1 + s.i % 3), g.price,
       CASE WHEN c.grade = 'A' THEN c.qty ELSE 0 END, CASE WHEN c.grade = 'B' THEN c.qty ELSE 0 END,
       'N', u.sup_yn, u.crs_value, u.user_name, c.emp || ' DEMO-PC'
  FROM generate_series(1, 16) AS s(i)
 CROSS JOIN LATERAL (VALUES ('김실사', 'A01CRS-A', 'A', 10 + s.i, s.i <= 12),
                            ('이실사', 'A01CRS-B', 'A', 10 + s.i - CASE WHEN s.i = 3 THEN 2 ELSE 0 END,
                             s.i <= 12 AND s.i <> 5),
                            ('박실사', 'A02NOR-A', 'A', s.i, s.i > 12),
                            ('최실사', 'B01CRS-A', 'B', s.i, s.i <= 4),
                            ('정실사', 'B01CRS-B', 'B', s.i, s.i <= 4)) AS c(emp, silsa_id, grade, qty, counted)
  JOIN silsa_user u ON u.user_name = c.silsa_id
  JOIN dx_good_mst g ON g.pub_code = '001002' AND g.good_code = '010020' || lpad(s.i::text, 6, '0')
 WHERE c.counted
   AND NOT EXISTS (SELECT 1 FROM silsa_stock_invent x
                    WHERE x.trx_date = to_char(CURRENT_DATE, 'YYYYMMDD') AND x.user_name = c.emp);
