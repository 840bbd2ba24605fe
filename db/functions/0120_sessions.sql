-- The session's user as the procedures and row policies see it, and the access checks they make:
-- whether the session may act on a publisher's data, and its rights on a screen.

-- The session functions are PL/pgSQL, whose query plans the session keeps: the row policies and
-- every procedure call them, and an SQL function with a SET clause plans its query at each call.

-- The authority group of the session's user (NULL for any other login).
CREATE OR REPLACE FUNCTION dx_session_auth_gub() RETURNS varchar
    LANGUAGE plpgsql STABLE SECURITY DEFINER
    SET search_path = public, pg_catalog, pg_temp
AS $$
DECLARE
    v varchar;
BEGIN
    SELECT u.auth_gub INTO v FROM dx_user u WHERE u.user_id = (SELECT dx_session_user_id());
    RETURN v;
END;
$$;

-- The publisher of the session's user (NULL for any other login).
CREATE OR REPLACE FUNCTION dx_session_pub_code() RETURNS varchar
    LANGUAGE plpgsql STABLE SECURITY DEFINER
    SET search_path = public, pg_catalog, pg_temp
AS $$
DECLARE
    v varchar;
BEGIN
    SELECT u.pub_code INTO v FROM dx_user u WHERE u.user_id = (SELECT dx_session_user_id());
    RETURN v;
END;
$$;

-- The session user's business group (row policies).
CREATE OR REPLACE FUNCTION dx_session_grp_code() RETURNS varchar
    LANGUAGE plpgsql STABLE SECURITY DEFINER
    SET search_path = public, pg_catalog, pg_temp
AS $$
DECLARE
    v_grp_code varchar;
BEGIN
    SELECT p.grp_code INTO v_grp_code FROM dx_user u JOIN dx_pub_mst p ON p.pub_code = u.pub_code
     WHERE u.user_id = (SELECT dx_session_user_id());
    RETURN v_grp_code;
END;
$$;
ALTER FUNCTION dx_session_grp_code() OWNER TO dx_owner;

-- The session's user with its publisher, business group and staff flag (all NULL for any other
-- login). Every procedure asks it, some several times a call.
CREATE OR REPLACE FUNCTION dx_session_actor(OUT user_id varchar, OUT pub_code varchar,
        OUT grp_code varchar, OUT dist_yn varchar)
    LANGUAGE plpgsql STABLE SECURITY DEFINER
    SET search_path = public, pg_catalog, pg_temp
AS $$
BEGIN
    SELECT u.user_id, u.pub_code, p.grp_code, COALESCE(p.dist_yn, 'N')
      INTO user_id, pub_code, grp_code, dist_yn
      FROM dx_user u LEFT JOIN dx_pub_mst p ON p.pub_code = u.pub_code
     WHERE u.user_id = (SELECT dx_session_user_id());
END;
$$;
ALTER FUNCTION dx_session_actor() OWNER TO dx_owner;

-- NULL when the session may act on documents of the publisher for the user and group the client
-- names; otherwise the message to show. The acting user is always the session's.
CREATE OR REPLACE FUNCTION dx_doc_access_msg(p_pub_code varchar, p_emp_no varchar, p_grp_code varchar)
    RETURNS varchar
    LANGUAGE plpgsql STABLE SECURITY DEFINER
    SET search_path = public, pg_catalog, pg_temp
AS $$
DECLARE
    a record;
BEGIN
    SELECT * INTO a FROM dx_session_actor();
    IF a.user_id IS NULL
       OR (p_emp_no IS NOT NULL AND upper(p_emp_no) <> upper(a.user_id))
       OR (p_grp_code IS NOT NULL AND p_grp_code IS DISTINCT FROM a.grp_code) THEN
        RETURN ' 접속한 사용자와 처리 사용자가 다릅니다. ';
    END IF;
    IF p_pub_code IS NULL THEN
        RETURN NULL;
    END IF;
    IF a.dist_yn = 'Y' THEN
        IF NOT EXISTS (SELECT 1 FROM dx_pub_mst p WHERE p.pub_code = p_pub_code AND p.grp_code = a.grp_code) THEN
            RETURN ' 해당 출판사의 자료를 처리할 권한이 없습니다. ';
        END IF;
    ELSIF p_pub_code IS DISTINCT FROM a.pub_code THEN
        RETURN ' 해당 출판사의 자료를 처리할 권한이 없습니다. ';
    END IF;
    RETURN NULL;
END;
$$;
ALTER FUNCTION dx_doc_access_msg(varchar, varchar, varchar) OWNER TO dx_owner;

-- Whether the session's authority group holds a right ('SHOW', 'APPEND', 'EDIT', 'DELETE',
-- 'PRINT', 'ALL') on the screen of the form class (the menu's MENU_CLASS, as "PMP0010F").
CREATE OR REPLACE FUNCTION dx_screen_right(p_form varchar, p_right varchar) RETURNS boolean
    LANGUAGE sql STABLE SECURITY DEFINER
    SET search_path = public, pg_catalog, pg_temp
AS $$
    SELECT EXISTS (
        SELECT 1 FROM dx_role_user r JOIN dx_menu_mst m ON m.menu_tag = r.menu_tag
         WHERE m.menu_class = p_form AND r.emp_no = dx_session_auth_gub()
           AND CASE upper(p_right)
                   WHEN 'SHOW' THEN r.resp_show WHEN 'APPEND' THEN r.resp_append WHEN 'EDIT' THEN r.resp_edit
                   WHEN 'DELETE' THEN r.resp_delete WHEN 'PRINT' THEN r.resp_print WHEN 'ALL' THEN r.resp_all
               END = 'Y')
$$;
ALTER FUNCTION dx_screen_right(varchar, varchar) OWNER TO dx_owner;

-- NULL when the session may close the publisher's month with the screen's right; else the message.
CREATE OR REPLACE FUNCTION io_close_check(p_month varchar, p_pub_code varchar, p_emp_no varchar, p_forms varchar[],
                                          p_denied varchar)
    RETURNS varchar
    LANGUAGE plpgsql STABLE SECURITY DEFINER
    SET search_path = public, pg_catalog, pg_temp
AS $$
DECLARE
    msg varchar;
BEGIN
    IF p_pub_code IS NULL OR btrim(p_pub_code) = '' THEN
        RETURN ' 출판사를 선택하세요. ';
    END IF;
    IF p_month IS NULL OR p_month !~ '^[0-9]{4}(0[1-9]|1[0-2])$' THEN
        RETURN ' 마감년월이 올바르지 않습니다. ';
    END IF;
    msg := dx_doc_access_msg(p_pub_code, p_emp_no, NULL);
    IF msg IS NOT NULL THEN
        RETURN msg;
    END IF;
    IF NOT EXISTS (SELECT 1 FROM unnest(p_forms) f WHERE dx_screen_right(f, 'EDIT')) THEN
        RETURN p_denied;
    END IF;
    RETURN NULL;
END;
$$;
ALTER FUNCTION io_close_check(varchar, varchar, varchar, varchar[], varchar) OWNER TO dx_owner;
