-- Changes to outbound slips after their entry: notes and receiver, line deletes and copy changes,
-- book changes and additions, whole-slip deletes, the inspection's cancel and scan corrections,
-- and slip copies.
-- Every procedure answers ERR_MSG 'OK' or the message to show and acts for the session's user.

-- Brings the ledger and the balances of a confirmed document in line with its live lines: the
-- difference between what the lines now move and what the ledger holds for each line is written
-- as new movements (copies and amounts), so that a line changed, added or cancelled after the
-- confirmation moves exactly its change.
CREATE OR REPLACE FUNCTION dx_doc_resync(p_kind varchar, p_header_id varchar, p_emp varchar)
    RETURNS void
    LANGUAGE plpgsql VOLATILE SECURITY DEFINER
    SET search_path = public, pg_catalog, pg_temp
AS $$
DECLARE
    f record;
    h record;
    late_to varchar;
BEGIN
    SELECT * INTO f FROM dx_doc_family(p_kind);
    EXECUTE format('SELECT pub_code, %I AS doc_date FROM %I WHERE header_id = $1', f.date_col, f.hdr_table)
        INTO h USING p_header_id;
    late_to := dx_close_post_order('dx_stock_io', h.pub_code,
        ARRAY(SELECT left(h.doc_date, 6) UNION SELECT DISTINCT left(i.io_date, 6) FROM dx_stock_io i
               WHERE i.header_id = p_header_id));
    EXECUTE dx_stock_post_sql(format($q$
        WITH want AS (
            SELECT h.in_gb AS loc_gu, d.pub_code, d.good_code, COALESCE(d.price, 0) AS price,
                   h.%1$I AS io_date, %4$s AS measure, d.line_num, sum(d.qty) AS qty, sum(COALESCE(d.amt, 0)) AS amt
              FROM %2$I h JOIN %3$I d ON d.header_id = h.header_id
             WHERE h.header_id = $1 AND d.cancel_yn = 'N' AND d.good_code IS NOT NULL
               AND COALESCE(d.qty, 0) <> 0 AND %4$s IS NOT NULL
             GROUP BY 1, 2, 3, 4, 5, 6, 7),
        have AS (
            SELECT loc_gu, pub_code, good_code, price, io_date, measure, line_num, sum(qty) AS qty, sum(amt) AS amt
              FROM dx_stock_io WHERE header_id = $1
             GROUP BY 1, 2, 3, 4, 5, 6, 7),
        diff AS (
            SELECT COALESCE(w.loc_gu, v.loc_gu) AS loc_gu, COALESCE(w.pub_code, v.pub_code) AS pub_code,
                   COALESCE(w.good_code, v.good_code) AS good_code, COALESCE(w.price, v.price) AS price,
                   COALESCE(w.io_date, v.io_date) AS io_date, COALESCE(w.measure, v.measure) AS measure,
                   COALESCE(w.line_num, v.line_num) AS line_num,
                   COALESCE(w.qty, 0) - COALESCE(v.qty, 0) AS qty, COALESCE(w.amt, 0) - COALESCE(v.amt, 0) AS amt
              FROM want w FULL JOIN have v
                ON (v.loc_gu, v.pub_code, v.good_code, v.price, v.io_date, v.measure, v.line_num)
                 = (w.loc_gu, w.pub_code, w.good_code, w.price, w.io_date, w.measure, w.line_num))
        SELECT s.loc_gu, s.pub_code, s.good_code, s.price, s.io_date, s.measure, s.qty, s.amt, s.line_num,
               s.io_date <= %5$L AS late
          FROM diff s WHERE s.qty <> 0 OR s.amt <> 0$q$,
        f.date_col, f.hdr_table, f.dtl_table, dx_doc_measure_sql(p_kind), late_to))
        USING p_header_id, p_emp;
END;
$$;
ALTER FUNCTION dx_doc_resync(varchar, varchar, varchar) OWNER TO dx_owner;

-- An outbound slip's header locked for a change, with the checks every change makes first: the
-- slip is there for the session (one it may not work on is neither found nor locked), the user
-- may work on its publisher, and it is not cancelled. MSG is NULL when the change may go on; the
-- columns are those the changes read next.
CREATE OR REPLACE FUNCTION dx_trx_slip_lock(p_header_id varchar, p_emp_no varchar, p_grp_code varchar,
        OUT msg varchar, OUT pub_code varchar, OUT trx_date varchar, OUT in_gb varchar, OUT cust_code varchar,
        OUT sal_type varchar, OUT comp_yn varchar, OUT jip_yn varchar, OUT end_yn varchar)
    LANGUAGE plpgsql VOLATILE SECURITY DEFINER
    SET search_path = public, pg_catalog, pg_temp
