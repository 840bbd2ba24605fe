-- The sales and document statistics' server side, over one fixture of documents with known
-- figures (January 2036, publisher 001002 and a little of 001003): period sales lines, sales,
-- returns and recycling by book with their breakdowns, outbound by distribution class 2, the
-- period lists, a book's sales by partner and the outbound ranking.
BEGIN;
SELECT plan(40);
\ir support/setup.sql

-- Books: converted at 0.5, at 0.2 (a title with blanks) and at 1.5; another publisher's book of
-- the same code. Partners: a bookshop of distribution class 2, the donation and head-office
-- partners, a bookshop of class 1.
INSERT INTO dx_good_mst (pub_code, good_code, bar_code, book_name, price, change_num, use_yn)
VALUES ('001002', 'STA000000001', '9791190000011', '통계 시험 책', 10000, 0.5, 'Y'),
       ('001002', 'STA000000002', '9791190000028', '푸른 바다 이야기', 5000, 0.2, 'Y'),
       ('001002', 'STA000000003', '9791180000035', '반품만 책', 8000, 1.5, 'Y'),
       ('001003', 'STA000000001', '9791190000042', '다른 출판사 책', 10000, 1, 'Y');
INSERT INTO dx_cust_mst (pub_code, cust_code, cust_name, direct_gb) VALUES
    ('001002', 'STAC0001', '가나 서점', '2'), ('001002', 'STAC0002', '기증출고', '1'),
    ('001002', 'STAC0003', '본사출고', '1'), ('001002', 'STAC0004', 'Abc Books', '1'),
    ('001003', 'STAC0001', '다른 서점', '2');

-- A document of the session's user with its partner, confirmed unless told otherwise.
CREATE FUNCTION pg_temp.doc(p_kind text, p_date text, p_pub text, p_in_gb text, p_type text, p_lines jsonb,
                            p_cust text DEFAULT NULL, p_confirm boolean DEFAULT true) RETURNS text
    LANGUAGE plpgsql AS $$
DECLARE
    hid text := pg_temp.mk_doc(p_kind, p_date, p_pub, p_in_gb, p_type, p_lines);
    msg text;
BEGIN
    IF p_cust IS NOT NULL AND p_kind = 'CH' THEN
        UPDATE dx_trx_hdr SET cust_code = p_cust WHERE header_id = hid;
    ELSIF p_cust IS NOT NULL AND p_kind = 'BP' THEN
        UPDATE dx_ret_hdr SET cust_code = p_cust WHERE header_id = hid;
    END IF;
    IF p_confirm THEN
        msg := pg_temp.comp(hid, 'Y');
        IF msg <> 'OK' THEN
            RAISE EXCEPTION 'confirmation of % failed: %', hid, msg;
        END IF;
    END IF;
    RETURN hid;
END;
$$;
GRANT EXECUTE ON FUNCTION pg_temp.doc(text, text, text, text, text, jsonb, text, boolean) TO PUBLIC;
CREATE TEMP TABLE slips (name text PRIMARY KEY, hid text);
GRANT ALL ON slips TO PUBLIC;

SET SESSION AUTHORIZATION dxu_vt0001;
DO $$
DECLARE
    h text;
    msg text;
