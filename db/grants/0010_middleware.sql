-- File store: everyone who can connect reads (the gate role fetches update and support files
-- before login); staff write (manual uploads). Messages go through dx_server_msg only.
REVOKE ALL ON dx_file_store, dx_file_chunk, dx_server_msg_log FROM PUBLIC;
GRANT SELECT ON dx_file_store, dx_file_chunk TO dx_gate, dx_staff, dx_publisher;
GRANT INSERT, UPDATE, DELETE ON dx_file_store, dx_file_chunk TO dx_staff;

REVOKE ALL ON FUNCTION dx_server_msg(varchar, varchar) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION dx_server_msg(varchar, varchar) TO dx_staff, dx_publisher;
