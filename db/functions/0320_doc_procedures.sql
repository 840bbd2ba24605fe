-- The procedures the document screens call: batch and import creation of headers and lines, the
-- rate and partner changes of finished documents. Every one answers
-- ERR_MSG 'OK' or the message to show; the acting user is the session's.

-- The checks every header creation makes; NULL when it may go on.
CREATE OR REPLACE FUNCTION dx_doc_hdr_ins(p_kind varchar, p_date varchar, p_pub_code varchar, p_in_gb varchar,
                                          p_emp_no varchar)
    RETURNS varchar
    LANGUAGE plpgsql STABLE SECURITY DEFINER
    SET search_path = public, pg_catalog, pg_temp
AS $$
DECLARE
    msg varchar;
BEGIN
    msg := dx_doc_access_msg(p_pub_code, p_emp_no, NULL);
    IF msg IS NOT NULL THEN
        RETURN msg;
    END IF;
    IF NOT dx_valid_ymd(p_date) THEN
        RETURN ' 일자를 확인하세요 [ ' || COALESCE(p_date, '') || ' ] ';
    END IF;
    IF p_in_gb IS NULL THEN
        RETURN ' 창고구분을 선택하세요 ';
    END IF;
    IF (SELECT f.pub_user_guard FROM dx_doc_family(p_kind) f) AND p_in_gb = '1'
       AND (SELECT a.dist_yn FROM dx_session_actor() a) <> 'Y' THEN
        RETURN ' 출판사 사용자는 물류창고 작업을 할수 없습니다. ';
    END IF;
    IF dx_doc_closed(p_kind, p_date, p_pub_code, p_in_gb) THEN
        RETURN ' 마감된 날짜입니다.. 관리자에게 문의바랍니다 ';
    END IF;
    RETURN NULL;
END;
$$;
ALTER FUNCTION dx_doc_hdr_ins(varchar, varchar, varchar, varchar, varchar) OWNER TO dx_owner;

-- The checks every line write of a procedure makes: the document exists with the key the client
-- names, the session may work on it, it is open and its date is not closed. The header stays
-- locked as the line guard locks it, so that lines from several stations go in one after another.
CREATE OR REPLACE FUNCTION dx_doc_line_check(p_header_id varchar, p_pub_code varchar, p_date varchar,
                                             p_num varchar, p_emp_no varchar, p_allow_confirmed boolean)
    RETURNS varchar
    LANGUAGE plpgsql VOLATILE SECURITY DEFINER
    SET search_path = public, pg_catalog, pg_temp
AS $$
DECLARE
    f record;
    h record;
    msg varchar;
BEGIN
    SELECT * INTO f FROM dx_doc_family(left(p_header_id, 2));
    IF f.hdr_table IS NULL THEN
        RETURN ' 해당 전표가 없습니다. ';
    END IF;
    -- Only a document the session may work on is locked; any other is not there.
    EXECUTE format('SELECT pub_code, %I AS doc_date, %I AS num, in_gb, comp_yn, cancel_yn FROM %I t
                     WHERE header_id = $1 AND dx_doc_access_msg(t.pub_code, NULL, NULL) IS NULL FOR NO KEY UPDATE',
                   f.date_col, f.num_col, f.hdr_table)
        INTO h USING p_header_id;
    IF h.pub_code IS NULL
       OR (p_pub_code IS NOT NULL AND p_pub_code IS DISTINCT FROM h.pub_code)
       OR (p_date IS NOT NULL AND p_date IS DISTINCT FROM h.doc_date)
       OR (p_num IS NOT NULL AND p_num IS DISTINCT FROM h.num) THEN
        RETURN ' 해당 전표가 없습니다. ';
    END IF;
    msg := dx_doc_access_msg(h.pub_code, p_emp_no, NULL);
    IF msg IS NOT NULL THEN
        RETURN msg;
    END IF;
    IF h.cancel_yn = 'Y' THEN
        RETURN ' 취소된 전표입니다. ';
    END IF;
    IF h.comp_yn = 'Y' AND NOT p_allow_confirmed THEN
        RETURN ' 확정된 전표입니다. 내역을 수정할수 없습니다. ';
    END IF;
    IF f.pub_user_guard AND h.in_gb = '1' AND (SELECT a.dist_yn FROM dx_session_actor() a) <> 'Y' THEN
        RETURN ' 출판사 사용자는 물류창고 작업을 할수 없습니다. ';
    END IF;
    IF dx_doc_closed(left(p_header_id, 2), h.doc_date, h.pub_code, h.in_gb) THEN
        RETURN ' 마감된 날짜입니다.. 관리자에게 문의바랍니다 ';
    END IF;
    RETURN NULL;
END;
$$;
ALTER FUNCTION dx_doc_line_check(varchar, varchar, varchar, varchar, varchar, boolean) OWNER TO dx_owner;

-- The checks of a line the batch screens insert, in this order: the document (dx_doc_line_check),
-- the book, the copies, the values, the rate (P_RATE_MSG names it: outbound or return) and the
-- line number. NULL when the line may go in.
CREATE OR REPLACE FUNCTION dx_doc_line_entry_msg(p_header_id varchar, p_pub_code varchar, p_date varchar,
        p_num varchar, p_emp_no varchar, p_good_code varchar, p_qty numeric, p_price numeric,
        p_out_price numeric, p_out_rate numeric, p_line_num integer, p_rate_msg varchar)
    RETURNS varchar
    LANGUAGE plpgsql VOLATILE SECURITY DEFINER
    SET search_path = public, pg_catalog, pg_temp
AS $$
DECLARE
    msg varchar;
