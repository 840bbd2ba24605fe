-- Publishers and trading partners. Staff of the logistics firm keep the publishers and partners
-- of their own business group; a publisher's users read and change only their own publisher's
-- row and partners, and add partners to it. The ordering-site password is read and set only
-- through dx_pub_ord_pw and dx_pub_ord_pw_set.

-- What the owner of those functions needs.
GRANT SELECT ON dx_user TO dx_owner;
GRANT SELECT, UPDATE (ord_pw) ON dx_pub_mst TO dx_owner;
GRANT EXECUTE ON FUNCTION dx_session_user_id(), dx_session_pub_code() TO dx_owner;

-- Publishers: staff keep those of their group; a publisher's users change their own row, but not
-- what decides its group, its access or the warehouse's handling of it.
GRANT UPDATE (pub_name, pub_name_alt, tax_reg_num, rep_name, biz_type, biz_class, tel_num1, tel_num2,
              fax_num, zip_code, address1, address2, start_date, email_addr, account_email, acco_numb,
              teamleader, termleader_hp, charge_name, charge_hp, order_name, order_hp, etc, prt_pub_name,
              prt_reg_num, prt_rep_name, prt_address, prt_tel, prt_fax, invoice_msg, ord_id, mod_date, mod_emp)
    ON dx_pub_mst TO dx_publisher;
ALTER TABLE dx_pub_mst ENABLE ROW LEVEL SECURITY;
DROP POLICY IF EXISTS dx_pub_mst_owner ON dx_pub_mst;
DROP POLICY IF EXISTS dx_pub_mst_admin ON dx_pub_mst;
DROP POLICY IF EXISTS dx_pub_mst_staff ON dx_pub_mst;
DROP POLICY IF EXISTS dx_pub_mst_pub_read ON dx_pub_mst;
DROP POLICY IF EXISTS dx_pub_mst_pub_change ON dx_pub_mst;
CREATE POLICY dx_pub_mst_owner ON dx_pub_mst FOR ALL TO dx_owner USING (true) WITH CHECK (true);
CREATE POLICY dx_pub_mst_admin ON dx_pub_mst FOR ALL TO dx_admin USING (true) WITH CHECK (true);
CREATE POLICY dx_pub_mst_staff ON dx_pub_mst FOR ALL TO dx_staff
    USING (grp_code = dx_session_grp_code()) WITH CHECK (grp_code = dx_session_grp_code());
CREATE POLICY dx_pub_mst_pub_read ON dx_pub_mst FOR SELECT TO dx_publisher
    USING (pub_code = dx_session_pub_code());
CREATE POLICY dx_pub_mst_pub_change ON dx_pub_mst FOR UPDATE TO dx_publisher
    USING (pub_code = dx_session_pub_code()) WITH CHECK (pub_code = dx_session_pub_code());

-- Partners: a publisher's users add and change their own; only staff delete (with the archive).
GRANT INSERT, UPDATE ON dx_cust_mst TO dx_publisher;
ALTER TABLE dx_cust_mst ENABLE ROW LEVEL SECURITY;
DROP POLICY IF EXISTS dx_cust_mst_admin ON dx_cust_mst;
DROP POLICY IF EXISTS dx_cust_mst_staff ON dx_cust_mst;
DROP POLICY IF EXISTS dx_cust_mst_pub_read ON dx_cust_mst;
DROP POLICY IF EXISTS dx_cust_mst_pub_add ON dx_cust_mst;
DROP POLICY IF EXISTS dx_cust_mst_pub_change ON dx_cust_mst;
CREATE POLICY dx_cust_mst_admin ON dx_cust_mst FOR ALL TO dx_admin USING (true) WITH CHECK (true);
CREATE POLICY dx_cust_mst_staff ON dx_cust_mst FOR ALL TO dx_staff
    USING (EXISTS (SELECT 1 FROM dx_pub_mst p WHERE p.pub_code = dx_cust_mst.pub_code
                                                AND p.grp_code = dx_session_grp_code()))
    WITH CHECK (EXISTS (SELECT 1 FROM dx_pub_mst p WHERE p.pub_code = dx_cust_mst.pub_code
                                                     AND p.grp_code = dx_session_grp_code()));
