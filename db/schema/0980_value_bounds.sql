-- What the copies, prices, amounts, dates and conversion factors of the stored rows may be, kept
-- by the tables themselves, so that every writer, procedure or plain statement alike, is refused
-- a value that is no number or no day:
--   copies of a document line, an inspection scan or a count entry: whole, at most 9,999,999 either
--     way (negative copies stay where a document or an adjustment writes them);
--   copies of the stock ledger and the balances: at most 999,999,999,999 either way (they follow
--     the lines; a fraction an older line brought can still be reversed);
--   prices: at most 999,999,999 either way; amounts: at most 999,999,999,999,999 either way;
--   dates "YYYYMMDD": a day of the calendar (an optional date may also be empty);
--   a book's conversion factor: none, 0 (both count as 1) or above 0 up to 9,999.
-- Not a number (NaN) and the infinities are beyond every bound. A refused row fails with the
-- message the screens give for that field (SQLSTATE 23514), so a plain write shows it too.
--
-- The checks are plain SQL that folds into the table's constraint (no call a row); only a refusal
-- calls the function that raises. Rows written before them are not checked here (NOT VALID): every
-- upgrade validates each check that no stored row breaks (db/functions/0990_value_bounds.sql);
-- where one does, the upgrade warns and the rows stay as they are (a guessed correction would
-- change figures nobody typed), and a new or changed row is checked all the same.

CREATE OR REPLACE FUNCTION dx_value_refused(p_msg varchar, p_value text) RETURNS boolean
    LANGUAGE plpgsql IMMUTABLE
    SET search_path = pg_catalog
AS $$
BEGIN
    RAISE EXCEPTION '%', p_msg USING ERRCODE = 'check_violation', DETAIL = COALESCE(p_value, '');
END;
$$;

CREATE OR REPLACE FUNCTION dx_copies_ok(p numeric) RETURNS boolean
    LANGUAGE sql IMMUTABLE
AS $$ SELECT p IS NULL OR (pg_catalog.abs(p) <= 9999999 AND p = pg_catalog.trunc(p)) $$;

CREATE OR REPLACE FUNCTION dx_stock_qty_ok(p numeric) RETURNS boolean
    LANGUAGE sql IMMUTABLE
AS $$ SELECT p IS NULL OR pg_catalog.abs(p) <= 999999999999 $$;

CREATE OR REPLACE FUNCTION dx_price_ok(p numeric) RETURNS boolean
    LANGUAGE sql IMMUTABLE
AS $$ SELECT p IS NULL OR pg_catalog.abs(p) <= 999999999 $$;

CREATE OR REPLACE FUNCTION dx_amount_ok(p numeric) RETURNS boolean
    LANGUAGE sql IMMUTABLE
AS $$ SELECT p IS NULL OR pg_catalog.abs(p) <= 999999999999999 $$;

CREATE OR REPLACE FUNCTION dx_factor_ok(p numeric) RETURNS boolean
    LANGUAGE sql IMMUTABLE
AS $$ SELECT p IS NULL OR p = 0 OR (p > 0 AND p <= 9999) $$;

-- A day of the calendar as "YYYYMMDD" (years 1000 to 9999); NULL passes (NOT NULL says more).
CREATE OR REPLACE FUNCTION dx_ymd_ok(p varchar) RETURNS boolean
    LANGUAGE sql IMMUTABLE
AS $$
    SELECT CASE WHEN p IS NULL THEN true
                WHEN p !~ '^[1-9][0-9]{3}(0[1-9]|1[0-2])(0[1-9]|[12][0-9]|3[01])$' THEN false
                ELSE pg_catalog.substr(p, 7, 2)::integer
                     <= CASE WHEN pg_catalog.substr(p, 5, 2) IN ('04', '06', '09', '11') THEN 30
                             WHEN pg_catalog.substr(p, 5, 2) <> '02' THEN 31
                             WHEN pg_catalog.substr(p, 1, 4)::integer % 400 = 0 THEN 29
                             WHEN pg_catalog.substr(p, 1, 4)::integer % 100 = 0 THEN 28
                             WHEN pg_catalog.substr(p, 1, 4)::integer % 4 = 0 THEN 29
                             ELSE 28 END
           END
$$;

-- The checks the constraints name: true, or the refusal with the field's message.
CREATE OR REPLACE FUNCTION dx_copies_ck(p numeric, p_msg varchar) RETURNS boolean
    LANGUAGE sql IMMUTABLE
AS $$ SELECT CASE WHEN dx_copies_ok(p) THEN true ELSE dx_value_refused(p_msg, p::text) END $$;

CREATE OR REPLACE FUNCTION dx_stock_qty_ck(p numeric) RETURNS boolean
    LANGUAGE sql IMMUTABLE
