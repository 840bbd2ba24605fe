-- Set books, the per-publisher code lists and the warehouse locations. Staff of the logistics firm
-- keep the rows of their business group's publishers and their group's locations; a publisher's
-- users keep their own publisher's code lists and sets and see no locations.

-- Whether a publisher belongs to the session user's business group.
CREATE OR REPLACE FUNCTION dx_pub_in_session_grp(p_pub_code varchar) RETURNS boolean
    LANGUAGE sql STABLE SECURITY DEFINER
    SET search_path = public, pg_catalog, pg_temp
AS $$
    SELECT EXISTS (SELECT 1 FROM dx_pub_mst p WHERE p.pub_code = p_pub_code AND p.grp_code = (SELECT dx_session_grp_code()))
$$;
ALTER FUNCTION dx_pub_in_session_grp(varchar) OWNER TO dx_owner;
GRANT EXECUTE ON FUNCTION dx_session_user_id() TO dx_owner;

REVOKE ALL ON FUNCTION dx_session_grp_code(), dx_pub_in_session_grp(varchar),
    fn_new_etc_code(varchar, varchar, integer), fn_loc_in_stock(varchar) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION dx_session_grp_code(), dx_pub_in_session_grp(varchar),
    fn_new_etc_code(varchar, varchar, integer)
    TO dx_staff, dx_publisher, dx_admin;
GRANT EXECUTE ON FUNCTION fn_loc_in_stock(varchar) TO dx_staff, dx_admin;

-- Code lists (and the set books among them).
GRANT SELECT, INSERT, UPDATE, DELETE ON dx_etc_mst TO dx_staff, dx_publisher, dx_admin;
ALTER TABLE dx_etc_mst ENABLE ROW LEVEL SECURITY;
CREATE POLICY dx_etc_mst_staff ON dx_etc_mst FOR ALL TO dx_staff
    USING (pub_code IN (SELECT p.pub_code FROM dx_pub_mst p WHERE p.grp_code = (SELECT dx_session_grp_code())))
    WITH CHECK (pub_code IN (SELECT p.pub_code FROM dx_pub_mst p WHERE p.grp_code = (SELECT dx_session_grp_code())));
CREATE POLICY dx_etc_mst_pub ON dx_etc_mst FOR ALL TO dx_publisher
    USING (pub_code = (SELECT dx_session_pub_code())) WITH CHECK (pub_code = (SELECT dx_session_pub_code()));

-- Set components.
GRANT SELECT, INSERT, UPDATE, DELETE ON dx_set_mst TO dx_staff, dx_publisher, dx_admin;
ALTER TABLE dx_set_mst ENABLE ROW LEVEL SECURITY;
CREATE POLICY dx_set_mst_staff ON dx_set_mst FOR ALL TO dx_staff
    USING (pub_code IN (SELECT p.pub_code FROM dx_pub_mst p WHERE p.grp_code = (SELECT dx_session_grp_code())))
    WITH CHECK (pub_code IN (SELECT p.pub_code FROM dx_pub_mst p WHERE p.grp_code = (SELECT dx_session_grp_code())));
CREATE POLICY dx_set_mst_pub ON dx_set_mst FOR ALL TO dx_publisher
    USING (pub_code = (SELECT dx_session_pub_code())) WITH CHECK (pub_code = (SELECT dx_session_pub_code()));

-- Locations and location numbers: the session's business group only.
GRANT SELECT, INSERT, UPDATE, DELETE ON dx_loc_mst, dx_loc_temp TO dx_staff, dx_admin;
ALTER TABLE dx_loc_mst ENABLE ROW LEVEL SECURITY;
ALTER TABLE dx_loc_temp ENABLE ROW LEVEL SECURITY;
CREATE POLICY dx_loc_mst_grp ON dx_loc_mst FOR ALL TO dx_staff
    USING (grp_code = (SELECT dx_session_grp_code())) WITH CHECK (grp_code = (SELECT dx_session_grp_code()));
CREATE POLICY dx_loc_temp_grp ON dx_loc_temp FOR ALL TO dx_staff
    USING (grp_code = (SELECT dx_session_grp_code())) WITH CHECK (grp_code = (SELECT dx_session_grp_code()));

-- Stock by location: staff read their group's rows; the delete check sees every group.
GRANT SELECT ON dx_stock_dtl TO dx_staff, dx_admin, dx_owner;
ALTER TABLE dx_stock_dtl ENABLE ROW LEVEL SECURITY;
CREATE POLICY dx_stock_dtl_grp ON dx_stock_dtl FOR SELECT TO dx_staff
    USING (grp_code = (SELECT dx_session_grp_code()));
CREATE POLICY dx_stock_dtl_check ON dx_stock_dtl FOR SELECT TO dx_owner USING (true);

-- The book view reads through its tables' own rights.
GRANT SELECT ON dx_good_mst_view TO dx_staff, dx_publisher, dx_admin;
