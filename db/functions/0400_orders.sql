-- Staging of the ordering site's orders. The reader calls ORD_AUTO_HDR_DEL once at the start of
-- each order and ORD_AUTO_DTL_INS once per line; both run with the caller's rights, so the row
-- policies of the staging tables decide whose orders a session may stage.

-- NULL when the session may stage orders of the publisher as the user it names.
CREATE OR REPLACE FUNCTION ord_auto_access_msg(p_pub_code varchar, p_emp_no varchar) RETURNS varchar
    LANGUAGE plpgsql STABLE
    SET search_path = public, pg_catalog, pg_temp
AS $$
BEGIN
    IF dx_session_user_id() IS NULL OR (p_emp_no IS NOT NULL AND upper(p_emp_no) <> upper(dx_session_user_id())) THEN
        RETURN ' 접속한 사용자와 처리 사용자가 다릅니다. ';
    END IF;
    -- The publisher rows a session sees are those it may work for.
    IF p_pub_code IS NULL OR NOT EXISTS (SELECT 1 FROM dx_pub_mst p WHERE p.pub_code = p_pub_code) THEN
        RETURN ' 해당 출판사의 자료를 처리할 권한이 없습니다. ';
    END IF;
    RETURN NULL;
END;
$$;

-- Clears an earlier staging of the order when it may be staged again (JOB_GUB 'Y'). An order
-- that has become a slip stays as it is (JOB_GUB 'N'): staging it again would make a second slip.
CREATE OR REPLACE FUNCTION ord_auto_hdr_del(p_pub_code varchar, p_ord_date varchar, p_cust_code varchar,
                                            p_order_code varchar, OUT err_msg varchar, OUT job_gub varchar)
    LANGUAGE plpgsql VOLATILE
    SET search_path = public, pg_catalog, pg_temp
AS $$
DECLARE
    done varchar;
BEGIN
    job_gub := 'N';
    err_msg := ord_auto_access_msg(p_pub_code, NULL);
    IF err_msg IS NOT NULL THEN
        RETURN;
    END IF;
    IF NOT dx_valid_ymd(p_ord_date) THEN
        err_msg := ' 주문일자를 확인하세요 [ ' || COALESCE(p_ord_date, '') || ' ] ';
        RETURN;
    END IF;
    IF p_cust_code IS NULL OR p_order_code IS NULL THEN
        err_msg := ' 주문처 코드가 없습니다 ';
        RETURN;
    END IF;
    SELECT h.comp_yn INTO done FROM ord_auto_hdr h
     WHERE h.pub_code = p_pub_code AND h.ord_date = p_ord_date AND h.cust_code = p_cust_code
       AND h.order_code = p_order_code
       FOR UPDATE;
    IF done = 'Y' THEN
        err_msg := 'OK';
        RETURN;
    END IF;
    PERFORM dx_row_delete('ord_auto_hdr', ARRAY['pub_code', 'ord_date', 'cust_code', 'order_code'],
                          ARRAY[p_pub_code, p_ord_date, p_cust_code, p_order_code]);
    job_gub := 'Y';
    err_msg := 'OK';
END;
$$;

-- Stages one line; the order's header row is made with its first line and keeps the order's
-- totals (copies, and amount at list price).
CREATE OR REPLACE FUNCTION ord_auto_dtl_ins(p_pub_code varchar, p_ord_date varchar, p_line_num integer,
                                            p_cust_code varchar, p_cust_name varchar, p_order_code varchar,
                                            p_bar_code varchar, p_book_name varchar, p_pub_name varchar,
                                            p_author varchar, p_price numeric, p_qty numeric,
                                            p_comments varchar, p_emp_no varchar, OUT err_msg varchar)
    LANGUAGE plpgsql VOLATILE
    SET search_path = public, pg_catalog, pg_temp
AS $$
DECLARE
    who varchar := dx_session_user_id();
    done varchar;
