-- Staged orders of the ordering site: publisher users stage and work on their own publisher's,
-- staff on those of their business group's publishers, the administrator on all.
GRANT SELECT, INSERT, UPDATE, DELETE ON ord_auto_hdr, ord_auto_dtl TO dx_staff, dx_publisher, dx_admin;

ALTER TABLE ord_auto_hdr ENABLE ROW LEVEL SECURITY;
ALTER TABLE ord_auto_dtl ENABLE ROW LEVEL SECURITY;

DO $$
DECLARE
    t text;
BEGIN
    FOREACH t IN ARRAY ARRAY['ord_auto_hdr', 'ord_auto_dtl'] LOOP
        EXECUTE format('CREATE POLICY dx_staff_grp ON %I FOR ALL TO dx_staff
                        USING (pub_code IN (SELECT p.pub_code FROM dx_pub_mst p WHERE p.grp_code = (SELECT dx_session_grp_code())))
                        WITH CHECK (pub_code IN (SELECT p.pub_code FROM dx_pub_mst p WHERE p.grp_code = (SELECT dx_session_grp_code())))', t);
        EXECUTE format('CREATE POLICY dx_pub_own ON %I FOR ALL TO dx_publisher
                        USING (pub_code = (SELECT dx_session_pub_code()))
                        WITH CHECK (pub_code = (SELECT dx_session_pub_code()))', t);
        EXECUTE format('CREATE POLICY dx_admin_all ON %I FOR ALL TO dx_admin USING (true) WITH CHECK (true)', t);
    END LOOP;
END $$;

GRANT EXECUTE ON FUNCTION ord_auto_access_msg(varchar, varchar),
    ord_auto_hdr_del(varchar, varchar, varchar, varchar),
    ord_auto_dtl_ins(varchar, varchar, integer, varchar, varchar, varchar, varchar, varchar, varchar, varchar,
                     numeric, numeric, varchar, varchar)
    TO dx_staff, dx_publisher, dx_admin;
GRANT EXECUTE ON FUNCTION orderpia_match_prs(varchar, varchar, varchar, varchar, varchar, varchar)
    TO dx_staff, dx_publisher, dx_admin;
GRANT EXECUTE ON FUNCTION ord_auto_out_rate(varchar, varchar, varchar),
    ord_auto_dtl_good_match(varchar, varchar, varchar, varchar)
    TO dx_staff, dx_publisher, dx_admin;
