-- No user can lock a table others work on. PostgreSQL lets a role that holds UPDATE, DELETE or
-- TRUNCATE on a whole table take any lock on it (LOCK TABLE ... IN ACCESS EXCLUSIVE MODE), and row
-- policies do not apply to a lock. So, after every other grant file, the users' groups keep none of
-- those table-wide rights:
--   UPDATE becomes UPDATE on each column of the table (the same columns, so the same writes, and
--     SELECT ... FOR UPDATE keeps working), which allows no lock above ROW EXCLUSIVE;
--   DELETE becomes a row of dx_delete_right: the group deletes through dx_row_delete_checked, which
--     deletes only the rows the group's policies let it see and delete;
--   TRUNCATE is not given at all.
-- The administrator keeps the rights the files give it (db/PRIVILEGES.md).
DELETE FROM dx_delete_right;
DO $$
DECLARE
    r record;
    v_cols text;
BEGIN
    FOR r IN SELECT c.oid::regclass AS t, c.relname, g.rolname AS grantee, a.privilege_type AS right_name
               FROM pg_class c
              CROSS JOIN LATERAL aclexplode(c.relacl) a
               JOIN pg_roles g ON g.oid = a.grantee
              WHERE c.relnamespace = 'public'::regnamespace AND c.relkind IN ('r', 'p', 'v', 'm', 'f')
                AND g.rolname IN ('dx_staff', 'dx_publisher')
                AND a.privilege_type IN ('UPDATE', 'DELETE', 'TRUNCATE')
              ORDER BY c.relname, g.rolname, a.privilege_type LOOP
        EXECUTE format('REVOKE %s ON %s FROM %I', r.right_name, r.t, r.grantee);
        IF r.right_name = 'UPDATE' THEN
            SELECT string_agg(quote_ident(attname), ', ' ORDER BY attnum) INTO v_cols
              FROM pg_attribute WHERE attrelid = r.t AND attnum > 0 AND NOT attisdropped;
            EXECUTE format('GRANT UPDATE (%s) ON %s TO %I', v_cols, r.t, r.grantee);
        ELSIF r.right_name = 'DELETE' THEN
            INSERT INTO dx_delete_right (table_name, role_name) VALUES (r.relname, r.grantee);
        END IF;
    END LOOP;
    -- What dx_row_delete, as its owner, needs on those tables: to read and delete every row (the
    -- function itself applies the caller's policies).
    FOR r IN SELECT DISTINCT d.table_name FROM dx_delete_right d LOOP
        EXECUTE format('GRANT SELECT, DELETE ON %I TO dx_owner', r.table_name);
        EXECUTE format('DROP POLICY IF EXISTS dx_owner_row_delete ON %I', r.table_name);
        EXECUTE format('DROP POLICY IF EXISTS dx_owner_row_read ON %I', r.table_name);
        EXECUTE format('CREATE POLICY dx_owner_row_delete ON %I FOR DELETE TO dx_owner USING (true)', r.table_name);
        EXECUTE format('CREATE POLICY dx_owner_row_read ON %I FOR SELECT TO dx_owner USING (true)', r.table_name);
    END LOOP;
END $$;

ALTER TABLE dx_delete_right ENABLE ROW LEVEL SECURITY;
GRANT SELECT ON dx_delete_right TO dx_owner;
CREATE POLICY dx_delete_right_owner ON dx_delete_right FOR SELECT TO dx_owner USING (true);

ALTER FUNCTION dx_row_delete_checked(varchar, varchar[], varchar[]) OWNER TO dx_owner;
REVOKE ALL ON FUNCTION dx_row_delete(varchar, varchar[], varchar[]),
    dx_row_delete_checked(varchar, varchar[], varchar[]) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION dx_row_delete(varchar, varchar[], varchar[]),
    dx_row_delete_checked(varchar, varchar[], varchar[]) TO dx_staff, dx_publisher, dx_admin;
REVOKE ALL ON FUNCTION dx_owner_write() FROM PUBLIC;
GRANT EXECUTE ON FUNCTION dx_owner_write() TO dx_staff, dx_publisher, dx_admin, dx_owner;
