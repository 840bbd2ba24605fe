-- The group-wide masters' codes, and the copies of outbound rates from one partner or book to
-- another.

-- The next code of a group-wide master (representative partners, firm-wide partners,
-- binderies): the group code and the serial of the group's highest code plus one, five digits;
-- group code || '00001' for the first. The table comes from a fixed list. The lock is held until
-- the caller's transaction ends, so two users adding at once get consecutive codes; the
-- representative partners share it with ba_cust_mst_ins.
CREATE OR REPLACE FUNCTION fn_new_grp_serial(p_table varchar, p_grp_code varchar) RETURNS varchar
    LANGUAGE plpgsql VOLATILE
    SET search_path = public, pg_catalog, pg_temp
AS $$
DECLARE
    v_last varchar;
    v_next numeric;
BEGIN
    IF lower(p_table) NOT IN ('ba_cust_mst', 'dx_cust_grp', 'dx_bind_mst') THEN
        RAISE EXCEPTION 'no group code is kept for table %', p_table USING ERRCODE = 'invalid_parameter_value';
    END IF;
    PERFORM dx_number_lock(lower(p_table), p_grp_code);
    CASE lower(p_table)
    WHEN 'ba_cust_mst' THEN
        SELECT max(t.cust_code) INTO v_last FROM ba_cust_mst t WHERE t.grp_code = p_grp_code;
    WHEN 'dx_cust_grp' THEN
        SELECT max(t.puch_code) INTO v_last FROM dx_cust_grp t WHERE t.grp_code = p_grp_code;
    WHEN 'dx_bind_mst' THEN
        SELECT max(t.bind_code) INTO v_last FROM dx_bind_mst t WHERE t.grp_code = p_grp_code;
    ELSE
        RAISE EXCEPTION 'no group code is kept for table %', p_table USING ERRCODE = 'invalid_parameter_value';
    END CASE;
    v_next := COALESCE(substr(v_last, 4, 5)::numeric, 0) + 1;
    IF v_next > 99999 THEN
        RAISE EXCEPTION 'duplicate key value: business group % has no code left in %', p_grp_code, p_table
            USING ERRCODE = 'unique_violation';
    END IF;
    RETURN p_grp_code || lpad(v_next::text, 5, '0');
END;
$$;

-- Copies the rates of partner p_won_code to partner p_cust_code for every book of the publisher.
-- A rate the target already has for a book the source has a rate for takes the source's; the
-- target's other rates stay. Refusals come back in ERR_MSG; "OK" when the copy ran. A publisher
-- whose row the caller does not see (row-level security: a publisher's users their own, staff their
-- group's) is refused as such, not answered "OK" for a copy that wrote nothing.
CREATE OR REPLACE FUNCTION dx_sale_rate_cust_copy(p_pub_code varchar, p_cust_code varchar, p_won_code varchar,
                                                  p_emp_no varchar, OUT err_msg varchar)
    LANGUAGE plpgsql VOLATILE
    SET search_path = public, pg_catalog, pg_temp
AS $$
BEGIN
    IF p_emp_no IS DISTINCT FROM dx_session_user_id() THEN
        err_msg := '출고율을 복사할 권한이 없습니다';
        RETURN;
    END IF;
    IF NOT EXISTS (SELECT 1 FROM dx_pub_mst p WHERE p.pub_code = p_pub_code) THEN
        err_msg := ' 해당 출판사의 자료를 처리할 권한이 없습니다. ';
        RETURN;
    END IF;
    IF COALESCE(p_cust_code, '') = '' OR COALESCE(p_won_code, '') = '' THEN
        err_msg := ' 거래처를 선택하세요. ';
        RETURN;
    END IF;
    IF p_cust_code = p_won_code THEN
        err_msg := ' 복사할 거래처와 현재 거래처가 동일합니다 ';
        RETURN;
    END IF;
    INSERT INTO dx_sale_rate AS r (pub_code, cust_code, good_code, out_rate, cre_date, cre_emp, mod_date, mod_emp)
    SELECT s.pub_code, p_cust_code, s.good_code, s.out_rate, LOCALTIMESTAMP(0), p_emp_no, LOCALTIMESTAMP(0), p_emp_no
      FROM dx_sale_rate s
     WHERE s.pub_code = p_pub_code AND s.cust_code = p_won_code
    ON CONFLICT (pub_code, cust_code, good_code)
    DO UPDATE SET out_rate = EXCLUDED.out_rate, mod_emp = EXCLUDED.mod_emp, mod_date = EXCLUDED.mod_date;
    err_msg := 'OK';
END;
$$;

-- Copies the rates of book p_won_code to book p_good_code for every partner of the publisher,
-- treated as the partner copy above.
CREATE OR REPLACE FUNCTION dx_sale_rate_good_copy(p_pub_code varchar, p_good_code varchar, p_won_code varchar,
                                                  p_emp_no varchar, OUT err_msg varchar)
    LANGUAGE plpgsql VOLATILE
    SET search_path = public, pg_catalog, pg_temp
AS $$
BEGIN
    IF p_emp_no IS DISTINCT FROM dx_session_user_id() THEN
        err_msg := '출고율을 복사할 권한이 없습니다';
        RETURN;
    END IF;
    IF NOT EXISTS (SELECT 1 FROM dx_pub_mst p WHERE p.pub_code = p_pub_code) THEN
        err_msg := ' 해당 출판사의 자료를 처리할 권한이 없습니다. ';
        RETURN;
    END IF;
    IF COALESCE(p_good_code, '') = '' OR COALESCE(p_won_code, '') = '' THEN
        err_msg := ' 도서를 선택하세요. ';
        RETURN;
    END IF;
    IF p_good_code = p_won_code THEN
        err_msg := ' 복사할 도서와 현재 도서가 동일합니다 ';
        RETURN;
    END IF;
    INSERT INTO dx_sale_rate AS r (pub_code, cust_code, good_code, out_rate, cre_date, cre_emp, mod_date, mod_emp)
    SELECT s.pub_code, s.cust_code, p_good_code, s.out_rate, LOCALTIMESTAMP(0), p_emp_no, LOCALTIMESTAMP(0), p_emp_no
      FROM dx_sale_rate s
     WHERE s.pub_code = p_pub_code AND s.good_code = p_won_code
    ON CONFLICT (pub_code, cust_code, good_code)
    DO UPDATE SET out_rate = EXCLUDED.out_rate, mod_emp = EXCLUDED.mod_emp, mod_date = EXCLUDED.mod_date;
    err_msg := 'OK';
END;
$$;