BEGIN
    -- Stock before the period, in both warehouses.
    PERFORM pg_temp.doc('IB', '20351231', '001002', '1', NULL,
        '[{"g": "STA000000001", "p": 10000, "q": 100}, {"g": "STA000000001", "p": 12000, "q": 50},
          {"g": "STA000000002", "p": 5000, "q": 100}, {"g": "STA000000003", "p": 8000, "q": 10}]');
    PERFORM pg_temp.doc('IB', '20351231', '001002', '2', NULL,
        '[{"g": "STA000000001", "p": 10000, "q": 10}, {"g": "STA000000002", "p": 5000, "q": 10}]');
    -- Sales: to the bookshop at two prices (city), to the donation partner (provinces), a donation
    -- slip to an ordinary partner (hired vehicle), to the head office (city), another warehouse.
    h := pg_temp.doc('CH', '20360105', '001002', '1', NULL,
        '[{"g": "STA000000001", "p": 10000, "q": 3}, {"g": "STA000000001", "p": 12000, "q": 2}]', 'STAC0001', false);
    UPDATE dx_trx_hdr SET sal_type = '1', lump = 2 WHERE header_id = h;
    UPDATE dx_trx_dtl SET out_rate = 60 WHERE header_id = h;
    PERFORM pg_temp.comp(h, 'Y');
    INSERT INTO slips VALUES ('ch1', h);
    h := pg_temp.doc('CH', '20360106', '001002', '1', NULL, '[{"g": "STA000000001", "p": 10000, "q": 4}]', 'STAC0002', false);
    UPDATE dx_trx_hdr SET sal_type = '2' WHERE header_id = h;
    PERFORM pg_temp.comp(h, 'Y');
    h := pg_temp.doc('CH', '20360107', '001002', '1', NULL, '[{"g": "STA000000001", "p": 10000, "q": 1}]', 'STAC0004', false);
    UPDATE dx_trx_hdr SET sal_type = 'B', out_type = '04' WHERE header_id = h;
    PERFORM pg_temp.comp(h, 'Y');
    h := pg_temp.doc('CH', '20360108', '001002', '1', NULL, '[{"g": "STA000000001", "p": 10000, "q": 5}]', 'STAC0003', false);
    UPDATE dx_trx_hdr SET sal_type = '1' WHERE header_id = h;
    PERFORM pg_temp.comp(h, 'Y');
    PERFORM pg_temp.doc('CH', '20360109', '001002', '2', NULL, '[{"g": "STA000000001", "p": 10000, "q": 7}]', 'STAC0001');
    -- What never counts: an open slip, a cancelled line, a cancelled slip.
    PERFORM pg_temp.doc('CH', '20360110', '001002', '1', NULL, '[{"g": "STA000000001", "p": 10000, "q": 50}]', 'STAC0001', false);
    h := pg_temp.doc('CH', '20360111', '001002', '1', NULL,
        '[{"g": "STA000000002", "p": 5000, "q": 1}, {"g": "STA000000001", "p": 10000, "q": 30}]', 'STAC0004', false);
    UPDATE dx_trx_dtl SET cancel_yn = 'Y' WHERE header_id = h AND line_num = '0002';
    PERFORM pg_temp.comp(h, 'Y');
    h := pg_temp.doc('CH', '20360111', '001002', '1', NULL, '[{"g": "STA000000001", "p": 10000, "q": 60}]', 'STAC0001', false);
    UPDATE dx_trx_hdr SET cancel_yn = 'Y' WHERE header_id = h;
    -- Lines of zero and minus two copies, in the other warehouse.
    PERFORM pg_temp.doc('CH', '20360112', '001002', '2', NULL,
        '[{"g": "STA000000002", "p": 5000, "q": 0}, {"g": "STA000000002", "p": 5000, "q": -2}]', 'STAC0004');
    -- A slip whose first line is changed and then deleted, and whose second line is changed.
    h := pg_temp.doc('CH', '20360120', '001002', '1', NULL,
        '[{"g": "STA000000002", "p": 5000, "q": 2}, {"g": "STA000000002", "p": 5000, "q": 3}]', 'STAC0004');
    INSERT INTO slips VALUES ('changed', h);
    msg := (SELECT err_msg FROM dx_trx_dtl_update_prs(h, '0001', 5, 'VT0001'));
    ASSERT msg = 'OK', msg;
    msg := (SELECT err_msg FROM dx_trx_dtl_delete_prs(h, '0001', '파손', 'VT0001'));
    ASSERT msg = 'OK', msg;
    msg := (SELECT err_msg FROM dx_trx_dtl_update_prs(h, '0002', 4, 'VT0001'));
    ASSERT msg = 'OK', msg;
    -- Returns: the first book, and the book that only comes back.
    PERFORM pg_temp.doc('BP', '20360115', '001002', '1', NULL,
        '[{"g": "STA000000001", "p": 10000, "q": 2}, {"g": "STA000000003", "p": 8000, "q": 1}]', 'STAC0001');
    PERFORM pg_temp.doc('BP', '20360116', '001002', '1', NULL, '[{"g": "STA000000001", "p": 10000, "q": 9}]',
                        'STAC0001', false);
    -- Recycling (returned copies back to good stock) on two days, a transfer of another type.
    PERFORM pg_temp.doc('IG', '20360116', '001002', '1', '2',
        '[{"g": "STA000000001", "p": 10000, "q": 1, "gr": "2"}, {"g": "STA000000003", "p": 8000, "q": 1, "gr": "2"}]');
    PERFORM pg_temp.doc('IG', '20360117', '001002', '1', '2', '[{"g": "STA000000001", "p": 10000, "q": 1, "gr": "2"}]');
    PERFORM pg_temp.doc('IG', '20360117', '001002', '1', '1', '[{"g": "STA000000001", "p": 10000, "q": 1, "gr": "1"}]');
    -- Wrapping, inbound in the period (converted 0.2 and 1.5).
    PERFORM pg_temp.doc('RP', '20360117', '001002', '1', NULL,
        '[{"g": "STA000000002", "p": 5000, "q": 1}, {"g": "STA000000003", "p": 8000, "q": 1}]');
    PERFORM pg_temp.doc('IB', '20360118', '001002', '1', NULL,
        '[{"g": "STA000000002", "p": 5000, "q": 1}, {"g": "STA000000003", "p": 8000, "q": 1}]');
    -- The other publisher on the 5th: only an open slip, a cancelled one and one of the other
    -- warehouse.
    PERFORM pg_temp.doc('CH', '20360105', '001003', '1', NULL, '[{"g": "STA000000001", "p": 10000, "q": 1}]', 'STAC0001', false);
    h := pg_temp.doc('CH', '20360105', '001003', '1', NULL, '[{"g": "STA000000001", "p": 10000, "q": 1}]', 'STAC0001', false);
    UPDATE dx_trx_hdr SET cancel_yn = 'Y' WHERE header_id = h;
    h := pg_temp.doc('CH', '20360105', '001003', '2', NULL, '[{"g": "STA000000001", "p": 10000, "q": 1}]', 'STAC0001', false);
    UPDATE dx_trx_hdr SET sal_type = '1' WHERE header_id = h;
    PERFORM pg_temp.comp(h, 'Y');
