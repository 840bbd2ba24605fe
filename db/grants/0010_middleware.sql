-- File store: every user reads (the version check fetches update and support files once the
-- user's own session is open); staff write (manual uploads). Messages go through dx_server_msg only.
GRANT SELECT ON dx_file_store, dx_file_chunk TO dx_staff, dx_publisher, dx_admin;
GRANT INSERT, UPDATE, DELETE ON dx_file_store, dx_file_chunk TO dx_staff, dx_admin;
DO $$ BEGIN
    EXECUTE format('GRANT USAGE ON SEQUENCE %s TO dx_owner', pg_get_serial_sequence('dx_server_msg_log', 'msg_id'));
END $$;