BEGIN
    err_msg := ord_auto_access_msg(p_pub_code, p_emp_no);
    IF err_msg IS NOT NULL THEN
        RETURN;
    END IF;
    IF NOT dx_valid_ymd(p_ord_date) THEN
        err_msg := ' 주문일자를 확인하세요 [ ' || COALESCE(p_ord_date, '') || ' ] ';
        RETURN;
    END IF;
    IF p_cust_code IS NULL OR p_order_code IS NULL THEN
        err_msg := ' 주문처 코드가 없습니다 ';
        RETURN;
    END IF;
    IF p_line_num IS NULL OR p_line_num < 1 THEN
        err_msg := ' 라인번호를 확인하세요 ';
        RETURN;
    END IF;
    INSERT INTO ord_auto_hdr AS h (pub_code, ord_date, cust_code, order_code, order_name, tot_qty, tot_amt,
                                   comp_yn, mat_yn, comments, cre_date, cre_emp, mod_date, mod_emp)
    VALUES (p_pub_code, p_ord_date, p_cust_code, p_order_code, p_cust_name, 0, 0, 'N',
            CASE WHEN p_cust_code = '99999999' THEN 'N' ELSE 'Y' END, p_comments,
            LOCALTIMESTAMP(0), who, LOCALTIMESTAMP(0), who)
    ON CONFLICT (pub_code, ord_date, cust_code, order_code) DO UPDATE
        SET order_name = EXCLUDED.order_name, comments = EXCLUDED.comments,
            mod_date = EXCLUDED.mod_date, mod_emp = EXCLUDED.mod_emp
    RETURNING h.comp_yn INTO done;
    IF done = 'Y' THEN
        err_msg := ' 이미 매출반영된 주문입니다 ';
        RETURN;
    END IF;
    INSERT INTO ord_auto_dtl (pub_code, ord_date, cust_code, order_code, line_num, bar_code, good_desc, pub_name,
                              author, price, qty, mat_yn, cre_date, cre_emp, mod_date, mod_emp)
    VALUES (p_pub_code, p_ord_date, p_cust_code, p_order_code, p_line_num, p_bar_code, p_book_name, p_pub_name,
            p_author, COALESCE(p_price, 0), COALESCE(p_qty, 0), 'N', LOCALTIMESTAMP(0), who, LOCALTIMESTAMP(0), who);
    UPDATE ord_auto_hdr h
       SET tot_qty = h.tot_qty + COALESCE(p_qty, 0), tot_amt = h.tot_amt + COALESCE(p_price, 0) * COALESCE(p_qty, 0)
     WHERE h.pub_code = p_pub_code AND h.ord_date = p_ord_date AND h.cust_code = p_cust_code
       AND h.order_code = p_order_code;
    err_msg := 'OK';
EXCEPTION
    WHEN unique_violation THEN
        err_msg := ' 이미 등록된 라인번호입니다 [ ' || p_line_num || ' ] ';
    WHEN string_data_right_truncation THEN
        err_msg := ' 주문자료의 길이가 너무 깁니다 [ ' || COALESCE(p_order_code, '') || ' ' || p_line_num || ' ] ';
END;
$$;

-- Ties an orderer code to a trading partner and moves the orderer's staged order of that day
-- over to the partner, so that the order can become a slip and the orderer's next file is
-- matched at once. The lines follow their header (the key cascades).
CREATE OR REPLACE FUNCTION orderpia_match_prs(p_pub_code varchar, p_cust_code varchar, p_order_code varchar,
                                              p_ord_date varchar, p_comments varchar, p_emp_no varchar,
                                              OUT err_msg varchar)
    LANGUAGE plpgsql VOLATILE
    SET search_path = public, pg_catalog, pg_temp
AS $$
DECLARE
    who varchar := dx_session_user_id();
    c record;
BEGIN
    err_msg := ord_auto_access_msg(p_pub_code, p_emp_no);
    IF err_msg IS NOT NULL THEN
        RETURN;
    END IF;
    SELECT m.cust_status, m.active_flag INTO c FROM dx_cust_mst m
     WHERE m.pub_code = p_pub_code AND m.cust_code = p_cust_code;
    IF NOT FOUND OR c.active_flag IS DISTINCT FROM 'Y' THEN
        err_msg := ' 거래처를 선택하세요.';
        RETURN;
    ELSIF c.cust_status = '2' THEN
        err_msg := '선택된 거래처는 출고불가상태입니다.' || chr(10) || chr(10) || '관리자에게 문의하세요.';
        RETURN;
    END IF;
    PERFORM 1 FROM ord_auto_hdr h
      WHERE h.pub_code = p_pub_code AND h.ord_date = p_ord_date AND h.cust_code = '99999999'
        AND h.order_code = p_order_code AND h.comp_yn = 'N'
        FOR UPDATE;
    IF NOT FOUND THEN
        err_msg := ' 매칭할 주문 자료가 없습니다 ';
        RETURN;
    END IF;
    IF EXISTS (SELECT 1 FROM ord_auto_hdr h
                WHERE h.pub_code = p_pub_code AND h.ord_date = p_ord_date AND h.cust_code = p_cust_code
                  AND h.order_code = p_order_code) THEN
        err_msg := ' 선택한 거래처로 이미 등록된 같은 주문이 있습니다 ';
        RETURN;
    END IF;
    INSERT INTO orderpia_match AS m (pub_code, cust_code, order_code, comments, cre_date, cre_emp, mod_date, mod_emp)
    VALUES (p_pub_code, p_cust_code, p_order_code, p_comments, LOCALTIMESTAMP(0), who, LOCALTIMESTAMP(0), who)
    ON CONFLICT (pub_code, cust_code, order_code) DO UPDATE
        SET comments = EXCLUDED.comments, mod_date = EXCLUDED.mod_date, mod_emp = EXCLUDED.mod_emp;
    UPDATE ord_auto_hdr h
       SET cust_code = p_cust_code, mat_yn = 'Y', comments = COALESCE(p_comments, h.comments),
           mod_date = LOCALTIMESTAMP(0), mod_emp = who
     WHERE h.pub_code = p_pub_code AND h.ord_date = p_ord_date AND h.cust_code = '99999999'
       AND h.order_code = p_order_code;
    err_msg := 'OK';
