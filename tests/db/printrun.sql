-- The statement print run's server steps: the status ladder of a confirmed slip (printed,
-- statement confirmed or cancelled by hand, inspected) with its guards, the print count kept by
-- the server, the per-user queue and its history, and the batch inspection's range and columns.
BEGIN;
SELECT no_plan();
\ir support/setup.sql

CREATE FUNCTION pg_temp.jip(p_header_id text, p_jip_yn text) RETURNS text LANGUAGE sql AS $$
    SELECT err_msg::text FROM dx_trx_hdr_jip_set(p_header_id, p_jip_yn)
$$;
CREATE FUNCTION pg_temp.state(p_header_id text) RETURNS text LANGUAGE sql AS $$
    SELECT jip_yn || end_yn || prt_cnt || '/' || lump || deli_boxnum3 FROM dx_trx_hdr WHERE header_id = p_header_id
$$;
GRANT EXECUTE ON ALL FUNCTIONS IN SCHEMA pg_temp TO PUBLIC;

SET SESSION AUTHORIZATION dxu_vt0001;

SELECT pg_temp.mk_doc('CH', '20330405', '001002', '1', NULL, '[{"g": "010020000001", "p": 20000, "q": 2}]') AS s1 \gset
SELECT pg_temp.mk_doc('CH', '20330405', '001002', '1', NULL, '[{"g": "010020000002", "p": 32000, "q": 1}]') AS open1 \gset
SELECT is(pg_temp.comp(:'s1', 'Y'), 'OK', 'slip confirmed');
SELECT is((SELECT jip_yn || end_yn || prt_cnt FROM dx_trx_hdr WHERE header_id = :'s1'), 'NN0', 'a confirmed slip starts unprinted');

-- The ladder, step by step, each refusal leaving the slip as it was (one statement each, so
-- that every step sees the one before).
SELECT is(pg_temp.jip(:'s1', 'N'), ' 명세서 미출력된 전표입니다', 'cancelling the statement of an unprinted slip is refused');
SELECT is(dx_trx_hdr_printed(:'s1', false), 1::numeric, 'the first print counts 1');
SELECT is(dx_trx_hdr_printed(:'s1', false), 2::numeric, 'a reprint counts 2');
SELECT is(pg_temp.jip(:'s1', 'Y'), ' 명세서 처리된 전표입니다', 'confirming a printed statement is refused');
SELECT is(pg_temp.jip(:'s1', 'N'), 'OK', 'the statement is cancelled');
SELECT is(pg_temp.state(:'s1'), 'NN2/00', 'cancelling keeps the print count');
SELECT is(pg_temp.jip(:'s1', 'Y'), 'OK', 'the statement is confirmed by hand');
SELECT is((SELECT err_msg::text FROM dx_trx_hdr_check(:'s1', 'Y', 2, 0, 0, 1, 0, 'VT0001')), 'OK', 'the slip is inspected');
SELECT is(pg_temp.jip(:'s1', 'N'), ' 검수완료된 전표입니다. 명세서 취소할수 없습니다', 'an inspected slip keeps its statement');
SELECT is(pg_temp.jip(:'s1', 'Y'), ' 검수완료된 전표입니다. 명세서 확정할수 없습니다', 'an inspected slip cannot be confirmed again');
SELECT is(pg_temp.state(:'s1'), 'YY2/21', 'printed and inspected with its lumps and boxes');
SELECT is((SELECT err_msg::text FROM dx_trx_hdr_end_cancel(:'s1', 'VT0001')), 'OK', 'the inspection is taken back');
SELECT is((SELECT err_msg::text FROM dx_trx_hdr_end_cancel(:'s1', 'VT0001')), ' 검수 미완료된 전표입니다',
          'an uninspected slip has no inspection to take back');
SELECT is(pg_temp.state(:'s1'), 'YN2/01', 'back to printed, uninspected');
SELECT is(pg_temp.jip(:'open1', 'Y'), ' 데이타가 없습니다', 'an unconfirmed slip has no statement');
SELECT is(dx_trx_hdr_printed(:'open1', true), NULL, 'an unconfirmed slip is not recorded as printed');
SELECT is(pg_temp.jip(:'s1', 'X'), ' 처리구분이 올바르지 않습니다. ', 'an unknown state is refused');
SELECT is((SELECT count(*) FROM print_slip WHERE header_id = :'open1'), 0::bigint, 'nothing queued for the unconfirmed slip');

-- A single reprint counts without marking the slip printed again: after a cancelled statement the
-- slip stays due in the next run, which marks it.
SELECT pg_temp.mk_doc('CH', '20330405', '001002', '1', NULL, '[{"g": "010020000001", "p": 20000, "q": 1}]') AS s2 \gset
SELECT is(pg_temp.comp(:'s2', 'Y'), 'OK', 'second slip confirmed');
SELECT is(dx_trx_hdr_printed(:'s2', false), 1::numeric, 'its first single print');
SELECT is(pg_temp.jip(:'s2', 'N'), 'OK', 'its statement is cancelled');
SELECT is(dx_trx_hdr_printed(:'s2', false), 2::numeric, 'a single reprint counts');
SELECT is((SELECT jip_yn || prt_cnt FROM dx_trx_hdr WHERE header_id = :'s2'), 'N2', 'and leaves it unprinted');
SELECT is(dx_trx_hdr_printed(:'s2', true), 3::numeric, 'a queued print counts');
SELECT is((SELECT jip_yn || prt_cnt FROM dx_trx_hdr WHERE header_id = :'s2'), 'Y3', 'and marks it printed');

