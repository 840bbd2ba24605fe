-- Publisher billing. Staff keep the rate cards, contract pages and deposits of their group's
-- publishers and change their bills; bills and their basis rows are made and deleted only by the
-- procedures. A publisher's users read their own publisher's rows and write nothing here.

GRANT USAGE ON SCHEMA pkg_chunggu TO dx_owner, dx_staff, dx_publisher, dx_admin;

GRANT SELECT ON dx_bill_mst, dx_pub_mst_img, dx_chunggu_tbl, dx_bill_chunggu, dx_payment_tbl
    TO dx_staff, dx_publisher, dx_admin;
GRANT INSERT, UPDATE ON dx_bill_mst, dx_pub_mst_img, dx_payment_tbl TO dx_staff, dx_admin;
GRANT UPDATE ON dx_chunggu_tbl TO dx_staff, dx_admin;
GRANT DELETE ON dx_bill_mst, dx_pub_mst_img TO dx_admin;

-- What the procedures' owner reads and writes.
GRANT SELECT ON dx_bill_mst, dx_payment_tbl, dx_bill_delivery, dx_menu_mst, dx_rapp_hdr, dx_rapp_dtl TO dx_owner;
GRANT SELECT, INSERT, UPDATE, DELETE ON dx_chunggu_tbl, dx_bill_chunggu, dx_bill_del_pass TO dx_owner;
GRANT SELECT ON dx_bill_setting TO dx_owner;
-- The administrator keeps the settings; nobody else reads them.
GRANT SELECT, INSERT, UPDATE ON dx_bill_setting TO dx_admin;

DO $$
DECLARE
    t text;
BEGIN
    FOREACH t IN ARRAY ARRAY['dx_bill_mst', 'dx_pub_mst_img', 'dx_chunggu_tbl', 'dx_bill_chunggu', 'dx_payment_tbl'] LOOP
        EXECUTE format('ALTER TABLE %I ENABLE ROW LEVEL SECURITY', t);
        EXECUTE format('CREATE POLICY dx_staff_grp ON %I FOR ALL TO dx_staff
                        USING (pub_code IN (SELECT p.pub_code FROM dx_pub_mst p WHERE p.grp_code = (SELECT dx_session_grp_code())))
                        WITH CHECK (pub_code IN (SELECT p.pub_code FROM dx_pub_mst p WHERE p.grp_code = (SELECT dx_session_grp_code())))', t);
        EXECUTE format('CREATE POLICY dx_pub_own ON %I FOR SELECT TO dx_publisher
                        USING (pub_code = (SELECT dx_session_pub_code()))', t);
        EXECUTE format('CREATE POLICY dx_admin_all ON %I FOR ALL TO dx_admin USING (true) WITH CHECK (true)', t);
        EXECUTE format('CREATE POLICY dx_owner_all ON %I FOR ALL TO dx_owner USING (true) WITH CHECK (true)', t);
    END LOOP;
END $$;
-- A user's change of a bill is refused at once while a run in steps of its month holds the
-- group's bills (dx_bill_edit_free), instead of queueing behind the run's transaction.
CREATE POLICY dx_chunggu_tbl_no_run ON dx_chunggu_tbl AS RESTRICTIVE FOR UPDATE TO dx_staff, dx_admin
    USING (dx_bill_edit_free(clos_mont, pub_code));
ALTER TABLE dx_bill_setting ENABLE ROW LEVEL SECURITY;
CREATE POLICY dx_bill_setting_admin ON dx_bill_setting FOR ALL TO dx_admin USING (true) WITH CHECK (true);
CREATE POLICY dx_bill_setting_owner ON dx_bill_setting FOR SELECT TO dx_owner USING (true);
ALTER TABLE dx_bill_del_pass ENABLE ROW LEVEL SECURITY;
CREATE POLICY dx_bill_del_pass_owner ON dx_bill_del_pass FOR ALL TO dx_owner USING (true) WITH CHECK (true);
CREATE POLICY dx_bill_delivery_owner_read ON dx_bill_delivery FOR SELECT TO dx_owner USING (true);
CREATE POLICY dx_menu_mst_owner_read ON dx_menu_mst FOR SELECT TO dx_owner USING (true);
CREATE POLICY dx_rapp_hdr_owner_read ON dx_rapp_hdr FOR SELECT TO dx_owner USING (true);
CREATE POLICY dx_rapp_dtl_owner_read ON dx_rapp_dtl FOR SELECT TO dx_owner USING (true);

-- Functions: the procedures and lookups for the application's roles; the builders only for
-- their owner.
DO $$
DECLARE
    r record;
BEGIN
    FOR r IN SELECT p.oid::regprocedure AS fn, p.proname::text AS name FROM pg_proc p
              WHERE p.pronamespace IN ('public'::regnamespace, 'pkg_chunggu'::regnamespace)
                AND p.proname IN ('dx_chunggu_tbl_trg', 'fun_chunggu', 'dx_bill_access_msg', 'dx_bill_period',
                                  'dx_bill_pub_days', 'dx_bill_days', 'dx_bill_build', 'dx_bill_lock',
                                  'dx_bill_month_ok', 'dx_chunggu_all_prs',
                                  'dx_bill_rework', 'dx_chunggu_tbl_prs', 'dx_chunggu_tbl_prs_st',
                                  'dx_chunggu_tbl_prs_et', 'dx_chunggu_tbl_prs_fromto', 'dx_bill_del_pw_check',
                                  'dx_chunggu_tbl_del', 'fn_new_pay_num', 'dx_payment_guard_trg',
                                  'dx_bill_audit_trg', 'dx_bill_run_targets', 'dx_bill_run_start',
                                  'dx_bill_run_pubs', 'dx_bill_run_step', 'dx_bill_refusal', 'dx_bill_run_key',
                                  'dx_bill_run_busy_msg', 'dx_bill_run_free', 'dx_bill_edit_free') LOOP
        EXECUTE format('REVOKE ALL ON FUNCTION %s FROM PUBLIC', r.fn);
        EXECUTE format('GRANT EXECUTE ON FUNCTION %s TO dx_owner', r.fn);
        IF r.name IN ('fun_chunggu', 'dx_bill_period', 'dx_bill_month_ok', 'dx_chunggu_all_prs',
                      'dx_bill_run_start', 'dx_bill_run_pubs', 'dx_bill_run_step',
                      'dx_chunggu_tbl_prs', 'dx_chunggu_tbl_prs_st', 'dx_chunggu_tbl_prs_et',
                      'dx_chunggu_tbl_prs_fromto', 'dx_bill_del_pw_check', 'dx_chunggu_tbl_del', 'fn_new_pay_num') THEN
            EXECUTE format('GRANT EXECUTE ON FUNCTION %s TO dx_staff, dx_publisher, dx_admin', r.fn);
        END IF;
        -- The check of the bill rows' update policy runs as the user who updates.
        IF r.name = 'dx_bill_edit_free' THEN
            EXECUTE format('GRANT EXECUTE ON FUNCTION %s TO dx_staff, dx_admin', r.fn);
        END IF;
    END LOOP;
END $$;
GRANT EXECUTE ON FUNCTION dx_session_auth_gub(), dx_session_is_group_staff(varchar) TO dx_owner;