END $$;

-- ---- period sales lines ------------------------------------------------------------------------

-- The comparison on the line quantity: > 0 leaves out zero and minus lines, <> 0 keeps the minus
-- line, >= 0 the zero line; a cancelled or unconfirmed line never shows.
SELECT results_eq(
    $$SELECT array_agg(qty ORDER BY qty)
        FROM (VALUES ('>'), ('<>'), ('>='), ('<'), ('='), ('<='), ('~')) o(op)
       CROSS JOIN LATERAL dx_sales_lines('001', '001002', '20360101', '20360131', NULL, NULL, NULL,
                                         ARRAY['STA000000002']::varchar[], o.op, 0)
       GROUP BY op ORDER BY op$$,
    $$VALUES (ARRAY[-2]::numeric[]), (ARRAY[-2, 0]::numeric[]), (ARRAY[-2, 1, 4]::numeric[]), (ARRAY[0]::numeric[]),
             (ARRAY[1, 4]::numeric[]), (ARRAY[0, 1, 4]::numeric[])$$,
    'the quantity operators: <, <=, <>, =, >, >=; an unknown one lists nothing');
SELECT results_eq(
    $$SELECT trx_date, line_num, price, qty, hwan_qty, pub_name, cust_name, out_name
        FROM dx_sales_lines('001', NULL, '20360101', '20360131', '1', '가나', '97911900000', NULL, '>', 0)
       ORDER BY trx_date, line_num$$,
    $$VALUES ('20360105'::varchar, '0001'::varchar, 10000::numeric, 3::numeric, 1.5::numeric,
              '한빛나래출판'::varchar, '가나 서점'::varchar, '일반출고'::varchar),
             ('20360105', '0002', 12000, 2, 1.0, '한빛나래출판', '가나 서점', '일반출고')$$,
    'without a publisher: the group''s lines of the warehouse, partner part and barcode prefix; 3 x 0.5 = 1.5');
SELECT is((SELECT count(*)::int FROM dx_sales_lines('001', '001002', '20360101', '20360131', NULL, NULL, NULL,
                                                    ARRAY['STA000000001']::varchar[], '>', 0)),
          6, 'every warehouse: the first book''s six counted lines');
SELECT is((SELECT count(*)::int FROM dx_sales_lines('001', NULL, '20360101', '20360131', '1', 'abc', NULL, NULL, '>', 0)),
          0, 'the partner name is matched as typed');

-- ---- sales by book -----------------------------------------------------------------------------

