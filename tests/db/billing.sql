-- Publisher bills: the run on a small month of documents (one amount per rate-card item), its
-- second run and re-work, the arithmetic a changed bill keeps, the deletion password, the
-- balance brought forward, the deposits' numbering, and who may do what.
BEGIN;
SELECT plan(97);
\ir support/setup.sql

-- Fixture: three books of the first publisher (factor 1; factor 0.3; not billed), a rate card
-- whose contract ends on 20 March 2039, the group's parcel rates, and the bill screen's rights.
-- The publisher's stock is this test's own: the demo's ledger and balances of it are set aside
-- (the transaction rolls back).
DELETE FROM dx_stock_io WHERE pub_code = '001002';
DELETE FROM dx_stock_bal WHERE pub_code = '001002';
DELETE FROM dx_bill_chunggu WHERE pub_code IN ('001002', '001003');
DELETE FROM dx_chunggu_tbl WHERE pub_code IN ('001002', '001003');
DELETE FROM dx_payment_tbl WHERE pub_code IN ('001002', '001003');
DELETE FROM dx_bill_mst WHERE pub_code = '001003';
INSERT INTO dx_good_mst (pub_code, good_code, book_name, price, change_num, bill_yn, good_type)
VALUES ('001002', 'T39000000001', '청구 시험 1', 10000, 1, 'Y', '1'),
       ('001002', 'T39000000002', '청구 시험 2', 5000, 0.3, 'Y', '1'),
       ('001002', 'T39000000003', '청구 시험 3', 8000, 1, 'N', '1');
UPDATE dx_bill_mst
   SET bill_yymm = '203901', bill_fymd = '20390101', bill_eymd = '20390320', bill_etc_wol = 7000,
       bill_kp_qty = 115, bill_kp_amt = 100000, bill_kp_over = 2.5, bill_mt_qty = 12, bill_mt_amt = 50000,
       bill_mt_over = 3.5, bill_mt_jik = 100, bill_mt_jong = 150, bill_mt_sugeo = 80, bill_bp_jong = 200,
       bill_bp_qty = 70, bill_bp_jikjub = 90, bill_bp_jibang = 1500, bill_bp_jaeseng = 110, bill_bp_jungban = 40,
       bill_rapping = 120, bill_et_myung = 300, bill_et_daemji = 2500, bill_et_box1 = 1200, bill_et_box2 = 900,
       bill_et_box3 = 700, bill_et_box4 = 500, bill_et_label = 50, bill_et_paegi = 30, bill_et_end_chulgo = 100,
       bill_et_lumaris = 80, bill_program = 50000
 WHERE pub_code = '001002';
INSERT INTO dx_bill_delivery (grp_code, bill_deli_box1, bill_deli_box2, bill_deli_box3, bill_deli_box4)
VALUES ('001', 3000, 2500, 2000, 1500)
ON CONFLICT (grp_code) DO UPDATE SET bill_deli_box1 = 3000, bill_deli_box2 = 2500, bill_deli_box3 = 2000,
                                     bill_deli_box4 = 1500;
INSERT INTO dx_menu_mst (menu_tag, menu_name, menu_levl, menu_grp, exec_usyn, menu_class)
VALUES ('20871', '청구서관리', '2', '10005', 'Y', 'PDP0020F') ON CONFLICT DO NOTHING;
INSERT INTO dx_role_user (emp_no, menu_tag, resp_show) VALUES ('01', '20871', 'Y') ON CONFLICT DO NOTHING;
UPDATE dx_pub_mst SET ord_pw = pgp_sym_encrypt('Pw-7', (SELECT value FROM dx_secret WHERE name = 'order_site_key'))
 WHERE pub_code = (SELECT value FROM dx_bill_setting WHERE name = 'delete_pw_pub_code');

