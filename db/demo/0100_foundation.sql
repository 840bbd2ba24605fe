-- Demo: one business group, the logistics firm and two publishers, their users, the common codes
-- of the first screens, the lookup layouts, the version row, the menu and the rights.
-- Users get their login roles from the trigger on dx_user; they stay NOLOGIN until
-- "dorvexdb set-password" gives them a password.

INSERT INTO dx_pub_grp (grp_code, grp_name, grp_type, active_yn, rep_name, tax_reg_num, address, email_addr,
                        cre_date, cre_emp, mod_date, mod_emp)
VALUES ('001', '볼탄종합물류', '1', 'Y', '김볼탄', '1238145678', '경기도 파주시 회동길 101', 'office@voltan.example',
        LOCALTIMESTAMP(0), 'ADMIN', LOCALTIMESTAMP(0), 'ADMIN')
ON CONFLICT (grp_code) DO NOTHING;

INSERT INTO dx_pub_mst (pub_code, grp_code, pub_name, pub_name_alt, tax_reg_num, rep_name, biz_type, biz_class,
                        tel_num1, fax_num, zip_code, address1, address2, start_date, use_yn, interface_yn,
                        store_gb, dist_yn, old_code, email_addr, acco_numb, charge_name, charge_hp,
                        prt_pub_name, prt_reg_num, prt_rep_name, prt_address, prt_tel, prt_fax,
                        cre_date, cre_emp, mod_date, mod_emp)
VALUES
    ('001001', '001', '볼탄종합물류', '볼탄종합물류', '1238145678', '김볼탄', '서비스', '물류대행',
     '031-955-1000', '031-955-1001', '10881', '경기도 파주시 회동길 101', '물류센터', '20100301', 'Y', 'N',
     '1', 'Y', 'VT001', 'office@voltan.example', '100-200-300400', '이물류', '010-1000-2000',
     '볼탄종합물류', '123-81-45678', '김볼탄', '경기도 파주시 회동길 101', '031-955-1000', '031-955-1001',
     LOCALTIMESTAMP(0), 'ADMIN', LOCALTIMESTAMP(0), 'ADMIN'),
    ('001002', '001', '한빛나래출판', '한빛나래', '2148612345', '박나래', '제조', '출판',
     '02-335-2000', '02-335-2001', '04001', '서울특별시 마포구 양화로 45', '3층', '20150102', 'Y', 'N',
     '1', 'N', 'HB002', 'books@hanbit-narae.example', '200-300-400500', '최담당', '010-2000-3000',
     '한빛나래출판', '214-86-12345', '박나래', '서울특별시 마포구 양화로 45 3층', '02-335-2000', '02-335-2001',
     LOCALTIMESTAMP(0), 'ADMIN', LOCALTIMESTAMP(0), 'ADMIN'),
    ('001003', '001', '푸른솔출판사', '푸른솔', '1058723456', '정푸른', '제조', '출판',
     '031-946-3000', '031-946-3001', '10880', '경기도 파주시 문발로 77', NULL, '20180615', 'Y', 'N',
     '1', 'N', 'PS003', 'info@pureunsol.example', '300-400-500600', '한담당', '010-3000-4000',
     '푸른솔출판사', '105-87-23456', '정푸른', '경기도 파주시 문발로 77', '031-946-3000', '031-946-3001',
     LOCALTIMESTAMP(0), 'ADMIN', LOCALTIMESTAMP(0), 'ADMIN')
ON CONFLICT (pub_code) DO NOTHING;

