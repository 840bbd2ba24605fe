-- The monthly ledger closing of the receivables, the re-closing of a partner's months when something
-- dated in a closed month changes, the opening balances, and the data closing's month rows and finish.
-- Whatever changes a counted amount dated in or before a closed month (an entry saved or cancelled,
-- a document confirmed, taken back or changed) closes that partner's closed months from the
-- entry's month on again in the same transaction, so a closed month never goes stale.

-- Computes the month's rows of a publisher's partners (all of them, or those of p_custs): the
-- balance at the month's start, the month's sales, returns, collections and adjustments and the
-- balance at its end. The month's computed rows are replaced; opening balances stay.
CREATE OR REPLACE FUNCTION io_close_cust_calc(p_pub_code varchar, p_month varchar, p_custs varchar[], p_who varchar)
    RETURNS void
    LANGUAGE plpgsql VOLATILE SECURITY DEFINER
    SET search_path = public, pg_catalog, pg_temp
AS $$
DECLARE
    lo varchar := p_month || '01';
    hi varchar := p_month || '99';
BEGIN
    IF p_custs IS NULL THEN
        DELETE FROM io_close_cust WHERE pub_code = p_pub_code AND clos_mont = p_month AND open_yn = 'N';
        INSERT INTO io_close_cust AS t (pub_code, clos_mont, cust_code, prev_left, sale_amut, retu_amut, coll_amut,
                                        ctrl_amut, curr_left, open_yn, cre_date, cre_emp, mod_date, mod_emp)
        SELECT p_pub_code, p_month, x.cust_code, sum(x.prev), sum(x.sale), sum(x.retu), sum(x.coll), sum(x.ctrl),
               sum(x.prev + x.sale - x.retu - x.coll + x.ctrl), 'N', LOCALTIMESTAMP(0), p_who, LOCALTIMESTAMP(0), p_who
          FROM (SELECT b.cust_code, b.curr_left AS prev, 0::numeric AS sale, 0::numeric AS retu, 0::numeric AS coll,
                       0::numeric AS ctrl
                  FROM pkg_balance.fun_balance_all(p_pub_code, lo) b
                UNION ALL
                SELECT h.cust_code, 0, sum(h.tot_amt), 0, 0, 0 FROM dx_trx_hdr h
                 WHERE h.pub_code = p_pub_code AND h.trx_date BETWEEN lo AND hi AND h.comp_yn = 'Y'
                   AND h.cancel_yn = 'N' AND h.cust_code IS NOT NULL
                 GROUP BY 1
                UNION ALL
                SELECT h.cust_code, 0, 0, sum(h.tot_amt), 0, 0 FROM dx_ret_hdr h
                 WHERE h.pub_code = p_pub_code AND h.ret_date BETWEEN lo AND hi AND h.comp_yn = 'Y'
                   AND h.cancel_yn = 'N' AND h.cust_code IS NOT NULL
                 GROUP BY 1
                UNION ALL
                SELECT e.cust_code, 0, 0, 0, sum(e.coll_amt), 0 FROM ar_coll_tbl e
                 WHERE e.pub_code = p_pub_code AND e.coll_date BETWEEN lo AND hi AND e.cancel_yn = 'N'
                   AND e.cust_code IS NOT NULL
                 GROUP BY 1
                UNION ALL
                SELECT e.cust_code, 0, 0, 0, 0, sum(e.ctrl_amt) FROM ar_pay_ctrl e
                 WHERE e.pub_code = p_pub_code AND e.ctrl_date BETWEEN lo AND hi AND e.cancel_yn = 'N'
                   AND e.cust_code IS NOT NULL
                 GROUP BY 1) x
         GROUP BY x.cust_code
        HAVING sum(x.prev) <> 0 OR sum(x.sale) <> 0 OR sum(x.retu) <> 0 OR sum(x.coll) <> 0 OR sum(x.ctrl) <> 0
        ON CONFLICT (pub_code, clos_mont, cust_code) DO NOTHING;
    ELSE
        DELETE FROM io_close_cust
         WHERE pub_code = p_pub_code AND clos_mont = p_month AND cust_code = ANY (p_custs) AND open_yn = 'N';
        INSERT INTO io_close_cust AS t (pub_code, clos_mont, cust_code, prev_left, sale_amut, retu_amut, coll_amut,
                                        ctrl_amut, curr_left, open_yn, cre_date, cre_emp, mod_date, mod_emp)
        SELECT p_pub_code, p_month, x.cust_code, sum(x.prev), sum(x.sale), sum(x.retu), sum(x.coll), sum(x.ctrl),
               sum(x.prev + x.sale - x.retu - x.coll + x.ctrl), 'N', LOCALTIMESTAMP(0), p_who, LOCALTIMESTAMP(0), p_who
          FROM (SELECT b.cust_code, b.curr_left AS prev, 0::numeric AS sale, 0::numeric AS retu, 0::numeric AS coll,
                       0::numeric AS ctrl
                  FROM pkg_balance.fun_balance_custs(p_pub_code, lo, p_custs) b
                UNION ALL
                SELECT h.cust_code, 0, sum(h.tot_amt), 0, 0, 0 FROM dx_trx_hdr h
                 WHERE h.pub_code = p_pub_code AND h.cust_code = ANY (p_custs) AND h.trx_date BETWEEN lo AND hi
                   AND h.comp_yn = 'Y' AND h.cancel_yn = 'N'
                 GROUP BY 1
                UNION ALL
                SELECT h.cust_code, 0, 0, sum(h.tot_amt), 0, 0 FROM dx_ret_hdr h
                 WHERE h.pub_code = p_pub_code AND h.cust_code = ANY (p_custs) AND h.ret_date BETWEEN lo AND hi
                   AND h.comp_yn = 'Y' AND h.cancel_yn = 'N'
                 GROUP BY 1
                UNION ALL
                SELECT e.cust_code, 0, 0, 0, sum(e.coll_amt), 0 FROM ar_coll_tbl e
                 WHERE e.pub_code = p_pub_code AND e.cust_code = ANY (p_custs) AND e.coll_date BETWEEN lo AND hi
                   AND e.cancel_yn = 'N'
                 GROUP BY 1
                UNION ALL
                SELECT e.cust_code, 0, 0, 0, 0, sum(e.ctrl_amt) FROM ar_pay_ctrl e
                 WHERE e.pub_code = p_pub_code AND e.cust_code = ANY (p_custs) AND e.ctrl_date BETWEEN lo AND hi
                   AND e.cancel_yn = 'N'
                 GROUP BY 1) x
         GROUP BY x.cust_code
        HAVING sum(x.prev) <> 0 OR sum(x.sale) <> 0 OR sum(x.retu) <> 0 OR sum(x.coll) <> 0 OR sum(x.ctrl) <> 0
        ON CONFLICT (pub_code, clos_mont, cust_code) DO NOTHING;
    END IF;
