-- Every upgrade starts the rights over: nothing in the schema is granted to PUBLIC or to the
-- application's roles until the grant files that follow grant it again, so a right removed from
-- a grant file is removed from the database too. Row policies likewise: every policy of the schema
-- is dropped here and the files of their tables make them again (all in the one transaction of
-- the upgrade, so no session ever sees a table without its policies).
DO $$
DECLARE
    r record;
BEGIN
    -- The roles' rights go, whoever holds them; an owner keeps its own.
    FOR r IN SELECT c.oid::regclass AS t, pg_get_userbyid(c.relowner) AS owner FROM pg_class c
              WHERE c.relnamespace = 'public'::regnamespace AND c.relkind IN ('r', 'v', 'm', 'p', 'S', 'f') LOOP
        EXECUTE format('REVOKE ALL ON %s FROM %s', r.t,
                       (SELECT string_agg(g, ', ') FROM unnest(ARRAY['PUBLIC', 'dx_staff', 'dx_publisher', 'dx_admin',
                                                                     'dx_owner', 'dx_role_owner']) g
                         WHERE g <> r.owner));
    END LOOP;
    FOR r IN SELECT pol.polname AS n, pol.polrelid::regclass AS t FROM pg_policy pol
               JOIN pg_class c ON c.oid = pol.polrelid
              WHERE c.relnamespace = 'public'::regnamespace LOOP
        EXECUTE format('DROP POLICY %I ON %s', r.n, r.t);
    END LOOP;
    FOR r IN SELECT p.oid::regprocedure AS f, pg_get_userbyid(p.proowner) AS owner FROM pg_proc p
              WHERE p.pronamespace IN (SELECT oid FROM pg_namespace
                                        WHERE nspname IN ('public', 'pkg_curr_stock', 'pkg_stock_qty', 'pkg_balance',
                                                         'pkg_chunggu'))
                AND p.prokind IN ('f', 'p', 'a')
                AND NOT EXISTS (SELECT 1 FROM pg_depend d
                                 WHERE d.classid = 'pg_proc'::regclass AND d.objid = p.oid AND d.deptype = 'e') LOOP
        EXECUTE format('REVOKE ALL ON FUNCTION %s FROM %s', r.f,
                       (SELECT string_agg(g, ', ') FROM unnest(ARRAY['PUBLIC', 'dx_staff', 'dx_publisher', 'dx_admin',
                                                                     'dx_owner', 'dx_role_owner']) g
                         WHERE g <> r.owner));
    END LOOP;
    -- No temporary objects: a temporary table or view is what a caller would put in front of ours.
    EXECUTE format('REVOKE TEMPORARY ON DATABASE %I FROM PUBLIC, dx_staff, dx_publisher, dx_admin',
                   current_database());
END $$;

-- Functions made from now on are not open to PUBLIC either.
ALTER DEFAULT PRIVILEGES IN SCHEMA public, pkg_curr_stock, pkg_stock_qty, pkg_balance, pkg_chunggu REVOKE EXECUTE ON FUNCTIONS FROM PUBLIC;
