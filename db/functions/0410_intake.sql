-- Staging of many lines in one request: the reader sends the lines of an order file in blocks
-- rather than one request (and one savepoint) per line. Each line goes through ORD_AUTO_DTL_INS,
-- so the checks and the header totals are those of a single line; the first refusal stops the
-- block, and its ERR_MSG and the number of lines staged before it come back.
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
BEGIN
    r_done := 0;
    IF n <> COALESCE(array_length(p_ord_date, 1), 0) OR n <> COALESCE(array_length(p_order_code, 1), 0)
       OR n <> COALESCE(array_length(p_qty, 1), 0) OR n <> COALESCE(array_length(p_price, 1), 0) THEN
        err_msg := ' 주문자료의 항목 수가 맞지 않습니다 ';
        RETURN;
    END IF;
    FOR i IN 1 .. n LOOP
        err_msg := ord_auto_dtl_ins(p_pub_code, p_ord_date[i], p_line_num[i], p_cust_code[i], p_cust_name[i],
                                    p_order_code[i], p_bar_code[i], p_book_name[i], p_pub_name[i], p_author[i],
                                    p_price[i], p_qty[i], p_comments[i], p_emp_no);
        IF err_msg IS DISTINCT FROM 'OK' THEN
            RETURN;
        END IF;
        r_done := i;
    END LOOP;
    err_msg := 'OK';
END;
$$;
