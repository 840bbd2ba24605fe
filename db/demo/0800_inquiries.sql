-- The stock inquiries: their menu entries and rights, the layouts of the book selection and of
-- the partners behind a day's outbound, racks for the demo books, and a publisher with a year of
-- confirmed receipts, outbound, returns and transfers (책마루미디어, 001008), so that current stock
-- and the receipts and issues by book have something to show. The other demo publishers keep an
-- empty ledger, as the server's tests expect.

INSERT INTO dx_menu_mst (menu_tag, menu_name, menu_levl, menu_grp, exec_usyn, menu_class, menu_sort, mdif_usyn,
                         cre_date, cre_emp, mod_date, mod_emp)
VALUES ('20602', '현재고조회', '2', '10006', 'Y', 'PCP0020F', 2, 'Y', LOCALTIMESTAMP(0), 'ADMIN',
        LOCALTIMESTAMP(0), 'ADMIN'),
       ('20603', '기간별 재고현황', '2', '10006', 'Y', 'PCP0030F', 3, 'Y', LOCALTIMESTAMP(0), 'ADMIN',
        LOCALTIMESTAMP(0), 'ADMIN'),
       ('20605', '도서별 수불현황', '2', '10006', 'Y', 'PCP0050F', 5, 'Y', LOCALTIMESTAMP(0), 'ADMIN',
        LOCALTIMESTAMP(0), 'ADMIN'),
       ('20629', '도서별 수불현황(거래처별)', '2', '10006', 'Y', 'PCP0290F', 29, 'Y', LOCALTIMESTAMP(0), 'ADMIN',
        LOCALTIMESTAMP(0), 'ADMIN')
ON CONFLICT (menu_tag) DO NOTHING;

-- Everybody looks and exports; printing and the rack edit follow the groups' rights.
INSERT INTO dx_role_user (emp_no, menu_tag, resp_show, resp_append, resp_edit, resp_delete, resp_filter,
                          resp_print, resp_all, resp_bnch, resp_hot, cre_date, cre_emp, mod_date, mod_emp)
