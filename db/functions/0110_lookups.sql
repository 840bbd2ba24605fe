-- Name of a common code. Form '2' gives the name; form '1' the "code:name" text that the code
-- combo boxes show. An unknown code gives NULL.
CREATE OR REPLACE FUNCTION fn_lookup_name(p_type varchar, p_code varchar, p_form varchar) RETURNS varchar
    LANGUAGE sql STABLE
    SET search_path = public, pg_catalog, pg_temp
AS $$
    SELECT CASE WHEN p_form = '1' THEN l.lookup_code || ':' || l.lookup_name ELSE l.lookup_name END
      FROM dx_lookups l
     WHERE l.type_code = p_type AND l.lookup_code = p_code
$$;
