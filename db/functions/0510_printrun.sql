-- The statement print run: converted copies and keeping locations for its lists, and the status
-- steps of a confirmed slip (statement printed, confirmed or cancelled, batch inspection). Every
-- status step is conditional on the status it expects, so two stations acting on one slip cannot
-- undo each other; all run as the caller, under the slips' row-level security.

-- Converted copies of a slip: each live line's copies times its book's conversion factor,
-- rounded up to a whole copy.
CREATE OR REPLACE FUNCTION fn_hwan_qty(p_header_id varchar) RETURNS numeric
    LANGUAGE sql STABLE
    SET search_path = public, pg_catalog, pg_temp
AS $$
    SELECT COALESCE(sum(ceil(d.qty * fn_hwan_cnt(g.change_num))), 0)
      FROM dx_trx_dtl d
      LEFT JOIN dx_good_mst g ON g.pub_code = d.pub_code AND g.good_code = d.good_code
     WHERE d.header_id = p_header_id AND d.cancel_yn = 'N'
$$;

-- The keeping location of a book.
CREATE OR REPLACE FUNCTION fn_keep_loc(p_pub_code varchar, p_good_code varchar) RETURNS varchar
    LANGUAGE sql STABLE
    SET search_path = public, pg_catalog, pg_temp
AS $$
    SELECT COALESCE(g.keep_loc, '') FROM dx_good_mst g WHERE g.pub_code = p_pub_code AND g.good_code = p_good_code
$$;

