-- Publisher billing: the rate cards, the contract pages, the monthly bills with their daily basis
-- rows, the publishers' deposits, and the server's own billing settings.

-- One rate card per publisher: base quantities and amounts, unit prices and the contract.
CREATE TABLE dx_bill_mst (
    pub_code            varchar(6) NOT NULL,
    bill_yymm           varchar(6),
    bill_fymd           varchar(8),
    bill_eymd           varchar(8),
    bill_gubun          varchar(1),
    bill_up             varchar(1),
    bill_guljae         varchar(2),
    bill_deposit        numeric DEFAULT 0,
    bill_deposit_date   varchar(8),
    bill_etc_wol        numeric DEFAULT 0,
    comments            varchar(500),
    bill_kp_qty         numeric DEFAULT 0,
    bill_kp_amt         numeric DEFAULT 0,
    bill_kp_over        numeric DEFAULT 0,
    bill_mt_qty         numeric DEFAULT 0,
    bill_mt_amt         numeric DEFAULT 0,
    bill_mt_over        numeric DEFAULT 0,
    bill_mt_jik         numeric DEFAULT 0,
    bill_mt_jong        numeric DEFAULT 0,
    bill_mt_sugeo       numeric DEFAULT 0,
    bill_bp_jong        numeric DEFAULT 0,
    bill_bp_qty         numeric DEFAULT 0,
    bill_bp_jikjub      numeric DEFAULT 0,
    bill_bp_jibang      numeric DEFAULT 0,
    bill_bp_jaeseng     numeric DEFAULT 0,
    bill_bp_jungban     numeric DEFAULT 0,
    bill_rapping        numeric DEFAULT 0,
    bill_et_myung       numeric DEFAULT 0,
    bill_et_daemji      numeric DEFAULT 0,
    bill_et_box1        numeric DEFAULT 0,
    bill_et_box2        numeric DEFAULT 0,
    bill_et_box3        numeric DEFAULT 0,
    bill_et_box4        numeric DEFAULT 0,
    bill_et_label       numeric DEFAULT 0,
    bill_et_paegi       numeric DEFAULT 0,
    bill_et_end_chulgo  numeric DEFAULT 0,
    bill_et_lumaris     numeric DEFAULT 0,
    bill_program        numeric DEFAULT 0,
    bill_ibkeum         numeric DEFAULT 0,
    cre_date            timestamp(0),
    cre_emp             varchar(8),
    mod_date            timestamp(0),
    mod_emp             varchar(8),
    CONSTRAINT dx_bill_mst_pk PRIMARY KEY (pub_code),
    CONSTRAINT dx_bill_mst_pub_fk FOREIGN KEY (pub_code) REFERENCES dx_pub_mst (pub_code),
    CONSTRAINT dx_bill_mst_yymm_ck CHECK (bill_yymm IS NULL OR bill_yymm ~ '^[0-9]{4}(0[1-9]|1[0-2])$')
);

-- The scanned contract: up to five JPEG pages per publisher.
CREATE TABLE dx_pub_mst_img (
    pub_code       varchar(6) NOT NULL,
    contract_img   bytea,
    contract_img1  bytea,
    contract_img2  bytea,
    contract_img3  bytea,
    contract_img4  bytea,
    cre_date       timestamp(0),
    cre_emp        varchar(8),
    mod_date       timestamp(0),
    mod_emp        varchar(8),
    CONSTRAINT dx_pub_mst_img_pk PRIMARY KEY (pub_code),
    CONSTRAINT dx_pub_mst_img_pub_fk FOREIGN KEY (pub_code) REFERENCES dx_pub_mst (pub_code),
    -- Each page is a JPEG file (it starts with the JPEG start-of-image marker) of at most 10 MB.
    CONSTRAINT dx_pub_mst_img_jpeg_ck CHECK (
        (contract_img IS NULL OR (octet_length(contract_img) <= 10485760 AND substr(contract_img, 1, 3) = '\xffd8ff'::bytea))
        AND (contract_img1 IS NULL OR (octet_length(contract_img1) <= 10485760 AND substr(contract_img1, 1, 3) = '\xffd8ff'::bytea))
        AND (contract_img2 IS NULL OR (octet_length(contract_img2) <= 10485760 AND substr(contract_img2, 1, 3) = '\xffd8ff'::bytea))
        AND (contract_img3 IS NULL OR (octet_length(contract_img3) <= 10485760 AND substr(contract_img3, 1, 3) = '\xffd8ff'::bytea))
        AND (contract_img4 IS NULL OR (octet_length(contract_img4) <= 10485760 AND substr(contract_img4, 1, 3) = '\xffd8ff'::bytea)))
);

