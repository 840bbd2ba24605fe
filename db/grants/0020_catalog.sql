-- Rights on the system's own functions that the application does not use or hands out itself.
--
-- Advisory locks: nobody but the procedures' owner takes one. The numbering locks are taken by
-- the procedures (and dx_number_lock) after their access checks, so no user can hold a lock of
-- another publisher's or group's numbering, whatever keys it guesses.
--
-- Large objects: the system keeps files in dx_file_chunk; nobody creates, opens or writes a
-- large object.
DO $$
DECLARE
    r record;
BEGIN
    FOR r IN SELECT p.oid::regprocedure AS fn FROM pg_proc p
              WHERE p.pronamespace = 'pg_catalog'::regnamespace
                AND (p.proname ~ '^pg_(try_)?advisory_' OR p.proname ~ '^lo_' OR p.proname IN ('loread', 'lowrite')) LOOP
        EXECUTE format('REVOKE ALL ON FUNCTION %s FROM PUBLIC', r.fn);
    END LOOP;
END $$;
GRANT EXECUTE ON FUNCTION pg_catalog.pg_advisory_xact_lock(bigint), pg_catalog.pg_advisory_xact_lock(integer, integer),
    pg_catalog.pg_advisory_xact_lock_shared(bigint), pg_catalog.pg_advisory_xact_lock_shared(integer, integer),
    pg_catalog.pg_try_advisory_xact_lock(integer, integer), pg_catalog.pg_try_advisory_xact_lock(bigint),
    pg_catalog.pg_try_advisory_xact_lock_shared(integer, integer), pg_catalog.pg_try_advisory_xact_lock_shared(bigint)
    TO dx_owner;

GRANT EXECUTE ON FUNCTION dx_number_lock(varchar, varchar, varchar) TO dx_staff, dx_publisher, dx_admin;