SELECT results_eq(
    $$SELECT good_code, price, ibgo_qty, mc_qty, bp_qty, sun_qty, gi_qty, bon_qty, real_qty, st_qty
        FROM dx_book_sales('001002', '20360101', '20360131', '20360201', '1', NULL) ORDER BY mc_qty DESC, good_code, price$$,
    $$VALUES ('STA000000001'::varchar, 10000::numeric, 0::numeric, 13::numeric, 2::numeric, 11::numeric, 5::numeric,
              5::numeric, 1::numeric, 88::numeric),
             ('STA000000002', 5000, 1, 5, 0, 5, 0, 0, 5, 96),
             ('STA000000001', 12000, 0, 2, 0, 2, 0, 0, 2, 48),
             ('STA000000003', 8000, 1, 0, 1, -1, 0, 0, -1, 12)$$,
    'one warehouse: two prices apart, donations and head office out of the real outbound, a returns-only book');
SELECT results_eq(
    $$SELECT good_code, price, ibgo_qty, mc_qty, bp_qty, st_qty
        FROM dx_book_sales('001002', '20360101', '20360131', '20360201', NULL, NULL) ORDER BY mc_qty DESC, good_code, price$$,
    $$VALUES ('STA000000001'::varchar, 10000::numeric, 0::numeric, 20::numeric, 2::numeric, 91::numeric),
             ('STA000000002', 5000, 1, 3, 0, 108),
             ('STA000000001', 12000, 0, 2, 0, 48),
             ('STA000000003', 8000, 1, 0, 1, 12)$$,
    'every warehouse: the other warehouse''s sales and stock count too');
SELECT results_eq(
    $$SELECT good_code FROM (VALUES ('바다이야기'), ('푸른 바다'), (' 바 다 ')) x(t)
       CROSS JOIN LATERAL dx_book_sales('001002', '20360101', '20360131', '20360201', '1', x.t)$$,
    $$VALUES ('STA000000002'::varchar), ('STA000000002'), ('STA000000002')$$,
    'a title part is found with or without its blanks');
SELECT results_eq(
    $$SELECT cust_code, mc_qty, mc_amt, bp_qty, bp_amt, sun_qty, gi_qty, bon_qty, real_qty
        FROM dx_book_sales_partners('001002', 'STA000000001', '20360101', '20360131', '1') ORDER BY mc_qty DESC, cust_code$$,
    $$VALUES ('STAC0001'::varchar, 5::numeric, 54000::numeric, 2::numeric, 20000::numeric, 3::numeric, 0::numeric,
              0::numeric, 3::numeric),
             ('STAC0003', 5, 50000, 0, 0, 5, 0, 5, 0),
             ('STAC0002', 4, 40000, 0, 0, 4, 4, 0, 0),
             ('STAC0004', 1, 10000, 0, 0, 1, 1, 0, 0)$$,
    'the partners of the first book: every price, the donation slip and the donation partner in GI');

-- ---- returns and recycling by book -------------------------------------------------------------

SELECT results_eq(
    $$SELECT good_code, price, mc_qty FROM dx_book_returns('001002', '20360101', '20360131', NULL, NULL) ORDER BY mc_qty DESC, good_code$$,
    $$VALUES ('STA000000001'::varchar, 10000::numeric, 2::numeric), ('STA000000003', 8000, 1)$$,
    'returns by book: the confirmed return lines');
SELECT results_eq(
    $$SELECT cust_code, mc_qty FROM dx_book_returns_partners('001002', 'STA000000001', '20360101', '20360131', NULL)$$,
    $$VALUES ('STAC0001'::varchar, 2::numeric)$$, 'the partner behind a book''s returns');
SELECT results_eq(
    $$SELECT good_code, js_qty FROM dx_book_recycling('001002', '20360101', '20360131', '1', NULL) ORDER BY js_qty DESC, good_code$$,
    $$VALUES ('STA000000001'::varchar, 2::numeric), ('STA000000003', 1)$$,
    'recycling by book: transfers of type 2 only');
SELECT is((SELECT count(*)::int FROM dx_book_recycling('001002', '20360101', '20360131', '2', NULL)), 0,
          'recycling of another warehouse class');
SELECT results_eq(
    $$SELECT mov_date, js_qty FROM dx_book_recycling_days('001002', 'STA000000001', '20360101', '20360131', '1') ORDER BY mov_date$$,
    $$VALUES ('20360116'::varchar, 1::numeric), ('20360117', 1)$$, 'the days behind a recycled book');

-- ---- outbound by distribution class 2 ----------------------------------------------------------

