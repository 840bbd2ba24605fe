-- The handheld terminals' menu and its rights rows: the desktop menu's columns (less the MDI flag)
-- with the terminal's display settings.
CREATE TABLE mobile_menu_mst (
    menu_tag     varchar(5) NOT NULL,
    menu_name    varchar(60),
    menu_levl    varchar(1),
    menu_grp     varchar(5),
    exec_usyn    varchar(1) DEFAULT 'Y',
    menu_class   varchar(30),
    menu_sort    numeric,
    ctl_key      varchar(1) DEFAULT 'N',
    orient       varchar(1) DEFAULT 'P',
    styles       varchar(2),
    title        varchar(1),
    mmenu_class  varchar(30),
    muse_yn      varchar(1) DEFAULT 'N',
    book_usyn    varchar(1),
    musc_usyn    varchar(1),
    stat_usyn    varchar(1),
    sund_usyn    varchar(1),
    cre_date     timestamp(0),
    cre_emp      varchar(8),
    mod_date     timestamp(0),
    mod_emp      varchar(8),
    CONSTRAINT mobile_menu_mst_pk PRIMARY KEY (menu_tag)
);
CREATE INDEX mobile_menu_mst_grp_ix ON mobile_menu_mst (menu_grp);

CREATE TABLE mobile_role_emp (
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
    CONSTRAINT mobile_role_emp_pk PRIMARY KEY (emp_no, menu_tag)
);