END;
$$;
ALTER FUNCTION io_close_cust_calc(varchar, varchar, varchar[], varchar) OWNER TO dx_owner;

-- Closes the partners' closed months from p_from on again, in month order, after something dated
-- in p_from changed. The partners are taken one at a time across sessions (in code order), and each
-- month is computed by a statement that starts after the lock: it sees what the session that
-- held the partner before committed.
CREATE OR REPLACE FUNCTION io_close_cust_recalc(p_pub_code varchar, p_from varchar, p_custs varchar[], p_who varchar)
    RETURNS void
    LANGUAGE plpgsql VOLATILE SECURITY DEFINER
    SET search_path = public, pg_catalog, pg_temp
AS $$
DECLARE
    c varchar;
    m varchar;
    custs varchar[];
BEGIN
    SELECT array_agg(DISTINCT u.c ORDER BY u.c) INTO custs FROM unnest(p_custs) u(c) WHERE u.c IS NOT NULL;
    IF custs IS NULL THEN
        RETURN;
    END IF;
    FOREACH c IN ARRAY custs LOOP
        PERFORM pg_advisory_xact_lock(dx_lock_codes(17, ARRAY[p_pub_code, c], ARRAY[6, 8]));
    END LOOP;
    FOR m IN SELECT r.clos_mont FROM io_close_cust_run r
              WHERE r.pub_code = p_pub_code AND r.clos_mont >= p_from ORDER BY r.clos_mont LOOP
        PERFORM io_close_cust_calc(p_pub_code, m, custs, p_who);
    END LOOP;
