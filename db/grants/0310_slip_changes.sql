-- The record of changed outbound lines, combined parcel packs and new-book plans; the slip
-- change procedures. The record and the packs are written by the procedures only; the plans are
-- kept by the distribution screen's users of the publisher.

GRANT SELECT, INSERT, UPDATE, DELETE ON dx_trx_dtl_delete, pack_hbox, newbook_delivery_tbl TO dx_owner;
GRANT USAGE ON SEQUENCE dx_trx_dtl_delete_seq_id_seq TO dx_owner;
GRANT SELECT ON dx_trx_dtl_delete, pack_hbox TO dx_staff, dx_publisher, dx_admin;
GRANT SELECT, INSERT, UPDATE, DELETE ON newbook_delivery_tbl TO dx_staff, dx_publisher, dx_admin;
GRANT USAGE ON SCHEMA pkg_dung_num TO dx_owner, dx_staff, dx_publisher, dx_admin;

DO $$
DECLARE
    t text;
BEGIN
    FOREACH t IN ARRAY ARRAY['dx_trx_dtl_delete', 'pack_hbox', 'newbook_delivery_tbl'] LOOP
        EXECUTE format('ALTER TABLE %I ENABLE ROW LEVEL SECURITY', t);
        EXECUTE format('DROP POLICY IF EXISTS dx_staff_grp ON %I', t);
        EXECUTE format('DROP POLICY IF EXISTS dx_pub_own ON %I', t);
        EXECUTE format('DROP POLICY IF EXISTS dx_admin_all ON %I', t);
        EXECUTE format('DROP POLICY IF EXISTS dx_owner_all ON %I', t);
        EXECUTE format('CREATE POLICY dx_staff_grp ON %I FOR ALL TO dx_staff
                        USING (pub_code IN (SELECT p.pub_code FROM dx_pub_mst p WHERE p.grp_code = (SELECT dx_session_grp_code())))
                        WITH CHECK (pub_code IN (SELECT p.pub_code FROM dx_pub_mst p WHERE p.grp_code = (SELECT dx_session_grp_code())))', t);
        EXECUTE format('CREATE POLICY dx_pub_own ON %I FOR ALL TO dx_publisher
                        USING (pub_code = (SELECT dx_session_pub_code())) WITH CHECK (pub_code = (SELECT dx_session_pub_code()))', t);
        EXECUTE format('CREATE POLICY dx_admin_all ON %I FOR ALL TO dx_admin USING (true) WITH CHECK (true)', t);
        EXECUTE format('CREATE POLICY dx_owner_all ON %I FOR ALL TO dx_owner USING (true) WITH CHECK (true)', t);
    END LOOP;
END $$;

-- Functions: none is open to PUBLIC; the internal ones only for the procedures' owner.
DO $$
DECLARE
    r record;
BEGIN
    FOR r IN SELECT p.oid::regprocedure AS fn, p.proname::text AS name
               FROM pg_proc p
              WHERE p.pronamespace IN ('public'::regnamespace, 'pkg_dung_num'::regnamespace)
                AND p.proname IN (
                    'dx_doc_resync', 'dx_trx_slip_lock', 'dx_trx_edit_msg', 'dx_trx_dtl_log', 'dx_trx_after_change',
                    'dx_trx_dtl_delete_prs', 'dx_trx_hdr_delete_prs', 'dx_trx_dtl_update_prs', 'dx_trx_dtl_book_prs',
                    'dx_trx_hdr_update_new', 'dx_trx_hdr_end_cancel', 'dx_trx_cnf_change', 'fun_dung_num',
                    'pack_hbox_ins', 'dx_trx_hdr_copy_new', 'newbook_delivery_comp', 'dx_trx_dtl_imsi_ins',
                    'dx_trx_hdr_link_ins_new') LOOP
        EXECUTE format('REVOKE ALL ON FUNCTION %s FROM PUBLIC', r.fn);
        IF r.name NOT IN ('dx_doc_resync', 'dx_trx_slip_lock', 'dx_trx_edit_msg', 'dx_trx_dtl_log',
                          'dx_trx_after_change') THEN
            EXECUTE format('GRANT EXECUTE ON FUNCTION %s TO dx_staff, dx_publisher, dx_admin', r.fn);
        END IF;
        EXECUTE format('GRANT EXECUTE ON FUNCTION %s TO dx_owner', r.fn);
    END LOOP;
END $$;

-- Stated once more table by table, so a reader (or a search) finds each table's switch.
ALTER TABLE dx_trx_dtl_delete ENABLE ROW LEVEL SECURITY;
ALTER TABLE pack_hbox ENABLE ROW LEVEL SECURITY;
ALTER TABLE newbook_delivery_tbl ENABLE ROW LEVEL SECURITY;
