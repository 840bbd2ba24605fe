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

-- Lookup layouts of the book dialog's class and series fields.
INSERT INTO find_column (fc_id, fc_code, fc_fieldname, fc_displayname, fc_width, fc_active, fc_alignment,
                         fc_editmask, fc_program, fc_columntype, fc_footer, fc_footertype)
VALUES
    ('BOOK_CLASS', '01', 'ETC_CODE', '코드', 80, '1', '2', NULL, '도서분류조회', '1', 'Y', '2'),
    ('BOOK_CLASS', '02', 'ETC_NAME', '도서분류', 220, '1', '1', NULL, '도서분류조회', '1', 'N', NULL),
    ('BOOK_SERIES', '01', 'ETC_CODE', '코드', 80, '1', '2', NULL, '시리즈명조회', '1', 'Y', '2'),
    ('BOOK_SERIES', '02', 'ETC_NAME', '시리즈명', 220, '1', '1', NULL, '시리즈명조회', '1', 'N', NULL)
ON CONFLICT (fc_id, fc_code) DO NOTHING;
