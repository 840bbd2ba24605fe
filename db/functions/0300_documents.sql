-- The document model: numbering, the guards on header and line writes, the totals, the closing
-- check, confirmation and un-confirmation with the stock ledger and its balances.
--
-- Document families by the two letters that lead their HEADER_ID:
--   CH outbound slips, IB inbound receipts, BP returns, IG stock transfers,
--   FG disposal-planned documents, RP wrapped books.
-- The procedures run as dx_owner; the guard triggers let dx_owner through (the procedures make
-- their own checks) and hold every other writer to the rules.

DO $$ BEGIN
    IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = 'dx_owner') THEN
        CREATE ROLE dx_owner NOLOGIN;
    END IF;
END $$;

-- Table names and key columns of a family (all NULL for a kind that is none). Asked at every
-- document procedure's call, some twice: in PL/pgSQL, whose plan the session keeps.
CREATE OR REPLACE FUNCTION dx_doc_family(p_kind varchar,
        OUT hdr_table text, OUT dtl_table text, OUT date_col text, OUT num_col text,
        OUT closing_always boolean, OUT has_vat boolean, OUT pub_user_guard boolean)
    LANGUAGE plpgsql IMMUTABLE
    SET search_path = pg_catalog
AS $$
BEGIN
    SELECT f.h, f.d, f.dc, f.nc, f.ca, f.hv, f.pg
      INTO hdr_table, dtl_table, date_col, num_col, closing_always, has_vat, pub_user_guard
      FROM (VALUES
        ('CH', 'dx_trx_hdr',   'dx_trx_dtl',   'trx_date', 'trx_num', false, true,  false),
        ('IB', 'po_rcv_hdr',   'po_rcv_trx',   'trx_date', 'rcv_num', false, true,  true),
        ('BP', 'dx_ret_hdr',   'dx_ret_dtl',   'ret_date', 'ret_num', false, true,  true),
        ('IG', 'dx_move_hdr',  'dx_move_dtl',  'mov_date', 'mov_num', true,  false, true),
        ('FG', 'dx_pyegi_hdr', 'dx_pyegi_dtl', 'mov_date', 'mov_num', true,  false, true),
        ('RP', 'dx_rapp_hdr',  'dx_rapp_dtl',  'trx_date', 'trx_num', true,  false, true)
    ) f(kind, h, d, dc, nc, ca, hv, pg)
    WHERE f.kind = upper(p_kind);
END;
$$;

-- The measure a confirmed line counts as (NULL: the line does not move stock).
CREATE OR REPLACE FUNCTION dx_doc_measure_sql(p_kind varchar) RETURNS text
    LANGUAGE sql IMMUTABLE
    SET search_path = pg_catalog
AS $$
    SELECT CASE upper(p_kind)
        WHEN 'CH' THEN $m$'CHULGO'$m$
        WHEN 'IB' THEN $m$'IPGO'$m$
        WHEN 'BP' THEN $m$'BANPUM'$m$
        WHEN 'FG' THEN $m$'PYEGI'$m$
        WHEN 'IG' THEN $m$CASE h.mov_type
                WHEN '1' THEN 'MOV_GBA' WHEN '2' THEN 'MOV_GBB' WHEN '3' THEN 'MOV_GBB'
                WHEN '4' THEN 'MOV_CHUL'
                WHEN '5' THEN CASE d.grade WHEN 'A' THEN 'MOV_GBC_A' WHEN 'B' THEN 'MOV_GBC_B' END
                WHEN '6' THEN CASE d.grade WHEN 'A' THEN 'A_QTY_CNT' WHEN 'B' THEN 'B_QTY_CNT' END
            END$m$
        ELSE 'NULL::text'
    END
$$;

-- 'Y' when the month of p_date is closed for the publisher. It answers only for a publisher the
-- session may work on (a publisher's users their own, staff their group's); for any other it
-- refuses, so that nobody learns another publisher's closing state.
CREATE OR REPLACE FUNCTION closing_chk(p_date varchar, p_pub_code varchar, OUT result varchar)
    LANGUAGE plpgsql STABLE SECURITY DEFINER
    SET search_path = public, pg_catalog, pg_temp
AS $$
BEGIN
    IF dx_doc_access_msg(p_pub_code, NULL, NULL) IS NOT NULL
       AND NOT pg_has_role(session_user, 'dx_admin', 'MEMBER')
       AND NOT COALESCE((SELECT r.rolsuper FROM pg_roles r WHERE r.rolname = session_user), false) THEN
        RAISE EXCEPTION ' 해당 출판사의 자료를 처리할 권한이 없습니다. ' USING ERRCODE = 'insufficient_privilege';
    END IF;
    result := CASE WHEN EXISTS (SELECT 1 FROM dx_mon_closing c
                                 WHERE c.period_name = substr(p_date, 1, 6) AND c.pub_code = p_pub_code
                                   AND c.status_code = 'N')
                   THEN 'Y' ELSE 'N' END;
END;
$$;
ALTER FUNCTION closing_chk(varchar, varchar) OWNER TO dx_owner;

-- The next document number of a family for a date and publisher: the highest number so far,
-- cancelled documents included, plus one, four digits. The lock is held until the caller's
-- transaction ends, so a second caller waits for the first one's insert and then reads past it:
-- call it in the transaction that inserts the header (READ COMMITTED).
CREATE OR REPLACE FUNCTION dx_next_doc_num(p_kind varchar, p_date varchar, p_pub_code varchar)
    RETURNS varchar
    LANGUAGE plpgsql VOLATILE SECURITY DEFINER
    SET search_path = public, pg_catalog, pg_temp
AS $$
DECLARE
    f record;
    msg varchar;
    top integer;