SELECT r.emp_no, m.tag, r.s, r.a, r.e, r.d, r.f, r.p, r.l, r.b, r.h, LOCALTIMESTAMP(0), 'ADMIN',
       LOCALTIMESTAMP(0), 'ADMIN'
  FROM (VALUES ('01', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'N'),
               ('ADMIN', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y'),
               ('02', 'Y', 'N', 'N', 'N', 'Y', 'Y', 'Y', 'N', 'N'),
               ('03', 'Y', 'N', 'Y', 'N', 'Y', 'Y', 'Y', 'Y', 'N'))
       AS r(emp_no, s, a, e, d, f, p, l, b, h)
 CROSS JOIN (VALUES ('20602'), ('20603'), ('20605'), ('20629')) AS m(tag)
ON CONFLICT (emp_no, menu_tag) DO NOTHING;

INSERT INTO find_column (fc_id, fc_code, fc_fieldname, fc_displayname, fc_width, fc_active, fc_alignment,
                         fc_editmask, fc_program, fc_columntype, fc_footer, fc_footertype)
VALUES
    ('GOOD_MST_CHK', '01', 'BAR_CODE', '바코드', 120, '1', '2', NULL, '도서조회', '1', 'Y', '2'),
    ('GOOD_MST_CHK', '02', 'BOOK_NAME', '도서명', 260, '1', '1', NULL, '도서조회', '1', 'N', NULL),
    ('GOOD_MST_CHK', '03', 'PUB_NAME', '출판사', 110, '1', '1', NULL, '도서조회', '1', 'N', NULL),
    ('GOOD_MST_CHK', '04', 'PRICE', '정가', 80, '1', '3', ',0', '도서조회', '3', 'N', NULL),
    ('GOOD_MST_CHK', '05', 'QTY_A', '정품재고', 70, '1', '3', ',0', '도서조회', '3', 'N', NULL),
    ('GOOD_MST_CHK', '06', 'QTY_B', '반품재고', 70, '1', '3', ',0', '도서조회', '3', 'N', NULL),
    ('GOOD_MST_CHK', '07', 'RELE_LOC', '출고랙', 80, '1', '2', NULL, '도서조회', '1', 'N', NULL),
    ('GOOD_MST_CHK', '08', 'GOOD_CODE', '상품코드', 110, '1', '2', NULL, '도서조회', '1', 'N', NULL),
    ('PCP0050', '01', 'CUST_NAME', '거래처명', 220, '1', '1', NULL, '출고반품조회', '1', 'Y', '2'),
    ('PCP0050', '02', 'MC_QTY', '출고', 80, '1', '3', ',0', '출고반품조회', '3', 'Y', '1'),
    ('PCP0050', '03', 'BP_QTY', '반품', 80, '1', '3', ',0', '출고반품조회', '3', 'Y', '1')
ON CONFLICT (fc_id, fc_code) DO NOTHING;

-- Further storage racks of good and returned stock for some of the first publishers' books.
UPDATE dx_good_mst g
   SET keep_loc1 = CASE WHEN substr(g.good_code, 6)::int % 3 = 0 THEN 'K' || lpad((substr(g.good_code, 6)::int % 9 + 1)::text, 2, '0') || '-2' END,
       keep_loc2 = CASE WHEN substr(g.good_code, 6)::int % 6 = 0 THEN 'K' || lpad((substr(g.good_code, 6)::int % 9 + 1)::text, 2, '0') || '-3' END,
       bkeep_loc1 = CASE WHEN substr(g.good_code, 6)::int % 2 = 0 THEN 'R' || lpad((substr(g.good_code, 6)::int % 12 + 1)::text, 2, '0') END,
       bkeep_loc2 = CASE WHEN substr(g.good_code, 6)::int % 8 = 0 THEN 'R' || lpad((substr(g.good_code, 6)::int % 12 + 1)::text, 2, '0') || '-B' END
 WHERE g.pub_code IN ('001002', '001003') AND substr(g.good_code, 6) ~ '^[0-9]+$'
   AND g.keep_loc1 IS NULL AND g.bkeep_loc1 IS NULL AND g.bkeep_loc2 IS NULL;

-- The third publisher's books (one at two prices through a reprint) and partners.
INSERT INTO dx_good_mst (pub_code, good_code, bar_code, book_name, author, price, bunch_num, publish_date, change_num,
                         use_yn, tax_yn, good_type, good_status, class_code, bill_yn, rele_loc, keep_loc, keep_loc1,
                         bkeep_loc1, bkeep_loc2, cre_date, cre_emp, mod_date, mod_emp)
SELECT '001008', '010080' || lpad(i::text, 6, '0'), (979117700000 + i)::text,
       (ARRAY['한 권의 ', '작은 ', '오래된 ', '새로운 ', '푸른 '])[1 + i % 5] ||
       (ARRAY['서재', '골목', '항구', '정원', '도서관', '기차', '지도'])[1 + i % 7] ||
       CASE WHEN i > 20 THEN ' 2' ELSE '' END,
       (ARRAY['서하늘', '문바다', '한결', '오솔'])[1 + i % 4], (10000 + (i % 8) * 1500)::numeric,
       (ARRAY[20, 30, 40])[1 + i % 3], to_char(DATE '2019-03-01' + i * 41, 'YYYYMMDD'),
       CASE WHEN i % 10 = 0 THEN 0.5 ELSE 1 END, CASE WHEN i = 30 THEN 'N' ELSE 'Y' END, 'N', '1',
       CASE WHEN i % 11 = 0 THEN '2' ELSE '1' END, NULL, 'Y',
       'C' || lpad(((i - 1) / 10 + 1)::text, 2, '0') || '-' || lpad(((i - 1) % 10 + 1)::text, 2, '0'),
       'K' || lpad(((i - 1) / 15 + 11)::text, 2, '0'),
       CASE WHEN i % 4 = 0 THEN 'K' || lpad(((i - 1) / 15 + 11)::text, 2, '0') || '-2' END,
       'R' || lpad(((i - 1) / 10 + 21)::text, 2, '0'),
       CASE WHEN i % 5 = 0 THEN 'R' || lpad(((i - 1) / 10 + 21)::text, 2, '0') || '-B' END,
       LOCALTIMESTAMP(0), 'ADMIN', LOCALTIMESTAMP(0), 'ADMIN'
  FROM generate_series(1, 30) AS i
ON CONFLICT (pub_code, good_code) DO NOTHING;

INSERT INTO dx_cust_mst (pub_code, cust_code, cust_name, cust_type, cust_status, active_flag, out_type, tax_yn,
                         new_yn, out_rate, direct_gb, ret_req, cre_date, cre_emp, mod_date, mod_emp)
SELECT '001008', '0008' || lpad(i::text, 4, '0'),
       (ARRAY['중앙', '제일', '세종', '한길', '미래'])[1 + i % 5] || (ARRAY['서점', '문고'])[1 + i % 2] || ' ' ||
       (ARRAY['본점', '역전점', '대학점'])[1 + i % 3],
       '01', '1', 'Y', '1', 'N', 'N', 65, '1', 'N', LOCALTIMESTAMP(0), 'ADMIN', LOCALTIMESTAMP(0), 'ADMIN'
  FROM generate_series(1, 10) AS i
ON CONFLICT (pub_code, cust_code) DO NOTHING;

-- A document of the publisher with its lines (book number, price or NULL for the list price,
-- copies, grade), entered and not confirmed.
CREATE FUNCTION pg_temp.demo_doc(p_kind text, p_day date, p_in_gb text, p_type text, p_cust int, p_lines jsonb)
    RETURNS void
    LANGUAGE plpgsql AS $$
DECLARE
    f record;
    d text := to_char(p_day, 'YYYYMMDD');
    num text;
    hid text;
BEGIN
    SELECT * INTO f FROM dx_doc_family(p_kind);
    EXECUTE format('SELECT lpad((COALESCE(max(%1$I::int), 0) + 1)::text, 4, ''0'') FROM %2$I
                     WHERE %3$I = $1 AND pub_code = ''001008''', f.num_col, f.hdr_table, f.date_col)
        INTO num USING d;
    hid := p_kind || d || '001008' || num;
    EXECUTE format('INSERT INTO %I (header_id, pub_code, %I, %I, in_gb, comp_yn, cancel_yn, cre_date, cre_emp,
                                    mod_date, mod_emp)
                    VALUES ($1, ''001008'', $2, $3, $4, ''N'', ''N'', LOCALTIMESTAMP(0), ''VT0001'',
                            LOCALTIMESTAMP(0), ''VT0001'')', f.hdr_table, f.date_col, f.num_col)
        USING hid, d, num, p_in_gb;
    IF p_kind = 'CH' THEN
        UPDATE dx_trx_hdr SET cust_code = '0008' || lpad(p_cust::text, 4, '0'), trx_type_id = '1', out_type = '01',
                              sal_type = '1', ord_type = '1', deli_gubun = '1', inv_date = d
         WHERE header_id = hid;
    ELSIF p_kind = 'BP' THEN
        UPDATE dx_ret_hdr SET cust_code = '0008' || lpad(p_cust::text, 4, '0'), ret_type = '1', ret_gubun = '2',
                              inv_date = d, rcv_date = d
         WHERE header_id = hid;
    ELSIF p_kind = 'IG' THEN
        UPDATE dx_move_hdr SET mov_type = p_type WHERE header_id = hid;
    ELSIF p_kind = 'IB' THEN
        UPDATE po_rcv_hdr SET in_type = '2' WHERE header_id = hid;
    END IF;
    EXECUTE format($q$
        INSERT INTO %1$I (header_id, pub_code, %2$I, %3$I, line_num, good_code, loc_code, price, qty, amt %4$s,
                          cre_date, cre_emp, mod_date, mod_emp)
        SELECT $1, '001008', $2, $3, lpad(l.n::text, 4, '0'), g.good_code, COALESCE(g.rele_loc, '999999'),
               COALESCE((l.v ->> 'p')::numeric, g.price), (l.v ->> 'q')::numeric,
               COALESCE((l.v ->> 'p')::numeric, g.price) * (l.v ->> 'q')::numeric %5$s,
               LOCALTIMESTAMP(0), 'VT0001', LOCALTIMESTAMP(0), 'VT0001'
          FROM jsonb_array_elements($4) WITH ORDINALITY l(v, n)
          JOIN dx_good_mst g ON g.pub_code = '001008' AND g.good_code = '010080' || lpad(l.v ->> 'g', 6, '0')$q$,
        f.dtl_table, f.date_col, f.num_col,
        CASE WHEN p_kind IN ('IG', 'CH', 'BP') THEN ', grade' ELSE '' END,
        CASE WHEN p_kind IN ('IG', 'CH', 'BP') THEN $g$, COALESCE(l.v ->> 'gr', 'A')$g$ ELSE '' END)
        USING hid, d, num, p_lines;
END;
$$;

-- A year up to yesterday: the opening receipts and a reprint at a new price, an outbound slip every
-- other day, a return every ninth day, and transfers now and then (to returned stock and back,
-- disposal, a count adjustment); a second warehouse with a little stock of its own.
DO $$
DECLARE
    first date := CURRENT_DATE - 365;
    day date;
    k int;
BEGIN
    IF EXISTS (SELECT 1 FROM po_rcv_hdr WHERE pub_code = '001008') THEN
        RETURN;
    END IF;
    PERFORM pg_temp.demo_doc('IB', first, '1', NULL, NULL,
                             (SELECT jsonb_agg(jsonb_build_object('g', i, 'q', 300 + (i * 37) % 200))
                                FROM generate_series(1, 30) i));
    PERFORM pg_temp.demo_doc('IB', first, '2', NULL, NULL,
                             (SELECT jsonb_agg(jsonb_build_object('g', i, 'q', 40 + i)) FROM generate_series(1, 10) i));
    PERFORM pg_temp.demo_doc('IB', first + 180, '1', NULL, NULL, '[{"g": 3, "p": 14500, "q": 200}]');
    FOR k IN 1 .. 364 LOOP
        day := first + k;
        IF k % 2 = 0 THEN
            PERFORM pg_temp.demo_doc('CH', day, '1', NULL, 1 + (k * 7) % 10,
                (SELECT jsonb_agg(jsonb_build_object('g', 1 + (k * 3 + l * 11) % 29, 'q', 1 + (k + l * 5) % 15))
                   FROM generate_series(1, 1 + k % 4) l));
        END IF;
        IF k % 9 = 0 THEN
            PERFORM pg_temp.demo_doc('BP', day, '1', NULL, 1 + k % 10,
                (SELECT jsonb_agg(jsonb_build_object('g', 1 + (k + l * 7) % 29, 'q', 1 + k % 5, 'gr', 'B'))
                   FROM generate_series(1, 2) l));
        END IF;
        IF k % 40 = 0 THEN
            PERFORM pg_temp.demo_doc('CH', day, '2', NULL, 1 + k % 10,
                jsonb_build_array(jsonb_build_object('g', 1 + k % 10, 'q', 3)));
        END IF;
        IF k % 30 = 5 THEN
            PERFORM pg_temp.demo_doc('IG', day, '1', '1', NULL,
                jsonb_build_array(jsonb_build_object('g', 1 + k % 29, 'q', 3, 'gr', 'A')));
        ELSIF k % 45 = 10 THEN
            PERFORM pg_temp.demo_doc('IG', day, '1', '3', NULL,
                jsonb_build_array(jsonb_build_object('g', 1 + k % 29, 'q', 2, 'gr', 'B')));
        ELSIF k % 90 = 20 THEN
            PERFORM pg_temp.demo_doc('IG', day, '1', '5', NULL,
                jsonb_build_array(jsonb_build_object('g', 1 + k % 29, 'q', 1, 'gr', 'B')));
        ELSIF k % 120 = 33 THEN
            PERFORM pg_temp.demo_doc('IG', day, '1', '6', NULL,
                jsonb_build_array(jsonb_build_object('g', 1 + k % 29, 'q', -2, 'gr', 'A')));
        END IF;
    END LOOP;
END $$;

-- Confirmed by a staff member, as the warehouse does; the slips of the last days before yesterday
-- that fall on a multiple of seven stay open, and count nowhere.
SET SESSION AUTHORIZATION dxu_vt0001;
SELECT count(*) FILTER (WHERE x.msg <> 'OK')
  FROM (SELECT CASE left(h.header_id, 2)
                   WHEN 'IB' THEN (SELECT err_msg FROM po_rcv_hdr_comp(h.header_id, 'Y', 'VT0001'))
                   WHEN 'CH' THEN (SELECT err_msg FROM dx_trx_hdr_comp(h.header_id, 'Y', '001', 'VT0001'))
                   WHEN 'BP' THEN (SELECT err_msg FROM dx_ret_hdr_comp(h.header_id, 'Y', 'VT0001', '001'))
                   WHEN 'IG' THEN (SELECT err_msg FROM dx_move_hdr_comp(h.header_id, 'Y', '001', 'VT0001'))
               END AS msg
          FROM (SELECT header_id, trx_date AS d FROM po_rcv_hdr WHERE pub_code = '001008' AND comp_yn = 'N'
                UNION ALL
                SELECT header_id, trx_date FROM dx_trx_hdr WHERE pub_code = '001008' AND comp_yn = 'N'
                   AND NOT (trx_date >= to_char(CURRENT_DATE - 30, 'YYYYMMDD')
                            AND (CURRENT_DATE - to_date(trx_date, 'YYYYMMDD')) % 7 = 0)
                UNION ALL
                SELECT header_id, ret_date FROM dx_ret_hdr WHERE pub_code = '001008' AND comp_yn = 'N'
                UNION ALL
                SELECT header_id, mov_date FROM dx_move_hdr WHERE pub_code = '001008' AND comp_yn = 'N') h
         ORDER BY h.d, h.header_id) x;
RESET SESSION AUTHORIZATION;