INSERT INTO dx_lookup_types (type_code, type_name, type_gub)
VALUES ('AUTH_GUB', '권한구분', '1'), ('AUTH_GUB_01', '권한구분(물류)', '1'), ('AUTH_GUB_02', '권한구분(출판사)', '1'),
       ('STORE_GB', '창고구분', '1'), ('YN', '여부', '1'), ('USE_YN', '사용여부', '1'),
       ('GOOD_TYPE', '도서구분', '1'), ('GOOD_STATUS', '도서상태', '1'), ('BILL_YN', '청구구분', '1'),
       ('STAMP_YN', '인지구분', '1'), ('CUST_TYPE', '업체구분', '1'), ('CUST_STATUS', '거래상태', '1'),
       ('COUT_TYPE', '배본구분', '1'), ('DELI_GUBUN', '배송구분', '1'), ('DIRECT_GB', '배본구분2', '1'),
       ('CLOSE_DATE', '마감일자', '1'), ('IN_GB', '창고구분(전표)', '1'), ('OUT_TYPE', '출고구분', '1'),
       ('SAL_TYPE', '배본구분(전표)', '1'), ('ORD_TYPE', '주문구분', '1'), ('SEL_TYPE', '재고구분', '1'),
       ('DELE_GUBUN', '배송방법', '1'), ('COMP_YN', '확정여부', '1'), ('JIP_YN', '명세서출력', '1'),
       ('END_YN', '검수여부', '1'), ('IN_TYPE', '입고구분', '1'), ('RET_TYPE', '반품구분', '1'),
       ('RET_GUBUN', '반품배송구분', '1'), ('FC_ACTIVE', '조회여부', '1'), ('FC_ALIGNMENT', '정렬방법', '1'),
       ('COLUMN_TYPE', '필드타입', '1'), ('FC_FOOTER', '소계구분', '1')
ON CONFLICT (type_code) DO NOTHING;

