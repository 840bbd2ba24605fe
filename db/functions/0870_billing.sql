-- Publisher billing: the arithmetic every bill row keeps, the month's lock and access checks
-- that the bill run (0880_bill_run.sql) and the edits share, the deletion with its password, and
-- the balance brought forward.
--
-- How a bill is made (the period is the bill month clipped to the contract dates; a re-work may
-- move either end). Copies are converted copies: a quantity times the book's conversion factor,
-- rounded up, per document line for outbound and per day for everything else, as the daily
-- outbound inquiry counts them. Only the logistics warehouse (class '1') counts.
--   storage basic      CH_KP_QTY, CH_KP_AMT      the card's base copies and base amount
--   storage extra      CH_KP_OV_QTY              average daily stock (good + returned, half to even)
--                                                over the period, less the base copies, at least 0
--   handling basic     CH_MT_QTY, CH_MT_AMT      the card's base copies and base amount
--   handling extra     CH_MT_OV_QTY              general outbound copies of the period less the base
--   direct shipping    CH_MT_JIK_QTY             outbound copies of delivery kinds 6, 9 and B
--   titles shipped     CH_MT_JONG_QTY            per day, the books and prices shipped, summed
--   head-office pickup CH_MT_SUGEO_QTY           inbound copies of inbound kind 3
--   returned titles    CH_BP_JONG_QTY            per day, the books and prices returned (return kind
--                                                not 6, books not out of print), summed
--   returned copies    CH_BP_QTY_QTY             returned copies
--   restoration        CH_BP_JAESENG_QTY         returned-to-good transfers flagged billable
--   city returns       CH_BP_JIKJUB_QTY          returned copies collected directly (return kind 1)
--   provincial returns CH_BP_JIBANG_QTY          bundles of the other returns
--   wrapping           CH_BP_RAPPING_QTY         wrapped copies of billable wrapping documents
--   statements         CH_ET_MYUNG_QTY           outbound slips
--   packing board      CH_ET_DAEMJI_QTY          bundles of the outbound slips
--   boxes 1 to 4       CH_ET_BOXn_QTY            boxes of the publisher's parcel consignments
--   labels             CH_ET_LABEL_QTY           parcel consignments
--   online retailer    CH_ET_LUMARIS_QTY         0 (entered by hand)
--   disposal           CH_ET_PAEGI_QTY           copies transferred to disposed stock
--   end of service     CH_ET_END_CHULGO_Q        copies handed back to the publisher (not summed)
--   programme fee      CH_PROGRAM                the card's fee
--   parcels            CH_TAKBAE, CH_TAKBAE_AMT  consignments; their boxes at the group's box rates
--   hired vehicle      CH_YOUNG                  slips of delivery kind B (amount by hand)
--   freight            CH_HWAMUL                 slips of delivery kind 4 (amount by hand)
-- Every rate is the card's; an amount is rate times quantity, half to even; the month's sum is
-- the 27 amounts, the tax 10 % of it truncated toward zero, and the arrears the balance brought
-- forward (pkg_chunggu.fun_chunggu).

-- The twenty rate-and-quantity amounts and the totals of a bill row; the server keeps them, so
-- whatever a client writes, a stored bill adds up. A tax of 0 on a changed row stays 0 (the bill
-- was saved without tax); otherwise it is 10 % of the sum.
CREATE OR REPLACE FUNCTION dx_chunggu_tbl_trg() RETURNS trigger
    LANGUAGE plpgsql
    SET search_path = public, pg_catalog, pg_temp
AS $$
DECLARE
    owner boolean := dx_owner_write()
                     OR COALESCE((SELECT r.rolsuper FROM pg_roles r WHERE r.rolname = current_user), false);
