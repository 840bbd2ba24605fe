-- Receivables and closings. Staff keep the entries and closed balances of their business group's
-- publishers, publisher users their own publisher's; the administrator all. Entries are cancelled,
-- never deleted. The computed closed balances and the closed months are written by the procedures
-- (dx_owner); what a user writes into IO_CLOSE_CUST is an opening balance.

GRANT USAGE ON SCHEMA pkg_balance TO dx_owner, dx_staff, dx_publisher, dx_admin;
GRANT EXECUTE ON ALL FUNCTIONS IN SCHEMA pkg_balance TO dx_owner, dx_staff, dx_publisher, dx_admin;

GRANT SELECT, INSERT, UPDATE ON ar_coll_tbl, ar_pay_ctrl, ar_con_trx TO dx_staff, dx_publisher, dx_admin;
GRANT SELECT, INSERT, UPDATE, DELETE ON io_close_cust TO dx_staff, dx_publisher, dx_admin;
GRANT SELECT ON io_close_cust_run TO dx_staff, dx_publisher, dx_admin;
GRANT SELECT, INSERT, UPDATE, DELETE ON ar_coll_tbl, ar_pay_ctrl, ar_con_trx, io_close_cust, io_close_cust_run
    TO dx_owner;
GRANT SELECT ON dx_menu_mst TO dx_owner;

-- The data closing's month rows: publisher users change their own publisher's (with the screen's
-- edit right, which the row trigger asks of everybody).
GRANT UPDATE ON dx_mon_closing TO dx_publisher;
CREATE POLICY dx_pub_own_change ON dx_mon_closing FOR UPDATE TO dx_publisher
    USING (pub_code = (SELECT dx_session_pub_code())) WITH CHECK (pub_code = (SELECT dx_session_pub_code()));

DO $$
DECLARE
    t text;
BEGIN
    FOREACH t IN ARRAY ARRAY['ar_coll_tbl', 'ar_pay_ctrl', 'ar_con_trx', 'io_close_cust', 'io_close_cust_run'] LOOP
        EXECUTE format('ALTER TABLE %I ENABLE ROW LEVEL SECURITY', t);
        EXECUTE format('CREATE POLICY dx_staff_grp ON %I FOR ALL TO dx_staff
                        USING (pub_code IN (SELECT p.pub_code FROM dx_pub_mst p WHERE p.grp_code = (SELECT dx_session_grp_code())))
                        WITH CHECK (pub_code IN (SELECT p.pub_code FROM dx_pub_mst p WHERE p.grp_code = (SELECT dx_session_grp_code())))', t);
        EXECUTE format('CREATE POLICY dx_pub_own ON %I FOR ALL TO dx_publisher
                        USING (pub_code = (SELECT dx_session_pub_code())) WITH CHECK (pub_code = (SELECT dx_session_pub_code()))', t);
        EXECUTE format('CREATE POLICY dx_admin_all ON %I FOR ALL TO dx_admin USING (true) WITH CHECK (true)', t);
        EXECUTE format('CREATE POLICY dx_owner_all ON %I FOR ALL TO dx_owner USING (true) WITH CHECK (true)', t);
    END LOOP;
END $$;

-- Functions: the screens' procedures and lookups for every group, the internals for the owner.
DO $$
DECLARE
    r record;
BEGIN
    FOR r IN SELECT p.oid::regprocedure AS fn, p.proname::text AS name
               FROM pg_proc p
              WHERE p.pronamespace = 'public'::regnamespace
                AND p.proname IN ('dx_screen_right', 'fn_user_name', 'ar_entry_kind', 'ar_next_num',
                                  'io_close_cust_calc', 'io_close_cust_recalc', 'io_close_touch',
                                  'io_close_cust_close_month', 'io_close_check', 'io_close_cust_conf',
                                  'io_close_cust_code', 'io_close_finish', 'dx_mon_closing_year',
                                  'dx_stock_month_close_run', 'dx_stock_close_sums', 'ar_entry_guard_trg', 'io_close_touch_trg',
                                  'io_close_cust_guard_trg', 'io_close_cust_open_trg',
                                  'dx_mon_closing_guard_trg') LOOP
        EXECUTE format('REVOKE ALL ON FUNCTION %s FROM PUBLIC', r.fn);
        IF r.name IN ('dx_screen_right', 'fn_user_name', 'ar_entry_kind', 'ar_next_num', 'io_close_cust_conf',
                      'io_close_cust_code', 'io_close_finish') THEN
            EXECUTE format('GRANT EXECUTE ON FUNCTION %s TO dx_staff, dx_publisher, dx_admin', r.fn);
        ELSIF r.name = 'dx_mon_closing_year' THEN
            EXECUTE format('GRANT EXECUTE ON FUNCTION %s TO dx_admin', r.fn);
        END IF;
        EXECUTE format('GRANT EXECUTE ON FUNCTION %s TO dx_owner', r.fn);
    END LOOP;
END $$;
GRANT EXECUTE ON FUNCTION dx_session_auth_gub(), dx_admin_user_id() TO dx_owner;
