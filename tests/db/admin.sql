-- Administration: menu numbering and moves, the groups' rights rows and their copy, group codes,
-- and the guards on user IDs and authority-group codes.
BEGIN;
SELECT no_plan();
\ir support/setup.sql

-- A small tree: group A (level 1) > group B (level 2) > entry C (level 3, executable).
INSERT INTO dx_menu_mst (menu_tag, menu_name, menu_levl, menu_grp, exec_usyn, menu_class, menu_sort)
VALUES ('19001', 'A', '1', '00000', 'N', NULL, 90), ('29001', 'B', '2', '19001', 'N', NULL, 1),
       ('30001', 'C', '3', '29001', 'Y', 'PAP0060F', 1);

SET SESSION AUTHORIZATION dxu_admin;
SELECT is(dx_menu_new_tag('4'), '40001', 'the first entry of a new level');
INSERT INTO dx_menu_mst (menu_tag, menu_name, menu_levl, menu_grp, exec_usyn, menu_class, menu_sort)
VALUES (dx_menu_new_tag('4'), 'D', '4', '30001', 'N', NULL, 1);
SELECT is(dx_menu_new_tag('4'), '40002', 'the next entry of the level, under any parent');
DELETE FROM dx_menu_mst WHERE menu_tag = '40001';
SELECT is(dx_menu_new_tag('2'), (SELECT '2' || lpad((max(substr(menu_tag, 2)::int) + 1)::text, 4, '0')
                                   FROM dx_menu_mst WHERE menu_tag LIKE '2%')::varchar, 'counted across the whole level');
SELECT is(dx_menu_new_tag('0'), NULL::varchar, 'no new root');
SELECT is(dx_menu_new_tag('X'), NULL::varchar, 'a level is one digit');

-- Refused moves change nothing.
SELECT results_eq($$SELECT m FROM (VALUES
        ((SELECT err_msg FROM dx_menu_mst_change('19001', '19001'))),
        ((SELECT err_msg FROM dx_menu_mst_change('19001', '29001'))),
        ((SELECT err_msg FROM dx_menu_mst_change('29001', '20001'))),
        ((SELECT err_msg FROM dx_menu_mst_change('00000', '19001'))),
        ((SELECT err_msg FROM dx_menu_mst_change('29001', '99999'))),
        ((SELECT err_msg FROM dx_menu_mst_change('98765', '19001')))) v(m)$$,
    $$VALUES (' 자기 자신이나 하위메뉴 아래로는 이동할수 없습니다. '::varchar),
             (' 자기 자신이나 하위메뉴 아래로는 이동할수 없습니다. '), ('상위메뉴 [비밀번호변경] 실행메뉴입니다 메뉴수정불가..'),
             (' 최상위 메뉴는 이동할수 없습니다. '), (' 상위메뉴 [99999] 가 없습니다. '), (' 메뉴 [98765] 가 없습니다. ')$$,
    'onto itself, onto a descendant, onto an executable entry, the root, unknown parent or entry');
SELECT is((SELECT string_agg(menu_tag || menu_levl || menu_grp, ',' ORDER BY menu_tag) FROM dx_menu_mst
            WHERE menu_tag IN ('19001', '29001', '30001')), '19001100000,29001219001,30001329001', 'tree unchanged');

-- B moves to the top level: its subtree follows, tags stay.
SELECT is((SELECT err_msg FROM dx_menu_mst_change('29001', '00000')), 'OK', 'a group moves under the root');
SELECT is((SELECT string_agg(menu_tag || menu_levl || menu_grp, ',' ORDER BY menu_tag) FROM dx_menu_mst
            WHERE menu_tag IN ('19001', '29001', '30001')), '19001100000,29001100000,30001229001',
          'levels of the moved subtree follow, tags stay');
