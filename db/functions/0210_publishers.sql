-- Publishers and trading partners: code allocation, the
-- ordering-site password, the register of a partner as a representative partner, and the
-- columns of a partner that only the logistics firm's staff change.

DO $$ BEGIN
    IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = 'dx_owner') THEN
        CREATE ROLE dx_owner NOLOGIN;
    END IF;
END $$;

-- Whether the session's user is staff of the logistics firm in the given publisher's group.
CREATE OR REPLACE FUNCTION dx_session_is_group_staff(p_pub_code varchar) RETURNS boolean
    LANGUAGE sql STABLE SECURITY DEFINER
    SET search_path = public, pg_catalog, pg_temp
AS $$
    SELECT pg_has_role(session_user, 'dx_staff', 'MEMBER')
           AND EXISTS (SELECT 1 FROM dx_pub_mst p
                        WHERE p.pub_code = p_pub_code AND p.grp_code = dx_session_grp_code())
$$;

-- The next publisher code of a group: the group code and the serial of the group's highest code
-- plus one, three digits; "001" for the first. Gaps are never filled. The lock is held until the
-- caller's transaction ends: call it in the transaction that inserts the publisher.
CREATE OR REPLACE FUNCTION fn_new_pub_code(p_grp_code varchar) RETURNS varchar
    LANGUAGE plpgsql VOLATILE
    SET search_path = public, pg_catalog, pg_temp
AS $$
DECLARE
    v_last varchar;
    v_next numeric;
BEGIN
    PERFORM dx_number_lock('dx_pub_mst', p_grp_code);
    SELECT max(p.pub_code) INTO v_last FROM dx_pub_mst p WHERE p.grp_code = p_grp_code;
    v_next := COALESCE(substr(v_last, 4, 3)::numeric, 0) + 1;
    IF v_next > 999 THEN
        RAISE EXCEPTION 'duplicate key value: business group % has no publisher code left', p_grp_code
            USING ERRCODE = 'unique_violation';
    END IF;
    RETURN p_grp_code || lpad(v_next::text, 3, '0');
END;
$$;

-- The next partner code of a publisher: the prefix and the serial of the publisher's highest
-- code (whatever its prefix) plus one, four digits; prefix || '0001' for the first. Locked like
-- the publisher codes: two users adding partners at once get consecutive codes.
CREATE OR REPLACE FUNCTION fn_new_cust_code(p_pub_code varchar, p_prefix varchar) RETURNS varchar
    LANGUAGE plpgsql VOLATILE
    SET search_path = public, pg_catalog, pg_temp
AS $$
DECLARE
    v_last varchar;
    v_next numeric;
BEGIN
    PERFORM dx_number_lock('dx_cust_mst', p_pub_code);
    SELECT max(c.cust_code) INTO v_last FROM dx_cust_mst c WHERE c.pub_code = p_pub_code;
    v_next := COALESCE(substr(v_last, 5, 4)::numeric, 0) + 1;
    IF v_next > 9999 THEN
        RAISE EXCEPTION 'duplicate key value: publisher % has no partner code left', p_pub_code
            USING ERRCODE = 'unique_violation';
    END IF;
    RETURN p_prefix || lpad(v_next::text, 4, '0');
END;
$$;

-- The ordering-site password of a publisher in clear, for staff of the publisher's group and
-- the publisher's own users; anybody else is refused. NULL when none is stored.
CREATE OR REPLACE FUNCTION dx_pub_ord_pw(p_pub_code varchar) RETURNS varchar
    LANGUAGE plpgsql STABLE SECURITY DEFINER
    SET search_path = public, pg_catalog, pg_temp
AS $$
DECLARE
    v_pw bytea;
BEGIN
    IF NOT (dx_session_is_group_staff(p_pub_code)
            OR (pg_has_role(session_user, 'dx_publisher', 'MEMBER') AND p_pub_code = dx_session_pub_code())) THEN
        RAISE EXCEPTION '오더피아 비밀번호를 볼 수 없는 사용자입니다' USING ERRCODE = 'insufficient_privilege';
    END IF;
    SELECT p.ord_pw INTO v_pw FROM dx_pub_mst p WHERE p.pub_code = p_pub_code;
    IF v_pw IS NULL THEN
        RETURN NULL;
    END IF;
    RETURN pgp_sym_decrypt(v_pw, (SELECT s.value FROM dx_secret s WHERE s.name = 'order_site_key'));
END;
$$;

