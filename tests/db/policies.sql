-- The row policies read the session's user, group and publisher once per statement, whatever the
-- planner knows of the tables: every call of a session function in a policy is a subquery of its
-- own (an InitPlan), and a staff and a publisher query over many rows count the calls before and
-- after ANALYZE.
BEGIN;
SELECT no_plan();
\ir support/setup.sql

SELECT is((SELECT string_agg(tablename || '.' || policyname, ', ' ORDER BY tablename, policyname)
             FROM pg_policies
            WHERE schemaname = 'public'
              AND regexp_replace(COALESCE(qual, '') || ' ' || COALESCE(with_check, ''),
                                 '\(\s*SELECT (dx_session_\w+)\(\) AS \1\)', '', 'g') ~ 'dx_session_'),
          NULL, 'no policy calls a session function outside a subquery of its own');
SELECT is((SELECT string_agg(DISTINCT f[1], ', ')
             FROM pg_policies,
                  regexp_matches(COALESCE(qual, '') || ' ' || COALESCE(with_check, ''), '(\w+)\(', 'g') f
            WHERE schemaname = 'public'
              AND f[1] NOT IN ('dx_session_user_id', 'dx_session_grp_code', 'dx_session_pub_code',
                               'dx_session_auth_gub', 'dx_menu_allowed')
              -- The bills' update check of the row's month against a run in steps: on the updated
              -- rows only (the client changes one bill a statement), never on a read.
              AND NOT (f[1] = 'dx_bill_edit_free' AND cmd = 'UPDATE')),
          NULL, 'no policy calls another function of its own per row');

-- Many publishers of the staff's group and of another, each with slips and lines.
INSERT INTO dx_pub_mst (pub_code, grp_code, pub_name)
SELECT '9' || lpad(n::text, 5, '0'), CASE WHEN n % 3 = 0 THEN '009' ELSE '001' END, 'P' || n
  FROM generate_series(1, 300) n;
INSERT INTO dx_trx_hdr (header_id, pub_code, trx_date, trx_num, in_gb, cancel_yn, comp_yn)
SELECT 'CH20260101' || p.pub_code || lpad(k::text, 4, '0'), p.pub_code, '20260101', lpad(k::text, 4, '0'), '1', 'N', 'N'
  FROM dx_pub_mst p CROSS JOIN generate_series(1, 4) k WHERE p.pub_code LIKE '9%';
INSERT INTO dx_trx_dtl (header_id, pub_code, trx_date, trx_num, line_num, good_code, price, qty)
SELECT h.header_id, h.pub_code, h.trx_date, h.trx_num, lpad(l::text, 4, '0'), 'G1', 1000, 1
  FROM dx_trx_hdr h CROSS JOIN generate_series(1, 3) l WHERE h.pub_code LIKE '9%';
UPDATE dx_user SET pub_code = '900001' WHERE user_id = 'HB0002';
INSERT INTO dx_stock_bal (loc_gu, pub_code, good_code, price, qty_a, qty_b, qty_c, qty_d)
SELECT '1', p.pub_code, 'G' || k, 1000, 1, 0, 0, 0
  FROM dx_pub_mst p CROSS JOIN generate_series(1, 3) k WHERE p.pub_code LIKE '9%';

-- Calls of the session functions while a query runs, and whether its plan reads them in an
-- InitPlan; as the session's role.
CREATE FUNCTION pg_temp.session_calls(p_sql text) RETURNS TABLE (calls bigint, rows bigint, initplan boolean)
    LANGUAGE plpgsql AS $$
DECLARE
    before bigint;
    plan text := '';
    l text;
BEGIN
    SELECT COALESCE(sum(s.calls), 0) INTO before FROM pg_stat_xact_user_functions s
     WHERE s.funcname IN ('dx_session_user_id', 'dx_session_grp_code', 'dx_session_pub_code');
    EXECUTE p_sql INTO rows;
    SELECT COALESCE(sum(s.calls), 0) - before INTO calls FROM pg_stat_xact_user_functions s
     WHERE s.funcname IN ('dx_session_user_id', 'dx_session_grp_code', 'dx_session_pub_code');
    FOR l IN EXECUTE 'EXPLAIN (COSTS OFF) ' || p_sql LOOP
        plan := plan || l || E'\n';
    END LOOP;
    initplan := plan ~ 'InitPlan';
    RETURN NEXT;
END;
$$;
GRANT EXECUTE ON FUNCTION pg_temp.session_calls(text) TO PUBLIC;
SET track_functions = 'all';

