-- Publishers and trading partners. Staff of the logistics firm keep the publishers and partners
-- of their own business group; a publisher's users read and change only their own publisher's
-- row and partners, and add partners to it. The ordering-site password is read and set only
-- through dx_pub_ord_pw and dx_pub_ord_pw_set.

-- What the owner of those functions needs.
GRANT SELECT ON dx_user TO dx_owner;
GRANT SELECT, UPDATE (ord_pw) ON dx_pub_mst TO dx_owner;
GRANT EXECUTE ON FUNCTION dx_session_user_id(), dx_session_pub_code() TO dx_owner;

-- Publishers. The administrator keeps every row. Staff keep the publishers of their own business
-- group, but change neither DIST_YN (which makes a publisher's users the firm's staff) nor the
-- code (dx_pub_mst_guard_trg), write no ordering-site password (dx_pub_ord_pw_set does), and
-- may neither add a row of the firm's own kind nor suspend or delete the firm's own row (which
-- would lock every staff login out). A publisher's users read their own row without the
-- ordering-site password, and change it, but not what decides its group, its access or the
-- warehouse's handling of it. The function owners read every row (dx_owner also stores the
-- encrypted password).
GRANT SELECT, INSERT, UPDATE, DELETE ON dx_pub_mst TO dx_admin;
GRANT SELECT, DELETE ON dx_pub_mst TO dx_staff;
GRANT SELECT ON dx_pub_mst TO dx_role_owner;
DO $$
DECLARE
    v_cols text;
BEGIN
    SELECT string_agg(quote_ident(attname), ', ' ORDER BY attnum) FILTER (WHERE attname <> 'ord_pw')
      INTO v_cols FROM pg_attribute WHERE attrelid = 'dx_pub_mst'::regclass AND attnum > 0 AND NOT attisdropped;
    EXECUTE format('GRANT INSERT (%s) ON dx_pub_mst TO dx_staff', v_cols);
    EXECUTE format('GRANT SELECT (%s) ON dx_pub_mst TO dx_publisher', v_cols);
    -- The code and DIST_YN are written back unchanged by the screens; dx_pub_mst_guard_trg
    -- refuses a change of either by anybody but the administrator.
    EXECUTE format('GRANT UPDATE (%s) ON dx_pub_mst TO dx_staff', v_cols);
END $$;
GRANT UPDATE (pub_name, pub_name_alt, tax_reg_num, rep_name, biz_type, biz_class, tel_num1, tel_num2,
              fax_num, zip_code, address1, address2, start_date, email_addr, account_email, acco_numb,
              teamleader, termleader_hp, charge_name, charge_hp, order_name, order_hp, etc, prt_pub_name,
              prt_reg_num, prt_rep_name, prt_address, prt_tel, prt_fax, invoice_msg, ord_id, mod_date, mod_emp)
    ON dx_pub_mst TO dx_publisher;
ALTER TABLE dx_pub_mst ENABLE ROW LEVEL SECURITY;
CREATE POLICY dx_pub_mst_owner ON dx_pub_mst FOR ALL TO dx_owner USING (true) WITH CHECK (true);
CREATE POLICY dx_pub_mst_role_owner ON dx_pub_mst FOR SELECT TO dx_role_owner USING (true);
CREATE POLICY dx_pub_mst_admin ON dx_pub_mst FOR ALL TO dx_admin USING (true) WITH CHECK (true);
CREATE POLICY dx_pub_mst_staff_read ON dx_pub_mst FOR SELECT TO dx_staff
    USING (grp_code = (SELECT dx_session_grp_code()));
CREATE POLICY dx_pub_mst_staff_add ON dx_pub_mst FOR INSERT TO dx_staff
    WITH CHECK (grp_code = (SELECT dx_session_grp_code()) AND dist_yn IS DISTINCT FROM 'Y');
CREATE POLICY dx_pub_mst_staff_change ON dx_pub_mst FOR UPDATE TO dx_staff
    USING (grp_code = (SELECT dx_session_grp_code()))
    WITH CHECK (grp_code = (SELECT dx_session_grp_code()) AND (dist_yn IS DISTINCT FROM 'Y' OR use_yn IS DISTINCT FROM 'N'));
CREATE POLICY dx_pub_mst_staff_remove ON dx_pub_mst FOR DELETE TO dx_staff
    USING (grp_code = (SELECT dx_session_grp_code()) AND dist_yn IS DISTINCT FROM 'Y');
CREATE POLICY dx_pub_mst_pub_read ON dx_pub_mst FOR SELECT TO dx_publisher
    USING (pub_code = (SELECT dx_session_pub_code()));
CREATE POLICY dx_pub_mst_pub_change ON dx_pub_mst FOR UPDATE TO dx_publisher
    USING (pub_code = (SELECT dx_session_pub_code())) WITH CHECK (pub_code = (SELECT dx_session_pub_code()));

-- The server's own keys: only the owner of the functions that use them reads them.
GRANT SELECT ON dx_secret TO dx_owner;
ALTER TABLE dx_secret ENABLE ROW LEVEL SECURITY;
CREATE POLICY dx_secret_owner ON dx_secret FOR SELECT TO dx_owner USING (true);

