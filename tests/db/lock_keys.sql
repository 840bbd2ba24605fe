-- Lock keys and number claims: every text gives a key of its own (digits by value and length,
-- any other text through its row), in a space of its own; a claim takes the first serial above
-- the top and keeps it for its transaction; the code lists and menu levels are the only things
-- numbered within a scope.
BEGIN;
SELECT no_plan();
\ir support/setup.sql

SELECT is((SELECT count(DISTINCT k) FROM unnest(ARRAY[
               dx_lock_key(11, '1'), dx_lock_key(11, '01'), dx_lock_key(11, '001'), dx_lock_key(12, '1'),
               dx_lock_key(11, '999999999999999'), dx_lock_key(11, '1000000000000000'), dx_lock_key(11, 'a'),
               dx_lock_key(12, 'a'), dx_lock_key(11, ''), dx_lock_key(11, dx_lock_text('001', '2')),
               dx_lock_key(11, dx_lock_text('0010', '')), dx_lock_key(11, dx_lock_text(NULL, '2'))]) k),
          12::bigint, 'twelve texts and spaces, twelve keys');
SELECT is(dx_lock_key(11, 'a'), dx_lock_key(11, 'a'), 'a text keeps its key');
SELECT is(dx_lock_key(127, '999999999999999') > 0 AND dx_lock_key(1, '1') > 7400, true,
          'keys are positive and clear of small numbered locks');
SELECT is(dx_lock_codes(22, ARRAY['001002', '20390101'], ARRAY[6, 8]), dx_lock_key(22, '00100220390101'),
          'codes of their width run together');
SELECT isnt(dx_lock_codes(22, ARRAY['00100', '220390101'], ARRAY[6, 8]),
            dx_lock_codes(22, ARRAY['001002', '20390101'], ARRAY[6, 8]), 'codes off their width are a text of their own');
SELECT is(ARRAY[dx_lock_day('19000101'), dx_lock_day('20330612'), dx_lock_day('20261332'), dx_lock_day('21740101'),
                dx_lock_day(NULL)],
          ARRAY['00000', '48740', NULL, NULL, NULL], 'day numbers of real dates only');
SELECT throws_ok($$SELECT dx_lock_key(0, '1')$$, '22023', NULL, 'no key outside the spaces');
SELECT throws_ok($$SELECT dx_number_claim(11, '001|1', 0, 1, 99999)$$, '22023', NULL, 'a claim scope is digits');

-- Claims in one transaction: the next above the top, the same again while it is held by us, a
-- run of several, none past the end.
SELECT is(ARRAY[dx_number_claim(11, '90148740', 0, 1, 99999), dx_number_claim(11, '90148740', 0, 1, 99999),
                dx_number_claim(11, '90148740', 7, 3, 99999), dx_number_claim(11, '90148740', 99998, 2, 99999)],
          ARRAY[1, 1, 8, NULL], 'claims');

-- What is numbered within a scope.
SELECT lives_ok($$SELECT dx_number_lock('dx_etc_mst', '001002', 'BOOK_CLASS')$$, 'a code list is numbered');
SELECT throws_ok($$SELECT dx_number_lock('dx_etc_mst', '001002', '001002^BOOK_CLASS')$$, '22023', NULL,
                 'any other text is refused');
SELECT throws_ok($$SELECT dx_number_lock('dx_good_mst', '001002', 'x')$$, '22023', NULL,
                 'books are numbered by publisher alone');
SELECT throws_ok($$SELECT dx_number_lock('dx_menu_mst', NULL, '10')$$, '22023', NULL, 'a menu level is one digit');

-- Consignment numbers and count entries of one transaction follow each other; a run of the
-- parcel numbers claims as many as it asks.
SET SESSION AUTHORIZATION dxu_vt0001;
SELECT is(fn_new_deli_no('001', '20330615', 3), '20330615-00001', 'a run starts after the top');
INSERT INTO dx_delivery_tbl (grp_code, deli_ymd, deli_tocode) VALUES ('001', '20330615', '001002');
SELECT is(fn_new_deli_no('001', '20330615'), '20330615-00002', 'and the next follows the row written');
SELECT throws_ok($$SELECT fn_new_deli_no('001', '20330231')$$, '22023', NULL, 'a date that is none is refused');
RESET SESSION AUTHORIZATION;
SELECT * FROM finish();
ROLLBACK;