-- Stores a publisher's ordering-site password encrypted; an empty one removes it. The same users
-- as above may set it.
CREATE OR REPLACE FUNCTION dx_pub_ord_pw_set(p_pub_code varchar, p_password varchar) RETURNS void
    LANGUAGE plpgsql VOLATILE SECURITY DEFINER
    SET search_path = public, pg_catalog, pg_temp
AS $$
BEGIN
    IF NOT (dx_session_is_group_staff(p_pub_code)
            OR (pg_has_role(session_user, 'dx_publisher', 'MEMBER') AND p_pub_code = dx_session_pub_code())) THEN
        RAISE EXCEPTION '오더피아 비밀번호를 바꿀 수 없는 사용자입니다' USING ERRCODE = 'insufficient_privilege';
    END IF;
    IF char_length(p_password) > 10 THEN
        RAISE EXCEPTION '오더피아 비밀번호는 10자까지입니다' USING ERRCODE = 'string_data_right_truncation';
    END IF;
    UPDATE dx_pub_mst p
       SET ord_pw = CASE WHEN COALESCE(p_password, '') = '' THEN NULL
                         ELSE pgp_sym_encrypt(p_password,
                                  (SELECT s.value FROM dx_secret s WHERE s.name = 'order_site_key'))
                    END
     WHERE p.pub_code = p_pub_code;
END;
$$;

-- Replaces the key of the ordering-site passwords and encrypts the stored ones again with it.
-- Run by "dorvexdb upgrade" as the superuser; nobody else may call it.
CREATE OR REPLACE FUNCTION dx_set_order_site_key(p_key text) RETURNS void
    LANGUAGE plpgsql VOLATILE
    SET search_path = public, pg_catalog, pg_temp
AS $$
DECLARE
    v_old text;
BEGIN
    IF COALESCE(p_key, '') = '' THEN
        RAISE EXCEPTION 'the ordering-site key must not be empty';
    END IF;
    SELECT s.value INTO v_old FROM dx_secret s WHERE s.name = 'order_site_key';
    IF v_old IS NOT DISTINCT FROM p_key THEN
        RETURN;
    END IF;
    IF v_old IS NOT NULL THEN
        UPDATE dx_pub_mst SET ord_pw = pgp_sym_encrypt(pgp_sym_decrypt(ord_pw, v_old), p_key)
         WHERE ord_pw IS NOT NULL;
    END IF;
    INSERT INTO dx_secret (name, value) VALUES ('order_site_key', p_key)
        ON CONFLICT (name) DO UPDATE SET value = EXCLUDED.value;
END;
$$;

-- Registers a publisher's partner as a representative partner of the group: a new code (the
-- group code and a five-digit serial) and the partner's columns. Refusals come back in ERR_MSG;
-- "OK" when the row was added.
CREATE OR REPLACE FUNCTION ba_cust_mst_ins(p_pub_code varchar, p_cust_code varchar, p_grp_code varchar,
                                           p_emp_no varchar, OUT err_msg varchar)
    LANGUAGE plpgsql VOLATILE
    SET search_path = public, pg_catalog, pg_temp
AS $$
DECLARE
    c      dx_cust_mst%ROWTYPE;
    v_last varchar;
    v_next numeric;
