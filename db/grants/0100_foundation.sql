-- Rights of the foundation tables (db/PRIVILEGES.md explains the model). Groups: dx_staff (the
-- logistics firm's staff), dx_publisher (a publisher's users), dx_admin (the administrator, also a
-- member of dx_staff), and the function owners dx_owner (reads for the row policies and the login
-- log) and dx_role_owner (login roles; CREATEROLE only). Nobody logs in but as a user's own role.

-- Function owners.
ALTER FUNCTION dx_limit_user_role(name) OWNER TO dx_role_owner;
ALTER FUNCTION dx_sync_user_role(varchar) OWNER TO dx_role_owner;
ALTER FUNCTION dx_sync_all_user_roles() OWNER TO dx_role_owner;
ALTER FUNCTION dx_drop_user_role(varchar) OWNER TO dx_role_owner;
ALTER FUNCTION dx_user_role_trg() OWNER TO dx_role_owner;
ALTER FUNCTION dx_pub_role_trg() OWNER TO dx_role_owner;
ALTER FUNCTION dx_set_user_password(varchar, varchar) OWNER TO dx_role_owner;
ALTER FUNCTION dx_set_own_password(varchar) OWNER TO dx_role_owner;
ALTER FUNCTION dx_session_user_id() OWNER TO dx_owner;
ALTER FUNCTION dx_server_msg(varchar, varchar) OWNER TO dx_owner;

GRANT EXECUTE ON FUNCTION dx_admin_user_id(), dx_user_role_name(varchar), dx_group_role(varchar, varchar),
    dx_is_scram_verifier(varchar)
    TO dx_owner, dx_role_owner;
GRANT EXECUTE ON FUNCTION dx_session_user_id() TO dx_role_owner;
GRANT SELECT ON dx_user, dx_pub_mst TO dx_owner, dx_role_owner;
GRANT SELECT, INSERT, DELETE, UPDATE ON dx_role_password TO dx_role_owner;
ALTER TABLE dx_role_password ENABLE ROW LEVEL SECURITY;
CREATE POLICY dx_role_password_owner ON dx_role_password FOR ALL TO dx_role_owner USING (true) WITH CHECK (true);
GRANT SELECT ON dx_role_user, dx_file_store TO dx_owner;
GRANT SELECT, INSERT, UPDATE ON user_login_log TO dx_owner;
GRANT INSERT ON dx_server_msg_log TO dx_owner;

-- Passwords set before dx_role_password existed.
INSERT INTO dx_role_password (role_name)
SELECT a.rolname FROM pg_authid a
 WHERE a.rolname LIKE 'dxu\_%' AND a.rolpassword IS NOT NULL
ON CONFLICT (role_name) DO NOTHING;

-- Functions every user calls.
GRANT EXECUTE ON FUNCTION dx_session_user_id(), dx_set_own_password(varchar),
    fn_lookup_name(varchar, varchar, varchar), dx_admin_user_id()
    TO dx_staff, dx_publisher, dx_admin;
GRANT EXECUTE ON FUNCTION dx_server_msg(varchar, varchar) TO dx_staff, dx_publisher, dx_admin;

-- Common codes and lookup layouts: everybody reads, the firm keeps them.
GRANT SELECT ON dx_lookup_types, dx_lookups, find_column TO dx_staff, dx_publisher, dx_admin;
GRANT INSERT, UPDATE, DELETE ON dx_lookup_types, dx_lookups, find_column TO dx_staff, dx_admin;

-- Menus and the version row: everybody reads, the administrator keeps them.
GRANT SELECT ON dx_menu_mst, app_version TO dx_staff, dx_publisher, dx_admin;
GRANT INSERT, UPDATE, DELETE ON dx_menu_mst, app_version TO dx_admin;

-- Business groups: the administrator keeps them; a publisher's user sees its own group's row.
GRANT SELECT ON dx_pub_grp TO dx_staff, dx_publisher, dx_admin;
GRANT INSERT, UPDATE, DELETE ON dx_pub_grp TO dx_admin;
ALTER TABLE dx_pub_grp ENABLE ROW LEVEL SECURITY;
CREATE POLICY dx_pub_grp_all ON dx_pub_grp FOR ALL TO dx_staff, dx_admin USING (true) WITH CHECK (true);
CREATE POLICY dx_pub_grp_pub ON dx_pub_grp FOR SELECT TO dx_publisher
    USING (grp_code = (SELECT dx_session_grp_code()));

-- Publishers (dx_pub_mst): see 0210_publishers.sql.

