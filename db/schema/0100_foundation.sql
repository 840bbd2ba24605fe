-- Foundation tables: version row, business groups, publishers, users, login log, menus, rights,
-- common codes and lookup layouts. No table holds a password: each user's password lives only in
-- the user's own login role (see db/functions/0100_identity.sql).

CREATE TABLE app_version (
    app_name   varchar(50) NOT NULL,
    version    varchar(20),
    ftp_ip     varchar(100),
    ch_yn      varchar(1) DEFAULT 'N',
    server_ip  varchar(100),
    port       varchar(10),
    CONSTRAINT app_version_pk PRIMARY KEY (app_name)
);

CREATE TABLE dx_pub_grp (
    grp_code    varchar(3) NOT NULL,
    grp_name    varchar(50),
    grp_type    varchar(1),
    active_yn   varchar(1) DEFAULT 'Y',
    rep_name    varchar(30),
    tax_reg_num varchar(10),
    address     varchar(200),
    email_addr  varchar(50),
    cre_date    timestamp(0),
    cre_emp     varchar(8),
    mod_date    timestamp(0),
    mod_emp     varchar(8),
    CONSTRAINT dx_pub_grp_pk PRIMARY KEY (grp_code)
);

CREATE TABLE dx_pub_mst (
    pub_code       varchar(6) NOT NULL,
    grp_code       varchar(3),
    pub_name       varchar(30),
    pub_name_alt   varchar(30),
    tax_reg_num    varchar(10),
    reg_num        varchar(13),
    rep_name       varchar(20),
    biz_type       varchar(50),
    biz_class      varchar(50),
    tel_num1       varchar(20),
    tel_num2       varchar(20),
    fax_num        varchar(20),
    zip_code       varchar(7),
    address1       varchar(60),
    address2       varchar(60),
    start_date     varchar(8),
    use_yn         varchar(1) DEFAULT 'Y',
    interface_yn   varchar(1) DEFAULT 'N',
    store_gb       varchar(1),
    dist_yn        varchar(1) DEFAULT 'N',
    old_code       varchar(14),
    email_addr     varchar(50),
    account_email  varchar(50),
    acco_numb      varchar(30),
    teamleader     varchar(30),
    termleader_hp  varchar(30),
    charge_name    varchar(30),
    charge_hp      varchar(30),
    order_name     varchar(30),
    order_hp       varchar(30),
    etc            varchar(240),
    prt_pub_name   varchar(30),
    prt_reg_num    varchar(30),
    prt_rep_name   varchar(30),
    prt_address    varchar(100),
    prt_tel        varchar(50),
    prt_fax        varchar(50),
    invoice_msg    varchar(60),
    ord_id         varchar(10),
    ord_pw         varchar(10),
    prt_gub        varchar(1),
    batch_yn       varchar(1),
    cre_date       timestamp(0),
    cre_emp        varchar(8),
    mod_date       timestamp(0),
    mod_emp        varchar(8),
    CONSTRAINT dx_pub_mst_pk PRIMARY KEY (pub_code)
);
CREATE INDEX dx_pub_mst_grp_ix ON dx_pub_mst (grp_code);

CREATE TABLE dx_user (
    user_id    varchar(8) NOT NULL,
    user_name  varchar(50),
    tel_num    varchar(15),
    email      varchar(30),
    level1     numeric DEFAULT 0,
    level2     numeric DEFAULT 0,
    all_data   varchar(1) DEFAULT 'N',
    acc_yn     varchar(1),
    use_yn     varchar(1) DEFAULT 'Y',
    sup_yn     varchar(1) DEFAULT 'N',
    join_dt    varchar(8),
    ret_dt     varchar(8),
    ret_yn     varchar(1) DEFAULT 'N',
    dept_code  varchar(5),
    auth_gub   varchar(2),
    pub_code   varchar(6),
    cre_date   timestamp(0),
    cre_emp    varchar(8),
    mod_date   timestamp(0),
    mod_emp    varchar(8),
    CONSTRAINT dx_user_pk PRIMARY KEY (user_id)
);
-- The login ignores letter case and each user has the login role dxu_ + lower(USER_ID), so two IDs
-- differing only in case would share one identity.
CREATE UNIQUE INDEX dx_user_lower_uk ON dx_user (lower(user_id));
CREATE INDEX dx_user_pub_ix ON dx_user (pub_code);

