-- Finishing outbound slips (inspection and its counts) and registering disposal-planned documents
-- for disposal.

-- Records a confirmed slip as inspected with its bundles and box counts.
CREATE OR REPLACE FUNCTION dx_trx_hdr_inspected(p_header_id varchar, p_update boolean, p_lump numeric,
                                                p_box1 numeric, p_box2 numeric, p_box3 numeric, p_box4 numeric,
                                                p_emp_no varchar)
    RETURNS varchar
    LANGUAGE plpgsql VOLATILE SECURITY DEFINER
    SET search_path = public, pg_catalog, pg_temp
AS $$
DECLARE
    h record;
    msg varchar;
BEGIN
    SELECT pub_code, comp_yn, cancel_yn, end_yn INTO h FROM dx_trx_hdr
     WHERE header_id = p_header_id AND dx_doc_access_msg(pub_code, NULL, NULL) IS NULL FOR UPDATE;
    IF h.pub_code IS NULL THEN
        RETURN ' 해당 전표가 없습니다. ';
    END IF;
    msg := dx_doc_access_msg(h.pub_code, p_emp_no, NULL);
    IF msg IS NOT NULL THEN
        RETURN msg;
    END IF;
    IF h.cancel_yn = 'Y' THEN
        RETURN ' 취소된 전표입니다. ';
    ELSIF h.comp_yn IS DISTINCT FROM 'Y' THEN
        RETURN ' 확정되지 않은 전표입니다. ';
    ELSIF NOT p_update AND h.end_yn = 'Y' THEN
        RETURN ' 이미 검수완료된 전표입니다. ';
    ELSIF p_update AND h.end_yn IS DISTINCT FROM 'Y' THEN
        RETURN ' 검수완료되지 않은 전표입니다. ';
    END IF;
    IF COALESCE(p_lump, 0) < 0 OR COALESCE(p_box1, 0) < 0 OR COALESCE(p_box2, 0) < 0
       OR COALESCE(p_box3, 0) < 0 OR COALESCE(p_box4, 0) < 0 THEN
        RETURN ' 덩이수와 박스수를 확인하세요 ';
    END IF;
    UPDATE dx_trx_hdr
       SET end_yn = 'Y',
           end_date = CASE WHEN p_update THEN end_date ELSE to_char(LOCALTIMESTAMP(0), 'YYYYMMDD') END,
           end_time = CASE WHEN p_update THEN end_time ELSE to_char(LOCALTIMESTAMP(0), 'HH24:MI:SS') END,
           lump = COALESCE(p_lump, 0), deli_boxnum1 = COALESCE(p_box1, 0), deli_boxnum2 = COALESCE(p_box2, 0),
           deli_boxnum3 = COALESCE(p_box3, 0), deli_boxnum4 = COALESCE(p_box4, 0),
           mod_emp = dx_session_user_id(), mod_date = LOCALTIMESTAMP(0)
     WHERE header_id = p_header_id;
    RETURN 'OK';
END;
$$;
ALTER FUNCTION dx_trx_hdr_inspected(varchar, boolean, numeric, numeric, numeric, numeric, numeric, varchar)
    OWNER TO dx_owner;

CREATE OR REPLACE FUNCTION dx_trx_hdr_check(p_header_id varchar, p_end_yn varchar, p_lump numeric,
        p_boxnum1 numeric, p_boxnum2 numeric, p_boxnum3 numeric, p_boxnum4 numeric, p_emp_no varchar,
        OUT err_msg varchar)
    LANGUAGE sql VOLATILE SECURITY DEFINER SET search_path = public, pg_catalog, pg_temp
AS $$ SELECT dx_trx_hdr_inspected(p_header_id, false, p_lump, p_boxnum1, p_boxnum2, p_boxnum3, p_boxnum4, p_emp_no) $$;

