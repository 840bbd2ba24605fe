-- The stock inquiries read through the rights and row policies of the tables behind them: a
-- publisher's user gets its own publisher's books and movements whatever code it passes, staff
-- their business group's.
GRANT SELECT ON dx_good_mst_view2 TO dx_staff, dx_publisher, dx_admin;

REVOKE ALL ON FUNCTION dx_book_moves(varchar, varchar, varchar, varchar, varchar[]),
    dx_book_stock_days(varchar, varchar, varchar, varchar, varchar[], varchar),
    dx_book_stock_days_after(varchar, varchar, varchar, varchar, varchar[], varchar, varchar, bigint),
    dx_book_stock_period(varchar, varchar, varchar, varchar, varchar[], varchar),
    dx_book_stock_docs(varchar, varchar, varchar, varchar, varchar[], varchar),
    dx_book_day_partners(varchar, varchar, varchar, varchar),
    dx_good_mst_racks_trg()
    FROM PUBLIC;
GRANT EXECUTE ON FUNCTION dx_book_moves(varchar, varchar, varchar, varchar, varchar[]),
    dx_book_stock_days(varchar, varchar, varchar, varchar, varchar[], varchar),
    dx_book_stock_days_after(varchar, varchar, varchar, varchar, varchar[], varchar, varchar, bigint),
    dx_book_stock_period(varchar, varchar, varchar, varchar, varchar[], varchar),
    dx_book_stock_docs(varchar, varchar, varchar, varchar, varchar[], varchar),
    dx_book_day_partners(varchar, varchar, varchar, varchar)
    TO dx_staff, dx_publisher, dx_admin;
