-- Staging of many lines in one request: the reader sends the lines of an order file in blocks
-- rather than one request (and one savepoint) per line. The block stages what ORD_AUTO_DTL_INS
-- would stage line by line, with its checks, header rows and totals; the first refusal stops
-- the block, and its ERR_MSG and the number of lines staged before it come back.
CREATE OR REPLACE FUNCTION ord_auto_dtl_ins_list(p_pub_code varchar, p_ord_date varchar[], p_line_num integer[],
                                                 p_cust_code varchar[], p_cust_name varchar[],
                                                 p_order_code varchar[], p_bar_code varchar[],
                                                 p_book_name varchar[], p_pub_name varchar[], p_author varchar[],
                                                 p_price numeric[], p_qty numeric[], p_comments varchar[],
                                                 p_emp_no varchar, OUT err_msg varchar, OUT r_done integer)
    LANGUAGE plpgsql VOLATILE
    SET search_path = public, pg_catalog, pg_temp
AS $$
DECLARE
    n integer := COALESCE(array_length(p_line_num, 1), 0);
    good integer;
    stop_msg varchar;
    who varchar := dx_session_user_id();
BEGIN
    r_done := 0;
    IF n <> COALESCE(array_length(p_ord_date, 1), 0) OR n <> COALESCE(array_length(p_order_code, 1), 0)
       OR n <> COALESCE(array_length(p_cust_code, 1), 0) OR n <> COALESCE(array_length(p_qty, 1), 0)
       OR n <> COALESCE(array_length(p_price, 1), 0) THEN
        err_msg := ' 주문자료의 항목 수가 맞지 않습니다 ';
        RETURN;
    END IF;
    err_msg := ord_auto_access_msg(p_pub_code, p_emp_no);
    IF err_msg IS NOT NULL THEN
        RETURN;
    END IF;
    -- The lines up to the first one the single-line staging would refuse on its own fields.
    good := n;
    FOR i IN 1 .. n LOOP
        IF NOT dx_valid_ymd(p_ord_date[i]) THEN
            stop_msg := ' 주문일자를 확인하세요 [ ' || COALESCE(p_ord_date[i], '') || ' ] ';
        ELSIF p_cust_code[i] IS NULL OR p_order_code[i] IS NULL THEN
            stop_msg := ' 주문처 코드가 없습니다 ';
        ELSIF p_line_num[i] IS NULL OR p_line_num[i] < 1 THEN
            stop_msg := ' 라인번호를 확인하세요 ';
        END IF;
        IF stop_msg IS NOT NULL THEN
            good := i - 1;
            EXIT;
        END IF;
    END LOOP;
    -- Those lines in three statements: each statement pays the row policies once, where a call
    -- per line pays them three times a line. Anything the set cannot settle (an order already
    -- made into a slip, a line number taken, a value too long) goes line by line instead, for
    -- the message of the line it concerns.
    BEGIN
        IF EXISTS (SELECT 1 FROM ord_auto_hdr h, unnest(p_ord_date[1:good], p_cust_code[1:good], p_order_code[1:good])
                                 AS l(ord_date, cust_code, order_code)
                    WHERE h.pub_code = p_pub_code AND h.ord_date = l.ord_date AND h.cust_code = l.cust_code
                      AND h.order_code = l.order_code AND h.comp_yn = 'Y') THEN
            RAISE unique_violation;
        END IF;
        WITH l AS (
            SELECT * FROM unnest(p_ord_date[1:good], p_line_num[1:good], p_cust_code[1:good], p_cust_name[1:good],
                                 p_order_code[1:good], p_bar_code[1:good], p_book_name[1:good],
                                 p_pub_name[1:good], p_author[1:good], p_price[1:good], p_qty[1:good],
                                 p_comments[1:good]) WITH ORDINALITY
                AS l(ord_date, line_num, cust_code, cust_name, order_code, bar_code, book_name, pub_name, author,
                     price, qty, comments, k)
        ), last AS (
            SELECT DISTINCT ON (ord_date, cust_code, order_code) * FROM l
             ORDER BY ord_date, cust_code, order_code, k DESC
        ), sums AS (
            SELECT ord_date, cust_code, order_code, sum(COALESCE(qty, 0)) AS qty,
                   sum(COALESCE(price, 0) * COALESCE(qty, 0)) AS amt
              FROM l GROUP BY 1, 2, 3
        )
        INSERT INTO ord_auto_hdr AS h (pub_code, ord_date, cust_code, order_code, order_name, tot_qty, tot_amt,
                                       comp_yn, mat_yn, comments, cre_date, cre_emp, mod_date, mod_emp)
        SELECT p_pub_code, t.ord_date, t.cust_code, t.order_code, t.cust_name, s.qty, s.amt, 'N',
               CASE WHEN t.cust_code = '99999999' THEN 'N' ELSE 'Y' END, t.comments,
               LOCALTIMESTAMP(0), who, LOCALTIMESTAMP(0), who
          FROM last t JOIN sums s USING (ord_date, cust_code, order_code)
        ON CONFLICT (pub_code, ord_date, cust_code, order_code) DO UPDATE
            SET order_name = EXCLUDED.order_name, comments = EXCLUDED.comments,
                tot_qty = h.tot_qty + EXCLUDED.tot_qty, tot_amt = h.tot_amt + EXCLUDED.tot_amt,
                mod_date = EXCLUDED.mod_date, mod_emp = EXCLUDED.mod_emp;
        INSERT INTO ord_auto_dtl (pub_code, ord_date, cust_code, order_code, line_num, bar_code, good_desc,
                                  pub_name, author, price, qty, mat_yn, cre_date, cre_emp, mod_date, mod_emp)
        SELECT p_pub_code, l.ord_date, l.cust_code, l.order_code, l.line_num, l.bar_code, l.book_name, l.pub_name,
               l.author, COALESCE(l.price, 0), COALESCE(l.qty, 0), 'N', LOCALTIMESTAMP(0), who,
               LOCALTIMESTAMP(0), who
          FROM unnest(p_ord_date[1:good], p_line_num[1:good], p_cust_code[1:good], p_order_code[1:good],
                      p_bar_code[1:good], p_book_name[1:good], p_pub_name[1:good], p_author[1:good],
                      p_price[1:good], p_qty[1:good])
            AS l(ord_date, line_num, cust_code, order_code, bar_code, book_name, pub_name, author, price, qty);
        r_done := good;
    EXCEPTION
        WHEN unique_violation OR string_data_right_truncation THEN
            r_done := 0;
            FOR i IN 1 .. good LOOP
                err_msg := ord_auto_dtl_ins(p_pub_code, p_ord_date[i], p_line_num[i], p_cust_code[i],
                                            p_cust_name[i], p_order_code[i], p_bar_code[i], p_book_name[i],
                                            p_pub_name[i], p_author[i], p_price[i], p_qty[i], p_comments[i],
                                            p_emp_no);
                IF err_msg IS DISTINCT FROM 'OK' THEN
                    RETURN;
                END IF;
                r_done := i;
            END LOOP;
    END;
    err_msg := COALESCE(stop_msg, 'OK');
END;
$$;
