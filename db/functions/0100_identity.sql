-- Identity: every DX_USER row has a login role of its own, dxu_ + lower(USER_ID), member of one
-- group role that holds the table rights. Its password is a SCRAM verifier set on the role; its
-- LOGIN attribute follows the rows (retired user, suspended publisher, no password yet: NOLOGIN).
-- The SECURITY DEFINER functions here run as dx_role_owner (role management: CREATEROLE, nothing
-- else) or dx_owner (reads for the row policies); each fixes its search_path with
-- pg_temp last, so a caller cannot slip objects of its own in front of ours.

-- The administrator's user ID; the client keeps the same value in its settings.
CREATE OR REPLACE FUNCTION dx_admin_user_id() RETURNS varchar
    LANGUAGE sql IMMUTABLE
    SET search_path = pg_catalog, pg_temp
AS $$ SELECT 'ADMIN'::varchar $$;

CREATE OR REPLACE FUNCTION dx_user_role_name(p_user_id varchar) RETURNS name
    LANGUAGE sql IMMUTABLE STRICT
    SET search_path = pg_catalog, pg_temp
AS $$ SELECT ('dxu_' || lower(p_user_id))::name $$;

-- The group role a user belongs to: the administrator, staff of the logistics firm (a publisher
-- row with DIST_YN 'Y'), or a publisher's user.
CREATE OR REPLACE FUNCTION dx_group_role(p_user_id varchar, p_pub_code varchar) RETURNS name
    LANGUAGE sql STABLE
    SET search_path = public, pg_catalog, pg_temp
AS $$
    SELECT CASE
               WHEN upper(p_user_id) = upper(dx_admin_user_id()) THEN 'dx_admin'::name
               WHEN EXISTS (SELECT 1 FROM dx_pub_mst p WHERE p.pub_code = p_pub_code AND p.dist_yn = 'Y')
                   THEN 'dx_staff'::name
               ELSE 'dx_publisher'::name
           END
$$;

-- The session defaults and connection limit of a user's login role, set again whenever the role
-- is synchronised (every upgrade does so for all): a user may change its own defaults, which only
-- ever affects its own sessions, and the next synchronisation restores them. A statement, a wait
-- for a lock and an open transaction without requests each end; the limit keeps one user from
-- taking the connections the server has for everybody.
CREATE OR REPLACE FUNCTION dx_limit_user_role(p_role name) RETURNS void
    LANGUAGE plpgsql
    SET search_path = pg_catalog, pg_temp
AS $$
BEGIN
    EXECUTE format('ALTER ROLE %I CONNECTION LIMIT 10', p_role);
    EXECUTE format('ALTER ROLE %I SET statement_timeout = %L', p_role, '60s');
    EXECUTE format('ALTER ROLE %I SET lock_timeout = %L', p_role, '10s');
    EXECUTE format('ALTER ROLE %I SET idle_in_transaction_session_timeout = %L', p_role, '10min');
END;
$$;

-- Creates the user's role when missing, puts it in its one group and sets LOGIN or NOLOGIN.
CREATE OR REPLACE FUNCTION dx_sync_user_role(p_user_id varchar) RETURNS void
    LANGUAGE plpgsql SECURITY DEFINER
    SET search_path = public, pg_catalog, pg_temp
AS $$
DECLARE
    u        record;
    v_role   name;
    v_group  name;
    v_other  name;
    v_member boolean;
    v_login  boolean;
    v_can_login    boolean;
    v_privileged   boolean;
    v_has_password boolean;
BEGIN
    SELECT usr.user_id, usr.pub_code, usr.ret_yn, pub.use_yn, pub.pub_code IS NOT NULL AS pub_exists
      INTO u
      FROM dx_user usr LEFT JOIN dx_pub_mst pub ON pub.pub_code = usr.pub_code
     WHERE usr.user_id = p_user_id;
    IF NOT FOUND THEN
        RETURN;
    END IF;
    v_role := dx_user_role_name(u.user_id);
    v_group := dx_group_role(u.user_id, u.pub_code);

    SELECT a.rolcanlogin,
           a.rolsuper OR a.rolcreaterole OR a.rolcreatedb OR a.rolreplication OR a.rolbypassrls,
           EXISTS (SELECT 1 FROM dx_role_password rp WHERE rp.role_name = a.rolname)
      INTO v_can_login, v_privileged, v_has_password
      FROM pg_roles a WHERE a.rolname = v_role;
    IF NOT FOUND THEN
        EXECUTE format('CREATE ROLE %I NOLOGIN NOSUPERUSER NOCREATEDB NOCREATEROLE NOREPLICATION INHERIT',
                       v_role);
        v_can_login := false;
        v_has_password := false;
    ELSIF v_privileged THEN
        -- Never adopt a role that holds more than a user may have.
        RAISE EXCEPTION 'role % exists with administrative attributes; it cannot serve user %',
            v_role, u.user_id USING ERRCODE = 'insufficient_privilege';
    END IF;

    -- Direct memberships only: dx_admin is itself a member of dx_staff.
    FOREACH v_other IN ARRAY ARRAY['dx_staff', 'dx_publisher', 'dx_admin']::name[] LOOP
        v_member := EXISTS (SELECT 1 FROM pg_auth_members m
                             WHERE m.roleid = (SELECT oid FROM pg_roles WHERE rolname = v_other)
                               AND m.member = (SELECT oid FROM pg_roles WHERE rolname = v_role));
        IF v_other = v_group AND NOT v_member THEN
            EXECUTE format('GRANT %I TO %I', v_other, v_role);
        ELSIF v_other <> v_group AND v_member THEN
            EXECUTE format('REVOKE %I FROM %I', v_other, v_role);
        END IF;
    END LOOP;

    v_login := COALESCE(u.ret_yn, 'N') <> 'Y' AND u.pub_exists AND COALESCE(u.use_yn, 'Y') <> 'N'
               AND v_has_password;
    IF v_login IS DISTINCT FROM v_can_login THEN
        EXECUTE format('ALTER ROLE %I %s', v_role, CASE WHEN v_login THEN 'LOGIN' ELSE 'NOLOGIN' END);
    END IF;
    PERFORM dx_limit_user_role(v_role);
