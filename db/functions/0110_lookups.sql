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

-- The code of a class named in a customer's order file: the text may be the code itself, the
-- class's name, or the start of exactly one name ("위탁" for "위탁출고"). NULL when it names none.
CREATE OR REPLACE FUNCTION dx_link_class(p_type varchar, p_text varchar) RETURNS varchar
    LANGUAGE sql STABLE
    SET search_path = public, pg_catalog, pg_temp
AS $$
    SELECT COALESCE(
        (SELECT l.lookup_code FROM dx_lookups l WHERE l.type_code = p_type AND l.lookup_code = btrim(p_text)),
        (SELECT min(l.lookup_code) FROM dx_lookups l
          WHERE l.type_code = p_type AND l.use_yn = 'Y' AND l.lookup_name = btrim(p_text)
         HAVING count(*) = 1),
        (SELECT min(l.lookup_code) FROM dx_lookups l
          WHERE l.type_code = p_type AND l.use_yn = 'Y' AND btrim(p_text) <> ''
            AND starts_with(l.lookup_name, btrim(p_text))
         HAVING count(*) = 1))
$$;