BEGIN
    msg := dx_doc_line_check(p_header_id, p_pub_code, p_date, p_num, p_emp_no, false);
    IF msg IS NOT NULL THEN
        RETURN msg;
    END IF;
    IF NOT EXISTS (SELECT 1 FROM dx_good_mst g WHERE g.pub_code = p_pub_code AND g.good_code = p_good_code) THEN
        RETURN ' 도서정보가 없습니다 [ ' || COALESCE(p_good_code, '') || ' ] ';
    END IF;
    IF COALESCE(p_qty, 0) = 0 THEN
        RETURN ' 부수를 입력하세요 ';
    END IF;
    msg := dx_line_value_msg(p_qty, p_price, p_out_price, p_qty * COALESCE(p_out_price, 0));
    IF msg IS NOT NULL THEN
        RETURN msg;
    END IF;
    IF COALESCE(p_out_rate, 0) < 0 OR COALESCE(p_out_rate, 0) > 100 THEN
        RETURN p_rate_msg;
    END IF;
    IF p_line_num IS NULL OR p_line_num < 1 OR p_line_num > 9999 THEN
        RETURN ' 라인번호를 확인하세요 ';
    END IF;
    RETURN NULL;
END;
$$;
ALTER FUNCTION dx_doc_line_entry_msg(varchar, varchar, varchar, varchar, varchar, varchar, numeric, numeric, numeric,
                                     numeric, integer, varchar) OWNER TO dx_owner;

-- Outbound slip header of the batch screen.
CREATE OR REPLACE FUNCTION dx_trx_hdr_imsi_ins(
        p_trx_date varchar, p_pub_code varchar, p_cust_code varchar, p_out_type varchar, p_sal_type varchar,
        p_ord_type varchar, p_sel_type varchar, p_in_gb varchar, p_comments varchar, p_deli_name varchar,
        p_deli_tel varchar, p_deli_hp varchar, p_deli_addr varchar, p_deli_post varchar, p_emp_no varchar,
        OUT err_msg varchar, OUT r_trx_num varchar, OUT r_header_id varchar)
    LANGUAGE plpgsql VOLATILE SECURITY DEFINER
    SET search_path = public, pg_catalog, pg_temp
AS $$
DECLARE
    st varchar;
    who varchar := dx_session_user_id();
BEGIN
    err_msg := dx_doc_hdr_ins('CH', p_trx_date, p_pub_code, p_in_gb, p_emp_no);
    IF err_msg IS NOT NULL THEN
        RETURN;
    END IF;
    SELECT c.cust_status INTO st FROM dx_cust_mst c WHERE c.pub_code = p_pub_code AND c.cust_code = p_cust_code;
    IF NOT FOUND THEN
        err_msg := ' 거래처를 선택하세요 ';
        RETURN;
    ELSIF st = '2' THEN
        err_msg := '선택된 거래처는 출고불가상태입니다.' || chr(13) || chr(13) || '관리자에게 문의하세요.';
        RETURN;
    END IF;
    r_trx_num := dx_next_doc_num('CH', p_trx_date, p_pub_code);
    r_header_id := 'CH' || p_trx_date || p_pub_code || r_trx_num;
    INSERT INTO dx_trx_hdr (header_id, pub_code, trx_date, trx_num, cust_code, in_gb, trx_type_id, out_type,
                            sal_type, ord_type, deli_gubun, sel_type, tot_qty, tot_amt, tot_vat, comp_yn, jip_yn,
                            prt_cnt, end_yn, tax_yn, comments, inv_date, cancel_yn, delivery_name, delivery_tel,
                            delivery_hp, delivery_post, delivery_addr, lump, cre_date, cre_emp, mod_date, mod_emp)
    VALUES (r_header_id, p_pub_code, p_trx_date, r_trx_num, p_cust_code, p_in_gb, '1', COALESCE(p_out_type, '01'),
            p_sal_type, COALESCE(p_ord_type, '1'),
            CASE WHEN p_sal_type IN ('1', '2', 'C') THEN '1' ELSE '2' END, COALESCE(p_sel_type, 'A'),
            0, 0, 0, 'N', 'N', 0, 'N', 'N', p_comments, p_trx_date, 'N', p_deli_name, p_deli_tel, p_deli_hp,
            p_deli_post, p_deli_addr, 0, LOCALTIMESTAMP(0), who, LOCALTIMESTAMP(0), who);
    err_msg := 'OK';
END;
$$;

-- Outbound slip header of the order imports: a slip in the logistics warehouse, the order number kept as the publisher's order number.
CREATE OR REPLACE FUNCTION dx_trx_hdr_link_ins(
        p_trx_date varchar, p_pub_code varchar, p_order_no varchar, p_cust_code varchar, p_out_type varchar,
        p_sal_type varchar, p_comments varchar, p_deli_name varchar, p_deli_tel varchar, p_deli_hp varchar,
        p_deli_addr varchar, p_deli_post varchar, p_emp_no varchar,
        OUT err_msg varchar, OUT r_trx_num varchar, OUT r_header_id varchar)
    LANGUAGE plpgsql VOLATILE SECURITY DEFINER
    SET search_path = public, pg_catalog, pg_temp
AS $$
DECLARE
    -- Customers' files name the classes by their texts ("택배", "위탁").
    sal varchar := dx_link_class('SAL_TYPE', p_sal_type);
    outt varchar := dx_link_class('OUT_TYPE', p_out_type);
BEGIN
    IF sal IS NULL AND btrim(COALESCE(p_sal_type, '')) <> '' THEN
        err_msg := ' 출고구분을 확인하세요 [ ' || p_sal_type || ' ] ';
        RETURN;
    END IF;
    IF outt IS NULL AND btrim(COALESCE(p_out_type, '')) <> '' THEN
        err_msg := ' 결재구분을 확인하세요 [ ' || p_out_type || ' ] ';
        RETURN;
    END IF;
    SELECT i.err_msg, i.r_trx_num, i.r_header_id INTO err_msg, r_trx_num, r_header_id
      FROM dx_trx_hdr_imsi_ins(p_trx_date, p_pub_code, p_cust_code, outt, sal,
                               '1', 'A', '1', p_comments, p_deli_name, p_deli_tel, p_deli_hp, p_deli_addr,
                               p_deli_post, p_emp_no) i;
    IF err_msg = 'OK' THEN
        UPDATE dx_trx_hdr SET pub_ordno = left(p_order_no, 20) WHERE header_id = r_header_id;
    END IF;