END;
$$;

CREATE OR REPLACE FUNCTION dx_sync_all_user_roles() RETURNS void
    LANGUAGE plpgsql SECURITY DEFINER
    SET search_path = public, pg_catalog, pg_temp
AS $$
DECLARE
    v_id varchar;
BEGIN
    FOR v_id IN SELECT user_id FROM dx_user ORDER BY user_id LOOP
        PERFORM dx_sync_user_role(v_id);
    END LOOP;
END;
$$;

-- Drops a user's role when its row goes, unless the role is not one of ours.
CREATE OR REPLACE FUNCTION dx_drop_user_role(p_user_id varchar) RETURNS void
    LANGUAGE plpgsql SECURITY DEFINER
    SET search_path = public, pg_catalog, pg_temp
AS $$
DECLARE
    v_role name := dx_user_role_name(p_user_id);
BEGIN
    IF EXISTS (SELECT 1 FROM pg_roles r WHERE r.rolname = v_role AND NOT r.rolsuper)
       AND (pg_has_role(v_role, 'dx_staff', 'MEMBER') OR pg_has_role(v_role, 'dx_publisher', 'MEMBER')) THEN
        EXECUTE format('DROP ROLE %I', v_role);
    END IF;
    DELETE FROM dx_role_password WHERE role_name = v_role;
END;
$$;

CREATE OR REPLACE FUNCTION dx_user_role_trg() RETURNS trigger
    LANGUAGE plpgsql SECURITY DEFINER
    SET search_path = public, pg_catalog, pg_temp
AS $$
DECLARE
    v_caller_admin boolean := pg_has_role(session_user, 'dx_admin', 'MEMBER')
                              OR (SELECT rolsuper FROM pg_roles WHERE rolname = session_user);
BEGIN
    -- Only the administrator (or the database tool) may touch the administrator's own row.
    IF NOT v_caller_admin AND (
           (TG_OP <> 'INSERT' AND upper(OLD.user_id) = upper(dx_admin_user_id()))
        OR (TG_OP <> 'DELETE' AND upper(NEW.user_id) = upper(dx_admin_user_id()))) THEN
        RAISE EXCEPTION 'only the administrator may change the administrator''s user row'
            USING ERRCODE = 'insufficient_privilege';
    END IF;
    IF TG_OP = 'DELETE' THEN
        PERFORM dx_drop_user_role(OLD.user_id);
        RETURN OLD;
    END IF;
    IF TG_OP = 'UPDATE' AND NEW.user_id IS DISTINCT FROM OLD.user_id THEN
        -- The ID names the login role and every audit column: it never changes.
        RAISE EXCEPTION 'a user ID cannot be changed (% -> %)', OLD.user_id, NEW.user_id
            USING ERRCODE = 'integrity_constraint_violation';
    END IF;
    PERFORM dx_sync_user_role(NEW.user_id);
    RETURN NEW;
END;
$$;

CREATE OR REPLACE TRIGGER dx_user_role_sync
    AFTER INSERT OR UPDATE OR DELETE ON dx_user
    FOR EACH ROW EXECUTE FUNCTION dx_user_role_trg();

-- A publisher's suspension (USE_YN) and its DIST_YN decide its users' LOGIN and group.
CREATE OR REPLACE FUNCTION dx_pub_role_trg() RETURNS trigger
    LANGUAGE plpgsql SECURITY DEFINER
    SET search_path = public, pg_catalog, pg_temp
AS $$
DECLARE
    v_id varchar;