-- Locks a slip for printing and reads its status; no row when the slip is not there (or not the
-- caller's to see). The lock holds until the caller's transaction ends, so a second station
-- printing the same slip waits and then reads the status the first one left.
CREATE OR REPLACE FUNCTION dx_trx_hdr_print_lock(p_header_id varchar,
        OUT jip_yn varchar, OUT end_yn varchar, OUT prt_cnt numeric)
    RETURNS SETOF record
    LANGUAGE sql VOLATILE
    SET search_path = public, pg_catalog, pg_temp
AS $$
    SELECT h.jip_yn, h.end_yn, COALESCE(h.prt_cnt, 0) FROM dx_trx_hdr h WHERE h.header_id = p_header_id FOR UPDATE
$$;

-- Records one printed statement: the print count rises by one on the server's value and, for a
-- queued run, the slip joins the caller's queue. A run and a slip's first print mark it printed; a
-- single reprint leaves the mark alone, so a statement cancelled by hand is still due in the next
-- run. Answers the new print count, NULL when the slip is gone (cancelled, unconfirmed or not
-- visible).
CREATE OR REPLACE FUNCTION dx_trx_hdr_printed(p_header_id varchar, p_queued boolean) RETURNS numeric
    LANGUAGE plpgsql VOLATILE
    SET search_path = public, pg_catalog, pg_temp
AS $$
DECLARE
    n numeric;
BEGIN
    UPDATE dx_trx_hdr SET jip_yn = CASE WHEN p_queued OR COALESCE(prt_cnt, 0) = 0 THEN 'Y' ELSE jip_yn END,
                          prt_cnt = COALESCE(prt_cnt, 0) + 1
     WHERE header_id = p_header_id AND cancel_yn = 'N' AND comp_yn = 'Y'
    RETURNING prt_cnt INTO n;
    IF n IS NOT NULL AND p_queued THEN
        INSERT INTO print_slip (emp_no, header_id, cre_date)
        VALUES (dx_session_user_id(), p_header_id, LOCALTIMESTAMP(0))
        ON CONFLICT (emp_no, header_id) DO UPDATE SET cre_date = EXCLUDED.cre_date;
    END IF;
    RETURN n;
END;
$$;

-- Starts a queued run: the caller's queue moves to the history with the server time in front,
-- then is emptied; both or neither. Answers the number of rows moved.
CREATE OR REPLACE FUNCTION dx_print_queue_reset() RETURNS integer
    LANGUAGE plpgsql VOLATILE
    SET search_path = public, pg_catalog, pg_temp
AS $$
DECLARE
    who varchar := dx_session_user_id();
    n integer;
BEGIN
    INSERT INTO print_slip_temp (prt_date, emp_no, header_id, cre_date)
    SELECT LOCALTIMESTAMP(0), p.emp_no, p.header_id, p.cre_date FROM print_slip p WHERE p.emp_no = who;
    GET DIAGNOSTICS n = ROW_COUNT;
    PERFORM dx_row_delete('print_slip', ARRAY['emp_no'], ARRAY[who]);
    RETURN n;
END;
$$;

-- Confirms ('Y') or cancels ('N') a slip's statement by hand. Refused on an inspected slip and on
-- a slip already in the asked state; the print count stays.
CREATE OR REPLACE FUNCTION dx_trx_hdr_jip_set(p_header_id varchar, p_jip_yn varchar, OUT err_msg varchar)
    LANGUAGE plpgsql VOLATILE
    SET search_path = public, pg_catalog, pg_temp
AS $$
DECLARE
    h record;
BEGIN
    IF p_jip_yn IS DISTINCT FROM 'Y' AND p_jip_yn IS DISTINCT FROM 'N' THEN
        err_msg := ' 처리구분이 올바르지 않습니다. ';
        RETURN;
    END IF;
    SELECT t.jip_yn, t.end_yn INTO h FROM dx_trx_hdr t
     WHERE t.header_id = p_header_id AND t.cancel_yn = 'N' AND t.comp_yn = 'Y' FOR UPDATE;
    IF NOT FOUND THEN
        err_msg := ' 데이타가 없습니다';
    ELSIF h.end_yn = 'Y' THEN
        err_msg := CASE p_jip_yn WHEN 'Y' THEN ' 검수완료된 전표입니다. 명세서 확정할수 없습니다'
                                 ELSE ' 검수완료된 전표입니다. 명세서 취소할수 없습니다' END;
    ELSIF p_jip_yn = 'Y' AND h.jip_yn = 'Y' THEN
        err_msg := ' 명세서 처리된 전표입니다';
    ELSIF p_jip_yn = 'N' AND COALESCE(h.jip_yn, 'N') = 'N' THEN
        err_msg := ' 명세서 미출력된 전표입니다';
    ELSE
        UPDATE dx_trx_hdr SET jip_yn = p_jip_yn, mod_emp = dx_session_user_id(), mod_date = LOCALTIMESTAMP(0)
         WHERE header_id = p_header_id;
        err_msg := 'OK';
    END IF;
END;
$$;

-- Inspects, in one statement, the confirmed, unprinted and uninspected slips of the logistics
-- warehouse of one publisher and date within a number range: one lump and one box of the chosen
-- size (1 large .. 4 extra-small), inspected on p_end_date at the server's time. Answers the
-- number of slips inspected.
CREATE OR REPLACE FUNCTION dx_trx_hdr_batch_end(p_pub_code varchar, p_trx_date varchar, p_fnum varchar,
        p_tnum varchar, p_end_date varchar, p_box integer) RETURNS integer
    LANGUAGE plpgsql VOLATILE
    SET search_path = public, pg_catalog, pg_temp
AS $$
DECLARE
    n integer;
BEGIN
    IF p_box IS NULL OR p_box NOT BETWEEN 1 AND 4 THEN
        RAISE EXCEPTION ' 택배구분을 확인하세요 ' USING ERRCODE = 'check_violation';
    END IF;
    UPDATE dx_trx_hdr
       SET jip_yn = 'Y', end_yn = 'Y', lump = 1, end_date = p_end_date,
           end_time = to_char(LOCALTIMESTAMP(0), 'HH24:MI:SS'), rcv_date = dx_admin_user_id(),
           deli_boxnum1 = CASE WHEN p_box = 1 THEN 1 ELSE deli_boxnum1 END,
           deli_boxnum2 = CASE WHEN p_box = 2 THEN 1 ELSE deli_boxnum2 END,
           deli_boxnum3 = CASE WHEN p_box = 3 THEN 1 ELSE deli_boxnum3 END,
           deli_boxnum4 = CASE WHEN p_box = 4 THEN 1 ELSE deli_boxnum4 END,
           mod_emp = dx_session_user_id(), mod_date = LOCALTIMESTAMP(0)
     WHERE pub_code = p_pub_code AND trx_date = p_trx_date
       AND trx_num BETWEEN lpad(p_fnum, 4, '0') AND lpad(p_tnum, 4, '0')
       AND cancel_yn = 'N' AND comp_yn = 'Y' AND in_gb = '1' AND jip_yn = 'N' AND end_yn = 'N';
    GET DIAGNOSTICS n = ROW_COUNT;
    RETURN n;
END;
$$;
