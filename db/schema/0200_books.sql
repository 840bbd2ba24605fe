-- Per-publisher code lists, the archive of deleted books and the manual names of the screens.

-- One table holds every short code list of a publisher, told apart by TYPE_CODE: 'BOOK_CLASS',
-- 'BOOK_SERIES', 'NEW_BOOK', 'CUST_GRP' and 'SET_BOOK' (whose ETC_CODE is a book code).
CREATE TABLE dx_etc_mst (
    pub_code   varchar(6) NOT NULL,
    type_code  varchar(30) NOT NULL,
    etc_code   varchar(30) NOT NULL,
    etc_name   varchar(240),
    use_yn     varchar(1) DEFAULT 'Y',
    group1     numeric DEFAULT 0,
    sort1      numeric DEFAULT 0,
    bn_yn      varchar(1),
    cre_date   timestamp(0),
    cre_emp    varchar(8),
    mod_date   timestamp(0),
    mod_emp    varchar(8),
    CONSTRAINT dx_etc_mst_pk PRIMARY KEY (pub_code, type_code, etc_code)
);
CREATE INDEX dx_etc_mst_name_ix ON dx_etc_mst (pub_code, type_code, etc_name);

-- A deleted book: when and by whom, then every column of DX_GOOD_MST in table order, so that
-- "SELECT time, user, A.* FROM dx_good_mst A" fills it.
CREATE TABLE dx_good_mst_save (
    del_date  timestamp(0),
    del_emp   varchar(8),
    LIKE dx_good_mst
);
CREATE INDEX dx_good_mst_save_ix ON dx_good_mst_save (pub_code, good_code);

-- The schedule row of a menu entry; the list screens read OLD_PRG_NAME, their manual's file name.
CREATE TABLE IF NOT EXISTS dx_dept_mst (
    menu_tag      varchar(5) NOT NULL,
    dept_name     varchar(10),
    sche_date     varchar(8),
    dept_date     varchar(8),
    comp_date     varchar(8),
    old_prg_name  varchar(30),
    comments      varchar(4000),
    cre_date      timestamp(0),
    cre_emp       varchar(7),
    mod_date      timestamp(0),
    mod_emp       varchar(7),
    CONSTRAINT dx_dept_mst_pk PRIMARY KEY (menu_tag)
);