-- Users. Only the administrator adds, removes and retires users and sets their publisher and
-- authority group; staff read every user and correct names and contact details; a publisher's
-- user reads its own row, and every user's ID and name through dx_user_names. Passwords live only
-- in the login roles (dx_set_user_password, dx_set_own_password).
GRANT SELECT, INSERT, UPDATE, DELETE ON dx_user TO dx_admin;
GRANT SELECT ON dx_user TO dx_staff, dx_publisher;
GRANT UPDATE (user_name, tel_num, email, dept_code, mod_date, mod_emp) ON dx_user TO dx_staff;
ALTER TABLE dx_user ENABLE ROW LEVEL SECURITY;
CREATE POLICY dx_user_owner ON dx_user FOR SELECT TO dx_owner, dx_role_owner USING (true);
CREATE POLICY dx_user_admin ON dx_user FOR ALL TO dx_admin USING (true) WITH CHECK (true);
-- Staff read and change the users of their own business group's publishers.
CREATE POLICY dx_user_staff_read ON dx_user FOR SELECT TO dx_staff
    USING (pub_code IN (SELECT p.pub_code FROM dx_pub_mst p WHERE p.grp_code = (SELECT dx_session_grp_code())));
CREATE POLICY dx_user_staff_change ON dx_user FOR UPDATE TO dx_staff
    USING (pub_code IN (SELECT p.pub_code FROM dx_pub_mst p WHERE p.grp_code = (SELECT dx_session_grp_code())))
    WITH CHECK (pub_code IN (SELECT p.pub_code FROM dx_pub_mst p WHERE p.grp_code = (SELECT dx_session_grp_code())));
CREATE POLICY dx_user_pub ON dx_user FOR SELECT TO dx_publisher USING (user_id = (SELECT dx_session_user_id()));

-- The login log: written and closed only through dx_login_log_write and dx_login_log_close (the
-- session's own user, the server's time); staff read it, a publisher's user its own rows; nobody
-- changes or removes a row.
GRANT SELECT ON user_login_log TO dx_staff, dx_publisher, dx_admin;
ALTER TABLE user_login_log ENABLE ROW LEVEL SECURITY;
CREATE POLICY user_login_log_owner ON user_login_log FOR ALL TO dx_owner USING (true) WITH CHECK (true);
CREATE POLICY user_login_log_staff ON user_login_log FOR SELECT TO dx_staff USING (true);
CREATE POLICY user_login_log_pub ON user_login_log FOR SELECT TO dx_publisher
    USING (login_user_id = (SELECT dx_session_user_id()));

-- Rights rows: a user reads its authority group's rows and its own favourites, and keeps its own
-- favourites, for menu entries its group may show only; the groups' rows are the administrator's.
GRANT SELECT, INSERT, UPDATE, DELETE ON dx_role_user TO dx_staff, dx_publisher, dx_admin;
ALTER TABLE dx_role_user ENABLE ROW LEVEL SECURITY;
CREATE POLICY dx_role_user_owner ON dx_role_user FOR SELECT TO dx_owner USING (true);
CREATE POLICY dx_role_user_read ON dx_role_user FOR SELECT TO dx_staff, dx_publisher
    USING (emp_no = (SELECT dx_session_user_id()) OR emp_no = (SELECT dx_session_auth_gub()));
CREATE POLICY dx_role_user_own ON dx_role_user FOR ALL TO dx_staff, dx_publisher
    USING (emp_no = (SELECT dx_session_user_id()))
    WITH CHECK (emp_no = (SELECT dx_session_user_id()) AND dx_menu_allowed(menu_tag));
CREATE POLICY dx_role_user_admin ON dx_role_user FOR ALL TO dx_admin USING (true) WITH CHECK (true);

-- Helpers of the policies and the login log.
ALTER FUNCTION dx_session_auth_gub() OWNER TO dx_owner;
ALTER FUNCTION dx_session_grp_code() OWNER TO dx_owner;
ALTER FUNCTION dx_menu_allowed(varchar) OWNER TO dx_owner;
ALTER FUNCTION dx_login_log_write(varchar, varchar, varchar, varchar, varchar) OWNER TO dx_owner;
ALTER FUNCTION dx_login_log_close(varchar, varchar) OWNER TO dx_owner;
GRANT EXECUTE ON FUNCTION dx_client_address() TO dx_owner, dx_staff, dx_publisher, dx_admin;
GRANT EXECUTE ON FUNCTION dx_session_auth_gub(), dx_session_grp_code(), dx_menu_allowed(varchar),
    dx_login_log_write(varchar, varchar, varchar, varchar, varchar), dx_login_log_close(varchar, varchar)
    TO dx_staff, dx_publisher, dx_admin;
GRANT SELECT ON dx_user_names TO dx_staff, dx_publisher, dx_admin;