END;
$$;

-- Outbound slip line of the batch screen. Amount and VAT are computed here from the copies and
-- the unit price, so that they always agree with the line.
CREATE OR REPLACE FUNCTION dx_trx_dtl_imsi_ins2(
        p_header_id varchar, p_pub_code varchar, p_trx_date varchar, p_trx_num varchar, p_line_num integer,
        p_good_code varchar, p_loc_code varchar, p_price numeric, p_qty numeric, p_out_rate numeric,
        p_amt numeric, p_out_price numeric, p_tax_yn varchar, p_tax_amt numeric, p_bigo varchar,
        p_emp_no varchar, OUT err_msg varchar)
    LANGUAGE plpgsql VOLATILE SECURITY DEFINER
    SET search_path = public, pg_catalog, pg_temp
AS $$
DECLARE
    who varchar := dx_session_user_id();
BEGIN
    err_msg := dx_doc_line_entry_msg(p_header_id, p_pub_code, p_trx_date, p_trx_num, p_emp_no, p_good_code, p_qty, p_price,
                                     p_out_price, p_out_rate, p_line_num, ' 출고율을 확인하세요 (0 ~ 100) ');
    IF err_msg IS NOT NULL THEN
        RETURN;
    END IF;
    INSERT INTO dx_trx_dtl (header_id, pub_code, trx_date, trx_num, line_num, good_code, loc_code, price, qty,
                            out_rate, out_price, amt, tax_yn, tax_amt, cancel_yn, grade, job_gb, bigo,
                            cre_date, cre_emp, mod_date, mod_emp)
    VALUES (p_header_id, p_pub_code, p_trx_date, p_trx_num, lpad(p_line_num::text, 4, '0'), p_good_code,
            COALESCE(p_loc_code, '999999'), COALESCE(p_price, 0), p_qty, COALESCE(p_out_rate, 0),
            COALESCE(p_out_price, 0), p_qty * COALESCE(p_out_price, 0), p_tax_yn,
            CASE WHEN p_tax_yn = 'Y' THEN (SELECT result FROM fn_vat_amt(p_out_price, p_qty)) ELSE 0 END,
            'N', 'A', '1', p_bigo, LOCALTIMESTAMP(0), who, LOCALTIMESTAMP(0), who);
    err_msg := 'OK';
EXCEPTION WHEN unique_violation THEN
    err_msg := ' 이미 등록된 라인번호입니다 [ ' || p_line_num || ' ] ';
END;
$$;

-- Outbound slip line of the order imports: location and tax flag from the book.
CREATE OR REPLACE FUNCTION dx_trx_dtl_link_ins(
        p_header_id varchar, p_pub_code varchar, p_trx_date varchar, p_trx_num varchar, p_line_num integer,
        p_good_code varchar, p_price numeric, p_qty numeric, p_out_rate numeric, p_amt numeric,
        p_out_price numeric, p_emp_no varchar, OUT err_msg varchar)
    LANGUAGE sql VOLATILE SECURITY DEFINER
    SET search_path = public, pg_catalog, pg_temp
AS $$
    SELECT i.err_msg
      FROM (SELECT (SELECT COALESCE(NULLIF(g.rele_loc, ''), '999999') FROM dx_good_mst g
                     WHERE g.pub_code = p_pub_code AND g.good_code = p_good_code) AS loc,
                   (SELECT g.tax_yn FROM dx_good_mst g
                     WHERE g.pub_code = p_pub_code AND g.good_code = p_good_code) AS tax) b
     CROSS JOIN LATERAL dx_trx_dtl_imsi_ins2(p_header_id, p_pub_code, p_trx_date, p_trx_num, p_line_num,
                                             p_good_code, b.loc, p_price, p_qty, p_out_rate, p_amt, p_out_price,
                                             b.tax, NULL, NULL, p_emp_no) i
$$;

-- The lines of one slip of the order imports in one request: what DX_TRX_DTL_LINK_INS writes a
-- line at a time, written by one statement, so that the slip's header is checked, locked and
-- totalled once rather than once a line. When a line would be refused (or its line number is
-- taken), the lines go one by one through DX_TRX_DTL_LINK_INS instead: the lines before it are
-- written and its own message comes back, as a call per line would leave them.
CREATE OR REPLACE FUNCTION dx_trx_dtl_link_ins_list(
        p_header_id varchar, p_pub_code varchar, p_trx_date varchar, p_trx_num varchar, p_line_num integer[],
        p_good_code varchar[], p_price numeric[], p_qty numeric[], p_out_rate numeric[], p_amt numeric[],
        p_out_price numeric[], p_emp_no varchar, OUT err_msg varchar)
    LANGUAGE plpgsql VOLATILE SECURITY DEFINER
    SET search_path = public, pg_catalog, pg_temp
AS $$
DECLARE
    n integer := COALESCE(array_length(p_line_num, 1), 0);
    who varchar := dx_session_user_id();