-- The label run's close: as the inspection's; the chartered-truck flag is not kept.
CREATE OR REPLACE FUNCTION dx_trx_hdr_label_new(p_header_id varchar, p_end_yn varchar, p_lump numeric,
        p_deli_box1 numeric, p_deli_box2 numeric, p_deli_box3 numeric, p_deli_box4 numeric, p_yongcha varchar,
        p_emp_no varchar, OUT err_msg varchar)
    LANGUAGE sql VOLATILE SECURITY DEFINER SET search_path = public, pg_catalog, pg_temp
AS $$ SELECT dx_trx_hdr_inspected(p_header_id, false, p_lump, p_deli_box1, p_deli_box2, p_deli_box3, p_deli_box4, p_emp_no) $$;

CREATE OR REPLACE FUNCTION dx_trx_hdr_label_update_new(p_header_id varchar, p_lump numeric,
        p_deli_box1 numeric, p_deli_box2 numeric, p_deli_box3 numeric, p_deli_box4 numeric, p_yongcha varchar,
        p_emp_no varchar, OUT err_msg varchar)
    LANGUAGE sql VOLATILE SECURITY DEFINER SET search_path = public, pg_catalog, pg_temp
AS $$ SELECT dx_trx_hdr_inspected(p_header_id, true, p_lump, p_deli_box1, p_deli_box2, p_deli_box3, p_deli_box4, p_emp_no) $$;

-- Registers confirmed disposal-planned documents for disposal on a date: one confirmed transfer
-- of kind 5 (returned stock to disposal) with their copies per book and price, their planned
-- copies released, and the documents marked sent. All or nothing: a book whose returned stock of
-- the warehouse class is short of the copies sent refuses the run, naming the book and the copies
-- short (read from the balances once the transfer is posted, so that the rows are locked).
-- p_header_id: the HEADER_IDs, each followed by "|", the list led by one more "|".
CREATE OR REPLACE FUNCTION dx_pyegi_send_move(p_header_id varchar, p_pub_code varchar, p_trx_date varchar,
        p_grp_code varchar, p_in_gb varchar, p_emp_no varchar, OUT err_msg varchar)
    LANGUAGE plpgsql VOLATILE SECURITY DEFINER
    SET search_path = public, pg_catalog, pg_temp
AS $$
DECLARE
    ids varchar[];
    bad varchar;
    num varchar;
    mid varchar;
    who varchar := dx_session_user_id();
    id varchar;
    short record;
