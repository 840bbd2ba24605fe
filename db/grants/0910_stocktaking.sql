-- Stock-taking. Staff keep the dates and count the stock of their business group's publishers;
-- publisher users read their own publisher's rows; the counting IDs are the administrator's. The
-- recorded system stock, the adjustments and the deletion log are written only by the procedures
-- (dx_owner), and count entries go out only through the delete procedure, which keeps the log.

GRANT SELECT ON silsa_stock_version, silsa_stock_invent, silsa_stock_control, silsa_stock_control_run,
                silsa_stock_complete, silsa_user TO dx_staff, dx_publisher, dx_admin;
GRANT INSERT, UPDATE ON silsa_stock_version, silsa_stock_invent TO dx_staff, dx_admin;
GRANT DELETE ON silsa_stock_version, silsa_stock_invent TO dx_admin;
GRANT SELECT ON silsa_stock_invent_del TO dx_staff, dx_admin;
GRANT INSERT, UPDATE, DELETE ON silsa_user TO dx_admin;

GRANT SELECT, INSERT, UPDATE, DELETE ON silsa_stock_invent, silsa_stock_invent_del, silsa_stock_control,
    silsa_stock_control_run, silsa_stock_complete TO dx_owner;
GRANT SELECT ON silsa_stock_version, silsa_user, dx_menu_mst TO dx_owner;

ALTER TABLE silsa_stock_version ENABLE ROW LEVEL SECURITY;
ALTER TABLE silsa_stock_invent ENABLE ROW LEVEL SECURITY;
ALTER TABLE silsa_stock_invent_del ENABLE ROW LEVEL SECURITY;
ALTER TABLE silsa_stock_control ENABLE ROW LEVEL SECURITY;
ALTER TABLE silsa_stock_control_run ENABLE ROW LEVEL SECURITY;
ALTER TABLE silsa_stock_complete ENABLE ROW LEVEL SECURITY;
ALTER TABLE silsa_user ENABLE ROW LEVEL SECURITY;

DO $$
DECLARE
    t text;
BEGIN
    FOREACH t IN ARRAY ARRAY['silsa_stock_version', 'silsa_stock_invent', 'silsa_stock_invent_del',
                             'silsa_stock_control', 'silsa_stock_control_run', 'silsa_stock_complete'] LOOP
        EXECUTE format('CREATE POLICY dx_staff_grp ON %I FOR ALL TO dx_staff
                        USING (pub_code IN (SELECT p.pub_code FROM dx_pub_mst p WHERE p.grp_code = (SELECT dx_session_grp_code())))
                        WITH CHECK (pub_code IN (SELECT p.pub_code FROM dx_pub_mst p WHERE p.grp_code = (SELECT dx_session_grp_code())))', t);
        EXECUTE format('CREATE POLICY dx_pub_own ON %I FOR SELECT TO dx_publisher
                        USING (pub_code = (SELECT dx_session_pub_code()))', t);
        EXECUTE format('CREATE POLICY dx_admin_all ON %I FOR ALL TO dx_admin USING (true) WITH CHECK (true)', t);
        EXECUTE format('CREATE POLICY dx_owner_all ON %I FOR ALL TO dx_owner USING (true) WITH CHECK (true)', t);
    END LOOP;
END $$;
-- The deletion log is not the publishers'.
DROP POLICY dx_pub_own ON silsa_stock_invent_del;
-- The counting IDs are the same for everybody.
CREATE POLICY silsa_user_read ON silsa_user FOR SELECT TO dx_owner, dx_staff, dx_publisher USING (true);
CREATE POLICY dx_admin_all ON silsa_user FOR ALL TO dx_admin USING (true) WITH CHECK (true);

-- The screens' functions; the locks, the checks and the trigger are the procedures' own.
REVOKE ALL ON FUNCTION fn_silsa_loc_sort(varchar), fn_silsa_userid(varchar, varchar, varchar, numeric, varchar),
    silsa_stock_result(varchar, varchar, varchar, varchar, numeric),
    silsa_stock_invent_del_prs(varchar, varchar, varchar, varchar), silsa_stock_control_ins(varchar, varchar),
    silsa_stock_complete(varchar, varchar, varchar, varchar, varchar, varchar),
    silsa_lock(varchar, varchar, boolean), silsa_count_check(varchar, varchar, numeric, numeric),
    silsa_access_msg(varchar, varchar, varchar, varchar), silsa_stock_sys(varchar, varchar),
    silsa_stock_invent_trg() FROM PUBLIC;
GRANT EXECUTE ON FUNCTION fn_silsa_loc_sort(varchar), fn_silsa_userid(varchar, varchar, varchar, numeric, varchar),
    silsa_stock_result(varchar, varchar, varchar, varchar, numeric),
    silsa_stock_invent_del_prs(varchar, varchar, varchar, varchar), silsa_stock_control_ins(varchar, varchar),
    silsa_stock_complete(varchar, varchar, varchar, varchar, varchar, varchar)
    TO dx_staff, dx_publisher, dx_admin, dx_owner;
GRANT EXECUTE ON FUNCTION silsa_lock(varchar, varchar, boolean), silsa_count_check(varchar, varchar, numeric, numeric),
    silsa_access_msg(varchar, varchar, varchar, varchar), silsa_stock_sys(varchar, varchar) TO dx_owner;
