-- Staging of the ordering site's orders: an order starts clean, keeps its totals, an order that
-- became a slip is never staged again, and the session decides whose orders it may stage.
BEGIN;
SELECT no_plan();
\ir support/setup.sql

SET SESSION AUTHORIZATION dxu_vt0001;

CREATE FUNCTION pg_temp.ins(p_line int, p_code text, p_price numeric, p_qty numeric) RETURNS text
    LANGUAGE sql AS $$
    SELECT err_msg FROM ord_auto_dtl_ins('001002', '20301105', p_line, '00020001', '한빛서점', p_code, '978', '책',
                                         '출판', '저자', p_price, p_qty, '본점 주문', 'VT0001')
$$;

SELECT is((SELECT err_msg || '/' || job_gub FROM ord_auto_hdr_del('001002', '20301105', '00020001', 'OP100001')),
          'OK/Y', 'an order not staged yet may be staged');
SELECT is(pg_temp.ins(1, 'OP100001', 12000, 3) || pg_temp.ins(2, 'OP100001', 500, 10), 'OKOK', 'two lines staged');
SELECT is((SELECT tot_qty || '/' || tot_amt || '/' || mat_yn || '/' || comp_yn || '/' || order_name || '/' || comments
             FROM ord_auto_hdr WHERE order_code = 'OP100001'),
          '13/41000/Y/N/한빛서점/본점 주문', 'the header keeps totals, partner flag, name and note');
SELECT is(pg_temp.ins(2, 'OP100001', 1, 1), ' 이미 등록된 라인번호입니다 [ 2 ] ', 'a line number is staged once');

SELECT is((SELECT job_gub FROM ord_auto_hdr_del('001002', '20301105', '00020001', 'OP100001')), 'Y',
          'staging again clears the earlier staging');
SELECT is((SELECT count(*) FROM ord_auto_dtl WHERE order_code = 'OP100001'), 0::bigint, 'its lines are gone');

SELECT is(pg_temp.ins(1, 'OP100001', 100, 1), 'OK', 'staged anew');
UPDATE ord_auto_hdr SET comp_yn = 'Y' WHERE order_code = 'OP100001';
SELECT is((SELECT err_msg || '/' || job_gub FROM ord_auto_hdr_del('001002', '20301105', '00020001', 'OP100001')),
          'OK/N', 'an order that became a slip is left as it is');
SELECT is((SELECT count(*) FROM ord_auto_dtl WHERE order_code = 'OP100001'), 1::bigint, 'with its lines');
SELECT is(pg_temp.ins(2, 'OP100001', 100, 1), ' 이미 매출반영된 주문입니다 ', 'and takes no further line');

SELECT is((SELECT err_msg FROM ord_auto_hdr_del('001002', '20301341', '00020001', 'OP1')),
          ' 주문일자를 확인하세요 [ 20301341 ] ', 'a date that does not exist is refused');
SELECT is(pg_temp.ins(1, 'OP123456789', 100, 1), ' 주문자료의 길이가 너무 깁니다 [ OP123456789 1 ] ',
          'an orderer code longer than an order keeps is refused, not cut');
SELECT is((SELECT err_msg FROM ord_auto_dtl_ins('001002', '20301105', 1, '99999999', '서점', 'OP7', 'X', '', '', '',
                                                0, 1, NULL, 'ADMIN')),
          ' 접속한 사용자와 처리 사용자가 다릅니다. ', 'the acting user is the session''s');
SELECT is((SELECT err_msg FROM ord_auto_dtl_ins('001002', '20301105', 1, '99999999', '서점', 'OP7', 'X', '', '', '',
                                                0, 1, NULL, NULL)), 'OK', 'an orderer without partner is staged');
SELECT is((SELECT mat_yn FROM ord_auto_hdr WHERE order_code = 'OP7'), 'N', 'as unmatched');
RESET SESSION AUTHORIZATION;

