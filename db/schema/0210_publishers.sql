-- Publishers and trading partners: the ordering-site password kept encrypted, the archive of
-- deleted partners, and the group-wide partner lists that partners are filled from and linked to.

CREATE EXTENSION IF NOT EXISTS pgcrypto WITH SCHEMA public;

DO $$ BEGIN
    IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = 'dx_owner') THEN
        CREATE ROLE dx_owner NOLOGIN;
    END IF;
END $$;

-- Keys the server keeps for itself. Nobody but dx_owner (the owner of the functions that use
-- them) reads this table; the client never sees a key.
CREATE TABLE dx_secret (
    name   varchar(40) NOT NULL,
    value  text NOT NULL,
    CONSTRAINT dx_secret_pk PRIMARY KEY (name)
);
REVOKE ALL ON dx_secret FROM PUBLIC;
ALTER TABLE dx_secret OWNER TO dx_owner;

-- The key of the ordering-site passwords, made here once; "dorvexdb upgrade" replaces it with
-- DORVEX_ORDER_SITE_KEY when that is set.
INSERT INTO dx_secret (name, value)
VALUES ('order_site_key', encode(public.gen_random_bytes(32), 'base64'));

-- The ordering site's logon needs the clear password back, so it is encrypted, not hashed.
ALTER TABLE dx_pub_mst ALTER COLUMN ord_pw TYPE bytea
    USING CASE WHEN ord_pw IS NULL OR ord_pw = '' THEN NULL ELSE convert_to(ord_pw, 'UTF8') END;
UPDATE dx_pub_mst
   SET ord_pw = public.pgp_sym_encrypt(convert_from(ord_pw, 'UTF8'),
                    (SELECT s.value FROM dx_secret s WHERE s.name = 'order_site_key'))
 WHERE ord_pw IS NOT NULL;

-- A deleted partner: when and by whom, then every column of DX_CUST_MST in table order.
CREATE TABLE dx_cust_mst_save (
    del_date  timestamp(0),
    del_emp   varchar(8),
    LIKE dx_cust_mst
);
CREATE INDEX dx_cust_mst_save_ix ON dx_cust_mst_save (pub_code, cust_code);

-- Representative partners: the group-wide copy of a partner that new partners are filled from.
CREATE TABLE IF NOT EXISTS ba_cust_mst (
    grp_code       varchar(6) NOT NULL,
    cust_code      varchar(8) NOT NULL,
    cust_name      varchar(40),
    cust_name_alt  varchar(40),
    cust_type      varchar(2),
    cust_status    varchar(1),
    active_flag    varchar(1),
    tax_reg_num    varchar(10),
    reg_num        varchar(13),
    rep_name       varchar(14),
    biz_type       varchar(20),
    biz_class      varchar(30),
    zip_code       varchar(7),
    address1       varchar(100),
    address2       varchar(100),
    tel_num1       varchar(20),
    tel_num2       varchar(30),
    fax            varchar(20),
    hp_num         varchar(14),
    email          varchar(50),
    start_date     varchar(8),
    end_date       varchar(8),
    out_type       varchar(1),
    region         varchar(20),
    course_no      varchar(3),
    deli_gubun     varchar(1),
    limit_amt      numeric DEFAULT 0,
    deposit_amt    numeric DEFAULT 0,
    sukum_date     varchar(2),
    close_date     varchar(2),
    daejo_date     varchar(8),
    tax_yn         varchar(1),
    new_yn         varchar(1),
    convert_code   varchar(20),
    old_code       varchar(10),
    comments       varchar(100),
    cre_date       timestamp(0),
    cre_emp        varchar(8),
    mod_date       timestamp(0),
    mod_emp        varchar(8),
    cust_grp       varchar(4),
    acco_numb      varchar(30),
    out_rate       numeric DEFAULT 0,
    zip_code2      varchar(7),
    addr2          varchar(200),
    direct_gb      varchar(1),
    bx_cust        varchar(8),
    CONSTRAINT ba_cust_mst_pk PRIMARY KEY (grp_code, cust_code)
);

-- The logistics firm's own partner list, which a publisher's partner links to by BX_CUST.
CREATE TABLE IF NOT EXISTS dx_cust_grp (
    grp_code   varchar(3) NOT NULL,
    puch_code  varchar(8) NOT NULL,
    puch_name  varchar(40),
    zip_code   varchar(7),
    address1   varchar(100),
    address2   varchar(100),
    tel_num1   varchar(20),
    fax        varchar(20),
    region     varchar(20),
    course_no  varchar(3),
    comments   varchar(100),
    cre_date   timestamp(0),
    cre_emp    varchar(8),
    mod_date   timestamp(0),
    mod_emp    varchar(8),
    CONSTRAINT dx_cust_grp_pk PRIMARY KEY (grp_code, puch_code)
);