BEGIN
    IF TG_OP = 'UPDATE' AND NOT owner THEN
        IF OLD.clos_mont < to_char(LOCALTIMESTAMP(0) - interval '1 month', 'YYYYMM')
           OR NEW.clos_mont < to_char(LOCALTIMESTAMP(0) - interval '1 month', 'YYYYMM') THEN
            RAISE EXCEPTION ' 당월기준 한달이전 자료만 수정이 가능합니다 ' USING ERRCODE = 'check_violation';
        END IF;
        IF (NEW.clos_mont, NEW.pub_code, NEW.start_date, NEW.end_date)
               IS DISTINCT FROM (OLD.clos_mont, OLD.pub_code, OLD.start_date, OLD.end_date)
           OR NEW.ch_misu_amt IS DISTINCT FROM OLD.ch_misu_amt THEN
            RAISE EXCEPTION ' 청구월, 출판사, 청구기간과 전월미수금은 청구서 생성으로만 정해집니다 '
                USING ERRCODE = 'check_violation';
        END IF;
        NEW.mod_emp := dx_session_user_id();
        NEW.mod_date := LOCALTIMESTAMP(0);
    END IF;
    NEW.ch_kp_ov_amt := dx_round_even(COALESCE(NEW.ch_kp_over, 0) * COALESCE(NEW.ch_kp_ov_qty, 0));
    NEW.ch_mt_ov_amt := dx_round_even(COALESCE(NEW.ch_mt_over, 0) * COALESCE(NEW.ch_mt_ov_qty, 0));
    NEW.ch_mt_jik_amt := dx_round_even(COALESCE(NEW.ch_mt_jik, 0) * COALESCE(NEW.ch_mt_jik_qty, 0));
    NEW.ch_mt_jong_amt := dx_round_even(COALESCE(NEW.ch_mt_jong, 0) * COALESCE(NEW.ch_mt_jong_qty, 0));
    NEW.ch_mt_sugeo_amt := dx_round_even(COALESCE(NEW.ch_mt_sugeo, 0) * COALESCE(NEW.ch_mt_sugeo_qty, 0));
    NEW.ch_bp_jong_amt := dx_round_even(COALESCE(NEW.ch_bp_jong, 0) * COALESCE(NEW.ch_bp_jong_qty, 0));
    NEW.ch_bp_qty_amt := dx_round_even(COALESCE(NEW.ch_bp_qty, 0) * COALESCE(NEW.ch_bp_qty_qty, 0));
    NEW.ch_bp_jaeseng_amt := dx_round_even(COALESCE(NEW.ch_bp_jaeseng, 0) * COALESCE(NEW.ch_bp_jaeseng_qty, 0));
    NEW.ch_bp_jikjub_amt := dx_round_even(COALESCE(NEW.ch_bp_jikjub, 0) * COALESCE(NEW.ch_bp_jikjub_qty, 0));
    NEW.ch_bp_jibang_amt := dx_round_even(COALESCE(NEW.ch_bp_jibang, 0) * COALESCE(NEW.ch_bp_jibang_qty, 0));
    NEW.ch_bp_rapping_amt := dx_round_even(COALESCE(NEW.ch_bp_rapping, 0) * COALESCE(NEW.ch_bp_rapping_qty, 0));
    NEW.ch_bp_jungban_amt := dx_round_even(COALESCE(NEW.ch_bp_jungban, 0) * COALESCE(NEW.ch_bp_jungban_qty, 0));
    NEW.ch_et_myung_amt := dx_round_even(COALESCE(NEW.ch_et_myung, 0) * COALESCE(NEW.ch_et_myung_qty, 0));
    NEW.ch_et_daemji_amt := dx_round_even(COALESCE(NEW.ch_et_daemji, 0) * COALESCE(NEW.ch_et_daemji_qty, 0));
    NEW.ch_et_box1_amt := dx_round_even(COALESCE(NEW.ch_et_box1, 0) * COALESCE(NEW.ch_et_box1_qty, 0));
    NEW.ch_et_box2_amt := dx_round_even(COALESCE(NEW.ch_et_box2, 0) * COALESCE(NEW.ch_et_box2_qty, 0));
    NEW.ch_et_box3_amt := dx_round_even(COALESCE(NEW.ch_et_box3, 0) * COALESCE(NEW.ch_et_box3_qty, 0));
    NEW.ch_et_box4_amt := dx_round_even(COALESCE(NEW.ch_et_box4, 0) * COALESCE(NEW.ch_et_box4_qty, 0));
    NEW.ch_et_label_amt := dx_round_even(COALESCE(NEW.ch_et_label, 0) * COALESCE(NEW.ch_et_label_qty, 0));
    NEW.ch_et_lumaris_amt := dx_round_even(COALESCE(NEW.ch_et_lumaris, 0) * COALESCE(NEW.ch_et_lumaris_qty, 0));
    NEW.ch_et_paegi_amt := dx_round_even(COALESCE(NEW.ch_et_paegi, 0) * COALESCE(NEW.ch_et_paegi_qty, 0));
    NEW.ch_et_end_chulgo_a := dx_round_even(COALESCE(NEW.ch_et_end_chulgo, 0) * COALESCE(NEW.ch_et_end_chulgo_q, 0));
    NEW.ch_hap_amt := COALESCE(NEW.ch_kp_amt, 0) + NEW.ch_kp_ov_amt + COALESCE(NEW.ch_mt_amt, 0) + NEW.ch_mt_ov_amt
        + NEW.ch_mt_jik_amt + NEW.ch_mt_jong_amt + NEW.ch_mt_sugeo_amt + NEW.ch_bp_jong_amt + NEW.ch_bp_qty_amt
        + NEW.ch_bp_jikjub_amt + NEW.ch_bp_jibang_amt + NEW.ch_bp_jaeseng_amt + NEW.ch_et_myung_amt
        + NEW.ch_et_daemji_amt + NEW.ch_et_box1_amt + NEW.ch_et_box2_amt + NEW.ch_et_box3_amt + NEW.ch_et_box4_amt
        + COALESCE(NEW.ch_program, 0) + COALESCE(NEW.ch_takbae_amt, 0) + COALESCE(NEW.ch_young_amt, 0)
        + COALESCE(NEW.ch_hwamul_amt, 0) + COALESCE(NEW.ch_other_amt, 0) + NEW.ch_et_label_amt
        + NEW.ch_et_lumaris_amt + NEW.ch_bp_rapping_amt + NEW.ch_et_paegi_amt;
    IF TG_OP = 'UPDATE' AND COALESCE(NEW.ch_vat_amt, 0) = 0 THEN
        NEW.ch_vat_amt := 0;
    ELSE
        NEW.ch_vat_amt := trunc(NEW.ch_hap_amt * 10 / 100);
    END IF;
    NEW.ch_tot_amt := NEW.ch_hap_amt + NEW.ch_vat_amt;
    NEW.ch_tot_sum := NEW.ch_tot_amt + COALESCE(NEW.ch_misu_amt, 0);
    RETURN NEW;
