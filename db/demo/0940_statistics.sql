-- The sales and document statistics: their menu entries and rights (the two group-wide lists for
-- staff only), and a month of trade of publisher 001008 that the statistics can show: slips to a
-- donation partner and to the head office, a donation slip, slips by hired vehicle and to the
-- provinces, partners of distribution class 2, recycling and wrapping, and slip lines changed and
-- deleted.

INSERT INTO dx_menu_mst (menu_tag, menu_name, menu_levl, menu_grp, exec_usyn, menu_class, menu_sort, mdif_usyn,
                         cre_date, cre_emp, mod_date, mod_emp)
SELECT m.tag, m.name, '2', '10006', 'Y', m.cls, m.sort, 'Y', LOCALTIMESTAMP(0), 'ADMIN', LOCALTIMESTAMP(0), 'ADMIN'
  FROM (VALUES ('20607', '기간별 매출현황', 'PCP0070F', 7), ('20608', '도서별 매출현황', 'PCP0080F', 8),
               ('20609', '기간별 반품현황', 'PCP0090F', 9), ('20610', '도서별 반품현황', 'PCP0100F', 10),
               ('20611', '기간별 입고현황', 'PCP0110F', 11), ('20615', '기간별 출고량 순위', 'PCP0150F', 15),
               ('20616', '삭제도서 현황', 'PCP0160F', 16), ('20618', '일일 주문없음 현황', 'PCP0180F', 18),
               ('20625', '기간별 재생현황', 'PCP0250F', 25), ('20626', '도서별 재생현황', 'PCP0260F', 26),
               ('20627', '배본구분2 출고현황', 'PCP0270F', 27), ('20628', '도서별 거래처매출현황', 'PCP0280F', 28),
               ('20631', '기간별 랩핑현황', 'PCP0310F', 31)) AS m(tag, name, cls, sort)
ON CONFLICT (menu_tag) DO NOTHING;

-- Everybody looks and exports; the group-wide lists (outbound by distribution class 2, publishers
-- without orders) are the logistics firm's.
INSERT INTO dx_role_user (emp_no, menu_tag, resp_show, resp_append, resp_edit, resp_delete, resp_filter,
                          resp_print, resp_all, resp_bnch, resp_hot, cre_date, cre_emp, mod_date, mod_emp)
