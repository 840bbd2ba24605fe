-- The rows of the open outbound slips' lines (DX_TRX_OPEN_LINE, see the schema file of that
-- name), for the stock box's reserved copies. A slip is open while it is neither confirmed nor
-- cancelled; 'C' (entry finished, not confirmed) is open. Both triggers run as the procedures'
-- owner: the caller has just written the slip or its lines, so it may see them, and nobody else
-- writes the rows. What they take out and write is added to the books' partial sums
-- (DX_TRX_OPEN_SUM) in the same trigger, so the sums are always those of the rows. The one
-- writer besides them is a slip's confirmation, which takes the rows of the lines it posts out
-- in its posting statement and keeps what they held on the balance rows it writes (OPEN_QTY and
-- OPEN_LINES of DX_STOCK_BAL, see dx_stock_post_sql); the book's open copies are its parts' sum
-- plus those.

-- The copies of the open lines rows taken out (p_gone) and written (p_come) added to the book's
-- partial sums (DX_TRX_OPEN_SUM): per book, price and class, to the part of the slot this
-- transaction holds. The slot is the first that no other transaction holds, taken without waiting
-- as a transaction advisory lock (a transaction that holds one gets it again): only its holder
-- writes a slot's parts, so two stations writing lines of the same book write different parts and
-- never wait for each other, and no part has to be found free and locked before it is added to.
-- The rows are summed per book first and one upsert adds to every part (a part the slot does not
-- have yet is made), so a confirmation of thousands of lines costs one probe a book. A part whose lines are all gone stays, for the slot's next line of the
-- book. Only rows the stock box can count (a price, a class and copies) are summed.
CREATE OR REPLACE FUNCTION dx_trx_open_sum_add(p_gone dx_trx_open_line[], p_come dx_trx_open_line[])
    RETURNS void
    LANGUAGE plpgsql
    SET search_path = public, pg_catalog, pg_temp
AS $$
DECLARE
    v_slot integer := 0;
BEGIN
    IF COALESCE(cardinality(p_gone), 0) = 0 AND COALESCE(cardinality(p_come), 0) = 0 THEN
        RETURN;
    END IF;
    -- Slot keys: space 24 of dx_lock_key, the slot as five digits.
    WHILE NOT pg_try_advisory_xact_lock(dx_lock_key(24, lpad(v_slot::text, 5, '0'))) LOOP
        v_slot := v_slot + 1;
    END LOOP;
    WITH d AS (
        SELECT x.pub_code, x.good_code, x.price, x.in_gb, sum(x.q) AS q, sum(x.n) AS n
          FROM (SELECT g.pub_code, g.good_code, g.price, g.in_gb, -g.qty AS q, -1 AS n FROM unnest(p_gone) g
                UNION ALL
                SELECT c.pub_code, c.good_code, c.price, c.in_gb, c.qty, 1 FROM unnest(p_come) c) x
         WHERE x.price IS NOT NULL AND x.in_gb IS NOT NULL AND x.q IS NOT NULL
         GROUP BY 1, 2, 3, 4
        HAVING sum(x.q) <> 0 OR sum(x.n) <> 0)
    INSERT INTO dx_trx_open_sum AS s (pub_code, good_code, price, in_gb, slot, qty, lines)
    SELECT d.pub_code, d.good_code, d.price, d.in_gb, v_slot, d.q, d.n FROM d
        ON CONFLICT (pub_code, good_code, price, in_gb, slot)
        DO UPDATE SET qty = s.qty + EXCLUDED.qty, lines = s.lines + EXCLUDED.lines;
END;
$$;
ALTER FUNCTION dx_trx_open_sum_add(dx_trx_open_line[], dx_trx_open_line[]) OWNER TO dx_owner;