INSERT INTO dx_lookups (type_code, lookup_code, lookup_name, use_yn, sort1)
VALUES
    ('AUTH_GUB', '01', '물류관리자', 'Y', 1), ('AUTH_GUB', '02', '출판사사용자', 'Y', 2),
    ('AUTH_GUB', '03', '물류작업자', 'Y', 3),
    ('AUTH_GUB_01', '01', '물류관리자', 'Y', 1), ('AUTH_GUB_01', '02', '출판사사용자', 'Y', 2),
    ('AUTH_GUB_01', '03', '물류작업자', 'Y', 3),
    ('AUTH_GUB_02', '02', '출판사사용자', 'Y', 1),
    ('STORE_GB', '1', '물류창고', 'Y', 1), ('STORE_GB', '2', '출판사창고', 'Y', 2), ('STORE_GB', '9', '기타', 'Y', 9),
    ('YN', 'Y', '예', 'Y', 1), ('YN', 'N', '아니오', 'Y', 2),
    ('USE_YN', 'Y', '사용', 'Y', 1), ('USE_YN', 'N', '사용중지', 'Y', 2),
    ('GOOD_TYPE', '1', '일반도서', 'Y', 1), ('GOOD_TYPE', '2', '세트도서', 'Y', 2), ('GOOD_TYPE', '3', '부록', 'Y', 3),
    ('GOOD_STATUS', '1', '정상', 'Y', 1), ('GOOD_STATUS', '2', '품절', 'Y', 2), ('GOOD_STATUS', '3', '절판', 'Y', 3),
    ('BILL_YN', 'Y', '청구', 'Y', 1), ('BILL_YN', 'N', '미청구', 'Y', 2),
    ('STAMP_YN', 'Y', '인지', 'Y', 1), ('STAMP_YN', 'N', '무인지', 'Y', 2),
    ('CUST_TYPE', '01', '서점', 'Y', 1), ('CUST_TYPE', '02', '총판', 'Y', 2), ('CUST_TYPE', '03', '온라인', 'Y', 3),
    ('CUST_TYPE', '04', '기관', 'Y', 4),
    ('CUST_STATUS', '1', '정상', 'Y', 1), ('CUST_STATUS', '2', '출고정지', 'Y', 2), ('CUST_STATUS', '3', '반품정지', 'Y', 3),
    ('COUT_TYPE', '1', '직배', 'Y', 1), ('COUT_TYPE', '2', '택배', 'Y', 2), ('COUT_TYPE', '3', '화물', 'Y', 3),
    ('DELI_GUBUN', '1', '직배송', 'Y', 1), ('DELI_GUBUN', '2', '기타배송', 'Y', 2),
    ('DIRECT_GB', '1', '일반', 'Y', 1), ('DIRECT_GB', '2', '지정배본', 'Y', 2),
    ('CLOSE_DATE', '05', '5일', 'Y', 1), ('CLOSE_DATE', '10', '10일', 'Y', 2), ('CLOSE_DATE', '15', '15일', 'Y', 3),
    ('CLOSE_DATE', '20', '20일', 'Y', 4), ('CLOSE_DATE', '25', '25일', 'Y', 5), ('CLOSE_DATE', '31', '말일', 'Y', 6),
    ('IN_GB', '1', '물류창고', 'Y', 1), ('IN_GB', '2', '출판사창고', 'Y', 2),
    ('OUT_TYPE', '01', '일반출고', 'Y', 1), ('OUT_TYPE', '02', '위탁출고', 'Y', 2), ('OUT_TYPE', '04', '증정', 'Y', 4),
    ('OUT_TYPE', '06', '샘플', 'Y', 6), ('OUT_TYPE', '07', '본사출고', 'Y', 7),
    ('SAL_TYPE', '1', '직배', 'Y', 1), ('SAL_TYPE', '2', '화물', 'Y', 2), ('SAL_TYPE', '5', '택배', 'Y', 5),
    ('SAL_TYPE', 'C', '퀵서비스', 'Y', 9),
    ('ORD_TYPE', '1', '주문', 'Y', 1), ('ORD_TYPE', '2', '신간', 'Y', 2),
    ('SEL_TYPE', 'A', '정품', 'Y', 1), ('SEL_TYPE', 'B', '반품', 'Y', 2),
    ('DELE_GUBUN', '1', '직배', 'Y', 1), ('DELE_GUBUN', '2', '화물', 'Y', 2), ('DELE_GUBUN', '5', '택배', 'Y', 5),
    ('DELE_GUBUN', 'C', '퀵서비스', 'Y', 9),
    ('COMP_YN', 'N', '미확정', 'Y', 1), ('COMP_YN', 'C', '미확정완료', 'Y', 2), ('COMP_YN', 'Y', '확정', 'Y', 3),
    ('JIP_YN', 'N', '미출력', 'Y', 1), ('JIP_YN', 'Y', '출력', 'Y', 2),
    ('END_YN', 'N', '미검수', 'Y', 1), ('END_YN', 'Y', '검수', 'Y', 2),
    ('IN_TYPE', '1', '제본입고', 'Y', 1), ('IN_TYPE', '2', '출판사입고', 'Y', 2), ('IN_TYPE', '3', '기타입고', 'Y', 3),
    ('IN_TYPE', '6', '회송입고', 'Y', 6), ('IN_TYPE', '7', '반송입고', 'Y', 7),
    ('RET_TYPE', '1', '일반반품', 'Y', 1), ('RET_TYPE', '2', '파본반품', 'Y', 2),
    ('RET_GUBUN', '1', '직접회수', 'Y', 1), ('RET_GUBUN', '2', '택배회수', 'Y', 2),
    ('FC_ACTIVE', '1', '조회', 'Y', 1), ('FC_ACTIVE', '0', '미조회', 'Y', 2),
    ('FC_ALIGNMENT', '1', '왼쪽', 'Y', 1), ('FC_ALIGNMENT', '2', '가운데', 'Y', 2), ('FC_ALIGNMENT', '3', '오른쪽', 'Y', 3),
    ('COLUMN_TYPE', '1', '문자', 'Y', 1), ('COLUMN_TYPE', '2', '체크박스', 'Y', 2), ('COLUMN_TYPE', '3', '숫자', 'Y', 3),
    ('FC_FOOTER', '1', '합계', 'Y', 1), ('FC_FOOTER', '2', '건수', 'Y', 2), ('FC_FOOTER', '3', '최대값', 'Y', 3),
    ('FC_FOOTER', '4', '최소값', 'Y', 4), ('FC_FOOTER', '5', '평균', 'Y', 5)
ON CONFLICT (type_code, lookup_code) DO NOTHING;

INSERT INTO dx_user (user_id, user_name, pub_code, auth_gub, dept_code, level1, level2, all_data, use_yn, sup_yn,
                     join_dt, ret_dt, ret_yn, tel_num, email, cre_date, cre_emp, mod_date, mod_emp)