END;
$$;
ALTER FUNCTION io_close_cust_recalc(varchar, varchar, varchar[], varchar) OWNER TO dx_owner;

-- A change of the partners' counted amounts dated in the months p_months: ordered against the
-- closings, then the closed months from the earliest of them on are closed again for the partners.
CREATE OR REPLACE FUNCTION io_close_touch(p_pub_code varchar, p_months varchar[], p_custs varchar[])
    RETURNS void
    LANGUAGE plpgsql VOLATILE SECURITY DEFINER
    SET search_path = public, pg_catalog, pg_temp
AS $$
DECLARE
    first_month varchar := (SELECT min(m) FROM unnest(p_months) m);
BEGIN
    IF p_pub_code IS NULL OR first_month IS NULL THEN
        RETURN;
    END IF;
    PERFORM dx_close_post_order('io_close_cust', p_pub_code, p_months);
    IF EXISTS (SELECT 1 FROM io_close_cust_run r WHERE r.pub_code = p_pub_code AND r.clos_mont >= first_month) THEN
        PERFORM io_close_cust_recalc(p_pub_code, first_month, p_custs, COALESCE(dx_session_user_id(), session_user::varchar));
    END IF;
END;
$$;
ALTER FUNCTION io_close_touch(varchar, varchar[], varchar[]) OWNER TO dx_owner;

-- The monthly ledger closing of a publisher's month, once the caller is known to be allowed: every
-- partner's row of the month, replaced; the month is marked closed.
CREATE OR REPLACE FUNCTION io_close_cust_close_month(p_month varchar, p_pub_code varchar, p_who varchar)
    RETURNS void
    LANGUAGE plpgsql VOLATILE SECURITY DEFINER
    SET search_path = public, pg_catalog, pg_temp
AS $$
BEGIN
    PERFORM dx_close_lock('io_close_cust', p_pub_code, p_month);
    PERFORM io_close_cust_calc(p_pub_code, p_month, NULL, p_who);
    INSERT INTO io_close_cust_run (pub_code, clos_mont, mod_emp, mod_date)
    VALUES (p_pub_code, p_month, p_who, LOCALTIMESTAMP(0))
    ON CONFLICT (pub_code, clos_mont) DO UPDATE SET mod_emp = EXCLUDED.mod_emp, mod_date = EXCLUDED.mod_date;
END;
$$;
ALTER FUNCTION io_close_cust_close_month(varchar, varchar, varchar) OWNER TO dx_owner;

-- The monthly ledger closing (the ledger closing screen and the opening balances).
CREATE OR REPLACE FUNCTION io_close_cust_conf(p_date varchar, p_pub_code varchar, p_emp_no varchar,
                                              OUT err_msg varchar)
    LANGUAGE plpgsql VOLATILE SECURITY DEFINER
    SET search_path = public, pg_catalog, pg_temp
AS $$
BEGIN
    err_msg := io_close_check(p_date, p_pub_code, p_emp_no, ARRAY['PMP0030F', 'PMP0040F']::varchar[],
                              ' 장부월마감 권한이 없습니다. ');
    IF err_msg IS NOT NULL THEN
        RETURN;
    END IF;
    PERFORM io_close_cust_close_month(p_date, p_pub_code, dx_session_user_id());
    err_msg := 'OK';
END;
$$;
ALTER FUNCTION io_close_cust_conf(varchar, varchar, varchar) OWNER TO dx_owner;

-- One partner's month and every later closed month, closed again (after an entry of a past month
-- was saved or cancelled; the entry's own write has done it already, so this is a repair).
CREATE OR REPLACE FUNCTION io_close_cust_code(p_date varchar, p_pub_code varchar, p_cust_code varchar,
                                              p_emp_no varchar, OUT err_msg varchar)
    LANGUAGE plpgsql VOLATILE SECURITY DEFINER
    SET search_path = public, pg_catalog, pg_temp