END;
$$;

CREATE OR REPLACE TRIGGER dx_chunggu_tbl_amounts BEFORE INSERT OR UPDATE ON dx_chunggu_tbl
    FOR EACH ROW EXECUTE FUNCTION dx_chunggu_tbl_trg();

-- The balance each publisher of a group owed at the start of a month: its bills of earlier months
-- less its live deposits dated before the month. Runs with the caller's rights, so a publisher's
-- user gets its own row only.
CREATE OR REPLACE FUNCTION pkg_chunggu.fun_chunggu(p_f_mon varchar, p_grp_code varchar)
    RETURNS TABLE (pub_code varchar, curr_left numeric)
    LANGUAGE sql STABLE
    SET search_path = public, pg_catalog, pg_temp
AS $$
    SELECT x.pub_code, sum(x.amt)
      FROM (SELECT c.pub_code, COALESCE(c.ch_tot_amt, 0) AS amt FROM public.dx_chunggu_tbl c
             WHERE c.clos_mont < p_f_mon
            UNION ALL
            SELECT p.pub_code, -p.pay_amt FROM public.dx_payment_tbl p
             WHERE p.cancel_yn = 'N' AND p.pay_date < p_f_mon || '01') x
      JOIN public.dx_pub_mst m ON m.pub_code = x.pub_code
     WHERE m.grp_code = p_grp_code
     GROUP BY x.pub_code
