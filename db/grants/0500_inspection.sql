-- The inspection's scan guard runs only as the trigger of the scan table.
REVOKE ALL ON FUNCTION dx_trx_cnf_guard_trg() FROM PUBLIC;
