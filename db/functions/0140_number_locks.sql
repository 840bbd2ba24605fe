-- The locks under which codes and numbers are drawn. Nobody but the procedures' owner may take an
-- advisory lock (db/grants/0020_catalog.sql), so a lock of another publisher's or group's
-- numbering is never held by anyone who may not draw those numbers; the functions that draw codes
-- as their caller take theirs here, after the same check.
--
-- p_space names what is numbered, p_scope whose numbers they are (a publisher code for books,
-- partners and code lists; a group code for the group-wide masters; nothing for the
-- administrator's menus and groups), p_sub what within the scope (a code list's type, a menu
-- level). The key is exact (db/functions/0135_lock_keys.sql): the space's own number, the scope as
-- its six- or three-digit code and the code list by its place in the fixed list of lists, so no
-- text names another scope's lock. The lock is held until the caller's transaction ends. Only a role that may add rows to
-- the table draws its numbers: a publisher's users, who only read the group-wide masters, cannot
-- hold the locks under which staff add publishers or representative partners.
CREATE OR REPLACE FUNCTION dx_number_lock(p_space varchar, p_scope varchar, p_sub varchar DEFAULT NULL)
    RETURNS void
    LANGUAGE plpgsql VOLATILE SECURITY DEFINER
    SET search_path = public, pg_catalog, pg_temp
AS $$
DECLARE
    admin boolean := pg_has_role(session_user, 'dx_admin', 'MEMBER')
                     OR COALESCE((SELECT r.rolsuper FROM pg_roles r WHERE r.rolname = session_user), false);
    allowed boolean;
    lists constant text[] := ARRAY['BOOK_CLASS', 'BOOK_SERIES', 'NEW_BOOK', 'CUST_GRP', 'SET_BOOK'];
    spaces constant text[] := ARRAY['dx_good_mst', 'dx_cust_mst', 'dx_etc_mst', 'dx_pub_mst', 'ba_cust_mst',
                                    'dx_cust_grp', 'dx_bind_mst', 'dx_menu_mst', 'mobile_menu_mst', 'dx_pub_grp'];
    sub text;
BEGIN
    allowed := CASE
        WHEN p_space IN ('dx_good_mst', 'dx_cust_mst', 'dx_etc_mst') THEN
            admin OR (p_scope IS NOT NULL AND dx_doc_access_msg(p_scope, NULL, NULL) IS NULL)
        WHEN p_space IN ('dx_pub_mst', 'ba_cust_mst', 'dx_cust_grp', 'dx_bind_mst') THEN
            admin OR (p_scope IS NOT NULL AND p_scope = dx_session_grp_code())
        WHEN p_space IN ('dx_menu_mst', 'mobile_menu_mst', 'dx_pub_grp') THEN admin
        ELSE false
    END;
    IF allowed AND NOT admin THEN
        allowed := has_any_column_privilege(session_user, p_space, 'INSERT');
    END IF;
    IF NOT allowed THEN
        RAISE EXCEPTION ' 해당 자료를 처리할 권한이 없습니다. ' USING ERRCODE = 'insufficient_privilege';
    END IF;
    -- What is numbered within the scope: a code list by its place in the list, a menu level as
    -- its digit, nothing else.
    sub := CASE
        WHEN p_space = 'dx_etc_mst' THEN array_position(lists, p_sub)::text
        WHEN p_space IN ('dx_menu_mst', 'mobile_menu_mst') AND p_sub ~ '^[1-9]$' THEN p_sub
        WHEN p_sub IS NULL AND p_space NOT IN ('dx_etc_mst', 'dx_menu_mst', 'mobile_menu_mst') THEN ''
    END;
    IF sub IS NULL THEN
        RAISE EXCEPTION ' 코드를 만들 자료의 종류가 올바르지 않습니다. ' USING ERRCODE = 'invalid_parameter_value';
    END IF;
    PERFORM pg_advisory_xact_lock(dx_lock_codes(array_position(spaces, p_space::text),
                                                ARRAY[COALESCE(p_scope, ''), sub],
                                                ARRAY[CASE WHEN p_scope IS NULL THEN 0
                                                           WHEN p_space IN ('dx_good_mst', 'dx_cust_mst', 'dx_etc_mst') THEN 6
                                                           ELSE 3 END,
                                                      length(sub)]));
END;
$$;
ALTER FUNCTION dx_number_lock(varchar, varchar, varchar) OWNER TO dx_owner;