BEGIN
    IF p_grp_code IS DISTINCT FROM dx_session_grp_code() OR p_emp_no IS DISTINCT FROM dx_session_user_id()
       OR NOT pg_has_role(session_user, 'dx_staff', 'MEMBER') THEN
        err_msg := '대표거래처를 등록할 권한이 없습니다';
        RETURN;
    END IF;
    SELECT m.* INTO c FROM dx_cust_mst m JOIN dx_pub_mst p ON p.pub_code = m.pub_code
     WHERE m.pub_code = p_pub_code AND m.cust_code = p_cust_code AND p.grp_code = p_grp_code;
    IF NOT FOUND THEN
        err_msg := '거래처가 없습니다';
        RETURN;
    END IF;
    PERFORM dx_number_lock('ba_cust_mst', p_grp_code);
    IF EXISTS (SELECT 1 FROM ba_cust_mst b
                WHERE b.grp_code = p_grp_code AND b.cust_name = c.cust_name
                  AND b.tax_reg_num IS NOT DISTINCT FROM c.tax_reg_num) THEN
        err_msg := '이미 대표거래처로 등록된 거래처입니다';
        RETURN;
    END IF;
    SELECT max(b.cust_code) INTO v_last FROM ba_cust_mst b WHERE b.grp_code = p_grp_code;
    v_next := COALESCE(substr(v_last, 4, 5)::numeric, 0) + 1;
    IF v_next > 99999 THEN
        err_msg := '대표거래처 코드를 더 만들 수 없습니다';
        RETURN;
    END IF;
    INSERT INTO ba_cust_mst (grp_code, cust_code, cust_name, cust_name_alt, cust_type, cust_status, active_flag,
                             tax_reg_num, reg_num, rep_name, biz_type, biz_class, zip_code, address1, address2,
                             tel_num1, tel_num2, fax, hp_num, email, start_date, end_date, out_type, region,
                             course_no, deli_gubun, limit_amt, deposit_amt, sukum_date, close_date, daejo_date,
                             tax_yn, new_yn, convert_code, old_code, comments, cre_date, cre_emp, mod_date,
                             mod_emp, cust_grp, acco_numb, out_rate, zip_code2, addr2, direct_gb, bx_cust)
    VALUES (p_grp_code, p_grp_code || lpad(v_next::text, 5, '0'), c.cust_name, c.cust_name_alt, c.cust_type,
            c.cust_status, c.active_flag, c.tax_reg_num, c.reg_num, c.rep_name, c.biz_type, c.biz_class,
            c.zip_code, c.address1, c.address2, c.tel_num1, c.tel_num2, c.fax, c.hp_num, c.email,
            c.start_date, c.end_date, c.out_type, c.region, c.course_no, c.deli_gubun, c.limit_amt,
            c.deposit_amt, c.sukum_date, c.close_date, c.daejo_date, c.tax_yn, c.new_yn, c.convert_code,
            c.old_code, c.comments, LOCALTIMESTAMP(0), p_emp_no, LOCALTIMESTAMP(0), p_emp_no, c.cust_grp,
            c.acco_numb, c.out_rate, c.zip_code2, c.addr2, c.direct_gb, c.bx_cust);
    err_msg := 'OK';
END;
$$;

-- A publisher's users add partners and change most of a partner, but the previous code, the
-- link to the firm's partner list, the second distribution class and the return billing only the
-- logistics firm's staff set: a publisher user's new partner leaves them as the firm's defaults.
CREATE OR REPLACE FUNCTION dx_cust_mst_staff_cols_trg() RETURNS trigger
    LANGUAGE plpgsql
    SET search_path = public, pg_catalog, pg_temp
AS $$
BEGIN
    IF NOT pg_has_role(current_user, 'dx_publisher', 'MEMBER') OR pg_has_role(current_user, 'dx_staff', 'MEMBER') THEN
        RETURN NEW;
    END IF;
    IF TG_OP = 'INSERT' THEN
        IF COALESCE(NEW.old_code, '') <> '' OR COALESCE(NEW.bx_cust, '') <> ''
           OR COALESCE(NULLIF(NEW.direct_gb, ''), '1') <> '1' OR COALESCE(NULLIF(NEW.ret_req, ''), 'N') <> 'N' THEN
            RAISE EXCEPTION '기존코드, 볼탄거래처, 배본구분2, 반품청구는 물류센터에서만 입력할 수 있습니다'
                USING ERRCODE = 'insufficient_privilege';
        END IF;
    ELSIF (NEW.old_code, NEW.bx_cust, NEW.direct_gb, NEW.ret_req)
          IS DISTINCT FROM (OLD.old_code, OLD.bx_cust, OLD.direct_gb, OLD.ret_req) THEN
        RAISE EXCEPTION '기존코드, 볼탄거래처, 배본구분2, 반품청구는 물류센터에서만 수정할 수 있습니다'
            USING ERRCODE = 'insufficient_privilege';
    END IF;
    RETURN NEW;
END;
$$;

DROP TRIGGER IF EXISTS dx_cust_mst_staff_cols ON dx_cust_mst;
CREATE TRIGGER dx_cust_mst_staff_cols BEFORE INSERT OR UPDATE ON dx_cust_mst
    FOR EACH ROW EXECUTE FUNCTION dx_cust_mst_staff_cols_trg();

ALTER FUNCTION dx_session_grp_code() OWNER TO dx_owner;
ALTER FUNCTION dx_session_is_group_staff(varchar) OWNER TO dx_owner;
ALTER FUNCTION dx_pub_ord_pw(varchar) OWNER TO dx_owner;
ALTER FUNCTION dx_pub_ord_pw_set(varchar, varchar) OWNER TO dx_owner;