VALUES
    ('ADMIN', '관리자', '001001', '01', '1', 1, 0, 'N', 'Y', 'Y', '20100301', NULL, 'N', '031-955-1000',
     'admin@voltan.example', LOCALTIMESTAMP(0), 'ADMIN', LOCALTIMESTAMP(0), 'ADMIN'),
    ('VT0001', '이물류', '001001', '01', '1', 1, 0, 'N', 'Y', 'Y', '20120402', NULL, 'N', '031-955-1010',
     'lee@voltan.example', LOCALTIMESTAMP(0), 'ADMIN', LOCALTIMESTAMP(0), 'ADMIN'),
    ('VT0002', '김작업', '001001', '03', '1', 0, 0, 'N', 'Y', 'N', '20190701', NULL, 'N', '031-955-1020',
     'kim@voltan.example', LOCALTIMESTAMP(0), 'ADMIN', LOCALTIMESTAMP(0), 'ADMIN'),
    ('HB0001', '최담당', '001002', '02', '2', 1, 0, 'N', 'Y', 'Y', '20150102', NULL, 'N', '02-335-2010',
     'choi@hanbit-narae.example', LOCALTIMESTAMP(0), 'ADMIN', LOCALTIMESTAMP(0), 'ADMIN'),
    ('PS0001', '한담당', '001003', '02', '2', 1, 0, 'N', 'Y', 'N', '20180615', NULL, 'N', '031-946-3010',
     'han@pureunsol.example', LOCALTIMESTAMP(0), 'ADMIN', LOCALTIMESTAMP(0), 'ADMIN'),
    ('PS0002', '정퇴사', '001003', '02', '2', 1, 0, 'N', 'Y', 'N', '20180615', '20231231', 'Y', NULL,
     NULL, LOCALTIMESTAMP(0), 'ADMIN', LOCALTIMESTAMP(0), 'ADMIN')
ON CONFLICT (user_id) DO NOTHING;

INSERT INTO app_version (app_name, version, ftp_ip, ch_yn, server_ip, port)
VALUES ('Dorvex.exe', '202501150', NULL, 'N', NULL, NULL)
ON CONFLICT (app_name) DO NOTHING;

-- Lookup layouts of the publisher, partner and book lookups.
INSERT INTO find_column (fc_id, fc_code, fc_fieldname, fc_displayname, fc_width, fc_active, fc_alignment,
                         fc_editmask, fc_program, fc_columntype, fc_footer, fc_footertype)
VALUES
    ('PUB_CODE', '01', 'PUB_CODE', '코드', 80, '1', '2', NULL, '출판사조회', '1', 'Y', '2'),
    ('PUB_CODE', '02', 'PUB_NAME', '출판사명', 220, '1', '1', NULL, '출판사조회', '1', 'N', NULL),
    ('CUST_VIEW', '01', 'CUST_CODE', '코드', 80, '1', '2', NULL, '거래처조회', '1', 'Y', '2'),
    ('CUST_VIEW', '02', 'CUST_NAME', '거래처명', 200, '1', '1', NULL, '거래처조회', '1', 'N', NULL),
    ('CUST_VIEW', '03', 'REP_NAME', '대표자', 80, '1', '1', NULL, '거래처조회', '1', 'N', NULL),
    ('CUST_VIEW', '04', 'TEL_NUM1', '전화번호', 110, '1', '1', NULL, '거래처조회', '1', 'N', NULL),
    ('CUST_VIEW', '05', 'FAX', 'FAX번호', 110, '1', '1', NULL, '거래처조회', '1', 'N', NULL),
    ('CUST_VIEW', '06', 'REGION', '지역명', 90, '1', '1', NULL, '거래처조회', '1', 'N', NULL),
    ('GOOD_MST_VIEW', '01', 'BAR_CODE', '바코드', 120, '1', '2', NULL, '도서조회', '1', 'Y', '2'),
    ('GOOD_MST_VIEW', '02', 'BOOK_NAME', '도서명', 260, '1', '1', NULL, '도서조회', '1', 'N', NULL),
    ('GOOD_MST_VIEW', '03', 'PUB_NAME', '출판사', 110, '1', '1', NULL, '도서조회', '1', 'N', NULL),
    ('GOOD_MST_VIEW', '04', 'PRICE', '정가', 80, '1', '3', ',0', '도서조회', '3', 'N', NULL),
    ('GOOD_MST_VIEW', '05', 'QTY_A', '정품재고', 70, '1', '3', ',0', '도서조회', '3', 'N', NULL),
    ('GOOD_MST_VIEW', '06', 'QTY_B', '반품재고', 70, '1', '3', ',0', '도서조회', '3', 'N', NULL),
    ('GOOD_MST_VIEW', '07', 'RELE_LOC', '출고랙', 80, '1', '2', NULL, '도서조회', '1', 'N', NULL),
    ('GOOD_MST_VIEW', '08', 'GOOD_CODE', '상품코드', 110, '1', '2', NULL, '도서조회', '1', 'N', NULL)
