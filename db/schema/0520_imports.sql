-- Publishers that send their parcel orders as a workbook, each with the partner that receives
-- the slips. Kept by the administrator; the import screens only read it.
CREATE TABLE IF NOT EXISTS excel_order_mst (
    pub_code   varchar(6) NOT NULL,
    cust_code  varchar(8) NOT NULL,
    use_yn     varchar(1) NOT NULL DEFAULT 'Y',
    cre_date   timestamp(0) DEFAULT LOCALTIMESTAMP(0),
    cre_emp    varchar(20),
    mod_date   timestamp(0) DEFAULT LOCALTIMESTAMP(0),
    mod_emp    varchar(20),
    CONSTRAINT excel_order_mst_pk PRIMARY KEY (pub_code, cust_code),
    CONSTRAINT excel_order_mst_use_ck CHECK (use_yn IN ('Y', 'N'))
);
