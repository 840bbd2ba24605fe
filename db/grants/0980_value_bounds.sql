-- The value checks of the tables run as whoever writes a row: every writer may call them. They
-- compute and read no table.
GRANT EXECUTE ON FUNCTION dx_value_refused(varchar, text), dx_copies_ok(numeric), dx_stock_qty_ok(numeric),
    dx_price_ok(numeric), dx_amount_ok(numeric), dx_factor_ok(numeric), dx_ymd_ok(varchar),
    dx_copies_ck(numeric, varchar), dx_stock_qty_ck(numeric), dx_price_ck(numeric, varchar),
    dx_amount_ck(numeric, varchar), dx_factor_ck(numeric), dx_ymd_ck(varchar, boolean, varchar),
    dx_line_value_msg(numeric, numeric, numeric, numeric)
    TO dx_staff, dx_publisher, dx_admin, dx_owner, dx_role_owner;
