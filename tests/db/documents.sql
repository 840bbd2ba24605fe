-- Documents of every family: what confirming and taking back does to the stock classes, once per
-- change of state; line writes on confirmed or cancelled documents; totals; closed periods;
-- the acting user; numbering.
BEGIN;
SELECT no_plan();
\ir support/setup.sql

SET SESSION AUTHORIZATION dxu_vt0001;

-- One document of one line of 7 copies per case, each at its own price so that each has its own
-- balance row: confirm, confirm again, take back; the balance (A/B/C/D) after each step.
CREATE FUNCTION pg_temp.run_case(p_kind text, p_type text, p_grade text, p_price numeric) RETURNS text
    LANGUAGE plpgsql AS $$
DECLARE
    hid text := pg_temp.mk_doc(p_kind, '20301105', '001002', '2', p_type,
                               jsonb_build_array(jsonb_build_object('g', '010020000001', 'p', p_price, 'q', 7,
                                                                    'gr', p_grade)));
    out text := '';
BEGIN
    out := out || pg_temp.comp(hid, 'Y') || ' ' || pg_temp.moved('2', '001002', '010020000001', p_price);
    out := out || ' |' || pg_temp.comp(hid, 'Y') || '| ' || pg_temp.moved('2', '001002', '010020000001', p_price);
    out := out || ' ' || pg_temp.comp(hid, 'N') || ' ' || pg_temp.moved('2', '001002', '010020000001', p_price);
    RETURN out;
END;
$$;

SELECT is(pg_temp.run_case(k, t, g, p),
          'OK ' || e || ' | 이미 확정된 전표입니다. | ' || e || ' OK 0/0/0/0',
          'confirm once, refuse the second, take back: ' || k || coalesce(' type ' || t, '') || coalesce(' grade ' || g, ''))
  FROM (VALUES ('CH', NULL, NULL, 1001, '-7/0/0/0'),
               ('IB', NULL, NULL, 1002, '7/0/0/0'),
               ('BP', NULL, NULL, 1003, '0/7/0/0'),
               ('IG', '1', 'A', 1004, '-7/7/0/0'),
               ('IG', '2', 'B', 1005, '7/-7/0/0'),
               ('IG', '3', 'B', 1006, '7/-7/0/0'),
               ('IG', '4', 'B', 1007, '0/-7/0/0'),
               ('IG', '5', 'A', 1008, '-7/0/7/0'),
               ('IG', '5', 'B', 1009, '0/-7/7/0'),
               ('IG', '6', 'A', 1010, '7/0/0/0'),
               ('IG', '6', 'B', 1011, '0/7/0/0'),
               ('FG', NULL, 'B', 1012, '0/0/0/7'),
               ('RP', NULL, NULL, 1013, '0/0/0/0')) c(k, t, g, p, e);

-- The ledger holds each movement and its reversal, nothing more.
SELECT is((SELECT count(*)::int FROM dx_stock_io WHERE io_date = '20301105' AND price BETWEEN 1001 AND 1013),
          24, 'twelve stock-moving cases wrote one movement and one reversal each');

-- Two lines, then every kind of line write; the totals follow the live lines.
SELECT pg_temp.mk_doc('CH', '20301106', '001002', '2', NULL,
                      '[{"g": "010020000001", "p": 20000, "q": 3}, {"g": "010020000002", "p": 32000, "q": 2}]') AS hid \gset
SELECT is((SELECT tot_qty || '/' || tot_amt FROM dx_trx_hdr WHERE header_id = :'hid'), '5/124000', 'totals after the insert');
UPDATE dx_trx_dtl SET qty = 4, amt = 80000 WHERE header_id = :'hid' AND line_num = '0001';
SELECT is((SELECT tot_qty || '/' || tot_amt FROM dx_trx_hdr WHERE header_id = :'hid'), '6/144000', 'totals after an update');
UPDATE dx_trx_dtl SET cancel_yn = 'Y' WHERE header_id = :'hid' AND line_num = '0002';
SELECT is((SELECT tot_qty || '/' || tot_amt FROM dx_trx_hdr WHERE header_id = :'hid'), '4/80000', 'a cancelled line leaves the totals');
SELECT is((SELECT err_msg FROM dx_trx_dtl_imsi_ins2(:'hid', '001002', '20301106', substr(:'hid', 17, 4), 3, '010020000003',
                                                     NULL, 19000, 2, 50, 0, 9500, 'Y', 0, NULL, 'VT0001')),
          'OK', 'a line through the batch procedure');
SELECT is((SELECT tot_qty || '/' || tot_amt || '/' || tot_vat FROM dx_trx_hdr WHERE header_id = :'hid'), '6/99000/1727',
          'totals and VAT after the procedure''s line');