BEGIN
    SELECT * INTO f FROM dx_doc_family(p_kind);
    IF f.hdr_table IS NULL THEN
        RAISE EXCEPTION 'unknown document kind %', p_kind USING ERRCODE = 'invalid_parameter_value';
    END IF;
    msg := dx_doc_access_msg(p_pub_code, NULL, NULL);
    IF msg IS NOT NULL THEN
        RAISE EXCEPTION '%', msg USING ERRCODE = 'insufficient_privilege';
    END IF;
    PERFORM pg_advisory_xact_lock(dx_lock_codes(30 + array_position(ARRAY['CH', 'IB', 'BP', 'IG', 'FG', 'RP'], upper(p_kind)::text),
                                                ARRAY[p_pub_code, p_date], ARRAY[6, 8]));
    EXECUTE format('SELECT max(%1$I::integer) FROM %2$I WHERE %3$I = $1 AND pub_code = $2 AND %1$I ~ ''^[0-9]+$''',
                   f.num_col, f.hdr_table, f.date_col)
        INTO top USING p_date, p_pub_code;
    RETURN lpad((COALESCE(top, 0) + 1)::text, 4, '0');
END;
$$;
ALTER FUNCTION dx_next_doc_num(varchar, varchar, varchar) OWNER TO dx_owner;

-- State of a document's header, read with its row locked, so that a confirmation waits for line
-- writes in progress and the other way round. The lock is the one the totals' update of the header
-- takes anyway (not a share lock that two line writers would each hold and then both try to raise
-- to write the totals). Every writer of a document takes its header before any of its lines: the
-- procedures lock the header first; a plain UPDATE or DELETE of lines has locked its row before
-- the line guard comes here, so its writer calls this first, in the same transaction (the entry
-- screens do), and line numbers are drawn under it (dx_next_line_num). Writers of one document
-- then take turns and never hold a line that another, holding the header, waits for.
-- A document the session may not work on is not found and not locked (the cluster's superuser
-- loads data and sees every one).
CREATE OR REPLACE FUNCTION dx_doc_state(p_kind varchar, p_header_id varchar,
        OUT found boolean, OUT pub_code varchar, OUT doc_date varchar, OUT in_gb varchar,
        OUT comp_yn varchar, OUT cancel_yn varchar)
    LANGUAGE plpgsql VOLATILE SECURITY DEFINER
    SET search_path = public, pg_catalog, pg_temp
AS $$
DECLARE
    f record;
    seen boolean;
BEGIN
    SELECT * INTO f FROM dx_doc_family(p_kind);
    -- The access check is part of the locking read, so that no refused row is ever locked.
    EXECUTE format('SELECT true, pub_code, %I, in_gb, comp_yn, cancel_yn FROM %I t WHERE header_id = $1
                      AND (dx_doc_access_msg(t.pub_code, NULL, NULL) IS NULL
                           OR (SELECT r.rolsuper FROM pg_roles r WHERE r.rolname = session_user))
                    FOR NO KEY UPDATE',
                   f.date_col, f.hdr_table)
        INTO seen, dx_doc_state.pub_code, dx_doc_state.doc_date, dx_doc_state.in_gb, dx_doc_state.comp_yn,
             dx_doc_state.cancel_yn
        USING p_header_id;
    -- FOUND is PL/pgSQL's own variable and hides the output column of that name: set it by position.
    $3 := COALESCE(seen, false);
END;
$$;
ALTER FUNCTION dx_doc_state(varchar, varchar) OWNER TO dx_owner;

-- The next line number of a document, cancelled lines included, drawn under the header's lock
-- (dx_doc_state), which the caller holds to its commit, so two writers never draw the same one.
CREATE OR REPLACE FUNCTION dx_next_line_num(p_header_id varchar) RETURNS varchar
    LANGUAGE plpgsql VOLATILE SECURITY DEFINER
    SET search_path = public, pg_catalog, pg_temp
AS $$
DECLARE
    f record;
    s record;
    top integer;
BEGIN
    SELECT * INTO f FROM dx_doc_family(left(p_header_id, 2));
    IF f.hdr_table IS NULL THEN
        RAISE EXCEPTION 'unknown document kind %', left(p_header_id, 2) USING ERRCODE = 'invalid_parameter_value';
    END IF;
    SELECT * INTO s FROM dx_doc_state(left(p_header_id, 2), p_header_id);
    IF NOT s.found OR dx_doc_access_msg(s.pub_code, NULL, NULL) IS NOT NULL THEN
        RAISE EXCEPTION ' 해당 전표가 없습니다. ' USING ERRCODE = 'insufficient_privilege';
    END IF;
    EXECUTE format('SELECT max(line_num::integer) FROM %I WHERE header_id = $1 AND line_num ~ ''^[0-9]+$''',
                   f.dtl_table)
        INTO top USING p_header_id;
    RETURN lpad((COALESCE(top, 0) + 1)::text, 4, '0');
END;
$$;
ALTER FUNCTION dx_next_line_num(varchar) OWNER TO dx_owner;

-- True when the closing check applies to a document of the family and its date is closed.
CREATE OR REPLACE FUNCTION dx_doc_closed(p_kind varchar, p_date varchar, p_pub_code varchar, p_in_gb varchar)
    RETURNS boolean
    LANGUAGE sql STABLE
    SET search_path = public, pg_catalog, pg_temp
AS $$
    SELECT ((SELECT f.closing_always FROM dx_doc_family(p_kind) f) OR p_in_gb = '1')
           AND (SELECT result FROM closing_chk(p_date, p_pub_code)) = 'Y'
$$;

-- Header writes by anyone but the procedures and the superuser: a new header starts open with zero totals; the
-- status, the totals and the sending columns are the server's; a confirmed document cannot be
-- cancelled or deleted, a header with lines is cancelled rather than deleted, and nothing dated
-- in a closed month is added, cancelled or deleted.
CREATE OR REPLACE FUNCTION dx_doc_hdr_guard_trg() RETURNS trigger
    LANGUAGE plpgsql
    SET search_path = public, pg_catalog, pg_temp
AS $$
DECLARE
    kind varchar := TG_ARGV[0];
    f record;
    has_lines boolean;
    r record;
    d varchar;
    n varchar;
    want varchar;
