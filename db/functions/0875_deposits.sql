-- The publishers' deposits: their numbering and the guard on users' writes.

-- The next deposit number of a publisher and date: the highest so far, deleted deposits
-- included, plus one, four digits. The lock is held until the caller's transaction ends: call it
-- in the transaction that inserts the deposit.
CREATE OR REPLACE FUNCTION fn_new_pay_num(p_pub_code varchar, p_pay_date varchar) RETURNS varchar
    LANGUAGE plpgsql VOLATILE SECURITY DEFINER
    SET search_path = public, pg_catalog, pg_temp
AS $$
DECLARE
    top integer;
BEGIN
    IF NOT (dx_session_is_group_staff(p_pub_code) OR pg_has_role(session_user, 'dx_admin', 'MEMBER')) THEN
        RAISE EXCEPTION ' 해당 출판사의 자료를 처리할 권한이 없습니다. ' USING ERRCODE = 'insufficient_privilege';
    END IF;
    IF NOT dx_valid_ymd(p_pay_date) THEN
        RAISE EXCEPTION ' 입금일자를 확인하세요.!! ' USING ERRCODE = 'invalid_parameter_value';
    END IF;
    PERFORM pg_advisory_xact_lock(dx_lock_codes(21, ARRAY[p_pub_code, p_pay_date], ARRAY[6, 8]));
    SELECT COALESCE(max(p.pay_num::integer), 0) INTO top FROM dx_payment_tbl p
     WHERE p.pub_code = p_pub_code AND p.pay_date = p_pay_date;
    IF top >= 9999 THEN
        RAISE EXCEPTION 'duplicate key value: no deposit number left for %', p_pay_date USING ERRCODE = 'unique_violation';
    END IF;
    RETURN lpad((top + 1)::text, 4, '0');
END;
$$;
ALTER FUNCTION fn_new_pay_num(varchar, varchar) OWNER TO dx_owner;

-- Deposits written by users: the number is the server's (drawn here when the row brings none)
-- and the key never changes; a deleted deposit stays deleted.
CREATE OR REPLACE FUNCTION dx_payment_guard_trg() RETURNS trigger
    LANGUAGE plpgsql
    SET search_path = public, pg_catalog, pg_temp
AS $$
BEGIN
    IF dx_owner_write() OR COALESCE((SELECT r.rolsuper FROM pg_roles r WHERE r.rolname = current_user), false) THEN
        RETURN NEW;
    END IF;
    IF TG_OP = 'INSERT' THEN
        IF NEW.pay_num IS NULL THEN
            NEW.pay_num := fn_new_pay_num(NEW.pub_code, NEW.pay_date);
        ELSIF NEW.pay_num IS DISTINCT FROM fn_new_pay_num(NEW.pub_code, NEW.pay_date) THEN
            RAISE EXCEPTION ' 입금번호는 서버가 정합니다 (%) ', NEW.pay_num USING ERRCODE = 'unique_violation';
        END IF;
        IF NEW.cancel_yn IS DISTINCT FROM 'N' THEN
            RAISE EXCEPTION ' 삭제된 입금은 등록할 수 없습니다 ' USING ERRCODE = 'check_violation';
        END IF;
        NEW.cre_emp := dx_session_user_id();
        NEW.cre_date := LOCALTIMESTAMP(0);
    ELSE
        IF (NEW.pub_code, NEW.pay_date, NEW.pay_num) IS DISTINCT FROM (OLD.pub_code, OLD.pay_date, OLD.pay_num) THEN
            RAISE EXCEPTION ' 입금의 출판사, 일자와 번호는 바꿀 수 없습니다 ' USING ERRCODE = 'check_violation';
        END IF;
        IF OLD.cancel_yn = 'Y' AND NEW.cancel_yn IS DISTINCT FROM 'Y' THEN
            RAISE EXCEPTION ' 삭제된 입금은 되살릴 수 없습니다 ' USING ERRCODE = 'check_violation';
        END IF;
        NEW.cre_emp := OLD.cre_emp;
        NEW.cre_date := OLD.cre_date;
    END IF;
    NEW.mod_emp := dx_session_user_id();
    NEW.mod_date := LOCALTIMESTAMP(0);
    RETURN NEW;
END;
$$;

CREATE OR REPLACE TRIGGER dx_payment_guard BEFORE INSERT OR UPDATE ON dx_payment_tbl
    FOR EACH ROW EXECUTE FUNCTION dx_payment_guard_trg();
