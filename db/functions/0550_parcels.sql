-- Parcel consignments: their numbering per business group and receipt date, the consignments
-- generated from the day's outbound slips, the surcharge and the packing note of a slip; the
-- new-book plan rows of a book, and the guard that keeps posted plan rows as they were posted.

-- The next consignment number of a group and receipt date: the date, "-" and the serial after the
-- highest of that date, five digits, that no other open transaction holds (with p_count, the first
-- of that many in a row). The serials are claimed until the caller's transaction ends: call it in
-- the transaction that inserts the rows. Nobody waits for another's open transaction: a serial
-- another one holds is passed over, and it comes back when that transaction ends without it. It
-- reads every row of the group, whoever may see them.
CREATE OR REPLACE FUNCTION fn_new_deli_no(p_grp_code varchar, p_deli_ymd varchar, p_count integer DEFAULT 1)
    RETURNS varchar
    LANGUAGE plpgsql VOLATILE SECURITY DEFINER
    SET search_path = public, pg_catalog, pg_temp
AS $$
DECLARE
    top integer;
    n integer;
BEGIN
    IF p_grp_code IS DISTINCT FROM dx_session_grp_code() AND NOT pg_has_role(session_user, 'dx_admin', 'MEMBER') THEN
        RAISE EXCEPTION ' 접속한 사용자와 처리 사용자가 다릅니다. ' USING ERRCODE = 'insufficient_privilege';
    END IF;
    IF NOT dx_valid_ymd(p_deli_ymd) THEN
        RAISE EXCEPTION ' 접수일자를 확인하세요 ' USING ERRCODE = 'invalid_parameter_value';
    END IF;
    IF COALESCE(p_grp_code, '') !~ '^[0-9]{3}$' OR dx_lock_day(p_deli_ymd) IS NULL THEN
        RAISE EXCEPTION ' 접수일자를 확인하세요 ' USING ERRCODE = 'invalid_parameter_value';
    END IF;
    SELECT COALESCE(max(substr(d.deli_no, 10, 5)::integer), 0) INTO top
      FROM dx_delivery_tbl d
     WHERE d.grp_code = p_grp_code AND d.deli_no LIKE p_deli_ymd || '-%';
    LOOP
        n := dx_number_claim(11, p_grp_code || dx_lock_day(p_deli_ymd), top, p_count, 99999);
        IF n IS NULL THEN
            RAISE EXCEPTION 'duplicate key value: no consignment number left for %', p_deli_ymd
                USING ERRCODE = 'unique_violation';
        END IF;
        -- Written meanwhile by a holder that ended before the claim: claim above it.
        SELECT max(substr(d.deli_no, 10, 5)::integer) INTO top
          FROM dx_delivery_tbl d
         WHERE d.grp_code = p_grp_code
           AND d.deli_no BETWEEN p_deli_ymd || '-' || lpad(n::text, 5, '0')
                             AND p_deli_ymd || '-' || lpad((n + GREATEST(COALESCE(p_count, 1), 1) - 1)::text, 5, '0');
        EXIT WHEN top IS NULL;
    END LOOP;
    RETURN p_deli_ymd || '-' || lpad(n::text, 5, '0');
END;
$$;

-- Whether a consignment row may bring the number p_deli_no: the next one to draw, or one this
-- transaction drew and has not written yet.
CREATE OR REPLACE FUNCTION dx_deli_no_ok(p_grp_code varchar, p_deli_ymd varchar, p_deli_no varchar) RETURNS boolean
    LANGUAGE plpgsql VOLATILE SECURITY DEFINER
    SET search_path = public, pg_catalog, pg_temp
AS $$
BEGIN
    IF p_deli_no ~ '^[0-9]{8}-[0-9]{5}$' AND left(p_deli_no, 8) = p_deli_ymd AND dx_lock_day(p_deli_ymd) IS NOT NULL
       AND COALESCE(p_grp_code, '') ~ '^[0-9]{3}$'
       AND dx_number_held(11, p_grp_code || dx_lock_day(p_deli_ymd), substr(p_deli_no, 10, 5)::integer)
       AND NOT EXISTS (SELECT 1 FROM dx_delivery_tbl d WHERE d.grp_code = p_grp_code AND d.deli_no = p_deli_no) THEN
        RETURN true;
    END IF;
    RETURN p_deli_no IS NOT DISTINCT FROM fn_new_deli_no(p_grp_code, p_deli_ymd);