AS $$ SELECT CASE WHEN dx_stock_qty_ok(p) THEN true ELSE dx_value_refused(' 재고수량을 확인하세요 ', p::text) END $$;

CREATE OR REPLACE FUNCTION dx_price_ck(p numeric, p_msg varchar) RETURNS boolean
    LANGUAGE sql IMMUTABLE
AS $$ SELECT CASE WHEN dx_price_ok(p) THEN true ELSE dx_value_refused(p_msg, p::text) END $$;

CREATE OR REPLACE FUNCTION dx_amount_ck(p numeric, p_msg varchar) RETURNS boolean
    LANGUAGE sql IMMUTABLE
AS $$ SELECT CASE WHEN dx_amount_ok(p) THEN true ELSE dx_value_refused(p_msg, p::text) END $$;

CREATE OR REPLACE FUNCTION dx_factor_ck(p numeric) RETURNS boolean
    LANGUAGE sql IMMUTABLE
AS $$ SELECT CASE WHEN dx_factor_ok(p) THEN true ELSE dx_value_refused(' 환산수량을 확인하세요 ', p::text) END $$;

-- p_blank: an empty date (blanks only) is no date and passes.
CREATE OR REPLACE FUNCTION dx_ymd_ck(p varchar, p_blank boolean, p_msg varchar) RETURNS boolean
    LANGUAGE sql IMMUTABLE
AS $$
    SELECT CASE WHEN dx_ymd_ok(p) OR (p_blank AND pg_catalog.btrim(p) = '') THEN true
                ELSE dx_value_refused(p_msg, p) END
$$;

-- The checks, one constraint per table and kind, each named <table>_<kind>_value_ck.
DO $$
DECLARE
    c record;
