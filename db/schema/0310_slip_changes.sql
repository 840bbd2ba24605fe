-- The record of outbound lines as they were before a delete or a change, combined parcel packs,
-- and the new-book distribution plans.

-- Outbound lines at the moment they were deleted ('D') or changed ('U'): the values before.
CREATE TABLE dx_trx_dtl_delete (
    seq_id     bigserial NOT NULL,
    header_id  varchar(20) NOT NULL,
    pub_code   varchar(6) NOT NULL,
    trx_date   varchar(8) NOT NULL,
    trx_num    varchar(4) NOT NULL,
    line_num   varchar(4) NOT NULL,
    good_code  varchar(12),
    price      numeric,
    qty        numeric,
    out_rate   numeric,
    amt        numeric,
    seq_gub    varchar(1) NOT NULL CHECK (seq_gub IN ('D', 'U')),
    cre_date   timestamp(0) DEFAULT LOCALTIMESTAMP(0),
    cre_emp    varchar(8),
    CONSTRAINT dx_trx_dtl_delete_pk PRIMARY KEY (seq_id)
);
CREATE INDEX dx_trx_dtl_delete_date_ix ON dx_trx_dtl_delete (pub_code, trx_date);
CREATE INDEX dx_trx_dtl_delete_line_ix ON dx_trx_dtl_delete (header_id, line_num);

-- Inspected parcel slips packed with a master slip in one box. A slip is included once only.
CREATE TABLE pack_hbox (
    pack_order    varchar(20) NOT NULL,
    pack_include  varchar(20) NOT NULL,
    pub_code      varchar(6) NOT NULL,
    chk_cnt       integer NOT NULL,
    boxnum1       numeric DEFAULT 0,
    boxnum2       numeric DEFAULT 0,
    boxnum3       numeric DEFAULT 0,
    boxnum4       numeric DEFAULT 0,
    cre_date      timestamp(0),
    cre_emp       varchar(8),
    CONSTRAINT pack_hbox_pk PRIMARY KEY (pack_include)
);
CREATE INDEX pack_hbox_order_ix ON pack_hbox (pack_order);

-- New-book distribution plans: copies per publisher, distribution day, book and partner.
-- HEADER_ID is the outbound slip a posted row went into.
CREATE TABLE newbook_delivery_tbl (
    pub_code   varchar(6) NOT NULL,
    trx_date   varchar(8) NOT NULL,
    good_code  varchar(12) NOT NULL,
    cust_code  varchar(8) NOT NULL,
    price      numeric DEFAULT 0,
    qty        numeric DEFAULT 0,
    out_rate   numeric DEFAULT 0,
    st_qty     numeric DEFAULT 0,
    conf_yn    varchar(1) DEFAULT 'N',
    header_id  varchar(20),
    cre_date   timestamp(0),
    cre_emp    varchar(8),
    mod_date   timestamp(0),
    mod_emp    varchar(8),
    CONSTRAINT newbook_delivery_tbl_pk PRIMARY KEY (pub_code, trx_date, good_code, cust_code)
);

-- Schema standing for the bundle-number package of the inspection (pkg_dung_num.fun_dung_num).
CREATE SCHEMA pkg_dung_num;
