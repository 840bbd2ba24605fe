-- The statement print run: the group's statement messages and the status steps.
GRANT SELECT ON slip_msg TO dx_staff, dx_publisher;
GRANT SELECT, INSERT, UPDATE, DELETE ON slip_msg TO dx_admin;
ALTER TABLE slip_msg ENABLE ROW LEVEL SECURITY;
CREATE POLICY dx_own_group ON slip_msg FOR SELECT TO dx_staff, dx_publisher
    USING (grp_code = (SELECT dx_session_grp_code()));
CREATE POLICY dx_admin_all ON slip_msg FOR ALL TO dx_admin USING (true) WITH CHECK (true);

REVOKE ALL ON FUNCTION fn_hwan_qty(varchar), fn_keep_loc(varchar, varchar), dx_trx_hdr_print_lock(varchar),
    dx_trx_hdr_printed(varchar, boolean), dx_print_queue_reset(), dx_trx_hdr_jip_set(varchar, varchar),
    dx_trx_hdr_batch_end(varchar, varchar, varchar, varchar, varchar, integer) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION fn_hwan_qty(varchar), fn_keep_loc(varchar, varchar), dx_trx_hdr_print_lock(varchar),
    dx_trx_hdr_printed(varchar, boolean), dx_print_queue_reset(), dx_trx_hdr_jip_set(varchar, varchar)
    TO dx_staff, dx_publisher, dx_admin;
-- The batch inspection is the warehouse office's.
GRANT EXECUTE ON FUNCTION dx_trx_hdr_batch_end(varchar, varchar, varchar, varchar, varchar, integer)
    TO dx_staff, dx_admin;
