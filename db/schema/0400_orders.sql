-- Orders of the ordering site, staged by the order file reader before the intake wizard turns
-- each into an outbound slip. An order is one orderer's lines of one day; CUST_CODE '99999999'
-- stands for an orderer not yet tied to a trading partner.
CREATE TABLE ord_auto_hdr (
    pub_code    varchar(6) NOT NULL,
    ord_date    varchar(8) NOT NULL,
    cust_code   varchar(8) NOT NULL,
    order_code  varchar(8) NOT NULL,
    order_name  varchar(30),
    tot_qty     numeric NOT NULL DEFAULT 0,
    tot_amt     numeric NOT NULL DEFAULT 0,
    comp_yn     varchar(1) NOT NULL DEFAULT 'N',
    mat_yn      varchar(1) NOT NULL DEFAULT 'N',
    comments    varchar(100),
    cre_date    timestamp(0),
    cre_emp     varchar(8),
    mod_date    timestamp(0),
    mod_emp     varchar(8),
    CONSTRAINT ord_auto_hdr_pk PRIMARY KEY (pub_code, ord_date, cust_code, order_code),
    CONSTRAINT ord_auto_hdr_comp_ck CHECK (comp_yn IN ('Y', 'N')),
    CONSTRAINT ord_auto_hdr_mat_ck CHECK (mat_yn IN ('Y', 'N'))
);

-- The lines follow their order when the matching moves it to a partner, and go with it.
CREATE TABLE ord_auto_dtl (
    pub_code    varchar(6) NOT NULL,
    ord_date    varchar(8) NOT NULL,
    cust_code   varchar(8) NOT NULL,
    order_code  varchar(8) NOT NULL,
    line_num    integer NOT NULL,
    bar_code    varchar(13),
    good_desc   varchar(100),
    pub_name    varchar(50),
    author      varchar(50),
    price       numeric NOT NULL DEFAULT 0,
    qty         numeric NOT NULL DEFAULT 0,
    mat_yn      varchar(1) NOT NULL DEFAULT 'N',
    good_code   varchar(12),
    out_rate    numeric,
    amt         numeric,
    cre_date    timestamp(0),
    cre_emp     varchar(8),
    mod_date    timestamp(0),
    mod_emp     varchar(8),
    CONSTRAINT ord_auto_dtl_pk PRIMARY KEY (pub_code, ord_date, cust_code, order_code, line_num),
    CONSTRAINT ord_auto_dtl_hdr_fk FOREIGN KEY (pub_code, ord_date, cust_code, order_code)
        REFERENCES ord_auto_hdr (pub_code, ord_date, cust_code, order_code) ON UPDATE CASCADE ON DELETE CASCADE,
    CONSTRAINT ord_auto_dtl_mat_ck CHECK (mat_yn IN ('Y', 'N'))
);
