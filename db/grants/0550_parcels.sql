-- Parcel consignments: staff keep their group's, publisher users their own publisher's sent
-- consignments of their group. The rate card is read by the group and kept by staff; the
-- post-code surcharges are read by everybody signed in and kept by the administrator.

GRANT SELECT, INSERT, UPDATE, DELETE ON dx_delivery_tbl TO dx_staff, dx_publisher, dx_admin, dx_owner;
GRANT SELECT ON dx_bill_delivery TO dx_publisher;
GRANT SELECT, INSERT, UPDATE, DELETE ON dx_bill_delivery TO dx_staff, dx_admin;
GRANT SELECT ON dx_delivery_addamt TO dx_staff, dx_publisher;
GRANT SELECT, INSERT, UPDATE, DELETE ON dx_delivery_addamt TO dx_admin;
GRANT SELECT ON dx_newbook_tbl, dx_trx_hdr TO dx_owner;

ALTER TABLE dx_delivery_tbl ENABLE ROW LEVEL SECURITY;
CREATE POLICY dx_delivery_tbl_admin ON dx_delivery_tbl FOR ALL TO dx_admin USING (true) WITH CHECK (true);
CREATE POLICY dx_delivery_tbl_owner ON dx_delivery_tbl FOR ALL TO dx_owner USING (true) WITH CHECK (true);
CREATE POLICY dx_delivery_tbl_staff ON dx_delivery_tbl FOR ALL TO dx_staff
    USING (grp_code = (SELECT dx_session_grp_code())) WITH CHECK (grp_code = (SELECT dx_session_grp_code()));
CREATE POLICY dx_delivery_tbl_pub ON dx_delivery_tbl FOR ALL TO dx_publisher
    USING (grp_code = (SELECT dx_session_grp_code()) AND deli_tocode = (SELECT dx_session_pub_code()))
    WITH CHECK (grp_code = (SELECT dx_session_grp_code()) AND deli_tocode = (SELECT dx_session_pub_code()));

ALTER TABLE dx_bill_delivery ENABLE ROW LEVEL SECURITY;
CREATE POLICY dx_bill_delivery_admin ON dx_bill_delivery FOR ALL TO dx_admin USING (true) WITH CHECK (true);
CREATE POLICY dx_bill_delivery_staff ON dx_bill_delivery FOR ALL TO dx_staff
    USING (grp_code = (SELECT dx_session_grp_code())) WITH CHECK (grp_code = (SELECT dx_session_grp_code()));
CREATE POLICY dx_bill_delivery_pub ON dx_bill_delivery FOR SELECT TO dx_publisher
    USING (grp_code = (SELECT dx_session_grp_code()));

CREATE POLICY dx_newbook_tbl_owner_read ON dx_newbook_tbl FOR SELECT TO dx_owner USING (true);

DO $$
DECLARE
    r record;
BEGIN
    FOR r IN SELECT p.oid::regprocedure AS fn, p.proname::text AS name FROM pg_proc p
              WHERE p.pronamespace = 'public'::regnamespace
                AND p.proname IN ('fn_new_deli_no', 'dx_deli_no_ok', 'dx_deli_slip_lock', 'dx_delivery_tbl_ins', 'fn_delivery_addamt', 'fn_hbox_name',
                                  'newbook_delivery_tbl_ins', 'dx_newbook_conf_guard_trg', 'dx_delivery_guard_trg') LOOP
        EXECUTE format('REVOKE ALL ON FUNCTION %s FROM PUBLIC', r.fn);
        IF r.name NOT IN ('dx_newbook_conf_guard_trg', 'dx_delivery_guard_trg') THEN
            EXECUTE format('GRANT EXECUTE ON FUNCTION %s TO dx_staff, dx_publisher, dx_admin, dx_owner', r.fn);
        END IF;
    END LOOP;
END $$;
GRANT EXECUTE ON FUNCTION dx_is_admin(), dx_valid_ymd(varchar), fn_out_rate(varchar, varchar, varchar) TO dx_owner;