BEGIN
    -- The procedures make their own checks; the cluster's superuser (data loads, repairs) is
    -- trusted as row-level security trusts it.
    IF dx_owner_write() OR (SELECT pr.rolsuper FROM pg_roles pr WHERE pr.rolname = current_user) THEN
        RETURN CASE WHEN TG_OP = 'DELETE' THEN OLD ELSE NEW END;
    END IF;
    SELECT * INTO f FROM dx_doc_family(kind);
    IF TG_OP = 'INSERT' THEN
        NEW.comp_yn := 'N';
        NEW.tot_qty := 0;
        NEW.tot_amt := 0;
        IF f.has_vat THEN
            r := jsonb_populate_record(NEW, '{"tot_vat": 0}');
            NEW := r;
        END IF;
        IF kind = 'FG' THEN
            r := jsonb_populate_record(NEW, '{"send_yn": "N", "send_date": null}');
            NEW := r;
        END IF;
        IF f.pub_user_guard AND NEW.in_gb = '1' AND (SELECT a.dist_yn FROM dx_session_actor() a) <> 'Y' THEN
            RAISE EXCEPTION ' 출판사 사용자는 물류창고 작업을 할수 없습니다. ' USING ERRCODE = 'insufficient_privilege';
        END IF;
        IF dx_doc_closed(kind, to_jsonb(NEW) ->> f.date_col, NEW.pub_code, NEW.in_gb) THEN
            RAISE EXCEPTION ' 마감된 날짜입니다.. 관리자에게 문의바랍니다 ' USING ERRCODE = 'check_violation';
        END IF;
        -- The key is the server's: the family, the date, the row's own publisher and the next
        -- number of that publisher and date, drawn here when the row brings none. A row whose
        -- key says anything else is refused, so no writer takes a number out of turn.
        d := to_jsonb(NEW) ->> f.date_col;
        n := to_jsonb(NEW) ->> f.num_col;
        IF NOT dx_valid_ymd(d) OR NEW.pub_code IS NULL THEN
            RAISE EXCEPTION ' 전표번호가 올바르지 않습니다. ' USING ERRCODE = 'check_violation';
        END IF;
        want := dx_next_doc_num(kind, d, NEW.pub_code);
        IF n IS NULL THEN
            r := jsonb_populate_record(NEW, jsonb_build_object(f.num_col, want, 'header_id',
                                                               COALESCE(NEW.header_id, kind || d || NEW.pub_code || want)));
            NEW := r;
            n := want;
        END IF;
        IF n IS DISTINCT FROM want OR NEW.header_id IS DISTINCT FROM kind || d || NEW.pub_code || n THEN
            RAISE EXCEPTION ' 전표번호가 올바르지 않습니다. ' USING ERRCODE = 'check_violation';
        END IF;
        RETURN NEW;
    ELSIF TG_OP = 'UPDATE' THEN
        -- Keys and server-kept columns stay as they are.
        r := jsonb_populate_record(NEW, jsonb_build_object(
                 'header_id', OLD.header_id, 'pub_code', OLD.pub_code, 'in_gb', OLD.in_gb,
                 'comp_yn', OLD.comp_yn, 'tot_qty', OLD.tot_qty, 'tot_amt', OLD.tot_amt,
                 f.date_col, to_jsonb(OLD) -> f.date_col, f.num_col, to_jsonb(OLD) -> f.num_col)
             || CASE WHEN f.has_vat THEN jsonb_build_object('tot_vat', to_jsonb(OLD) -> 'tot_vat') ELSE '{}' END
             || CASE WHEN kind = 'FG' THEN jsonb_build_object('send_yn', to_jsonb(OLD) -> 'send_yn',
                                                              'send_date', to_jsonb(OLD) -> 'send_date')
                     ELSE '{}' END);
        NEW := r;
        IF NEW.cancel_yn IS DISTINCT FROM OLD.cancel_yn THEN
            IF OLD.comp_yn = 'Y' THEN
                RAISE EXCEPTION ' 확정된 전표는 삭제할수 없습니다. ' USING ERRCODE = 'check_violation';
            END IF;
            IF dx_doc_closed(kind, to_jsonb(OLD) ->> f.date_col, OLD.pub_code, OLD.in_gb) THEN
                RAISE EXCEPTION ' 마감된 날짜입니다.. 삭제할수 없습니다 ' USING ERRCODE = 'check_violation';
            END IF;
        END IF;
        RETURN NEW;
    ELSE
        IF OLD.comp_yn = 'Y' THEN
            RAISE EXCEPTION ' 확정된 전표는 삭제할수 없습니다. ' USING ERRCODE = 'check_violation';
        END IF;
        IF dx_doc_closed(kind, to_jsonb(OLD) ->> f.date_col, OLD.pub_code, OLD.in_gb) THEN
            RAISE EXCEPTION ' 마감된 날짜입니다.. 삭제할수 없습니다 ' USING ERRCODE = 'check_violation';
        END IF;
        EXECUTE format('SELECT EXISTS (SELECT 1 FROM %I WHERE header_id = $1)', f.dtl_table)
            INTO has_lines USING OLD.header_id;
        IF has_lines THEN
            RAISE EXCEPTION ' 내역이 있는 전표는 삭제하지 않고 취소합니다. ' USING ERRCODE = 'check_violation';
        END IF;
        RETURN OLD;
    END IF;
END;
$$;

-- Line writes by anyone but the procedures and the superuser: the document must exist, be open (not confirmed) and
-- not cancelled (cancelling its lines along with it is allowed), and its date must not be closed.
CREATE OR REPLACE FUNCTION dx_doc_dtl_guard_trg() RETURNS trigger
    LANGUAGE plpgsql
    SET search_path = public, pg_catalog, pg_temp
AS $$
DECLARE
    kind varchar := TG_ARGV[0];
    f record;
    s record;
    hid varchar;
    only_cancel boolean := false;
