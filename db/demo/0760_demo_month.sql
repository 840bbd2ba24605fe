-- Demo: the last month of the warehouse for the two demo publishers, so that a working day can
-- start on it. Every document is made and finished by the server's own procedures as the staff
-- member VT0001, day by day in date order, so that the stock ledger, the balances and the
-- documents agree as if the screens had made them:
--   30 days ago  the opening receipt of every book into the logistics warehouse, and of the first
--                thirty books into the publisher's own warehouse, confirmed;
--   weekly       a bindery receipt of a dozen books, confirmed;
--   working days four outbound slips a publisher (every third one by parcel) of books in use,
--                confirmed; those of two days ago and before printed, inspected book by book and,
--                by parcel, consigned; yesterday's printed and waiting for the inspection (the
--                first one half scanned); today's waiting for the statement print run;
--   every third working day a partner's return, confirmed into returned stock;
--   weekly       returned copies moved back to good stock, and once a few disposed of, confirmed.
-- Sundays are closed. The earlier demo files' open documents (receipts, returns, transfers and
-- entered slips) stay as they are, for the screens to confirm.

SET SESSION AUTHORIZATION dxu_vt0001;

DO $$
DECLARE
    today constant date := CURRENT_DATE;
    pubs constant varchar[] := ARRAY['001002', '001003'];
    d integer;
    day date;
    ymd varchar;
    pub varchar;
    pi integer;
    s integer;
    l integer;
    n integer;
    wd integer := 0; -- working days so far
    disposed boolean := false;
    custs varchar[];
    books varchar[];
    cust varchar;
    sal varchar;
    hid varchar;
    num varchar;
    msg varchar;
    qty numeric;
    rate numeric;
    b record;
    g record;
