-- Administration: menu numbering and moves, the authority groups' rights rows and their copy, new
-- business-group codes, and the door that closes at once for a retired user or a suspended
-- publisher. Writers run as the caller (SECURITY INVOKER): the tables' rights and row policies
-- decide, and only the administrator holds them; the procedures also say so in plain words first.

-- Whether the session is the administrator's (or the database tool's superuser).
CREATE OR REPLACE FUNCTION dx_is_admin() RETURNS boolean
    LANGUAGE sql STABLE
    SET search_path = public, pg_catalog, pg_temp
AS $$
    SELECT pg_has_role(current_user, 'dx_admin', 'MEMBER')
        OR COALESCE((SELECT r.rolsuper FROM pg_roles r WHERE r.rolname = current_user), false)
$$;

-- The tag of a new menu entry at a level: the level's digit and the highest serial among the tags
-- that begin with that digit, plus one. Tags keep their digit when an entry moves to another level,
-- so the serials are counted by tag, not by MENU_LEVL: a moved entry's serial is never handed out
-- twice. NULL when the level is not one digit from 1 to 9 or its serials are used up.
CREATE OR REPLACE FUNCTION dx_menu_new_tag(p_levl varchar, p_mobile boolean DEFAULT false) RETURNS varchar
    LANGUAGE plpgsql VOLATILE
    SET search_path = public, pg_catalog, pg_temp
AS $$
DECLARE
    v_next integer;
BEGIN
    IF p_levl IS NULL OR p_levl !~ '^[1-9]$' THEN
        RETURN NULL;
    END IF;
    PERFORM dx_number_lock(CASE WHEN p_mobile THEN 'mobile_menu_mst' ELSE 'dx_menu_mst' END, NULL, p_levl);
    IF p_mobile THEN
        SELECT COALESCE(max(substr(m.menu_tag, 2)::integer), 0) + 1 INTO v_next
          FROM mobile_menu_mst m WHERE m.menu_tag ~ ('^' || p_levl || '[0-9]{4}$');
    ELSE
        SELECT COALESCE(max(substr(m.menu_tag, 2)::integer), 0) + 1 INTO v_next
          FROM dx_menu_mst m WHERE m.menu_tag ~ ('^' || p_levl || '[0-9]{4}$');
    END IF;
    IF v_next > 9999 THEN
        RETURN NULL;
    END IF;
    RETURN p_levl || lpad(v_next::text, 4, '0');
END;
$$;

-- Moves a desktop menu entry under another parent. The moved subtree's levels follow (parent's
-- level plus one, all the way down); tags stay, so rights rows, favourites and schedule rows keep
-- pointing at their entries. Refused: the root, an unknown entry or parent, the entry itself or
-- one of its descendants as parent, an executable parent, and a move that would take the subtree
-- below level 9.
CREATE OR REPLACE FUNCTION dx_menu_mst_change(p_menu_tag varchar, p_menu_grp varchar, OUT err_msg varchar)
    LANGUAGE plpgsql VOLATILE
    SET search_path = public, pg_catalog, pg_temp
AS $$
DECLARE
    v_entry  dx_menu_mst%ROWTYPE;
    v_parent dx_menu_mst%ROWTYPE;
    v_depth  integer;
