-- Every upgrade starts the rights over: nothing in the schema is granted to PUBLIC or to the
-- application's roles until the grant files that follow grant it again, so a right removed from
-- a grant file is removed from the database too. Row policies are dropped and made by the files
-- of their tables.
DO $$
DECLARE
    r record;
BEGIN
    FOR r IN SELECT c.oid::regclass AS t FROM pg_class c
              WHERE c.relnamespace = 'public'::regnamespace AND c.relkind IN ('r', 'v', 'm', 'p', 'S', 'f') LOOP
        EXECUTE format('REVOKE ALL ON %s FROM PUBLIC, dx_gate, dx_staff, dx_publisher, dx_admin, dx_owner, dx_role_owner',
                       r.t);
    END LOOP;
    FOR r IN SELECT p.oid::regprocedure AS f FROM pg_proc p
              WHERE p.pronamespace = 'public'::regnamespace AND p.prokind IN ('f', 'p') LOOP
        EXECUTE format('REVOKE ALL ON FUNCTION %s FROM PUBLIC, dx_gate, dx_staff, dx_publisher, dx_admin', r.f);
    END LOOP;
    -- No temporary objects: a temporary table or view is what a caller would put in front of ours.
    EXECUTE format('REVOKE TEMPORARY ON DATABASE %I FROM PUBLIC, dx_gate, dx_staff, dx_publisher, dx_admin',
                   current_database());
END $$;

-- Functions made from now on are not open to PUBLIC either.
ALTER DEFAULT PRIVILEGES IN SCHEMA public REVOKE EXECUTE ON FUNCTIONS FROM PUBLIC;