AS $$
DECLARE
    h record;
BEGIN
    SELECT t.pub_code, t.trx_date, t.in_gb, t.cust_code, t.sal_type, t.comp_yn, t.cancel_yn, t.jip_yn, t.end_yn
      INTO h
      FROM dx_trx_hdr t
     WHERE t.header_id = p_header_id AND dx_doc_access_msg(t.pub_code, NULL, NULL) IS NULL FOR UPDATE;
    IF h.pub_code IS NULL THEN
        msg := ' 해당 전표가 없습니다. ';
        RETURN;
    END IF;
    msg := dx_doc_access_msg(h.pub_code, p_emp_no, p_grp_code);
    IF msg IS NOT NULL THEN
        RETURN;
    END IF;
    IF h.cancel_yn = 'Y' THEN
        msg := ' 취소된 전표입니다. ';
        RETURN;
    END IF;
    SELECT h.pub_code, h.trx_date, h.in_gb, h.cust_code, h.sal_type, h.comp_yn, h.jip_yn, h.end_yn
      INTO pub_code, trx_date, in_gb, cust_code, sal_type, comp_yn, jip_yn, end_yn;
END;
$$;
ALTER FUNCTION dx_trx_slip_lock(varchar, varchar, varchar) OWNER TO dx_owner;

-- The checks of a change to a slip of the statement run, by action: 'D' delete a line, 'X' delete
-- the slip, 'U' change copies, 'BU' replace a book, 'BI' add a book. Locks the header; NULL when
-- the change may go on.
CREATE OR REPLACE FUNCTION dx_trx_edit_msg(p_header_id varchar, p_emp_no varchar, p_grp_code varchar,
                                           p_act varchar)
    RETURNS varchar
    LANGUAGE plpgsql VOLATILE SECURITY DEFINER
    SET search_path = public, pg_catalog, pg_temp
AS $$
DECLARE
    h record;
    what varchar := CASE p_act WHEN 'BU' THEN '도서를 수정할수' WHEN 'BI' THEN '도서를 추가할수'
                               WHEN 'U' THEN '수정할수' ELSE '삭제할수' END;
BEGIN
    SELECT * INTO h FROM dx_trx_slip_lock(p_header_id, p_emp_no, p_grp_code);
    IF h.msg IS NOT NULL THEN
        RETURN h.msg;
    END IF;
    IF p_act IN ('D', 'X', 'U') AND COALESCE(h.comp_yn, 'N') = 'N' THEN
        RETURN ' 미확정된 전표입니다.. 처리할수 없습니다 ';
    END IF;
    IF h.end_yn = 'Y' THEN
        RETURN ' 검수완료된 전표입니다.. ' || what || ' 없습니다 ';
    END IF;
    IF h.jip_yn = 'Y' THEN
        RETURN ' 명세서 출력된 전표입니다.. ' || what || ' 없습니다 ';
    END IF;
    IF dx_doc_closed('CH', h.trx_date, h.pub_code, h.in_gb) THEN
        RETURN CASE WHEN p_act IN ('D', 'X') THEN ' 마감된 날짜입니다.. 삭제할수 없습니다 '
                    ELSE ' 마감된 날짜입니다.. 관리자에게 문의바랍니다 ' END;
    END IF;
    RETURN NULL;
END;
$$;
ALTER FUNCTION dx_trx_edit_msg(varchar, varchar, varchar, varchar) OWNER TO dx_owner;

-- Keeps a line as it was before a delete ('D') or a change ('U').
CREATE OR REPLACE FUNCTION dx_trx_dtl_log(p_header_id varchar, p_line_num varchar, p_gub varchar)
    RETURNS void
    LANGUAGE sql VOLATILE SECURITY DEFINER
    SET search_path = public, pg_catalog, pg_temp
AS $$
    INSERT INTO dx_trx_dtl_delete (header_id, pub_code, trx_date, trx_num, line_num, good_code, price, qty,
                                   out_rate, amt, seq_gub, cre_date, cre_emp)
    SELECT d.header_id, d.pub_code, d.trx_date, d.trx_num, d.line_num, d.good_code, d.price, d.qty, d.out_rate,
           d.amt, p_gub, LOCALTIMESTAMP(0), dx_session_user_id()
      FROM dx_trx_dtl d
     WHERE d.header_id = p_header_id AND d.cancel_yn = 'N' AND (p_line_num IS NULL OR d.line_num = p_line_num)
     ORDER BY d.line_num
$$;
ALTER FUNCTION dx_trx_dtl_log(varchar, varchar, varchar) OWNER TO dx_owner;

