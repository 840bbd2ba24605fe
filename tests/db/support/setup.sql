-- Shared start of every test file: after plan(), the users' roles may write pgTAP's result
-- tables of this session, and a few fixture helpers exist in pg_temp.
\set ON_ERROR_STOP 1
\set QUIET 1
\pset format unaligned
\pset tuples_only true
\pset pager off
GRANT ALL ON ALL TABLES IN SCHEMA pg_temp TO PUBLIC;
GRANT ALL ON ALL SEQUENCES IN SCHEMA pg_temp TO PUBLIC;

-- A document of any family with lines, written by the session's role (the guards apply to users).
-- lines: rows of good_code, price, qty and grade; returns the new HEADER_ID.
CREATE FUNCTION pg_temp.mk_doc(p_kind text, p_date text, p_pub text, p_in_gb text, p_type text,
                               p_lines jsonb) RETURNS text
    LANGUAGE plpgsql AS $$
DECLARE
    f record;
    num text;
    hid text;
    cust text := (SELECT min(cust_code) FROM dx_cust_mst WHERE pub_code = p_pub);
BEGIN
    SELECT * INTO f FROM dx_doc_family(p_kind);
    EXECUTE format('SELECT lpad((COALESCE(max(%1$I::int), 0) + 1)::text, 4, ''0'') FROM %2$I WHERE %3$I = $1 AND pub_code = $2',
                   f.num_col, f.hdr_table, f.date_col) INTO num USING p_date, p_pub;
    hid := p_kind || p_date || p_pub || num;
    EXECUTE format('INSERT INTO %I (header_id, pub_code, %I, %I, in_gb) VALUES ($1, $2, $3, $4, $5)',
                   f.hdr_table, f.date_col, f.num_col) USING hid, p_pub, p_date, num, p_in_gb;
    IF p_kind IN ('CH', 'BP') THEN
        EXECUTE format('UPDATE %I SET cust_code = $2 WHERE header_id = $1', f.hdr_table) USING hid, cust;
    ELSIF p_kind = 'IG' THEN
        UPDATE dx_move_hdr SET mov_type = p_type WHERE header_id = hid;
    ELSIF p_kind = 'IB' THEN
        UPDATE po_rcv_hdr SET in_type = COALESCE(p_type, '2') WHERE header_id = hid;
    END IF;
    EXECUTE format($q$
        INSERT INTO %1$I (header_id, pub_code, %2$I, %3$I, line_num, good_code, price, qty, amt %4$s)
        SELECT $1, $2, $3, $4, lpad(l.n::text, 4, '0'), l.v ->> 'g', (l.v ->> 'p')::numeric, (l.v ->> 'q')::numeric,
               (l.v ->> 'p')::numeric * (l.v ->> 'q')::numeric %5$s
          FROM jsonb_array_elements($5) WITH ORDINALITY l(v, n)$q$,
        f.dtl_table, f.date_col, f.num_col,
        CASE WHEN p_kind IN ('IG', 'FG') THEN ', grade' ELSE '' END,
        CASE WHEN p_kind IN ('IG', 'FG') THEN $g$, COALESCE(l.v ->> 'gr', 'A')$g$ ELSE '' END)
        USING hid, p_pub, p_date, num, p_lines;
    RETURN hid;
END;
$$;

-- The confirming procedure of a family, called as the session's user.
CREATE FUNCTION pg_temp.comp(p_header_id text, p_comp_yn text, p_emp text DEFAULT 'VT0001',
                             p_grp text DEFAULT '001') RETURNS text
    LANGUAGE plpgsql AS $$
BEGIN
    RETURN CASE left(p_header_id, 2)
        WHEN 'CH' THEN (SELECT err_msg FROM dx_trx_hdr_comp(p_header_id, p_comp_yn, p_grp, p_emp))
        WHEN 'IB' THEN (SELECT err_msg FROM po_rcv_hdr_comp(p_header_id, p_comp_yn, p_emp))
        WHEN 'BP' THEN (SELECT err_msg FROM dx_ret_hdr_comp(p_header_id, p_comp_yn, p_emp, p_grp))
        WHEN 'IG' THEN (SELECT err_msg FROM dx_move_hdr_comp(p_header_id, p_comp_yn, p_grp, p_emp))
        WHEN 'FG' THEN (SELECT err_msg FROM dx_pyegi_hdr_comp(p_header_id, p_comp_yn, p_grp, p_emp))
        WHEN 'RP' THEN (SELECT err_msg FROM dx_rapp_hdr_comp(p_header_id, p_comp_yn, p_grp, p_emp))
    END;
END;
$$;

-- The balance of one book and price in one warehouse class as text "a/b/c/d".
CREATE FUNCTION pg_temp.bal(p_loc text, p_pub text, p_good text, p_price numeric) RETURNS text
    LANGUAGE sql AS $$
    SELECT COALESCE((SELECT qty_a || '/' || qty_b || '/' || qty_c || '/' || qty_d FROM dx_stock_bal
                      WHERE loc_gu = p_loc AND pub_code = p_pub AND good_code = p_good AND price = p_price), '0/0/0/0')
$$;
-- What the test itself moved in one book and price of one warehouse class, as text "a/b/c/d":
-- the balance less the balance when the test began (the demo data has stock of its own).
CREATE TEMP TABLE bal_at_start AS SELECT loc_gu, pub_code, good_code, price, qty_a, qty_b, qty_c, qty_d FROM dx_stock_bal;
GRANT SELECT ON bal_at_start TO PUBLIC;
CREATE FUNCTION pg_temp.moved(p_loc text, p_pub text, p_good text, p_price numeric) RETURNS text
    LANGUAGE sql AS $$
    SELECT (COALESCE(b.qty_a, 0) - COALESCE(s.qty_a, 0)) || '/' || (COALESCE(b.qty_b, 0) - COALESCE(s.qty_b, 0)) || '/' ||
           (COALESCE(b.qty_c, 0) - COALESCE(s.qty_c, 0)) || '/' || (COALESCE(b.qty_d, 0) - COALESCE(s.qty_d, 0))
      FROM (SELECT 1) one
      LEFT JOIN dx_stock_bal b
        ON b.loc_gu = p_loc AND b.pub_code = p_pub AND b.good_code = p_good AND b.price = p_price
      LEFT JOIN pg_temp.bal_at_start s
        ON s.loc_gu = p_loc AND s.pub_code = p_pub AND s.good_code = p_good AND s.price = p_price
$$;
GRANT EXECUTE ON ALL FUNCTIONS IN SCHEMA pg_temp TO PUBLIC;
\set QUIET 0
