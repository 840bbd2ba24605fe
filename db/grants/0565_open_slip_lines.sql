-- The open slips' lines' triggers: for the procedures' owner only.
REVOKE ALL ON FUNCTION dx_trx_open_lines_trg(), dx_trx_open_slip_trg() FROM PUBLIC;
GRANT EXECUTE ON FUNCTION dx_trx_open_lines_trg(), dx_trx_open_slip_trg() TO dx_owner;
REVOKE ALL ON FUNCTION dx_trx_open_sum_add(dx_trx_open_line[], dx_trx_open_line[]) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION dx_trx_open_sum_add(dx_trx_open_line[], dx_trx_open_line[]) TO dx_owner;