AS $$
BEGIN
    IF p_pub_code IS NULL OR btrim(p_pub_code) = '' THEN
        err_msg := ' 출판사를 선택하세요. ';
        RETURN;
    END IF;
    IF p_date IS NULL OR p_date !~ '^[0-9]{4}(0[1-9]|1[0-2])' THEN
        err_msg := ' 마감년월이 올바르지 않습니다. ';
        RETURN;
    END IF;
    err_msg := dx_doc_access_msg(p_pub_code, p_emp_no, NULL);
    IF err_msg IS NOT NULL THEN
        RETURN;
    END IF;
    IF p_cust_code IS NULL THEN
        err_msg := ' 거래처를 확인하세요. ';
        RETURN;
    END IF;
    PERFORM io_close_touch(p_pub_code, ARRAY[left(p_date, 6)]::varchar[], ARRAY[p_cust_code]::varchar[]);
    err_msg := 'OK';
END;
$$;
ALTER FUNCTION io_close_cust_code(varchar, varchar, varchar, varchar) OWNER TO dx_owner;

-- Finishing a month of the data closing: the month's stock and ledger closings, then FIN_STS 'Y'
-- on its month row. Needs the data closing's edit right.
CREATE OR REPLACE FUNCTION io_close_finish(i_date varchar, i_pub_code varchar, i_emp_no varchar,
                                           OUT i_err_msg varchar)
    LANGUAGE plpgsql VOLATILE SECURITY DEFINER
    SET search_path = public, pg_catalog, pg_temp
AS $$
DECLARE
    who varchar := dx_session_user_id();
BEGIN
    i_err_msg := io_close_check(i_date, i_pub_code, i_emp_no, ARRAY['PMP0010F']::varchar[],
                                ' 데이타마감 권한이 없습니다. ');
    IF i_err_msg IS NOT NULL THEN
        RETURN;
    END IF;
    PERFORM dx_stock_month_close_run(i_date, i_pub_code, who);
    PERFORM io_close_cust_close_month(i_date, i_pub_code, who);
    UPDATE dx_mon_closing SET fin_sts = 'Y' WHERE period_name = i_date AND pub_code = i_pub_code;
    i_err_msg := 'OK';
END;
$$;
ALTER FUNCTION io_close_finish(varchar, varchar, varchar) OWNER TO dx_owner;

-- The month rows of a year for every publisher (open, 'Y'); rows that exist stay as they are.
-- Returns how many were made.
CREATE OR REPLACE FUNCTION dx_mon_closing_year(p_year varchar) RETURNS integer
    LANGUAGE plpgsql VOLATILE
    SET search_path = public, pg_catalog, pg_temp
AS $$
DECLARE
    made integer;
BEGIN
    IF p_year IS NULL OR p_year !~ '^(19|20)[0-9]{2}$' THEN
        RAISE EXCEPTION ' 년도가 올바르지 않습니다. ' USING ERRCODE = 'invalid_parameter_value';
    END IF;
    INSERT INTO dx_mon_closing (period_name, pub_code, status_code, fin_sts, cre_date, cre_emp, mod_date, mod_emp)
    SELECT p_year || lpad(m::text, 2, '0'), p.pub_code, 'Y', 'N', LOCALTIMESTAMP(0),
           COALESCE(dx_session_user_id(), dx_admin_user_id()), LOCALTIMESTAMP(0),
           COALESCE(dx_session_user_id(), dx_admin_user_id())
      FROM dx_pub_mst p CROSS JOIN generate_series(1, 12) m
     WHERE COALESCE(p.dist_yn, 'N') <> 'Y'
    ON CONFLICT (period_name, pub_code) DO NOTHING;
    GET DIAGNOSTICS made = ROW_COUNT;
    RETURN made;
END;
$$;

-- A counted amount changes: a confirmed slip or return (confirmed, taken back, cancelled, its
-- total, partner or date changed), or a collection or adjustment (saved, changed or cancelled). The
-- partner's closed months from the row's month on are closed again. TG_ARGV: the row's date column
-- and its amount column. A row counts while it is not cancelled and names a partner, and, where
-- the table has a confirmation flag (the documents), while it is confirmed.
CREATE OR REPLACE FUNCTION io_close_touch_trg() RETURNS trigger
    LANGUAGE plpgsql SECURITY DEFINER
    SET search_path = public, pg_catalog, pg_temp
