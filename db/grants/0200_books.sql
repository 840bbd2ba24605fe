-- Books, partners, rates, the documents and the per-publisher code lists. Staff of the logistics
-- firm keep every publisher's rows; a publisher's users read the rows of their own publisher only,
-- and add and change books of their own publisher.

ALTER FUNCTION dx_session_pub_code() OWNER TO dx_owner;
REVOKE ALL ON FUNCTION dx_good_mst_staff_cols_trg() FROM PUBLIC;
GRANT EXECUTE ON FUNCTION fn_etc_name(varchar, varchar, varchar, varchar), dx_session_pub_code(),
    fn_new_good_code(varchar, varchar)
    TO dx_staff, dx_publisher, dx_admin;

-- Tables with a PUB_CODE column: staff and the administrator everything, publisher users read
-- their own publisher's rows.
DO $$
DECLARE
    t text;
BEGIN
    FOREACH t IN ARRAY ARRAY['dx_good_mst', 'dx_cust_mst', 'dx_sale_rate', 'dx_etc_mst', 'dx_trx_hdr', 'dx_trx_dtl',
                             'po_rcv_trx', 'dx_ret_hdr', 'dx_ret_dtl', 'dx_good_mst_save'] LOOP
        EXECUTE format('GRANT SELECT ON %I TO dx_publisher', t);
        EXECUTE format('ALTER TABLE %I ENABLE ROW LEVEL SECURITY', t);
        EXECUTE format('DROP POLICY IF EXISTS %I ON %I', t || '_staff', t);
        EXECUTE format('DROP POLICY IF EXISTS %I ON %I', t || '_pub_read', t);
        EXECUTE format('CREATE POLICY %I ON %I FOR ALL TO dx_staff, dx_admin USING (true) WITH CHECK (true)',
                       t || '_staff', t);
        EXECUTE format('CREATE POLICY %I ON %I FOR SELECT TO dx_publisher '
                       'USING (pub_code = (SELECT dx_session_pub_code()))', t || '_pub_read', t);
    END LOOP;
END $$;
GRANT SELECT, INSERT, UPDATE, DELETE ON
    dx_good_mst, dx_cust_mst, dx_sale_rate, dx_etc_mst, dx_trx_hdr, dx_trx_dtl, po_rcv_trx, dx_ret_hdr, dx_ret_dtl
    TO dx_staff, dx_admin;
-- The archive of deleted books is only ever added to.
GRANT SELECT, INSERT ON dx_good_mst_save TO dx_staff, dx_admin;
REVOKE SELECT ON dx_good_mst_save FROM dx_publisher;

GRANT SELECT ON dx_dept_mst TO dx_staff, dx_publisher, dx_admin;
GRANT INSERT, UPDATE, DELETE ON dx_dept_mst TO dx_admin;

-- A publisher's users add books and change their own publisher's books (the staff-only columns
-- are guarded by dx_good_mst_staff_cols_trg).
GRANT INSERT, UPDATE ON dx_good_mst TO dx_publisher;
DROP POLICY IF EXISTS dx_good_mst_pub_add ON dx_good_mst;
DROP POLICY IF EXISTS dx_good_mst_pub_change ON dx_good_mst;
CREATE POLICY dx_good_mst_pub_add ON dx_good_mst FOR INSERT TO dx_publisher
    WITH CHECK (pub_code = (SELECT dx_session_pub_code()));
CREATE POLICY dx_good_mst_pub_change ON dx_good_mst FOR UPDATE TO dx_publisher
    USING (pub_code = (SELECT dx_session_pub_code())) WITH CHECK (pub_code = (SELECT dx_session_pub_code()));
