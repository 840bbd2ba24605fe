-- The partial sums of the open slips' lines: written by the lines' triggers (the procedures'
-- owner) alone, read by the stock box with the caller's rights, each role the rows of the
-- publishers whose lines it sees.
GRANT SELECT, INSERT, UPDATE, DELETE ON dx_trx_open_sum TO dx_owner;
GRANT SELECT ON dx_trx_open_sum TO dx_staff, dx_publisher, dx_admin;
ALTER TABLE dx_trx_open_sum ENABLE ROW LEVEL SECURITY;
DROP POLICY IF EXISTS dx_staff_grp ON dx_trx_open_sum;
CREATE POLICY dx_staff_grp ON dx_trx_open_sum FOR SELECT TO dx_staff
    USING (pub_code IN (SELECT p.pub_code FROM dx_pub_mst p WHERE p.grp_code = (SELECT dx_session_grp_code())));
DROP POLICY IF EXISTS dx_pub_own ON dx_trx_open_sum;
CREATE POLICY dx_pub_own ON dx_trx_open_sum FOR SELECT TO dx_publisher
    USING (pub_code = (SELECT dx_session_pub_code()));
DROP POLICY IF EXISTS dx_admin_all ON dx_trx_open_sum;
CREATE POLICY dx_admin_all ON dx_trx_open_sum FOR SELECT TO dx_admin USING (true);
DROP POLICY IF EXISTS dx_owner_all ON dx_trx_open_sum;
CREATE POLICY dx_owner_all ON dx_trx_open_sum FOR ALL TO dx_owner USING (true) WITH CHECK (true);