-- A staff list over two guarded tables, the balances, and a publisher's own slips. Each guarded
-- table reads its session function and the publishers' own policy once, each with the user lookup
-- inside: at most four calls a table, where per row they would be hundreds.
CREATE TABLE pg_temp.cases (who text, q text, rows bigint, tables int);
GRANT ALL ON pg_temp.cases TO PUBLIC;
INSERT INTO pg_temp.cases VALUES
    ('dxu_vt0003', 'SELECT count(*) FROM dx_trx_hdr h JOIN dx_trx_dtl d ON d.header_id = h.header_id WHERE h.pub_code LIKE ''9%''', 2400, 2),
    ('dxu_vt0003', 'SELECT count(*) FROM dx_stock_bal WHERE pub_code LIKE ''9%''', 600, 1),
    ('dxu_hb0002', 'SELECT count(*) FROM dx_trx_dtl WHERE qty > 0', 12, 1),
    ('dxu_hb0002', 'SELECT count(*) FROM dx_trx_hdr h JOIN dx_trx_dtl d ON d.header_id = h.header_id', 12, 2);

CREATE FUNCTION pg_temp.check_cases(p_when text) RETURNS SETOF text
    LANGUAGE plpgsql AS $$
DECLARE
    c record;
    r record;
BEGIN
    FOR c IN SELECT * FROM pg_temp.cases LOOP
        EXECUTE format('SET SESSION AUTHORIZATION %I', c.who);
        SELECT * INTO r FROM pg_temp.session_calls(c.q);
        RESET SESSION AUTHORIZATION;
        RETURN NEXT is(r.rows, c.rows, c.who || ' ' || p_when || ': rows of ' || c.q);
        RETURN NEXT cmp_ok(r.calls, '<=', 4::bigint * c.tables, c.who || ' ' || p_when || ': session calls of ' || c.q);
        RETURN NEXT ok(r.initplan, c.who || ' ' || p_when || ': InitPlan in the plan of ' || c.q);
    END LOOP;
END;
$$;

-- As if the tables had never been analyzed.
DELETE FROM pg_statistic WHERE starelid IN ('dx_pub_mst'::regclass, 'dx_user'::regclass, 'dx_trx_hdr'::regclass,
                                            'dx_trx_dtl'::regclass, 'dx_stock_bal'::regclass);
UPDATE pg_class SET reltuples = -1, relpages = 0
 WHERE oid IN ('dx_pub_mst'::regclass, 'dx_user'::regclass, 'dx_trx_hdr'::regclass, 'dx_trx_dtl'::regclass,
               'dx_stock_bal'::regclass);
SELECT * FROM pg_temp.check_cases('without statistics');
ANALYZE dx_pub_mst, dx_user, dx_trx_hdr, dx_trx_dtl, dx_stock_bal;
SELECT * FROM pg_temp.check_cases('after ANALYZE');

-- The session's actor and a family's names: one row for a user and for any other login (all
-- NULL there), since procedures read them with SELECT ... INTO and in scalar subqueries.
CREATE TABLE pg_temp.actors (who text, want text);
GRANT ALL ON pg_temp.actors TO PUBLIC;
INSERT INTO pg_temp.actors
SELECT r, (SELECT u.user_id || '/' || COALESCE(u.pub_code, '-') || '/' || COALESCE(p.grp_code, '-') || '/' ||
                  COALESCE(p.dist_yn, 'N')
             FROM dx_user u LEFT JOIN dx_pub_mst p ON p.pub_code = u.pub_code
            WHERE 'dxu_' || lower(u.user_id) = r)
  FROM unnest(ARRAY['dxu_vt0003', 'dxu_hb0002']) r;
SET SESSION AUTHORIZATION dxu_vt0003;
INSERT INTO pg_temp.actors SELECT 'dxu_vt0003 got', a.user_id || '/' || COALESCE(a.pub_code, '-') || '/' ||
       COALESCE(a.grp_code, '-') || '/' || a.dist_yn FROM dx_session_actor() a;
RESET SESSION AUTHORIZATION;
SET SESSION AUTHORIZATION dxu_hb0002;
INSERT INTO pg_temp.actors SELECT 'dxu_hb0002 got', a.user_id || '/' || COALESCE(a.pub_code, '-') || '/' ||
       COALESCE(a.grp_code, '-') || '/' || a.dist_yn FROM dx_session_actor() a;
RESET SESSION AUTHORIZATION;
SELECT is((SELECT want FROM pg_temp.actors WHERE who = r || ' got'), (SELECT want FROM pg_temp.actors WHERE who = r),
          'the session actor of ' || r)
  FROM unnest(ARRAY['dxu_vt0003', 'dxu_hb0002']) r;
SELECT is((SELECT count(*) || ':' || count(a.user_id) || count(a.grp_code) || count(a.dist_yn) FROM dx_session_actor() a),
          '1:000', 'another login has one actor row, all NULL');
SELECT is((SELECT f.hdr_table || ' ' || f.dtl_table || ' ' || f.date_col FROM dx_doc_family('bp') f),
          'dx_ret_hdr dx_ret_dtl ret_date', 'a family by its kind in either case');
SELECT is((SELECT count(*) || ':' || count(f.hdr_table) FROM dx_doc_family('XX') f), '1:0',
          'a kind that is no family has one row, all NULL');

SELECT * FROM finish();
ROLLBACK;
