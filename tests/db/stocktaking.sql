-- Stock-taking: the count entries' numbers and guard, the team IDs, the deletion log, the recorded
-- system stock, the results with their location pairs and the adjustment through the stock model.
BEGIN;
SELECT plan(37);
\ir support/setup.sql

-- The publisher's stock is this test's own: the demo's ledger and balances of it are set aside
-- (the transaction rolls back).
DELETE FROM dx_stock_io WHERE pub_code = '001002';
DELETE FROM dx_stock_bal WHERE pub_code = '001002';

-- The rights rows the procedures look for: managers ('01') have both results screens, warehouse
-- workers ('03') neither.
INSERT INTO dx_menu_mst (menu_tag, menu_name, menu_levl, menu_grp, exec_usyn, menu_class)
VALUES ('20596', '재고조사결과(정품)', '2', '10005', 'Y', 'PEP0030F'),
       ('20597', '재고조사결과(반품)', '2', '10005', 'Y', 'PEP0050F')
ON CONFLICT (menu_tag) DO UPDATE SET menu_class = EXCLUDED.menu_class;
DELETE FROM dx_role_user WHERE menu_tag IN (SELECT menu_tag FROM dx_menu_mst WHERE menu_class IN ('PEP0030F', 'PEP0050F'));
INSERT INTO dx_role_user (emp_no, menu_tag, resp_show) VALUES ('01', '20596', 'Y'), ('01', '20597', 'Y');
INSERT INTO silsa_user (user_name, st_grade, cross_gub, sup_yn, crs_value, sort_num, st_yn)
VALUES ('TA1', 'A', 'A', 'Y', 91, 1, 'Y'), ('TB1', 'A', 'B', 'Y', 91, 2, 'N'), ('TB2', 'A', 'B', 'Y', 91, 3, 'N'),
       ('TRA', 'B', 'A', 'Y', 91, 1, 'Y');

-- One count entry written as the count screen writes it; returns its number.
CREATE FUNCTION pg_temp.cnt(p_date text, p_name text, p_id text, p_good text, p_loc text, p_a numeric,
                            p_b numeric DEFAULT 0, p_pub text DEFAULT '001002') RETURNS text
    LANGUAGE sql AS $$
    INSERT INTO silsa_stock_invent (trx_date, user_name, trx_num, pub_code, good_code, bar_code, loc_code, price,
                                    a_qty, b_qty, crs_yn, crs_value, silsa_id, description)
    SELECT p_date, p_name, '99999', p_pub, g.good_code, g.bar_code, p_loc, g.price, p_a, p_b, 'Y', 91, p_id, 'T PC'
      FROM dx_good_mst g WHERE g.pub_code = p_pub AND g.good_code = p_good
    RETURNING trx_num
$$;
CREATE FUNCTION pg_temp.price(p_good text) RETURNS numeric LANGUAGE sql AS $$
    SELECT price FROM dx_good_mst WHERE pub_code = '001002' AND good_code = p_good $$;
CREATE FUNCTION pg_temp.complete(p_date text, p_grade text, p_adj text, p_emp text DEFAULT 'VT0001') RETURNS text
    LANGUAGE sql AS $$ SELECT err_msg FROM silsa_stock_complete(p_date, '001002', p_grade, p_adj, p_emp, '001') $$;
-- Ledger against balances of the publisher: the rows where they differ.
CREATE FUNCTION pg_temp.ledger_off() RETURNS bigint LANGUAGE sql AS $$
    SELECT count(*) FROM (
        SELECT i.loc_gu, i.good_code, i.price, sum(i.qty * m.a_sign) AS a, sum(i.qty * m.b_sign) AS b
          FROM dx_stock_io i JOIN dx_stock_measure m ON m.measure = i.measure
         WHERE i.pub_code = '001002' GROUP BY 1, 2, 3) l
      FULL JOIN (SELECT * FROM dx_stock_bal WHERE pub_code = '001002') s
        ON s.loc_gu = l.loc_gu AND s.good_code = l.good_code AND s.price = l.price
     WHERE COALESCE(l.a, 0) <> COALESCE(s.qty_a, 0) OR COALESCE(l.b, 0) <> COALESCE(s.qty_b, 0)
$$;
GRANT EXECUTE ON ALL FUNCTIONS IN SCHEMA pg_temp TO PUBLIC;

