-- Books, the rates and the archive of deleted books (the partners are in 0210, the code lists in
-- 0220, the documents in 0300). Staff of the logistics firm keep the books of their business
-- group's publishers and every publisher's rates; a publisher's users read the rows of their own
-- publisher only, and add and change books of their own publisher.

ALTER FUNCTION dx_session_pub_code() OWNER TO dx_owner;
GRANT EXECUTE ON FUNCTION fn_etc_name(varchar, varchar, varchar, varchar), dx_session_pub_code(),
    fn_new_good_code(varchar, varchar)
    TO dx_staff, dx_publisher, dx_admin;

-- Staff and the administrator write books and rates (the row policies say whose), publisher users
-- read their own publisher's rows.
GRANT SELECT, INSERT, UPDATE, DELETE ON dx_good_mst, dx_sale_rate TO dx_staff, dx_admin;
GRANT SELECT ON dx_good_mst, dx_sale_rate TO dx_publisher;
ALTER TABLE dx_good_mst ENABLE ROW LEVEL SECURITY;
ALTER TABLE dx_sale_rate ENABLE ROW LEVEL SECURITY;
-- Staff keep the books of their own business group's publishers, the administrator every book.
CREATE POLICY dx_good_mst_staff ON dx_good_mst FOR ALL TO dx_staff
    USING (pub_code IN (SELECT p.pub_code FROM dx_pub_mst p WHERE p.grp_code = (SELECT dx_session_grp_code())))
    WITH CHECK (pub_code IN (SELECT p.pub_code FROM dx_pub_mst p WHERE p.grp_code = (SELECT dx_session_grp_code())));
CREATE POLICY dx_good_mst_admin ON dx_good_mst FOR ALL TO dx_admin USING (true) WITH CHECK (true);
CREATE POLICY dx_good_mst_pub_read ON dx_good_mst FOR SELECT TO dx_publisher
    USING (pub_code = (SELECT dx_session_pub_code()));
CREATE POLICY dx_sale_rate_staff ON dx_sale_rate FOR ALL TO dx_staff, dx_admin USING (true) WITH CHECK (true);
CREATE POLICY dx_sale_rate_pub_read ON dx_sale_rate FOR SELECT TO dx_publisher
    USING (pub_code = (SELECT dx_session_pub_code()));

-- A publisher's users add books and change their own publisher's books (the staff-only columns
-- are guarded by dx_good_mst_staff_cols_trg).
GRANT INSERT, UPDATE ON dx_good_mst TO dx_publisher;
CREATE POLICY dx_good_mst_pub_add ON dx_good_mst FOR INSERT TO dx_publisher
    WITH CHECK (pub_code = (SELECT dx_session_pub_code()));
CREATE POLICY dx_good_mst_pub_change ON dx_good_mst FOR UPDATE TO dx_publisher
    USING (pub_code = (SELECT dx_session_pub_code())) WITH CHECK (pub_code = (SELECT dx_session_pub_code()));

-- The archive of deleted books is only ever added to, by staff.
GRANT SELECT, INSERT ON dx_good_mst_save TO dx_staff, dx_admin;
ALTER TABLE dx_good_mst_save ENABLE ROW LEVEL SECURITY;
CREATE POLICY dx_good_mst_save_staff ON dx_good_mst_save FOR ALL TO dx_staff
    USING (pub_code IN (SELECT p.pub_code FROM dx_pub_mst p WHERE p.grp_code = (SELECT dx_session_grp_code())))
    WITH CHECK (pub_code IN (SELECT p.pub_code FROM dx_pub_mst p WHERE p.grp_code = (SELECT dx_session_grp_code())));
CREATE POLICY dx_good_mst_save_admin ON dx_good_mst_save FOR ALL TO dx_admin USING (true) WITH CHECK (true);

-- Departments: everybody reads, the administrator keeps them.
GRANT SELECT ON dx_dept_mst TO dx_staff, dx_publisher, dx_admin;
GRANT INSERT, UPDATE, DELETE ON dx_dept_mst TO dx_admin;
ALTER TABLE dx_dept_mst ENABLE ROW LEVEL SECURITY;
CREATE POLICY dx_dept_mst_read ON dx_dept_mst FOR SELECT TO dx_staff, dx_publisher, dx_admin USING (true);
CREATE POLICY dx_dept_mst_admin ON dx_dept_mst FOR ALL TO dx_admin USING (true) WITH CHECK (true);

-- The barcode question of a new book looks at every publisher's books.
GRANT EXECUTE ON FUNCTION dx_bar_code_taken(varchar) TO dx_staff, dx_publisher, dx_admin;
