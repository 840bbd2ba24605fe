-- Table rights of the group roles. Staff of the logistics firm work on the business tables,
-- publisher users read them (their own rows only, once row policies are added), the administrator
-- also keeps menus, rights, groups and the version row. The gate role used before the login sees
-- the version row and its own functions, nothing else.

-- Business tables.
GRANT SELECT, INSERT, UPDATE, DELETE ON
    dx_good_mst, dx_cust_mst, dx_sale_rate, dx_pub_mst,
    dx_trx_hdr, dx_trx_dtl, po_rcv_trx, dx_ret_hdr, dx_ret_dtl,
    dx_lookup_types, dx_lookups, find_column
    TO dx_staff, dx_admin;
GRANT SELECT ON
    dx_good_mst, dx_cust_mst, dx_sale_rate, dx_pub_mst,
    dx_trx_hdr, dx_trx_dtl, po_rcv_trx, dx_ret_hdr, dx_ret_dtl,
    dx_lookup_types, dx_lookups, find_column
    TO dx_publisher;

-- Users: the user screen adds and edits them; nobody but the administrator removes one.
GRANT SELECT, INSERT, UPDATE ON dx_user TO dx_staff;
GRANT SELECT ON dx_user TO dx_publisher;
GRANT SELECT, INSERT, UPDATE, DELETE ON dx_user TO dx_admin;

-- Business groups, menus and the version row belong to the administrator.
GRANT SELECT ON dx_pub_grp, dx_menu_mst, app_version TO dx_staff, dx_publisher;
GRANT SELECT, INSERT, UPDATE, DELETE ON dx_pub_grp, dx_menu_mst, app_version TO dx_admin;

-- Every session writes its own login-log row and closes it at the end.
GRANT SELECT, INSERT, UPDATE ON user_login_log TO dx_staff, dx_publisher;
GRANT SELECT, INSERT, UPDATE, DELETE ON user_login_log TO dx_admin;

-- Rights rows: everybody reads them (menu tree, screen rights); users keep only their own
-- favourite rows; the authority groups' rows are the administrator's.
GRANT SELECT, INSERT, UPDATE, DELETE ON dx_role_user TO dx_staff, dx_publisher, dx_admin;
ALTER TABLE dx_role_user ENABLE ROW LEVEL SECURITY;
DROP POLICY IF EXISTS dx_role_user_read ON dx_role_user;
DROP POLICY IF EXISTS dx_role_user_own ON dx_role_user;
DROP POLICY IF EXISTS dx_role_user_admin ON dx_role_user;
CREATE POLICY dx_role_user_read ON dx_role_user FOR SELECT TO dx_staff, dx_publisher USING (true);
CREATE POLICY dx_role_user_own ON dx_role_user FOR ALL TO dx_staff, dx_publisher
    USING (emp_no = dx_session_user_id()) WITH CHECK (emp_no = dx_session_user_id());
CREATE POLICY dx_role_user_admin ON dx_role_user FOR ALL TO dx_admin USING (true) WITH CHECK (true);

-- Functions: none is open to PUBLIC.
REVOKE ALL ON FUNCTION
    dx_admin_user_id(), dx_user_role_name(varchar), dx_group_role(varchar, varchar),
    dx_sync_user_role(varchar), dx_sync_all_user_roles(), dx_drop_user_role(varchar),
    dx_user_role_trg(), dx_pub_role_trg(), dx_is_scram_verifier(varchar),
    dx_set_user_password(varchar, varchar), dx_set_own_password(varchar), dx_session_user_id(),
    dx_gate_user_id(varchar), dx_gate_login_status(varchar), fn_lookup_name(varchar, varchar, varchar)
    FROM PUBLIC;
GRANT EXECUTE ON FUNCTION dx_session_user_id(), dx_set_own_password(varchar),
    fn_lookup_name(varchar, varchar, varchar), dx_admin_user_id()
    TO dx_staff, dx_publisher, dx_admin;

-- The gate role.
GRANT SELECT ON app_version TO dx_gate;
GRANT EXECUTE ON FUNCTION dx_gate_user_id(varchar), dx_gate_login_status(varchar) TO dx_gate;
