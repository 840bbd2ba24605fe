-- Value helpers of the lists, the inquiries and the document procedures.

-- The small value helpers below are called once a row by the lists and inquiries: they carry no
-- SET clause (a function with one is never inlined into the calling statement, and each call then
-- saves and restores the setting) and name the built-in functions by their schema instead.

-- VAT of a line whose unit price includes the tax: a tenth of the net, that is amount / 11,
-- rounded to a whole number.
CREATE OR REPLACE FUNCTION fn_vat_amt(p_price numeric, p_qty numeric, OUT result numeric)
    LANGUAGE sql IMMUTABLE
AS $$ SELECT pg_catalog.round(COALESCE(p_price, 0) * COALESCE(p_qty, 0) / 11) $$;

-- The partner's outbound rate for a book (0 when none is kept).
CREATE OR REPLACE FUNCTION fn_out_rate(p_pub_code varchar, p_cust_code varchar, p_good_code varchar)
    RETURNS numeric
    LANGUAGE sql STABLE
    SET search_path = public, pg_catalog, pg_temp
AS $$
    SELECT COALESCE((SELECT r.out_rate FROM dx_sale_rate r
                      WHERE r.pub_code = p_pub_code AND r.cust_code = p_cust_code AND r.good_code = p_good_code), 0)
$$;

-- "YYYYMMDD" written "YYYY.MM.DD".
CREATE OR REPLACE FUNCTION fn_day_add_dot(p_date varchar) RETURNS varchar
    LANGUAGE sql IMMUTABLE
AS $$ SELECT CASE WHEN pg_catalog.length(p_date) = 8
                  THEN pg_catalog.substr(p_date, 1, 4) || '.' || pg_catalog.substr(p_date, 5, 2) || '.'
                       || pg_catalog.substr(p_date, 7, 2)
                  -- A month "YYYYMM", and a business registration number of ten digits.
                  WHEN pg_catalog.length(p_date) = 6 THEN pg_catalog.substr(p_date, 1, 4) || '.' || pg_catalog.substr(p_date, 5, 2)
                  WHEN pg_catalog.length(p_date) = 10
                  THEN pg_catalog.substr(p_date, 1, 3) || '-' || pg_catalog.substr(p_date, 4, 2) || '-'
                       || pg_catalog.substr(p_date, 6, 5)
                  ELSE p_date END::varchar $$;

-- Halves to the even neighbour, as the client rounds a net unit price.
CREATE OR REPLACE FUNCTION dx_round_even(p numeric) RETURNS numeric
    LANGUAGE sql IMMUTABLE
AS $$
    SELECT CASE WHEN pg_catalog.abs(p - pg_catalog.trunc(p)) = 0.5
                THEN pg_catalog.trunc(p) + CASE WHEN pg_catalog.trunc(p) % 2 = 0 THEN 0 ELSE pg_catalog.sign(p) END
                ELSE pg_catalog.round(p) END
$$;

CREATE OR REPLACE FUNCTION dx_valid_ymd(p varchar) RETURNS boolean
    LANGUAGE plpgsql IMMUTABLE
    SET search_path = pg_catalog
AS $$
BEGIN
    IF p IS NULL OR p !~ '^[0-9]{8}$' THEN
        RETURN false;
    END IF;
    RETURN to_char(to_date(p, 'YYYYMMDD'), 'YYYYMMDD') = p;
EXCEPTION WHEN others THEN
    RETURN false;
END;
$$;

-- What the procedures answer for a line's copies, unit prices or amount that the tables refuse
-- (db/schema/0980_value_bounds.sql); NULL when all of them may be stored.
CREATE OR REPLACE FUNCTION dx_line_value_msg(p_qty numeric, p_price numeric, p_out_price numeric, p_amt numeric)
    RETURNS varchar
    LANGUAGE sql IMMUTABLE
AS $$
    SELECT CASE WHEN NOT dx_copies_ok(p_qty) THEN ' 부수를 확인하세요. '
                WHEN NOT (dx_price_ok(p_price) AND dx_price_ok(p_out_price)) THEN ' 단가를 확인하세요 '
                WHEN NOT dx_amount_ok(p_amt) THEN ' 금액을 확인하세요 ' END::varchar
$$;