BEGIN
    IF NOT dx_is_admin() THEN
        RAISE EXCEPTION ' 메뉴를 변경할 권한이 없습니다. ' USING ERRCODE = 'insufficient_privilege';
    END IF;
    SELECT * INTO v_entry FROM dx_menu_mst WHERE menu_tag = p_menu_tag FOR UPDATE;
    IF NOT FOUND THEN
        err_msg := ' 메뉴 [' || COALESCE(p_menu_tag, '') || '] 가 없습니다. ';
        RETURN;
    END IF;
    IF v_entry.menu_levl = '0' OR v_entry.menu_tag = '00000' THEN
        err_msg := ' 최상위 메뉴는 이동할수 없습니다. ';
        RETURN;
    END IF;
    SELECT * INTO v_parent FROM dx_menu_mst WHERE menu_tag = p_menu_grp FOR UPDATE;
    IF NOT FOUND THEN
        err_msg := ' 상위메뉴 [' || COALESCE(p_menu_grp, '') || '] 가 없습니다. ';
        RETURN;
    END IF;
    IF v_parent.exec_usyn = 'Y' THEN
        err_msg := '상위메뉴 [' || COALESCE(v_parent.menu_name, '') || '] 실행메뉴입니다 메뉴수정불가..';
        RETURN;
    END IF;
    IF EXISTS (WITH RECURSIVE sub(tag) AS (
                   SELECT v_entry.menu_tag::varchar
                   UNION SELECT m.menu_tag FROM dx_menu_mst m JOIN sub ON m.menu_grp = sub.tag)
               SELECT 1 FROM sub WHERE sub.tag = v_parent.menu_tag) THEN
        err_msg := ' 자기 자신이나 하위메뉴 아래로는 이동할수 없습니다. ';
        RETURN;
    END IF;
    -- Depth of the subtree below the entry (0: no children).
    WITH RECURSIVE sub(tag, d) AS (
        SELECT v_entry.menu_tag::varchar, 0
        UNION ALL SELECT m.menu_tag, sub.d + 1 FROM dx_menu_mst m JOIN sub ON m.menu_grp = sub.tag WHERE sub.d < 20)
    SELECT max(d) INTO v_depth FROM sub;
    IF v_parent.menu_levl::integer + 1 + v_depth > 9 THEN
        err_msg := ' 메뉴 단계가 9단계를 넘습니다. 이동할수 없습니다. ';
        RETURN;
    END IF;

    UPDATE dx_menu_mst SET menu_grp = v_parent.menu_tag, mod_emp = dx_session_user_id(), mod_date = LOCALTIMESTAMP(0)
     WHERE menu_tag = v_entry.menu_tag;
    WITH RECURSIVE sub(tag, levl) AS (
        SELECT v_entry.menu_tag::varchar, v_parent.menu_levl::integer + 1
        UNION ALL SELECT m.menu_tag, sub.levl + 1 FROM dx_menu_mst m JOIN sub ON m.menu_grp = sub.tag)
    UPDATE dx_menu_mst m SET menu_levl = sub.levl::varchar
      FROM sub WHERE m.menu_tag = sub.tag AND m.menu_levl IS DISTINCT FROM sub.levl::varchar;
    err_msg := 'OK';
END;
$$;

-- Whether a code is one of the authority groups (the rights rows of a group carry its code in
-- EMP_NO, a user's favourites its user ID).
CREATE OR REPLACE FUNCTION dx_is_auth_group(p_code varchar) RETURNS boolean
    LANGUAGE sql STABLE
    SET search_path = public, pg_catalog, pg_temp
AS $$
    SELECT EXISTS (SELECT 1 FROM dx_lookups l
                    WHERE l.type_code = 'AUTH_GUB' AND upper(l.lookup_code) = upper(p_code))
$$;

-- The flags of one authority group's rights row for one entry, in the desktop or the handheld
-- menu's table, the row added when missing. Only the administrator writes a group's rows (the row
-- policies refuse anybody else as well); the acting user in MOD_EMP is the session's.
CREATE OR REPLACE FUNCTION dx_rights_row_write(p_mobile boolean, p_emp_no varchar, p_menu_tag varchar,
        p_flags varchar[]) RETURNS varchar
    LANGUAGE plpgsql VOLATILE
    SET search_path = public, pg_catalog, pg_temp
AS $$
DECLARE
    v_user varchar := COALESCE(dx_session_user_id(), dx_admin_user_id());
    v_menus text := CASE WHEN p_mobile THEN 'mobile_menu_mst' ELSE 'dx_menu_mst' END;
    v_rights text := CASE WHEN p_mobile THEN 'mobile_role_emp' ELSE 'dx_role_user' END;
    v_found boolean;
    f varchar[] := p_flags;
BEGIN
    IF NOT dx_is_admin() THEN
        RAISE EXCEPTION ' 권한을 변경할 권한이 없습니다. 관리자에게 문의하세요. ' USING ERRCODE = 'insufficient_privilege';
    END IF;
    IF NOT dx_is_auth_group(p_emp_no) THEN
        RETURN ' 권한그룹 [' || COALESCE(p_emp_no, '') || '] 이 없습니다. ';
    END IF;
    EXECUTE format('SELECT EXISTS (SELECT 1 FROM %I WHERE menu_tag = $1)', v_menus) INTO v_found USING p_menu_tag;
    IF NOT v_found THEN
        RETURN ' 메뉴 [' || COALESCE(p_menu_tag, '') || '] 가 없습니다. ';
    END IF;
    IF cardinality(f) <> 8 OR EXISTS (SELECT 1 FROM unnest(f) v WHERE v IS NULL OR v NOT IN ('Y', 'N')) THEN
        RETURN ' 권한은 Y 나 N 이어야 합니다. ';
    END IF;
    EXECUTE format(
        'INSERT INTO %I AS r (emp_no, menu_tag, resp_show, resp_append, resp_edit, resp_delete, resp_print,'
        '                     resp_all, resp_bnch, resp_hot, cre_date, cre_emp, mod_date, mod_emp)'
        ' VALUES ($1, $2, $3[1], $3[2], $3[3], $3[4], $3[5], $3[6], $3[7], $3[8],'
        '         LOCALTIMESTAMP(0), $4, LOCALTIMESTAMP(0), $4)'
        ' ON CONFLICT (emp_no, menu_tag) DO UPDATE'
        '    SET resp_show = $3[1], resp_append = $3[2], resp_edit = $3[3], resp_delete = $3[4],'
        '        resp_print = $3[5], resp_all = $3[6], resp_bnch = $3[7], resp_hot = $3[8],'
        '        mod_date = LOCALTIMESTAMP(0), mod_emp = $4', v_rights)
        USING p_emp_no, p_menu_tag, f, v_user;
    RETURN 'OK';
END;
$$;

-- A group's rights row of the desktop menu (p_mod_emp is not trusted: MOD_EMP is the session's).
CREATE OR REPLACE FUNCTION dx_role_user_sp01(p_emp_no varchar, p_menu_tag varchar, p_resp_show varchar,
        p_resp_append varchar, p_resp_edit varchar, p_resp_delete varchar, p_resp_print varchar,
        p_resp_all varchar, p_resp_bnch varchar, p_resp_hot varchar, p_mod_emp varchar, OUT err_msg varchar)
    LANGUAGE sql VOLATILE
    SET search_path = public, pg_catalog, pg_temp