-- After a line change: the stock of a confirmed slip follows, and the new totals are read.
CREATE OR REPLACE FUNCTION dx_trx_after_change(p_header_id varchar,
        OUT r_tot_qty numeric, OUT r_tot_amt numeric, OUT r_tot_vat numeric)
    LANGUAGE plpgsql VOLATILE SECURITY DEFINER
    SET search_path = public, pg_catalog, pg_temp
AS $$
BEGIN
    IF (SELECT comp_yn FROM dx_trx_hdr WHERE header_id = p_header_id) = 'Y' THEN
        PERFORM dx_doc_resync('CH', p_header_id, dx_session_user_id());
    END IF;
    SELECT tot_qty, tot_amt, tot_vat INTO r_tot_qty, r_tot_amt, r_tot_vat FROM dx_trx_hdr WHERE header_id = p_header_id;
END;
$$;
ALTER FUNCTION dx_trx_after_change(varchar) OWNER TO dx_owner;

-- Deletes one line of a slip (it is cancelled with the reason, and kept in the record).
CREATE OR REPLACE FUNCTION dx_trx_dtl_delete_prs(p_header_id varchar, p_line_num varchar, p_comments varchar,
        p_emp_no varchar,
        OUT err_msg varchar, OUT r_tot_qty numeric, OUT r_tot_amt numeric, OUT r_tot_vat numeric)
    LANGUAGE plpgsql VOLATILE SECURITY DEFINER
    SET search_path = public, pg_catalog, pg_temp
AS $$
BEGIN
    err_msg := dx_trx_edit_msg(p_header_id, p_emp_no, NULL, 'D');
    IF err_msg IS NOT NULL THEN
        RETURN;
    END IF;
    IF NULLIF(btrim(p_comments), '') IS NULL THEN
        err_msg := ' 삭제내용을 입력바랍니다 ';
        RETURN;
    END IF;
    IF NOT EXISTS (SELECT 1 FROM dx_trx_dtl WHERE header_id = p_header_id AND line_num = p_line_num
                                              AND cancel_yn = 'N') THEN
        err_msg := ' 해당 내역이 없습니다. ';
        RETURN;
    END IF;
    PERFORM dx_trx_dtl_log(p_header_id, p_line_num, 'D');
    UPDATE dx_trx_dtl SET cancel_yn = 'Y', cancel_reason = left(btrim(p_comments), 50),
                          mod_emp = dx_session_user_id(), mod_date = LOCALTIMESTAMP(0)
     WHERE header_id = p_header_id AND line_num = p_line_num;
    SELECT a.r_tot_qty, a.r_tot_amt, a.r_tot_vat INTO r_tot_qty, r_tot_amt, r_tot_vat
      FROM dx_trx_after_change(p_header_id) a;
    err_msg := 'OK';
END;
$$;

-- Deletes a whole slip: its stock is taken back and the slip with its lines is cancelled.
CREATE OR REPLACE FUNCTION dx_trx_hdr_delete_prs(p_header_id varchar, p_grp_code varchar, p_emp_no varchar,
        OUT err_msg varchar)
    LANGUAGE plpgsql VOLATILE SECURITY DEFINER
    SET search_path = public, pg_catalog, pg_temp
AS $$
DECLARE
    who varchar := dx_session_user_id();
BEGIN
    err_msg := dx_trx_edit_msg(p_header_id, p_emp_no, p_grp_code, 'X');
    IF err_msg IS NOT NULL THEN
        RETURN;
    END IF;
    PERFORM dx_trx_dtl_log(p_header_id, NULL, 'D');
    UPDATE dx_trx_dtl SET cancel_yn = 'Y', cancel_reason = COALESCE(cancel_reason, '전표삭제'),
                          mod_emp = who, mod_date = LOCALTIMESTAMP(0)
     WHERE header_id = p_header_id AND cancel_yn = 'N';
    IF (SELECT comp_yn FROM dx_trx_hdr WHERE header_id = p_header_id) = 'Y' THEN
        PERFORM dx_doc_resync('CH', p_header_id, who);
    END IF;
    UPDATE dx_trx_hdr SET cancel_yn = 'Y', comp_yn = 'N', mod_emp = who, mod_date = LOCALTIMESTAMP(0)
     WHERE header_id = p_header_id;
    err_msg := 'OK';
END;
$$;

-- New copies of one line; amount and VAT follow.
CREATE OR REPLACE FUNCTION dx_trx_dtl_update_prs(p_header_id varchar, p_line_num varchar, p_qty numeric,
        p_emp_no varchar,
        OUT err_msg varchar, OUT r_tot_qty numeric, OUT r_tot_amt numeric, OUT r_tot_vat numeric)
    LANGUAGE plpgsql VOLATILE SECURITY DEFINER
    SET search_path = public, pg_catalog, pg_temp