BEGIN
    -- The procedures make their own checks; the cluster's superuser (data loads, repairs) is
    -- trusted as row-level security trusts it.
    IF dx_owner_write() OR (SELECT pr.rolsuper FROM pg_roles pr WHERE pr.rolname = current_user) THEN
        RETURN CASE WHEN TG_OP = 'DELETE' THEN OLD ELSE NEW END;
    END IF;
    hid := CASE WHEN TG_OP = 'DELETE' THEN OLD.header_id ELSE NEW.header_id END;
    IF TG_OP = 'UPDATE' THEN
        IF NEW.header_id IS DISTINCT FROM OLD.header_id THEN
            RAISE EXCEPTION ' 전표번호는 바꿀수 없습니다. ' USING ERRCODE = 'check_violation';
        END IF;
        only_cancel := NEW.cancel_yn = 'Y'
            AND (to_jsonb(NEW) - ARRAY['cancel_yn', 'cancel_reason', 'mod_date', 'mod_emp'])
                = (to_jsonb(OLD) - ARRAY['cancel_yn', 'cancel_reason', 'mod_date', 'mod_emp']);
    END IF;
    SELECT * INTO s FROM dx_doc_state(kind, hid);
    IF NOT s.found THEN
        RAISE EXCEPTION ' 해당 전표가 없습니다. ' USING ERRCODE = 'foreign_key_violation';
    END IF;
    IF s.comp_yn = 'Y' THEN
        RAISE EXCEPTION ' 확정된 전표입니다. 내역을 수정할수 없습니다. ' USING ERRCODE = 'check_violation';
    END IF;
    IF s.cancel_yn = 'Y' AND NOT only_cancel THEN
        RAISE EXCEPTION ' 취소된 전표입니다. ' USING ERRCODE = 'check_violation';
    END IF;
    IF dx_doc_closed(kind, s.doc_date, s.pub_code, s.in_gb) THEN
        RAISE EXCEPTION ' 마감된 날짜입니다.. 관리자에게 문의바랍니다 ' USING ERRCODE = 'check_violation';
    END IF;
    IF TG_OP = 'INSERT' AND NEW.pub_code IS DISTINCT FROM s.pub_code THEN
        RAISE EXCEPTION ' 전표와 출판사가 다릅니다. ' USING ERRCODE = 'check_violation';
    END IF;
    -- A line's key is its document's: the same family, date, publisher and number.
    IF TG_OP = 'INSERT' THEN
        SELECT * INTO f FROM dx_doc_family(kind);
        IF NEW.header_id IS DISTINCT FROM kind || (to_jsonb(NEW) ->> f.date_col) || NEW.pub_code
                                          || (to_jsonb(NEW) ->> f.num_col) THEN
            RAISE EXCEPTION ' 전표번호가 올바르지 않습니다. ' USING ERRCODE = 'check_violation';
        END IF;
    END IF;
    RETURN CASE WHEN TG_OP = 'DELETE' THEN OLD ELSE NEW END;
END;
$$;

-- Header totals = the sums over the live lines, after every statement that writes lines.
CREATE OR REPLACE FUNCTION dx_doc_totals(p_kind varchar, p_header_ids varchar[]) RETURNS void
    LANGUAGE plpgsql VOLATILE SECURITY DEFINER
    SET search_path = public, pg_catalog, pg_temp
AS $$
DECLARE
    f record;
    refused boolean;