BEGIN
    IF TG_OP = 'UPDATE' AND NEW.pub_code IS NOT DISTINCT FROM OLD.pub_code
       AND NEW.use_yn IS NOT DISTINCT FROM OLD.use_yn AND NEW.dist_yn IS NOT DISTINCT FROM OLD.dist_yn THEN
        RETURN NEW;
    END IF;
    FOR v_id IN
        SELECT user_id FROM dx_user
         WHERE pub_code IN (CASE WHEN TG_OP <> 'INSERT' THEN OLD.pub_code END,
                            CASE WHEN TG_OP <> 'DELETE' THEN NEW.pub_code END)
         ORDER BY user_id
    LOOP
        PERFORM dx_sync_user_role(v_id);
    END LOOP;
    RETURN NULL;
END;
$$;

CREATE OR REPLACE TRIGGER dx_pub_role_sync
    AFTER INSERT OR UPDATE OR DELETE ON dx_pub_mst
    FOR EACH ROW EXECUTE FUNCTION dx_pub_role_trg();

CREATE OR REPLACE FUNCTION dx_is_scram_verifier(p_verifier varchar) RETURNS boolean
    LANGUAGE sql IMMUTABLE
    SET search_path = pg_catalog, pg_temp
AS $$
    SELECT COALESCE(p_verifier ~ '^SCRAM-SHA-256\$[0-9]+:[A-Za-z0-9+/=]+\$[A-Za-z0-9+/=]+:[A-Za-z0-9+/=]+$', false)
$$;

-- Sets a user's password from a verifier computed by the caller (the database tool), so the clear
-- text never reaches the server. Executable by the superuser only.
CREATE OR REPLACE FUNCTION dx_set_user_password(p_user_id varchar, p_verifier varchar) RETURNS void
    LANGUAGE plpgsql SECURITY DEFINER
    SET search_path = public, pg_catalog, pg_temp
AS $$
DECLARE
    v_id varchar;
BEGIN
    IF NOT dx_is_scram_verifier(p_verifier) THEN
        RAISE EXCEPTION 'a password is accepted only as a SCRAM-SHA-256 verifier'
            USING ERRCODE = 'invalid_parameter_value';
    END IF;
    SELECT user_id INTO v_id FROM dx_user WHERE upper(user_id) = upper(p_user_id);
    IF NOT FOUND THEN
        RAISE EXCEPTION 'unknown user %', p_user_id USING ERRCODE = 'no_data_found';
    END IF;
    PERFORM dx_sync_user_role(v_id);
    EXECUTE format('ALTER ROLE %I PASSWORD %L', dx_user_role_name(v_id), p_verifier);
    INSERT INTO dx_role_password (role_name) VALUES (dx_user_role_name(v_id))
        ON CONFLICT (role_name) DO UPDATE SET set_date = LOCALTIMESTAMP(0);
    PERFORM dx_sync_user_role(v_id);
END;
$$;

-- The password change of a logged-in user: the client proves the old password first (by logging
-- in with it) and sends only the new verifier.
CREATE OR REPLACE FUNCTION dx_set_own_password(p_verifier varchar) RETURNS void
    LANGUAGE plpgsql SECURITY DEFINER
    SET search_path = public, pg_catalog, pg_temp
AS $$
BEGIN
    IF NOT dx_is_scram_verifier(p_verifier) THEN
        RAISE EXCEPTION 'a password is accepted only as a SCRAM-SHA-256 verifier'
            USING ERRCODE = 'invalid_parameter_value';
    END IF;
    IF NOT EXISTS (SELECT 1 FROM dx_user WHERE dx_user_role_name(user_id) = session_user) THEN
        RAISE EXCEPTION 'the session is not a user''s own login' USING ERRCODE = 'insufficient_privilege';
    END IF;
    EXECUTE format('ALTER ROLE %I PASSWORD %L', session_user, p_verifier);
END;
$$;

-- The USER_ID the session runs as (NULL for any other login): procedures and row policies take the
-- acting user from here, never from a parameter. In PL/pgSQL, whose query plans the session keeps:
-- the row policies call it in nearly every statement, and an SQL function would plan its query
-- anew in each of them.
CREATE OR REPLACE FUNCTION dx_session_user_id() RETURNS varchar
    LANGUAGE plpgsql STABLE SECURITY DEFINER
    SET search_path = public, pg_catalog, pg_temp
AS $$
DECLARE
    v_user_id varchar;
BEGIN
    SELECT u.user_id INTO v_user_id FROM dx_user u
     WHERE session_user::text LIKE 'dxu\_%' AND lower(u.user_id) = substr(session_user::text, 5);
    RETURN v_user_id;
END;
$$;

-- Before the login nobody is connected: a user proves its password by logging in as its own role.
DROP FUNCTION IF EXISTS dx_gate_user_id(varchar);
DROP FUNCTION IF EXISTS dx_gate_login_status(varchar);