END;
$$;
ALTER FUNCTION dx_deli_no_ok(varchar, varchar, varchar) OWNER TO dx_owner;

-- The registration lock of an outbound slip in the consignments: its day number, publisher and
-- slip number (any other key text as it is).
CREATE OR REPLACE FUNCTION dx_deli_slip_key(p_ordno varchar) RETURNS bigint
    LANGUAGE sql VOLATILE
    SET search_path = public, pg_catalog, pg_temp
AS $$
    SELECT CASE WHEN p_ordno ~ '^CH[0-9]{18}$' AND dx_lock_day(substr(p_ordno, 3, 8)) IS NOT NULL
                THEN dx_lock_key(12, dx_lock_day(substr(p_ordno, 3, 8)) || substr(p_ordno, 11))
                ELSE dx_lock_key(12, dx_lock_text(p_ordno)) END
$$;
ALTER FUNCTION dx_deli_slip_key(varchar) OWNER TO dx_owner;

-- Takes a slip's registration lock for a writer of consignments, until its transaction ends: only
-- of a slip of a publisher the writer may work on (any other is no slip of its consignments).
CREATE OR REPLACE FUNCTION dx_deli_slip_lock(p_ordno varchar) RETURNS void
    LANGUAGE plpgsql VOLATILE SECURITY DEFINER
    SET search_path = public, pg_catalog, pg_temp
AS $$
DECLARE
    pub varchar := (SELECT h.pub_code FROM dx_trx_hdr h WHERE h.header_id = p_ordno);
BEGIN
    IF pub IS NOT NULL AND dx_doc_access_msg(pub, NULL, NULL) IS NULL THEN
        PERFORM pg_advisory_xact_lock(dx_deli_slip_key(p_ordno));
    END IF;
END;
$$;
ALTER FUNCTION dx_deli_slip_lock(varchar) OWNER TO dx_owner;

