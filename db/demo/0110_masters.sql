-- Demo books (150 per publisher), trading partners (25 per publisher) and a few per-book rates.
-- Codes follow the client's allocation: a book is the 5-character prefix of its publisher plus a
-- 7-digit serial, a partner the 4-character prefix plus a 4-digit serial.

WITH pub(pub_code, bar_base, n) AS (
    VALUES ('001002', 979115200000::bigint, 150), ('001003', 979118900000::bigint, 150)
), gen AS (
    SELECT p.pub_code, i,
           substr(p.pub_code, 1, 1) || substr(p.pub_code, 3, 4) || lpad(i::text, 7, '0') AS good_code,
           (p.bar_base + i)::text AS bar12
      FROM pub p, generate_series(1, p.n) AS i
), coded AS (
    -- EAN-13 check digit: weights 1, 3, 1, 3, ... over the first twelve digits.
    SELECT g.*,
           g.bar12 || ((10 - (SELECT sum(substr(g.bar12, k, 1)::int * CASE WHEN k % 2 = 0 THEN 3 ELSE 1 END)
                                FROM generate_series(1, 12) AS k) % 10) % 10)::text AS bar_code
      FROM gen g
)
INSERT INTO dx_good_mst (pub_code, good_code, bar_code, convert_code, book_name, author, writer, price, bunch_num,
                         publish_date, change_num, use_yn, tax_yn, good_type, good_status, bill_yn, rele_loc,
                         keep_loc, book_width, book_length, book_height, book_weight, stamp_yn, comments, isbn,
                         pre_price, safe_num, cre_date, cre_emp, mod_date, mod_emp)
SELECT c.pub_code, c.good_code, c.bar_code, NULL,
       (ARRAY['바다', '별빛', '숲속', '도시', '겨울', '봄날', '하늘', '시간', '마음', '여름'])[1 + c.i % 10] || '의 ' ||
       (ARRAY['이야기', '여행', '수학', '과학', '역사', '노래', '비밀', '정원', '편지', '지도', '기록', '탐험'])[1 + (c.i / 10) % 12] ||
       CASE WHEN c.i > 120 THEN ' 개정판' ELSE '' END,
       (ARRAY['김하늘', '이바다', '박솔', '최별', '정한결', '윤다온', '장우주'])[1 + c.i % 7],
       CASE WHEN c.i % 9 = 0 THEN '오번역' END,
       (8000 + (c.i * 37 % 25) * 1000)::numeric,
       (ARRAY[20, 25, 30, 40, 50])[1 + c.i % 5],
       to_char(DATE '2015-01-01' + (c.i * 23) % 3600, 'YYYYMMDD'),
       1, CASE WHEN c.i % 37 = 0 THEN 'N' ELSE 'Y' END, CASE WHEN c.i % 15 = 0 THEN 'Y' ELSE 'N' END,
       CASE WHEN c.i % 50 = 0 THEN '2' ELSE '1' END, CASE WHEN c.i % 41 = 0 THEN '3' ELSE '1' END, 'Y',
       'A' || lpad(((c.i - 1) / 20 + 1)::text, 2, '0') || '-' || lpad(((c.i - 1) % 20 + 1)::text, 2, '0'),
       'K' || lpad(((c.i - 1) / 30 + 1)::text, 2, '0'),
       152, 225, 10 + c.i % 25, 250 + c.i % 400, CASE WHEN c.i % 4 = 0 THEN 'Y' ELSE 'N' END, NULL,
       c.bar_code, 0, 0, LOCALTIMESTAMP(0), 'ADMIN', LOCALTIMESTAMP(0), 'ADMIN'
  FROM coded c
ON CONFLICT (pub_code, good_code) DO NOTHING;

WITH pub(pub_code, n) AS (VALUES ('001002', 25), ('001003', 25)),
gen AS (
    SELECT p.pub_code, i, substr(p.pub_code, 1, 1) || substr(p.pub_code, 4, 3) || lpad(i::text, 4, '0') AS cust_code
      FROM pub p, generate_series(1, p.n) AS i
)
INSERT INTO dx_cust_mst (pub_code, cust_code, cust_name, cust_name_alt, cust_type, cust_status, active_flag,
                         tax_reg_num, rep_name, biz_type, biz_class, zip_code, address1, address2, tel_num1, fax,
                         hp_num, email, start_date, out_type, region, course_no, deli_gubun, limit_amt,
                         deposit_amt, sukum_date, close_date, tax_yn, new_yn, convert_code, old_code, out_rate,
                         direct_gb, ret_req, cre_date, cre_emp, mod_date, mod_emp)