-- The checks of the batch screens' line inserts, outbound and return alike, in their order: a
-- line that breaks several is refused with the first one's message, and none is stored.
SELECT pg_temp.mk_doc('BP', '20301106', '001002', '2', NULL, '[{"g": "010020000001", "p": 20000, "q": 1}]') AS bp \gset
SELECT is(CASE d.k
              WHEN 'CH' THEN (SELECT i.err_msg FROM dx_trx_dtl_imsi_ins2(d.h, '001002', '20301106', c.n, c.l, c.g, NULL,
                                                                         20000, c.q, c.r, 0, 9500, 'N', 0, NULL, 'VT0001') i)
              ELSE (SELECT i.err_msg FROM dx_ret_dtl_imsi_ins_new(d.h, '001002', '20301106', c.n, c.l, c.g, NULL,
                                                                  20000, c.q, c.r, 0, 9500, 'N', 0, NULL, 'VT0001') i)
          END,
          replace(c.e, '@', CASE d.k WHEN 'CH' THEN '출고' ELSE '반품' END)::varchar,
          d.k || ': ' || c.why)
  FROM (VALUES ('CH', :'hid'), ('BP', :'bp')) d(k, h)
 CROSS JOIN LATERAL (VALUES
        ('9999', 50, 'NOBOOK', 0, 101, ' 해당 전표가 없습니다. ', 'another number refused before anything else'),
        (substr(d.h, 17, 4), 50, 'NOBOOK', 0, 101, ' 도서정보가 없습니다 [ NOBOOK ] ', 'the book before the copies'),
        (substr(d.h, 17, 4), 0, '010020000003', 0, 101, ' 부수를 입력하세요 ', 'no copies before the values'),
        (substr(d.h, 17, 4), 0, '010020000003', 10000000, 101, ' 부수를 확인하세요. ', 'copies out of bounds before the rate'),
        (substr(d.h, 17, 4), 0, '010020000003', 2, 101, ' @율을 확인하세요 (0 ~ 100) ', 'the rate before the line number'),
        (substr(d.h, 17, 4), 0, '010020000003', 2, 50, ' 라인번호를 확인하세요 ', 'the line number last')
    ) c(n, l, g, q, r, e, why);
SELECT is((SELECT count(*)::int FROM dx_trx_dtl WHERE header_id = :'hid')
          + (SELECT count(*)::int FROM dx_ret_dtl WHERE header_id = :'bp'), 4, 'no refused line was stored');
SELECT is(dx_row_delete('dx_trx_dtl', ARRAY['header_id', 'line_num'], ARRAY[:'hid', '0001']), 1, 'a line deleted');
SELECT is((SELECT tot_qty || '/' || tot_amt FROM dx_trx_hdr WHERE header_id = :'hid'), '2/19000', 'totals after a delete');
UPDATE dx_trx_hdr SET tot_qty = 999, tot_amt = 0, comp_yn = 'Y' WHERE header_id = :'hid';
SELECT is((SELECT tot_qty || '/' || tot_amt || '/' || comp_yn FROM dx_trx_hdr WHERE header_id = :'hid'), '2/19000/N',
          'a client cannot write the totals or the status');

-- A confirmed document takes no line writes and cannot be cancelled or deleted.
SELECT is(pg_temp.comp(:'hid', 'Y'), 'OK', 'confirmed');
SELECT throws_like($$INSERT INTO dx_trx_dtl (header_id, pub_code, trx_date, trx_num, line_num, good_code, qty)
                     SELECT header_id, pub_code, trx_date, trx_num, '0009', '010020000001', 1 FROM dx_trx_hdr
                      WHERE header_id = '$$ || :'hid' || $$'$$, '%확정된 전표%', 'line insert on a confirmed slip');
SELECT throws_like($$UPDATE dx_trx_dtl SET qty = 1 WHERE header_id = '$$ || :'hid' || $$'$$, '%확정된 전표%',
                   'line update on a confirmed slip');
SELECT throws_like($$SELECT dx_row_delete('dx_trx_dtl', ARRAY['header_id'], ARRAY['$$ || :'hid' || $$'])$$, '%확정된 전표%',
                   'line delete on a confirmed slip');
SELECT throws_like($$UPDATE dx_trx_hdr SET cancel_yn = 'Y' WHERE header_id = '$$ || :'hid' || $$'$$, '%확정된 전표%',
                   'cancel of a confirmed slip');
