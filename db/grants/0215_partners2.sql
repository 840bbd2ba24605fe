-- Binderies, outbound rates, new-book quantities and orderer codes. Staff of the logistics firm
-- keep those of their own business group; a publisher's users read the group's binderies and
-- keep their own publisher's rates, quantities and orderer codes.

-- Binderies: kept by staff (never deleted on their screens), read by everyone of the group.
GRANT SELECT, INSERT, UPDATE ON dx_bind_mst TO dx_staff;
GRANT SELECT, INSERT, UPDATE, DELETE ON dx_bind_mst TO dx_admin;
GRANT SELECT ON dx_bind_mst TO dx_publisher;
ALTER TABLE dx_bind_mst ENABLE ROW LEVEL SECURITY;
DROP POLICY IF EXISTS dx_bind_mst_admin ON dx_bind_mst;
DROP POLICY IF EXISTS dx_bind_mst_staff ON dx_bind_mst;
DROP POLICY IF EXISTS dx_bind_mst_pub_read ON dx_bind_mst;
CREATE POLICY dx_bind_mst_admin ON dx_bind_mst FOR ALL TO dx_admin USING (true) WITH CHECK (true);
CREATE POLICY dx_bind_mst_staff ON dx_bind_mst FOR ALL TO dx_staff
    USING (grp_code = (SELECT dx_session_grp_code())) WITH CHECK (grp_code = (SELECT dx_session_grp_code()));
CREATE POLICY dx_bind_mst_pub_read ON dx_bind_mst FOR SELECT TO dx_publisher
    USING (grp_code = (SELECT dx_session_grp_code()));

-- Rates, quantities and orderer codes: by publisher.
GRANT INSERT, UPDATE ON dx_sale_rate TO dx_publisher;
GRANT SELECT, INSERT, UPDATE, DELETE ON dx_newbook_tbl, orderpia_match TO dx_staff, dx_admin;
GRANT SELECT, INSERT, UPDATE ON dx_newbook_tbl TO dx_publisher;
GRANT SELECT, INSERT, UPDATE, DELETE ON orderpia_match TO dx_publisher;
DO $$
DECLARE
    t text;
BEGIN
    FOREACH t IN ARRAY ARRAY['dx_sale_rate', 'dx_newbook_tbl', 'orderpia_match'] LOOP
        EXECUTE format('ALTER TABLE %I ENABLE ROW LEVEL SECURITY', t);
        EXECUTE format('DROP POLICY IF EXISTS %I ON %I', t || '_admin', t);
        EXECUTE format('DROP POLICY IF EXISTS %I ON %I', t || '_staff', t);
        EXECUTE format('DROP POLICY IF EXISTS %I ON %I', t || '_pub', t);
        EXECUTE format('CREATE POLICY %I ON %I FOR ALL TO dx_admin USING (true) WITH CHECK (true)',
                       t || '_admin', t);
        -- The session's group and publisher are read once per statement, not once per row.
        EXECUTE format('CREATE POLICY %I ON %I FOR ALL TO dx_staff '
                       'USING (EXISTS (SELECT 1 FROM dx_pub_mst p WHERE p.pub_code = %I.pub_code '
                       '                  AND p.grp_code = (SELECT dx_session_grp_code()))) '
                       'WITH CHECK (EXISTS (SELECT 1 FROM dx_pub_mst p WHERE p.pub_code = %I.pub_code '
                       '                       AND p.grp_code = (SELECT dx_session_grp_code())))',
                       t || '_staff', t, t, t);
        EXECUTE format('CREATE POLICY %I ON %I FOR ALL TO dx_publisher '
                       'USING (pub_code = (SELECT dx_session_pub_code())) WITH CHECK (pub_code = (SELECT dx_session_pub_code()))',
                       t || '_pub', t);
    END LOOP;
END $$;

REVOKE ALL ON FUNCTION fn_new_grp_serial(varchar, varchar),
    dx_sale_rate_cust_copy(varchar, varchar, varchar, varchar),
    dx_sale_rate_good_copy(varchar, varchar, varchar, varchar) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION fn_new_grp_serial(varchar, varchar) TO dx_staff, dx_admin;
GRANT EXECUTE ON FUNCTION dx_sale_rate_cust_copy(varchar, varchar, varchar, varchar),
    dx_sale_rate_good_copy(varchar, varchar, varchar, varchar) TO dx_staff, dx_publisher, dx_admin;

-- Stated once more table by table, so a reader (or a search) finds each table's switch.
ALTER TABLE dx_newbook_tbl ENABLE ROW LEVEL SECURITY;
ALTER TABLE orderpia_match ENABLE ROW LEVEL SECURITY;