AS $$
BEGIN
    err_msg := dx_trx_edit_msg(p_header_id, p_emp_no, NULL, 'U');
    IF err_msg IS NOT NULL THEN
        RETURN;
    END IF;
    IF p_qty IS NULL OR p_qty <> trunc(p_qty) THEN
        err_msg := ' 숫자만 입력가능합니다.. 다시입력해주세요.!!';
        RETURN;
    ELSIF p_qty <= 0 THEN
        err_msg := ' 수정할 부수는 0 보다 커야됩니다.';
        RETURN;
    ELSIF p_qty >= 10000 THEN
        err_msg := ' 10000 부 이상은 입력할수 없습니다.';
        RETURN;
    END IF;
    IF NOT EXISTS (SELECT 1 FROM dx_trx_dtl WHERE header_id = p_header_id AND line_num = p_line_num
                                              AND cancel_yn = 'N') THEN
        err_msg := ' 해당 내역이 없습니다. ';
        RETURN;
    END IF;
    PERFORM dx_trx_dtl_log(p_header_id, p_line_num, 'U');
    UPDATE dx_trx_dtl
       SET qty = p_qty, amt = p_qty * COALESCE(out_price, 0),
           tax_amt = CASE WHEN tax_yn = 'Y' THEN (SELECT result FROM fn_vat_amt(out_price, p_qty)) ELSE 0 END,
           mod_emp = dx_session_user_id(), mod_date = LOCALTIMESTAMP(0)
     WHERE header_id = p_header_id AND line_num = p_line_num;
    SELECT a.r_tot_qty, a.r_tot_amt, a.r_tot_vat INTO r_tot_qty, r_tot_amt, r_tot_vat
      FROM dx_trx_after_change(p_header_id) a;
    err_msg := 'OK';
END;
$$;

-- Replaces the book of a line ('U') or adds a book as a new line after the last one ('I').
CREATE OR REPLACE FUNCTION dx_trx_dtl_book_prs(p_header_id varchar, p_line_num varchar, p_emp_no varchar,
        p_job varchar, p_grp_code varchar, p_good_code varchar, p_qty numeric, p_out_rate numeric,
        p_out_price numeric, p_price numeric,
        OUT err_msg varchar, OUT r_tot_qty numeric, OUT r_tot_amt numeric, OUT r_tot_vat numeric)
    LANGUAGE plpgsql VOLATILE SECURITY DEFINER
    SET search_path = public, pg_catalog, pg_temp
AS $$
DECLARE
    h record;
    g record;
    cur varchar;
    num varchar;
    who varchar := dx_session_user_id();