SELECT is((SELECT err_msg FROM dx_trx_dtl_imsi_ins2(:'hid', '001002', '20301106', substr(:'hid', 17, 4), 7, '010020000003',
                                                     NULL, 19000, 2, 50, 0, 9500, 'N', 0, NULL, 'VT0001')),
          ' 확정된 전표입니다. 내역을 수정할수 없습니다. ', 'the batch line procedure refuses too');

-- The rate change of a confirmed slip changes amounts and totals, not stock.
SELECT is((SELECT err_msg || ' ' || r_tot_qty || '/' || r_tot_amt FROM dx_trx_dtl_rate_prs(:'hid', '0003', 'VT0001', 65, 0, 'R')),
          'OK 2/24700', 'rate 65 on 19000: unit price 12350');
SELECT is((SELECT sum(amt) FROM io_trx_dtl_all WHERE header_id = :'hid'), -24700::numeric, 'the movement view follows the amount');
SELECT is((SELECT err_msg FROM dx_trx_dtl_rate_prs(:'hid', '0003', 'VT0001', 101, 0, 'R')), ' 출고율을 확인하세요 (0 ~ 100) ',
          'a rate above 100 is refused');
SELECT is(pg_temp.comp(:'hid', 'N'), 'OK', 'taken back');

-- A cancelled document: no lines, no confirmation.
UPDATE dx_trx_dtl SET cancel_yn = 'Y' WHERE header_id = :'hid';
UPDATE dx_trx_hdr SET cancel_yn = 'Y' WHERE header_id = :'hid';
SELECT throws_like($$INSERT INTO dx_trx_dtl (header_id, pub_code, trx_date, trx_num, line_num, good_code, qty)
                     SELECT header_id, pub_code, trx_date, trx_num, '0009', '010020000001', 1 FROM dx_trx_hdr
                      WHERE header_id = '$$ || :'hid' || $$'$$, '%취소된 전표%', 'line insert on a cancelled slip');
SELECT is(pg_temp.comp(:'hid', 'Y'), ' 취소된 전표입니다. ', 'a cancelled slip is not confirmed');
SELECT throws_like($$SELECT dx_row_delete('dx_trx_hdr', ARRAY['header_id'], ARRAY['$$ || :'hid' || $$'])$$, '%내역이 있는 전표%',
                   'a header with lines is cancelled, not deleted');

-- Outbound entry finished ('C'), then confirmed.
SELECT pg_temp.mk_doc('CH', '20301106', '001002', '2', NULL, '[{"g": "010020000001", "p": 20000, "q": 1}]') AS hid2 \gset
SELECT is(pg_temp.comp(:'hid2', 'C') || pg_temp.comp(:'hid2', 'C') || pg_temp.comp(:'hid2', 'Y'),
          'OK 이미 미확정완료된 전표입니다. OK', 'finish once, then confirm');

-- The acting user is the session's; publisher users keep to their publisher and, for inbound,
-- returns and transfers, off the logistics warehouse.
SELECT pg_temp.mk_doc('IB', '20301107', '001002', '1', '2', '[{"g": "010020000001", "p": 20000, "q": 1}]') AS ib1 \gset
SELECT is(pg_temp.comp(:'ib1', 'Y', 'VT0002'), ' 접속한 사용자와 처리 사용자가 다릅니다. ', 'another user ID is refused');
SELECT is(pg_temp.comp(:'hid2', 'N', 'VT0001', '999'), ' 접속한 사용자와 처리 사용자가 다릅니다. ', 'another group is refused');
RESET SESSION AUTHORIZATION;
SET SESSION AUTHORIZATION dxu_hb0001;
SELECT is(pg_temp.comp(:'ib1', 'Y', 'HB0001', '001'), ' 출판사 사용자는 물류창고 작업을 할수 없습니다. ',
          'a publisher user does not confirm a receipt of the logistics warehouse');
SELECT is((SELECT err_msg FROM po_rcv_hdr_imsi_ins('20301107', '001002', NULL, '2', '1', NULL, 'HB0001')),
          ' 출판사 사용자는 물류창고 작업을 할수 없습니다. ', 'nor creates one');
SELECT throws_like($$INSERT INTO dx_rapp_hdr (header_id, pub_code, trx_date, trx_num, in_gb)
                     VALUES ('RP20301107001002' || '0091', '001002', '20301107', '0091', '1')$$,
                   '%물류창고 작업을 할수 없습니다%', 'nor writes a wrapping document of the logistics warehouse');
SELECT is((SELECT err_msg FROM po_rcv_hdr_imsi_ins('20301107', '001003', NULL, '2', '2', NULL, 'HB0001')),
          ' 해당 출판사의 자료를 처리할 권한이 없습니다. ', 'a publisher user works for its own publisher only');