EXCEPTION WHEN string_data_right_truncation THEN
    err_msg := ' 비고사항이 너무 깁니다 ';
END;
$$;

-- The partner's outbound rate for a book: its rate row decides, even at 0 or empty (read as 0);
-- without one the partner's own rate; an unknown partner 0.
CREATE OR REPLACE FUNCTION ord_auto_out_rate(p_pub_code varchar, p_cust_code varchar, p_good_code varchar)
    RETURNS numeric
    LANGUAGE sql STABLE
    SET search_path = public, pg_catalog, pg_temp
AS $$
    SELECT CASE WHEN EXISTS (SELECT 1 FROM dx_sale_rate r WHERE r.pub_code = p_pub_code AND r.cust_code = p_cust_code
                                                           AND r.good_code = p_good_code)
                THEN (SELECT COALESCE(r.out_rate, 0) FROM dx_sale_rate r
                       WHERE r.pub_code = p_pub_code AND r.cust_code = p_cust_code AND r.good_code = p_good_code)
                ELSE COALESCE((SELECT c.out_rate FROM dx_cust_mst c
                                WHERE c.pub_code = p_pub_code AND c.cust_code = p_cust_code), 0) END
$$;

-- Matches the order's unmatched lines to the publisher's books by barcode: a line whose barcode
-- names exactly one book in use takes that book, the partner's rate and its amount (list price
-- times rate, halves to even); the others stay for the user.
CREATE OR REPLACE FUNCTION ord_auto_dtl_good_match(p_pub_code varchar, p_cust_code varchar, p_order_code varchar,
                                                   p_ord_date varchar, OUT err_msg varchar)
    LANGUAGE plpgsql VOLATILE
    SET search_path = public, pg_catalog, pg_temp
AS $$
DECLARE
    who varchar := dx_session_user_id();
BEGIN
    err_msg := ord_auto_access_msg(p_pub_code, NULL);
    IF err_msg IS NOT NULL THEN
        RETURN;
    END IF;
    IF NOT EXISTS (SELECT 1 FROM ord_auto_hdr h
                    WHERE h.pub_code = p_pub_code AND h.ord_date = p_ord_date AND h.cust_code = p_cust_code
                      AND h.order_code = p_order_code AND h.comp_yn = 'N') THEN
        err_msg := ' 처리할 주문 자료가 없습니다 ';
        RETURN;
    END IF;
    UPDATE ord_auto_dtl d
       SET mat_yn = 'Y', good_code = m.good_code, out_rate = m.rate,
           amt = CASE WHEN m.rate = 0 THEN 0 ELSE dx_round_even(d.price * m.rate / 100 * d.qty) END,
           mod_date = LOCALTIMESTAMP(0), mod_emp = who
      FROM (SELECT l.line_num, b.good_code, ord_auto_out_rate(p_pub_code, p_cust_code, b.good_code) AS rate
              FROM ord_auto_dtl l
              JOIN LATERAL (SELECT min(g.good_code) AS good_code, count(*) AS n FROM dx_good_mst g
                             WHERE g.pub_code = l.pub_code AND g.bar_code = l.bar_code
                               AND COALESCE(g.use_yn, 'Y') = 'Y') b ON b.n = 1
             WHERE l.pub_code = p_pub_code AND l.ord_date = p_ord_date AND l.cust_code = p_cust_code
               AND l.order_code = p_order_code AND l.mat_yn = 'N') m
     WHERE d.pub_code = p_pub_code AND d.ord_date = p_ord_date AND d.cust_code = p_cust_code
       AND d.order_code = p_order_code AND d.line_num = m.line_num;
    err_msg := 'OK';
END;
$$;
