-- The rows of the open outbound slips' lines (DX_TRX_OPEN_LINE, see the schema file of that
-- name), for the stock box's reserved copies. A slip is open while it is neither confirmed nor
-- cancelled; 'C' (entry finished, not confirmed) is open. Both triggers run as the procedures'
-- owner: the caller has just written the slip or its lines, so it may see them, and nobody else
-- writes the rows.

-- After a statement that writes lines: the rows of the lines it wrote are taken out and those
-- that are live lines of an open slip written again, with what the lines now hold. A line whose
-- slip is not there yet gets its row when the slip is written. The slips are held first (a key
-- share, which no other writer of lines waits for): a confirmation or cancellation of one of them
-- that is under way finishes first and is seen, and one that comes later waits and then removes
-- these rows too, so a row never outlives its slip's opening. The screens and the procedures hold
-- the slip already, taken before its lines, so these rows come last in the same order.
CREATE OR REPLACE FUNCTION dx_trx_open_lines_trg() RETURNS trigger
    LANGUAGE plpgsql SECURITY DEFINER
    SET search_path = public, pg_catalog, pg_temp
AS $$
BEGIN
    IF TG_OP = 'DELETE' THEN
        PERFORM FROM dx_trx_hdr h WHERE h.header_id IN (SELECT r.header_id FROM old_rows r)
         ORDER BY h.header_id FOR KEY SHARE;
    ELSE
        PERFORM FROM dx_trx_hdr h WHERE h.header_id IN (SELECT n.header_id FROM new_rows n)
         ORDER BY h.header_id FOR KEY SHARE;
    END IF;
    IF TG_OP IN ('UPDATE', 'DELETE') THEN
        DELETE FROM dx_trx_open_line o USING old_rows r
         WHERE o.header_id = r.header_id AND o.line_num = r.line_num;
    END IF;
    IF TG_OP IN ('UPDATE', 'INSERT') THEN
        IF TG_OP = 'INSERT' THEN
            -- A line whose row outlived it (removed by a load with the triggers off) counts once.
            DELETE FROM dx_trx_open_line o USING new_rows n
             WHERE o.header_id = n.header_id AND o.line_num = n.line_num;
        END IF;
        INSERT INTO dx_trx_open_line (header_id, line_num, pub_code, good_code, price, qty, in_gb)
        SELECT n.header_id, n.line_num, n.pub_code, n.good_code, n.price, n.qty, h.in_gb
          FROM new_rows n JOIN dx_trx_hdr h ON h.header_id = n.header_id
         WHERE n.cancel_yn = 'N' AND n.good_code IS NOT NULL AND h.cancel_yn = 'N' AND h.comp_yn IN ('N', 'C');
    END IF;
    RETURN NULL;
END;
$$;
ALTER FUNCTION dx_trx_open_lines_trg() OWNER TO dx_owner;

-- A slip written: when it stops being open (confirmed, cancelled, deleted) its rows go; when it
-- opens (written open, taken back, cancelled no more) or moves to another warehouse class while
-- open, its live lines get theirs.
CREATE OR REPLACE FUNCTION dx_trx_open_slip_trg() RETURNS trigger
    LANGUAGE plpgsql SECURITY DEFINER
    SET search_path = public, pg_catalog, pg_temp
AS $$
BEGIN
    IF TG_OP IN ('UPDATE', 'DELETE') THEN
        DELETE FROM dx_trx_open_line WHERE header_id = OLD.header_id;
    END IF;
    IF TG_OP IN ('UPDATE', 'INSERT') AND NEW.cancel_yn = 'N' AND NEW.comp_yn IN ('N', 'C') THEN
        DELETE FROM dx_trx_open_line WHERE header_id = NEW.header_id;
        INSERT INTO dx_trx_open_line (header_id, line_num, pub_code, good_code, price, qty, in_gb)
        SELECT d.header_id, d.line_num, d.pub_code, d.good_code, d.price, d.qty, NEW.in_gb
          FROM dx_trx_dtl d
         WHERE d.header_id = NEW.header_id AND d.cancel_yn = 'N' AND d.good_code IS NOT NULL;
    END IF;
    RETURN NULL;
END;
$$;
ALTER FUNCTION dx_trx_open_slip_trg() OWNER TO dx_owner;

DROP TRIGGER IF EXISTS dx_open_lines_ins ON dx_trx_dtl;
CREATE TRIGGER dx_open_lines_ins AFTER INSERT ON dx_trx_dtl REFERENCING NEW TABLE AS new_rows
    FOR EACH STATEMENT EXECUTE FUNCTION dx_trx_open_lines_trg();
DROP TRIGGER IF EXISTS dx_open_lines_upd ON dx_trx_dtl;
CREATE TRIGGER dx_open_lines_upd AFTER UPDATE ON dx_trx_dtl REFERENCING OLD TABLE AS old_rows NEW TABLE AS new_rows
    FOR EACH STATEMENT EXECUTE FUNCTION dx_trx_open_lines_trg();
DROP TRIGGER IF EXISTS dx_open_lines_del ON dx_trx_dtl;
CREATE TRIGGER dx_open_lines_del AFTER DELETE ON dx_trx_dtl REFERENCING OLD TABLE AS old_rows
    FOR EACH STATEMENT EXECUTE FUNCTION dx_trx_open_lines_trg();
DROP TRIGGER IF EXISTS dx_open_slip_ins ON dx_trx_hdr;
CREATE TRIGGER dx_open_slip_ins AFTER INSERT ON dx_trx_hdr
    FOR EACH ROW WHEN (NEW.cancel_yn = 'N' AND NEW.comp_yn IN ('N', 'C'))
    EXECUTE FUNCTION dx_trx_open_slip_trg();
DROP TRIGGER IF EXISTS dx_open_slip_upd ON dx_trx_hdr;
CREATE TRIGGER dx_open_slip_upd AFTER UPDATE ON dx_trx_hdr
    FOR EACH ROW WHEN (NEW.header_id IS DISTINCT FROM OLD.header_id OR NEW.in_gb IS DISTINCT FROM OLD.in_gb
                       OR COALESCE(OLD.cancel_yn = 'N' AND OLD.comp_yn IN ('N', 'C'), false)
                          IS DISTINCT FROM COALESCE(NEW.cancel_yn = 'N' AND NEW.comp_yn IN ('N', 'C'), false))
    EXECUTE FUNCTION dx_trx_open_slip_trg();
DROP TRIGGER IF EXISTS dx_open_slip_del ON dx_trx_hdr;
CREATE TRIGGER dx_open_slip_del AFTER DELETE ON dx_trx_hdr
    FOR EACH ROW EXECUTE FUNCTION dx_trx_open_slip_trg();
