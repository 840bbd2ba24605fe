-- Deletes the rows of a table whose key columns equal the values given; what the client and the
-- procedures that run as the caller delete with. A caller that holds DELETE on the table (the
-- administrator, the database tools) deletes as itself; a user, whose groups hold no table-wide
-- DELETE (with it a role may lock the whole table in any mode, which row policies do not stop),
-- deletes through dx_row_delete_checked.
CREATE OR REPLACE FUNCTION dx_row_delete(p_table varchar, p_keys varchar[], p_values varchar[])
    RETURNS integer
    LANGUAGE plpgsql
    SET search_path = public, pg_catalog, pg_temp
AS $$
DECLARE
    v_name name := lower(p_table);
    v_rel oid;
    v_where text := '';
    v_type text;
    v_count integer;
BEGIN
    SELECT c.oid INTO v_rel FROM pg_class c
     WHERE c.relnamespace = 'public'::regnamespace AND c.relkind IN ('r', 'p') AND c.relname = v_name;
    IF v_rel IS NULL OR NOT has_table_privilege(v_rel, 'DELETE') THEN
        RETURN dx_row_delete_checked(p_table, p_keys, p_values);
    END IF;
    IF COALESCE(cardinality(p_keys), 0) = 0 OR cardinality(p_keys) IS DISTINCT FROM cardinality(p_values) THEN
        RAISE EXCEPTION 'a delete names each key column once with its value' USING ERRCODE = 'invalid_parameter_value';
    END IF;
    FOR i IN 1 .. cardinality(p_keys) LOOP
        SELECT format_type(a.atttypid, NULL) INTO v_type FROM pg_attribute a
         WHERE a.attrelid = v_rel AND a.attname = lower(p_keys[i]) AND a.attnum > 0 AND NOT a.attisdropped;
        IF v_type IS NULL THEN
            RAISE EXCEPTION 'column % of table % does not exist', p_keys[i], p_table USING ERRCODE = 'undefined_column';
        END IF;
        v_where := v_where || CASE WHEN i > 1 THEN ' AND ' ELSE '' END
                   || format('%I = CAST($1[%s] AS %s)', lower(p_keys[i]), i, v_type);
    END LOOP;
    EXECUTE format('DELETE FROM %I WHERE %s', v_name, v_where) USING p_values;
    GET DIAGNOSTICS v_count = ROW_COUNT;
    RETURN v_count;
END;
$$;

-- A user's delete. The rows are those with the key values given that the row policies of the
-- table let the session's user both see and delete (the test the user's own DELETE would make),
-- so no other row is read or locked; only for a table the user's groups may delete from.
CREATE OR REPLACE FUNCTION dx_row_delete_checked(p_table varchar, p_keys varchar[], p_values varchar[])
    RETURNS integer
    LANGUAGE plpgsql SECURITY DEFINER
    SET search_path = public, pg_catalog, pg_temp
AS $$
DECLARE
    v_name name := lower(p_table);
    v_rel oid;
    v_rls boolean;
    v_where text := '';
    v_type text;
    v_deletes text;
    v_reads text;
    v_limits text;
    v_count integer;
    v_depth text;
BEGIN
    SELECT c.oid, c.relrowsecurity INTO v_rel, v_rls FROM pg_class c
     WHERE c.relnamespace = 'public'::regnamespace AND c.relkind IN ('r', 'p') AND c.relname = v_name;
    IF v_rel IS NULL
       OR NOT (EXISTS (SELECT 1 FROM dx_delete_right d
                        WHERE d.table_name = v_name AND pg_has_role(session_user, d.role_name, 'MEMBER'))
               OR has_table_privilege(session_user, v_rel, 'DELETE')) THEN
        RAISE EXCEPTION 'permission denied for table %', p_table USING ERRCODE = 'insufficient_privilege';
    END IF;
    IF COALESCE(cardinality(p_keys), 0) = 0 OR cardinality(p_keys) IS DISTINCT FROM cardinality(p_values) THEN
        RAISE EXCEPTION 'a delete names each key column once with its value' USING ERRCODE = 'invalid_parameter_value';
    END IF;
    FOR i IN 1 .. cardinality(p_keys) LOOP
        SELECT format_type(a.atttypid, NULL) INTO v_type FROM pg_attribute a
         WHERE a.attrelid = v_rel AND a.attname = lower(p_keys[i]) AND a.attnum > 0 AND NOT a.attisdropped;
        IF v_type IS NULL THEN
            RAISE EXCEPTION 'column % of table % does not exist', p_keys[i], p_table USING ERRCODE = 'undefined_column';
        END IF;
        -- As in the user's own DELETE ... WHERE, a key column is one the user may read.
        IF NOT has_column_privilege(session_user, v_rel, lower(p_keys[i]), 'SELECT') THEN
            RAISE EXCEPTION 'permission denied for table %', p_table USING ERRCODE = 'insufficient_privilege';
        END IF;
        v_where := v_where || format('%I = CAST($1[%s] AS %s) AND ', lower(p_keys[i]), i, v_type);
    END LOOP;
    IF v_rls THEN
        -- The session user's policies: any permissive one for the command lets a row through,
        -- every restrictive one must; a DELETE with a WHERE also needs the row to be readable.
        SELECT COALESCE(string_agg('(' || COALESCE(pg_get_expr(p.polqual, p.polrelid), 'false') || ')', ' OR ')
                            FILTER (WHERE p.polpermissive AND p.polcmd IN ('*', 'd')), 'false'),
               COALESCE(string_agg('(' || COALESCE(pg_get_expr(p.polqual, p.polrelid), 'false') || ')', ' OR ')
                            FILTER (WHERE p.polpermissive AND p.polcmd IN ('*', 'r')), 'false'),
               COALESCE(string_agg('(' || COALESCE(pg_get_expr(p.polqual, p.polrelid), 'true') || ')', ' AND ')
                            FILTER (WHERE NOT p.polpermissive AND p.polcmd IN ('*', 'd', 'r')), 'true')
          INTO v_deletes, v_reads, v_limits
          FROM pg_policy p
         WHERE p.polrelid = v_rel
           AND (p.polroles = '{0}'
                OR EXISTS (SELECT 1 FROM unnest(p.polroles) r WHERE pg_has_role(session_user, r, 'MEMBER')));
        v_where := v_where || format('(%s) AND (%s) AND (%s)', COALESCE(v_deletes, 'false'),
                                     COALESCE(v_reads, 'false'), COALESCE(v_limits, 'true'));
    ELSE
        v_where := v_where || 'true';
    END IF;
    -- The guard triggers check these rows as a user's own delete, though dx_owner deletes them.
    v_depth := current_setting('dx.row_delete_depth', true);
    PERFORM set_config('dx.row_delete_depth', (pg_trigger_depth() + 1)::text, true);
    EXECUTE format('DELETE FROM %I WHERE %s', v_name, v_where) USING p_values;
    GET DIAGNOSTICS v_count = ROW_COUNT;
    PERFORM set_config('dx.row_delete_depth', COALESCE(v_depth, ''), true);
    RETURN v_count;
END;
$$;

-- Whether a guard trigger sees the procedures' own write (they run as dx_owner and make their own
-- checks), and not a user's rows that dx_row_delete_checked deletes, which the guards check like the
-- user's own delete.
CREATE OR REPLACE FUNCTION dx_owner_write() RETURNS boolean
    LANGUAGE sql
    SET search_path = public, pg_catalog, pg_temp
AS $$
    SELECT current_user = 'dx_owner'
       AND current_setting('dx.row_delete_depth', true) IS DISTINCT FROM pg_trigger_depth()::text
$$;
