-- The sales by book over months the stock closing has closed and months still open: its rows
-- against a brute-force sum over the documents, for whole and partial periods and each warehouse
-- choice, with documents posted into closed months after their closing, a confirmation taken back
-- there, and a month closed again.
BEGIN;
SELECT plan(5);
\ir support/setup.sql

INSERT INTO dx_good_mst (pub_code, good_code, bar_code, book_name, price, change_num, use_yn)
VALUES ('001002', 'BKS000000001', '9791190000511', '마감 시험 책', 10000, 1, 'Y'),
       ('001002', 'BKS000000002', '9791190000528', '반품 많은 책', 5000, 1, 'Y'),
       ('001002', 'BKS000000003', '9791190000535', '늦게 팔린 책', 8000, 1, 'Y');
INSERT INTO dx_cust_mst (pub_code, cust_code, cust_name, direct_gb) VALUES
    ('001002', 'BKSC0001', '가나 서점', '1'), ('001002', 'BKSC0002', '기증출고', '1'),
    ('001002', 'BKSC0003', '본사출고', '1');

-- A confirmed document of the session's user with its partner and outbound type.
CREATE FUNCTION pg_temp.doc(p_kind text, p_date text, p_in_gb text, p_lines jsonb, p_cust text DEFAULT 'BKSC0001',
                            p_out_type text DEFAULT '01') RETURNS text
    LANGUAGE plpgsql AS $$
DECLARE
    hid text := pg_temp.mk_doc(p_kind, p_date, '001002', p_in_gb, NULL, p_lines);
    msg text;
BEGIN
    IF p_kind = 'CH' THEN
        UPDATE dx_trx_hdr SET cust_code = p_cust, out_type = p_out_type, sal_type = '1' WHERE header_id = hid;
    ELSIF p_kind = 'BP' THEN
        UPDATE dx_ret_hdr SET cust_code = p_cust WHERE header_id = hid;
    END IF;
    msg := pg_temp.comp(hid, 'Y');
    IF msg <> 'OK' THEN
        RAISE EXCEPTION 'confirmation of % failed: %', hid, msg;
    END IF;
    RETURN hid;
END;
$$;

-- Each month of January to April 2036 alike: inbound, sales to a bookshop at two prices, to the
-- donation and head-office partners and on a donation slip, a cancelled line, returns; in both
-- warehouses.
CREATE FUNCTION pg_temp.month(p_month text, k int) RETURNS void
    LANGUAGE plpgsql AS $$
DECLARE
    h text;