SELECT g.pub_code, g.cust_code,
       (ARRAY['교보', '영풍', '반디', '알라딘', '예스', '동네', '책방', '한길', '문고', '북스'])[1 + g.i % 10] ||
       (ARRAY['서점', '문고', '책방', '북센터', '도서'])[1 + (g.i / 10) % 5] || ' ' ||
       (ARRAY['강남점', '종로점', '부산점', '대전점', '광주점', '대구점', '인천점', '수원점'])[1 + g.i % 8],
       (ARRAY['교보', '영풍', '반디', '알라딘', '예스', '동네', '책방', '한길', '문고', '북스'])[1 + g.i % 10] || '(주)',
       (ARRAY['01', '02', '03', '04'])[1 + g.i % 4],
       CASE WHEN g.i = 24 THEN '2' WHEN g.i = 25 THEN '3' ELSE '1' END,
       CASE WHEN g.i = 23 THEN 'N' ELSE 'Y' END,
       lpad((1000000000 + g.i * 7919)::text, 10, '0'),
       (ARRAY['김대표', '이대표', '박대표', '최대표', '정대표'])[1 + g.i % 5], '소매', '도서',
       lpad((10000 + g.i * 131)::text, 5, '0'),
       (ARRAY['서울특별시 강남구 테헤란로', '서울특별시 종로구 종로', '부산광역시 중구 중앙대로', '대전광역시 서구 둔산로',
              '광주광역시 동구 금남로', '대구광역시 중구 동성로', '인천광역시 남동구 인하로', '경기도 수원시 팔달로'])[1 + g.i % 8] ||
       ' ' || (10 + g.i)::text,
       (g.i % 5 + 1)::text || '층',
       '02-' || lpad((500 + g.i)::text, 3, '0') || '-' || lpad((1000 + g.i * 17)::text, 4, '0'),
       '02-' || lpad((500 + g.i)::text, 3, '0') || '-' || lpad((2000 + g.i * 17)::text, 4, '0'),
       '010-' || lpad((3000 + g.i)::text, 4, '0') || '-' || lpad((4000 + g.i * 3)::text, 4, '0'),
       NULL, to_char(DATE '2016-03-01' + g.i * 40, 'YYYYMMDD'),
       (ARRAY['1', '2', '3'])[1 + g.i % 3],
       (ARRAY['강남', '종로', '부산', '대전', '광주', '대구', '인천', '수원'])[1 + g.i % 8],
       lpad((g.i % 12 + 1)::text, 3, '0'), CASE WHEN g.i % 3 = 1 THEN '2' ELSE '1' END,
       (g.i % 5 + 1) * 1000000, (g.i % 3) * 500000,
       (ARRAY['10', '15', '20', '25', '31'])[1 + g.i % 5], (ARRAY['05', '10', '20', '25', '31'])[1 + g.i % 5],
       'N', CASE WHEN g.i % 4 = 0 THEN 'N' ELSE 'Y' END, NULL, 'C' || lpad(g.i::text, 5, '0'),
       (ARRAY[60, 62.5, 65, 67, 70, 72.5, 75])[1 + g.i % 7], '1', CASE WHEN g.i % 6 = 0 THEN 'Y' ELSE 'N' END,
       LOCALTIMESTAMP(0), 'ADMIN', LOCALTIMESTAMP(0), 'ADMIN'
  FROM gen g
ON CONFLICT (pub_code, cust_code) DO NOTHING;

-- Per-book rates for the first partners and books of each publisher; one rate of 0 shows that a
-- row overrides the partner's own rate.
INSERT INTO dx_sale_rate (pub_code, cust_code, good_code, out_rate, cre_date, cre_emp, mod_date, mod_emp)
SELECT c.pub_code, c.cust_code, g.good_code,
       CASE WHEN c.cust_code LIKE '%0001' AND g.good_code LIKE '%0000001' THEN 0
            ELSE 55 + ((substr(c.cust_code, 5)::int + substr(g.good_code, 6)::int) % 4) * 2.5 END,
       LOCALTIMESTAMP(0), 'ADMIN', LOCALTIMESTAMP(0), 'ADMIN'
  FROM dx_cust_mst c
  JOIN dx_good_mst g ON g.pub_code = c.pub_code
 WHERE c.pub_code IN ('001002', '001003')
   AND substr(c.cust_code, 5)::int <= 3 AND substr(g.good_code, 6)::int <= 8
ON CONFLICT (pub_code, cust_code, good_code) DO NOTHING;