BEGIN
    IF n <> COALESCE(array_length(p_good_code, 1), 0) OR n <> COALESCE(array_length(p_price, 1), 0)
       OR n <> COALESCE(array_length(p_qty, 1), 0) OR n <> COALESCE(array_length(p_out_rate, 1), 0)
       OR n <> COALESCE(array_length(p_amt, 1), 0) OR n <> COALESCE(array_length(p_out_price, 1), 0) THEN
        err_msg := ' 내역의 항목 수가 맞지 않습니다 ';
        RETURN;
    END IF;
    IF n = 0 THEN
        err_msg := 'OK';
        RETURN;
    END IF;
    err_msg := dx_doc_line_check(p_header_id, p_pub_code, p_trx_date, p_trx_num, p_emp_no, false);
    IF err_msg IS NOT NULL THEN
        RETURN;
    END IF;
    -- Every line passes the checks of the single line.
    IF NOT EXISTS (
           SELECT 1 FROM unnest(p_line_num, p_good_code, p_qty, p_out_rate, p_price, p_out_price)
                         AS l(line_num, good_code, qty, out_rate, price, out_price)
            WHERE NOT EXISTS (SELECT 1 FROM dx_good_mst g WHERE g.pub_code = p_pub_code AND g.good_code = l.good_code)
               OR COALESCE(l.qty, 0) = 0 OR COALESCE(l.out_rate, 0) < 0 OR COALESCE(l.out_rate, 0) > 100
               OR dx_line_value_msg(l.qty, l.price, l.out_price, l.qty * COALESCE(l.out_price, 0)) IS NOT NULL
               OR l.line_num IS NULL OR l.line_num < 1 OR l.line_num > 9999) THEN
        BEGIN
            INSERT INTO dx_trx_dtl (header_id, pub_code, trx_date, trx_num, line_num, good_code, loc_code, price,
                                    qty, out_rate, out_price, amt, tax_yn, tax_amt, cancel_yn, grade, job_gb, bigo,
                                    cre_date, cre_emp, mod_date, mod_emp)
            SELECT p_header_id, p_pub_code, p_trx_date, p_trx_num, lpad(l.line_num::text, 4, '0'), l.good_code,
                   COALESCE(NULLIF(g.rele_loc, ''), '999999'), COALESCE(l.price, 0), l.qty,
                   COALESCE(l.out_rate, 0), COALESCE(l.out_price, 0), l.qty * COALESCE(l.out_price, 0), g.tax_yn,
                   CASE WHEN g.tax_yn = 'Y' THEN (SELECT result FROM fn_vat_amt(l.out_price, l.qty)) ELSE 0 END,
                   'N', 'A', '1', NULL, LOCALTIMESTAMP(0), who, LOCALTIMESTAMP(0), who
              FROM unnest(p_line_num, p_good_code, p_price, p_qty, p_out_rate, p_out_price) WITH ORDINALITY
                   AS l(line_num, good_code, price, qty, out_rate, out_price, k)
              JOIN dx_good_mst g ON g.pub_code = p_pub_code AND g.good_code = l.good_code
             ORDER BY l.k;
            err_msg := 'OK';
            RETURN;
        EXCEPTION WHEN unique_violation THEN
            NULL; -- the lines one by one, for the message of the line whose number is taken
        END;
    END IF;
    FOR i IN 1 .. n LOOP
        SELECT l.err_msg INTO err_msg
          FROM dx_trx_dtl_link_ins(p_header_id, p_pub_code, p_trx_date, p_trx_num, p_line_num[i], p_good_code[i],
                                   p_price[i], p_qty[i], p_out_rate[i], p_amt[i], p_out_price[i], p_emp_no) l;
        IF err_msg IS DISTINCT FROM 'OK' THEN
            RETURN;
        END IF;
    END LOOP;
END;
$$;

-- Rate or unit price of lines of a finished or confirmed outbound slip or return. p_line_num
-- NULL changes every live line. The stock stays; the ledger's amounts follow the lines.
CREATE OR REPLACE FUNCTION dx_doc_rate_change(p_kind varchar, p_header_id varchar, p_line_num varchar,
                                              p_emp_no varchar, p_out_rate numeric, p_out_price numeric,
                                              p_gub varchar,
                                              OUT err_msg varchar, OUT r_tot_qty numeric, OUT r_tot_amt numeric,
                                              OUT r_tot_vat numeric)
    LANGUAGE plpgsql VOLATILE SECURITY DEFINER
    SET search_path = public, pg_catalog, pg_temp
AS $$
DECLARE
    f record;
    h record;
    who varchar := dx_session_user_id();