BEGIN
    PERFORM pg_temp.doc('IB', p_month || '02', '1', format(
        '[{"g": "BKS000000001", "p": 10000, "q": %s}, {"g": "BKS000000002", "p": 5000, "q": 40}]', 50 + k)::jsonb);
    PERFORM pg_temp.doc('IB', p_month || '02', '2', '[{"g": "BKS000000001", "p": 10000, "q": 20}]');
    PERFORM pg_temp.doc('CH', p_month || '05', '1', format(
        '[{"g": "BKS000000001", "p": 10000, "q": %s}, {"g": "BKS000000001", "p": 12000, "q": 2},
          {"g": "BKS000000002", "p": 5000, "q": 7}]', 3 + k)::jsonb);
    PERFORM pg_temp.doc('CH', p_month || '10', '1', '[{"g": "BKS000000001", "p": 10000, "q": 4}]', 'BKSC0002');
    PERFORM pg_temp.doc('CH', p_month || '15', '1', '[{"g": "BKS000000002", "p": 5000, "q": 2}]', 'BKSC0001', '04');
    PERFORM pg_temp.doc('CH', p_month || '20', '1', format('[{"g": "BKS000000001", "p": 10000, "q": %s}]', k)::jsonb,
                        'BKSC0003');
    PERFORM pg_temp.doc('CH', p_month || '25', '2', '[{"g": "BKS000000001", "p": 10000, "q": 6}]');
    h := pg_temp.mk_doc('CH', p_month || '26', '001002', '1', NULL,
        '[{"g": "BKS000000002", "p": 5000, "q": 1}, {"g": "BKS000000001", "p": 10000, "q": 30}]');
    UPDATE dx_trx_hdr SET cust_code = 'BKSC0001' WHERE header_id = h;
    UPDATE dx_trx_dtl SET cancel_yn = 'Y' WHERE header_id = h AND line_num = '0002';
    PERFORM pg_temp.comp(h, 'Y');
    PERFORM pg_temp.doc('BP', p_month || '27', '1',
        format('[{"g": "BKS000000002", "p": 5000, "q": %s}, {"g": "BKS000000001", "p": 10000, "q": 1}]', 1 + k)::jsonb);
END;
$$;

-- The figures as the documents give them, summed over the period without regard to closings.
CREATE FUNCTION pg_temp.brute(p_fdate varchar, p_tdate varchar, p_chk varchar, p_in_gb varchar)
    RETURNS TABLE (good_code varchar, price numeric, ibgo_qty numeric, mc_qty numeric, bp_qty numeric,
                   sun_qty numeric, gi_qty numeric, bon_qty numeric, real_qty numeric, st_qty numeric)
    LANGUAGE sql AS $$
    WITH s AS (
        SELECT d.good_code, d.price, sum(d.qty) AS mc,
               COALESCE(sum(d.qty) FILTER (WHERE h.out_type = '04' OR c.cust_name = '기증출고'), 0) AS gi,
               COALESCE(sum(d.qty) FILTER (WHERE c.cust_name = '본사출고'), 0) AS bon
          FROM dx_trx_hdr h JOIN dx_trx_dtl d ON d.header_id = h.header_id
          JOIN dx_cust_mst c ON c.pub_code = h.pub_code AND c.cust_code = h.cust_code
         WHERE h.pub_code = '001002' AND h.trx_date BETWEEN p_fdate AND p_tdate AND h.comp_yn = 'Y'
           AND h.cancel_yn = 'N' AND d.cancel_yn = 'N' AND (p_in_gb IS NULL OR h.in_gb = p_in_gb)
         GROUP BY 1, 2),
    r AS (
        SELECT d.good_code, d.price, sum(d.qty) AS bp
          FROM dx_ret_hdr h JOIN dx_ret_dtl d ON d.header_id = h.header_id
         WHERE h.pub_code = '001002' AND h.ret_date BETWEEN p_fdate AND p_tdate AND h.comp_yn = 'Y'
           AND h.cancel_yn = 'N' AND d.cancel_yn = 'N' AND (p_in_gb IS NULL OR h.in_gb = p_in_gb)
         GROUP BY 1, 2),
    b AS (
        SELECT COALESCE(s.good_code, r.good_code) AS good_code, COALESCE(s.price, r.price) AS price,
               COALESCE(s.mc, 0) AS mc, COALESCE(r.bp, 0) AS bp, COALESCE(s.gi, 0) AS gi, COALESCE(s.bon, 0) AS bon
          FROM s FULL JOIN r ON r.good_code = s.good_code AND r.price = s.price)
    SELECT b.good_code, b.price,
           (SELECT COALESCE(sum(d.qty), 0) FROM po_rcv_hdr h JOIN po_rcv_trx d ON d.header_id = h.header_id
             WHERE h.pub_code = '001002' AND d.good_code = b.good_code AND h.trx_date BETWEEN p_fdate AND p_tdate
               AND h.comp_yn = 'Y' AND h.cancel_yn = 'N' AND d.cancel_yn = 'N'
               AND (p_in_gb IS NULL OR h.in_gb = p_in_gb)),
           b.mc, b.bp, b.mc - b.bp, b.gi, b.bon, b.mc - b.bp - b.gi - b.bon,
           COALESCE((SELECT sum(i.qty * m.a_sign) FROM dx_stock_io i JOIN dx_stock_measure m ON m.measure = i.measure
                      WHERE i.pub_code = '001002' AND i.good_code = b.good_code AND i.price = b.price
                        AND i.io_date < p_chk AND (p_in_gb IS NULL OR i.loc_gu = p_in_gb)), 0)
      FROM b JOIN dx_good_mst g ON g.pub_code = '001002' AND g.good_code = b.good_code
$$;
GRANT EXECUTE ON ALL FUNCTIONS IN SCHEMA pg_temp TO PUBLIC;

-- The periods asked: the four months, a partial start and end around the closed months, the
-- closed months alone, and one day of a closed month; each for warehouse 1, 2 and every class.
CREATE TEMP TABLE periods AS
SELECT f, t, c, l
  FROM (VALUES ('20360101', '20360430', '20360501'), ('20360115', '20360410', '20360411'),
               ('20360101', '20360229', '20360301'), ('20360110', '20360110', '20360111')) p(f, t, c)
 CROSS JOIN (VALUES ('1'), ('2'), (NULL)) w(l);
GRANT SELECT ON periods TO PUBLIC;

-- Every period's rows that differ either way between the inquiry and the brute-force sums.
CREATE FUNCTION pg_temp.differing() RETURNS bigint
    LANGUAGE plpgsql AS $$
DECLARE
    p record;
    n bigint := 0;
    k bigint;
BEGIN
    FOR p IN SELECT * FROM periods LOOP
        SELECT count(*) INTO k FROM (
            (SELECT s.good_code, s.price, s.ibgo_qty, s.mc_qty, s.bp_qty, s.sun_qty, s.gi_qty, s.bon_qty, s.real_qty,
                    s.st_qty
               FROM dx_book_sales('001002', p.f, p.t, p.c, p.l, NULL) s WHERE s.good_code LIKE 'BKS%'
             EXCEPT ALL
             SELECT * FROM pg_temp.brute(p.f, p.t, p.c, p.l) b WHERE b.good_code LIKE 'BKS%')
            UNION ALL
            (SELECT * FROM pg_temp.brute(p.f, p.t, p.c, p.l) b WHERE b.good_code LIKE 'BKS%'
             EXCEPT ALL
             SELECT s.good_code, s.price, s.ibgo_qty, s.mc_qty, s.bp_qty, s.sun_qty, s.gi_qty, s.bon_qty, s.real_qty,
                    s.st_qty
               FROM dx_book_sales('001002', p.f, p.t, p.c, p.l, NULL) s WHERE s.good_code LIKE 'BKS%')) d;
        n := n + k;
    END LOOP;
    RETURN n;
END;
$$;
GRANT EXECUTE ON ALL FUNCTIONS IN SCHEMA pg_temp TO PUBLIC;

CREATE TEMP TABLE late_slip (hid text);
GRANT ALL ON late_slip TO PUBLIC;
SET SESSION AUTHORIZATION dxu_vt0001;
SELECT pg_temp.month(m, k) FROM (VALUES ('203601', 1), ('203602', 2), ('203603', 3), ('203604', 4)) v(m, k);
SELECT is(pg_temp.differing(), 0::bigint, 'no month closed: the rows are the documents'' sums');
RESET SESSION AUTHORIZATION;
SELECT dx_stock_month_close_run(m, '001002', 'VT0001') FROM unnest(ARRAY['203601', '203602']) m;
SET SESSION AUTHORIZATION dxu_vt0001;
SELECT is(pg_temp.differing(), 0::bigint, 'January and February closed, March and April open');

-- Posted into the closed months after their closing: a sale of a book not sold there before, a
-- head-office sale, a return; and a January slip's confirmation taken back.
INSERT INTO late_slip
SELECT pg_temp.doc('CH', '20360112', '1', '[{"g": "BKS000000003", "p": 8000, "q": 5}]');
SELECT pg_temp.doc('CH', '20360212', '1', '[{"g": "BKS000000001", "p": 10000, "q": 2}]', 'BKSC0003');
SELECT pg_temp.doc('BP', '20360213', '2', '[{"g": "BKS000000001", "p": 10000, "q": 3}]');
SELECT is(pg_temp.comp((SELECT min(header_id) FROM dx_trx_hdr WHERE pub_code = '001002' AND trx_date = '20360105'
                          AND comp_yn = 'Y'), 'N'), 'OK', 'a January slip is taken back after the closing');
SELECT is(pg_temp.differing(), 0::bigint, 'documents posted and taken back in closed months after their closing');

-- January closed again (its rows now count the late ones), then the late sale taken back.
RESET SESSION AUTHORIZATION;
SELECT dx_stock_month_close_run('203601', '001002', 'VT0001');
SET SESSION AUTHORIZATION dxu_vt0001;
SELECT pg_temp.comp(hid, 'N') FROM late_slip;
SELECT is(pg_temp.differing(), 0::bigint, 'a month closed again, and a sale it counted taken back after it');

SELECT * FROM finish();
ROLLBACK;
