-- Packing of inspected outbound slips: the bundle numbers and combined parcel packs.
-- Every procedure answers ERR_MSG 'OK' or the message to show and acts for the session's user.

-- The copies of the bundle closed now (the book rows since the last bundle split) and its number.
CREATE OR REPLACE FUNCTION pkg_dung_num.fun_dung_num(p_header_id varchar)
    RETURNS TABLE (qty numeric, dung_num numeric)
    LANGUAGE sql STABLE
AS $$
    WITH last_split AS (
        SELECT max(c.line_num) AS line_num, count(*) AS n
          FROM public.dx_trx_cnf c WHERE c.header_id = p_header_id AND c.good_code = 'X')
    SELECT COALESCE((SELECT sum(c.qty) FROM public.dx_trx_cnf c
                      WHERE c.header_id = p_header_id AND c.good_code <> 'X'
                        AND c.line_num > COALESCE(s.line_num, '')), 0),
           (s.n + 1)::numeric
      FROM last_split s
$$;

-- Records an inspected parcel slip as packed in one box with a master slip.
CREATE OR REPLACE FUNCTION pack_hbox_ins(p_order varchar, p_chk_cnt numeric, p_include varchar,
        p_boxnum1 numeric, p_boxnum2 numeric, p_boxnum3 numeric, p_boxnum4 numeric, p_emp_no varchar,
        p_grp_code varchar, OUT err_msg varchar)
    LANGUAGE plpgsql VOLATILE SECURITY DEFINER
    SET search_path = public, pg_catalog, pg_temp
AS $$
DECLARE
    m record;
    i record;
    who varchar := dx_session_user_id();
BEGIN
    PERFORM 1 FROM dx_trx_hdr WHERE header_id IN (p_order, p_include) AND dx_doc_access_msg(pub_code, NULL, NULL) IS NULL
     ORDER BY header_id FOR UPDATE;
    SELECT header_id, pub_code, cust_code, end_yn, sal_type, cancel_yn INTO m FROM dx_trx_hdr WHERE header_id = p_order;
    IF m.header_id IS NULL OR m.cancel_yn = 'Y' THEN
        err_msg := ' 주문번호에 해당하는 데이타가 없습니다 ';
        RETURN;
    END IF;
    err_msg := dx_doc_access_msg(m.pub_code, p_emp_no, p_grp_code);
    IF err_msg IS NOT NULL THEN
        RETURN;
    END IF;
    IF m.end_yn IS DISTINCT FROM 'Y' THEN
        err_msg := ' 검수가 미완료된 전표입니다 ';
        RETURN;
    ELSIF m.sal_type IS DISTINCT FROM '5' THEN
        err_msg := ' 택배전표만 합포장 처리가 가능합니다 ';
        RETURN;
    ELSIF EXISTS (SELECT 1 FROM pack_hbox WHERE pack_include = p_order) THEN
        err_msg := ' 이미 귀속주문번호로 처리된 주문번호입니다. 확인바랍니다';
        RETURN;
    END IF;
    SELECT header_id, pub_code, end_yn, sal_type, cancel_yn INTO i FROM dx_trx_hdr WHERE header_id = p_include;
    IF i.header_id IS NULL OR i.cancel_yn = 'Y' THEN
        err_msg := ' 주문번호에 해당하는 데이타가 없습니다 ';
        RETURN;
    ELSIF p_include = p_order THEN
        err_msg := ' 주문번호와 귀속주문번호는 같을수가 없습니다';
        RETURN;
    ELSIF i.pub_code IS DISTINCT FROM m.pub_code THEN
        err_msg := ' 주문번호의 출판사와 귀속주문번호의 출판사가 같지 않습니다';
        RETURN;
    ELSIF i.end_yn IS DISTINCT FROM 'Y' THEN
        err_msg := ' 검수가 미완료된 전표입니다 ';
        RETURN;
    ELSIF i.sal_type IS DISTINCT FROM '5' THEN
        err_msg := ' 택배전표만 처리가 가능합니다 ';
        RETURN;
    ELSIF EXISTS (SELECT 1 FROM pack_hbox WHERE pack_include = p_include) THEN
        err_msg := ' 이미 귀속주문번호로 처리된 주문번호입니다. 확인바랍니다';
        RETURN;
    END IF;
    IF COALESCE(p_boxnum1, 0) < 0 OR COALESCE(p_boxnum2, 0) < 0 OR COALESCE(p_boxnum3, 0) < 0
       OR COALESCE(p_boxnum4, 0) < 0 THEN
        err_msg := ' 0 보다 작은수는 입력할수 없습니다';
        RETURN;
    ELSIF COALESCE(p_boxnum1, 0) + COALESCE(p_boxnum2, 0) + COALESCE(p_boxnum3, 0) + COALESCE(p_boxnum4, 0) = 0 THEN
        err_msg := ' 포장 사이즈값중 하나이상의 값을 입력하세요.!!';
        RETURN;
    ELSIF p_chk_cnt IS NULL OR p_chk_cnt < 1 THEN
        err_msg := ' 순번을 확인하세요 ';
        RETURN;
    END IF;
    INSERT INTO pack_hbox (pack_order, pack_include, pub_code, chk_cnt, boxnum1, boxnum2, boxnum3, boxnum4,
                           cre_date, cre_emp)
    VALUES (p_order, p_include, m.pub_code, p_chk_cnt, COALESCE(p_boxnum1, 0), COALESCE(p_boxnum2, 0),
            COALESCE(p_boxnum3, 0), COALESCE(p_boxnum4, 0), LOCALTIMESTAMP(0), who);
    UPDATE dx_trx_hdr SET hap_yn = 'Y', mod_emp = who, mod_date = LOCALTIMESTAMP(0)
     WHERE header_id IN (p_order, p_include);
    err_msg := 'OK';
END;
$$;
ALTER FUNCTION pack_hbox_ins(varchar, numeric, varchar, numeric, numeric, numeric, numeric, varchar, varchar) OWNER TO dx_owner;