CREATE POLICY dx_cust_mst_pub_read ON dx_cust_mst FOR SELECT TO dx_publisher
    USING (pub_code = dx_session_pub_code());
CREATE POLICY dx_cust_mst_pub_add ON dx_cust_mst FOR INSERT TO dx_publisher
    WITH CHECK (pub_code = dx_session_pub_code());
CREATE POLICY dx_cust_mst_pub_change ON dx_cust_mst FOR UPDATE TO dx_publisher
    USING (pub_code = dx_session_pub_code()) WITH CHECK (pub_code = dx_session_pub_code());

-- The archive of deleted partners: written by the delete, read by staff of the group.
GRANT SELECT, INSERT ON dx_cust_mst_save TO dx_staff, dx_admin;
ALTER TABLE dx_cust_mst_save ENABLE ROW LEVEL SECURITY;
DROP POLICY IF EXISTS dx_cust_mst_save_admin ON dx_cust_mst_save;
DROP POLICY IF EXISTS dx_cust_mst_save_staff ON dx_cust_mst_save;
CREATE POLICY dx_cust_mst_save_admin ON dx_cust_mst_save FOR ALL TO dx_admin USING (true) WITH CHECK (true);
CREATE POLICY dx_cust_mst_save_staff ON dx_cust_mst_save FOR ALL TO dx_staff
    USING (EXISTS (SELECT 1 FROM dx_pub_mst p WHERE p.pub_code = dx_cust_mst_save.pub_code
                                                AND p.grp_code = dx_session_grp_code()))
    WITH CHECK (EXISTS (SELECT 1 FROM dx_pub_mst p WHERE p.pub_code = dx_cust_mst_save.pub_code
                                                     AND p.grp_code = dx_session_grp_code()));

-- Representative and firm-wide partners: kept by staff, read by everyone of the group (a new
-- partner is filled from them, and linked to them).
GRANT SELECT, INSERT, UPDATE, DELETE ON ba_cust_mst, dx_cust_grp TO dx_staff, dx_admin;
GRANT SELECT ON ba_cust_mst, dx_cust_grp TO dx_publisher;
ALTER TABLE ba_cust_mst ENABLE ROW LEVEL SECURITY;
ALTER TABLE dx_cust_grp ENABLE ROW LEVEL SECURITY;
DROP POLICY IF EXISTS ba_cust_mst_admin ON ba_cust_mst;
DROP POLICY IF EXISTS ba_cust_mst_staff ON ba_cust_mst;
DROP POLICY IF EXISTS ba_cust_mst_pub_read ON ba_cust_mst;
DROP POLICY IF EXISTS dx_cust_grp_admin ON dx_cust_grp;
DROP POLICY IF EXISTS dx_cust_grp_staff ON dx_cust_grp;
DROP POLICY IF EXISTS dx_cust_grp_pub_read ON dx_cust_grp;
CREATE POLICY ba_cust_mst_admin ON ba_cust_mst FOR ALL TO dx_admin USING (true) WITH CHECK (true);
CREATE POLICY ba_cust_mst_staff ON ba_cust_mst FOR ALL TO dx_staff
    USING (grp_code = dx_session_grp_code()) WITH CHECK (grp_code = dx_session_grp_code());
CREATE POLICY ba_cust_mst_pub_read ON ba_cust_mst FOR SELECT TO dx_publisher
    USING (grp_code = dx_session_grp_code());
CREATE POLICY dx_cust_grp_admin ON dx_cust_grp FOR ALL TO dx_admin USING (true) WITH CHECK (true);
CREATE POLICY dx_cust_grp_staff ON dx_cust_grp FOR ALL TO dx_staff
    USING (grp_code = dx_session_grp_code()) WITH CHECK (grp_code = dx_session_grp_code());
CREATE POLICY dx_cust_grp_pub_read ON dx_cust_grp FOR SELECT TO dx_publisher
    USING (grp_code = dx_session_grp_code());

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