SELECT results_eq(
    $$SELECT dtrx_date, tqty, ycha, region, dtown, boltan, dtown_rate, velmo_rate, grp_id
        FROM dx_class2_outbound('001', '20360105', '20360108') ORDER BY grp_id, trx_date$$,
    $$VALUES ('2036.01.05'::varchar, 5::numeric, 0::numeric, 0::numeric, 5::numeric, 5::numeric, 100::numeric,
              100::numeric, 0),
             ('2036.01.06', 4, 0, 4, 0, 0, 0, 0, 0),
             ('2036.01.07', 1, 1, 0, 0, 0, 0, 0, 0),
             ('2036.01.08', 5, 0, 0, 5, 0, 0, 0, 0),
             ('합  계', 15, 1, 4, 10, 5, 50, 35.71, 1)$$,
    'by day with the total row: class 2 partners within the city, and both rates guarded against 0');
SELECT results_eq(
    $$SELECT pub_name, cust_code, tqty, tlump FROM dx_class2_outbound_partners('001', '20360101', '20360131')$$,
    $$VALUES ('한빛나래출판'::varchar, 'STAC0001'::varchar, 5::numeric, 2::numeric)$$,
    'the breakdown of the period''s class 2 copies: the logistics warehouse only');
SELECT is((SELECT count(*)::int FROM dx_class2_outbound('001', '20360201', '20360228')), 0,
          'a period without outbound has no total row either');
SELECT is((SELECT count(*)::int FROM dx_class2_outbound_partners('001', '20360108', '20360108')), 0,
          'a day without class 2 copies has an empty breakdown');

-- ---- period lists ------------------------------------------------------------------------------

-- Converted copies: 0.2 rounds up to 1 on the returns, recycling and wrapping lists and to 0 on
-- the inbound list; 1.5 gives 2 on all four.
SELECT results_eq(
    $$SELECT 'recycling', good_code, qty, hqty FROM dx_period_recycling('001', '001002', '20360101', '20360131', '1', NULL)
      UNION ALL
      SELECT 'wrapping', good_code, qty, hqty FROM dx_period_wrapping('001', '001002', '20360101', '20360131', '1', NULL)
      UNION ALL
      SELECT 'inbound', good_code, qty, hwan_qty FROM dx_period_inbound('001', '001002', '20360101', '20360131', '1', NULL, NULL)
      UNION ALL
      SELECT 'returns', good_code, qty, hqty FROM dx_period_returns('001', '001002', '20360101', '20360131', '1', NULL, NULL)
      ORDER BY 1, 2, 3$$,
    $$VALUES ('inbound', 'STA000000002'::varchar, 1::numeric, 0::numeric), ('inbound', 'STA000000003', 1, 2),
             ('recycling', 'STA000000001', 1, 1), ('recycling', 'STA000000001', 1, 1),
             ('recycling', 'STA000000003', 1, 2),
             ('returns', 'STA000000001', 2, 1), ('returns', 'STA000000003', 1, 2),
             ('wrapping', 'STA000000002', 1, 1), ('wrapping', 'STA000000003', 1, 2)$$,
    'converted copies: ROUND on the inbound list, CEIL elsewhere');
SELECT results_eq(
    $$SELECT (SELECT count(*)::int FROM dx_period_returns('001', NULL, '20360101', '20360131', NULL, x.c, x.b))
        FROM (VALUES (1, '가나', NULL), (2, '가 나', NULL), (3, NULL, '반품만'), (4, NULL, '반 품 만'), (5, '가나', '반품만책'))
             x(n, c, b) ORDER BY n$$,
    $$VALUES (2), (0), (1), (1), (1)$$,
    'returns: the partner name as typed, the title without regard to blanks');
SELECT results_eq(
    $$SELECT type_name, pub_name FROM dx_period_inbound('001', NULL, '20360118', '20360118', NULL, '2', '바다')$$,
    $$VALUES ('출판사입고'::varchar, '한빛나래출판'::varchar)$$, 'inbound: the type''s name and the publisher');
SELECT is((SELECT count(*)::int FROM dx_period_inbound('001', NULL, '20360118', '20360118', NULL, '1', NULL)), 0,
          'inbound of another type');

