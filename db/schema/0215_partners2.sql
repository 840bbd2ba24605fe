-- Binderies of the business group, the base numbers of copies that partners receive of a new
-- book, and the ordering site's orderer codes tied to a publisher's partners.

CREATE TABLE IF NOT EXISTS dx_bind_mst (
    grp_code       varchar(3) NOT NULL,
    bind_code      varchar(8) NOT NULL,
    bind_name      varchar(40),
    bind_name_alt  varchar(40),
    active_flag    varchar(1),
    tax_reg_num    varchar(10),
    rep_name       varchar(14),
    zip_code       varchar(7),
    address1       varchar(100),
    address2       varchar(100),
    tel_num1       varchar(20),
    fax            varchar(20),
    start_date     varchar(8),
    old_code       varchar(10),
    comments       varchar(100),
    cre_date       timestamp(0),
    cre_emp        varchar(8),
    mod_date       timestamp(0),
    mod_emp        varchar(8),
    CONSTRAINT dx_bind_mst_pk PRIMARY KEY (grp_code, bind_code)
);

-- NEW_GUB is a new-book class of the publisher's code list (DX_ETC_MST, type NEW_BOOK).
CREATE TABLE IF NOT EXISTS dx_newbook_tbl (
    pub_code   varchar(6) NOT NULL,
    new_gub    varchar(30) NOT NULL,
    cust_code  varchar(8) NOT NULL,
    base       numeric,
    cre_date   timestamp(0),
    cre_emp    varchar(8),
    mod_date   timestamp(0),
    mod_emp    varchar(8),
    CONSTRAINT dx_newbook_tbl_pk PRIMARY KEY (pub_code, new_gub, cust_code)
);

-- One orderer code may be tied to several partners of a publisher; only the triple is unique.
CREATE TABLE IF NOT EXISTS orderpia_match (
    pub_code    varchar(6) NOT NULL,
    cust_code   varchar(8) NOT NULL,
    order_code  varchar(8) NOT NULL,
    comments    varchar(50),
    cre_date    timestamp(0),
    cre_emp     varchar(8),
    mod_date    timestamp(0),
    mod_emp     varchar(8),
    CONSTRAINT orderpia_match_pk PRIMARY KEY (pub_code, cust_code, order_code)
);
-- The order file reader finds the partner of an orderer code.
CREATE INDEX IF NOT EXISTS orderpia_match_order_ix ON orderpia_match (pub_code, order_code);