CREATE TABLE user_login_log (
    login_port     varchar(10),
    login_msg      varchar(400),
    login_ip       varchar(50),
    login_comname  varchar(100),
    login_program  varchar(50),
    login_date     timestamp(0),
    login_username varchar(50),
    login_out      varchar(1),
    out_date       timestamp(0)
);
CREATE INDEX user_login_log_session_ix ON user_login_log (login_port, login_msg);

CREATE TABLE dx_menu_mst (
    menu_tag    varchar(5) NOT NULL,
    menu_name   varchar(60),
    menu_levl   varchar(1),
    menu_grp    varchar(5),
    exec_usyn   varchar(1) DEFAULT 'N',
    menu_class  varchar(30),
    menu_sort   numeric,
    mdif_usyn   varchar(1) DEFAULT 'Y',
    book_usyn   varchar(1),
    musc_usyn   varchar(1),
    stat_usyn   varchar(1),
    sund_usyn   varchar(1),
    cre_date    timestamp(0),
    cre_emp     varchar(8),
    mod_date    timestamp(0),
    mod_emp     varchar(8),
    CONSTRAINT dx_menu_mst_pk PRIMARY KEY (menu_tag)
);
CREATE INDEX dx_menu_mst_grp_ix ON dx_menu_mst (menu_grp);

-- EMP_NO is an authority group code on a group's rights row and a user ID on a favourite row.
CREATE TABLE dx_role_user (
    emp_no       varchar(8) NOT NULL,
    menu_tag     varchar(5) NOT NULL,
    resp_show    varchar(1) DEFAULT 'N',
    resp_append  varchar(1) DEFAULT 'N',
    resp_edit    varchar(1) DEFAULT 'N',
    resp_delete  varchar(1) DEFAULT 'N',
    resp_filter  varchar(1) DEFAULT 'N',
    resp_print   varchar(1) DEFAULT 'N',
    resp_all     varchar(1) DEFAULT 'N',
    resp_bnch    varchar(1) DEFAULT 'N',
    resp_hot     varchar(1) DEFAULT 'N',
    cre_date     timestamp(0),
    cre_emp      varchar(8),
    mod_date     timestamp(0),
    mod_emp      varchar(8),
    CONSTRAINT dx_role_user_pk PRIMARY KEY (emp_no, menu_tag)
);
CREATE INDEX dx_role_user_menu_ix ON dx_role_user (menu_tag);

CREATE TABLE dx_lookup_types (
    type_code  varchar(30) NOT NULL,
    type_name  varchar(240),
    type_gub   varchar(1) DEFAULT '1',
    CONSTRAINT dx_lookup_types_pk PRIMARY KEY (type_code)
);

CREATE TABLE dx_lookups (
    type_code    varchar(30) NOT NULL,
    lookup_code  varchar(30) NOT NULL,
    lookup_name  varchar(240),
    use_yn       varchar(1) DEFAULT 'Y',
    sort1        numeric,
    group1       numeric,
    CONSTRAINT dx_lookups_pk PRIMARY KEY (type_code, lookup_code)
);

CREATE TABLE find_column (
    fc_id          varchar(15) NOT NULL,
    fc_code        varchar(2) NOT NULL,
    fc_fieldname   varchar(20),
    fc_displayname varchar(20),
    fc_width       numeric DEFAULT 0,
    fc_active      varchar(1) DEFAULT '1',
    fc_alignment   varchar(1) DEFAULT '1',
    fc_editmask    varchar(20),
    fc_program     varchar(50),
    fc_columntype  varchar(1) DEFAULT '1',
    fc_footer      varchar(1) DEFAULT 'N',
    fc_footertype  varchar(1),
    CONSTRAINT find_column_pk PRIMARY KEY (fc_id, fc_code)
);