-- After a statement that writes lines: the rows of the lines it wrote are taken out and those
-- that are live lines of an open slip written again, with what the lines now hold. A line whose
-- slip is not there yet gets its row when the slip is written. What orders these rows against
-- the slip's other writers is its header's lock, which every writer of lines holds before it
-- writes them (dx_doc_state: the line guard takes it for the screens, the procedures take it
-- first): a confirmation or cancellation under way finishes first and is seen, one that comes
-- later waits and then removes these rows too, so a row never outlives its slip's opening, and
-- no two writers write one line's row at once. The key share taken here adds nothing for them
-- (they hold more); for the superuser's loads, which no guard stops, it only keeps the slips from
-- being deleted or their keys changed until the load ends, and takes them in order.
CREATE OR REPLACE FUNCTION dx_trx_open_lines_trg() RETURNS trigger
    LANGUAGE plpgsql SECURITY DEFINER
    SET search_path = public, pg_catalog, pg_temp
AS $$
DECLARE
    v_gone dx_trx_open_line[];
    v_also dx_trx_open_line[];
    v_come dx_trx_open_line[];
BEGIN
    IF TG_OP = 'DELETE' THEN
        PERFORM FROM dx_trx_hdr h WHERE h.header_id IN (SELECT r.header_id FROM old_rows r)
         ORDER BY h.header_id FOR KEY SHARE;
    ELSE
        PERFORM FROM dx_trx_hdr h WHERE h.header_id IN (SELECT n.header_id FROM new_rows n)
         ORDER BY h.header_id FOR KEY SHARE;
    END IF;
    IF TG_OP IN ('UPDATE', 'DELETE') THEN
        WITH g AS (DELETE FROM dx_trx_open_line o USING old_rows r
                    WHERE o.header_id = r.header_id AND o.line_num = r.line_num RETURNING o)
        SELECT array_agg(g.o) INTO v_gone FROM g;
    END IF;
    IF TG_OP IN ('UPDATE', 'INSERT') THEN
        IF TG_OP = 'INSERT' THEN
            -- A line whose row outlived it (removed by a load with the triggers off) counts once.
            WITH g AS (DELETE FROM dx_trx_open_line o USING new_rows n
                        WHERE o.header_id = n.header_id AND o.line_num = n.line_num RETURNING o)
            SELECT array_agg(g.o) INTO v_also FROM g;
            v_gone := v_gone || v_also;
        END IF;
        WITH c AS (
            INSERT INTO dx_trx_open_line AS o (header_id, line_num, pub_code, good_code, price, qty, in_gb)
            SELECT n.header_id, n.line_num, n.pub_code, n.good_code, n.price, n.qty, h.in_gb
              FROM new_rows n JOIN dx_trx_hdr h ON h.header_id = n.header_id
             WHERE n.cancel_yn = 'N' AND n.good_code IS NOT NULL AND h.cancel_yn = 'N' AND h.comp_yn IN ('N', 'C')
            RETURNING o)
        SELECT array_agg(c.o) INTO v_come FROM c;
    END IF;
    PERFORM dx_trx_open_sum_add(v_gone, v_come);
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
DECLARE
    v_gone dx_trx_open_line[];
    v_also dx_trx_open_line[];
    v_come dx_trx_open_line[];
BEGIN
    IF TG_OP IN ('UPDATE', 'DELETE') THEN
        WITH g AS (DELETE FROM dx_trx_open_line o WHERE o.header_id = OLD.header_id RETURNING o)
        SELECT array_agg(g.o) INTO v_gone FROM g;
    END IF;
    IF TG_OP IN ('UPDATE', 'INSERT') AND NEW.cancel_yn = 'N' AND NEW.comp_yn IN ('N', 'C') THEN
        WITH g AS (DELETE FROM dx_trx_open_line o WHERE o.header_id = NEW.header_id RETURNING o)
        SELECT array_agg(g.o) INTO v_also FROM g;
        v_gone := v_gone || v_also;
        WITH c AS (
            INSERT INTO dx_trx_open_line AS o (header_id, line_num, pub_code, good_code, price, qty, in_gb)
            SELECT d.header_id, d.line_num, d.pub_code, d.good_code, d.price, d.qty, NEW.in_gb
              FROM dx_trx_dtl d
             WHERE d.header_id = NEW.header_id AND d.cancel_yn = 'N' AND d.good_code IS NOT NULL
            RETURNING o)
        SELECT array_agg(c.o) INTO v_come FROM c;
    END IF;
    PERFORM dx_trx_open_sum_add(v_gone, v_come);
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