ON CONFLICT (fc_id, fc_code) DO NOTHING;

-- Menu: the root, the main groups, and the screens that exist so far as leaves.
INSERT INTO dx_menu_mst (menu_tag, menu_name, menu_levl, menu_grp, exec_usyn, menu_class, menu_sort, mdif_usyn,
                         cre_date, cre_emp, mod_date, mod_emp)
VALUES
    ('00000', '영업관리', '0', NULL, 'N', NULL, 1, 'N', LOCALTIMESTAMP(0), 'ADMIN', LOCALTIMESTAMP(0), 'ADMIN'),
    ('10001', '시스템관리', '1', '00000', 'N', NULL, 1, 'N', LOCALTIMESTAMP(0), 'ADMIN', LOCALTIMESTAMP(0), 'ADMIN'),
    ('10002', '기준정보관리', '1', '00000', 'N', NULL, 2, 'N', LOCALTIMESTAMP(0), 'ADMIN', LOCALTIMESTAMP(0), 'ADMIN'),
    ('10003', '주문출고관리', '1', '00000', 'N', NULL, 3, 'N', LOCALTIMESTAMP(0), 'ADMIN', LOCALTIMESTAMP(0), 'ADMIN'),
    ('10004', '입고반품관리', '1', '00000', 'N', NULL, 4, 'N', LOCALTIMESTAMP(0), 'ADMIN', LOCALTIMESTAMP(0), 'ADMIN'),
    ('10005', '정산재고관리', '1', '00000', 'N', NULL, 5, 'N', LOCALTIMESTAMP(0), 'ADMIN', LOCALTIMESTAMP(0), 'ADMIN'),
    ('10006', '조회및출력', '1', '00000', 'N', NULL, 6, 'N', LOCALTIMESTAMP(0), 'ADMIN', LOCALTIMESTAMP(0), 'ADMIN'),
    ('20001', '비밀번호변경', '2', '10001', 'Y', 'PASWORDF', 1, 'N', LOCALTIMESTAMP(0), 'ADMIN', LOCALTIMESTAMP(0), 'ADMIN'),
    ('20002', '도서등록관리', '2', '10002', 'Y', 'PAP0060F', 1, 'Y', LOCALTIMESTAMP(0), 'ADMIN', LOCALTIMESTAMP(0), 'ADMIN')
ON CONFLICT (menu_tag) DO NOTHING;

-- Rights of the authority groups for the leaves: the firm's managers may do everything; publisher
-- users and warehouse workers may look and change what is theirs.
INSERT INTO dx_role_user (emp_no, menu_tag, resp_show, resp_append, resp_edit, resp_delete, resp_filter,
                          resp_print, resp_all, resp_bnch, resp_hot, cre_date, cre_emp, mod_date, mod_emp)
VALUES
    ('01', '20001', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'N', LOCALTIMESTAMP(0), 'ADMIN', LOCALTIMESTAMP(0), 'ADMIN'),
    ('01', '20002', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'N', LOCALTIMESTAMP(0), 'ADMIN', LOCALTIMESTAMP(0), 'ADMIN'),
    ('02', '20001', 'Y', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N', LOCALTIMESTAMP(0), 'ADMIN', LOCALTIMESTAMP(0), 'ADMIN'),
    ('02', '20002', 'Y', 'Y', 'Y', 'N', 'N', 'Y', 'N', 'N', 'N', LOCALTIMESTAMP(0), 'ADMIN', LOCALTIMESTAMP(0), 'ADMIN'),
    ('03', '20001', 'Y', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N', LOCALTIMESTAMP(0), 'ADMIN', LOCALTIMESTAMP(0), 'ADMIN'),
    ('03', '20002', 'Y', 'N', 'N', 'N', 'N', 'Y', 'Y', 'Y', 'N', LOCALTIMESTAMP(0), 'ADMIN', LOCALTIMESTAMP(0), 'ADMIN'),
    ('ADMIN', '20002', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', LOCALTIMESTAMP(0), 'ADMIN', LOCALTIMESTAMP(0), 'ADMIN')
ON CONFLICT (emp_no, menu_tag) DO NOTHING;
