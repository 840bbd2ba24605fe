-- The value checks of the tables (db/schema/0980_value_bounds.sql) came without looking at the rows
-- already stored. Each upgrade validates the ones not yet validated; one that a stored row breaks
-- stays as it is, with a warning that names the table and the first refusal, until the rows are
-- corrected (new and changed rows are checked all the same).
DO $$
DECLARE
    c record;
    val text;
BEGIN
    FOR c IN SELECT k.conrelid::regclass AS tbl, k.conname
               FROM pg_constraint k
              WHERE k.contype = 'c' AND NOT k.convalidated AND k.conname LIKE '%\_value\_ck'
                AND k.connamespace = 'public'::regnamespace
              ORDER BY 1, 2 LOOP
        BEGIN
            EXECUTE format('ALTER TABLE %s VALIDATE CONSTRAINT %I', c.tbl, c.conname);
        EXCEPTION WHEN check_violation THEN
            GET STACKED DIAGNOSTICS val = PG_EXCEPTION_DETAIL;
            RAISE WARNING 'rows of % break the check % (first: "%" %); they are kept as they are, and new and changed rows are checked',
                c.tbl, c.conname, btrim(SQLERRM), val;
        END;
    END LOOP;
END $$;
