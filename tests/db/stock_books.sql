-- The stock of chosen books at a date (pkg_stock_qty.fun_stock_qty_books) against the general
-- stock function filtered to the same books, in every case the stock is read by: no closed month
-- at all, a date inside the only closed month, a date with a closed month after it only, after a
-- closed month, each with rows written late into closed months; one book, several, a book with no
-- rows, one class and every class. The inquiries that ask it for chosen books give what they give
-- for every book, filtered.
BEGIN;
SELECT no_plan();
\ir support/setup.sql

-- A document confirmed as the session's user; its HEADER_ID.
CREATE FUNCTION pg_temp.posted(p_kind text, p_date text, p_loc text, p_type text, p_lines jsonb) RETURNS text
    LANGUAGE plpgsql AS $$
DECLARE
    hid text := pg_temp.mk_doc(p_kind, p_date, '001002', p_loc, p_type, p_lines);
    msg text := pg_temp.comp(hid, 'Y');
BEGIN
    IF msg <> 'OK' THEN
        RAISE EXCEPTION 'confirmation of % failed: %', hid, msg;
    END IF;
    RETURN hid;
END;
$$;

-- 'same' when both functions give the same rows and there are some, 'none' when neither gives
-- any, else the rows of either that the other lacks.
CREATE FUNCTION pg_temp.books_vs_all(p_date text, p_loc text, p_codes varchar[]) RETURNS text
    LANGUAGE sql AS $$
    WITH b AS (SELECT * FROM pkg_stock_qty.fun_stock_qty_books('001002', p_date, p_loc, p_codes)),
         a AS (SELECT * FROM pkg_stock_qty.fun_stock_qty('001002', p_date, p_loc) WHERE good_code = ANY (p_codes)),
         d AS ((SELECT 'books only', * FROM b EXCEPT ALL SELECT 'books only', * FROM a)
               UNION ALL
               (SELECT 'general only', * FROM a EXCEPT ALL SELECT 'general only', * FROM b))
    SELECT CASE WHEN EXISTS (SELECT FROM d) THEN (SELECT string_agg(d::text, ', ') FROM d)
                WHEN EXISTS (SELECT FROM a) THEN 'same' ELSE 'none' END
$$;
GRANT EXECUTE ON ALL FUNCTIONS IN SCHEMA pg_temp TO PUBLIC;

CREATE TEMP TABLE cases (n int, stage int, name text, day text, loc text, codes varchar[], expect text);
GRANT SELECT ON cases TO PUBLIC;
CREATE TEMP TABLE slips (name text, hid text);
GRANT ALL ON slips TO PUBLIC;
INSERT INTO cases VALUES
    (1, 1, 'no closed month at all', '20360215', '1', '{010020000001,010020000002,010020000003}', 'same'),
    (2, 1, 'no closed month at all, every class', '20360215', NULL, '{010020000001,010020000003}', 'same'),
    (3, 2, 'after a closed month, with rows written late into it', '20360315', '1',
     '{010020000001,010020000002,010020000003}', 'same'),
    (4, 2, 'after a closed month, every class', '20360315', NULL, '{010020000001,010020000002,010020000003}', 'same'),
    (5, 2, 'a date with a closed month after it only, with late rows before and after the date', '20360110', '1',
     '{010020000001,010020000002,010020000003}', 'same'),
    (6, 2, 'a date with a closed month after it only, every class', '20360110', NULL,
     '{010020000001,010020000003}', 'same'),
    (7, 2, 'a date inside the only closed month: the ledger from its start', '20360220', '1',
     '{010020000001,010020000002}', 'same'),
    (8, 2, 'one book', '20360315', '1', '{010020000002}', 'same'),
    (9, 2, 'a book with no rows beside one with rows', '20360315', '1', '{010020000001,NOSUCHBOOK01}', 'same'),
    (10, 2, 'a book with no rows alone', '20360315', NULL, '{NOSUCHBOOK01}', 'none'),
    (11, 3, 'after the later of two closed months, a row written late into it', '20360420', '1',
     '{010020000001,010020000002,010020000003}', 'same'),
    (12, 3, 'a date with the later closed month after it, a row written late before the date', '20360220', NULL,
     '{010020000001,010020000002,010020000003}', 'same');

