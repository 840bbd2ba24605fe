-- The workbook publishers' list: everybody who imports reads the rows of the publishers they
-- work for; only the administrator keeps it.
GRANT SELECT ON excel_order_mst TO dx_staff, dx_publisher, dx_admin;
GRANT INSERT, UPDATE, DELETE ON excel_order_mst TO dx_admin;

ALTER TABLE excel_order_mst ENABLE ROW LEVEL SECURITY;
CREATE POLICY dx_staff_grp ON excel_order_mst FOR SELECT TO dx_staff
    USING (pub_code IN (SELECT p.pub_code FROM dx_pub_mst p WHERE p.grp_code = (SELECT dx_session_grp_code())));
CREATE POLICY dx_pub_own ON excel_order_mst FOR SELECT TO dx_publisher
    USING (pub_code = (SELECT dx_session_pub_code()));
CREATE POLICY dx_admin_all ON excel_order_mst FOR ALL TO dx_admin USING (true) WITH CHECK (true);

-- The order imports' slip header names its classes by the file's texts.
GRANT EXECUTE ON FUNCTION dx_link_class(varchar, varchar) TO dx_staff, dx_publisher, dx_admin, dx_owner;
GRANT SELECT ON dx_lookups TO dx_owner;