$$;

-- NULL when the session may run, re-work and delete the bills of the group (and of the publisher,
-- when one is named): staff of the group whose authority group may open the bill screen.
CREATE OR REPLACE FUNCTION dx_bill_access_msg(p_grp_code varchar, p_emp_no varchar, p_pub_code varchar)
    RETURNS varchar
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
    IF (SELECT a.dist_yn FROM dx_session_actor() a) IS DISTINCT FROM 'Y' THEN
        RETURN ' 물류 사용자만 청구서를 처리할 수 있습니다. ';
    END IF;
    IF NOT dx_screen_right('PDP0020F', 'SHOW') THEN
        RETURN ' 청구서관리 화면의 사용권한이 없습니다. ';
    END IF;
    RETURN NULL;
END;
$$;

-- The default period of a bill: the month clipped to the contract dates (a date that is not a
-- valid date does not clip); empty when the contract does not reach into the month.
CREATE OR REPLACE FUNCTION dx_bill_period(p_mont varchar, p_fymd varchar, p_eymd varchar,
                                          OUT start_date varchar, OUT end_date varchar)
    LANGUAGE sql IMMUTABLE
    SET search_path = public, pg_catalog, pg_temp
AS $$
    SELECT greatest(p_mont || '01', CASE WHEN dx_valid_ymd(p_fymd) THEN p_fymd END)::varchar,
           least(to_char((to_date(p_mont || '01', 'YYYYMMDD') + interval '1 month' - interval '1 day'), 'YYYYMMDD'),
                 CASE WHEN dx_valid_ymd(p_eymd) THEN p_eymd END)::varchar
$$;

-- Runs of one group's month are taken one at a time, so that two stations starting a run at once
-- give the bills of the later one, never a mixture or a duplicate.
CREATE OR REPLACE FUNCTION dx_bill_lock(p_grp_code varchar, p_mont varchar) RETURNS void
    LANGUAGE sql VOLATILE SECURITY DEFINER
    SET search_path = public, pg_catalog, pg_temp
AS $$ SELECT pg_advisory_xact_lock(dx_lock_codes(16, ARRAY[p_grp_code, p_mont], ARRAY[3, 6])) $$;

-- The mark of a run in steps of one group's month (its statements and the client's work between
-- them make it outlast the users' lock time-out): the start takes it exclusively, for the whole
-- transaction; the edits of the month's bills of the group try it shared and are refused while a
-- run holds it, instead of queueing behind the run. The key is built from the month and the group
-- code, both checked before (a group code that is not three digits shares the key 0).
CREATE OR REPLACE FUNCTION dx_bill_run_key(p_grp_code varchar, p_mont varchar) RETURNS integer
    LANGUAGE sql IMMUTABLE
    SET search_path = pg_catalog, pg_temp
AS $$ SELECT CASE WHEN p_grp_code ~ '^[0-9]{3}$' THEN p_grp_code::integer * 1000000 ELSE 0 END + p_mont::integer $$;

CREATE OR REPLACE FUNCTION dx_bill_run_busy_msg() RETURNS varchar
    LANGUAGE sql IMMUTABLE
    SET search_path = pg_catalog, pg_temp
AS $$ SELECT ' 다른 사용자가 이 달의 청구서를 생성하고 있습니다. 생성이 끝난 뒤 다시 하세요. '::varchar $$;

-- Whether the month's bills of the group are free of a run in steps; while they are, the caller's
-- transaction holds them so until it ends.
CREATE OR REPLACE FUNCTION dx_bill_run_free(p_grp_code varchar, p_mont varchar) RETURNS boolean
    LANGUAGE sql VOLATILE SECURITY DEFINER
    SET search_path = public, pg_catalog, pg_temp
AS $$ SELECT pg_try_advisory_xact_lock_shared(736101, dx_bill_run_key(p_grp_code, p_mont)) $$;