-- Consignments written by users: the number is the server's (the next one of the group and
-- receipt date, drawn here when the row brings none) and stays as it is; a consignment names
-- only a slip of its own publisher, so that nobody takes a slip out of another's parcel run. A
-- publisher's users, whose consignments share the group's numbers of the day with every other
-- publisher of the group, write only consignments of their own slips of that day, one for each
-- slip: they cannot use up the group's numbers, and the number is drawn only after the slip is
-- found theirs (how long their transaction may hold it is the watchdog's bound, db/PRIVILEGES.md).
CREATE OR REPLACE FUNCTION dx_delivery_guard_trg() RETURNS trigger
    LANGUAGE plpgsql
    SET search_path = public, pg_catalog, pg_temp
AS $$
DECLARE
    pub_user boolean;
BEGIN
    IF dx_owner_write() OR COALESCE((SELECT r.rolsuper FROM pg_roles r WHERE r.rolname = current_user), false) THEN
        RETURN NEW;
    END IF;
    pub_user := (SELECT a.dist_yn FROM dx_session_actor() a) IS DISTINCT FROM 'Y'
                AND NOT pg_has_role(session_user, 'dx_admin', 'MEMBER');
    IF TG_OP = 'INSERT' OR NEW.deli_ordno IS DISTINCT FROM OLD.deli_ordno THEN
        IF pub_user AND NOT EXISTS (SELECT 1 FROM dx_trx_hdr h
                                     WHERE h.header_id = NEW.deli_ordno AND h.pub_code = (SELECT dx_session_pub_code())
                                       AND h.trx_date = NEW.deli_ymd) THEN
            RAISE EXCEPTION ' 출고전표번호를 확인하세요 ' USING ERRCODE = 'check_violation';
        END IF;
        IF NEW.deli_ordno IS NOT NULL
           AND NOT EXISTS (SELECT 1 FROM dx_trx_hdr h WHERE h.header_id = NEW.deli_ordno AND h.pub_code = NEW.deli_tocode) THEN
            RAISE EXCEPTION ' 출고전표번호를 확인하세요 ' USING ERRCODE = 'check_violation';
        END IF;
    END IF;
    IF TG_OP = 'INSERT' THEN
        IF NEW.deli_no IS NULL THEN
            NEW.deli_no := fn_new_deli_no(NEW.grp_code, NEW.deli_ymd);
        ELSIF NOT dx_deli_no_ok(NEW.grp_code, NEW.deli_ymd, NEW.deli_no) THEN
            RAISE EXCEPTION ' 송장번호가 올바르지 않습니다. ' USING ERRCODE = 'check_violation';
        END IF;
    ELSIF (NEW.grp_code, NEW.deli_no, NEW.deli_ymd) IS DISTINCT FROM (OLD.grp_code, OLD.deli_no, OLD.deli_ymd) THEN
        RAISE EXCEPTION ' 송장번호는 바꿀수 없습니다. ' USING ERRCODE = 'check_violation';
    END IF;
    -- Under the slip's registration lock, which the consignment runs take too, so that two
    -- writers cannot both register one slip.
    IF NEW.deli_ordno IS NOT NULL AND (TG_OP = 'INSERT' OR NEW.deli_ordno IS DISTINCT FROM OLD.deli_ordno) THEN
        PERFORM dx_deli_slip_lock(NEW.deli_ordno);
    END IF;
    IF pub_user AND (TG_OP = 'INSERT' OR NEW.deli_ordno IS DISTINCT FROM OLD.deli_ordno)
       AND EXISTS (SELECT 1 FROM dx_delivery_tbl d
                    WHERE d.grp_code = NEW.grp_code AND d.deli_ordno = NEW.deli_ordno AND d.deli_no <> NEW.deli_no) THEN
        RAISE EXCEPTION ' 이미 택배등록된 출고전표입니다. ' USING ERRCODE = 'check_violation';
    END IF;
    RETURN NEW;
END;
$$;
DROP TRIGGER IF EXISTS dx_delivery_guard ON dx_delivery_tbl;
CREATE TRIGGER dx_delivery_guard BEFORE INSERT OR UPDATE ON dx_delivery_tbl
    FOR EACH ROW EXECUTE FUNCTION dx_delivery_guard_trg();

-- Consignments of a group's outbound parcel slips (SAL_TYPE "5") of the logistics warehouse on
-- one date, entry finished or confirmed; with p_end_yn "Y" only inspected slips. A slip already
-- registered in the group is skipped, so a second run for the date makes only the new ones.
-- Publisher users generate their own publisher's slips only.
CREATE OR REPLACE FUNCTION dx_delivery_tbl_ins(p_grp_code varchar, p_deli_ymd varchar, p_end_yn varchar,
        p_emp_no varchar, OUT err_msg varchar, OUT r_prs_cnt integer)
    LANGUAGE plpgsql VOLATILE SECURITY DEFINER
    SET search_path = public, pg_catalog, pg_temp
AS $$
DECLARE
    a record;
    first_no varchar;
    held varchar[];
BEGIN
    r_prs_cnt := 0;
    err_msg := dx_doc_access_msg(NULL, p_emp_no, p_grp_code);
    IF err_msg IS NOT NULL THEN
        RETURN;
    END IF;
    IF NOT dx_valid_ymd(p_deli_ymd) THEN
        err_msg := ' 배본일자를 확인하세요 ';
        RETURN;
    END IF;
    SELECT * INTO a FROM dx_session_actor();
    -- The slips to register, each under its registration lock; a slip that another transaction is
    -- registering is left to it. The numbers are claimed for them, and the rows are written by a
    -- statement of their own, which sees what the other writers committed before the locks came.
    WITH cand AS MATERIALIZED (
        SELECT h.header_id, h.pub_code, h.trx_num
          FROM dx_trx_hdr h
          JOIN dx_pub_mst p ON p.pub_code = h.pub_code
         WHERE p.grp_code = p_grp_code AND h.trx_date = p_deli_ymd AND h.in_gb = '1' AND h.sal_type = '5'
           AND h.cancel_yn = 'N' AND h.comp_yn IN ('C', 'Y')
           AND (p_end_yn IS DISTINCT FROM 'Y' OR h.end_yn = 'Y')
           AND (a.dist_yn = 'Y' OR h.pub_code = a.pub_code)
           AND NOT EXISTS (SELECT 1 FROM dx_delivery_tbl d WHERE d.grp_code = p_grp_code AND d.deli_ordno = h.header_id))
    SELECT array_agg(c.header_id) INTO held
      FROM cand c
     WHERE pg_try_advisory_xact_lock(dx_deli_slip_key(c.header_id));
    IF held IS NULL THEN
        err_msg := 'OK';
        RETURN;
    END IF;
    first_no := fn_new_deli_no(p_grp_code, p_deli_ymd, cardinality(held));
    WITH slips AS (
        SELECT h.header_id, h.pub_code, h.pub_ordno, h.tot_qty, h.comments,
               h.deli_boxnum1, h.deli_boxnum2, h.deli_boxnum3, h.deli_boxnum4, h.lump,
               p.pub_name, p.tel_num1 AS pub_tel, p.zip_code AS pub_zip,
               trim(COALESCE(p.address1, '') || ' ' || COALESCE(p.address2, '')) AS pub_addr,
               c.cust_code, COALESCE(NULLIF(h.delivery_name, ''), c.cust_name) AS to_name,
               COALESCE(NULLIF(h.delivery_tel, ''), c.tel_num1) AS to_tel,
               COALESCE(NULLIF(h.delivery_hp, ''), c.hp_num) AS to_hp,
               COALESCE(NULLIF(h.delivery_addr, ''),
                        trim(COALESCE(c.address1, '') || ' ' || COALESCE(c.address2, ''))) AS to_addr,
               COALESCE(NULLIF(h.delivery_post, ''), c.zip_code) AS to_post,
               row_number() OVER (ORDER BY h.pub_code, h.trx_num) AS rn
          FROM dx_trx_hdr h
          JOIN dx_pub_mst p ON p.pub_code = h.pub_code
          LEFT JOIN dx_cust_mst c ON c.pub_code = h.pub_code AND c.cust_code = h.cust_code
         WHERE p.grp_code = p_grp_code AND h.trx_date = p_deli_ymd AND h.in_gb = '1' AND h.sal_type = '5'
           AND h.cancel_yn = 'N' AND h.comp_yn IN ('C', 'Y')
           AND (p_end_yn IS DISTINCT FROM 'Y' OR h.end_yn = 'Y')
           AND (a.dist_yn = 'Y' OR h.pub_code = a.pub_code) AND h.header_id = ANY (held)
           AND NOT EXISTS (SELECT 1 FROM dx_delivery_tbl d WHERE d.grp_code = p_grp_code AND d.deli_ordno = h.header_id)),
    boxed AS (
        -- A slip closed without box counts goes as one small box per bundle (at least one).
        SELECT s.*, CASE WHEN b.total = 0 THEN GREATEST(COALESCE(s.lump, 0), 1) ELSE COALESCE(s.deli_boxnum3, 0) END AS box3
          FROM slips s
         CROSS JOIN LATERAL (SELECT COALESCE(s.deli_boxnum1, 0) + COALESCE(s.deli_boxnum2, 0)
                                    + COALESCE(s.deli_boxnum3, 0) + COALESCE(s.deli_boxnum4, 0) AS total) b)
    INSERT INTO dx_delivery_tbl (grp_code, deli_no, deli_ymd, deli_tocode, deli_toname, deli_totel, deli_tojuso,
                                 deli_topost, deli_frcode, deli_frname, deli_frtel, deli_tphp, deli_frjuso,
                                 deli_frpost, deli_send, deli_ryang, deli_box1, deli_box2, deli_box3, deli_box4,
                                 deli_box, deli_guljae, deli_ordno, deli_pubno, comments,
                                 cre_date, cre_emp, mod_date, mod_emp)
    SELECT p_grp_code, p_deli_ymd || '-' || lpad((substr(first_no, 10, 5)::integer + b.rn - 1)::text, 5, '0'),
           p_deli_ymd, b.pub_code, left(b.pub_name, 30), left(b.pub_tel, 20), left(b.pub_addr, 150),
           left(b.pub_zip, 10), b.cust_code, left(b.to_name, 30), left(b.to_tel, 40), left(b.to_hp, 40),
           left(b.to_addr, 150), left(b.to_post, 10), '도서', COALESCE(b.tot_qty, 0),
           COALESCE(b.deli_boxnum1, 0), COALESCE(b.deli_boxnum2, 0), b.box3, COALESCE(b.deli_boxnum4, 0),
           COALESCE(b.deli_boxnum1, 0) + COALESCE(b.deli_boxnum2, 0) + b.box3 + COALESCE(b.deli_boxnum4, 0),
           '3', b.header_id, b.pub_ordno, left(b.comments, 300),
           LOCALTIMESTAMP(0), a.user_id, LOCALTIMESTAMP(0), a.user_id
      FROM boxed b
     WHERE substr(first_no, 10, 5)::integer + b.rn - 1 <= 99999;
    GET DIAGNOSTICS r_prs_cnt = ROW_COUNT;
    err_msg := 'OK';
END;
$$;

-- The surcharge per box of a slip's consignment: the amount kept for the receiver's post code
-- (the slip's delivery address, else its partner's); 0 without a slip or a surcharge.
CREATE OR REPLACE FUNCTION fn_delivery_addamt(p_ordno varchar) RETURNS numeric
    LANGUAGE sql STABLE
    SET search_path = public, pg_catalog, pg_temp
AS $$
    SELECT COALESCE((SELECT a.add_amt
                       FROM dx_trx_hdr h
                       LEFT JOIN dx_cust_mst c ON c.pub_code = h.pub_code AND c.cust_code = h.cust_code
                       JOIN dx_delivery_addamt a ON a.zip_code = COALESCE(NULLIF(h.delivery_post, ''), c.zip_code)
                      WHERE h.header_id = p_ordno), 0)
$$;

-- The packing note of a slip: the box it was packed into with other slips, or how many slips its
-- own box holds; NULL for a slip packed alone.
CREATE OR REPLACE FUNCTION fn_hbox_name(p_ordno varchar) RETURNS varchar
    LANGUAGE sql STABLE
    SET search_path = public, pg_catalog, pg_temp
AS $$
    SELECT COALESCE(
        (SELECT '합포장(' || substr(k.pack_order, 3) || ')' FROM pack_hbox k
          WHERE k.pack_include = p_ordno AND k.pack_order <> p_ordno),
        (SELECT '합포장 ' || count(*) || '건' FROM pack_hbox k
          WHERE k.pack_order = p_ordno AND k.pack_include <> p_ordno HAVING count(*) > 0))::varchar
$$;

-- The plan rows of a book added to a publisher's distribution on a date: one row per partner that
-- takes new titles, with the copies of the chosen new-book class (none for class "0") and the base
-- rate, or where it is 0 the rate of the rate table (else the partner's rate).
CREATE OR REPLACE FUNCTION newbook_delivery_tbl_ins(p_pub_code varchar, p_trx_date varchar, p_good_code varchar,
        p_gub varchar, p_out_rate numeric, p_price numeric, p_st_qty numeric, p_emp_no varchar,
        OUT err_msg varchar)
    LANGUAGE plpgsql VOLATILE SECURITY DEFINER
    SET search_path = public, pg_catalog, pg_temp
AS $$
DECLARE
    who varchar := dx_session_user_id();
BEGIN
    err_msg := dx_doc_access_msg(p_pub_code, p_emp_no, NULL);
    IF err_msg IS NOT NULL THEN
        RETURN;
    ELSIF NOT dx_valid_ymd(p_trx_date) THEN
        err_msg := ' 배본일자를 확인하세요 ';
        RETURN;
    ELSIF NOT EXISTS (SELECT 1 FROM dx_good_mst g WHERE g.pub_code = p_pub_code AND g.good_code = p_good_code) THEN
        err_msg := ' 도서를 선택하세요. ';
        RETURN;
    ELSIF COALESCE(p_out_rate, 0) < 0 OR p_out_rate > 100 THEN
        err_msg := ' 기본출고율은 0 보다 커야됩니다 ';
        RETURN;
    END IF;
    PERFORM pg_advisory_xact_lock(dx_lock_codes(13, ARRAY[p_pub_code, p_trx_date], ARRAY[6, 8]));
    IF EXISTS (SELECT 1 FROM newbook_delivery_tbl n
                WHERE n.pub_code = p_pub_code AND n.trx_date = p_trx_date AND n.good_code = p_good_code) THEN
        err_msg := ' 이미등록된 도서입니다. ';
        RETURN;
    END IF;
    INSERT INTO newbook_delivery_tbl (pub_code, trx_date, good_code, cust_code, price, qty, out_rate, st_qty, conf_yn,
                                      cre_date, cre_emp, mod_date, mod_emp)
    SELECT p_pub_code, p_trx_date, p_good_code, c.cust_code, COALESCE(p_price, 0), COALESCE(b.base, 0),
           CASE WHEN COALESCE(p_out_rate, 0) > 0 THEN p_out_rate
                ELSE COALESCE(NULLIF(fn_out_rate(p_pub_code, c.cust_code, p_good_code), 0), c.out_rate, 0) END,
           COALESCE(p_st_qty, 0), 'N', LOCALTIMESTAMP(0), who, LOCALTIMESTAMP(0), who
      FROM dx_cust_mst c
      LEFT JOIN dx_newbook_tbl b ON b.pub_code = c.pub_code AND b.new_gub = p_gub AND b.cust_code = c.cust_code
     WHERE c.pub_code = p_pub_code AND c.active_flag = 'Y' AND c.new_yn = 'Y';
    IF NOT FOUND THEN
        err_msg := ' 신간배본 거래처가 없습니다 ';
        RETURN;
    END IF;
    err_msg := 'OK';
END;
$$;

-- Posted plan rows are the record of the slips they went into: only the posting procedure (run by
-- dx_owner) posts them, and nobody changes or deletes them afterwards.
CREATE OR REPLACE FUNCTION dx_newbook_conf_guard_trg() RETURNS trigger
    LANGUAGE plpgsql
    SET search_path = public, pg_catalog, pg_temp
AS $$
BEGIN
    IF dx_owner_write() OR COALESCE((SELECT r.rolsuper FROM pg_roles r WHERE r.rolname = current_user), false) THEN
        RETURN CASE WHEN TG_OP = 'DELETE' THEN OLD ELSE NEW END;
    END IF;
    IF TG_OP = 'DELETE' THEN
        IF OLD.conf_yn = 'Y' THEN
            RAISE EXCEPTION ' 매출반영된 데이타는 삭제할수 없습니다 ' USING ERRCODE = 'DX001';
        END IF;
        RETURN OLD;
    END IF;
    IF TG_OP = 'UPDATE' AND OLD.conf_yn = 'Y' THEN
        RAISE EXCEPTION ' 매출반영된 데이타는 수정할수 없습니다 ' USING ERRCODE = 'DX001';
    END IF;
    IF NEW.conf_yn IS DISTINCT FROM 'N' OR NEW.header_id IS NOT NULL THEN
        RAISE EXCEPTION ' 매출반영은 매출등록으로만 처리할수 있습니다 ' USING ERRCODE = 'DX001';
    END IF;
    RETURN NEW;
END;
$$;
DROP TRIGGER IF EXISTS newbook_delivery_conf_guard ON newbook_delivery_tbl;
CREATE TRIGGER newbook_delivery_conf_guard BEFORE INSERT OR UPDATE OR DELETE ON newbook_delivery_tbl
    FOR EACH ROW EXECUTE FUNCTION dx_newbook_conf_guard_trg();

ALTER FUNCTION fn_new_deli_no(varchar, varchar, integer) OWNER TO dx_owner;
ALTER FUNCTION dx_delivery_tbl_ins(varchar, varchar, varchar, varchar) OWNER TO dx_owner;
ALTER FUNCTION newbook_delivery_tbl_ins(varchar, varchar, varchar, varchar, numeric, numeric, numeric, varchar)
    OWNER TO dx_owner;
