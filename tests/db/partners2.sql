-- Codes of the group-wide masters and the copies of outbound rates, as the server does them.
BEGIN;
SELECT no_plan();
\ir support/setup.sql

-- Codes: the group's highest serial plus one, whatever gaps lie below it.
INSERT INTO dx_bind_mst (grp_code, bind_code, bind_name) VALUES ('123', '12300003', 'a'), ('123', '12300017', 'b');
SELECT is(fn_new_grp_serial('DX_BIND_MST', '123')::text, '12300018', 'the next bindery after 00017 is 00018');
SELECT is(fn_new_grp_serial('dx_cust_grp', '123')::text, '12300001', 'the first firm-wide partner of a group is 00001');
SELECT is(fn_new_grp_serial('BA_CUST_MST', '001')::text,
          '001' || lpad(((SELECT max(substr(cust_code, 4))::int FROM ba_cust_mst WHERE grp_code = '001') + 1)::text, 5, '0'),
          'representative partners count on from the group''s highest code');
INSERT INTO dx_bind_mst (grp_code, bind_code, bind_name) VALUES ('123', '12399999', 'c');
SELECT throws_ok($$SELECT fn_new_grp_serial('DX_BIND_MST', '123')$$, '23505', NULL,
                 'no sixth digit: a full group is refused as a duplicate');
SELECT throws_ok($$SELECT fn_new_grp_serial('dx_user', '123')$$, '22023', NULL, 'only the three masters have codes');

-- Rates of two partners of 001002: the source has books 1 and 2 (one of them 0), the target books
-- 1 and 3.
DELETE FROM dx_sale_rate WHERE pub_code = '001002' AND cust_code IN ('00020006', '00020007');
DELETE FROM dx_sale_rate WHERE pub_code = '001002' AND good_code IN ('010020000011', '010020000012', '010020000013');
INSERT INTO dx_sale_rate (pub_code, cust_code, good_code, out_rate, cre_emp, mod_emp) VALUES
    ('001002', '00020006', '010020000011', 60, 'ADMIN', 'ADMIN'),
    ('001002', '00020006', '010020000012', 0, 'ADMIN', 'ADMIN'),
    ('001002', '00020007', '010020000011', 70, 'ADMIN', 'ADMIN'),
    ('001002', '00020007', '010020000013', 50, 'ADMIN', 'ADMIN'),
    ('001003', '00020006', '010020000011', 99, 'ADMIN', 'ADMIN');

CREATE FUNCTION pg_temp.rates(p_cust text) RETURNS text LANGUAGE sql AS $$
    SELECT string_agg(right(good_code, 2) || '=' || out_rate::float8, ',' ORDER BY good_code)
      FROM dx_sale_rate WHERE pub_code = '001002' AND cust_code = p_cust
$$;
CREATE FUNCTION pg_temp.good_rates(p_good text) RETURNS text LANGUAGE sql AS $$
    SELECT string_agg(right(cust_code, 2) || '=' || out_rate::float8, ',' ORDER BY cust_code)
      FROM dx_sale_rate WHERE pub_code = '001002' AND good_code = p_good
$$;

SET SESSION AUTHORIZATION dxu_vt0001;
SELECT is((SELECT err_msg::text FROM dx_sale_rate_cust_copy('001002', '00020007', '00020007', 'VT0001')),
          ' 복사할 거래처와 현재 거래처가 동일합니다 ', 'a partner is not copied onto itself');
SELECT is((SELECT err_msg::text FROM dx_sale_rate_cust_copy('001002', '00020007', '00020006', 'ADMIN')),
          '출고율을 복사할 권한이 없습니다', 'the copy is written under the session''s own user only');
SELECT is(pg_temp.rates('00020007'), '11=70,13=50', 'refusals change nothing');
SELECT is((SELECT err_msg::text FROM dx_sale_rate_cust_copy('001002', '00020007', '00020006', 'VT0001')), 'OK',
          'partner copy runs');
SELECT is(pg_temp.rates('00020007'), '11=60,12=0,13=50',
          'the source''s rates replace and extend the target''s, a 0 included; the target''s others stay');
SELECT is(pg_temp.rates('00020006'), '11=60,12=0', 'the source is unchanged');
SELECT is((SELECT string_agg(DISTINCT mod_emp, ',') FROM dx_sale_rate
            WHERE pub_code = '001002' AND cust_code = '00020007' AND good_code IN ('010020000011', '010020000012')),
          'VT0001'::text, 'copied rows carry the user');
SELECT is((SELECT out_rate::float8 FROM dx_sale_rate WHERE pub_code = '001003' AND cust_code = '00020007'
             AND good_code = '010020000011'), NULL, 'another publisher''s rates are not copied');

SELECT is((SELECT err_msg::text FROM dx_sale_rate_good_copy('001002', '010020000013', '010020000013', 'VT0001')),
          ' 복사할 도서와 현재 도서가 동일합니다 ', 'a book is not copied onto itself');
SELECT is((SELECT err_msg::text FROM dx_sale_rate_good_copy('001002', '010020000013', '010020000011', 'VT0001')), 'OK',
          'book copy runs');
SELECT is(pg_temp.good_rates('010020000013'), '06=60,07=60', 'every partner''s rate of the source book');
RESET SESSION AUTHORIZATION;

-- A publisher's user copies within its own publisher only.
SET SESSION AUTHORIZATION dxu_hb0001;
SELECT is((SELECT err_msg::text FROM dx_sale_rate_cust_copy('001003', '00020008', '00020006', 'HB0001')),
          ' 해당 출판사의 자료를 처리할 권한이 없습니다. ', 'the call for another publisher is refused as such');
RESET SESSION AUTHORIZATION;
SELECT is((SELECT count(*)::int FROM dx_sale_rate WHERE pub_code = '001003' AND cust_code = '00020008'
             AND good_code = '010020000011'), 0, 'but copies none of its rates');

SELECT * FROM finish();
ROLLBACK;