SELECT is((SELECT err_msg FROM po_rcv_hdr_imsi_ins('20301107', '001002', NULL, '6', '2', NULL, 'HB0001')),
          ' 회송입고나 반송입고는 반품에서 처리하시기 바랍니다 ', 'inbound kinds 6 and 7 are returns');
RESET SESSION AUTHORIZATION;

-- Closed period: the procedures refuse whatever the client does.
SET SESSION AUTHORIZATION dxu_vt0001;
SELECT pg_temp.mk_doc('CH', '20301108', '001002', '1', NULL, '[{"g": "010020000001", "p": 20000, "q": 1}]') AS ch1 \gset
SELECT pg_temp.mk_doc('CH', '20301108', '001002', '2', NULL, '[{"g": "010020000001", "p": 20000, "q": 1}]') AS ch2 \gset
SELECT pg_temp.mk_doc('IG', '20301108', '001002', '2', '1', '[{"g": "010020000001", "p": 20000, "q": 1}]') AS ig2 \gset
INSERT INTO dx_mon_closing (period_name, pub_code, status_code) VALUES ('203011', '001002', 'N');
SELECT is((SELECT result FROM closing_chk('20301130', '001002')) || (SELECT result FROM closing_chk('20301201', '001002')),
          'YN', 'the closing check answers per month');
SELECT is(pg_temp.comp(:'ch1', 'Y'), ' 마감된 날짜입니다.. 관리자에게 문의바랍니다 ', 'warehouse 1 outbound: confirmation refused');
SELECT is(pg_temp.comp(:'ch2', 'Y'), 'OK', 'other warehouses of outbound slips are not closed');
SELECT is(pg_temp.comp(:'ig2', 'Y'), ' 마감된 날짜입니다.. 관리자에게 문의바랍니다 ', 'transfers are closed in every warehouse');
SELECT is((SELECT err_msg FROM dx_trx_hdr_imsi_ins('20301109', '001002', '00020001', '01', '1', '1', 'A', '1',
                                                   NULL, NULL, NULL, NULL, NULL, NULL, 'VT0001')),
          ' 마감된 날짜입니다.. 관리자에게 문의바랍니다 ', 'no new slip in a closed month');
SELECT is((SELECT err_msg FROM dx_trx_dtl_imsi_ins2(:'ch1', '001002', '20301108', substr(:'ch1', 17, 4), 5, '010020000003',
                                                     NULL, 19000, 2, 50, 0, 9500, 'N', 0, NULL, 'VT0001')),
          ' 마감된 날짜입니다.. 관리자에게 문의바랍니다 ', 'no new line through the procedure');
SELECT throws_like($$UPDATE dx_trx_dtl SET qty = 5 WHERE header_id = '$$ || :'ch1' || $$'$$, '%마감된 날짜%',
                   'nor written directly');
UPDATE dx_mon_closing SET status_code = 'Y' WHERE period_name = '203011' AND pub_code = '001002';
SELECT is(pg_temp.comp(:'ch1', 'Y'), 'OK', 'reopened month');

-- Numbering: cancelled numbers are not reused; HEADER_ID is kind + date + publisher + number.
SELECT is(dx_next_doc_num('CH', '20301120', '001002'), '0001', 'first slip of a date');
SELECT is((SELECT r_trx_num || ' ' || r_header_id FROM dx_trx_hdr_imsi_ins('20301120', '001002', '00020001', '01', '1', '1', 'A', '2',
                                                   NULL, NULL, NULL, NULL, NULL, NULL, 'VT0001')),
          '0001 CH203011200010020001', 'the header procedure numbers the slip');
SELECT pg_temp.mk_doc('CH', '20301120', '001002', '2', NULL, '[]'), pg_temp.mk_doc('CH', '20301120', '001002', '2', NULL, '[]') \gset
UPDATE dx_trx_hdr SET cancel_yn = 'Y' WHERE header_id = 'CH203011200010020003';
SELECT is(dx_next_doc_num('CH', '20301120', '001002'), '0004', 'a cancelled number counts');
SELECT pg_temp.mk_doc('BP', '20301120', '001002', '2', NULL,
                      '[{"g": "010020000001", "p": 1, "q": 1}, {"g": "010020000001", "p": 1, "q": 1},
                        {"g": "010020000001", "p": 1, "q": 1}, {"g": "010020000001", "p": 1, "q": 1},
                        {"g": "010020000001", "p": 1, "q": 1}]') AS bp \gset
UPDATE dx_ret_dtl SET cancel_yn = 'Y' WHERE header_id = :'bp' AND line_num = '0005';
SELECT is(dx_next_line_num(:'bp'), '0006', 'a cancelled line number counts');
RESET SESSION AUTHORIZATION;

SELECT * FROM finish();
ROLLBACK;