BEGIN
    IF EXISTS (SELECT 1 FROM po_rcv_hdr WHERE pub_code = '001002' AND comments = '월초 재고') THEN
        RETURN; -- loaded before
    END IF;
    FOR d IN REVERSE 30 .. 0 LOOP
        day := today - d;
        ymd := to_char(day, 'YYYYMMDD');
        CONTINUE WHEN extract(isodow FROM day) = 7 AND d NOT IN (0, 30);
        wd := wd + 1;
        FOR pi IN 1 .. array_length(pubs, 1) LOOP
            pub := pubs[pi];
            SELECT array_agg(c.cust_code ORDER BY c.cust_code) INTO custs FROM dx_cust_mst c
             WHERE c.pub_code = pub AND c.active_flag = 'Y' AND c.cust_status = '1';
            SELECT array_agg(x.good_code ORDER BY x.good_code) INTO books FROM dx_good_mst x
             WHERE x.pub_code = pub AND x.use_yn = 'Y';

            -- Receipts: the opening stock, then a bindery delivery a week.
            IF d = 30 OR wd % 6 = 3 THEN
                FOR b IN SELECT * FROM (VALUES ('1', d = 30), ('2', d = 30), ('1', d <> 30)) AS v(gb, want) WHERE v.want LOOP
                    SELECT i.err_msg, i.r_header_id, i.r_rcv_num INTO msg, hid, num
                      FROM po_rcv_hdr_imsi_ins(ymd, pub, CASE WHEN d = 30 THEN NULL ELSE '00100001' END,
                                               CASE WHEN d = 30 THEN '2' ELSE '1' END, b.gb,
                                               CASE WHEN d = 30 THEN '월초 재고' END, 'VT0001') i;
                    IF msg IS DISTINCT FROM 'OK' THEN RAISE EXCEPTION 'demo receipt %: %', ymd, msg; END IF;
                    n := 0;
                    FOR g IN SELECT x.good_code, x.price, x.rele_loc, x.tax_yn, COALESCE(NULLIF(x.bunch_num, 0), 20) AS bunch,
                                    row_number() OVER (ORDER BY x.good_code) AS i
                               FROM dx_good_mst x WHERE x.pub_code = pub
                              ORDER BY x.good_code LOOP
                        CONTINUE WHEN b.gb = '2' AND g.i > 30;
                        CONTINUE WHEN d <> 30 AND (g.i + wd * 7) % 12 <> 0;
                        n := n + 1;
                        qty := CASE WHEN b.gb = '2' THEN 50 WHEN d = 30 THEN 200 + (g.i * 37 % 10) * 20
                                    ELSE 100 + (g.i % 3) * 50 END;
                        SELECT i.err_msg INTO msg
                          FROM po_rcv_trx_imsi_ins(hid, pub, ymd, num, n, g.good_code, g.rele_loc, g.price, qty,
                                                   trunc(qty / g.bunch), g.bunch, qty - trunc(qty / g.bunch) * g.bunch,
                                                   b.gb, g.tax_yn, NULL, 'VT0001') i;
                        IF msg IS DISTINCT FROM 'OK' THEN RAISE EXCEPTION 'demo receipt line %: %', hid, msg; END IF;
                    END LOOP;
                    SELECT i.err_msg INTO msg FROM po_rcv_hdr_comp(hid, 'Y', 'VT0001') i;
                    IF msg IS DISTINCT FROM 'OK' THEN RAISE EXCEPTION 'demo receipt confirm %: %', hid, msg; END IF;
                END LOOP;
            END IF;
            CONTINUE WHEN d = 30;

            -- Outbound slips.
            FOR s IN 1 .. 4 LOOP
                cust := custs[1 + (wd * 4 + s + pi) % array_length(custs, 1)];
                sal := CASE WHEN (wd * 4 + s) % 3 = 0 THEN '5' ELSE '1' END;
                SELECT i.err_msg, i.r_header_id, i.r_trx_num INTO msg, hid, num
                  FROM dx_trx_hdr_imsi_ins(ymd, pub, cust, '01', sal, '1', 'A', '1', NULL, NULL, NULL, NULL, NULL,
                                           NULL, 'VT0001') i;
                IF msg IS DISTINCT FROM 'OK' THEN RAISE EXCEPTION 'demo slip %: %', ymd, msg; END IF;
                FOR l IN 1 .. 3 + (wd + s) % 5 LOOP
                    SELECT x.good_code, x.price, x.rele_loc, x.tax_yn INTO g FROM dx_good_mst x
                     WHERE x.pub_code = pub
                       AND x.good_code = books[1 + (wd * 13 + s * 29 + l * 17) % array_length(books, 1)];
                    SELECT COALESCE((SELECT r.out_rate FROM dx_sale_rate r
                                      WHERE r.pub_code = pub AND r.cust_code = cust AND r.good_code = g.good_code),
                                    (SELECT NULLIF(c.out_rate, 0) FROM dx_cust_mst c
                                      WHERE c.pub_code = pub AND c.cust_code = cust), 65)
                      INTO rate;
                    qty := 1 + (wd * 3 + s * 5 + l * 7) % 10;
                    SELECT i.err_msg INTO msg
                      FROM dx_trx_dtl_imsi_ins2(hid, pub, ymd, num, l, g.good_code, g.rele_loc, g.price, qty, rate,
                                                NULL, round(g.price * rate / 100), g.tax_yn, NULL, NULL, 'VT0001') i;
                    IF msg IS DISTINCT FROM 'OK' THEN RAISE EXCEPTION 'demo slip line %: %', hid, msg; END IF;
                END LOOP;
                SELECT i.err_msg INTO msg FROM dx_trx_hdr_comp(hid, 'Y', '001', 'VT0001') i;
                IF msg IS DISTINCT FROM 'OK' THEN RAISE EXCEPTION 'demo slip confirm %: %', hid, msg; END IF;
                CONTINUE WHEN d = 0;
                IF dx_trx_hdr_printed(hid, false) IS NULL THEN RAISE EXCEPTION 'demo slip print %', hid; END IF;
                CONTINUE WHEN d = 1 AND s > 1;
                -- The inspection: a scan row per line, as the screen writes them; yesterday's first
                -- slip only half way.
                FOR g IN SELECT t.line_num, t.good_code, t.price, t.qty, row_number() OVER (ORDER BY t.line_num) AS i,
                                count(*) OVER () AS total
                           FROM dx_trx_dtl t WHERE t.header_id = hid AND t.cancel_yn = 'N' ORDER BY t.line_num LOOP
                    CONTINUE WHEN d = 1 AND g.i > g.total / 2;
                    INSERT INTO dx_trx_cnf (header_id, line_num, pub_code, good_code, price, qty, dung_num, scan_yn,
                                            cre_date, cre_emp, mod_date, mod_emp)
                    VALUES (hid, '0000', pub, g.good_code, g.price, g.qty, 0, 'Y',
                            day + time '10:00' + (s * 20 + g.i) * interval '1 minute', 'VT0001',
                            day + time '10:00' + (s * 20 + g.i) * interval '1 minute', 'VT0001');
                END LOOP;
                CONTINUE WHEN d = 1;
                SELECT i.err_msg INTO msg
                  FROM dx_trx_hdr_check(hid, 'Y', 1, 0, CASE WHEN sal = '5' AND s % 2 = 0 THEN 1 ELSE 0 END,
                                        CASE WHEN sal = '5' AND s % 2 = 1 THEN 1 ELSE 0 END, 0, 'VT0001') i;
                IF msg IS DISTINCT FROM 'OK' THEN RAISE EXCEPTION 'demo inspection %: %', hid, msg; END IF;
            END LOOP;

            -- A partner's return every third working day.
            IF wd % 3 = 2 THEN
                cust := custs[1 + (wd + pi * 5) % array_length(custs, 1)];
                SELECT i.err_msg, i.r_header_id, i.r_ret_num INTO msg, hid, num
                  FROM dx_ret_hdr_imsi_ins(ymd, pub, cust, '1', '2', '1', NULL, ymd, ymd, 1, 'VT0001') i;
                IF msg IS DISTINCT FROM 'OK' THEN RAISE EXCEPTION 'demo return %: %', ymd, msg; END IF;
                FOR l IN 1 .. 2 + wd % 3 LOOP
                    SELECT x.good_code, x.price, x.rele_loc, x.tax_yn INTO g FROM dx_good_mst x
                     WHERE x.pub_code = pub AND x.good_code = books[1 + (wd * 7 + l * 23) % array_length(books, 1)];
                    SELECT COALESCE((SELECT NULLIF(c.out_rate, 0) FROM dx_cust_mst c
                                      WHERE c.pub_code = pub AND c.cust_code = cust), 65) INTO rate;
                    qty := 1 + (wd + l) % 4;
                    SELECT i.err_msg INTO msg
                      FROM dx_ret_dtl_imsi_ins_new(hid, pub, ymd, num, l, g.good_code, g.rele_loc, g.price, qty,
                                                   rate, NULL, round(g.price * rate / 100), g.tax_yn, NULL, NULL,
                                                   'VT0001') i;
                    IF msg IS DISTINCT FROM 'OK' THEN RAISE EXCEPTION 'demo return line %: %', hid, msg; END IF;
                END LOOP;
                SELECT i.err_msg INTO msg FROM dx_ret_hdr_comp(hid, 'Y', 'VT0001', '001') i;
                IF msg IS DISTINCT FROM 'OK' THEN RAISE EXCEPTION 'demo return confirm %: %', hid, msg; END IF;
            END IF;

            -- Returned copies back to good stock once a week; once a few disposed of.
            FOR b IN SELECT * FROM (VALUES ('2', wd % 6 = 5, '반품 재생'),
                                           ('5', wd % 6 = 0 AND d <= 15 AND NOT disposed, '파손 폐기')) AS v(kind, want, note)
                      WHERE v.want AND EXISTS (SELECT 1 FROM dx_stock_bal x WHERE x.loc_gu = '1' AND x.pub_code = pub
                                                  AND x.qty_b >= 2) LOOP
                SELECT i.err_msg, i.r_header_id, i.r_mov_num INTO msg, hid, num
                  FROM dx_move_hdr_imsi_ins(ymd, pub, b.kind, NULL, '1', b.note, 'VT0001') i;
                IF msg IS DISTINCT FROM 'OK' THEN RAISE EXCEPTION 'demo transfer %: %', ymd, msg; END IF;
                l := 0;
                FOR g IN SELECT x.good_code, x.price, x.qty_b, m.rele_loc FROM dx_stock_bal x
                           JOIN dx_good_mst m ON m.pub_code = x.pub_code AND m.good_code = x.good_code
                          WHERE x.loc_gu = '1' AND x.pub_code = pub AND x.qty_b >= 2
                          ORDER BY x.qty_b DESC, x.good_code LIMIT CASE WHEN b.kind = '5' THEN 3 ELSE 5 END LOOP
                    l := l + 1;
                    qty := CASE WHEN b.kind = '5' THEN 1 ELSE trunc(g.qty_b / 2) END;
                    SELECT i.err_msg INTO msg
                      FROM dx_move_dtl_imsi_ins(hid, pub, ymd, num, l, g.good_code, g.rele_loc, g.price, qty,
                                                qty * g.price, 'B', 'VT0001') i;
                    IF msg IS DISTINCT FROM 'OK' THEN RAISE EXCEPTION 'demo transfer line %: %', hid, msg; END IF;
                END LOOP;
                SELECT i.err_msg INTO msg FROM dx_move_hdr_comp(hid, 'Y', '001', 'VT0001') i;
                IF msg IS DISTINCT FROM 'OK' THEN RAISE EXCEPTION 'demo transfer confirm %: %', hid, msg; END IF;
                IF b.kind = '5' THEN disposed := true; END IF;
            END LOOP;
        END LOOP;

        -- The day's inspected parcel slips of the group, consigned.
        IF d >= 2 THEN
            SELECT i.err_msg INTO msg FROM dx_delivery_tbl_ins('001', ymd, 'Y', 'VT0001') i;
            IF msg IS DISTINCT FROM 'OK' THEN RAISE EXCEPTION 'demo parcels %: %', ymd, msg; END IF;
        END IF;
    END LOOP;