-- The queue: a queued print joins the user's queue once; a new run moves it to the history.
SELECT lives_ok($$ SELECT dx_print_queue_reset() $$, 'a run starts on an empty queue');
SELECT is(dx_trx_hdr_printed(:'s1', true)::text, '3', 'a queued print counts too');
SELECT is(dx_trx_hdr_printed(:'s1', true)::text, '4', 'a second queued print of the slip');
SELECT is((SELECT count(*) FROM print_slip WHERE emp_no = 'VT0001' AND header_id = :'s1'), 1::bigint,
          'the slip stands once in the queue');
SELECT is(dx_print_queue_reset(), 1, 'the next run moves the queue out');
SELECT is((SELECT count(*) FROM print_slip WHERE emp_no = 'VT0001'), 0::bigint, 'the queue is empty');
SELECT is((SELECT count(*) FROM print_slip_temp WHERE emp_no = 'VT0001' AND header_id = :'s1'
                                                AND prt_date >= cre_date), 1::bigint,
          'the history holds the row with the time it moved');
SELECT is(dx_print_queue_reset(), 0, 'an empty queue moves nothing');
RESET SESSION AUTHORIZATION;
INSERT INTO print_slip (emp_no, header_id, cre_date) VALUES ('VT0002', :'s1', LOCALTIMESTAMP(0));
SET SESSION AUTHORIZATION dxu_vt0001;
SELECT is(dx_print_queue_reset(), 0, 'another user''s queue is not this user''s to move');
RESET SESSION AUTHORIZATION;
SELECT is((SELECT count(*) FROM print_slip WHERE emp_no = 'VT0002'), 1::bigint, 'and stays where it was');
SET SESSION AUTHORIZATION dxu_vt0001;

-- The batch inspection: only confirmed, unprinted, uninspected, live slips of the logistics
-- warehouse in the range, and only the box column of the chosen size.
SELECT pg_temp.mk_doc('CH', '20330406', '001002', '1', NULL, '[{"g": "010020000001", "p": 20000, "q": 1}]') AS b1 \gset
SELECT pg_temp.mk_doc('CH', '20330406', '001002', '1', NULL, '[{"g": "010020000001", "p": 20000, "q": 1}]') AS b2 \gset
SELECT pg_temp.mk_doc('CH', '20330406', '001002', '1', NULL, '[{"g": "010020000001", "p": 20000, "q": 1}]') AS b3 \gset
SELECT pg_temp.mk_doc('CH', '20330406', '001002', '1', NULL, '[{"g": "010020000001", "p": 20000, "q": 1}]') AS b4 \gset
SELECT pg_temp.mk_doc('CH', '20330406', '001002', '1', NULL, '[{"g": "010020000001", "p": 20000, "q": 1}]') AS b5 \gset
SELECT is(pg_temp.comp(h, 'Y'), 'OK', 'batch slip confirmed') FROM unnest(ARRAY[:'b1', :'b2', :'b3', :'b5']) h;
SELECT is(dx_trx_hdr_printed(:'b2', false)::text, '1', 'one slip of the range is printed');
SELECT is((SELECT err_msg FROM dx_trx_hdr_check(:'b3', 'Y', 1, 0, 0, 0, 0, 'VT0001')), 'OK', 'one is inspected');
UPDATE dx_trx_hdr SET deli_boxnum2 = 3, deli_boxnum4 = 2 WHERE header_id = :'b1';
SELECT is(dx_trx_hdr_batch_end('001002', '20330406', '1', '4', '20330407', 1), 1,
          'only the confirmed, unprinted, uninspected slip within the numbers is inspected');
SELECT is((SELECT jip_yn || end_yn || lump || end_date || deli_boxnum1 || deli_boxnum2 || deli_boxnum3 || deli_boxnum4
                  || rcv_date FROM dx_trx_hdr WHERE header_id = :'b1'),
          'YY1203304071302' || dx_admin_user_id(), 'printed, inspected, one lump, one large box, the others kept');
SELECT is((SELECT string_agg(end_yn, '' ORDER BY trx_num) FROM dx_trx_hdr
            WHERE header_id IN (:'b2', :'b3', :'b4', :'b5')), 'NYNN', 'the others are left alone');
SELECT throws_ok($$ SELECT dx_trx_hdr_batch_end('001002', '20330406', '1', '9', '20330407', 5) $$, '23514', NULL,
                 'an unknown box size is refused');

SELECT * FROM finish();
ROLLBACK;