SELECT is(fn_silsa_loc_sort('101-A02') || ' ' || fn_silsa_loc_sort('12'), '10102A 12', 'location order key');

SET SESSION AUTHORIZATION dxu_vt0001;
-- Numbers per date and counting employee, whatever the writer sends.
SELECT is(string_agg(n, ','), '00001,00002,00001,00003', 'numbered per date and employee, from 00001')
  FROM (SELECT pg_temp.cnt('20330610', '김실사', 'TA1', '010020000001', '101-A01', 10) AS n
        UNION ALL SELECT pg_temp.cnt('20330610', '김실사', 'TA1', '010020000001', '102-A01', 8)
        UNION ALL SELECT pg_temp.cnt('20330610', '이실사', 'TB1', '010020000001', '101-A01', 25)
        UNION ALL SELECT pg_temp.cnt('20330610', '김실사', 'TA1', '010020000003', '101-A02', 7)) x;
SELECT throws_ok($$UPDATE silsa_stock_invent SET trx_num = '00009' WHERE trx_date = '20330610' AND user_name = '이실사'$$,
                 '23514', ' 실사자료의 번호는 바꿀수 없습니다. ', 'an entry keeps its number');
RESET SESSION AUTHORIZATION;
SELECT is((SELECT string_agg(description || '/' || set_yn, ',') FROM silsa_stock_invent
            WHERE trx_date = '20330610' AND user_name = '이실사'), 'T PC/N', 'the entry as written');

-- The team IDs of a cross group: team A's, then team B's with counts on the date first.
SELECT is(fn_silsa_userid('20330610', '001002', 'C', 91, 'A') || ' ' || fn_silsa_userid('20330611', '001002', 'C', 91, 'A')
          || ' ' || fn_silsa_userid('20330610', '001002', 'B', 91, 'B') || ' ' || fn_silsa_userid('20330610', '001002', 'C', 92, 'A'),
          'TA1^TB1 TA1^TB1 TRA^ ^', 'the group''s two IDs');
UPDATE silsa_user SET sort_num = 0 WHERE user_name = 'TB2';
SELECT is(fn_silsa_userid('20330610', '001002', 'C', 91, 'A') || ' ' || fn_silsa_userid('20330611', '001002', 'C', 91, 'A'),
          'TA1^TB1 TA1^TB2', 'an ID with counts comes before the team''s first by order');

-- Deletion through the procedure, with the log.
SET SESSION AUTHORIZATION dxu_vt0001;
SELECT pg_temp.cnt('20330610', '박실사', 'TA1', '010020000002', '101-A01', 4) AS del_num \gset
SELECT is((SELECT err_msg FROM silsa_stock_invent_del_prs('20330610', '박실사', :'del_num', 'WS-07'))
          || (SELECT err_msg FROM silsa_stock_invent_del_prs('20330610', '박실사', :'del_num', 'WS-07')),
          'OK 삭제할 실사자료가 없습니다. ', 'deleted once');
SELECT is((SELECT model_name || '/' || del_emp || '/' || a_qty FROM silsa_stock_invent_del
            WHERE trx_date = '20330610' AND user_name = '박실사'), 'WS-07/VT0001/4', 'the deletion log');
SELECT throws_ok($$DELETE FROM silsa_stock_invent WHERE trx_date = '20330610'$$, '42501', NULL,
                 'entries go out only through the procedure');
RESET SESSION AUTHORIZATION;
SET SESSION AUTHORIZATION dxu_hb0001;
SELECT is((SELECT err_msg FROM silsa_stock_invent_del_prs('20330610', '김실사', '00001', 'X')),
          ' 출판사 사용자는 물류창고 작업을 할수 없습니다. ', 'a publisher user deletes nothing');
SELECT is((SELECT count(*) FROM silsa_stock_invent WHERE trx_date = '20330610')::int, 4, 'but reads its own counts');
RESET SESSION AUTHORIZATION;

-- Stock of the logistics warehouse: received before the date, one copy out the day after.
SET SESSION AUTHORIZATION dxu_vt0001;
SELECT pg_temp.mk_doc('IB', '20330605', '001002', '1', '2',
                      jsonb_build_array(jsonb_build_object('g', '010020000001', 'p', pg_temp.price('010020000001'), 'q', 20),
                                        jsonb_build_object('g', '010020000002', 'p', pg_temp.price('010020000002'), 'q', 5),
                                        jsonb_build_object('g', '010020000004', 'p', pg_temp.price('010020000004'), 'q', 10))) AS ib \gset