-- The check of a user's change of a bill row (a policy of the table's updates, so it runs before
-- the row is locked): refused at once while a run in steps of the bill's month holds its group's
-- bills. Only bills of the session's own group are tried; other rows pass untouched (the table's
-- other policies decide on them), so no user holds another group's mark.
CREATE OR REPLACE FUNCTION dx_bill_edit_free(p_clos_mont varchar, p_pub_code varchar) RETURNS boolean
    LANGUAGE plpgsql VOLATILE SECURITY DEFINER
    SET search_path = public, pg_catalog, pg_temp
AS $$
DECLARE
    grp varchar;
BEGIN
    SELECT p.grp_code INTO grp FROM dx_pub_mst p WHERE p.pub_code = p_pub_code;
    IF grp IS NULL OR grp IS DISTINCT FROM dx_session_grp_code() OR NOT dx_bill_month_ok(p_clos_mont) THEN
        RETURN true;
    END IF;
    IF NOT dx_bill_run_free(grp, p_clos_mont) THEN
        RAISE EXCEPTION '%', dx_bill_run_busy_msg() USING ERRCODE = 'lock_not_available';
    END IF;
    RETURN true;
END;
$$;

CREATE OR REPLACE FUNCTION dx_bill_month_ok(p_mont varchar) RETURNS boolean
    LANGUAGE sql IMMUTABLE
    SET search_path = pg_catalog, pg_temp
AS $$ SELECT COALESCE(p_mont ~ '^[0-9]{4}(0[1-9]|1[0-2])$', false) $$;

-- Why the session may not work on the month's bills of the group (and of the publisher, when one
-- is named): the month's form first, then the session's access; NULL when it may.
CREATE OR REPLACE FUNCTION dx_bill_refusal(p_clos_mont varchar, p_grp_code varchar, p_emp_no varchar,
                                           p_pub_code varchar)
    RETURNS varchar
    LANGUAGE plpgsql STABLE SECURITY DEFINER
    SET search_path = public, pg_catalog, pg_temp
AS $$
BEGIN
    IF NOT dx_bill_month_ok(p_clos_mont) THEN
        RETURN ' 청구년월을 확인하세요. ';
    END IF;
    RETURN dx_bill_access_msg(p_grp_code, p_emp_no, p_pub_code);
END;
$$;

-- Compares a typed text with the deletion password (the order password of the publisher the
-- setting names) and answers only whether they match. A match lets this session delete one bill.
CREATE OR REPLACE FUNCTION dx_bill_del_pw_check(p_password varchar) RETURNS boolean
    LANGUAGE plpgsql VOLATILE SECURITY DEFINER
    SET search_path = public, pg_catalog, pg_temp
AS $$
DECLARE
    v_pub varchar;
    v_pw bytea;
    ok boolean;
BEGIN
    IF dx_bill_access_msg(NULL, NULL, NULL) IS NOT NULL OR COALESCE(p_password, '') = '' THEN
        RETURN false;
    END IF;
    SELECT s.value INTO v_pub FROM dx_bill_setting s WHERE s.name = 'delete_pw_pub_code';
    SELECT p.ord_pw INTO v_pw FROM dx_pub_mst p WHERE p.pub_code = v_pub;
    ok := v_pw IS NOT NULL
          AND pgp_sym_decrypt(v_pw, (SELECT s.value FROM dx_secret s WHERE s.name = 'order_site_key')) = p_password;
    DELETE FROM dx_bill_del_pass WHERE pid = pg_backend_pid() OR checked_at < LOCALTIMESTAMP(0) - interval '1 day';
    IF ok THEN
        INSERT INTO dx_bill_del_pass (pid, backend_start, user_id, checked_at)
        VALUES (pg_backend_pid(), now(), dx_session_user_id(), LOCALTIMESTAMP(0));
    END IF;
    RETURN ok;
END;
$$;

