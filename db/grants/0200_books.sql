-- Books and the per-publisher code lists. Staff of the logistics firm keep every publisher's rows;
-- a publisher's users read the lists and add and change books, of their own publisher only.

GRANT SELECT, INSERT, UPDATE, DELETE ON dx_etc_mst TO dx_staff, dx_admin;
GRANT SELECT ON dx_etc_mst TO dx_publisher;
GRANT SELECT, INSERT ON dx_good_mst_save TO dx_staff, dx_admin;
GRANT SELECT ON dx_dept_mst TO dx_staff, dx_publisher;
GRANT SELECT, INSERT, UPDATE, DELETE ON dx_dept_mst TO dx_admin;

GRANT INSERT, UPDATE ON dx_good_mst TO dx_publisher;
ALTER TABLE dx_good_mst ENABLE ROW LEVEL SECURITY;
DROP POLICY IF EXISTS dx_good_mst_staff ON dx_good_mst;
DROP POLICY IF EXISTS dx_good_mst_pub_read ON dx_good_mst;
DROP POLICY IF EXISTS dx_good_mst_pub_add ON dx_good_mst;
DROP POLICY IF EXISTS dx_good_mst_pub_change ON dx_good_mst;
CREATE POLICY dx_good_mst_staff ON dx_good_mst FOR ALL TO dx_staff, dx_admin USING (true) WITH CHECK (true);
CREATE POLICY dx_good_mst_pub_read ON dx_good_mst FOR SELECT TO dx_publisher USING (true);
CREATE POLICY dx_good_mst_pub_add ON dx_good_mst FOR INSERT TO dx_publisher
    WITH CHECK (pub_code = dx_session_pub_code());
CREATE POLICY dx_good_mst_pub_change ON dx_good_mst FOR UPDATE TO dx_publisher
    USING (pub_code = dx_session_pub_code()) WITH CHECK (pub_code = dx_session_pub_code());

REVOKE ALL ON FUNCTION fn_etc_name(varchar, varchar, varchar, varchar), dx_session_pub_code(),
    fn_new_good_code(varchar, varchar), dx_good_mst_staff_cols_trg() FROM PUBLIC;
GRANT EXECUTE ON FUNCTION fn_etc_name(varchar, varchar, varchar, varchar), dx_session_pub_code(),
    fn_new_good_code(varchar, varchar)
    TO dx_staff, dx_publisher, dx_admin;