SET SESSION AUTHORIZATION dxu_hb0001;
SELECT is((SELECT err_msg FROM ord_auto_hdr_del('001003', '20301105', '99999999', 'OP1')),
          ' 해당 출판사의 자료를 처리할 권한이 없습니다. ', 'a publisher user stages only its own publisher''s orders');
SELECT is((SELECT count(*) FROM ord_auto_hdr WHERE pub_code = '001002'), 2::bigint, 'and reads them');
RESET SESSION AUTHORIZATION;

-- Matching: an unmatched orderer moves to the chosen partner with its lines; the books follow by
-- barcode with the partner's rate.
INSERT INTO dx_good_mst (pub_code, good_code, bar_code, book_name, price, use_yn)
VALUES ('001002', 'ZT0000000001', '9791100000017', '주문 도서 하나', 1250, 'Y'),
       ('001002', 'ZT0000000002', '9791100000024', '같은 바코드 하나', 9000, 'Y'),
       ('001002', 'ZT0000000003', '9791100000024', '같은 바코드 둘', 9000, 'Y');
INSERT INTO dx_sale_rate (pub_code, cust_code, good_code, out_rate) VALUES ('001002', '00020001', 'ZT0000000001', 65);
UPDATE dx_cust_mst SET cust_status = '2' WHERE pub_code = '001002' AND cust_code = '00020011';
SET SESSION AUTHORIZATION dxu_vt0001;
SELECT is((SELECT string_agg(err_msg, ',') FROM (
             SELECT ord_auto_dtl_ins('001002', '20301106', n, '99999999', '새 주문처', 'OP8', b, '책', '', '', 1250, q,
                                    NULL, NULL) AS err_msg
               FROM (VALUES (1, '9791100000017', 1), (2, '9791100000024', 2), (3, 'X', 3)) AS v(n, b, q)) x),
          'OK,OK,OK', 'an unmatched order of three lines');
SELECT is((SELECT err_msg::text FROM orderpia_match_prs('001002', '00020011', 'OP8', '20301106', NULL, 'VT0001')),
          '선택된 거래처는 출고불가상태입니다.' || chr(10) || chr(10) || '관리자에게 문의하세요.',
          'a partner that may not ship is refused');
SELECT is((SELECT err_msg FROM orderpia_match_prs('001002', '00020001', 'OP8', '20301106', '새로 맺음', 'VT0001')),
          'OK', 'matched to a partner');
SELECT is((SELECT string_agg(cust_code || '/' || mat_yn, ',') FROM ord_auto_hdr WHERE order_code = 'OP8'), '00020001/Y',
          'the order moved to the partner');
SELECT is((SELECT count(*) FROM ord_auto_dtl WHERE order_code = 'OP8' AND cust_code = '00020001'), 3::bigint,
          'with its lines');
SELECT is((SELECT comments FROM orderpia_match WHERE order_code = 'OP8' AND cust_code = '00020001'), '새로 맺음',
          'and the orderer code is the partner''s now');
SELECT is((SELECT err_msg FROM orderpia_match_prs('001002', '00020002', 'OP8', '20301106', NULL, 'VT0001')),
          ' 매칭할 주문 자료가 없습니다 ', 'a matched order is not matched again');

SELECT is((SELECT err_msg FROM ord_auto_dtl_good_match('001002', '00020001', 'OP8', '20301106')), 'OK', 'books matched');
SELECT is((SELECT string_agg(line_num || ':' || mat_yn || ':' || coalesce(good_code, '-') || ':' ||
                             coalesce(out_rate::text, '-') || ':' || coalesce(amt::text, '-'), ' ' ORDER BY line_num)
             FROM ord_auto_dtl WHERE order_code = 'OP8'),
          '1:Y:ZT0000000001:65:812 2:N:-:-:- 3:N:-:-:-',
          'one book by barcode at the partner''s rate, halves to even; an ambiguous or unknown barcode stays');
RESET SESSION AUTHORIZATION;

SELECT * FROM finish();
ROLLBACK;