-- Partners: staff keep those of their group's publishers; a publisher's users read, add and
-- change their own (dx_cust_mst_staff_cols_trg guards the staff-only columns); only staff delete
-- (with the archive).
GRANT SELECT, INSERT, UPDATE, DELETE ON dx_cust_mst TO dx_staff, dx_admin;
GRANT SELECT, INSERT, UPDATE ON dx_cust_mst TO dx_publisher;
ALTER TABLE dx_cust_mst ENABLE ROW LEVEL SECURITY;
CREATE POLICY dx_cust_mst_admin ON dx_cust_mst FOR ALL TO dx_admin USING (true) WITH CHECK (true);
CREATE POLICY dx_cust_mst_staff ON dx_cust_mst FOR ALL TO dx_staff
    USING (EXISTS (SELECT 1 FROM dx_pub_mst p WHERE p.pub_code = dx_cust_mst.pub_code
                                                AND p.grp_code = (SELECT dx_session_grp_code())))
    WITH CHECK (EXISTS (SELECT 1 FROM dx_pub_mst p WHERE p.pub_code = dx_cust_mst.pub_code
                                                     AND p.grp_code = (SELECT dx_session_grp_code())));
CREATE POLICY dx_cust_mst_pub_read ON dx_cust_mst FOR SELECT TO dx_publisher
    USING (pub_code = (SELECT dx_session_pub_code()));
CREATE POLICY dx_cust_mst_pub_add ON dx_cust_mst FOR INSERT TO dx_publisher
    WITH CHECK (pub_code = (SELECT dx_session_pub_code()));
CREATE POLICY dx_cust_mst_pub_change ON dx_cust_mst FOR UPDATE TO dx_publisher
    USING (pub_code = (SELECT dx_session_pub_code())) WITH CHECK (pub_code = (SELECT dx_session_pub_code()));

-- The archive of deleted partners: written by the delete, read by staff of the group.
GRANT SELECT, INSERT ON dx_cust_mst_save TO dx_staff, dx_admin;
ALTER TABLE dx_cust_mst_save ENABLE ROW LEVEL SECURITY;
CREATE POLICY dx_cust_mst_save_admin ON dx_cust_mst_save FOR ALL TO dx_admin USING (true) WITH CHECK (true);
CREATE POLICY dx_cust_mst_save_staff ON dx_cust_mst_save FOR ALL TO dx_staff
    USING (EXISTS (SELECT 1 FROM dx_pub_mst p WHERE p.pub_code = dx_cust_mst_save.pub_code
                                                AND p.grp_code = (SELECT dx_session_grp_code())))
    WITH CHECK (EXISTS (SELECT 1 FROM dx_pub_mst p WHERE p.pub_code = dx_cust_mst_save.pub_code
                                                     AND p.grp_code = (SELECT dx_session_grp_code())));

-- Representative and firm-wide partners: kept by staff, read by everyone of the group (a new
-- partner is filled from them, and linked to them).
GRANT SELECT, INSERT, UPDATE, DELETE ON ba_cust_mst, dx_cust_grp TO dx_staff, dx_admin;
GRANT SELECT ON ba_cust_mst, dx_cust_grp TO dx_publisher;
ALTER TABLE ba_cust_mst ENABLE ROW LEVEL SECURITY;
ALTER TABLE dx_cust_grp ENABLE ROW LEVEL SECURITY;
CREATE POLICY ba_cust_mst_admin ON ba_cust_mst FOR ALL TO dx_admin USING (true) WITH CHECK (true);
CREATE POLICY ba_cust_mst_staff ON ba_cust_mst FOR ALL TO dx_staff
    USING (grp_code = (SELECT dx_session_grp_code())) WITH CHECK (grp_code = (SELECT dx_session_grp_code()));
CREATE POLICY ba_cust_mst_pub_read ON ba_cust_mst FOR SELECT TO dx_publisher
    USING (grp_code = (SELECT dx_session_grp_code()));
CREATE POLICY dx_cust_grp_admin ON dx_cust_grp FOR ALL TO dx_admin USING (true) WITH CHECK (true);
CREATE POLICY dx_cust_grp_staff ON dx_cust_grp FOR ALL TO dx_staff
    USING (grp_code = (SELECT dx_session_grp_code())) WITH CHECK (grp_code = (SELECT dx_session_grp_code()));
CREATE POLICY dx_cust_grp_pub_read ON dx_cust_grp FOR SELECT TO dx_publisher
    USING (grp_code = (SELECT dx_session_grp_code()));

REVOKE ALL ON FUNCTION dx_session_grp_code(), dx_session_is_group_staff(varchar), fn_new_pub_code(varchar),
    fn_new_cust_code(varchar, varchar), dx_pub_ord_pw(varchar), dx_pub_ord_pw_set(varchar, varchar),
    dx_set_order_site_key(text), ba_cust_mst_ins(varchar, varchar, varchar, varchar),
    dx_cust_mst_staff_cols_trg() FROM PUBLIC;
GRANT EXECUTE ON FUNCTION dx_session_grp_code() TO dx_staff, dx_publisher, dx_admin, dx_owner;
GRANT EXECUTE ON FUNCTION dx_session_is_group_staff(varchar) TO dx_owner;
GRANT EXECUTE ON FUNCTION fn_new_cust_code(varchar, varchar), dx_pub_ord_pw(varchar),
    dx_pub_ord_pw_set(varchar, varchar) TO dx_staff, dx_publisher, dx_admin;
GRANT EXECUTE ON FUNCTION fn_new_pub_code(varchar), ba_cust_mst_ins(varchar, varchar, varchar, varchar)
    TO dx_staff, dx_admin;