SELECT pg_temp.mk_doc('BP', '20330605', '001002', '1', NULL,
                      jsonb_build_array(jsonb_build_object('g', '010020000001', 'p', pg_temp.price('010020000001'), 'q', 3))) AS bp \gset
SELECT pg_temp.mk_doc('CH', '20330611', '001002', '1', NULL,
                      jsonb_build_array(jsonb_build_object('g', '010020000001', 'p', pg_temp.price('010020000001'), 'q', 1))) AS ch \gset
SELECT is(pg_temp.comp(:'ib', 'Y') || pg_temp.comp(:'bp', 'Y') || pg_temp.comp(:'ch', 'Y'), 'OKOKOK', 'stock moved');
SELECT pg_temp.cnt('20330610', '김실사', 'TA1', '010020000004', '101-A03', 10) IS NOT NULL AS counted \gset

SELECT is(pg_temp.complete('20330610', 'A', '20330615'), ' 전산재고를 먼저 처리하세요 ', 'no adjustment before the system stock is recorded');
SELECT is((SELECT err_msg FROM silsa_stock_control_ins('20330610', '001002'))
          || (SELECT err_msg FROM silsa_stock_control_ins('20330610', '001002')), 'OKOK', 'system stock recorded twice');
SELECT is((SELECT string_agg(substr(good_code, 10) || ':' || a_qty || '/' || b_qty, ',' ORDER BY good_code)
             FROM silsa_stock_control WHERE trx_date = '20330610' AND pub_code = '001002'),
          '001:20/3,002:5/0,004:10/0', 'the stock at the end of the date, once per book and price');

-- The results: team A's counts against the system stock.
SELECT is((SELECT string_agg(substr(good_code, 10) || ' ' || st_qty || '-' || sl_qty || '=' || sb_qty || ' '
                             || array_to_string(loc_codes, '/') || ' ' || array_to_string(loc_qtys, '/'), ', '
                             ORDER BY good_code)
             FROM silsa_stock_result('20330610', '001002', 'A', '1', NULL)),
          '001 20-18=2 101-A01/102-A01 10/8, 002 5-0=5  , 003 0-7=-7 101-A02 7, 004 10-10=0 101-A03 10',
          'system, counted and their difference with the locations, the largest count first');
SELECT is((SELECT string_agg(substr(good_code, 10) || ' ' || sb_qty, ', ')
             FROM silsa_stock_result('20330610', '001002', 'A', '2', 5)),
          '003 -7, 002 5', 'differences of 5 copies or more, the largest surplus first');
SELECT is((SELECT count(*) FROM silsa_stock_result('20330610', '001002', 'B', '1', NULL))::int, 0,
          'nothing counted of the grade: no results');

-- The adjustment.
SELECT is(pg_temp.complete('20330610', 'A', '20330609'), ' 재고실사일 이전 날짜로 조정 처리할수 없습니다 ', 'not before the date');
SELECT is(pg_temp.complete('20330610', 'A', '20330615', 'VT0002'), ' 접속한 사용자와 처리 사용자가 다릅니다. ', 'acts for the session only');
RESET SESSION AUTHORIZATION;
INSERT INTO dx_mon_closing (period_name, pub_code, status_code) VALUES ('203307', '001002', 'N');
SET SESSION AUTHORIZATION dxu_vt0001;
SELECT is(pg_temp.complete('20330610', 'A', '20330701'), ' 마감된 날짜입니다.. 관리자에게 문의바랍니다 ', 'not in a closed month');
RESET SESSION AUTHORIZATION;
SET SESSION AUTHORIZATION dxu_vt0002;
SELECT is(pg_temp.complete('20330610', 'A', '20330615', 'VT0002'), ' 재고조사결과 화면의 권한이 없습니다. ', 'not without the results screen');
SELECT is((SELECT err_msg FROM silsa_stock_control_ins('20330610', '001002')), ' 재고조사결과 화면의 권한이 없습니다. ',
          'the system stock neither');