BEGIN
    IF p_job IS DISTINCT FROM 'U' AND p_job IS DISTINCT FROM 'I' THEN
        err_msg := ' 처리구분이 올바르지 않습니다. ';
        RETURN;
    END IF;
    err_msg := dx_trx_edit_msg(p_header_id, p_emp_no, p_grp_code, 'B' || p_job);
    IF err_msg IS NOT NULL THEN
        RETURN;
    END IF;
    SELECT pub_code, trx_date, trx_num, sel_type INTO h FROM dx_trx_hdr WHERE header_id = p_header_id;
    IF h.sel_type = 'B' THEN
        err_msg := ' 반품재고 출고자료른 처리할수 없습니다 ';
        RETURN;
    END IF;
    IF NULLIF(p_good_code, '') IS NULL THEN
        err_msg := ' 도서를 선택하세요. ';
        RETURN;
    END IF;
    SELECT COALESCE(NULLIF(b.rele_loc, ''), '999999') AS loc, b.tax_yn INTO g
      FROM dx_good_mst b WHERE b.pub_code = h.pub_code AND b.good_code = p_good_code;
    IF NOT FOUND THEN
        err_msg := ' 도서정보가 없습니다 [ ' || p_good_code || ' ] ';
        RETURN;
    END IF;
    IF p_qty IS NULL OR p_qty <= 0 OR NOT dx_copies_ok(p_qty) THEN
        err_msg := ' 부수를 확인하세요. ';
        RETURN;
    END IF;
    IF p_out_rate IS NULL OR p_out_rate < 0 OR p_out_rate > 100 THEN
        err_msg := ' 출고율을 확인하세요 (0 ~ 100) ';
        RETURN;
    END IF;
    IF p_out_price IS NULL OR p_out_price < 0 OR COALESCE(p_price, 0) < 0
       OR dx_line_value_msg(p_qty, p_price, p_out_price, p_qty * p_out_price) IS NOT NULL THEN
        err_msg := ' 단가를 확인하세요 ';
        RETURN;
    END IF;
    IF p_job = 'U' THEN
        SELECT good_code INTO cur FROM dx_trx_dtl
         WHERE header_id = p_header_id AND line_num = p_line_num AND cancel_yn = 'N';
        IF NOT FOUND THEN
            err_msg := ' 해당 내역이 없습니다. ';
            RETURN;
        ELSIF cur = p_good_code THEN
            err_msg := ' 변경할 상품과 기존상품이 동일합니다';
            RETURN;
        END IF;
        PERFORM dx_trx_dtl_log(p_header_id, p_line_num, 'U');
        UPDATE dx_trx_dtl
           SET good_code = p_good_code, loc_code = g.loc, price = COALESCE(p_price, 0), qty = p_qty,
               out_rate = p_out_rate, out_price = p_out_price, amt = p_qty * p_out_price, tax_yn = g.tax_yn,
               tax_amt = CASE WHEN g.tax_yn = 'Y' THEN (SELECT result FROM fn_vat_amt(p_out_price, p_qty)) ELSE 0 END,
               mod_emp = who, mod_date = LOCALTIMESTAMP(0)
         WHERE header_id = p_header_id AND line_num = p_line_num;
    ELSE
        num := dx_next_line_num(p_header_id);
        INSERT INTO dx_trx_dtl (header_id, pub_code, trx_date, trx_num, line_num, good_code, loc_code, price, qty,
                                out_rate, out_price, amt, tax_yn, tax_amt, cancel_yn, grade, job_gb,
                                cre_date, cre_emp, mod_date, mod_emp)
        VALUES (p_header_id, h.pub_code, h.trx_date, h.trx_num, num, p_good_code, g.loc, COALESCE(p_price, 0), p_qty,
                p_out_rate, p_out_price, p_qty * p_out_price, g.tax_yn,
                CASE WHEN g.tax_yn = 'Y' THEN (SELECT result FROM fn_vat_amt(p_out_price, p_qty)) ELSE 0 END,
                'N', 'A', '1', LOCALTIMESTAMP(0), who, LOCALTIMESTAMP(0), who);
    END IF;
    SELECT a.r_tot_qty, a.r_tot_amt, a.r_tot_vat INTO r_tot_qty, r_tot_amt, r_tot_vat
      FROM dx_trx_after_change(p_header_id) a;
    err_msg := 'OK';
END;
$$;

-- Note, receiver, partner, distribution class and outbound kind of a slip.
CREATE OR REPLACE FUNCTION dx_trx_hdr_update_new(p_header_id varchar, p_cust_code varchar, p_comments varchar,
        p_delivery_name varchar, p_delivery_tel varchar, p_delivery_hp varchar, p_delivery_addr varchar,
        p_delivery_post varchar, p_sal_type varchar, p_out_type varchar, p_emp_no varchar,
        OUT err_msg varchar)
    LANGUAGE plpgsql VOLATILE SECURITY DEFINER
    SET search_path = public, pg_catalog, pg_temp
AS $$
DECLARE
    h record;
    st varchar;
BEGIN
    SELECT * INTO h FROM dx_trx_slip_lock(p_header_id, p_emp_no, NULL);
    err_msg := h.msg;
    IF err_msg IS NOT NULL THEN
        RETURN;
    END IF;
    IF dx_doc_closed('CH', h.trx_date, h.pub_code, h.in_gb) THEN
        err_msg := ' 마감된 날짜입니다.. 관리자에게 문의바랍니다 ';
        RETURN;
    END IF;
    SELECT c.cust_status INTO st FROM dx_cust_mst c WHERE c.pub_code = h.pub_code AND c.cust_code = p_cust_code;
    IF NOT FOUND THEN
        err_msg := ' 거래처를 확인하세요 ';
        RETURN;
    ELSIF st = '2' AND p_cust_code IS DISTINCT FROM h.cust_code THEN
        err_msg := '선택된 거래처는 출고불가상태입니다.' || chr(13) || chr(13) || '관리자에게 문의하세요.';
        RETURN;
    END IF;
    BEGIN
        UPDATE dx_trx_hdr
           SET cust_code = p_cust_code, comments = p_comments, delivery_name = p_delivery_name,
               delivery_tel = p_delivery_tel, delivery_hp = p_delivery_hp, delivery_addr = p_delivery_addr,
               delivery_post = p_delivery_post, sal_type = p_sal_type, out_type = p_out_type,
               deli_gubun = CASE WHEN p_sal_type IS NOT DISTINCT FROM h.sal_type THEN deli_gubun
                                 WHEN p_sal_type IN ('1', '2', 'C') THEN '1' ELSE '2' END,
               mod_emp = dx_session_user_id(), mod_date = LOCALTIMESTAMP(0)
         WHERE header_id = p_header_id;
    EXCEPTION WHEN string_data_right_truncation THEN
        err_msg := ' 입력한 내용이 너무 깁니다. ';
        RETURN;
    END;
    err_msg := 'OK';