-- The changed slip lines: the line changed and then deleted is listed only as deleted; the line
-- changed once shows its copies before and now.
SELECT results_eq(
    $$SELECT line_num, qty, r_qty, cancel_reason FROM dx_slip_line_changes('001', '001002', '20360101', '20360131', 'D')$$,
    $$VALUES ('0001'::varchar, 5::numeric, 5::numeric, '파손'::varchar)$$, 'deleted lines');
SELECT results_eq(
    $$SELECT line_num, qty, r_qty FROM dx_slip_line_changes('001', NULL, '20360101', '20360131', 'U')$$,
    $$VALUES ('0002'::varchar, 3::numeric, 4::numeric)$$, 'changed lines that are still live');
SELECT results_eq(
    $$SELECT seq_gub, line_num, qty FROM dx_trx_dtl_delete WHERE header_id = (SELECT hid FROM slips WHERE name = 'changed')
       ORDER BY seq_id$$,
    $$VALUES ('U'::varchar, '0001'::varchar, 2::numeric), ('D', '0001', 5), ('U', '0002', 3)$$,
    'the line procedures record the values before each change and delete');

SELECT ok(NOT EXISTS (SELECT FROM dx_pubs_without_orders('001', '20360105') WHERE pub_code IN ('001001', '001002', '001009'))
          AND EXISTS (SELECT FROM dx_pubs_without_orders('001', '20360105') WHERE pub_code = '001003'),
          'without orders: a publisher with only open, cancelled or other-warehouse slips, never the firm nor one out of use');
SELECT ok(EXISTS (SELECT FROM dx_pubs_without_orders('001', '20360113') WHERE pub_code = '001002'),
          'without orders on a day without its slips');

-- ---- a book by partner ---------------------------------------------------------------------------

SELECT pg_temp.doc('CH', '20360105', '001002', '1', NULL,
                   '[{"g": "STA000000001", "p": 10000, "q": 1}]', 'STAC0001', false) AS extra \gset
UPDATE dx_trx_dtl SET out_rate = 70 WHERE header_id = :'extra';
SELECT pg_temp.comp(:'extra', 'Y');
SELECT results_eq(
    $$SELECT dcust_code, dcust_name, dtrx_date, price, out_rate, tqty, grp, grp1
        FROM dx_book_partner_sales('001002', 'STA000000001', '20360101', '20360131', '1')
       ORDER BY grp, cust_name, cust_code, grp1, trx_date, price, out_rate$$,
    $$VALUES ('STAC0004'::varchar, 'Abc Books'::varchar, '2036.01.07'::varchar, 10000::numeric, 0::numeric, 1::numeric, 0, 0),
             (NULL, NULL, '소 계', NULL, NULL, 1, 0, 1),
             ('STAC0001', '가나 서점', '2036.01.05', 10000, 60, 3, 0, 0),
             (NULL, NULL, '2036.01.05', 10000, 70, 1, 0, 0),
             (NULL, NULL, '2036.01.05', 12000, 60, 2, 0, 0),
             (NULL, NULL, '소 계', NULL, NULL, 6, 0, 1),
             ('STAC0002', '기증출고', '2036.01.06', 10000, 0, 4, 0, 0),
             (NULL, NULL, '소 계', NULL, NULL, 4, 0, 1),
             ('STAC0003', '본사출고', '2036.01.08', 10000, 0, 5, 0, 0),
             (NULL, NULL, '소 계', NULL, NULL, 5, 0, 1),
             (NULL, NULL, '총 계', NULL, NULL, 16, 1, 1)$$,
    'a book by partner: date rows (two rates on one day apart), the name on the first, subtotals, the total');
SELECT is((SELECT count(*)::int FROM dx_book_partner_sales('001002', 'STA000000001', '20360201', '20360228', NULL)), 0,
          'a period without sales has no total row either');
SELECT is((SELECT sum(tqty) FILTER (WHERE grp = 1)::int FROM dx_book_partner_sales('001002', 'STA000000001', '20360101', '20360131', NULL)),
          23, 'every warehouse counts');

-- ---- outbound ranking ----------------------------------------------------------------------------