END $$;

RESET SESSION AUTHORIZATION;

-- The documents read as made on their own days (the procedures stamp the server's time).
UPDATE po_rcv_hdr SET cre_date = to_timestamp(trx_date || '0830', 'YYYYMMDDHH24MI'), mod_date = to_timestamp(trx_date || '0900', 'YYYYMMDDHH24MI')
 WHERE cre_emp = 'VT0001' AND trx_date < to_char(CURRENT_DATE, 'YYYYMMDD') AND cre_date::date = CURRENT_DATE;
UPDATE dx_trx_hdr SET cre_date = to_timestamp(trx_date || '0900', 'YYYYMMDDHH24MI'), mod_date = to_timestamp(trx_date || '1200', 'YYYYMMDDHH24MI'),
                      end_date = CASE WHEN end_yn = 'Y' THEN trx_date ELSE end_date END
 WHERE cre_emp = 'VT0001' AND trx_date < to_char(CURRENT_DATE, 'YYYYMMDD') AND cre_date::date = CURRENT_DATE;
UPDATE dx_ret_hdr SET cre_date = to_timestamp(ret_date || '1400', 'YYYYMMDDHH24MI'), mod_date = to_timestamp(ret_date || '1500', 'YYYYMMDDHH24MI')
 WHERE cre_emp = 'VT0001' AND ret_date < to_char(CURRENT_DATE, 'YYYYMMDD') AND cre_date::date = CURRENT_DATE;
UPDATE dx_move_hdr SET cre_date = to_timestamp(mov_date || '1600', 'YYYYMMDDHH24MI'), mod_date = to_timestamp(mov_date || '1630', 'YYYYMMDDHH24MI')
 WHERE cre_emp = 'VT0001' AND mov_date < to_char(CURRENT_DATE, 'YYYYMMDD') AND cre_date::date = CURRENT_DATE;