END;
$$;

-- Takes back the inspection of a slip.
CREATE OR REPLACE FUNCTION dx_trx_hdr_end_cancel(p_header_id varchar, p_emp_no varchar, OUT err_msg varchar)
    LANGUAGE plpgsql VOLATILE SECURITY DEFINER
    SET search_path = public, pg_catalog, pg_temp
AS $$
DECLARE
    h record;
BEGIN
    SELECT * INTO h FROM dx_trx_slip_lock(p_header_id, p_emp_no, NULL);
    err_msg := h.msg;
    IF err_msg IS NOT NULL THEN
        RETURN;
    ELSIF h.end_yn IS DISTINCT FROM 'Y' THEN
        err_msg := ' 검수 미완료된 전표입니다';
        RETURN;
    END IF;
    UPDATE dx_trx_hdr SET end_yn = 'N', end_date = NULL, end_time = NULL, lump = 0,
                          mod_emp = dx_session_user_id(), mod_date = LOCALTIMESTAMP(0)
     WHERE header_id = p_header_id;
    err_msg := 'OK';
END;
$$;

-- Corrects the copies of a scan row ('U') or deletes it ('D') while the slip is not inspected.
-- R_LINE_NUM: the row to show afterwards (the changed row, or the one before a deleted row).
CREATE OR REPLACE FUNCTION dx_trx_cnf_change(p_header_id varchar, p_line_num varchar, p_job_gub varchar,
        p_qty numeric, OUT err_msg varchar, OUT r_line_num varchar)
    LANGUAGE plpgsql VOLATILE SECURITY DEFINER
    SET search_path = public, pg_catalog, pg_temp
AS $$
DECLARE
    h record;
    c record;
    ord numeric;
    scanned numeric;
    bname varchar;
BEGIN
    SELECT * INTO h FROM dx_trx_slip_lock(p_header_id, NULL, NULL);
    err_msg := h.msg;
    IF err_msg IS NOT NULL THEN
        RETURN;
    ELSIF h.end_yn = 'Y' THEN
        err_msg := ' 검수완료된 전표입니다.. 데이타를 수정할수 없습니다';
        RETURN;
    END IF;
    SELECT * INTO c FROM dx_trx_cnf WHERE header_id = p_header_id AND line_num = p_line_num;
    IF NOT FOUND THEN
        err_msg := ' 해당 검수데이타가 없습니다. ';
        RETURN;
    END IF;
    IF p_job_gub = 'D' THEN
        DELETE FROM dx_trx_cnf WHERE header_id = p_header_id AND line_num = p_line_num;
        SELECT COALESCE(max(line_num) FILTER (WHERE line_num < p_line_num), min(line_num))
          INTO r_line_num FROM dx_trx_cnf WHERE header_id = p_header_id;
    ELSIF p_job_gub = 'U' THEN
        IF c.good_code = 'X' THEN
            err_msg := ' 덩이분리 자료는 부수를 수정할수 없습니다 ';
            RETURN;
        ELSIF p_qty IS NULL OR p_qty <> trunc(p_qty) OR p_qty <= 0 OR NOT dx_copies_ok(p_qty) THEN
            err_msg := ' 변경 부수를 확인바랍니다.';
            RETURN;
        ELSIF p_qty = c.qty THEN
            err_msg := ' 변경할 부수와 현재 부수가 같습니다.';
            RETURN;
        END IF;
        SELECT COALESCE(sum(qty), 0) INTO ord FROM dx_trx_dtl
         WHERE header_id = p_header_id AND cancel_yn = 'N' AND good_code = c.good_code AND price = c.price;
        SELECT COALESCE(sum(qty), 0) INTO scanned FROM dx_trx_cnf
         WHERE header_id = p_header_id AND good_code = c.good_code AND price = c.price;
        IF ord < scanned - c.qty + p_qty THEN
            SELECT g.book_name INTO bname FROM dx_good_mst g WHERE g.pub_code = h.pub_code AND g.good_code = c.good_code;
            err_msg := '도서명   : ' || COALESCE(bname, c.good_code) || ' 은 ' || repeat(chr(13), 2)
                    || '주문부수 : ' || ord || ' 개 ' || repeat(chr(13), 2)
                    || '검수부수 : ' || scanned || ' 개 ' || repeat(chr(13), 2)
                    || '추가부수 : ' || (p_qty - c.qty) || ' 개 ' || repeat(chr(13), 2)
                    || '검수부수가 주문부수를 초과할수 없습니다';
            RETURN;
        END IF;
        UPDATE dx_trx_cnf SET qty = p_qty, mod_emp = dx_session_user_id(), mod_date = LOCALTIMESTAMP(0)
         WHERE header_id = p_header_id AND line_num = p_line_num;
        r_line_num := p_line_num;
    ELSE
        err_msg := ' 처리구분이 올바르지 않습니다. ';
        RETURN;
    END IF;
    err_msg := 'OK';