-- The documents: stock before the month, then a month of outbound, returns, transfers, inbound,
-- wrapping and parcels.
CREATE TABLE pg_temp.docs (hid text, note text);
GRANT SELECT ON pg_temp.docs TO PUBLIC;
INSERT INTO pg_temp.docs VALUES
    (pg_temp.mk_doc('IB', '20390225', '001002', '1', '2', '[{"g": "T39000000001", "p": 10000, "q": 100},
        {"g": "T39000000002", "p": 5000, "q": 50}, {"g": "T39000000003", "p": 8000, "q": 10}]'), 'opening'),
    (pg_temp.mk_doc('CH', '20390302', '001002', '1', NULL, '[{"g": "T39000000001", "p": 10000, "q": 10},
        {"g": "T39000000002", "p": 5000, "q": 1}, {"g": "T39000000002", "p": 5000, "q": 1},
        {"g": "T39000000002", "p": 5000, "q": 1}]'), 'general'),
    (pg_temp.mk_doc('CH', '20390303', '001002', '1', NULL, '[{"g": "T39000000001", "p": 10000, "q": 4}]'), 'direct'),
    (pg_temp.mk_doc('CH', '20390303', '001002', '1', NULL, '[{"g": "T39000000003", "p": 8000, "q": 2}]'), 'unbilled'),
    (pg_temp.mk_doc('BP', '20390305', '001002', '1', NULL, '[{"g": "T39000000001", "p": 10000, "q": 3}]'), 'city'),
    (pg_temp.mk_doc('BP', '20390305', '001002', '1', NULL, '[{"g": "T39000000002", "p": 5000, "q": 10}]'), 'province'),
    (pg_temp.mk_doc('IG', '20390310', '001002', '1', '2', '[{"g": "T39000000001", "p": 10000, "q": 2, "gr": "B"}]'), 'restore'),
    (pg_temp.mk_doc('IG', '20390311', '001002', '1', '5', '[{"g": "T39000000002", "p": 5000, "q": 5, "gr": "B"}]'), 'dispose'),
    (pg_temp.mk_doc('IB', '20390312', '001002', '1', '3', '[{"g": "T39000000001", "p": 10000, "q": 6}]'), 'pickup'),
    (pg_temp.mk_doc('RP', '20390318', '001002', '1', NULL, '[{"g": "T39000000001", "p": 10000, "q": 7}]'), 'wrap'),
    (pg_temp.mk_doc('CH', '20390325', '001002', '1', NULL, '[{"g": "T39000000001", "p": 10000, "q": 50}]'), 'after');
UPDATE dx_trx_hdr SET sal_type = '1', lump = 4 WHERE header_id = (SELECT hid FROM pg_temp.docs WHERE note = 'general');
UPDATE dx_trx_hdr SET sal_type = '6' WHERE header_id = (SELECT hid FROM pg_temp.docs WHERE note = 'direct');
UPDATE dx_trx_hdr SET sal_type = '1' WHERE header_id IN (SELECT hid FROM pg_temp.docs WHERE note IN ('unbilled', 'after'));
UPDATE dx_ret_hdr SET ret_gubun = '1' WHERE header_id = (SELECT hid FROM pg_temp.docs WHERE note = 'city');
UPDATE dx_ret_hdr SET ret_gubun = '2', lump = 2 WHERE header_id = (SELECT hid FROM pg_temp.docs WHERE note = 'province');
UPDATE dx_move_hdr SET bill_yn = 'Y' WHERE header_id = (SELECT hid FROM pg_temp.docs WHERE note = 'restore');
UPDATE dx_rapp_hdr SET bill_yn = 'Y' WHERE header_id = (SELECT hid FROM pg_temp.docs WHERE note = 'wrap');
INSERT INTO dx_delivery_tbl (grp_code, deli_no, deli_ymd, deli_tocode, deli_box1, deli_box2, deli_box3, deli_box4, deli_box)
VALUES ('001', '20390315-00001', '20390315', '001002', 1, 2, 0, 3, 6),
       ('001', '20390316-00001', '20390316', '001002', 0, 0, 1, 0, 1),
       ('001', '20390316-00002', '20390316', '001003', 5, 0, 0, 0, 5);
SET SESSION AUTHORIZATION dxu_vt0001;
SELECT is((SELECT string_agg(DISTINCT pg_temp.comp(hid, 'Y'), ',') FROM pg_temp.docs), 'OK', 'the documents are confirmed');

-- The run, and the bill it makes, item by item.
SELECT is((SELECT err_msg FROM dx_chunggu_all_prs('203903', '001', 'VT0001')), 'OK', 'the run of March answers OK');
RESET SESSION AUTHORIZATION;
CREATE TABLE pg_temp.bill AS SELECT * FROM dx_chunggu_tbl WHERE clos_mont = '203903' AND pub_code = '001002';
GRANT SELECT ON pg_temp.bill TO PUBLIC;
SET SESSION AUTHORIZATION dxu_vt0001;
SELECT is((SELECT start_date || '~' || end_date FROM pg_temp.bill), '20390301~20390320',
          'the period is the month clipped to the contract, which ends on the 20th');
SELECT is((SELECT count(*)::int FROM dx_bill_chunggu WHERE clos_mont = '203903' AND pub_code = '001002'), 20,
          'one basis row per day of the period');
SELECT is((SELECT string_agg(stock_a_h || '/' || stock_b_h, ' ' ORDER BY trx_date) FROM dx_bill_chunggu
            WHERE clos_mont = '203903' AND pub_code = '001002' AND trx_date IN ('20390301', '20390302', '20390305', '20390320')),
          '125/0 114/0 108/6 116/2', 'the day''s good and returned stock in converted copies');
SELECT is((SELECT stock_a_j FROM dx_bill_chunggu WHERE clos_mont = '203903' AND pub_code = '001002' AND trx_date = '20390301'),
          (100 * 10000 + 50 * 5000 + 10 * 8000)::numeric, 'the first day''s stock value at list price');
SELECT is((SELECT chulgo_h || ' ' || jiksong_h || ' ' || ch_etc_h FROM dx_bill_chunggu
            WHERE clos_mont = '203903' AND pub_code = '001002' AND trx_date = '20390302'),
          '13 0 0', 'general outbound rounds up per line: 10 + three lines of 0.3');

SELECT is(to_jsonb(b.*) ->> x.col, x.expected, x.col || ' ' || x.what)
  FROM pg_temp.bill b,
       (VALUES ('ch_kp_ov_qty', '1', 'average stock 2313 / 20 = 115.65 gives 116, one over the base'),
               ('ch_kp_ov_amt', '2', 'a rate of 2.5 times 1 is 2'),
               ('ch_kp_amt', '100000', 'the base storage amount'),
               ('ch_mt_ov_qty', '1', 'general outbound 13 over a base of 12'),
               ('ch_mt_ov_amt', '4', 'a rate of 3.5 times 1 is 4'),
               ('ch_mt_amt', '50000', 'the base handling amount'),
               ('ch_mt_jik_amt', '400', 'four direct copies'),
               ('ch_mt_jong_amt', '450', 'three titles shipped (two on the 2nd, one on the 3rd)'),
               ('ch_mt_sugeo_amt', '480', 'six copies picked up at the head office'),
               ('ch_bp_jong_amt', '400', 'two titles returned'),
               ('ch_bp_qty_amt', '420', 'returned copies 3 + CEIL(3.0)'),
               ('ch_bp_jaeseng_amt', '220', 'two restored copies'),
               ('ch_bp_jikjub_amt', '270', 'three copies collected in town'),
               ('ch_bp_jibang_amt', '3000', 'two provincial bundles'),
               ('ch_bp_rapping_amt', '840', 'seven wrapped copies'),
               ('ch_et_myung_amt', '900', 'three statements'),
               ('ch_et_daemji_amt', '10000', 'four bundles of packing board'),
               ('ch_et_box1_amt', '1200', 'one large box'),
               ('ch_et_box2_amt', '1800', 'two medium boxes'),
               ('ch_et_box3_amt', '700', 'one small box'),
               ('ch_et_box4_amt', '1500', 'three very small boxes'),
               ('ch_et_label_amt', '100', 'two consignments, two labels'),
               ('ch_et_lumaris_amt', '0', 'nothing counted for the online retailer'),
               ('ch_et_paegi_amt', '60', 'CEIL(5 x 0.3) disposed copies'),
               ('ch_program', '50000', 'the programme fee'),
               ('ch_takbae', '2', 'two parcel consignments'),
               ('ch_takbae_amt', '14500', 'boxes at the group''s rates: 3000 + 2 x 2500 + 2000 + 3 x 1500'),
               ('ch_etc_wol', '7000', 'the separate monthly charge is listed'),
               ('ch_hap_amt', '237246', 'the month''s sum is the 27 amounts'),
               ('ch_vat_amt', '23724', 'the tax is 10 % truncated'),
               ('ch_tot_amt', '260970', 'sum and tax')) AS x(col, expected, what);
SELECT is((SELECT ch_tot_sum - ch_tot_amt - ch_misu_amt FROM pg_temp.bill), 0::numeric, 'the bill total adds the arrears');

-- Parallel workers make the run's daily rows: they read this transaction's own documents as the
-- session alone does, and every day of every billed publisher's period comes out once.
RESET SESSION AUTHORIZATION;
SELECT is((SELECT count(*) FROM dx_bill_chunggu c JOIN dx_pub_mst p ON p.pub_code = c.pub_code
            WHERE c.clos_mont = '203903' AND p.grp_code = '001'),
          (SELECT sum(to_date(end_date, 'YYYYMMDD') - to_date(start_date, 'YYYYMMDD') + 1)
             FROM dx_bill_run_targets('203903', '001')),
          'a basis row for each day of each billed publisher''s period');
SET LOCAL max_parallel_workers = 0;
SELECT results_eq(
    $$SELECT c.* FROM dx_bill_chunggu c JOIN dx_pub_mst p ON p.pub_code = c.pub_code
       WHERE c.clos_mont = '203903' AND p.grp_code = '001' ORDER BY c.pub_code, c.trx_date$$,
    $$SELECT d.* FROM (SELECT array_agg(pub_code ORDER BY pub_code) AS p, array_agg(start_date ORDER BY pub_code) AS s,
                              array_agg(end_date ORDER BY pub_code) AS e
                         FROM dx_bill_run_targets('203903', '001')) x
       CROSS JOIN LATERAL dx_bill_days('203903', '001', x.p, x.s, x.e) d ORDER BY d.pub_code, d.trx_date$$,
    'the session alone makes the same basis rows as the workers did');
RESET max_parallel_workers;

-- The run's statement, planned under the run's own settings, hands its parts to workers. A
-- function of the parts that may not run in a worker, or settings that price the workers out,
-- make it serial, which the comparison above would not notice.
CREATE FUNCTION pg_temp.bill_run_plan(p_mont varchar, p_grp varchar) RETURNS jsonb LANGUAGE plpgsql AS $f$
DECLARE
    t record;
    c text;
    saved text[] := '{}';
    plan jsonb;
BEGIN
    SELECT array_agg(pub_code ORDER BY pub_code) AS p, array_agg(start_date ORDER BY pub_code) AS s,
           array_agg(end_date ORDER BY pub_code) AS e
      INTO t FROM dx_bill_run_targets(p_mont, p_grp);
    FOR c IN SELECT x FROM pg_proc, unnest(proconfig) x
              WHERE oid = 'dx_bill_days(varchar, varchar, varchar[], varchar[], varchar[])'::regprocedure
                AND x NOT LIKE 'search_path=%' LOOP
        saved := saved || ARRAY[split_part(c, '=', 1), current_setting(split_part(c, '=', 1))];
        PERFORM set_config(split_part(c, '=', 1), substr(c, strpos(c, '=') + 1), true);
    END LOOP;
    EXECUTE 'EXPLAIN (FORMAT JSON) ' || (
        SELECT string_agg(format('SELECT d.* FROM unnest($3, $4, $5) WITH ORDINALITY AS u(pub_code, s, e, n)
                                   CROSS JOIN LATERAL dx_bill_pub_days($1, $2, u.pub_code, u.s, u.e) d
                                   WHERE u.n %% %s = %s', 8, k), ' UNION ALL ')
          FROM generate_series(0, 7) k)
        INTO plan USING p_mont, p_grp, t.p, t.s, t.e;
    FOR i IN 1 .. coalesce(array_length(saved, 1), 0) BY 2 LOOP
        PERFORM set_config(saved[i], saved[i + 1], true);
    END LOOP;
    RETURN plan->0->'Plan';
END $f$;
SELECT is((SELECT (p->>'Node Type') || ' of ' || (p->'Plans'->0->>'Node Type') ||
                  CASE WHEN (p->'Plans'->0->>'Parallel Aware')::boolean THEN ' (parallel)' ELSE '' END ||
                  CASE WHEN (p->>'Workers Planned')::int > 0 THEN ', workers planned' ELSE ', no workers' END
             FROM pg_temp.bill_run_plan('203903', '001') p),
          'Gather of Append (parallel), workers planned', 'the run''s parts go to parallel workers');
SET SESSION AUTHORIZATION dxu_vt0001;

-- A second run gives the same bills; a re-work discards a hand edit; a new start moves the period.
UPDATE dx_chunggu_tbl SET ch_other_amt = 999, ch_other_memo = '수기' WHERE clos_mont = '203903' AND pub_code = '001002';
SELECT is((SELECT err_msg FROM dx_chunggu_all_prs('203903', '001', 'VT0001')), 'OK', 'a second run answers OK');
SELECT is((SELECT (to_jsonb(c.*) - 'cre_date' - 'mod_date') = (to_jsonb(b.*) - 'cre_date' - 'mod_date')
             FROM dx_chunggu_tbl c, pg_temp.bill b WHERE c.clos_mont = '203903' AND c.pub_code = '001002'),
          true, 'the second run gives the same bill, the hand edit gone');
SELECT is((SELECT err_msg FROM dx_chunggu_tbl_prs_st('203903', '20390305', '001002', '001', 'VT0001', 'C')), 'OK',
          'a re-work with a new start date');
SELECT is((SELECT start_date || '~' || end_date || ' ' ||
                  (SELECT count(*) FROM dx_bill_chunggu c WHERE c.clos_mont = '203903' AND c.pub_code = '001002')
             FROM dx_chunggu_tbl WHERE clos_mont = '203903' AND pub_code = '001002'),
          '20390305~20390320 16', 'the period starts on the 5th and keeps its end');
SELECT is((SELECT err_msg FROM dx_chunggu_tbl_prs_fromto('203903', '20390310', '20390309', '001002', '001', 'VT0001', 'C')),
          ' 시작일자가 종료일자보다 늦습니다. ', 'a start after the end is refused');
SELECT is((SELECT err_msg FROM dx_chunggu_tbl_prs_et('203903', '20390231', '001002', '001', 'VT0001', 'C')),
          ' 종료일자 입력오류 ', 'a date that does not exist is refused');
SELECT is((SELECT start_date || '~' || end_date FROM dx_chunggu_tbl WHERE clos_mont = '203903' AND pub_code = '001002'),
          '20390305~20390320', 'the refused re-works changed nothing');
SELECT is((SELECT err_msg FROM dx_chunggu_tbl_prs('203903', '001002', '001', 'VT0001', 'C')), 'OK', 'a plain re-work');
SELECT is((SELECT start_date FROM dx_chunggu_tbl WHERE clos_mont = '203903' AND pub_code = '001002'), '20390301',
          'a plain re-work goes back to the default period');

-- A changed bill keeps its arithmetic: amounts half to even, tax truncated toward zero, a bill
-- saved without tax stays so, and the arrears and period are the run's.
UPDATE dx_chunggu_tbl SET ch_kp_amt = 0, ch_kp_over = 0, ch_mt_amt = 0, ch_mt_over = 0, ch_mt_jik = 0, ch_mt_jong = 0,
       ch_mt_sugeo = 0, ch_bp_jong = 0, ch_bp_qty = 0, ch_bp_jaeseng = 0, ch_bp_jikjub = 0, ch_bp_jibang = 0,
       ch_bp_rapping = 0, ch_et_myung = 0, ch_et_daemji = 0, ch_et_box1 = 0, ch_et_box2 = 0, ch_et_box3 = 0,
       ch_et_box4 = 0, ch_et_label = 0, ch_et_paegi = 0, ch_program = 0, ch_takbae_amt = 0, ch_other_amt = 999,
       ch_vat_amt = 1
 WHERE clos_mont = '203903' AND pub_code = '001002';
SELECT is((SELECT ch_hap_amt || ' ' || ch_vat_amt || ' ' || ch_tot_amt FROM dx_chunggu_tbl
            WHERE clos_mont = '203903' AND pub_code = '001002'), '999 99 1098', 'a sum of 999 gives a tax of 99');
UPDATE dx_chunggu_tbl SET ch_other_amt = -12345, ch_vat_amt = 1 WHERE clos_mont = '203903' AND pub_code = '001002';
SELECT is((SELECT ch_vat_amt FROM dx_chunggu_tbl WHERE clos_mont = '203903' AND pub_code = '001002'), -1234::numeric,
          'a sum of -12,345 gives a tax of -1,234');
UPDATE dx_chunggu_tbl SET ch_vat_amt = 0 WHERE clos_mont = '203903' AND pub_code = '001002';
SELECT is((SELECT ch_vat_amt || ' ' || (ch_tot_amt = ch_hap_amt) FROM dx_chunggu_tbl
            WHERE clos_mont = '203903' AND pub_code = '001002'), '0 true', 'a bill saved without tax keeps no tax');
UPDATE dx_chunggu_tbl SET ch_et_lumaris = 0.25, ch_et_lumaris_qty = 10, ch_other_amt = 0, ch_vat_amt = 1
 WHERE clos_mont = '203903' AND pub_code = '001002';
SELECT is((SELECT ch_et_lumaris_amt || ' ' || ch_hap_amt FROM dx_chunggu_tbl WHERE clos_mont = '203903' AND pub_code = '001002'),
          '2 2', 'a rate of 0.25 times 10 is 2, and it is in the sum');
UPDATE dx_chunggu_tbl SET ch_et_end_chulgo_q = 1000, ch_etc_wol = 5000, ch_bp_jungban_qty = 1000
 WHERE clos_mont = '203903' AND pub_code = '001002';
SELECT is((SELECT ch_hap_amt FROM dx_chunggu_tbl WHERE clos_mont = '203903' AND pub_code = '001002'), 2::numeric,
          'end of service, the separate monthly charge and 정반 stay out of the sum');
SELECT throws_ok($$UPDATE dx_chunggu_tbl SET ch_misu_amt = ch_misu_amt + 1 WHERE clos_mont = '203903' AND pub_code = '001002'$$,
                 '23514', NULL, 'the arrears are not changed by hand');
RESET SESSION AUTHORIZATION;
INSERT INTO dx_chunggu_tbl (clos_mont, pub_code, start_date, end_date)
VALUES (to_char(LOCALTIMESTAMP(0) - interval '2 months', 'YYYYMM'), '001003', '00000000', '00000000'),
       (to_char(LOCALTIMESTAMP(0) - interval '1 month', 'YYYYMM'), '001003', '00000000', '00000000');
SET SESSION AUTHORIZATION dxu_vt0001;
SELECT throws_ok($$UPDATE dx_chunggu_tbl SET ch_other_amt = 1
                    WHERE clos_mont = to_char(LOCALTIMESTAMP(0) - interval '2 months', 'YYYYMM') AND pub_code = '001003'$$,
                 '23514', ' 당월기준 한달이전 자료만 수정이 가능합니다 ', 'a bill two months old is not changed');
SELECT lives_ok($$UPDATE dx_chunggu_tbl SET ch_other_amt = 1
                   WHERE clos_mont = to_char(LOCALTIMESTAMP(0) - interval '1 month', 'YYYYMM') AND pub_code = '001003'$$,
                'last month''s bill is changed');
SELECT throws_ok($$INSERT INTO dx_chunggu_tbl (clos_mont, pub_code) VALUES ('203904', '001002')$$, '42501', NULL,
                 'bills are made only by the run');

-- Deletion: a wrong password deletes nothing; the right one allows one delete, which leaves no
-- bill and no basis row.
SELECT is(dx_bill_del_pw_check('pw-7'), false, 'the password is compared exactly');
SELECT is((SELECT err_msg FROM dx_chunggu_tbl_del('203903', '001002', 'VT0001')), '비밀번호를 확인하세요. ',
          'a delete without the password is refused');
SELECT is((SELECT count(*)::int FROM dx_chunggu_tbl WHERE clos_mont = '203903' AND pub_code = '001002'), 1,
          'the refused delete left the bill');
SELECT is(dx_bill_del_pw_check('Pw-7'), true, 'the right password matches');
SELECT is((SELECT err_msg FROM dx_chunggu_tbl_del('203903', '001002', 'VT0001')), 'OK', 'the delete answers OK');
SELECT is((SELECT count(*)::int FROM dx_chunggu_tbl WHERE clos_mont = '203903' AND pub_code = '001002')
          + (SELECT count(*)::int FROM dx_bill_chunggu WHERE clos_mont = '203903' AND pub_code = '001002'), 0,
          'no bill and no basis row are left');
SELECT is((SELECT err_msg FROM dx_chunggu_tbl_del('203903', '001003', 'VT0001')), '비밀번호를 확인하세요. ',
          'one password, one delete');

-- Deposits: the server numbers them, deleted ones keep their numbers, zero and empty are refused.
INSERT INTO dx_payment_tbl (pub_code, pay_date, pay_amt, comments) VALUES ('001002', '20390320', 1000, '입금');
UPDATE dx_payment_tbl SET cancel_yn = 'Y' WHERE pub_code = '001002' AND pay_date = '20390320';
INSERT INTO dx_payment_tbl (pub_code, pay_date, pay_num, pay_amt, comments)
VALUES ('001002', '20390320', fn_new_pay_num('001002', '20390320'), -500, '환불');
SELECT is((SELECT string_agg(pay_num || cancel_yn || cre_emp, ',' ORDER BY pay_num) FROM dx_payment_tbl
            WHERE pub_code = '001002' AND pay_date = '20390320'), '0001YVT0001,0002NVT0001',
          'the first deposit is 0001, the next after its deletion 0002');
SELECT throws_ok($$INSERT INTO dx_payment_tbl (pub_code, pay_date, pay_num, pay_amt, comments)
                   VALUES ('001002', '20390320', '0001', 10, 'x')$$, '23505', NULL, 'a number is never given twice');
SELECT throws_ok($$INSERT INTO dx_payment_tbl (pub_code, pay_date, pay_amt, comments) VALUES ('001002', '20390320', 0, 'x')$$,
                 '23514', NULL, 'an amount of 0 is refused');
SELECT throws_ok($$UPDATE dx_payment_tbl SET cancel_yn = 'N' WHERE pub_code = '001002' AND pay_num = '0001'$$,
                 '23514', NULL, 'a deleted deposit stays deleted');

-- The balance brought forward: April's is March's plus March's bills less March's deposits.
SELECT is((SELECT err_msg FROM dx_chunggu_all_prs('203902', '001', 'VT0001')), 'OK', 'the run of February');
SELECT is((SELECT err_msg FROM dx_chunggu_all_prs('203903', '001', 'VT0001')), 'OK', 'the run of March again');
INSERT INTO dx_payment_tbl (pub_code, pay_date, pay_amt, comments) VALUES ('001002', '20390331', 2000, '월말 입금');
SELECT is((SELECT curr_left FROM pkg_chunggu.fun_chunggu('203904', '001') WHERE pub_code = '001002'),
          (SELECT COALESCE((SELECT curr_left FROM pkg_chunggu.fun_chunggu('203903', '001') WHERE pub_code = '001002'), 0)
                  + (SELECT ch_tot_amt FROM dx_chunggu_tbl WHERE clos_mont = '203903' AND pub_code = '001002')
                  - (SELECT sum(pay_amt) FROM dx_payment_tbl WHERE pub_code = '001002' AND cancel_yn = 'N'
                        AND pay_date LIKE '203903%')),
          'April''s opening balance is March''s plus March''s bills less March''s deposits');
SELECT is((SELECT ch_misu_amt FROM dx_chunggu_tbl WHERE clos_mont = '203903' AND pub_code = '001002'),
          (SELECT ch_tot_amt FROM dx_chunggu_tbl WHERE clos_mont = '203902' AND pub_code = '001002'),
          'March''s arrears are February''s bill');

-- The run in steps the bill screen drives (a start, then a step a block of publishers, in one
-- transaction) makes the bills the run in one statement makes; a step replaces its block's bills
-- and passes over a publisher the run does not bill.
RESET SESSION AUTHORIZATION;
CREATE TABLE pg_temp.one_run AS
    SELECT to_jsonb(c.*) - 'cre_date' - 'mod_date' AS j FROM dx_chunggu_tbl c WHERE c.clos_mont = '203903';
GRANT SELECT ON pg_temp.one_run TO PUBLIC;
SET SESSION AUTHORIZATION dxu_vt0001;
SELECT is((SELECT err_msg FROM dx_bill_run_start('203903', '001', 'VT0001')), 'OK', 'the run in steps starts');
SELECT is((SELECT count(*)::int FROM dx_chunggu_tbl WHERE clos_mont = '203903')
          + (SELECT count(*)::int FROM dx_bill_chunggu WHERE clos_mont = '203903'), 0,
          'the start removes the month''s bills and basis rows');
SELECT is(dx_bill_run_pubs('203903', '001', 'VT0001'),
          (SELECT array_agg(j->>'pub_code' ORDER BY j->>'pub_code') FROM pg_temp.one_run)::varchar[],
          'the run''s publishers are those the run in one statement bills, in order');
SELECT is((SELECT string_agg(s.err_msg, ',') FROM unnest(dx_bill_run_pubs('203903', '001', 'VT0001')) p(code)
            CROSS JOIN LATERAL dx_bill_run_step('203903', '001', 'VT0001', ARRAY[p.code, '001004']::varchar[]) s),
          'OK', 'a step a publisher answers OK');
SELECT is((SELECT err_msg FROM dx_bill_run_step('203903', '001', 'VT0001', dx_bill_run_pubs('203903', '001', 'VT0001'))),
          'OK', 'a step over publishers billed already answers OK');
SELECT set_eq($$SELECT to_jsonb(c.*) - 'cre_date' - 'mod_date' FROM dx_chunggu_tbl c WHERE c.clos_mont = '203903'$$,
              $$SELECT j FROM pg_temp.one_run$$, 'the steps make the bills of the run in one statement, once each');
SELECT is((SELECT count(*)::int FROM dx_bill_chunggu WHERE clos_mont = '203903' AND pub_code = '001004'), 0,
          'a publisher without a rate card gets no basis rows');
SELECT is((SELECT err_msg FROM dx_bill_run_start('2039', '001', 'VT0001')) || '|'
          || (SELECT err_msg FROM dx_bill_run_step('203913', '001', 'VT0001', ARRAY['001002']::varchar[])),
          ' 청구년월을 확인하세요. | 청구년월을 확인하세요. ', 'a start or step of no month is refused');
SELECT is((SELECT err_msg FROM dx_bill_run_step('203903', '999', 'VT0001', ARRAY['001002']::varchar[])),
          ' 접속한 사용자와 처리 사용자가 다릅니다. ', 'a step of another group is refused');

-- Who may run: not a worker without the screen's rights, not a publisher, not for another group.
SELECT is((SELECT err_msg FROM dx_chunggu_all_prs('203903', '999', 'VT0001')), ' 접속한 사용자와 처리 사용자가 다릅니다. ',
          'another group''s run is refused');
RESET SESSION AUTHORIZATION;
SET SESSION AUTHORIZATION dxu_vt0002;
SELECT is((SELECT err_msg FROM dx_chunggu_all_prs('203903', '001', 'VT0002')), ' 청구서관리 화면의 사용권한이 없습니다. ',
          'a user whose group may not open the bill screen is refused');
SELECT is((SELECT err_msg FROM dx_bill_run_start('203903', '001', 'VT0002')) || '|'
          || (SELECT err_msg FROM dx_bill_run_step('203903', '001', 'VT0002', ARRAY['001002']::varchar[])) || '|'
          || cardinality(dx_bill_run_pubs('203903', '001', 'VT0002')),
          ' 청구서관리 화면의 사용권한이 없습니다. | 청구서관리 화면의 사용권한이 없습니다. |0',
          'nor start or step a run in steps, nor list its publishers');
SELECT is(dx_bill_del_pw_check('Pw-7'), false, 'nor may it try the deletion password');
RESET SESSION AUTHORIZATION;
SET SESSION AUTHORIZATION dxu_hb0001;
SELECT is((SELECT err_msg FROM dx_chunggu_tbl_prs('203903', '001002', '001', 'HB0001', 'C')),
          ' 물류 사용자만 청구서를 처리할 수 있습니다. ', 'a publisher does not re-work its own bill');
SELECT is((SELECT string_agg(DISTINCT pub_code, ',') FROM dx_chunggu_tbl), '001002', 'a publisher reads its own bills only');
SELECT is((SELECT count(*)::int FROM pkg_chunggu.fun_chunggu('203904', '001') WHERE pub_code <> '001002'), 0,
          'and its own balance only');
RESET SESSION AUTHORIZATION;

-- A conversion factor of 0 or none counts a copy once; 3 counts it three times.
INSERT INTO dx_good_mst (pub_code, good_code, book_name, price, change_num, bill_yn, good_type)
VALUES ('001002', 'T39000000004', '청구 시험 4', 6000, 0, 'Y', '1'),
       ('001002', 'T39000000005', '청구 시험 5', 6000, NULL, 'Y', '1'),
       ('001002', 'T39000000006', '청구 시험 6', 6000, 3, 'Y', '1');
INSERT INTO pg_temp.docs VALUES
    (pg_temp.mk_doc('IB', '20390313', '001002', '1', '2', '[{"g": "T39000000004", "p": 6000, "q": 10},
        {"g": "T39000000005", "p": 6000, "q": 10}, {"g": "T39000000006", "p": 6000, "q": 10}]'), 'factors in'),
    (pg_temp.mk_doc('CH', '20390314', '001002', '1', NULL, '[{"g": "T39000000004", "p": 6000, "q": 5}]'), 'factor 0'),
    (pg_temp.mk_doc('CH', '20390315', '001002', '1', NULL, '[{"g": "T39000000005", "p": 6000, "q": 5}]'), 'no factor'),
    (pg_temp.mk_doc('CH', '20390316', '001002', '1', NULL, '[{"g": "T39000000006", "p": 6000, "q": 5}]'), 'factor 3');
UPDATE dx_trx_hdr SET sal_type = '1'
 WHERE header_id IN (SELECT hid FROM pg_temp.docs WHERE note IN ('factor 0', 'no factor', 'factor 3'));
SET SESSION AUTHORIZATION dxu_vt0001;
SELECT is((SELECT string_agg(DISTINCT pg_temp.comp(hid, 'Y'), ',') FROM pg_temp.docs
            WHERE note IN ('factors in', 'factor 0', 'no factor', 'factor 3')), 'OK', 'the books of three factors are moved');
SELECT is((SELECT err_msg FROM dx_chunggu_tbl_prs('203903', '001002', '001', 'VT0001', 'C')), 'OK', 'the bill is made again');
SELECT is((SELECT string_agg(chulgo_h::text, ' ' ORDER BY trx_date) FROM dx_bill_chunggu
            WHERE clos_mont = '203903' AND pub_code = '001002' AND trx_date BETWEEN '20390314' AND '20390316'),
          '5 5 15', 'five copies of factor 0, none and 3 count as 5, 5 and 15');
SELECT is((SELECT (b.stock_a_h - a.stock_a_h)::text FROM dx_bill_chunggu a, dx_bill_chunggu b
            WHERE a.clos_mont = '203903' AND a.pub_code = '001002' AND a.trx_date = '20390312'
              AND b.clos_mont = '203903' AND b.pub_code = '001002' AND b.trx_date = '20390313'),
          '50', 'and ten copies of each received add 10 + 10 + 30 to the stock');
RESET SESSION AUTHORIZATION;

-- The stock a period opens with is the same whether it is read from the balances (no month
-- closed before it) or from a closed month.
SELECT dx_stock_month_close_run('203902', '001002', 'VT0001');
SET SESSION AUTHORIZATION dxu_vt0001;
SELECT is((SELECT err_msg FROM dx_chunggu_tbl_prs('203903', '001002', '001', 'VT0001', 'C')), 'OK',
          'the bill is made again after February is closed');
SELECT is((SELECT string_agg(stock_a_h || '/' || stock_b_h, ' ' ORDER BY trx_date) FROM dx_bill_chunggu
            WHERE clos_mont = '203903' AND pub_code = '001002' AND trx_date IN ('20390301', '20390302', '20390305')),
          '125/0 114/0 108/6', 'the day''s stock starts from the closed month as from the balances');
RESET SESSION AUTHORIZATION;

SELECT * FROM finish();
ROLLBACK;
