-- Documents, stock and closings. Staff work on the documents of their business group's
-- publishers, publisher users on their own publisher's; the administrator on all. The ledger,
-- the balances and the closed stock are written only by the procedures (dx_owner).

-- What the procedures' owner reads and writes.
GRANT USAGE ON SCHEMA pkg_curr_stock, pkg_stock_qty TO dx_owner, dx_staff, dx_publisher, dx_admin;
GRANT SELECT ON dx_user, dx_pub_mst, dx_good_mst, dx_cust_mst, dx_sale_rate TO dx_owner;
GRANT EXECUTE ON FUNCTION dx_session_user_id() TO dx_owner;
GRANT SELECT, INSERT, UPDATE, DELETE ON
    dx_trx_hdr, dx_trx_dtl, po_rcv_hdr, po_rcv_trx, dx_ret_hdr, dx_ret_dtl, dx_move_hdr, dx_move_dtl,
    dx_pyegi_hdr, dx_pyegi_dtl, dx_rapp_hdr, dx_rapp_dtl, dx_trx_cnf, print_slip, print_slip_temp,
    dx_mon_closing, dx_stock_month, dx_stock_month_run, dx_stock_io, dx_stock_bal
    TO dx_owner;
GRANT SELECT ON dx_stock_measure TO dx_owner, dx_staff, dx_publisher, dx_admin;
GRANT USAGE ON SEQUENCE dx_stock_io_io_id_seq TO dx_owner;

-- Documents and the inspection scans.
GRANT SELECT, INSERT, UPDATE, DELETE ON
    dx_trx_hdr, dx_trx_dtl, po_rcv_hdr, po_rcv_trx, dx_ret_hdr, dx_ret_dtl, dx_move_hdr, dx_move_dtl,
    dx_pyegi_hdr, dx_pyegi_dtl, dx_rapp_hdr, dx_rapp_dtl, dx_trx_cnf
    TO dx_staff, dx_publisher, dx_admin;

-- Stock figures and closings: read by everybody for their rows; the data closing's month rows
-- are kept by staff.
GRANT SELECT ON dx_stock_io, dx_stock_bal, dx_stock_month, dx_stock_month_run, dx_mon_closing
    TO dx_staff, dx_publisher, dx_admin;
GRANT INSERT, UPDATE ON dx_mon_closing TO dx_staff, dx_admin;
GRANT DELETE ON dx_mon_closing TO dx_admin;

-- The statement print queue: each user's own rows; the history is read group-wide by staff.
GRANT SELECT, INSERT, UPDATE, DELETE ON print_slip TO dx_staff, dx_publisher, dx_admin;
GRANT SELECT, INSERT ON print_slip_temp TO dx_staff, dx_publisher, dx_admin;
GRANT DELETE ON print_slip_temp TO dx_admin;

-- Row-level security on every table of the area; the policies follow.
ALTER TABLE dx_trx_hdr ENABLE ROW LEVEL SECURITY;
ALTER TABLE dx_trx_dtl ENABLE ROW LEVEL SECURITY;
ALTER TABLE po_rcv_hdr ENABLE ROW LEVEL SECURITY;
ALTER TABLE po_rcv_trx ENABLE ROW LEVEL SECURITY;
ALTER TABLE dx_ret_hdr ENABLE ROW LEVEL SECURITY;
ALTER TABLE dx_ret_dtl ENABLE ROW LEVEL SECURITY;
ALTER TABLE dx_move_hdr ENABLE ROW LEVEL SECURITY;
ALTER TABLE dx_move_dtl ENABLE ROW LEVEL SECURITY;
ALTER TABLE dx_pyegi_hdr ENABLE ROW LEVEL SECURITY;
ALTER TABLE dx_pyegi_dtl ENABLE ROW LEVEL SECURITY;
ALTER TABLE dx_rapp_hdr ENABLE ROW LEVEL SECURITY;
ALTER TABLE dx_rapp_dtl ENABLE ROW LEVEL SECURITY;
ALTER TABLE dx_trx_cnf ENABLE ROW LEVEL SECURITY;
ALTER TABLE dx_mon_closing ENABLE ROW LEVEL SECURITY;
ALTER TABLE dx_stock_month ENABLE ROW LEVEL SECURITY;
ALTER TABLE dx_stock_month_run ENABLE ROW LEVEL SECURITY;
ALTER TABLE dx_stock_io ENABLE ROW LEVEL SECURITY;
ALTER TABLE dx_stock_bal ENABLE ROW LEVEL SECURITY;
ALTER TABLE print_slip ENABLE ROW LEVEL SECURITY;
ALTER TABLE print_slip_temp ENABLE ROW LEVEL SECURITY;
ALTER TABLE dx_stock_measure ENABLE ROW LEVEL SECURITY;

