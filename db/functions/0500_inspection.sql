-- Outbound inspection on the server: scans of one slip are written one at a time.

-- Every scan row and every change of one locks its slip's header row, so two stations scanning
-- the same slip take turns. Under that lock a new row gets the slip's next line number, and a row
-- is refused when the slip is inspected or cancelled, or when the copies scanned of a book at a
-- price would pass the copies ordered.
CREATE OR REPLACE FUNCTION dx_trx_cnf_guard_trg() RETURNS trigger
    LANGUAGE plpgsql
    SET search_path = public, pg_catalog, pg_temp
AS $$
DECLARE
    h record;
    ord numeric;
    scanned numeric;
    bname varchar;
BEGIN
    SELECT pub_code, end_yn, cancel_yn INTO h FROM dx_trx_hdr WHERE header_id = NEW.header_id FOR UPDATE;
    IF h.pub_code IS NULL OR h.cancel_yn = 'Y' THEN
        RAISE EXCEPTION ' 주문번호에 해당하는 데이타가 없습니다 ' USING ERRCODE = 'P0001';
    ELSIF h.end_yn = 'Y' THEN
        RAISE EXCEPTION ' 검수완료된 전표입니다.. 데이타를 수정할수 없습니다' USING ERRCODE = 'P0001';
    END IF;
    IF TG_OP = 'INSERT' THEN
        SELECT lpad((COALESCE(max(c.line_num), '0')::integer + 1)::text, 4, '0') INTO NEW.line_num
          FROM dx_trx_cnf c WHERE c.header_id = NEW.header_id;
    END IF;
    IF COALESCE(NEW.good_code, 'X') <> 'X' THEN
        IF NEW.qty IS NULL OR NEW.qty <= 0 OR NEW.qty <> trunc(NEW.qty) THEN
            RAISE EXCEPTION ' 변경 부수를 확인바랍니다.' USING ERRCODE = 'P0001';
        END IF;
        SELECT COALESCE(sum(d.qty), 0) INTO ord FROM dx_trx_dtl d
         WHERE d.header_id = NEW.header_id AND d.cancel_yn = 'N' AND d.good_code = NEW.good_code
           AND d.price = NEW.price;
        SELECT COALESCE(sum(c.qty), 0) INTO scanned FROM dx_trx_cnf c
         WHERE c.header_id = NEW.header_id AND c.good_code = NEW.good_code AND c.price = NEW.price
           AND (TG_OP = 'INSERT' OR c.line_num <> OLD.line_num);
        IF scanned + NEW.qty > ord THEN
            SELECT g.book_name INTO bname FROM dx_good_mst g WHERE g.pub_code = h.pub_code AND g.good_code = NEW.good_code;
            RAISE EXCEPTION '%', '도서명   : ' || COALESCE(bname, NEW.good_code) || ' 은 ' || repeat(chr(13), 2)
                    || '주문부수 : ' || ord || ' 개 ' || repeat(chr(13), 2)
                    || '검수부수 : ' || scanned || ' 개 ' || repeat(chr(13), 2)
                    || '추가부수 : ' || NEW.qty || ' 개 ' || repeat(chr(13), 2)
                    || '검수부수가 주문부수를 초과할수 없습니다'
                USING ERRCODE = 'P0001';
        END IF;
    END IF;
    RETURN NEW;
END;
$$;

DROP TRIGGER IF EXISTS dx_trx_cnf_guard ON dx_trx_cnf;
CREATE TRIGGER dx_trx_cnf_guard BEFORE INSERT OR UPDATE ON dx_trx_cnf
    FOR EACH ROW EXECUTE FUNCTION dx_trx_cnf_guard_trg();
