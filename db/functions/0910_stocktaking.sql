-- Stock-taking: the location order, the count entries' numbers and guard, the team IDs of a cross
-- group, the deletion of an entry, the recording of the system stock and the adjustment.

-- The order of warehouse locations in the stock-taking lists: characters 1-3, 6-7, then 5.
CREATE OR REPLACE FUNCTION fn_silsa_loc_sort(p_loc_code varchar) RETURNS varchar
    LANGUAGE sql IMMUTABLE
AS $$ SELECT (pg_catalog.substr(p_loc_code, 1, 3) || pg_catalog.substr(p_loc_code, 6, 2)
               || pg_catalog.substr(p_loc_code, 5, 1))::varchar $$;

-- The lock of one publisher's stock-taking date: count writes hold it shared, the recording of the
-- system stock and the adjustment exclusively, so that a count either is in before an adjustment
-- reads the counts or is refused after it. The recording and the adjustment wait for the counts
-- being written and mark their transaction as long work (dx_long_work); a count write only tries
-- the lock and, while either of them runs or waits to run, is refused at once with a message
-- instead of queueing behind work that outlasts the users' lock time-out.
CREATE OR REPLACE FUNCTION silsa_lock(p_trx_date varchar, p_pub_code varchar, p_exclusive boolean) RETURNS void
    LANGUAGE plpgsql VOLATILE SECURITY DEFINER
    SET search_path = public, pg_catalog, pg_temp
AS $$
BEGIN
    IF p_exclusive THEN
        PERFORM dx_long_work(2);
        PERFORM pg_advisory_xact_lock(dx_lock_codes(22, ARRAY[p_pub_code, p_trx_date], ARRAY[6, 8]));
    ELSIF NOT pg_try_advisory_xact_lock_shared(dx_lock_codes(22, ARRAY[p_pub_code, p_trx_date], ARRAY[6, 8])) THEN
        RAISE EXCEPTION ' 이 실사일자의 전산재고 또는 재고조정을 처리하고 있습니다. 처리가 끝난 뒤 다시 하세요. '
            USING ERRCODE = 'lock_not_available';
    END IF;
END;
$$;
ALTER FUNCTION silsa_lock(varchar, varchar, boolean) OWNER TO dx_owner;

-- What a count write checks of the entry it adds, changes or takes out, before the write: the
-- writer is allowed the publisher's rows before anything is locked (the cluster's superuser loads
-- data), and an entry of a grade whose adjustment is made stays as it is.
CREATE OR REPLACE FUNCTION silsa_count_check(p_trx_date varchar, p_pub_code varchar, p_a_qty numeric,
                                             p_b_qty numeric) RETURNS void
    LANGUAGE plpgsql VOLATILE SECURITY DEFINER
    SET search_path = public, pg_catalog, pg_temp
AS $$
BEGIN
    IF dx_doc_access_msg(p_pub_code, NULL, NULL) IS NOT NULL
       AND NOT COALESCE((SELECT r.rolsuper FROM pg_roles r WHERE r.rolname = session_user), false) THEN
        RAISE EXCEPTION ' 해당 출판사의 자료를 처리할 권한이 없습니다. ' USING ERRCODE = 'insufficient_privilege';
    END IF;
    PERFORM silsa_lock(p_trx_date, p_pub_code, false);
    IF EXISTS (SELECT 1 FROM silsa_stock_complete c
                WHERE c.pub_code = p_pub_code AND c.trx_date = p_trx_date
                  AND ((c.grade = 'A' AND COALESCE(p_a_qty, 0) <> 0) OR (c.grade = 'B' AND COALESCE(p_b_qty, 0) <> 0))) THEN
        RAISE EXCEPTION ' 재고조정이 완료된 실사입니다. 실사자료를 바꿀수 없습니다. ' USING ERRCODE = 'check_violation';
    END IF;