AS $$
    SELECT dx_rights_row_write(false, p_emp_no, p_menu_tag,
        ARRAY[p_resp_show, p_resp_append, p_resp_edit, p_resp_delete, p_resp_print, p_resp_all, p_resp_bnch,
              p_resp_hot])
$$;

-- The same for the handheld menu's rights rows.
CREATE OR REPLACE FUNCTION mobile_role_emp_sp01(p_emp_no varchar, p_menu_tag varchar, p_resp_show varchar,
        p_resp_append varchar, p_resp_edit varchar, p_resp_delete varchar, p_resp_print varchar,
        p_resp_all varchar, p_resp_bnch varchar, p_resp_hot varchar, p_mod_emp varchar, OUT err_msg varchar)
    LANGUAGE sql VOLATILE
    SET search_path = public, pg_catalog, pg_temp
AS $$
    SELECT dx_rights_row_write(true, p_emp_no, p_menu_tag,
        ARRAY[p_resp_show, p_resp_append, p_resp_edit, p_resp_delete, p_resp_print, p_resp_all, p_resp_bnch,
              p_resp_hot])
$$;

-- Gives the target authority group exactly the source group's rights: the target's rows are
-- replaced (a row the source lacks would otherwise keep rights the source does not have).
CREATE OR REPLACE FUNCTION dx_role_emp_copy(p_from_empno varchar, p_to_empno varchar, p_mod_emp varchar,
        OUT err_msg varchar)
    LANGUAGE plpgsql VOLATILE
    SET search_path = public, pg_catalog, pg_temp
AS $$
DECLARE
    v_user varchar := COALESCE(dx_session_user_id(), dx_admin_user_id());
BEGIN
    IF NOT dx_is_admin() THEN
        RAISE EXCEPTION ' 권한을 변경할 권한이 없습니다. 관리자에게 문의하세요. ' USING ERRCODE = 'insufficient_privilege';
    END IF;
    IF NOT dx_is_auth_group(p_from_empno) OR NOT dx_is_auth_group(p_to_empno) THEN
        err_msg := ' 권한그룹끼리만 복사할수 있습니다. ';
        RETURN;
    END IF;
    IF p_from_empno = p_to_empno THEN
        err_msg := ' 같은 권한그룹으로는 복사할수 없습니다. ';
        RETURN;
    END IF;
    DELETE FROM dx_role_user WHERE emp_no = p_to_empno;
    INSERT INTO dx_role_user (emp_no, menu_tag, resp_show, resp_append, resp_edit, resp_delete, resp_filter,
                              resp_print, resp_all, resp_bnch, resp_hot, cre_date, cre_emp, mod_date, mod_emp)
    SELECT p_to_empno, r.menu_tag, r.resp_show, r.resp_append, r.resp_edit, r.resp_delete, r.resp_filter,
           r.resp_print, r.resp_all, r.resp_bnch, r.resp_hot, LOCALTIMESTAMP(0), v_user, LOCALTIMESTAMP(0), v_user
      FROM dx_role_user r WHERE r.emp_no = p_from_empno;
    err_msg := 'OK';
END;
$$;

-- The next business-group code: the highest numeric code plus one, three digits, under a lock
-- (NULL once "999" is taken).
CREATE OR REPLACE FUNCTION dx_new_grp_code() RETURNS varchar
    LANGUAGE plpgsql VOLATILE
    SET search_path = public, pg_catalog, pg_temp
AS $$
DECLARE
    v_next integer;
