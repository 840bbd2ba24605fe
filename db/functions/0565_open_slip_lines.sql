-- Whether an outbound line's slip is open, kept on the line (OPEN_YN, see the schema file of the
-- same name) for the stock box's reserved copies. A slip is open while it is neither confirmed
-- nor cancelled; 'C' (entry finished, not confirmed) is open.

-- A line written, or one whose slip or state a writer other than the slip's trigger changes,
-- takes its slip's state; a line whose slip is not there (or not visible to the writer, whom the
-- line guard refuses anyway) stays 'Y'.
CREATE OR REPLACE FUNCTION dx_trx_line_open_trg() RETURNS trigger
    LANGUAGE plpgsql
    SET search_path = public, pg_catalog, pg_temp
AS $$
DECLARE
    st varchar;
BEGIN
    SELECT CASE WHEN h.cancel_yn = 'N' AND h.comp_yn IN ('N', 'C') THEN 'Y' ELSE 'N' END INTO st
      FROM dx_trx_hdr h WHERE h.header_id = NEW.header_id;
    NEW.open_yn := COALESCE(st, 'Y');
    RETURN NEW;
END;
$$;

-- A slip that opens or stops being open (confirmed, taken back, cancelled, cancelled no more)
-- passes its state to its lines. It runs as the procedures' owner, as the slip's confirmation
-- does: the caller has just written the slip, so it may see it, and the lines' guard would refuse
-- a user's write to the lines of a slip that is no longer open.
CREATE OR REPLACE FUNCTION dx_trx_slip_open_trg() RETURNS trigger
    LANGUAGE plpgsql SECURITY DEFINER
    SET search_path = public, pg_catalog, pg_temp
AS $$
DECLARE
    st varchar := CASE WHEN NEW.cancel_yn = 'N' AND NEW.comp_yn IN ('N', 'C') THEN 'Y' ELSE 'N' END;
BEGIN
    UPDATE dx_trx_dtl SET open_yn = st WHERE header_id = NEW.header_id AND open_yn <> st;
    RETURN NULL;
END;
$$;
ALTER FUNCTION dx_trx_slip_open_trg() OWNER TO dx_owner;

DROP TRIGGER IF EXISTS dx_open_ins ON dx_trx_dtl;
CREATE TRIGGER dx_open_ins BEFORE INSERT ON dx_trx_dtl
    FOR EACH ROW EXECUTE FUNCTION dx_trx_line_open_trg();
-- The slip's trigger (the owner) sets the state itself; anyone else's change is set right.
DROP TRIGGER IF EXISTS dx_open_upd ON dx_trx_dtl;
CREATE TRIGGER dx_open_upd BEFORE UPDATE ON dx_trx_dtl
    FOR EACH ROW WHEN (NEW.header_id IS DISTINCT FROM OLD.header_id
                       OR (NEW.open_yn IS DISTINCT FROM OLD.open_yn AND current_user <> 'dx_owner'))
    EXECUTE FUNCTION dx_trx_line_open_trg();
DROP TRIGGER IF EXISTS dx_open_lines_ins ON dx_trx_hdr;
CREATE TRIGGER dx_open_lines_ins AFTER INSERT ON dx_trx_hdr
    FOR EACH ROW WHEN (NOT COALESCE(NEW.cancel_yn = 'N' AND NEW.comp_yn IN ('N', 'C'), false))
    EXECUTE FUNCTION dx_trx_slip_open_trg();
DROP TRIGGER IF EXISTS dx_open_lines_upd ON dx_trx_hdr;
CREATE TRIGGER dx_open_lines_upd AFTER UPDATE ON dx_trx_hdr
    FOR EACH ROW WHEN (COALESCE(OLD.cancel_yn = 'N' AND OLD.comp_yn IN ('N', 'C'), false)
                       IS DISTINCT FROM COALESCE(NEW.cancel_yn = 'N' AND NEW.comp_yn IN ('N', 'C'), false))
    EXECUTE FUNCTION dx_trx_slip_open_trg();