-- The monthly bill of a publisher. Every family has its rate, quantity and amount; the totals
-- and the amounts of rate times quantity are kept by the server (dx_chunggu_tbl_trg).
CREATE TABLE dx_chunggu_tbl (
    clos_mont             varchar(6) NOT NULL,
    pub_code              varchar(6) NOT NULL,
    start_date            varchar(8),
    end_date              varchar(8),
    ch_kp_qty             numeric DEFAULT 0,
    ch_kp_amt             numeric DEFAULT 0,
    ch_kp_over            numeric DEFAULT 0,
    ch_kp_ov_qty          numeric DEFAULT 0,
    ch_kp_ov_amt          numeric DEFAULT 0,
    ch_mt_qty             numeric DEFAULT 0,
    ch_mt_amt             numeric DEFAULT 0,
    ch_mt_over            numeric DEFAULT 0,
    ch_mt_ov_qty          numeric DEFAULT 0,
    ch_mt_ov_amt          numeric DEFAULT 0,
    ch_mt_jik             numeric DEFAULT 0,
    ch_mt_jik_qty         numeric DEFAULT 0,
    ch_mt_jik_amt         numeric DEFAULT 0,
    ch_mt_jong            numeric DEFAULT 0,
    ch_mt_jong_qty        numeric DEFAULT 0,
    ch_mt_jong_amt        numeric DEFAULT 0,
    ch_mt_sugeo           numeric DEFAULT 0,
    ch_mt_sugeo_qty       numeric DEFAULT 0,
    ch_mt_sugeo_amt       numeric DEFAULT 0,
    ch_bp_jong            numeric DEFAULT 0,
    ch_bp_jong_qty        numeric DEFAULT 0,
    ch_bp_jong_amt        numeric DEFAULT 0,
    ch_bp_qty             numeric DEFAULT 0,
    ch_bp_qty_qty         numeric DEFAULT 0,
    ch_bp_qty_amt         numeric DEFAULT 0,
    ch_bp_jaeseng         numeric DEFAULT 0,
    ch_bp_jaeseng_qty     numeric DEFAULT 0,
    ch_bp_jaeseng_amt     numeric DEFAULT 0,
    ch_bp_jikjub          numeric DEFAULT 0,
    ch_bp_jikjub_qty      numeric DEFAULT 0,
    ch_bp_jikjub_amt      numeric DEFAULT 0,
    ch_bp_jibang          numeric DEFAULT 0,
    ch_bp_jibang_qty      numeric DEFAULT 0,
    ch_bp_jibang_amt      numeric DEFAULT 0,
    ch_bp_rapping         numeric DEFAULT 0,
    ch_bp_rapping_qty     numeric DEFAULT 0,
    ch_bp_rapping_amt     numeric DEFAULT 0,
    ch_bp_jungban         numeric DEFAULT 0,
    ch_bp_jungban_qty     numeric DEFAULT 0,
    ch_bp_jungban_amt     numeric DEFAULT 0,
    ch_et_myung           numeric DEFAULT 0,
    ch_et_myung_qty       numeric DEFAULT 0,
    ch_et_myung_amt       numeric DEFAULT 0,
    ch_et_daemji          numeric DEFAULT 0,
    ch_et_daemji_qty      numeric DEFAULT 0,
    ch_et_daemji_amt      numeric DEFAULT 0,
    ch_et_box1            numeric DEFAULT 0,
    ch_et_box1_qty        numeric DEFAULT 0,
    ch_et_box1_amt        numeric DEFAULT 0,
    ch_et_box2            numeric DEFAULT 0,
    ch_et_box2_qty        numeric DEFAULT 0,
    ch_et_box2_amt        numeric DEFAULT 0,
    ch_et_box3            numeric DEFAULT 0,
    ch_et_box3_qty        numeric DEFAULT 0,
    ch_et_box3_amt        numeric DEFAULT 0,
    ch_et_box4            numeric DEFAULT 0,
    ch_et_box4_qty        numeric DEFAULT 0,
    ch_et_box4_amt        numeric DEFAULT 0,
    ch_et_label           numeric DEFAULT 0,
    ch_et_label_qty       numeric DEFAULT 0,
    ch_et_label_amt       numeric DEFAULT 0,
    ch_et_lumaris         numeric DEFAULT 0,
    ch_et_lumaris_qty     numeric DEFAULT 0,
    ch_et_lumaris_amt     numeric DEFAULT 0,
    ch_et_paegi           numeric DEFAULT 0,
    ch_et_paegi_qty       numeric DEFAULT 0,
    ch_et_paegi_amt       numeric DEFAULT 0,
    ch_et_end_chulgo      numeric DEFAULT 0,
    ch_et_end_chulgo_q    numeric DEFAULT 0,
    ch_et_end_chulgo_a    numeric DEFAULT 0,
    ch_program            numeric DEFAULT 0,
    ch_takbae             numeric DEFAULT 0,
    ch_takbae_amt         numeric DEFAULT 0,
    ch_young              numeric DEFAULT 0,
    ch_young_amt          numeric DEFAULT 0,
    ch_hwamul             numeric DEFAULT 0,
    ch_hwamul_amt         numeric DEFAULT 0,
    ch_other_memo         varchar(100),
    ch_other_amt          numeric DEFAULT 0,
    ch_etc_wol            numeric DEFAULT 0,
    ch_hap_amt            numeric DEFAULT 0,
    ch_vat_amt            numeric DEFAULT 0,
    ch_tot_amt            numeric DEFAULT 0,
    ch_misu_amt           numeric DEFAULT 0,
    ch_tot_sum            numeric DEFAULT 0,
    cre_date              timestamp(0),
    cre_emp               varchar(8),
    mod_date              timestamp(0),
    mod_emp               varchar(8),
    CONSTRAINT dx_chunggu_tbl_pk PRIMARY KEY (clos_mont, pub_code)
);
CREATE INDEX dx_chunggu_tbl_pub_ix ON dx_chunggu_tbl (pub_code, clos_mont);