BEGIN
    SELECT * INTO f FROM dx_doc_family(p_kind);
    IF left(p_header_id, 2) IS DISTINCT FROM p_kind THEN
        err_msg := ' 해당 전표가 없습니다. ';
        RETURN;
    END IF;
    err_msg := dx_doc_line_check(p_header_id, NULL, NULL, NULL, p_emp_no, true);
    IF err_msg IS NOT NULL THEN
        RETURN;
    END IF;
    IF p_gub NOT IN ('R', 'D') THEN
        err_msg := ' 변경구분이 올바르지 않습니다. ';
        RETURN;
    END IF;
    IF p_gub = 'R' AND (p_out_rate IS NULL OR p_out_rate < 0 OR p_out_rate > 100) THEN
        err_msg := ' 출고율을 확인하세요 (0 ~ 100) ';
        RETURN;
    END IF;
    IF p_gub = 'D' AND (p_out_price IS NULL OR p_out_price < 0 OR NOT dx_price_ok(p_out_price)) THEN
        err_msg := ' 단가를 확인하세요 ';
        RETURN;
    END IF;
    EXECUTE format('SELECT comp_yn FROM %I WHERE header_id = $1 FOR UPDATE', f.hdr_table) INTO h USING p_header_id;
    -- An outbound slip's prices change before its statement is printed or once it is inspected,
    -- not in between; an unconfirmed slip's lines are edited directly.
    IF p_kind = 'CH' THEN
        SELECT t.comp_yn, t.jip_yn, t.end_yn INTO h FROM dx_trx_hdr t WHERE t.header_id = p_header_id;
        IF COALESCE(h.comp_yn, 'N') = 'N' THEN
            err_msg := ' 미확정된 전표입니다.. 수정할수 없습니다 ';
            RETURN;
        ELSIF h.jip_yn = 'Y' AND h.end_yn IS DISTINCT FROM 'Y' THEN
            err_msg := ' 명세서 출력후 검수미완료된 전표입니다.. 수정할수 없습니다 ';
            RETURN;
        END IF;
        IF p_gub = 'D' AND p_line_num IS NOT NULL
           AND round(p_out_price) > (SELECT COALESCE(d.price, 0) FROM dx_trx_dtl d
                                      WHERE d.header_id = p_header_id AND d.line_num = p_line_num) THEN
            err_msg := ' 변경 출고단가를 확인바랍니다.';
            RETURN;
        END IF;
    END IF;
    IF p_line_num IS NOT NULL THEN
        EXECUTE format('SELECT EXISTS (SELECT 1 FROM %I WHERE header_id = $1 AND line_num = $2 AND cancel_yn = ''N'')',
                       f.dtl_table) INTO h USING p_header_id, p_line_num;
        IF NOT h.exists THEN
            err_msg := ' 해당 내역이 없습니다. ';
            RETURN;
        END IF;
    END IF;
    EXECUTE format($q$
        WITH chg AS (
            SELECT d.line_num, d.qty, d.amt AS old_amt, n.out_rate, n.out_price, d.qty * n.out_price AS amt,
                   CASE WHEN d.tax_yn = 'Y' THEN (SELECT result FROM fn_vat_amt(n.out_price, d.qty)) ELSE 0 END AS tax_amt
              FROM %1$I d
             CROSS JOIN LATERAL (
                   SELECT CASE WHEN $4 = 'R' THEN round($2, 2)
                               WHEN COALESCE(d.price, 0) = 0 THEN 100
                               ELSE round(round($3) / d.price * 100, 2) END AS out_rate,
                          CASE WHEN $4 = 'R' THEN CASE WHEN $2 = 0 THEN 0 ELSE dx_round_even(d.price * $2 / 100) END
                               ELSE round($3) END AS out_price) n
             WHERE d.header_id = $1 AND d.cancel_yn = 'N' AND ($5::varchar IS NULL OR d.line_num = $5)),
        upd AS (
            UPDATE %1$I d SET out_rate = c.out_rate, out_price = c.out_price, amt = c.amt, tax_amt = c.tax_amt,
                              mod_emp = $6, mod_date = LOCALTIMESTAMP(0)
              FROM chg c WHERE d.header_id = $1 AND d.line_num = c.line_num
            RETURNING d.line_num)
        INSERT INTO dx_stock_io (loc_gu, pub_code, good_code, price, io_date, measure, qty, amt, header_id, line_num, cre_emp)
        SELECT i.loc_gu, i.pub_code, i.good_code, i.price, i.io_date, i.measure, 0, c.amt - sum(i.amt), $1, i.line_num, $6
          FROM dx_stock_io i JOIN chg c ON c.line_num = i.line_num
         WHERE i.header_id = $1
         GROUP BY i.loc_gu, i.pub_code, i.good_code, i.price, i.io_date, i.measure, i.line_num, c.amt
        HAVING sum(i.qty) <> 0 AND c.amt <> sum(i.amt)$q$, f.dtl_table)
        USING p_header_id, p_out_rate, p_out_price, p_gub, p_line_num, who;
    EXECUTE format('SELECT tot_qty, tot_amt, tot_vat FROM %I WHERE header_id = $1', f.hdr_table)
        INTO r_tot_qty, r_tot_amt, r_tot_vat USING p_header_id;
    err_msg := 'OK';
END;
$$;
ALTER FUNCTION dx_doc_rate_change(varchar, varchar, varchar, varchar, numeric, numeric, varchar) OWNER TO dx_owner;

CREATE OR REPLACE FUNCTION dx_trx_dtl_rate_prs(p_header_id varchar, p_line_num varchar, p_emp_no varchar,
        p_out_rate numeric, p_out_price numeric, p_gub varchar,
        OUT err_msg varchar, OUT r_tot_qty numeric, OUT r_tot_amt numeric, OUT r_tot_vat numeric)
    LANGUAGE sql VOLATILE SECURITY DEFINER SET search_path = public, pg_catalog, pg_temp
AS $$ SELECT * FROM dx_doc_rate_change('CH', p_header_id, COALESCE(p_line_num, ''), p_emp_no, p_out_rate, p_out_price, p_gub) $$;

CREATE OR REPLACE FUNCTION dx_trx_dtl_rate_all_prs(p_header_id varchar, p_emp_no varchar, p_out_rate numeric,
        OUT err_msg varchar, OUT r_tot_qty numeric, OUT r_tot_amt numeric, OUT r_tot_vat numeric)
    LANGUAGE sql VOLATILE SECURITY DEFINER SET search_path = public, pg_catalog, pg_temp
AS $$ SELECT * FROM dx_doc_rate_change('CH', p_header_id, NULL, p_emp_no, p_out_rate, 0, 'R') $$;

CREATE OR REPLACE FUNCTION dx_ret_dtl_rate_prs(p_header_id varchar, p_line_num varchar, p_emp_no varchar,
        p_out_rate numeric, p_out_price numeric, p_gub varchar,
        OUT err_msg varchar, OUT r_tot_qty numeric, OUT r_tot_amt numeric, OUT r_tot_vat numeric)
    LANGUAGE sql VOLATILE SECURITY DEFINER SET search_path = public, pg_catalog, pg_temp
AS $$ SELECT * FROM dx_doc_rate_change('BP', p_header_id, COALESCE(p_line_num, ''), p_emp_no, p_out_rate, p_out_price, p_gub) $$;

-- A new partner for an outbound slip or a return.
CREATE OR REPLACE FUNCTION dx_doc_partner_change(p_kind varchar, p_header_id varchar, p_cust_code varchar,
                                                 p_emp_no varchar)
    RETURNS varchar
    LANGUAGE plpgsql VOLATILE SECURITY DEFINER
    SET search_path = public, pg_catalog, pg_temp
AS $$
DECLARE
    f record;
    msg varchar;
    pub varchar;
    st varchar;
