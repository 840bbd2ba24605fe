-- The posting of new-book distribution plans as outbound slips.

-- Posts a publisher's planned new-book copies of the distribution days p_fdate to p_tdate as
-- outbound slips dated p_trx_date in the logistics warehouse: one confirmed slip per partner, one
-- line per plan row with copies; the rows posted are marked with their slip. All or nothing.
CREATE OR REPLACE FUNCTION newbook_delivery_comp(i_grp_code varchar, p_pub_code varchar, p_fdate varchar,
        p_tdate varchar, p_trx_date varchar, i_emp_no varchar, OUT err_msg varchar)
    LANGUAGE plpgsql VOLATILE SECURITY DEFINER
    SET search_path = public, pg_catalog, pg_temp
AS $$
DECLARE
    who varchar := dx_session_user_id();
    today varchar := to_char(current_date, 'YYYYMMDD');
    p record;
    num varchar;
    hid varchar;
    msg varchar;
    bad varchar;
BEGIN
    err_msg := dx_doc_access_msg(p_pub_code, i_emp_no, i_grp_code);
    IF err_msg IS NOT NULL THEN
        RETURN;
    END IF;
    IF NOT dx_valid_ymd(p_fdate) OR NOT dx_valid_ymd(p_tdate) OR p_fdate > p_tdate THEN
        err_msg := ' 배본일자를 확인하세요 ';
        RETURN;
    ELSIF p_trx_date < today THEN
        err_msg := ' 현재일보다 과거일자로는 처리할수 없습니다 ';
        RETURN;
    ELSIF p_trx_date > to_char(current_date + 5, 'YYYYMMDD') THEN
        err_msg := ' 현재일기준 5 일 이후날짜로는 처리할수 없습니다 ';
        RETURN;
    END IF;
    err_msg := dx_doc_hdr_ins('CH', p_trx_date, p_pub_code, '1', i_emp_no);
    IF err_msg IS NOT NULL THEN
        RETURN;
    END IF;
    -- The plan rows are locked, so that a second station posting the same days waits and then
    -- finds them posted.
    PERFORM 1 FROM newbook_delivery_tbl n
     WHERE n.pub_code = p_pub_code AND n.trx_date BETWEEN p_fdate AND p_tdate AND n.conf_yn = 'N' AND n.qty > 0
     ORDER BY n.trx_date, n.good_code, n.cust_code FOR UPDATE;
    SELECT min(n.cust_code) INTO bad FROM newbook_delivery_tbl n
      LEFT JOIN dx_cust_mst c ON c.pub_code = n.pub_code AND c.cust_code = n.cust_code
     WHERE n.pub_code = p_pub_code AND n.trx_date BETWEEN p_fdate AND p_tdate AND n.conf_yn = 'N' AND n.qty > 0
       AND (c.cust_code IS NULL OR c.cust_status = '2');
    IF bad IS NOT NULL THEN
        err_msg := ' 출고불가상태인 거래처가 있습니다 [ ' || bad || ' ] ';
        RETURN;
    END IF;
    SELECT min(n.good_code) INTO bad FROM newbook_delivery_tbl n
     WHERE n.pub_code = p_pub_code AND n.trx_date BETWEEN p_fdate AND p_tdate AND n.conf_yn = 'N' AND n.qty > 0
       AND (n.out_rate < 0 OR n.out_rate > 100
            OR NOT EXISTS (SELECT 1 FROM dx_good_mst g WHERE g.pub_code = n.pub_code AND g.good_code = n.good_code));
    IF bad IS NOT NULL THEN
        err_msg := ' 도서정보 또는 출고율을 확인하세요 [ ' || bad || ' ] ';
        RETURN;
    END IF;
    IF NOT EXISTS (SELECT 1 FROM newbook_delivery_tbl n
                    WHERE n.pub_code = p_pub_code AND n.trx_date BETWEEN p_fdate AND p_tdate
                      AND n.conf_yn = 'N' AND n.qty > 0) THEN
        err_msg := ' 매출등록할 자료가 없습니다 ';
        RETURN;
    END IF;
    BEGIN
        FOR p IN SELECT DISTINCT n.cust_code, c.out_type
                   FROM newbook_delivery_tbl n JOIN dx_cust_mst c ON c.pub_code = n.pub_code AND c.cust_code = n.cust_code
                  WHERE n.pub_code = p_pub_code AND n.trx_date BETWEEN p_fdate AND p_tdate
                    AND n.conf_yn = 'N' AND n.qty > 0
                  ORDER BY n.cust_code LOOP
            num := dx_next_doc_num('CH', p_trx_date, p_pub_code);
            hid := 'CH' || p_trx_date || p_pub_code || num;
            INSERT INTO dx_trx_hdr (header_id, pub_code, trx_date, trx_num, cust_code, in_gb, trx_type_id, out_type,
                                    sal_type, ord_type, deli_gubun, sel_type, tot_qty, tot_amt, tot_vat, comp_yn,
                                    jip_yn, prt_cnt, end_yn, tax_yn, comments, inv_date, cancel_yn, lump,
                                    cre_date, cre_emp, mod_date, mod_emp)
            VALUES (hid, p_pub_code, p_trx_date, num, p.cust_code, '1', '1', '01', COALESCE(p.out_type, '1'), '2',
                    CASE WHEN COALESCE(p.out_type, '1') IN ('1', '2', 'C') THEN '1' ELSE '2' END, 'A',
                    0, 0, 0, 'N', 'N', 0, 'N', 'N', '신간배본', p_trx_date, 'N', 0,
                    LOCALTIMESTAMP(0), who, LOCALTIMESTAMP(0), who);
            WITH rows AS (
                SELECT n.trx_date, n.good_code, n.cust_code, n.price, n.qty, n.out_rate,
                       CASE WHEN n.out_rate = 0 THEN 0 ELSE dx_round_even(n.price * n.out_rate / 100) END AS net,
                       g.tax_yn, COALESCE(NULLIF(g.rele_loc, ''), '999999') AS loc,
                       row_number() OVER (ORDER BY n.trx_date, n.good_code) AS rn
                  FROM newbook_delivery_tbl n JOIN dx_good_mst g ON g.pub_code = n.pub_code AND g.good_code = n.good_code
                 WHERE n.pub_code = p_pub_code AND n.cust_code = p.cust_code AND n.trx_date BETWEEN p_fdate AND p_tdate
                   AND n.conf_yn = 'N' AND n.qty > 0),
            ins AS (
                INSERT INTO dx_trx_dtl (header_id, pub_code, trx_date, trx_num, line_num, good_code, loc_code, price,
                                        qty, out_rate, out_price, amt, tax_yn, tax_amt, cancel_yn, grade, job_gb,
                                        cre_date, cre_emp, mod_date, mod_emp)
                SELECT hid, p_pub_code, p_trx_date, num, lpad(r.rn::text, 4, '0'), r.good_code, r.loc, r.price, r.qty,
                       r.out_rate, r.net, r.qty * r.net, r.tax_yn,
                       CASE WHEN r.tax_yn = 'Y' THEN (SELECT result FROM fn_vat_amt(r.net, r.qty)) ELSE 0 END,
                       'N', 'A', '1', LOCALTIMESTAMP(0), who, LOCALTIMESTAMP(0), who
                  FROM rows r)
            UPDATE newbook_delivery_tbl n SET conf_yn = 'Y', header_id = hid, mod_emp = who, mod_date = LOCALTIMESTAMP(0)
              FROM rows r
             WHERE n.pub_code = p_pub_code AND n.trx_date = r.trx_date AND n.good_code = r.good_code
               AND n.cust_code = r.cust_code;
            msg := dx_doc_comp('CH', hid, 'Y', i_emp_no, i_grp_code);
            IF msg <> 'OK' THEN
                RAISE EXCEPTION USING ERRCODE = 'DX001', MESSAGE = msg;
            END IF;
        END LOOP;
    EXCEPTION WHEN SQLSTATE 'DX001' THEN
        err_msg := SQLERRM;
        RETURN;
    END;
    err_msg := 'OK';
END;
$$;
ALTER FUNCTION newbook_delivery_comp(varchar, varchar, varchar, varchar, varchar, varchar) OWNER TO dx_owner;
