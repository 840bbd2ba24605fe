-- The locks under which a publisher's writes and its monthly closings take turns, for the stock
-- closing (lock space 'dx_stock_io', its closed months in dx_stock_month_run) and the ledger
-- closing ('io_close_cust', in io_close_cust_run): a write takes them shared, a closing exclusive.

-- The key of a publisher's month (or of its closed months, '000000') in a closing lock space.
CREATE OR REPLACE FUNCTION dx_close_key(p_space varchar, p_pub_code varchar, p_month varchar) RETURNS bigint
    LANGUAGE sql VOLATILE
    SET search_path = public, pg_catalog, pg_temp
AS $$
    SELECT dx_lock_codes(CASE p_space WHEN 'dx_stock_io' THEN 14 WHEN 'io_close_cust' THEN 15 END,
                         ARRAY[p_pub_code, p_month], ARRAY[6, 6])
$$;
ALTER FUNCTION dx_close_key(varchar, varchar, varchar) OWNER TO dx_owner;

-- Orders a write of a publisher's rows dated in the months p_months against the monthly closings
-- of the space, and returns the last day of its last closed month as read under that order: the
-- rows dated up to that day are late ones.
-- A closing of month M holds two kinds of lock of its space until it commits, both exclusive: the
-- publisher's closed-months lock (key month '000000') and one lock per month after the last month
-- closed before it, up to M. A write holds the same locks shared: the closed-months lock for a
-- month up to the last closed one (every month while none is closed), else the month's own lock.
-- So a closing and a write that can change its figures (a row dated in M or before) never run at
-- once, while writes into later months, and other publishers, go on. The last closed month is
-- read again once the locks are held (each statement of this function sees what is committed when
-- it starts), and a further lock is taken when a closing that committed meanwhile moved a month
-- behind it.
CREATE OR REPLACE FUNCTION dx_close_post_order(p_space varchar, p_pub_code varchar, p_months varchar[])
    RETURNS varchar
    LANGUAGE plpgsql VOLATILE SECURITY DEFINER
    SET search_path = public, pg_catalog, pg_temp
AS $$
DECLARE
    closed varchar;
    want varchar[];
    held varchar[] := '{}';
    k varchar;
BEGIN
    IF p_space IS NULL OR p_space NOT IN ('dx_stock_io', 'io_close_cust') THEN
        RAISE EXCEPTION 'unknown closing lock space %', p_space USING ERRCODE = 'invalid_parameter_value';
    END IF;
    LOOP
        IF p_space = 'dx_stock_io' THEN
            SELECT max(r.yyyymm) INTO closed FROM dx_stock_month_run r WHERE r.pub_code = p_pub_code;
        ELSE
            SELECT max(r.clos_mont) INTO closed FROM io_close_cust_run r WHERE r.pub_code = p_pub_code;
        END IF;
        SELECT array_agg(DISTINCT CASE WHEN closed IS NULL OR m <= closed THEN '000000' ELSE m END)
          INTO want FROM unnest(p_months) m WHERE m IS NOT NULL;
        EXIT WHEN want IS NULL OR want <@ held;
        -- In ascending order, as a closing takes them.
        FOREACH k IN ARRAY (SELECT array_agg(x ORDER BY x) FROM unnest(want) x) LOOP
            IF NOT k = ANY (held) THEN
                PERFORM pg_advisory_xact_lock_shared(dx_close_key(p_space, p_pub_code, k));
                held := held || k;
            END IF;
        END LOOP;
    END LOOP;
    RETURN COALESCE(closed, '000000') || '99';
END;
$$;
ALTER FUNCTION dx_close_post_order(varchar, varchar, varchar[]) OWNER TO dx_owner;

-- Holds off, until the transaction ends, every write of the space's rows of the publisher dated in
-- p_month or before (see dx_close_post_order): the closed-months lock and the lock of each month
-- after the last closed one up to p_month, exclusive, in ascending order. Writes already holding
-- them finish first. A closing takes these, as does whatever needs a publisher's rows up to a
-- month to stay still.
CREATE OR REPLACE FUNCTION dx_close_lock(p_space varchar, p_pub_code varchar, p_month varchar) RETURNS void
    LANGUAGE plpgsql VOLATILE SECURITY DEFINER
    SET search_path = public, pg_catalog, pg_temp
AS $$
DECLARE
    last_closed varchar;
    m varchar;
BEGIN
    IF p_space IS NULL OR p_space NOT IN ('dx_stock_io', 'io_close_cust') THEN
        RAISE EXCEPTION 'unknown closing lock space %', p_space USING ERRCODE = 'invalid_parameter_value';
    END IF;
    -- A closing at a firm's size outlasts the users' lock time-out; the writes it holds off wait
    -- for it within their own time-out, and no wait ends it (its statement's bound does).
    PERFORM dx_long_work(3);
    PERFORM pg_advisory_xact_lock(dx_close_key(p_space, p_pub_code, '000000'));
    IF p_space = 'dx_stock_io' THEN
        SELECT max(r.yyyymm) INTO last_closed FROM dx_stock_month_run r WHERE r.pub_code = p_pub_code;
    ELSE
        SELECT max(r.clos_mont) INTO last_closed FROM io_close_cust_run r WHERE r.pub_code = p_pub_code;
    END IF;
    FOR m IN SELECT to_char(d, 'YYYYMM')
               FROM generate_series(to_date(last_closed, 'YYYYMM') + interval '1 month', to_date(p_month, 'YYYYMM'),
                                    interval '1 month') d
              WHERE last_closed < p_month
              ORDER BY 1 LOOP
        PERFORM pg_advisory_xact_lock(dx_close_key(p_space, p_pub_code, m));
    END LOOP;
END;
$$;
ALTER FUNCTION dx_close_lock(varchar, varchar, varchar) OWNER TO dx_owner;

-- The three they replace.
DROP FUNCTION IF EXISTS dx_stock_post_order(varchar, varchar[]);
DROP FUNCTION IF EXISTS io_close_post_order(varchar, varchar[]);
DROP FUNCTION IF EXISTS dx_stock_close_lock(varchar, varchar);
