-- Parcel consignments handed to the courier, the group's parcel rate card, and the per-box
-- surcharges of receivers' post codes that a ferry or an island delivery adds.

CREATE TABLE dx_delivery_tbl (
    grp_code      varchar(3) NOT NULL,
    deli_no       varchar(20) NOT NULL,
    deli_ymd      varchar(8) NOT NULL,
    deli_tocode   varchar(6),
    deli_toname   varchar(30),
    deli_totel    varchar(20),
    deli_tojuso   varchar(150),
    deli_topost   varchar(10),
    deli_frcode   varchar(8),
    deli_frname   varchar(30),
    deli_frtel    varchar(40),
    deli_tphp     varchar(40),
    deli_frjuso   varchar(150),
    deli_frpost   varchar(10),
    deli_send     varchar(30),
    deli_ryang    numeric DEFAULT 0,
    deli_box1     numeric DEFAULT 0,
    deli_box2     numeric DEFAULT 0,
    deli_box3     numeric DEFAULT 0,
    deli_box4     numeric DEFAULT 0,
    deli_box      numeric DEFAULT 0,
    deli_guljae   varchar(1) DEFAULT '3',
    deli_etc      varchar(30),
    deli_ordno    varchar(20),
    deli_pubno    varchar(20),
    deli_uoonim1  numeric DEFAULT 0,
    deli_uoonim2  numeric DEFAULT 0,
    deli_uoonim3  numeric DEFAULT 0,
    deli_uoonimh  numeric DEFAULT 0,
    comments      varchar(300),
    cre_date      timestamp(0),
    cre_emp       varchar(8),
    mod_date      timestamp(0),
    mod_emp       varchar(8),
    CONSTRAINT dx_delivery_tbl_pk PRIMARY KEY (grp_code, deli_no),
    -- The number is the receipt date, a dash and a five-digit serial of that date.
    CONSTRAINT dx_delivery_tbl_no_ck CHECK (deli_no ~ '^[0-9]{8}-[0-9]{5}$' AND substr(deli_no, 1, 8) = deli_ymd),
    CONSTRAINT dx_delivery_tbl_box_ck CHECK (deli_box = COALESCE(deli_box1, 0) + COALESCE(deli_box2, 0)
                                                      + COALESCE(deli_box3, 0) + COALESCE(deli_box4, 0))
);
CREATE INDEX dx_delivery_tbl_ymd_ix ON dx_delivery_tbl (grp_code, deli_ymd);
CREATE INDEX dx_delivery_tbl_ordno_ix ON dx_delivery_tbl (deli_ordno);

CREATE TABLE IF NOT EXISTS dx_bill_delivery (
    grp_code        varchar(3) NOT NULL,
    bill_deli_box1  numeric,
    bill_deli_box2  numeric,
    bill_deli_box3  numeric,
    bill_deli_box4  numeric,
    cre_date        timestamp(0),
    cre_emp         varchar(8),
    mod_date        timestamp(0),
    mod_emp         varchar(8),
    CONSTRAINT dx_bill_delivery_pk PRIMARY KEY (grp_code)
);

CREATE TABLE dx_delivery_addamt (
    zip_code    varchar(10) NOT NULL,
    add_amt     numeric NOT NULL DEFAULT 0,
    comments    varchar(100),
    CONSTRAINT dx_delivery_addamt_pk PRIMARY KEY (zip_code)
);
