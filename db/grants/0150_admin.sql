-- Administration: menus (desktop and handheld), the authority groups' rights rows, business groups
-- and users. Everything here is the administrator's; users read the menus and their own group's
-- rights (see db/PRIVILEGES.md).

-- The handheld menu and its rights: read by every user, kept by the administrator.
GRANT SELECT ON mobile_menu_mst, mobile_role_emp TO dx_staff, dx_publisher, dx_admin;
GRANT INSERT, UPDATE, DELETE ON mobile_menu_mst, mobile_role_emp TO dx_admin;
ALTER TABLE mobile_menu_mst ENABLE ROW LEVEL SECURITY;
ALTER TABLE mobile_role_emp ENABLE ROW LEVEL SECURITY;
CREATE POLICY mobile_menu_mst_read ON mobile_menu_mst FOR SELECT TO dx_staff, dx_publisher USING (true);
CREATE POLICY mobile_menu_mst_admin ON mobile_menu_mst FOR ALL TO dx_admin USING (true) WITH CHECK (true);
CREATE POLICY mobile_role_emp_read ON mobile_role_emp FOR SELECT TO dx_staff, dx_publisher
    USING (emp_no = (SELECT dx_session_auth_gub()) OR emp_no = (SELECT dx_session_user_id()));
CREATE POLICY mobile_role_emp_admin ON mobile_role_emp FOR ALL TO dx_admin USING (true) WITH CHECK (true);

-- Helpers every user may call (they read only what the caller reads).
GRANT EXECUTE ON FUNCTION dx_is_admin(), dx_is_auth_group(varchar) TO dx_staff, dx_publisher, dx_admin;

-- The administrator's procedures. They run as the caller, so the table rights and row policies
-- above and in 0100_foundation refuse anybody else even without these grants.
GRANT EXECUTE ON FUNCTION dx_menu_new_tag(varchar, boolean), dx_menu_mst_change(varchar, varchar),
    dx_rights_row_write(boolean, varchar, varchar, varchar[]),
    dx_role_user_sp01(varchar, varchar, varchar, varchar, varchar, varchar, varchar, varchar, varchar, varchar,
                      varchar),
    mobile_role_emp_sp01(varchar, varchar, varchar, varchar, varchar, varchar, varchar, varchar, varchar, varchar,
                         varchar),
    dx_role_emp_copy(varchar, varchar, varchar), dx_new_grp_code()
    TO dx_admin;

-- The administrator sets a user's password as the database tool does: a SCRAM verifier computed
-- on the client, put on the user's own login role (never in a table).
GRANT EXECUTE ON FUNCTION dx_set_user_password(varchar, varchar) TO dx_admin;

-- Ending a retired user's sessions: dx_role_owner may signal other users' backends (never a
-- superuser's), inside the trigger function that owns the call only.
GRANT pg_signal_backend TO dx_role_owner;
ALTER FUNCTION dx_end_user_sessions(varchar) OWNER TO dx_role_owner;
ALTER FUNCTION dx_user_session_end_trg() OWNER TO dx_role_owner;
GRANT EXECUTE ON FUNCTION dx_user_role_name(varchar) TO dx_role_owner;

-- The login log: a user reads its own rows, the administrator every row.
DROP POLICY IF EXISTS user_login_log_staff ON user_login_log;
CREATE POLICY user_login_log_staff ON user_login_log FOR SELECT TO dx_staff
    USING (login_user_id = (SELECT dx_session_user_id()));
CREATE POLICY user_login_log_admin ON user_login_log FOR SELECT TO dx_admin USING (true);
