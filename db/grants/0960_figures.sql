-- The month and day figures read through the rights and row policies of the tables behind them: a
-- publisher's user gets its own publisher's figures whatever code it passes, staff their business
-- group's.
REVOKE ALL ON FUNCTION dx_stock_base_month(varchar, varchar),
    dx_book_trx_period(varchar, varchar, varchar, varchar, varchar[], varchar),
    dx_book_trx_months(varchar, varchar, varchar, varchar, varchar[], varchar),
    dx_book_stock_daily(varchar, varchar, varchar),
    dx_daily_outbound(varchar, varchar, varchar),
    dx_daily_outbound_books(varchar, varchar, varchar)
    FROM PUBLIC;
GRANT EXECUTE ON FUNCTION dx_stock_base_month(varchar, varchar),
    dx_book_trx_period(varchar, varchar, varchar, varchar, varchar[], varchar),
    dx_book_trx_months(varchar, varchar, varchar, varchar, varchar[], varchar),
    dx_book_stock_daily(varchar, varchar, varchar),
    dx_daily_outbound(varchar, varchar, varchar),
    dx_daily_outbound_books(varchar, varchar, varchar)
    TO dx_staff, dx_publisher, dx_admin;
