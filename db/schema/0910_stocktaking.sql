-- Stock-taking: each publisher's stock-taking date, the counting IDs and teams, the count entries,
-- the system stock recorded for a date and the adjustments made from it.

-- One row per publisher: its current stock-taking date and whether counting is open ('Y').
CREATE TABLE silsa_stock_version (
    pub_code  varchar(6) NOT NULL,
    trx_date  varchar(8),
    status    varchar(1) NOT NULL DEFAULT 'N',
    mod_date  timestamp(0),
    mod_emp   varchar(8),
    CONSTRAINT silsa_stock_version_pk PRIMARY KEY (pub_code),
    CONSTRAINT silsa_stock_version_date_ck CHECK (trx_date IS NULL OR trx_date ~ '^[0-9]{8}$')
);

-- The counting IDs: grade A counts good stock, B returned stock; CROSS_GUB is the team (A or B),
-- SUP_YN 'Y' a cross team whose IDs of one CRS_VALUE count the same stock; only the counts of IDs
-- with ST_YN 'Y' make the result.
CREATE TABLE silsa_user (
    user_name  varchar(8) NOT NULL,
    st_grade   varchar(1) NOT NULL,
    cross_gub  varchar(1) NOT NULL,
    sup_yn     varchar(1) NOT NULL DEFAULT 'N',
    crs_value  numeric NOT NULL DEFAULT 0,
    sort_num   numeric,
    st_yn      varchar(1) NOT NULL DEFAULT 'Y',
    CONSTRAINT silsa_user_pk PRIMARY KEY (user_name),
    CONSTRAINT silsa_user_grade_ck CHECK (st_grade IN ('A', 'B')),
    CONSTRAINT silsa_user_team_ck CHECK (cross_gub IN ('A', 'B')),
    CONSTRAINT silsa_user_flags_ck CHECK (sup_yn IN ('Y', 'N') AND st_yn IN ('Y', 'N'))
);

-- One row per count entry, numbered per date and counting employee.
CREATE TABLE silsa_stock_invent (
    trx_date     varchar(8) NOT NULL,
    user_name    varchar(20) NOT NULL,
    trx_num      varchar(5) NOT NULL,
    pub_code     varchar(6) NOT NULL,
    good_code    varchar(12),
    bar_code     varchar(15),
    loc_code     varchar(20),
    price        numeric DEFAULT 0,
    a_qty        numeric DEFAULT 0,
    b_qty        numeric DEFAULT 0,
    set_yn       varchar(1) DEFAULT 'N',
    crs_yn       varchar(1),
    crs_value    numeric,
    silsa_id     varchar(8),
    description  varchar(100),
    cre_date     timestamp(0),
    mod_date     timestamp(0),
    CONSTRAINT silsa_stock_invent_pk PRIMARY KEY (trx_date, user_name, trx_num)
);
CREATE INDEX silsa_stock_invent_pub_ix ON silsa_stock_invent (pub_code, trx_date, good_code);
CREATE INDEX silsa_stock_invent_id_ix ON silsa_stock_invent (trx_date, silsa_id);

-- Count entries taken out through the delete procedure, with who took them out and from which
-- workstation.
CREATE TABLE silsa_stock_invent_del (
    trx_date     varchar(8) NOT NULL,
    user_name    varchar(20) NOT NULL,
    trx_num      varchar(5) NOT NULL,
    pub_code     varchar(6) NOT NULL,
    good_code    varchar(12),
    bar_code     varchar(15),
    loc_code     varchar(20),
    price        numeric,
    a_qty        numeric,
    b_qty        numeric,
    set_yn       varchar(1),
    crs_yn       varchar(1),
    crs_value    numeric,
    silsa_id     varchar(8),
    description  varchar(100),
    cre_date     timestamp(0),
    mod_date     timestamp(0),
    model_name   varchar(100),
    del_emp      varchar(8),
    del_date     timestamp(0) NOT NULL DEFAULT LOCALTIMESTAMP(0)
);
CREATE INDEX silsa_stock_invent_del_pub_ix ON silsa_stock_invent_del (pub_code, trx_date);

-- The system stock of the logistics warehouse at the end of a stock-taking date.
CREATE TABLE silsa_stock_control (
    trx_date   varchar(8) NOT NULL,
    pub_code   varchar(6) NOT NULL,
    good_code  varchar(12) NOT NULL,
    price      numeric NOT NULL,
    a_qty      numeric NOT NULL DEFAULT 0,
    b_qty      numeric NOT NULL DEFAULT 0,
    CONSTRAINT silsa_stock_control_pk PRIMARY KEY (pub_code, trx_date, good_code, price)
);

-- When the system stock of a date was last recorded: an adjustment needs it even where the
-- publisher had no stock at all.
CREATE TABLE silsa_stock_control_run (
    trx_date  varchar(8) NOT NULL,
    pub_code  varchar(6) NOT NULL,
    cre_emp   varchar(8),
    cre_date  timestamp(0),
    CONSTRAINT silsa_stock_control_run_pk PRIMARY KEY (pub_code, trx_date)
);

-- The adjustment of a stock-taking date, publisher and grade: made once, as stock-count transfers
-- dated ADJ_DATE.
CREATE TABLE silsa_stock_complete (
    trx_date    varchar(8) NOT NULL,
    pub_code    varchar(6) NOT NULL,
    grade       varchar(1) NOT NULL,
    adj_date    varchar(8) NOT NULL,
    header_ids  varchar(20)[] NOT NULL DEFAULT '{}',
    line_cnt    integer NOT NULL DEFAULT 0,
    adj_qty     numeric NOT NULL DEFAULT 0,
    cre_emp     varchar(8),
    cre_date    timestamp(0),
    CONSTRAINT silsa_stock_complete_pk PRIMARY KEY (pub_code, trx_date, grade)
);