AS $$
DECLARE
    dc text := TG_ARGV[0];
    ac text := TG_ARGV[1];
    o jsonb := CASE WHEN TG_OP <> 'INSERT' THEN to_jsonb(OLD) END;
    n jsonb := CASE WHEN TG_OP <> 'DELETE' THEN to_jsonb(NEW) END;
    months varchar[] := '{}';
    custs varchar[] := '{}';
    pub varchar;
BEGIN
    IF o IS NOT NULL AND n IS NOT NULL
       AND (o ->> 'comp_yn', o ->> 'cancel_yn', o ->> ac, o ->> 'cust_code', o ->> dc) IS NOT DISTINCT FROM
           (n ->> 'comp_yn', n ->> 'cancel_yn', n ->> ac, n ->> 'cust_code', n ->> dc) THEN
        RETURN NULL;
    END IF;
    IF o IS NOT NULL AND o ->> 'cancel_yn' = 'N' AND o ->> 'cust_code' IS NOT NULL
       AND (NOT (o ? 'comp_yn') OR o ->> 'comp_yn' = 'Y') THEN
        months := months || left(o ->> dc, 6)::varchar;
        custs := custs || (o ->> 'cust_code')::varchar;
        pub := o ->> 'pub_code';
    END IF;
    IF n IS NOT NULL AND n ->> 'cancel_yn' = 'N' AND n ->> 'cust_code' IS NOT NULL
       AND (NOT (n ? 'comp_yn') OR n ->> 'comp_yn' = 'Y') THEN
        months := months || left(n ->> dc, 6)::varchar;
        custs := custs || (n ->> 'cust_code')::varchar;
        pub := n ->> 'pub_code';
    END IF;
    IF cardinality(custs) > 0 THEN
        PERFORM io_close_touch(pub, months, custs);
    END IF;
    RETURN NULL;
END;
$$;
ALTER FUNCTION io_close_touch_trg() OWNER TO dx_owner;

DROP TRIGGER IF EXISTS io_close_ins ON dx_trx_hdr;
CREATE TRIGGER io_close_ins AFTER INSERT ON dx_trx_hdr FOR EACH ROW
    WHEN (NEW.comp_yn = 'Y' AND NEW.cancel_yn = 'N') EXECUTE FUNCTION io_close_touch_trg('trx_date', 'tot_amt');
DROP TRIGGER IF EXISTS io_close_upd ON dx_trx_hdr;
CREATE TRIGGER io_close_upd AFTER UPDATE ON dx_trx_hdr FOR EACH ROW
    WHEN (((OLD.comp_yn = 'Y' AND OLD.cancel_yn = 'N') OR (NEW.comp_yn = 'Y' AND NEW.cancel_yn = 'N'))
          AND (OLD.comp_yn, OLD.cancel_yn, OLD.tot_amt, OLD.cust_code, OLD.trx_date)
              IS DISTINCT FROM (NEW.comp_yn, NEW.cancel_yn, NEW.tot_amt, NEW.cust_code, NEW.trx_date))
    EXECUTE FUNCTION io_close_touch_trg('trx_date', 'tot_amt');
DROP TRIGGER IF EXISTS io_close_del ON dx_trx_hdr;
CREATE TRIGGER io_close_del AFTER DELETE ON dx_trx_hdr FOR EACH ROW
    WHEN (OLD.comp_yn = 'Y' AND OLD.cancel_yn = 'N') EXECUTE FUNCTION io_close_touch_trg('trx_date', 'tot_amt');
DROP TRIGGER IF EXISTS io_close_ins ON dx_ret_hdr;
CREATE TRIGGER io_close_ins AFTER INSERT ON dx_ret_hdr FOR EACH ROW
    WHEN (NEW.comp_yn = 'Y' AND NEW.cancel_yn = 'N') EXECUTE FUNCTION io_close_touch_trg('ret_date', 'tot_amt');