SET SESSION AUTHORIZATION dxu_vt0001;
-- January to April: receipts, outbound, returns and a move to returned stock in both classes. The
-- fourth book has none of its own.
DO $$
BEGIN
    PERFORM pg_temp.posted('IB', '20360105', '1', NULL, '[{"g": "010020000001", "p": 20000, "q": 50},
                           {"g": "010020000002", "p": 15000, "q": 30}, {"g": "010020000003", "p": 20000, "q": 20}]');
    PERFORM pg_temp.posted('IB', '20360107', '2', NULL, '[{"g": "010020000001", "p": 20000, "q": 10},
                           {"g": "010020000003", "p": 20000, "q": 9}]');
    PERFORM pg_temp.posted('CH', '20360112', '1', NULL, '[{"g": "010020000001", "p": 20000, "q": 5},
                           {"g": "010020000002", "p": 15000, "q": 3}]');
    PERFORM pg_temp.posted('BP', '20360120', '1', NULL, '[{"g": "010020000001", "p": 20000, "q": 2}]');
    PERFORM pg_temp.posted('BP', '20360121', '2', NULL, '[{"g": "010020000003", "p": 20000, "q": 4}]');
    PERFORM pg_temp.posted('IB', '20360203', '1', NULL, '[{"g": "010020000001", "p": 20000, "q": 10},
                           {"g": "010020000003", "p": 15000, "q": 5}]');
    INSERT INTO slips VALUES ('feb', pg_temp.posted('CH', '20360214', '1', NULL,
                                                    '[{"g": "010020000001", "p": 20000, "q": 7},
                                                      {"g": "010020000003", "p": 15000, "q": 2}]'));
    PERFORM pg_temp.posted('IG', '20360220', '1', '1', '[{"g": "010020000002", "p": 15000, "q": 4}]');
    PERFORM pg_temp.posted('IB', '20360305', '1', NULL, '[{"g": "010020000001", "p": 20000, "q": 8}]');
    PERFORM pg_temp.posted('CH', '20360318', '1', NULL, '[{"g": "010020000002", "p": 15000, "q": 2}]');
    PERFORM pg_temp.posted('CH', '20360410', '1', NULL, '[{"g": "010020000001", "p": 20000, "q": 1}]');
END $$;
RESET SESSION AUTHORIZATION;
SELECT is((SELECT count(*)::int FROM dx_stock_month_run WHERE pub_code = '001002'), 0, 'the publisher has no closed month');

SET SESSION AUTHORIZATION dxu_vt0001;
SELECT is(pg_temp.books_vs_all(c.day, c.loc, c.codes), c.expect, c.n || ': ' || c.name) FROM cases c WHERE c.stage = 1;

-- February closed; then rows dated in January and February written late: a receipt before and an
-- outbound slip after the day case 5 asks, a return, and February's slip taken back.
SELECT is((SELECT err_msg FROM dx_stock_month_close('203602', '001002', 'VT0001', 'C')), 'OK', 'February closed');
DO $$
BEGIN
    PERFORM pg_temp.posted('IB', '20360106', '1', NULL, '[{"g": "010020000001", "p": 20000, "q": 6},
                           {"g": "010020000003", "p": 20000, "q": 3}]');
    PERFORM pg_temp.posted('CH', '20360125', '1', NULL, '[{"g": "010020000002", "p": 15000, "q": 1}]');
    PERFORM pg_temp.posted('BP', '20360210', '2', NULL, '[{"g": "010020000001", "p": 20000, "q": 3}]');
END $$;
SELECT is(pg_temp.comp((SELECT hid FROM slips WHERE name = 'feb'), 'N'), 'OK', 'February''s slip taken back after the closing');
DO $$
BEGIN
    PERFORM pg_temp.posted('IB', '20360310', '1', NULL, '[{"g": "010020000003", "p": 20000, "q": 1}]');
END $$;
RESET SESSION AUTHORIZATION;
SELECT cmp_ok((SELECT count(DISTINCT io_date)::int FROM dx_stock_io
                WHERE pub_code = '001002' AND late AND io_date BETWEEN '20360101' AND '20360299'), '>=', 4,
              'rows dated before and after the tenth of January and in February written late');

SET SESSION AUTHORIZATION dxu_vt0001;
SELECT is(pg_temp.books_vs_all(c.day, c.loc, c.codes), c.expect, c.n || ': ' || c.name) FROM cases c WHERE c.stage = 2;

-- March closed, then a row dated in February written late (above March's mark, before the day
-- case 12 asks) and one into March.
SELECT is((SELECT err_msg FROM dx_stock_month_close('203603', '001002', 'VT0001', 'C')), 'OK', 'March closed');
DO $$
BEGIN
    PERFORM pg_temp.posted('IB', '20360215', '1', NULL, '[{"g": "010020000002", "p": 15000, "q": 5}]');
    PERFORM pg_temp.posted('CH', '20360325', '1', NULL, '[{"g": "010020000001", "p": 20000, "q": 4}]');
END $$;
SELECT is(pg_temp.books_vs_all(c.day, c.loc, c.codes), c.expect, c.n || ': ' || c.name) FROM cases c WHERE c.stage = 3;

SELECT is((SELECT count(*)::int FROM pkg_stock_qty.fun_stock_qty_books('001002', '20360420', '1', NULL)), 0,
          'no books asked: no row');

-- The inquiries that ask the stock of chosen books: the carry-over and movements by book, and the
-- book transactions by period with the stock at its start and end, give for chosen books the
-- rows they give for every book, filtered to those books.
SELECT is((SELECT count(*)::int FROM
             ((SELECT * FROM dx_book_moves('001002', l, f, t, c)
               EXCEPT ALL SELECT * FROM dx_book_moves('001002', l, f, t, NULL) WHERE good_code = ANY (c))
              UNION ALL
              (SELECT * FROM dx_book_moves('001002', l, f, t, NULL) WHERE good_code = ANY (c)
               EXCEPT ALL SELECT * FROM dx_book_moves('001002', l, f, t, c))) x)
          || '/' || (SELECT count(*) > 0 FROM dx_book_moves('001002', l, f, t, c) WHERE header_id IS NULL),
          '0/true', 'movements by book from ' || f || ' in class ' || l || ' for chosen books: as for every book')
  FROM (VALUES ('1', '20360110', '20360131'), ('1', '20360301', '20360420'), ('2', '20360210', '20360310')) p(l, f, t),
       (SELECT '{010020000001,010020000002,010020000003}'::varchar[] AS c) k;
SELECT is((SELECT count(*)::int FROM
             ((SELECT * FROM dx_book_trx_period('001002', l, f, t, c, NULL)
               EXCEPT ALL SELECT * FROM dx_book_trx_period('001002', l, f, t, NULL, NULL) WHERE good_code = ANY (c))
              UNION ALL
              (SELECT * FROM dx_book_trx_period('001002', l, f, t, NULL, NULL) WHERE good_code = ANY (c)
               EXCEPT ALL SELECT * FROM dx_book_trx_period('001002', l, f, t, c, NULL))) x)
          || '/' || (SELECT count(*) > 0 FROM dx_book_trx_period('001002', l, f, t, c, NULL)
                      WHERE iw_qty <> 0 AND gw_qty <> 0),
          '0/true', 'book transactions from ' || f || ' in class ' || COALESCE(l, 'every') || ' for chosen books: as for every book')
  FROM (VALUES ('1', '20360110', '20360310'), (NULL, '20360301', '20360420')) p(l, f, t),
       (SELECT '{010020000001,010020000002,010020000003}'::varchar[] AS c) k;
RESET SESSION AUTHORIZATION;

SELECT * FROM finish();
ROLLBACK;
