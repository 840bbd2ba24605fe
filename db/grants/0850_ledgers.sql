-- The ledgers and the period balances read with the caller's rights: every group may call them.
REVOKE ALL ON FUNCTION dx_cust_ledger(varchar, varchar, varchar, varchar, varchar),
    dx_period_balances(varchar, varchar, varchar, varchar, boolean) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION dx_cust_ledger(varchar, varchar, varchar, varchar, varchar),
    dx_period_balances(varchar, varchar, varchar, varchar, boolean) TO dx_staff, dx_publisher, dx_admin, dx_owner;
