-- Receivable entries (collections, adjustments, contracts): their numbers and the guard on their
-- writes, and the name of a user for the lists that show who changed a row.

-- The name of a user, for the lists that show who changed a row (NULL for an unknown ID).
CREATE OR REPLACE FUNCTION fn_user_name(p_user_id varchar) RETURNS varchar
    LANGUAGE sql STABLE
    SET search_path = public, pg_catalog, pg_temp
AS $$
    SELECT n.user_name FROM dx_user_names n WHERE n.user_id = p_user_id
$$;

-- Table, date and number columns of the entry tables.
CREATE OR REPLACE FUNCTION ar_entry_kind(p_table varchar, OUT tbl text, OUT date_col text, OUT num_col text)
    LANGUAGE sql IMMUTABLE
    SET search_path = pg_catalog
AS $$
    SELECT k.t, k.d, k.n FROM (VALUES ('ar_coll_tbl', 'coll_date', 'coll_num'),
                                      ('ar_pay_ctrl', 'ctrl_date', 'ctrl_num'),
                                      ('ar_con_trx', 'cont_date', 'cont_num')) k(t, d, n)
     WHERE k.t = lower(p_table)
$$;

-- The next number of an entry table for a date and publisher: the highest so far, cancelled entries
-- included, plus one, four digits. The lock is held until the caller's transaction ends, so an
-- insert that draws its number here waits for another one in progress and then reads past it.
CREATE OR REPLACE FUNCTION ar_next_num(p_table varchar, p_date varchar, p_pub_code varchar) RETURNS varchar
    LANGUAGE plpgsql VOLATILE SECURITY DEFINER
    SET search_path = public, pg_catalog, pg_temp
AS $$
DECLARE
    k record;
    top integer;
BEGIN
    SELECT * INTO k FROM ar_entry_kind(p_table);
    IF k.tbl IS NULL THEN
        RAISE EXCEPTION 'unknown entry table %', p_table USING ERRCODE = 'invalid_parameter_value';
    END IF;
    IF p_pub_code IS NULL OR dx_doc_access_msg(p_pub_code, NULL, NULL) IS NOT NULL THEN
        RAISE EXCEPTION ' 해당 출판사의 자료를 처리할 권한이 없습니다. ' USING ERRCODE = 'insufficient_privilege';
    END IF;
    PERFORM pg_advisory_xact_lock(dx_lock_codes(CASE k.tbl WHEN 'ar_coll_tbl' THEN 18 WHEN 'ar_pay_ctrl' THEN 19 ELSE 20 END,
                                                ARRAY[p_pub_code, p_date], ARRAY[6, 8]));
    EXECUTE format('SELECT max(%1$I::integer) FROM %2$I WHERE pub_code = $1 AND %3$I = $2 AND %1$I ~ ''^[0-9]+$''',
                   k.num_col, k.tbl, k.date_col)
        INTO top USING p_pub_code, p_date;
    RETURN lpad((COALESCE(top, 0) + 1)::text, 4, '0');
END;
$$;
ALTER FUNCTION ar_next_num(varchar, varchar, varchar) OWNER TO dx_owner;

-- Entry writes by anyone but the procedures and the superuser. A new entry takes the next number
-- of its date and publisher (drawn here when it brings none); a number out of turn is refused as a
-- duplicate key, so a station that read the same number as another saves again with the next one.
-- Keys and the creation columns stay as they are; a cancelled entry is not changed any more.
CREATE OR REPLACE FUNCTION ar_entry_guard_trg() RETURNS trigger
    LANGUAGE plpgsql
    SET search_path = public, pg_catalog, pg_temp
AS $$
DECLARE
    k record;
    d varchar;
    n varchar;
    want varchar;
    r record;
    who varchar := dx_session_user_id();
BEGIN
    IF dx_owner_write() OR (SELECT pr.rolsuper FROM pg_roles pr WHERE pr.rolname = current_user) THEN
        RETURN NEW;
    END IF;
    SELECT * INTO k FROM ar_entry_kind(TG_TABLE_NAME::varchar);
    IF TG_OP = 'INSERT' THEN
        d := to_jsonb(NEW) ->> k.date_col;
        n := to_jsonb(NEW) ->> k.num_col;
        IF NOT dx_valid_ymd(d) OR NEW.pub_code IS NULL THEN
            RAISE EXCEPTION ' 일자를 확인하세요. ' USING ERRCODE = 'check_violation';
        END IF;
        want := ar_next_num(TG_TABLE_NAME::varchar, d, NEW.pub_code);
        IF n IS NOT NULL AND n IS DISTINCT FROM want THEN
            RAISE EXCEPTION ' 다른 사용자가 같은 번호로 저장했습니다. 다시 저장하세요. ' USING ERRCODE = 'unique_violation';
        END IF;
        r := jsonb_populate_record(NEW, jsonb_build_object(k.num_col, want, 'cancel_yn', 'N',
                 'cre_emp', COALESCE(who, NEW.cre_emp), 'mod_emp', COALESCE(who, NEW.mod_emp),
                 'cre_date', LOCALTIMESTAMP(0), 'mod_date', LOCALTIMESTAMP(0)));
        NEW := r;
    ELSE
        IF OLD.cancel_yn = 'Y' THEN
            RAISE EXCEPTION ' 취소된 자료입니다. ' USING ERRCODE = 'check_violation';
        END IF;
        r := jsonb_populate_record(NEW, jsonb_build_object(
                 'pub_code', OLD.pub_code, k.date_col, to_jsonb(OLD) -> k.date_col,
                 k.num_col, to_jsonb(OLD) -> k.num_col, 'cre_date', OLD.cre_date, 'cre_emp', OLD.cre_emp,
                 'mod_emp', COALESCE(who, NEW.mod_emp), 'mod_date', LOCALTIMESTAMP(0)));
        NEW := r;
    END IF;
    -- Only bills keep their dates.
    IF TG_TABLE_NAME = 'ar_coll_tbl' THEN
        IF NEW.coll_type IS NULL OR NEW.coll_type NOT IN ('3', '4', '5') THEN
            r := jsonb_populate_record(NEW, '{"issue_date": null, "maturity_date": null}');
            NEW := r;
        END IF;
    END IF;
    RETURN NEW;
END;
$$;

DO $$
DECLARE
    t text;
BEGIN
    FOREACH t IN ARRAY ARRAY['ar_coll_tbl', 'ar_pay_ctrl', 'ar_con_trx'] LOOP
        EXECUTE format('DROP TRIGGER IF EXISTS ar_guard ON %I', t);
        EXECUTE format('CREATE TRIGGER ar_guard BEFORE INSERT OR UPDATE ON %I
                        FOR EACH ROW EXECUTE FUNCTION ar_entry_guard_trg()', t);
    END LOOP;
END $$;