SELECT results_eq(
    $$SELECT sunbun::int, good_code, price, mc_qty, mc_amt, mc_price, sub_amt, disp_rate, bp_qty, sale_rate,
             tmc_qty, tbp_qty
        FROM dx_outbound_ranking('001002', '20360101', '20360131', '1', 10)$$,
    $$VALUES (1, 'STA000000001'::varchar, 10000::numeric, 14::numeric, 140000::numeric, 140000::numeric, 0::numeric,
              0::numeric, 2::numeric, 66.667::numeric, 21::numeric, 3::numeric),
             (2, 'STA000000002', 5000, 5, 5000, 25000, 20000, 80, 0, 23.810, 21, 3),
             (3, 'STA000000001', 12000, 2, 24000, 24000, 0, 0, 0, 9.524, 21, 3),
             (4, 'STA000000003', 8000, 0, 0, 0, 0, 0, 1, 0, 21, 3)$$,
    'ranked by outbound: a book at two prices twice, the returns-only book last with its returns');
SELECT results_eq(
    $$SELECT count(*)::int, sum(tmc_qty) / count(*) FROM dx_outbound_ranking('001002', '20360101', '20360131', '1', 2)$$,
    $$VALUES (2, 21::numeric)$$, 'the cut keeps the totals of every group');
SELECT is((SELECT count(*)::int FROM dx_outbound_ranking('001002', '20360101', '20360131', '1', 0)), 0, 'rank 0 lists nothing');

-- Discount and a tie at the cut: two books of the other publisher with 3 copies each, one sold
-- under its list price; returns without outbound give every share 0.
INSERT INTO dx_good_mst (pub_code, good_code, bar_code, book_name, price, change_num, use_yn)
VALUES ('001003', 'STA000000002', '9791190000059', '동률 책', 10000, 1, 'Y');
SELECT pg_temp.doc('CH', '20360121', '001003', '1', NULL,
    '[{"g": "STA000000001", "p": 10000, "q": 3}, {"g": "STA000000002", "p": 10000, "q": 3}]', 'STAC0001', false) AS tie \gset
UPDATE dx_trx_dtl SET amt = 24000 WHERE header_id = :'tie' AND line_num = '0001';
SELECT pg_temp.comp(:'tie', 'Y');
SELECT results_eq(
    $$SELECT sunbun::int, mc_qty, sale_rate, tmc_qty FROM dx_outbound_ranking('001003', '20360121', '20360121', NULL, 1)$$,
    $$VALUES (1, 3::numeric, 50::numeric, 6::numeric)$$, 'a tie at the cut: one of the two, the share of the whole');
SELECT results_eq(
    $$SELECT sub_amt, disp_rate FROM dx_outbound_ranking('001003', '20360121', '20360121', NULL, 5) WHERE good_code = 'STA000000001'$$,
    $$VALUES (6000::numeric, 20::numeric)$$, 'the discount against the list price');
SELECT pg_temp.doc('BP', '20360122', '001003', '1', NULL, '[{"g": "STA000000001", "p": 10000, "q": 2}]', 'STAC0001') AS ret \gset
SELECT results_eq(
    $$SELECT mc_qty, bp_qty, sale_rate, tmc_qty FROM dx_outbound_ranking('001003', '20360122', '20360122', NULL, 5)$$,
    $$VALUES (0::numeric, 2::numeric, 0::numeric, 0::numeric)$$, 'returns without outbound: shares of 0');

-- ---- what a publisher's user gets ----------------------------------------------------------------

RESET SESSION AUTHORIZATION;
SET SESSION AUTHORIZATION dxu_hb0002;
SELECT is((SELECT count(*)::int FROM dx_sales_lines('001', '001003', '20360101', '20360131', NULL, NULL, NULL, NULL, '>=', 0)),
          0, 'a publisher''s user asking for another publisher''s lines gets none');
SELECT results_eq(
    $$SELECT DISTINCT pub_name FROM dx_class2_outbound_partners('001', '20360101', '20360131')$$,
    $$VALUES ('한빛나래출판'::varchar)$$, 'the group-wide breakdown gives a publisher''s user its own rows');
SELECT results_eq(
    $$SELECT pub_code FROM dx_pubs_without_orders('001', '20360113')$$,
    $$VALUES ('001002'::varchar)$$, 'the group-wide list of publishers gives a publisher''s user its own row');
SELECT is((SELECT count(*)::int FROM dx_book_sales('001003', '20360101', '20360131', '20360201', NULL, NULL)), 0,
          'sales by book of another publisher');
SELECT is((SELECT count(*)::int FROM dx_outbound_ranking('001003', '20360101', '20360131', NULL, 10)), 0,
          'the ranking of another publisher');
RESET SESSION AUTHORIZATION;

SELECT * FROM finish();
ROLLBACK;
