-- Demo: a warehouse worker of the firm and a second user of the publisher 001002, as the test of
-- the privilege model logs in with (their passwords are set by whoever runs it; none is stored).
INSERT INTO dx_user (user_id, user_name, pub_code, auth_gub, dept_code, level1, level2, all_data, use_yn, sup_yn,
                     join_dt, ret_dt, ret_yn, tel_num, email, cre_date, cre_emp, mod_date, mod_emp)
VALUES
    ('VT0003', '박작업', '001001', '03', '1', 1, 0, 'N', 'Y', 'N', '20210301', NULL, 'N', '031-955-1030',
     'park@voltan.example', LOCALTIMESTAMP(0), 'ADMIN', LOCALTIMESTAMP(0), 'ADMIN'),
    ('HB0002', '윤담당', '001002', '02', '2', 1, 0, 'N', 'Y', 'N', '20220103', NULL, 'N', '02-335-2020',
     'yoon@hanbit-narae.example', LOCALTIMESTAMP(0), 'ADMIN', LOCALTIMESTAMP(0), 'ADMIN')
ON CONFLICT (user_id) DO NOTHING;