BEGIN
    FOR c IN
        SELECT * FROM (VALUES
            -- Document lines and the inspection scans.
            ('dx_trx_dtl', 'copies', 'dx_copies_ck(qty, '' 부수를 확인하세요. '')'),
            ('dx_trx_dtl', 'money', 'dx_price_ck(price, '' 단가를 확인하세요 '') AND dx_price_ck(out_price, '' 단가를 확인하세요 '')
                                     AND dx_amount_ck(amt, '' 금액을 확인하세요 '') AND dx_amount_ck(tax_amt, '' 금액을 확인하세요 '')'),
            ('po_rcv_trx', 'copies', 'dx_copies_ck(qty, '' 부수를 확인하세요. '')'),
            ('po_rcv_trx', 'money', 'dx_price_ck(price, '' 단가를 확인하세요 '') AND dx_amount_ck(amt, '' 금액을 확인하세요 '')
                                     AND dx_amount_ck(tax_amt, '' 금액을 확인하세요 '')'),
            ('dx_ret_dtl', 'copies', 'dx_copies_ck(qty, '' 부수를 확인하세요. '')'),
            ('dx_ret_dtl', 'money', 'dx_price_ck(price, '' 단가를 확인하세요 '') AND dx_price_ck(out_price, '' 단가를 확인하세요 '')
                                     AND dx_amount_ck(amt, '' 금액을 확인하세요 '') AND dx_amount_ck(tax_amt, '' 금액을 확인하세요 '')'),
            ('dx_move_dtl', 'copies', 'dx_copies_ck(qty, '' 부수를 확인하세요. '')'),
            ('dx_move_dtl', 'money', 'dx_price_ck(price, '' 단가를 확인하세요 '') AND dx_amount_ck(amt, '' 금액을 확인하세요 '')'),
            ('dx_pyegi_dtl', 'copies', 'dx_copies_ck(qty, '' 부수를 확인하세요. '')'),
            ('dx_pyegi_dtl', 'money', 'dx_price_ck(price, '' 단가를 확인하세요 '') AND dx_amount_ck(amt, '' 금액을 확인하세요 '')'),
            ('dx_rapp_dtl', 'copies', 'dx_copies_ck(qty, '' 부수를 확인하세요. '')'),
            ('dx_rapp_dtl', 'money', 'dx_price_ck(price, '' 단가를 확인하세요 '') AND dx_amount_ck(amt, '' 금액을 확인하세요 '')'),
            ('dx_trx_cnf', 'copies', 'dx_copies_ck(qty, '' 부수를 확인하세요. '')'),
            ('dx_trx_cnf', 'money', 'dx_price_ck(price, '' 단가를 확인하세요 '')'),
            -- Document dates (the guards check the key dates of a new document; a distribution or
            -- receipt date is changed later; a finished outbound slip's RCV_DATE names who finished it).
            ('dx_trx_hdr', 'dates', 'dx_ymd_ck(trx_date, false, '' 일자를 확인하세요. '')
                                     AND dx_ymd_ck(inv_date, true, '' 배본일자를 확인하세요'')'),
            ('dx_ret_hdr', 'dates', 'dx_ymd_ck(ret_date, false, '' 일자를 확인하세요. '')
                                     AND dx_ymd_ck(inv_date, true, '' 명세서일자를 확인하세요.!!'')
                                     AND dx_ymd_ck(rcv_date, true, '' 인수일자를 확인하세요.!!'')'),
            ('po_rcv_hdr', 'dates', 'dx_ymd_ck(trx_date, false, '' 일자를 확인하세요. '')'),
            ('dx_move_hdr', 'dates', 'dx_ymd_ck(mov_date, false, '' 일자를 확인하세요. '')'),
            ('dx_pyegi_hdr', 'dates', 'dx_ymd_ck(mov_date, false, '' 일자를 확인하세요. '')'),
            ('dx_rapp_hdr', 'dates', 'dx_ymd_ck(trx_date, false, '' 일자를 확인하세요. '')'),
            -- The stock ledger and the balances.
            ('dx_stock_io', 'copies', 'dx_stock_qty_ck(qty)'),
            ('dx_stock_io', 'money', 'dx_price_ck(price, '' 단가를 확인하세요 '') AND dx_amount_ck(amt, '' 금액을 확인하세요 '')'),
            ('dx_stock_bal', 'copies', 'dx_stock_qty_ck(qty_a) AND dx_stock_qty_ck(qty_b) AND dx_stock_qty_ck(qty_c)
                                        AND dx_stock_qty_ck(qty_d)'),
            ('dx_stock_bal', 'money', 'dx_price_ck(price, '' 단가를 확인하세요 '')'),
            -- Receivable entries, opening balances and the deposits of the bills.
            ('ar_coll_tbl', 'money', 'dx_amount_ck(coll_amt, '' 수금금액을 확인하세요.!!'')'),
            ('ar_coll_tbl', 'dates', 'dx_ymd_ck(coll_date, false, '' 일자를 확인하세요. '')
                                      AND dx_ymd_ck(issue_date, true, '' 발행일자를 확인하세요.!!'')
                                      AND dx_ymd_ck(maturity_date, true, '' 만기일자를 확인하세요.!!'')'),
            ('ar_pay_ctrl', 'money', 'dx_amount_ck(ctrl_amt, '' 조정금액을 확인하세요.!!'')'),
            ('ar_pay_ctrl', 'dates', 'dx_ymd_ck(ctrl_date, false, '' 일자를 확인하세요. '')'),
            ('ar_con_trx', 'dates', 'dx_ymd_ck(cont_date, false, '' 일자를 확인하세요. '')'),
            ('io_close_cust', 'money', 'dx_amount_ck(prev_left, '' 금액을 확인하세요 '') AND dx_amount_ck(sale_amut, '' 금액을 확인하세요 '')
                                        AND dx_amount_ck(retu_amut, '' 금액을 확인하세요 '') AND dx_amount_ck(coll_amut, '' 금액을 확인하세요 '')
                                        AND dx_amount_ck(ctrl_amut, '' 금액을 확인하세요 '') AND dx_amount_ck(curr_left, '' 금액을 확인하세요 '')'),
            ('dx_payment_tbl', 'money', 'dx_amount_ck(pay_amt, '' 입금금액을 확인하세요.!!'')'),
            -- Count entries and the stock-taking dates.
            ('silsa_stock_invent', 'copies', 'dx_copies_ck(a_qty, '' 부수를 확인하세요. '') AND dx_copies_ck(b_qty, '' 부수를 확인하세요. '')'),
            ('silsa_stock_invent', 'money', 'dx_price_ck(price, '' 단가를 확인하세요 '')'),
            ('silsa_stock_invent', 'dates', 'dx_ymd_ck(trx_date, false, '' 실사일자를 확인하세요 '')'),
            ('silsa_stock_version', 'dates', 'dx_ymd_ck(trx_date, false, '' 실사일자를 확인하세요 '')'),
            -- Books.
            ('dx_good_mst', 'copies', 'dx_factor_ck(change_num) AND dx_copies_ck(bunch_num, '' 속당부수를 확인하세요.!!'')
                                       AND dx_copies_ck(safe_num, '' 부수를 확인하세요. '')'),
            ('dx_good_mst', 'money', 'dx_price_ck(price, '' 정가를 확인하세요.!!'') AND dx_price_ck(pre_price, '' 정가를 확인하세요.!!'')'),
            ('dx_good_mst', 'dates', 'dx_ymd_ck(publish_date, true, '' 발행일자를 확인하세요.!!'')
                                      AND dx_ymd_ck(new_date, true, '' 일자를 확인하세요. '')')
        ) AS v(tbl, kind, expr)
    LOOP
        EXECUTE format('ALTER TABLE %I ADD CONSTRAINT %I CHECK (%s) NOT VALID',
                       c.tbl, c.tbl || '_' || c.kind || '_value_ck', c.expr);
    END LOOP;
END $$;