RESET SESSION AUTHORIZATION;
SET SESSION AUTHORIZATION dxu_hb0001;
SELECT is((SELECT err_msg FROM silsa_stock_complete('20330610', '001003', 'A', '20330615', 'HB0001', '001')),
          ' 해당 출판사의 자료를 처리할 권한이 없습니다. ', 'a publisher user not for another publisher');
SELECT is((SELECT err_msg FROM silsa_stock_control_ins('20330610', '001002')),
          ' 출판사 사용자는 물류창고 작업을 할수 없습니다. ', 'nor for its own: recording and adjusting are the warehouse''s');
RESET SESSION AUTHORIZATION;
SELECT is((SELECT count(*) FROM dx_move_hdr WHERE pub_code = '001002' AND mov_type = '6')::int, 0, 'the refusals moved nothing');

SET SESSION AUTHORIZATION dxu_vt0001;
SELECT is(pg_temp.complete('20330610', 'A', '20330615'), 'OK', 'adjusted');
SELECT is((SELECT string_agg(substr(d.good_code, 10) || ':' || d.qty || d.grade, ',' ORDER BY d.good_code)
             FROM dx_move_hdr h JOIN dx_move_dtl d ON d.header_id = h.header_id
            WHERE h.pub_code = '001002' AND h.mov_type = '6' AND h.mov_date = '20330615' AND h.comp_yn = 'Y'
              AND h.in_gb = '1'),
          '001:-2A,002:-5A,003:7A', 'one confirmed line per book: counted minus recorded');
SELECT is(pg_temp.bal('1', '001002', '010020000001', pg_temp.price('010020000001')) || ' '
          || pg_temp.bal('1', '001002', '010020000002', pg_temp.price('010020000002')) || ' '
          || pg_temp.bal('1', '001002', '010020000003', pg_temp.price('010020000003')) || ' '
          || pg_temp.bal('1', '001002', '010020000004', pg_temp.price('010020000004')),
          '17/3/0/0 0/0/0/0 7/0/0/0 10/0/0/0', 'the counted stock, with the movement after the date kept');
SELECT is(pg_temp.ledger_off(), 0::bigint, 'balances equal the ledger');
SELECT is(pg_temp.complete('20330610', 'A', '20330616'), ' 이미 재고조정이 처리된 실사입니다. ', 'a second adjustment is refused');
SELECT is((SELECT count(*) FROM dx_move_hdr WHERE pub_code = '001002' AND mov_type = '6')::int, 1, 'and moves nothing');
-- The procedure wrote its lines past the document guard; the user's own writes still meet it.
SELECT throws_like($$UPDATE dx_move_dtl SET qty = 0 WHERE pub_code = '001002' AND mov_date = '20330615'$$,
                   '%확정된 전표%', 'a line of the adjustment takes no change');
SELECT throws_like($$SELECT dx_row_delete('dx_move_dtl', ARRAY['pub_code', 'mov_date'], ARRAY['001002', '20330615'])$$,
                   '%확정된 전표%', 'nor a delete');
SELECT throws_ok($$SELECT pg_temp.cnt('20330610', '김실사', 'TA1', '010020000001', '101-A01', 1)$$, '23514',
                 ' 재고조정이 완료된 실사입니다. 실사자료를 바꿀수 없습니다. ', 'no count of the grade after it');
SELECT is(pg_temp.cnt('20330610', '최실사', 'TRA', '010020000001', '101-A01', 0, 2) IS NOT NULL, true,
          'the other grade is still counted');
RESET SESSION AUTHORIZATION;

-- A book counted at 150 locations: 150 pairs.
INSERT INTO silsa_stock_invent (trx_date, user_name, pub_code, good_code, loc_code, price, a_qty, b_qty, silsa_id)
SELECT '20330620', '대량', '001002', '010020000009', 'L' || lpad(l::text, 3, '0'), 1000, l, 0, 'TA1'
  FROM generate_series(1, 150) l;
SELECT is((SELECT array_length(loc_codes, 1) || ' ' || loc_codes[1] || ' ' || loc_qtys[1] || ' ' || loc_codes[150] || ' ' || sl_qty
             FROM silsa_stock_result('20330620', '001002', 'A', '1', NULL)),
          '150 L150 150 L001 11325', 'a book counted at 150 locations has 150 pairs');

SELECT * FROM finish();
ROLLBACK;