SELECT r.emp_no, m.tag, r.s, r.a, r.e, r.d, r.f, r.p, r.l, r.b, r.h, LOCALTIMESTAMP(0), 'ADMIN',
       LOCALTIMESTAMP(0), 'ADMIN'
  FROM (VALUES ('01', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'N'),
               ('ADMIN', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y'),
               ('02', 'Y', 'N', 'N', 'N', 'Y', 'Y', 'Y', 'N', 'N'),
               ('03', 'Y', 'N', 'N', 'N', 'Y', 'Y', 'Y', 'N', 'N'))
       AS r(emp_no, s, a, e, d, f, p, l, b, h)
 CROSS JOIN (VALUES ('20607'), ('20608'), ('20609'), ('20610'), ('20611'), ('20615'), ('20616'), ('20618'),
                    ('20625'), ('20626'), ('20627'), ('20628'), ('20631')) AS m(tag)
 WHERE r.emp_no <> '02' OR m.tag NOT IN ('20618', '20627')
ON CONFLICT (emp_no, menu_tag) DO NOTHING;

-- The donation and head-office partners, and two bookshops of distribution class 2.
INSERT INTO dx_cust_mst (pub_code, cust_code, cust_name, cust_type, cust_status, active_flag, out_type, tax_yn,
                         new_yn, out_rate, direct_gb, ret_req, cre_date, cre_emp, mod_date, mod_emp)
VALUES ('001008', '00080091', '기증출고', '04', '1', 'Y', '1', 'N', 'N', 0, '1', 'N', LOCALTIMESTAMP(0), 'ADMIN',
        LOCALTIMESTAMP(0), 'ADMIN'),
       ('001008', '00080092', '본사출고', '04', '1', 'Y', '1', 'N', 'N', 0, '1', 'N', LOCALTIMESTAMP(0), 'ADMIN',
        LOCALTIMESTAMP(0), 'ADMIN')
ON CONFLICT (pub_code, cust_code) DO NOTHING;
UPDATE dx_cust_mst SET direct_gb = '2' WHERE pub_code = '001008' AND cust_code IN ('00080002', '00080005');

-- A document of the publisher (lines: book number, copies, grade), entered and not confirmed;
-- returns its HEADER_ID.
CREATE FUNCTION pg_temp.stats_doc(p_kind text, p_day date, p_type text, p_cust text, p_lines jsonb) RETURNS text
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
                    VALUES ($1, ''001008'', $2, $3, ''1'', ''N'', ''N'', LOCALTIMESTAMP(0), ''VT0001'',
                            LOCALTIMESTAMP(0), ''VT0001'')', f.hdr_table, f.date_col, f.num_col)
        USING hid, d, num;
    IF p_kind = 'CH' THEN
        -- p_type: the outbound kind and the distribution class, "04/1".
        UPDATE dx_trx_hdr SET cust_code = p_cust, trx_type_id = '1', out_type = split_part(p_type, '/', 1),
                              sal_type = split_part(p_type, '/', 2), ord_type = '1', deli_gubun = '1', inv_date = d,
                              lump = 1
         WHERE header_id = hid;
    ELSIF p_kind = 'IG' THEN
        UPDATE dx_move_hdr SET mov_type = p_type WHERE header_id = hid;
    END IF;
    EXECUTE format($q$
        INSERT INTO %1$I (header_id, pub_code, %2$I, %3$I, line_num, good_code, price, qty, amt %4$s,
                          cre_date, cre_emp, mod_date, mod_emp)
        SELECT $1, '001008', $2, $3, lpad(l.n::text, 4, '0'), g.good_code, g.price, (l.v ->> 'q')::numeric,
               g.price * (l.v ->> 'q')::numeric %5$s, LOCALTIMESTAMP(0), 'VT0001', LOCALTIMESTAMP(0), 'VT0001'
          FROM jsonb_array_elements($4) WITH ORDINALITY l(v, n)
          JOIN dx_good_mst g ON g.pub_code = '001008' AND g.good_code = '010080' || lpad(l.v ->> 'g', 6, '0')$q$,
        f.dtl_table, f.date_col, f.num_col,
        CASE WHEN p_kind IN ('IG', 'CH') THEN ', grade' ELSE '' END,
        CASE WHEN p_kind IN ('IG', 'CH') THEN $g$, COALESCE(l.v ->> 'gr', 'A')$g$ ELSE '' END)
        USING hid, d, num, p_lines;
    RETURN hid;
END;
$$;

SET SESSION AUTHORIZATION dxu_vt0001;
DO $$
DECLARE
    day date;
    k int;
    h text;
    msg text;
BEGIN
    IF EXISTS (SELECT 1 FROM dx_trx_hdr WHERE pub_code = '001008' AND cust_code IN ('00080091', '00080092')) THEN
        RETURN;
    END IF;
    FOR k IN 1 .. 20 LOOP
        day := CURRENT_DATE - 21 + k;
        IF k % 5 = 1 THEN
            h := pg_temp.stats_doc('CH', day, '01/2', '00080091', jsonb_build_array(jsonb_build_object('g', 1 + k % 29, 'q', 2)));
        ELSIF k % 5 = 2 THEN
            h := pg_temp.stats_doc('CH', day, '01/1', '00080092', jsonb_build_array(jsonb_build_object('g', 2 + k % 29, 'q', 5)));
        ELSIF k % 5 = 3 THEN
            h := pg_temp.stats_doc('CH', day, '04/B', '00080003', jsonb_build_array(jsonb_build_object('g', 3 + k % 27, 'q', 1)));
        ELSE
            h := pg_temp.stats_doc('CH', day, '01/1', CASE WHEN k % 2 = 0 THEN '00080002' ELSE '00080005' END,
                                   jsonb_build_array(jsonb_build_object('g', 1 + k % 29, 'q', 3 + k % 4),
                                                     jsonb_build_object('g', 4 + k % 25, 'q', 2)));
        END IF;
        msg := (SELECT err_msg FROM dx_trx_hdr_comp(h, 'Y', '001', 'VT0001'));
        -- Now and then a line changed, or deleted, after the confirmation.
        IF msg = 'OK' AND k % 7 = 0 THEN
            PERFORM dx_trx_dtl_update_prs(h, '0001', 1, 'VT0001');
        ELSIF msg = 'OK' AND k % 7 = 3 THEN
            PERFORM dx_trx_dtl_delete_prs(h, '0001', '주문취소', 'VT0001');
        END IF;
        IF k % 6 = 0 THEN
            h := pg_temp.stats_doc('IG', day, '2', NULL, jsonb_build_array(jsonb_build_object('g', 1 + k % 29, 'q', 1, 'gr', '2')));
            PERFORM dx_move_hdr_comp(h, 'Y', '001', 'VT0001');
        ELSIF k % 6 = 3 THEN
            h := pg_temp.stats_doc('RP', day, NULL, NULL, jsonb_build_array(jsonb_build_object('g', 5 + k % 25, 'q', 4)));
            PERFORM dx_rapp_hdr_comp(h, 'Y', '001', 'VT0001');
        END IF;
    END LOOP;
END $$;
RESET SESSION AUTHORIZATION;