BEGIN
    err_msg := dx_doc_access_msg(p_pub_code, p_emp_no, p_grp_code);
    IF err_msg IS NOT NULL THEN
        RETURN;
    END IF;
    SELECT array_agg(DISTINCT x) INTO ids FROM unnest(string_to_array(p_header_id, '|')) x WHERE x <> '';
    IF ids IS NULL THEN
        err_msg := ' 선택한 데이타가 없습니다 ';
        RETURN;
    END IF;
    err_msg := dx_doc_hdr_ins('IG', p_trx_date, p_pub_code, p_in_gb, p_emp_no);
    IF err_msg IS NOT NULL THEN
        RETURN;
    END IF;
    PERFORM 1 FROM dx_pyegi_hdr WHERE header_id = ANY (ids) AND pub_code = p_pub_code ORDER BY header_id FOR UPDATE;
    SELECT min(x) INTO bad FROM unnest(ids) x
     WHERE NOT EXISTS (SELECT 1 FROM dx_pyegi_hdr h
                        WHERE h.header_id = x AND h.pub_code = p_pub_code AND h.in_gb IS NOT DISTINCT FROM p_in_gb
                          AND h.comp_yn = 'Y' AND h.send_yn = 'N' AND h.cancel_yn = 'N');
    IF bad IS NOT NULL THEN
        err_msg := ' 폐기등록할수 없는 전표입니다 [ ' || bad || ' ] ';
        RETURN;
    END IF;
    IF dx_doc_closed('FG', (SELECT min(mov_date) FROM dx_pyegi_hdr WHERE header_id = ANY (ids)), p_pub_code, p_in_gb) THEN
        err_msg := ' 마감된 날짜입니다.. 관리자에게 문의바랍니다 ';
        RETURN;
    END IF;

    num := dx_next_doc_num('IG', p_trx_date, p_pub_code);
    mid := 'IG' || p_trx_date || p_pub_code || num;
    INSERT INTO dx_move_hdr (header_id, pub_code, mov_date, mov_num, in_gb, mov_type, bill_yn, tot_qty, tot_amt,
                             comp_yn, comments, cancel_yn, cre_date, cre_emp, mod_date, mod_emp)
    VALUES (mid, p_pub_code, p_trx_date, num, p_in_gb, '5', 'N', 0, 0, 'N', '폐기등록', 'N',
            LOCALTIMESTAMP(0), who, LOCALTIMESTAMP(0), who);
    INSERT INTO dx_move_dtl (header_id, pub_code, mov_date, mov_num, line_num, good_code, loc_code, price, qty, amt,
                             grade, cancel_yn, cre_date, cre_emp, mod_date, mod_emp)
    SELECT mid, p_pub_code, p_trx_date, num, lpad(row_number() OVER (ORDER BY s.good_code, s.price)::text, 4, '0'),
           s.good_code, s.loc_code, s.price, s.qty, s.qty * s.price, 'B', 'N',
           LOCALTIMESTAMP(0), who, LOCALTIMESTAMP(0), who
      FROM (SELECT d.good_code, d.price, min(d.loc_code) AS loc_code, sum(d.qty) AS qty
              FROM dx_pyegi_dtl d WHERE d.header_id = ANY (ids) AND d.cancel_yn = 'N'
             GROUP BY d.good_code, d.price HAVING sum(d.qty) <> 0) s;
    PERFORM dx_doc_post('IG', mid, 1, who);
    SELECT d.good_code, g.book_name, least(d.qty, -COALESCE(b.qty_b, 0)) AS qty INTO short
      FROM dx_move_dtl d
      LEFT JOIN dx_stock_bal b
        ON b.loc_gu = p_in_gb AND b.pub_code = d.pub_code AND b.good_code = d.good_code AND b.price = d.price
      LEFT JOIN dx_good_mst g ON g.pub_code = d.pub_code AND g.good_code = d.good_code
     WHERE d.header_id = mid AND d.cancel_yn = 'N' AND d.qty > 0 AND COALESCE(b.qty_b, 0) < 0
     ORDER BY d.line_num LIMIT 1;
    IF short.good_code IS NOT NULL THEN
        RAISE EXCEPTION ' 반품재고가 부족하여 폐기등록할수 없습니다 [ % % : % 부 부족 ] ',
            short.good_code, COALESCE(short.book_name, ''), short.qty USING ERRCODE = 'check_violation';
    END IF;
    UPDATE dx_move_hdr SET comp_yn = 'Y' WHERE header_id = mid;
    FOREACH id IN ARRAY ids LOOP
        PERFORM dx_doc_post('FG', id, -1, who);
    END LOOP;
    UPDATE dx_pyegi_hdr SET send_yn = 'Y', send_date = p_trx_date, mov_header_id = mid,
                            mod_emp = who, mod_date = LOCALTIMESTAMP(0)
     WHERE header_id = ANY (ids);
    err_msg := 'OK';
EXCEPTION WHEN check_violation THEN
    -- Nothing of the run stays.
    err_msg := SQLERRM;
END;
$$;

DO $$
DECLARE
    r record;
BEGIN
    FOR r IN SELECT p.oid::regprocedure AS fn FROM pg_proc p
              WHERE p.pronamespace = 'public'::regnamespace
                AND p.proname IN ('dx_trx_hdr_check', 'dx_trx_hdr_label_new', 'dx_trx_hdr_label_update_new',
                                  'dx_pyegi_send_move') LOOP
        EXECUTE format('ALTER FUNCTION %s OWNER TO dx_owner', r.fn);
    END LOOP;
END $$;