-- Deletes a bill and its basis rows. The session must have given the deletion password just
-- before (dx_bill_del_pw_check); each match allows one delete.
CREATE OR REPLACE FUNCTION dx_chunggu_tbl_del(p_clos_mont varchar, p_pub_code varchar, p_emp_no varchar,
                                              OUT err_msg varchar)
    LANGUAGE plpgsql VOLATILE SECURITY DEFINER
    SET search_path = public, pg_catalog, pg_temp
AS $$
DECLARE
    grp varchar := dx_session_grp_code();
BEGIN
    err_msg := dx_bill_refusal(p_clos_mont, NULL, p_emp_no, p_pub_code);
    IF err_msg IS NOT NULL THEN
        RETURN;
    END IF;
    -- Refused while a run of the month goes on, before the password's pass is spent.
    IF NOT dx_bill_run_free(grp, p_clos_mont) THEN
        err_msg := dx_bill_run_busy_msg();
        RETURN;
    END IF;
    DELETE FROM dx_bill_del_pass
     WHERE pid = pg_backend_pid() AND user_id = dx_session_user_id()
       AND checked_at >= LOCALTIMESTAMP(0) - interval '10 minutes';
    IF NOT FOUND THEN
        err_msg := '비밀번호를 확인하세요. ';
        RETURN;
    END IF;
    PERFORM dx_bill_lock(grp, p_clos_mont);
    DELETE FROM dx_bill_chunggu WHERE clos_mont = p_clos_mont AND pub_code = p_pub_code;
    DELETE FROM dx_chunggu_tbl WHERE clos_mont = p_clos_mont AND pub_code = p_pub_code;
    err_msg := CASE WHEN FOUND THEN 'OK' ELSE ' 삭제할 청구서가 없습니다. ' END;
END;
$$;

-- Rate cards and contract pages written by users carry the writer and the server's time.
CREATE OR REPLACE FUNCTION dx_bill_audit_trg() RETURNS trigger
    LANGUAGE plpgsql
    SET search_path = public, pg_catalog, pg_temp
AS $$
BEGIN
    IF COALESCE((SELECT r.rolsuper FROM pg_roles r WHERE r.rolname = current_user), false) THEN
        RETURN NEW;
    END IF;
    IF TG_OP = 'INSERT' THEN
        NEW.cre_emp := dx_session_user_id();
        NEW.cre_date := LOCALTIMESTAMP(0);
    ELSE
        IF NEW.pub_code IS DISTINCT FROM OLD.pub_code THEN
            RAISE EXCEPTION ' 출판사는 바꿀 수 없습니다 ' USING ERRCODE = 'check_violation';
        END IF;
        NEW.cre_emp := OLD.cre_emp;
        NEW.cre_date := OLD.cre_date;
    END IF;
    NEW.mod_emp := dx_session_user_id();
    NEW.mod_date := LOCALTIMESTAMP(0);
    RETURN NEW;
END;
$$;

CREATE OR REPLACE TRIGGER dx_bill_mst_audit BEFORE INSERT OR UPDATE ON dx_bill_mst
    FOR EACH ROW EXECUTE FUNCTION dx_bill_audit_trg();
CREATE OR REPLACE TRIGGER dx_pub_mst_img_audit BEFORE INSERT OR UPDATE ON dx_pub_mst_img
    FOR EACH ROW EXECUTE FUNCTION dx_bill_audit_trg();

ALTER FUNCTION dx_bill_access_msg(varchar, varchar, varchar) OWNER TO dx_owner;
ALTER FUNCTION dx_bill_refusal(varchar, varchar, varchar, varchar) OWNER TO dx_owner;
ALTER FUNCTION dx_bill_lock(varchar, varchar) OWNER TO dx_owner;
ALTER FUNCTION dx_bill_run_free(varchar, varchar) OWNER TO dx_owner;
ALTER FUNCTION dx_bill_edit_free(varchar, varchar) OWNER TO dx_owner;
ALTER FUNCTION dx_bill_del_pw_check(varchar) OWNER TO dx_owner;
ALTER FUNCTION dx_chunggu_tbl_del(varchar, varchar, varchar) OWNER TO dx_owner;
