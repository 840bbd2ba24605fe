-- Helpers of the row policies, the login log and the favourites (see db/PRIVILEGES.md). The
-- SECURITY DEFINER functions run as dx_owner with search_path fixed and pg_temp last.

-- Whether the session's user's authority group may show the menu entry (favourites are kept only
-- for such entries).
CREATE OR REPLACE FUNCTION dx_menu_allowed(p_menu_tag varchar) RETURNS boolean
    LANGUAGE sql STABLE SECURITY DEFINER
    SET search_path = public, pg_catalog, pg_temp
AS $$
    SELECT EXISTS (SELECT 1 FROM dx_role_user r
                    WHERE r.emp_no = dx_session_auth_gub() AND r.menu_tag = p_menu_tag AND r.resp_show = 'Y')
$$;

-- What the server itself sees of the client: its address, or 'local' for a socket connection.
CREATE OR REPLACE FUNCTION dx_client_address() RETURNS varchar
    LANGUAGE sql STABLE
    SET search_path = pg_catalog, pg_temp
AS $$
    SELECT COALESCE(host(inet_client_addr()), 'local')::varchar
$$;

-- The login-log row of the session: the user and the time are the session's own; an address or
-- computer name the workstation could not tell is what the server sees of the connection. The
-- address the server sees is kept beside the one the workstation reports, which it could forge.
CREATE OR REPLACE FUNCTION dx_login_log_write(p_port varchar, p_msg varchar, p_ip varchar, p_comname varchar,
                                              p_program varchar) RETURNS void
    LANGUAGE plpgsql VOLATILE SECURITY DEFINER
    SET search_path = public, pg_catalog, pg_temp
AS $$
DECLARE
    v_user varchar := dx_session_user_id();
    v_addr varchar := dx_client_address();
BEGIN
    IF v_user IS NULL THEN
        RAISE EXCEPTION 'the session is not a user''s own login' USING ERRCODE = 'insufficient_privilege';
    END IF;
    INSERT INTO user_login_log (login_port, login_msg, login_ip, login_comname, login_program, login_date,
                                login_username, login_user_id, login_server_ip)
    SELECT left(p_port, 10), left(p_msg, 400), left(COALESCE(NULLIF(btrim(p_ip), ''), v_addr), 50),
           left(COALESCE(NULLIF(btrim(p_comname), ''), v_addr), 100), left(p_program, 50), LOCALTIMESTAMP(0),
           u.user_name, u.user_id, left(v_addr, 50)
      FROM dx_user u WHERE u.user_id = v_user;
END;
$$;

-- Closes the session's own open login-log rows of this port and session message.
CREATE OR REPLACE FUNCTION dx_login_log_close(p_port varchar, p_msg varchar) RETURNS void
    LANGUAGE sql VOLATILE SECURITY DEFINER
    SET search_path = public, pg_catalog, pg_temp
AS $$
    UPDATE user_login_log SET login_out = 'Y', out_date = LOCALTIMESTAMP(0)
     WHERE login_user_id = dx_session_user_id() AND login_port = p_port AND login_msg = p_msg
       AND login_out IS DISTINCT FROM 'Y'
$$;

-- Every user's ID and name: what the lists show of the users who made or changed a row.
CREATE OR REPLACE VIEW dx_user_names AS
    SELECT u.user_id, u.user_name FROM dx_user u;

-- A publisher's code and DIST_YN (whose users are the firm's staff) change only by the
-- administrator. The screens write every field of a row back, changed or not, so this is a check
-- on the values, not a column right.
CREATE OR REPLACE FUNCTION dx_pub_mst_guard_trg() RETURNS trigger
    LANGUAGE plpgsql
    SET search_path = public, pg_catalog, pg_temp
AS $$
BEGIN
    IF (NEW.dist_yn IS DISTINCT FROM OLD.dist_yn OR NEW.pub_code IS DISTINCT FROM OLD.pub_code)
       AND NOT pg_has_role(current_user, 'dx_admin', 'MEMBER') THEN
        RAISE EXCEPTION '출판사코드와 물류사 구분은 관리자만 바꿀 수 있습니다'
            USING ERRCODE = 'insufficient_privilege';
    END IF;
    RETURN NEW;
END;
$$;

DROP TRIGGER IF EXISTS dx_pub_mst_guard ON dx_pub_mst;
CREATE TRIGGER dx_pub_mst_guard BEFORE UPDATE ON dx_pub_mst
    FOR EACH ROW EXECUTE FUNCTION dx_pub_mst_guard_trg();