BEGIN
    SELECT * INTO f FROM dx_doc_family(p_kind);
    IF left(p_header_id, 2) IS DISTINCT FROM p_kind THEN
        RETURN ' 해당 전표가 없습니다. ';
    END IF;
    msg := dx_doc_line_check(p_header_id, NULL, NULL, NULL, p_emp_no, true);
    IF msg IS NOT NULL THEN
        RETURN msg;
    END IF;
    EXECUTE format('SELECT pub_code FROM %I WHERE header_id = $1 FOR UPDATE', f.hdr_table) INTO pub USING p_header_id;
    SELECT c.cust_status INTO st FROM dx_cust_mst c WHERE c.pub_code = pub AND c.cust_code = p_cust_code;
    IF NOT FOUND THEN
        RETURN ' 거래처를 선택하세요 ';
    ELSIF p_kind = 'CH' AND st = '2' THEN
        RETURN '선택된 거래처는 출고불가상태입니다.' || chr(13) || chr(13) || '관리자에게 문의하세요.';
    ELSIF p_kind = 'BP' AND st = '3' THEN
        RETURN ' 선택된 거래처는 반품불가상태입니다. ';
    END IF;
    EXECUTE format('UPDATE %I SET cust_code = $2, mod_emp = $3, mod_date = LOCALTIMESTAMP(0) WHERE header_id = $1',
                   f.hdr_table) USING p_header_id, p_cust_code, dx_session_user_id();
    RETURN 'OK';
END;
$$;
ALTER FUNCTION dx_doc_partner_change(varchar, varchar, varchar, varchar) OWNER TO dx_owner;

CREATE OR REPLACE FUNCTION dx_trx_hdr_update_prs(p_header_id varchar, p_cust_code varchar, p_emp_no varchar,
                                                 OUT err_msg varchar)
    LANGUAGE sql VOLATILE SECURITY DEFINER SET search_path = public, pg_catalog, pg_temp
AS $$ SELECT dx_doc_partner_change('CH', p_header_id, p_cust_code, p_emp_no) $$;

CREATE OR REPLACE FUNCTION dx_ret_hdr_update_prs(p_header_id varchar, p_cust_code varchar, p_emp_no varchar,
                                                 OUT err_msg varchar)
    LANGUAGE sql VOLATILE SECURITY DEFINER SET search_path = public, pg_catalog, pg_temp
AS $$ SELECT dx_doc_partner_change('BP', p_header_id, p_cust_code, p_emp_no) $$;

-- Inbound receipt header and line of the batch screen.
CREATE OR REPLACE FUNCTION po_rcv_hdr_imsi_ins(p_trx_date varchar, p_pub_code varchar, p_bind_code varchar,
        p_in_type varchar, p_in_gb varchar, p_comments varchar, p_emp_no varchar,
        OUT err_msg varchar, OUT r_rcv_num varchar, OUT r_header_id varchar)
    LANGUAGE plpgsql VOLATILE SECURITY DEFINER
    SET search_path = public, pg_catalog, pg_temp
AS $$
DECLARE
    who varchar := dx_session_user_id();
BEGIN
    err_msg := dx_doc_hdr_ins('IB', p_trx_date, p_pub_code, p_in_gb, p_emp_no);
    IF err_msg IS NOT NULL THEN
        RETURN;
    END IF;
    IF p_in_type IN ('6', '7') THEN
        err_msg := ' 회송입고나 반송입고는 반품에서 처리하시기 바랍니다 ';
        RETURN;
    ELSIF p_in_type IS NULL THEN
        err_msg := ' 입고구분을 선택하세요 ';
        RETURN;
    ELSIF p_in_type = '1' AND p_bind_code IS NULL THEN
        err_msg := ' 제본처를 선택하세요 ';
        RETURN;
    END IF;
    r_rcv_num := dx_next_doc_num('IB', p_trx_date, p_pub_code);
    r_header_id := 'IB' || p_trx_date || p_pub_code || r_rcv_num;
    INSERT INTO po_rcv_hdr (header_id, pub_code, trx_date, rcv_num, in_type, in_gb, bind_code, tot_qty, tot_amt,
                            tot_vat, comp_yn, comments, cancel_yn, cre_date, cre_emp, mod_date, mod_emp)
    VALUES (r_header_id, p_pub_code, p_trx_date, r_rcv_num, p_in_type, p_in_gb, p_bind_code, 0, 0, 0, 'N',
            p_comments, 'N', LOCALTIMESTAMP(0), who, LOCALTIMESTAMP(0), who);
    err_msg := 'OK';
END;
$$;

CREATE OR REPLACE FUNCTION po_rcv_trx_imsi_ins(p_header_id varchar, p_pub_code varchar, p_trx_date varchar,
        p_rcv_num varchar, p_line_num integer, p_good_code varchar, p_loc_code varchar, p_price numeric,
        p_qty numeric, p_dung numeric, p_dung_qty numeric, p_bar_qty numeric, p_in_gb varchar, p_tax_yn varchar,
        p_etc varchar, p_emp_no varchar, OUT err_msg varchar)
    LANGUAGE plpgsql VOLATILE SECURITY DEFINER
    SET search_path = public, pg_catalog, pg_temp
AS $$
DECLARE
    who varchar := dx_session_user_id();
    gb varchar;
BEGIN
    err_msg := dx_doc_line_check(p_header_id, p_pub_code, p_trx_date, p_rcv_num, p_emp_no, false);
    IF err_msg IS NOT NULL THEN
        RETURN;
    END IF;
    IF NOT EXISTS (SELECT 1 FROM dx_good_mst g WHERE g.pub_code = p_pub_code AND g.good_code = p_good_code) THEN
        err_msg := ' 도서정보가 없습니다 [ ' || COALESCE(p_good_code, '') || ' ] ';
        RETURN;
    END IF;
    IF COALESCE(p_qty, 0) = 0 THEN
        err_msg := ' 부수를 입력하세요 ';
        RETURN;
    END IF;
    err_msg := dx_line_value_msg(p_qty, p_price, NULL, p_qty * COALESCE(p_price, 0));
    IF err_msg IS NOT NULL THEN
        RETURN;
    END IF;
    IF p_line_num IS NULL OR p_line_num < 1 OR p_line_num > 9999 THEN
        err_msg := ' 라인번호를 확인하세요 ';
        RETURN;
    END IF;
    SELECT h.in_gb INTO gb FROM po_rcv_hdr h WHERE h.header_id = p_header_id;
    INSERT INTO po_rcv_trx (header_id, pub_code, trx_date, rcv_num, line_num, good_code, loc_code, price, qty, amt,
                            dung, dung_qty, bar_qty, cancel_yn, in_gb, tax_yn, tax_amt, etc, cnf_yn,
                            cre_date, cre_emp, mod_date, mod_emp)
    VALUES (p_header_id, p_pub_code, p_trx_date, p_rcv_num, lpad(p_line_num::text, 4, '0'), p_good_code,
            COALESCE(p_loc_code, '999999'), COALESCE(p_price, 0), p_qty, p_qty * COALESCE(p_price, 0),
            COALESCE(p_dung, 0), COALESCE(p_dung_qty, 0), COALESCE(p_bar_qty, 0), 'N', gb,
            COALESCE(p_tax_yn, 'N'), 0, p_etc, 'N', LOCALTIMESTAMP(0), who, LOCALTIMESTAMP(0), who);
    err_msg := 'OK';
