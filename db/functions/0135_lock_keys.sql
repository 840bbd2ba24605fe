-- The keys of the procedures' advisory locks. A key is exact for what it locks: the key space in
-- the top bits, then either a run of up to 15 digits, read as a number together with its length,
-- or the number of the text's row in dx_lock_name. Two texts never share a key, so no text of one
-- scope reaches a lock of another whatever it holds. The texts of one space are made one way:
-- fixed-width digit codes where every part is such a code, dx_lock_text otherwise
-- (dx_lock_codes does both).
--
-- The spaces, each with the parts of its texts:
--    1-10  code and number spaces of dx_number_lock (db/functions/0140_number_locks.sql)
--   11     a consignment number claim: group, day number, serial
--   12     a slip being registered for parcels: day number, publisher, slip number
--   13     a publisher's new-book plan of a date: publisher, date
--   14-15  the monthly closings, dx_stock_io and io_close_cust: publisher, month
--   16     a business group's bill run of a month: group, month
--   17     a partner's ledger closing recalculation: publisher, partner
--   18-20  the receivable entry numbers, by table: publisher, date
--   21     a publisher's deposit numbers of a date: publisher, date
--   22     a publisher's stock-taking date: publisher, date
--   23     a count entry number claim: the row of the group and counting name, serial
--   24     a slot of the open lines' partial sums (dx_trx_open_sum_add): the slot
--   31-36  document numbers by family (CH IB BP IG FG RP): publisher, date
--   41-46  line numbers of a document, by family: day number, publisher, document number
-- The number of a key text's row, made on its first use (a second first use waits for the first
-- one's transaction).
CREATE OR REPLACE FUNCTION dx_lock_name_id(p_space integer, p_text text) RETURNS bigint
    LANGUAGE plpgsql VOLATILE
    SET search_path = public, pg_catalog, pg_temp
AS $$
DECLARE
    k bigint;
BEGIN
    SELECT n.id INTO k FROM dx_lock_name n WHERE n.space = p_space AND n.name = p_text;
    IF k IS NULL THEN
        INSERT INTO dx_lock_name (space, name) VALUES (p_space, p_text) ON CONFLICT DO NOTHING RETURNING id INTO k;
        IF k IS NULL THEN
            SELECT n.id INTO k FROM dx_lock_name n WHERE n.space = p_space AND n.name = p_text;
        END IF;
        IF k IS NULL THEN
            RAISE EXCEPTION 'lock key % % not visible yet', p_space, p_text USING ERRCODE = 'serialization_failure';
        END IF;
    END IF;
    RETURN k;
END;
$$;
ALTER FUNCTION dx_lock_name_id(integer, text) OWNER TO dx_owner;

CREATE OR REPLACE FUNCTION dx_lock_key(p_space integer, p_text text) RETURNS bigint
    LANGUAGE plpgsql VOLATILE
    SET search_path = public, pg_catalog, pg_temp
AS $$
BEGIN
    IF p_space IS NULL OR p_space NOT BETWEEN 1 AND 127 OR p_text IS NULL THEN
        RAISE EXCEPTION 'invalid lock key % %', p_space, p_text USING ERRCODE = 'invalid_parameter_value';
    END IF;
    IF p_text ~ '^[0-9]{1,15}$' THEN
        RETURN (p_space::bigint << 56) | (length(p_text)::bigint << 50) | p_text::bigint;
    END IF;
    RETURN (p_space::bigint << 56) | (1::bigint << 55) | dx_lock_name_id(p_space, p_text);
END;
$$;
ALTER FUNCTION dx_lock_key(integer, text) OWNER TO dx_owner;

-- A text of several parts that no other list of parts gives: each part as its length, ':' and
-- itself, '~' for a missing one.
CREATE OR REPLACE FUNCTION dx_lock_text(VARIADIC p_parts text[]) RETURNS text
    LANGUAGE sql IMMUTABLE
    SET search_path = pg_catalog
AS $$
    SELECT string_agg(CASE WHEN p IS NULL THEN '~' ELSE length(p) || ':' || p END, '' ORDER BY i)
      FROM unnest(p_parts) WITH ORDINALITY u(p, i)
$$;
ALTER FUNCTION dx_lock_text(text[]) OWNER TO dx_owner;

-- The key of a list of codes whose usual form is digits of fixed widths (p_widths, one a part):
-- the digits run together where every part has its form, else the parts through dx_lock_text.
CREATE OR REPLACE FUNCTION dx_lock_codes(p_space integer, p_parts text[], p_widths integer[]) RETURNS bigint
    LANGUAGE plpgsql VOLATILE
    SET search_path = public, pg_catalog, pg_temp
