-- The open state of the outbound lines: trigger functions, for the procedures' owner only.
REVOKE ALL ON FUNCTION dx_trx_line_open_trg(), dx_trx_slip_open_trg() FROM PUBLIC;
GRANT EXECUTE ON FUNCTION dx_trx_line_open_trg(), dx_trx_slip_open_trg() TO dx_owner;