SELECT is((SELECT mod_emp FROM dx_menu_mst WHERE menu_tag = '29001'), 'ADMIN', 'the mover is the session''s user');
-- C keeps its tag at level 2: the level-3 serials still count it.
SELECT is(dx_menu_new_tag('3'), '30002', 'a moved entry''s serial is never handed out again');
SELECT is((SELECT err_msg FROM dx_menu_mst_change('29001', '19001')), 'OK', 'and back under A');
SELECT is((SELECT string_agg(menu_levl, '' ORDER BY menu_tag) FROM dx_menu_mst
            WHERE menu_tag IN ('29001', '30001')), '23', 'levels back as before');
RESET SESSION AUTHORIZATION;

-- A move that would take a subtree below level 9 is refused.
INSERT INTO dx_menu_mst (menu_tag, menu_name, menu_levl, menu_grp, exec_usyn, menu_sort)
VALUES ('49001', 'L4', '4', '29001', 'N', 1), ('59001', 'L5', '5', '49001', 'N', 1), ('69001', 'L6', '6', '59001', 'N', 1),
       ('79001', 'L7', '7', '69001', 'N', 1), ('89001', 'L8', '8', '79001', 'N', 1), ('99001', 'L9', '9', '89001', 'N', 1),
       ('18001', 'E', '1', '00000', 'N', 1), ('28001', 'F', '2', '18001', 'N', 1), ('38001', 'G', '3', '28001', 'N', 1);
SET SESSION AUTHORIZATION dxu_admin;
SELECT is((SELECT err_msg FROM dx_menu_mst_change('29001', '38001')), ' 메뉴 단계가 9단계를 넘습니다. 이동할수 없습니다. ',
          'no level beyond 9');
SELECT is((SELECT menu_grp FROM dx_menu_mst WHERE menu_tag = '29001'), '19001', 'and nothing moved');
RESET SESSION AUTHORIZATION;

-- Anybody else: refused, whatever the procedure is called through.
SET SESSION AUTHORIZATION dxu_vt0001;
SELECT throws_ok($$SELECT * FROM dx_menu_mst_change('29001', '00000')$$, '42501', NULL, 'staff cannot move entries');
SELECT throws_ok($$SELECT * FROM dx_role_user_sp01('03', '20002', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'N', 'VT0001')$$,
                 '42501', NULL, 'staff cannot write a group''s rights through the procedure');
SELECT is_empty($$UPDATE dx_role_user SET resp_delete = 'N' WHERE emp_no = '01' RETURNING 1$$,
                'nor directly: no group row is there to change');
SELECT throws_ok($$INSERT INTO dx_role_user (emp_no, menu_tag, resp_show) VALUES ('03', '20001', 'Y')$$, '42501', NULL,
                 'nor add a row for a group');
SELECT throws_ok($$SELECT * FROM dx_role_emp_copy('01', '03', 'VT0001')$$, '42501', NULL, 'nor copy rights');
RESET SESSION AUTHORIZATION;
SELECT is((SELECT resp_delete FROM dx_role_user WHERE emp_no = '01' AND menu_tag = '20002'), 'Y', 'rights as they were');

-- Rights rows: a new group has none; one save makes exactly one row; MOD_EMP is the session's.
INSERT INTO dx_lookups (type_code, lookup_code, lookup_name, use_yn) VALUES ('AUTH_GUB', '04', '시험그룹', 'Y');
SET SESSION AUTHORIZATION dxu_admin;
SELECT is((SELECT count(*)::int FROM dx_role_user WHERE emp_no = '04'), 0, 'a new group has no rights rows');
SELECT is((SELECT err_msg FROM dx_role_user_sp01('04', '20002', 'Y', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'SOMEONE')),
          'OK', 'one flag saved');
SELECT is((SELECT string_agg(resp_show || resp_append || resp_edit || resp_delete || resp_print || resp_all || resp_bnch
                             || resp_hot || resp_filter || mod_emp, ',') FROM dx_role_user WHERE emp_no = '04'),
          'YNNNNNNNNADMIN', 'exactly one row, the acting user from the session');
SELECT is((SELECT err_msg FROM dx_role_user_sp01('04', '20002', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'N', 'ADMIN')),
          'OK', 'changed again');
