-- Stock transfers: the converted quantities run with the caller's rights, so that the row
-- policies of the lines apply.
REVOKE ALL ON FUNCTION fn_hwan_cnt(numeric), fn_move_hwan_qty(varchar) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION fn_hwan_cnt(numeric), fn_move_hwan_qty(varchar) TO dx_staff, dx_publisher, dx_admin, dx_owner;