EXCEPTION WHEN unique_violation THEN
    err_msg := ' 이미 등록된 라인번호입니다 [ ' || p_line_num || ' ] ';
END;
$$;

-- Return header and line of the batch screen.
CREATE OR REPLACE FUNCTION dx_ret_hdr_imsi_ins(p_ret_date varchar, p_pub_code varchar, p_cust_code varchar,
        p_ret_type varchar, p_ret_gubun varchar, p_in_gb varchar, p_comments varchar, p_rcv_date varchar,
        p_inv_date varchar, p_lump numeric, p_emp_no varchar,
        OUT err_msg varchar, OUT r_ret_num varchar, OUT r_header_id varchar)
    LANGUAGE plpgsql VOLATILE SECURITY DEFINER
    SET search_path = public, pg_catalog, pg_temp
AS $$
DECLARE
    who varchar := dx_session_user_id();
    st varchar;
BEGIN
    err_msg := dx_doc_hdr_ins('BP', p_ret_date, p_pub_code, p_in_gb, p_emp_no);
    IF err_msg IS NOT NULL THEN
        RETURN;
    END IF;
    SELECT c.cust_status INTO st FROM dx_cust_mst c WHERE c.pub_code = p_pub_code AND c.cust_code = p_cust_code;
    IF NOT FOUND THEN
        err_msg := ' 거래처를 선택하세요 ';
        RETURN;
    ELSIF st = '3' THEN
        err_msg := ' 선택된 거래처는 반품불가상태입니다. ';
        RETURN;
    END IF;
    IF p_lump IS NOT NULL AND (p_lump < 1 OR p_lump > 100) THEN
        err_msg := ' 덩이수를 확인하세요 (1 ~ 100) ';
        RETURN;
    END IF;
    IF btrim(COALESCE(p_rcv_date, '')) <> '' AND NOT dx_ymd_ok(p_rcv_date) THEN
        err_msg := ' 인수일자를 확인하세요.!!';
        RETURN;
    ELSIF btrim(COALESCE(p_inv_date, '')) <> '' AND NOT dx_ymd_ok(p_inv_date) THEN
        err_msg := ' 명세서일자를 확인하세요.!!';
        RETURN;
    END IF;
    r_ret_num := dx_next_doc_num('BP', p_ret_date, p_pub_code);
    r_header_id := 'BP' || p_ret_date || p_pub_code || r_ret_num;
    INSERT INTO dx_ret_hdr (header_id, pub_code, ret_date, ret_num, cust_code, in_gb, ret_type, ret_gubun, tot_qty,
                            tot_amt, tot_vat, comp_yn, tax_yn, comments, inv_date, rcv_date, cancel_yn, lump,
                            cre_date, cre_emp, mod_date, mod_emp)
    VALUES (r_header_id, p_pub_code, p_ret_date, r_ret_num, p_cust_code, p_in_gb, COALESCE(p_ret_type, '1'),
            p_ret_gubun, 0, 0, 0, 'N', 'N', p_comments, p_inv_date, p_rcv_date, 'N', COALESCE(p_lump, 0),
            LOCALTIMESTAMP(0), who, LOCALTIMESTAMP(0), who);
    err_msg := 'OK';
END;
$$;

CREATE OR REPLACE FUNCTION dx_ret_dtl_imsi_ins_new(p_header_id varchar, p_pub_code varchar, p_ret_date varchar,
        p_ret_num varchar, p_line_num integer, p_good_code varchar, p_loc_code varchar, p_price numeric,
        p_qty numeric, p_out_rate numeric, p_amt numeric, p_out_price numeric, p_tax_yn varchar,
        p_tax_amt numeric, p_bigo varchar, p_emp_no varchar, OUT err_msg varchar)
    LANGUAGE plpgsql VOLATILE SECURITY DEFINER
    SET search_path = public, pg_catalog, pg_temp
AS $$
DECLARE
    who varchar := dx_session_user_id();
BEGIN
    err_msg := dx_doc_line_entry_msg(p_header_id, p_pub_code, p_ret_date, p_ret_num, p_emp_no, p_good_code, p_qty, p_price,
                                     p_out_price, p_out_rate, p_line_num, ' 반품율을 확인하세요 (0 ~ 100) ');
    IF err_msg IS NOT NULL THEN
        RETURN;
    END IF;
    INSERT INTO dx_ret_dtl (header_id, pub_code, ret_date, ret_num, line_num, good_code, loc_code, price, qty,
                            out_rate, out_price, amt, tax_yn, tax_amt, cancel_yn, grade, bigo,
                            cre_date, cre_emp, mod_date, mod_emp)
    VALUES (p_header_id, p_pub_code, p_ret_date, p_ret_num, lpad(p_line_num::text, 4, '0'), p_good_code,
            COALESCE(p_loc_code, '999999'), COALESCE(p_price, 0), p_qty, COALESCE(p_out_rate, 0),
            COALESCE(p_out_price, 0), p_qty * COALESCE(p_out_price, 0), p_tax_yn,
            CASE WHEN p_tax_yn = 'Y' THEN (SELECT result FROM fn_vat_amt(p_out_price, p_qty)) ELSE 0 END,
            'N', 'B', p_bigo, LOCALTIMESTAMP(0), who, LOCALTIMESTAMP(0), who);
    err_msg := 'OK';
