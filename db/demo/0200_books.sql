-- Demo code lists of the two publishers (book classes and series) and the books' classes and series.

INSERT INTO dx_etc_mst (pub_code, type_code, etc_code, etc_name, use_yn, group1, sort1, cre_date, cre_emp,
                        mod_date, mod_emp)
SELECT p.pub_code, t.type_code, t.etc_code, t.etc_name, t.use_yn, 0, 0, LOCALTIMESTAMP(0), 'ADMIN',
       LOCALTIMESTAMP(0), 'ADMIN'
  FROM (VALUES ('001002'), ('001003')) AS p(pub_code),
       (VALUES ('BOOK_CLASS', '001', '문학', 'Y'), ('BOOK_CLASS', '002', '아동', 'Y'),
               ('BOOK_CLASS', '003', '과학', 'Y'), ('BOOK_CLASS', '004', '역사', 'Y'),
               ('BOOK_CLASS', '005', '학습참고서', 'N'),
               ('BOOK_SERIES', '0001', '별빛 시리즈', 'Y'), ('BOOK_SERIES', '0002', '탐험 시리즈', 'Y'),
               ('BOOK_SERIES', '0003', '교과 연계 시리즈', 'Y')) AS t(type_code, etc_code, etc_name, use_yn)
ON CONFLICT (pub_code, type_code, etc_code) DO NOTHING;

-- Classes for every book, a series for every third; only books that have none yet.
UPDATE dx_good_mst g
   SET class_code = lpad((1 + substr(g.good_code, 6)::int % 4)::text, 3, '0'),
       series_code = CASE WHEN substr(g.good_code, 6)::int % 3 = 0
                          THEN lpad((1 + substr(g.good_code, 6)::int % 3)::text, 4, '0') END
 WHERE g.pub_code IN ('001002', '001003') AND g.class_code IS NULL AND g.series_code IS NULL;