DROP TRIGGER IF EXISTS io_close_upd ON dx_ret_hdr;
CREATE TRIGGER io_close_upd AFTER UPDATE ON dx_ret_hdr FOR EACH ROW
    WHEN (((OLD.comp_yn = 'Y' AND OLD.cancel_yn = 'N') OR (NEW.comp_yn = 'Y' AND NEW.cancel_yn = 'N'))
          AND (OLD.comp_yn, OLD.cancel_yn, OLD.tot_amt, OLD.cust_code, OLD.ret_date)
              IS DISTINCT FROM (NEW.comp_yn, NEW.cancel_yn, NEW.tot_amt, NEW.cust_code, NEW.ret_date))
    EXECUTE FUNCTION io_close_touch_trg('ret_date', 'tot_amt');
DROP TRIGGER IF EXISTS io_close_del ON dx_ret_hdr;
CREATE TRIGGER io_close_del AFTER DELETE ON dx_ret_hdr FOR EACH ROW
    WHEN (OLD.comp_yn = 'Y' AND OLD.cancel_yn = 'N') EXECUTE FUNCTION io_close_touch_trg('ret_date', 'tot_amt');

DROP TRIGGER IF EXISTS io_close_entry ON ar_coll_tbl;
CREATE TRIGGER io_close_entry AFTER INSERT OR UPDATE OR DELETE ON ar_coll_tbl FOR EACH ROW
    EXECUTE FUNCTION io_close_touch_trg('coll_date', 'coll_amt');
DROP TRIGGER IF EXISTS io_close_entry ON ar_pay_ctrl;
CREATE TRIGGER io_close_entry AFTER INSERT OR UPDATE OR DELETE ON ar_pay_ctrl FOR EACH ROW
    EXECUTE FUNCTION io_close_touch_trg('ctrl_date', 'ctrl_amt');
-- The two trigger functions these replace.
DROP FUNCTION IF EXISTS io_close_doc_trg();
DROP FUNCTION IF EXISTS io_close_entry_trg();

-- Closed balances written by anyone but the procedures and the superuser are opening balances:
-- the month's balance as typed, with no movements.
CREATE OR REPLACE FUNCTION io_close_cust_guard_trg() RETURNS trigger
    LANGUAGE plpgsql
    SET search_path = public, pg_catalog, pg_temp
AS $$
DECLARE
    who varchar;
BEGIN
    IF dx_owner_write() THEN
        RETURN CASE WHEN TG_OP = 'DELETE' THEN OLD ELSE NEW END;
    END IF;
    IF (SELECT pr.rolsuper FROM pg_roles pr WHERE pr.rolname = current_user) THEN
        RETURN CASE WHEN TG_OP = 'DELETE' THEN OLD ELSE NEW END;
    END IF;
    who := dx_session_user_id();
    IF TG_OP = 'DELETE' THEN
        RETURN OLD;
    END IF;
    IF NEW.clos_mont IS NULL OR NEW.clos_mont !~ '^[0-9]{4}(0[1-9]|1[0-2])$' THEN
        RAISE EXCEPTION ' 마감년월이 올바르지 않습니다. ' USING ERRCODE = 'check_violation';
    END IF;
    IF TG_OP = 'UPDATE' THEN
        NEW.pub_code := OLD.pub_code;
        NEW.clos_mont := OLD.clos_mont;
        NEW.cust_code := OLD.cust_code;
        NEW.cre_date := OLD.cre_date;
        NEW.cre_emp := OLD.cre_emp;
    ELSE
        NEW.cre_date := LOCALTIMESTAMP(0);
        NEW.cre_emp := COALESCE(who, NEW.cre_emp);
    END IF;
    NEW.open_yn := 'Y';
    NEW.prev_left := NULL;
    NEW.sale_amut := NULL;
    NEW.retu_amut := NULL;
    NEW.coll_amut := NULL;
    NEW.ctrl_amut := NULL;
    NEW.curr_left := COALESCE(NEW.curr_left, 0);
    NEW.mod_date := LOCALTIMESTAMP(0);
    NEW.mod_emp := COALESCE(who, NEW.mod_emp);
    RETURN NEW;
END;
$$;

DROP TRIGGER IF EXISTS io_close_cust_guard ON io_close_cust;
CREATE TRIGGER io_close_cust_guard BEFORE INSERT OR UPDATE OR DELETE ON io_close_cust FOR EACH ROW
    EXECUTE FUNCTION io_close_cust_guard_trg();