EXCEPTION WHEN unique_violation THEN
    err_msg := ' 이미 등록된 라인번호입니다 [ ' || p_line_num || ' ] ';
END;
$$;

-- Stock transfer header and line of the batch screen.
CREATE OR REPLACE FUNCTION dx_move_hdr_imsi_ins(p_mov_date varchar, p_pub_code varchar, p_mov_type varchar,
        p_bill_yn varchar, p_in_gb varchar, p_comments varchar, p_emp_no varchar,
        OUT err_msg varchar, OUT r_mov_num varchar, OUT r_header_id varchar)
    LANGUAGE plpgsql VOLATILE SECURITY DEFINER
    SET search_path = public, pg_catalog, pg_temp
AS $$
DECLARE
    who varchar := dx_session_user_id();
BEGIN
    err_msg := dx_doc_hdr_ins('IG', p_mov_date, p_pub_code, p_in_gb, p_emp_no);
    IF err_msg IS NOT NULL THEN
        RETURN;
    END IF;
    IF p_mov_type IS NULL THEN
        err_msg := ' 이관구분을 선택하세요 ';
        RETURN;
    END IF;
    r_mov_num := dx_next_doc_num('IG', p_mov_date, p_pub_code);
    r_header_id := 'IG' || p_mov_date || p_pub_code || r_mov_num;
    INSERT INTO dx_move_hdr (header_id, pub_code, mov_date, mov_num, in_gb, mov_type, bill_yn, tot_qty, tot_amt,
                             comp_yn, comments, cancel_yn, cre_date, cre_emp, mod_date, mod_emp)
    VALUES (r_header_id, p_pub_code, p_mov_date, r_mov_num, p_in_gb, p_mov_type,
            COALESCE(p_bill_yn, CASE WHEN p_mov_type IN ('2', '3', '4') THEN 'Y' ELSE 'N' END), 0, 0, 'N',
            p_comments, 'N', LOCALTIMESTAMP(0), who, LOCALTIMESTAMP(0), who);
    err_msg := 'OK';
END;
$$;

CREATE OR REPLACE FUNCTION dx_move_dtl_imsi_ins(p_header_id varchar, p_pub_code varchar, p_mov_date varchar,
        p_mov_num varchar, p_line_num integer, p_good_code varchar, p_loc_code varchar, p_price numeric,
        p_qty numeric, p_amt numeric, p_grade varchar, p_emp_no varchar, OUT err_msg varchar)
    LANGUAGE plpgsql VOLATILE SECURITY DEFINER
    SET search_path = public, pg_catalog, pg_temp
AS $$
DECLARE
    who varchar := dx_session_user_id();
    mt varchar;
BEGIN
    err_msg := dx_doc_line_check(p_header_id, p_pub_code, p_mov_date, p_mov_num, p_emp_no, false);
    IF err_msg IS NOT NULL THEN
        RETURN;
    END IF;
    SELECT h.mov_type INTO mt FROM dx_move_hdr h WHERE h.header_id = p_header_id;
    IF NOT EXISTS (SELECT 1 FROM dx_good_mst g WHERE g.pub_code = p_pub_code AND g.good_code = p_good_code) THEN
        err_msg := ' 도서정보가 없습니다 [ ' || COALESCE(p_good_code, '') || ' ] ';
        RETURN;
    END IF;
    IF COALESCE(p_qty, 0) = 0 OR (p_qty < 0 AND mt IS DISTINCT FROM '6') THEN
        err_msg := ' 부수를 확인하세요 ';
        RETURN;
    END IF;
    err_msg := dx_line_value_msg(p_qty, p_price, NULL, p_qty * COALESCE(p_price, 0));
    IF err_msg IS NOT NULL THEN
        RETURN;
    END IF;
    IF p_line_num IS NULL OR p_line_num < 1 OR p_line_num > 9999 THEN
        err_msg := ' 라인번호를 확인하세요 ';
        RETURN;
    END IF;
    INSERT INTO dx_move_dtl (header_id, pub_code, mov_date, mov_num, line_num, good_code, loc_code, price, qty,
                             amt, grade, cancel_yn, cre_date, cre_emp, mod_date, mod_emp)
    VALUES (p_header_id, p_pub_code, p_mov_date, p_mov_num, lpad(p_line_num::text, 4, '0'), p_good_code,
            COALESCE(p_loc_code, '999999'), COALESCE(p_price, 0), p_qty, p_qty * COALESCE(p_price, 0),
            COALESCE(p_grade, CASE WHEN mt IN ('1', '6') THEN 'A' ELSE 'B' END), 'N',
            LOCALTIMESTAMP(0), who, LOCALTIMESTAMP(0), who);
    err_msg := 'OK';
EXCEPTION WHEN unique_violation THEN
    err_msg := ' 이미 등록된 라인번호입니다 [ ' || p_line_num || ' ] ';
END;
$$;

DO $$
DECLARE
    r record;
BEGIN
    FOR r IN SELECT p.oid::regprocedure AS fn FROM pg_proc p
              WHERE p.pronamespace = 'public'::regnamespace
                AND p.proname IN ('dx_trx_hdr_imsi_ins', 'dx_trx_hdr_link_ins', 'dx_trx_dtl_imsi_ins2',
                                  'dx_trx_dtl_link_ins', 'dx_trx_dtl_link_ins_list', 'dx_trx_dtl_rate_prs', 'dx_trx_dtl_rate_all_prs',
                                  'dx_ret_dtl_rate_prs', 'dx_trx_hdr_update_prs', 'dx_ret_hdr_update_prs',
                                  'po_rcv_hdr_imsi_ins', 'po_rcv_trx_imsi_ins', 'dx_ret_hdr_imsi_ins',
                                  'dx_ret_dtl_imsi_ins_new', 'dx_move_hdr_imsi_ins', 'dx_move_dtl_imsi_ins') LOOP
        EXECUTE format('ALTER FUNCTION %s OWNER TO dx_owner', r.fn);
    END LOOP;
END $$;