BEGIN
    SELECT * INTO f FROM dx_doc_family(p_kind);
    IF f.hdr_table IS NULL THEN
        RAISE EXCEPTION 'unknown document kind %', p_kind USING ERRCODE = 'invalid_parameter_value';
    END IF;
    -- Documents the session may not work on are refused before any row is locked (the
    -- cluster's superuser loads data).
    IF NOT (SELECT r.rolsuper FROM pg_roles r WHERE r.rolname = session_user) THEN
        EXECUTE format('SELECT bool_or(dx_doc_access_msg(h.pub_code, NULL, NULL) IS NOT NULL)
                          FROM %I h WHERE h.header_id = ANY ($1)', f.hdr_table)
            INTO refused USING p_header_ids;
        IF refused THEN
            RAISE EXCEPTION ' 해당 전표가 없습니다. ' USING ERRCODE = 'insufficient_privilege';
        END IF;
    END IF;
    IF f.has_vat THEN
        EXECUTE format($q$
            UPDATE %1$I h
               SET tot_qty = COALESCE(s.q, 0), tot_amt = COALESCE(s.a, 0), tot_vat = COALESCE(s.v, 0)
              FROM (SELECT x.id, sum(d.qty) AS q, sum(d.amt) AS a, sum(d.tax_amt) AS v
                      FROM unnest($1) x(id) LEFT JOIN %2$I d ON d.header_id = x.id AND d.cancel_yn = 'N'
                     GROUP BY x.id) s
             WHERE h.header_id = s.id
               AND (h.tot_qty, h.tot_amt, h.tot_vat) IS DISTINCT FROM (COALESCE(s.q, 0), COALESCE(s.a, 0), COALESCE(s.v, 0))
            $q$, f.hdr_table, f.dtl_table) USING p_header_ids;
    ELSE
        EXECUTE format($q$
            UPDATE %1$I h
               SET tot_qty = COALESCE(s.q, 0), tot_amt = COALESCE(s.a, 0)
              FROM (SELECT x.id, sum(d.qty) AS q, sum(d.amt) AS a
                      FROM unnest($1) x(id) LEFT JOIN %2$I d ON d.header_id = x.id AND d.cancel_yn = 'N'
                     GROUP BY x.id) s
             WHERE h.header_id = s.id
               AND (h.tot_qty, h.tot_amt) IS DISTINCT FROM (COALESCE(s.q, 0), COALESCE(s.a, 0))
            $q$, f.hdr_table, f.dtl_table) USING p_header_ids;
    END IF;
END;
$$;
ALTER FUNCTION dx_doc_totals(varchar, varchar[]) OWNER TO dx_owner;

CREATE OR REPLACE FUNCTION dx_doc_totals_trg() RETURNS trigger
    LANGUAGE plpgsql
    SET search_path = public, pg_catalog, pg_temp
AS $$
DECLARE
    ids varchar[];
BEGIN
    IF TG_OP = 'INSERT' THEN
        SELECT array_agg(DISTINCT header_id) INTO ids FROM new_rows;
    ELSIF TG_OP = 'DELETE' THEN
        SELECT array_agg(DISTINCT header_id) INTO ids FROM old_rows;
    ELSE
        SELECT array_agg(DISTINCT x.header_id) INTO ids
          FROM (SELECT header_id FROM new_rows UNION SELECT header_id FROM old_rows) x;
    END IF;
    IF ids IS NOT NULL THEN
        PERFORM dx_doc_totals(TG_ARGV[0], ids);
    END IF;
    RETURN NULL;
END;
$$;

DO $$
DECLARE
    k text;
    f record;
BEGIN
    FOREACH k IN ARRAY ARRAY['CH', 'IB', 'BP', 'IG', 'FG', 'RP'] LOOP
        SELECT * INTO f FROM dx_doc_family(k);
        -- The guards let the procedures' own writes through at once (dx_owner_write); a procedure
        -- that writes many thousand lines in one statement would still pay a call of the guard for
        -- each. The condition skips the call only where the guard would return at its first line:
        -- written as dx_owner and no checked delete of a user's rows in progress (that one the
        -- guard tells apart itself).
        EXECUTE format('DROP TRIGGER IF EXISTS dx_guard ON %I', f.hdr_table);
        EXECUTE format('CREATE TRIGGER dx_guard BEFORE INSERT OR UPDATE OR DELETE ON %I FOR EACH ROW
                        WHEN (current_user <> %L OR COALESCE(current_setting(%L, true), %L) <> %L)
                        EXECUTE FUNCTION dx_doc_hdr_guard_trg(%L)',
                       f.hdr_table, 'dx_owner', 'dx.row_delete_depth', '', '', k);
        EXECUTE format('DROP TRIGGER IF EXISTS dx_guard ON %I', f.dtl_table);
        EXECUTE format('CREATE TRIGGER dx_guard BEFORE INSERT OR UPDATE OR DELETE ON %I FOR EACH ROW
                        WHEN (current_user <> %L OR COALESCE(current_setting(%L, true), %L) <> %L)
                        EXECUTE FUNCTION dx_doc_dtl_guard_trg(%L)',
                       f.dtl_table, 'dx_owner', 'dx.row_delete_depth', '', '', k);
        EXECUTE format('DROP TRIGGER IF EXISTS dx_totals_ins ON %I', f.dtl_table);
        EXECUTE format('CREATE TRIGGER dx_totals_ins AFTER INSERT ON %I REFERENCING NEW TABLE AS new_rows
                        FOR EACH STATEMENT EXECUTE FUNCTION dx_doc_totals_trg(%L)', f.dtl_table, k);
        EXECUTE format('DROP TRIGGER IF EXISTS dx_totals_upd ON %I', f.dtl_table);
        EXECUTE format('CREATE TRIGGER dx_totals_upd AFTER UPDATE ON %I
                        REFERENCING OLD TABLE AS old_rows NEW TABLE AS new_rows
                        FOR EACH STATEMENT EXECUTE FUNCTION dx_doc_totals_trg(%L)', f.dtl_table, k);
        EXECUTE format('DROP TRIGGER IF EXISTS dx_totals_del ON %I', f.dtl_table);
        EXECUTE format('CREATE TRIGGER dx_totals_del AFTER DELETE ON %I REFERENCING OLD TABLE AS old_rows
                        FOR EACH STATEMENT EXECUTE FUNCTION dx_doc_totals_trg(%L)', f.dtl_table, k);
    END LOOP;
END $$;

-- The sum of a balance's copies. sum(numeric) keeps a running state fit for averages, allocated
-- for every group; a posting makes one group per balance row and four sums each, and building
-- those states was a fifth of a large confirmation. This one keeps only the total so far (the
-- first copies themselves, when a balance row has one line) and gives what sum gives.
CREATE OR REPLACE AGGREGATE dx_qty_sum(numeric) (SFUNC = numeric_add, STYPE = numeric, COMBINEFUNC = numeric_add,
                                                 PARALLEL = SAFE);

DROP FUNCTION IF EXISTS dx_stock_post_sql(text);
-- The statement that writes movements into the ledger and adds them to the balances. p_src is a
-- query of the movements with the columns loc_gu, pub_code, good_code, price, io_date, measure,
-- qty, amt, line_num and late; in the statement $1 is the document's HEADER_ID and $2 the user.
-- The movements are read once, so the ledger and the balances take the same rows; a movement of
-- amount only (no copies) leaves the balances as they are. Every writer takes the balance rows in
-- the same order (book, price, publisher, warehouse class), so that two documents posted at once
-- over the same books wait for each other instead of deadlocking.
-- With p_open (the posting of an open outbound slip, which its confirmation closes) the same
-- statement takes the slip's open lines' rows (DX_TRX_OPEN_LINE) with copies and a price out of
-- the open set and adds their copies and lines, negated, to the balance rows of their book, price
-- and class (OPEN_QTY, OPEN_LINES): the book's open copies fall by them without a write to its
-- partial sums. Those are the rows of the lines it posts, so they land on the balance rows it
-- writes anyway; a row with no posted line beside it (rows loaded bare) gets a balance row of its
-- own that moves no stock. A row without copies or price stays for the slip's trigger, which
-- takes it out through the partial sums.
CREATE OR REPLACE FUNCTION dx_stock_post_sql(p_src text, p_open boolean DEFAULT false) RETURNS text
    LANGUAGE sql STABLE
    SET search_path = pg_catalog
AS $f$
    SELECT CASE WHEN NOT p_open THEN format($q$
        WITH mv AS MATERIALIZED (%s),
        io AS (
            INSERT INTO dx_stock_io (loc_gu, pub_code, good_code, price, io_date, measure, qty, amt,
                                     header_id, line_num, late, cre_emp)
            SELECT mv.loc_gu, mv.pub_code, mv.good_code, mv.price, mv.io_date, mv.measure, mv.qty, mv.amt, $1,
                   mv.line_num, mv.late, $2
              FROM mv)
        INSERT INTO dx_stock_bal AS b (loc_gu, pub_code, good_code, price, qty_a, qty_b, qty_c, qty_d, mod_date)
        SELECT mv.loc_gu, mv.pub_code, mv.good_code, mv.price,
               dx_qty_sum(mv.qty * m.a_sign), dx_qty_sum(mv.qty * m.b_sign), dx_qty_sum(mv.qty * m.c_sign),
               dx_qty_sum(mv.qty * m.d_sign),
               LOCALTIMESTAMP(0)
          FROM mv JOIN dx_stock_measure m ON m.measure = mv.measure
         WHERE mv.qty <> 0
         GROUP BY mv.good_code, mv.price, mv.pub_code, mv.loc_gu
         ORDER BY mv.good_code, mv.price, mv.pub_code, mv.loc_gu
        ON CONFLICT (loc_gu, pub_code, good_code, price) DO UPDATE
           SET qty_a = b.qty_a + EXCLUDED.qty_a, qty_b = b.qty_b + EXCLUDED.qty_b,
               qty_c = b.qty_c + EXCLUDED.qty_c, qty_d = b.qty_d + EXCLUDED.qty_d,
               mod_date = EXCLUDED.mod_date$q$, p_src)
    ELSE format($q$
        WITH mv AS MATERIALIZED (%s),
        io AS (
            INSERT INTO dx_stock_io (loc_gu, pub_code, good_code, price, io_date, measure, qty, amt,
                                     header_id, line_num, late, cre_emp)
            SELECT mv.loc_gu, mv.pub_code, mv.good_code, mv.price, mv.io_date, mv.measure, mv.qty, mv.amt, $1,
                   mv.line_num, mv.late, $2
              FROM mv),
        gone AS (
            DELETE FROM dx_trx_open_line o
             WHERE o.header_id = $1 AND o.qty <> 0 AND o.price IS NOT NULL AND o.in_gb IS NOT NULL
            RETURNING o.line_num, o.in_gb, o.pub_code, o.good_code, o.price, o.qty),
        x AS (
            SELECT COALESCE(v.loc_gu, g.in_gb) AS loc_gu, COALESCE(v.pub_code, g.pub_code) AS pub_code,
                   COALESCE(v.good_code, g.good_code) AS good_code, COALESCE(v.price, g.price) AS price,
                   v.a, v.b, v.c, v.d, g.qty AS open_qty
              FROM (SELECT mv.line_num, mv.loc_gu, mv.pub_code, mv.good_code, mv.price, mv.qty * m.a_sign AS a,
                           mv.qty * m.b_sign AS b, mv.qty * m.c_sign AS c, mv.qty * m.d_sign AS d
                      FROM mv JOIN dx_stock_measure m ON m.measure = mv.measure
                     WHERE mv.qty <> 0) v
              FULL JOIN gone g ON g.line_num = v.line_num AND g.in_gb = v.loc_gu AND g.pub_code = v.pub_code
                              AND g.good_code = v.good_code AND g.price = v.price)
        INSERT INTO dx_stock_bal AS b (loc_gu, pub_code, good_code, price, qty_a, qty_b, qty_c, qty_d, mod_date,
                                       open_qty, open_lines)
        SELECT x.loc_gu, x.pub_code, x.good_code, x.price, COALESCE(dx_qty_sum(x.a), 0), COALESCE(dx_qty_sum(x.b), 0),
               COALESCE(dx_qty_sum(x.c), 0), COALESCE(dx_qty_sum(x.d), 0), LOCALTIMESTAMP(0),
               -COALESCE(dx_qty_sum(x.open_qty), 0), -count(x.open_qty)
          FROM x
         GROUP BY x.good_code, x.price, x.pub_code, x.loc_gu
         ORDER BY x.good_code, x.price, x.pub_code, x.loc_gu
        ON CONFLICT (loc_gu, pub_code, good_code, price) DO UPDATE
           SET qty_a = b.qty_a + EXCLUDED.qty_a, qty_b = b.qty_b + EXCLUDED.qty_b,
               qty_c = b.qty_c + EXCLUDED.qty_c, qty_d = b.qty_d + EXCLUDED.qty_d,
               mod_date = EXCLUDED.mod_date,
               open_qty = b.open_qty + EXCLUDED.open_qty, open_lines = b.open_lines + EXCLUDED.open_lines$q$, p_src)
    END
$f$;

-- Writes the movements of a document into the ledger and adds them to the balances. p_sign 1
-- posts the document's live lines; -1 reverses whatever the ledger holds for it.
CREATE OR REPLACE FUNCTION dx_doc_post(p_kind varchar, p_header_id varchar, p_sign integer, p_emp varchar)
    RETURNS void
    LANGUAGE plpgsql VOLATILE SECURITY DEFINER
    SET search_path = public, pg_catalog, pg_temp
AS $$
DECLARE
    f record;
    src text;
    h record;
    late_to varchar;
BEGIN
    SELECT * INTO f FROM dx_doc_family(p_kind);
    EXECUTE format('SELECT pub_code, %I AS doc_date FROM %I WHERE header_id = $1', f.date_col, f.hdr_table)
        INTO h USING p_header_id;
    -- The months the movements are dated in: a posting writes the document's date, a reversal the
    -- dates of the rows it takes back. Only a reversal reads what the ledger holds for the
    -- document, which grows with every confirmation taken back.
    late_to := dx_close_post_order('dx_stock_io', h.pub_code,
        CASE WHEN p_sign > 0 THEN ARRAY[left(h.doc_date, 6)::varchar]
             ELSE ARRAY(SELECT left(h.doc_date, 6) UNION SELECT DISTINCT left(i.io_date, 6) FROM dx_stock_io i
                         WHERE i.header_id = p_header_id) END);
    IF p_sign > 0 THEN
        src := format($q$
            SELECT h.in_gb AS loc_gu, d.pub_code, d.good_code, COALESCE(d.price, 0) AS price,
                   h.%1$I AS io_date, %4$s AS measure, d.qty, COALESCE(d.amt, 0) AS amt, d.line_num,
                   h.%1$I <= %5$L AS late
              FROM %2$I h JOIN %3$I d ON d.header_id = h.header_id
             WHERE h.header_id = $1 AND d.cancel_yn = 'N' AND d.good_code IS NOT NULL
               AND COALESCE(d.qty, 0) <> 0 AND %4$s IS NOT NULL$q$,
            f.date_col, f.hdr_table, f.dtl_table, dx_doc_measure_sql(p_kind), late_to);
    ELSE
        src := format($q$
            SELECT loc_gu, pub_code, good_code, price, io_date, measure, -sum(qty) AS qty, -sum(amt) AS amt, line_num,
                   io_date <= %L AS late
              FROM dx_stock_io WHERE header_id = $1
             GROUP BY loc_gu, pub_code, good_code, price, io_date, measure, line_num
            HAVING sum(qty) <> 0$q$, late_to);
    END IF;
    -- A confirmation of an outbound slip takes its lines out of the open set as it posts them.
    EXECUTE dx_stock_post_sql(src, p_sign > 0 AND f.hdr_table = 'dx_trx_hdr') USING p_header_id, p_emp;
END;
$$;
ALTER FUNCTION dx_doc_post(varchar, varchar, integer, varchar) OWNER TO dx_owner;

-- The message for a document with a live line whose movement the stock model does not know (a
-- transfer of a kind outside 1 to 6, or a disposal or stock-count transfer line of a grade other
-- than A and B), naming the first such line; NULL when every line can be posted.
CREATE OR REPLACE FUNCTION dx_doc_unpostable_msg(p_kind varchar, p_header_id varchar) RETURNS varchar
    LANGUAGE plpgsql STABLE
    SET search_path = public, pg_catalog, pg_temp
AS $$
DECLARE
    f record;
    bad record;
BEGIN
    SELECT * INTO f FROM dx_doc_family(p_kind);
    IF upper(p_kind) <> 'IG' THEN
        RETURN NULL;
    END IF;
    EXECUTE format($q$
        SELECT h.mov_type, d.line_num, d.grade
          FROM %1$I h JOIN %2$I d ON d.header_id = h.header_id
         WHERE h.header_id = $1 AND d.cancel_yn = 'N' AND d.good_code IS NOT NULL AND COALESCE(d.qty, 0) <> 0
           AND %3$s IS NULL
         ORDER BY d.line_num LIMIT 1$q$, f.hdr_table, f.dtl_table, dx_doc_measure_sql(p_kind))
        INTO bad USING p_header_id;
    IF bad.line_num IS NULL THEN
        RETURN NULL;
    ELSIF bad.mov_type IS NULL OR bad.mov_type NOT IN ('1', '2', '3', '4', '5', '6') THEN
        RETURN ' 재고에 반영할수 없는 이동구분입니다 [ ' || COALESCE(bad.mov_type, '') || ' ] ';
    END IF;
    RETURN ' 재고에 반영할수 없는 등급입니다 [ ' || bad.line_num || ' : ' || COALESCE(bad.grade, '') || ' ] ';
END;
$$;

-- Confirmation of any family: 'Y' confirms and posts the stock, 'N' takes it back and reverses
-- the stock, 'C' (outbound only) finishes the entry without confirming. The header row is locked
-- and its status re-read, so each change of state happens once. Returns 'OK' or the message.
CREATE OR REPLACE FUNCTION dx_doc_comp(p_kind varchar, p_header_id varchar, p_comp_yn varchar,
                                       p_emp_no varchar, p_grp_code varchar)
    RETURNS varchar
    LANGUAGE plpgsql VOLATILE SECURITY DEFINER
    SET search_path = public, pg_catalog, pg_temp
AS $$
DECLARE
    f record;
    h record;
    a record;
    msg varchar;
    kind varchar := upper(p_kind);
BEGIN
    SELECT * INTO f FROM dx_doc_family(kind);
    IF f.hdr_table IS NULL OR left(p_header_id, 2) IS DISTINCT FROM kind THEN
        RETURN ' 해당 전표가 없습니다. ';
    END IF;
    -- Only a document the session may work on is locked; any other is not there.
    EXECUTE format('SELECT pub_code, %I AS doc_date, in_gb, comp_yn, cancel_yn, to_jsonb(t) AS row
                      FROM %I t WHERE header_id = $1 AND dx_doc_access_msg(t.pub_code, NULL, NULL) IS NULL
                       FOR UPDATE', f.date_col, f.hdr_table)
        INTO h USING p_header_id;
    IF h.pub_code IS NULL THEN
        RETURN ' 해당 전표가 없습니다. ';
    END IF;
    msg := dx_doc_access_msg(h.pub_code, p_emp_no, p_grp_code);
    IF msg IS NOT NULL THEN
        RETURN msg;
    END IF;
    IF h.cancel_yn = 'Y' THEN
        RETURN ' 취소된 전표입니다. ';
    END IF;
    SELECT * INTO a FROM dx_session_actor();
    IF f.pub_user_guard AND a.dist_yn <> 'Y' AND h.in_gb = '1' THEN
        RETURN ' 출판사 사용자는 물류창고 작업을 할수 없습니다. ';
    END IF;
    IF h.in_gb IS NULL THEN
        RETURN ' 창고구분이 없는 전표입니다. ';
    END IF;
    IF dx_doc_closed(kind, h.doc_date, h.pub_code, h.in_gb) THEN
        RETURN ' 마감된 날짜입니다.. 관리자에게 문의바랍니다 ';
    END IF;
    IF p_comp_yn = 'Y' THEN
        IF h.comp_yn = 'Y' THEN
            RETURN ' 이미 확정된 전표입니다. ';
        END IF;
        -- A line the stock cannot take (a transfer kind or grade that moves no stock class) is
        -- refused rather than confirmed with nothing moved.
        msg := dx_doc_unpostable_msg(kind, p_header_id);
        IF msg IS NOT NULL THEN
            RETURN msg;
        END IF;
        PERFORM dx_doc_post(kind, p_header_id, 1, a.user_id);
    ELSIF p_comp_yn = 'N' THEN
        IF h.comp_yn IS DISTINCT FROM 'Y' AND h.comp_yn IS DISTINCT FROM 'C' THEN
            RETURN ' 확정되지 않은 전표입니다. ';
        END IF;
        IF kind = 'FG' AND h.row ->> 'send_yn' = 'Y' THEN
            RETURN ' 폐기등록된 전표는 확정취소할수 없습니다. ';
        END IF;
        -- The transfer of a disposal registration stays while its documents are marked sent.
        IF kind = 'IG' AND EXISTS (SELECT 1 FROM dx_pyegi_hdr g
                                    WHERE g.mov_header_id = p_header_id AND g.send_yn = 'Y' AND g.cancel_yn = 'N') THEN
            RETURN ' 폐기등록으로 만든 이동전표는 확정취소할수 없습니다. ';
        END IF;
        IF h.comp_yn = 'Y' THEN
            PERFORM dx_doc_post(kind, p_header_id, -1, a.user_id);
        END IF;
    ELSIF p_comp_yn = 'C' AND kind = 'CH' THEN
        IF h.comp_yn = 'Y' THEN
            RETURN ' 이미 확정된 전표입니다. ';
        ELSIF h.comp_yn = 'C' THEN
            RETURN ' 이미 미확정완료된 전표입니다. ';
        END IF;
    ELSE
        RETURN ' 확정구분이 올바르지 않습니다. ';
    END IF;
    EXECUTE format('UPDATE %I SET comp_yn = $2, mod_emp = $3, mod_date = LOCALTIMESTAMP(0) WHERE header_id = $1',
                   f.hdr_table)
        USING p_header_id, p_comp_yn, a.user_id;
    RETURN 'OK';
END;
$$;
ALTER FUNCTION dx_doc_comp(varchar, varchar, varchar, varchar, varchar) OWNER TO dx_owner;

-- Each family's confirming procedures, with the parameters in the order the screens pass them.
CREATE OR REPLACE FUNCTION dx_trx_hdr_comp(p_header_id varchar, p_comp_yn varchar, p_grp_code varchar,
                                           p_emp_no varchar, OUT err_msg varchar)
    LANGUAGE sql VOLATILE SECURITY DEFINER SET search_path = public, pg_catalog, pg_temp
AS $$ SELECT dx_doc_comp('CH', p_header_id, p_comp_yn, p_emp_no, p_grp_code) $$;
CREATE OR REPLACE FUNCTION dx_trx_hdr_comp_tr(p_header_id varchar, p_emp_no varchar, p_grp_code varchar,
                                              p_comp_yn varchar, OUT err_msg varchar)
    LANGUAGE sql VOLATILE SECURITY DEFINER SET search_path = public, pg_catalog, pg_temp
AS $$ SELECT dx_doc_comp('CH', p_header_id, p_comp_yn, p_emp_no, p_grp_code) $$;
CREATE OR REPLACE FUNCTION po_rcv_hdr_comp(p_header_id varchar, p_comp_yn varchar, p_emp_no varchar,
                                           OUT err_msg varchar)
    LANGUAGE sql VOLATILE SECURITY DEFINER SET search_path = public, pg_catalog, pg_temp
AS $$ SELECT dx_doc_comp('IB', p_header_id, p_comp_yn, p_emp_no, NULL) $$;
CREATE OR REPLACE FUNCTION po_rcv_hdr_comp_tr(p_header_id varchar, p_emp_no varchar, p_comp_yn varchar,
                                              OUT err_msg varchar)
    LANGUAGE sql VOLATILE SECURITY DEFINER SET search_path = public, pg_catalog, pg_temp
AS $$ SELECT dx_doc_comp('IB', p_header_id, p_comp_yn, p_emp_no, NULL) $$;
CREATE OR REPLACE FUNCTION dx_ret_hdr_comp(p_header_id varchar, p_comp_yn varchar, p_emp_no varchar,
                                           p_grp_code varchar, OUT err_msg varchar)
    LANGUAGE sql VOLATILE SECURITY DEFINER SET search_path = public, pg_catalog, pg_temp
AS $$ SELECT dx_doc_comp('BP', p_header_id, p_comp_yn, p_emp_no, p_grp_code) $$;
CREATE OR REPLACE FUNCTION dx_ret_hdr_comp_tr(p_header_id varchar, p_emp_no varchar, p_grp_code varchar,
                                              p_comp_yn varchar, OUT err_msg varchar)
    LANGUAGE sql VOLATILE SECURITY DEFINER SET search_path = public, pg_catalog, pg_temp
AS $$ SELECT dx_doc_comp('BP', p_header_id, p_comp_yn, p_emp_no, p_grp_code) $$;
CREATE OR REPLACE FUNCTION dx_move_hdr_comp(p_header_id varchar, p_comp_yn varchar, p_grp_code varchar,
                                            p_emp_no varchar, OUT err_msg varchar)
    LANGUAGE sql VOLATILE SECURITY DEFINER SET search_path = public, pg_catalog, pg_temp
AS $$ SELECT dx_doc_comp('IG', p_header_id, p_comp_yn, p_emp_no, p_grp_code) $$;
CREATE OR REPLACE FUNCTION dx_move_hdr_comp_tr(p_header_id varchar, p_emp_no varchar, p_grp_code varchar,
                                               p_comp_yn varchar, OUT err_msg varchar)
    LANGUAGE sql VOLATILE SECURITY DEFINER SET search_path = public, pg_catalog, pg_temp
AS $$ SELECT dx_doc_comp('IG', p_header_id, p_comp_yn, p_emp_no, p_grp_code) $$;
CREATE OR REPLACE FUNCTION dx_pyegi_hdr_comp(p_header_id varchar, p_comp_yn varchar, p_grp_code varchar,
                                             p_emp_no varchar, OUT err_msg varchar)
    LANGUAGE sql VOLATILE SECURITY DEFINER SET search_path = public, pg_catalog, pg_temp
AS $$ SELECT dx_doc_comp('FG', p_header_id, p_comp_yn, p_emp_no, p_grp_code) $$;
CREATE OR REPLACE FUNCTION dx_rapp_hdr_comp(p_header_id varchar, p_comp_yn varchar, p_grp_code varchar,
                                            p_emp_no varchar, OUT err_msg varchar)
    LANGUAGE sql VOLATILE SECURITY DEFINER SET search_path = public, pg_catalog, pg_temp
AS $$ SELECT dx_doc_comp('RP', p_header_id, p_comp_yn, p_emp_no, p_grp_code) $$;

DO $$
DECLARE
    r record;
BEGIN
    FOR r IN SELECT p.oid::regprocedure AS fn FROM pg_proc p
              WHERE p.pronamespace = 'public'::regnamespace
                AND p.proname IN ('dx_trx_hdr_comp', 'dx_trx_hdr_comp_tr', 'po_rcv_hdr_comp', 'po_rcv_hdr_comp_tr',
                                  'dx_ret_hdr_comp', 'dx_ret_hdr_comp_tr', 'dx_move_hdr_comp',
                                  'dx_move_hdr_comp_tr', 'dx_pyegi_hdr_comp', 'dx_rapp_hdr_comp') LOOP
        EXECUTE format('ALTER FUNCTION %s OWNER TO dx_owner', r.fn);
    END LOOP;
END $$;