AS $$
DECLARE
    i integer;
BEGIN
    IF cardinality(p_parts) <> cardinality(p_widths) THEN
        RAISE EXCEPTION 'lock key parts and widths differ' USING ERRCODE = 'invalid_parameter_value';
    END IF;
    FOR i IN 1 .. cardinality(p_parts) LOOP
        IF p_parts[i] IS NULL OR length(p_parts[i]) <> p_widths[i] OR p_parts[i] !~ '^[0-9]*$' THEN
            RETURN dx_lock_key(p_space, dx_lock_text(VARIADIC p_parts));
        END IF;
    END LOOP;
    RETURN dx_lock_key(p_space, array_to_string(p_parts, ''));
END;
$$;
ALTER FUNCTION dx_lock_codes(integer, text[], integer[]) OWNER TO dx_owner;

-- A real date "YYYYMMDD" as its day number since 1900-01-01, five digits; NULL for anything else
-- (or a date too late for five digits, in 2173).
CREATE OR REPLACE FUNCTION dx_lock_day(p_date varchar) RETURNS text
    LANGUAGE sql IMMUTABLE
    SET search_path = public, pg_catalog, pg_temp
AS $$
    SELECT CASE WHEN d BETWEEN 0 AND 99999 THEN lpad(d::text, 5, '0') END
      FROM (SELECT CASE WHEN dx_valid_ymd(p_date) THEN to_date(p_date, 'YYYYMMDD') - DATE '1900-01-01' END AS d) x
$$;
ALTER FUNCTION dx_lock_day(varchar) OWNER TO dx_owner;

-- Claims for this transaction the first run of p_count serials above p_top that no other open
-- transaction has claimed in the space and scope (fixed-width digits, at most ten), and returns
-- its first serial; NULL when no such run ends at p_max or below. Nobody waits: a serial another
-- transaction holds is passed over, and it is free again when that transaction ends. The caller
-- then looks for the claimed serials among its rows (a statement of its own): one written by a
-- holder that committed before the claim came means claiming again above it.
CREATE OR REPLACE FUNCTION dx_number_claim(p_space integer, p_scope text, p_top integer, p_count integer,
                                           p_max integer) RETURNS integer
    LANGUAGE plpgsql VOLATILE
    SET search_path = public, pg_catalog, pg_temp
AS $$
DECLARE
    n integer := COALESCE(p_top, 0) + 1;
    c integer := GREATEST(COALESCE(p_count, 1), 1);
    i integer;
BEGIN
    IF p_scope IS NULL OR p_scope !~ '^[0-9]{1,10}$' OR p_max > 99999 THEN
        RAISE EXCEPTION 'invalid number claim % %', p_space, p_scope USING ERRCODE = 'invalid_parameter_value';
    END IF;
    <<run>>
    WHILE n + c - 1 <= p_max LOOP
        FOR i IN 0 .. c - 1 LOOP
            IF NOT pg_try_advisory_xact_lock(dx_lock_key(p_space, p_scope || lpad((n + i)::text, 5, '0'))) THEN
                n := n + i + 1;
                CONTINUE run;
            END IF;
        END LOOP;
        RETURN n;
    END LOOP;
    RETURN NULL;
END;
$$;
ALTER FUNCTION dx_number_claim(integer, text, integer, integer, integer) OWNER TO dx_owner;

-- Whether this transaction holds the claim of a serial (dx_number_claim's space and scope).
CREATE OR REPLACE FUNCTION dx_number_held(p_space integer, p_scope text, p_num integer) RETURNS boolean
    LANGUAGE sql VOLATILE
    SET search_path = public, pg_catalog, pg_temp
AS $$
    SELECT EXISTS (SELECT 1 FROM pg_locks l, LATERAL (SELECT dx_lock_key(p_space, p_scope || lpad(p_num::text, 5, '0')) AS k) x
                    WHERE l.locktype = 'advisory' AND l.pid = pg_backend_pid() AND l.granted AND l.mode = 'ExclusiveLock'
                      AND l.database = (SELECT d.oid FROM pg_database d WHERE d.datname = current_database())
                      AND l.classid = (x.k >> 32)::oid AND l.objid = (x.k & 4294967295)::oid AND l.objsubid = 1)
       AND p_scope ~ '^[0-9]{1,10}$' AND p_num BETWEEN 1 AND 99999
$$;
ALTER FUNCTION dx_number_held(integer, text, integer) OWNER TO dx_owner;