DO $$
DECLARE
    t text;
BEGIN
    FOREACH t IN ARRAY ARRAY['dx_trx_hdr', 'dx_trx_dtl', 'po_rcv_hdr', 'po_rcv_trx', 'dx_ret_hdr', 'dx_ret_dtl',
                             'dx_move_hdr', 'dx_move_dtl', 'dx_pyegi_hdr', 'dx_pyegi_dtl', 'dx_rapp_hdr',
                             'dx_rapp_dtl', 'dx_trx_cnf', 'dx_mon_closing', 'dx_stock_month',
                             'dx_stock_month_run', 'dx_stock_io', 'dx_stock_bal'] LOOP
        EXECUTE format('CREATE POLICY dx_staff_grp ON %I FOR ALL TO dx_staff
                        USING (pub_code IN (SELECT p.pub_code FROM dx_pub_mst p WHERE p.grp_code = (SELECT dx_session_grp_code())))
                        WITH CHECK (pub_code IN (SELECT p.pub_code FROM dx_pub_mst p WHERE p.grp_code = (SELECT dx_session_grp_code())))', t);
        EXECUTE format('CREATE POLICY dx_pub_own ON %I FOR ALL TO dx_publisher
                        USING (pub_code = (SELECT dx_session_pub_code())) WITH CHECK (pub_code = (SELECT dx_session_pub_code()))', t);
        EXECUTE format('CREATE POLICY dx_admin_all ON %I FOR ALL TO dx_admin USING (true) WITH CHECK (true)', t);
        EXECUTE format('CREATE POLICY dx_owner_all ON %I FOR ALL TO dx_owner USING (true) WITH CHECK (true)', t);
    END LOOP;
    FOREACH t IN ARRAY ARRAY['print_slip', 'print_slip_temp'] LOOP
        EXECUTE format('CREATE POLICY dx_own_rows ON %I FOR ALL TO dx_staff, dx_publisher
                        USING (emp_no = (SELECT dx_session_user_id())) WITH CHECK (emp_no = (SELECT dx_session_user_id()))', t);
        EXECUTE format('CREATE POLICY dx_admin_all ON %I FOR ALL TO dx_admin USING (true) WITH CHECK (true)', t);
        EXECUTE format('CREATE POLICY dx_owner_all ON %I FOR ALL TO dx_owner USING (true) WITH CHECK (true)', t);
    END LOOP;
END $$;
-- The measures are the same for everybody.
CREATE POLICY dx_stock_measure_read ON dx_stock_measure FOR SELECT
    TO dx_owner, dx_staff, dx_publisher, dx_admin USING (true);
CREATE POLICY dx_staff_history ON print_slip_temp FOR SELECT TO dx_staff
    USING (emp_no IN (SELECT u.user_id FROM dx_user u JOIN dx_pub_mst p ON p.pub_code = u.pub_code
                       WHERE p.grp_code = (SELECT dx_session_grp_code())));
-- Only the administrator and staff keep the closed months.
DROP POLICY dx_pub_own ON dx_mon_closing;
CREATE POLICY dx_pub_own ON dx_mon_closing FOR SELECT TO dx_publisher USING (pub_code = (SELECT dx_session_pub_code()));

-- Functions: none is open to PUBLIC; the internal ones only for the procedures' owner.
DO $$
DECLARE
    r record;
BEGIN
    FOR r IN SELECT p.oid::regprocedure AS fn, p.proname::text AS name
               FROM pg_proc p
              WHERE p.pronamespace IN ('public'::regnamespace, 'pkg_curr_stock'::regnamespace,
                                       'pkg_stock_qty'::regnamespace)
                AND p.proname IN (
                    'dx_doc_family', 'dx_doc_measure_sql', 'closing_chk', 'dx_session_actor', 'dx_session_grp_code',
                    'dx_doc_access_msg', 'dx_next_doc_num', 'dx_next_line_num', 'dx_doc_state', 'dx_doc_closed',
                    'dx_doc_hdr_guard_trg', 'dx_doc_dtl_guard_trg', 'dx_doc_totals', 'dx_doc_totals_trg',
                    'dx_doc_post', 'dx_stock_post_sql', 'dx_qty_sum', 'dx_doc_comp', 'dx_trx_hdr_comp', 'dx_trx_hdr_comp_tr',
                    'po_rcv_hdr_comp', 'po_rcv_hdr_comp_tr', 'dx_ret_hdr_comp', 'dx_ret_hdr_comp_tr',
                    'dx_move_hdr_comp', 'dx_move_hdr_comp_tr', 'dx_pyegi_hdr_comp', 'dx_rapp_hdr_comp',
                    'fun_stock_qty', 'fun_stock_qty_all', 'fun_stock_qty_books', 'fun_curr_stock', 'fn_ibgo_qty',
                    'fn_pyegi_qty', 'dx_stock_month_close', 'fn_vat_amt', 'fn_out_rate', 'fn_day_add_dot',
                    'dx_trx_hdr_imsi_ins', 'dx_trx_dtl_imsi_ins2', 'dx_trx_hdr_link_ins', 'dx_trx_dtl_link_ins',
                    'dx_trx_dtl_link_ins_list',
                    'dx_trx_dtl_rate_prs', 'dx_trx_dtl_rate_all_prs', 'dx_trx_hdr_update_prs',
                    'po_rcv_hdr_imsi_ins', 'po_rcv_trx_imsi_ins', 'dx_ret_hdr_imsi_ins', 'dx_ret_dtl_imsi_ins_new',
                    'dx_ret_hdr_update_prs', 'dx_ret_dtl_rate_prs', 'dx_move_hdr_imsi_ins', 'dx_move_dtl_imsi_ins',
                    'dx_doc_hdr_ins', 'dx_doc_line_check', 'dx_doc_line_entry_msg', 'dx_pyegi_send_move',
                    'dx_doc_rate_change',
                    'dx_doc_partner_change', 'dx_round_even', 'dx_valid_ymd', 'dx_trx_hdr_check',
                    'dx_trx_hdr_label_new', 'dx_trx_hdr_label_update_new', 'dx_trx_hdr_inspected') LOOP
        EXECUTE format('REVOKE ALL ON FUNCTION %s FROM PUBLIC', r.fn);
        IF r.name NOT IN ('dx_doc_access_msg', 'dx_doc_post', 'dx_stock_post_sql', 'dx_qty_sum', 'dx_doc_comp',
                          'dx_doc_hdr_guard_trg', 'dx_doc_dtl_guard_trg', 'dx_doc_totals_trg', 'dx_doc_hdr_ins',
                          'dx_doc_line_check', 'dx_doc_line_entry_msg', 'dx_doc_rate_change',
                          'dx_doc_partner_change',
                          'dx_trx_hdr_inspected') THEN
            EXECUTE format('GRANT EXECUTE ON FUNCTION %s TO dx_staff, dx_publisher, dx_admin', r.fn);
        END IF;
        EXECUTE format('GRANT EXECUTE ON FUNCTION %s TO dx_owner', r.fn);
    END LOOP;
END $$;
GRANT EXECUTE ON FUNCTION dx_session_pub_code() TO dx_owner;

-- The stock views.
GRANT SELECT ON io_trx_dtl_all, dx_good_mst_view, dx_good_mst_office_v, view_good_mst
    TO dx_staff, dx_publisher, dx_admin, dx_owner;

-- The procedures read the masters whatever row policies their tables get.
DO $$
DECLARE
    t text;
BEGIN
    FOREACH t IN ARRAY ARRAY['dx_user', 'dx_pub_mst', 'dx_good_mst', 'dx_cust_mst', 'dx_sale_rate'] LOOP
        EXECUTE format('CREATE POLICY dx_owner_read ON %I FOR SELECT TO dx_owner USING (true)', t);
    END LOOP;
END $$;