-- An opening balance written or removed: its month counts as closed, and the partner's later
-- closed months start from it.
CREATE OR REPLACE FUNCTION io_close_cust_open_trg() RETURNS trigger
    LANGUAGE plpgsql SECURITY DEFINER
    SET search_path = public, pg_catalog, pg_temp
AS $$
DECLARE
    r record := CASE WHEN TG_OP = 'DELETE' THEN OLD ELSE NEW END;
    next_month varchar := to_char(to_date(r.clos_mont, 'YYYYMM') + interval '1 month', 'YYYYMM');
BEGIN
    PERFORM dx_close_post_order('io_close_cust', r.pub_code, ARRAY[r.clos_mont]::varchar[]);
    IF TG_OP <> 'DELETE' THEN
        INSERT INTO io_close_cust_run (pub_code, clos_mont, mod_emp, mod_date)
        VALUES (r.pub_code, r.clos_mont, r.mod_emp, LOCALTIMESTAMP(0))
        ON CONFLICT (pub_code, clos_mont) DO NOTHING;
    END IF;
    PERFORM io_close_touch(r.pub_code, ARRAY[next_month]::varchar[], ARRAY[r.cust_code]::varchar[]);
    RETURN NULL;
END;
$$;
ALTER FUNCTION io_close_cust_open_trg() OWNER TO dx_owner;

DROP TRIGGER IF EXISTS io_close_cust_open_ins ON io_close_cust;
CREATE TRIGGER io_close_cust_open_ins AFTER INSERT ON io_close_cust FOR EACH ROW
    WHEN (NEW.open_yn = 'Y') EXECUTE FUNCTION io_close_cust_open_trg();
DROP TRIGGER IF EXISTS io_close_cust_open_upd ON io_close_cust;
CREATE TRIGGER io_close_cust_open_upd AFTER UPDATE ON io_close_cust FOR EACH ROW
    WHEN (NEW.open_yn = 'Y' AND NEW.curr_left IS DISTINCT FROM OLD.curr_left OR NEW.open_yn IS DISTINCT FROM OLD.open_yn)
    EXECUTE FUNCTION io_close_cust_open_trg();
DROP TRIGGER IF EXISTS io_close_cust_open_del ON io_close_cust;
CREATE TRIGGER io_close_cust_open_del AFTER DELETE ON io_close_cust FOR EACH ROW
    WHEN (OLD.open_yn = 'Y') EXECUTE FUNCTION io_close_cust_open_trg();

-- The data closing's month rows: written by the screen (or anyone but the procedures and the
-- superuser) only with its edit right; FIN_STS and the creation columns are the server's.
CREATE OR REPLACE FUNCTION dx_mon_closing_guard_trg() RETURNS trigger
    LANGUAGE plpgsql
    SET search_path = public, pg_catalog, pg_temp
AS $$
DECLARE
    who varchar := dx_session_user_id();
BEGIN
    IF dx_owner_write() OR (SELECT pr.rolsuper FROM pg_roles pr WHERE pr.rolname = current_user) THEN
        RETURN NEW;
    END IF;
    IF NOT dx_screen_right('PMP0010F', 'EDIT') THEN
        RAISE EXCEPTION ' 데이타마감 권한이 없습니다. ' USING ERRCODE = 'insufficient_privilege';
    END IF;
    IF TG_OP = 'UPDATE' THEN
        NEW.period_name := OLD.period_name;
        NEW.pub_code := OLD.pub_code;
        NEW.fin_sts := OLD.fin_sts;
        NEW.cre_date := OLD.cre_date;
        NEW.cre_emp := OLD.cre_emp;
    ELSE
        NEW.fin_sts := 'N';
        NEW.cre_date := LOCALTIMESTAMP(0);
        NEW.cre_emp := COALESCE(who, NEW.cre_emp);
    END IF;
    NEW.mod_date := LOCALTIMESTAMP(0);
    NEW.mod_emp := COALESCE(who, NEW.mod_emp);
    RETURN NEW;
END;
$$;

DROP TRIGGER IF EXISTS dx_mon_closing_guard ON dx_mon_closing;
CREATE TRIGGER dx_mon_closing_guard BEFORE INSERT OR UPDATE ON dx_mon_closing FOR EACH ROW
    EXECUTE FUNCTION dx_mon_closing_guard_trg();