-- The daily basis of a bill: one row per day of its period. The bill month is part of the key, so
-- that a bill whose period was moved into a neighbouring month never shares a day's row with the
-- bill of that month.
CREATE TABLE dx_bill_chunggu (
    clos_mont   varchar(6) NOT NULL,
    pub_code    varchar(6) NOT NULL,
    trx_date    varchar(8) NOT NULL,
    chulgo_h    numeric NOT NULL DEFAULT 0,
    jiksong_h   numeric NOT NULL DEFAULT 0,
    ch_etc_h    numeric NOT NULL DEFAULT 0,
    stock_a_h   numeric NOT NULL DEFAULT 0,
    stock_b_h   numeric NOT NULL DEFAULT 0,
    bl_box1     numeric NOT NULL DEFAULT 0,
    bl_box2     numeric NOT NULL DEFAULT 0,
    bl_box3     numeric NOT NULL DEFAULT 0,
    bl_box4     numeric NOT NULL DEFAULT 0,
    bl_myung    numeric NOT NULL DEFAULT 0,
    bl_daemji   numeric NOT NULL DEFAULT 0,
    bp_dntn_h   numeric NOT NULL DEFAULT 0,
    bp_gene_h   numeric NOT NULL DEFAULT 0,
    jaeseng     numeric NOT NULL DEFAULT 0,
    delivery    numeric NOT NULL DEFAULT 0,
    sugeo_ibgo  numeric NOT NULL DEFAULT 0,
    stock_a_j   numeric NOT NULL DEFAULT 0,
    stock_b_j   numeric NOT NULL DEFAULT 0,
    chul_jong   numeric NOT NULL DEFAULT 0,
    ban_jong    numeric NOT NULL DEFAULT 0,
    bl_jibang   numeric NOT NULL DEFAULT 0,
    rapping     numeric NOT NULL DEFAULT 0,
    paegi       numeric NOT NULL DEFAULT 0,
    end_chulgo  numeric NOT NULL DEFAULT 0,
    young       numeric NOT NULL DEFAULT 0,
    hwamul      numeric NOT NULL DEFAULT 0,
    CONSTRAINT dx_bill_chunggu_pk PRIMARY KEY (clos_mont, pub_code, trx_date)
);
CREATE INDEX dx_bill_chunggu_pub_ix ON dx_bill_chunggu (pub_code, trx_date);

-- A publisher's deposit; a deleted one stays (CANCEL_YN 'Y') and keeps its number.
CREATE TABLE dx_payment_tbl (
    pub_code    varchar(6) NOT NULL,
    pay_date    varchar(8) NOT NULL,
    pay_num     varchar(4) NOT NULL,
    pay_amt     numeric NOT NULL,
    comments    varchar(50) NOT NULL,
    cancel_yn   varchar(1) NOT NULL DEFAULT 'N',
    cre_date    timestamp(0),
    cre_emp     varchar(8),
    mod_date    timestamp(0),
    mod_emp     varchar(8),
    CONSTRAINT dx_payment_tbl_pk PRIMARY KEY (pub_code, pay_date, pay_num),
    CONSTRAINT dx_payment_tbl_pub_fk FOREIGN KEY (pub_code) REFERENCES dx_pub_mst (pub_code),
    CONSTRAINT dx_payment_tbl_amt_ck CHECK (pay_amt <> 0),
    CONSTRAINT dx_payment_tbl_comments_ck CHECK (btrim(comments) <> ''),
    CONSTRAINT dx_payment_tbl_num_ck CHECK (pay_num ~ '^[0-9]{4}$'),
    CONSTRAINT dx_payment_tbl_cancel_ck CHECK (cancel_yn IN ('Y', 'N'))
);
CREATE INDEX dx_payment_tbl_date_ix ON dx_payment_tbl (pay_date);

-- Settings of the installation that the billing procedures read and nobody else sees
-- (delete_pw_pub_code: the publisher whose order password guards the deletion of bills).
CREATE TABLE dx_bill_setting (
    name   varchar(40) NOT NULL,
    value  varchar(200),
    CONSTRAINT dx_bill_setting_pk PRIMARY KEY (name)
);
INSERT INTO dx_bill_setting (name, value) VALUES ('delete_pw_pub_code', '001001');

-- A session that has just given the deletion password: one delete may follow.
CREATE TABLE dx_bill_del_pass (
    pid            integer NOT NULL,
    backend_start  timestamptz NOT NULL,
    user_id        varchar(8) NOT NULL,
    checked_at     timestamp(0) NOT NULL,
    CONSTRAINT dx_bill_del_pass_pk PRIMARY KEY (pid)
);

CREATE SCHEMA pkg_chunggu;