END;
$$;

-- A new open slip for another partner of the same publisher on a date, with the live lines of a
-- confirmed slip. Each line takes the new partner's rate (the rate table, else the partner's own
-- rate) and keeps the source line's rate where the new partner has none.
CREATE OR REPLACE FUNCTION dx_trx_hdr_copy_new(p_header_id varchar, p_pub_code varchar, p_cust_code varchar,
        i_emp_no varchar, i_grp_code varchar, p_trx_date varchar, OUT err_msg varchar)
    LANGUAGE plpgsql VOLATILE SECURITY DEFINER
    SET search_path = public, pg_catalog, pg_temp
AS $$
DECLARE
    s record;
    c record;
    num varchar;
    hid varchar;
    who varchar := dx_session_user_id();
BEGIN
    SELECT * INTO s FROM dx_trx_hdr
     WHERE header_id = p_header_id AND dx_doc_access_msg(pub_code, NULL, NULL) IS NULL FOR SHARE;
    IF s.header_id IS NULL OR s.cancel_yn = 'Y' OR s.pub_code IS DISTINCT FROM p_pub_code THEN
        err_msg := ' 데이타가 없습니다 ';
        RETURN;
    END IF;
    err_msg := dx_doc_access_msg(s.pub_code, i_emp_no, i_grp_code);
    IF err_msg IS NOT NULL THEN
        RETURN;
    END IF;
    IF s.comp_yn IS DISTINCT FROM 'Y' THEN
        err_msg := ' 미확정된 자료는 처리할수 없습니다 ';
        RETURN;
    END IF;
    err_msg := dx_doc_hdr_ins('CH', p_trx_date, s.pub_code, s.in_gb, i_emp_no);
    IF err_msg IS NOT NULL THEN
        RETURN;
    END IF;
    SELECT cust_status, out_rate INTO c FROM dx_cust_mst WHERE pub_code = s.pub_code AND cust_code = p_cust_code;
    IF NOT FOUND THEN
        err_msg := ' 거래처를 선택하세요 ';
        RETURN;
    ELSIF c.cust_status = '2' THEN
        err_msg := '선택된 거래처는 출고불가상태입니다.' || chr(13) || chr(13) || '관리자에게 문의하세요.';
        RETURN;
    END IF;
    num := dx_next_doc_num('CH', p_trx_date, s.pub_code);
    hid := 'CH' || p_trx_date || s.pub_code || num;
    INSERT INTO dx_trx_hdr (header_id, pub_code, trx_date, trx_num, cust_code, in_gb, trx_type_id, out_type,
                            sal_type, ord_type, deli_gubun, sel_type, tot_qty, tot_amt, tot_vat, comp_yn, jip_yn,
                            prt_cnt, end_yn, tax_yn, comments, inv_date, cancel_yn, old_trxnum, lump,
                            cre_date, cre_emp, mod_date, mod_emp)
    VALUES (hid, s.pub_code, p_trx_date, num, p_cust_code, s.in_gb, s.trx_type_id, s.out_type, s.sal_type,
            s.ord_type, s.deli_gubun, s.sel_type, 0, 0, 0, 'N', 'N', 0, 'N', s.tax_yn, s.comments, p_trx_date,
            'N', s.header_id, 0, LOCALTIMESTAMP(0), who, LOCALTIMESTAMP(0), who);
    INSERT INTO dx_trx_dtl (header_id, pub_code, trx_date, trx_num, line_num, good_code, convert_code, loc_code,
                            price, qty, out_rate, out_price, amt, tax_yn, tax_amt, cancel_yn, grade, job_gb, bigo,
                            cre_date, cre_emp, mod_date, mod_emp)
    SELECT hid, s.pub_code, p_trx_date, num, lpad(row_number() OVER (ORDER BY d.line_num)::text, 4, '0'),
           d.good_code, d.convert_code, d.loc_code, d.price, d.qty, r.rate, r.net, d.qty * r.net, d.tax_yn,
           CASE WHEN d.tax_yn = 'Y' THEN (SELECT result FROM fn_vat_amt(r.net, d.qty)) ELSE 0 END,
           'N', d.grade, d.job_gb, d.bigo, LOCALTIMESTAMP(0), who, LOCALTIMESTAMP(0), who
      FROM dx_trx_dtl d
     CROSS JOIN LATERAL (
           SELECT COALESCE(NULLIF(COALESCE((SELECT COALESCE(t.out_rate, 0) FROM dx_sale_rate t
                                             WHERE t.pub_code = d.pub_code AND t.cust_code = p_cust_code
                                               AND t.good_code = d.good_code), c.out_rate, 0), 0),
                           d.out_rate, 0) AS rate) q
     CROSS JOIN LATERAL (
           SELECT q.rate,
                  CASE WHEN q.rate = d.out_rate THEN COALESCE(d.out_price, 0)
                       WHEN q.rate = 0 THEN 0
                       ELSE dx_round_even(COALESCE(d.price, 0) * q.rate / 100) END AS net) r
     WHERE d.header_id = s.header_id AND d.cancel_yn = 'N';
    err_msg := 'OK';