SELECT is((SELECT count(*)::int FROM dx_role_user WHERE emp_no = '04' AND resp_delete = 'Y'), 1, 'the row updated, not doubled');
SELECT results_eq($$SELECT m FROM (VALUES
        ((SELECT err_msg FROM dx_role_user_sp01('VT0003', '20002', 'Y', 'N', 'N', 'N', 'N', 'N', 'N', 'Y', 'ADMIN'))),
        ((SELECT err_msg FROM dx_role_user_sp01('04', '77777', 'Y', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'ADMIN'))),
        ((SELECT err_msg FROM dx_role_user_sp01('04', '20002', 'X', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'ADMIN'))),
        ((SELECT err_msg FROM dx_role_user_sp01('04', '20002', NULL, 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'ADMIN')))) v(m)$$,
    $$VALUES (' 권한그룹 [VT0003] 이 없습니다. '::varchar), (' 메뉴 [77777] 가 없습니다. '), (' 권한은 Y 나 N 이어야 합니다. '),
             (' 권한은 Y 나 N 이어야 합니다. ')$$,
    'a user''s favourites, an unknown entry and a flag other than Y or N are refused');
SELECT is((SELECT err_msg FROM mobile_role_emp_sp01('04', '20002', 'Y', 'Y', 'N', 'N', 'N', 'N', 'N', 'N', 'ADMIN')),
          'OK', 'a handheld rights row');
SELECT is((SELECT resp_show || resp_append || mod_emp FROM mobile_role_emp WHERE emp_no = '04' AND menu_tag = '20002'),
          'YYADMIN', 'kept in the handheld table');

-- The copy replaces the target's rows with the source's.
SELECT is((SELECT err_msg FROM dx_role_emp_copy('03', '04', 'ADMIN')), 'OK', 'rights copied');
SELECT results_eq($$SELECT menu_tag, resp_show, resp_append, resp_edit, resp_delete, resp_print, resp_all, resp_bnch, resp_hot
                      FROM dx_role_user WHERE emp_no = '04' ORDER BY menu_tag$$,
                  $$SELECT menu_tag, resp_show, resp_append, resp_edit, resp_delete, resp_print, resp_all, resp_bnch, resp_hot
                      FROM dx_role_user WHERE emp_no = '03' ORDER BY menu_tag$$,
                  'the target has exactly the source''s rights');
SELECT results_eq($$SELECT m FROM (VALUES ((SELECT err_msg FROM dx_role_emp_copy('03', '03', 'ADMIN'))),
                                          ((SELECT err_msg FROM dx_role_emp_copy('03', 'VT0003', 'ADMIN')))) v(m)$$,
    $$VALUES (' 같은 권한그룹으로는 복사할수 없습니다. '::varchar), (' 권한그룹끼리만 복사할수 있습니다. ')$$,
    'onto itself or onto a user''s favourites: refused');

-- Business-group codes.
SELECT is(dx_new_grp_code(), '002', 'the next group code');
INSERT INTO dx_pub_grp (grp_code, grp_name) VALUES ('009', 'x');
SELECT is(dx_new_grp_code(), '010', 'after 009 comes 010');

-- A user ID equal to an authority-group code, and the other way round, are refused.
SELECT throws_ok($$INSERT INTO dx_user (user_id, user_name, pub_code, auth_gub) VALUES ('04', 'x', '001001', '03')$$,
                 '23514', ' 권한구분 코드와 같은 사원번호는 사용할수 없습니다.!! ', 'a user named like a group');
RESET SESSION AUTHORIZATION;
SET SESSION AUTHORIZATION dxu_vt0001;
SELECT throws_ok($$INSERT INTO dx_lookups (type_code, lookup_code, lookup_name) VALUES ('AUTH_GUB', 'vt0002', 'x')$$,
                 '23514', ' 사원번호와 같은 권한구분 코드는 사용할수 없습니다.!! ', 'a group named like a user');
SELECT lives_ok($$INSERT INTO dx_lookups (type_code, lookup_code, lookup_name) VALUES ('STORE_GB', 'VT0002', 'x')$$,
                'other code types are free');
RESET SESSION AUTHORIZATION;

SELECT * FROM finish();
ROLLBACK;
