-- Receivables: the entries' numbers and guards, the balance of a partner at a date, the monthly
-- ledger closing and the re-closing of a partner's months when something dated in a closed month
-- changes, the data closing's finish and the screen rights the closings ask for.
--
-- A partner's receivable balance at the start of a day D is
--   the CURR_LEFT of its row in the publisher's latest closed month before D's month (0 without a row)
--   + confirmed slips - confirmed returns (header TOT_AMT, COMP_YN 'Y', CANCEL_YN 'N')
--   - live collections + live adjustments, dated after that month and before D
-- and with no closed month, the same sums over everything dated before D. A closed month's row is
-- that balance at the month's start plus the month's movements, so the cost of a balance is at most
-- about a month of movements and a period's closing balance is the next period's opening one.
-- Whatever changes a counted amount dated in or before a closed month (an entry saved or cancelled,
-- a document confirmed, taken back or changed) closes that partner's closed months from the
-- entry's month on again in the same transaction, so a closed month never goes stale.

-- Whether the session's authority group holds a right ('SHOW', 'APPEND', 'EDIT', 'DELETE',
-- 'PRINT', 'ALL') on the screen of the form class (the menu's MENU_CLASS, as "PMP0010F").
CREATE OR REPLACE FUNCTION dx_screen_right(p_form varchar, p_right varchar) RETURNS boolean
    LANGUAGE sql STABLE SECURITY DEFINER
    SET search_path = public, pg_catalog, pg_temp
AS $$
    SELECT EXISTS (
        SELECT 1 FROM dx_role_user r JOIN dx_menu_mst m ON m.menu_tag = r.menu_tag
         WHERE m.menu_class = p_form AND r.emp_no = dx_session_auth_gub()
           AND CASE upper(p_right)
                   WHEN 'SHOW' THEN r.resp_show WHEN 'APPEND' THEN r.resp_append WHEN 'EDIT' THEN r.resp_edit
                   WHEN 'DELETE' THEN r.resp_delete WHEN 'PRINT' THEN r.resp_print WHEN 'ALL' THEN r.resp_all
               END = 'Y')
$$;
ALTER FUNCTION dx_screen_right(varchar, varchar) OWNER TO dx_owner;

-- The name of a user, for the lists that show who changed a row (NULL for an unknown ID).
CREATE OR REPLACE FUNCTION fn_user_name(p_user_id varchar) RETURNS varchar
    LANGUAGE sql STABLE
    SET search_path = public, pg_catalog, pg_temp
AS $$
    SELECT n.user_name FROM dx_user_names n WHERE n.user_id = p_user_id
$$;

-- Table, date and number columns of the entry tables.
CREATE OR REPLACE FUNCTION ar_entry_kind(p_table varchar, OUT tbl text, OUT date_col text, OUT num_col text)
    LANGUAGE sql IMMUTABLE
    SET search_path = pg_catalog
AS $$
    SELECT k.t, k.d, k.n FROM (VALUES ('ar_coll_tbl', 'coll_date', 'coll_num'),
                                      ('ar_pay_ctrl', 'ctrl_date', 'ctrl_num'),
                                      ('ar_con_trx', 'cont_date', 'cont_num')) k(t, d, n)
     WHERE k.t = lower(p_table)
$$;

-- The next number of an entry table for a date and publisher: the highest so far, cancelled entries
-- included, plus one, four digits. The lock is held until the caller's transaction ends, so an
-- insert that draws its number here waits for another one in progress and then reads past it.
CREATE OR REPLACE FUNCTION ar_next_num(p_table varchar, p_date varchar, p_pub_code varchar) RETURNS varchar
    LANGUAGE plpgsql VOLATILE SECURITY DEFINER
    SET search_path = public, pg_catalog, pg_temp
AS $$
DECLARE
    k record;
    top integer;
BEGIN
    SELECT * INTO k FROM ar_entry_kind(p_table);
    IF k.tbl IS NULL THEN
        RAISE EXCEPTION 'unknown entry table %', p_table USING ERRCODE = 'invalid_parameter_value';
    END IF;
    IF p_pub_code IS NULL OR dx_doc_access_msg(p_pub_code, NULL, NULL) IS NOT NULL THEN
        RAISE EXCEPTION ' 해당 출판사의 자료를 처리할 권한이 없습니다. ' USING ERRCODE = 'insufficient_privilege';
    END IF;
    PERFORM pg_advisory_xact_lock(hashtext('ar_num'), hashtext(k.tbl || '|' || p_date || '|' || p_pub_code));
    EXECUTE format('SELECT max(%1$I::integer) FROM %2$I WHERE pub_code = $1 AND %3$I = $2 AND %1$I ~ ''^[0-9]+$''',
                   k.num_col, k.tbl, k.date_col)
        INTO top USING p_pub_code, p_date;
    RETURN lpad((COALESCE(top, 0) + 1)::text, 4, '0');
END;
$$;
ALTER FUNCTION ar_next_num(varchar, varchar, varchar) OWNER TO dx_owner;

-- Entry writes by anyone but the procedures and the superuser. A new entry takes the next number
-- of its date and publisher (drawn here when it brings none); a number out of turn is refused as a
-- duplicate key, so a station that read the same number as another saves again with the next one.
-- Keys and the creation columns stay as they are; a cancelled entry is not changed any more.
CREATE OR REPLACE FUNCTION ar_entry_guard_trg() RETURNS trigger
    LANGUAGE plpgsql
    SET search_path = public, pg_catalog, pg_temp
AS $$
DECLARE
    k record;
    d varchar;
    n varchar;
    want varchar;
    r record;
    who varchar := dx_session_user_id();
BEGIN
    IF dx_owner_write() OR (SELECT pr.rolsuper FROM pg_roles pr WHERE pr.rolname = current_user) THEN
        RETURN NEW;
    END IF;
    SELECT * INTO k FROM ar_entry_kind(TG_TABLE_NAME::varchar);
    IF TG_OP = 'INSERT' THEN
        d := to_jsonb(NEW) ->> k.date_col;
        n := to_jsonb(NEW) ->> k.num_col;
        IF NOT dx_valid_ymd(d) OR NEW.pub_code IS NULL THEN
            RAISE EXCEPTION ' 일자를 확인하세요. ' USING ERRCODE = 'check_violation';
        END IF;
        want := ar_next_num(TG_TABLE_NAME::varchar, d, NEW.pub_code);
        IF n IS NOT NULL AND n IS DISTINCT FROM want THEN
            RAISE EXCEPTION ' 다른 사용자가 같은 번호로 저장했습니다. 다시 저장하세요. ' USING ERRCODE = 'unique_violation';
        END IF;
        r := jsonb_populate_record(NEW, jsonb_build_object(k.num_col, want, 'cancel_yn', 'N',
                 'cre_emp', COALESCE(who, NEW.cre_emp), 'mod_emp', COALESCE(who, NEW.mod_emp),
                 'cre_date', LOCALTIMESTAMP(0), 'mod_date', LOCALTIMESTAMP(0)));
        NEW := r;
    ELSE
        IF OLD.cancel_yn = 'Y' THEN
            RAISE EXCEPTION ' 취소된 자료입니다. ' USING ERRCODE = 'check_violation';
        END IF;
        r := jsonb_populate_record(NEW, jsonb_build_object(
                 'pub_code', OLD.pub_code, k.date_col, to_jsonb(OLD) -> k.date_col,
                 k.num_col, to_jsonb(OLD) -> k.num_col, 'cre_date', OLD.cre_date, 'cre_emp', OLD.cre_emp,
                 'mod_emp', COALESCE(who, NEW.mod_emp), 'mod_date', LOCALTIMESTAMP(0)));
        NEW := r;
    END IF;
    -- Only bills keep their dates.
    IF TG_TABLE_NAME = 'ar_coll_tbl' THEN
        IF NEW.coll_type IS NULL OR NEW.coll_type NOT IN ('3', '4', '5') THEN
            r := jsonb_populate_record(NEW, '{"issue_date": null, "maturity_date": null}');
            NEW := r;
        END IF;
    END IF;
    RETURN NEW;
END;
$$;

DO $$
DECLARE
    t text;
BEGIN
    FOREACH t IN ARRAY ARRAY['ar_coll_tbl', 'ar_pay_ctrl', 'ar_con_trx'] LOOP
        EXECUTE format('DROP TRIGGER IF EXISTS ar_guard ON %I', t);
        EXECUTE format('CREATE TRIGGER ar_guard BEFORE INSERT OR UPDATE ON %I
                        FOR EACH ROW EXECUTE FUNCTION ar_entry_guard_trg()', t);
    END LOOP;
END $$;

-- Balances ------------------------------------------------------------------------------------
-- Plain SQL with the caller's rights: row-level security applies, and a caller's filter reaches
-- the indexes. The last day the latest closed month before the date counts, as the lower bound of
-- the movements after it ('' when no month is closed: every movement before the date).

-- Every partner of a publisher with a balance other than 0 at the start of p_date.
CREATE OR REPLACE FUNCTION pkg_balance.fun_balance_all(p_pub_code varchar, p_date varchar)
    RETURNS TABLE (pub_code varchar, cust_code varchar, curr_left numeric)
    LANGUAGE sql STABLE
AS $$
    WITH lm AS MATERIALIZED (
        SELECT (SELECT r.clos_mont FROM public.io_close_cust_run r
                 WHERE r.pub_code = p_pub_code AND r.clos_mont < substr(p_date, 1, 6)
                 ORDER BY r.clos_mont DESC LIMIT 1) AS m),
    lb AS MATERIALIZED (SELECT COALESCE((SELECT lm.m FROM lm) || '99', '') AS lo)
    SELECT p_pub_code, x.cust_code, sum(x.amt)
      FROM (SELECT c.cust_code, c.curr_left AS amt
              FROM public.io_close_cust c
             WHERE c.pub_code = p_pub_code AND c.clos_mont = (SELECT lm.m FROM lm)
            UNION ALL
            SELECT h.cust_code, h.tot_amt
              FROM lb JOIN public.dx_trx_hdr h ON h.trx_date > lb.lo
             WHERE h.pub_code = p_pub_code AND h.trx_date < p_date AND h.comp_yn = 'Y' AND h.cancel_yn = 'N'
               AND h.cust_code IS NOT NULL
            UNION ALL
            SELECT h.cust_code, -h.tot_amt
              FROM lb JOIN public.dx_ret_hdr h ON h.ret_date > lb.lo
             WHERE h.pub_code = p_pub_code AND h.ret_date < p_date AND h.comp_yn = 'Y' AND h.cancel_yn = 'N'
               AND h.cust_code IS NOT NULL
            UNION ALL
            SELECT e.cust_code, -e.coll_amt
              FROM lb JOIN public.ar_coll_tbl e ON e.coll_date > lb.lo
             WHERE e.pub_code = p_pub_code AND e.coll_date < p_date AND e.cancel_yn = 'N' AND e.cust_code IS NOT NULL
            UNION ALL
            SELECT e.cust_code, e.ctrl_amt
              FROM lb JOIN public.ar_pay_ctrl e ON e.ctrl_date > lb.lo
             WHERE e.pub_code = p_pub_code AND e.ctrl_date < p_date AND e.cancel_yn = 'N' AND e.cust_code IS NOT NULL) x
     GROUP BY x.cust_code
    HAVING COALESCE(sum(x.amt), 0) <> 0
$$;

-- The partners of a list, each with its balance at the start of p_date (0 included), through the
-- partners' own indexes.
CREATE OR REPLACE FUNCTION pkg_balance.fun_balance_custs(p_pub_code varchar, p_date varchar, p_custs varchar[])
    RETURNS TABLE (pub_code varchar, cust_code varchar, curr_left numeric)
    LANGUAGE sql STABLE
AS $$
    WITH lm AS MATERIALIZED (
        SELECT (SELECT r.clos_mont FROM public.io_close_cust_run r
                 WHERE r.pub_code = p_pub_code AND r.clos_mont < substr(p_date, 1, 6)
                 ORDER BY r.clos_mont DESC LIMIT 1) AS m),
    lb AS MATERIALIZED (SELECT COALESCE((SELECT lm.m FROM lm) || '99', '') AS lo)
    SELECT p_pub_code, x.cust_code, COALESCE(sum(x.amt), 0)
      FROM (SELECT u.c AS cust_code, 0::numeric AS amt FROM unnest(p_custs) u(c) WHERE u.c IS NOT NULL
            UNION ALL
            SELECT c.cust_code, c.curr_left
              FROM public.io_close_cust c
             WHERE c.pub_code = p_pub_code AND c.cust_code = ANY (p_custs) AND c.clos_mont = (SELECT lm.m FROM lm)
            UNION ALL
            SELECT h.cust_code, h.tot_amt
              FROM lb JOIN public.dx_trx_hdr h ON h.trx_date > lb.lo
             WHERE h.pub_code = p_pub_code AND h.cust_code = ANY (p_custs) AND h.trx_date < p_date
               AND h.comp_yn = 'Y' AND h.cancel_yn = 'N'
            UNION ALL
            SELECT h.cust_code, -h.tot_amt
              FROM lb JOIN public.dx_ret_hdr h ON h.ret_date > lb.lo
             WHERE h.pub_code = p_pub_code AND h.cust_code = ANY (p_custs) AND h.ret_date < p_date
               AND h.comp_yn = 'Y' AND h.cancel_yn = 'N'
            UNION ALL
            SELECT e.cust_code, -e.coll_amt
              FROM lb JOIN public.ar_coll_tbl e ON e.coll_date > lb.lo
             WHERE e.pub_code = p_pub_code AND e.cust_code = ANY (p_custs) AND e.coll_date < p_date
               AND e.cancel_yn = 'N'
            UNION ALL
            SELECT e.cust_code, e.ctrl_amt
              FROM lb JOIN public.ar_pay_ctrl e ON e.ctrl_date > lb.lo
             WHERE e.pub_code = p_pub_code AND e.cust_code = ANY (p_custs) AND e.ctrl_date < p_date
               AND e.cancel_yn = 'N') x
     GROUP BY x.cust_code
$$;

-- One partner's balance at the start of p_date: always one row (0 for a partner without history).
CREATE OR REPLACE FUNCTION pkg_balance.fun_balance(p_pub_code varchar, p_date varchar, p_cust_code varchar)
    RETURNS TABLE (pub_code varchar, cust_code varchar, curr_left numeric)
    LANGUAGE sql STABLE
AS $$
    SELECT b.pub_code, b.cust_code, b.curr_left
      FROM pkg_balance.fun_balance_custs(p_pub_code, p_date, ARRAY[p_cust_code]) b
$$;

-- A partner group's balance at the start of p_date: the sum over the partners whose CUST_GRP is the
-- group; one row, none for an empty group code.
CREATE OR REPLACE FUNCTION pkg_balance.fun_balance_grp(p_pub_code varchar, p_date varchar, p_cust_grp varchar)
    RETURNS TABLE (pub_code varchar, cust_grp varchar, curr_left numeric)
    LANGUAGE sql STABLE
AS $$
    SELECT p_pub_code, NULLIF(p_cust_grp, ''), COALESCE(sum(b.curr_left), 0)
      FROM pkg_balance.fun_balance_custs(p_pub_code, p_date,
               ARRAY(SELECT c.cust_code FROM public.dx_cust_mst c
                      WHERE c.pub_code = p_pub_code AND c.cust_grp = NULLIF(p_cust_grp, ''))) b
    HAVING NULLIF(p_cust_grp, '') IS NOT NULL
$$;

-- Every partner group of a publisher with a balance other than 0 at the start of p_date; partners
-- without a group (or with an empty one) are left out.
CREATE OR REPLACE FUNCTION pkg_balance.fun_balance_grp_all(p_pub_code varchar, p_date varchar)
    RETURNS TABLE (pub_code varchar, cust_grp varchar, curr_left numeric)
    LANGUAGE sql STABLE
AS $$
    SELECT p_pub_code, c.cust_grp, sum(b.curr_left)
      FROM pkg_balance.fun_balance_all(p_pub_code, p_date) b
      JOIN public.dx_cust_mst c ON c.pub_code = p_pub_code AND c.cust_code = b.cust_code
     WHERE NULLIF(c.cust_grp, '') IS NOT NULL
     GROUP BY c.cust_grp
    HAVING sum(b.curr_left) <> 0
$$;

-- Closing --------------------------------------------------------------------------------------

-- Orders a write of a publisher's receivables dated in the months p_months against the monthly
-- ledger closings of that publisher (the stock ledger's rule, dx_stock_post_order, with locks of
-- its own class): a closing of month M holds, exclusively, the publisher's closed-months key
-- '000000' and one key per month after the last closed month up to M; a write holds the same
-- shared, the closed-months key for a month up to the last closed one (every month while none is
-- closed), else the month's own key. A closing and a write that can change its figures never run
-- at once; writes into later months, and other publishers, go on.
CREATE OR REPLACE FUNCTION io_close_post_order(p_pub_code varchar, p_months varchar[]) RETURNS void
    LANGUAGE plpgsql VOLATILE SECURITY DEFINER
    SET search_path = public, pg_catalog, pg_temp
AS $$
DECLARE
    closed varchar;
    want varchar[];
    held varchar[] := '{}';
    k varchar;
BEGIN
    LOOP
        SELECT max(r.clos_mont) INTO closed FROM io_close_cust_run r WHERE r.pub_code = p_pub_code;
        SELECT array_agg(DISTINCT CASE WHEN closed IS NULL OR m <= closed THEN '000000' ELSE m END)
          INTO want FROM unnest(p_months) m WHERE m IS NOT NULL;
        EXIT WHEN want IS NULL OR want <@ held;
        FOREACH k IN ARRAY (SELECT array_agg(x ORDER BY x) FROM unnest(want) x) LOOP
            IF NOT k = ANY (held) THEN
                PERFORM pg_advisory_xact_lock_shared(hashtext('io_close_cust'), hashtext(p_pub_code || '|' || k));
                held := held || k;
            END IF;
        END LOOP;
    END LOOP;
END;
$$;
ALTER FUNCTION io_close_post_order(varchar, varchar[]) OWNER TO dx_owner;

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
        PERFORM pg_advisory_xact_lock(hashtext('io_close_cust_p'), hashtext(p_pub_code || '|' || c));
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
    PERFORM io_close_post_order(p_pub_code, p_months);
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
DECLARE
    last_closed varchar;
    m varchar;
BEGIN
    PERFORM pg_advisory_xact_lock(hashtext('io_close_cust'), hashtext(p_pub_code || '|000000'));
    SELECT max(r.clos_mont) INTO last_closed FROM io_close_cust_run r WHERE r.pub_code = p_pub_code;
    FOR m IN SELECT to_char(d, 'YYYYMM')
               FROM generate_series(to_date(last_closed, 'YYYYMM') + interval '1 month', to_date(p_month, 'YYYYMM'),
                                    interval '1 month') d
              WHERE last_closed < p_month
              ORDER BY 1 LOOP
        PERFORM pg_advisory_xact_lock(hashtext('io_close_cust'), hashtext(p_pub_code || '|' || m));
    END LOOP;
    PERFORM io_close_cust_calc(p_pub_code, p_month, NULL, p_who);
    INSERT INTO io_close_cust_run (pub_code, clos_mont, mod_emp, mod_date)
    VALUES (p_pub_code, p_month, p_who, LOCALTIMESTAMP(0))
    ON CONFLICT (pub_code, clos_mont) DO UPDATE SET mod_emp = EXCLUDED.mod_emp, mod_date = EXCLUDED.mod_date;
END;
$$;
ALTER FUNCTION io_close_cust_close_month(varchar, varchar, varchar) OWNER TO dx_owner;

-- NULL when the session may close the publisher's month with the screen's right; else the message.
CREATE OR REPLACE FUNCTION io_close_check(p_month varchar, p_pub_code varchar, p_emp_no varchar, p_forms varchar[],
                                          p_denied varchar)
    RETURNS varchar
    LANGUAGE plpgsql STABLE SECURITY DEFINER
    SET search_path = public, pg_catalog, pg_temp
AS $$
DECLARE
    msg varchar;
BEGIN
    IF p_pub_code IS NULL OR btrim(p_pub_code) = '' THEN
        RETURN ' 출판사를 선택하세요. ';
    END IF;
    IF p_month IS NULL OR p_month !~ '^[0-9]{4}(0[1-9]|1[0-2])$' THEN
        RETURN ' 마감년월이 올바르지 않습니다. ';
    END IF;
    msg := dx_doc_access_msg(p_pub_code, p_emp_no, NULL);
    IF msg IS NOT NULL THEN
        RETURN msg;
    END IF;
    IF NOT EXISTS (SELECT 1 FROM unnest(p_forms) f WHERE dx_screen_right(f, 'EDIT')) THEN
        RETURN p_denied;
    END IF;
    RETURN NULL;
END;
$$;
ALTER FUNCTION io_close_check(varchar, varchar, varchar, varchar[], varchar) OWNER TO dx_owner;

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

-- Triggers ------------------------------------------------------------------------------------

-- A confirmed slip or return whose counted amount changes (confirmed, taken back, cancelled, its
-- total, partner or date changed): the partner's closed months from the document's month on.
CREATE OR REPLACE FUNCTION io_close_doc_trg() RETURNS trigger
    LANGUAGE plpgsql SECURITY DEFINER
    SET search_path = public, pg_catalog, pg_temp
AS $$
DECLARE
    dc text := TG_ARGV[0];
    o jsonb := CASE WHEN TG_OP <> 'INSERT' THEN to_jsonb(OLD) END;
    n jsonb := CASE WHEN TG_OP <> 'DELETE' THEN to_jsonb(NEW) END;
    months varchar[] := '{}';
    custs varchar[] := '{}';
    pub varchar;
BEGIN
    IF o IS NOT NULL AND o ->> 'comp_yn' = 'Y' AND o ->> 'cancel_yn' = 'N' AND o ->> 'cust_code' IS NOT NULL THEN
        months := months || left(o ->> dc, 6)::varchar;
        custs := custs || (o ->> 'cust_code')::varchar;
        pub := o ->> 'pub_code';
    END IF;
    IF n IS NOT NULL AND n ->> 'comp_yn' = 'Y' AND n ->> 'cancel_yn' = 'N' AND n ->> 'cust_code' IS NOT NULL THEN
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
ALTER FUNCTION io_close_doc_trg() OWNER TO dx_owner;

DROP TRIGGER IF EXISTS io_close_ins ON dx_trx_hdr;
CREATE TRIGGER io_close_ins AFTER INSERT ON dx_trx_hdr FOR EACH ROW
    WHEN (NEW.comp_yn = 'Y' AND NEW.cancel_yn = 'N') EXECUTE FUNCTION io_close_doc_trg('trx_date');
DROP TRIGGER IF EXISTS io_close_upd ON dx_trx_hdr;
CREATE TRIGGER io_close_upd AFTER UPDATE ON dx_trx_hdr FOR EACH ROW
    WHEN (((OLD.comp_yn = 'Y' AND OLD.cancel_yn = 'N') OR (NEW.comp_yn = 'Y' AND NEW.cancel_yn = 'N'))
          AND (OLD.comp_yn, OLD.cancel_yn, OLD.tot_amt, OLD.cust_code, OLD.trx_date)
              IS DISTINCT FROM (NEW.comp_yn, NEW.cancel_yn, NEW.tot_amt, NEW.cust_code, NEW.trx_date))
    EXECUTE FUNCTION io_close_doc_trg('trx_date');
DROP TRIGGER IF EXISTS io_close_del ON dx_trx_hdr;
CREATE TRIGGER io_close_del AFTER DELETE ON dx_trx_hdr FOR EACH ROW
    WHEN (OLD.comp_yn = 'Y' AND OLD.cancel_yn = 'N') EXECUTE FUNCTION io_close_doc_trg('trx_date');
DROP TRIGGER IF EXISTS io_close_ins ON dx_ret_hdr;
CREATE TRIGGER io_close_ins AFTER INSERT ON dx_ret_hdr FOR EACH ROW
    WHEN (NEW.comp_yn = 'Y' AND NEW.cancel_yn = 'N') EXECUTE FUNCTION io_close_doc_trg('ret_date');
DROP TRIGGER IF EXISTS io_close_upd ON dx_ret_hdr;
CREATE TRIGGER io_close_upd AFTER UPDATE ON dx_ret_hdr FOR EACH ROW
    WHEN (((OLD.comp_yn = 'Y' AND OLD.cancel_yn = 'N') OR (NEW.comp_yn = 'Y' AND NEW.cancel_yn = 'N'))
          AND (OLD.comp_yn, OLD.cancel_yn, OLD.tot_amt, OLD.cust_code, OLD.ret_date)
              IS DISTINCT FROM (NEW.comp_yn, NEW.cancel_yn, NEW.tot_amt, NEW.cust_code, NEW.ret_date))
    EXECUTE FUNCTION io_close_doc_trg('ret_date');
DROP TRIGGER IF EXISTS io_close_del ON dx_ret_hdr;
CREATE TRIGGER io_close_del AFTER DELETE ON dx_ret_hdr FOR EACH ROW
    WHEN (OLD.comp_yn = 'Y' AND OLD.cancel_yn = 'N') EXECUTE FUNCTION io_close_doc_trg('ret_date');

-- A collection or adjustment saved, changed or cancelled: the partner's closed months from the
-- entry's month on.
CREATE OR REPLACE FUNCTION io_close_entry_trg() RETURNS trigger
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
       AND (o ->> 'cancel_yn', o ->> ac, o ->> 'cust_code', o ->> dc) IS NOT DISTINCT FROM
           (n ->> 'cancel_yn', n ->> ac, n ->> 'cust_code', n ->> dc) THEN
        RETURN NULL;
    END IF;
    IF o IS NOT NULL AND o ->> 'cancel_yn' = 'N' AND o ->> 'cust_code' IS NOT NULL THEN
        months := months || left(o ->> dc, 6)::varchar;
        custs := custs || (o ->> 'cust_code')::varchar;
        pub := o ->> 'pub_code';
    END IF;
    IF n IS NOT NULL AND n ->> 'cancel_yn' = 'N' AND n ->> 'cust_code' IS NOT NULL THEN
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
ALTER FUNCTION io_close_entry_trg() OWNER TO dx_owner;

DROP TRIGGER IF EXISTS io_close_entry ON ar_coll_tbl;
CREATE TRIGGER io_close_entry AFTER INSERT OR UPDATE OR DELETE ON ar_coll_tbl FOR EACH ROW
    EXECUTE FUNCTION io_close_entry_trg('coll_date', 'coll_amt');
DROP TRIGGER IF EXISTS io_close_entry ON ar_pay_ctrl;
CREATE TRIGGER io_close_entry AFTER INSERT OR UPDATE OR DELETE ON ar_pay_ctrl FOR EACH ROW
    EXECUTE FUNCTION io_close_entry_trg('ctrl_date', 'ctrl_amt');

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
    PERFORM io_close_post_order(r.pub_code, ARRAY[r.clos_mont]::varchar[]);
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
