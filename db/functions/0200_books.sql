-- Names of per-publisher codes, book code allocation, and the checks behind the book rows.

-- The conversion factor of a book's CHANGE_NUM, the one rule every converted figure reads:
-- copies count once unless the book says otherwise, and a factor of 0 or none is no factor.
-- Plain SQL without settings, so that it folds into the statements that call it; safe in parallel
-- workers.
CREATE OR REPLACE FUNCTION fn_hwan_cnt(p_change_num numeric) RETURNS numeric
    LANGUAGE sql IMMUTABLE PARALLEL SAFE
AS $$
    SELECT COALESCE(NULLIF(p_change_num, 0), 1)
$$;

-- Name of a code of a publisher's list. Form '2' gives the name; form '1' "code:name". An unknown
-- code gives NULL.
CREATE OR REPLACE FUNCTION fn_etc_name(p_pub_code varchar, p_type varchar, p_code varchar, p_form varchar)
    RETURNS varchar
    LANGUAGE sql STABLE
    SET search_path = public, pg_catalog, pg_temp
AS $$
    SELECT CASE WHEN p_form = '1' THEN e.etc_code || ':' || e.etc_name ELSE e.etc_name END
      FROM dx_etc_mst e
     WHERE e.pub_code = p_pub_code AND e.type_code = p_type AND e.etc_code = p_code
$$;

-- The next book code of a publisher: the prefix (PUB_CODE character 1 and characters 3 to 6)
-- followed by the serial of the publisher's highest code plus one, seven digits; "0000001" for
-- the first. The lock is held until the caller's transaction ends, so a second caller waits for
-- the first one's insert and then reads past it: call it in the transaction that inserts the book.
CREATE OR REPLACE FUNCTION fn_new_good_code(p_pub_code varchar, p_prefix varchar) RETURNS varchar
    LANGUAGE plpgsql VOLATILE
    SET search_path = public, pg_catalog, pg_temp
AS $$
DECLARE
    v_last varchar;
BEGIN
    -- A publisher's user allocates codes of its own publisher only (and so never holds the lock of
    -- another publisher's allocation).
    IF pg_has_role(current_user, 'dx_publisher', 'MEMBER') AND NOT pg_has_role(current_user, 'dx_staff', 'MEMBER')
       AND p_pub_code IS DISTINCT FROM (SELECT dx_session_pub_code()) THEN
        RAISE EXCEPTION '다른 출판사의 도서코드는 만들 수 없습니다.' USING ERRCODE = 'insufficient_privilege';
    END IF;
    PERFORM dx_number_lock('dx_good_mst', p_pub_code);
    -- Codes whose serial part is not a number (typed by hand) take no part in the numbering.
    SELECT max(substr(g.good_code, 6)::numeric) INTO v_last
      FROM dx_good_mst g
     WHERE g.pub_code = p_pub_code AND substr(g.good_code, 6) ~ '^[0-9]{1,7}$';
    RETURN p_prefix || lpad((COALESCE(v_last::numeric, 0) + 1)::text, 7, '0');
END;
$$;

-- Publisher users may add books and change most of a book, but the barcode, conversion quantity,
-- billing flag, copies per bundle and racks only the logistics firm's staff set once the book
-- exists; a new book of a publisher user comes with the conversion quantity, billing flag and racks
-- left as the firm's defaults.
CREATE OR REPLACE FUNCTION dx_good_mst_staff_cols_trg() RETURNS trigger
    LANGUAGE plpgsql
    SET search_path = public, pg_catalog, pg_temp
AS $$
BEGIN
    IF NOT pg_has_role(current_user, 'dx_publisher', 'MEMBER') OR pg_has_role(current_user, 'dx_staff', 'MEMBER') THEN
        RETURN NEW;
    END IF;
    IF TG_OP = 'INSERT' THEN
        IF COALESCE(NEW.change_num, 1) <> 1 OR COALESCE(NEW.bill_yn, 'Y') <> 'Y'
           OR COALESCE(NEW.rele_loc, '') <> '' OR COALESCE(NEW.keep_loc, '') <> '' THEN
            RAISE EXCEPTION '환산수량, 청구구분, 출고랙, 보관랙은 물류센터에서만 입력할 수 있습니다'
                USING ERRCODE = 'insufficient_privilege';
        END IF;
    ELSIF (NEW.bar_code, NEW.change_num, NEW.bill_yn, NEW.bunch_num, NEW.rele_loc, NEW.keep_loc)
          IS DISTINCT FROM (OLD.bar_code, OLD.change_num, OLD.bill_yn, OLD.bunch_num, OLD.rele_loc, OLD.keep_loc) THEN
        RAISE EXCEPTION '바코드, 환산수량, 청구구분, 속당부수, 출고랙, 보관랙은 물류센터에서만 수정할 수 있습니다'
            USING ERRCODE = 'insufficient_privilege';
    END IF;
    RETURN NEW;
END;
$$;

DROP TRIGGER IF EXISTS dx_good_mst_staff_cols ON dx_good_mst;
CREATE TRIGGER dx_good_mst_staff_cols BEFORE INSERT OR UPDATE ON dx_good_mst
    FOR EACH ROW EXECUTE FUNCTION dx_good_mst_staff_cols_trg();

-- Whether any book of any publisher has a barcode that begins with the given one: the question a
-- new book's save asks, answered for every publisher's books whatever rows the caller may read
-- (only whether there is one, never whose).
CREATE OR REPLACE FUNCTION dx_bar_code_taken(p_bar_code varchar) RETURNS boolean
    LANGUAGE sql STABLE SECURITY DEFINER
    SET search_path = public, pg_catalog, pg_temp
AS $$
    SELECT btrim(COALESCE(p_bar_code, '')) <> ''
           AND EXISTS (SELECT 1 FROM dx_good_mst g
                        WHERE left(g.bar_code, length(btrim(p_bar_code))) = btrim(p_bar_code))
$$;
ALTER FUNCTION dx_bar_code_taken(varchar) OWNER TO dx_owner;