END;
$$;
ALTER FUNCTION silsa_count_check(varchar, varchar, numeric, numeric) OWNER TO dx_owner;

-- Guard and numbering of the count entries: the checks above on the entry before and after the
-- write; the key of an entry stays; a new entry takes the next number of its business group (its
-- publisher's), date and counting employee: the first after the highest so far, five digits,
-- that no other open transaction holds for the group and name (claimed under the number of their
-- key row, which the name's first entry in the group makes: a second station's first entry under
-- a new name waits for that one). Two stations counting at once under one name take different
-- numbers without waiting, and no group's entries wait for or use up another group's numbers; a
-- number held for the name on another date is passed over too. Only the cluster's superuser may
-- bring a number of its own.
CREATE OR REPLACE FUNCTION silsa_top_num(p_grp_code varchar, p_trx_date varchar, p_user_name varchar) RETURNS integer
    LANGUAGE sql VOLATILE
    SET search_path = public, pg_catalog, pg_temp
AS $$
    SELECT COALESCE(max(i.trx_num)::integer, 0) FROM silsa_stock_invent i
     WHERE i.grp_code = p_grp_code AND i.trx_date = p_trx_date AND i.user_name = p_user_name
       AND i.trx_num ~ '^[0-9]{5}$'
$$;
ALTER FUNCTION silsa_top_num(varchar, varchar, varchar) OWNER TO dx_owner;

CREATE OR REPLACE FUNCTION silsa_stock_invent_trg() RETURNS trigger
    LANGUAGE plpgsql
    SECURITY DEFINER
    SET search_path = public, pg_catalog, pg_temp
AS $$
DECLARE
    top integer;
    n integer;
    scope text;
    grp varchar;
BEGIN
    IF TG_OP <> 'INSERT' THEN
        PERFORM silsa_count_check(OLD.trx_date, OLD.pub_code, OLD.a_qty, OLD.b_qty);
    END IF;
    IF TG_OP = 'DELETE' THEN
        RETURN OLD;
    END IF;
    PERFORM silsa_count_check(NEW.trx_date, NEW.pub_code, NEW.a_qty, NEW.b_qty);
    SELECT p.grp_code INTO grp FROM dx_pub_mst p WHERE p.pub_code = NEW.pub_code;
    IF TG_OP = 'UPDATE' THEN
        IF (NEW.trx_date, NEW.user_name, NEW.trx_num, NEW.grp_code, grp)
           IS DISTINCT FROM (OLD.trx_date, OLD.user_name, OLD.trx_num, OLD.grp_code, OLD.grp_code) THEN
            RAISE EXCEPTION ' 실사자료의 번호는 바꿀수 없습니다. ' USING ERRCODE = 'check_violation';
        END IF;
        NEW.cre_date := OLD.cre_date;
        NEW.mod_date := LOCALTIMESTAMP(0);
        RETURN NEW;
    END IF;
    IF NOT dx_valid_ymd(NEW.trx_date) OR btrim(COALESCE(NEW.user_name, '')) = '' THEN
        RAISE EXCEPTION ' 실사일자와 실사사원을 확인하세요 ' USING ERRCODE = 'check_violation';
    END IF;
    NEW.grp_code := grp;
    IF NEW.trx_num IS NULL OR NOT COALESCE((SELECT r.rolsuper FROM pg_roles r WHERE r.rolname = session_user), false) THEN
        IF grp IS NULL THEN
            RAISE EXCEPTION ' 실사일자와 실사사원을 확인하세요 ' USING ERRCODE = 'check_violation';
        END IF;
        scope := lpad(dx_lock_name_id(23, dx_lock_text(grp, NEW.user_name))::text, 10, '0');
        top := silsa_top_num(grp, NEW.trx_date, NEW.user_name);
        LOOP
            n := dx_number_claim(23, scope, top, 1, 99999);
            IF n IS NULL THEN
                RAISE EXCEPTION ' 실사번호가 모두 사용되었습니다. 실사사원 이름을 바꾸어 입력하세요 ' USING ERRCODE = 'check_violation';
            END IF;
            -- Written meanwhile by a holder that ended before the claim: claim above it.
            EXIT WHEN NOT EXISTS (SELECT 1 FROM silsa_stock_invent i
                                   WHERE i.grp_code = grp AND i.trx_date = NEW.trx_date AND i.user_name = NEW.user_name
                                     AND i.trx_num = lpad(n::text, 5, '0'));
            top := n;
        END LOOP;
        NEW.trx_num := lpad(n::text, 5, '0');
    END IF;
    NEW.set_yn := 'N';
    NEW.cre_date := LOCALTIMESTAMP(0);
    NEW.mod_date := LOCALTIMESTAMP(0);
    RETURN NEW;
END;
$$;
ALTER FUNCTION silsa_stock_invent_trg() OWNER TO dx_owner;

DROP TRIGGER IF EXISTS silsa_stock_invent_guard ON silsa_stock_invent;
CREATE TRIGGER silsa_stock_invent_guard BEFORE INSERT OR UPDATE OR DELETE ON silsa_stock_invent
    FOR EACH ROW EXECUTE FUNCTION silsa_stock_invent_trg();

-- The two IDs of a cross group, "ID1^ID2": the ID of team A, then the ID of team B, among the
-- counting IDs of grade p_id_grade with the group's number. Where a team has several IDs, the one
-- with counts of the date and publisher comes first (counts of the quantity column that
-- p_qty_grade names: 'B' returned stock, any other letter good stock), then the sort order.
CREATE OR REPLACE FUNCTION fn_silsa_userid(p_trx_date varchar, p_pub_code varchar, p_qty_grade varchar,
                                           p_crs_value numeric, p_id_grade varchar) RETURNS varchar
    LANGUAGE sql STABLE
    SET search_path = public, pg_catalog, pg_temp
AS $$
    SELECT (COALESCE(max(t.user_name) FILTER (WHERE t.cross_gub = 'A'), '') || '^'
            || COALESCE(max(t.user_name) FILTER (WHERE t.cross_gub = 'B'), ''))::varchar
      FROM (SELECT DISTINCT ON (u.cross_gub) u.cross_gub, u.user_name
              FROM silsa_user u
             WHERE u.st_grade = p_id_grade AND u.sup_yn = 'Y' AND u.crs_value = p_crs_value
             ORDER BY u.cross_gub,
                      NOT EXISTS (SELECT 1 FROM silsa_stock_invent i
                                   WHERE i.trx_date = p_trx_date AND i.pub_code = p_pub_code
                                     AND i.silsa_id = u.user_name
                                     AND CASE WHEN p_qty_grade = 'B' THEN i.b_qty ELSE i.a_qty END <> 0),
                      u.sort_num, u.user_name) t
$$;

-- Takes one count entry out, keeping it in the deletion log with the workstation's name.
CREATE OR REPLACE FUNCTION silsa_stock_invent_del_prs(p_trx_date varchar, p_user_name varchar, p_trx_num varchar,
                                                      p_model_name varchar, OUT err_msg varchar)
    LANGUAGE plpgsql VOLATILE SECURITY DEFINER
    SET search_path = public, pg_catalog, pg_temp
AS $$
DECLARE
    r silsa_stock_invent%ROWTYPE;
BEGIN
    IF (SELECT a.dist_yn FROM dx_session_actor() a) IS DISTINCT FROM 'Y' THEN
        err_msg := ' 출판사 사용자는 물류창고 작업을 할수 없습니다. ';
        RETURN;
    END IF;
    -- Only an entry the session may work on is locked; any other is not there.
    SELECT * INTO r FROM silsa_stock_invent i
     WHERE i.trx_date = p_trx_date AND i.user_name = p_user_name AND i.trx_num = p_trx_num
       AND dx_doc_access_msg(i.pub_code, NULL, NULL) IS NULL
       FOR UPDATE;
    IF r.trx_date IS NULL THEN
        err_msg := ' 삭제할 실사자료가 없습니다. ';
        RETURN;
    END IF;
    IF EXISTS (SELECT 1 FROM silsa_stock_complete c
                WHERE c.pub_code = r.pub_code AND c.trx_date = r.trx_date
                  AND ((c.grade = 'A' AND COALESCE(r.a_qty, 0) <> 0) OR (c.grade = 'B' AND COALESCE(r.b_qty, 0) <> 0))) THEN
        err_msg := ' 재고조정이 완료된 실사입니다. 실사자료를 바꿀수 없습니다. ';
        RETURN;
    END IF;
    INSERT INTO silsa_stock_invent_del (trx_date, user_name, trx_num, pub_code, good_code, bar_code, loc_code, price,
                                        a_qty, b_qty, set_yn, crs_yn, crs_value, silsa_id, description, cre_date,
                                        mod_date, model_name, del_emp, del_date)
    VALUES (r.trx_date, r.user_name, r.trx_num, r.pub_code, r.good_code, r.bar_code, r.loc_code, r.price, r.a_qty,
            r.b_qty, r.set_yn, r.crs_yn, r.crs_value, r.silsa_id, r.description, r.cre_date, r.mod_date,
            left(p_model_name, 100), dx_session_user_id(), LOCALTIMESTAMP(0));
    DELETE FROM silsa_stock_invent i
     WHERE i.grp_code = r.grp_code AND i.trx_date = r.trx_date AND i.user_name = r.user_name
       AND i.trx_num = r.trx_num;
    err_msg := 'OK';
EXCEPTION WHEN check_violation THEN
    err_msg := SQLERRM;
END;
$$;
ALTER FUNCTION silsa_stock_invent_del_prs(varchar, varchar, varchar, varchar) OWNER TO dx_owner;

-- NULL when the session, a staff user, may close stock-takings of the publisher through the results
-- screen of the grade ('A' good stock, 'B' returned stock; NULL either); otherwise the message.
CREATE OR REPLACE FUNCTION silsa_access_msg(p_pub_code varchar, p_grade varchar, p_emp_no varchar,
                                            p_grp_code varchar) RETURNS varchar
    LANGUAGE plpgsql STABLE SECURITY DEFINER
    SET search_path = public, pg_catalog, pg_temp
AS $$
DECLARE
    msg varchar;
BEGIN
    msg := dx_doc_access_msg(p_pub_code, p_emp_no, p_grp_code);
    IF msg IS NOT NULL THEN
        RETURN msg;
    END IF;
    -- Recording the stock and adjusting it are the logistics warehouse's work.
    IF (SELECT a.dist_yn FROM dx_session_actor() a) IS DISTINCT FROM 'Y' THEN
        RETURN ' 출판사 사용자는 물류창고 작업을 할수 없습니다. ';
    END IF;
    IF NOT EXISTS (SELECT 1 FROM (VALUES ('A', 'PEP0030F'), ('B', 'PEP0050F')) v(g, c)
                    WHERE (p_grade IS NULL OR v.g = p_grade) AND dx_screen_right(v.c, 'SHOW')) THEN
        RETURN ' 재고조사결과 화면의 권한이 없습니다. ';
    END IF;
    RETURN NULL;
END;
$$;
ALTER FUNCTION silsa_access_msg(varchar, varchar, varchar, varchar) OWNER TO dx_owner;

-- The stock of the logistics warehouse at the end of p_trx_date, per book and price, good stock and
-- returned stock: the balances less the movements dated after the date. It reads the books' rows
-- and the movements since the date, however long the ledger's history; the balances are the sum of
-- the ledger, so it equals the stock read from the closed months and the ledger. Plain SQL, so
-- that the caller's statement takes it in.
CREATE OR REPLACE FUNCTION silsa_stock_sys(p_pub_code varchar, p_trx_date varchar)
    RETURNS TABLE (good_code varchar, price numeric, a_qty numeric, b_qty numeric)
    LANGUAGE sql STABLE
AS $$
    SELECT x.good_code, x.price, sum(x.a), sum(x.b)
      FROM (SELECT s.good_code, s.price, s.qty_a AS a, s.qty_b AS b
              FROM public.dx_stock_bal s
             WHERE s.loc_gu = '1' AND s.pub_code = p_pub_code AND (s.qty_a <> 0 OR s.qty_b <> 0)
            UNION ALL
            SELECT i.good_code, i.price, -i.qty * m.a_sign, -i.qty * m.b_sign
              FROM public.dx_stock_io i
              JOIN public.dx_stock_measure m ON m.measure = i.measure
             WHERE i.pub_code = p_pub_code AND i.io_date > p_trx_date AND i.loc_gu = '1' AND i.qty <> 0) x
     GROUP BY x.good_code, x.price
    HAVING sum(x.a) <> 0 OR sum(x.b) <> 0
$$;

-- Records the system stock of the logistics warehouse at the end of the stock-taking date (stock at
-- the start of the next day), one row per book and price with good stock in A_QTY and returned stock
-- in B_QTY, in place of what an earlier run recorded for the date and publisher.
CREATE OR REPLACE FUNCTION silsa_stock_control_ins(p_trx_date varchar, p_pub_code varchar, OUT err_msg varchar)
    LANGUAGE plpgsql VOLATILE SECURITY DEFINER
    SET search_path = public, pg_catalog, pg_temp
AS $$
BEGIN
    IF NOT dx_valid_ymd(p_trx_date) THEN
        err_msg := ' 실사일자를 확인하세요 [ ' || COALESCE(p_trx_date, '') || ' ] ';
        RETURN;
    END IF;
    err_msg := silsa_access_msg(p_pub_code, NULL, NULL, NULL);
    IF err_msg IS NOT NULL THEN
        RETURN;
    END IF;
    PERFORM silsa_lock(p_trx_date, p_pub_code, true);
    DELETE FROM silsa_stock_control c WHERE c.pub_code = p_pub_code AND c.trx_date = p_trx_date;
    INSERT INTO silsa_stock_control (trx_date, pub_code, good_code, price, a_qty, b_qty)
    SELECT p_trx_date, p_pub_code, s.good_code, s.price, s.a_qty, s.b_qty
      FROM silsa_stock_sys(p_pub_code, p_trx_date) s;
    INSERT INTO silsa_stock_control_run (trx_date, pub_code, cre_emp, cre_date)
    VALUES (p_trx_date, p_pub_code, dx_session_user_id(), LOCALTIMESTAMP(0))
    ON CONFLICT (pub_code, trx_date) DO UPDATE SET cre_emp = EXCLUDED.cre_emp, cre_date = EXCLUDED.cre_date;
    err_msg := 'OK';
END;
$$;
ALTER FUNCTION silsa_stock_control_ins(varchar, varchar) OWNER TO dx_owner;

-- The adjustment of a stock-taking: for every book and price of the grade, the counted copies (of
-- the IDs whose counts make the result) minus the system stock of the stock-taking date as it
-- stands now, booked as stock-count transfers of the logistics warehouse dated p_trx_date and
-- confirmed by the stock model (a document holds at most 9999 lines, so a large stock-taking takes
-- several). A document dated on or before the stock-taking date may be confirmed or taken back
-- after "전산재고" recorded the figures: the recorded figures would leave it counted twice, so
-- the stock of the date is read again here, with the publisher's postings up to the date's month
-- held off until this transaction ends (later months go on). Afterwards the stock of the date is
-- the counted stock. Refused before the stock-taking date, in a closed month, without recorded
-- system stock, and for a date, publisher and grade adjusted before.
CREATE OR REPLACE FUNCTION silsa_stock_complete(p_silsa_date varchar, p_pub_code varchar, p_grade varchar,
                                                p_trx_date varchar, p_emp_no varchar, p_grp_code varchar,
                                                OUT err_msg varchar)
    LANGUAGE plpgsql VOLATILE SECURITY DEFINER
    SET search_path = public, pg_catalog, pg_temp
AS $$
DECLARE
    who varchar := dx_session_user_id();
    n integer;
    total numeric;
    first_num integer;
    ids varchar[] := '{}';
    hid varchar;
    msg varchar;
    note varchar := '재고실사 ' || fn_day_add_dot(p_silsa_date) || ' 재고조정';
BEGIN
    IF p_grade IS NULL OR p_grade NOT IN ('A', 'B') THEN
        err_msg := ' 재고구분을 확인하세요 ';
        RETURN;
    END IF;
    IF NOT dx_valid_ymd(p_silsa_date) THEN
        err_msg := ' 실사일자를 확인하세요 [ ' || COALESCE(p_silsa_date, '') || ' ] ';
        RETURN;
    END IF;
    IF NOT dx_valid_ymd(p_trx_date) THEN
        err_msg := ' 조정일자를 확인하세요 [ ' || COALESCE(p_trx_date, '') || ' ] ';
        RETURN;
    END IF;
    IF p_trx_date < p_silsa_date THEN
        err_msg := ' 재고실사일 이전 날짜로 조정 처리할수 없습니다 ';
        RETURN;
    END IF;
    err_msg := silsa_access_msg(p_pub_code, p_grade, p_emp_no, p_grp_code);
    IF err_msg IS NOT NULL THEN
        RETURN;
    END IF;
    IF (SELECT result FROM closing_chk(p_trx_date, p_pub_code)) = 'Y' THEN
        err_msg := ' 마감된 날짜입니다.. 관리자에게 문의바랍니다 ';
        RETURN;
    END IF;
    PERFORM silsa_lock(p_silsa_date, p_pub_code, true);
    IF EXISTS (SELECT 1 FROM silsa_stock_complete c
                WHERE c.pub_code = p_pub_code AND c.trx_date = p_silsa_date AND c.grade = p_grade) THEN
        err_msg := ' 이미 재고조정이 처리된 실사입니다. ';
        RETURN;
    END IF;
    IF NOT EXISTS (SELECT 1 FROM silsa_stock_control_run r WHERE r.pub_code = p_pub_code AND r.trx_date = p_silsa_date) THEN
        err_msg := ' 전산재고를 먼저 처리하세요 ';
        RETURN;
    END IF;

    PERFORM dx_close_lock('dx_stock_io', p_pub_code, left(p_silsa_date, 6));

    -- The documents' numbers follow the first one drawn: its lock holds every later number of the
    -- date and publisher until this transaction ends.
    first_num := dx_next_doc_num('IG', p_trx_date, p_pub_code)::integer;
    WITH adj AS MATERIALIZED (
        SELECT (row_number() OVER (ORDER BY x.good_code, x.price) - 1)::integer AS n, x.good_code, x.price,
               sum(x.qty) AS qty
          FROM (SELECT i.good_code, COALESCE(i.price, 0) AS price,
                       CASE p_grade WHEN 'A' THEN i.a_qty ELSE i.b_qty END AS qty
                  FROM silsa_stock_invent i
                 WHERE i.trx_date = p_silsa_date AND i.pub_code = p_pub_code AND i.good_code IS NOT NULL
                   AND CASE p_grade WHEN 'A' THEN i.a_qty ELSE i.b_qty END <> 0
                   AND EXISTS (SELECT 1 FROM silsa_user u WHERE u.user_name = i.silsa_id AND u.st_yn = 'Y')
                UNION ALL
                SELECT c.good_code, c.price, -CASE p_grade WHEN 'A' THEN c.a_qty ELSE c.b_qty END
                  FROM silsa_stock_sys(p_pub_code, p_silsa_date) c
                 WHERE CASE p_grade WHEN 'A' THEN c.a_qty ELSE c.b_qty END <> 0) x
         GROUP BY x.good_code, x.price
        HAVING sum(x.qty) <> 0),
    doc AS MATERIALIZED (
        SELECT k, lpad((first_num + k)::text, 4, '0')::varchar AS num,
               ('IG' || p_trx_date || p_pub_code || lpad((first_num + k)::text, 4, '0'))::varchar AS hid
          FROM generate_series(0, (SELECT (count(*)::integer + 9998) / 9999 - 1 FROM adj)) k),
    hdr AS (
        INSERT INTO dx_move_hdr (header_id, pub_code, mov_date, mov_num, in_gb, mov_type, bill_yn, tot_qty, tot_amt,
                                 comp_yn, comments, cancel_yn, cre_date, cre_emp, mod_date, mod_emp)
        SELECT d.hid, p_pub_code, p_trx_date, d.num, '1', '6', 'N', 0, 0, 'N', note, 'N',
               LOCALTIMESTAMP(0), who, LOCALTIMESTAMP(0), who
          FROM doc d),
    dtl AS (
        INSERT INTO dx_move_dtl (header_id, pub_code, mov_date, mov_num, line_num, good_code, loc_code, price, qty,
                                 amt, grade, cancel_yn, cre_date, cre_emp, mod_date, mod_emp)
        SELECT d.hid, p_pub_code, p_trx_date, d.num, lpad((a.n % 9999 + 1)::text, 4, '0'), a.good_code,
               COALESCE(NULLIF(g.rele_loc, ''), '999999'), a.price, a.qty, a.qty * a.price, p_grade, 'N',
               LOCALTIMESTAMP(0), who, LOCALTIMESTAMP(0), who
          FROM adj a
          JOIN doc d ON d.k = a.n / 9999
          LEFT JOIN dx_good_mst g ON g.pub_code = p_pub_code AND g.good_code = a.good_code)
    SELECT (SELECT count(*) FROM adj), (SELECT COALESCE(sum(qty), 0) FROM adj),
           (SELECT COALESCE(array_agg(d.hid ORDER BY d.k), '{}') FROM doc d)
      INTO n, total, ids;
    FOREACH hid IN ARRAY ids LOOP
        msg := dx_doc_comp('IG', hid, 'Y', p_emp_no, p_grp_code);
        IF msg IS DISTINCT FROM 'OK' THEN
            -- Nothing of this adjustment stays.
            RAISE EXCEPTION '%', msg USING ERRCODE = 'check_violation';
        END IF;
    END LOOP;

    INSERT INTO silsa_stock_complete (trx_date, pub_code, grade, adj_date, header_ids, line_cnt, adj_qty,
                                      cre_emp, cre_date)
    VALUES (p_silsa_date, p_pub_code, p_grade, p_trx_date, ids, n, total, who, LOCALTIMESTAMP(0));
    err_msg := 'OK';
EXCEPTION WHEN check_violation THEN
    err_msg := SQLERRM;
END;
$$;
ALTER FUNCTION silsa_stock_complete(varchar, varchar, varchar, varchar, varchar, varchar) OWNER TO dx_owner;

-- The results of a stock-taking for one grade ('A' good stock, 'B' returned stock): every book and
-- price with recorded system stock or counts (of the IDs whose counts make the result), the system
-- quantity, the counted quantity, system minus counted, and the locations where the copies were
-- found with the copies counted at each, in pairs: p_sort '2' in location order, otherwise the
-- largest count first. Empty when nothing was counted. With p_chk_qty only the rows whose
-- difference is at least that many copies either way, the largest surplus of counted copies first.
CREATE OR REPLACE FUNCTION silsa_stock_result(p_trx_date varchar, p_pub_code varchar, p_grade varchar,
                                              p_sort varchar, p_chk_qty numeric)
    RETURNS TABLE (pub_name varchar, bar_code varchar, book_name varchar, st_qty numeric, sb_qty numeric,
                   pub_code varchar, good_code varchar, price numeric, loc_codes varchar[], loc_qtys numeric[],
                   sl_qty numeric)
    LANGUAGE sql STABLE
    SET search_path = public, pg_catalog, pg_temp
AS $$
    WITH loc AS (
        SELECT i.pub_code, i.good_code, COALESCE(i.price, 0) AS price, i.loc_code, sum(x.q) AS inqty
          FROM silsa_stock_invent i
         CROSS JOIN LATERAL (SELECT CASE WHEN p_grade = 'B' THEN i.b_qty ELSE i.a_qty END AS q) x
         WHERE i.trx_date = p_trx_date AND i.pub_code = p_pub_code AND x.q <> 0 AND i.good_code IS NOT NULL
           AND EXISTS (SELECT 1 FROM silsa_user u WHERE u.user_name = i.silsa_id AND u.st_yn = 'Y')
         GROUP BY i.pub_code, i.good_code, COALESCE(i.price, 0), i.loc_code
        HAVING sum(x.q) <> 0),
    cnt AS (
        SELECT l.pub_code, l.good_code, l.price,
               array_agg(l.loc_code ORDER BY CASE WHEN p_sort = '2' THEN fn_silsa_loc_sort(l.loc_code) END,
                         CASE WHEN p_sort = '2' THEN 0 ELSE l.inqty END DESC, l.loc_code) AS locs,
               array_agg(l.inqty ORDER BY CASE WHEN p_sort = '2' THEN fn_silsa_loc_sort(l.loc_code) END,
                         CASE WHEN p_sort = '2' THEN 0 ELSE l.inqty END DESC, l.loc_code) AS qtys,
               sum(l.inqty) AS sl
          FROM loc l
         GROUP BY l.pub_code, l.good_code, l.price),
    sys AS (
        SELECT c.pub_code, c.good_code, c.price, x.q AS st
          FROM silsa_stock_control c
         CROSS JOIN LATERAL (SELECT CASE WHEN p_grade = 'B' THEN c.b_qty ELSE c.a_qty END AS q) x
         WHERE c.trx_date = p_trx_date AND c.pub_code = p_pub_code AND x.q <> 0),
    bk AS (
        SELECT s.pub_code, s.good_code, s.price FROM sys s
        UNION
        SELECT c.pub_code, c.good_code, c.price FROM cnt c)
    SELECT p.pub_name, g.bar_code, g.book_name, COALESCE(s.st, 0), COALESCE(s.st, 0) - COALESCE(c.sl, 0),
           b.pub_code, b.good_code, b.price, COALESCE(c.locs, '{}'), COALESCE(c.qtys, '{}'), COALESCE(c.sl, 0)
      FROM bk b
      JOIN dx_good_mst g ON g.pub_code = b.pub_code AND g.good_code = b.good_code
      JOIN dx_pub_mst p ON p.pub_code = b.pub_code
      LEFT JOIN sys s ON s.pub_code = b.pub_code AND s.good_code = b.good_code AND s.price = b.price
      LEFT JOIN cnt c ON c.pub_code = b.pub_code AND c.good_code = b.good_code AND c.price = b.price
     WHERE EXISTS (SELECT 1 FROM loc)
       AND (p_chk_qty IS NULL OR abs(COALESCE(s.st, 0) - COALESCE(c.sl, 0)) >= p_chk_qty)
     ORDER BY CASE WHEN p_chk_qty IS NOT NULL THEN COALESCE(s.st, 0) - COALESCE(c.sl, 0) END, g.book_name,
              b.good_code, b.price
$$;
