-- Code allocation of the per-publisher code lists, the stock check of a location's delete, and
-- the book view the set dialogs look books up in.

DO $$ BEGIN
    IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = 'dx_owner') THEN CREATE ROLE dx_owner NOLOGIN; END IF;
END $$;

GRANT SELECT ON dx_user, dx_pub_mst TO dx_owner;

-- The next code of a publisher's list: the highest numeric code plus one, zero-padded to the
-- width ("001" or "0001" for the first). NULL when the list's codes are used up (the next one
-- would need more digits). The lock is held until the caller's transaction ends, so a second
-- caller waits for the first one's insert and then reads past it: call it in the transaction that
-- inserts the code.
CREATE OR REPLACE FUNCTION fn_new_etc_code(p_pub_code varchar, p_type_code varchar, p_width integer)
    RETURNS varchar
    LANGUAGE plpgsql VOLATILE
    SET search_path = public, pg_catalog, pg_temp
AS $$
DECLARE
    v_next numeric;
BEGIN
    PERFORM dx_number_lock('dx_etc_mst', p_pub_code, p_type_code);
    SELECT COALESCE(max(e.etc_code::numeric), 0) + 1 INTO v_next
      FROM dx_etc_mst e
     WHERE e.pub_code = p_pub_code AND e.type_code = p_type_code AND e.etc_code ~ '^[0-9]+$';
    IF length(v_next::text) > p_width THEN
        RETURN NULL;
    END IF;
    RETURN lpad(v_next::text, p_width, '0');
END;
$$;

-- Whether any stock detail row, of any business group, names the location.
CREATE OR REPLACE FUNCTION fn_loc_in_stock(p_loc_code varchar) RETURNS integer
    LANGUAGE sql STABLE SECURITY DEFINER
    SET search_path = public, pg_catalog, pg_temp
AS $$
    SELECT CASE WHEN EXISTS (SELECT 1 FROM dx_stock_dtl s WHERE s.loc_code = p_loc_code) THEN 1 ELSE 0 END
$$;
ALTER FUNCTION fn_loc_in_stock(varchar) OWNER TO dx_owner;
GRANT SELECT ON dx_stock_dtl TO dx_owner;

-- The book view with stock columns. The stock model defines it with the real figures; until it
-- exists this stand-in shows the books with no stock at all. It is made only when no such view
-- exists, so the stock model's own definition always wins.
DO $$ BEGIN
    IF to_regclass('public.dx_good_mst_view') IS NULL THEN
        -- The stock model's column list, in its order, so that its CREATE OR REPLACE takes over.
        CREATE VIEW dx_good_mst_view WITH (security_invoker = true) AS
        SELECT g.good_code, g.bar_code, g.convert_code, g.book_name, p.pub_name, COALESCE(g.price, 0) AS price,
               g.bunch_num, 0::numeric AS qty_a, 0::numeric AS qty_b, 0::numeric AS qty_d,
               g.rele_loc, g.tax_yn, g.series_code, g.use_yn, p.grp_code, g.pub_code, g.author, g.change_num
          FROM dx_good_mst g JOIN dx_pub_mst p ON p.pub_code = g.pub_code;
        COMMENT ON VIEW dx_good_mst_view IS 'stand-in without stock figures; replaced by the stock model';
    END IF;
END $$;