BEGIN
    PERFORM dx_number_lock('dx_pub_grp', NULL);
    SELECT COALESCE(max(g.grp_code::integer), 0) + 1 INTO v_next FROM dx_pub_grp g WHERE g.grp_code ~ '^[0-9]{3}$';
    IF v_next > 999 THEN
        RETURN NULL;
    END IF;
    RETURN lpad(v_next::text, 3, '0');
END;
$$;

-- A user ID may not be an authority-group code, nor a group code a user's ID: a group's rights
-- rows and a user's favourites share EMP_NO, and a user named like a group would read and write
-- that group's rights as its own favourites.
CREATE OR REPLACE FUNCTION dx_user_id_guard_trg() RETURNS trigger
    LANGUAGE plpgsql
    SET search_path = public, pg_catalog, pg_temp
AS $$
BEGIN
    IF dx_is_auth_group(NEW.user_id) THEN
        RAISE EXCEPTION ' 권한구분 코드와 같은 사원번호는 사용할수 없습니다.!! ' USING ERRCODE = 'check_violation';
    END IF;
    RETURN NEW;
END;
$$;

DROP TRIGGER IF EXISTS dx_user_id_guard ON dx_user;
CREATE TRIGGER dx_user_id_guard BEFORE INSERT ON dx_user
    FOR EACH ROW EXECUTE FUNCTION dx_user_id_guard_trg();

CREATE OR REPLACE FUNCTION dx_auth_code_guard_trg() RETURNS trigger
    LANGUAGE plpgsql
    SET search_path = public, pg_catalog, pg_temp
AS $$
BEGIN
    IF NEW.type_code = 'AUTH_GUB'
       AND EXISTS (SELECT 1 FROM dx_user u WHERE upper(u.user_id) = upper(NEW.lookup_code)) THEN
        RAISE EXCEPTION ' 사원번호와 같은 권한구분 코드는 사용할수 없습니다.!! ' USING ERRCODE = 'check_violation';
    END IF;
    RETURN NEW;
END;
$$;

DROP TRIGGER IF EXISTS dx_auth_code_guard ON dx_lookups;
CREATE TRIGGER dx_auth_code_guard BEFORE INSERT OR UPDATE OF type_code, lookup_code ON dx_lookups
    FOR EACH ROW EXECUTE FUNCTION dx_auth_code_guard_trg();

-- Ends the open sessions of a user whose login role has just lost LOGIN (retired, or its
-- publisher suspended): NOLOGIN alone only refuses the next login. Runs after the triggers that
-- set LOGIN (their names sort first). The caller's own session stays.
CREATE OR REPLACE FUNCTION dx_end_user_sessions(p_user_id varchar) RETURNS void
    LANGUAGE plpgsql SECURITY DEFINER
    SET search_path = public, pg_catalog, pg_temp
AS $$
DECLARE
    v_role name := dx_user_role_name(p_user_id);
BEGIN
    IF EXISTS (SELECT 1 FROM pg_roles r WHERE r.rolname = v_role AND NOT r.rolcanlogin AND NOT r.rolsuper) THEN
        PERFORM pg_terminate_backend(a.pid)
           FROM pg_stat_activity a
          WHERE a.usename = v_role AND a.pid <> pg_backend_pid();
    END IF;
END;
$$;

CREATE OR REPLACE FUNCTION dx_user_session_end_trg() RETURNS trigger
    LANGUAGE plpgsql SECURITY DEFINER
    SET search_path = public, pg_catalog, pg_temp
AS $$
DECLARE
    v_id varchar;
BEGIN
    IF TG_TABLE_NAME = 'dx_user' THEN
        IF NEW.ret_yn IS DISTINCT FROM OLD.ret_yn OR NEW.pub_code IS DISTINCT FROM OLD.pub_code THEN
            PERFORM dx_end_user_sessions(NEW.user_id);
        END IF;
    ELSIF NEW.use_yn IS DISTINCT FROM OLD.use_yn THEN
        FOR v_id IN SELECT u.user_id FROM dx_user u WHERE u.pub_code = NEW.pub_code ORDER BY u.user_id LOOP
            PERFORM dx_end_user_sessions(v_id);
        END LOOP;
    END IF;
    RETURN NULL;
END;
$$;

DROP TRIGGER IF EXISTS dx_user_session_end ON dx_user;
CREATE TRIGGER dx_user_session_end AFTER UPDATE ON dx_user
    FOR EACH ROW EXECUTE FUNCTION dx_user_session_end_trg();
DROP TRIGGER IF EXISTS dx_pub_session_end ON dx_pub_mst;
CREATE TRIGGER dx_pub_session_end AFTER UPDATE ON dx_pub_mst
    FOR EACH ROW EXECUTE FUNCTION dx_user_session_end_trg();