END;
$$;

-- Outbound slip line of the order wizard: the batch line without a remark.
CREATE OR REPLACE FUNCTION dx_trx_dtl_imsi_ins(
        p_header_id varchar, p_pub_code varchar, p_trx_date varchar, p_trx_num varchar, p_line_num integer,
        p_good_code varchar, p_loc_code varchar, p_price numeric, p_qty numeric, p_out_rate numeric,
        p_amt numeric, p_out_price numeric, p_tax_yn varchar, p_tax_amt numeric, p_emp_no varchar,
        OUT err_msg varchar)
    LANGUAGE sql VOLATILE SECURITY DEFINER
    SET search_path = public, pg_catalog, pg_temp
AS $$
    SELECT i.err_msg FROM dx_trx_dtl_imsi_ins2(p_header_id, p_pub_code, p_trx_date, p_trx_num, p_line_num,
                                               p_good_code, p_loc_code, p_price, p_qty, p_out_rate, p_amt,
                                               p_out_price, p_tax_yn, p_tax_amt, NULL, p_emp_no) i
$$;

-- Parcel slip header of the outbound-registration import: as the order imports' header, with the
-- order's delivery charge.
CREATE OR REPLACE FUNCTION dx_trx_hdr_link_ins_new(
        p_trx_date varchar, p_pub_code varchar, p_order_no varchar, p_cust_code varchar, p_out_type varchar,
        p_sal_type varchar, p_comments varchar, p_deli_name varchar, p_deli_tel varchar, p_deli_hp varchar,
        p_deli_addr varchar, p_deli_post varchar, p_emp_no varchar, p_delivery_amt numeric,
        OUT err_msg varchar, OUT r_trx_num varchar, OUT r_header_id varchar)
    LANGUAGE plpgsql VOLATILE SECURITY DEFINER
    SET search_path = public, pg_catalog, pg_temp
AS $$
BEGIN
    SELECT i.err_msg, i.r_trx_num, i.r_header_id INTO err_msg, r_trx_num, r_header_id
      FROM dx_trx_hdr_link_ins(p_trx_date, p_pub_code, p_order_no, p_cust_code, p_out_type, p_sal_type, p_comments,
                               p_deli_name, p_deli_tel, p_deli_hp, p_deli_addr, p_deli_post, p_emp_no) i;
    IF err_msg = 'OK' THEN
        UPDATE dx_trx_hdr SET delivery_amt = COALESCE(p_delivery_amt, 0) WHERE header_id = r_header_id;
    END IF;
END;
$$;

DO $$
DECLARE
    r record;
BEGIN
    FOR r IN SELECT p.oid::regprocedure AS fn FROM pg_proc p
              WHERE p.pronamespace = 'public'::regnamespace
                AND p.proname IN ('dx_trx_dtl_delete_prs', 'dx_trx_hdr_delete_prs', 'dx_trx_dtl_update_prs',
                                  'dx_trx_dtl_book_prs', 'dx_trx_hdr_update_new', 'dx_trx_hdr_end_cancel',
                                  'dx_trx_cnf_change', 'dx_trx_hdr_copy_new', 'dx_trx_dtl_imsi_ins',
                                  'dx_trx_hdr_link_ins_new') LOOP
        EXECUTE format('ALTER FUNCTION %s OWNER TO dx_owner', r.fn);
    END LOOP;
END $$;
